#pragma once

// One repeatable sequence: `length` values of one kind (integers or doubles) in a range, filled
// from the frozen generator (RepeatableRandom) starting at the seed's low 32 bits. Immutable
// once made, so any thread may read it.

#include <cstdint>
#include <vector>

struct HVRandomRange {
    std::uint64_t location = 0;
    std::uint64_t length = 0;
};

class HVRandomHelperSequence {
public:
    // Longest sequence kept; longer requests are shortened to it (values repeat modulo the length).
    static constexpr std::int64_t kMaximumLength = std::int64_t(1) << 22;

    // A length below 1 is taken as 1.
    HVRandomHelperSequence(std::int64_t seed, std::int64_t length, HVRandomRange range, bool onlyIntegers);

    bool onlyIntegers() const { return m_onlyIntegers; }
    std::int64_t seed() const { return m_seed; }
    std::int64_t length() const { return m_length; }
    HVRandomRange range() const { return m_range; }

    // The slot (index modulo length; negative indexes count from the end) read as the kind it
    // was written in, converted to the asked kind.
    std::int64_t integerValueAtIndex(std::int64_t index) const;
    double floatValueAtIndex(std::int64_t index) const;

    std::size_t byteSize() const { return m_slots.size() * sizeof(Slot); }

private:
    union Slot {
        std::int64_t integer;
        double real;
    };
    std::size_t slotIndex(std::int64_t index) const;

    bool m_onlyIntegers;
    std::int64_t m_seed;
    std::int64_t m_length;
    HVRandomRange m_range;
    std::vector<Slot> m_slots;
};
