#pragma once

// A direction vector (light directions, interpolated directions of the timeline).

#include "core/helpers/HVVectorValue.h"

class HVNormalValue : public HVVectorValue {
public:
    using HVVectorValue::HVVectorValue;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static HVNormalValue vectorWithXYZ(float x, float y, float z) { return HVNormalValue(x, y, z); }
    static std::shared_ptr<HVNormalValue> create(float x, float y, float z);

    std::shared_ptr<platform::Object> copy() const override;

    // Divides by the length, taken with a fast reciprocal square root refined by one Newton
    // step. The zero vector stays zero.
    void normalize();
};
