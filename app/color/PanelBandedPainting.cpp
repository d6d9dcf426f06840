#include "app/color/PanelBandedPainting.h"

#include <QColor>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace PanelBandedPainting {

void fillRect(QPainter& painter, const QRect& rect, const QColor& color)
{
    if (color.alpha() == 255 || rect.height() <= kPanelPaintBand) {
        painter.fillRect(rect, color);
        return;
    }
    for (int y = rect.top(); y <= rect.bottom(); y += kPanelPaintBand)
        painter.fillRect(QRect(rect.left(), y, rect.width(), std::min(kPanelPaintBand, rect.bottom() + 1 - y)), color);
}

void drawClippedToBands(QPainter& painter, const QRect& area, Qt::Orientation lines, const std::function<void()>& draw)
{
    const int extent = lines == Qt::Horizontal ? area.width() : area.height();
    if (extent <= kPanelPaintBand) {
        draw();
        return;
    }
    for (int offset = 0; offset < extent; offset += kPanelPaintBand) {
        const int size = std::min(kPanelPaintBand, extent - offset);
        const QRect band = lines == Qt::Horizontal ? QRect(area.left() + offset, area.top(), size, area.height())
                                                   : QRect(area.left(), area.top() + offset, area.width(), size);
        painter.save();
        painter.setClipRect(band, Qt::IntersectClip);
        draw();
        painter.restore();
    }
}

} // namespace PanelBandedPainting
