#include "core/helpers/MNFreeformTransform.h"

#include <cmath>

using platform::Point;
using platform::Rect;

MNFreeformTransformSinglePrecision
MNFreeformTransformSinglePrecision::fromTransform(const MNFreeformTransform& transform)
{
    MNFreeformTransformSinglePrecision made;
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 4; ++column)
            made.columns[std::size_t(4 * (column - 1) + (row - 1))] = float(transform.at(row, column));
    return made;
}

namespace mnfreeform {

MNFreeformTransform rectToQuad(
    const Rect& rect, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    const double X = rect.origin.x;
    const double Y = rect.origin.y;
    const double W = rect.size.width;
    const double H = rect.size.height;
    const double y21 = y2 - y1;
    const double y32 = y3 - y2;
    const double y43 = y4 - y3;
    const double y14 = y1 - y4;
    const double y31 = y3 - y1;
    const double y42 = y4 - y2;

    const double a = -H * (x2 * x3 * y14 + x2 * x4 * y31 - x1 * x4 * y32 + x1 * x3 * y42);
    const double b = W * (x2 * x3 * y14 + x3 * x4 * y21 + x1 * x4 * y32 + x1 * x2 * y43);
    const double c = H * X * (x2 * x3 * y14 + x2 * x4 * y31 - x1 * x4 * y32 + x1 * x3 * y42) -
                     H * W * x1 * (x4 * y32 - x3 * y42 + x2 * y43) -
                     W * Y * (x2 * x3 * y14 + x3 * x4 * y21 + x1 * x4 * y32 + x1 * x2 * y43);
    const double d = H * (-x4 * y21 * y3 + x2 * y1 * y43 - x1 * y2 * y43 - x3 * y1 * y4 + x3 * y2 * y4);
    const double e = W * (x4 * y2 * y31 - x3 * y1 * y42 - x2 * y31 * y4 + x1 * y3 * y42);
    const double f = -(W * (x4 * (Y * y2 * y31 + H * y1 * y32) - x3 * (H + Y) * y1 * y42 + H * x2 * y1 * y43 +
                            x2 * Y * (y1 - y3) * y4 + x1 * Y * y3 * (y4 - y2)) -
                       H * X * (x4 * y21 * y3 - x2 * y1 * y43 + x3 * (y1 - y2) * y4 + x1 * y2 * (y4 - y3)));
    const double g = H * (x3 * y21 - x4 * y21 + (x2 - x1) * y43);
    const double h = W * (x4 * y31 - x2 * y31 + (x1 - x3) * y42);
    double i = W * Y * (x2 * y31 - x4 * y31 - x1 * y42 + x3 * y42) +
               H * (X * (x4 * y21 - x3 * y21 + x1 * y43 - x2 * y43) +
                    W * (x4 * y2 - x3 * y2 + x2 * y3 - x4 * y3 - x2 * y4 + x3 * y4));
    if (std::fabs(i) < 0.0001)
        i = i > 0 ? 0.0001 : -0.0001;

    MNFreeformTransform t;
    const auto set = [&](int row, int column, double value) {
        t.m[std::size_t(4 * (row - 1) + (column - 1))] = value;
    };
    set(1, 1, a / i);
    set(1, 2, d / i);
    set(1, 4, g / i);
    set(2, 1, b / i);
    set(2, 2, e / i);
    set(2, 4, h / i);
    set(4, 1, c / i);
    set(4, 2, f / i);
    set(3, 3, 1);
    set(4, 4, 1);
    return t;
}

Point convertPointWithTransform(Point point, const MNFreeformTransformSinglePrecision& t)
{
    const float x = float(point.x);
    const float y = float(point.y);
    const float X = x * t.at(1, 1) + y * t.at(2, 1) + t.at(4, 1);
    const float Y = x * t.at(1, 2) + y * t.at(2, 2) + t.at(4, 2);
    const float w = x * t.at(1, 4) + y * t.at(2, 4) + t.at(4, 4);
    if (w == 0 || w != w)
        return point;
    const float reciprocal = 1.0f / w;
    const Point mapped(double(X * reciprocal), double(Y * reciprocal));
    // Nearly at the horizon the point would leave every number behind: it stays.
    return (std::isfinite(mapped.x) && std::isfinite(mapped.y)) ? mapped : point;
}

} // namespace mnfreeform
