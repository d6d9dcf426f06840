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

// String forms used by archives and property lists: "{x, y}", "{w, h}", "{{x, y}, {w, h}}".
std::string stringFromPoint(Point p);
std::string stringFromSize(Size s);
std::string stringFromRect(const Rect& r);
// Tolerant readers: missing or malformed numbers read as 0, as the archive format expects.
Point pointFromString(const std::string& s);
Size sizeFromString(const std::string& s);
Rect rectFromString(const std::string& s);

} // namespace platform
