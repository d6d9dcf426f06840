/*
 * Splits translucent drawing into strips small enough to be blended on the calling thread. Both
 * helpers take the strip size from the painter's device transform and draw in one go when the area
 * fits a single strip.
 */
#include "app/color/PanelBandedPainting.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace PanelBandedPainting {

namespace {

// A band of kPanelPaintBand device pixels, in the painter's units: a painter that scales (a
// device pixel ratio of 2) gets bands of fewer points.
int bandInPainterUnits(const QPainter& painter)
{
    const QTransform& device = painter.deviceTransform();
    // Summing both matrix terms keeps the scale right under a quarter turn, where m11 and m22 are
    // 0. A scale of 2 gives 64 / 2 = 32 units.
    const double scale = std::max(std::abs(device.m11()) + std::abs(device.m21()), std::abs(device.m12()) + std::abs(device.m22()));
    // At least 1, because the loops below advance by this value and would never end with 0.
    return scale > 1 ? std::max(1, int(kPanelPaintBand / scale)) : kPanelPaintBand;
}

} // namespace

void fillRect(QPainter& painter, const QRect& rect, const QColor& color)
{
    const int band = bandInPainterUnits(painter);
    if (color.alpha() == 255 || rect.height() <= band) {
        painter.fillRect(rect, color);
        return;
    }
    // A height of 150 with a band of 64 gives strips of 64, 64 and 22; bottom() is the last row
    // inside, hence the + 1.
    for (int y = rect.top(); y <= rect.bottom(); y += band)
        painter.fillRect(QRect(rect.left(), y, rect.width(), std::min(band, rect.bottom() + 1 - y)), color);
}

void drawClippedToBands(QPainter& painter, const QRect& area, Qt::Orientation lines, const std::function<void()>& draw)
{
    const int band = bandInPainterUnits(painter);
    const int extent = lines == Qt::Horizontal ? area.width() : area.height();
    if (extent <= band) {
        draw();
        return;
    }
    for (int offset = 0; offset < extent; offset += band) {
        const int size = std::min(band, extent - offset);
        const QRect band = lines == Qt::Horizontal ? QRect(area.left() + offset, area.top(), size, area.height())
                                                   : QRect(area.left(), area.top() + offset, area.width(), size);
        painter.save();
        painter.setClipRect(band, Qt::IntersectClip);
        draw();
        painter.restore();
    }
}

} // namespace PanelBandedPainting
