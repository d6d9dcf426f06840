/*
 * Turns a model's noise predictions into successive latents, one solver step per call. create
 * refuses counts that would make neighbouring time steps equal, and the constructor fills the
 * falling time step list and the alpha, sigma and lambda tables that step reads through
 * tableIndex. Each step turns the prediction into a denoised estimate, keeps the last two in
 * m_modelOutputs and blends them with the sample. Calls must follow the order of the list, since
 * the second-order branch takes the older estimate to belong to the entry just before the current
 * one.
 */
#include "core/ml/diffusion/DPMSolverMultistepScheduler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace {

// result[i] = 0 + w0 x[i] + w1 y[i] (the first-order update)
void firstOrderPass(float* result, const float* x, const float* y, float w0, float w1, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0.0f;
        sum += w0 * x[i];
        sum += w1 * y[i];
        result[i] = sum;
    }
}

// D1 = 0 + d0 m0 + d1 m1, then result = 0 + w0 x + w1 m0 + w2 D1, each rounded as the two
// weighted sums would be, without keeping D1 in memory.
void secondOrderPass(float* result, const float* x, const float* m0, const float* m1, float d0, float d1, float w0,
                     float w1, float w2, std::size_t count)
{
    // step passes d0 = 1/r0 and d1 = -1/r0, so difference is (m0 - m1) / r0. Regrouping these sums
    // can change the last bits of the result, because float addition is not associative.
    for (std::size_t i = 0; i < count; ++i) {
        float difference = 0.0f;
        difference += d0 * m0[i];
        difference += d1 * m1[i];
        float sum = 0.0f;
        sum += w0 * x[i];
        sum += w1 * m0[i];
        sum += w2 * difference;
        result[i] = sum;
    }
}

} // namespace

platform::Result<std::shared_ptr<DPMSolverMultistepScheduler>> DPMSolverMultistepScheduler::create(
    std::int64_t stepCount, std::int64_t trainStepCount, BetaSchedule betaSchedule, float betaStart, float betaEnd,
    TimeStepSpacing timeStepSpacing)
{
    // The karras ramp runs from 0 to 1 and needs two points to reach both ends of the noise range.
    const std::int64_t minimum = timeStepSpacing == TimeStepSpacing::karras ? 2 : 1;
    if (auto checked = checkStepCounts(stepCount, trainStepCount, minimum); !checked)
        return checked.error();
    // The solver divides by the step between two time steps: equal neighbours must not arise.
    if (stepCount >= trainStepCount)
        return error(SchedulerErrorCode::trainStepCountOutOfRange,
            fmt::format("{} training steps cannot hold {} distinct steps.", trainStepCount, stepCount));
    // Integer division makes the spacing 0 when the steps do not fit: of 1000 training steps, 998
    // steps give 999 / 999 = 1 and pass, while 999 give 999 / 1000 = 0, which would put every step
    // at time 1.
    if (timeStepSpacing == TimeStepSpacing::leading && (trainStepCount - 1) / (stepCount + 1) < 1)
        return error(SchedulerErrorCode::stepCountTooLargeForSpacing,
            fmt::format("Leading spacing cannot place {} steps in {} training steps.", stepCount, trainStepCount));
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<DPMSolverMultistepScheduler>(
        new DPMSolverMultistepScheduler(stepCount, trainStepCount, betaSchedule, betaStart, betaEnd, timeStepSpacing));
}

DPMSolverMultistepScheduler::DPMSolverMultistepScheduler(std::int64_t stepCount, std::int64_t trainStepCount,
                                                         BetaSchedule betaSchedule, float betaStart, float betaEnd,
                                                         TimeStepSpacing timeStepSpacing)
    : Scheduler(stepCount, trainStepCount, betaSchedule, betaStart, betaEnd)
{
    switch (timeStepSpacing) {
    case TimeStepSpacing::linspace: {
        // One point more than the steps is spaced out and the loop stops before index 0, leaving
        // out time 0, which step uses as the target of the last step. For 20 of 1000 steps the
        // spacing is 49.95 and the list runs 999, 949, ... 50.
        const std::vector<float> spaced = evenlySpacedFloats(0.0f, static_cast<float>(trainStepCount - 1), stepCount + 1);
        for (std::size_t i = spaced.size() - 1; i >= 1; --i)
            m_timeSteps.push_back(roundedHalfAwayFromZero(spaced[i]));
        setSignalTablesFromSchedule();
        break;
    }
    case TimeStepSpacing::leading: {
        // For 20 of 1000 steps the ratio is 999 / 21 = 47, and the list runs 941, 894, ... 48.
        const std::int64_t stepRatio = (trainStepCount - 1) / (stepCount + 1);
        for (std::int64_t i = stepCount; i >= 1; --i)
            m_timeSteps.push_back(i * stepRatio + 1);
        setSignalTablesFromSchedule();
        break;
    }
    case TimeStepSpacing::karras:
        setKarrasSchedule();
        break;
    }
}

// Fills the tables by position in the time step list, not by time step, which is why the flag
// switches tableIndex to a search. Noise levels are chosen first, and each is then traced back to
// the training step closest to it.
void DPMSolverMultistepScheduler::setKarrasSchedule()
{
    m_usingKarrasSigmas = true;
    const std::size_t trainCount = m_alphasCumProd.size();
    // The training noise levels, ascending with the time step, and their logarithms.
    std::vector<float> trainSigmas(trainCount);
    std::vector<float> logSigmas(trainCount);
    for (std::size_t i = 0; i < trainCount; ++i) {
        const float a = m_alphasCumProd[i];
        // Noise relative to signal: a = 0.2 gives sqrt(0.8 x 5) = 2.
        trainSigmas[i] = std::sqrt((1.0f - a) * (1.0f / a));
        logSigmas[i] = std::log(trainSigmas[i]);
    }
    const float inverseRho = 0.14285715f; // 1/7 in single precision
    // Levels are spaced evenly in their seventh roots, from the largest down to the smallest,
    // which packs more of them at low noise. Between 128 and 1 the roots are 2 and 1, so the
    // midpoint is 1.5^7, about 17, not 64.5.
    const float minInvRho = std::pow(trainSigmas.front(), inverseRho);
    const float maxInvRho = std::pow(trainSigmas.back(), inverseRho);
    const std::vector<float> ramp = evenlySpacedFloats(0.0f, 1.0f, m_inferenceStepCount);

    std::vector<float> sigmas(ramp.size());
    for (std::size_t j = 0; j < ramp.size(); ++j)
        sigmas[j] = std::pow(maxInvRho + ramp[j] * (minInvRho - maxInvRho), 7.0f);

    // Since the training levels ascend, counting those not above sigma gives the index of the one
    // just below it. The count stops at trainCount - 2 so that high stays a valid index.
    const auto timeStepOfSigma = [&](float sigma) {
        const float l = std::log(sigma);
        std::int64_t low = -1;
        const auto lastLow = static_cast<std::int64_t>(trainCount) - 2;
        for (std::size_t i = 0; i < trainCount; ++i)
            if (l - logSigmas[i] >= 0.0f && low < lastLow)
                ++low;
        // A sigma below the first level leaves low at -1. Raised to 0, it gives a negative w,
        // which the clamp turns into time step 0.
        low = std::max<std::int64_t>(low, 0);
        const std::int64_t high = low + 1;
        float w = (logSigmas[static_cast<std::size_t>(low)] - l)
            / (logSigmas[static_cast<std::size_t>(low)] - logSigmas[static_cast<std::size_t>(high)]);
        if (w <= 0.0f)
            w = 0.0f;
        else if (w > 1.0f)
            w = 1.0f;
        return roundedHalfAwayFromZero(static_cast<float>(low) * (1.0f - w) + static_cast<float>(high) * w);
    };
    for (float sigma : sigmas)
        m_timeSteps.push_back(timeStepOfSigma(sigma));

    sigmas.push_back(sigmas.back());
    m_alpha_t.resize(sigmas.size());
    m_sigma_t.resize(sigmas.size());
    for (std::size_t j = 0; j < sigmas.size(); ++j) {
        // Rescales each level so that the squares of alpha and sigma add up to 1: a level of 0.75
        // gives alpha 0.8 and sigma 0.6.
        m_alpha_t[j] = 1.0f / std::sqrt(sigmas[j] * sigmas[j] + 1.0f);
        m_sigma_t[j] = sigmas[j] * m_alpha_t[j];
    }
    setLambdaTable();
}

std::size_t DPMSolverMultistepScheduler::tableIndex(std::int64_t timeStep) const
{
    if (m_usingKarrasSigmas) {
        const auto found = std::find(m_timeSteps.begin(), m_timeSteps.end(), timeStep);
        return found == m_timeSteps.end() ? 0 : static_cast<std::size_t>(found - m_timeSteps.begin());
    }
    // Keeps the index inside the table: with 1000 entries, -1 reads entry 0 and 1000 reads entry
    // 999.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(timeStep, 0, static_cast<std::int64_t>(m_alpha_t.size()) - 1));
}

// output needs as many elements as sample, whose shape sets the loop length. In a run of 10 steps,
// positions 0, 8 and 9 are first order; in one of 20, only position 0 is.
FloatShapedArray DPMSolverMultistepScheduler::step(const FloatShapedArray& output, std::int64_t timeStep,
                                                   const FloatShapedArray& sample)
{
    const std::size_t stepCount = m_timeSteps.size();
    const auto found = std::find(m_timeSteps.begin(), m_timeSteps.end(), timeStep);
    // A time step that is not in the list is treated as the last one, so its update goes to time
    // 0.
    const std::size_t stepIndex = found == m_timeSteps.end() ? stepCount - 1 : static_cast<std::size_t>(found - m_timeSteps.begin());
    const bool isLast = stepIndex == stepCount - 1;
    const std::int64_t previousTimeStep = isLast ? 0 : m_timeSteps[stepIndex + 1];
    // A second-order step needs the time step before this one: at the head of the list (a
    // repeated first entry) there is none, and the step stays first order.
    const bool firstOrder = m_lowerOrderStepped <= 0 || (stepCount < 15 && stepIndex + 2 >= stepCount) || stepIndex == 0;

    const std::size_t s = tableIndex(timeStep);
    {
        // With two estimates kept, the older one's storage takes the new one.
        if (m_modelOutputs.size() == 2)
            std::swap(m_modelOutputs[0], m_modelOutputs[1]);
        else
            m_modelOutputs.emplace_back();
        FloatShapedArray& denoised = m_modelOutputs.back();
        if (denoised.shape() != sample.shape())
            denoised = FloatShapedArray::uninitialized(sample.shape());
        // The sample is signal x estimate + spread x noise, solved here for the estimate. With
        // signal 0.8, spread 0.6, sample 1 and noise 0.5 it is (1 - 0.3) / 0.8 = 0.875.
        const float signal = m_alpha_t[s];
        const float spread = m_sigma_t[s];
        const float* x = sample.data();
        const float* e = output.data();
        float* d = denoised.data();
        for (std::size_t i = 0, count = denoised.count(); i < count; ++i)
            d[i] = (x[i] - spread * e[i]) / signal;
    }

    const std::size_t t = tableIndex(previousTimeStep);
    const double alphaT = m_alpha_t[t];
    const double sigmaT = m_sigma_t[t];
    const double sigmaS = m_sigma_t[s];
    // Computed in double because exp(-h) - 1 loses digits when h is small. For h = ln 2 it is
    // -0.5, so the estimate is weighted by half of alphaT.
    const double h = static_cast<double>(m_lambda_t[t]) - static_cast<double>(m_lambda_t[s]);
    const double sampleWeight = sigmaT / sigmaS;
    const double estimateWeight = -alphaT * (std::exp(-h) - 1.0);

    FloatShapedArray next = FloatShapedArray::uninitialized(sample.shape());
    const FloatShapedArray& newest = m_modelOutputs.back();
    // With a single estimate, front and back would be the same element, so there is no difference
    // to take.
    if (firstOrder || m_modelOutputs.size() < 2) {
        firstOrderPass(next.data(), sample.data(), newest.data(), static_cast<float>(sampleWeight),
            static_cast<float>(estimateWeight), next.count());
    } else {
        const FloatShapedArray& older = m_modelOutputs.front();
        const std::size_t s1 = tableIndex(m_timeSteps[stepIndex - 1]);
        const double h0 = static_cast<double>(m_lambda_t[s]) - static_cast<double>(m_lambda_t[s1]);
        // Compares the previous step's length with this one's. With h0 = 0.2 and h = 0.1, r0 is 2,
        // so estimates 0.6 (newest) and 0.5 give a difference of 0.05.
        const double r0 = h0 / h;
        // Half of estimateWeight, so the two terms act as one estimate moved by half the
        // difference: 0.6 + 0.025 = 0.625 in that example.
        const double differenceWeight = -0.5 * alphaT * (std::exp(-h) - 1.0);
        secondOrderPass(next.data(), sample.data(), newest.data(), older.data(), static_cast<float>(1.0 / r0),
            static_cast<float>(-1.0 / r0), static_cast<float>(sampleWeight), static_cast<float>(estimateWeight),
            static_cast<float>(differenceWeight), next.count());
    }

    // Raised after the update, so the first call still sees 0 and stays first order.
    if (m_lowerOrderStepped <= 1)
        ++m_lowerOrderStepped;
    return next;
}
