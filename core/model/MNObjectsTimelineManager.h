#pragma once

// Minimal form until the timeline work lands.
// The canvas's timeline: the current time, the recorded properties, and the change
// manager's delegate (the reports are counted, not yet turned into keyframes).

#include "core/model/MNObjectsChangeManagerDelegateProtocol.h"
#include "core/model/MNTimelineProperty.h"
#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MNObjectsContainer;
class MNTimelineAnimateableObject;

class MNObjectsTimelineManager : public platform::Object, public MNObjectsChangeManagerDelegateProtocol {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNObjectsTimelineManager> create();

    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_objectsContainer = container; }

    float currentTime() const { return m_currentTime; }
    void setCurrentTime(float time) { m_currentTime = time; }

    const std::vector<std::shared_ptr<MNTimelineProperty>>& properties() const { return m_properties; }
    std::shared_ptr<MNTimelineProperty> findPropertyForObjectAndPropertyName(
        const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name) const;
    std::shared_ptr<MNTimelineProperty> findOrCreatePropertyForObjectAndPropertyName(
        const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name);

    // Reports seen, in order ("will enabled", "did add filters", ...), for inspection.
    const std::vector<std::string>& receivedReports() const { return m_receivedReports; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        std::string_view key, const platform::Value& oldValue) override;
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) override;
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) override;
    void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        std::string_view key, const platform::Value& newValue) override;
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) override;
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) override;

private:
    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    float m_currentTime = 0.0f;
    std::vector<std::shared_ptr<MNTimelineProperty>> m_properties;
    std::vector<std::string> m_receivedReports;
};
