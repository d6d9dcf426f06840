// Edge detection: the window analysis on its own, the mask of a simple picture, and the
// pictures a person looks at (the photo, its segmentations and its edge mask).

#include "core/vectorize/MNEdgeDetectionController.h"
#include "core/vectorize/MNMeanShiftImage.h"
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"

#include "core/helpers/HVImageHelper.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace edgewindow;

namespace {

// Chains the two window stages, ranges first and then edges, so a test can state a window as plain
// bytes. The result holds positions inside the window, in the order they were chosen and not
// sorted by position.
std::vector<int> edgesOf(std::vector<std::uint8_t> window)
{
    return createEdgesForRanges(window.data(), createRangesFromBytes(window.data(), static_cast<int>(window.size())));
}

// Gives the pixels tightly packed as BGRA, whatever layout the descriptor's image has, so channel
// c of pixel (x, y) is at (y * width + x) * 4 + c.
std::vector<std::uint8_t> bytesOf(const std::shared_ptr<MNImageDescriptor>& descriptor)
{
    const platform::Image image = descriptor->createCGImageRef().convertedToBGRA();
    std::vector<std::uint8_t> bytes;
    // Rows are copied one at a time because bytesPerRow may be larger than width * 4; one copy of
    // the whole buffer would carry row padding into the result and shift every later row.
    for (int y = 0; y < image.height(); ++y)
        bytes.insert(bytes.end(), image.data() + std::size_t(y) * image.bytesPerRow(),
                     image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(image.width()) * 4);
    return bytes;
}

} // namespace

TEST(EdgeWindow, FindsRangesAndTheirEdges)
{
    // The plateau gives one range whose first and last are both inclusive, 1 to 3. Its two ends
    // become the candidates, each weighing 15, half of the plateau's value of 30.
    const std::vector<std::uint8_t> plateau = {0, 30, 30, 30, 0};
    const auto ranges = createRangesFromBytes(plateau.data(), 5);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, 1);
    EXPECT_EQ(ranges[0].last, 3);
    const auto candidates = candidatesForRanges(plateau.data(), ranges);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].index, 1);
    EXPECT_FLOAT_EQ(candidates[0].weight, 15);
    EXPECT_EQ(candidates[1].index, 3);
    EXPECT_FLOAT_EQ(candidates[1].weight, 15);
    // The same plateau written as five BGRA pixels, with the values in the first channel of each.
    // A window of 5 around pixel 2 covers the whole row, so pixel 2 sits in the middle of the
    // range, away from both candidates, and its value is 0.
    EXPECT_EQ(calculateXEdgeValue(2, 0, std::vector<std::uint8_t>({0, 0, 0, 0, 30, 0, 0, 0, 30, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0}).data(),
                                  5, 1, 5, 4),
              0.0f); // the centre of the plateau is no edge

    struct Case {
        std::vector<std::uint8_t> window;
        std::vector<int> edges;
        std::vector<float> weights;
    };
    // The first three windows show how a two-value range is settled. With 100 beside 40 only the
    // stronger end remains, at half its value; with 100 beside 90 both remain at full value; 40
    // beside 100 mirrors the first. The last window shows that separate single peaks keep their
    // full value.
    const std::vector<Case> cases = {
        {{0, 100, 40, 0}, {1}, {50}},
        {{0, 100, 90, 0}, {1, 2}, {100, 90}},
        {{0, 40, 100, 0}, {2}, {50}},
        {{0, 20, 20, 20, 0, 15, 0}, {}, {}},           // 20 and below never count
        {{0, 0, 50, 60, 70}, {}, {}},                  // reaching the window's end: ignored
        {{0, 80, 0, 50, 0}, {1, 3}, {80, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edgesOf(c.window), c.edges);
        // Weights are visible only at the candidate stage, since edgesOf returns bare positions,
        // so the ranges are computed again here and stopped one step earlier.
        const auto found = candidatesForRanges(c.window.data(), createRangesFromBytes(c.window.data(), static_cast<int>(c.window.size())));
        std::vector<float> weights;
        for (const auto& candidate : found)
            weights.push_back(candidate.weight);
        EXPECT_EQ(weights, c.weights);
    }
    // Eight single peaks: the six heaviest, in the order chosen (a tie keeps the earlier one).
    const std::vector<std::uint8_t> eight = {0, 30, 0, 90, 0, 40, 0, 90, 0, 60, 0, 25, 0, 70, 0, 50, 0};
    // Both 90s come first, position 3 before 7, then 70, 60, 50 and 40. The peaks of 30 at
    // position 1 and 25 at position 11 are the two left out.
    EXPECT_EQ(edgesOf(eight), std::vector<int>({3, 7, 13, 9, 15, 5}));
}

TEST(EdgeWindow, ReadsZerosBeyondTheBorderSoABorderDifferenceStartsARange)
{
    // A row of 40 whose first pixel differs strongly: the window of pixel 0 reaches 15 pixels
    // to the left, all zero, so the strong value at pixel 0 starts a range there.
    std::vector<std::uint8_t> row(40 * 4, 0);
    // Only the first channel of pixel 0 is set, so the window, which is read with a step of 4
    // bytes, sees one value of 200 and zeros elsewhere.
    row[0] = 200;
    std::vector<std::uint8_t> window;
    // In a window of 31 the examined pixel lies at 31 / 2 = 15. The returned edge is a position in
    // the window, so 15 means pixel 0 itself, and as a lone peak it keeps its full value of 200.
    const auto edges = xEdgesForWindow(0, 0, row.data(), 40, 1, 31, 4, &window);
    EXPECT_EQ(window[15], 200);
    EXPECT_EQ(window[14], 0);
    EXPECT_EQ(edges, std::vector<int>({15}));
    EXPECT_EQ(calculateXEdgeValue(0, 0, row.data(), 40, 1, 31, 4), 200.0f);
    // The window vector is refilled by this call. With an even size of 32 the examined pixel moves
    // to position 16, and because the picture is one row high every other position lies outside
    // it.
    const auto column = yEdgesForWindow(0, 0, row.data(), 40, 1, 32, 4, &window);
    EXPECT_EQ(window[16], 200);
    // A least-squares line through a ramp has no residual.
    const std::uint8_t ramp[5] = {10, 20, 30, 40, 50};
    float intercept = 0, slope = 0;
    // The intercept is the line's value at the middle of the range, not at its start: positions 0
    // to 4 have their centre at 2, where the ramp is 30.
    EXPECT_NEAR(slopeCorrectedSigmaForBytes(ramp, 0, 4, &intercept, &slope), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(slope, 10);
    EXPECT_FLOAT_EQ(intercept, 30);
    // A last position before the first leaves no points to fit, and the slope then comes back as
    // NaN instead of a usable number. A caller has to allow for that.
    slopeCorrectedSigmaForBytes(ramp, 3, 2, &intercept, &slope);
    EXPECT_TRUE(std::isnan(slope));
}

TEST(EdgeDetection, MarksTheSidesOfABlackSquareAndNothingElse)
{
    const int size = 60;
    // Everything starts at 255, and the loops below clear three of the four bytes per pixel, so
    // the square turns black while alpha stays opaque.
    std::vector<std::uint8_t> bytes(size * size * 4, 255);
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            std::fill_n(bytes.begin() + (y * size + x) * 4, 3, 0);
    auto image = MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), size, size));
    std::shared_ptr<MNImageDescriptor> mask;
    int calls = 0;
    MNEdgeDetectionController::createEdgeRepresentationForMNImageDescriptor(image, [&](std::shared_ptr<MNImageDescriptor> result) {
        mask = result;
        ++calls;
    });
    // Checked straight after the call with no run loop in between: the handler must have run
    // exactly once before the function returned.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->size(), platform::Size(size, size));
    const auto pixels = bytesOf(mask);
    // Reads the green byte, which is enough to tell white from black in the mask.
    auto white = [&](int x, int y) { return pixels[(std::size_t(y) * size + std::size_t(x)) * 4 + 1] > 128; };
    int marked = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Only within two pixels of the square's outline.
            const bool nearOutline = x >= 17 && x <= 42 && y >= 17 && y <= 42 && !(x >= 23 && x <= 36 && y >= 23 && y <= 36);
            if (white(x, y)) {
                ++marked;
                EXPECT_TRUE(nearOutline) << x << ", " << y;
            }
        }
    // Each of the four sides is marked along its middle.
    EXPECT_TRUE(white(30, 19) || white(30, 20));
    // The square covers pixels 20 to 39, so its lower border runs between rows 39 and 40. A mark
    // on either side of that border counts, as for the other three sides.
    EXPECT_TRUE(white(30, 39) || white(30, 40));
    EXPECT_TRUE(white(19, 30) || white(20, 30));
    EXPECT_TRUE(white(39, 30) || white(40, 30));
    // Four sides of 20 pixels make 80, so the outline has to be marked along its length and not
    // just at the sampled middles.
    EXPECT_GT(marked, 4 * 20);
    EXPECT_EQ(pixels[3], 255);
}

TEST(EdgeDetection, APictureUnderTwoByTwoGivesABlackMask)
{
    // White input makes the check meaningful: the expected black pixel cannot be the source handed
    // back unchanged.
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    auto image = MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(pixel, 1, 1));
    std::shared_ptr<MNImageDescriptor> mask;
    MNEdgeDetectionController::createEdgeRepresentationForMNImageDescriptor(image, [&](std::shared_ptr<MNImageDescriptor> result) { mask = result; });
    ASSERT_TRUE(mask);
    EXPECT_EQ(bytesOf(mask), std::vector<std::uint8_t>({0, 0, 0, 255}));
}

// The photo-like test picture, its flat-coloured segmentations at three simplification factors
// and its edge mask, for a person to look at when MONDREL_TEST_PICTURES names a folder.
TEST(SegmentationPictures, ThePhotoItsSegmentationsAndItsEdges)
{
    const platform::Image photo = HVImageHelper::createImageRefFromFile(std::string(MONDREL_FIXTURES_DIR) + "/ml/enhance-photo.png");
    ASSERT_FALSE(photo.isNull());
    // The order of this list matters: photo, three segmentations, then the edge mask, matching the
    // file names used at the end by index.
    std::vector<platform::Image> pictures {photo};
    std::vector<std::size_t> labelCounts;
    for (float s : {0.31f, 1.25f, 1.86f}) {
        auto generator = MNVectorizationSegmentationGenerator::initWithImageDescriptor(MNImageDescriptor::initWithCGImageRef(photo));
        generator->setSimplificationFactor(s);
        bool done = false;
        generator->startWithCompletionBlock([&] { done = true; });
        // Segmentation finishes through the main run loop, so the test has to drive that loop
        // itself. It waits for both the completion block and the end of running, for at most 120
        // seconds.
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done && !generator->isRunning(); }, 120.0));
        ASSERT_TRUE(generator->segmentedImageDescriptor()) << s;
        EXPECT_EQ(generator->segmentedImageDescriptor()->size(), platform::Size(600, 400)); // enhanced at scale 2
        std::size_t labels = 0;
        // The label table can have empty slots, so highestLabelIndex + 1 is not the number of
        // regions; only the filled slots are counted.
        for (std::int64_t i = 0; i <= generator->segmentedMeanShiftImage()->highestLabelIndex; ++i)
            labels += generator->segmentedMeanShiftImage()->labelAtIndex(i) ? 1 : 0;
        labelCounts.push_back(labels);
        pictures.push_back(generator->segmentedImageDescriptor()->createCGImageRef());
    }
    // A larger simplification factor gives fewer regions.
    EXPECT_GT(labelCounts[0], labelCounts[1]);
    // The last two factors may give equally many regions, so only the first step is required to be
    // a strict drop.
    EXPECT_GE(labelCounts[1], labelCounts[2]);
    std::shared_ptr<MNImageDescriptor> mask;
    MNEdgeDetectionController::createEdgeRepresentationForMNImageDescriptor(MNImageDescriptor::initWithCGImageRef(photo),
                                                                          [&](std::shared_ptr<MNImageDescriptor> result) { mask = result; });
    ASSERT_TRUE(mask);
    pictures.push_back(mask->createCGImageRef());
    // Without the variable nothing is written and the test ends with the checks above. A folder
    // that already exists is fine for create_directories.
    if (const char* folder = std::getenv("MONDREL_TEST_PICTURES")) {
        std::filesystem::create_directories(folder);
        const char* names[] = {"photo", "segmented-0.31", "segmented-1.25", "segmented-1.86", "edges"};
        for (std::size_t i = 0; i < pictures.size(); ++i)
            EXPECT_TRUE(platform::ImageEncoder::writePNGFile(
                            (std::filesystem::path(folder) / (std::string("vectorize-") + names[i] + ".png")).string(), pictures[i])
                            .ok());
    }
}
