#pragma once

// The frozen generator for repeatable sequences (stored seeds must give the same shapes on
// every machine and in every release): MINSTD, x' = 48271 * x mod (2^31 - 1). A state of 0
// (or any multiple of the modulus) is replaced by 123459876 before the step. Every result lies
// in 1 ... 2^31 - 2; callers that want a fraction divide by 2147483647.
//
// Never change the constants: documents and presets hold seeds.

#include <cstdint>

class RepeatableRandom {
public:
    static constexpr std::uint32_t kModulus = 2147483647u;
    static constexpr std::uint32_t kMultiplier = 48271u;
    static constexpr std::uint32_t kZeroStateReplacement = 123459876u;
    static constexpr double kDivisor = 2147483647.0;

    // One step on a caller-held state, which becomes the result (the re-entrant form).
    static std::int32_t nextWithState(std::uint32_t* state);

    explicit RepeatableRandom(std::uint32_t seed = 0) : m_state(seed) {}
    std::int32_t next() { return nextWithState(&m_state); }
    // next() / 2147483647: in (0, 1).
    double nextUnit() { return next() / kDivisor; }
    std::uint32_t state() const { return m_state; }
    void setState(std::uint32_t state) { m_state = state; }

private:
    std::uint32_t m_state;
};
