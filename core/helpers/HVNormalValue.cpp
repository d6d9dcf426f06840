/*
 * Registers the class when the program loads, makes shared instances and copies, and scales a
 * vector in place to roughly unit length.
 */
#include "core/helpers/HVNormalValue.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

#include <bit>
#include <cstdint>

const platform::ClassInfo& HVNormalValue::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<HVNormalValue>("HVNormalValue", HVVectorValue::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(HVNormalValue)

std::shared_ptr<HVNormalValue> HVNormalValue::create(float x, float y, float z)
{
    return std::make_shared<HVNormalValue>(x, y, z);
}

std::shared_ptr<platform::Object> HVNormalValue::copy() const
{
    return std::make_shared<HVNormalValue>(*this);
}

void HVNormalValue::normalize()
{
    const float length2 = m_x * m_x + m_y * m_y + m_z * m_z;
    // Written as a negated test so that a NaN length also leaves the components unchanged.
    if (!(length2 > 0))
        return;
    const float half = 0.5f * length2;
    float r = std::bit_cast<float>(0x5f3759dfu - (std::bit_cast<std::uint32_t>(length2) >> 1));
    // One Newton step sharpens the bit-level guess; the result stays approximate, so don't compare
    // the length with exactly 1.
    r = r * (1.5f - half * r * r);
    m_x *= r;
    m_y *= r;
    m_z *= r;
}
