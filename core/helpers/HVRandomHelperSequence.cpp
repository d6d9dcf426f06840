/*
 * Fills a fixed table of pseudo-random values in the constructor and afterwards only reads it. The
 * kind chosen at construction decides which union member every slot holds, so both readers check
 * it first and convert when the other kind is asked for.
 */
#include "core/helpers/HVRandomHelperSequence.h"

#include "core/helpers/RepeatableRandom.h"

#include <algorithm>

HVRandomHelperSequence::HVRandomHelperSequence(std::int64_t seed, std::int64_t length, HVRandomRange range,
                                               bool onlyIntegers)
    : m_onlyIntegers(onlyIntegers)
    , m_seed(seed)
    , m_length(std::clamp<std::int64_t>(length, 1, kMaximumLength))
    , m_range(range)
    , m_slots(static_cast<std::size_t>(m_length))
{
    // Seeds that agree in their low 32 bits, such as 1 and 2^32 + 1, start from the same state.
    std::uint32_t state = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed) & 0xffffffffu);
    // 1 / 2147483647: a draw of 2^31 - 1 would reach the end of the range.
    const double factor = static_cast<double>(range.length) * 4.656612875245797e-10;
    for (Slot& slot : m_slots) {
        const auto draw = static_cast<std::uint64_t>(RepeatableRandom::nextWithState(&state));
        if (onlyIntegers) {
            // An empty range has only its start to give.
            const std::uint64_t offset = range.length == 0 ? 0 : draw % range.length;
            // With location 10 and length 5, a draw of 13 gives 10 + 3 = 13; the end, 15, is not
            // reached.
            slot.integer = static_cast<std::int64_t>(range.location + offset);
        } else {
            slot.real = static_cast<double>(range.location) + static_cast<double>(draw) * factor;
        }
    }
}

std::size_t HVRandomHelperSequence::slotIndex(std::int64_t index) const
{
    // The remainder takes the sign of index: for length 5, index -1 gives -1 and then slot 4.
    std::int64_t slot = index % m_length;
    if (slot < 0)
        slot += m_length;
    return static_cast<std::size_t>(slot);
}

std::int64_t HVRandomHelperSequence::integerValueAtIndex(std::int64_t index) const
{
    const Slot& slot = m_slots[slotIndex(index)];
    if (m_onlyIntegers)
        return slot.integer;
    const double value = slot.real;
    if (!(value == value))
        return 0;
    // Clamped first, as casting a double outside the integer's range is undefined; the fraction is
    // cut off.
    return static_cast<std::int64_t>(std::clamp(value, -9.2e18, 9.2e18));
}

double HVRandomHelperSequence::floatValueAtIndex(std::int64_t index) const
{
    const Slot& slot = m_slots[slotIndex(index)];
    return m_onlyIntegers ? static_cast<double>(slot.integer) : slot.real;
}
