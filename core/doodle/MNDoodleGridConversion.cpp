/*
 * Turns floating-point paths and point lists into integer Clipper polygons, tells whether two
 * polygon sets describe the same rings, and cleans paths of curves and unusable points. Every
 * point used for a move or line is first checked, limited and nudged up slightly, so that rounding
 * down to the grid does not slip into the cell below. The path converter expects curves to be
 * flattened already, which sanitizedFlattenedPath does. No state outlives a call.
 */
#include "core/doodle/MNDoodleGridConversion.h"

#include "core/doodle/MNDoodleControllerPathRun.h"
#include "core/helpers/HVPathsHelper.h"

#include <algorithm>
#include <cmath>

using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace mndoodlegrid {

std::optional<Point> sanitizedPoint(Point point)
{
    // Infinities are refused along with NaN rather than clamped to the limit. Finite points beyond
    // the limit are kept and moved to the border, each axis on its own.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    const double limit = MNDoodleControllerPathRun::kMaximumCoordinate;
    return Point(std::clamp(point.x, -limit, limit), std::clamp(point.y, -limit, limit));
}

// The nudge is added after clamping and always points upwards, for negative values too, because
// the later rounding is a floor. At 100 it is 1e-12 + 1e-12 = 2e-12, about 2e-8 of a cell of
// 1/10,000.
std::optional<Point> gridAlignedPoint(Point point)
{
    const std::optional<Point> p = sanitizedPoint(point);
    if (!p)
        return std::nullopt;
    // Far less than a cell even at the coordinate limit (a tenth of a cell there), far more than
    // the binary rounding of k / 10,000.
    auto raise = [](double v) { return v + (std::fabs(v) * 1e-14 + 1e-12); };
    return Point(raise(p->x), raise(p->y));
}

namespace {

void addGridAlignedPointsApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<Clipper2PathConversionContext*>(info);
    // Closes and curves are handed on untouched; only moves and lines have their single point
    // adjusted.
    if (element.type != PathElementType::Move && element.type != PathElementType::Line) {
        addClipper2PathPointsApplyFunc(info, element);
        return;
    }
    const std::optional<Point> aligned = gridAlignedPoint(element.points[0]);
    if (!aligned) {
        // A dropped move still ends the polygon before it.
        if (element.type == PathElementType::Move)
            context->startNewPath = true;
        // A dropped line point simply disappears, so its neighbours are joined: A, NaN, B gives
        // the edge A to B.
        return;
    }
    PathElement copy = element;
    copy.points[0] = *aligned;
    addClipper2PathPointsApplyFunc(info, copy);
}

} // namespace

ClipperLib::Paths integerPolygonsFromFlattenedPath(const Path& path)
{
    ClipperLib::Paths polygons;
    Clipper2PathConversionContext context;
    context.paths = &polygons;
    context.startNewPath = true;
    path.apply(&context, addGridAlignedPointsApplyFunc);
    return polygons;
}

ClipperLib::Paths integerPolygonsFromPointLists(const std::vector<std::vector<Point>>& pointLists)
{
    ClipperLib::Paths polygons;
    polygons.reserve(pointLists.size());
    for (const std::vector<Point>& points : pointLists) {
        ClipperLib::Path polygon;
        polygon.reserve(points.size());
        for (const Point& point : points) {
            const std::optional<Point> aligned = gridAlignedPoint(point);
            if (!aligned)
                continue;
            // The floor matters for negative values: a scaled -0.5 goes to -1, whereas the cast
            // alone would give 0 and make the cell around zero twice as wide.
            const ClipperLib::IntPoint q(static_cast<ClipperLib::cInt>(std::floor(aligned->x * HVPathsHelper::kClipperScale)),
                                         static_cast<ClipperLib::cInt>(std::floor(aligned->y * HVPathsHelper::kClipperScale)));
            // Compared after rounding, so distinct points that fall into one cell in a row
            // collapse to one vertex. A last vertex equal to the first is kept.
            if (polygon.empty() || !(polygon.back() == q))
                polygon.push_back(q);
        }
        // Lists without a usable point leave no polygon, so positions in the result need not match
        // those in the input.
        if (!polygon.empty())
            polygons.push_back(std::move(polygon));
    }
    return polygons;
}

namespace {

// The ring started at its smallest vertex, in the direction whose second vertex is smaller.
ClipperLib::Path canonicalRing(ClipperLib::Path ring)
{
    // A ring closed by repeating its first vertex must equal the same ring without the repeat.
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    if (ring.size() < 2)
        return ring;
    auto less = [](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    };
    std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end(), less), ring.end());
    // The start stays put and only the rest is reversed. From (0,0), (5,0), (5,5), (0,5) the last
    // vertex is smaller than the second, so the result is (0,0), (0,5), (5,5), (5,0), the same as
    // for the ring given the other way round.
    if (less(ring.back(), ring[1]))
        std::reverse(ring.begin() + 1, ring.end());
    return ring;
}

std::vector<ClipperLib::Path> canonicalRings(const ClipperLib::Paths& paths)
{
    std::vector<ClipperLib::Path> rings;
    rings.reserve(paths.size());
    for (const ClipperLib::Path& path : paths)
        rings.push_back(canonicalRing(path));
    // Sorting the rings makes their order in the list irrelevant to the comparison.
    std::sort(rings.begin(), rings.end(), [](const ClipperLib::Path& a, const ClipperLib::Path& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q) {
                                                return p.X < q.X || (p.X == q.X && p.Y < q.Y);
                                            });
    });
    return rings;
}

} // namespace

// The match is exact on the integer grid: a vertex one cell off, or an extra vertex on a straight
// edge, makes the sets differ.
bool samePolygonsUpToStartAndDirection(const ClipperLib::Paths& a, const ClipperLib::Paths& b)
{
    if (a.size() != b.size())
        return false;
    return canonicalRings(a) == canonicalRings(b);
}

Path sanitizedFlattenedPath(const Path& path)
{
    bool hasCurves = false;
    path.forEachElement([&](const PathElement& element) {
        if (element.type == PathElementType::Quad || element.type == PathElementType::Cubic)
            hasCurves = true;
    });
    // A path without curves skips flattening, so its points are altered only by the limit and the
    // nudge.
    const Path flat = hasCurves ? HVPathsHelper::flattenedPathWithFlatness(path, static_cast<float>(platform::kDefaultFlatness))
                                : path;
    platform::MutablePath result;
    // Starts true so that a path beginning with a line still gets a move. After an unusable move
    // the next good point takes its place: move NaN, line (1,1), line (2,2) becomes move (1,1),
    // line (2,2).
    bool pendingMove = true;
    flat.forEachElement([&](const PathElement& element) {
        switch (element.type) {
        case PathElementType::Move:
        case PathElementType::Line: {
            const std::optional<Point> p = gridAlignedPoint(element.points[0]);
            if (!p) {
                if (element.type == PathElementType::Move)
                    pendingMove = true;
                return;
            }
            if (pendingMove || element.type == PathElementType::Move)
                result.moveTo(*p);
            else
                result.lineTo(*p);
            pendingMove = false;
            return;
        }
        case PathElementType::Close:
            result.close();
            // The point after a close opens a new subpath even when it arrives as a line.
            pendingMove = true;
            return;
        default:
            return;
        }
    });
    return result.path();
}

} // namespace mndoodlegrid
