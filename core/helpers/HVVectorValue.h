#pragma once

// A three-component vector of 32-bit floats, archived as floats under "x", "y", "z" (absent
// keys read as 0). A value: copies are independent.

#include "platform/foundation/Object.h"

#include <memory>

class HVVectorValue : public platform::Object {
public:
    HVVectorValue() = default;
    HVVectorValue(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static HVVectorValue vectorWithXYZ(float x, float y, float z) { return HVVectorValue(x, y, z); }
    // A shared vector, for values and archives.
    static std::shared_ptr<HVVectorValue> create(float x, float y, float z);
    static bool supportsSecureCoding() { return true; }

    float x() const { return m_x; }
    float y() const { return m_y; }
    float z() const { return m_z; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void setZ(float z) { m_z = z; }

    std::shared_ptr<platform::Object> copy() const override;
    bool isEqual(const platform::Object& other) const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
};
