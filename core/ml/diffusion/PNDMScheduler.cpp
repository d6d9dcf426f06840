/*
 * Builds a descending list of time steps with one entry repeated, and moves a sample down that
 * list using a blend of recent noise predictions. step depends on state from earlier calls: the
 * counter picks the start-up cases, the kept predictions pick the weights, and the first sample is
 * held for the second call. One object therefore serves one run, with its calls made in list
 * order. Each call also appends an estimate of the denoised sample to m_modelOutputs.
 */
#include "core/ml/diffusion/PNDMScheduler.h"

#include <algorithm>
#include <cmath>

platform::Result<std::shared_ptr<PNDMScheduler>> PNDMScheduler::create(std::int64_t stepCount, std::int64_t trainStepCount,
                                                                        BetaSchedule betaSchedule, float betaStart,
                                                                        float betaEnd)
{
    // One step would have no second entry to repeat: the list needs two.
    if (auto checked = checkStepCounts(stepCount, trainStepCount, 2); !checked)
        return checked.error();
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return std::shared_ptr<PNDMScheduler>(new PNDMScheduler(stepCount, trainStepCount, betaSchedule, betaStart, betaEnd));
}

PNDMScheduler::PNDMScheduler(std::int64_t stepCount, std::int64_t trainStepCount, BetaSchedule betaSchedule,
                             float betaStart, float betaEnd)
    : Scheduler(stepCount, trainStepCount, betaSchedule, betaStart, betaEnd)
{
    // For 1000 training steps and 50 steps the ratio is 20 and the forward list is 1, 21, ... 961,
    // 981. Repeated and reversed it becomes 981, 961, 961, 941, ... 1, which is 51 entries, one
    // more than stepCount.
    const std::int64_t stepRatio = trainStepCount / stepCount;
    std::vector<std::int64_t> forward(static_cast<std::size_t>(stepCount));
    for (std::int64_t i = 0; i < stepCount; ++i)
        forward[static_cast<std::size_t>(i)] = roundedHalfAwayFromZero(static_cast<float>(i * stepRatio)) + 1;
    // The second-to-last forward step runs twice (the second time against the first's sample).
    m_timeSteps.assign(forward.begin(), forward.end() - 1);
    m_timeSteps.push_back(forward[forward.size() - 2]);
    m_timeSteps.push_back(forward.back());
    std::reverse(m_timeSteps.begin(), m_timeSteps.end());
    setSignalTablesFromSchedule();
}

FloatShapedArray PNDMScheduler::step(const FloatShapedArray& output, std::int64_t timeStep, const FloatShapedArray& sample)
{
    const std::int64_t stepIncrement = m_trainStepCount / m_inferenceStepCount;
    std::int64_t previousStep = timeStep - stepIncrement;
    // The second call (counter 1) does not store its prediction, so the history still holds just
    // the first one when the average is formed.
    if (m_counter != 1) {
        if (m_ets.size() > 3) {
            // Keep the newest three and reuse the oldest one's storage for this prediction.
            std::rotate(m_ets.begin(), m_ets.end() - 3, m_ets.end());
            m_ets.resize(4);
            m_ets.back() = output;
        } else {
            m_ets.push_back(output);
        }
    } else {
        // The repeated entry runs against the time step of the first step.
        previousStep = timeStep;
        // With a ratio of 20 the second call arrives with 961 and is turned back into the step
        // from 981 to 961.
        timeStep += stepIncrement;
    }

    const FloatShapedArray* stepSample = &sample;
    FloatShapedArray keptSample;
    const FloatShapedArray* combined = &m_combination;
    const std::size_t n = m_ets.size();
    // n is read after the push above, so back(1) is the current output, except in the second call,
    // where it is the first prediction.
    const auto back = [&](std::size_t k) -> const FloatShapedArray& { return m_ets[n - k]; };
    const auto combine = [&](std::initializer_list<double> weights, std::initializer_list<const FloatShapedArray*> arrays) {
        weightedSumInto(m_combination, std::span<const double>(weights.begin(), weights.size()),
            std::span<const FloatShapedArray* const>(arrays.begin(), arrays.size()));
    };
    if (n == 1 && m_counter == 0) {
        combined = &output;
        m_currentSample = sample;
    } else if (n == 1 && m_counter == 1) {
        combine({0.5, 0.5}, {&output, &back(1)});
        // The repeated step starts again from the sample the first call kept; the one passed in
        // has already been moved on by that call.
        if (m_currentSample) {
            keptSample = std::move(*m_currentSample);
            stepSample = &keptSample;
        }
        m_currentSample.reset();
    } else if (n == 2) {
        // These are the Adams-Bashforth weights. Each set sums to 1, as in (23 - 16 + 5) / 12, so
        // predictions that agree pass through unchanged.
        combine({3.0 / 2.0, -1.0 / 2.0}, {&back(1), &back(2)});
    } else if (n == 3) {
        combine({23.0 / 12.0, -16.0 / 12.0, 5.0 / 12.0}, {&back(1), &back(2), &back(3)});
    } else {
        combine({55.0 / 24.0, -59.0 / 24.0, 37.0 / 24.0, -9.0 / 24.0}, {&back(1), &back(2), &back(3), &back(4)});
    }

    const std::size_t t = scheduleIndex(timeStep);
    {
        const float signal = m_alpha_t[t];
        const float spread = m_sigma_t[t];
        FloatShapedArray denoised = FloatShapedArray::uninitialized(stepSample->shape());
        const float* x = stepSample->data();
        const float* e = combined->data();
        float* d = denoised.data();
        // Solves x = signal * d + spread * e for d, using the blended prediction and the time step
        // as adjusted above.
        for (std::size_t i = 0, count = denoised.count(); i < count; ++i)
            d[i] = (x[i] - spread * e[i]) / signal;
        m_modelOutputs.push_back(std::move(denoised));
    }

    const float alphaProduct = m_alphasCumProd[t];
    // The last entry would step to before the schedule, 1 - 20 = -19, and is held at time step 0.
    const float previousAlphaProduct = m_alphasCumProd[scheduleIndex(std::max<std::int64_t>(previousStep, 0))];
    const float sampleCoefficient = std::sqrt(previousAlphaProduct / alphaProduct);
    const float denominator = alphaProduct * std::sqrt(1.0f - previousAlphaProduct)
        + std::sqrt((1.0f - alphaProduct) * alphaProduct * previousAlphaProduct);
    // Equal products make this 0 and the sample coefficient 1, so the sample would pass through
    // unchanged.
    const float predictionCoefficient = -(previousAlphaProduct - alphaProduct) / denominator;

    FloatShapedArray next = weightedSum({sampleCoefficient, predictionCoefficient}, {*stepSample, *combined});
    ++m_counter;
    return next;
}
