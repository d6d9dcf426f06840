/*
 * Runs text-to-image and image-to-image generation from a folder of models. create picks the parts
 * found in the folder; generateImages then encodes both prompts, draws the starting latents, loops
 * over the time steps with the ControlNet, U-Net and schedulers, and hands the denoised estimates
 * to decodeToImages for decoding and the safety check. Latents are doubled along the first
 * dimension so that one prediction covers the negative and the real prompt, and combineGuidance
 * folds the two back into one. With m_reduceMemory set, parts are unloaded as their stage ends.
 */
#include "core/ml/diffusion/StableDiffusionPipeline.h"

// Binds each member to a fixed index of names, so the two orders have to change together. Nothing
// is looked up on disk here; create does the tests.
StableDiffusionPipeline::ResourceURLs::ResourceURLs(const std::filesystem::path& resourcesAt)
    : textEncoderURL(resourcesAt / names[0])
    , unetURL(resourcesAt / names[1])
    , unetChunk1URL(resourcesAt / names[2])
    , unetChunk2URL(resourcesAt / names[3])
    , decoderURL(resourcesAt / names[4])
    , encoderURL(resourcesAt / names[5])
    , safetyCheckerURL(resourcesAt / names[6])
    , vocabURL(resourcesAt / names[7])
    , mergesURL(resourcesAt / names[8])
    , controlNetDirURL(resourcesAt / names[9])
    , controlledUnetURL(resourcesAt / names[10])
    , controlledUnetChunk1URL(resourcesAt / names[11])
    , controlledUnetChunk2URL(resourcesAt / names[12])
    , multilingualTextEncoderProjectionURL(resourcesAt / names[13])
{
}

std::array<std::filesystem::path, 14> StableDiffusionPipeline::ResourceURLs::all() const
{
    return {textEncoderURL, unetURL, unetChunk1URL, unetChunk2URL, decoderURL, encoderURL, safetyCheckerURL, vocabURL,
        mergesURL, controlNetDirURL, controlledUnetURL, controlledUnetChunk1URL, controlledUnetChunk2URL,
        multilingualTextEncoderProjectionURL};
}

#include "core/helpers/HelperLog.h"
#include "core/ml/diffusion/BPETokenizer.h"
#include "core/ml/diffusion/ImageShapedArrays.h"
#include "core/ml/diffusion/ModelPartErrors.h"
#include "core/ml/diffusion/SchedulerFactory.h"
#include "core/ml/diffusion/TextEncoder.h"

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;
using platform::ml::Shape;

namespace {

// Index i names the error whose value is i + 1, so value 2 reads
// startingImageProvidedWithoutEncoder. The conversions in both directions rely on this order.
constexpr std::array<std::string_view, 4> kPipelineErrorNames {"missingUnetInputs", "startingImageProvidedWithoutEncoder",
    "startingText2ImgWithoutTextEncoder", "unsupportedOSVersion"};

bool entryExists(const fs::path& path)
{
    // symlink_status does not follow a link, so a link counts as present even when its target is
    // gone. A lookup that yields no status counts as absent instead of throwing.
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

platform::Error modelFolderError(PipelineModelFolderError code, const std::string& description)
{
    return {kPipelineModelFolderErrorDomain, static_cast<std::int64_t>(code), description, {}};
}

// Cut at a character boundary: a UTF-8 continuation byte never starts the cut-off rest.
std::string cutPrompt(const std::string& prompt)
{
    if (prompt.size() <= StableDiffusionPipeline::kMaximumPromptBytes)
        return prompt;
    // prompt[end] is the first byte to be dropped and exists because the prompt is longer than the
    // limit. If it is the 0xA9 of a letter stored as 0xC3 0xA9, end moves back one and the whole
    // letter goes.
    std::size_t end = StableDiffusionPipeline::kMaximumPromptBytes;
    while (end > 0 && (static_cast<unsigned char>(prompt[end]) & 0xC0) == 0x80)
        --end;
    return prompt.substr(0, end);
}

void trace(std::string_view line)
{
    HelperLog::systemLog(line);
}

} // namespace

platform::Error pipelineError(PipelineError error)
{
    const std::string name(pipelineErrorRawValue(error));
    return {kPipelineErrorDomain, static_cast<std::int64_t>(error), name, {}};
}

std::string_view pipelineErrorRawValue(PipelineError error)
{
    return kPipelineErrorNames[static_cast<std::size_t>(error) - 1];
}

std::optional<PipelineError> pipelineErrorFromRawValue(std::string_view rawValue)
{
    for (std::size_t i = 0; i < kPipelineErrorNames.size(); ++i)
        if (kPipelineErrorNames[i] == rawValue)
            return static_cast<PipelineError>(i + 1);
    return std::nullopt;
}

GeneratedImages PipelineProgress::currentImages() const
{
    // An empty list stands for a missing pipeline and for a failed decode alike. decodeToImages
    // does its full work here, so with reduced memory each call also unloads the decoder and
    // pauses.
    if (!pipeline)
        return {};
    auto images = pipeline->decodeToImages(currentLatentSamples, configuration);
    return images ? std::move(*images) : GeneratedImages {};
}

StableDiffusionPipeline::StableDiffusionPipeline(std::shared_ptr<TextEncoderModel> textEncoder, std::shared_ptr<Unet> unet,
                                                 std::shared_ptr<Decoder> decoder, std::shared_ptr<Encoder> encoder,
                                                 std::shared_ptr<ControlNet> controlNet,
                                                 std::shared_ptr<SafetyChecker> safetyChecker, bool reduceMemory)
    : StableDiffusionPipeline(std::move(textEncoder), std::move(unet), std::move(decoder), std::move(encoder),
          std::move(controlNet), std::move(safetyChecker), reduceMemory, false, std::nullopt)
{
}

// The encoder, the ControlNet and the safety checker may be null. The text encoder, the U-Net and
// the decoder may not: generateImages and decodeToImages use them untested.
StableDiffusionPipeline::StableDiffusionPipeline(std::shared_ptr<TextEncoderModel> textEncoder, std::shared_ptr<Unet> unet,
                                                 std::shared_ptr<Decoder> decoder, std::shared_ptr<Encoder> encoder,
                                                 std::shared_ptr<ControlNet> controlNet,
                                                 std::shared_ptr<SafetyChecker> safetyChecker, bool reduceMemory,
                                                 bool useMultilingualTextEncoder, std::optional<Script> script)
    : m_textEncoder(std::move(textEncoder))
    , m_unet(std::move(unet))
    , m_decoder(std::move(decoder))
    , m_encoder(std::move(encoder))
    , m_safetyChecker(std::move(safetyChecker))
    , m_controlNet(std::move(controlNet))
    , m_reduceMemory(reduceMemory)
    , m_useMultilingualTextEncoder(useMultilingualTextEncoder)
    , m_script(script)
{
}

platform::Result<std::shared_ptr<StableDiffusionPipeline>> StableDiffusionPipeline::create(
    const fs::path& resourcesAt, const std::vector<std::string>& controlNetModelNames,
    const platform::ml::ModelConfiguration& configuration, bool disableSafety, bool reduceMemory,
    bool useMultilingualTextEncoder, std::optional<Script> script)
{
    const ResourceURLs urls(resourcesAt);
    std::shared_ptr<TextEncoderModel> textEncoder;
    if (useMultilingualTextEncoder) {
        textEncoder = std::make_shared<MultilingualTextEncoder>(urls.multilingualTextEncoderProjectionURL, configuration,
            script.value_or(Script::latin));
    } else {
        auto tokenizer = BPETokenizer::create(urls.mergesURL, urls.vocabURL);
        if (!tokenizer)
            return tokenizer.error();
        textEncoder = std::make_shared<TextEncoder>(std::move(*tokenizer), urls.textEncoderURL, configuration);
    }

    std::shared_ptr<ControlNet> controlNet;
    if (!controlNetModelNames.empty()) {
        std::vector<fs::path> controlNetURLs;
        for (const std::string& name : controlNetModelNames)
            controlNetURLs.push_back(urls.controlNetDirURL / (name + ".mlmodelc"));
        controlNet = std::make_shared<ControlNet>(ControlNet::modelAt(controlNetURLs, configuration));
    }

    // A run with a ControlNet takes the controlled U-Net files, since its residuals are passed
    // into the prediction. The references point into urls, which outlives them.
    const fs::path& single = controlNet ? urls.controlledUnetURL : urls.unetURL;
    const fs::path& chunk1 = controlNet ? urls.controlledUnetChunk1URL : urls.unetChunk1URL;
    const fs::path& chunk2 = controlNet ? urls.controlledUnetChunk2URL : urls.unetChunk2URL;
    std::shared_ptr<Unet> unet;
    // Two chunks win over the single file, but both have to be there; one chunk alone falls
    // through to the single model.
    if (entryExists(chunk1) && entryExists(chunk2))
        unet = std::make_shared<Unet>(Unet::chunksAt({chunk1, chunk2}, configuration));
    else if (entryExists(single))
        unet = std::make_shared<Unet>(Unet::modelAt(single, configuration));
    else
        return modelFolderError(PipelineModelFolderError::missingUnet,
            "The model folder has no U-Net (\u201C" + single.filename().string() + "\u201D).");
    if (!entryExists(urls.decoderURL))
        return modelFolderError(PipelineModelFolderError::missingDecoder, "The model folder has no image decoder.");
    auto decoder = std::make_shared<Decoder>(urls.decoderURL, configuration);

    std::shared_ptr<SafetyChecker> safetyChecker;
    // A missing safety checker or encoder is not an error. Without the first, images go out
    // unchecked; without the second, a starting image is refused later in startingLatents.
    if (!disableSafety && entryExists(urls.safetyCheckerURL))
        safetyChecker = std::make_shared<SafetyChecker>(urls.safetyCheckerURL, configuration);
    std::shared_ptr<Encoder> encoder;
    if (entryExists(urls.encoderURL))
        encoder = std::make_shared<Encoder>(urls.encoderURL, configuration);

    return std::make_shared<StableDiffusionPipeline>(std::move(textEncoder), std::move(unet), std::move(decoder),
        std::move(encoder), std::move(controlNet), std::move(safetyChecker), reduceMemory, useMultilingualTextEncoder,
        script);
}

void StableDiffusionPipeline::setSleeper(Sleeper sleeper)
{
    m_sleeper = std::move(sleeper);
    // Passes on m_sleeper, since the parameter has been moved from by now.
    if (m_unet)
        m_unet->setSleeper(m_sleeper);
}

void StableDiffusionPipeline::pauseAfterUnloading() const
{
    if (m_sleeper)
        m_sleeper(1.0);
}

platform::Result<void> StableDiffusionPipeline::loadResources()
{
    // With reduced memory, loading comes down to prewarming: the parts are warmed one after
    // another instead of being held together.
    if (m_reduceMemory)
        return prewarmResources();
    std::vector<ResourceManaging*> parts {m_unet.get(), m_textEncoder.get(), m_decoder.get(), m_encoder.get(),
        m_controlNet.get(), m_safetyChecker.get()};
    for (ResourceManaging* part : parts) {
        if (!part)
            continue;
        // The first failure ends the loop; parts loaded before it stay loaded until
        // unloadResources.
        if (auto loaded = part->loadResources(); !loaded)
            return loaded;
    }
    return {};
}

void StableDiffusionPipeline::unloadResources()
{
    // The casts give the braced list one element type, which the loop needs; a null part stays
    // null through the cast.
    for (ResourceManaging* part : {static_cast<ResourceManaging*>(m_textEncoder.get()), static_cast<ResourceManaging*>(m_unet.get()),
             static_cast<ResourceManaging*>(m_decoder.get()), static_cast<ResourceManaging*>(m_encoder.get()),
             static_cast<ResourceManaging*>(m_controlNet.get()), static_cast<ResourceManaging*>(m_safetyChecker.get())})
        if (part)
            part->unloadResources();
}

platform::Result<void> StableDiffusionPipeline::prewarmResources()
{
    // The flag is set after the last part has succeeded, so a failed run is repeated from the
    // first part. unloadResources does not clear it, and after a success later calls return at
    // once.
    if (m_didAlreadyPrewarmResources)
        return {};
    const std::pair<ResourceManaging*, const char*> parts[] {{m_unet.get(), "Prewarm Unet"},
        {m_textEncoder.get(), "Prewarm TextEncoder"}, {m_decoder.get(), "Prewarm Decoder"},
        {m_encoder.get(), "Prewarm Encoder"}, {m_controlNet.get(), "Prewarm Controlnet"},
        {m_safetyChecker.get(), "Prewarm SafetyChecker"}};
    for (const auto& [part, line] : parts) {
        if (!part)
            continue;
        trace(line);
        // The U-Net and the ControlNet prewarm in their own way; the others load and unload.
        auto warmed = part->prewarmResources();
        if (!warmed)
            return warmed;
        pauseAfterUnloading();
    }
    m_didAlreadyPrewarmResources = true;
    return {};
}

FloatShapedArray StableDiffusionPipeline::concatenated(const FloatShapedArray& first, const FloatShapedArray& second)
{
    // Joins along the first dimension, which works by plain appending because that dimension
    // varies slowest: two {1, 4, 64, 64} latents give {2, 4, 64, 64}. The first array needs at
    // least one dimension, and the remaining dimensions of the two have to agree.
    Shape shape = first.shape();
    shape[0] += second.shape().empty() ? 0 : second.shape()[0];
    FloatShapedArray result = FloatShapedArray::uninitialized(shape);
    std::copy(first.scalars().begin(), first.scalars().end(), result.data());
    std::copy(second.scalars().begin(), second.scalars().end(), result.data() + first.count());
    return result;
}

platform::Result<FloatShapedArray> StableDiffusionPipeline::unetHiddenStates(const FloatShapedArray& embedding)
{
    if (embedding.rank() < 3)
        return modelPartError(ModelPartErrorCode::tooFewDimensions, "The text embedding has fewer than three dimensions.");
    // Turns {b, l, d} into {b, d, 1, l}. For {2, 77, 768} the scalar at bi = 0, li = 1, di = 2 is
    // read from 1 * 768 + 2 = 770 and written to 2 * 77 + 1 = 155.
    const std::int64_t b = embedding.dimension(0), l = embedding.dimension(1), d = embedding.dimension(2);
    FloatShapedArray states = FloatShapedArray::uninitialized({b, d, 1, l});
    for (std::int64_t bi = 0; bi < b; ++bi)
        for (std::int64_t li = 0; li < l; ++li)
            for (std::int64_t di = 0; di < d; ++di)
                states[static_cast<std::size_t>((bi * d + di) * l + li)] = embedding[static_cast<std::size_t>((bi * l + li) * d + di)];
    return states;
}

FloatShapedArray StableDiffusionPipeline::combineGuidance(const FloatShapedArray& noise, float scale)
{
    // The first half of noise is the unconditional prediction and the second the conditional one,
    // so its first dimension has to be 2. With u = 0.2, c = 0.5 and scale 7.5 the result is 0.2 +
    // 7.5 * 0.3 = 2.45; apart from rounding, scale 1 gives c and scale 0 gives u.
    Shape shape = noise.shape();
    shape[0] = 1;
    const std::size_t half = noise.count() / 2;
    FloatShapedArray result = FloatShapedArray::uninitialized(shape);
    for (std::size_t i = 0; i < half; ++i) {
        const float u = noise[i], c = noise[half + i];
        result[i] = u + scale * (c - u);
    }
    return result;
}

platform::Result<std::vector<FloatShapedArray>> StableDiffusionPipeline::startingLatents(
    const PipelineConfiguration& configuration, const Scheduler& scheduler)
{
    static constexpr std::int64_t kLatentShape[] {1, 4, 64, 64};
    const double spread = static_cast<double>(scheduler.initNoiseSigma());
    // One source serves the whole run, so the order of draws is part of what a seed means: first
    // the noise of each image in turn, then whatever the encoder draws. A higher imageCount leaves
    // the noise of the earlier images unchanged but moves the encoder's turn further back.
    auto random = makeRandomSource(configuration.rngType, configuration.seed);
    std::vector<FloatShapedArray> latents;
    for (std::int64_t i = 0; i < configuration.imageCount; ++i) {
        auto noise = random->gaussianArray(kLatentShape, 0.0, spread);
        if (!noise)
            return noise.error();
        latents.push_back(noise->converted<float>());
    }
    if (configuration.startingImage && configuration.mode() == PipelineMode::imageToImage) {
        if (!m_encoder)
            return pipelineError(PipelineError::startingImageProvidedWithoutEncoder);
        auto latent = m_encoder->encode(*configuration.startingImage, configuration.encoderScaleFactor, *random);
        if (!latent)
            return latent.error();
        // One encoded image is noised once per latent, so the results share a start and differ by
        // their noise. The strength has to be the one calculateTimesteps gets.
        return scheduler.addNoise(*latent, latents, configuration.strength);
    }
    return latents;
}

platform::Result<GeneratedImages> StableDiffusionPipeline::generateImages(const PipelineConfiguration& configuration,
                                                                          const PipelineProgressHandler& progressHandler)
{
    trace("Start Generate");
    // No images asked for: no first scheduler to run, so nothing to do.
    if (configuration.imageCount < 1)
        return GeneratedImages {};

    auto promptEmbedding = m_textEncoder->encode(cutPrompt(configuration.prompt));
    if (!promptEmbedding)
        return promptEmbedding.error();
    auto negativeEmbedding = m_textEncoder->encode(cutPrompt(configuration.negativePrompt));
    if (!negativeEmbedding)
        return negativeEmbedding.error();
    // Both prompts are encoded, so the text encoder has no more work in this run and can go before
    // the U-Net is needed.
    if (m_reduceMemory) {
        trace("Will Unload TextEncoder");
        m_textEncoder->unloadResources();
        pauseAfterUnloading();
        trace("Did Unload TextEncoder");
    }
    // The unconditional half first.
    FloatShapedArray concatEmbedding = concatenated(*negativeEmbedding, *promptEmbedding);
    FloatShapedArray hiddenStates;
    if (m_useMultilingualTextEncoder) {
        hiddenStates = std::move(concatEmbedding);
    } else {
        auto states = unetHiddenStates(concatEmbedding);
        if (!states)
            return states.error();
        hiddenStates = std::move(*states);
    }

    trace("Alloc Schedulers");
    auto schedulers = makeSchedulers(configuration);
    if (!schedulers)
        return schedulers.error();

    trace("Generate Latents");
    auto started = startingLatents(configuration, *schedulers->front());
    if (!started)
        return started.error();
    std::vector<FloatShapedArray> latents = std::move(*started);
    // A copy, so that the loop has an entry per image to assign to.
    std::vector<FloatShapedArray> denoisedLatents = latents;
    if (m_reduceMemory) {
        trace("Will Unload Encoder");
        if (m_encoder)
            m_encoder->unloadResources();
        pauseAfterUnloading();
        trace("Did Unload Encoder");
    }
    // Text-to-image passes no strength and runs the full list; image-to-image skips the steps
    // before the noise level startingLatents used.
    const std::optional<float> strength =
        configuration.mode() == PipelineMode::imageToImage ? std::optional<float>(configuration.strength) : std::nullopt;

    trace("Convert cgImage for ControlNet into MLShapedArray");
    std::vector<FloatShapedArray> controlNetConds;
    for (const SharedImage& image : configuration.controlNetInputs) {
        if (!image)
            return shapedArrayError(ShapedArrayError::incorrectFormatsConvertingToShapedArray);
        auto planar = planarRGBShapedArray(*image, 0.0f, 1.0f);
        if (!planar)
            return planar.error();
        // Doubled like the latents below, so that both halves of the batch see the same control
        // image.
        controlNetConds.push_back(concatenated(*planar, *planar));
    }

    trace("De-Noising Loop");
    // The schedulers come from one configuration, so the first one's time steps hold for the
    // others.
    const std::vector<std::int64_t> timeSteps = schedulers->front()->calculateTimesteps(strength);
    const auto stepCount = static_cast<std::int64_t>(timeSteps.size());
    std::vector<FloatShapedArray> unetInputs(latents.size());
    for (std::int64_t s = 0; s < stepCount; ++s) {
        const std::int64_t t = timeSteps[static_cast<std::size_t>(s)];
        trace("De-Noising Loop " + std::to_string(s) + " step begin");
        for (std::size_t i = 0; i < latents.size(); ++i)
            unetInputs[i] = concatenated(latents[i], latents[i]);
        // Stays empty without a ControlNet, which is how noiseEstimate is told there are no
        // residuals.
        std::optional<std::vector<ResidualDictionary>> residuals;
        if (m_controlNet) {
            auto computed = m_controlNet->controlResiduals(unetInputs, t, hiddenStates, controlNetConds);
            if (!computed)
                return computed.error();
            residuals = std::move(*computed);
        }
        trace("Start Predict");
        auto noise = m_unet->noiseEstimate(unetInputs, t, hiddenStates, residuals);
        if (!noise)
            return noise.error();
        trace("Done Predict");
        // The predictions are indexed by image below, so their number has to match first.
        if (noise->size() != latents.size())
            return modelPartError(ModelPartErrorCode::unexpectedOutputShape, "The U-Net gave another number of predictions than latents.");
        for (std::size_t i = 0; i < latents.size(); ++i) {
            const FloatShapedArray guided = combineGuidance((*noise)[i], configuration.guidanceScale);
            // Stops a prediction of another size before it reaches the scheduler, whose shared
            // sums test sizes by assert alone.
            if (guided.count() != latents[i].count())
                return modelPartError(ModelPartErrorCode::unexpectedOutputShape, "The U-Net's prediction is not the latent's size.");
            Scheduler& scheduler = *(*schedulers)[i];
            latents[i] = scheduler.step(guided, t, latents[i]);
            // The newest recorded estimate, or the latent itself when the scheduler has recorded
            // none. These are what gets decoded at the end.
            denoisedLatents[i] = scheduler.modelOutputs().empty() ? latents[i] : scheduler.modelOutputs().back();
        }
        PipelineProgress progress {this, configuration.prompt, s, stepCount,
            configuration.useDenoisedIntermediates ? denoisedLatents : latents, configuration};
        // The handler is asked after each step, with s counted from 0. A false answer or an empty
        // handler ends the run with an empty list, not an error.
        if (!progressHandler || !progressHandler(progress))
            return GeneratedImages {};
        trace("De-Noising Loop " + std::to_string(s) + " step stop");
    }
    if (m_reduceMemory) {
        trace("Will unload Unet");
        // The ControlNet and the U-Net both work in each step, so neither can go before the loop
        // is over.
        if (m_controlNet)
            m_controlNet->unloadResources();
        m_unet->unloadResources();
        pauseAfterUnloading();
        trace("Did unload Unet");
    }
    return decodeToImages(denoisedLatents, configuration);
}

platform::Result<GeneratedImages> StableDiffusionPipeline::decodeToImages(const std::vector<FloatShapedArray>& latents,
                                                                          const PipelineConfiguration& configuration)
{
    trace("Decoder");
    auto decoded = m_decoder->decode(latents, configuration.decoderScaleFactor);
    if (!decoded)
        return decoded.error();
    trace("Decoder Done");
    // The decoder is unloaded before the safety checker runs, so the two need not be in memory
    // together.
    if (m_reduceMemory) {
        trace("Will unload Decoder");
        m_decoder->unloadResources();
        pauseAfterUnloading();
        trace("Did unload Decoder");
    }
    GeneratedImages images(std::make_move_iterator(decoded->begin()), std::make_move_iterator(decoded->end()));
    if (configuration.disableSafety || !m_safetyChecker)
        return images;
    trace("Safety Check");
    for (auto& image : images) {
        auto safe = m_safetyChecker->isSafe(*image);
        // A check that fails makes the whole call fail, so its image is not handed out without a
        // verdict.
        if (!safe)
            return safe.error();
        // A refused image becomes an empty entry instead of being removed, so the others keep
        // their positions.
        if (!*safe)
            image.reset();
    }
    if (m_reduceMemory)
        m_safetyChecker->unloadResources();
    trace("Safety Check Done");
    return images;
}
