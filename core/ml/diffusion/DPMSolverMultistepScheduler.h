#pragma once

// The multistep DPM-Solver in its data-prediction form: every noise prediction becomes a
// denoised estimate, the last two are kept, and the latent moves between time steps with
// exponential-integrator coefficients from the log signal-to-noise ratios. First order on the
// first step (and on the last two of runs under 15 steps), second order otherwise.

#include "core/ml/diffusion/Scheduler.h"
#include "core/ml/diffusion/TimeStepSpacing.h"

#include <memory>

class DPMSolverMultistepScheduler : public Scheduler {
public:
    // 1 to 1000 steps, fewer than the training steps; at least 2 for karras, and no more than the
    // training steps less 2 for leading (else the steps would coincide). Other counts are
    // refused and no table is built.
    static platform::Result<std::shared_ptr<DPMSolverMultistepScheduler>> create(
        std::int64_t stepCount, std::int64_t trainStepCount = 1000, BetaSchedule betaSchedule = BetaSchedule::scaledLinear,
        float betaStart = 0.00085f, float betaEnd = 0.012f, TimeStepSpacing timeStepSpacing = TimeStepSpacing::linspace);

    FloatShapedArray step(const FloatShapedArray& output, std::int64_t timeStep, const FloatShapedArray& sample) override;

    std::int64_t solverOrder() const { return 2; }
    bool useLowerOrderFinal() const { return true; }
    // Steps taken, counted up to 2.
    std::int64_t lowerOrderStepped() const { return m_lowerOrderStepped; }
    bool usesKarrasSigmas() const { return m_usingKarrasSigmas; }

    // Where a time step reads alpha_t, sigma_t and lambda_t: the time step itself, or with karras
    // spacing the position of its first occurrence in the list (0 when it is not there).
    std::size_t tableIndex(std::int64_t timeStep) const;

private:
    DPMSolverMultistepScheduler(std::int64_t stepCount, std::int64_t trainStepCount, BetaSchedule betaSchedule,
                                float betaStart, float betaEnd, TimeStepSpacing timeStepSpacing);
    void setKarrasSchedule();

    std::int64_t m_lowerOrderStepped = 0;
    bool m_usingKarrasSigmas = false;
};
