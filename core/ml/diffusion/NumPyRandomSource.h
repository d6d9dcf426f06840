#pragma once

// Normal values as NumPy's legacy generator draws them (numpy.random.seed, numpy.random.randn):
// MT19937 words, 53-bit uniforms from two words, and the polar method whose second value is
// cached for the next draw.

#include "core/ml/diffusion/MersenneTwister.h"
#include "core/ml/diffusion/RandomSource.h"

#include <utility>

class NumPyRandomSource : public RandomSource {
public:
    using State = MersenneTwisterState;

    explicit NumPyRandomSource(std::uint32_t seed) : state(State::seeded(seed)) {}

    platform::Result<double> gaussianSample(double mean, double stdev) override;
    platform::Result<DoubleShapedArray> gaussianArray(std::span<const std::int64_t> shape, double mean,
                                                      double stdev) override;

    std::uint32_t nextWord() { return state.nextWord(); }
    // Two words as one 64-bit value, the first in the low half.
    std::uint64_t next();
    // A 53-bit uniform value in [0, 1) from two words.
    double nextUniform();
    // A standard normal value (the cached one first).
    double nextNormal();
    // A fresh pair of the polar method, in the order the cache hands them out (f x2, then f x1).
    std::pair<double, double> nextNormalPair();

    State state;
};
