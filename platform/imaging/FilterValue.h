#pragma once

// Values of filter parameters: numbers, vectors (points, rectangles, colour components),
// colours, images and affine transforms.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/imaging/FilterImage.h"

#include <initializer_list>
#include <variant>
#include <vector>

namespace platform::imaging {

// A short list of numbers; missing components read as 0.
struct FilterVector {
    std::vector<double> values;

    FilterVector() = default;
    FilterVector(std::initializer_list<double> v) : values(v) {}
    static FilterVector fromPoint(Point p) { return FilterVector{p.x, p.y}; }
    // (x, y, width, height)
    static FilterVector fromRect(const Rect& r) { return FilterVector{r.origin.x, r.origin.y, r.size.width, r.size.height}; }

    std::size_t count() const { return values.size(); }
    double at(std::size_t i) const { return i < values.size() ? values[i] : 0.0; }
    Point point() const { return Point(at(0), at(1)); }
    Rect rect() const { return Rect(at(0), at(1), at(2), at(3)); }
    friend bool operator==(const FilterVector&, const FilterVector&) = default;
};

using FilterValue = std::variant<std::monostate, double, FilterVector, Color, FilterImage, AffineTransform>;

} // namespace platform::imaging
