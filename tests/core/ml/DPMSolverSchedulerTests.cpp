/*
 * Drives the multistep scheduler with synthetic arrays and checks its time step lists, its noise
 * tables and the sample each update produces. Expected updates are recomputed from the scheduler's
 * own tables and its recorded estimates, then compared bit for bit. A step changes the stored
 * history, so the comparison has to come after that step and before the next one. Runs that need a
 * clean history therefore make a new scheduler first.
 */
#include "SchedulerTestSupport.h"

#include "core/ml/diffusion/DPMSolverMultistepScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace schedulertest;

namespace {

std::shared_ptr<DPMSolverMultistepScheduler> dpm(std::int64_t steps, TimeStepSpacing spacing = TimeStepSpacing::linspace)
{
    // The schedule covers 1000 training steps, which makes 999 the highest time step. The error
    // description below is only evaluated when the check fails.
    auto scheduler
        = DPMSolverMultistepScheduler::create(steps, 1000, BetaSchedule::scaledLinear, 0.00085f, 0.012f, spacing);
    EXPECT_TRUE(scheduler.ok()) << scheduler.error().description();
    return *scheduler;
}

// The update from S to T written out from the tables: first order from the newest estimate, or
// second order with the older one and the list entry before S.
FloatShapedArray expectedStep(const DPMSolverMultistepScheduler& scheduler, const FloatShapedArray& sample,
                              std::int64_t S, std::int64_t T, std::optional<std::int64_t> S1)
{
    // Time steps go through tableIndex because the Karras tables hold one entry per list position,
    // not one per training step. Values are widened to double before the coefficients are formed.
    const auto a = [&](std::int64_t t) { return static_cast<double>(scheduler.alpha_t()[scheduler.tableIndex(t)]); };
    const auto s = [&](std::int64_t t) { return static_cast<double>(scheduler.sigma_t()[scheduler.tableIndex(t)]); };
    const auto l = [&](std::int64_t t) { return static_cast<double>(scheduler.lambda_t()[scheduler.tableIndex(t)]); };
    // The step length is measured in lambda, not in time steps. The newest estimate must already
    // be the one for S, so the scheduler has to have made the step before this is called.
    const double h = l(T) - l(S);
    const FloatShapedArray& m0 = scheduler.modelOutputs().back();
    if (!S1)
        return combination({s(T) / s(S), -a(T) * (std::exp(-h) - 1.0)}, {&sample, &m0});
    const FloatShapedArray& m1 = scheduler.modelOutputs().front();
    // Ratio of the previous step's length to this one's. It turns the difference of the two
    // estimates into a slope: with r0 = 0.5, d1 is 2 x m0 - 2 x m1.
    const double r0 = (l(S) - l(*S1)) / h;
    const FloatShapedArray d1 = combination({1.0 / r0, -1.0 / r0}, {&m0, &m1});
    // The first-order update plus half of the slope term. Callers compare bits, so the
    // coefficients keep this form; an algebraically equal one could round differently.
    return combination({s(T) / s(S), -a(T) * (std::exp(-h) - 1.0), -0.5 * a(T) * (std::exp(-h) - 1.0)}, {&sample, &m0, &d1});
}

TEST(DPMSolverSchedule, SpacesItsTimeStepsThreeWays)
{
    // The values follow 999 - j x 49.95, rounded: 949.05 gives 949, 899.1 gives 899, and the last,
    // 49.95, gives 50. Zero is not in the list; the final update goes there by itself.
    const auto linspace = dpm(20);
    const auto& l = linspace->timeSteps();
    ASSERT_EQ(l.size(), 20u);
    EXPECT_EQ(l[0], 999);
    EXPECT_EQ(l[1], 949);
    EXPECT_EQ(l[2], 899);
    EXPECT_EQ(l[19], 50);
    EXPECT_EQ(linspace->alpha_t().size(), 1000u);
    EXPECT_FALSE(linspace->usesKarrasSigmas());

    const auto leading = dpm(50, TimeStepSpacing::leading);
    const auto& g = leading->timeSteps();
    ASSERT_EQ(g.size(), 50u);
    // The factor 19 equals 1000 / 51 rounded down. The list runs from 50 x 19 + 1 = 951 to 1 x 19
    // + 1 = 20, so it reaches neither 999 nor 0.
    for (std::size_t j = 0; j < g.size(); ++j)
        EXPECT_EQ(g[j], static_cast<std::int64_t>(50 - j) * 19 + 1);
    EXPECT_EQ(g.front(), 951);
    EXPECT_EQ(g[1], 932);
    EXPECT_EQ(g.back(), 20);

    for (std::int64_t steps : {2, 20, 30}) {
        SCOPED_TRACE(steps);
        const auto karras = dpm(steps, TimeStepSpacing::karras);
        const auto& k = karras->timeSteps();
        ASSERT_EQ(k.size(), static_cast<std::size_t>(steps));
        EXPECT_EQ(k.front(), 999);
        EXPECT_EQ(k.back(), 0);
        // Strictly falling, so no time step occurs twice and a lookup by time step has one
        // position to find.
        for (std::size_t j = 1; j < k.size(); ++j)
            EXPECT_LT(k[j], k[j - 1]);
        // One entry more than there are steps, and the extra one repeats the last noise level. The
        // final step thus has a target entry, at the level it already has.
        ASSERT_EQ(karras->alpha_t().size(), static_cast<std::size_t>(steps + 1));
        ASSERT_EQ(karras->sigma_t().size(), static_cast<std::size_t>(steps + 1));
        ASSERT_EQ(karras->lambda_t().size(), static_cast<std::size_t>(steps + 1));
        EXPECT_EQ(karras->sigma_t()[static_cast<std::size_t>(steps)], karras->sigma_t()[static_cast<std::size_t>(steps - 1)]);
        EXPECT_EQ(karras->alpha_t()[static_cast<std::size_t>(steps)], karras->alpha_t()[static_cast<std::size_t>(steps - 1)]);
        EXPECT_TRUE(karras->usesKarrasSigmas());
        // The noise levels run from the largest of the training schedule down to its smallest.
        const auto& products = karras->alphasCumProd();
        // The noise level is sigma / alpha, which is sqrt((1 - p) / p) for a cumulative product p.
        // The last product belongs to the noisiest training step.
        const float sigmaMax = std::sqrt((1.0f - products.back()) / products.back());
        EXPECT_NEAR(karras->sigma_t()[0] / karras->alpha_t()[0], sigmaMax, sigmaMax * 1e-4);
        // Here the index is the position in the list. A time step the list does not hold falls
        // back to position 0.
        EXPECT_EQ(karras->tableIndex(k[1]), 1u);
        EXPECT_EQ(karras->tableIndex(12345), 0u);
    }
    // Karras' steps at twenty: the low end of the list.
    const auto twenty = dpm(20, TimeStepSpacing::karras);
    EXPECT_EQ(std::vector<std::int64_t>(twenty->timeSteps().end() - 6, twenty->timeSteps().end()),
        (std::vector<std::int64_t> {69, 35, 15, 6, 2, 0}));
}

TEST(DPMSolverStep, RecordsTheDenoisedEstimateAndKeepsTwo)
{
    const auto scheduler = dpm(20);
    FloatShapedArray sample = pattern(0);
    for (std::size_t s = 0; s < 20; ++s) {
        const FloatShapedArray output = pattern(static_cast<float>(s + 1));
        const std::int64_t t = scheduler->timeSteps()[s];
        // Copied because the next line overwrites the sample, and the expected estimate needs the
        // value from before the step.
        const FloatShapedArray before = sample;
        sample = scheduler->step(output, t, sample);
        ASSERT_LE(scheduler->modelOutputs().size(), 2u);
        EXPECT_EQ(scheduler->modelOutputs().size(), std::min<std::size_t>(s + 1, 2));
        // The estimate removes the predicted noise: (sample - sigma x output) / alpha. The tables
        // are indexed by the time step itself, which works for this spacing because they have an
        // entry for each training step.
        FloatShapedArray denoised(before.shape());
        for (std::size_t i = 0; i < denoised.count(); ++i)
            denoised[i] = (before[i] - scheduler->sigma_t()[static_cast<std::size_t>(t)] * output[i])
                / scheduler->alpha_t()[static_cast<std::size_t>(t)];
        EXPECT_TRUE(sameBits(scheduler->modelOutputs().back(), denoised));
    }
    // After twenty steps the counter stands at 2, so it is capped and not a total of the steps
    // made.
    EXPECT_EQ(scheduler->lowerOrderStepped(), 2);
}

// Which steps of a run are first order: true at each position that is.
std::vector<bool> firstOrderSteps(std::int64_t stepCount, TimeStepSpacing spacing)
{
    const auto scheduler = dpm(stepCount, spacing);
    const auto& steps = scheduler->timeSteps();
    std::vector<bool> first;
    FloatShapedArray sample = pattern(0);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const FloatShapedArray before = sample;
        sample = scheduler->step(pattern(static_cast<float>(s + 1)), steps[s], sample);
        const std::int64_t T = s + 1 == steps.size() ? 0 : steps[s + 1];
        const bool isFirst = sameBits(sample, expectedStep(*scheduler, before, steps[s], T, std::nullopt));
        // The check on s comes first because the first step has no entry before it to read.
        const bool isSecond = s > 0 && sameBits(sample, expectedStep(*scheduler, before, steps[s], T, steps[s - 1]));
        // In that last step S and T are both 0, so h is 0: the factor of the sample is 1 and those
        // of the estimates are 0.
        if (isFirst && isSecond) {
            // Karras' last step stays at the smallest noise level (its table repeats the last
            // entry): both updates leave the sample as it was.
            EXPECT_EQ(spacing, TimeStepSpacing::karras);
            EXPECT_EQ(s + 1, steps.size());
            EXPECT_TRUE(sameBits(sample, before));
            // The two orders cannot be told apart here, so the position reports what the rule for
            // the run's length predicts.
            first.push_back(stepCount < 15);
            continue;
        }
        // Both matching was handled above, so this fails when the sample fits neither update.
        EXPECT_NE(isFirst, isSecond) << "step " << s;
        first.push_back(isFirst);
    }
    return first;
}

TEST(DPMSolverStep, GoesSecondOrderAfterTheFirstStepAndFirstOrderAtTheEndOfShortRuns)
{
    struct Case {
        std::int64_t steps;
        TimeStepSpacing spacing;
    };
    for (const Case c : {Case {10, TimeStepSpacing::linspace}, Case {14, TimeStepSpacing::leading},
             Case {15, TimeStepSpacing::linspace}, Case {20, TimeStepSpacing::karras}, Case {3, TimeStepSpacing::linspace}}) {
        SCOPED_TRACE(c.steps);
        const std::vector<bool> first = firstOrderSteps(c.steps, c.spacing);
        for (std::size_t s = 0; s < first.size(); ++s) {
            // Below fifteen steps the last two are first order as well. For 10 steps that is 0, 8
            // and 9; for 3 steps it is all of them; for 15 only step 0. The cases of 14 and 15 sit
            // on either side of the limit.
            const bool expected = s == 0 || (c.steps < 15 && s + 2 >= first.size());
            EXPECT_EQ(first[s], expected) << "step " << s;
        }
    }
}

TEST(DPMSolverStep, TheLastStepGoesToTimeStepZero)
{
    const auto scheduler = dpm(20);
    const auto& steps = scheduler->timeSteps();
    FloatShapedArray sample = pattern(0);
    for (std::size_t s = 0; s + 1 < steps.size(); ++s)
        sample = scheduler->step(pattern(static_cast<float>(s + 1)), steps[s], sample);
    const FloatShapedArray before = sample;
    sample = scheduler->step(pattern(30), steps.back(), sample);
    // Time step 50 ends the list, so the target is 0. Second order is still expected, paired with
    // the entry before it, as twenty steps are not a short run.
    EXPECT_TRUE(sameBits(sample, expectedStep(*scheduler, before, 50, 0, steps[18])));

    // A time step that is not in the list counts as the last.
    const auto other = dpm(20);
    const FloatShapedArray start = pattern(0);
    const FloatShapedArray moved = other->step(pattern(1), 777, start);
    EXPECT_TRUE(sameBits(moved, expectedStep(*other, start, 777, 0, std::nullopt)));
}

TEST(DPMSolverStep, AnImageToImageStartInTheMiddleBeginsFirstOrder)
{
    const auto scheduler = dpm(20);
    // A strength of 0.5 keeps the last ten of the twenty steps. The first of them has an earlier
    // entry in the full list, but no estimate was recorded for it, so the run must begin first
    // order.
    const auto steps = scheduler->calculateTimesteps(0.5f);
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps.front(), scheduler->timeSteps()[10]);
    FloatShapedArray sample = pattern(0);
    FloatShapedArray before = sample;
    sample = scheduler->step(pattern(1), steps[0], sample);
    EXPECT_TRUE(sameBits(sample, expectedStep(*scheduler, before, steps[0], steps[1], std::nullopt)));
    before = sample;
    sample = scheduler->step(pattern(2), steps[1], sample);
    EXPECT_TRUE(sameBits(sample, expectedStep(*scheduler, before, steps[1], steps[2], steps[0])));
}

TEST(DPMSolverStep, StaysFirstOrderWithoutAnEarlierTimeStep)
{
    // Both calls at the head of the list: the second has no earlier entry to pair with.
    const auto scheduler = dpm(20);
    FloatShapedArray sample = scheduler->step(pattern(1), 999, pattern(0));
    const FloatShapedArray before = sample;
    // Two estimates are stored by now, yet 999 has no entry before it. Pairing it with itself
    // would make r0 zero and 1 / r0 infinite, which the check for finite values would show.
    sample = scheduler->step(pattern(2), 999, sample);
    EXPECT_TRUE(sameBits(sample, expectedStep(*scheduler, before, 999, 949, std::nullopt)));
    for (float value : sample.scalars())
        EXPECT_TRUE(std::isfinite(value));
}

} // namespace
