/*
 * Steps the sequence in 64-bit arithmetic, because the product, though below 2^47, would overflow
 * 32 bits.
 */
#include "core/helpers/RepeatableRandom.h"

std::int32_t RepeatableRandom::nextWithState(std::uint32_t* state)
{
    std::uint64_t x = *state % kModulus;
    if (x == 0)
        x = kZeroStateReplacement;
    x = (x * kMultiplier) % kModulus;
    *state = static_cast<std::uint32_t>(x);
    return static_cast<std::int32_t>(x);
}
