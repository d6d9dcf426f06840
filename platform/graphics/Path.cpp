/*
 * Answers questions about finished element lists and derives new paths from them. A path holds its
 * data through a pointer to const, so queries just walk the list, while the shape factories fill a
 * MutablePath and return its snapshot. The boxes work on the elements directly; hit testing first
 * rejects by the control-point box, then counts signed edge crossings, with curves cut into
 * polylines. Transforming maps a copy of the data, and dashing and stroking are handed to
 * PathDasher and PathStroker.
 */
#include "platform/graphics/Path.h"

#include "platform/graphics/PathDasher.h"
#include "platform/graphics/PathData.h"
#include "platform/graphics/PathFlattening.h"
#include "platform/graphics/PathStroker.h"

#include <algorithm>
#include <cmath>

namespace platform {

int PathElement::pointCount() const
{
    switch (type) {
    case PathElementType::Move:
    case PathElementType::Line:
        return 1;
    case PathElementType::Quad:
        return 2;
    case PathElementType::Cubic:
        return 3;
    case PathElementType::Close:
        return 0;
    }
    return 0;
}

Point PathElement::endPoint() const
{
    const int n = pointCount();
    return n > 0 ? points[n - 1] : Point();
}

bool operator==(const PathElement& a, const PathElement& b)
{
    if (a.type != b.type)
        return false;
    for (int i = 0; i < a.pointCount(); ++i)
        if (!(a.points[i] == b.points[i]))
            return false;
    return true;
}

namespace {

// All default-constructed paths share this one storage, so they need no allocation of their own
// and isSameStorage() holds between them. Being a local static, it is built on first use, also
// when several threads get there together.
const std::shared_ptr<const PathData>& emptyData()
{
    static const std::shared_ptr<const PathData> empty = std::make_shared<const PathData>();
    return empty;
}

// The bounds start inside out, so the first point sets all four. One point gives a zero-sized
// rectangle at that point, while no point at all gives the null rectangle; `any` tells the two
// apart.
struct Box {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    bool any = false;
    void add(Point p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        any = true;
    }
    Rect rect() const { return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect::null(); }
};

double quadAt(double a, double b, double c, double t)
{
    const double u = 1 - t;
    return u * u * a + 2 * u * t * b + t * t * c;
}

double cubicAt(double a, double b, double c, double d, double t)
{
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Parameters in (0, 1) where one coordinate of a cubic has a zero derivative.
int cubicExtrema(double a, double b, double c, double d, double out[2])
{
    // Derivative / 3: (b - a)(1-t)^2 + 2(c - b)(1-t)t + (d - c)t^2 = A t^2 + B t + C.
    const double A = (d - c) - 2 * (c - b) + (b - a);
    const double B = 2 * ((c - b) - (b - a));
    const double C = b - a;
    int n = 0;
    auto keep = [&](double t) {
        if (t > 0 && t < 1)
            out[n++] = t;
    };
    // When A is negligible beside B and C the derivative is a straight line, and dividing by A
    // would blow up. The 1e-300 keeps the bound above zero when B and C are both 0. For 0, 1, 1,
    // 0: A = 0, B = -2, C = 1, so t = 0.5.
    if (std::fabs(A) < 1e-12 * (std::fabs(B) + std::fabs(C) + 1e-300)) {
        if (B != 0)
            keep(-C / B);
        return n;
    }
    const double disc = B * B - 4 * A * C;
    // With no real root the coordinate runs one way along the whole curve, and its end points
    // already bound it.
    if (disc < 0)
        return 0;
    const double s = std::sqrt(disc);
    // The stable form of the two roots.
    const double q = -0.5 * (B + (B < 0 ? -s : s));
    keep(q / A);
    // q adds two numbers of the same sign, so no digits cancel. For 0, 2, -1, 1: A = 10, B = -10,
    // C = 2, q = 7.236, giving t = 0.724 and 0.276. q is 0 only when B and C are 0; the root is
    // then t = 0, which keep() would drop anyway.
    if (q != 0)
        keep(C / q);
    return n;
}

} // namespace

Path::Path() : data_(emptyData()) {}

// Takes the storage as it is, without a copy. Whoever passes it in must not change it afterwards;
// MutablePath keeps to this through writable().
Path::Path(std::shared_ptr<const PathData> data) : data_(std::move(data)) {}

Path Path::fromRect(const Rect& rect, const AffineTransform* transform)
{
    MutablePath p;
    p.addRect(rect, transform);
    return p.path();
}

Path Path::fromEllipseInRect(const Rect& rect, const AffineTransform* transform)
{
    MutablePath p;
    p.addEllipseInRect(rect, transform);
    return p.path();
}

Path Path::fromRoundedRect(const Rect& rect, double cornerWidth, double cornerHeight, const AffineTransform* transform)
{
    MutablePath p;
    p.addRoundedRect(rect, cornerWidth, cornerHeight, transform);
    return p.path();
}

bool Path::isEmpty() const
{
    return data_->elements.empty();
}

std::size_t Path::elementCount() const
{
    return data_->elements.size();
}

const PathElement& Path::element(std::size_t index) const
{
    // An index past the end throws std::out_of_range. The reference lasts only as long as some
    // path holds this storage.
    return data_->elements.at(index);
}

const std::vector<PathElement>& Path::elements() const
{
    return data_->elements;
}

void Path::apply(void* info, PathApplyFunction function) const
{
    if (!function)
        return;
    for (const PathElement& e : data_->elements)
        function(info, e);
}

void Path::forEachElement(const std::function<void(const PathElement&)>& visit) const
{
    if (!visit)
        return;
    for (const PathElement& e : data_->elements)
        visit(e);
}

Point Path::currentPoint() const
{
    return data_->hasCurrent ? data_->current : Point();
}

bool Path::hasCurrentPoint() const
{
    return data_->hasCurrent;
}

// A Bezier curve stays within the hull of its control points, so this box holds the whole outline,
// though often with room to spare. containsPoint() relies on that for its early exit.
Rect Path::boundingBox() const
{
    Box box;
    for (const PathElement& e : data_->elements)
        for (int i = 0; i < e.pointCount(); ++i)
            box.add(e.points[i]);
    return box.rect();
}

Rect Path::pathBoundingBox() const
{
    Box box;
    Point last, start;
    bool hasLast = false;
    for (const PathElement& e : data_->elements) {
        switch (e.type) {
        case PathElementType::Move:
            box.add(e.points[0]);
            last = start = e.points[0];
            hasLast = true;
            break;
        case PathElementType::Line:
            box.add(e.points[0]);
            last = e.points[0];
            hasLast = true;
            break;
        case PathElementType::Quad: {
            const Point c = e.points[0], end = e.points[1];
            box.add(end);
            if (hasLast) {
                // The derivative of a quadratic is zero at t = (start - control) / (start - 2
                // control + end). For 0, 10, 0 that is -10 / -20 = 0.5, where the curve reaches 5,
                // while boundingBox() would report 10. A zero divisor means no turning point, and
                // -1 fails the range test.
                const double ax[2] = {last.x - 2 * c.x + end.x, last.y - 2 * c.y + end.y};
                const double tx = ax[0] != 0 ? (last.x - c.x) / ax[0] : -1;
                const double ty = ax[1] != 0 ? (last.y - c.y) / ax[1] : -1;
                if (tx > 0 && tx < 1)
                    box.add({quadAt(last.x, c.x, end.x, tx), quadAt(last.y, c.y, end.y, tx)});
                if (ty > 0 && ty < 1)
                    box.add({quadAt(last.x, c.x, end.x, ty), quadAt(last.y, c.y, end.y, ty)});
            }
            last = end;
            hasLast = true;
            break;
        }
        case PathElementType::Cubic: {
            const Point c1 = e.points[0], c2 = e.points[1], end = e.points[2];
            box.add(end);
            if (hasLast) {
                double ts[2];
                int n = cubicExtrema(last.x, c1.x, c2.x, end.x, ts);
                for (int i = 0; i < n; ++i)
                    box.add({cubicAt(last.x, c1.x, c2.x, end.x, ts[i]), cubicAt(last.y, c1.y, c2.y, end.y, ts[i])});
                n = cubicExtrema(last.y, c1.y, c2.y, end.y, ts);
                for (int i = 0; i < n; ++i)
                    box.add({cubicAt(last.x, c1.x, c2.x, end.x, ts[i]), cubicAt(last.y, c1.y, c2.y, end.y, ts[i])});
            }
            last = end;
            hasLast = true;
            break;
        }
        case PathElementType::Close:
            // A curve may follow a close without a move, and its extrema must then be worked out
            // from the subpath's start.
            last = start;
            break;
        }
    }
    return box.rect();
}

bool Path::containsPoint(Point point, FillRule rule, const AffineTransform* transform) const
{
    if (transform)
        point = pointApplyTransform(point, *transform);
    // NaN would pass the box test below, since all its comparisons are false.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || data_->elements.empty())
        return false;
    const Rect box = boundingBox();
    if (box.isNull() || point.x < box.origin.x || point.y < box.origin.y
        || point.x > box.origin.x + box.size.width || point.y > box.origin.y + box.size.height)
        return false;
    // Curves are cut finely relative to the path's size, so that hit tests near a curved
    // edge answer for the curve and not for a coarse polygon.
    const double extent = std::max(box.size.width, box.size.height);
    // An extent of 100 gives a tolerance of 0.01; from 500 upwards it stays at 0.05.
    const double flatness = std::clamp(extent * 1e-4, kMinimumFlatness, 0.05);
    int winding = 0;
    // Counts edges to the right of the point: +1 going up, -1 going down. One end of the height
    // range is included and the other is not, so a vertex shared by two edges is not counted twice
    // and horizontal edges add nothing. For the counter-clockwise unit square and (0.5, 0.5), the
    // right edge adds 1 and the left edge nothing, so the winding is 1. Points on the left or
    // bottom side count as inside, those on the right or top as outside.
    auto edge = [&](Point a, Point b) {
        if (a.y <= point.y) {
            if (b.y > point.y && (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y) > 0)
                ++winding;
        } else if (b.y <= point.y && (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y) < 0) {
            --winding;
        }
    };
    bool hasCurves = false;
    for (const PathElement& e : data_->elements)
        if (e.type == PathElementType::Quad || e.type == PathElementType::Cubic) {
            hasCurves = true;
            break;
        }
    if (!hasCurves) {
        Point start, last;
        bool open = false;
        for (const PathElement& e : data_->elements) {
            switch (e.type) {
            case PathElementType::Move:
                if (open)
                    edge(last, start);
                start = last = e.points[0];
                open = true;
                break;
            case PathElementType::Line:
                edge(last, e.points[0]);
                last = e.points[0];
                open = true;
                break;
            case PathElementType::Close:
                if (open)
                    edge(last, start);
                last = start;
                open = false;
                break;
            default:
                break;
            }
        }
        if (open)
            edge(last, start);
    } else {
        for (const Polyline& poly : flattenToPolylines(*this, flatness)) {
            const auto& pts = poly.points;
            for (std::size_t i = 1; i < pts.size(); ++i)
                edge(pts[i - 1], pts[i]);
            // Closes the polyline for filling. If it already ends on its first point, this edge
            // has no length and counts nothing.
            edge(pts.back(), pts.front());
        }
    }
    // Each crossing changes the winding by one, so its lowest bit is also the parity of the
    // crossings that even-odd needs.
    return rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
}

bool Path::isRect(Rect* rect) const
{
    const auto& el = data_->elements;
    std::size_t n = el.size();
    // Five elements, or six when a fourth line goes back to the first point before the close. The
    // comparisons below are exact, so corners that are off by rounding fail the test.
    if (n < 5 || n > 6 || el[0].type != PathElementType::Move || el[n - 1].type != PathElementType::Close)
        return false;
    for (std::size_t i = 1; i + 1 < n; ++i)
        if (el[i].type != PathElementType::Line)
            return false;
    Point p[5];
    for (std::size_t i = 0; i < 4; ++i)
        p[i] = el[i].points[0];
    if (n == 6 && !(el[4].points[0] == p[0]))
        return false;
    p[4] = p[0];
    // Alternating horizontal and vertical edges, starting either way.
    bool hv = true, vh = true;
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = p[i].y == p[i + 1].y;
        const bool vertical = p[i].x == p[i + 1].x;
        if (!((i % 2 == 0) ? horizontal : vertical))
            hv = false;
        if (!((i % 2 == 0) ? vertical : horizontal))
            vh = false;
    }
    if (!hv && !vh)
        return false;
    if (rect) {
        // Corners 0 and 2 are opposite, so their minima and maxima give the rectangle whichever
        // corner and direction the path starts with.
        const double x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
        const double y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
        *rect = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return true;
}

Path Path::copyByTransforming(const AffineTransform& transform) const
{
    if (transform.isIdentity())
        return *this;
    auto data = std::make_shared<PathData>(*data_);
    for (PathElement& e : data->elements)
        for (int i = 0; i < e.pointCount(); ++i)
            e.points[i] = pointApplyTransform(e.points[i], transform);
    // These two are kept beside the elements and must be mapped as well, or a mutableCopy() of the
    // result would go on building from the old position.
    data->current = pointApplyTransform(data->current, transform);
    data->subpathStart = pointApplyTransform(data->subpathStart, transform);
    return Path(std::move(data));
}

Path Path::copyByDashing(double phase, const double* lengths, std::size_t count, double flatness) const
{
    return PathDasher(phase, lengths, count, flatness).dash(*this);
}

Path Path::copyByDashing(double phase, const std::vector<double>& lengths, double flatness) const
{
    return copyByDashing(phase, lengths.data(), lengths.size(), flatness);
}

Path Path::copyByStroking(double width, LineCap cap, LineJoin join, double miterLimit, double flatness) const
{
    StrokeStyle style;
    style.width = width;
    style.cap = cap;
    style.join = join;
    style.miterLimit = miterLimit;
    return PathStroker(style, flatness).stroke(*this);
}

Path Path::copyByStroking(const StrokeStyle& style, double flatness) const
{
    return PathStroker(style, flatness).stroke(*this);
}

MutablePath Path::mutableCopy() const
{
    return MutablePath(*this);
}

bool operator==(const Path& a, const Path& b)
{
    // Shared storage answers at once without a walk through the elements.
    return a.data_ == b.data_ || a.data_->elements == b.data_->elements;
}

} // namespace platform
