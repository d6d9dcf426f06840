#pragma once

// The one way the rest of the application generates an image: a request with a prompt, a
// model folder and a few settings runs on a background queue and answers on the main queue,
// with progress notices and one completion holding either the image or two texts (keys of the
// core string table). The pipeline of the last model folder and settings is kept, so the next
// request with the same folder and settings skips making and loading it.
//
// Requests are serialised: one that arrives while another runs waits for it, so two requests
// never share the cache or the pipeline at once.

#include "core/ml/diffusion/StableDiffusionPipeline.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class MNMLStableDiffusion : public std::enable_shared_from_this<MNMLStableDiffusion> {
public:
    // (loading, fraction): loading only for the notice before the models load.
    using ProgressCallback = std::function<void(bool loading, float fraction)>;
    // (image, none, none) on success, (none, title, message) otherwise.
    using CompletionCallback = std::function<void(std::optional<platform::Image> image, std::optional<std::string> title,
                                                  std::optional<std::string> message)>;

    static constexpr const char* kSafetyCheckFailedTitle = "_MLError_SafetyCheckFailedTitle";
    static constexpr const char* kSafetyCheckFailedMessage = "_MLError_SafetyCheckFailedMessage";

    static std::shared_ptr<MNMLStableDiffusion> create() { return std::make_shared<MNMLStableDiffusion>(); }

    // Returns at once. Without a completion nothing is done at all.
    void generateImage(std::string prompt, std::string negativePrompt, std::filesystem::path modelURL, std::int64_t steps,
                       float promptGuidanceScale, std::uint32_t seed, bool useNeuralEngineInsteadOfGPU,
                       bool reduceMemoryUsage, bool useSafetyCheck, ProgressCallback progressCallback,
                       CompletionCallback completionCallback);

    // The pauses of the pipelines this object makes (reduce-memory mode): tests count them.
    void setSleeper(Sleeper sleeper);
    // The cached pipeline (none before the first request that got past making it).
    std::shared_ptr<StableDiffusionPipeline> pipeline() const;

private:
    struct Request {
        std::string prompt;
        std::string negativePrompt;
        std::filesystem::path modelURL;
        std::int64_t steps;
        float promptGuidanceScale;
        std::uint32_t seed;
        bool useNeuralEngineInsteadOfGPU;
        bool reduceMemoryUsage;
        bool useSafetyCheck;
        ProgressCallback progressCallback;
        CompletionCallback completionCallback;
    };
    void run(const Request& request);

    mutable std::mutex m_mutex;
    std::shared_ptr<StableDiffusionPipeline> m_pipeline;
    std::optional<std::filesystem::path> m_lastUsedModelURL;
    std::optional<platform::ml::ModelConfiguration> m_lastUsedMLModelConfiguration;
    std::optional<bool> m_lastUsedDisableSafety;
    std::optional<bool> m_lastUsedReduceMemory;
    Sleeper m_sleeper;
};
