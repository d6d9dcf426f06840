// Curves to lines, and long lines to short ones.

#include "core/helpers/HVPathsHelper.h"

#include <cmath>

using platform::MutablePath;
using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace {

// A flatness of 0 or less (or NaN) would never stop subdividing; the smallest honoured one.
constexpr float kMinimumFlatness = 1.0e-4f;
// Halvings of one curve, whatever its size and the flatness: at most 2^14 pieces.
constexpr int kMaximumDepth = 14;
// Pieces of one subdivided segment.
constexpr double kMaximumSegmentPieces = 1 << 20;

bool isFinite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Halving a curve with coordinates near the largest double can overflow; such points are not
// written.
void emitLine(FlattenApplyContext* context, Point p)
{
    if (isFinite(p))
        context->path->lineTo(p);
}

// The absolute value equals the length of a times the distance of b from the line along a, which
// lets the flatness tests do without a square root.
double cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

Point sub(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}

// Each flat piece writes the line to its own end point, so the caller must not add one for e,
// unlike with flattenQuad.
void flattenCubic(FlattenApplyContext* context, Point s, Point c1, Point c2, Point e, float f, int depth)
{
    const Point d = sub(e, s);
    const double l2 = d.x * d.x + d.y * d.y;
    // A chord shorter than about 0.032 (squared, 0.001) is not split further.
    if (l2 < 0.001 || depth >= kMaximumDepth) {
        emitLine(context, e);
        return;
    }
    // Both sides of the test are scaled by the squared chord length, so cross1 * cross1 > tol
    // means that c1 lies further than f from the chord. With a chord of 10 and f = 0.5, tol is 25;
    // a control point 1 away has a cross product of 10, and 100 > 25 splits the curve.
    const double tol = static_cast<double>(f * f) * l2;
    const Point sc1 = sub(c1, s);
    const Point c2e = sub(e, c2);
    const double cross1 = cross(d, sc1);
    const double cross2 = cross(d, c2e);
    // The projections catch handles that lie on the chord's line but run backwards by more than f
    // or reach past its middle. Evenly spaced points pass: for 0, 3, 6, 9 both projections are 27,
    // and 54 is not above 81.
    const double d1 = sc1.x * d.x + sc1.y * d.y;
    const double d2 = c2e.x * d.x + c2e.y * d.y;
    const bool subdivide = cross1 * cross1 > tol || cross2 * cross2 > tol || (d1 < 0 && d1 * d1 > tol)
        || (d2 < 0 && d2 * d2 > tol) || 2 * d1 > l2 || 2 * d2 > l2;
    if (!subdivide) {
        emitLine(context, e);
        return;
    }
    const Point l1{(s.x + c1.x) / 2, (s.y + c1.y) / 2};
    const Point l2p{(s.x + 2 * c1.x + c2.x) / 4, (s.y + 2 * c1.y + c2.y) / 4};
    // Curve point at the halfway parameter, shared by both halves so that they join without a gap.
    // For x values 0, 0, 8, 8 it is (0 + 0 + 24 + 8) / 8 = 4.
    const Point m{(s.x + 3 * c1.x + 3 * c2.x + e.x) / 8, (s.y + 3 * c1.y + 3 * c2.y + e.y) / 8};
    const Point r1{(c1.x + 2 * c2.x + e.x) / 4, (c1.y + 2 * c2.y + e.y) / 4};
    const Point r2{(c2.x + e.x) / 2, (c2.y + e.y) / 2};
    // The first half must go first, because lines are appended in the order of the curve.
    flattenCubic(context, s, l1, l2p, m, f, depth + 1);
    flattenCubic(context, m, r1, r2, e, f, depth + 1);
}

// Writes lines up to (not including) the end point; the caller writes the line to e.
void flattenQuad(FlattenApplyContext* context, Point s, Point c, Point e, float f, int depth)
{
    constexpr double kPi = 3.14159265358979323846;
    const float thirdOfFlatness = f / 3.0f;
    for (;;) {
        const Point m1{(s.x + c.x) / 2, (s.y + c.y) / 2};
        const Point m2{(c.x + e.x) / 2, (c.y + e.y) / 2};
        const Point m{(m1.x + m2.x) / 2, (m1.y + m2.y) / 2};
        const Point d = sub(e, s);
        const Point ce = sub(c, e);
        // Twice the signed area of the triangle s, c, e; near 0 when the three points are almost
        // in line.
        const double k = ce.x * d.y - ce.y * d.x;
        bool subdivide = false;
        if (std::fabs(k) > f) {
            // Amounts to comparing the squared height of c above the chord with f itself, not with
            // its square. With a chord of 10, a height of 1 and f = 0.25, k is 10 and 100 > 25
            // splits.
            if (k * k > f * (d.x * d.x + d.y * d.y)) {
                subdivide = true;
            } else {
                double angle = std::fabs(std::atan2(c.y - s.y, c.x - s.x) - std::atan2(e.y - c.y, e.x - c.x));
                // The two directions may lie on either side of the atan2 jump: 170 and -170
                // degrees differ by 340, which this turns into the real bend of 20.
                if (angle >= kPi)
                    angle = 2 * kPi - angle;
                subdivide = angle >= thirdOfFlatness;
            }
        } else {
            // For points in line, the area says nothing about a curve that doubles back. With s =
            // 0, c = 10 and e = 0, the curve's middle is at 5 and the chord's at 0, so the squared
            // gap of 25 is compared with f.
            const double dx = m.x - (s.x + e.x) / 2;
            const double dy = m.y - (s.y + e.y) / 2;
            subdivide = dx * dx + dy * dy > f;
        }
        if (!subdivide || depth >= kMaximumDepth) {
            // Only the middle of a flat piece is written, not the points where the curve was
            // split. A curve split once gives its points at parameters 1/4 and 3/4, and then the
            // caller's end point.
            emitLine(context, m);
            return;
        }
        flattenQuad(context, s, m1, m, f, depth + 1);
        // The second half continues in the loop instead of a second recursive call; depth still
        // grows, so the limit holds for both halves.
        s = m;
        c = m2;
        ++depth;
    }
}

} // namespace

void flattenApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<FlattenApplyContext*>(info);
    // A move is held until the next element arrives, even if that element is then dropped. Nothing
    // writes it after the walk, so a move at the very end of a path disappears.
    if (context->pendingMove) {
        context->path->moveTo(context->pendingMovePoint);
        context->currentPoint = context->pendingMovePoint;
        context->pendingMove = false;
    }
    // Non-finite coordinates (NaN and infinities alike) drop the element.
    for (int i = 0; i < element.pointCount(); ++i) {
        // Returning here leaves currentPoint alone, so a following curve starts from the last
        // accepted point.
        if (!isFinite(element.points[i]))
            return;
    }
    float f = context->flatness;
    // Written as a negated comparison so that NaN is replaced too; f < kMinimumFlatness would let
    // it through.
    if (!(f >= kMinimumFlatness))
        f = kMinimumFlatness;
    switch (element.type) {
    case PathElementType::Move:
        context->pendingMove = true;
        context->pendingMovePoint = element.points[0];
        break;
    case PathElementType::Line:
        context->path->lineTo(element.points[0]);
        context->currentPoint = element.points[0];
        break;
    case PathElementType::Quad:
        flattenQuad(context, context->currentPoint, element.points[0], element.points[1], f, 0);
        // Needed because flattenQuad stops short of the end point.
        context->path->lineTo(element.points[1]);
        context->currentPoint = element.points[1];
        break;
    case PathElementType::Cubic:
        flattenCubic(context, context->currentPoint, element.points[0], element.points[1], element.points[2], f, 0);
        context->currentPoint = element.points[2];
        break;
    case PathElementType::Close:
        if (!context->path->isEmpty())
            context->path->close();
        context->currentPoint = Point(0, 0);
        break;
    }
}

Path HVPathsHelper::flattenedPathWithFlatness(const Path& path, float flatness)
{
    MutablePath result;
    result.reserve(path.elementCount());
    FlattenApplyContext context;
    context.path = &result;
    context.flatness = flatness;
    path.apply(&context, flattenApplyFunc);
    return result.path();
}

namespace {

// last is the end of the previous original segment, not of a piece, and subpathStart is where a
// Close leads back to.
struct SubdivideContext {
    MutablePath* path = nullptr;
    float threshold = 0;
    Point last;
    Point subpathStart;
};

void subdividePathCallback(void* info, const PathElement& element)
{
    auto* context = static_cast<SubdivideContext*>(info);
    for (int i = 0; i < element.pointCount(); ++i) {
        if (!isFinite(element.points[i]))
            return;
    }
    switch (element.type) {
    case PathElementType::Move:
        context->last = element.points[0];
        context->subpathStart = element.points[0];
        context->path->moveTo(element.points[0]);
        return;
    case PathElementType::Line:
    case PathElementType::Close: {
        const bool isClose = element.type == PathElementType::Close;
        // The closing edge has a length like any other segment and is divided as well.
        const Point target = isClose ? context->subpathStart : element.points[0];
        const Point e = sub(target, context->last);
        const double length2 = e.x * e.x + e.y * e.y;
        const float threshold2 = context->threshold * context->threshold;
        // An overflowing squared length is not divided; a line then gets a single element to its
        // target.
        if (length2 > threshold2 && std::isfinite(length2)) {
            // Rounding up keeps pieces within the threshold: length 10 with threshold 3 gives 4
            // pieces of 2.5. The loop writes the ends at 1/4, 1/2 and 3/4, and the target follows
            // separately.
            const float pieces = std::ceil(static_cast<float>(std::sqrt(length2) / context->threshold));
            // A huge segment with a tiny threshold would otherwise allocate without bound.
            const double n = std::fmin(static_cast<double>(pieces), kMaximumSegmentPieces);
            const auto count = static_cast<long>(n);
            for (long i = 1; i < count; ++i) {
                // Each point is computed from the segment's start, so rounding errors do not add
                // up along it.
                const double t = static_cast<double>(i) / n;
                context->path->lineTo(Point(context->last.x + t * e.x, context->last.y + t * e.y));
            }
            context->path->lineTo(target);
        } else if (!isClose) {
            context->path->lineTo(target);
        }
        // After a Close this is the subpath's start, so a line that follows without a move is
        // measured from there.
        context->last = target;
        if (isClose)
            context->path->close();
        return;
    }
    case PathElementType::Quad:
    case PathElementType::Cubic:
        return;
    }
}

} // namespace

// A threshold of 0.0001 or less, or NaN, returns the path unchanged, curves included. With a
// larger one curves are left out, so flatten first.
Path HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(const Path& path, float threshold)
{
    if (!(threshold > 0.0001f))
        return path;
    MutablePath result;
    SubdivideContext context;
    context.path = &result;
    context.threshold = threshold;
    path.apply(&context, subdividePathCallback);
    return result.path();
}
