// Growing or shrinking a filled outline by moving every anchor along the bisector of the
// normals of its two neighbouring directions, measured on the canvas.

#include "core/paths_text/MNPathObject.h"

#include <cmath>

using Element = MNPathObjectPathElement;

namespace {
using platform::Point;

// The reciprocal length in single precision, as the rule was tuned with.
double reciprocalLength(Point v)
{
    const float squared = static_cast<float>(v.x * v.x + v.y * v.y);
    return 1.0f / std::sqrt(squared);
}

Point normalOf(std::optional<Point> u)
{
    if (!u || (u->x == 0 && u->y == 0))
        return Point();
    const double r = reciprocalLength(*u);
    return Point(u->y * r, -u->x * r);
}
} // namespace

std::optional<MNPathObject::OffsetMap>
MNPathObject::elementToNewCoordinatesMapForOffsetDeltaReversedDirection(double distance, bool reversedDirection) const
{
    if (m_pathMode != kPathModeFill)
        return std::nullopt;
    const double d = reversedDirection ? -distance : distance;
    const platform::AffineTransform t = maskTransform();
    const platform::AffineTransform inverse = platform::transformInvert(t);
    auto T = [&t](Point p) { return platform::pointApplyTransform(p, t); };
    OffsetMap map;
    for (const auto& element : m_pathElements) {
        const Element* e = element.get();
        auto prev = previousPathElementForPathElement(e);
        auto next = nextPathElementForPathElement(e);
        const Point anchor = T(e->relativePosition());
        std::optional<Point> incoming, outgoing;
        if (prev) {
            Point from;
            bool has = true;
            switch (e->type()) {
            case 0: case 1: case 10: from = T(prev->relativePosition()); break;
            case 2: case 11: from = T(e->controlPoint2()); break;
            case 3: case 12: from = T(e->controlPoint1()); break;
            default: has = false; break;
            }
            if (has)
                incoming = Point(anchor.x - from.x, anchor.y - from.y);
        }
        if (next) {
            Point to;
            bool has = true;
            switch (next->type()) {
            case 0: case 1: case 10: to = T(next->relativePosition()); break;
            case 2: case 3: case 11: case 12: to = T(next->controlPoint1()); break;
            default: has = false; break;
            }
            if (has)
                outgoing = Point(to.x - anchor.x, to.y - anchor.y);
        }
        const Point a = normalOf(incoming), b = normalOf(outgoing);
        const Point n(a.x + b.x, a.y + b.y);
        if (n.x == 0 && n.y == 0)
            continue;
        const double r = reciprocalLength(n);
        const Point o(d * n.x * r, d * n.y * r);
        OffsetEntry entry;
        entry.relativePosition = platform::pointApplyTransform(Point(anchor.x + o.x, anchor.y + o.y), inverse);
        if (Element::usesControlPoint2(e->type())) {
            const Point c2 = T(e->controlPoint2());
            entry.controlPoint2 = platform::pointApplyTransform(Point(c2.x + o.x, c2.y + o.y), inverse);
        }
        map.emplace_back(element, entry);
    }
    return map;
}

void MNPathObject::offsetAllPathElementsByDeltaReversedDirection(double distance, bool reversedDirection)
{
    const auto map = elementToNewCoordinatesMapForOffsetDeltaReversedDirection(distance, reversedDirection);
    if (!map)
        return;
    for (const auto& [element, entry] : *map) {
        if (entry.relativePosition)
            element->setRelativePosition(*entry.relativePosition);
        if (entry.controlPoint1)
            element->setControlPoint1(*entry.controlPoint1);
        if (entry.controlPoint2)
            element->setControlPoint2(*entry.controlPoint2);
    }
}
