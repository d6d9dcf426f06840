#pragma once

// Everything one image generation is asked to do, as one value: prompts, starting image, counts,
// seed, guidance, the scheduler and random-source choices and the latent scale factors. The
// pipeline reads it for a run and hands copies to its progress reports; the generation entry
// fills one per request. Images are shared and immutable, and two configurations compare (and
// hash) them by identity: the same picture read twice is a different starting image.

#include "core/ml/diffusion/TimeStepSpacing.h"
#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Whether a run starts from noise or from an encoded image. Derived, never stored.
enum class PipelineMode : std::int32_t {
    textToImage,
    imageToImage,
};

// Which scheduler steps each image: PNDM or the multistep DPM-Solver.
enum class StableDiffusionScheduler : std::int32_t {
    pndmScheduler,
    dpmSolverMultistepScheduler,
};

// Which random source draws the initial noise: the NumPy-, Torch- or NVIDIA-compatible one.
enum class StableDiffusionRNG : std::int32_t {
    numpyRNG,
    torchRNG,
    nvidiaRNG,
};

using SharedImage = std::shared_ptr<const platform::Image>;

struct PipelineConfiguration {
    explicit PipelineConfiguration(std::string prompt) : prompt(std::move(prompt)) {}

    std::string prompt;
    std::string negativePrompt;
    SharedImage startingImage;
    float strength = 1.0f;
    // Carried, compared and hashed; no stage reads it (nor the last five floats).
    float refinerStart = 0.8f;
    std::int64_t imageCount = 1;
    std::int64_t stepCount = 50;
    std::uint32_t seed = 0;
    float guidanceScale = 7.5f;
    std::vector<SharedImage> controlNetInputs;
    bool disableSafety = false;
    bool useDenoisedIntermediates = false;
    StableDiffusionScheduler schedulerType = StableDiffusionScheduler::pndmScheduler;
    TimeStepSpacing schedulerTimestepSpacing = TimeStepSpacing::linspace;
    StableDiffusionRNG rngType = StableDiffusionRNG::numpyRNG;
    float encoderScaleFactor = 0.18215f;
    float decoderScaleFactor = 0.18215f;
    float originalSize = 1024.0f;
    float cropsCoordsTopLeft = 0.0f;
    float targetSize = 1024.0f;
    float aestheticScore = 6.0f;
    float negativeAestheticScore = 2.5f;

    // Image-to-image exactly when a starting image is there and the strength is below 1.
    PipelineMode mode() const
    {
        return startingImage && strength < 1.0f ? PipelineMode::imageToImage : PipelineMode::textToImage;
    }

    // Field by field: images by identity, floats by floating-point equality (a NaN never equals).
    friend bool operator==(const PipelineConfiguration&, const PipelineConfiguration&) = default;

    // Feeds every field in order; equal configurations hash alike (+0 and -0 included).
    std::size_t hashValue() const;
};

template <>
struct std::hash<PipelineConfiguration> {
    std::size_t operator()(const PipelineConfiguration& configuration) const { return configuration.hashValue(); }
};
