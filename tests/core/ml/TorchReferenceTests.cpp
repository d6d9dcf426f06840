// The Torch- and NVIDIA-compatible random sources against libtorch itself, in the same run: its
// CPU generator's words and torch.randn, its Philox engine and its own Box-Muller transform.

#include "core/ml/diffusion/MersenneTwister.h"
#include "core/ml/diffusion/NvRandomSource.h"
#include "core/ml/diffusion/TorchRandomSource.h"

#include <ATen/ATen.h>
#include <ATen/core/MT19937RNGEngine.h>
#include <ATen/core/PhiloxRNGEngine.h>
#include <ATen/native/cpu/DistributionTemplates.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance that holds against libtorch's double-precision results: none.
constexpr double kExact = 0.0;

std::vector<double> tensorValues(const at::Tensor& tensor)
{
    const at::Tensor flat = tensor.contiguous().to(at::kDouble).flatten();
    return std::vector<double>(flat.data_ptr<double>(), flat.data_ptr<double>() + flat.numel());
}

std::vector<double> ours(std::uint32_t seed, std::vector<std::int64_t> shape)
{
    TorchRandomSource source(seed);
    auto array = source.gaussianArray(shape, 0.0, 1.0);
    EXPECT_TRUE(array.ok());
    return std::vector<double>(array->scalars().begin(), array->scalars().end());
}

double largestDifference(const std::vector<double>& a, const std::vector<double>& b)
{
    EXPECT_EQ(a.size(), b.size());
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST(TorchRandomSourceAgainstLibtorch, HandsOutTheGeneratorsWords)
{
    for (std::uint64_t seed : {0ull, 1ull, 42ull, 4294967295ull}) {
        at::mt19937 engine(seed);
        MersenneTwisterState state = MersenneTwisterState::seeded(static_cast<std::uint32_t>(seed));
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(state.nextWord(), engine()) << "seed " << seed << ", word " << i;
    }
}

TEST(TorchRandomSourceAgainstLibtorch, MatchesRandnPerElementBelowSixteen)
{
    at::manual_seed(0);
    const std::vector<double> five = ours(0, {5});
    EXPECT_NEAR(five[0], 1.5410, 5e-5);
    EXPECT_NEAR(five[1], -0.2934, 5e-5);
    EXPECT_NEAR(five[2], -2.1788, 5e-5);
    EXPECT_NEAR(five[3], 0.5684, 5e-5);
    EXPECT_NEAR(five[4], -1.0845, 5e-5);
    for (std::uint32_t seed : {0u, 3u, 2024u}) {
        for (std::int64_t count : {1, 5, 15}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << count << " values");
            at::manual_seed(seed);
            const auto reference = tensorValues(at::randn({count}, at::kDouble));
            EXPECT_LE(largestDifference(ours(seed, {count}), reference), kExact);
        }
    }
    // A sample, then an array: libtorch keeps the cached second value for its next sample too.
    at::manual_seed(8);
    const double firstReference = tensorValues(at::randn({1}, at::kDouble))[0];
    const double secondReference = tensorValues(at::randn({1}, at::kDouble))[0];
    TorchRandomSource source(8);
    EXPECT_EQ(*source.gaussianSample(0.0, 1.0), firstReference);
    EXPECT_EQ(*source.gaussianSample(0.0, 1.0), secondReference);
}

// At sixteen and more values libtorch fills the tensor with uniforms of its own precision and
// transforms blocks of sixteen. Ours takes 24-bit uniforms (those of a float32 draw) and
// transforms them in double precision; the reference is libtorch's 24-bit uniforms for the seed
// (torch.rand in float32) put through libtorch's own double-precision block transform, and, for
// a redrawn tail block, torch.randn in double precision from the word where ours redraws it.
std::vector<double> libtorchBlocks(std::uint32_t seed, std::int64_t count)
{
    at::manual_seed(seed);
    std::vector<double> x = tensorValues(at::rand({count}, at::kFloat));
    for (std::int64_t k = 0; k + 16 <= count; k += 16)
        at::native::templates::cpu::normal_fill_16<double>(x.data() + k, 0.0, 1.0);
    if (count % 16 != 0) {
        const std::vector<double> tail = tensorValues(at::randn({16}, at::kDouble));
        std::copy(tail.begin(), tail.end(), x.end() - 16);
    }
    return x;
}

TEST(TorchRandomSourceAgainstLibtorch, MatchesLibtorchsBlocksFromSixteen)
{
    struct Case {
        std::vector<std::int64_t> shape;
        std::int64_t count;
    };
    for (std::uint32_t seed : {0u, 77u}) {
        for (const Case& c : {Case {{16}, 16}, Case {{20}, 20}, Case {{1, 4, 64, 64}, 16384}, Case {{3, 7, 5}, 105}}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", " << c.count << " values");
            const std::vector<double> values = ours(seed, c.shape);
            EXPECT_LE(largestDifference(values, libtorchBlocks(seed, c.count)), kExact);
            // And torch.randn in float32, which computes the same blocks in single precision.
            at::manual_seed(seed);
            const auto single = tensorValues(at::randn(c.shape, at::kFloat));
            if (c.count % 16 == 0) {
                EXPECT_LE(largestDifference(values, single), 1e-5);
            }
        }
    }
}

TEST(NvRandomSourceAgainstLibtorch, TakesItsWordsFromThePhiloxEngine)
{
    for (std::uint64_t seed : {0ull, 1234ull, 4294967295ull}) {
        for (std::uint32_t offset : {0u, 1u, 99u}) {
            NvRandomSource source(static_cast<std::uint32_t>(seed));
            source.offset = offset;
            const std::int64_t shape[] = {40};
            const auto values = *source.gaussianArray(shape, 0.0, 1.0);
            for (std::uint32_t i = 0; i < 40; ++i) {
                // The engine's counter is (offset, 0, subsequence, 0) under the seed's two halves.
                at::philox_engine engine(seed, i, offset);
                const std::uint32_t x0 = engine();
                const std::uint32_t x1 = engine();
                const auto words = NvRandomSource::philox({offset, 0, i, 0},
                    {static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)});
                ASSERT_EQ(words[0], x0);
                ASSERT_EQ(words[1], x1);
                const double u = x0 * 0x1p-32 + 0x1p-33;
                const double theta = x1 * (6.283185307179586 * 0x1p-32) + 3.141592653589793 * 0x1p-32;
                EXPECT_EQ(values[i], std::sqrt(-2.0 * std::log(u)) * std::sin(theta));
            }
        }
    }
}

} // namespace
