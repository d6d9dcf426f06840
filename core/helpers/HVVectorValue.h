#pragma once

// A three-component vector of 32-bit floats (archived as floats under "x", "y", "z").

class HVVectorValue {
public:
    HVVectorValue() = default;
    HVVectorValue(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}
    virtual ~HVVectorValue() = default;

    static HVVectorValue vectorWithXYZ(float x, float y, float z) { return HVVectorValue(x, y, z); }
    static bool supportsSecureCoding() { return true; }

    float x() const { return m_x; }
    float y() const { return m_y; }
    float z() const { return m_z; }
    void setX(float x) { m_x = x; }
    void setY(float y) { m_y = y; }
    void setZ(float z) { m_z = z; }

protected:
    float m_x = 0;
    float m_y = 0;
    float m_z = 0;
};
