#include "core/helpers/Perlin.h"

#include "core/helpers/RepeatableRandom.h"

#include <bit>
#include <cmath>

namespace {

constexpr int kMask = Perlin::kTableSize - 1;
constexpr float kOffset = 4096.0f;

float sCurve(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The lattice cell and the offsets inside it for one coordinate. Coordinates far outside the
// useful range are folded by the table period first, so the integer conversion stays defined.
struct Lattice {
    int b0, b1;
    float r0, r1;
};

Lattice lattice(float v)
{
    if (!(v == v))
        v = 0.0f;
    if (std::fabs(v) > 1048576.0f)
        v = std::fmod(v, float(Perlin::kTableSize));
    const float t = v + kOffset;
    const int whole = static_cast<int>(t);
    Lattice l;
    l.b0 = whole & kMask;
    l.b1 = (l.b0 + 1) & kMask;
    l.r0 = t - static_cast<float>(whole);
    l.r1 = l.r0 - 1.0f;
    return l;
}

// 1 / sqrt(x): the classic bit estimate refined by one Newton step.
float fastInverseSquareRoot(float x)
{
    const float half = 0.5f * x;
    float y = std::bit_cast<float>(0x5f3759dfu - (std::bit_cast<std::uint32_t>(x) >> 1));
    y = y * (1.5f - half * y * y);
    return y;
}

float randomComponent(std::uint32_t* state)
{
    const std::int32_t r = RepeatableRandom::nextWithState(state);
    return static_cast<float>((r % (Perlin::kTableSize * 2)) - Perlin::kTableSize) / Perlin::kTableSize;
}

} // namespace

Perlin::Perlin(std::int32_t octaves, float frequency, float amplitude, std::uint32_t seed)
    : m_octaves(octaves), m_frequency(frequency), m_amplitude(amplitude), m_seed(seed)
{
}

void Perlin::init()
{
    std::call_once(m_built, [this] { buildTables(); });
}

void Perlin::buildTables()
{
    std::uint32_t state = m_seed;
    int i = 0;
    for (; i < kTableSize; ++i) {
        m_permutation[i] = i;
        m_gradient1[i] = randomComponent(&state);
        for (float& component : m_gradient2[i])
            component = randomComponent(&state);
        normalize2(m_gradient2[i].data());
        for (float& component : m_gradient3[i])
            component = randomComponent(&state);
        normalize3(m_gradient3[i].data());
    }
    while (--i) {
        const int j = RepeatableRandom::nextWithState(&state) % kTableSize;
        std::swap(m_permutation[i], m_permutation[j]);
    }
    for (i = 0; i < kTableSize + 2; ++i) {
        m_permutation[kTableSize + i] = m_permutation[i];
        m_gradient1[kTableSize + i] = m_gradient1[i];
        m_gradient2[kTableSize + i] = m_gradient2[i];
        m_gradient3[kTableSize + i] = m_gradient3[i];
    }
}

void Perlin::normalize2(float v[2])
{
    const float s = fastInverseSquareRoot(v[0] * v[0] + v[1] * v[1]);
    v[0] *= s;
    v[1] *= s;
}

void Perlin::normalize3(float v[3])
{
    const float s = fastInverseSquareRoot(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] *= s;
    v[1] *= s;
    v[2] *= s;
}

float Perlin::noise1(float x)
{
    init();
    const Lattice lx = lattice(x);
    const float sx = sCurve(lx.r0);
    const float u = lx.r0 * m_gradient1[m_permutation[lx.b0]];
    const float v = lx.r1 * m_gradient1[m_permutation[lx.b1]];
    return lerp(sx, u, v);
}

float Perlin::noise2(const float vec[2])
{
    init();
    const Lattice lx = lattice(vec[0]);
    const Lattice ly = lattice(vec[1]);
    const int i = m_permutation[lx.b0];
    const int j = m_permutation[lx.b1];
    const int b00 = m_permutation[i + ly.b0];
    const int b10 = m_permutation[j + ly.b0];
    const int b01 = m_permutation[i + ly.b1];
    const int b11 = m_permutation[j + ly.b1];
    const float sx = sCurve(lx.r0);
    const float sy = sCurve(ly.r0);
    auto at = [this](int index, float rx, float ry) {
        const auto& q = m_gradient2[index];
        return rx * q[0] + ry * q[1];
    };
    const float a = lerp(sx, at(b00, lx.r0, ly.r0), at(b10, lx.r1, ly.r0));
    const float b = lerp(sx, at(b01, lx.r0, ly.r1), at(b11, lx.r1, ly.r1));
    return lerp(sy, a, b);
}

float Perlin::noise3(const float vec[3])
{
    init();
    const Lattice lx = lattice(vec[0]);
    const Lattice ly = lattice(vec[1]);
    const Lattice lz = lattice(vec[2]);
    const int i = m_permutation[lx.b0];
    const int j = m_permutation[lx.b1];
    const int b00 = m_permutation[i + ly.b0];
    const int b10 = m_permutation[j + ly.b0];
    const int b01 = m_permutation[i + ly.b1];
    const int b11 = m_permutation[j + ly.b1];
    const float t = sCurve(lx.r0);
    const float sy = sCurve(ly.r0);
    const float sz = sCurve(lz.r0);
    auto at = [this](int index, float rx, float ry, float rz) {
        const auto& q = m_gradient3[index];
        return rx * q[0] + ry * q[1] + rz * q[2];
    };
    float a = lerp(t, at(b00 + lz.b0, lx.r0, ly.r0, lz.r0), at(b10 + lz.b0, lx.r1, ly.r0, lz.r0));
    float b = lerp(t, at(b01 + lz.b0, lx.r0, ly.r1, lz.r0), at(b11 + lz.b0, lx.r1, ly.r1, lz.r0));
    const float c = lerp(sy, a, b);
    a = lerp(t, at(b00 + lz.b1, lx.r0, ly.r0, lz.r1), at(b10 + lz.b1, lx.r1, ly.r0, lz.r1));
    b = lerp(t, at(b01 + lz.b1, lx.r0, ly.r1, lz.r1), at(b11 + lz.b1, lx.r1, ly.r1, lz.r1));
    const float d = lerp(sy, a, b);
    return lerp(sz, c, d);
}

float Perlin::perlin_noise_2D(float vec[2])
{
    init();
    vec[0] *= m_frequency;
    vec[1] *= m_frequency;
    float result = 0.0f;
    float amplitude = m_amplitude;
    const int octaves = m_octaves < 0 ? 0 : (m_octaves > kMaximumOctaves ? kMaximumOctaves : m_octaves);
    for (int octave = 0; octave < octaves; ++octave) {
        result += noise2(vec) * amplitude;
        vec[0] *= 2.0f;
        vec[1] *= 2.0f;
        amplitude *= 0.5f;
    }
    return result;
}
