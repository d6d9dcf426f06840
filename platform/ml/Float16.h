#pragma once

// IEEE 754 binary16, the element type of half-precision model inputs. Only storage and the two
// conversions: arithmetic happens in float.

#include <cstdint>

namespace platform::ml {

class Float16 {
public:
    Float16() = default;
    // Rounds to the nearest half, ties to even; overflow gives infinity, NaN stays NaN.
    explicit Float16(float value) : m_bits(bitsFromFloat(value)) {}

    // Exact.
    explicit operator float() const { return floatFromBits(m_bits); }

    std::uint16_t bits() const { return m_bits; }
    static Float16 fromBits(std::uint16_t bits)
    {
        Float16 half;
        half.m_bits = bits;
        return half;
    }

    // Bitwise equality (so +0 and -0 differ, and a NaN equals the same NaN): what comparing
    // stored tensors needs.
    friend bool operator==(Float16 a, Float16 b) { return a.m_bits == b.m_bits; }

    static std::uint16_t bitsFromFloat(float value);
    static float floatFromBits(std::uint16_t bits);

private:
    std::uint16_t m_bits = 0;
};

} // namespace platform::ml
