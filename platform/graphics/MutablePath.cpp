/*
 * Builds path element lists from drawing calls. Shapes and arcs are broken down into moves, lines,
 * cubic curves and closes, which all go through append(); it keeps the current point and the
 * subpath start in step with the list. Points are mapped by the caller's transform before they are
 * stored, so the stored current point is in mapped space too. The storage may be shared with
 * snapshots from path(), so a change first asks writable() for storage that belongs to this
 * builder alone.
 */
#include "platform/graphics/Path.h"
#include "platform/graphics/PathData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Control-point distance of a cubic quarter circle of radius 1.
constexpr double kQuarterCircleKappa = 0.5522847498307936;

Point mapped(Point p, const AffineTransform* t)
{
    return t ? pointApplyTransform(p, *t) : p;
}

} // namespace

MutablePath::MutablePath() : data_(std::make_shared<PathData>()) {}

MutablePath::MutablePath(const Path& path) : data_(std::make_shared<PathData>(*path.data_)) {}

// The share count is checked here and nowhere else. A reference from an earlier call must not be
// written through once path() has handed out a snapshot, or the change would show in that
// snapshot.
PathData& MutablePath::writable()
{
    // Snapshots handed out by path() share the storage; copy before the first change after one.
    if (data_.use_count() > 1)
        data_ = std::make_shared<PathData>(*data_);
    return *data_;
}

void MutablePath::append(const PathElement& element)
{
    PathData& d = writable();
    switch (element.type) {
    case PathElementType::Move:
        d.current = d.subpathStart = element.points[0];
        d.hasCurrent = true;
        d.elements.push_back(element);
        return;
    case PathElementType::Line:
    case PathElementType::Quad:
    case PathElementType::Cubic:
        // quadTo() with end (3, 4) on an empty builder stores just a move to (3, 4); the control
        // point is dropped. After a close this branch is not taken, because hasCurrent stays true.
        if (!d.hasCurrent) {
            // Nothing to draw from: the element starts a new subpath at its end point.
            PathElement move;
            move.type = PathElementType::Move;
            move.points[0] = element.endPoint();
            d.current = d.subpathStart = move.points[0];
            d.hasCurrent = true;
            d.elements.push_back(move);
            return;
        }
        d.current = element.endPoint();
        d.elements.push_back(element);
        return;
    case PathElementType::Close:
        // An empty list has no subpath start to go back to. Otherwise the current point returns to
        // that start, so a line added next begins there without a move.
        if (d.elements.empty())
            return;
        d.current = d.subpathStart;
        d.elements.push_back(element);
        return;
    }
}

void MutablePath::moveTo(Point point, const AffineTransform* transform)
{
    PathElement e;
    e.type = PathElementType::Move;
    e.points[0] = mapped(point, transform);
    append(e);
}

void MutablePath::lineTo(Point point, const AffineTransform* transform)
{
    PathElement e;
    e.type = PathElementType::Line;
    e.points[0] = mapped(point, transform);
    append(e);
}

void MutablePath::quadTo(Point control, Point end, const AffineTransform* transform)
{
    PathElement e;
    e.type = PathElementType::Quad;
    e.points[0] = mapped(control, transform);
    e.points[1] = mapped(end, transform);
    append(e);
}

void MutablePath::cubicTo(Point control1, Point control2, Point end, const AffineTransform* transform)
{
    PathElement e;
    e.type = PathElementType::Cubic;
    e.points[0] = mapped(control1, transform);
    e.points[1] = mapped(control2, transform);
    e.points[2] = mapped(end, transform);
    append(e);
}

void MutablePath::close()
{
    PathElement e;
    e.type = PathElementType::Close;
    append(e);
}

void MutablePath::addLines(const Point* points, std::size_t count, const AffineTransform* transform)
{
    if (!points || count == 0)
        return;
    reserve(count);
    moveTo(points[0], transform);
    for (std::size_t i = 1; i < count; ++i)
        lineTo(points[i], transform);
}

void MutablePath::addRect(const Rect& rect, const AffineTransform* transform)
{
    if (rect.isNull())
        return;
    const double x0 = rectMinX(rect), x1 = rectMaxX(rect), y0 = rectMinY(rect), y1 = rectMaxY(rect);
    moveTo({x0, y0}, transform);
    lineTo({x1, y0}, transform);
    lineTo({x1, y1}, transform);
    lineTo({x0, y1}, transform);
    close();
}

void MutablePath::addRects(const Rect* rects, std::size_t count, const AffineTransform* transform)
{
    if (!rects)
        return;
    // A move, three lines and a close make five elements per rectangle, so 3 rectangles reserve
    // 15. Null ones add nothing and leave spare room.
    reserve(count * 5);
    for (std::size_t i = 0; i < count; ++i)
        addRect(rects[i], transform);
}

void MutablePath::addRoundedRect(const Rect& rect, double cornerWidth, double cornerHeight,
                                 const AffineTransform* transform)
{
    if (rect.isNull())
        return;
    const double x0 = rectMinX(rect), x1 = rectMaxX(rect), y0 = rectMinY(rect), y1 = rectMaxY(rect);
    // NaN is replaced first because it fails both comparisons in std::clamp and would come out
    // unchanged. Corners of 30 x 30 in a 100 x 40 rectangle become rx = 30 and ry = 20; the
    // vertical sides then shrink to zero-length lines, which are still stored.
    const double rx = std::clamp(std::isnan(cornerWidth) ? 0.0 : cornerWidth, 0.0, (x1 - x0) / 2);
    const double ry = std::clamp(std::isnan(cornerHeight) ? 0.0 : cornerHeight, 0.0, (y1 - y0) / 2);
    if (rx <= 0 || ry <= 0) {
        addRect(rect, transform);
        return;
    }
    const double kx = rx * kQuarterCircleKappa, ky = ry * kQuarterCircleKappa;
    moveTo({x0 + rx, y0}, transform);
    lineTo({x1 - rx, y0}, transform);
    cubicTo({x1 - rx + kx, y0}, {x1, y0 + ry - ky}, {x1, y0 + ry}, transform);
    lineTo({x1, y1 - ry}, transform);
    cubicTo({x1, y1 - ry + ky}, {x1 - rx + kx, y1}, {x1 - rx, y1}, transform);
    lineTo({x0 + rx, y1}, transform);
    cubicTo({x0 + rx - kx, y1}, {x0, y1 - ry + ky}, {x0, y1 - ry}, transform);
    lineTo({x0, y0 + ry}, transform);
    cubicTo({x0, y0 + ry - ky}, {x0 + rx - kx, y0}, {x0 + rx, y0}, transform);
    close();
}

void MutablePath::addEllipseInRect(const Rect& rect, const AffineTransform* transform)
{
    if (rect.isNull())
        return;
    const double x0 = rectMinX(rect), x1 = rectMaxX(rect), y0 = rectMinY(rect), y1 = rectMaxY(rect);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double kx = (x1 - x0) / 2 * kQuarterCircleKappa, ky = (y1 - y0) / 2 * kQuarterCircleKappa;
    moveTo({x1, cy}, transform);
    cubicTo({x1, cy + ky}, {cx + kx, y1}, {cx, y1}, transform);
    cubicTo({cx - kx, y1}, {x0, cy + ky}, {x0, cy}, transform);
    cubicTo({x0, cy - ky}, {cx - kx, y0}, {cx, y0}, transform);
    cubicTo({cx + kx, y0}, {x1, cy - ky}, {x1, cy}, transform);
    close();
}

// Joins the current point to the arc's start, then appends the arc as cubic pieces. A positive
// sweep runs by increasing angle, a negative one by decreasing angle. The callers keep it within
// one full turn, which means at most four pieces.
void MutablePath::appendArcSegments(Point center, double radius, double startAngle, double sweep,
                                    const AffineTransform* transform)
{
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    // Read d only before the first append: moveTo() and lineTo() may replace data_ with a copy,
    // and d would still refer to the old storage.
    const PathData& d = *data_;
    if (!d.hasCurrent)
        moveTo(start, transform);
    else if (!(d.current == mapped(start, transform)))
        lineTo(start, transform);
    if (sweep == 0)
        return;
    // The 1e-9 keeps rounding from adding a piece: a sweep a hair over a quarter turn stays one
    // cubic, where a plain ceil would give two.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / pieces;
    // For a quarter turn this is 4/3 x tan(22.5 degrees) = 0.5523 times the radius, the same as
    // kQuarterCircleKappa. A negative step makes k negative, which points the controls the other
    // way for clockwise arcs.
    const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double a0 = startAngle;
    for (int i = 0; i < pieces; ++i) {
        const double a1 = (i + 1 == pieces) ? startAngle + sweep : a0 + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const Point p0{center.x + radius * c0, center.y + radius * s0};
        const Point p1{center.x + radius * c1, center.y + radius * s1};
        cubicTo({p0.x - k * s0, p0.y + k * c0}, {p1.x + k * s1, p1.y - k * c1}, p1, transform);
        a0 = a1;
    }
}

void MutablePath::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                         const AffineTransform* transform)
{
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)
        || !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return;
    constexpr double fullTurn = 2 * std::numbers::pi;
    double sweep = clockwise ? startAngle - endAngle : endAngle - startAngle;
    if (std::fabs(endAngle - startAngle) >= fullTurn) {
        sweep = fullTurn;
    } else {
        // The arc runs in its direction until it reaches the end angle: the long way round
        // when the end lies behind the start.
        sweep = std::fmod(sweep, fullTurn);
        // From 0 to -pi/2 counter-clockwise, the sweep is -pi/2 and becomes 3pi/2; clockwise it is
        // pi/2 and is negated below. Equal angles give 0, which adds no curve.
        if (sweep < 0)
            sweep += fullTurn;
    }
    appendArcSegments(center, radius, startAngle, clockwise ? -sweep : sweep, transform);
}

void MutablePath::addRelativeArc(Point center, double radius, double startAngle, double delta,
                                 const AffineTransform* transform)
{
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)
        || !std::isfinite(startAngle) || !std::isfinite(delta))
        return;
    constexpr double fullTurn = 2 * std::numbers::pi;
    appendArcSegments(center, radius, startAngle, std::clamp(delta, -fullTurn, fullTurn), transform);
}

void MutablePath::addArcToPoint(Point corner, Point end, double radius, const AffineTransform* transform)
{
    if (!data_->hasCurrent) {
        moveTo(corner, transform);
        return;
    }
    // The current point is stored mapped; work in the caller's space by mapping it back.
    Point p0 = data_->current;
    if (transform)
        p0 = pointApplyTransform(p0, transformInvert(*transform));
    const double ax = p0.x - corner.x, ay = p0.y - corner.y;
    const double bx = end.x - corner.x, by = end.y - corner.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (!(radius > 0) || !std::isfinite(radius) || la == 0 || lb == 0 || !std::isfinite(la) || !std::isfinite(lb)) {
        lineTo(corner, transform);
        return;
    }
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    const double cross = ux * vy - uy * vx;
    const double dot = ux * vx + uy * vy;
    // Both edges have unit length, so cross is the sine of the angle between them. Near zero they
    // either run straight on, where the bisector below has no length to divide by, or fold back,
    // where the tangent distance grows without bound.
    if (std::fabs(cross) < 1e-12) {
        lineTo(corner, transform);
        return;
    }
    // Half the angle between the two edges at the corner.
    const double half = std::atan2(std::fabs(cross), dot) / 2;
    // With the current point (0, 0), corner (10, 0), end (10, 10) and radius 2, half is 45 degrees
    // and this distance is 2. That gives t0 = (8, 0), t1 = (10, 2) and centre (8, 2), and the arc
    // runs from -90 to 0 degrees.
    const double tangentDistance = radius / std::tan(half);
    const Point t0{corner.x + ux * tangentDistance, corner.y + uy * tangentDistance};
    const Point t1{corner.x + vx * tangentDistance, corner.y + vy * tangentDistance};
    double bisx = ux + vx, bisy = uy + vy;
    const double bl = std::hypot(bisx, bisy);
    bisx /= bl;
    bisy /= bl;
    const double centerDistance = radius / std::sin(half);
    const Point c{corner.x + bisx * centerDistance, corner.y + bisy * centerDistance};
    const double a0 = std::atan2(t0.y - c.y, t0.x - c.x);
    const double a1 = std::atan2(t1.y - c.y, t1.x - c.x);
    double sweep = a1 - a0;
    // The arc is the short way round; its direction follows the turn of the corner.
    constexpr double pi = std::numbers::pi;
    while (sweep > pi)
        sweep -= 2 * pi;
    while (sweep < -pi)
        sweep += 2 * pi;
    appendArcSegments(c, radius, a0, sweep, transform);
}

void MutablePath::addPath(const Path& path, const AffineTransform* transform)
{
    const auto& elements = path.elements();
    // `path` may be a snapshot of this very builder. It then holds a share of the storage, so this
    // call moves the builder to its own copy and the list being walked does not grow.
    reserve(elements.size());
    for (const PathElement& e : elements) {
        PathElement m = e;
        for (int i = 0; i < e.pointCount(); ++i)
            m.points[i] = mapped(e.points[i], transform);
        append(m);
    }
}

bool MutablePath::isEmpty() const
{
    return data_->elements.empty();
}

std::size_t MutablePath::elementCount() const
{
    return data_->elements.size();
}

Point MutablePath::currentPoint() const
{
    return data_->hasCurrent ? data_->current : Point();
}

bool MutablePath::hasCurrentPoint() const
{
    return data_->hasCurrent;
}

void MutablePath::reserve(std::size_t additionalElements)
{
    PathData& d = writable();
    const std::size_t needed = d.elements.size() + additionalElements;
    // Growing to at least double keeps many small calls from reallocating each time: with capacity
    // 100, a need for 105 reserves 200.
    if (needed > d.elements.capacity())
        d.elements.reserve(std::max(needed, d.elements.capacity() * 2));
}

Path MutablePath::path() const
{
    // This is the live storage itself, so the next change copies the whole list if the snapshot
    // still exists. Taking and keeping one after each added element costs a copy per element.
    return Path(data_);
}

} // namespace platform
