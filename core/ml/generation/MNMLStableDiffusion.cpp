/*
 * Queues image requests to a background thread and runs them against one cached pipeline. A run
 * holds the object's mutex from start to end while it reuses or rebuilds the pipeline, loads its
 * resources and generates a single image. The settings last used are stored beside the pipeline
 * and decide whether it still fits. Each way out of a run posts one completion to the main queue.
 */
#include "core/ml/generation/MNMLStableDiffusion.h"

#include "platform/foundation/Dispatch.h"

#include <cstdio>
#include <iostream>

namespace {

// Callbacks are posted rather than called because run holds m_mutex: one calling pipeline() or
// setSleeper() directly would lock the same non-recursive mutex twice.
void postToMain(std::function<void()> work)
{
    platform::Dispatch::mainQueue().async(std::move(work));
}

} // namespace

void MNMLStableDiffusion::generateImage(std::string prompt, std::string negativePrompt, std::filesystem::path modelURL,
                                        std::int64_t steps, float promptGuidanceScale, std::uint32_t seed,
                                        bool useNeuralEngineInsteadOfGPU, bool reduceMemoryUsage, bool useSafetyCheck,
                                        ProgressCallback progressCallback, CompletionCallback completionCallback)
{
    if (!completionCallback)
        return;
    // Fields are filled by position, so this order must match the struct; swapped neighbours of
    // the same type, such as the three bools, would still compile.
    Request request {std::move(prompt), std::move(negativePrompt), std::move(modelURL), steps, promptGuidanceScale, seed,
        useNeuralEngineInsteadOfGPU, reduceMemoryUsage, useSafetyCheck, std::move(progressCallback),
        std::move(completionCallback)};
    // Keeps the object alive until the queued run ends. It must already be owned by a shared_ptr,
    // as with create(), or shared_from_this throws.
    auto self = shared_from_this();
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInitiated).async([self, request = std::move(request)] {
        self->run(request);
    });
}

// Waits for a running request to finish. An empty sleeper affects only pipelines made later; the
// current one keeps what it has.
void MNMLStableDiffusion::setSleeper(Sleeper sleeper)
{
    std::lock_guard lock(m_mutex);
    m_sleeper = std::move(sleeper);
    if (m_pipeline && m_sleeper)
        m_pipeline->setSleeper(m_sleeper);
}

// Also waits while a request runs. The returned pointer stays valid if a later request replaces
// the pipeline.
std::shared_ptr<StableDiffusionPipeline> MNMLStableDiffusion::pipeline() const
{
    std::lock_guard lock(m_mutex);
    return m_pipeline;
}

void MNMLStableDiffusion::run(const Request& request)
{
    std::lock_guard lock(m_mutex);
    // The error's text travels as the title, with no message. It is copied into the posted work
    // because the error may be gone when that runs.
    const auto fail = [&](const platform::Error& error) {
        std::cout << "Error info: " << error.description() << std::endl;
        const std::string title = error.localizedDescription.empty() ? error.description() : error.localizedDescription;
        postToMain([completion = request.completionCallback, title] { completion(std::nullopt, title, std::nullopt); });
    };
    const auto notify = [&](bool loading, float fraction) {
        if (request.progressCallback)
            postToMain([progress = request.progressCallback, loading, fraction] { progress(loading, fraction); });
    };

    platform::ml::ModelConfiguration configuration;
    configuration.computeUnits = request.useNeuralEngineInsteadOfGPU ? platform::ml::ComputeUnits::cpuAndNeuralEngine
                                                                     : platform::ml::ComputeUnits::cpuAndGPU;
    const bool disableSafety = !request.useSafetyCheck;

    // Only the model folder, compute units, safety setting and memory mode force a rebuild. A new
    // prompt, seed or step count reuses the pipeline.
    const bool rebuild = !m_pipeline || (m_lastUsedModelURL && *m_lastUsedModelURL != request.modelURL) ||
                         (m_lastUsedMLModelConfiguration &&
                             m_lastUsedMLModelConfiguration->computeUnits != configuration.computeUnits) ||
                         (m_lastUsedDisableSafety && *m_lastUsedDisableSafety != disableSafety) ||
                         (m_lastUsedReduceMemory && *m_lastUsedReduceMemory != request.reduceMemoryUsage);
    if (rebuild) {
        auto made = StableDiffusionPipeline::create(request.modelURL, {}, configuration, disableSafety,
            request.reduceMemoryUsage, false, Script::latin);
        // Returning before any member changes leaves the earlier pipeline cached with the settings
        // that describe it.
        if (!made) {
            fail(made.error());
            return;
        }
        m_pipeline = std::move(*made);
        if (m_sleeper)
            m_pipeline->setSleeper(m_sleeper);
    }
    // Recorded before loading, so after a failed load the same request keeps this pipeline and
    // just tries to load again.
    m_lastUsedModelURL = request.modelURL;
    m_lastUsedMLModelConfiguration = configuration;
    m_lastUsedDisableSafety = disableSafety;
    m_lastUsedReduceMemory = request.reduceMemoryUsage;

    notify(true, 0.0f);
    if (auto loaded = m_pipeline->loadResources(); !loaded) {
        fail(loaded.error());
        return;
    }
    if (request.reduceMemoryUsage)
        notify(false, 0.1f);

    PipelineConfiguration pipelineConfiguration(request.prompt);
    pipelineConfiguration.negativePrompt = request.negativePrompt;
    pipelineConfiguration.strength = 1.0f;
    pipelineConfiguration.imageCount = 1;
    pipelineConfiguration.stepCount = request.steps;
    pipelineConfiguration.seed = request.seed;
    pipelineConfiguration.guidanceScale = request.promptGuidanceScale;
    pipelineConfiguration.disableSafety = disableSafety;
    pipelineConfiguration.useDenoisedIntermediates = false;
    pipelineConfiguration.schedulerType = StableDiffusionScheduler::dpmSolverMultistepScheduler;
    pipelineConfiguration.rngType = StableDiffusionRNG::numpyRNG;
    pipelineConfiguration.encoderScaleFactor = 0.18215f;
    pipelineConfiguration.decoderScaleFactor = 0.18215f;

    auto images = m_pipeline->generateImages(pipelineConfiguration, [&](const PipelineProgress& progress) {
        // Steps fill the range above 0.1: step 5 of 20 gives 0.25 * 0.9 + 0.1 = 0.325.
        notify(false, static_cast<float>(progress.step) / static_cast<float>(progress.stepCount) * 0.9f + 0.1f);
        return true;
    });
    if (!images) {
        fail(images.error());
        return;
    }
    // One image was requested, but its slot may be empty. Anything other than one present image
    // falls through to the safety check texts.
    if (images->size() == 1 && images->front()) {
        postToMain([completion = request.completionCallback, image = *images->front()] {
            completion(image, std::nullopt, std::nullopt);
        });
        return;
    }
    postToMain([completion = request.completionCallback] {
        completion(std::nullopt, std::string(kSafetyCheckFailedTitle), std::string(kSafetyCheckFailedMessage));
    });
}
