/*
 * Paints a thumbnail's name in a 10 pixel font: one line elided in the middle at rest, wrapped
 * over a rounded background while hovered. The name is read from the item view at each measurement
 * and paint, so nothing here notices a rename. Measuring and painting share badgeFont(), which
 * keeps the required sizes in step with the drawn text.
 */
#include "core/canvas/qt/ImageBrowserItemViewNameBadge.h"

#include "core/canvas/ImageBrowserItem.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/MNQtColor.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <cmath>

ImageBrowserItemViewNameBadge::ImageBrowserItemViewNameBadge(ImageBrowserItemView* itemView, QWidget* parent)
    : QWidget(parent), m_itemView(itemView)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont ImageBrowserItemViewNameBadge::badgeFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(10);
    return font;
}

QString ImageBrowserItemViewNameBadge::displayName() const
{
    if (!m_itemView)
        return {};
    const auto* item = m_itemView->thumbnailItem();
    return item && item->displayName() ? QString::fromStdString(*item->displayName()) : QString();
}

void ImageBrowserItemViewNameBadge::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

std::int64_t ImageBrowserItemViewNameBadge::requiredWidth() const
{
    // An advance of 61.7 gives 71. Painting takes 2 off each side, which leaves 67, so a badge of
    // this width shows the name without eliding.
    return std::int64_t(std::trunc(QFontMetricsF(badgeFont()).horizontalAdvance(displayName()) + 10));
}

std::int64_t ImageBrowserItemViewNameBadge::requiredHeightForWidth(double width) const
{
    const QRectF bounds = QFontMetricsF(badgeFont()).boundingRect(QRectF(0, 0, std::max(1.0, width), 100),
                                                                  Qt::TextWordWrap | Qt::AlignHCenter, displayName());
    // A text 26.4 high gives 33, of which painting takes 3 above and 3 below. The cap makes 107
    // the largest result.
    return std::int64_t(std::trunc(std::min(100.0, bounds.height()) + 7));
}

void ImageBrowserItemViewNameBadge::paintEvent(QPaintEvent*)
{
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF textRect = QRectF(rect()).adjusted(2, 3, -2, -3);
    if (m_hovered) {
        QPainterPath path;
        path.addRoundedRect(textRect, 8, 8);
        painter.fillPath(path, MNQtColor::qColor(helper->emphasizedOpaqueBackgroundColorForLabels()));
    }
    painter.setFont(badgeFont());
    painter.setPen(MNQtColor::qColor(helper->opaqueLabelColor()));
    const QString name = displayName();
    if (m_hovered) {
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, name);
    } else {
        // Elided to the inset width, not the widget's, or the ends would be cut off.
        const QString shown = QFontMetricsF(badgeFont()).elidedText(name, Qt::ElideMiddle, textRect.width());
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, shown);
    }
}
