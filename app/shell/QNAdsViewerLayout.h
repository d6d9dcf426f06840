#pragma once

// Where the campaign window's parts go, in content coordinates with the origin at the bottom
// left (the window's bottom bar is 52 points high). Free of Qt so the frames are tested as
// numbers; the viewer flips them into its widgets' top-left coordinates.

#include "platform/graphics/Geometry.h"

struct QNAdsViewerLayout {
    static constexpr double kContentWidth = 1100;
    static constexpr double kContentHeight = 600;
    static constexpr double kMinimumWidth = 600;
    static constexpr double kMinimumHeight = 300;
    static constexpr double kBottomBarHeight = 52;

    platform::Rect page;
    platform::Rect openButton;
    platform::Rect noThanksButton;
    platform::Rect checkBox;
    platform::Rect progressIndicator;

    // The frames for a content size and the controls' fitted sizes. The open button keeps its
    // distance to the right edge, the page grows with the window, the rest stays at the left.
    static QNAdsViewerLayout frames(platform::Size content, platform::Size openFitted, platform::Size noThanksFitted,
                                    platform::Size checkBoxFitted);
    // A frame in coordinates whose origin is the top left of a content area this high.
    static platform::Rect flipped(const platform::Rect& frame, double contentHeight);
};
