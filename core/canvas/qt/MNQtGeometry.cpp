/*
 * Subtracts from the widget height, so the same formula converts in both directions.
 */
#include "core/canvas/qt/MNQtGeometry.h"

namespace MNQtGeometry {

QRectF flipRect(const platform::Rect& rect, double height)
{
    // With height 100, a rect at y 10 and 20 high lands at y 70.
    return QRectF(rect.origin.x, height - rect.origin.y - rect.size.height, rect.size.width, rect.size.height);
}

platform::Rect flipRect(const QRectF& rect, double height)
{
    return platform::Rect(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

platform::Point flipPoint(const QPointF& point, double height)
{
    return platform::Point(point.x(), height - point.y());
}

} // namespace MNQtGeometry
