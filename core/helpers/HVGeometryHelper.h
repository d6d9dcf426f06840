#pragma once

// Plane geometry shared by every layer: fitting and centring rectangles, point-list bounds
// and lengths, densifying point lists, segment intersections with circles and rectangles,
// ray angles, rotation of points, and (Transforms) the split of an affine transform into
// translation, scale, shear and rotation, its archived dictionary form and cache keys.

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

class HVGeometryHelper {
public:
    HVGeometryHelper() = delete;

    // --- Rectangles and sizes
    static platform::Rect scaleRectFactor(const platform::Rect& rect, double factor);
    static platform::Rect centerRectInRect(const platform::Rect& rect, const platform::Rect& inRect);
    // Enlarges as well as shrinks.
    static platform::Size proportionallyScaleSizeToFitInSize(platform::Size size, platform::Size limit);
    static platform::Rect scaledRectInBoundsSize(const platform::Rect& bounds, platform::Size size);
    // Never enlarges.
    static platform::Rect fittedRectInBoundsSize(const platform::Rect& bounds, platform::Size size);
    static platform::Rect rectFromPointToPoint(platform::Point p1, platform::Point p2);

    // --- Point lists
    // The zero rectangle for an empty list.
    static platform::Rect boundsOfPoints(const std::vector<platform::Point>& points);
    static double lengthOfOrderedCGPointValues(const std::vector<platform::Point>& points);
    static std::vector<platform::Point> insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance(
        const std::vector<platform::Point>& points, double minimumDistance);

    // --- Intersections, angles, rotation
    // Number of crossings of the segment with the circle (0, 1 or 2); the outputs may be null.
    static int intersectionsOfCircleAtPointWithRadiusWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
        platform::Point center, double radius, platform::Point from, platform::Point to,
        platform::Point* intersection1, platform::Point* intersection2);
    // Number of edge crossings found (a corner counts for both its edges); the first two are
    // stored in the outputs that are given.
    static int intersectionsOfRectWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
        const platform::Rect& rect, platform::Point from, platform::Point to,
        platform::Point* intersection1, platform::Point* intersection2);
    // Radians.
    static double angleOfRayXAndY(double x, double y);
    // Degrees in (-180, 180].
    static double angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(platform::Point p1, platform::Point p2,
                                                                  platform::Point p3);
    // A positive angle turns clockwise (y up).
    static platform::Point rotatePointWithCenterPointWithDegrees(platform::Point point, platform::Point center,
                                                                 double degrees);

    // --- Transforms
    // Fills whichever outputs are given. A singular transform gives non-finite scale and shear.
    static void decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(
        const platform::AffineTransform& transform, platform::Point* translation, platform::Size* scale,
        double* xShear, double* rotation);
    static platform::Point translationFromTransform(const platform::AffineTransform& transform);
    static platform::Size scaleFromTransform(const platform::AffineTransform& transform);
    static double rotationDegreesFromTransform(const platform::AffineTransform& transform);
    static double shearXFromTransform(const platform::AffineTransform& transform);
    // Keys "a", "b", "c", "d", "tx", "ty", each a 32-bit float number.
    static platform::ValueDictionary dictionaryFromCGAffineTransform(const platform::AffineTransform& transform);
    // A missing key reads as 0 (an empty dictionary gives the all-zero transform).
    static platform::AffineTransform CGAffineTransformFromDictionary(const platform::ValueDictionary& dictionary);
    // The six doubles as they lie in memory (48 bytes).
    static platform::ValueData cacheKeyFromCGAffineTransform(const platform::AffineTransform& transform);
};

// x' = x + shear * y.
platform::AffineTransform CGAffineTransformMakeXShear(double shear);
// The transform followed by an x shear.
platform::AffineTransform CGAffineTransformXShear(const platform::AffineTransform& transform, double shear);
// y' = shear * x + y.
platform::AffineTransform CGAffineTransformMakeYShear(double shear);
platform::AffineTransform CGAffineTransformYShear(const platform::AffineTransform& transform, double shear);
