#pragma once

// The schedulers and the random source a generation run uses, made from its configuration: one
// scheduler per image over the 1000 training steps of the scaled-linear schedule from 0.00085 to
// 0.012, and one source of the chosen kind seeded with the configuration's seed.

#include "core/ml/diffusion/PipelineConfiguration.h"
#include "core/ml/diffusion/RandomSource.h"
#include "core/ml/diffusion/Scheduler.h"

#include <memory>
#include <vector>

platform::Result<std::shared_ptr<Scheduler>> makeScheduler(StableDiffusionScheduler type, std::int64_t stepCount,
                                                           TimeStepSpacing timeStepSpacing);

// `imageCount` schedulers; none (an empty list, not an error) when the count is below 1. A step
// count the scheduler refuses is the run's error.
platform::Result<std::vector<std::shared_ptr<Scheduler>>> makeSchedulers(const PipelineConfiguration& configuration);

std::unique_ptr<RandomSource> makeRandomSource(StableDiffusionRNG type, std::uint32_t seed);
