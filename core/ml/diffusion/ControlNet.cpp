/*
 * Runs a list of conditioning models over the same latents and adds up their outputs by name.
 * Loading and unloading are passed on to the managed models, and each prediction goes through a
 * model's perform. The order of the list matters, since model i is paired with image i and the
 * first model's outputs set the names and sizes that later ones must match. Errors end the work at
 * once, and no partial sums are returned.
 */
#include "core/ml/diffusion/ControlNet.h"

#include "core/ml/diffusion/ModelPartErrors.h"

using platform::ml::FeatureProvider;

ControlNet ControlNet::modelAt(const std::vector<std::filesystem::path>& urls,
                               const platform::ml::ModelConfiguration& configuration)
{
    return ControlNet(managedModels(urls, configuration));
}

ControlNet::ControlNet(std::vector<std::shared_ptr<ManagedMLModel>> models) : m_models(std::move(models)) {}

platform::Result<void> ControlNet::loadResources()
{
    return loadModels(m_models);
}

void ControlNet::unloadResources()
{
    unloadModels(m_models);
}

// Each model is released before the next is loaded, so this pass does not hold the whole set at
// once. The first load error ends it, leaving later models untried.
platform::Result<void> ControlNet::prewarmResources()
{
    for (const auto& model : m_models) {
        if (auto loaded = model->loadResources(); !loaded)
            return loaded;
        model->unloadResources();
    }
    return {};
}

platform::Result<std::vector<platform::ml::Shape>> ControlNet::inputImageShapes()
{
    std::vector<platform::ml::Shape> shapes;
    for (const auto& model : m_models) {
        auto shape = model->perform([](const platform::ml::Model& loaded) -> platform::Result<platform::ml::Shape> {
            // An input that is absent or of another kind has no array shape to report, so one such
            // model fails the whole call.
            const auto* input = loaded.description().input("controlnet_cond");
            if (!input || input->type != platform::ml::FeatureType::multiArray)
                return modelPartError(ModelPartErrorCode::modelHasNoInput, "The ControlNet has no input \"controlnet_cond\".");
            return input->shape;
        });
        if (!shape)
            return shape.error();
        shapes.push_back(std::move(*shape));
    }
    return shapes;
}

platform::Result<std::vector<ResidualDictionary>> ControlNet::controlResiduals(const std::vector<FloatShapedArray>& latents,
                                                                              std::int64_t timeStep,
                                                                              const FloatShapedArray& hiddenStates,
                                                                              const std::vector<FloatShapedArray>& images)
{
    // Checked before any model runs, because images[i] is read without a further check below. Two
    // images for three models are an error; with three for two, the last goes unused. The check
    // also applies when there are no latents.
    if (images.size() < m_models.size())
        return modelPartError(ModelPartErrorCode::missingConditioningImage,
            "There are " + std::to_string(images.size()) + " conditioning images for " + std::to_string(m_models.size())
                + " ControlNet models.");
    std::vector<ResidualDictionary> sums;
    if (latents.empty())
        return sums;
    // One time step tensor and the same hidden states serve every latent of the batch; only the
    // sample differs between its entries.
    const FloatShapedArray t = Unet::timeStepTensor(timeStep);
    for (std::size_t i = 0; i < m_models.size(); ++i) {
        std::vector<FeatureProvider> batch;
        batch.reserve(latents.size());
        for (const FloatShapedArray& latent : latents)
            batch.push_back(FeatureProvider {{"sample", latent}, {"timestep", t}, {"encoder_hidden_states", hiddenStates},
                {"controlnet_cond", images[i]}});
        auto results = m_models[i]->perform([&](const platform::ml::Model& model) { return model.predictions(batch); });
        if (!results)
            return results.error();
        // The first model decides how many dictionaries there are, one for each of its results.
        if (i == 0)
            sums.resize(results->size());
        for (std::size_t j = 0; j < results->size() && j < sums.size(); ++j) {
            for (const auto& [name, value] : (*results)[j].features()) {
                auto output = platform::ml::floatMultiArray(value);
                if (!output)
                    return modelPartError(ModelPartErrorCode::mismatchedControlNetOutputs,
                        "The ControlNet output \"" + name + "\" is not a multi-array.");
                // The first model's arrays are moved in as the starting sums, so nothing has to be
                // zeroed beforehand.
                if (i == 0) {
                    sums[j].emplace(name, std::move(*output));
                    continue;
                }
                // The element counts must agree because the loop below indexes both arrays by the
                // new output's count. Counts are compared, not shapes.
                const auto sum = sums[j].find(name);
                if (sum == sums[j].end() || sum->second.count() != output->count())
                    return modelPartError(ModelPartErrorCode::mismatchedControlNetOutputs,
                        "ControlNet model " + std::to_string(i) + " gives an output \"" + name
                            + "\" that the first does not give in that size.");
                // Adds in place: a stored 0.5 and a new 0.25 leave 0.75, to which the next model
                // adds its own value.
                float* accumulated = sum->second.data();
                const float* added = output->data();
                for (std::size_t k = 0, n = output->count(); k < n; ++k)
                    accumulated[k] += added[k];
            }
        }
    }
    return sums;
}
