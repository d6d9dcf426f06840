#pragma once

// The perspective transform that carries a rectangle onto a free quadrilateral: the freeform
// distorter maps object outlines through it, the doodle brush its stroke when the four
// distortion corners moved.

#include "platform/graphics/Geometry.h"

#include <array>

// A 4 x 4 transform of doubles, rows m1. to m4.: a point is the row vector (x, y, 0, 1) times
// the matrix. `m[4 * (row - 1) + (column - 1)]` is m<row><column>.
struct MNFreeformTransform
{
    std::array<double, 16> m{};
    double at(int row, int column) const { return m[std::size_t(4 * (row - 1) + (column - 1))]; }
};

// The same in single precision, stored column by column: the first four hold m11, m21, m31, m41.
struct MNFreeformTransformSinglePrecision
{
    std::array<float, 16> columns{};
    float at(int row, int column) const { return columns[std::size_t(4 * (column - 1) + (row - 1))]; }
    static MNFreeformTransformSinglePrecision fromTransform(const MNFreeformTransform& transform);
};

namespace mnfreeform {

// The perspective transform carrying the rect's corners (X, Y), (X + W, Y), (X, Y + H),
// (X + W, Y + H) onto the quad's top left (x1, y1), top right, bottom left and bottom right.
MNFreeformTransform rectToQuad(const platform::Rect& rect, double x1, double y1, double x2, double y2, double x3,
                               double y3, double x4, double y4);
// The point through the transform in single precision; where the divisor is 0 (or not a
// number) the point stays.
platform::Point convertPointWithTransform(platform::Point point, const MNFreeformTransformSinglePrecision& transform);

} // namespace mnfreeform
