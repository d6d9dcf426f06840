/*
 * Does the arithmetic on points, sizes, rectangles and affine transforms in free functions that
 * share no state and return new values. Rectangle functions mostly read sides through rectMinX,
 * rectMaxX and their y twins, which accept negative sizes. Those that build a rectangle from
 * others deal with null first, before its infinite origin can enter a subtraction. Translate,
 * scale and rotate rest on transformConcat, which alone decides the order of application.
 */
#include "platform/graphics/Geometry.h"

#include <algorithm>

namespace platform {

Point pointApplyTransform(Point p, const AffineTransform& t)
{
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

Size sizeApplyTransform(Size s, const AffineTransform& t)
{
    return {t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height};
}

// Taking the smaller of both ends copes with a negative width: x 10 and width -4 span 6 to 10.
double rectMinX(const Rect& r)
{
    return std::min(r.origin.x, r.origin.x + r.size.width);
}
double rectMaxX(const Rect& r)
{
    return std::max(r.origin.x, r.origin.x + r.size.width);
}
// No flipping is needed here: 10 + -4 * 0.5 is 8, the middle of 6 to 10.
double rectMidX(const Rect& r)
{
    return r.origin.x + r.size.width * 0.5;
}
double rectMinY(const Rect& r)
{
    return std::min(r.origin.y, r.origin.y + r.size.height);
}
double rectMaxY(const Rect& r)
{
    return std::max(r.origin.y, r.origin.y + r.size.height);
}
double rectMidY(const Rect& r)
{
    return r.origin.y + r.size.height * 0.5;
}
double rectWidth(const Rect& r)
{
    return std::fabs(r.size.width);
}
double rectHeight(const Rect& r)
{
    return std::fabs(r.size.height);
}

bool rectIsNull(const Rect& r)
{
    return r.isNull();
}

// A negative size is not empty, since it stands for a flipped rectangle with an area.
bool rectIsEmpty(const Rect& r)
{
    return r.isNull() || r.size.width == 0 || r.size.height == 0;
}

// Judged by the sizes; an infinite origin coordinate with finite sizes does not count.
bool rectIsInfinite(const Rect& r)
{
    return !r.isNull() && (std::isinf(r.size.width) || std::isinf(r.size.height));
}

Rect rectStandardize(const Rect& r)
{
    if (r.isNull())
        return r;
    return {rectMinX(r), rectMinY(r), rectWidth(r), rectHeight(r)};
}

// An empty rectangle still stretches the result: {0, 0, 2, 2} with {10, 10, 0, 0} gives {0, 0, 10,
// 10}.
Rect rectUnion(const Rect& a, const Rect& b)
{
    if (a.isNull())
        return rectStandardize(b);
    if (b.isNull())
        return rectStandardize(a);
    double x0 = std::min(rectMinX(a), rectMinX(b));
    double y0 = std::min(rectMinY(a), rectMinY(b));
    double x1 = std::max(rectMaxX(a), rectMaxX(b));
    double y1 = std::max(rectMaxY(a), rectMaxY(b));
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect rectIntersection(const Rect& a, const Rect& b)
{
    if (a.isNull() || b.isNull())
        return Rect::null();
    // The larger minimum and the smaller maximum bound the common part. {0, 0, 4, 4} and {4, 1, 4,
    // 4} share x 4 to 4 and y 1 to 4, giving {4, 1, 0, 3}, which is empty but not null.
    double x0 = std::max(rectMinX(a), rectMinX(b));
    double y0 = std::max(rectMinY(a), rectMinY(b));
    double x1 = std::min(rectMaxX(a), rectMaxX(b));
    double y1 = std::min(rectMaxY(a), rectMaxY(b));
    // Written as negations so that NaN coordinates give null too.
    if (!(x0 <= x1) || !(y0 <= y1))
        return Rect::null();
    return {x0, y0, x1 - x0, y1 - y0};
}

// Touching edges therefore count as intersecting.
bool rectIntersectsRect(const Rect& a, const Rect& b)
{
    return !rectIntersection(a, b).isNull();
}

Rect rectInset(const Rect& r, double dx, double dy)
{
    if (r.isNull())
        return r;
    // Flipped rectangles are straightened first, otherwise a positive dx would move their sides
    // outwards. {0, 0, 10, 4} inset by 3, 2 leaves {3, 2, 4, 0}; with dy 3 the height would be -2,
    // so the result is null. The negated tests turn NaN into null as well.
    Rect s = rectStandardize(r);
    Rect out(s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy);
    if (!(out.size.width >= 0) || !(out.size.height >= 0))
        return Rect::null();
    return out;
}

// Negative sizes are kept as they are, unlike in rectInset.
Rect rectOffset(const Rect& r, double dx, double dy)
{
    if (r.isNull())
        return r;
    return {r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height};
}

Rect rectIntegral(const Rect& r)
{
    // Infinite sizes pass through, because subtracting infinite sides could give NaN.
    if (r.isNull() || rectIsInfinite(r))
        return r;
    // Sides are rounded outwards, not the size: {0.5, 0.5, 1, 1} spans 0.5 to 1.5 and becomes {0,
    // 0, 2, 2}.
    double x0 = std::floor(rectMinX(r));
    double y0 = std::floor(rectMinY(r));
    double x1 = std::ceil(rectMaxX(r));
    double y1 = std::ceil(rectMaxY(r));
    return {x0, y0, x1 - x0, y1 - y0};
}

// With half-open sides a point on the edge between two adjoining rectangles belongs to one of
// them, and an empty rectangle contains no point.
bool rectContainsPoint(const Rect& r, Point p)
{
    if (r.isNull())
        return false;
    return p.x >= rectMinX(r) && p.x < rectMaxX(r) && p.y >= rectMinY(r) && p.y < rectMaxY(r);
}

bool rectContainsRect(const Rect& a, const Rect& b)
{
    if (a.isNull() || b.isNull())
        return false;
    return rectMinX(b) >= rectMinX(a) && rectMaxX(b) <= rectMaxX(a) && rectMinY(b) >= rectMinY(a)
        && rectMaxY(b) <= rectMaxY(a);
}

Rect rectApplyTransform(const Rect& r, const AffineTransform& t)
{
    if (r.isNull())
        return r;
    // Under rotation or skew any corner can become an extreme, so all four are transformed. The
    // box may outgrow the shape: a unit square turned by 45 degrees gets sides of about 1.414.
    const double x0 = rectMinX(r), x1 = rectMaxX(r), y0 = rectMinY(r), y1 = rectMaxY(r);
    const Point corners[4] = {pointApplyTransform({x0, y0}, t), pointApplyTransform({x1, y0}, t),
                              pointApplyTransform({x1, y1}, t), pointApplyTransform({x0, y1}, t)};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform transformMakeTranslation(double tx, double ty)
{
    return {1, 0, 0, 1, tx, ty};
}

AffineTransform transformMakeScale(double sx, double sy)
{
    return {sx, 0, 0, sy, 0, 0};
}

// A quarter turn has c near 0 and s 1, taking (1, 0) to (0, 1).
AffineTransform transformMakeRotation(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, s, -s, c, 0, 0};
}

// Order matters: a translation by 5 followed by a scale of 2 has tx 5 * 2 = 10, the reverse order
// has tx 5.
AffineTransform transformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// The new step acts on points before t does, so translating a scale of 2 by 5 moves the result by
// 10.
AffineTransform transformTranslate(const AffineTransform& t, double tx, double ty)
{
    return transformConcat(transformMakeTranslation(tx, ty), t);
}

AffineTransform transformScale(const AffineTransform& t, double sx, double sy)
{
    return transformConcat(transformMakeScale(sx, sy), t);
}

AffineTransform transformRotate(const AffineTransform& t, double angle)
{
    return transformConcat(transformMakeRotation(angle), t);
}

// The inverse translation is the old one sent through the inverted linear part and negated. For
// scale 2 and tx 10, det is 4, ia 0.5 and the new tx -5, so 3 goes to 16 and back to 3. A
// determinant that is not finite also returns t.
AffineTransform transformInvert(const AffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det))
        return t;
    const double ia = t.d / det, ib = -t.b / det, ic = -t.c / det, id = t.a / det;
    return {ia, ib, ic, id, -(t.tx * ia + t.ty * ic), -(t.tx * ib + t.ty * id)};
}

bool transformIsIdentity(const AffineTransform& t)
{
    return t.isIdentity();
}

// Compares exactly, without tolerance, so transforms differing by rounding are unequal.
bool transformEqualToTransform(const AffineTransform& a, const AffineTransform& b)
{
    return a == b;
}

} // namespace platform
