/*
 * Finds a property's keyframe by time, adding one when none is near enough, and registers the
 * class with the platform.
 */
#include "core/model/MNTimelineProperty.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>

const platform::ClassInfo& MNTimelineProperty::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNTimelineProperty>("MNTimelineProperty", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTimelineProperty)

std::shared_ptr<MNTimelinePropertyChange>
MNTimelineProperty::findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(float time, float threshold)
{
    std::shared_ptr<MNTimelinePropertyChange> closest;
    float closestDistance = 0.0f;
    for (const auto& change : m_changes) {
        const float distance = std::fabs(change->time() - time);
        // The threshold is inclusive and a tie keeps the earlier entry: with keyframes at 1.0 and
        // 2.0, time 1.5 and threshold 0.5 answer the one at 1.0.
        if (distance <= threshold && (!closest || distance < closestDistance)) {
            closest = change;
            closestDistance = distance;
        }
    }
    if (closest)
        return closest;
    auto change = std::make_shared<MNTimelinePropertyChange>();
    change->setTime(time);
    // Appending leaves the list in order of creation, not of time.
    m_changes.push_back(change);
    return change;
}
