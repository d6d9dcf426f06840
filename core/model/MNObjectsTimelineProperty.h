#pragma once

// One animated property: an object, a key-value-coding key, and its keyframes (kept in
// insertion order; time order on request). Its value at any time comes from the keyframes
// around that time.

#include "core/model/MNObjectsTimelinePropertyChange.h"
#include "platform/foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNObjectsTimelineManager;
class MNTimelineAnimateableObject;

class MNObjectsTimelineProperty : public platform::Object {
public:
    using ChangeList = std::vector<std::shared_ptr<MNObjectsTimelinePropertyChange>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNObjectsTimelineProperty>
    create(const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name,
           const std::shared_ptr<MNObjectsTimelineManager>& manager);
    void initWithObjectAndPropertyNameAndTimelinePropertyManager(
        const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name,
        const std::shared_ptr<MNObjectsTimelineManager>& manager);

    const std::shared_ptr<MNTimelineAnimateableObject>& object() const { return m_object; }
    void setObject(const std::shared_ptr<MNTimelineAnimateableObject>& object) { m_object = object; }
    const std::string& propertyName() const { return m_propertyName; }
    std::shared_ptr<MNObjectsTimelineManager> timelineManager() const { return m_timelineManager.lock(); }
    void setTimelineManager(const std::shared_ptr<MNObjectsTimelineManager>& manager) { m_timelineManager = manager; }

    const ChangeList& changes() const { return m_changes; }
    ChangeList sortedChanges() const;
    // Undoable; each announces the changed keyframes to the manager.
    void setChanges(const ChangeList& changes);
    void addChange(const std::shared_ptr<MNObjectsTimelinePropertyChange>& change);
    void removeChange(const std::shared_ptr<MNObjectsTimelinePropertyChange>& change);

    // Keyframes with time - threshold < keyframe time < time + threshold, in stored order.
    ChangeList findTimelinePropertyChangesForTimeWithTimeThreshold(float time, float threshold) const;
    // The nearest of those; the first stored wins a tie.
    std::shared_ptr<MNObjectsTimelinePropertyChange> findClosestTimelinePropertyChangeForTimeWithThreshold(
        float time, float threshold) const;
    std::shared_ptr<MNObjectsTimelinePropertyChange>
    findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(float time, float threshold);
    ChangeList findTimelinePropertyChangesForTimeWithDefaultThreshold(float time) const;
    std::shared_ptr<MNObjectsTimelinePropertyChange> findClosestTimelinePropertyChangeForTimeWithDefaultThreshold(
        float time) const;
    std::shared_ptr<MNObjectsTimelinePropertyChange> findOrCreateTimelinePropertyChangeForTimeWithDefaultThreshold(
        float time);

    // -1 without keyframes.
    float earliestPropertyChangeTime() const;
    float latestPropertyChangeTime() const;

    // Null when the keyframes give no value for the time (the object keeps its own).
    platform::Value valueForTime(float time) const;
    void applyChangesForTime(float time);

    // Drops keyframes whose value a timeline may not hold (after reading a document).
    void dropKeyframesWithForeignValues();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    std::shared_ptr<platform::UndoManager> undoManager() const;
    void announce(const ChangeList& changes);

    std::weak_ptr<MNObjectsTimelineManager> m_timelineManager;
    std::shared_ptr<MNTimelineAnimateableObject> m_object;
    std::string m_propertyName;
    ChangeList m_changes;
};
