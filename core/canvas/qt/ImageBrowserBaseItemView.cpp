/*
 * Holds what the browser's item views share: the hover state and the frame. The frame is stored as
 * well as applied, so that a view coming back from the shelf can take its place again. Enter and
 * leave events go through mouseEntered and mouseExited, which subclasses can override to do more.
 */
#include "core/canvas/qt/ImageBrowserBaseItemView.h"

#include "core/canvas/ImageBrowserBaseItem.h"
#include "core/canvas/qt/ImageBrowserView.h"

#include <QEnterEvent>

ImageBrowserBaseItemView::ImageBrowserBaseItemView(std::shared_ptr<ImageBrowserBaseItem> item, ImageBrowserView* view,
                                                   QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_view(view)
{
    setAttribute(Qt::WA_Hover, false);
    setMouseTracking(false);
}

ImageBrowserBaseItemView::~ImageBrowserBaseItemView() = default;

void ImageBrowserBaseItemView::setIsHovered(bool hovered)
{
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    update();
}

bool ImageBrowserBaseItemView::hasSuperview() const
{
    return m_view && parentWidget() == m_view;
}

void ImageBrowserBaseItemView::moveToSuperview(QWidget* superview)
{
    if (!superview || superview == parentWidget())
        return;
    // setParent hides the widget and moves it to the new parent's corner, so the frame is applied
    // again; the view is shown only in the browser.
    setParent(superview);
    setGeometry(m_frame);
    if (superview == m_view)
        show();
}

void ImageBrowserBaseItemView::setFrame(const QRect& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    setGeometry(frame);
}

void ImageBrowserBaseItemView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEntered();
}

void ImageBrowserBaseItemView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseExited();
}

void ImageBrowserBaseItemView::mouseEntered()
{
    setIsHovered(true);
}

void ImageBrowserBaseItemView::mouseExited()
{
    setIsHovered(false);
}
