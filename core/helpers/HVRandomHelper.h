#pragma once

// The process-wide table of repeatable random sequences. A seed names one sequence; the first
// request for a seed fixes its length, range and kind, and from then on value i of that seed is
// the same for every caller, on every thread, in every run and on every machine (the values
// come from the frozen generator RepeatableRandom, never from the C library).
//
// Memory is bounded: the parameters of every seed are kept (a few bytes each, up to
// kMaximumSeeds, least recently used dropped first), the value tables only up to
// kValueBudgetBytes; a table that was dropped is rebuilt, identical, when it is read again.

#include "core/helpers/HVRandomHelperSequence.h"

#include <cstddef>
#include <cstdint>

class HVRandomHelper {
public:
    static constexpr std::size_t kValueBudgetBytes = std::size_t(64) << 20;
    static constexpr std::size_t kMaximumSeeds = 1000000;

    // Sets up the table (it is also set up on first use). The process-wide generator is seeded
    // once by itself and is not re-seeded here.
    static void initRandomHelper();
    // The product of two draws of the process-wide generator; never 0.
    static std::int64_t newRandomNumberSequenceSeed();
    // Seed 0 asks for a new seed. Returns the seed that names the sequence.
    static std::int64_t initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        std::int64_t seed, std::int64_t length, HVRandomRange range, bool onlyIntegerValues);

    // Value index modulo the length. A seed without a sequence reads 0 and logs
    // "Random Sequence not found!".
    static double randomFloatValueFromSeedAtIndex(std::int64_t seed, std::int64_t index);
    static std::int64_t randomIntegerValueFromSeedAtIndex(std::int64_t seed, std::int64_t index);
    // v(floor) + (v(ceil) - v(floor)) x fraction.
    static double interpolatedRandomFloatValueFromSeedAtIndex(std::int64_t seed, double index);

    // Whether the seed has a sequence; its parameters when it has (tests and diagnostics).
    static bool hasSequenceForSeed(std::int64_t seed);
    // Bytes of value tables held now.
    static std::size_t valueBytesInUse();
    // Forgets every sequence (tests only).
    static void resetForTesting();
};
