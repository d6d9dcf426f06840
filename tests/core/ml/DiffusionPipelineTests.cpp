// The diffusion pipeline end to end on tiny model sets these tests write: which parts a model
// folder gives, the denoising loop with its progress reports, image-to-image, the random stream
// across images and the reduce-memory mode.

#include "core/helpers/HelperLog.h"
#include "core/ml/diffusion/NumPyRandomSource.h"
#include "core/ml/diffusion/SchedulerFactory.h"
#include "core/ml/diffusion/StableDiffusionPipeline.h"
#include "core/ml/diffusion/TextEncoder.h"
#include "support/ModelFolders.h"
#include "support/TinyModelSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fs = std::filesystem;
using tinymodels::TinyModelSetOptions;

namespace {

// Collects the messages of the system log channel while it lives. It replaces the current sink,
// which receives nothing meanwhile, and the destructor puts that one back even when a failed
// assertion leaves the test early. The sink holds a pointer to this object, so the object must
// stay where it was made.
class SystemLogLines {
public:
    SystemLogLines()
    {
        m_previous = HelperLog::setSink([this](HelperLog::Channel channel, std::string_view, int, std::string_view message) {
            if (channel == HelperLog::Channel::SystemLog)
                m_lines.emplace_back(message);
        });
    }
    ~SystemLogLines() { HelperLog::setSink(m_previous); }
    const std::vector<std::string>& lines() const { return m_lines; }
    // Counts whole lines that equal the text, not lines that contain it. Lines pile up over all
    // runs made while the object lives, so counts have to be checked before the next run.
    std::size_t count(const std::string& line) const { return std::count(m_lines.begin(), m_lines.end(), line); }

private:
    HelperLog::Sink m_previous;
    std::vector<std::string> m_lines;
};

// Largest absolute difference between elements at the same position, 0 for empty arrays. The loop
// follows the count of the first array, so the second must have at least as many elements.
float maximumDifference(const FloatShapedArray& a, const FloatShapedArray& b)
{
    float most = 0;
    for (std::size_t i = 0; i < a.count(); ++i)
        most = std::max(most, std::fabs(a[i] - b[i]));
    return most;
}

bool sameImage(const platform::Image& a, const platform::Image& b)
{
    // The sizes are compared as well as the bytes, since pictures of different shape, such as 2 x
    // 8 and 4 x 4, can hold equally many bytes.
    return a.width() == b.width() && a.height() == b.height() && a.copyBytes() == b.copyBytes();
}

PipelineConfiguration configuration(std::string prompt, std::int64_t steps = 4)
{
    PipelineConfiguration c(std::move(prompt));
    c.stepCount = steps;
    // A fixed seed makes runs repeatable, which the tests that compare whole images depend on.
    c.seed = 93;
    c.guidanceScale = 10.0f;
    c.schedulerType = StableDiffusionScheduler::dpmSolverMultistepScheduler;
    return c;
}

platform::Image grayPicture(std::uint8_t level)
{
    const int side = tinymodels::kTinyPictureSide;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(side * side * 4), level);
    // The fill above also wrote the level into the alpha bytes. Every fourth byte, from index 3
    // on, is set back to opaque: level 200 gives pixels of 200, 200, 200, 255.
    for (std::size_t i = 3; i < bytes.size(); i += 4)
        bytes[i] = 255;
    return platform::Image::createBGRAFromBytes(bytes.data(), side, side);
}

// Every managed model of the pipeline.
std::vector<std::shared_ptr<ManagedMLModel>> modelsOf(const StableDiffusionPipeline& pipeline)
{
    // Starts from a copy of the U-Net's list, which has one model or two chunks, and appends the
    // others. The encoder and the checker are left out when the pipeline has none.
    std::vector<std::shared_ptr<ManagedMLModel>> models = pipeline.unet()->models();
    // Only the concrete text encoder offers its model, so the cast decides; a text encoder of
    // another kind is passed over.
    if (auto* text = dynamic_cast<TextEncoder*>(pipeline.textEncoder().get()))
        models.push_back(text->model());
    models.push_back(pipeline.decoder()->model());
    if (pipeline.encoder())
        models.push_back(pipeline.encoder()->model());
    if (pipeline.safetyChecker())
        models.push_back(pipeline.safetyChecker()->model());
    return models;
}

class DiffusionPipeline : public ::testing::Test {
protected:
    fs::path writeSet(const std::string& name, const TinyModelSetOptions& options = {})
    {
        const fs::path folder = m_folders.path(name);
        auto written = tinymodels::writeTinyModelSet(folder, options);
        EXPECT_TRUE(written.ok()) << written.error().description();
        return folder;
    }
    std::shared_ptr<StableDiffusionPipeline> pipelineFor(const fs::path& folder, bool disableSafety = false,
                                                          bool reduceMemory = false)
    {
        // A failure is recorded as a test failure and answered with a null pointer. Tests that
        // expect creation to fail therefore call create() themselves.
        auto pipeline = StableDiffusionPipeline::create(folder, {}, {}, disableSafety, reduceMemory);
        EXPECT_TRUE(pipeline.ok()) << pipeline.error().description();
        if (!pipeline)
            return nullptr;
        (*pipeline)->setSleeper([this](double seconds) { m_pauses.push_back(seconds); });
        return *pipeline;
    }

    modeltest::ModelFolders m_folders;
    // Length in seconds of every pause a pipeline asked for. The sleeper set in pipelineFor()
    // records it here without waiting, so tests can check the pauses and still run fast. All
    // pipelines of one test append to the same list.
    std::vector<double> m_pauses;
};

TEST_F(DiffusionPipeline, AModelFolderGivesTheUnetItsFilesAllowAndTheCheckerUnlessSafetyIsOff)
{
    struct Case {
        const char* name;
        TinyModelSetOptions options;
        bool disableSafety;
        std::vector<std::string> unetModels;
        bool checker;
        bool encoder;
    };
    TinyModelSetOptions both;
    // Chunks are used only as a pair: with both present the pipeline takes them, and with just the
    // first it falls back to the whole U-Net.
    both.unetChunk1 = both.unetChunk2 = true;
    TinyModelSetOptions oneChunk;
    oneChunk.unetChunk1 = true;
    TinyModelSetOptions checked;
    // Setting this option at all puts a checker into the folder; its value is the verdict the
    // checker gives. The other sets leave it unset and have no checker.
    checked.safetyCheckerRejects = false;
    checked.encoder = false;
    const Case cases[] {
        {"both-chunks", both, false, {"UnetChunk1.mlmodelc", "UnetChunk2.mlmodelc"}, false, true},
        {"one-chunk", oneChunk, false, {"Unet.mlmodelc"}, false, true},
        {"checked", checked, false, {"Unet.mlmodelc"}, true, false},
        {"checker-off", checked, true, {"Unet.mlmodelc"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pipeline = pipelineFor(writeSet(c.name, c.options), c.disableSafety);
        ASSERT_TRUE(pipeline);
        std::vector<std::string> names;
        for (const auto& model : pipeline->unet()->models())
            names.push_back(model->modelURL().filename().string());
        EXPECT_EQ(names, c.unetModels);
        // A checker in the folder is not enough: the last two cases use the same set, and only the
        // one with safety left on can check.
        EXPECT_EQ(pipeline->canSafetyCheck(), c.checker);
        EXPECT_EQ(pipeline->encoder() != nullptr, c.encoder);
        EXPECT_FALSE(pipeline->controlNet());
        // Nothing is loaded while the pipeline is made.
        for (const auto& model : modelsOf(*pipeline))
            EXPECT_FALSE(model->loadedModel());
    }
    // The two chunks together predict what the whole U-Net does.
    auto whole = pipelineFor(m_folders.path("one-chunk"));
    // Both folders were written by the loop above under these names, so this part has to come
    // after it. New pipelines are made because those of the loop are gone.
    auto chunked = pipelineFor(m_folders.path("both-chunks"));
    const auto run = [](StableDiffusionPipeline& pipeline) {
        auto images = pipeline.generateImages(configuration("a fox", 2), [](const PipelineProgress&) { return true; });
        EXPECT_TRUE(images.ok()) << images.error().description();
        // A failed or missing image becomes a default one, so the lambda can return a value; the
        // failure itself is already recorded by the check above.
        return images.ok() && images->size() == 1 && images->front() ? *images->front() : platform::Image();
    };
    // Prompt, seed and step count are equal, so the only difference left is how the U-Net is
    // divided. The pictures must agree byte for byte.
    EXPECT_TRUE(sameImage(run(*whole), run(*chunked)));
}

TEST_F(DiffusionPipeline, AFolderWithoutUnetOrDecoderOrTokenizerIsRefusedByName)
{
    TinyModelSetOptions noUnet;
    noUnet.unet = false;
    TinyModelSetOptions noDecoder;
    noDecoder.decoder = false;
    // Removing one part at a time shows which code belongs to which part. The folder is complete
    // otherwise.
    auto withoutUnet = StableDiffusionPipeline::create(writeSet("no-unet", noUnet), {}, {}, false, false);
    ASSERT_FALSE(withoutUnet.ok());
    EXPECT_EQ(withoutUnet.error().domain, kPipelineModelFolderErrorDomain);
    EXPECT_EQ(withoutUnet.error().code, static_cast<std::int64_t>(PipelineModelFolderError::missingUnet));
    auto withoutDecoder = StableDiffusionPipeline::create(writeSet("no-decoder", noDecoder), {}, {}, false, false);
    ASSERT_FALSE(withoutDecoder.ok());
    EXPECT_EQ(withoutDecoder.error().code, static_cast<std::int64_t>(PipelineModelFolderError::missingDecoder));
    // Starts as a complete set, then its merges file is overwritten with a line of three fields.
    // The tokenizer's error arrives with its own domain, not with that of the model folder.
    const fs::path broken = writeSet("broken-merges");
    modeltest::ModelFolders::writeFile(broken / "merges.txt", "a b c\n");
    auto withoutTokenizer = StableDiffusionPipeline::create(broken, {}, {}, false, false);
    ASSERT_FALSE(withoutTokenizer.ok());
    EXPECT_EQ(withoutTokenizer.error().domain, BPETokenizer::kFileReadErrorDomain);

    // The error cases read back from exactly their names.
    for (PipelineError error : {PipelineError::missingUnetInputs, PipelineError::startingImageProvidedWithoutEncoder,
             PipelineError::startingText2ImgWithoutTextEncoder, PipelineError::unsupportedOSVersion}) {
        // The name serves as raw value and as the message, so each case must survive the way there
        // and back.
        EXPECT_EQ(pipelineErrorFromRawValue(pipelineErrorRawValue(error)), error);
        EXPECT_EQ(pipelineError(error).localizedDescription, pipelineErrorRawValue(error));
    }
    // The lookup is case-sensitive: a capital first letter already gives no error case.
    EXPECT_FALSE(pipelineErrorFromRawValue("MissingUnetInputs"));
}

TEST_F(DiffusionPipeline, ReportsEveryStepAndStopsWhenTheHandlerSaysSo)
{
    auto pipeline = pipelineFor(writeSet("set"));
    std::vector<std::int64_t> steps;
    SystemLogLines log;
    // The handler runs once per denoising step and its answer decides whether the loop goes on.
    // Steps count from 0, so five steps report 0 to 4 while stepCount stays 5.
    auto images = pipeline->generateImages(configuration("a fox", 5), [&](const PipelineProgress& progress) {
        steps.push_back(progress.step);
        EXPECT_EQ(progress.stepCount, 5);
        EXPECT_EQ(progress.prompt, "a fox");
        EXPECT_EQ(progress.pipeline, pipeline.get());
        EXPECT_FALSE(progress.isSafetyEnabled());
        // One latent sample per requested image, and this configuration asks for one.
        EXPECT_EQ(progress.currentLatentSamples.size(), 1u);
        return true;
    });
    ASSERT_TRUE(images.ok()) << images.error().description();
    EXPECT_EQ(steps, (std::vector<std::int64_t> {0, 1, 2, 3, 4}));
    ASSERT_EQ(images->size(), 1u);
    ASSERT_TRUE(images->front());
    EXPECT_EQ(images->front()->width(), tinymodels::kTinyPictureSide);
    EXPECT_EQ(log.count("Start Generate"), 1u);
    // The last step is logged by its index, 4 and not 5. The decoder's line closes the log because
    // decoding follows the whole loop.
    EXPECT_EQ(log.count("De-Noising Loop 4 step stop"), 1u);
    EXPECT_EQ(log.lines().back(), "Decoder Done");

    int calls = 0;
    // Returning false ends the run after the first report. That counts as success with an empty
    // list, so callers tell a stopped run from a failed one by the result's state, not by the
    // missing images.
    auto stopped = pipeline->generateImages(configuration("a fox", 5), [&](const PipelineProgress&) {
        ++calls;
        return false;
    });
    ASSERT_TRUE(stopped.ok());
    EXPECT_TRUE(stopped->empty());
    EXPECT_EQ(calls, 1);

    // No images asked for: an empty answer, not a crash.
    PipelineConfiguration none = configuration("a fox");
    none.imageCount = 0;
    auto empty = pipeline->generateImages(none, [](const PipelineProgress&) { return true; });
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());

    // A prompt far over the limit is cut before it is tokenized, and the run goes on.
    auto longPrompt = pipeline->generateImages(configuration(std::string(50000, 'x'), 1), [](const PipelineProgress&) { return true; });
    ASSERT_TRUE(longPrompt.ok()) << longPrompt.error().description();
    EXPECT_EQ(longPrompt->size(), 1u);
}

TEST_F(DiffusionPipeline, TwoImagesDrawTheirNoiseFromOneStreamAndStepOnTwoSchedulers)
{
    auto pipeline = pipelineFor(writeSet("set"));
    PipelineConfiguration two = configuration("a fox");
    two.imageCount = 2;
    auto schedulers = makeSchedulers(two);
    ASSERT_TRUE(schedulers.ok());
    // The starting latents are requested directly, because progress reports only show samples that
    // have already been through a step.
    auto latents = pipeline->startingLatents(two, *schedulers->front());
    ASSERT_TRUE(latents.ok()) << latents.error().description();
    ASSERT_EQ(latents->size(), 2u);
    // One source with the configuration's seed serves both draws, so their order matters. A latent
    // has 1 x 4 x 64 x 64 = 16,384 values, and the second continues where the first ended.
    // Reseeding per image would make the two latents equal.
    NumPyRandomSource source(two.seed);
    const std::int64_t shape[] {1, 4, 64, 64};
    const FloatShapedArray first = source.gaussianArray(shape, 0.0, 1.0)->converted<float>();
    const FloatShapedArray second = source.gaussianArray(shape, 0.0, 1.0)->converted<float>();
    // Compared without any scaling: with this scheduler the starting latents are the drawn noise
    // itself.
    EXPECT_EQ((*latents)[0], first);
    EXPECT_EQ((*latents)[1], second);

    std::vector<FloatShapedArray> lastReported;
    auto images = pipeline->generateImages(two, [&](const PipelineProgress& progress) {
        // Overwritten at each report, so after the run it holds the samples of the last step.
        lastReported = progress.currentLatentSamples;
        return true;
    });
    ASSERT_TRUE(images.ok()) << images.error().description();
    ASSERT_EQ(images->size(), 2u);
    ASSERT_EQ(lastReported.size(), 2u);
    // A difference above zero shows that the images were stepped separately and did not end up as
    // one sample.
    EXPECT_GT(maximumDifference(lastReported[0], lastReported[1]), 0.0f);
}

TEST_F(DiffusionPipeline, StartingImagesNeedTheEncoderOnlyBelowFullStrength)
{
    TinyModelSetOptions noEncoder;
    noEncoder.encoder = false;
    auto without = pipelineFor(writeSet("no-encoder", noEncoder));
    auto with = pipelineFor(writeSet("with-encoder"));
    const SharedImage start = std::make_shared<platform::Image>(grayPicture(200));

    struct Case {
        const char* name;
        StableDiffusionPipeline* pipeline;
        float strength;
        std::optional<std::int64_t> stepsRun;  // none: the run fails
    };
    // At full strength all 8 steps run and the encoder is not needed, even with a starting image.
    // Half strength runs 8 x 0.5 = 4 steps from the encoded picture, so it fails without an
    // encoder.
    const Case cases[] {
        {"full strength, no encoder", without.get(), 1.0f, 8},
        {"half strength, no encoder", without.get(), 0.5f, std::nullopt},
        {"half strength, encoder", with.get(), 0.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineConfiguration config = configuration("a fox", 8);
        config.startingImage = start;
        config.strength = c.strength;
        std::int64_t reported = 0;
        auto images = c.pipeline->generateImages(config, [&](const PipelineProgress& progress) {
            // The progress carries the number of steps really run, not the 8 that were configured.
            reported = progress.stepCount;
            return true;
        });
        if (!c.stepsRun) {
            ASSERT_FALSE(images.ok());
            // The run must fail with exactly this error; a failure for another reason would not
            // pass.
            EXPECT_EQ(images.error(), pipelineError(PipelineError::startingImageProvidedWithoutEncoder));
            continue;
        }
        ASSERT_TRUE(images.ok()) << images.error().description();
        EXPECT_EQ(reported, *c.stepsRun);
        EXPECT_EQ(images->size(), 1u);
    }
}

TEST_F(DiffusionPipeline, DenoisedIntermediatesAreReportedAndTheImageIsTheSameEitherWay)
{
    auto pipeline = pipelineFor(writeSet("set"));
    // Runs the same configuration with just the flag changed and appends the first latent of each
    // report to the given list. Both runs use one pipeline, so the equal images also show that the
    // first run leaves nothing behind that alters the second.
    const auto run = [&](bool denoised, std::vector<FloatShapedArray>& reported) {
        PipelineConfiguration config = configuration("a fox", 6);
        config.useDenoisedIntermediates = denoised;
        auto images = pipeline->generateImages(config, [&](const PipelineProgress& progress) {
            reported.push_back(progress.currentLatentSamples.front());
            return true;
        });
        EXPECT_TRUE(images.ok() && images->size() == 1 && images->front());
        return images.ok() && images->front() ? *images->front() : platform::Image();
    };
    std::vector<FloatShapedArray> latents, predictions;
    const platform::Image plain = run(false, latents);
    const platform::Image denoised = run(true, predictions);
    // The flag changes what the handler gets to see, not the samples the loop works on.
    EXPECT_TRUE(sameImage(plain, denoised));
    ASSERT_EQ(predictions.size(), 6u);
    // This U-Net predicts one clean latent from any noisy one, so every step's denoised
    // prediction is that latent, while the noisy latents move towards it.
    EXPECT_LT(maximumDifference(predictions.front(), predictions.back()), 1e-3f);
    // The third check rules out that both modes report the same thing: at the first step the noisy
    // latent is still far from the prediction.
    EXPECT_GT(maximumDifference(latents.front(), latents.back()), 0.5f);
    EXPECT_GT(maximumDifference(latents.front(), predictions.front()), 0.5f);
}

TEST_F(DiffusionPipeline, ReducedMemoryUnloadsEveryModelAfterARunAndPrewarmsOnce)
{
    TinyModelSetOptions checked;
    checked.safetyCheckerRejects = true;
    auto pipeline = pipelineFor(writeSet("set", checked), false, true);
    SystemLogLines log;
    // In this mode loading only prewarms: each model is loaded and unloaded in turn with one
    // pause, in the order logged below. Five models give five pauses, and none is left in memory.
    ASSERT_TRUE(pipeline->loadResources().ok());
    EXPECT_TRUE(pipeline->didAlreadyPrewarmResources());
    EXPECT_EQ(log.lines(), (std::vector<std::string> {"Prewarm Unet", "Prewarm TextEncoder", "Prewarm Decoder",
                               "Prewarm Encoder", "Prewarm SafetyChecker"}));
    EXPECT_EQ(m_pauses.size(), 5u);
    for (const auto& model : modelsOf(*pipeline))
        EXPECT_FALSE(model->loadedModel());
    // The second call does nothing because the pipeline remembers that it has prewarmed. The
    // unchanged numbers of lines and pauses show it.
    ASSERT_TRUE(pipeline->prewarmResources().ok());
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(m_pauses.size(), 5u);

    // Each model is loaded when the run needs it, though all were unloaded before. A rejected
    // picture is no error: the run succeeds and the list keeps its length, with an empty entry in
    // the picture's place.
    auto images = pipeline->generateImages(configuration("a fox", 2), [](const PipelineProgress&) { return true; });
    ASSERT_TRUE(images.ok()) << images.error().description();
    // The checker rejected the picture: an absent entry.
    ASSERT_EQ(images->size(), 1u);
    EXPECT_FALSE(images->front());
    for (const auto& model : modelsOf(*pipeline))
        EXPECT_FALSE(model->loadedModel()) << model->modelURL();
    // Text encoder, encoder, U-Net and decoder each paused one second after unloading.
    EXPECT_EQ(m_pauses, std::vector<double>(9, 1.0));
    // The prewarm does not write this line, as the exact list above shows, so the single one comes
    // from the run.
    EXPECT_EQ(log.count("Did unload Unet"), 1u);

    // A run stopped by its handler leaves the U-Net loaded.
    auto stopped = pipeline->generateImages(configuration("a fox", 2), [](const PipelineProgress&) { return false; });
    ASSERT_TRUE(stopped.ok());
    // Unloading the U-Net belongs to a loop that runs to its end. After a stop its memory stays in
    // use, even in this mode.
    EXPECT_TRUE(pipeline->unet()->models().front()->loadedModel());
}

} // namespace
