// Contour windows and point arrays of the outline decorations.

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Filter = MNBaseOuterPathDecorationPathGeneratorFilter;
using platform::Point;

// Lists the window from its forward end through the start point to its backward end. A positive
// adjust moves its middle backwards: length 10 and adjust 2 travel 8 forward and 12 backward, and
// a maximumTravel of 9 cuts the latter to 9.
std::shared_ptr<StructArray> Filter::
    transformedPointsForContourWithStartingPointIndexInRunWithLengthInBothDirectionsAndLengthMidPointAdjustForPointIndex(
        std::int64_t index, const Run& run, double length, double adjust, double maximumTravel)
{
    auto result = StructArray::create(sizeof(Point), 16);
    // The negated tests also catch NaN; the caller then gets an empty array, not null.
    if (!(length > 0) || !std::isfinite(length) || !(maximumTravel > 0))
        return result;
    // A walk round a closed contour wraps: however wide a shape asks to be, it never goes round
    // more than once.
    const double forwardLength = std::min(length - adjust, maximumTravel);
    const double backwardLength = std::min(length + adjust, maximumTravel);
    const auto forward = run.contourPathFromPointAtIndexLengthToTravel(index, forwardLength);
    const auto backward = run.contourPathFromPointAtIndexLengthToTravel(index, -backwardLength);
    const std::int64_t forwardCount = forward ? forward->count() : 0;
    const std::int64_t backwardCount = backward ? backward->count() : 0;
    result->setPreallocCount(forwardCount + backwardCount);
    for (std::int64_t i = forwardCount - 1; i >= 0; --i)
        result->addItem(forward->itemsAs<Point>() + i);
    // Starts at 1 because the start point already came in with the forward walk: three points each
    // way give f2, f1, f0, b1, b2.
    for (std::int64_t i = 1; i < backwardCount; ++i)
        result->addItem(backward->itemsAs<Point>() + i);
    return result;
}

// The walk has to fill pass.runLength first; while it is 0 the window comes back empty.
std::shared_ptr<StructArray> Filter::windowAround(std::int64_t index, const Run& run, double halfLength,
                                                  const DecorationPass& pass)
{
    return transformedPointsForContourWithStartingPointIndexInRunWithLengthInBothDirectionsAndLengthMidPointAdjustForPointIndex(
        index, run, halfLength, 0.0, pass.runLength);
}

// Sums the turns and cuts at the corner where the sum reaches the limit, corner included: turns of
// 45 and 50 with a limit of 90 keep the first three points. Below the limit the same array is
// returned, so changing the result in place changes the input too.
std::shared_ptr<StructArray> Filter::cutOfPointsInStructArrayIfAngleChangesMoreThan(
    const std::shared_ptr<StructArray>& points, double degrees)
{
    if (!points || points->count() == 0)
        return points;
    const Point* p = points->itemsAs<Point>();
    const std::int64_t count = points->count();
    double turned = 0;
    for (std::int64_t i = 1; i + 1 < count; ++i) {
        turned += HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(p[i - 1], p[i], p[i + 1]);
        if (std::fabs(turned) >= degrees) {
            auto cut = StructArray::create(sizeof(Point), i + 1);
            cut->setItemsWithCountAndPreallocCount(p, i + 1, i + 1);
            return cut;
        }
    }
    return points;
}

void Filter::transformPointsInStructArrayByFactor(StructArray& points, double factor)
{
    Point* p = points.itemsAs<Point>();
    for (std::int64_t i = 0; i < points.count(); ++i)
        p[i] = Point(p[i].x * factor, p[i].y * factor);
}

// Positive degrees turn (1, 0) towards negative y: 90 gives (0, -1), within rounding.
Point Filter::rotatedVector(Point v, double degrees)
{
    if (degrees == 0)
        return v;
    const double theta = -degrees * std::numbers::pi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return Point(v.x * c - v.y * s, v.x * s + v.y * c);
}
