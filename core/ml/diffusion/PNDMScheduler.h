#pragma once

// The pseudo linear multistep scheduler: a Runge-Kutta-free start (the first prediction is run
// twice, the second time averaged with a second prediction) and then linear multistep
// combinations of up to the last four noise predictions.

#include "core/ml/diffusion/Scheduler.h"

#include <memory>
#include <optional>

class PNDMScheduler : public Scheduler {
public:
    // 2 to 1000 steps over at least as many training steps; any other count is refused and no
    // table is built.
    static platform::Result<std::shared_ptr<PNDMScheduler>> create(std::int64_t stepCount,
                                                                   std::int64_t trainStepCount = 1000,
                                                                   BetaSchedule betaSchedule = BetaSchedule::scaledLinear,
                                                                   float betaStart = 0.00085f, float betaEnd = 0.012f);

    FloatShapedArray step(const FloatShapedArray& output, std::int64_t timeStep, const FloatShapedArray& sample) override;

    // Steps taken so far.
    std::int64_t counter() const { return m_counter; }
    // The latest noise predictions, oldest first, at most four.
    const std::vector<FloatShapedArray>& ets() const { return m_ets; }
    const std::optional<FloatShapedArray>& currentSample() const { return m_currentSample; }

private:
    PNDMScheduler(std::int64_t stepCount, std::int64_t trainStepCount, BetaSchedule betaSchedule, float betaStart,
                  float betaEnd);

    std::int64_t m_counter = 0;
    std::vector<FloatShapedArray> m_ets;
    // The combined prediction of the current step, kept so that its storage serves every step.
    FloatShapedArray m_combination;
    std::optional<FloatShapedArray> m_currentSample;
};
