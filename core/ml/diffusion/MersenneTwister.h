#pragma once

// The MT19937 word stage shared by the NumPy- and Torch-compatible random sources: 624 state
// words, the position of the next word, and the cached second value of the last normal pair.

#include <array>
#include <cstdint>
#include <optional>

struct MersenneTwisterState {
    static constexpr std::int64_t kWordCount = 624;

    std::array<std::uint32_t, kWordCount> key {};
    // The next word to hand out; kWordCount means the words are regenerated first.
    std::int64_t pos = kWordCount;
    std::optional<double> nextGauss;

    // The state of a seed (the standard MT19937 initialisation); its first word comes from a
    // freshly regenerated state.
    static MersenneTwisterState seeded(std::uint32_t seed);

    // The next tempered word.
    std::uint32_t nextWord()
    {
        if (pos >= kWordCount)
            regenerate();
        std::uint32_t y = key[static_cast<std::size_t>(pos++)];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    void regenerate();
};
