// The centre about which a group turns and scales, the bound points of its members, and the
// refresh of its editors after members changed.

#include "core/model/MNGroupObject.h"

#include "core/helpers/HVGeometryHelper.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>
#include <limits>
#include <numbers>

// Gathers the points from which the centre is worked out. Nested groups are skipped because the
// recursive list carries their members itself, and members that offer no points are left out.
std::vector<platform::Point> MNGroupObject::allBoundsPointsOfSubObjects() const
{
    std::vector<platform::Point> points;
    for (const auto& object : collectAllSubObjectsRecursively()) {
        if (dynamic_cast<const MNGroupObject*>(object.get()))
            continue;
        if (auto own = object->boundingPointsToUseForGroupScaling())
            points.insert(points.end(), own->begin(), own->end());
    }
    return points;
}

// Ranks points by perpendicular distance to the infinite line through origin and destination,
// given in the group's unturned axes. That line is turned to the group's angle while the points
// stay in canvas coordinates. Each out pointer may be null.
void MNGroupObject::findNearestPointAndFarestPointAndDirectionInPointsToUnrotatedRayWithOriginAndUnrotatedRayDestination(
    platform::Point* nearest, platform::Point* farthest, platform::Point* direction,
    const std::vector<platform::Point>& points, platform::Point origin, platform::Point destination) const
{
    if (m_rotationForHandles != 0) {
        const double radians = -static_cast<double>(m_rotationForHandles) * std::numbers::pi / 180.0;
        const double cosine = std::cos(radians);
        const double sine = std::sin(radians);
        auto turn = [cosine, sine](platform::Point p) {
            return platform::Point(p.x * cosine - p.y * sine, p.x * sine + p.y * cosine);
        };
        origin = turn(origin);
        destination = turn(destination);
    }
    const platform::Point along(destination.x - origin.x, destination.y - origin.y);
    if (direction)
        *direction = along;

    platform::Point closest;
    platform::Point farthestPoint;
    float smallest = std::numeric_limits<float>::max();
    float largest = std::numeric_limits<float>::min();
    const float length = std::sqrt(static_cast<float>(along.x * along.x + along.y * along.y));
    for (const platform::Point& point : points) {
        // The cross product divided by the length of the line's direction is the distance. Its
        // sign is dropped, so near and far match the order along an axis only while all points lie
        // on one side of the line.
        const double cross = (point.x - origin.x) * along.y - (point.y - origin.y) * along.x;
        // A line of zero length gives every point an infinite distance, which avoids dividing by
        // zero.
        const float distance = length > 0 ? static_cast<float>(std::fabs(cross)) / length
                                          : std::numeric_limits<float>::infinity();
        if (distance < smallest) {
            smallest = distance;
            closest = point;
        }
        if (distance > largest) {
            largest = distance;
            farthestPoint = point;
        }
    }
    if (nearest)
        *nearest = closest;
    if (farthest)
        *farthest = farthestPoint;
}

// Finds the middle of the turned bounding frame. Each middle point is right only along its own
// axis, so the two are joined by crossing lines. Unturned, with points (0,0), (10,4) and (4,20),
// middleX is (5,2) and middleY is (2,10); t becomes 8 and the result is (5,10).
platform::Point MNGroupObject::pointToUseAsCenterForRotation() const
{
    const std::vector<platform::Point> points = allBoundsPointsOfSubObjects();
    platform::Point nearX, farX, directionX, nearY, farY, directionY;
    // Reference lines far to the left and far below: the extremes along the group's own x and y.
    findNearestPointAndFarestPointAndDirectionInPointsToUnrotatedRayWithOriginAndUnrotatedRayDestination(
        &nearX, &farX, &directionX, points, platform::Point(-10000, 0), platform::Point(-10000, 1));
    findNearestPointAndFarestPointAndDirectionInPointsToUnrotatedRayWithOriginAndUnrotatedRayDestination(
        &nearY, &farY, &directionY, points, platform::Point(0, -10000), platform::Point(1, -10000));
    const platform::Point middleX((nearX.x + farX.x) / 2, (nearX.y + farX.y) / 2);
    const platform::Point middleY((nearY.x + farY.x) / 2, (nearY.y + farY.y) / 2);
    // The line through middleX along directionX crosses the one through middleY along directionY.
    const double denominator = directionX.x * directionY.y - directionX.y * directionY.x;
    // The directions are perpendicular and turned by the same angle, so the denominator stays near
    // -1; this check only guards the division.
    if (denominator == 0)
        return platform::Point(0, 0);
    const double t = ((middleY.x - middleX.x) * directionY.y - (middleY.y - middleX.y) * directionY.x) / denominator;
    return platform::Point(middleX.x + t * directionX.x, middleX.y + t * directionX.y);
}

// A non-null timer means a refresh is pending. Later changes neither add one nor postpone it, so a
// long drag still refreshes along the way.
void MNGroupObject::delayedUpdatePropertiesForPropertyEditorDictionaryBecauseOfSubObjectsChange()
{
    // A burst of member changes (a drag moves every member at every step) gives one refresh.
    if (m_delayedUpdateForChangedSubObjectsTimer || !platform::isMainThread() || !undoManager())
        return;
    // The timer holds the group weakly, so a pending refresh does not keep a removed group alive.
    std::weak_ptr<MNGroupObject> weak = sharedGroup();
    m_delayedUpdateForChangedSubObjectsTimer =
        platform::RunLoop::main().scheduleTimer(0.1, false, [weak](platform::Timer&) {
            if (auto group = weak.lock())
                group->updateAllPropertiesForEditorDictionaries();
        });
}

// No value is changed between the calls; the nested pairs only make observers read the three
// properties again.
void MNGroupObject::updateAllPropertiesForEditorDictionaries()
{
    willChangeValueForKey("scaleForProperties");
    willChangeValueForKey("rotationForProperties");
    willChangeValueForKey("positionForProperties");
    didChangeValueForKey("positionForProperties");
    didChangeValueForKey("rotationForProperties");
    didChangeValueForKey("scaleForProperties");
    // A direct call also cancels the pending refresh, which it has just made needless. Clearing
    // the member lets the next change schedule a new one.
    if (m_delayedUpdateForChangedSubObjectsTimer) {
        m_delayedUpdateForChangedSubObjectsTimer->invalidate();
        m_delayedUpdateForChangedSubObjectsTimer.reset();
    }
}
