#include "core/ml/diffusion/MersenneTwister.h"

MersenneTwisterState MersenneTwisterState::seeded(std::uint32_t seed)
{
    MersenneTwisterState state;
    state.key[0] = seed;
    for (std::size_t i = 1; i < static_cast<std::size_t>(kWordCount); ++i) {
        const std::uint32_t previous = state.key[i - 1];
        state.key[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
    state.pos = kWordCount;
    return state;
}

void MersenneTwisterState::regenerate()
{
    // The transition for k = 0 ... 623 in place, in three runs so that no index wraps inside a
    // loop: k + 397 wraps from k = 227 on, k + 1 at the last word.
    constexpr std::size_t n = kWordCount;
    constexpr std::size_t m = 397;
    const auto twist = [](std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
        const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
        return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    };
    std::size_t k = 0;
    for (; k < n - m; ++k)
        key[k] = twist(key[k], key[k + 1], key[k + m]);
    for (; k < n - 1; ++k)
        key[k] = twist(key[k], key[k + 1], key[k + m - n]);
    key[n - 1] = twist(key[n - 1], key[0], key[m - 1]);
    pos = 0;
}
