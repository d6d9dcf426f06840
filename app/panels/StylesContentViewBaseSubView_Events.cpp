// Pointer input of a styles row: hover over the header brings the title buttons up, a press in
// the header and a drag move the row with the pointer and let the panel reorder the style.

#include "app/panels/StylesContentViewBaseSubView.h"

#include "app/panels/StylesContentView.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

// True while a popup is open or a visible top-level window hangs off this one. The parent's window
// is compared, not the parent itself, so a dialog opened from a widget deep inside this window
// counts too.
bool StylesContentViewBaseSubView::windowHasChildWindows() const
{
    if (QApplication::activePopupWidget())
        return true;
    const QWidget* own = window();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != own && widget->isVisible() && widget->parentWidget() && widget->parentWidget()->window() == own)
            return true;
    return false;
}

// Single place where the hover state changes. Without a position it asks for the cursor's current
// one. While a child window is open the answer is "outside" wherever the pointer is, so the hover
// look goes away.
void StylesContentViewBaseSubView::updateMouseInsideTitleWithEvent(std::optional<QPoint> position)
{
    bool inside = false;
    if (!windowHasChildWindows()) {
        const QPoint point = position ? *position : mapFromGlobal(QCursor::pos());
        inside = titleRectWithoutMargins().contains(point);
    }
    // Pointer moves come in quickly; repainting and starting the button fade only on a change
    // keeps a running fade from being restarted by each move.
    if (inside == m_mouseIsInsideTitle)
        return;
    m_mouseIsInsideTitle = inside;
    update();
    updateTitleButtonsOpacitiesAnimated(true);
}

void StylesContentViewBaseSubView::enterEvent(QEnterEvent* event)
{
    updateMouseInsideTitleWithEvent(event->position().toPoint());
}

void StylesContentViewBaseSubView::leaveEvent(QEvent*)
{
    // Leaving the row leaves its header.
    updateMouseInsideTitleWithEvent(QPoint(-1, -1));
}

// The point is kept in row coordinates and later serves as the grab offset. A press with another
// button, or below the header, clears the flag, so moves after it cannot drag the row.
void StylesContentViewBaseSubView::mousePressEvent(QMouseEvent* event)
{
    m_mouseDownPoint = event->position().toPoint();
    m_mouseIsDownInTitle = event->button() == Qt::LeftButton && titleRectWithoutMargins().contains(m_mouseDownPoint);
    event->accept();
}

void StylesContentViewBaseSubView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        updateMouseInsideTitleWithEvent(event->position().toPoint());
        return;
    }
    if (!m_mouseIsDownInTitle || !parentWidget())
        return;
    // There is no minimum distance: the first move with the button held starts the drag. A press
    // without a move leaves this flag unset, and the release then realigns nothing.
    if (!m_isCurrentlyMovingByUser) {
        m_isCurrentlyMovingByUser = true;
        update();
        updateShadow();
    }
    // The row moves under the pointer, so its own coordinates shift with it; the parent's stay
    // fixed. Grabbed at y 8 with the pointer at 108 in the parent, the row's top goes to 100.
    const QPoint inContainer = mapTo(parentWidget(), event->position().toPoint());
    int top = inContainer.y() - m_mouseDownPoint.y();
    top = std::max(0, top);
    // The lower limit counts the header alone, not the row's height: a tall row may hang out of
    // the container, but its header stays inside.
    const int containerHeight = parentWidget()->height();
    if (top + kTitleHeight > containerHeight)
        top = containerHeight - kTitleHeight;
    QRect frame = geometry();
    frame.moveTop(top);
    setGeometry(frame);
    if (m_stylesContentView) {
        m_stylesContentView->orderStylesContentViewSubViewToFront(this);
        // The panel gets the pointer's height in the container, not the row's clamped top, so
        // reordering still follows the pointer when the row has stopped at an edge.
        m_stylesContentView->adjustFilterAndDistorterOrderForCurrentlyMovingSubViewWithYPosition(this, inContainer.y());
    }
    event->accept();
}

void StylesContentViewBaseSubView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_isCurrentlyMovingByUser) {
        // Cleared before the panel is called, so the alignment finds a row that is no longer being
        // dragged. The dropped position is stored as the model frame first as well.
        m_isCurrentlyMovingByUser = false;
        // The row goes to its place in the new order.
        m_modelFrame = geometry();
        if (m_stylesContentView)
            m_stylesContentView->alignSubViewsAnimatedAndSpecialAnimateInsertsAndRemoves(true, false);
        update();
        updateShadow();
    }
    m_mouseIsDownInTitle = false;
    m_mouseDownPoint = QPoint();
    event->accept();
}

void StylesContentViewBaseSubView::changeEvent(QEvent* event)
{
    // The colours follow the window's active state.
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}
