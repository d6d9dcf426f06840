#include "core/ml/diffusion/NumPyRandomSource.h"

#include <cmath>

std::uint64_t NumPyRandomSource::next()
{
    const std::uint64_t low = nextWord();
    const std::uint64_t high = nextWord();
    return (high << 32) | low;
}

double NumPyRandomSource::nextUniform()
{
    const std::uint32_t a = nextWord() >> 5;
    const std::uint32_t b = nextWord() >> 6;
    return (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) * (1.0 / 9007199254740992.0);
}

double NumPyRandomSource::nextNormal()
{
    if (state.nextGauss) {
        const double cached = *state.nextGauss;
        state.nextGauss.reset();
        return cached;
    }
    const auto [first, second] = nextNormalPair();
    state.nextGauss = second;
    return first;
}

std::pair<double, double> NumPyRandomSource::nextNormalPair()
{
    double x1;
    double x2;
    double r2;
    do {
        x1 = 2.0 * nextUniform() - 1.0;
        x2 = 2.0 * nextUniform() - 1.0;
        r2 = x1 * x1 + x2 * x2;
    } while (r2 >= 1.0 || r2 == 0.0);
    const double f = std::sqrt(-2.0 * std::log(r2) / r2);
    return {f * x2, f * x1};
}

platform::Result<double> NumPyRandomSource::gaussianSample(double mean, double stdev)
{
    return nextNormal() * stdev + mean;
}

platform::Result<DoubleShapedArray> NumPyRandomSource::gaussianArray(std::span<const std::int64_t> shape, double mean,
                                                                     double stdev)
{
    auto array = DoubleShapedArray::makeUninitialized(shape);
    if (!array)
        return array.error();
    double* x = array->data();
    const std::size_t n = array->count();
    std::size_t i = 0;
    // A value cached by an earlier draw comes first; then whole pairs, the pair's second value
    // (f x1) after its first (f x2), as the cache would hand them out; an odd last element
    // leaves its pair's second value cached.
    if (i < n && state.nextGauss)
        x[i++] = nextNormal() * stdev + mean;
    for (; i + 1 < n; i += 2) {
        const auto [first, second] = nextNormalPair();
        x[i] = first * stdev + mean;
        x[i + 1] = second * stdev + mean;
    }
    if (i < n)
        x[i] = nextNormal() * stdev + mean;
    return array;
}
