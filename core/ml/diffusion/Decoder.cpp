/*
 * Turns latents into images: each latent is unscaled into a feature provider, all are predicted
 * together, and every output goes through fromShapedArray. perform loads the model if it is not in
 * memory. The first error from loading, prediction or conversion ends the call, and images already
 * converted are dropped.
 */
#include "core/ml/diffusion/Decoder.h"

#include "core/ml/diffusion/ImageShapedArrays.h"
#include "core/ml/diffusion/ModelPartErrors.h"

using platform::ml::FeatureProvider;
using platform::ml::FloatShapedArray;

Decoder::Decoder(const std::filesystem::path& modelAt, const platform::ml::ModelConfiguration& configuration)
    : m_model(ManagedMLModel::create(modelAt, configuration))
{
}

platform::Result<std::vector<platform::Image>> Decoder::decode(const std::vector<FloatShapedArray>& latents,
                                                              float scaleFactor)
{
    return m_model->perform([&](const platform::ml::Model& model) -> platform::Result<std::vector<platform::Image>> {
        const auto& inputs = model.description().inputs;
        // The batch takes its feature name from inputs.front(), which needs at least one input.
        if (inputs.empty())
            return modelPartError(ModelPartErrorCode::modelHasNoInput, "The image decoder has no input.");
        std::vector<FeatureProvider> batch;
        batch.reserve(latents.size());
        for (const FloatShapedArray& latent : latents) {
            // A new array leaves the caller's latent unchanged. Dividing undoes the encoder's
            // scaling: at a factor of 0.25, 1.0 becomes 4.0. The factor must not be 0.
            FloatShapedArray divided = FloatShapedArray::uninitialized(latent.shape());
            for (std::size_t i = 0; i < latent.count(); ++i)
                divided[i] = latent[i] / scaleFactor;
            batch.push_back(FeatureProvider {{inputs.front().name, std::move(divided)}});
        }
        auto results = model.predictions(batch);
        if (!results)
            return results.error();
        std::vector<platform::Image> images;
        images.reserve(results->size());
        for (const FeatureProvider& result : *results) {
            // The count is tested first because front() on an empty feature list is undefined.
            auto output = result.count() ? platform::ml::floatMultiArray(result.features().front().second) : std::nullopt;
            if (!output)
                return modelPartError(ModelPartErrorCode::modelHasNoOutput, "The image decoder gave no multi-array output.");
            auto image = fromShapedArray(*output);
            if (!image)
                return image.error();
            images.push_back(std::move(*image));
        }
        return images;
    });
}
