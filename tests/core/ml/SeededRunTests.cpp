/*
 * Runs a whole denoising loop without a real network and compares the final latents byte by byte.
 * seededRun() builds its scheduler and random source anew on each call, so nothing carries over
 * between two runs, and fakeNoisePrediction() depends on its arguments alone. A difference between
 * runs of one seed therefore comes from the noise source or the scheduler.
 */
#include "core/ml/diffusion/SchedulerFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A fixed stand-in for the U-Net: a smooth function of the latent and the time step.
FloatShapedArray fakeNoisePrediction(const FloatShapedArray& latent, std::int64_t timeStep)
{
    FloatShapedArray noise(latent.shape());
    const float t = static_cast<float>(timeStep) / 1000.0f;
    for (std::size_t i = 0; i < latent.count(); ++i)
        noise[i] = 0.8f * latent[i] * t + 0.05f * std::sin(static_cast<float>(i % 97) + t);
    return noise;
}

// Noise from the seed, then every step of the configuration's scheduler: the last latent.
FloatShapedArray seededRun(const PipelineConfiguration& configuration)
{
    auto schedulers = makeSchedulers(configuration);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(schedulers.ok());
    const auto& scheduler = schedulers->front();
    auto source = makeRandomSource(configuration.rngType, configuration.seed);
    const std::int64_t shape[] = {1, 4, 64, 64};
    auto noise = source->gaussianArray(shape, 0.0, scheduler->initNoiseSigma());
    EXPECT_TRUE(noise.ok());
    FloatShapedArray latent = noise->converted<float>();
    // The steps must run in the given order, as each one starts from the latent the last one
    // produced.
    for (std::int64_t t : scheduler->calculateTimesteps(std::nullopt))
        latent = scheduler->step(fakeNoisePrediction(latent, t), t, latent);
    return latent;
}

TEST(SeededRun, OneSeedRepeatsItsLatentBitForBit)
{
    for (StableDiffusionRNG rng : {StableDiffusionRNG::numpyRNG, StableDiffusionRNG::torchRNG, StableDiffusionRNG::nvidiaRNG}) {
        SCOPED_TRACE(static_cast<int>(rng));
        PipelineConfiguration configuration("a lighthouse");
        configuration.seed = 2024;
        configuration.rngType = rng;
        configuration.stepCount = 20;
        configuration.schedulerType = StableDiffusionScheduler::dpmSolverMultistepScheduler;
        const FloatShapedArray first = seededRun(configuration);
        const FloatShapedArray second = seededRun(configuration);
        // 1 * 4 * 64 * 64 scalars.
        ASSERT_EQ(first.count(), 16384u);
        EXPECT_EQ(std::memcmp(first.data(), second.data(), first.count() * sizeof(float)), 0);
        // Two runs ending in the same NaN bits would pass the comparison above, so finiteness is
        // checked separately.
        for (float value : first.scalars())
            ASSERT_TRUE(std::isfinite(value));

        // Guards against a source that ignores its seed, which would repeat itself too.
        configuration.seed = 2025;
        const FloatShapedArray other = seededRun(configuration);
        EXPECT_NE(std::memcmp(first.data(), other.data(), first.count() * sizeof(float)), 0);
    }
}

TEST(SeededRun, APNDMRunRepeatsToo)
{
    // The scheduler type and random source keep the configuration's defaults here.
    PipelineConfiguration configuration("a lighthouse");
    configuration.seed = 7;
    configuration.stepCount = 25;
    const FloatShapedArray first = seededRun(configuration);
    const FloatShapedArray second = seededRun(configuration);
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.count() * sizeof(float)), 0);
}

} // namespace
