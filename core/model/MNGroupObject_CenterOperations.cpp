// The centre about which a group turns and scales, the bound points of its members, and the
// refresh of its editors after members changed.

#include "core/model/MNGroupObject.h"

#include "core/helpers/HVGeometryHelper.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>
#include <numbers>

namespace {
platform::Point turnedAbout(platform::Point point, platform::Point center, double cosine, double sine)
{
    const double dx = point.x - center.x;
    const double dy = point.y - center.y;
    return platform::Point(center.x + dx * cosine - dy * sine, center.y + dx * sine + dy * cosine);
}
} // namespace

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

platform::Point MNGroupObject::pointToUseAsCenterForRotation() const
{
    const std::vector<platform::Point> points = allBoundsPointsOfSubObjects();
    if (points.empty()) {
        const platform::Rect rect = transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        return platform::Point(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    }
    // The centre of the members' box in the group's own (unrotated) frame, turned back onto
    // the canvas. Any pivot gives the same point; the first bound point is as good as any.
    const platform::Point pivot = points.front();
    const double radians = static_cast<double>(m_rotationForHandles) * std::numbers::pi / 180.0;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    std::vector<platform::Point> unrotated;
    unrotated.reserve(points.size());
    for (const auto& point : points)
        unrotated.push_back(turnedAbout(point, pivot, cosine, sine));
    const platform::Rect box = HVGeometryHelper::boundsOfPoints(unrotated);
    const platform::Point middle(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return turnedAbout(middle, pivot, cosine, -sine);
}

void MNGroupObject::delayedUpdatePropertiesForPropertyEditorDictionaryBecauseOfSubObjectsChange()
{
    // A burst of member changes (a drag moves every member at every step) gives one refresh.
    if (m_delayedUpdateForChangedSubObjectsTimer || !platform::isMainThread() || !undoManager())
        return;
    std::weak_ptr<MNGroupObject> weak = sharedGroup();
    m_delayedUpdateForChangedSubObjectsTimer =
        platform::RunLoop::main().scheduleTimer(0.1, false, [weak](platform::Timer&) {
            if (auto group = weak.lock())
                group->updateAllPropertiesForEditorDictionaries();
        });
}

void MNGroupObject::updateAllPropertiesForEditorDictionaries()
{
    willChangeValueForKey("scaleForProperties");
    willChangeValueForKey("rotationForProperties");
    willChangeValueForKey("positionForProperties");
    didChangeValueForKey("positionForProperties");
    didChangeValueForKey("rotationForProperties");
    didChangeValueForKey("scaleForProperties");
    if (m_delayedUpdateForChangedSubObjectsTimer) {
        m_delayedUpdateForChangedSubObjectsTimer->invalidate();
        m_delayedUpdateForChangedSubObjectsTimer.reset();
    }
}
