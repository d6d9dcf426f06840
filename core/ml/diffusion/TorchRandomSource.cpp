/*
 * Draws 32-bit words from one shared generator state, makes uniform values of them and turns those
 * into normal ones. Each draw moves the state on, so the order of calls decides the values. Arrays
 * under 16 elements take the per-element path with its cached second value; longer ones are filled
 * with uniforms and transformed in place, without touching that cache.
 */
#include "core/ml/diffusion/TorchRandomSource.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Box-Muller over one block of 16: the first eight values give the radii, the last eight the
// angles.
void transformBlock(double* x, double mean, double stdev)
{
    for (int j = 0; j < 8; ++j) {
        // A uniform in [0, 1) keeps 1 - x above 0 and the logarithm finite; x = 0 gives radius 0.
        const double radius = std::sqrt(-2.0 * std::log(1.0 - x[j]));
        const double theta = kTwoPi * x[8 + j];
        x[j] = radius * std::cos(theta) * stdev + mean;
        x[8 + j] = radius * std::sin(theta) * stdev + mean;
    }
}

} // namespace

std::uint64_t TorchRandomSource::next()
{
    const std::uint64_t high = nextWord();
    const std::uint64_t low = nextWord();
    return (high << 32) | low;
}

double TorchRandomSource::nextUniform53()
{
    const std::uint64_t a = nextWord();
    const std::uint64_t b = nextWord();
    // 21 bits above 32 make 53, which a double holds exactly.
    return static_cast<double>(((a & 0x1FFFFFu) << 32) | b) * (1.0 / 9007199254740992.0);
}

double TorchRandomSource::nextUniform24()
{
    return static_cast<double>(static_cast<float>(nextWord() & 0xFFFFFFu) * (1.0f / 16777216.0f));
}

double TorchRandomSource::normalSample(double mean, double stdev)
{
    if (state.nextGauss) {
        const double cached = *state.nextGauss;
        state.nextGauss.reset();
        return cached * stdev + mean;
    }
    // Separate statements fix the draw order: angle first, then radius.
    const double u1 = nextUniform53();
    const double u2 = nextUniform53();
    const double radius = std::sqrt(-2.0 * std::log(1.0 - u2));
    const double theta = kTwoPi * u1;
    // Cached unscaled, so the next call applies its own mean and deviation.
    state.nextGauss = radius * std::sin(theta);
    return radius * std::cos(theta) * stdev + mean;
}

platform::Result<double> TorchRandomSource::gaussianSample(double mean, double stdev)
{
    return normalSample(mean, stdev);
}

platform::Result<DoubleShapedArray> TorchRandomSource::gaussianArray(std::span<const std::int64_t> shape, double mean,
                                                                     double stdev)
{
    auto array = DoubleShapedArray::makeUninitialized(shape);
    if (!array)
        return array.error();
    double* x = array->data();
    const std::size_t n = array->count();
    if (n < 16) {
        for (std::size_t i = 0; i < n; ++i)
            x[i] = normalSample(mean, stdev);
        return array;
    }
    for (std::size_t i = 0; i < n; ++i)
        x[i] = nextUniform24();
    for (std::size_t k = 0; k + 16 <= n; k += 16)
        transformBlock(x + k, mean, stdev);
    // For n = 20 the loop transforms elements 0 to 15, then this redraws 4 to 19, replacing twelve
    // finished values.
    if (n % 16 != 0) {
        double* tail = x + (n - 16);
        for (int i = 0; i < 16; ++i)
            tail[i] = nextUniform53();
        transformBlock(tail, mean, stdev);
    }
    return array;
}
