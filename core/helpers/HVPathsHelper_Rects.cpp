/*
 * Builds four kinds of closed outline inside a rectangle that differ only in the corners: rounded
 * outwards, curved inwards, cut straight, or notched with a square step. All take the radii in the
 * order left top, left bottom, right top, right bottom, where bottom means minimum y and top
 * maximum y. The radii are used as given, with no clamping to the rectangle, and the optional
 * transform goes along with each point-adding call.
 */
#include "core/helpers/HVPathsHelper.h"

using platform::AffineTransform;
using platform::Point;
using platform::Rect;

namespace {

struct Corners {
    double x0, y0, x1, y1;
};

Corners cornersOf(const Rect& rect)
{
    return {platform::rectMinX(rect), platform::rectMinY(rect), platform::rectMaxX(rect), platform::rectMaxY(rect)};
}

} // namespace

platform::Path HVPathsHelper::
    roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const Rect& rect, float lt, float lb, float rt, float rb, const AffineTransform* transform)
{
    const Corners c = cornersOf(rect);
    platform::MutablePath path;
    // Starts lb to the right of the corner, where the last arc will end. Each arc call also draws
    // the straight edge leading up to it, so no lineTo is needed. For a rectangle at (0,0) with lb
    // = 10, the path starts at (10,0) and the last arc runs there from (0,10).
    path.moveTo(Point(c.x0 + lb, c.y0), transform);
    path.addArcToPoint(Point(c.x1, c.y0), Point(c.x1, c.y1), rb, transform);
    path.addArcToPoint(Point(c.x1, c.y1), Point(c.x0, c.y1), rt, transform);
    path.addArcToPoint(Point(c.x0, c.y1), Point(c.x0, c.y0), lt, transform);
    path.addArcToPoint(Point(c.x0, c.y0), Point(c.x1, c.y0), lb, transform);
    path.close();
    return path.path();
}

platform::Path HVPathsHelper::
    invertedRoundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const Rect& rect, float lt, float lb, float rt, float rb, const AffineTransform* transform)
{
    const Corners c = cornersOf(rect);
    // Half radii place the control points of the inward curves. With lt = 10 and the left top
    // corner at (0,50), the curve leaves (0,40), is steered by (5,40) and (10,45), and ends at
    // (10,50).
    const float lt2 = lt / 2.0f, lb2 = lb / 2.0f, rt2 = rt / 2.0f, rb2 = rb / 2.0f;
    platform::MutablePath path;
    path.moveTo(Point(c.x0, c.y0 + lb), transform);
    path.lineTo(Point(c.x0, c.y1 - lt), transform);
    path.cubicTo(Point(c.x0 + lt2, c.y1 - lt), Point(c.x0 + lt, c.y1 - lt2), Point(c.x0 + lt, c.y1), transform);
    path.lineTo(Point(c.x1 - rt, c.y1), transform);
    path.cubicTo(Point(c.x1 - rt, c.y1 - rt2), Point(c.x1 - rt2, c.y1 - rt), Point(c.x1, c.y1 - rt), transform);
    path.lineTo(Point(c.x1, c.y0 + rb), transform);
    path.cubicTo(Point(c.x1 - rb2, c.y0 + rb), Point(c.x1 - rb, c.y0 + rb2), Point(c.x1 - rb, c.y0), transform);
    path.lineTo(Point(c.x0 + lb, c.y0), transform);
    // Ends exactly on the starting point, so the close adds no visible edge.
    path.cubicTo(Point(c.x0 + lb, c.y0 + lb2), Point(c.x0 + lb2, c.y0 + lb), Point(c.x0, c.y0 + lb), transform);
    path.close();
    return path.path();
}

platform::Path HVPathsHelper::
    straightEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const Rect& rect, float lt, float lb, float rt, float rb, const AffineTransform* transform)
{
    const Corners c = cornersOf(rect);
    // Two points per corner, going up the left edge, along the top, down the right and back along
    // the bottom. A radius of 0 puts both points on the corner itself.
    const Point points[] = {
        {c.x0, c.y0 + lb}, {c.x0, c.y1 - lt}, {c.x0 + lt, c.y1}, {c.x1 - rt, c.y1},
        {c.x1, c.y1 - rt}, {c.x1, c.y0 + rb}, {c.x1 - rb, c.y0}, {c.x0 + lb, c.y0},
    };
    platform::MutablePath path;
    path.addLines(points, sizeof(points) / sizeof(points[0]), transform);
    path.close();
    return path.path();
}

platform::Path HVPathsHelper::
    straightInnerEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
        const Rect& rect, float lt, float lb, float rt, float rb, const AffineTransform* transform)
{
    const Corners c = cornersOf(rect);
    // Three points per corner, the middle one being the inner corner of the notch: lt = 10 at
    // corner (0,50) gives (0,40), (10,40), (10,50). The order matters, since the points are joined
    // as listed.
    const Point points[] = {
        {c.x0, c.y0 + lb},      {c.x0, c.y1 - lt},      {c.x0 + lt, c.y1 - lt}, {c.x0 + lt, c.y1},
        {c.x1 - rt, c.y1},      {c.x1 - rt, c.y1 - rt}, {c.x1, c.y1 - rt},      {c.x1, c.y0 + rb},
        {c.x1 - rb, c.y0 + rb}, {c.x1 - rb, c.y0},      {c.x0 + lb, c.y0},      {c.x0 + lb, c.y0 + lb},
    };
    platform::MutablePath path;
    // The count comes from the array, so it follows when points are added or removed.
    path.addLines(points, sizeof(points) / sizeof(points[0]), transform);
    path.close();
    return path.path();
}
