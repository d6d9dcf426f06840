/*
 * Computes each normal value directly from the seed, the call's offset and the element's index,
 * with no running word state. The Philox rounds mix these into four words, and the Box-Muller
 * formula turns the first two into a value. gaussianArray is where the offset advances;
 * gaussianSample goes through it, so a single sample also uses up one offset.
 */
#include "core/ml/diffusion/NvRandomSource.h"

#include <cmath>

namespace {

constexpr double kTwoToMinus32 = 2.3283064365386962890625e-10;
constexpr double kTwoToMinus33 = 1.16415321826934814453125e-10;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

platform::Error offsetExhausted()
{
    return platform::Error {kRandomSourceErrorDomain, static_cast<std::int64_t>(RandomSourceErrorCode::offsetExhausted),
        "The random source has no calls left for its seed.", {}};
}

} // namespace

namespace {

// Ten Philox-4x32 rounds; the key advances after each of the first nine.
inline std::array<std::uint32_t, 4> philoxRounds(std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3,
                                                 std::uint32_t k0, std::uint32_t k1)
{
    for (int round = 0; round < 10; ++round) {
        // Both products are taken before a counter word changes, and c0 and c2 read the old c1 and
        // c3 before those are overwritten, so the order of these assignments matters.
        const std::uint64_t p0 = std::uint64_t(0xD2511F53u) * c0;
        const std::uint64_t p1 = std::uint64_t(0xCD9E8D57u) * c2;
        c0 = static_cast<std::uint32_t>(p1 >> 32) ^ c1 ^ k0;
        c1 = static_cast<std::uint32_t>(p1);
        c2 = static_cast<std::uint32_t>(p0 >> 32) ^ c3 ^ k1;
        c3 = static_cast<std::uint32_t>(p0);
        if (round < 9) {
            k0 += 0x9E3779B9u;
            k1 += 0xBB67AE85u;
        }
    }
    return {c0, c1, c2, c3};
}

inline double normal(std::uint32_t x0, std::uint32_t x1, double mean, double stdev)
{
    // The added half step keeps u strictly between 0 and 1, so the logarithm stays finite: x0 = 0
    // gives 2^-33, and the largest word gives 1 - 2^-33.
    const double u = static_cast<double>(x0) * kTwoToMinus32 + kTwoToMinus33;
    // The same half step applied to the angle: theta is 2 pi (x1 + 0.5) / 2^32.
    const double theta = static_cast<double>(x1) * (kTwoPi * kTwoToMinus32) + kPi * kTwoToMinus32;
    return std::sqrt(-2.0 * std::log(u)) * stdev * std::sin(theta) + mean;
}

} // namespace

std::array<std::uint32_t, 4> NvRandomSource::philox(std::array<std::uint32_t, 4> counter, std::array<std::uint32_t, 2> key)
{
    return philoxRounds(counter[0], counter[1], counter[2], counter[3], key[0], key[1]);
}

double NvRandomSource::normalFromWords(std::uint32_t x0, std::uint32_t x1, double mean, double stdev)
{
    return normal(x0, x1, mean, stdev);
}

platform::Result<double> NvRandomSource::gaussianSample(double mean, double stdev)
{
    const std::int64_t one[] = {1};
    auto array = gaussianArray(one, mean, stdev);
    if (!array)
        return array.error();
    return (*array)[0];
}

platform::Result<DoubleShapedArray> NvRandomSource::gaussianArray(std::span<const std::int64_t> shape, double mean,
                                                                  double stdev)
{
    if (offset == 0xFFFFFFFFu)
        return offsetExhausted();
    auto array = DoubleShapedArray::makeUninitialized(shape);
    if (!array)
        return array.error();
    // The offset moves only once the array exists, so a refused shape does not use up a stream.
    const std::uint32_t callOffset = offset++;
    const auto k0 = static_cast<std::uint32_t>(seed);
    // The constructor takes 32 bits, so this half of the key is 0 unless the seed field is set to
    // a wider value.
    const auto k1 = static_cast<std::uint32_t>(seed >> 32);
    double* x = array->data();
    for (std::size_t i = 0, n = array->count(); i < n; ++i) {
        const auto words = philoxRounds(callOffset, 0, static_cast<std::uint32_t>(i), 0, k0, k1);
        x[i] = normal(words[0], words[1], mean, stdev);
    }
    return array;
}
