#pragma once

// Gradient noise in one, two and three dimensions on tables of 1024 entries shuffled from a
// seed with the frozen generator (RepeatableRandom), so the same seed gives the same noise on
// every machine. The tables are built once, on the first evaluation, safely from any number of
// threads; afterwards evaluation only reads them.

#include <array>
#include <cstdint>
#include <mutex>

class Perlin {
public:
    static constexpr int kTableSize = 1024;
    static constexpr int kMaximumOctaves = 64;

    Perlin(std::int32_t octaves, float frequency, float amplitude, std::uint32_t seed);
    Perlin(const Perlin&) = delete;
    Perlin& operator=(const Perlin&) = delete;

    // Builds the tables (the noise calls do this themselves on first use).
    void init();

    float noise1(float x);
    float noise2(const float vec[2]);
    float noise3(const float vec[3]);
    static void normalize2(float v[2]);
    static void normalize3(float v[3]);

    // Sum of `octaves` layers of noise2: the point is scaled by the frequency first, then
    // doubled per octave while the weight (starting at the amplitude) halves. The point is left
    // scaled, as callers of this form expect.
    float perlin_noise_2D(float vec[2]);

    std::int32_t octaves() const { return m_octaves; }
    float frequency() const { return m_frequency; }
    float amplitude() const { return m_amplitude; }
    std::uint32_t seed() const { return m_seed; }

private:
    void buildTables();

    std::int32_t m_octaves;
    float m_frequency;
    float m_amplitude;
    std::uint32_t m_seed;
    std::array<std::int32_t, kTableSize * 2 + 2> m_permutation{};
    std::array<std::array<float, 3>, kTableSize * 2 + 2> m_gradient3{};
    std::array<std::array<float, 2>, kTableSize * 2 + 2> m_gradient2{};
    std::array<float, kTableSize * 2 + 2> m_gradient1{};
    std::once_flag m_built;
};
