#pragma once

// Immutable, shared paths and the builder that makes them.
//
// A path is a list of elements: move (1 point), line (1), quadratic curve (control, end),
// cubic curve (control 1, control 2, end) and close (no point). The list is kept exactly as it
// was built: a line or curve right after a close stays a line or curve (it begins a new
// subpath at the closed subpath's start). Coordinates are y-up; "counter-clockwise" means
// increasing angle from +x towards +y.
//
// `Path` is cheap to copy (it shares its elements) and safe to read from any thread.
// `MutablePath` is single-threaded; `path()` hands out a snapshot without copying, and the
// builder copies its elements only when it is changed again while a snapshot is alive.

#include "platform/graphics/Geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

enum class PathElementType : std::uint8_t { Move = 0, Line = 1, Quad = 2, Cubic = 3, Close = 4 };

// Line cap and join numbers are the ones stored in documents.
enum class LineCap : int { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin : int { Miter = 0, Round = 1, Bevel = 2 };
enum class FillRule : int { NonZero = 0, EvenOdd = 1 };

// Curve flattening tolerance used when none is given: the largest distance between a curve and
// the polyline that replaces it.
inline constexpr double kDefaultFlatness = 0.6;

struct PathElement {
    PathElementType type = PathElementType::Move;
    // Move/line: points[0]. Quad: control points[0], end points[1].
    // Cubic: controls points[0], points[1], end points[2]. Close: none.
    std::array<Point, 3> points{};

    // Number of points the element uses: 1, 1, 2, 3, 0.
    int pointCount() const;
    // The point the element ends on; for a close, the origin (a close has no point).
    Point endPoint() const;
    // Compares the type and the points in use only.
    friend bool operator==(const PathElement& a, const PathElement& b);
};

// A plain callback for element walks: called once per element in order with the caller's
// context record.
using PathApplyFunction = void (*)(void* info, const PathElement& element);

struct StrokeStyle {
    double width = 1.0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    double miterLimit = 10.0;
};

class MutablePath;
struct PathData;

class Path {
public:
    // The empty path.
    Path();

    static Path fromRect(const Rect& rect, const AffineTransform* transform = nullptr);
    static Path fromEllipseInRect(const Rect& rect, const AffineTransform* transform = nullptr);
    static Path fromRoundedRect(const Rect& rect, double cornerWidth, double cornerHeight,
                                const AffineTransform* transform = nullptr);

    // --- Elements
    bool isEmpty() const;
    std::size_t elementCount() const;
    const PathElement& element(std::size_t index) const;
    const std::vector<PathElement>& elements() const;
    void apply(void* info, PathApplyFunction function) const;
    void forEachElement(const std::function<void(const PathElement&)>& visit) const;

    // --- Queries
    // The point the next element would start from: the last end point, or the start of the
    // subpath after a close. (0, 0) when the path is empty; see hasCurrentPoint().
    Point currentPoint() const;
    bool hasCurrentPoint() const;
    // Box of every point, control points included; the null rectangle for an empty path.
    Rect boundingBox() const;
    // Tight box of the drawn outline: end points and curve extrema, no control points.
    Rect pathBoundingBox() const;
    // Whether the filled path (every subpath implicitly closed) covers the point. The point is
    // first mapped by the transform when one is given.
    bool containsPoint(Point point, FillRule rule = FillRule::NonZero,
                       const AffineTransform* transform = nullptr) const;
    // When the path is exactly one closed axis-aligned rectangle (move, three lines, close),
    // answers true and the rectangle.
    bool isRect(Rect* rect = nullptr) const;

    // --- Derived paths
    // The identity gives back this very path (same shared storage).
    Path copyByTransforming(const AffineTransform& transform) const;
    // Dash pattern of `count` lengths starting `phase` into the pattern; every subpath starts
    // the pattern anew. The result has only move and line elements. An unusable pattern (no
    // lengths, a negative or non-finite length, a total of zero) gives the path unchanged.
    Path copyByDashing(double phase, const double* lengths, std::size_t count,
                       double flatness = kDefaultFlatness) const;
    Path copyByDashing(double phase, const std::vector<double>& lengths,
                       double flatness = kDefaultFlatness) const;
    // The outline of the stroke: closed subpaths of move and line elements whose non-zero fill
    // paints exactly the stroke. Non-finite coordinates or settings give the empty path.
    Path copyByStroking(double width, LineCap cap, LineJoin join, double miterLimit,
                        double flatness = kDefaultFlatness) const;
    Path copyByStroking(const StrokeStyle& style, double flatness = kDefaultFlatness) const;

    MutablePath mutableCopy() const;

    // Element-by-element equality (types and points exact).
    friend bool operator==(const Path& a, const Path& b);
    // Whether both share the same storage: a cheap identity test for caches.
    bool isSameStorage(const Path& other) const { return data_ == other.data_; }

private:
    friend class MutablePath;
    friend class PathStroker; // writes its outline's elements straight into new storage
    explicit Path(std::shared_ptr<const PathData> data);
    std::shared_ptr<const PathData> data_;
};

class MutablePath {
public:
    MutablePath();
    explicit MutablePath(const Path& path);

    // Every building call takes an optional transform applied to its points. A line or curve
    // with no current point starts a new subpath at its end point (it is read as a move).
    void moveTo(Point point, const AffineTransform* transform = nullptr);
    void lineTo(Point point, const AffineTransform* transform = nullptr);
    void quadTo(Point control, Point end, const AffineTransform* transform = nullptr);
    void cubicTo(Point control1, Point control2, Point end, const AffineTransform* transform = nullptr);
    // Closes the current subpath; nothing when there is no open subpath.
    void close();

    // A move to the first point and lines to the others (not closed).
    void addLines(const Point* points, std::size_t count, const AffineTransform* transform = nullptr);
    // A closed subpath: (minX, minY), (maxX, minY), (maxX, maxY), (minX, maxY), counter-clockwise.
    void addRect(const Rect& rect, const AffineTransform* transform = nullptr);
    void addRects(const Rect* rects, std::size_t count, const AffineTransform* transform = nullptr);
    // Rounded corners with quarter ellipses of cornerWidth x cornerHeight (clamped to half the
    // side); zero corners give a plain rectangle. Counter-clockwise, closed.
    void addRoundedRect(const Rect& rect, double cornerWidth, double cornerHeight,
                        const AffineTransform* transform = nullptr);
    // Move to (maxX, midY), four cubic quarter curves counter-clockwise, close.
    void addEllipseInRect(const Rect& rect, const AffineTransform* transform = nullptr);
    // Circular arc about `center` from `startAngle` to `endAngle` (radians). Counter-clockwise
    // (clockwise == false) sweeps by increasing angle, going the long way when the end lies
    // behind the start; a difference of a full turn or more is a full circle. A line joins the
    // current point to the arc's first point (a move when there is no current point). Cubic
    // pieces of at most a quarter turn each.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise,
                const AffineTransform* transform = nullptr);
    // Arc of `delta` radians from `startAngle` (positive = counter-clockwise).
    void addRelativeArc(Point center, double radius, double startAngle, double delta,
                        const AffineTransform* transform = nullptr);
    // Tangent arc: a line from the current point towards `corner`, then an arc of `radius`
    // tangent to the lines current->corner and corner->end, stopping at its tangent point on
    // the second line. A zero radius or a straight corner gives a line to `corner`. With no
    // current point it moves to `corner`.
    void addArcToPoint(Point corner, Point end, double radius, const AffineTransform* transform = nullptr);
    // Appends every element of `path`, mapped by `transform`.
    void addPath(const Path& path, const AffineTransform* transform = nullptr);

    bool isEmpty() const;
    std::size_t elementCount() const;
    Point currentPoint() const;
    bool hasCurrentPoint() const;
    // Room for this many more elements, for builders that know their size.
    void reserve(std::size_t additionalElements);

    // A snapshot of the current contents (no copy of the elements).
    Path path() const;

private:
    PathData& writable();
    void append(const PathElement& element);
    void appendArcSegments(Point center, double radius, double startAngle, double sweep,
                           const AffineTransform* transform);
    std::shared_ptr<PathData> data_;
};

} // namespace platform
