/*
 * Builds the noise tables a sampler reads and does the array arithmetic its steps share. The
 * constructor derives betas, alphas and their running products; m_timeSteps is left empty for the
 * subclass to fill, and setSignalTablesFromSchedule can follow once the products exist. At run
 * time addNoise and calculateTimesteps both go through startPosition, so the noise put into a
 * starting image belongs to the first step that will run. Both weightedSum forms end in
 * weightedSumInto, which takes the arrays in groups of up to four.
 */
#include "core/ml/diffusion/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

namespace {

// result[i] = 0 + w[0] a[0][i] + w[1] a[1][i] + ..., summed left to right in single precision:
// the same roundings as adding one weighted array after the other into a zeroed result, in one
// pass over memory.
template <std::size_t N>
void weightedSumPass(float* result, const float* const* arrays, const float* weights, std::size_t count)
{
    const float* a[N];
    float w[N];
    for (std::size_t k = 0; k < N; ++k) {
        a[k] = arrays[k];
        w[k] = weights[k];
    }
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < N; ++k)
            sum += w[k] * a[k][i];
        result[i] = sum;
    }
}

} // namespace

std::vector<float> evenlySpacedFloats(float start, float end, std::int64_t n)
{
    std::vector<float> values;
    if (n <= 0)
        return values;
    if (n == 1)
        return {start};
    // From 0 to 10 with n = 5 the step is 2.5 and the values are 0, 2.5, 5, 7.5, 10. Multiplying
    // by i instead of adding the step repeatedly keeps rounding errors from piling up.
    const float step = (end - start) / static_cast<float>(n - 1);
    values.resize(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = static_cast<float>(i) * step + start;
    return values;
}

std::int64_t roundedHalfAwayFromZero(float value)
{
    // 2.5 gives 3 and -2.5 gives -3. The rounded value has to fit 64 bits; the cast is undefined
    // for NaN or anything beyond that range.
    return static_cast<std::int64_t>(std::round(value));
}

Scheduler::Scheduler(std::int64_t stepCount, std::int64_t trainStepCount, BetaSchedule betaSchedule, float betaStart,
                     float betaEnd)
    : m_trainStepCount(trainStepCount)
    , m_inferenceStepCount(stepCount)
{
    if (betaSchedule == BetaSchedule::linear) {
        m_betas = evenlySpacedFloats(betaStart, betaEnd, trainStepCount);
    } else {
        // Spaced evenly between the square roots, then squared, so the betas grow slowly at first.
        // Between 0.00085 and 0.012 the half-way value is about 0.0694 squared, 0.0048, where the
        // linear schedule has 0.0064.
        m_betas = evenlySpacedFloats(std::sqrt(betaStart), std::sqrt(betaEnd), trainStepCount);
        for (float& beta : m_betas)
            beta = beta * beta;
    }
    m_alphas.resize(m_betas.size());
    m_alphasCumProd.resize(m_betas.size());
    float product = 1.0f;
    for (std::size_t i = 0; i < m_betas.size(); ++i) {
        m_alphas[i] = 1.0f - m_betas[i];
        product = i == 0 ? m_alphas[0] : product * m_alphas[i];
        m_alphasCumProd[i] = product;
    }
}

platform::Error Scheduler::error(SchedulerErrorCode code, std::string description)
{
    return platform::Error {kSchedulerErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}

platform::Result<void> Scheduler::checkStepCounts(std::int64_t stepCount, std::int64_t trainStepCount,
                                                  std::int64_t minimumStepCount)
{
    if (stepCount < minimumStepCount || stepCount > kMaximumStepCount)
        return error(SchedulerErrorCode::stepCountOutOfRange,
            fmt::format("{} steps are outside {} to {}.", stepCount, minimumStepCount, kMaximumStepCount));
    if (trainStepCount < stepCount || trainStepCount > kMaximumTrainStepCount)
        return error(SchedulerErrorCode::trainStepCountOutOfRange,
            fmt::format("{} training steps cannot hold {} steps.", trainStepCount, stepCount));
    return {};
}

void Scheduler::setSignalTablesFromSchedule()
{
    m_alpha_t.resize(m_alphasCumProd.size());
    m_sigma_t.resize(m_alphasCumProd.size());
    for (std::size_t i = 0; i < m_alphasCumProd.size(); ++i) {
        // The squares of the two add up to 1. A running product of 0.25 gives alpha 0.5, sigma
        // about 0.866 and lambda about -0.549.
        m_alpha_t[i] = std::sqrt(m_alphasCumProd[i]);
        m_sigma_t[i] = std::sqrt(1.0f - m_alphasCumProd[i]);
    }
    setLambdaTable();
}

void Scheduler::setLambdaTable()
{
    // Reads m_alpha_t and m_sigma_t, so both have to be filled, to the same length, before this
    // runs.
    m_lambda_t.resize(m_alpha_t.size());
    for (std::size_t i = 0; i < m_alpha_t.size(); ++i)
        m_lambda_t[i] = std::log(m_alpha_t[i]) - std::log(m_sigma_t[i]);
}

std::size_t Scheduler::scheduleIndex(std::int64_t timeStep) const
{
    // With 1000 training steps -1 becomes 0 and 1000 becomes 999. Needs at least one training
    // step, or the clamp's bounds cross.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(timeStep, 0, m_trainStepCount - 1));
}

std::size_t Scheduler::startPosition(float strength) const
{
    // A strength outside 0...1 is clamped; NaN counts as 0. With a strength so small that it
    // leaves no step, the last step stays, so the noise added at its time step is taken off again.
    const float clamped = strength >= 0.0f ? std::min(strength, 1.0f) : 0.0f;
    // The product is cut to a whole number: 50 steps at strength 0.5 keep 25 and start at position
    // 25. At strength 0 the start would be 50, one past a 50-entry list, and the min brings it
    // back to 49. The list must not be empty.
    const auto kept = static_cast<std::int64_t>(static_cast<float>(m_inferenceStepCount) * clamped);
    const std::int64_t start = std::max<std::int64_t>(m_inferenceStepCount - kept, 0);
    return static_cast<std::size_t>(std::min<std::int64_t>(start, static_cast<std::int64_t>(m_timeSteps.size()) - 1));
}

FloatShapedArray Scheduler::weightedSum(std::span<const double> weights, std::span<const FloatShapedArray* const> values)
{
    if (values.empty())
        return {};
    // Unset memory is enough, as the first group writes each scalar before a later one adds to it.
    FloatShapedArray result = FloatShapedArray::uninitialized(values[0]->shape());
    weightedSumInto(result, weights, values);
    return result;
}

void Scheduler::weightedSumInto(FloatShapedArray& result, std::span<const double> weights,
                                std::span<const FloatShapedArray* const> values)
{
    if (values.empty()) {
        result = {};
        return;
    }
    assert(weights.size() >= values.size());
    if (result.shape() != values[0]->shape())
        result = FloatShapedArray::uninitialized(values[0]->shape());
    const std::size_t count = result.count();
    std::size_t done = 0;
    // Four arrays at a time; a later group adds onto what the earlier ones left, which is the
    // same left-to-right sum.
    while (done < values.size()) {
        // Six arrays run as a pass of four that overwrites result and a group of two that adds to
        // it.
        const std::size_t group = std::min<std::size_t>(values.size() - done, 4);
        const float* arrays[4];
        float groupWeights[5];
        for (std::size_t k = 0; k < group; ++k) {
            assert(values[done + k]->count() >= count);
            arrays[k] = values[done + k]->data();
            groupWeights[k] = static_cast<float>(weights[done + k]);
        }
        if (done == 0) {
            switch (group) {
            case 1: weightedSumPass<1>(result.data(), arrays, groupWeights, count); break;
            case 2: weightedSumPass<2>(result.data(), arrays, groupWeights, count); break;
            case 3: weightedSumPass<3>(result.data(), arrays, groupWeights, count); break;
            default: weightedSumPass<4>(result.data(), arrays, groupWeights, count); break;
            }
        } else {
            float* sum = result.data();
            for (std::size_t k = 0; k < group; ++k)
                for (std::size_t i = 0; i < count; ++i)
                    sum[i] += groupWeights[k] * arrays[k][i];
        }
        done += group;
    }
}

FloatShapedArray Scheduler::weightedSum(std::initializer_list<double> weights,
                                        std::initializer_list<std::reference_wrapper<const FloatShapedArray>> values)
{
    std::vector<const FloatShapedArray*> arrays;
    arrays.reserve(values.size());
    // Each wrapper converts to a reference, so the pointers lead to the caller's arrays and
    // nothing is copied.
    for (const FloatShapedArray& value : values)
        arrays.push_back(&value);
    return weightedSum(std::span<const double>(weights.begin(), weights.size()), arrays);
}

std::vector<FloatShapedArray> Scheduler::addNoise(const FloatShapedArray& originalSample,
                                                  const std::vector<FloatShapedArray>& noise, float strength) const
{
    const std::int64_t timeStep = m_timeSteps[startPosition(strength)];
    const float alphaProduct = m_alphasCumProd[scheduleIndex(timeStep)];
    // A running product of 0.64 keeps 0.8 of the sample and adds 0.6 of the noise; the squares,
    // 0.64 and 0.36, add up to 1.
    const double signal = std::sqrt(alphaProduct);
    const double spread = std::sqrt(1.0f - alphaProduct);
    std::vector<FloatShapedArray> noised;
    noised.reserve(noise.size());
    for (const FloatShapedArray& n : noise)
        noised.push_back(weightedSum({signal, spread}, {originalSample, n}));
    return noised;
}

std::vector<std::int64_t> Scheduler::calculateTimesteps(std::optional<float> strength) const
{
    if (!strength)
        return m_timeSteps;
    // A strength of 1 gives the full list as well, and one of 0 just its last entry.
    return std::vector<std::int64_t>(m_timeSteps.begin() + static_cast<std::ptrdiff_t>(startPosition(*strength)),
                                     m_timeSteps.end());
}
