#pragma once

// The GPU sample record of a gradient: 246 premultiplied samples (red x alpha, green x alpha,
// blue x alpha, alpha as 32-bit floats) at positions j / 245, then the sample count. The
// drawing context hands these bytes to the fragment stage as they are.

#include <cstddef>
#include <cstdint>

struct MNGradientColorsStruct {
    static constexpr int kNumberOfSamples = 246;

    float samples[kNumberOfSamples][4];
    std::int32_t numberOfSamples;
};

static_assert(sizeof(MNGradientColorsStruct) == 3940, "the fragment stage reads exactly this layout");
static_assert(offsetof(MNGradientColorsStruct, numberOfSamples) == 3936, "the count follows the samples");
