/*
 * Loads a model on first use and keeps it in a shared pointer until it is unloaded. perform calls
 * loadResources every time, so work after an unload reads the model again.
 */
#include "core/ml/diffusion/ManagedMLModel.h"

#include <chrono>
#include <thread>

Sleeper systemSleeper()
{
    // Zero, negative and NaN durations return at once.
    return [](double seconds) {
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
}

std::shared_ptr<ManagedMLModel> ManagedMLModel::create(std::filesystem::path modelAt,
                                                       platform::ml::ModelConfiguration configuration)
{
    return std::shared_ptr<ManagedMLModel>(new ManagedMLModel(std::move(modelAt), configuration));
}

ManagedMLModel::ManagedMLModel(std::filesystem::path modelAt, platform::ml::ModelConfiguration configuration)
    : m_modelURL(std::move(modelAt))
    , m_configuration(configuration)
{
}

platform::Result<void> ManagedMLModel::loadResources()
{
    if (m_loadedModel)
        return {};
    auto model = platform::ml::Model::load(m_modelURL, m_configuration);
    if (!model)
        return model.error();
    // Set only after a successful load, so a failed one can be tried again and is not counted.
    m_loadedModel = std::move(*model);
    ++m_loadCount;
    return {};
}

void ManagedMLModel::unloadResources()
{
    // Drops this object's reference only; the model lives on while another holder, such as a
    // running perform, keeps it.
    m_loadedModel.reset();
}
