#pragma once

// The canvas's keyframe timeline. It records keyframes by listening to the change manager's
// will/did reports (an edit at a time above 0 stores the new value at that time and, the first
// time, the old value at 0), writes the interpolated values back when the current time moves,
// and plays the animation on a 0.01 s run-loop timer. Main thread only.

#include "core/modelbase/MNObjectsChangeManagerDelegateProtocol.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/model/MNObjectsTimelineProperty.h"
#include "platform/foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

class MNBaseObject;
class MNObjectsContainer;
class MNObjectsTimelineManager;
class MNTimelineAnimateableObject;
namespace platform {
class Timer;
}

// What the timeline panel hears. Every delegate gets all six messages.
class MNObjectsTimelineManagerDelegate {
public:
    virtual ~MNObjectsTimelineManagerDelegate() = default;
    virtual void timeLineManagerDidChangeCurrentTimeTo(MNObjectsTimelineManager& manager, float time) = 0;
    virtual void timeLineManagerDidChangeProperties(MNObjectsTimelineManager& manager,
                                                    const std::vector<std::shared_ptr<MNObjectsTimelineProperty>>& properties) = 0;
    virtual void timeLineManagerDidChangePropertyChanges(MNObjectsTimelineManager& manager,
                                                         const MNObjectsTimelineProperty::ChangeList& changes) = 0;
    virtual void timeLineManagerDidChangeTimeOfPropertyChanges(MNObjectsTimelineManager& manager,
                                                               const MNObjectsTimelineProperty::ChangeList& changes) = 0;
    virtual void timeLineManagerDidStartPlaying(MNObjectsTimelineManager& manager) = 0;
    virtual void timeLineManagerDidStopPlaying(MNObjectsTimelineManager& manager) = 0;
};

class MNObjectsTimelineManager : public platform::Object,
                                 public MNObjectsChangeManagerDelegateProtocol,
                                 public MNObjectsContainerDelegate {
public:
    using PropertyList = std::vector<std::shared_ptr<MNObjectsTimelineProperty>>;
    using ChangeList = MNObjectsTimelineProperty::ChangeList;
    // Seconds on any steady scale; playback measures the time between ticks with it.
    using Clock = std::function<double()>;
    // The playback interval: the single-precision 0.01 widened.
    static constexpr double kPlayTimerInterval = static_cast<double>(0.01f);

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNObjectsTimelineManager> create();

    // --- Wiring ---
    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    // Moves the manager from the old canvas's and change manager's delegates to the new one's.
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    void addDelegate(const std::shared_ptr<MNObjectsTimelineManagerDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNObjectsTimelineManagerDelegate>& delegate);
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // --- Time ---
    float currentTime() const { return m_currentTime; }
    // Negative times set 0; the time already shown does nothing.
    void setCurrentTime(float time);
    bool isCurrentlyChangingTime() const { return m_isCurrentlyChangingTime; }
    void reapplyChangesForCurrentTimeAndCallDelegates(bool callDelegates);
    // Every property writes its value for the time, with undo registration off.
    void applyChangesForTime(float time);
    float earliestPropertyChangeTime() const;
    float latestPropertyChangeTime() const;
    float changeSelectionThreshold() const { return m_changeSelectionThreshold; }
    void setChangeSelectionThreshold(float threshold) { m_changeSelectionThreshold = threshold; }

    // --- Properties (undoable) ---
    const PropertyList& properties() const { return m_properties; }
    void addProperty(const std::shared_ptr<MNObjectsTimelineProperty>& property);
    void removeProperty(const std::shared_ptr<MNObjectsTimelineProperty>& property);
    void setProperties(const PropertyList& properties);
    void flushAllProperties();
    std::shared_ptr<MNObjectsTimelineProperty>
    findPropertyForObjectAndPropertyName(const std::shared_ptr<MNTimelineAnimateableObject>& object,
                                         std::string_view name) const;
    std::shared_ptr<MNObjectsTimelineProperty>
    findOrCreatePropertyForObjectAndPropertyName(const std::shared_ptr<MNTimelineAnimateableObject>& object,
                                                 std::string_view name);
    bool automaticallyAddNewPropertiesForChangedObjects() const { return m_automaticallyAddNewPropertiesForChangedObjects; }
    void setAutomaticallyAddNewPropertiesForChangedObjects(bool yes);
    // One dictionary per group object: "object" and "properties".
    platform::ValueArray propertiesGroupedByObject() const;
    ChangeList allPropertyChanges() const;
    ChangeList allPropertyChangesForTimeWithThreshold(double time, double threshold) const;
    ChangeList allPropertyChangesWithDefaultThresholdForTime(double time) const;
    // The nearest keyframe time not among `excluded`, or -1 (distance 1000) without one.
    double nearestSnappingTimeIntervalForTimeExcludingChangesFoundSnappingTimeDistance(
        double time, const ChangeList& excluded, double* distance) const;
    // Drops properties whose object is gone or lies outside the canvas, and those holding
    // values a timeline may not hold (after reading a document).
    void dropPropertiesNotBelongingToObjectsContainer();

    // --- Delegate calls ---
    void callDelegatesForChangedProperties(const PropertyList& properties);
    void callDelegatesForChangedPropertyChanges(const ChangeList& changes);
    void callDelegatesForChangedTimeOfPropertyChanges(const ChangeList& changes);

    // --- Playback (MNObjectsTimelineManager_Playback.cpp) ---
    void play();
    void stop();
    bool isPlaying() const { return m_playTimer != nullptr; }
    void playTimerFired();
    void jumpToStart();
    void jumpToEnd();
    void stepForward();
    void stepBack();
    const std::shared_ptr<platform::Timer>& playTimer() const { return m_playTimer; }
    float playStopTime() const { return m_playStopTime; }
    bool isRecentlyAddedObject(const std::shared_ptr<MNTimelineAnimateableObject>& object) const;

    // --- Change-manager delegate (MNObjectsTimelineManager_Recording.cpp) ---
    void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        std::string_view key, const platform::Value& oldValue) override;
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        std::string_view key, const platform::Value& newValue) override;
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
        std::string_view) override
    {
    }
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) override;

    // --- Canvas delegate ---
    void objectsContainerDidAddObjects(MNObjectsContainer& container, const MNBaseObjectSet& objects) override;
    void objectsContainerDidRemoveObjects(MNObjectsContainer& container, const MNBaseObjectSet& objects) override;
    void objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer& container,
                                                         const MNBaseObjectList& objects) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    std::shared_ptr<MNObjectsTimelineManager> sharedManager()
    {
        return std::static_pointer_cast<MNObjectsTimelineManager>(shared_from_this());
    }
    std::shared_ptr<platform::UndoManager> undoManager() const;
    bool ignoresReports() const;
    template <class F>
    void forEachDelegate(F&& call)
    {
        const auto delegates = m_delegates; // a delegate may remove itself
        for (const auto& delegate : delegates)
            call(*delegate);
    }

    float m_currentTime = 0.0f;
    bool m_isCurrentlyChangingTime = false;
    std::vector<std::shared_ptr<MNObjectsTimelineManagerDelegate>> m_delegates;
    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    PropertyList m_properties;
    float m_changeSelectionThreshold = 0.25f;
    bool m_automaticallyAddNewPropertiesForChangedObjects = true;
    std::shared_ptr<platform::Timer> m_playTimer;
    std::optional<double> m_lastPlayTimerFireDate;
    float m_playStopTime = 0.0f;
    MNBaseObjectSet m_recentlyAddedObjectsToContainerWithoutTimeChange;
    Clock m_clock;
};
