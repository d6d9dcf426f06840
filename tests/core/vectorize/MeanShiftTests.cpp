// The mean-shift image (Lab bytes, labels, grey test) and the segmentation: filtering on the
// device, region growing, the merges, colour unification, write-back, cancelling and logging.

#include "core/vectorize/MNImageSegmentationGenerator.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include "core/helpers/HelperLog.h"
#include "platform/gpu/SegmentationKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Bgra = std::array<std::uint8_t, 4>;

// Builds a picture from a function of the coordinates. Rows are packed with no padding, four bytes
// per pixel in BGRA order, which is the layout the constructor is given along with the width and
// height.
std::unique_ptr<MNMeanShiftImage> image(std::uint64_t width, std::uint64_t height,
                                        const std::function<Bgra(std::uint64_t, std::uint64_t)>& pixel)
{
    std::vector<std::uint8_t> bytes(width * height * 4);
    for (std::uint64_t y = 0; y < height; ++y)
        for (std::uint64_t x = 0; x < width; ++x) {
            const Bgra p = pixel(x, y);
            std::copy(p.begin(), p.end(), bytes.begin() + static_cast<std::ptrdiff_t>((y * width + x) * 4));
        }
    return std::make_unique<MNMeanShiftImage>(bytes.data(), width, height);
}

// A generator whose cancel flag a test may raise at any point.
class TestGenerator : public MNImageSegmentationGenerator {
public:
    // Meant to be called from inside a progress callback, which is how the tests stop a run at a
    // chosen stage.
    void raiseCancel() { m_isCanceled = true; }
};

// Log lines of the segmentation while alive.
class LogLines {
public:
    // The sink captures this object and is installed for the whole log, so an instance must stay
    // where it was built. While it is installed, lines from other origins are dropped and not
    // passed on to the earlier sink.
    LogLines()
    {
        m_previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view origin, int, std::string_view message) {
            if (origin == "MNImageSegmentationGenerator")
                lines.emplace_back(message);
        });
    }
    // Puts the earlier sink back before the lines are destroyed, so no log call can reach a dead
    // object. Nested instances would have to end in reverse order.
    ~LogLines() { HelperLog::setSink(m_previous); }
    // Matches the beginning of a line only, so a test can name the fixed part of a message and
    // ignore what follows it.
    bool has(const std::string& start) const
    {
        for (const auto& line : lines)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    HelperLog::Sink m_previous;
};

// Collects the distinct labels that pixels actually carry, which may be fewer than the table
// holds. A -1 in the set means that at least one pixel has no label.
std::set<std::int64_t> labelsOf(const MNMeanShiftImage& image)
{
    std::set<std::int64_t> labels;
    for (std::int64_t label : image.labelIndexes)
        labels.insert(label);
    return labels;
}

// Segments a Lab copy of the picture.
void segment(MNMeanShiftImage& picture, int spatial, float color, std::int64_t minimum,
             std::vector<double>* progress = nullptr)
{
    // The segmentation works on Lab bytes, so the conversion has to come first. Tests that compare
    // the Lab bytes before and after make these calls themselves, to take a copy in between.
    picture.convertFromBGRtoLAB();
    TestGenerator generator;
    generator.meanShiftSegmentImage(picture, spatial, color, minimum, [&](double value) {
        if (progress)
            progress->push_back(value);
    });
}

} // namespace

TEST(MeanShiftImage, ConvertsWhiteAndBlackToLabAndBack)
{
    struct Case {
        Bgra bgra, lab;
    };
    // In 8-bit Lab the lightness spans 0 to 255 and both colour axes have their neutral point at
    // 128, so white is 255, 128, 128 and black 0, 128, 128. The alpha of 200 shows that the fourth
    // byte passes through both conversions unchanged.
    const Case cases[] = {{{255, 255, 255, 255}, {255, 128, 128, 255}}, {{0, 0, 0, 200}, {0, 128, 128, 200}}};
    for (const Case& c : cases) {
        std::uint8_t lab[4], back[4];
        meanshift::bgrToLab(c.bgra.data(), lab);
        EXPECT_EQ(Bgra({lab[0], lab[1], lab[2], lab[3]}), c.lab);
        meanshift::labToBgr(lab, back);
        EXPECT_EQ(Bgra({back[0], back[1], back[2], back[3]}), c.bgra);
    }
    // A whole image of moderate colours, rows in parallel, and back within the steps of 8-bit
    // Lab (saturated colours lose more: one step of a* moves pure blue's red by several).
    auto picture = image(37, 23, [](std::uint64_t x, std::uint64_t y) {
        // The largest values are 60 + 36 * 3 = 168, 80 + 22 * 4 = 168 and 70 + 36 + 22 = 128, so
        // no channel wraps around in the cast.
        return Bgra {static_cast<std::uint8_t>(60 + x * 3), static_cast<std::uint8_t>(80 + y * 4),
                     static_cast<std::uint8_t>(70 + x + y), 255};
    });
    // Both conversions rewrite pixelBytes in place, while sourcePixelBytes still holds the
    // original colours and serves as the reference.
    picture->convertFromBGRtoLAB();
    picture->convertFromLABtoBGR();
    for (std::uint64_t y = 0; y < 23; ++y)
        for (std::uint64_t x = 0; x < 37; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(picture->get(x, y, c), picture->sourcePixelBytes[(y * 37 + x) * 4 + std::size_t(c)], 3)
                    << x << ", " << y;
    EXPECT_TRUE(picture->pixelBytesArePageAllocated);
    // The pixels need 37 * 23 * 4 = 3404 bytes, which is no multiple of 4096, so this holds only
    // if the length is rounded up to whole pages.
    EXPECT_EQ(picture->pixelBytesLength % 4096, 0u);
}

TEST(MeanShiftImage, IsGreyUntilOnePixelSpreadsMoreThanTwo)
{
    // A single pixel out of 64, at (5, 6), gets the spread: its channels are 105, 105 and 105 +
    // spread. At 2 the picture still counts as grey; at 3 that one pixel makes it coloured.
    for (int spread : {0, 2, 3}) {
        auto picture = image(8, 8, [spread](std::uint64_t x, std::uint64_t y) {
            const auto v = static_cast<std::uint8_t>(100 + x);
            return Bgra {v, v, static_cast<std::uint8_t>(x == 5 && y == 6 ? v + spread : v), 255};
        });
        EXPECT_EQ(picture->isGrayscale, spread <= 2) << spread;
    }
}

TEST(MeanShiftImage, GrowsItsLabelTableInStepsOfAHundred)
{
    auto picture = image(2, 2, [](std::uint64_t, std::uint64_t) { return Bgra {1, 2, 3, 255}; });
    // The state before any segmentation: no table, no highest label, and -1 for each pixel's
    // label.
    EXPECT_EQ(picture->labelCapacity, 0);
    EXPECT_EQ(picture->highestLabelIndex, -1);
    EXPECT_EQ(picture->getLabelIndex(1, 1), -1);
    auto first = std::make_unique<MNMeanShiftImageLabel>(5);
    first->pixelCount = 7;
    EXPECT_EQ(picture->addLabel(std::move(first)), 5);
    // The table grows to the new index plus 100, so index 5 gives 105 slots, 0 to 104.
    EXPECT_EQ(picture->labelCapacity, 105);
    EXPECT_EQ(picture->highestLabelIndex, 5);
    auto second = std::make_unique<MNMeanShiftImageLabel>(5);
    second->pixelCount = 9;
    // A second label for a taken index does not replace the first; the count of 7 checked below is
    // still the first one's.
    picture->addLabel(std::move(second));
    ASSERT_TRUE(picture->labelAtIndex(5));
    EXPECT_EQ(picture->labelAtIndex(5)->pixelCount, 7);
    // An empty slot inside the table, the first index past its end, one far beyond and a negative
    // one all give null, so a caller can ask for any index without checking the range first.
    EXPECT_FALSE(picture->labelAtIndex(4));
    EXPECT_FALSE(picture->labelAtIndex(105));
    EXPECT_FALSE(picture->labelAtIndex(1000));
    EXPECT_FALSE(picture->labelAtIndex(-1));
}

TEST(MeanShiftFilter, TheDeviceGivesThePixelByPixelModes)
{
    // A soft gradient with a sharp square: the kernel run over tiles on the pool equals the
    // same rule pixel by pixel on one thread.
    auto picture = image(600, 90, [](std::uint64_t x, std::uint64_t y) {
        const bool square = x > 250 && x < 320 && y > 20 && y < 70;
        return square ? Bgra {30, 40, 200, 255}
                      : Bgra {static_cast<std::uint8_t>(x / 3), static_cast<std::uint8_t>(120 + y / 2), 90, 255};
    });
    picture->convertFromBGRtoLAB();
    // The filter writes its result into pixelBytes, so the input is copied now, both to feed the
    // reference loop and to show at the end that something changed.
    const std::vector<std::uint8_t> lab(picture->pixelBytes, picture->pixelBytes + 600 * 90 * 4);
    std::vector<std::uint8_t> expected(lab.size());
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 600; ++x)
            platform::gpu::meanShiftPixel(lab.data(), 600, 90, x, y, 5, 6.0f, expected.data() + (y * 600 + x) * 4);
    // Stopped once the filtered pixels are back (the second report of 0.5, after the blit).
    TestGenerator generator;
    // The last tile already reports 0.5, so it is the first to be counted, and the report after
    // the blit is the second. Stopping earlier would leave the unfiltered pixels, and going on
    // would let the later stages recolour them by region.
    int halves = 0;
    generator.meanShiftSegmentImage(*picture, 5, 6.0f, 0, [&](double value) {
        if (value >= 0.5 && ++halves == 2)
            generator.raiseCancel();
    });
    // The comparison is exact, byte for byte: a seam between tiles or a rounding difference on the
    // device would fail it.
    EXPECT_EQ(std::vector<std::uint8_t>(picture->pixelBytes, picture->pixelBytes + lab.size()), expected);
    EXPECT_NE(expected, lab); // the filter did something
}

TEST(MeanShiftSegmentation, MergesAndKeepsRegionsAsTheirColoursAndSizesSay)
{
    struct Case {
        const char* what;
        std::function<Bgra(std::uint64_t, std::uint64_t)> pixel;
        // Regions smaller than this many pixels are merged into a neighbour; 0 turns that off.
        std::int64_t minimum;
        std::size_t labels;
        // Pixels that end with the same colour (or not).
        std::array<std::uint64_t, 4> samePair;
        bool same;
    };
    // The near colours differ from their partners by at most 3 in a channel, while blue and orange
    // are far apart, so the colour bandwidth of 8 separates only the latter two.
    const Bgra blue {200, 60, 30, 255}, orange {20, 120, 240, 255}, nearBlue {202, 61, 31, 255},
        nearOrange {23, 122, 237, 255};
    // In the third case the orange band keeps the two blues from touching, so they stay separate
    // labels and yet end with one colour. In the last two cases the spot is 3 x 3, or 9 pixels:
    // under the minimum of 20 it is absorbed, with 0 it survives. Pixel (29, 19) is its centre.
    const std::vector<Case> cases = {
        {"uniform", [&](std::uint64_t, std::uint64_t) { return blue; }, 50, 1, {0, 0, 59, 39}, true},
        {"adjacent and close: one label", [&](std::uint64_t x, std::uint64_t) { return x < 30 ? orange : nearOrange; }, 0, 1,
         {0, 0, 59, 39}, true},
        {"apart and within a third: two labels, one colour",
         [&](std::uint64_t x, std::uint64_t) { return x < 20 ? blue : (x < 40 ? orange : nearBlue); }, 0, 3, {0, 0, 59, 39}, true},
        {"a small spot goes into its neighbour",
         [&](std::uint64_t x, std::uint64_t y) { return (x >= 28 && x < 31 && y >= 18 && y < 21) ? orange : blue; }, 20, 1,
         {29, 19, 0, 0}, true},
        {"minimum 0 keeps the spot",
         [&](std::uint64_t x, std::uint64_t y) { return (x >= 28 && x < 31 && y >= 18 && y < 21) ? orange : blue; }, 0, 2,
         {29, 19, 0, 0}, false},
    };
    for (const Case& c : cases) {
        auto picture = image(60, 40, c.pixel);
        segment(*picture, 3, 8.0f, c.minimum);
        const auto labels = labelsOf(*picture);
        EXPECT_EQ(labels.size(), c.labels) << c.what;
        EXPECT_FALSE(labels.count(-1)) << c.what;
        // Merging has to carry pixel counts along. The labels still in use must together own all
        // 2400 pixels, so a count lost or added twice in a merge shows up here.
        std::int64_t owned = 0;
        for (std::int64_t label : labels) {
            ASSERT_TRUE(picture->labelAtIndex(label)) << c.what;
            owned += picture->labelAtIndex(label)->pixelCount;
        }
        EXPECT_EQ(owned, 60 * 40) << c.what;
        const auto [x0, y0, x1, y1] = c.samePair;
        // Compares all four bytes, alpha included, of the two sample pixels.
        const bool same = std::equal(picture->getPixelPointer(x0, y0), picture->getPixelPointer(x0, y0) + 4,
                                     picture->getPixelPointer(x1, y1));
        EXPECT_EQ(same, c.same) << c.what;
    }
}

TEST(MeanShiftSegmentation, ASmallRegionGoesToTheClosestColourHoweverFar)
{
    // A 4 x 4 spot on the line between a blue and a green half, closer in colour to green.
    const Bgra blue {220, 40, 20, 255}, green {40, 200, 40, 255}, spot {120, 230, 250, 255};
    // The spot is tested before the halves because it lies across their border at x = 20, covering
    // columns 18 to 21.
    auto picture = image(40, 20, [&](std::uint64_t x, std::uint64_t y) {
        if (x >= 18 && x < 22 && y >= 8 && y < 12)
            return spot;
        return x < 20 ? blue : green;
    });
    // The spot's 16 pixels are below the minimum of 30, so it cannot stay a region of its own,
    // although neither neighbour is within the colour bandwidth of 6.
    segment(*picture, 2, 6.0f, 30);
    EXPECT_EQ(labelsOf(*picture).size(), 2u);
    // Pixel (19, 9) is a spot pixel on the blue side and (30, 5) lies in the green half. Sharing a
    // label shows that colour closeness decided, not position.
    EXPECT_EQ(picture->getLabelIndex(19, 9), picture->getLabelIndex(30, 5));
}

TEST(MeanShiftSegmentation, ReportsEveryTileAndTheStages)
{
    // Bands 100 pixels wide alternate between two colours, and 1100 / 100 gives the 11 labels
    // expected in the log.
    auto picture = image(1100, 600, [](std::uint64_t x, std::uint64_t) { return Bgra {static_cast<std::uint8_t>(x % 200 < 100 ? 40 : 200), 90, 90, 255}; });
    // Has to exist before the run, since lines logged earlier are not collected.
    LogLines log;
    std::vector<double> progress;
    segment(*picture, 1, 4.0f, 0, &progress);
    // Filtering fills the first half of the progress: the picture takes six tiles, each adding 0.5
    // / 6 = 1 / 12. The stages after it report fixed values, so 0.5 appears three times, counting
    // the last tile.
    const std::vector<double> expected = {1 / 12.0, 2 / 12.0, 3 / 12.0, 4 / 12.0, 5 / 12.0, 6 / 12.0, 0.5, 0.5, 0.8, 0.95, 1.0};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(progress[i], expected[i]) << i;
    EXPECT_TRUE(log.has("LABELS: 11 HR: 4.000000")) << (log.lines.empty() ? "" : log.lines.back());
}

TEST(MeanShiftSegmentation, ACancelDuringFilteringSkipsEverythingAfter)
{
    auto picture = image(1100, 600, [](std::uint64_t x, std::uint64_t) { return Bgra {static_cast<std::uint8_t>(x / 5), 90, 90, 255}; });
    picture->convertFromBGRtoLAB();
    const std::vector<std::uint8_t> lab(picture->pixelBytes, picture->pixelBytes + 1100 * 600 * 4);
    TestGenerator generator;
    std::vector<double> progress;
    generator.meanShiftSegmentImage(*picture, 2, 5.0f, 10, [&](double value) {
        progress.push_back(value);
        // Raised on every report, so the first finished tile already cancels the run.
        generator.raiseCancel();
    });
    // One report of 0.5 / 6 and no more: neither the remaining tiles nor the later stages report
    // after a cancel.
    EXPECT_EQ(progress, std::vector<double>({0.5 / 6}));
    EXPECT_EQ(labelsOf(*picture), std::set<std::int64_t>({-1}));
    EXPECT_EQ(picture->labelCapacity, 0);
    // The tile that did finish must not show either. The picture keeps its Lab bytes as they were,
    // and no label or table has been made.
    EXPECT_EQ(std::vector<std::uint8_t>(picture->pixelBytes, picture->pixelBytes + lab.size()), lab);
}

TEST(MeanShiftSegmentation, LogsFailingCommandBuffersAndGoesOn)
{
    auto picture = image(40, 30, [](std::uint64_t x, std::uint64_t) { return Bgra {static_cast<std::uint8_t>(x * 6), 90, 90, 255}; });
    picture->convertFromBGRtoLAB();
    const std::vector<std::uint8_t> lab(picture->pixelBytes, picture->pixelBytes + 40 * 30 * 4);
    LogLines log;
    // The hook is set on the class and not on one generator, so it stays in force for later tests
    // until it is cleared. Answering true for every name makes both the filter and the blit fail.
    MNImageSegmentationGenerator::setCommandBufferFailureForTesting([](const char*) { return true; });
    TestGenerator generator;
    // Stopped after the blit to see the pixels it left.
    int halves = 0;
    // That the second report of 0.5 still arrives shows the run carries on after both failures;
    // otherwise the cancel would never be raised.
    generator.meanShiftSegmentImage(*picture, 3, 30.0f, 0, [&](double value) {
        if (value >= 0.5 && ++halves == 2)
            generator.raiseCancel();
    });
    // Cleared right after the run and ahead of the checks, so that the simulated failure cannot
    // leak into another test.
    MNImageSegmentationGenerator::setCommandBufferFailureForTesting({});
    EXPECT_TRUE(log.has("Mean Shift Calc "));
    EXPECT_TRUE(log.has("Mean Shift Blit "));
    // After the failed blit the labelling would see the unfiltered pixels.
    EXPECT_EQ(std::vector<std::uint8_t>(picture->pixelBytes, picture->pixelBytes + lab.size()), lab);
}

TEST(MeanShiftSegmentation, RefusesImagesBeyondThePackedPositionsAndClampsBandwidths)
{
    // 70,000 x 10: beyond 16 bits per coordinate, left exactly as it was.
    auto wide = image(70000, 10, [](std::uint64_t x, std::uint64_t) { return Bgra {static_cast<std::uint8_t>(x), 9, 9, 255}; });
    // The refusal comes before any work: no progress is reported and every pixel keeps the label
    // -1.
    std::vector<double> progress;
    segment(*wide, 3, 5.0f, 10, &progress);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(labelsOf(*wide), std::set<std::int64_t>({-1}));
    // Bandwidths beyond their ranges are clamped, not used.
    auto small = image(30, 20, [](std::uint64_t x, std::uint64_t) { return Bgra {static_cast<std::uint8_t>(x * 8), 9, 9, 255}; });
    // The minimum of 1 << 30 is far above the picture's 600 pixels and has to come down to that
    // size, which one region covering everything can still meet.
    segment(*small, 100000, 1e9f, 1 << 30);
    EXPECT_EQ(labelsOf(*small).size(), 1u); // colour 200 takes everything in; minimum = pixel count
    auto tiny = image(30, 20, [](std::uint64_t x, std::uint64_t) { return Bgra {static_cast<std::uint8_t>(x * 8), 9, 9, 255}; });
    // Negative values are raised to the lower limits and do not stop the run: every pixel gets a
    // label, and the columns, 8 apart in one channel, do not all melt into one region.
    segment(*tiny, -5, -3.0f, -7);
    EXPECT_FALSE(labelsOf(*tiny).count(-1));
    EXPECT_GT(labelsOf(*tiny).size(), 1u);
    // Nothing to segment.
    MNMeanShiftImage empty(nullptr, 0, 0);
    TestGenerator generator;
    // Neither the null pixels nor the empty progress function may be used here; the call has to
    // return without making a label table.
    generator.meanShiftSegmentImage(empty, 3, 5.0f, 10, {});
    EXPECT_EQ(empty.labelCapacity, 0);
}
