#pragma once

// One per canvas: passes the will/did reports of value and collection changes on to its
// delegates (the timeline manager), unless recording is switched off by the nesting counter.
// Main thread only.

#include "core/modelbase/MNObjectsChangeManagerDelegateProtocol.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class MNChangeManagerAwareObject;

class MNObjectsChangeManager : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsChangeManager> create();
    void init();

    // Retained, in order, without duplicates (equal objects count as the same delegate).
    void addDelegate(const std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>& delegate);
    // By identity.
    void removeDelegate(const std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>& delegate);
    const std::vector<std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>>& delegates() const
    {
        return m_delegates;
    }

    // Recording is on only while the counter is exactly 0.
    void disableRecordingChanges();
    void enableRecordingChanges();
    std::int64_t changeDisableCount() const { return m_changeDisableCount; }
    bool isRecordingChanges() const { return m_changeDisableCount == 0; }

    using ReportingObject = std::shared_ptr<MNChangeManagerAwareObject>;

    void objectWillChangeValueForKeyFromValue(const ReportingObject& object, std::string_view key,
                                              const platform::Value& oldValue);
    void objectDidChangeValueForKeyToValue(const ReportingObject& object, std::string_view key,
                                           const platform::Value& newValue);
    void objectWillAddObjectToCollectionWithKey(const ReportingObject& object, const platform::Value& element,
                                                std::string_view key);
    // Forwarded even while recording is off (the timeline ignores it either way).
    void objectDidAddObjectToCollectionWithKey(const ReportingObject& object, const platform::Value& element,
                                               std::string_view key);
    void objectWillRemoveObjectFromCollectionWithKey(const ReportingObject& object, const platform::Value& element,
                                                     std::string_view key);
    // Afterwards the element (when it is a change-reporting object) is told
    // objectHasBeenRemovedFromObject with `object`, whether or not recording is on.
    void objectDidRemoveObjectFromCollectionWithKey(const ReportingObject& object, const platform::Value& element,
                                                    std::string_view key);
    // Reported as one add per element only in the new list and one remove per element only in
    // the old list (by equality; adds in the new list's order, removes in the old's).
    void objectWillReplaceCollectionWithCollectionWithKey(const ReportingObject& object,
                                                          const platform::ValueArray& oldCollection,
                                                          const platform::ValueArray& newCollection,
                                                          std::string_view key);
    void objectDidReplaceCollectionWithCollectionWithKey(const ReportingObject& object,
                                                         const platform::ValueArray& oldCollection,
                                                         const platform::ValueArray& newCollection,
                                                         std::string_view key);

private:
    template <class F>
    void forEachDelegate(F&& call);

    std::vector<std::shared_ptr<MNObjectsChangeManagerDelegateProtocol>> m_delegates;
    std::int64_t m_changeDisableCount = 0;
};
