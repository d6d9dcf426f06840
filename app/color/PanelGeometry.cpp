/*
 * Converts rectangles between y-up frames and Qt's y-down widget coordinates by measuring from the
 * parent's opposite edge.
 */
#include "app/color/PanelGeometry.h"

#include <cmath>

QRect flipRect(const platform::Rect& rect, double parentHeight)
{
    // Edges are rounded, not sizes, so neighbours stay flush: x 0.4 with width 10.2 gives edges 0
    // and 11.
    const double left = std::round(rect.origin.x);
    const double right = std::round(rect.origin.x + rect.size.width);
    const double top = std::round(parentHeight - (rect.origin.y + rect.size.height));
    const double bottom = std::round(parentHeight - rect.origin.y);
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

platform::Rect unflipRect(const QRect& rect, double parentHeight)
{
    return platform::Rect(rect.x(), parentHeight - (rect.y() + rect.height()), rect.width(), rect.height());
}
