// The segmentation generator's runs (preparation, enhancement, reuse, cancelling), the
// vectorization's parameters and flat-coloured result, and the contrast stretch.

#include "core/vectorize/MNImageSegmentationGenerator.h"
#include "core/vectorize/MNMeanShiftImage.h"
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"

#include "core/ml/enhance/MNWaifuImageEnhanceMachineLearning.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/RunLoop.h"
#include "platform/imaging/ContrastStretch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <cstring>
#include <map>

namespace {

// Small pictures computed pixel by pixel are fed to segmentation generators, which then run from
// start to completion on the main run loop. A delegate records or cancels on progress reports, and
// a derived generator exposes the hooks a run calls, so the tests can tell what was made, reused
// or dropped. Options, delegate and cancel conditions have to be set before runToCompletion, which
// blocks until the run has ended. The remaining tests read computed parameters without a run, or
// call the contrast stretch directly on a byte buffer.
std::shared_ptr<MNImageDescriptor> picture(int width, int height,
                                           const std::function<void(int, int, std::uint8_t*)>& pixel)
{
    // Four bytes per pixel in the order B, G, R, A, with rows following each other without
    // padding. The buffer starts as zeros, so the callback has to write alpha as well to get an
    // opaque pixel.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel(x, y, bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4);
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), width, height));
}

std::shared_ptr<MNImageDescriptor> blocks(int width, int height)
{
    return picture(width, height, [](int x, int y, std::uint8_t* p) {
        // Splitting at x = 40 and y = 30 gives four flat areas with distinct colours: top left is
        // B 200, G 60, R 220 and bottom right B 30, G 150, R 220. A picture no larger than 40 x 30
        // would show just one of them.
        const bool left = x < 40, top = y < 30;
        p[0] = left ? 200 : 30;
        p[1] = top ? 60 : 150;
        p[2] = left == top ? 220 : 40;
        p[3] = 255;
    });
}

class Recorder : public MNImageSegmentationGeneratorDelegate {
public:
    void imageSegmentationGeneratorRenderProgressChangedTo(MNImageSegmentationGenerator&, double value) override
    {
        progress.push_back(value);
    }
    // Reports in order of arrival; a second run would append to those of the first.
    std::vector<double> progress;
};

// A generator that records its hooks and the enhancement's image, and may cancel itself.
class ProbeGenerator : public MNImageSegmentationGenerator {
public:
    // The overrides below read these fields when they are called, so a test can change them
    // between two runs of the same generator.
    bool enhance = true;
    // With zero, a run prepares and enhances the picture but segments nothing.
    std::int64_t images = 0;
    bool cancelOnEnhancementProgress = false;
    int didGenerate = 0;
    platform::Size enhancedInput;

    bool useWaifuImageEnhancement() override { return enhance; }
    std::int64_t numberOfMeanShiftImagesToGenerate() override { return images; }
    std::int64_t spatialBandwidthForImageAtIndex(std::int64_t) override { return 2; }
    std::int64_t colorBandwidthForImageAtIndexForColorImage(std::int64_t, bool) override { return 8; }
    void didGenerateShiftImages() override { ++didGenerate; }
    void machineLearningDidUpdateProgress(MNBaseMachineLearning& task) override
    {
        // The callback takes the base type of the learning tasks; the cast gives null for a task
        // other than the enhancement, and the recorded size then stays as it was.
        if (auto* enhancement = dynamic_cast<MNWaifuImageEnhanceMachineLearning*>(&task))
            if (enhancement->imageToEnhance())
                enhancedInput = enhancement->imageToEnhance()->size();
        // The cancel comes before the base class handles the report, so that handling already
        // meets a cancelled generator.
        if (cancelOnEnhancementProgress)
            cancel();
        MNImageSegmentationGenerator::machineLearningDidUpdateProgress(task);
    }
};

std::shared_ptr<ProbeGenerator> probe(const std::shared_ptr<MNImageDescriptor>& image)
{
    // The object is created as a ProbeGenerator and set up afterwards, so that a run reaches the
    // overridden hooks. The image may be null, as the last test does.
    auto generator = std::make_shared<ProbeGenerator>();
    generator->setUpWithImageDescriptor(image);
    return generator;
}

// Runs the generator to its completion; the number of completions.
int runToCompletion(const std::shared_ptr<MNImageSegmentationGenerator>& generator)
{
    // The block captures this local by reference, so it must not be called after the function has
    // returned.
    int completions = 0;
    generator->startWithCompletionBlock([&] { ++completions; });
    // Waits for the completion and for the generator to be idle, since one need not imply the
    // other at that moment. After 120 seconds the expectation fails and the count so far is
    // returned.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return completions > 0 && !generator->isRunning(); }, 120.0));
    // Handles what is still queued, so that a completion wrongly delivered twice is counted and
    // the callers' comparison with 1 catches it.
    platform::RunLoop::main().runUntilIdle();
    return completions;
}

} // namespace

TEST(SegmentationGenerator, ABaseRunEnhancesMakesNoImageAndCompletes)
{
    auto generator = MNImageSegmentationGenerator::initWithImageDescriptor(blocks(300, 200));
    auto recorder = std::make_shared<Recorder>();
    generator->setDelegate(recorder);
    EXPECT_EQ(runToCompletion(generator), 1);
    EXPECT_TRUE(generator->generatedMeanShiftImagePointerValues().empty());
    ASSERT_TRUE(generator->waifuEnhancedImageDescriptorBeforeSegmentation());
    // Two reports at the start and three at the end are fixed; this also keeps the iterator
    // arithmetic below inside the vector.
    ASSERT_GE(recorder->progress.size(), 5u);
    EXPECT_EQ(recorder->progress.front(), 0.0);
    EXPECT_EQ(recorder->progress[1], 0.1);
    const std::vector<double> tail(recorder->progress.end() - 3, recorder->progress.end());
    EXPECT_EQ(tail, std::vector<double>({0.5, 0.95, 1.0}));
    // The enhancement's reports lie between 0.1 and 0.5.
    for (std::size_t i = 2; i + 3 < recorder->progress.size(); ++i) {
        // The loop leaves out the first two and last three reports, which are checked above: with
        // 7 reports it looks at indexes 2 and 3. The upper bound is strict because 0.5 itself
        // belongs to the tail.
        EXPECT_GE(recorder->progress[i], 0.1);
        EXPECT_LT(recorder->progress[i], 0.5);
    }
    EXPECT_FALSE(generator->isRunning());
}

TEST(SegmentationGenerator, EnlargesSmallPicturesOnlyForTheEnhancementAndReusesWhatItMade)
{
    auto enhanced = probe(blocks(100, 50));
    runToCompletion(enhanced);
    // The enhancement received the picture at four times its size, 100 x 50 as 400 x 200, while
    // the result below is back at 100 x 50.
    EXPECT_EQ(enhanced->enhancedInput, platform::Size(400, 200));
    ASSERT_TRUE(enhanced->waifuEnhancedImageDescriptorBeforeSegmentation());
    EXPECT_EQ(enhanced->waifuEnhancedImageDescriptorBeforeSegmentation()->size(), platform::Size(100, 50));
    // The enhanced image stays while enhancement stays on: no second enhancement.
    const auto first = enhanced->waifuEnhancedImageDescriptorBeforeSegmentation();
    // Clears the recorded size; a second enhancement would overwrite it, so finding it still zero
    // shows that none reported progress.
    enhanced->enhancedInput = platform::Size(0, 0);
    runToCompletion(enhanced);
    // Compares the pointers, not the pixels: the very same descriptor must have survived the run.
    EXPECT_EQ(enhanced->waifuEnhancedImageDescriptorBeforeSegmentation(), first);
    EXPECT_EQ(enhanced->enhancedInput, platform::Size(0, 0));
    // Switched off, it is dropped.
    enhanced->enhance = false;
    runToCompletion(enhanced);
    EXPECT_FALSE(enhanced->waifuEnhancedImageDescriptorBeforeSegmentation());

    auto plain = probe(blocks(100, 50));
    plain->enhance = false;
    plain->images = 1;
    runToCompletion(plain);
    ASSERT_TRUE(plain->contrastEnhancedImageDescriptor());
    EXPECT_EQ(plain->contrastEnhancedImageDescriptor()->size(), platform::Size(100, 50));
    ASSERT_EQ(plain->generatedMeanShiftImagePointerValues().size(), 1u);
    EXPECT_EQ(plain->generatedMeanShiftImagePointerValues()[0]->width, 100u);
    EXPECT_EQ(plain->didGenerate, 1);
    const auto prepared = plain->contrastEnhancedImageDescriptor();
    runToCompletion(plain);
    // The prepared image is the same object as before, yet the hook has been called a second time:
    // a new run reuses the preparation but generates its shift images again.
    EXPECT_EQ(plain->contrastEnhancedImageDescriptor(), prepared);
    EXPECT_EQ(plain->didGenerate, 2);
}

TEST(SegmentationGenerator, ACancelDuringTheEnhancementEndsTheRunOnce)
{
    auto generator = probe(blocks(1000, 1000));
    generator->images = 1;
    // The cancel is issued from inside the enhancement's progress callback, while that task is
    // still at work.
    generator->cancelOnEnhancementProgress = true;
    EXPECT_EQ(runToCompletion(generator), 1);
    // A cancelled run still calls the completion but skips this hook, so code that relies on the
    // hook sees just finished segmentations.
    EXPECT_EQ(generator->didGenerate, 0);
    EXPECT_TRUE(generator->generatedMeanShiftImagePointerValues().empty());
    EXPECT_FALSE(generator->waifuEnhancedImageDescriptorBeforeSegmentation());
    EXPECT_FALSE(generator->isRunning());
    // The cancelled state ends with the run; if it lingered, the next run could start out
    // cancelled.
    EXPECT_FALSE(generator->isCanceled());
    // Idle: a cancel changes nothing.
    generator->cancel();
    EXPECT_FALSE(generator->isCanceled());
}

TEST(SegmentationParameters, FollowTheSimplificationFactorAndTheSize)
{
    struct Case {
        float s;
        int side;
        std::int64_t color, spatial, minimum, scaling;
    };
    // Factor and size vary together, so a row fixes the rounded results for one combination. In
    // these rows the final scaling is 2 for sides of 1000 and 1500 and 1 for 2000 and 4000.
    const Case cases[] = {
        {1.25f, 1000, 11, 9, 312, 2},
        {0.31f, 2000, 2, 7, 170, 1},
        {1.86f, 4000, 22, 10, 3255, 1},
        {1.0f, 1500, 8, 10, 375, 2},
    };
    for (const Case& c : cases) {
        // Only the size is read: a descriptor of that size without pixels drawn.
        auto image = MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(platform::Size(c.side, c.side), std::nullopt);
        auto generator = MNVectorizationSegmentationGenerator::initWithImageDescriptor(image);
        generator->setSimplificationFactor(c.s);
        EXPECT_EQ(generator->colorBandwidthForImageAtIndexForColorImage(0, true), c.color) << c.s;
        EXPECT_EQ(generator->spatialBandwidthForImageAtIndex(0), c.spatial) << c.s;
        EXPECT_EQ(generator->minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(0), c.minimum) << c.s;
        EXPECT_EQ(generator->scalingOfFinalSegmenation(), c.scaling) << c.s;
        // These two stay the same whatever the factor and the size of the case.
        EXPECT_EQ(generator->numberOfMeanShiftImagesToGenerate(), 1);
        EXPECT_EQ(generator->noiseReductionFactor(), 3);
    }
}

TEST(SegmentationParameters, TheFlatImageHasOneColourPerLabel)
{
    auto noisy = picture(120, 90, [](int x, int y, std::uint8_t* p) {
        // The remainder lies in 0 to 8, so the grain runs from -4 to 4: pixel (0, 0) gets -4 and
        // (1, 0) gets 3. The channel values stay between 36 and 194, so the casts to a byte do not
        // wrap.
        const int grain = ((x * 7 + y * 13) % 9) - 4;
        p[0] = static_cast<std::uint8_t>((x < 60 ? 190 : 40) + grain);
        p[1] = static_cast<std::uint8_t>((y < 45 ? 70 : 160) + grain);
        p[2] = static_cast<std::uint8_t>(120 + grain);
        p[3] = 255;
    });
    auto generator = MNVectorizationSegmentationGenerator::initWithImageDescriptor(noisy);
    generator->setWaifuEnhanceImageBeforeSegmentation(false);
    generator->setSimplificationFactor(1.0f);
    runToCompletion(generator);
    ASSERT_TRUE(generator->segmentedMeanShiftImage());
    ASSERT_TRUE(generator->segmentedImageDescriptor());
    const MNMeanShiftImage& image = *generator->segmentedMeanShiftImage();
    std::map<std::int64_t, std::uint32_t> colours;
    for (std::uint64_t y = 0; y < image.height; ++y)
        for (std::uint64_t x = 0; x < image.width; ++x) {
            std::uint32_t colour;
            // Copies B, G, R and A into one integer, so a single comparison covers the four
            // channels without assuming that the pixel is aligned.
            std::memcpy(&colour, image.getPixelPointer(x, y), 4);
            // The first pixel of a label stores its colour. For later pixels emplace leaves the
            // entry alone and returns it, so they are compared with that first one.
            auto [at, inserted] = colours.emplace(image.getLabelIndex(x, y), colour);
            ASSERT_EQ(at->second, colour) << x << ", " << y;
        }
    // The map has one entry per label, so this counts labels: the four areas made by the splits at
    // x = 60 and y = 45, with the grain not producing further ones.
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_EQ(generator->segmentedImageDescriptor()->size(), platform::Size(120, 90));
}

TEST(SegmentationParameters, APictureBeyondTheLimitsIsScaledDownOrRefused)
{
    auto wide = picture(70000, 10, [](int x, int, std::uint8_t* p) {
        p[0] = static_cast<std::uint8_t>(x < 35000 ? 30 : 220);
        p[1] = 90;
        p[2] = 90;
        p[3] = 255;
    });
    auto vectorization = MNVectorizationSegmentationGenerator::initWithImageDescriptor(wide);
    vectorization->setWaifuEnhanceImageBeforeSegmentation(false);
    runToCompletion(vectorization);
    ASSERT_TRUE(vectorization->segmentedMeanShiftImage());
    // The width is brought down to 16384 and the height follows in proportion: 10 * 16384 / 70000
    // is about 2.34, which becomes 2.
    EXPECT_EQ(vectorization->segmentedMeanShiftImage()->width, 16384u);
    EXPECT_EQ(vectorization->segmentedMeanShiftImage()->height, 2u);
    // Without this the loop below would pass on an empty list without checking a label.
    EXPECT_FALSE(vectorization->segmentedMeanShiftImage()->labelIndexes.empty());
    for (std::int64_t label : vectorization->segmentedMeanShiftImage()->labelIndexes)
        ASSERT_GE(label, 0);

    auto refusing = probe(wide);
    refusing->enhance = false;
    refusing->images = 1;
    // The probe keeps the base class's handling of size: the same picture gives no image, but the
    // run still completes once instead of leaving its caller waiting.
    EXPECT_EQ(runToCompletion(refusing), 1);
    EXPECT_TRUE(refusing->generatedMeanShiftImagePointerValues().empty());
}

TEST(ContrastStretch, SpreadsEachColourChannelAndKeepsAlpha)
{
    // Blue only spans 100 ... 150, green 0 ... 255, red 50 ... 200; alpha varies.
    const int width = 100, height = 20;
    std::vector<std::uint8_t> bytes(width * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bytes.data() + (y * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(100 + x / 2);
            p[1] = static_cast<std::uint8_t>(x * 255 / 99);
            p[2] = static_cast<std::uint8_t>(50 + x * 150 / 99);
            p[3] = 255;
        }
    // The first pixel is (100, 0, 50), so its colours are within the new alpha of 200 and it is
    // valid premultiplied data before the stretch.
    bytes[3] = 200; // one translucent pixel keeps its alpha and stays premultiplied
    platform::imaging::endsInContrastStretchBGRA(bytes.data(), width, height, width * 4);
    // Starting from the opposite extremes lets the first pixel replace both values in each
    // channel.
    int lowest[3] = {255, 255, 255}, highest[3] = {0, 0, 0};
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 3; ++c) {
            lowest[c] = std::min<int>(lowest[c], bytes[i * 4 + c]);
            highest[c] = std::max<int>(highest[c], bytes[i * 4 + c]);
        }
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(lowest[c], 0) << c;
        EXPECT_EQ(highest[c], 255) << c;
    }
    // The middle of the blue range lands in the middle of the bytes, like green's.
    const std::uint8_t* middle = bytes.data() + (5 * width + 50) * 4;
    EXPECT_NEAR(middle[0], 128, 8);
    EXPECT_NEAR(middle[1], 128, 8);
    EXPECT_EQ(bytes[3], 200);
    // In premultiplied data a colour byte may not exceed alpha, so the stretch must not lift this
    // pixel's blue above 200.
    EXPECT_LE(bytes[0], 200);
    // Starts at 1 because the first pixel is the translucent one checked above.
    for (int i = 1; i < width * height; ++i)
        ASSERT_EQ(bytes[i * 4 + 3], 255);
}

namespace {

// Cancels the generator once a report reaches the threshold.
class CancellingRecorder : public MNImageSegmentationGeneratorDelegate {
public:
    explicit CancellingRecorder(double threshold) : m_threshold(threshold) {}
    void imageSegmentationGeneratorRenderProgressChangedTo(MNImageSegmentationGenerator& generator, double value) override
    {
        // Reports after the first that qualifies call cancel again, so the generator has to accept
        // repeated cancels during one run.
        if (value >= m_threshold)
            generator.cancel();
    }

private:
    double m_threshold;
};

} // namespace

TEST(SegmentationGenerator, ACancelAtAnyStageEndsWithOneCompletionAndAnIdleGenerator)
{
    // In the base run tested above, 0.0 is the first report, 0.3 falls in the enhancement's range,
    // 0.6 lies after it and 0.95 comes just before the end.
    for (double threshold : {0.0, 0.3, 0.6, 0.95}) {
        auto generator = MNVectorizationSegmentationGenerator::initWithImageDescriptor(blocks(240, 180));
        generator->setSimplificationFactor(1.25f);
        auto recorder = std::make_shared<CancellingRecorder>(threshold);
        generator->setDelegate(recorder);
        EXPECT_EQ(runToCompletion(generator), 1) << threshold;
        EXPECT_FALSE(generator->isRunning()) << threshold;
        EXPECT_FALSE(generator->isCanceled()) << threshold;
        // A later run of the same generator completes in full.
        generator->setDelegate(nullptr);
        EXPECT_EQ(runToCompletion(generator), 1) << threshold;
        EXPECT_TRUE(generator->segmentedImageDescriptor()) << threshold;
    }
}

TEST(SegmentationGenerator, GoesOnWithThePreparedCopyWhenTheEnhancementGivesNothingAndMakesNoImageOfNothing)
{
    auto generator = probe(blocks(100, 50));
    generator->images = 1;
    // The folder is not expected to exist, so no model is found there and the enhancement yields
    // no image.
    generator->setEnhancementModelsFolder((std::filesystem::temp_directory_path() / "mondrel-no-models-here").string());
    EXPECT_EQ(runToCompletion(generator), 1);
    EXPECT_FALSE(generator->waifuEnhancedImageDescriptorBeforeSegmentation());
    ASSERT_EQ(generator->generatedMeanShiftImagePointerValues().size(), 1u);
    EXPECT_EQ(generator->generatedMeanShiftImagePointerValues()[0]->width, 100u); // the prepared copy, back at its size
    EXPECT_EQ(generator->didGenerate, 1);

    // There is no picture at all although two images are asked for; the run must still complete,
    // exactly once, and deliver none.
    auto nothing = probe(nullptr);
    nothing->images = 2;
    nothing->enhance = false;
    EXPECT_EQ(runToCompletion(nothing), 1);
    EXPECT_TRUE(nothing->generatedMeanShiftImagePointerValues().empty());
}
