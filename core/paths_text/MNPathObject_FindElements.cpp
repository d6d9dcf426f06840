// Finding elements under the pointer: anchors within a radius, and the segment nearest to a
// point with the arc-length fraction of the nearest point along it.

#include "core/helpers/HVPathsHelper.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// The point is compared with local anchors, so the radius is divided by the larger scale factor.
// With a radius of 10 and a scale of 2 by 4 the limit is 2.5 local units. An anchor exactly at the
// limit is included, and matches come back in list order, not by distance.
MNPathObject::ElementList MNPathObject::elementsAtPointWithRadius(platform::Point point, float radius) const
{
    ElementList found;
    const platform::Size scale = this->scale();
    const double s = std::max(scale.width, scale.height);
    // With no positive scale the division below has no meaning, so nothing is found.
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

MNPathObject::ElementPointer
MNPathObject::nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
    platform::Point point, platform::Point* closestPoint, const platform::AffineTransform& transform,
    float* closestT) const
{
    // A segment lies inside the box of its end points and control points, so no point of it
    // is nearer than that box. Segments are measured nearest box first, and the search stops
    // at the first box farther than the best distance found; among equal distances the earlier
    // element in the list wins, as a walk in list order would have it.
    const std::size_t count = m_pathElements.size();
    // A segment starts at the previous anchor of its run. Looking that anchor up by search for
    // each element would make the walk quadratic, so the indices are worked out once. Runs 0, 0,
    // 0, 1, 1 give 2, 0, 1, 4, 3.
    std::vector<std::size_t> previousIndex(count);
    for (std::size_t runStart = 0; runStart < count;) {
        std::size_t runEnd = runStart;
        while (runEnd + 1 < count &&
               m_pathElements[runEnd + 1]->pathRun() == m_pathElements[runStart]->pathRun())
            ++runEnd;
        previousIndex[runStart] = runEnd; // a run start's segment closes the run
        for (std::size_t j = runStart + 1; j <= runEnd; ++j)
            previousIndex[j] = j - 1;
        runStart = runEnd + 1;
    }
    struct Candidate
    {
        double boxDistance;
        std::size_t index;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& element = m_pathElements[i];
        // An open start has no segment of its own. A closed start stays in, since it owns the
        // segment that closes its run.
        if (element->type() == Element::TypeStart)
            continue;
        // Unused slots repeat the element's anchor, so they do not enlarge the box. Stale control
        // points of a line must not get in.
        std::array<platform::Point, 4> hull{m_pathElements[previousIndex[i]]->relativePosition(),
                                            element->relativePosition(), element->relativePosition(),
                                            element->relativePosition()};
        if (Element::usesControlPoint1(element->type()))
            hull[2] = element->controlPoint1();
        if (Element::usesControlPoint2(element->type()))
            hull[3] = element->controlPoint2();
        double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
        for (const platform::Point& local : hull) {
            const platform::Point q = platform::pointApplyTransform(local, transform);
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        // The gap along one axis is zero inside the box. For a box from 2 to 6 and a point at 9
        // the terms are -7, 0 and 3, so the gap is 3.
        const double dx = std::max({minX - point.x, 0.0, point.x - maxX});
        const double dy = std::max({minY - point.y, 0.0, point.y - maxY});
        candidates.push_back({dx * dx + dy * dy, i});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.boxDistance < b.boxDistance; });

    float best = std::numeric_limits<float>::max();
    std::size_t bestIndex = count;
    ElementPointer result;
    platform::Point nearest;
    for (const Candidate& candidate : candidates) {
        // Both sides are squared distances in float, the precision in which best is kept. A box at
        // exactly the best distance is still measured, because it may hold an earlier element that
        // wins the tie.
        if (static_cast<float>(candidate.boxDistance) > best)
            break;
        const auto& element = m_pathElements[candidate.index];
        const auto segment = element->pathWithPathElementSegment();
        if (!segment)
            continue;
        // Flattening comes after the transform, so the flatness of 1.0 applies in the space of the
        // given point, whatever the object's scale.
        const platform::Path flattened =
            HVPathsHelper::flattenedPathWithFlatness(segment->copyByTransforming(transform), 1.0f);

        double bestPieceDistance = std::numeric_limits<double>::infinity();
        platform::Point kept;
        double keptLength = 0, total = 0;
        bool havePiece = false;
        platform::Point current, subpathStart;
        // Projects the point onto one straight piece and notes the arc length up to the
        // projection. For a piece from (0, 0) to (10, 0) and the point (4, 3), u is 0.4 and the
        // squared distance 9. If 10 units came before it, keptLength is 14, and with a final total
        // of 20 the fraction is 0.7. A piece of zero length projects to its start.
        auto piece = [&](platform::Point a, platform::Point b) {
            const double vx = b.x - a.x, vy = b.y - a.y;
            const double lengthSquared = vx * vx + vy * vy;
            double u = lengthSquared > 0 ? ((point.x - a.x) * vx + (point.y - a.y) * vy) / lengthSquared : 0;
            u = std::clamp(u, 0.0, 1.0);
            const platform::Point projected(a.x + u * vx, a.y + u * vy);
            const double dx = point.x - projected.x, dy = point.y - projected.y;
            const double distance = dx * dx + dy * dy;
            const double length = std::sqrt(lengthSquared);
            // The strict comparison keeps the earlier piece when two are equally near.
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
        // Candidates arrive in box order, so a tie must compare list indices explicitly.
        if (q < best || (q == best && candidate.index < bestIndex)) {
            best = q;
            bestIndex = candidate.index;
            result = element;
            nearest = kept;
            if (closestT)
                *closestT = total > 0 ? static_cast<float>(keptLength / total) : 0.0f;
        }
    }
    // This is written even when no segment was found, and then holds a default point. closestT is
    // left untouched in that case, so callers should check the returned element first.
    if (closestPoint)
        *closestPoint = nearest;
    return result;
}
