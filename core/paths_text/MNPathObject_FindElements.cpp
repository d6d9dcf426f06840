// Finding elements under the pointer: anchors within a radius, and the segment nearest to a
// point with the arc-length fraction of the nearest point along it.

#include "core/helpers/HVPathsHelper.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

MNPathObject::ElementList MNPathObject::elementsAtPointWithRadius(platform::Point point, float radius) const
{
    ElementList found;
    const platform::Size scale = this->scale();
    const double s = std::max(scale.width, scale.height);
    if (!(s > 0))
        return found;
    const float limit = static_cast<float>(radius / s);
    for (const auto& element : m_pathElements) {
        const platform::Point a = element->relativePosition();
        const double dx = point.x - a.x, dy = point.y - a.y;
        const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        if (d <= limit)
            found.push_back(element);
    }
    return found;
}

MNPathObject::ElementPointer MNPathObject::nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
    platform::Point point, platform::Point* closestPoint, const platform::AffineTransform& transform, float* closestT) const
{
    float best = std::numeric_limits<float>::max();
    ElementPointer result;
    platform::Point nearest;
    for (const auto& element : m_pathElements) {
        if (element->type() == Element::TypeStart)
            continue;
        const auto segment = element->pathWithPathElementSegment();
        if (!segment)
            continue;
        const platform::Path flattened =
            HVPathsHelper::flattenedPathWithFlatness(segment->copyByTransforming(transform), 1.0f);

        double bestPieceDistance = std::numeric_limits<double>::infinity();
        platform::Point kept;
        double keptLength = 0, total = 0;
        bool havePiece = false;
        platform::Point current, subpathStart;
        auto piece = [&](platform::Point a, platform::Point b) {
            const double vx = b.x - a.x, vy = b.y - a.y;
            const double lengthSquared = vx * vx + vy * vy;
            double u = lengthSquared > 0 ? ((point.x - a.x) * vx + (point.y - a.y) * vy) / lengthSquared : 0;
            u = std::clamp(u, 0.0, 1.0);
            const platform::Point projected(a.x + u * vx, a.y + u * vy);
            const double dx = point.x - projected.x, dy = point.y - projected.y;
            const double distance = dx * dx + dy * dy;
            const double length = std::sqrt(lengthSquared);
            if (!havePiece || distance < bestPieceDistance) {
                havePiece = true;
                bestPieceDistance = distance;
                kept = projected;
                keptLength = total + u * length;
            }
            total += length;
        };
        for (const platform::PathElement& e : flattened.elements()) {
            switch (e.type) {
            case platform::PathElementType::Move:
                current = subpathStart = e.points[0];
                break;
            case platform::PathElementType::Line:
                piece(current, e.points[0]);
                current = e.points[0];
                break;
            case platform::PathElementType::Close:
                if (current != subpathStart)
                    piece(current, subpathStart);
                current = subpathStart;
                break;
            default: // a flattened path holds no curves
                current = e.endPoint();
                break;
            }
        }
        if (!havePiece)
            continue;
        const double dx = point.x - kept.x, dy = point.y - kept.y;
        const float q = static_cast<float>(dx * dx + dy * dy);
        if (q < best) {
            best = q;
            result = element;
            nearest = kept;
            if (closestT)
                *closestT = total > 0 ? static_cast<float>(keptLength / total) : 0.0f;
        }
    }
    if (closestPoint)
        *closestPoint = nearest;
    return result;
}
