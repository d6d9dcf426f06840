/*
 * Turns an image into a scaled latent by sampling the distribution the model predicts for it.
 * encode converts the image to planar floats, checks them against the model's first input,
 * predicts, and draws each element from its mean and log-variance. The random source is advanced
 * by the caller's reference, so what is drawn here shifts later draws from it.
 */
#include "core/ml/diffusion/Encoder.h"

#include "core/ml/diffusion/ImageShapedArrays.h"
#include "core/ml/diffusion/ModelPartErrors.h"

#include <algorithm>
#include <cmath>

using platform::ml::FeatureProvider;
using platform::ml::FloatShapedArray;

std::string_view Encoder::rawValue(Error)
{
    return "sampleInputShapeNotCorrect";
}

std::optional<Encoder::Error> Encoder::fromRawValue(std::string_view rawValue)
{
    if (rawValue == "sampleInputShapeNotCorrect")
        return Error::sampleInputShapeNotCorrect;
    return std::nullopt;
}

platform::Error Encoder::error(Error error)
{
    return platform::Error {kErrorDomain, static_cast<std::int64_t>(error), std::string(rawValue(error)), {}};
}

Encoder::Encoder(const std::filesystem::path& modelAt, const platform::ml::ModelConfiguration& configuration)
    : m_model(ManagedMLModel::create(modelAt, configuration))
{
}

platform::Result<FloatShapedArray> Encoder::encode(const platform::Image& image, float scaleFactor, RandomSource& random)
{
    // Converted before perform, so an image that cannot be converted fails without loading the
    // model.
    auto converted = planarRGBShapedArray(image, -1.0f, 1.0f);
    if (!converted)
        return converted.error();
    return m_model->perform([&](const platform::ml::Model& model) -> platform::Result<FloatShapedArray> {
        const auto& inputs = model.description().inputs;
        if (inputs.empty() || inputs.front().type != platform::ml::FeatureType::multiArray
            || !(inputs.front().shape == converted->shape()))
            return error(Error::sampleInputShapeNotCorrect);
        // The array is moved into the provider, so converted must not be read after this; the
        // shape check has to come first.
        auto result = model.prediction(FeatureProvider {{inputs.front().name, std::move(*converted)}});
        if (!result)
            return result.error();
        if (result->count() == 0)
            return modelPartError(ModelPartErrorCode::modelHasNoOutput, "The image encoder gave no output.");
        auto output = platform::ml::floatMultiArray(result->features().front().second);
        if (!output || output->rank() != 4 || output->dimension(0) < 1 || output->dimension(1) != 8)
            return modelPartError(ModelPartErrorCode::unexpectedOutputShape,
                "The image encoder's output is not a [1, 8, h, w] multi-array.");

        // Batch 0: channels 0-3 the mean, 4-7 the log-variance.
        const std::int64_t h = output->dimension(2);
        const std::int64_t w = output->dimension(3);
        // Elements in each half of the output. For h = w = 64 it is 16384, so the log-variances
        // start at element 16384.
        const std::size_t count = static_cast<std::size_t>(4 * h * w);
        const float* mean = output->data();
        const float* logVariance = mean + count;
        FloatShapedArray latent = FloatShapedArray::uninitialized({1, 4, h, w});
        for (std::size_t i = 0; i < count; ++i) {
            // Half the log-variance is the log of the standard deviation: a log-variance of 0
            // gives 1. The clamp keeps the deviation between exp(-15) and exp(10), so an extreme
            // output cannot overflow it.
            const float deviation = std::exp(0.5f * std::clamp(logVariance[i], -30.0f, 20.0f));
            // Drawn in element order; changing the loop order would give another latent for the
            // same seed.
            auto value = random.gaussianSample(static_cast<double>(mean[i]), static_cast<double>(deviation));
            if (!value)
                return value.error();
            latent[i] = static_cast<float>(*value) * scaleFactor;
        }
        return latent;
    });
}
