#pragma once

// Normal values as the GPU generator of the NVIDIA libraries draws them: counter-based
// Philox-4x32 with 10 rounds, one counter word per call (the offset) and one per element, so
// element i of a call depends only on the seed, the call's offset and i.

#include "core/ml/diffusion/RandomSource.h"

#include <array>

class NvRandomSource : public RandomSource {
public:
    explicit NvRandomSource(std::uint32_t seed) : seed(seed) {}

    // A one-element call.
    platform::Result<double> gaussianSample(double mean, double stdev) override;
    // Uses one offset, also for a shape without elements. The 2^32-th call fails (the offset would
    // wrap to a stream already handed out) and leaves the source as it was.
    platform::Result<DoubleShapedArray> gaussianArray(std::span<const std::int64_t> shape, double mean,
                                                      double stdev) override;

    // Ten Philox-4x32 rounds of a counter under a key.
    static std::array<std::uint32_t, 4> philox(std::array<std::uint32_t, 4> counter, std::array<std::uint32_t, 2> key);
    // The normal value of the first two output words.
    static double normalFromWords(std::uint32_t x0, std::uint32_t x1, double mean, double stdev);

    std::uint64_t seed;
    std::uint32_t offset = 0;
};
