/*
 * Turns the choices in a run's configuration into the objects that carry it out. makeSchedulers
 * calls makeScheduler once per image with equal arguments, and makeRandomSource maps the generator
 * kind to a class. A refusal from a scheduler's own create is passed up as it is.
 */
#include "core/ml/diffusion/SchedulerFactory.h"

#include "core/ml/diffusion/DPMSolverMultistepScheduler.h"
#include "core/ml/diffusion/NumPyRandomSource.h"
#include "core/ml/diffusion/NvRandomSource.h"
#include "core/ml/diffusion/PNDMScheduler.h"
#include "core/ml/diffusion/TorchRandomSource.h"

namespace {
constexpr std::int64_t kTrainStepCount = 1000;
constexpr float kBetaStart = 0.00085f;
constexpr float kBetaEnd = 0.012f;
} // namespace

platform::Result<std::shared_ptr<Scheduler>> makeScheduler(StableDiffusionScheduler type, std::int64_t stepCount,
                                                           TimeStepSpacing timeStepSpacing)
{
    if (type == StableDiffusionScheduler::dpmSolverMultistepScheduler) {
        auto scheduler = DPMSolverMultistepScheduler::create(stepCount, kTrainStepCount, BetaSchedule::scaledLinear,
            kBetaStart, kBetaEnd, timeStepSpacing);
        if (!scheduler)
            return scheduler.error();
        return std::shared_ptr<Scheduler>(std::move(*scheduler));
    }
    // Any type other than the one above ends here; PNDMScheduler::create is given no spacing, so
    // timeStepSpacing has no effect on it.
    auto scheduler = PNDMScheduler::create(stepCount, kTrainStepCount, BetaSchedule::scaledLinear, kBetaStart, kBetaEnd);
    if (!scheduler)
        return scheduler.error();
    return std::shared_ptr<Scheduler>(std::move(*scheduler));
}

platform::Result<std::vector<std::shared_ptr<Scheduler>>> makeSchedulers(const PipelineConfiguration& configuration)
{
    std::vector<std::shared_ptr<Scheduler>> schedulers;
    for (std::int64_t i = 0; i < configuration.imageCount; ++i) {
        // A scheduler records the outputs of its steps, so images cannot share one. The first
        // refusal ends the loop and drops those already made.
        auto scheduler = makeScheduler(configuration.schedulerType, configuration.stepCount,
            configuration.schedulerTimestepSpacing);
        if (!scheduler)
            return scheduler.error();
        schedulers.push_back(std::move(*scheduler));
    }
    return schedulers;
}

std::unique_ptr<RandomSource> makeRandomSource(StableDiffusionRNG type, std::uint32_t seed)
{
    switch (type) {
    case StableDiffusionRNG::torchRNG: return std::make_unique<TorchRandomSource>(seed);
    case StableDiffusionRNG::nvidiaRNG: return std::make_unique<NvRandomSource>(seed);
    // numpyRNG leaves the switch for the final return, which also catches a value outside the
    // enumeration.
    case StableDiffusionRNG::numpyRNG: break;
    }
    return std::make_unique<NumPyRandomSource>(seed);
}
