#pragma once

// One model of a model folder, loaded on demand: it knows where the model lies and with which
// configuration to load it, loads it on first use, frees it on request, and runs work against
// it. Shared by whoever holds it; one thread uses it at a time.

#include "core/ml/diffusion/ResourceManaging.h"
#include "platform/ml/Model.h"

#include <filesystem>
#include <memory>
#include <type_traits>

class ManagedMLModel : public ResourceManaging {
public:
    static std::shared_ptr<ManagedMLModel> create(std::filesystem::path modelAt,
                                                  platform::ml::ModelConfiguration configuration);

    const std::filesystem::path& modelURL() const { return m_modelURL; }
    const platform::ml::ModelConfiguration& configuration() const { return m_configuration; }
    // The loaded model; null after creation and after unloadResources.
    const std::shared_ptr<platform::ml::Model>& loadedModel() const { return m_loadedModel; }
    // How many times the model was read from its folder.
    std::int64_t loadCount() const { return m_loadCount; }

    // Nothing when loaded already; otherwise reads the model (its error passed on, nothing kept).
    platform::Result<void> loadResources() override;
    void unloadResources() override;

    // Loads when needed and runs the work with the model: the load's error or the work's result.
    template <class Work>
    auto perform(Work&& work) -> std::invoke_result_t<Work, const platform::ml::Model&>
    {
        if (auto loaded = loadResources(); !loaded)
            return loaded.error();
        // Held for the work's length: an unload from inside it frees the model afterwards.
        const std::shared_ptr<platform::ml::Model> model = m_loadedModel;
        return work(*model);
    }

private:
    ManagedMLModel(std::filesystem::path modelAt, platform::ml::ModelConfiguration configuration);

    std::filesystem::path m_modelURL;
    platform::ml::ModelConfiguration m_configuration;
    std::shared_ptr<platform::ml::Model> m_loadedModel;
    std::int64_t m_loadCount = 0;
};
