/*
 * Draws a splitter's dividers and lets them be locked in place. The splitter obtains its dividers
 * through createHandle(), and each one keeps a pointer back to its split view. The disabled flag
 * lives only in the split view and is read at each mouse event, so setDisabled() has just the
 * cursors to update.
 */
#include "app/mainwindow/MainWindowSplitView.h"

#include "app/color/PanelAppearance.h"
#include "app/color/PanelBandedPainting.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

class MainWindowSplitViewHandle : public QSplitterHandle {
public:
    MainWindowSplitViewHandle(Qt::Orientation orientation, MainWindowSplitView* parent)
        : QSplitterHandle(orientation, parent), m_splitView(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The line drawn next is translucent, so it needs an opaque ground beneath it.
        painter.fillRect(rect(), PanelAppearance::opaqueBackgroundColorForControls(PanelAppearance::windowIsInActiveState(this)));
        // A horizontal splitter sets its children side by side, so its handle is an upright strip:
        // 6 pixels wide, it gets its line at x = 6 / 2 = 3.
        const QColor line = PanelAppearance::backgroundSeparatorColor(PanelAppearance::windowIsInActiveState(this));
        // The translucent hairline down the window, in bands: see PanelBandedPainting.
        if (orientation() == Qt::Horizontal)
            PanelBandedPainting::fillRect(painter, QRect(width() / 2, 0, 1, height()), line);
        else
            painter.fillRect(QRect(0, height() / 2, width(), 1), line);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Without the base call no drag starts. Moves test the flag too, so disabling also halts a
        // drag under way.
        if (!m_splitView->disabled())
            QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_splitView->disabled())
            QSplitterHandle::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_splitView->disabled())
            QSplitterHandle::mouseReleaseEvent(event);
    }

private:
    // Not owned: the split view is the handle's parent and deletes it.
    MainWindowSplitView* m_splitView;
};

} // namespace

MainWindowSplitView::MainWindowSplitView(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setHandleWidth(6);
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

// Hides QWidget's non-virtual setDisabled(), so the panes stay enabled; a call through a QWidget
// pointer would reach that one instead.
void MainWindowSplitView::setDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    for (int i = 0; i < count(); ++i)
        if (QSplitterHandle* h = handle(i))
            h->setCursor(disabled ? Qt::ArrowCursor : (orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor));
}

QSplitterHandle* MainWindowSplitView::createHandle()
{
    return new MainWindowSplitViewHandle(orientation(), this);
}
