// A group has no transform of its own: every transformation reaches its sub-objects as one
// affine transform, and the group keeps only the rotation of its handle frame.

#include "core/model/MNGroupObject.h"

#include "platform/foundation/ChangeAnnouncement.h"

#include <cmath>
#include <numbers>

namespace {
// 1/360 times the degrees in single precision, then 2 pi in double precision.
double radiansFromDegreesInSinglePrecision(float degrees)
{
    // 90 degrees become 0.25 turns and then half pi.
    const float turns = (1.0f / 360.0f) * degrees;
    return static_cast<double>(turns) * 2.0 * std::numbers::pi;
}

// Moves the centre to the origin, applies the transform and moves back, so the centre itself stays
// fixed under turns and scales.
platform::AffineTransform aboutPoint(const platform::AffineTransform& transform, platform::Point center)
{
    return platform::transformConcat(
        platform::transformConcat(platform::transformMakeTranslation(-center.x, -center.y), transform),
        platform::transformMakeTranslation(center.x, center.y));
}
} // namespace

void MNGroupObject::moveByDelta(double dx, double dy)
{
    {
        platform::ChangeAnnouncement announce(this, "positionForProperties");
        sendToEverySubObject([&](MNBaseObject& sub) { sub.moveByDelta(dx, dy); });
    }
    markContentAsDirty();
}

// Turns the members and the handle frame together. The frame counts the other way, so handles at
// 30 and a delta of 20 end at 10. Changing only one of the two would make
// unrotatedRectOfSubObjectsWithCenter measure along the wrong axes.
void MNGroupObject::rotateByDelta(float degrees)
{
    if (std::isnan(degrees))
        return;
    {
        platform::ChangeAnnouncement announce(this, "rotationForProperties");
        // Taken before any member moves, so all of them turn about the same point.
        const platform::Point center = pointToUseAsCenterForRotation();
        const platform::AffineTransform transform =
            aboutPoint(platform::transformMakeRotation(radiansFromDegreesInSinglePrecision(degrees)), center);
        sendToEverySubObject([&](MNBaseObject& sub) { sub.transformUsingAffineTransform(transform); });
        setRotationForHandles(static_cast<double>(m_rotationForHandles) - degrees);
    }
    markContentAsDirty();
}

// The factors apply along the group's own axes, not the canvas axes. With the handles at 90, sx =
// 2 and sy = 1 double the extent along the canvas y axis.
void MNGroupObject::scaleByDeltaWithReferencePoint(double sx, double sy, platform::Point point)
{
    // The position is announced too, because scaling about a point other than the centre moves the
    // centre.
    willChangeValueForKey("positionForProperties");
    willChangeValueForKey("scaleForProperties");
    // Into the group's own frame, scaled there, and turned back.
    const double angle = radiansFromDegreesInSinglePrecision(m_rotationForHandles);
    platform::AffineTransform inFrame = platform::transformConcat(platform::transformMakeRotation(angle),
                                                                  platform::transformMakeScale(sx, sy));
    inFrame = platform::transformConcat(inFrame, platform::transformMakeRotation(-angle));
    const platform::AffineTransform transform = aboutPoint(inFrame, point);
    sendToEverySubObject([&](MNBaseObject& sub) { sub.transformUsingAffineTransform(transform); });
    didChangeValueForKey("scaleForProperties");
    didChangeValueForKey("positionForProperties");
    markContentAsDirty();
}

// Keeps the corner with the smallest x and y of the mask rect in place.
void MNGroupObject::scaleByDelta(double sx, double sy)
{
    const platform::Rect rect = transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    scaleByDeltaWithReferencePoint(sx, sy, platform::Point(platform::rectMinX(rect), platform::rectMinY(rect)));
}

// Leaves the handle rotation alone, even if the transform contains a turn. A nested group
// therefore keeps its own angle when an enclosing group turns, and that turn is recorded in the
// enclosing group's handles.
void MNGroupObject::transformUsingAffineTransform(const platform::AffineTransform& transform)
{
    sendToEverySubObject([&](MNBaseObject& sub) { sub.transformUsingAffineTransform(transform); });
    markContentAsDirty();
}

platform::AffineTransform MNGroupObject::maskTransformToAlignFiltersToObject() const
{
    // Negated for the clockwise count of the handles.
    const double angle = -cummulativeRotationForHandlesFromSelfAndAllEnclosingGroupObjects() * std::numbers::pi / 180.0;
    return aboutPoint(platform::transformMakeRotation(angle), pointToUseAsCenterForRotation());
}
