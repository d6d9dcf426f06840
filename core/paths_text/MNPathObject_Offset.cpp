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
    // First every anchor's move on the canvas, then the entries: a first control point
    // leaves the previous anchor and moves with it, so each curve keeps its shape instead of
    // bulging between a moved anchor and an unmoved arm.
    // Neighbours with wrapping inside each run, found by position (runs are contiguous), so
    // long paths cost one pass rather than a search per element.
    const std::size_t count = m_pathElements.size();
    std::vector<std::size_t> previousIndex(count), nextIndex(count);
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start;
        while (end + 1 < count && m_pathElements[end + 1]->pathRun() == m_pathElements[start]->pathRun())
            ++end;
        for (std::size_t i = start; i <= end; ++i) {
            previousIndex[i] = i > start ? i - 1 : end;
            nextIndex[i] = i < end ? i + 1 : start;
        }
        start = end + 1;
    }
    std::vector<std::optional<Point>> moves(count);
    for (std::size_t index = 0; index < count; ++index) {
        const Element* e = m_pathElements[index].get();
        const Element* prev = m_pathElements[previousIndex[index]].get();
        const Element* next = m_pathElements[nextIndex[index]].get();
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
        moves[index] = Point(d * n.x * r, d * n.y * r);
    }
    auto moved = [&](Point local, Point o) {
        const Point p = T(local);
        return platform::pointApplyTransform(Point(p.x + o.x, p.y + o.y), inverse);
    };
    OffsetMap map;
    for (std::size_t index = 0; index < m_pathElements.size(); ++index) {
        const auto& element = m_pathElements[index];
        const Element* e = element.get();
        const Element* prev = m_pathElements[previousIndex[index]].get();
        const std::optional<Point> prevMove = moves[previousIndex[index]];
        OffsetEntry entry;
        if (const auto& o = moves[index]) {
            entry.relativePosition = moved(e->relativePosition(), *o);
            if (Element::usesControlPoint2(e->type()))
                entry.controlPoint2 = moved(e->controlPoint2(), *o);
        }
        if (prev != e && Element::usesControlPoint1(e->type())) {
            const bool cubic = Element::usesControlPoint2(e->type());
            // A quadratic's one control point is shared by both anchors: it takes the mean move.
            const Point own = moves[index].value_or(Point());
            const Point before = prevMove.value_or(Point());
            const Point o = cubic ? before : Point((own.x + before.x) / 2, (own.y + before.y) / 2);
            if (o.x != 0 || o.y != 0)
                entry.controlPoint1 = moved(e->controlPoint1(), o);
        }
        if (entry.relativePosition || entry.controlPoint1 || entry.controlPoint2)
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
