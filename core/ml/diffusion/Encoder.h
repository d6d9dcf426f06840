#pragma once

// The VAE encoder: a starting image becomes a latent for image-to-image generation. The model
// gives the mean and log-variance of the latent distribution (8 channels), which the run's random
// source samples, so the same seed gives the same latent.

#include "core/ml/diffusion/ManagedMLModel.h"
#include "core/ml/diffusion/RandomSource.h"
#include "platform/graphics/Image.h"

#include <optional>
#include <string_view>

class Encoder : public ResourceManaging {
public:
    static constexpr const char* kErrorDomain = "Encoder.Error";
    enum class Error : std::int64_t {
        sampleInputShapeNotCorrect = 1,
    };
    static platform::Error error(Error error);
    static std::string_view rawValue(Error error);
    static std::optional<Error> fromRawValue(std::string_view rawValue);

    Encoder(const std::filesystem::path& modelAt, const platform::ml::ModelConfiguration& configuration);

    const std::shared_ptr<ManagedMLModel>& model() const { return m_model; }
    platform::Result<void> loadResources() override { return m_model->loadResources(); }
    void unloadResources() override { m_model->unloadResources(); }

    // [1, 4, h, w]: one normal draw per element of the mean, channel-major, times scaleFactor.
    // An image that does not convert to the model's input shape fails with
    // sampleInputShapeNotCorrect before anything is predicted or drawn.
    platform::Result<platform::ml::FloatShapedArray> encode(const platform::Image& image, float scaleFactor,
                                                            RandomSource& random);

private:
    std::shared_ptr<ManagedMLModel> m_model;
};
