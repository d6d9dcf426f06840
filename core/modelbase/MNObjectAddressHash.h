#pragma once

// The hash the flat object tables share: a multiplication by the golden ratio's fraction,
// whose top bits spread the addresses of heap blocks (all multiples of 16, often a fixed
// distance apart) evenly over a power-of-two table.

#include <cstdint>

inline constexpr std::uint64_t kObjectAddressHashMultiplier = 0x9E3779B97F4A7C15ull;

inline std::uint64_t objectAddressHash(const void* address)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)) * kObjectAddressHashMultiplier;
}
