#pragma once

// Normal values as libtorch's CPU generator draws them with torch.randn after
// torch.manual_seed: MT19937 words and the Box-Muller transform, per element with a cached
// second value below 16 elements, and in blocks of 16 from 24-bit uniforms at 16 and more (a
// count that is not a multiple of 16 redraws its last block from 53-bit uniforms).

#include "core/ml/diffusion/MersenneTwister.h"
#include "core/ml/diffusion/RandomSource.h"

class TorchRandomSource : public RandomSource {
public:
    using State = MersenneTwisterState;

    explicit TorchRandomSource(std::uint32_t seed) : state(State::seeded(seed)) {}

    platform::Result<double> gaussianSample(double mean, double stdev) override;
    platform::Result<DoubleShapedArray> gaussianArray(std::span<const std::int64_t> shape, double mean,
                                                      double stdev) override;

    std::uint32_t nextWord() { return state.nextWord(); }
    // Two words as one 64-bit value, the first in the high half.
    std::uint64_t next();
    // A 53-bit uniform value in [0, 1) from two words.
    double nextUniform53();
    // A 24-bit uniform value in [0, 1) from one word (computed in single precision).
    double nextUniform24();
    double normalSample(double mean, double stdev);

    State state;
};
