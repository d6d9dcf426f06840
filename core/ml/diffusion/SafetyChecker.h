#pragma once

// Decides whether a decoded image may be shown: the image is redrawn at the classifier's input
// size, normalised per channel and run through the classifier, whose "has_nsfw_concepts" says
// whether it is unsafe.

#include "core/ml/diffusion/ManagedMLModel.h"
#include "platform/graphics/Image.h"

class SafetyChecker : public ResourceManaging {
public:
    static constexpr const char* kSafetyCheckErrorDomain = "SafetyChecker.SafetyCheckError";
    enum class SafetyCheckError : std::int64_t {
        imageResizeFailure = 1,
        imageToFloatFailure = 2,
        modelInputFailure = 3,
        unexpectedModelOutput = 4,
    };
    static platform::Error error(SafetyCheckError error);

    SafetyChecker(const std::filesystem::path& modelAt, const platform::ml::ModelConfiguration& configuration);

    const std::shared_ptr<ManagedMLModel>& model() const { return m_model; }
    platform::Result<void> loadResources() override { return m_model->loadResources(); }
    void unloadResources() override { m_model->unloadResources(); }

    // True when the image may be shown. A classifier that does not declare "clip_input" with at
    // least four dimensions fails with modelInputFailure; one whose result lacks a multi-array
    // "has_nsfw_concepts" with unexpectedModelOutput.
    platform::Result<bool> isSafe(const platform::Image& image);

private:
    std::shared_ptr<ManagedMLModel> m_model;
};
