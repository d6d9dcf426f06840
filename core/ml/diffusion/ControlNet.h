#pragma once

// The conditioning models of a generation: model i reads conditioning image i, and the outputs
// of all of them, summed by name for each latent batch, become extra inputs of the U-Net.

#include "core/ml/diffusion/Unet.h"

class ControlNet : public ResourceManaging {
public:
    static ControlNet modelAt(const std::vector<std::filesystem::path>& urls, const platform::ml::ModelConfiguration& configuration);
    explicit ControlNet(std::vector<std::shared_ptr<ManagedMLModel>> models);

    const std::vector<std::shared_ptr<ManagedMLModel>>& models() const { return m_models; }

    platform::Result<void> loadResources() override;
    void unloadResources() override;
    // Each model loaded and unloaded in turn, without pauses.
    platform::Result<void> prewarmResources() override;

    // The shape each model declares for "controlnet_cond", in order (loading them).
    platform::Result<std::vector<platform::ml::Shape>> inputImageShapes();

    // Per latent batch, every output name to the element-wise sum of that output over all models.
    // Needs one conditioning image per model; every model must give the outputs the first gives,
    // of the same sizes. No latent batches give no dictionaries.
    platform::Result<std::vector<ResidualDictionary>> controlResiduals(const std::vector<FloatShapedArray>& latents,
                                                                      std::int64_t timeStep,
                                                                      const FloatShapedArray& hiddenStates,
                                                                      const std::vector<FloatShapedArray>& images);

private:
    std::vector<std::shared_ptr<ManagedMLModel>> m_models;
};
