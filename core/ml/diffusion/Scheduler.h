#pragma once

// What the denoising loop holds of a scheduler: the noise schedule (betas and their running
// products), the time steps to run, one step from a noise prediction to the next latent, and the
// denoised estimate each step records. The shared operations (noise scale, weighted sums, the
// noising of a starting image, the cut of the time steps by strength) live here once.
//
// Arithmetic: tables and latents are 32-bit floats; step coefficients are computed as each
// scheduler documents (PNDM in single, DPM-Solver in double precision) and applied as 32-bit
// floats. Multiply and add stay two roundings (this floor is compiled without contraction or
// fast-math), so a seed gives the same latent on every machine.

#include "platform/foundation/Error.h"
#include "platform/ml/ShapedArray.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

using FloatShapedArray = platform::ml::FloatShapedArray;

enum class BetaSchedule : std::int32_t {
    linear,
    scaledLinear,
};

// Why a scheduler was not made: the counts it was asked for cannot give a sound schedule.
inline constexpr const char* kSchedulerErrorDomain = "Scheduler";
enum class SchedulerErrorCode : std::int64_t {
    stepCountOutOfRange = 1,
    trainStepCountOutOfRange = 2,
    stepCountTooLargeForSpacing = 3,
};

class Scheduler {
public:
    // The counts any scheduler accepts: 1 to 1000 steps, and at least as many training steps.
    static constexpr std::int64_t kMaximumStepCount = 1000;
    static constexpr std::int64_t kMaximumTrainStepCount = 1'000'000;

    virtual ~Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    std::int64_t trainStepCount() const { return m_trainStepCount; }
    std::int64_t inferenceStepCount() const { return m_inferenceStepCount; }
    // The time steps in the order they run (descending).
    const std::vector<std::int64_t>& timeSteps() const { return m_timeSteps; }
    const std::vector<float>& betas() const { return m_betas; }
    const std::vector<float>& alphas() const { return m_alphas; }
    const std::vector<float>& alphasCumProd() const { return m_alphasCumProd; }
    const std::vector<float>& alpha_t() const { return m_alpha_t; }
    const std::vector<float>& sigma_t() const { return m_sigma_t; }
    const std::vector<float>& lambda_t() const { return m_lambda_t; }
    float initNoiseSigma() const { return 1.0f; }
    // The denoised estimates the steps recorded.
    const std::vector<FloatShapedArray>& modelOutputs() const { return m_modelOutputs; }

    // One denoising step: the next latent from the U-Net's noise prediction `output` for `sample`
    // at `timeStep` (an entry of the list calculateTimesteps gave).
    virtual FloatShapedArray step(const FloatShapedArray& output, std::int64_t timeStep, const FloatShapedArray& sample) = 0;

    // The sum of weight i times array i, in order, starting from zeros, in single precision over
    // the first array's scalars. The arrays must be as many as the weights and of one size.
    static FloatShapedArray weightedSum(std::span<const double> weights, std::span<const FloatShapedArray* const> values);
    static FloatShapedArray weightedSum(std::initializer_list<double> weights,
                                        std::initializer_list<std::reference_wrapper<const FloatShapedArray>> values);

    // weightedSum into `result` (not one of `values`), whose storage is reused when it has the
    // shape already: the steps keep their scratch arrays from one call to the next.
    static void weightedSumInto(FloatShapedArray& result, std::span<const double> weights,
                                std::span<const FloatShapedArray* const> values);

    // A starting latent noised to the first time step the strength leaves, once per noise array.
    std::vector<FloatShapedArray> addNoise(const FloatShapedArray& originalSample, const std::vector<FloatShapedArray>& noise,
                                           float strength) const;
    // The time steps to run: all of them without a strength, else those the strength leaves.
    std::vector<std::int64_t> calculateTimesteps(std::optional<float> strength) const;

protected:
    // Builds the noise schedule; the caller has checked the counts (checkStepCounts).
    Scheduler(std::int64_t stepCount, std::int64_t trainStepCount, BetaSchedule betaSchedule, float betaStart, float betaEnd);

    // Refuses step counts outside 1...1000 (or below `minimumStepCount`) and training step counts
    // below the step count or above kMaximumTrainStepCount.
    static platform::Result<void> checkStepCounts(std::int64_t stepCount, std::int64_t trainStepCount,
                                                  std::int64_t minimumStepCount);
    static platform::Error error(SchedulerErrorCode code, std::string description);

    // Where a time step reads the alphas' running product: clamped to the table, so a time step
    // from outside the list cannot read past it.
    std::size_t scheduleIndex(std::int64_t timeStep) const;
    // The first position strength leaves in the time-step list (see calculateTimesteps).
    std::size_t startPosition(float strength) const;
    // alpha_t, sigma_t from the running products, and lambda_t from those two.
    void setSignalTablesFromSchedule();
    void setLambdaTable();

    std::int64_t m_trainStepCount;
    std::int64_t m_inferenceStepCount;
    std::vector<float> m_betas;
    std::vector<float> m_alphas;
    std::vector<float> m_alphasCumProd;
    std::vector<std::int64_t> m_timeSteps;
    std::vector<float> m_alpha_t;
    std::vector<float> m_sigma_t;
    std::vector<float> m_lambda_t;
    std::vector<FloatShapedArray> m_modelOutputs;
};

// n evenly spaced single-precision values from start to end (value i is i x step + start, the
// step computed once); none for n = 0 and [start] for n = 1.
std::vector<float> evenlySpacedFloats(float start, float end, std::int64_t n);
// The integer nearest to a float, halves away from zero.
std::int64_t roundedHalfAwayFromZero(float value);
