// Keyframes from edits. The will-report opens an undo group and, for a property edited for
// the first time at a time above 0, keeps the old value at time 0; the did-report stores the
// new value at the current time and closes the group, so one edit is one undo step.

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "platform/foundation/UndoManager.h"

namespace {
constexpr std::string_view kUndoContextLabel = "Timeline Manager";
}

// True while a report must not be recorded. Values that applyChangesForTime writes during a time
// change would otherwise come back as edits and become keyframes, and undo and redo already
// restore keyframes through their own registered steps. Both the will-report and the did-report
// ask this first, which keeps their undo groups paired.
bool MNObjectsTimelineManager::ignoresReports() const
{
    if (m_isCurrentlyChangingTime)
        return true;
    auto undo = undoManager();
    return undo && (undo->isUndoing() || undo->isRedoing());
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(
    const std::shared_ptr<MNChangeManagerAwareObject>& reporter, MNObjectsChangeManager&, std::string_view key,
    const platform::Value& oldValue)
{
    if (ignoresReports())
        return;
    // Opened before the early returns below, because the did-report closes the group even for a
    // reporter that cannot be animated.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kUndoContextLabel);
    // At time 0 the did-report's own keyframe already lands at the start.
    if (m_currentTime == 0.0f)
        return;
    auto object = std::dynamic_pointer_cast<MNTimelineAnimateableObject>(reporter);
    if (!object)
        return;
    auto property = findPropertyForObjectAndPropertyName(object, key);
    if (!property && m_automaticallyAddNewPropertiesForChangedObjects)
        property = findOrCreatePropertyForObjectAndPropertyName(object, key);
    // A part of a larger object is judged by its owner. A recently added object gets no start
    // keyframe, so the single one from the did-report gives its value at all times.
    auto owner = object->superObjectForAnimation();
    if (isRecentlyAddedObject(owner ? owner : object))
        return;
    if (!property || !property->changes().empty())
        return;
    // A threshold of 0 matches nothing, so this creates a keyframe. Changing 1 to 0 at time 2
    // leaves 1 at time 0 and 0 at time 2.
    auto start = property->findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(0.0f, 0.0f);
    start->setValue(oldValue);
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerDidChangeValueForKeyToValue(
    const std::shared_ptr<MNChangeManagerAwareObject>& reporter, MNObjectsChangeManager&, std::string_view key,
    const platform::Value& newValue)
{
    if (ignoresReports())
        return;
    if (auto object = std::dynamic_pointer_cast<MNTimelineAnimateableObject>(reporter)) {
        auto property = findPropertyForObjectAndPropertyName(object, key);
        if (!property && m_automaticallyAddNewPropertiesForChangedObjects)
            property = findOrCreatePropertyForObjectAndPropertyName(object, key);
        if (property) {
            // With a threshold of 0.25, an edit at 2.125 takes over a keyframe at 2.0, and setTime
            // then moves it to 2.125.
            auto change = property->findOrCreateTimelinePropertyChangeForTimeWithDefaultThreshold(m_currentTime);
            change->setValue(newValue);
            change->setTime(m_currentTime);
        }
    }
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kUndoContextLabel);
}

void MNObjectsTimelineManager::objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
    const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value& element,
    std::string_view)
{
    auto removed = element.asObject();
    if (!removed)
        return;
    // The index advances only when nothing is removed, as the next entry is expected to slide into
    // the freed slot.
    for (std::size_t i = 0; i < m_properties.size();) {
        if (std::static_pointer_cast<platform::Object>(m_properties[i]->object()) == removed)
            removeProperty(m_properties[i]);
        else
            ++i;
    }
}
