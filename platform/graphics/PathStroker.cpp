#include "platform/graphics/PathStroker.h"

#include "platform/graphics/PathData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace detail {

// Writes contours straight into element storage (the outline has thousands of points, and
// going through MutablePath's general append for each was most of the stroker's time): the
// first point of a contour is a move, the others lines.
class ContourWriter {
public:
    explicit ContourWriter(std::vector<PathElement>& out) : out_(out) {}
    void to(Point p)
    {
        PathElement& e = out_.emplace_back();
        e.points[0] = p;
        if (first_) {
            e.type = PathElementType::Move;
            start_ = p;
            first_ = false;
            started_ = true;
        } else {
            e.type = PathElementType::Line;
        }
        last_ = p;
    }
    void close()
    {
        if (!first_) {
            out_.emplace_back().type = PathElementType::Close;
            last_ = start_;
        }
        first_ = true;
    }
    bool started() const { return started_; }
    Point start() const { return start_; }
    Point last() const { return last_; }

private:
    std::vector<PathElement>& out_;
    bool first_ = true;
    bool started_ = false;
    Point start_, last_;
};

} // namespace detail

namespace {

using detail::ContourWriter;

struct Vec {
    double x, y;
};

inline Point offset(Point p, Vec v, double s)
{
    return {p.x + v.x * s, p.y + v.y * s};
}

// Right-hand normal of a unit direction (y-up): the side a clockwise turn bends towards.
inline Vec rightOf(Vec d)
{
    return {d.y, -d.x};
}

inline Vec rotated(Vec v, double c, double s)
{
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Two points closer than this are one point.
constexpr double kCoincident = 1e-9;

// Whether two points are closer than kCoincident, without hypot's care for overflow (a square
// that overflows is far apart, one that underflows is nearer than kCoincident anyway).
inline bool coincident(Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    return !(dx * dx + dy * dy > kCoincident * kCoincident);
}

bool allFinite(const Path& path)
{
    // Unused points of an element are zero, so all three can be checked.
    bool finite = true;
    for (const PathElement& e : path.elements())
        for (const Point& p : e.points)
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    return finite;
}

struct Segment {
    Vec dir;
    double length;
};

class SubpathStroker {
public:
    SubpathStroker(const StrokeStyle& style, double w, double arcStep, ContourWriter& out)
        : style_(style), w_(w), arcStep_(arcStep), cosArcStep_(std::cos(arcStep)), out_(out)
    {
    }

    // The join on the right-hand side of the travel direction at v, from the segment arriving
    // with direction din to the one leaving with dout. Writes the points from the end of the
    // arriving side edge to the start of the leaving one.
    void rightJoin(Point v, const Segment& in, const Segment& outSeg, bool allowShortcut)
    {
        const Vec din = in.dir, dout = outSeg.dir;
        const Vec rin = rightOf(din), rout = rightOf(dout);
        const double cross = din.x * dout.y - din.y * dout.x;
        const double dot = din.x * dout.x + din.y * dout.y;
        const Point a = offset(v, rin, w_);
        if (std::fabs(cross) <= 1e-12 && dot > 0) {
            out_.to(a);
            return;
        }
        const Point b = offset(v, rout, w_);
        if (cross < 0) {
            // Inner side. The crossing of the two inner edges may replace the detour through
            // the corner when the small kite between them lies inside both segments' bands.
            if (allowShortcut && dot > -0.999) {
                const double tanHalf = std::sqrt((1 - dot) / (1 + dot));
                const double reach = w_ * std::max(tanHalf, -cross);
                if (reach < std::min(in.length, outSeg.length)) {
                    const double k = w_ / (1 + dot);
                    out_.to({v.x + (rin.x + rout.x) * k, v.y + (rin.y + rout.y) * k});
                    return;
                }
            }
            out_.to(a);
            out_.to(v);
            out_.to(b);
            return;
        }
        // Outer side (a left turn, or a full reversal).
        out_.to(a);
        switch (style_.join) {
        case LineJoin::Miter: {
            // Miter length / width = 1 / sin(half the inner angle) = sqrt(2 / (1 + dot)).
            const double limit = style_.miterLimit;
            if (dot > -1 + 1e-12 && 2 / (1 + dot) <= limit * limit && limit >= 1) {
                const double k = w_ / (1 + dot);
                out_.to({v.x + (rin.x + rout.x) * k, v.y + (rin.y + rout.y) * k});
            }
            break;
        }
        case LineJoin::Round:
            // A turn clearly smaller than one arc piece has no points inside the arc: skip
            // the angle and its sine and cosine (most joins of a finely flattened path).
            if (!(cross > 0 && dot > cosArcStep_ + 1e-12))
                arcPoints(v, rin, cross > 0 ? std::atan2(cross, dot) : std::numbers::pi);
            break;
        case LineJoin::Bevel:
            break;
        }
        out_.to(b);
    }

    // Cap at the end p of a side edge travelling in direction d: from p + w*right to p - w*right.
    void cap(Point p, Vec d)
    {
        const Vec r = rightOf(d);
        switch (style_.cap) {
        case LineCap::Butt:
            break;
        case LineCap::Square:
            out_.to({p.x + (r.x + d.x) * w_, p.y + (r.y + d.y) * w_});
            out_.to({p.x + (-r.x + d.x) * w_, p.y + (-r.y + d.y) * w_});
            break;
        case LineCap::Round:
            arcPoints(p, r, std::numbers::pi);
            break;
        }
        out_.to(offset(p, r, -w_));
    }

    // The points strictly inside a counter-clockwise arc of `angle` about c starting at c + w*from.
    void arcPoints(Point c, Vec from, double angle)
    {
        const int pieces = std::max(1, static_cast<int>(std::ceil(angle / arcStep_ - 1e-9)));
        const double step = angle / pieces;
        const double cs = std::cos(step), sn = std::sin(step);
        Vec r = from;
        for (int i = 1; i < pieces; ++i) {
            r = rotated(r, cs, sn);
            out_.to(offset(c, r, w_));
        }
    }

    void dot(Point p)
    {
        switch (style_.cap) {
        case LineCap::Butt:
            return;
        case LineCap::Square:
            out_.to({p.x - w_, p.y - w_});
            out_.to({p.x + w_, p.y - w_});
            out_.to({p.x + w_, p.y + w_});
            out_.to({p.x - w_, p.y + w_});
            out_.close();
            return;
        case LineCap::Round: {
            const Vec from{1, 0};
            out_.to(offset(p, from, w_));
            arcPoints(p, from, 2 * std::numbers::pi);
            out_.close();
            return;
        }
        }
    }

    void open(const std::vector<Point>& pts)
    {
        const std::size_t n = pts.size();
        segments_.resize(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i)
            segments_[i] = segmentBetween(pts[i], pts[i + 1]);
        out_.to(offset(pts[0], rightOf(segments_[0].dir), w_));
        for (std::size_t i = 1; i + 1 < n; ++i)
            rightJoin(pts[i], segments_[i - 1], segments_[i], true);
        const Segment& last = segments_[n - 2];
        out_.to(offset(pts[n - 1], rightOf(last.dir), w_));
        cap(pts[n - 1], last.dir);
        for (std::size_t i = n - 2; i >= 1; --i)
            rightJoin(pts[i], reversed(segments_[i]), reversed(segments_[i - 1]), true);
        const Vec back{-segments_[0].dir.x, -segments_[0].dir.y};
        out_.to(offset(pts[0], rightOf(back), w_));
        cap(pts[0], back);
        out_.close();
    }

    void ring(const std::vector<Point>& pts)
    {
        const std::size_t n = pts.size();
        segments_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            segments_[i] = segmentBetween(pts[i], pts[(i + 1) % n]);
        // One corner of each ring always goes through its corner point: with a shortcut at
        // every corner the kites could all overlap in the middle of a small, thick ring.
        for (std::size_t i = 0; i < n; ++i)
            rightJoin(pts[i], segments_[(i + n - 1) % n], segments_[i], i != 0);
        out_.close();
        // The other ring: the same corners travelled backwards.
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (n - k) % n;
            rightJoin(pts[i], reversed(segments_[i]), reversed(segments_[(i + n - 1) % n]), i != 0);
        }
        out_.close();
    }

private:
    static Segment segmentBetween(Point a, Point b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        double len = std::sqrt(dx * dx + dy * dy);
        if (!std::isfinite(len))
            len = std::hypot(dx, dy); // the squares overflowed
        return {{dx / len, dy / len}, len};
    }
    static Segment reversed(const Segment& s) { return {{-s.dir.x, -s.dir.y}, s.length}; }

    const StrokeStyle& style_;
    double w_;
    double arcStep_;
    double cosArcStep_;
    ContourWriter& out_;
    std::vector<Segment> segments_;
};

} // namespace

PathStroker::PathStroker(const StrokeStyle& style, double flatness) : style_(style)
{
    flatness_ = (flatness >= kMinimumFlatness) ? flatness : kMinimumFlatness;
    halfWidth_ = style.width / 2;
    // Largest angle whose chord stays within the flatness of the arc, at most a quarter turn
    // and at least 1/1024 of a turn.
    constexpr double quarter = std::numbers::pi / 2;
    double step = quarter;
    if (halfWidth_ > flatness_)
        step = 2 * std::acos(1 - flatness_ / halfWidth_);
    arcStep_ = std::clamp(step, 2 * std::numbers::pi / 1024, quarter);
}

void PathStroker::strokePolyline(const Polyline& polyline, MutablePath& out) const
{
    std::vector<PathElement> elements;
    std::vector<Point> points;
    ContourWriter writer(elements);
    strokeInto(polyline, writer, points);
    for (const PathElement& e : elements) {
        if (e.type == PathElementType::Move)
            out.moveTo(e.points[0]);
        else if (e.type == PathElementType::Line)
            out.lineTo(e.points[0]);
        else
            out.close();
    }
}

void PathStroker::strokeInto(const Polyline& polyline, detail::ContourWriter& writer, std::vector<Point>& pts) const
{
    if (!(halfWidth_ > 0) || !std::isfinite(halfWidth_) || polyline.points.empty())
        return;
    // A lone move draws nothing.
    if (polyline.points.size() < 2 && !polyline.closed)
        return;
    pts.clear();
    pts.reserve(polyline.points.size());
    for (const Point& p : polyline.points) {
        if (pts.empty() || !coincident(pts.back(), p))
            pts.push_back(p);
    }
    if (polyline.closed) {
        while (pts.size() > 1 && coincident(pts.back(), pts[0]))
            pts.pop_back();
    }
    SubpathStroker stroker(style_, halfWidth_, arcStep_, writer);
    if (pts.size() == 1)
        stroker.dot(pts[0]);
    else if (polyline.closed)
        stroker.ring(pts);
    else
        stroker.open(pts);
}

Path PathStroker::stroke(const Path& path) const
{
    if (!(halfWidth_ > 0) || !std::isfinite(halfWidth_) || !allFinite(path))
        return Path();
    const auto polylines = flattenToPolylines(path, flatness_);
    auto data = std::make_shared<PathData>();
    std::size_t estimate = 0;
    for (const Polyline& p : polylines)
        estimate += p.points.size() * 4 + 8;
    data->elements.reserve(estimate);
    ContourWriter writer(data->elements);
    std::vector<Point> points;
    for (const Polyline& p : polylines)
        strokeInto(p, writer, points);
    // The builder state MutablePath would have left: every contour is closed, so the current
    // point is the start of the last one.
    data->hasCurrent = writer.started();
    data->subpathStart = writer.start();
    data->current = writer.last();
    return Path(std::move(data));
}

} // namespace platform
