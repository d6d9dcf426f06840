/*
 * Shows a message over a panel and paints it with an opacity that an animation can drive. The
 * static maker builds a transparent view in its parent and starts the fade, which feeds setAlpha;
 * paintEvent reads that opacity together with the message. Placing is a separate step: the caller
 * asks for centring, which measures the wrapped text for the width on offer.
 */
#include "app/panels/PlaceholderView.h"

#include "app/color/PanelAppearance.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

PlaceholderView::PlaceholderView(const QRect& frame, std::string message, QWidget* parent)
    : QWidget(parent), m_message(std::move(message))
{
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PlaceholderView* PlaceholderView::displayPlaceholderInViewSuperviewWithMessage(QWidget* superview, const std::string& message)
{
    auto* view = new PlaceholderView(QRect(0, 0, 100, 100), message, superview);
    view->setAlpha(0);
    view->show();
    // The animation is a child of the view, and the view is also the connection's context, so both
    // end with it and the captured pointer is not used afterwards.
    view->m_fade = new QVariantAnimation(view);
    view->m_fade->setStartValue(0.0);
    view->m_fade->setEndValue(1.0);
    view->m_fade->setDuration(2500);
    QObject::connect(view->m_fade, &QVariantAnimation::valueChanged, view,
                     [view](const QVariant& value) { view->setAlpha(value.toDouble()); });
    view->m_fade->start();
    return view;
}

void PlaceholderView::setAlpha(double alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    update();
}

void PlaceholderView::setMessage(const std::string& message)
{
    if (message == m_message)
        return;
    m_message = message;
    ++m_redisplays;
    update();
}

QFont PlaceholderView::font()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

int PlaceholderView::requiredHeightForWidth(int width) const
{
    const QRectF measured = QFontMetricsF(font()).boundingRect(QRectF(0, 0, std::max(width, 1), 10000),
                                                               Qt::TextWordWrap | Qt::AlignHCenter,
                                                               QString::fromStdString(m_message));
    return int(measured.height());
}

void PlaceholderView::centerInBounds(const QRect& bounds)
{
    const double w = bounds.width() - 32.0;
    double width = std::trunc(w);
    double height = requiredHeightForWidth(int(std::trunc(w)));
    if (width > bounds.width() || height > bounds.height()) {
        // For bounds of 200 x 100 the text gets a width of 168; if it then needs a height of 150,
        // the factor is min(200/168, 100/150) = 0.67 and the frame becomes 112 x 100.
        const double scale = std::min(bounds.width() / std::max(width, 1.0), bounds.height() / std::max(height, 1.0));
        width *= scale;
        height *= scale;
    }
    const double x = bounds.x() + (bounds.width() - width) * 0.5;
    const double y = bounds.y() + (bounds.height() - height) * 0.5;
    const int left = int(std::floor(x)), top = int(std::floor(y));
    setGeometry(left, top, int(std::ceil(x + width)) - left, int(std::ceil(y + height)) - top);
}

void PlaceholderView::centerInCurrentSuperview()
{
    centerInBounds(parentWidget() ? parentWidget()->rect() : QRect());
}

void PlaceholderView::removePlaceholderFromSuperview()
{
    hide();
    // Without a parent nothing deletes the view by itself any more, so whoever holds the pointer
    // has to.
    setParent(nullptr);
}

void PlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    painter.setFont(font());
    painter.setPen(PanelAppearance::vibrantSecondaryLabelColor());
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(m_message));
}
