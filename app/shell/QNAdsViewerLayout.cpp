/*
 * Computes the window's frames from the content size and the controls' fitted sizes, then converts
 * them for Qt.
 */
#include "app/shell/QNAdsViewerLayout.h"

QNAdsViewerLayout QNAdsViewerLayout::frames(platform::Size content, platform::Size openFitted,
                                            platform::Size noThanksFitted, platform::Size checkBoxFitted)
{
    QNAdsViewerLayout layout;
    layout.page = platform::Rect(0, kBottomBarHeight, content.width, content.height - kBottomBarHeight);
    const double openWidth = openFitted.width + 12;
    layout.openButton = platform::Rect(content.width - 10 - openWidth, 10, openWidth, openFitted.height);
    layout.noThanksButton = platform::Rect(10, 10, noThanksFitted.width + 12, noThanksFitted.height);
    // The check box follows the button's real width: fitted at 88, the button is 100 wide and ends
    // at 110, so the box starts at 120.
    const double noThanksRight = layout.noThanksButton.origin.x + layout.noThanksButton.size.width;
    layout.checkBox = platform::Rect(noThanksRight + 10, 19, checkBoxFitted.width, checkBoxFitted.height);
    // The indicator keeps the place it had in the window's first size.
    layout.progressIndicator = platform::Rect(kContentWidth / 2 - 12, 13, 24, 24);
    return layout;
}

// Applying it twice gives the frame back: at height 600, a frame 24 high at 13 moves to 563, and
// 563 to 13.
platform::Rect QNAdsViewerLayout::flipped(const platform::Rect& frame, double contentHeight)
{
    return platform::Rect(frame.origin.x, contentHeight - frame.origin.y - frame.size.height, frame.size.width,
                          frame.size.height);
}
