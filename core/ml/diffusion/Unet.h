#pragma once

// The noise predictor of the denoising loop: one model, or the chunks of a model split in two
// that run one after the other (each later chunk on the previous one's outputs plus the first
// chunk's inputs). All latents of a step go through one batch prediction per model.

#include "core/ml/diffusion/ManagedMLModel.h"
#include "platform/ml/ShapedArray.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

using FloatShapedArray = platform::ml::FloatShapedArray;
// Extra U-Net inputs by name (the ControlNet residuals of one latent batch).
using ResidualDictionary = std::map<std::string, FloatShapedArray>;

class Unet : public ResourceManaging {
public:
    static Unet modelAt(const std::filesystem::path& url, const platform::ml::ModelConfiguration& configuration);
    static Unet chunksAt(const std::vector<std::filesystem::path>& urls, const platform::ml::ModelConfiguration& configuration);
    explicit Unet(std::vector<std::shared_ptr<ManagedMLModel>> models);

    const std::vector<std::shared_ptr<ManagedMLModel>>& models() const { return m_models; }
    // The pause between the chunks of a prewarm (five seconds by default).
    void setSleeper(Sleeper sleeper) { m_sleeper = std::move(sleeper); }

    platform::Result<void> loadResources() override;
    void unloadResources() override;
    // Each model loaded and unloaded in turn, five seconds apart; the first failure ends it.
    platform::Result<void> prewarmResources() override;

    // The shapes the first model declares for "sample" and "time_ids" (loading it).
    platform::Result<platform::ml::Shape> latentSampleShape();
    platform::Result<platform::ml::Shape> latentTimeIdShape();

    // One noise prediction per latent batch, in order, for the time step and hidden states, with
    // each batch's residual inputs when given.
    platform::Result<std::vector<FloatShapedArray>> noiseEstimate(
        const std::vector<FloatShapedArray>& latents, std::int64_t timeStep, const FloatShapedArray& hiddenStates,
        const std::optional<std::vector<ResidualDictionary>>& additionalResiduals = std::nullopt);

    // [t, t] as 32-bit floats: the time step for both guidance halves.
    static FloatShapedArray timeStepTensor(std::int64_t timeStep);

private:
    platform::Result<platform::ml::Shape> declaredInputShape(const std::string& name);

    std::vector<std::shared_ptr<ManagedMLModel>> m_models;
    Sleeper m_sleeper = systemSleeper();
};

// One managed model per location, in order.
std::vector<std::shared_ptr<ManagedMLModel>> managedModels(const std::vector<std::filesystem::path>& urls,
                                                           const platform::ml::ModelConfiguration& configuration);
// The shared loading of a list of models: in order, the first failure ends it.
platform::Result<void> loadModels(const std::vector<std::shared_ptr<ManagedMLModel>>& models);
void unloadModels(const std::vector<std::shared_ptr<ManagedMLModel>>& models);
