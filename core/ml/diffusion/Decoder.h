#pragma once

// The VAE decoder: the final latents of a run become images, all in one batch prediction.

#include "core/ml/diffusion/ManagedMLModel.h"
#include "platform/graphics/Image.h"
#include "platform/ml/ShapedArray.h"

#include <vector>

class Decoder : public ResourceManaging {
public:
    Decoder(const std::filesystem::path& modelAt, const platform::ml::ModelConfiguration& configuration);

    const std::shared_ptr<ManagedMLModel>& model() const { return m_model; }
    platform::Result<void> loadResources() override { return m_model->loadResources(); }
    void unloadResources() override { m_model->unloadResources(); }

    // One image per latent, in order, each latent divided by scaleFactor first. An empty list
    // still loads the model and gives no images.
    platform::Result<std::vector<platform::Image>> decode(const std::vector<platform::ml::FloatShapedArray>& latents,
                                                         float scaleFactor);

private:
    std::shared_ptr<ManagedMLModel> m_model;
};
