#pragma once

// Minimal form until the timeline work lands.
// The keyframes of one animated property of one object.

#include "core/model/MNTimelinePropertyChange.h"
#include "platform/foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class MNTimelineAnimateableObject;

class MNTimelineProperty : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::shared_ptr<MNTimelineAnimateableObject> object() const { return m_object.lock(); }
    void setObject(const std::shared_ptr<MNTimelineAnimateableObject>& object) { m_object = object; }
    const std::string& propertyName() const { return m_propertyName; }
    void setPropertyName(std::string name) { m_propertyName = std::move(name); }

    const std::vector<std::shared_ptr<MNTimelinePropertyChange>>& propertyChanges() const { return m_changes; }
    // The keyframe closest to `time` within `threshold`, else a new one at `time`.
    std::shared_ptr<MNTimelinePropertyChange> findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(
        float time, float threshold);

private:
    std::weak_ptr<MNTimelineAnimateableObject> m_object;
    std::string m_propertyName;
    std::vector<std::shared_ptr<MNTimelinePropertyChange>> m_changes;
};
