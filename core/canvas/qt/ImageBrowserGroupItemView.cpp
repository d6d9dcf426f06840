/*
 * Draws a group header: a gradient if the item asks for one, then the title on a single line, in
 * the box and font that titleRect and titleFont derive from the item. Both read the item at each
 * call, so a changed item needs only a repaint.
 */
#include "core/canvas/qt/ImageBrowserGroupItemView.h"

#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNQtColor.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

ImageBrowserGroupItemView::ImageBrowserGroupItemView(std::shared_ptr<ImageBrowserGroupItem> item, ImageBrowserView* view,
                                                     QWidget* parent)
    : ImageBrowserBaseItemView(std::move(item), view, parent)
{
}

ImageBrowserGroupItem* ImageBrowserGroupItemView::groupItem() const
{
    // The constructor takes no other kind of item, so the cast holds.
    return static_cast<ImageBrowserGroupItem*>(item().get());
}

QRectF ImageBrowserGroupItemView::titleRect() const
{
    const QRectF bounds = rect();
    if (groupItem()->useLargeFont())
        return bounds.adjusted(24, 0, -24, 0);
    // A view of 200 by 24 gives a box at (12, 4), 176 by 18; with the large font it is (24, 0),
    // 152 by 24.
    return bounds.adjusted(12, 3, -12, -3).translated(0, 1);
}

QFont ImageBrowserGroupItemView::titleFont() const
{
    QFont font = QApplication::font();
    font.setPixelSize(groupItem()->useLargeFont() ? 21 : 13);
    font.setWeight(groupItem()->useBoldFont() ? QFont::Bold : QFont::Medium);
    return font;
}

void ImageBrowserGroupItemView::paintEvent(QPaintEvent*)
{
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    const ImageBrowserGroupItem& group = *groupItem();
    QPainter painter(this);
    if (group.drawsBackground()) {
        // The window's state is read at each paint and passed on to both gradient colours.
        const bool main = ImageBrowserView::windowIsInActiveState(this);
        const QRectF bounds = rect();
        QLinearGradient gradient(bounds.bottomLeft(), bounds.topLeft());
        gradient.setColorAt(0, MNQtColor::qColor(helper->transparentHeaderGradientStartColor(main)));
        gradient.setColorAt(1, MNQtColor::qColor(helper->transparentHeaderGradientEndColor(main)));
        painter.fillRect(bounds, gradient);
    }
    // A group without a title still keeps the background drawn above.
    if (!group.groupTitle())
        return;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (group.textAlignment() == ImageBrowserGroupItem::kAlignmentRight)
        alignment = Qt::AlignRight;
    else if (group.textAlignment() == ImageBrowserGroupItem::kAlignmentCenter)
        alignment = Qt::AlignHCenter;
    const QFont font = titleFont();
    const QRectF box = titleRect();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(MNQtColor::qColor(helper->vibrantLabelColor()));
    // Cut in the middle, so a long title keeps its start and its end.
    const QString title =
        QFontMetricsF(font).elidedText(QString::fromStdString(*group.groupTitle()), Qt::ElideMiddle, box.width());
    painter.drawText(box, alignment | Qt::AlignVCenter, title);
}
