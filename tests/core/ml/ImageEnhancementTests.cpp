// Enlarging and denoising bitmaps: the tiles, the assembly, the shipped models and the
// controller's states, with the models in resources/core.

#include "core/ml/enhance/MNImageEnhanceController.h"
#include "core/ml/enhance/MNWaifuImageEnhanceMachineLearning.h"
#include "core/helpers/HVImageHelper.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/ml/Model.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>

namespace {

using platform::Rect;

// A descriptor of premultiplied BGRA pixels made by `pixel(x, y, bgra)`.
std::shared_ptr<MNImageDescriptor> picture(int width, int height,
                                           const std::function<void(int, int, std::uint8_t*)>& pixel)
{
    // Rows are packed without padding, so pixel (x, y) starts at byte (y * width + x) * 4. In a
    // 300 wide picture, pixel (2, 1) starts at 1208.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel(x, y, bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4);
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), width, height));
}

std::shared_ptr<MNImageDescriptor> grey(int width, int height, std::uint8_t value = 128)
{
    return picture(width, height, [value](int, int, std::uint8_t* p) {
        p[0] = p[1] = p[2] = value;
        p[3] = 255;
    });
}

std::vector<std::uint8_t> bytesOf(const std::shared_ptr<MNImageDescriptor>& descriptor)
{
    // The image may pad its rows, so only width * 4 bytes of each are kept. Callers can then index
    // with (y * width + x) * 4 and compare two results byte by byte.
    const platform::Image image = descriptor->createCGImageRef().convertedToBGRA();
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.insert(bytes.end(), image.data() + std::size_t(y) * image.bytesPerRow(),
                     image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(image.width()) * 4);
    return bytes;
}

// Runs the task on this thread; the error of the run.
std::optional<platform::Error> run(MNWaifuImageEnhanceMachineLearning& task)
{
    // An empty outcome stands for success, but it is also what is left if the block is not called.
    // The separate flag tells the two apart. It is checked without turning the run loop, so the
    // task has to call its block before executeWithCompletionBlock returns.
    std::optional<platform::Error> outcome;
    bool called = false;
    task.executeWithCompletionBlock([&](const std::optional<platform::Error>& error) {
        outcome = error;
        called = true;
    });
    EXPECT_TRUE(called);
    return outcome;
}

// The standard deviation of the green channel inside the margin.
double deviation(const std::vector<std::uint8_t>& bgra, int width, int height, int margin)
{
    // Uses the root of the mean of the squares minus the square of the mean. For the values 100
    // and 156 that is 17168 - 16384 = 784, so 28. The margin has to leave at least one pixel,
    // because count is the divisor.
    double sum = 0, squares = 0, count = 0;
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin; x < width - margin; ++x) {
            // Byte 1 of a BGRA pixel is green. The noisy test picture is grey, so there one
            // channel speaks for all three.
            const double v = bgra[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 1];
            sum += v;
            squares += v * v;
            ++count;
        }
    const double mean = sum / count;
    return std::sqrt(squares / count - mean * mean);
}

// Keeps the states in the order they were reported, each read from the controller at the moment of
// the call. The tests compare the whole list, so a repeated or extra notice fails them as much as
// a lost one.
class RecordingDelegate : public MNImageEnhanceControllerDelegate {
public:
    void imageEnhanceControllerDidChangeState(MNImageEnhanceController& controller) override
    {
        states.push_back(controller.state());
    }
    void imageEnhanceControllerDidUpdateProgress(MNImageEnhanceController& controller) override
    {
        ++progressReports;
        // The count is raised first, so the first report sees 1 and later ones do not cancel
        // again. The cancel is made from inside the controller's own callback, which the
        // controller has to bear.
        if (cancelOnFirstProgress && progressReports == 1)
            controller.cancelCurrentUpdate();
    }
    std::vector<std::int32_t> states;
    int progressReports = 0;
    bool cancelOnFirstProgress = false;
};

bool waitUntilFinished(const std::shared_ptr<MNImageEnhanceController>& controller)
{
    // The controller's work ends through the main loop, so the loop has to be turned here rather
    // than the thread put to sleep. After 60 seconds the wait gives up, and callers assert on the
    // answer before they read a result.
    return platform::RunLoop::main().runUntil([&] { return !controller->isUpdating(); }, 60.0);
}

} // namespace

// Tiles have a fixed size, so an image that is no multiple of it gets overlapping tiles at its
// right and bottom edges instead of tiles that reach outside. At scale 1, a width of 300 needs
// three tiles of 128. The third would start at 256 and end at 384, so it starts at 300 - 128 =
// 172.
TEST(ImageEnhancementTiles, CoverTheImageWithTheLastTilesMovedInside)
{
    struct Case {
        int width, height;
        std::int64_t scale;
        std::vector<Rect> rects;
    };
    // At scale 2 the tile is 142 source pixels: for 200 x 150 the second column starts at 200 -
    // 142 = 58 and the second row at 150 - 142 = 8. An exact fit gives a single tile. The order
    // counts too, since the vectors are compared element by element.
    const std::vector<Case> cases = {
        // 3 columns x 2 rows of 128, columns outer; the last column and row are moved inside.
        {300, 130, 1,
         {Rect(0, 0, 128, 128), Rect(0, 2, 128, 128), Rect(128, 0, 128, 128), Rect(128, 2, 128, 128),
          Rect(172, 0, 128, 128), Rect(172, 2, 128, 128)}},
        {142, 142, 2, {Rect(0, 0, 142, 142)}},
        {200, 150, 2, {Rect(0, 0, 142, 142), Rect(0, 8, 142, 142), Rect(58, 0, 142, 142), Rect(58, 8, 142, 142)}},
        {128, 128, 1, {Rect(0, 0, 128, 128)}},
    };
    for (const Case& c : cases) {
        // The rectangles follow from the image size and the scale alone, so the task needs neither
        // preparing nor running here.
        MNWaifuImageEnhanceMachineLearning task(grey(c.width, c.height), c.scale, 0);
        EXPECT_EQ(task.getRectsForImageToEnhance(), c.rects) << c.width << " x " << c.height;
    }
    // The 10 x 10 images are too small to be enhanced, which does not matter for the block sizes,
    // as those depend on the scale.
    MNWaifuImageEnhanceMachineLearning one(grey(10, 10), 1, 0), two(grey(10, 10), 2, 0), other(grey(10, 10), 3, 0);
    EXPECT_EQ(one.originalBlockSize(), 128);
    EXPECT_EQ(one.resultBlockSize(), 128);
    EXPECT_EQ(two.originalBlockSize(), 142);
    // The result block is the source block times the scale: 142 * 2 = 284.
    EXPECT_EQ(two.resultBlockSize(), 284);
    // An unsupported scale has block size 0 and has to give an empty list, not a division by that
    // size.
    EXPECT_EQ(other.originalBlockSize(), 0);
    EXPECT_TRUE(other.getRectsForImageToEnhance().empty());
}

// The model takes 142 x 142 pixels to give 128 x 128, so each tile is read with 7 more pixels on
// every side. For the tile at (2, 0) that starts at (-5, -7), outside the image, where the nearest
// edge pixel has to stand in.
TEST(ImageEnhancementTiles, InputsRepeatTheEdgePixelsInTheMargin)
{
    // Red grows to the right, green downwards: the margin left of and above the image repeats
    // column 0 and row 0.
    auto image = picture(130, 128, [](int x, int y, std::uint8_t* p) {
        // Blue is constant, while red holds x and green holds y. Each input value therefore tells
        // which source pixel it was read from. Both coordinates stay below 256 and fit a byte.
        p[0] = 10;
        p[1] = static_cast<std::uint8_t>(y);
        p[2] = static_cast<std::uint8_t>(x);
        p[3] = 255;
    });
    auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(image, 1, 0);
    // The flag turns true only if the block is called, without an error, before the prepare call
    // returns. Preparing builds the inputs and predicts nothing.
    bool prepared = false;
    task->prepareWithCompletionBlock([&](const std::optional<platform::Error>& error) { prepared = !error; });
    ASSERT_TRUE(prepared);
    const auto& providers = task->featureProvidersToPredict();
    // A width of 130 takes two tiles of 128, the second moved back to x = 2.
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_EQ(providers[1].originalRect(), Rect(2, 0, 128, 128));
    EXPECT_EQ(providers[1].deshrinkedRect(), Rect(-5, -7, 142, 142));
    // The provider offers only the model's input; asking it for the name of the output gives
    // nothing.
    EXPECT_EQ(providers[0].featureNames(), std::set<std::string>({"input"}));
    EXPECT_FALSE(providers[0].featureValueForName("conv7"));
    ASSERT_TRUE(providers[0].featureValueForName("input"));
    const auto& input = *providers[1].multiArray();
    ASSERT_EQ(input.shape(), platform::ml::Shape({3, 142, 142}));
    // The offset equals 0.5 / 255, half of one byte step, and is added to each scaled byte.
    const float offset = 0.001960784117647059f;
    // The planes lie one after the other in the order red, green, blue, though the source bytes
    // are BGRA. Position (x, y) in a plane is source pixel (x - 5, y - 7) for this tile.
    auto at = [&](int plane, int x, int y) { return input.data()[plane * 142 * 142 + y * 142 + x]; };
    EXPECT_FLOAT_EQ(at(0, 0, 0), 0 / 255.0f + offset);        // x -5 -> column 0, red 0
    // Column 10 is source x 10 - 5 = 5, and row 20 in the next line is source y 20 - 7 = 13.
    EXPECT_FLOAT_EQ(at(0, 10, 20), 5 / 255.0f + offset);      // x 5
    EXPECT_FLOAT_EQ(at(1, 10, 20), 13 / 255.0f + offset);     // y 13
    EXPECT_FLOAT_EQ(at(1, 10, 141), 127 / 255.0f + offset);   // y 134 -> row 127
    // The right margin is clamped as well: 141 - 5 = 136 lies past the last column, 129.
    EXPECT_FLOAT_EQ(at(0, 141, 3), 129 / 255.0f + offset);    // x 136 -> column 129
    EXPECT_FLOAT_EQ(at(2, 70, 70), 10 / 255.0f + offset);
}

TEST(ImageEnhancementSampling, FollowsTheCatmullRomCurve)
{
    // The curve runs between the second and third values; the outer two only shape it. Position 0
    // gives the second value and 1 the third, exactly.
    EXPECT_FLOAT_EQ(waifu::cubicHermite(1, 2, 3, 4, 0), 2);
    EXPECT_FLOAT_EQ(waifu::cubicHermite(1, 2, 3, 4, 1), 3);
    // Halfway the weights are -1, 9, 9 and -1 sixteenths: (-1 + 18 + 27 - 4) / 16 = 2.5.
    EXPECT_FLOAT_EQ(waifu::cubicHermite(1, 2, 3, 4, 0.5f), 2.5f);
    EXPECT_FLOAT_EQ(waifu::cubicHermite(0, 0, 10, 10, 0.5f), 5);
    EXPECT_EQ(waifu::clamped(5, 0, 3), 3);
    EXPECT_EQ(waifu::clamped(-1, 0, 3), 0);
    // A 2 x 1 image: alpha 0 and 200. Pixel centres give the pixels, beyond them the edge.
    const std::uint8_t bytes[8] = {0, 0, 0, 0, 0, 0, 0, 200};
    // The third argument picks the byte within the pixel, here 3 for alpha. Both coordinates are
    // clamped on their own, so (-3, 5) reads pixel (0, 0).
    EXPECT_EQ(waifu::getPixelClamped(-3, 5, 3, bytes, 2, 1), 0);
    EXPECT_EQ(waifu::getPixelClamped(7, -2, 3, bytes, 2, 1), 200);
    // Positions run from 0 to 1 over the image. With two columns the pixel centres lie at 0.25 and
    // 0.75, and there the sample is the pixel itself.
    EXPECT_EQ(waifu::sampleBicubic(3, bytes, 0.25f, 0.5f, 2, 1), 0);
    EXPECT_EQ(waifu::sampleBicubic(3, bytes, 0.75f, 0.5f, 2, 1), 200);
    // Halfway between the centres the columns are 0, 0, 200, 200 once clamped, which gives (9 *
    // 200 - 200) / 16 = 100.
    EXPECT_EQ(waifu::sampleBicubic(3, bytes, 0.5f, 0.5f, 2, 1), 100);
    // Past the last centre the curve overshoots the edge (columns 0, 200, 200, 200 at 0.5).
    EXPECT_EQ(waifu::sampleBicubic(3, bytes, 1.0f, 0.5f, 2, 1), 212);
}

TEST(ImageEnhancementErrors, RefuseImagesOutsideTheTileAndMemoryBounds)
{
    struct Case {
        int width, height;
        std::int64_t scale, denoise, code;
    };
    // The first two cases are one pixel short of a tile on one side only, 128 at scale 1 and 142
    // at scale 2, so each side has to be tested. The third is high enough for a tile, which leaves
    // its width as the reason. The last two are large enough, and a denoise level of 4 shares its
    // code with a wrong scale.
    const Case cases[] = {
        {127, 300, 1, 0, MNWaifuImageEnhanceMachineLearning::imageTooSmall},
        {300, 141, 2, 0, MNWaifuImageEnhanceMachineLearning::imageTooSmall},
        {16385, 142, 2, 0, MNWaifuImageEnhanceMachineLearning::imageTooLarge},
        {200, 200, 3, 0, MNWaifuImageEnhanceMachineLearning::invalidScale},
        {200, 200, 1, 4, MNWaifuImageEnhanceMachineLearning::invalidScale},
    };
    for (const Case& c : cases) {
        auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(
            grey(c.width, c.height), c.scale, c.denoise);
        auto error = run(*task);
        ASSERT_TRUE(error) << c.width << " x " << c.height;
        EXPECT_EQ(error->domain, "MNWaifuImageEnhanceMachineLearning");
        EXPECT_EQ(error->code, c.code);
        // A refused run has to leave the task as if idle: no result to pick up by mistake and no
        // running flag left set.
        EXPECT_FALSE(task->resultImageDescriptor());
        EXPECT_FALSE(task->isRunning());
    }
    auto small = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(grey(100, 100), 1, 0);
    EXPECT_EQ(run(*small)->localizedDescription, "Size of input image to small");
    // No image at all is the same error, not a crash.
    auto none = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(nullptr, 1, 0);
    EXPECT_EQ(run(*none)->code, MNWaifuImageEnhanceMachineLearning::imageTooSmall);
}

TEST(ImageEnhancementErrors, AMissingModelIsAnErrorNotAnEmptyResult)
{
    // The size, scale and denoise level are all valid, so the run gets past those checks and the
    // model is what stops it.
    auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(grey(200, 200), 1, 0);
    // The folder is not created by the test. It has to be set before the run, which loads the
    // model from it.
    task->setModelsFolder(std::filesystem::temp_directory_path() / "mondrel-no-models-here");
    auto error = run(*task);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, MNWaifuImageEnhanceMachineLearning::modelUnavailable);
    EXPECT_FALSE(task->resultImageDescriptor());
}

TEST(ImageEnhancementModels, EachShippedModelTakesItsTileAndGivesItsResult)
{
    // Two scales with four denoise levels make eight models, each under its own name.
    for (std::int64_t scale : {1, 2})
        for (std::int64_t denoise = 0; denoise <= 3; ++denoise) {
            const std::string name = MNWaifuImageEnhanceMachineLearning::modelNameForScaleAndDenoise(scale, denoise);
            auto model = platform::ml::Model::load(
                MNWaifuImageEnhanceMachineLearning::defaultModelsFolder() / (name + ".mlmodelc"), {});
            ASSERT_TRUE(model.ok()) << name << ": " << model.error().description();
            // Both kinds of model lose 7 pixels on each side. At scale 1, 142 - 14 = 128. At scale
            // 2, 156 - 14 = 142 source pixels, which are then doubled to 284. These sizes have to
            // agree with the block sizes of the task.
            const std::int64_t side = scale == 1 ? 142 : 156;
            const std::int64_t result = scale == 1 ? 128 : 284;
            platform::ml::FeatureProvider inputs;
            // Shape order is plane, row, column. The name "input" is the same one the task's own
            // feature providers use.
            inputs.set("input", platform::ml::FloatShapedArray({3, side, side}, 0.5f));
            auto output = (*model)->prediction(inputs);
            ASSERT_TRUE(output.ok()) << name << ": " << output.error().description();
            const auto* conv7 = output->featureValueForName("conv7");
            ASSERT_TRUE(conv7);
            // The result is read as doubles below, so the element type is settled first.
            EXPECT_EQ(platform::ml::multiArrayElementType(*conv7), platform::ml::ElementType::float64);
            const auto planes = platform::ml::doubleMultiArray(*conv7);
            ASSERT_EQ(planes->shape(), platform::ml::Shape({3, result, result})) << name;
            // A flat tile stays flat, the border rows of a doubled one included.
            for (double value : planes->scalars())
                ASSERT_NEAR(value, 0.5, 1e-5) << name;
        }
}

TEST(ImageEnhancementModels, StrongerDenoiseLowersTheNoiseMore)
{
    // The fixed seed gives the same noise on every run with one standard library, so the limits
    // below do not fail by chance.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 25);
    auto noisy = picture(256, 256, [&](int, int, std::uint8_t* p) {
        // The clamp comes before the cast, because converting a double outside the byte's range is
        // undefined behaviour.
        const auto v = static_cast<std::uint8_t>(std::clamp(128 + noise(random), 0.0, 255.0));
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
    });
    const double before = deviation(bytesOf(noisy), 256, 256, 0);
    // Indexed by the denoise level itself, so only entries 0 and 3 are filled and read.
    double after[4];
    for (std::int64_t denoise : {0, 3}) {
        auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(noisy, 1, denoise);
        ASSERT_FALSE(run(*task));
        ASSERT_TRUE(task->resultImageDescriptor());
        after[denoise] = deviation(bytesOf(task->resultImageDescriptor()), 256, 256, 0);
    }
    // Guards the other limits: without real noise in the source, "less than 0.4 of it" would say
    // little. The distribution asks for 25, so level 3 has to end below about 10, and level 0 has
    // to stay above about 20.
    EXPECT_GT(before, 20);
    EXPECT_GT(after[0], 0.8 * before); // close to the identity
    EXPECT_LT(after[3], 0.4 * before);
    EXPECT_LT(after[3], after[0]);
}

TEST(ImageEnhancementAssembly, KeepsTheSourceAlpha)
{
    // Left half opaque orange, right half fully transparent.
    auto image = picture(200, 160, [](int x, int, std::uint8_t* p) {
        // The picture is premultiplied, so a transparent pixel has to hold zero colour as well.
        const bool opaque = x < 100;
        p[0] = opaque ? 40 : 0;
        p[1] = opaque ? 140 : 0;
        p[2] = opaque ? 240 : 0;
        p[3] = opaque ? 255 : 0;
    });
    for (std::int64_t scale : {1, 2}) {
        auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(image, scale, 3);
        ASSERT_FALSE(run(*task));
        const auto& result = task->resultImageDescriptor();
        ASSERT_TRUE(result);
        // Both sides exceed a tile at either scale, so this result is put together from several
        // tiles.
        ASSERT_EQ(result->size(), platform::Size(200 * scale, 160 * scale));
        const auto bytes = bytesOf(result);
        const int width = 200 * static_cast<int>(scale);
        for (int y = 0; y < 160 * scale; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                // Away from the seam (the bicubic alpha and the blur spread over a few pixels).
                if (x < 90 * scale) {
                    ASSERT_EQ(p[3], 255) << scale << ": " << x << ", " << y;
                }
                if (x >= 110 * scale) {
                    // At scale 2 the seam lies at x = 200, and columns 180 to 219 are left out of
                    // the exact checks.
                    ASSERT_EQ(p[3], 0) << scale << ": " << x << ", " << y;
                    // The three bytes joined by OR are zero only if each of them is.
                    ASSERT_EQ(p[0] | p[1] | p[2], 0) << scale << ": " << x << ", " << y;
                }
                // Holds at the seam too: in premultiplied pixels no colour may exceed its alpha,
                // even where the sampled alpha overshoots or falls off.
                ASSERT_LE(p[0], p[3]);
                ASSERT_LE(p[1], p[3]);
                ASSERT_LE(p[2], p[3]);
            }
        // Source pixel (20, 20), well inside the orange half; at scale 2 it is read at (40, 40).
        // The tolerance of 2 leaves room for the model's own small deviations.
        const std::uint8_t* inside = bytes.data() + (std::size_t(20 * scale) * std::size_t(width) + 20 * scale) * 4;
        EXPECT_NEAR(inside[2], 240, 2);
        EXPECT_NEAR(inside[1], 140, 2);
        EXPECT_NEAR(inside[0], 40, 2);
    }
}

// At scale 2, 400 x 300 takes 3 x 3 tiles, and the last column and row overlap their neighbours.
// Source columns 258 to 283 belong to two tiles, so if the tile that finished last won there, the
// pixels would depend on timing.
TEST(ImageEnhancementAssembly, GivesTheSamePixelsWithOneWorkerAsWithMany)
{
    // The channels vary differently with x and y, so a tile put in the wrong place or swapped with
    // another changes the bytes.
    auto image = picture(400, 300, [](int x, int y, std::uint8_t* p) {
        p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
        p[1] = static_cast<std::uint8_t>((x ^ y) % 256);
        p[2] = static_cast<std::uint8_t>((y * 5) % 256);
        p[3] = 255;
    });
    std::vector<std::uint8_t> results[2];
    for (int i = 0; i < 2; ++i) {
        auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(image, 2, 1);
        task->setMaximumConcurrentPredictions(i == 0 ? 1 : 6);
        ASSERT_FALSE(run(*task));
        results[i] = bytesOf(task->resultImageDescriptor());
    }
    EXPECT_EQ(results[0], results[1]);
}

// The shorter side is brought up to 200 and the other keeps the proportion, rounded up: 1000 * 200
// / 199 = 1005.03 becomes 1006. Images already large enough keep their size.
TEST(ImageEnhanceController, EnlargesSmallImagesToTheMinimumSize)
{
    struct Case {
        platform::Size size, enlarged;
    };
    const Case cases[] = {
        {{100, 400}, {200, 800}}, {{150, 150}, {200, 200}}, {{300, 100}, {600, 200}},
        {{250, 250}, {250, 250}}, {{199, 1000}, {200, 1006}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MNImageEnhanceController::minimumSizeForEnhancement(c.size), c.enlarged)
            << c.size.width << " x " << c.size.height;
}

TEST(ImageEnhanceController, RunsTheFirstEnhancementThenLaterOnesOnChanges)
{
    auto controller = MNImageEnhanceController::initWithOriginalImageDescriptor(grey(150, 150));
    auto delegate = std::make_shared<RecordingDelegate>();
    controller->setDelegate(delegate);
    // The states met in this test are 0 before the start, 1 during the first run, 2 during a later
    // one and 3 once finished.
    EXPECT_EQ(controller->state(), 0);
    EXPECT_EQ(controller->scale(), 2);
    EXPECT_EQ(controller->denoise(), 3);
    // Not started: changes are stored only.
    controller->setDenoise(2);
    EXPECT_FALSE(controller->isUpdating());

    controller->start();
    // The state changes inside start itself, before the main loop turns.
    EXPECT_EQ(controller->state(), 1);
    ASSERT_TRUE(waitUntilFinished(controller));
    EXPECT_EQ(controller->state(), 3);
    ASSERT_TRUE(controller->resultImageDescriptor());
    EXPECT_EQ(controller->resultImageDescriptor()->size(), platform::Size(400, 400)); // 150 -> 200, x 2
    // The delegate hears of changes only, so the initial 0 is not in the list.
    EXPECT_EQ(delegate->states, std::vector<std::int32_t>({1, 3}));
    EXPECT_GT(delegate->progressReports, 0);

    // The same scale again computes nothing.
    controller->setScale(2);
    EXPECT_FALSE(controller->isUpdating());
    EXPECT_EQ(delegate->states.size(), 2u);

    // The source is still enlarged to the minimum of 200 first, so scale 1 gives 200 x 200 and not
    // 150 x 150.
    controller->setScale(1);
    EXPECT_EQ(controller->state(), 2);
    ASSERT_TRUE(waitUntilFinished(controller));
    EXPECT_EQ(controller->state(), 3);
    EXPECT_EQ(controller->resultImageDescriptor()->size(), platform::Size(200, 200));
    EXPECT_EQ(delegate->states, std::vector<std::int32_t>({1, 3, 2, 3}));

    // Stopped: a change is kept, nothing runs.
    controller->stop();
    // The new level differs from the stored 2, so it is the stop, not an equal value, that keeps a
    // run from starting.
    controller->setDenoise(0);
    EXPECT_FALSE(controller->isUpdating());
    EXPECT_EQ(controller->denoise(), 0);
    EXPECT_EQ(controller->state(), 3);
}

TEST(ImageEnhanceController, CancellingDuringTheMainTaskLeavesNoResult)
{
    // 64 tiles one after the other: the cancel from the first progress report lands long
    // before the last tile.
    auto controller = MNImageEnhanceController::initWithOriginalImageDescriptor(grey(1024, 1024));
    // Both settings have to come before the start: at scale 1, 1024 / 128 = 8 tiles each way make
    // the 64, and a single worker keeps most of them waiting when the cancel arrives.
    controller->setMaximumConcurrentPredictions(1);
    controller->setScale(1);
    auto delegate = std::make_shared<RecordingDelegate>();
    delegate->cancelOnFirstProgress = true;
    controller->setDelegate(delegate);
    controller->start();
    ASSERT_TRUE(waitUntilFinished(controller));
    // A cancelled run also ends in state 3, so that state does not promise a result; the
    // descriptor has to be checked.
    EXPECT_EQ(controller->state(), 3);
    EXPECT_FALSE(controller->resultImageDescriptor());
    // Fewer reports than tiles shows that the work stopped early and was not merely thrown away at
    // the end.
    EXPECT_LT(delegate->progressReports, 64);
    EXPECT_EQ(delegate->states, std::vector<std::int32_t>({1, 3}));
}

TEST(ImageEnhanceController, OffersScaleAndDenoisePopUps)
{
    auto controller = MNImageEnhanceController::initWithOriginalImageDescriptor(grey(300, 300));
    const auto rows = controller->optionsPropertyEditorDictionaries();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("PropertyEditorClassName").stringValue(), "PopUpValueEditor");
    EXPECT_EQ(rows[0].at("ValueTargetKey").stringValue(), "scale");
    EXPECT_EQ(rows[1].at("ValueTargetKey").stringValue(), "denoise");
    // Titles and tags run in parallel, and the tag at each tested position is the denoise level
    // itself.
    EXPECT_EQ(rows[1].at("PopUpMenuTitles").count(), 4u);
    EXPECT_EQ(rows[1].at("PopUpMenuTitles").at(0).stringValue(), "0x");
    EXPECT_EQ(rows[1].at("PopUpMenuTags").at(3).int64Value(), 3);
    // The rows point at this very controller, so an editor that sets "scale" on its target changes
    // the live settings.
    EXPECT_EQ(rows[0].at("ValueTarget").asObject().get(), controller.get());
    // The pop-ups set the values through their keys (not started: nothing runs).
    EXPECT_TRUE(controller->setValueForKey(platform::Value(std::int64_t(1)), "scale"));
    EXPECT_EQ(controller->valueForKey("scale").int64Value(), 1);
    EXPECT_FALSE(controller->isUpdating());
}

// The photo-like test picture before and after at scale 2 with denoise 0 and 3, for a person to
// look at when MONDREL_TEST_PICTURES names a folder.
TEST(ImageEnhancementPictures, EnlargesThePhotoAtBothDenoiseLevels)
{
    const std::string path = std::string(MONDREL_FIXTURES_DIR) + "/ml/enhance-photo.png";
    const platform::Image photo = HVImageHelper::createImageRefFromFile(path);
    ASSERT_FALSE(photo.isNull());
    ASSERT_EQ(photo.size(), platform::Size(300, 200));
    std::vector<platform::Image> results;
    for (std::int64_t denoise : {0, 3}) {
        auto task = MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(
            MNImageDescriptor::initWithCGImageRef(photo), 2, denoise);
        ASSERT_FALSE(run(*task));
        ASSERT_EQ(task->resultImageDescriptor()->size(), platform::Size(600, 400));
        results.push_back(task->resultImageDescriptor()->createCGImageRef());
    }
    const auto d0 = bytesOf(MNImageDescriptor::initWithCGImageRef(results[0]));
    // The picture's own content adds to the deviation of both results, so they are compared with
    // each other and not with a fixed limit.
    const auto d3 = bytesOf(MNImageDescriptor::initWithCGImageRef(results[1]));
    // The grain of the sky is smoothed more by the stronger level.
    EXPECT_LT(deviation(d3, 600, 400, 20), deviation(d0, 600, 400, 20));
    // Without the variable the sheet is skipped, while the checks above have already run.
    if (const char* folder = std::getenv("MONDREL_TEST_PICTURES")) {
        // Two columns of 600 with a gap of 40, and two rows of 400 with a gap of 20. White fills
        // the gaps and the unused lower left.
        auto sheet = platform::GraphicsContext::createBitmap(platform::Size(1240, 820));
        ASSERT_TRUE(sheet);
        sheet->setFillColor(platform::Color::rgb(1, 1, 1));
        sheet->fillRect(Rect(0, 0, 1240, 820));
        // y runs up: the original (drawn at twice its size, plain) top left.
        sheet->drawImage(Rect(0, 420, 600, 400), photo);
        sheet->drawImage(Rect(640, 420, 600, 400), results[0]);
        // The stronger level goes directly below the weaker one, so the two can be compared by
        // eye.
        sheet->drawImage(Rect(640, 0, 600, 400), results[1]);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ImageEncoder::writePNGFile(
                        (std::filesystem::path(folder) / "ml-enhance-photo.png").string(), sheet->takeImage())
                        .ok());
    }
}
