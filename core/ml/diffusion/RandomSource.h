#pragma once

// A seeded source of normal values: the initial noise of a generation and the samples of the
// image encoder's latent distribution. Every source is a deterministic function of its seed and
// of the calls made on it, and the streams match the libraries they imitate, so one seed gives
// the same picture on every run.
//
// The arithmetic after the integer stage is 64-bit IEEE in the order the sources write it; this
// floor is compiled without contraction or fast-math so that it stays so.

#include "platform/foundation/Error.h"
#include "platform/ml/ShapedArray.h"

#include <cstdint>
#include <span>

using DoubleShapedArray = platform::ml::DoubleShapedArray;

inline constexpr const char* kRandomSourceErrorDomain = "RandomSource";
enum class RandomSourceErrorCode : std::int64_t {
    // The counter-based source has handed out all 2^32 - 1 of its calls.
    offsetExhausted = 1,
};

class RandomSource {
public:
    virtual ~RandomSource() = default;

    // One normal value with the given mean and standard deviation.
    virtual platform::Result<double> gaussianSample(double mean, double stdev) = 0;
    // Normal values in row-major order for `shape` (one for the empty shape). A shape with a
    // negative size or too many elements (see platform::ml::elementCount) is refused and the
    // source is left as it was.
    virtual platform::Result<DoubleShapedArray> gaussianArray(std::span<const std::int64_t> shape, double mean,
                                                              double stdev) = 0;
};
