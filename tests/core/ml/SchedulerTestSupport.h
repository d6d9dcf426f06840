#pragma once

// Small latents and noise predictions for the scheduler tests, and the step formulas written out
// once more from the solver's own tables.

#include "core/ml/diffusion/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace schedulertest {

// A [1, 2, 2, 3] array whose scalars follow `seed` (no two seeds alike).
inline FloatShapedArray pattern(float seed)
{
    FloatShapedArray array({1, 2, 2, 3});
    for (std::size_t i = 0; i < array.count(); ++i)
        array[i] = std::sin(seed * 1.7f + static_cast<float>(i) * 0.61f) * (1.0f + seed * 0.1f);
    return array;
}

// Bit-for-bit equality of the scalars (so a NaN is equal to the same NaN).
inline ::testing::AssertionResult sameBits(const FloatShapedArray& a, const FloatShapedArray& b)
{
    if (a.shape() != b.shape())
        return ::testing::AssertionFailure() << "shapes differ";
    if (std::memcmp(a.data(), b.data(), a.count() * sizeof(float)) != 0) {
        for (std::size_t i = 0; i < a.count(); ++i)
            if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
                return ::testing::AssertionFailure() << "scalar " << i << ": " << a[i] << " vs " << b[i];
    }
    return ::testing::AssertionSuccess();
}

// 0 + w0 x + w1 y + ... in single precision, element by element.
inline FloatShapedArray combination(std::initializer_list<double> weights, std::initializer_list<const FloatShapedArray*> arrays)
{
    FloatShapedArray result((*arrays.begin())->shape());
    for (std::size_t i = 0; i < result.count(); ++i) {
        float sum = 0.0f;
        auto w = weights.begin();
        for (const FloatShapedArray* array : arrays)
            sum += static_cast<float>(*w++) * (*array)[i];
        result[i] = sum;
    }
    return result;
}

} // namespace schedulertest
