/*
 * Checks the diffusion schedulers against arithmetic written out in the tests: the time steps they
 * plan, the noise tables, the stepping from one sample to the next, and the noise added to a
 * starting image. A scheduler is stateful, so the stepping tests call step in the order of its
 * time steps and look at the stored predictions, the kept sample and the counter in between.
 * Expected samples are built with the support helpers and mostly compared bit for bit, so the
 * order of operations and the single precision matter. The last tests cover refused step counts
 * and the factory that turns a configuration into schedulers.
 */
#include "SchedulerTestSupport.h"

#include "core/ml/diffusion/DPMSolverMultistepScheduler.h"
#include "core/ml/diffusion/PNDMScheduler.h"
#include "core/ml/diffusion/SchedulerFactory.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace schedulertest;

namespace {

std::shared_ptr<PNDMScheduler> pndm(std::int64_t steps = 50)
{
    // Only the step count is given, so the tests below rely on the defaults: 1000 training steps
    // and betas from 0.00085 to 0.012.
    auto scheduler = PNDMScheduler::create(steps);
    EXPECT_TRUE(scheduler.ok()) << scheduler.error().description();
    return *scheduler;
}

TEST(PNDMScheduler, RunsTheSecondToLastForwardStepTwice)
{
    const auto scheduler = pndm();
    const auto& steps = scheduler->timeSteps();
    // 50 steps over 1000 training steps lie 20 apart, from 981 down to 1. The repeated 961 makes
    // 51 entries, so from index 2 on entry i is 981 - 20 * (i - 1); index 49 gives 21.
    ASSERT_EQ(steps.size(), 51u);
    EXPECT_EQ(std::vector<std::int64_t>(steps.begin(), steps.begin() + 4), (std::vector<std::int64_t> {981, 961, 961, 941}));
    EXPECT_EQ(steps[49], 21);
    EXPECT_EQ(steps[50], 1);
    // The repeated entry is not counted: this stays at the 50 asked for although the list has 51.
    EXPECT_EQ(scheduler->inferenceStepCount(), 50);
    EXPECT_EQ(scheduler->trainStepCount(), 1000);
    EXPECT_EQ(scheduler->initNoiseSigma(), 1.0f);
}

TEST(PNDMScheduler, BuildsTheScaledLinearSchedule)
{
    const auto scheduler = pndm();
    const auto& betas = scheduler->betas();
    ASSERT_EQ(betas.size(), 1000u);
    EXPECT_FLOAT_EQ(betas.front(), 0.00085f);
    EXPECT_FLOAT_EQ(betas.back(), 0.012f);
    const auto& products = scheduler->alphasCumProd();
    // Exact comparison works because the table is a running product in single precision, where
    // each entry continues from the rounded one before it.
    EXPECT_EQ(products[0], 1.0f - betas[0]);
    EXPECT_EQ(products[1], products[0] * (1.0f - betas[1]));
    EXPECT_NEAR(products.back(), 0.0047, 0.0001);
    EXPECT_EQ(scheduler->alpha_t()[500], std::sqrt(products[500]));
    EXPECT_EQ(scheduler->sigma_t()[500], std::sqrt(1.0f - products[500]));
    // The difference of two logarithms is expected here; the logarithm of the quotient could
    // differ in the last bit and fail the exact comparison.
    EXPECT_EQ(scheduler->lambda_t()[500], std::log(scheduler->alpha_t()[500]) - std::log(scheduler->sigma_t()[500]));

    // 100 training steps have 99 gaps between them, so neighbouring betas differ by 0.019 / 99,
    // about 0.000192.
    auto linear = PNDMScheduler::create(10, 100, BetaSchedule::linear, 0.001f, 0.02f);
    ASSERT_TRUE(linear.ok());
    EXPECT_FLOAT_EQ((*linear)->betas()[99], 0.02f);
    EXPECT_FLOAT_EQ((*linear)->betas()[1] - (*linear)->betas()[0], 0.019f / 99.0f);
}

TEST(PNDMScheduler, SecondStepAveragesBothPredictionsFromTheFirstSample)
{
    const auto scheduler = pndm();
    const FloatShapedArray firstSample = pattern(1);
    const FloatShapedArray firstOutput = pattern(2);
    const FloatShapedArray secondOutput = pattern(3);
    scheduler->step(firstOutput, 981, firstSample);
    // The first step keeps its sample because the second one starts from it again; the second step
    // then releases it.
    EXPECT_TRUE(scheduler->currentSample().has_value());

    // The sample handed to the second step is not used: the first step's is.
    const FloatShapedArray next = scheduler->step(secondOutput, 961, pattern(40));
    EXPECT_FALSE(scheduler->currentSample().has_value());
    // The second prediction only enters the average and is not stored, so the history still holds
    // just the first.
    EXPECT_EQ(scheduler->ets().size(), 1u);

    const FloatShapedArray averaged = combination({0.5, 0.5}, {&secondOutput, &firstOutput});
    // Although the second call is made with 961, it repeats the move from 981 to 961, so the
    // products of these two steps apply.
    const float a = scheduler->alphasCumProd()[981];
    const float aPrev = scheduler->alphasCumProd()[961];
    // The next sample is one coefficient times the old sample plus another times the prediction.
    // The expressions are compared bit for bit, so regrouping their terms can break the test.
    const float sampleCoefficient = std::sqrt(aPrev / a);
    const float predictionCoefficient
        = -(aPrev - a) / (a * std::sqrt(1.0f - aPrev) + std::sqrt((1.0f - a) * a * aPrev));
    EXPECT_TRUE(sameBits(next, combination({sampleCoefficient, predictionCoefficient}, {&firstSample, &averaged})));

    // The stored model output is the estimate of the clean image, (sample - sigma * prediction) /
    // alpha. For the second step it uses the averaged prediction and the first sample.
    FloatShapedArray denoised(firstSample.shape());
    for (std::size_t i = 0; i < denoised.count(); ++i)
        denoised[i] = (firstSample[i] - scheduler->sigma_t()[981] * averaged[i]) / scheduler->alpha_t()[981];
    ASSERT_EQ(scheduler->modelOutputs().size(), 2u);
    EXPECT_TRUE(sameBits(scheduler->modelOutputs()[1], denoised));
}

TEST(PNDMScheduler, CombinesUpToTheLastFourPredictions)
{
    const auto scheduler = pndm();
    const auto& steps = scheduler->timeSteps();
    FloatShapedArray sample = pattern(0);
    std::vector<FloatShapedArray> outputs;
    for (std::size_t s = 0; s < 8; ++s) {
        outputs.push_back(pattern(static_cast<float>(s + 1)));
        // Copied because sample is overwritten by the step, while the check at the end needs the
        // value that went in.
        const FloatShapedArray before = sample;
        sample = scheduler->step(outputs.back(), steps[s], sample);
        // This list grows by one with each step, whereas the prediction history is capped at four.
        EXPECT_EQ(scheduler->modelOutputs().size(), s + 1);
        EXPECT_LE(scheduler->ets().size(), 4u);
        EXPECT_EQ(scheduler->counter(), static_cast<std::int64_t>(s + 1));
        if (s == 7) {
            // Four stored predictions (outputs 0, 2..7 entered; the second step's did not):
            // 55/24, -59/24, 37/24, -9/24 over the newest four.
            const FloatShapedArray combined = combination({55.0 / 24.0, -59.0 / 24.0, 37.0 / 24.0, -9.0 / 24.0},
                {&outputs[7], &outputs[6], &outputs[5], &outputs[4]});
            // At s = 7 the time step is 981 - 20 * 6 = 861 and the one it leads to is 841, hence
            // the subtraction of 20.
            const std::int64_t t = steps[s];
            const float a = scheduler->alphasCumProd()[static_cast<std::size_t>(t)];
            const float aPrev = scheduler->alphasCumProd()[static_cast<std::size_t>(t - 20)];
            const float sampleCoefficient = std::sqrt(aPrev / a);
            const float predictionCoefficient
                = -(aPrev - a) / (a * std::sqrt(1.0f - aPrev) + std::sqrt((1.0f - a) * a * aPrev));
            EXPECT_TRUE(sameBits(sample, combination({sampleCoefficient, predictionCoefficient}, {&before, &combined})));
        }
    }
}

TEST(SchedulerTimesteps, StrengthCutsTheListFromItsStart)
{
    const auto scheduler = pndm();
    struct Case {
        std::optional<float> strength;
        std::size_t start;
    };
    // The start is 50 less the steps that the strength keeps: 0.5 keeps 25 and starts at 25, 0.1
    // keeps 5 and starts at 45. Strengths outside 0 to 1 are held to the ends, and no strength
    // means the whole list.
    const Case cases[] = {{std::nullopt, 0}, {1.0f, 0}, {0.5f, 25}, {2.0f, 0}, {0.1f, 45}, {-1.0f, 50}, {0.0f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength.value_or(-99));
        const auto steps = scheduler->calculateTimesteps(c.strength);
        // The list is one longer than the 50 steps, so a start of 50 still leaves the final entry.
        ASSERT_EQ(steps.size(), scheduler->timeSteps().size() - c.start);
        EXPECT_EQ(steps.front(), scheduler->timeSteps()[c.start]);
    }
}

TEST(SchedulerTimesteps, AStrengthThatLeavesNoStepKeepsTheLastOne)
{
    auto dpm = DPMSolverMultistepScheduler::create(20);
    ASSERT_TRUE(dpm.ok());
    // 20 * 0.01 is 0.2, which is less than one whole step; zero and negative strengths keep none
    // either. Without a limit the start would lie past the end of this 20-entry list.
    for (float strength : {0.0f, 0.01f, -3.0f}) {
        const auto steps = (*dpm)->calculateTimesteps(strength);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0], 50);
        const FloatShapedArray image = pattern(1);
        // The noise level has to come from the same cut as the time steps, so with only step 50
        // left the product at 50 decides the mix.
        const auto noised = (*dpm)->addNoise(image, {pattern(2)}, strength);
        const float a = (*dpm)->alphasCumProd()[50];
        const FloatShapedArray noise = pattern(2);
        EXPECT_TRUE(sameBits(noised[0], combination({std::sqrt(a), std::sqrt(1.0f - a)}, {&image, &noise})));
    }
}

TEST(SchedulerNoise, AddNoiseAtFullStrengthUsesTheFirstTimeStep)
{
    const auto scheduler = pndm();
    const FloatShapedArray image = pattern(1);
    const std::vector<FloatShapedArray> noise = {pattern(2), pattern(3), pattern(4)};
    // One image and three noise arrays give three results, in the order of the noise.
    const auto noised = scheduler->addNoise(image, noise, 1.0f);
    ASSERT_EQ(noised.size(), 3u);
    const float a = scheduler->alphasCumProd()[981];
    for (std::size_t i = 0; i < noise.size(); ++i)
        EXPECT_TRUE(sameBits(noised[i], combination({std::sqrt(a), std::sqrt(1.0f - a)}, {&image, &noise[i]})));

    const auto half = scheduler->addNoise(image, noise, 0.5f);
    // Half strength starts at index 25, which is time step 981 - 20 * 24 = 501.
    const float aHalf = scheduler->alphasCumProd()[static_cast<std::size_t>(scheduler->timeSteps()[25])];
    EXPECT_TRUE(sameBits(half[0], combination({std::sqrt(aHalf), std::sqrt(1.0f - aHalf)}, {&image, &noise[0]})));
}

TEST(SchedulerWeightedSum, AddsWeightedArraysInSinglePrecision)
{
    const FloatShapedArray x = pattern(1);
    const FloatShapedArray y = pattern(2);
    EXPECT_TRUE(sameBits(Scheduler::weightedSum({1.0}, {x}), x));
    const FloatShapedArray mean = Scheduler::weightedSum({0.5, 0.5}, {x, y});
    for (std::size_t i = 0; i < x.count(); ++i)
        EXPECT_EQ(mean[i], 0.5f * x[i] + 0.5f * y[i]);

    // Beyond four arrays the sum goes on left to right.
    std::vector<FloatShapedArray> arrays;
    std::vector<const FloatShapedArray*> pointers;
    std::vector<double> weights;
    for (int k = 0; k < 7; ++k)
        arrays.push_back(pattern(static_cast<float>(k)));
    // The pointers are taken in a second loop because push_back may move the elements of arrays
    // while it is still growing.
    for (int k = 0; k < 7; ++k) {
        pointers.push_back(&arrays[static_cast<std::size_t>(k)]);
        // The weights run from -1.1 to 0.7, so terms partly cancel and a different order of
        // summation could show up in the rounding.
        weights.push_back(0.3 * k - 1.1);
    }
    const FloatShapedArray sum = Scheduler::weightedSum(weights, pointers);
    for (std::size_t i = 0; i < x.count(); ++i) {
        // Each weight is narrowed to float before it is multiplied, and the sum is kept in float;
        // accumulating in double would not give the same bits.
        float expected = 0.0f;
        for (std::size_t k = 0; k < 7; ++k)
            expected += static_cast<float>(weights[k]) * arrays[k][i];
        EXPECT_EQ(sum[i], expected);
    }
    // No arrays means no shape to take over, so the result is an empty array.
    EXPECT_TRUE(Scheduler::weightedSum({}, std::span<const FloatShapedArray* const>()).isEmpty());
}

TEST(SchedulerCreation, RefusesCountsThatGiveNoSoundSchedule)
{
    const auto pndmMade = [](std::int64_t steps, std::int64_t train) {
        auto made = PNDMScheduler::create(steps, train);
        return made.ok();
    };
    const auto dpmMade = [](std::int64_t steps, std::int64_t train, TimeStepSpacing spacing) {
        auto made = DPMSolverMultistepScheduler::create(steps, train, BetaSchedule::scaledLinear, 0.00085f, 0.012f, spacing);
        return made.ok();
    };
    // For PNDM the accepted step counts run from 2 to 1000. 1001 is refused even with 2000
    // training steps, and 50 steps are refused when there are only 49 to choose from.
    EXPECT_FALSE(pndmMade(0, 1000));
    EXPECT_FALSE(pndmMade(1, 1000));
    EXPECT_FALSE(pndmMade(-5, 1000));
    EXPECT_FALSE(pndmMade(1001, 2000));
    EXPECT_FALSE(pndmMade(50, 49));
    EXPECT_TRUE(pndmMade(2, 1000));
    EXPECT_TRUE(pndmMade(1000, 1000));
    // The limits of the multistep solver depend on the spacing: linspace over 1000 training steps
    // takes 1 to 999, leading stops at 998, and karras needs at least 2.
    EXPECT_FALSE(dpmMade(0, 1000, TimeStepSpacing::linspace));
    EXPECT_FALSE(dpmMade(1001, 2000, TimeStepSpacing::linspace));
    EXPECT_FALSE(dpmMade(1000, 1000, TimeStepSpacing::linspace));
    EXPECT_FALSE(dpmMade(20, 10, TimeStepSpacing::linspace));
    EXPECT_FALSE(dpmMade(1, 1000, TimeStepSpacing::karras));
    EXPECT_FALSE(dpmMade(999, 1000, TimeStepSpacing::leading));
    EXPECT_TRUE(dpmMade(998, 1000, TimeStepSpacing::leading));
    EXPECT_TRUE(dpmMade(1, 1000, TimeStepSpacing::linspace));
    EXPECT_TRUE(dpmMade(999, 1000, TimeStepSpacing::linspace));
    EXPECT_TRUE(dpmMade(2, 1000, TimeStepSpacing::karras));

    // Too few steps and too few training steps carry different codes, so a caller can tell which
    // number to change.
    auto refused = PNDMScheduler::create(0);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().domain, kSchedulerErrorDomain);
    EXPECT_EQ(refused.error().code, static_cast<std::int64_t>(SchedulerErrorCode::stepCountOutOfRange));
    auto tooFewTrainSteps = DPMSolverMultistepScheduler::create(50, 40);
    ASSERT_FALSE(tooFewTrainSteps.ok());
    EXPECT_EQ(tooFewTrainSteps.error().code, static_cast<std::int64_t>(SchedulerErrorCode::trainStepCountOutOfRange));
}

TEST(SchedulerFactory, MakesOneSchedulerPerImageAndNoneBelowOne)
{
    PipelineConfiguration configuration("logo");
    // Asking for no images is not an error: the call succeeds with an empty list.
    for (std::int64_t count : {0, -3}) {
        configuration.imageCount = count;
        auto schedulers = makeSchedulers(configuration);
        ASSERT_TRUE(schedulers.ok());
        EXPECT_TRUE(schedulers->empty());
    }
    configuration.imageCount = 3;
    configuration.schedulerType = StableDiffusionScheduler::dpmSolverMultistepScheduler;
    configuration.schedulerTimestepSpacing = TimeStepSpacing::karras;
    configuration.stepCount = 20;
    auto schedulers = makeSchedulers(configuration);
    ASSERT_TRUE(schedulers.ok());
    ASSERT_EQ(schedulers->size(), 3u);
    // The schedulers have to be separate objects, since stepping changes their stored history and
    // a shared one would mix the images.
    EXPECT_NE((*schedulers)[0], (*schedulers)[1]);
    const auto* dpm = dynamic_cast<const DPMSolverMultistepScheduler*>((*schedulers)[2].get());
    ASSERT_NE(dpm, nullptr);
    EXPECT_TRUE(dpm->usesKarrasSigmas());
    EXPECT_EQ(dpm->timeSteps().size(), 20u);

    configuration.schedulerType = StableDiffusionScheduler::pndmScheduler;
    auto pndms = makeSchedulers(configuration);
    ASSERT_TRUE(pndms.ok());
    EXPECT_NE(dynamic_cast<const PNDMScheduler*>((*pndms)[0].get()), nullptr);
    // 20 steps give 21 entries because PNDM repeats one; the multistep solver above lists exactly
    // 20.
    EXPECT_EQ((*pndms)[0]->timeSteps().size(), 21u);

    // The scheduler's refusal comes through as a failed result, unlike an image count below one.
    configuration.stepCount = 0;
    EXPECT_FALSE(makeSchedulers(configuration).ok());
}

} // namespace
