// Questions asked of flattened paths: points, segments, crossings, nearest and farthest
// points, containment.

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HelperLog.h"

#include <cmath>

using platform::MutablePath;
using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace {

bool isCurve(const PathElement& element)
{
    return element.type == PathElementType::Quad || element.type == PathElementType::Cubic;
}

} // namespace

// --- Point extraction

void extractPointsPathApplyFunc(void* info, const PathElement& element)
{
    auto* points = static_cast<ExtractedPointsStruct*>(info);
    // Each move opens a new run, so a run matches one subpath.
    if (element.type == PathElementType::Move)
        points->runs.emplace_back();
    Point point;
    switch (element.type) {
    case PathElementType::Move:
    case PathElementType::Line:
        point = element.points[0];
        break;
    case PathElementType::Close:
        // A close with no subpath before it has nothing to repeat.
        if (points->runs.empty() || points->runs.back().points.empty())
            return;
        // Closing repeats the run's first point, so (0,0), (4,0), (4,3), Close is stored as four
        // points ending in (0,0).
        point = points->runs.back().points.front();
        break;
    case PathElementType::Quad:
    case PathElementType::Cubic:
        HelperLog::systemLog("Trying to extract points from non-flattened path");
        point = Point(0, 0);
        break;
    }
    // A line before any move starts a run of its own rather than writing nowhere.
    if (points->runs.empty())
        points->runs.emplace_back();
    ExtractedPointsRun& run = points->runs.back();
    // The step is the float value widened to double, so it differs slightly from the double
    // 0.00001.
    constexpr double kMinimumStep = static_cast<double>(0.00001f);
    // A point is dropped when neither axis moved by more than the step. Distance is taken from the
    // last point kept, so slow movement still adds up: from x = 0, points at 0.000004 and 0.000008
    // are dropped and one at 0.000012 is kept. Because the test is a negated "greater than", a NaN
    // difference counts as no movement. A close onto a last point that already lies at the start
    // adds nothing.
    if (!run.points.empty() && !(std::fabs(point.x - run.lastPoint.x) > kMinimumStep)
        && !(std::fabs(point.y - run.lastPoint.y) > kMinimumStep))
        return;
    run.points.push_back(point);
    run.lastPoint = point;
}

// Takes ownership, so the struct must have been made with new; null is allowed.
void HVPathsHelper::freeExtractedPointsStruct(ExtractedPointsStruct* points)
{
    delete points;
}

// --- Segments as pairs

void extractAllFromToLines(void* info, const PathElement& element)
{
    // Builds one list per subpath, holding each segment as its own pair of end points. Move A,
    // Line B, Line C, Close grows the list from A to A B, then A B B C, then A B B C C A.
    auto* lines = static_cast<FromToLines*>(info);
    switch (element.type) {
    case PathElementType::Move:
        lines->push_back({element.points[0]});
        break;
    case PathElementType::Line: {
        // A line before any move starts a list with its end point alone, so it acts as a move.
        if (lines->empty())
            lines->emplace_back();
        auto& list = lines->back();
        // The first line only completes the pair begun by the move; later lines must repeat the
        // previous end as their own start.
        if (list.size() >= 2) {
            const Point last = list.back();
            list.push_back(last);
        }
        list.push_back(element.points[0]);
        break;
    }
    case PathElementType::Close: {
        if (lines->empty() || lines->back().empty())
            break;
        auto& list = lines->back();
        // Both ends are copied out first, as the first push_back may reallocate the list and leave
        // a reference to its front dangling.
        const Point last = list.back();
        const Point first = list.front();
        list.push_back(last);
        list.push_back(first);
        break;
    }
    case PathElementType::Quad:
    case PathElementType::Cubic:
        break;
    }
}

// --- Counting and transforming

std::int64_t HVPathsHelper::countOfPointsInPath(const Path& path)
{
    // Counts elements, not coordinates: a cubic with its three points adds one, and so does a
    // close.
    return static_cast<std::int64_t>(path.elementCount());
}

// A null transform returns the path unchanged.
Path HVPathsHelper::transformPathWithAffineTransform(const Path& path, const platform::AffineTransform* transform)
{
    if (!transform)
        return path;
    return path.copyByTransforming(*transform);
}

// --- Crossings with a segment

namespace {

// from and to stay fixed during the walk, while current and subpathStart follow the path. points
// is borrowed and must outlive the apply call.
struct IntersectionContext {
    Point from;
    Point to;
    Point current;
    Point subpathStart;
    std::vector<Point>* points = nullptr;
};

// Turns the query line from a to b into a frame with p at the origin and q on the positive x axis,
// then finds where it meets that axis. With p (0,0), q (10,0), a (2,-1) and b (5,2), the abscissa
// is 5 + (2 - 5) * 2 / (2 + 1) = 3, and the crossing is (3,0).
void testSegment(IntersectionContext* context, Point p, Point q)
{
    const Point a = context->from;
    const Point b = context->to;
    // Segments that merely share an end point do not count as crossing, and segments of no length
    // are skipped.
    if (p == q || a == b || a == p || a == q || b == p || b == q)
        return;
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The negated comparison also turns away a NaN length.
    if (!(length > 0) || !std::isfinite(length))
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double ax = (a.x - p.x) * ux + (a.y - p.y) * uy;
    const double ay = (a.y - p.y) * ux - (a.x - p.x) * uy;
    const double bx = (b.x - p.x) * ux + (b.y - p.y) * uy;
    const double by = (b.y - p.y) * ux - (b.x - p.x) * uy;
    // The ends must lie on different sides, with zero counted as the positive side. Parallel lines
    // therefore drop out, and by - ay can't be zero in the division below.
    if (!((ay >= 0 && by < 0) || (by >= 0 && ay < 0)))
        return;
    const double abscissa = bx + (ax - bx) * by / (by - ay);
    // Both ends of the segment are included, so a query line through a vertex can report it once
    // for each of the two segments meeting there.
    if (!(abscissa >= 0 && abscissa <= length))
        return;
    context->points->push_back(Point(p.x + abscissa * ux, p.y + abscissa * uy));
}

void intersectionPointsApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<IntersectionContext*>(info);
    switch (element.type) {
    case PathElementType::Move:
        context->current = element.points[0];
        context->subpathStart = element.points[0];
        break;
    case PathElementType::Line:
        testSegment(context, context->current, element.points[0]);
        context->current = element.points[0];
        break;
    case PathElementType::Close:
        testSegment(context, context->current, context->subpathStart);
        // After a close the current point is the subpath's start, from which a following line
        // continues.
        context->current = context->subpathStart;
        break;
    case PathElementType::Quad:
    case PathElementType::Cubic:
        HelperLog::logFromObject("HVPathsHelper", 1,
                                 "Non-Flattened path passed to findIntersectionPointsForLineFromPoint:");
        break;
    }
}

} // namespace

// Crossings come in path order, not sorted by distance from the first point; no crossing gives an
// empty vector.
std::vector<Point> HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath(Point from, Point to,
                                                                                               const Path& path)
{
    std::vector<Point> points;
    points.reserve(10);
    IntersectionContext context;
    context.from = from;
    context.to = to;
    context.points = &points;
    path.apply(&context, intersectionPointsApplyFunc);
    return points;
}

// --- Nearest point

void nearestPointApplyFunc(void* info, const PathElement& element)
{
    // The context carries state from element to element: the previous point, the length walked so
    // far and the best match. A negative bestSquaredDistance means that no match exists yet, so
    // the caller must set it so before starting.
    auto* context = static_cast<NearestPointApplyContext*>(info);
    switch (element.type) {
    case PathElementType::Move:
        context->previousPoint = element.points[0];
        return;
    case PathElementType::Close:
        return;
    case PathElementType::Quad:
    case PathElementType::Cubic:
        HelperLog::logFromObject("HVPathsHelper", 1, "Non-Flattened path passed to findNearestPointOnFlattenCGPath:");
        return;
    case PathElementType::Line:
        break;
    }
    const Point a = context->previousPoint;
    const Point b = element.points[0];
    const Point q = context->queryPoint;
    double t = 0;
    Point candidate = a;
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double ab2 = abx * abx + aby * aby;
    // Equal ends would make ab2 zero and the division 0/0, so the candidate stays at a.
    if (!(a == b)) {
        // Projects the query onto the segment and clamps to its ends. With a (0,0), b (10,0) and
        // query (3,4), t is 30 / 100 = 0.3, the candidate (3,0) and the squared distance 16.
        t = ((q.x - a.x) * abx + (q.y - a.y) * aby) / ab2;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        candidate = Point(a.x + t * abx, a.y + t * aby);
    }
    const float dx = static_cast<float>(candidate.x - q.x);
    const float dy = static_cast<float>(candidate.y - q.y);
    const float d2 = dx * dx + dy * dy;
    const float segmentLength = std::sqrt(static_cast<float>(ab2));
    // On a tie the earlier segment wins, and a NaN distance never replaces a match.
    if (!std::isnan(d2) && (context->bestSquaredDistance < 0 || context->bestSquaredDistance > d2)) {
        if (context->resultPoint)
            *context->resultPoint = candidate;
        context->bestSquaredDistance = d2;
        context->lengthAtBestPoint = context->walkedLength + t * segmentLength;
    }
    // Added only after the comparison, so lengthAtBestPoint counts the segments before this one
    // plus the part t of this one.
    context->walkedLength += segmentLength;
    context->previousPoint = b;
}

// --- Farthest point in a direction

namespace {

// found tells "no point yet" apart from a best distance that happens to be 0.
struct FarthestPointContext {
    Point reference;
    Point unit;
    bool found = false;
    float bestDistance = 0;
    Point bestPoint;
};

void farestPointApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<FarthestPointContext*>(info);
    if (element.type == PathElementType::Close)
        return;
    if (isCurve(element)) {
        HelperLog::logFromObject("HVPathsHelper", 1, "Non-Flattened path passed to findFarestPointOnFlattenCGPath:");
        return;
    }
    // Looking at end points is enough: along a straight segment the projection is largest at one
    // of its ends.
    const Point p = element.points[0];
    const auto distance = static_cast<float>((p.x - context->reference.x) * context->unit.x
                                             + (p.y - context->reference.y) * context->unit.y);
    // Of points equally far, the first in path order is kept.
    if (!context->found || distance > context->bestDistance) {
        context->found = true;
        context->bestDistance = distance;
        context->bestPoint = p;
    }
}

} // namespace

// Returns false, leaving returnPoint untouched, for a direction of zero or non-finite length and
// for a path that offers no point.
bool HVPathsHelper::findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(const Path& path, Point direction,
                                                                               Point* returnPoint)
{
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(length > 0) || !std::isfinite(length))
        return false;
    FarthestPointContext context;
    context.unit = Point(direction.x / length, direction.y / length);
    const platform::Rect box = path.boundingBox();
    if (!box.isNull()) {
        // The reference sits behind the box centre, against the direction. For a box from (0,0) to
        // (10,4) and direction (1,0), reach is 20 and the reference (-15,2), so x = 0 measures 15
        // and x = 10 measures 25. Moving the reference shifts all distances alike and does not
        // change which point is farthest.
        const double reach = std::fmax(2 * platform::rectWidth(box), 2 * platform::rectHeight(box));
        context.reference = Point(platform::rectMidX(box) - reach * context.unit.x,
                                  platform::rectMidY(box) - reach * context.unit.y);
    }
    path.apply(&context, farestPointApplyFunc);
    if (!context.found)
        return false;
    if (returnPoint)
        *returnPoint = context.bestPoint;
    return true;
}

// --- Containment

namespace {

struct ContainmentContext {
    const Path* container = nullptr;
    bool allInside = true;
};

void pathContainsPathApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<ContainmentContext*>(info);
    // apply keeps calling after a failure, so the remaining elements are passed over cheaply here.
    if (!context->allInside)
        return;
    if (element.type != PathElementType::Move && element.type != PathElementType::Line)
        return;
    // Under the even-odd rule a point in a hole of the container counts as outside.
    if (!context->container->containsPoint(element.points[0], platform::FillRule::EvenOdd))
        context->allInside = false;
}

} // namespace

// The verdict rests on the move and line points of the flattened path; a path without any gives
// true.
bool HVPathsHelper::pathRefFullyEnclosesFlattenedPathRef(const Path& container, const Path& flattened)
{
    ContainmentContext context;
    context.container = &container;
    flattened.apply(&context, pathContainsPathApplyFunc);
    return context.allInside;
}
