/*
 * Stateless plane geometry on points, sizes and rectangles: every result comes from the arguments
 * alone, so calls can be made in any order. The fitting functions build on one another: a size is
 * scaled by its aspect ratio, placed at the origin, then moved until its centre meets that of the
 * bounds. The point-list functions walk the points in the order given. The intersection functions
 * describe a segment as from + t * (to - from), where a crossing counts if t lies in 0 ... 1. The
 * turn between two path segments is the difference of two ray angles.
 */
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

Point rectCenter(const Rect& r)
{
    return Point(r.origin.x + r.size.width / 2.0, r.origin.y + r.size.height / 2.0);
}

} // namespace

// The origin is scaled along with the size, so the rectangle also moves relative to (0, 0): (10,
// 10, 20, 20) by 2 gives (20, 20, 40, 40).
Rect HVGeometryHelper::scaleRectFactor(const Rect& rect, double factor)
{
    return Rect(rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor, rect.size.height * factor);
}

Rect HVGeometryHelper::centerRectInRect(const Rect& rect, const Rect& inRect)
{
    const Point a = rectCenter(rect);
    const Point b = rectCenter(inRect);
    // Only the origin moves, by the distance between the centres, so a rectangle larger than
    // inRect hangs over equally on opposite sides.
    return Rect(rect.origin.x + (b.x - a.x), rect.origin.y + (b.y - a.y), rect.size.width, rect.size.height);
}

// The aspect ratios decide which side binds: 200 x 100 in 100 x 100 has ratio 2 against 1, so the
// full width is used and the height becomes 100 / 2 = 50. Both heights are divisors and must not
// be 0.
Size HVGeometryHelper::proportionallyScaleSizeToFitInSize(Size size, Size limit)
{
    const double r = size.width / size.height;
    if (limit.width / limit.height < r)
        return Size(limit.width, limit.width / r);
    return Size(r * limit.height, limit.height);
}

Rect HVGeometryHelper::scaledRectInBoundsSize(const Rect& bounds, Size size)
{
    const Size scaled = proportionallyScaleSizeToFitInSize(size, bounds.size);
    return centerRectInRect(Rect(Point(), scaled), bounds);
}

Rect HVGeometryHelper::fittedRectInBoundsSize(const Rect& bounds, Size size)
{
    const double W = bounds.size.width;
    const double H = bounds.size.height;
    Size fitted = size;
    if (!(size.width <= W && size.height <= H)) {
        const double r = size.width / size.height;
        // The height is tested after the width has been cut, because one cut may not be enough:
        // 300 x 200 in 100 x 50 first becomes 100 x 66.7, then 75 x 50.
        if (fitted.width > W)
            fitted = Size(W, W / r);
        if (fitted.height > H)
            fitted = Size(r * H, H);
    }
    return centerRectInRect(Rect(Point(), fitted), bounds);
}

Rect HVGeometryHelper::rectFromPointToPoint(Point p1, Point p2)
{
    // Minima and absolute differences make the order of the corners irrelevant and keep width and
    // height from going negative.
    return Rect(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::fabs(p2.x - p1.x), std::fabs(p2.y - p1.y));
}

Rect HVGeometryHelper::boundsOfPoints(const std::vector<Point>& points)
{
    const double start = static_cast<double>(FLT_MAX);
    double minX = start, minY = start, maxX = -start, maxY = -start;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // An untouched start value means that no point supplied that coordinate, as with an empty
    // list. A single point passes this test and gives a rectangle of size 0 at that point.
    if (minX == start || minY == start || maxX == -start || maxY == -start)
        return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Sums the open path, without a closing segment; lists of no or one point give 0.
double HVGeometryHelper::lengthOfOrderedCGPointValues(const std::vector<Point>& points)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    return length;
}

std::vector<Point> HVGeometryHelper::insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance(
    const std::vector<Point>& points, double minimumDistance)
{
    std::vector<Point> result;
    result.reserve(points.size());
    // A distance that is not positive would ask for endless points: then nothing is inserted.
    const bool canInsert = minimumDistance > 0 && std::isfinite(minimumDistance);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0 && canInsert) {
            const Point prev = points[i - 1];
            const Point cur = points[i];
            const double h = std::hypot(cur.x - prev.x, cur.y - prev.y);
            if (h > minimumDistance) {
                // The distance ends up as the largest gap, not the smallest: a segment of 10 with
                // distance 3 gets floor(3.33) = 3 points at 1/4, 2/4 and 3/4, which are 2.5 apart.
                // The given points are kept, duplicates included. A quotient too large for a float
                // inserts nothing, since converting infinity to long is undefined.
                const float steps = std::floor(static_cast<float>(h * (1.0 / minimumDistance)));
                const long n = std::isfinite(steps) ? static_cast<long>(steps) : 0;
                for (long j = 1; j <= n; ++j) {
                    const double f = static_cast<double>(j) / static_cast<double>(n + 1);
                    result.emplace_back(prev.x + (cur.x - prev.x) * f, prev.y + (cur.y - prev.y) * f);
                }
            }
        }
        result.push_back(points[i]);
    }
    return result;
}

int HVGeometryHelper::
    intersectionsOfCircleAtPointWithRadiusWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
        Point center, double radius, Point from, Point to, Point* intersection1, Point* intersection2)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // Putting the segment into the circle's equation gives A t^2 + B t + C = 0. A is the squared
    // segment length and a divisor below, so a segment of almost no length reports no crossing.
    const double A = dx * dx + dy * dy;
    if (!(A > 1e-7))
        return 0;
    const double B = 2.0 * (dx * (from.x - center.x) + dy * (from.y - center.y));
    const double C = (from.x - center.x) * (from.x - center.x) + (from.y - center.y) * (from.y - center.y)
        - radius * radius;
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0 || std::isnan(disc))
        return 0;
    auto at = [&](double t) { return Point(from.x + t * dx, from.y + t * dy); };
    if (disc == 0) {
        const double t = -B / (2.0 * A);
        if (t >= 0 && t <= 1) {
            if (intersection1)
                *intersection1 = at(t);
            return 1;
        }
        return 0;
    }
    const double root = std::sqrt(disc);
    // t1 is the larger root, so with two hits intersection1 is the one nearer to the end of the
    // segment: from (-10, 0) to (10, 0) with radius 5 around (0, 0), t1 = 0.75 gives (5, 0) and t2
    // = 0.25 gives (-5, 0). Narrowing to float lets a root just above 1 through rounding still
    // count as 1.
    const double t1 = static_cast<float>((root - B) / (2.0 * A));
    const double t2 = static_cast<float>(-(root + B) / (2.0 * A));
    const bool in1 = t1 >= 0 && t1 <= 1;
    const bool in2 = t2 >= 0 && t2 <= 1;
    if (in1 && in2) {
        if (intersection1)
            *intersection1 = at(t1);
        if (intersection2)
            *intersection2 = at(t2);
        return 2;
    }
    if (in1 || in2) {
        if (intersection1)
            *intersection1 = at(in1 ? t1 : t2);
        return 1;
    }
    return 0;
}

int HVGeometryHelper::intersectionsOfRectWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
    const Rect& rect, Point from, Point to, Point* intersection1, Point* intersection2)
{
    const double minX = platform::rectMinX(rect), maxX = platform::rectMaxX(rect);
    const double minY = platform::rectMinY(rect), maxY = platform::rectMaxY(rect);
    int found = 0;
    auto store = [&](Point p) {
        if (found == 0 && intersection1)
            *intersection1 = p;
        else if (found == 1 && intersection2)
            *intersection2 = p;
        ++found;
    };
    // A segment lying along an edge's line has no single crossing with it and counts for none.
    auto horizontal = [&](double y) {
        // The signed distances of both ends from the edge's line: equal signs mean no crossing,
        // and unequal values keep the divisor below from being 0. With s1 = -5 and s2 = 15, t is
        // -5 / -20 = 0.25.
        const double s1 = from.y - y, s2 = to.y - y;
        if (s1 * s2 > 0 || s1 == s2)
            return;
        const double t = s1 / (s1 - s2);
        const double x = from.x + t * (to.x - from.x);
        if (x >= minX && x <= maxX)
            store(Point(x, y));
    };
    auto vertical = [&](double x) {
        const double s1 = from.x - x, s2 = to.x - x;
        if (s1 * s2 > 0 || s1 == s2)
            return;
        const double t = s1 / (s1 - s2);
        const double y = from.y + t * (to.y - from.y);
        if (y >= minY && y <= maxY)
            store(Point(x, y));
    };
    // This order, not the order along the segment, decides which crossings reach the outputs. A
    // diagonal through two corners counts 4, and the outputs then hold the bottom and right hits.
    horizontal(minY); // bottom
    vertical(maxX);   // right
    horizontal(maxY); // top
    vertical(minX);   // left
    return found;
}

double HVGeometryHelper::angleOfRayXAndY(double x, double y)
{
    const double guard = static_cast<double>(1e-6f);
    if (x > 0)
        return std::atan(y / std::max(x, guard));
    // atan covers only half a turn, so rays to the left are moved by pi: (-1, 1) gives -pi/4 + pi
    // = 3 pi/4. The guard keeps x = 0 from dividing by zero, and the ray (0, 0) gives pi.
    const double a = std::atan(y / std::min(x, -guard));
    return y >= 0 ? a + M_PI : a - M_PI;
}

double HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(Point p1, Point p2, Point p3)
{
    const double toDegrees = 180.0 / M_PI;
    double a1 = angleOfRayXAndY(p1.x - p2.x, p1.y - p2.y) * toDegrees;
    double a2 = angleOfRayXAndY(p2.x - p3.x, p2.y - p3.y) * toDegrees;
    // Angles on either side of the jump at 180 degrees are brought onto one scale before
    // subtracting. For (0, 0), (1, 0), (1, 1) they are 180 and about -90, the latter becoming 270,
    // so the result is about -90: a left turn (y up) is negative, a right turn positive.
    if (a1 < 0 && a2 > 0)
        a1 += 360;
    else if (a1 > 0 && a2 < 0)
        a2 += 360;
    const double d = a1 - a2;
    if (d > 180)
        return d - 360;
    if (d > -180)
        return d;
    return d + 360;
}

Point HVGeometryHelper::rotatePointWithCenterPointWithDegrees(Point point, Point center, double degrees)
{
    if (degrees == 0)
        return point;
    // The sign is reversed because the matrix below turns counter-clockwise: (1, 0) around (0, 0)
    // by 90 degrees gives (0, -1).
    const double t = -degrees * 0.017453292519943295;
    const double dx = point.x - center.x;
    const double dy = point.y - center.y;
    const double c = std::cos(t), s = std::sin(t);
    return Point(center.x + c * dx - s * dy, center.y + s * dx + c * dy);
}
