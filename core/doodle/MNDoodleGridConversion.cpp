#include "core/doodle/MNDoodleGridConversion.h"

#include "core/doodle/MNDoodleControllerPathRun.h"
#include "core/helpers/HVPathsHelper.h"

#include <algorithm>
#include <cmath>

using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

namespace mndoodlegrid {

std::optional<Point> sanitizedPoint(Point point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return std::nullopt;
    const double limit = MNDoodleControllerPathRun::kMaximumCoordinate;
    return Point(std::clamp(point.x, -limit, limit), std::clamp(point.y, -limit, limit));
}

std::optional<Point> gridAlignedPoint(Point point)
{
    const std::optional<Point> p = sanitizedPoint(point);
    if (!p)
        return std::nullopt;
    // Far less than a cell even at the coordinate limit (a tenth of a cell there), far more than
    // the binary rounding of k / 10,000.
    auto raise = [](double v) { return v + (std::fabs(v) * 1e-14 + 1e-12); };
    return Point(raise(p->x), raise(p->y));
}

namespace {

void addGridAlignedPointsApplyFunc(void* info, const PathElement& element)
{
    auto* context = static_cast<Clipper2PathConversionContext*>(info);
    if (element.type != PathElementType::Move && element.type != PathElementType::Line) {
        addClipper2PathPointsApplyFunc(info, element);
        return;
    }
    const std::optional<Point> aligned = gridAlignedPoint(element.points[0]);
    if (!aligned) {
        // A dropped move still ends the polygon before it.
        if (element.type == PathElementType::Move)
            context->startNewPath = true;
        return;
    }
    PathElement copy = element;
    copy.points[0] = *aligned;
    addClipper2PathPointsApplyFunc(info, copy);
}

} // namespace

ClipperLib::Paths integerPolygonsFromFlattenedPath(const Path& path)
{
    ClipperLib::Paths polygons;
    Clipper2PathConversionContext context;
    context.paths = &polygons;
    context.startNewPath = true;
    path.apply(&context, addGridAlignedPointsApplyFunc);
    return polygons;
}

Path sanitizedFlattenedPath(const Path& path)
{
    bool hasCurves = false;
    path.forEachElement([&](const PathElement& element) {
        if (element.type == PathElementType::Quad || element.type == PathElementType::Cubic)
            hasCurves = true;
    });
    const Path flat = hasCurves ? HVPathsHelper::flattenedPathWithFlatness(path, static_cast<float>(platform::kDefaultFlatness))
                                : path;
    platform::MutablePath result;
    bool pendingMove = true;
    flat.forEachElement([&](const PathElement& element) {
        switch (element.type) {
        case PathElementType::Move:
        case PathElementType::Line: {
            const std::optional<Point> p = gridAlignedPoint(element.points[0]);
            if (!p) {
                if (element.type == PathElementType::Move)
                    pendingMove = true;
                return;
            }
            if (pendingMove || element.type == PathElementType::Move)
                result.moveTo(*p);
            else
                result.lineTo(*p);
            pendingMove = false;
            return;
        }
        case PathElementType::Close:
            result.close();
            pendingMove = true;
            return;
        default:
            return;
        }
    });
    return result.path();
}

} // namespace mndoodlegrid
