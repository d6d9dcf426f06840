/*
 * Turns a point sequence into joined cubic Bezier curves. FitCurve and FitCurveSmoothWindow each
 * build a block of working points, derive two end tangents that point into the path, and pass both
 * to finishFit, which runs FitCubic and packages the result. For each run of points FitCubic
 * assigns parameters, solves for the inner control points and measures the worst squared distance;
 * it then accepts the curve, refines the parameters or splits the run. Tangent direction matters
 * throughout: a tangent at the end of a run points backwards along the path, so control points lie
 * at positive distances along it.
 */
#include "core/helpers/FitCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

using platform::Point;

namespace {

// Refinement need not reach the tolerance, so it gets a fixed number of rounds; a run that still
// misses after them is split.
constexpr int kMaximumReparameterizations = 50;
// One resampling step per unit of distance, but never more than this many for one input
// segment: a wild coordinate must not exhaust memory.
constexpr std::int64_t kMaximumResampleStepsPerSegment = 1 << 20;

// The block comes from realloc, so it has to go back through free and not delete.
struct FreeDeleter {
    void operator()(Point2Struct* p) const { std::free(p); }
};
using PointBlock = std::unique_ptr<Point2Struct, FreeDeleter>;

// A growable working block of points.
struct WorkingPoints {
    PointBlock block;
    std::int64_t capacity = 0;
    std::int64_t count = 0;

    // Ownership is released before the call because AddPointToMallocBlock may move or free the
    // block; the returned pointer is then taken back. After false the points are gone but count
    // and capacity keep their old values, so callers must drop the object.
    bool add(Point2Struct p, bool skipRepeats)
    {
        Point2Struct* grown = AddPointToMallocBlock(block.release(), &capacity, &count, p, skipRepeats);
        block.reset(grown);
        return grown != nullptr;
    }
    const Point2Struct* data() const { return block.get(); }
};

// The parameter is a copy, so normalizing through its address leaves the caller's vector alone.
Point2Struct unit(Point2Struct v)
{
    return *V2Normalize(&v);
}

// Compares exactly: only a true zero vector lacks a direction, however short the others are.
bool isZero(Point2Struct v)
{
    return v.x == 0.0 && v.y == 0.0;
}

void appendCurve(const BezierCurve& curve, std::vector<Point>& curves)
{
    for (const Point2Struct& p : curve)
        curves.emplace_back(p.x, p.y);
}

// With fewer than two points both results stay empty, which is why callers pass a fresh
// WorkingPoints to report failure.
std::vector<Point> finishFit(const WorkingPoints& w, Point2Struct tHat1, Point2Struct tHat2, double error,
                             std::vector<FitCurveRange>* rangesOut)
{
    std::vector<Point> curves;
    std::vector<FitCurveRange> ranges;
    if (w.count >= 2) {
        FitCubic(w.data(), 0, w.count - 1, tHat1, tHat2, error, curves, ranges);
        // FitCubic counts steps, not points, so neighbouring ranges meet without overlap and the
        // final point is left over. Five points split at index 2 give {0, 2} and {2, 2}; the last
        // becomes {2, 3}.
        if (!ranges.empty() && ranges.back().length != 0)
            ranges.back().length += 1;
    }
    // Assigned even when there is no curve, so ranges from an earlier call do not survive.
    if (rangesOut)
        *rangesOut = std::move(ranges);
    return curves;
}

} // namespace

Point2Struct V2SubII(Point2Struct a, Point2Struct b)
{
    return Point2Struct{a.x - b.x, a.y - b.y};
}

Point2Struct V2AddII(Point2Struct a, Point2Struct b)
{
    return Point2Struct{a.x + b.x, a.y + b.y};
}

Point2Struct V2ScaleIII(Point2Struct v, double s)
{
    return Point2Struct{v.x * s, v.y * s};
}

// B0 to B3 are the cubic Bernstein weights, which sum to 1 for every u. At u = 0.5 they are 0.125,
// 0.375, 0.375 and 0.125.
double B0(double u)
{
    const double t = 1.0 - u;
    return t * t * t;
}

double B1(double u)
{
    const double t = 1.0 - u;
    return 3 * u * t * t;
}

double B2(double u)
{
    const double t = 1.0 - u;
    return 3 * u * u * t;
}

double B3(double u)
{
    return u * u * u;
}

Point2Struct BezierII(int degree, const Point2Struct* V, double t)
{
    // The scratch array holds four points, so a higher degree must not get through.
    degree = std::clamp(degree, 0, 3);
    Point2Struct temp[4];
    for (int i = 0; i <= degree; ++i)
        temp[i] = V[i];
    // Each round blends neighbours and leaves one point fewer. Working in place is fine because j
    // rises: temp[j + 1] still holds the previous round's value when temp[j] is replaced.
    for (int i = 1; i <= degree; ++i)
        for (int j = 0; j <= degree - i; ++j) {
            temp[j].x = (1.0 - t) * temp[j].x + t * temp[j + 1].x;
            temp[j].y = (1.0 - t) * temp[j].y + t * temp[j + 1].y;
        }
    return temp[0];
}

Point2Struct* AddPointToMallocBlock(Point2Struct* block, std::int64_t* capacity, std::int64_t* count,
                                   Point2Struct point, bool skipRepeats)
{
    if (skipRepeats && block && *count > 0) {
        const Point2Struct& last = block[*count - 1];
        if (last.x == point.x && last.y == point.y)
            return block;
    }
    // Grows one slot early: with capacity 100 the block is enlarged to 1100 when 99 points are
    // stored, so the last slot stays free.
    if (!block || *count + 1 >= *capacity) {
        std::int64_t newCapacity = block ? *capacity * 10 + 100 : std::max<std::int64_t>(100, *capacity);
        if (newCapacity <= *count + 1)
            newCapacity = *count + 101;
        // Keeps the byte count passed to realloc from overflowing.
        const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / static_cast<std::int64_t>(sizeof(Point2Struct));
        if (newCapacity > limit) {
            std::free(block);
            return nullptr;
        }
        auto* grown = static_cast<Point2Struct*>(std::realloc(block, static_cast<std::size_t>(newCapacity) * sizeof(Point2Struct)));
        // A failed realloc leaves the old block allocated. Freeing it here gives callers one rule:
        // after null there is nothing left to free.
        if (!grown) {
            std::free(block);
            return nullptr;
        }
        // Without a block there are no stored points, so whatever count the caller passed is
        // discarded.
        if (!block)
            *count = 0;
        block = grown;
        *capacity = newCapacity;
    }
    block[(*count)++] = point;
    return block;
}

// Points forward from d[end] to its successor, which must exist.
Point2Struct ComputeLeftTangent(const Point2Struct* d, std::int64_t end)
{
    return unit(V2SubII(d[end + 1], d[end]));
}

// Points back from d[end] to its predecessor, which must exist.
Point2Struct ComputeRightTangent(const Point2Struct* d, std::int64_t end)
{
    return unit(V2SubII(d[end - 1], d[end]));
}

// Points backwards, from the successor towards the predecessor, so it serves as the end tangent of
// the part before center; the part after it needs the negated vector. Both neighbours must exist.
Point2Struct ComputeCenterTangent(const Point2Struct* d, std::int64_t center)
{
    Point2Struct t = V2ScaleIII(V2SubII(d[center - 1], d[center + 1]), 0.5);
    if (isZero(t))
        return Point2Struct{0, 1};
    return unit(t);
}

// Suits a path whose d[center] coincides with d[0]: the neighbour after the joint is then d[1].
Point2Struct ComputeCircularPathTangent(const Point2Struct* d, std::int64_t center)
{
    Point2Struct t = V2ScaleIII(V2SubII(d[center - 1], d[1]), 0.5);
    if (isZero(t))
        return Point2Struct{0, 1};
    return unit(t);
}

// Gives each point its share of the distance travelled, from 0 at first to 1 at last. Steps of
// length 1, 1 and 2 yield 0, 0.25, 0.5 and 1. The run must hold at least one point.
std::vector<double> ChordLengthParameterize(const Point2Struct* d, std::int64_t first, std::int64_t last)
{
    const std::int64_t n = last - first + 1;
    std::vector<double> u(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0.0);
    for (std::int64_t i = first + 1; i <= last; ++i)
        u[i - first] = u[i - first - 1] + V2DistanceBetween2Points(&d[i], &d[i - 1]);
    const double total = u[n - 1];
    for (std::int64_t i = 1; i < n; ++i) {
        // Points that all coincide have no chord: spread the parameters evenly instead.
        u[i] = total > 0 ? u[i] / total : static_cast<double>(i) / static_cast<double>(n - 1);
    }
    return u;
}

// The end points are fixed and the tangents give the directions, so only two distances are
// unknown: alphaL from the start and alphaR from the end. The loop sums the 2 by 2 normal
// equations of the least-squares problem, with C as the matrix and X as the right side.
BezierCurve GenerateBezier(const Point2Struct* d, std::int64_t first, std::int64_t last, const double* uPrime,
                           Point2Struct tHat1, Point2Struct tHat2)
{
    const Point2Struct t1 = unit(tHat1);
    const Point2Struct t2 = unit(tHat2);
    const Point2Struct p0 = d[first];
    const Point2Struct p3 = d[last];
    double C11 = 0, C12 = 0, C22 = 0, X1 = 0, X2 = 0;
    for (std::int64_t i = 0; i <= last - first; ++i) {
        const double u = uPrime[i];
        const Point2Struct A1 = V2ScaleIII(t1, B1(u));
        const Point2Struct A2 = V2ScaleIII(t2, B2(u));
        C11 += V2Dot(&A1, &A1);
        C12 += V2Dot(&A1, &A2);
        C22 += V2Dot(&A2, &A2);
        // What remains of the point after subtracting the curve whose inner control points sit on
        // the end points; the two tangent terms have to make up for it.
        const Point2Struct r = V2SubII(d[first + i],
                                       V2AddII(V2ScaleIII(p0, B0(u) + B1(u)), V2ScaleIII(p3, B2(u) + B3(u))));
        X1 += V2Dot(&A1, &r);
        X2 += V2Dot(&A2, &r);
    }
    double det = C11 * C22 - C12 * C12;
    // Stands in a tiny determinant for a zero one. With a zero tangent the product is zero as
    // well, and the division then gives values that the check below rejects.
    if (det == 0.0)
        det = C11 * C22 * 1e-11;
    // Cramer's rule for the two distances.
    double alphaL = (X1 * C22 - X2 * C12) / det;
    double alphaR = (C11 * X2 - C12 * X1) / det;
    // A singular system (for example a zero tangent) gives no usable solution: fall back to
    // the same heuristic as a too short one.
    if (!(alphaL >= 0.000001) || !(alphaR >= 0.000001) || !std::isfinite(alphaL) || !std::isfinite(alphaR)) {
        // Both distances are replaced even if only one was unusable. A chord of length 9 puts each
        // inner control point 3 along its tangent.
        const double dist = V2DistanceBetween2Points(&p3, &p0) / 3.0;
        alphaL = dist;
        alphaR = dist;
    }
    return BezierCurve{p0, V2AddII(p0, V2ScaleIII(t1, alphaL)), V2AddII(p3, V2ScaleIII(t2, alphaR)), p3};
}

double ComputeMaxError(const Point2Struct* d, std::int64_t first, std::int64_t last, const BezierCurve& curve,
                       const double* u, std::int64_t* splitPoint)
{
    std::int64_t split = (last - first + 1) / 2;
    double maxDist = 0.0;
    // The end points are left out because the curve passes through them.
    for (std::int64_t i = first + 1; i < last; ++i) {
        const Point2Struct p = BezierII(3, curve.data(), u[i - first]);
        const Point2Struct v = V2SubII(p, d[i]);
        const double dist = V2SquaredLength(&v);
        // Among equal distances the later point wins.
        if (dist >= maxDist) {
            maxDist = dist;
            split = i;
        }
    }
    // The start value above is relative to first; keep the split strictly inside the run so
    // that both parts shrink.
    if (last - first >= 2)
        split = std::clamp(split, first + 1, last - 1);
    if (splitPoint)
        *splitPoint = split;
    return maxDist;
}

// One Newton step towards the parameter where the line from the curve to P is perpendicular to the
// curve, that is, where (Q(u) - P) . Q'(u) is zero.
double NewtonRaphsonRootFind(const BezierCurve& Q, Point2Struct P, double u)
{
    Point2Struct Q1[3], Q2[2];
    // A derivative is again a Bezier curve: its control points are the differences of the original
    // ones times the degree. Q1 is therefore quadratic, and Q2 linear.
    for (int i = 0; i < 3; ++i)
        Q1[i] = V2ScaleIII(V2SubII(Q[i + 1], Q[i]), 3.0);
    for (int i = 0; i < 2; ++i)
        Q2[i] = V2ScaleIII(V2SubII(Q1[i + 1], Q1[i]), 2.0);
    const Point2Struct Qu = BezierII(3, Q.data(), u);
    const Point2Struct Q1u = BezierII(2, Q1, u);
    const Point2Struct Q2u = BezierII(1, Q2, u);
    const Point2Struct diff = V2SubII(Qu, P);
    const double numerator = V2Dot(&diff, &Q1u);
    // Derivative of the numerator by the product rule.
    const double denominator = V2Dot(&Q1u, &Q1u) + V2Dot(&diff, &Q2u);
    // No step can be computed here, so the parameter stays as it was.
    if (denominator == 0.0)
        return u;
    return u - numerator / denominator;
}

// For a curve fitted to the same run, the end parameters 0 and 1 do not move: the curve meets
// those points exactly, which makes the numerator zero.
std::vector<double> Reparameterize(const Point2Struct* d, std::int64_t first, std::int64_t last, const double* u,
                                   const BezierCurve& curve)
{
    std::vector<double> uPrime(static_cast<std::size_t>(last - first + 1));
    for (std::int64_t i = first; i <= last; ++i)
        uPrime[i - first] = NewtonRaphsonRootFind(curve, d[i], u[i - first]);
    return uPrime;
}

void FitCubic(const Point2Struct* d, std::int64_t first, std::int64_t last, Point2Struct tHat1, Point2Struct tHat2,
              double error, std::vector<Point>& curves, std::vector<FitCurveRange>& ranges)
{
    // Written as a negation so that NaN is replaced too.
    if (!(error > 0))
        error = kFitCurveMinimumError;
    // Decides whether refining is worth trying. With an error of 4, a worst squared distance from
    // 4 up to but not including 400 is refined first, while 400 or more splits at once.
    const double iterationError = error * 100.0;

    // The left part of a split is fitted before the right part; an explicit stack keeps that
    // order without recursion, whatever the number of points.
    struct Part {
        std::int64_t first, last;
        Point2Struct tHat1, tHat2;
    };
    std::vector<Part> pending{{first, last, tHat1, tHat2}};
    while (!pending.empty()) {
        const Part part = pending.back();
        pending.pop_back();
        const std::int64_t f = part.first, l = part.last;
        if (l - f < 1)
            continue;
        // Two points leave nothing to fit, so the control points go a third of the chord along the
        // tangents. From (0, 0) to (3, 0) with tangents (1, 0) and (-1, 0) they are (1, 0) and (2,
        // 0).
        if (l - f == 1) {
            const double dist = V2DistanceBetween2Points(&d[l], &d[f]) / 3.0;
            const double len1 = V2Length(&part.tHat1);
            const double len2 = V2Length(&part.tHat2);
            // Dividing by the length allows tangents that are not unit vectors; a zero tangent
            // leaves the control point on the end point.
            const Point2Struct c1 = len1 > 0 ? V2AddII(d[f], V2ScaleIII(part.tHat1, dist / len1)) : d[f];
            const Point2Struct c2 = len2 > 0 ? V2AddII(d[l], V2ScaleIII(part.tHat2, dist / len2)) : d[l];
            appendCurve(BezierCurve{d[f], c1, c2, d[l]}, curves);
            ranges.push_back({f, 1});
            continue;
        }

        std::vector<double> u = ChordLengthParameterize(d, f, l);
        BezierCurve curve = GenerateBezier(d, f, l, u.data(), part.tHat1, part.tHat2);
        std::int64_t split = 0;
        double maxError = ComputeMaxError(d, f, l, curve, u.data(), &split);
        bool done = maxError < error;
        if (!done && maxError < iterationError) {
            for (int i = 0; i < kMaximumReparameterizations && !done; ++i) {
                // Each round starts from the parameters and curve of the round before, so these
                // three calls must stay in this order.
                u = Reparameterize(d, f, l, u.data(), curve);
                curve = GenerateBezier(d, f, l, u.data(), part.tHat1, part.tHat2);
                maxError = ComputeMaxError(d, f, l, curve, u.data(), &split);
                done = maxError < error;
            }
        }
        if (done) {
            appendCurve(curve, curves);
            // The length counts steps: a run from 4 to 9 is stored as {4, 5}.
            ranges.push_back({f, l - f});
            continue;
        }
        // The split lies strictly inside the run, so both neighbours exist and both parts are
        // shorter than the whole, which ends the loop.
        const Point2Struct center = ComputeCenterTangent(d, split);
        // The right part goes on the stack first so that the left one comes off first; finishFit
        // relies on the last range being the end of the path. The two parts get opposite tangents,
        // which makes their curves share a tangent line at the joint.
        pending.push_back({split, l, V2ScaleIII(center, -1.0), part.tHat2});
        pending.push_back({f, split, part.tHat1, center});
    }
}

std::vector<Point> FitCurve(const std::vector<Point>& points, std::vector<FitCurveRange>* ranges, double error)
{
    WorkingPoints w;
    std::size_t start = 0;
    // The path starts at the first point with two finite coordinates.
    while (start < points.size() && !(std::isfinite(points[start].x) && std::isfinite(points[start].y)))
        ++start;
    if (start < points.size()) {
        Point2Struct last{points[start].x, points[start].y};
        if (!w.add(last, false))
            return finishFit(WorkingPoints(), {}, {}, error, ranges);
        for (std::size_t i = start + 1; i < points.size(); ++i) {
            const Point2Struct p{points[i].x, points[i].y};
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            const Point2Struct h = V2SubII(p, last);
            const double squared = V2SquaredLength(&h);
            // Points within distance 1 of the last accepted one are dropped. As last moves only on
            // acceptance, small steps add up: of x = 0, 0.6 and 1.2, the middle one is skipped and
            // 1.2 is kept.
            if (!(squared > 1.0) || !std::isfinite(squared))
                continue;
            const float length = static_cast<float>(std::sqrt(squared));
            // Rounding up keeps steps no longer than about one unit until the cap applies: a
            // distance of 2.5 becomes three steps of about 0.83.
            const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(length)),
                                                          kMaximumResampleStepsPerSegment);
            for (std::int64_t j = 1; j <= n; ++j) {
                // The final step takes the input point itself, so rounding does not shift it.
                const Point2Struct q = j == n ? p : V2AddII(last, V2ScaleIII(h, static_cast<double>(j) / n));
                if (!w.add(q, false))
                    return finishFit(WorkingPoints(), {}, {}, error, ranges);
            }
            last = p;
        }
    }
    if (w.count < 2)
        return finishFit(WorkingPoints(), {}, {}, error, ranges);
    const Point2Struct* d = w.data();
    // Both tangents point into the path, as GenerateBezier expects.
    const Point2Struct tHat1 = unit(V2SubII(d[1], d[0]));
    const Point2Struct tHat2 = unit(V2SubII(d[w.count - 2], d[w.count - 1]));
    return finishFit(w, tHat1, tHat2, error, ranges);
}

std::vector<Point> FitCurveSmoothWindow(const std::vector<Point>& points, std::int32_t window, bool closed,
                                        std::vector<FitCurveRange>* ranges, double error)
{
    const std::int64_t n = static_cast<std::int64_t>(points.size());
    // Widened to 64 bits so that doubling a large window cannot overflow.
    std::int64_t halfWidth = window;
    // A window that would span all points is narrowed: 20 points with a window of 12 use 5, and
    // fewer than 8 points use 1.
    if (2 * halfWidth >= n) {
        halfWidth = 1;
        if (n >= 8)
            halfWidth = n / 4;
    }
    WorkingPoints w;
    for (std::int64_t j = 0; j < n; ++j) {
        Point2Struct mean{0, 0};
        if (halfWidth <= 0) {
            // A window of no points means no smoothing.
            mean = Point2Struct{points[j].x, points[j].y};
        } else {
            std::int64_t used = 0;
            // The parameter is half the width. With halfWidth 2, point 5 becomes the mean of
            // points 3, 4, 5 and 6. An open path averages just the points that exist near its
            // ends.
            for (std::int64_t k = j - halfWidth; k <= j + halfWidth - 1; ++k) {
                std::int64_t index = k;
                if (closed)
                    index = ((k % n) + n) % n;
                else if (k < 0 || k >= n)
                    continue;
                mean.x += points[index].x;
                mean.y += points[index].y;
                ++used;
            }
            if (used == 0)
                continue;
            mean = V2ScaleIII(mean, 1.0 / static_cast<double>(used));
        }
        // Dropping repeated means keeps neighbouring working points different, so the open
        // tangents below have a direction. It also means that m can be smaller than n.
        if (!w.add(mean, true))
            return finishFit(WorkingPoints(), {}, {}, error, ranges);
    }
    if (w.count < 2)
        return finishFit(WorkingPoints(), {}, {}, error, ranges);
    const Point2Struct* s = w.data();
    const std::int64_t m = w.count;
    Point2Struct tHat1, tHat2;
    if (closed) {
        // A closed path uses one direction for both ends, from s[1] to s[m - 1]. Negated for the
        // start, it makes the path leave its first point in the same direction in which it reaches
        // its last.
        Point2Struct e = V2ScaleIII(V2SubII(s[m - 1], s[1]), 0.5);
        e = isZero(e) ? Point2Struct{0, 1} : unit(e);
        tHat1 = V2ScaleIII(e, -1.0);
        tHat2 = e;
    } else {
        tHat1 = unit(V2SubII(s[1], s[0]));
        tHat2 = unit(V2SubII(s[m - 2], s[m - 1]));
    }
    return finishFit(w, tHat1, tHat2, error, ranges);
}
