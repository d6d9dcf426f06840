/*
 * Replaces curves with chords and splits a path into one polyline per subpath. The number of
 * chords comes from a curve's second differences and the flatness, and the points are then
 * evaluated at equal parameter steps. flattenToPolylines tracks the current point and the subpath
 * start, feeding each curve the point where the previous element ended; flattenPath turns its
 * result back into path elements.
 */
#include "platform/graphics/PathFlattening.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double usableFlatness(double flatness)
{
    return (flatness >= kMinimumFlatness) ? flatness : kMinimumFlatness;
}

// Pieces for a uniform parameter split whose chords stay within the flatness: for a curve of
// degree n with second differences D, the distance is at most n(n-1)/8 * max|D| / pieces^2.
int piecesFor(double secondDifference, double degreeFactor, double flatness)
{
    // For a quadratic with second difference 8 and flatness 0.01, this is sqrt(0.25 * 8 / 0.01),
    // about 14.1, so 15 pieces.
    const double v = std::sqrt(degreeFactor * secondDifference / flatness);
    // Nearly straight curves and a NaN from overflowing coordinates both end up as a single chord.
    if (!(v >= 1))
        return 1;
    // Capping before the cast matters, since converting an infinite or huge double to int is
    // undefined.
    if (v >= kMaximumCurvePieces)
        return kMaximumCurvePieces;
    return static_cast<int>(std::ceil(v));
}

} // namespace

void flattenQuadCurve(Point p0, Point c, Point e, double flatness, std::vector<Point>& out)
{
    const double ddx = p0.x - 2 * c.x + e.x, ddy = p0.y - 2 * c.y + e.y;
    // The factor is n(n-1)/8 for degree 2; the cubic version passes 0.75 for degree 3.
    const int n = piecesFor(std::hypot(ddx, ddy), 0.25, usableFlatness(flatness));
    const double dt = 1.0 / n;
    for (int i = 1; i < n; ++i) {
        const double t = i * dt, u = 1 - t;
        out.push_back({u * u * p0.x + 2 * u * t * c.x + t * t * e.x, u * u * p0.y + 2 * u * t * c.y + t * t * e.y});
    }
    // The end point is appended as given, not evaluated, so rounding cannot open a gap before the
    // next element.
    out.push_back(e);
}

void flattenCubicCurve(Point p0, Point c1, Point c2, Point e, double flatness, std::vector<Point>& out)
{
    // A cubic has two second differences, and the larger one bounds the deviation along the whole
    // curve.
    const double d1 = std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y);
    const double d2 = std::hypot(c1.x - 2 * c2.x + e.x, c1.y - 2 * c2.y + e.y);
    const int n = piecesFor(std::max(d1, d2), 0.75, usableFlatness(flatness));
    const double dt = 1.0 / n;
    for (int i = 1; i < n; ++i) {
        const double t = i * dt, u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        out.push_back({b0 * p0.x + b1 * c1.x + b2 * c2.x + b3 * e.x, b0 * p0.y + b1 * c1.y + b2 * c2.y + b3 * e.y});
    }
    out.push_back(e);
}

std::vector<Polyline> flattenToPolylines(const Path& path, double flatness)
{
    std::vector<Polyline> result;
    // Points into result, whose growth may move its elements, so beginAt sets it again after every
    // push_back.
    Polyline* current = nullptr;
    Point start, last;
    // Stays false until the first finite move; lines and curves before that have no starting point
    // and are skipped.
    bool hasLast = false;
    auto beginAt = [&](Point p) {
        result.push_back({});
        current = &result.back();
        current->points.push_back(p);
        start = last = p;
        hasLast = true;
    };
    // A drawing element after a close (or with no open subpath) continues from the start.
    auto ensureOpen = [&]() {
        // Move (0,0), line (4,0), close, line (4,4) gives a closed polyline and then an open one
        // from (0,0) to (4,4).
        if (!current || current->closed)
            beginAt(start);
    };
    for (const PathElement& e : path.elements()) {
        switch (e.type) {
        case PathElementType::Move:
            // A dropped move leaves the state alone, so following elements carry on from the
            // previous point.
            if (!finite(e.points[0]))
                break;
            beginAt(e.points[0]);
            break;
        case PathElementType::Line:
            if (!finite(e.points[0]) || !hasLast)
                break;
            ensureOpen();
            current->points.push_back(e.points[0]);
            last = e.points[0];
            break;
        case PathElementType::Quad:
            if (!finite(e.points[0]) || !finite(e.points[1]) || !hasLast)
                break;
            ensureOpen();
            flattenQuadCurve(last, e.points[0], e.points[1], flatness, current->points);
            last = e.points[1];
            break;
        case PathElementType::Cubic:
            if (!finite(e.points[0]) || !finite(e.points[1]) || !finite(e.points[2]) || !hasLast)
                break;
            ensureOpen();
            flattenCubicCurve(last, e.points[0], e.points[1], e.points[2], flatness, current->points);
            last = e.points[2];
            break;
        case PathElementType::Close:
            // A close with no open subpath, including a second close in a row, has no effect.
            if (current && !current->closed) {
                current->closed = true;
                last = start;
            }
            break;
        }
    }
    return result;
}

Path flattenPath(const Path& path, double flatness)
{
    const auto polylines = flattenToPolylines(path, flatness);
    MutablePath out;
    std::size_t total = 0;
    for (const Polyline& p : polylines)
        total += p.points.size() + 1;
    out.reserve(total);
    for (const Polyline& p : polylines) {
        // Indexing the first point is valid because beginAt creates every polyline with one point
        // already in it.
        out.moveTo(p.points[0]);
        for (std::size_t i = 1; i < p.points.size(); ++i)
            out.lineTo(p.points[i]);
        if (p.closed)
            out.close();
    }
    return out.path();
}

} // namespace platform
