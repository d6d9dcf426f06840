#pragma once

// The diffusion pipeline of one model set: a text encoder conditions a U-Net (optionally helped
// by ControlNet models), which the chosen scheduler steps from seeded noise towards a clean
// latent; the VAE decoder turns latents into images, the VAE encoder a starting image into a
// latent, and the safety checker blanks unsafe images. The pipeline owns these parts, decides
// which of them a model folder provides, loads, prewarms and unloads them, and runs the
// denoising loop with classifier-free guidance on the caller's thread.
//
// A "<Name>.mlmodelc" entry is a folder holding one model for our runtime (platform/ml/Model.h).
// Model folders come from downloads: a folder without a U-Net or a decoder is refused when the
// pipeline is made, not when the first generation runs.

#include "core/ml/diffusion/ControlNet.h"
#include "core/ml/diffusion/Decoder.h"
#include "core/ml/diffusion/Encoder.h"
#include "core/ml/diffusion/MultilingualTextEncoder.h"
#include "core/ml/diffusion/PipelineConfiguration.h"
#include "core/ml/diffusion/SafetyChecker.h"
#include "core/ml/diffusion/Scheduler.h"
#include "core/ml/diffusion/TextEncoderModel.h"
#include "core/ml/diffusion/Unet.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Raised where the pipeline itself refuses a run; the description is the case name.
enum class PipelineError : std::int64_t {
    missingUnetInputs = 1,
    startingImageProvidedWithoutEncoder = 2,
    startingText2ImgWithoutTextEncoder = 3,
    unsupportedOSVersion = 4,
};
inline constexpr const char* kPipelineErrorDomain = "PipelineError";
platform::Error pipelineError(PipelineError error);
std::string_view pipelineErrorRawValue(PipelineError error);
std::optional<PipelineError> pipelineErrorFromRawValue(std::string_view rawValue);

// Why a model folder cannot make a pipeline: a part every run needs is missing.
inline constexpr const char* kPipelineModelFolderErrorDomain = "PipelineModelFolder";
enum class PipelineModelFolderError : std::int64_t {
    missingUnet = 1,
    missingDecoder = 2,
};

using GeneratedImages = std::vector<std::optional<platform::Image>>;
struct PipelineProgress;
using PipelineProgressHandler = std::function<bool(const PipelineProgress&)>;

class StableDiffusionPipelineProtocol : public ResourceManaging {
public:
    virtual bool canSafetyCheck() const { return false; }
    virtual platform::Result<GeneratedImages> generateImages(const PipelineConfiguration& configuration,
                                                             const PipelineProgressHandler& progressHandler) = 0;
    virtual platform::Result<GeneratedImages> decodeToImages(const std::vector<FloatShapedArray>& latents,
                                                             const PipelineConfiguration& configuration) = 0;
};

// What the progress handler receives after each step.
struct PipelineProgress {
    StableDiffusionPipelineProtocol* pipeline = nullptr;
    std::string prompt;
    std::int64_t step = 0;
    std::int64_t stepCount = 0;
    // One per image: the latents, or the denoised predictions with useDenoisedIntermediates.
    std::vector<FloatShapedArray> currentLatentSamples;
    PipelineConfiguration configuration {""};

    bool isSafetyEnabled() const { return pipeline && pipeline->canSafetyCheck() && !configuration.disableSafety; }
    // The pipeline's decoding of the current samples; a decoding failure gives no images.
    GeneratedImages currentImages() const;
};

class StableDiffusionPipeline : public StableDiffusionPipelineProtocol {
public:
    struct ResourceURLs {
        explicit ResourceURLs(const std::filesystem::path& resourcesAt);

        std::filesystem::path textEncoderURL;
        std::filesystem::path unetURL;
        std::filesystem::path unetChunk1URL;
        std::filesystem::path unetChunk2URL;
        std::filesystem::path decoderURL;
        std::filesystem::path encoderURL;
        std::filesystem::path safetyCheckerURL;
        std::filesystem::path vocabURL;
        std::filesystem::path mergesURL;
        std::filesystem::path controlNetDirURL;
        std::filesystem::path controlledUnetURL;
        std::filesystem::path controlledUnetChunk1URL;
        std::filesystem::path controlledUnetChunk2URL;
        std::filesystem::path multilingualTextEncoderProjectionURL;

        // The fourteen names, in the order of the fields above.
        static constexpr std::array<std::string_view, 14> names {
            "TextEncoder.mlmodelc",
            "Unet.mlmodelc",
            "UnetChunk1.mlmodelc",
            "UnetChunk2.mlmodelc",
            "VAEDecoder.mlmodelc",
            "VAEEncoder.mlmodelc",
            "SafetyChecker.mlmodelc",
            "vocab.json",
            "merges.txt",
            "controlnet",
            "ControlledUnet.mlmodelc",
            "ControlledUnetChunk1.mlmodelc",
            "ControlledUnetChunk2.mlmodelc",
            "MultilingualTextEncoderProjection.mlmodelc",
        };

        // The fourteen locations, in the same order.
        std::array<std::filesystem::path, 14> all() const;
    };

    StableDiffusionPipeline(std::shared_ptr<TextEncoderModel> textEncoder, std::shared_ptr<Unet> unet,
                            std::shared_ptr<Decoder> decoder, std::shared_ptr<Encoder> encoder = nullptr,
                            std::shared_ptr<ControlNet> controlNet = nullptr,
                            std::shared_ptr<SafetyChecker> safetyChecker = nullptr, bool reduceMemory = false);
    StableDiffusionPipeline(std::shared_ptr<TextEncoderModel> textEncoder, std::shared_ptr<Unet> unet,
                            std::shared_ptr<Decoder> decoder, std::shared_ptr<Encoder> encoder,
                            std::shared_ptr<ControlNet> controlNet, std::shared_ptr<SafetyChecker> safetyChecker,
                            bool reduceMemory, bool useMultilingualTextEncoder, std::optional<Script> script);

    // The parts a model folder provides; nothing is loaded yet. Fails on unreadable tokenizer
    // files and on a folder without a U-Net or a decoder.
    static platform::Result<std::shared_ptr<StableDiffusionPipeline>> create(
        const std::filesystem::path& resourcesAt, const std::vector<std::string>& controlNetModelNames,
        const platform::ml::ModelConfiguration& configuration, bool disableSafety, bool reduceMemory,
        bool useMultilingualTextEncoder = false, std::optional<Script> script = std::nullopt);

    const std::shared_ptr<TextEncoderModel>& textEncoder() const { return m_textEncoder; }
    void setTextEncoder(std::shared_ptr<TextEncoderModel> encoder) { m_textEncoder = std::move(encoder); }
    const std::shared_ptr<Unet>& unet() const { return m_unet; }
    void setUnet(std::shared_ptr<Unet> unet) { m_unet = std::move(unet); }
    const std::shared_ptr<Decoder>& decoder() const { return m_decoder; }
    void setDecoder(std::shared_ptr<Decoder> decoder) { m_decoder = std::move(decoder); }
    const std::shared_ptr<Encoder>& encoder() const { return m_encoder; }
    void setEncoder(std::shared_ptr<Encoder> encoder) { m_encoder = std::move(encoder); }
    const std::shared_ptr<SafetyChecker>& safetyChecker() const { return m_safetyChecker; }
    void setSafetyChecker(std::shared_ptr<SafetyChecker> checker) { m_safetyChecker = std::move(checker); }
    const std::shared_ptr<ControlNet>& controlNet() const { return m_controlNet; }
    void setControlNet(std::shared_ptr<ControlNet> controlNet) { m_controlNet = std::move(controlNet); }
    bool canSafetyCheck() const override { return m_safetyChecker != nullptr; }
    bool reduceMemory() const { return m_reduceMemory; }
    void setReduceMemory(bool reduce) { m_reduceMemory = reduce; }
    bool didAlreadyPrewarmResources() const { return m_didAlreadyPrewarmResources; }
    std::uint32_t milisecondsToWaitAfterUnloadingModel() const { return m_milisecondsToWaitAfterUnloadingModel; }
    void setMilisecondsToWaitAfterUnloadingModel(std::uint32_t value) { m_milisecondsToWaitAfterUnloadingModel = value; }
    bool useMultilingualTextEncoder() const { return m_useMultilingualTextEncoder; }
    void setUseMultilingualTextEncoder(bool use) { m_useMultilingualTextEncoder = use; }
    const std::optional<Script>& script() const { return m_script; }
    void setScript(std::optional<Script> script) { m_script = script; }
    // The one-second pauses after unloading, and the U-Net's pauses between its chunks.
    void setSleeper(Sleeper sleeper);

    platform::Result<void> loadResources() override;
    void unloadResources() override;
    platform::Result<void> prewarmResources() override;

    // One entry per image (absent where the safety check rejected it); an empty list when the
    // progress handler asked to stop or the configuration asks for no images.
    platform::Result<GeneratedImages> generateImages(const PipelineConfiguration& configuration,
                                                     const PipelineProgressHandler& progressHandler) override;
    platform::Result<std::vector<FloatShapedArray>> startingLatents(const PipelineConfiguration& configuration,
                                                                    const Scheduler& scheduler);
    platform::Result<GeneratedImages> decodeToImages(const std::vector<FloatShapedArray>& latents,
                                                     const PipelineConfiguration& configuration) override;

    // The longest prompt (in bytes of UTF-8) that reaches the tokenizer; longer ones are cut.
    static constexpr std::size_t kMaximumPromptBytes = 10000;

    // [B, L, D] to [B, D, 1, L]; fewer than three dimensions fail with tooFewDimensions.
    static platform::Result<FloatShapedArray> unetHiddenStates(const FloatShapedArray& embedding);
    // u + scale (c - u) over the two halves of a batch of two; the result has batch 1.
    static FloatShapedArray combineGuidance(const FloatShapedArray& noise, float scale);
    // Two arrays of one shape but the first axis, one after the other along it.
    static FloatShapedArray concatenated(const FloatShapedArray& first, const FloatShapedArray& second);

private:
    void pauseAfterUnloading() const;

    std::shared_ptr<TextEncoderModel> m_textEncoder;
    std::shared_ptr<Unet> m_unet;
    std::shared_ptr<Decoder> m_decoder;
    std::shared_ptr<Encoder> m_encoder;
    std::shared_ptr<SafetyChecker> m_safetyChecker;
    std::shared_ptr<ControlNet> m_controlNet;
    bool m_reduceMemory = false;
    bool m_didAlreadyPrewarmResources = false;
    std::uint32_t m_milisecondsToWaitAfterUnloadingModel = 1000;
    bool m_useMultilingualTextEncoder = false;
    std::optional<Script> m_script;
    Sleeper m_sleeper = systemSleeper();
};
