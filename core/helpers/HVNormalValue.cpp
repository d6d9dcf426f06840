#include "core/helpers/HVNormalValue.h"

#include <bit>
#include <cstdint>

void HVNormalValue::normalize()
{
    const float length2 = m_x * m_x + m_y * m_y + m_z * m_z;
    if (!(length2 > 0))
        return;
    const float half = 0.5f * length2;
    float r = std::bit_cast<float>(0x5f3759dfu - (std::bit_cast<std::uint32_t>(length2) >> 1));
    r = r * (1.5f - half * r * r);
    m_x *= r;
    m_y *= r;
    m_z *= r;
}
