/*
 * Runs a list of managed models as one noise predictor. The first model takes the latents, the
 * time step and the hidden states; a later one takes the outputs before it plus the inputs those
 * lack, and the first output of the last model is the noise. Errors are returned as results, and
 * both predictions and shape queries refuse an empty list before they reach for the first model.
 */
#include "core/ml/diffusion/Unet.h"

#include "core/helpers/HelperLog.h"
#include "core/ml/diffusion/ModelPartErrors.h"

using platform::ml::FeatureProvider;

std::vector<std::shared_ptr<ManagedMLModel>> managedModels(const std::vector<std::filesystem::path>& urls,
                                                           const platform::ml::ModelConfiguration& configuration)
{
    std::vector<std::shared_ptr<ManagedMLModel>> models;
    models.reserve(urls.size());
    for (const auto& url : urls)
        models.push_back(ManagedMLModel::create(url, configuration));
    return models;
}

// When a model fails, the ones loaded before it are not unloaded here; unloadModels does that for
// the whole list.
platform::Result<void> loadModels(const std::vector<std::shared_ptr<ManagedMLModel>>& models)
{
    for (const auto& model : models)
        if (auto loaded = model->loadResources(); !loaded)
            return loaded;
    return {};
}

void unloadModels(const std::vector<std::shared_ptr<ManagedMLModel>>& models)
{
    for (const auto& model : models)
        model->unloadResources();
}

Unet Unet::modelAt(const std::filesystem::path& url, const platform::ml::ModelConfiguration& configuration)
{
    return Unet({ManagedMLModel::create(url, configuration)});
}

Unet Unet::chunksAt(const std::vector<std::filesystem::path>& urls, const platform::ml::ModelConfiguration& configuration)
{
    return Unet(managedModels(urls, configuration));
}

Unet::Unet(std::vector<std::shared_ptr<ManagedMLModel>> models) : m_models(std::move(models)) {}

platform::Result<void> Unet::loadResources()
{
    return loadModels(m_models);
}

void Unet::unloadResources()
{
    unloadModels(m_models);
}

platform::Result<void> Unet::prewarmResources()
{
    for (std::size_t i = 0; i < m_models.size(); ++i) {
        if (auto loaded = m_models[i]->loadResources(); !loaded)
            return loaded;
        // Unloading before the next load means the prewarm itself holds one model at a time.
        m_models[i]->unloadResources();
        // The pause falls only between models: two models give one pause, a single model none.
        if (i + 1 < m_models.size())
            m_sleeper(5.0);
    }
    return {};
}

FloatShapedArray Unet::timeStepTensor(std::int64_t timeStep)
{
    // Exact for whole steps up to 16,777,216 (2^24), beyond which a float skips integers.
    const float t = static_cast<float>(timeStep);
    return FloatShapedArray({2}, std::vector<float> {t, t});
}

// Looks the name up in the first model's description, inside perform, so the model is at hand
// while it is read. An absent input and one that is not a multi-array give the same error.
platform::Result<platform::ml::Shape> Unet::declaredInputShape(const std::string& name)
{
    if (m_models.empty())
        return modelPartError(ModelPartErrorCode::modelHasNoInput, "The U-Net has no model.");
    return m_models.front()->perform([&](const platform::ml::Model& model) -> platform::Result<platform::ml::Shape> {
        const auto* input = model.description().input(name);
        if (!input || input->type != platform::ml::FeatureType::multiArray)
            return modelPartError(ModelPartErrorCode::modelHasNoInput, "The U-Net has no input \"" + name + "\".");
        return input->shape;
    });
}

platform::Result<platform::ml::Shape> Unet::latentSampleShape()
{
    return declaredInputShape("sample");
}

platform::Result<platform::ml::Shape> Unet::latentTimeIdShape()
{
    return declaredInputShape("time_ids");
}

namespace {

// The first output of a result (the description's first) as 32-bit floats.
platform::Result<FloatShapedArray> firstOutput(const FeatureProvider& result)
{
    if (result.count() == 0)
        return modelPartError(ModelPartErrorCode::modelHasNoOutput, "The prediction has no output.");
    auto array = platform::ml::floatMultiArray(result.features().front().second);
    if (!array)
        return modelPartError(ModelPartErrorCode::modelHasNoOutput,
            "The prediction's output \"" + result.features().front().first + "\" is not a multi-array.");
    return std::move(*array);
}

} // namespace

platform::Result<std::vector<FloatShapedArray>> Unet::noiseEstimate(
    const std::vector<FloatShapedArray>& latents, std::int64_t timeStep, const FloatShapedArray& hiddenStates,
    const std::optional<std::vector<ResidualDictionary>>& additionalResiduals)
{
    if (m_models.empty())
        return modelPartError(ModelPartErrorCode::modelHasNoInput, "The U-Net has no model.");
    // Checked up front because the loop below indexes the sets by latent. Surplus sets are
    // accepted and not read: two latents with three sets use sets 0 and 1.
    if (additionalResiduals && additionalResiduals->size() < latents.size())
        return modelPartError(ModelPartErrorCode::missingConditioningImage,
            "There are fewer residual sets than latent batches.");
    const FloatShapedArray t = timeStepTensor(timeStep);
    std::vector<FeatureProvider> batch;
    batch.reserve(latents.size());
    for (std::size_t j = 0; j < latents.size(); ++j) {
        // The time step and the hidden states are the same for each entry; only the sample and the
        // residuals differ.
        FeatureProvider inputs {{"sample", latents[j]}, {"timestep", t}, {"encoder_hidden_states", hiddenStates}};
        if (additionalResiduals)
            for (const auto& [name, residual] : (*additionalResiduals)[j])
                inputs.set(name, residual);
        batch.push_back(std::move(inputs));
    }

    HelperLog::systemLog("Start Prediction First Unet Model");
    // The batch is only borrowed here and must stay intact, since later chunks fill their missing
    // inputs from it.
    auto results = m_models.front()->perform(
        [&](const platform::ml::Model& model) { return model.predictions(batch); });
    // A failure returns before the stop line is logged, so a start line without its stop marks the
    // prediction that failed.
    if (!results)
        return results.error();
    HelperLog::systemLog("Stop Prediction First Unet Model");

    for (std::size_t m = 1; m < m_models.size(); ++m) {
        // The previous chunk's outputs, then the first chunk's inputs it does not already hold.
        std::vector<FeatureProvider> next;
        next.reserve(batch.size());
        for (std::size_t j = 0; j < batch.size(); ++j) {
            // Indexing by j relies on one result per batch entry, in the same order. The result is
            // moved from, which is fine because the next prediction replaces the whole list before
            // it is read again.
            FeatureProvider inputs = std::move((*results)[j]);
            // An output wins over a first-chunk input of the same name. If the previous chunk gave
            // "sample", that one is kept, and "timestep" is added only when it is absent.
            for (const auto& [name, value] : batch[j].features())
                if (!inputs.contains(name))
                    inputs.set(name, value);
            next.push_back(std::move(inputs));
        }
        HelperLog::systemLog("Start Prediction Other Unet Model");
        results = m_models[m]->perform([&](const platform::ml::Model& model) { return model.predictions(next); });
        if (!results)
            return results.error();
        HelperLog::systemLog("Stop Prediction Other Unet Model");
    }

    std::vector<FloatShapedArray> noise;
    noise.reserve(results->size());
    // By now the results are those of the last model, or of the first when it is the only one. One
    // entry without a usable output fails the whole estimate.
    for (const FeatureProvider& result : *results) {
        auto array = firstOutput(result);
        if (!array)
            return array.error();
        noise.push_back(std::move(*array));
    }
    return noise;
}
