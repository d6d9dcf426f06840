/*
 * Rounds divider positions to whole numbers and saves the column layout to the user defaults after
 * a resize. The splitter passed in selects what is written: the outer one gives the two column
 * widths in pixels, a side one gives the top container's share of its height.
 */
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/MainWindowSplitView.h"
#include "app/panels/ContainerView.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>

float MainWindow::splitViewConstrainSplitPositionOfSubviewAt(float proposedPosition)
{
    return std::round(proposedPosition);
}

void MainWindow::splitViewDidResizeSubviews(QSplitter* splitView)
{
    // Sizes seen during loading, while hidden or during a rebuild are not stored, so they cannot
    // overwrite the saved layout.
    if (!m_documentHasFullyLoadedAndConfiguredMainWindow || !isVisible() || m_rebuildingStructure)
        return;
    auto& defaults = platform::UserDefaults::standard();
    auto placed = [](ContainerView* container, QSplitter* split) { return container->parentWidget() == split; };
    if (splitView == m_outerSplitView) {
        // Both containers of a column share its width, so the bottom one stands in when the top
        // one is placed elsewhere. With neither placed, the stored width stays as it was.
        if (placed(m_leftTopContainerView, m_leftSideSplitView))
            defaults.setIntegerForKey(m_leftTopContainerView->width(), "mainWindowOuterSplitViewLeftColumnWidth");
        else if (placed(m_leftBottomContainerView, m_leftSideSplitView))
            defaults.setIntegerForKey(m_leftBottomContainerView->width(), "mainWindowOuterSplitViewLeftColumnWidth");
        if (placed(m_rightTopContainerView, m_rightSideSplitView))
            defaults.setIntegerForKey(m_rightTopContainerView->width(), "mainWindowOuterSplitViewRightColumnWidth");
        else if (placed(m_rightBottomContainerView, m_rightSideSplitView))
            defaults.setIntegerForKey(m_rightBottomContainerView->width(), "mainWindowOuterSplitViewRightColumnWidth");
        return;
    }
    auto storeRatio = [&](ContainerView* top, ContainerView* bottom, QSplitter* split, const char* key) {
        if (!placed(top, split) || !placed(bottom, split) || split->height() <= 0)
            return;
        // A top height of 300 in a splitter of 1000 stores 0.3.
        defaults.setFloatForKey(float(top->height()) / float(split->height()), key);
    };
    if (splitView == m_leftSideSplitView)
        storeRatio(m_leftTopContainerView, m_leftBottomContainerView, m_leftSideSplitView,
                   "mainWindowLeftSideSplitViewRelativeHeight");
    else if (splitView == m_rightSideSplitView)
        storeRatio(m_rightTopContainerView, m_rightBottomContainerView, m_rightSideSplitView,
                   "mainWindowRightSideSplitViewRelativeHeight");
}
