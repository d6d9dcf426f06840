#pragma once

// The one place where the canvas's y-up points meet Qt's y-down widget coordinates. `height`
// is the height of the widget the coordinates belong to.

#include "platform/graphics/Geometry.h"

#include <QPointF>
#include <QRectF>

namespace MNQtGeometry {

QRectF flipRect(const platform::Rect& rect, double height);
platform::Rect flipRect(const QRectF& rect, double height);
platform::Point flipPoint(const QPointF& point, double height);

} // namespace MNQtGeometry
