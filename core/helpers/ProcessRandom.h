#pragma once

// The process-wide random source: magic numbers, new seeds, random picks and random hues draw
// from it, so none of them is repeatable. One generator behind a mutex, seeded once on first
// use from the clock. Ordinary code never re-seeds it (a re-seed from the clock would make two
// users in the same millisecond share a sequence); `seed` exists for start-up and tests.

#include <cstdint>

class ProcessRandom {
public:
    static constexpr std::int32_t kMaximum = 2147483647;

    // 0 ... kMaximum, both included.
    static std::int32_t next();
    // A new 64-bit magic number (0 ... 2^62), drawn again while it equals `previous`, at most ten
    // values in all. Drawn without a lock from a generator of the calling thread, seeded from this
    // source on the thread's first draw: `seed` does not make magic numbers repeat.
    static std::int64_t newMagicNumber(std::int64_t previous);

    static void seed(std::uint64_t value);
};
