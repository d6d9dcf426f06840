#pragma once

// Minimal form until the timeline work lands.
// One keyframe: a time and a boxed value.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class MNTimelinePropertyChange : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    const platform::Value& value() const { return m_value; }
    void setValue(const platform::Value& value) { m_value = value; }

private:
    float m_time = 0.0f;
    platform::Value m_value;
};
