#pragma once

// Plane geometry with the semantics the model code relies on: y-up coordinates, a null
// rectangle distinct from the zero rectangle, transforms as (a, b, c, d, tx, ty) with
// x' = a*x + c*y + tx and y' = b*x + d*y + ty.

#include <cmath>
#include <limits>
#include <string>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    // The null rectangle: "no rectangle at all", which a union ignores.
    static constexpr Rect null()
    {
        return Rect(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0, 0);
    }
    bool isNull() const { return std::isinf(origin.x) && std::isinf(origin.y) && origin.x > 0 && origin.y > 0; }
};

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr AffineTransform() = default;
    constexpr AffineTransform(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}
    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;

    static constexpr AffineTransform identity() { return {}; }
    constexpr bool isIdentity() const { return *this == AffineTransform(); }
};

// --- Points and sizes
Point pointApplyTransform(Point p, const AffineTransform& t);
// Linear part only: (a*w + c*h, b*w + d*h).
Size sizeApplyTransform(Size s, const AffineTransform& t);

// --- Rectangles. Accessors read the standardised rectangle (negative sizes flipped).
double rectMinX(const Rect& r);
double rectMidX(const Rect& r);
double rectMaxX(const Rect& r);
double rectMinY(const Rect& r);
double rectMidY(const Rect& r);
double rectMaxY(const Rect& r);
double rectWidth(const Rect& r);  // always >= 0
double rectHeight(const Rect& r); // always >= 0
// Null, or a zero width or height.
bool rectIsEmpty(const Rect& r);
bool rectIsNull(const Rect& r);
bool rectIsInfinite(const Rect& r);
// Positive width and height; the null rectangle stays null.
Rect rectStandardize(const Rect& r);
// Smallest rectangle holding both; a null rectangle is ignored, an empty one is not.
Rect rectUnion(const Rect& a, const Rect& b);
// The common part; null when they do not meet (rectangles that only touch meet in a
// rectangle of zero width or height).
Rect rectIntersection(const Rect& a, const Rect& b);
bool rectIntersectsRect(const Rect& a, const Rect& b);
// Moves every side inwards by dx, dy (negative values grow); null when nothing is left.
Rect rectInset(const Rect& r, double dx, double dy);
Rect rectOffset(const Rect& r, double dx, double dy);
// Smallest rectangle with whole-number sides holding r; null stays null.
Rect rectIntegral(const Rect& r);
// Half-open on the max sides: minX <= x < maxX, minY <= y < maxY.
bool rectContainsPoint(const Rect& r, Point p);
// Whether b lies inside a (edges may touch); false when either is null.
bool rectContainsRect(const Rect& a, const Rect& b);
// Bounding box of the four transformed corners; null stays null.
Rect rectApplyTransform(const Rect& r, const AffineTransform& t);

// --- Affine transforms. concat(t1, t2) applies t1 first, then t2. The translate, scale and
// rotate helpers prepend their operation: translate(t, x, y) == concat(translation, t).
AffineTransform transformMakeTranslation(double tx, double ty);
AffineTransform transformMakeScale(double sx, double sy);
AffineTransform transformMakeRotation(double angle); // radians, counter-clockwise
AffineTransform transformTranslate(const AffineTransform& t, double tx, double ty);
AffineTransform transformScale(const AffineTransform& t, double sx, double sy);
AffineTransform transformRotate(const AffineTransform& t, double angle);
AffineTransform transformConcat(const AffineTransform& t1, const AffineTransform& t2);
// A singular transform is returned unchanged.
AffineTransform transformInvert(const AffineTransform& t);
bool transformIsIdentity(const AffineTransform& t);
bool transformEqualToTransform(const AffineTransform& a, const AffineTransform& b);

// String forms used by archives and property lists: "{x, y}", "{w, h}", "{{x, y}, {w, h}}".
std::string stringFromPoint(Point p);
std::string stringFromSize(Size s);
std::string stringFromRect(const Rect& r);
// Tolerant readers: missing or malformed numbers read as 0, as the archive format expects.
Point pointFromString(const std::string& s);
Size sizeFromString(const std::string& s);
Rect rectFromString(const std::string& s);

} // namespace platform
