// The mask model: its first mask, the brush, shapes and their combine modes, regions of a
// segmentation, expanding and contracting, similar colours, preview sessions, and an undo
// history that stays byte-exact while it is compressed and capped.

#include "core/vectorize/MNImageSegmentationMaskGenerator.h"
#include "core/vectorize/MNMaskHistory.h"
#include "core/vectorize/MNMeanShiftImage.h"
#include "tests/core/vectorize/StoredMaskExercise.h"
#include "tests/support/SourceTree.h"

#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>

namespace {

using Generator = MNImageSegmentationMaskGenerator;

// The callback runs once per pixel, row by row from the top left, and gets a pointer to that
// pixel's four bytes in blue, green, red, alpha order. The buffer starts zeroed, so a byte the
// callback leaves alone stays 0.
std::shared_ptr<MNImageDescriptor> picture(int width, int height, const std::function<void(int, int, std::uint8_t*)>& pixel)
{
    // Widening each side before multiplying keeps the byte count out of int arithmetic, which a
    // large picture could overflow.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixel(x, y, bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4);
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(bytes.data(), width, height));
}

// Four quarters of different colours; the left half's two quarters differ only slightly.
void quarterColour(int x, int y, int width, int height, std::uint8_t* p)
{
    // Integer halves put an odd middle column or row into the right or bottom part. At 60 by 40,
    // columns 0 to 29 are left and rows 0 to 19 are top.
    const bool left = x < width / 2, top = y < height / 2;
    // The left quarters differ by one step of blue, 200 against 201, and share green and red. The
    // similar-colours test relies on that gap: a threshold of 0 must separate them and 0.2 must
    // join them. The right quarters lie far from both and from each other.
    p[0] = left ? (top ? 200 : 201) : (top ? 20 : 90);
    p[1] = left ? 100 : (top ? 220 : 30);
    p[2] = left ? 50 : (top ? 60 : 240);
    p[3] = 255;
}

// The count only grows, so a test either takes a reading first and looks at the rise, or asks for
// a lower bound.
class Counter : public MNImageSegmentationGeneratorDelegate {
public:
    void imageSegmentationGeneratorDidUpdateResult(MNImageSegmentationGenerator&) override { ++updates; }
    int updates = 0;
};

// A model over a picture of quarters whose segmentations (made here, as a run would leave
// them) give each quarter its own label at every level; level 0 joins the two left quarters.
struct Model {
    // The delegate is set before the segmentations are adopted, because adopting them gives the
    // generator its first mask and the update that comes with it has to reach the counter. A null
    // mask means an opaque start; otherwise the stored mask is the starting state.
    explicit Model(int w = 60, int h = 40, std::shared_ptr<MNImageDescriptor> mask = nullptr) : width(w), height(h)
    {
        image = picture(w, h, [&](int x, int y, std::uint8_t* p) { quarterColour(x, y, w, h, p); });
        generator = Generator::initWithImageDescriptorAndMaskImageDescriptorAndDetailLevels(image, mask, 3);
        generator->setDelegate(counter);
        // The same pixels once more as raw bytes, because the mean shift images are built from a
        // buffer and not from the descriptor.
        std::vector<std::uint8_t> bgra(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                quarterColour(x, y, w, h, bgra.data() + (std::size_t(y) * w + x) * 4);
        std::vector<std::unique_ptr<MNMeanShiftImage>> levels;
        for (int level = 0; level < 3; ++level) {
            auto segmentation = std::make_unique<MNMeanShiftImage>(bgra.data(), w, h);
            segmentation->labelIndexes.resize(std::size_t(w) * h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool left = x < w / 2, top = y < h / 2;
                    std::int64_t label = left ? (top ? 0 : 1) : (top ? 2 : 3);
                    // Pixel (10, 30) therefore has label 0 at level 0 but label 1 at levels 1 and
                    // 2, which lets the wand test tell a coarse pick from a fine one. The right
                    // quarters keep 2 and 3 throughout.
                    if (level == 0 && left)
                        label = 0;
                    segmentation->setLabelIndex(x, y, label);
                }
            levels.push_back(std::move(segmentation));
        }
        generator->adoptMeanShiftImagesForTesting(std::move(levels));
    }
    // As the model is a local of each test, teardown also runs when a failed ASSERT leaves the
    // test body early.
    ~Model() { generator->teardown(); }
    // Returns a copy, so a state saved before an edit does not change with the edit. Without a
    // mask the result is empty.
    std::vector<std::uint8_t> bytes() const
    {
        const std::uint8_t* b = generator->currentMaskBytes();
        return b ? std::vector<std::uint8_t>(b, b + std::size_t(width) * height) : std::vector<std::uint8_t>();
    }
    // Precondition: a mask exists and the point lies inside the picture, since the index is not
    // checked.
    std::uint8_t at(int x, int y) const { return generator->currentMaskBytes()[std::size_t(y) * width + x]; }
    // Counts exact matches, so the partly covered bytes of an anti-aliased edge belong neither to
    // the count for 0 nor to the one for 255.
    std::size_t count(std::uint8_t value) const
    {
        const auto b = bytes();
        return std::size_t(std::count(b.begin(), b.end(), value));
    }

    int width, height;
    std::shared_ptr<MNImageDescriptor> image;
    // The member initialiser makes the counter before the constructor body runs, where it is
    // handed to the generator.
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
    std::shared_ptr<Generator> generator;
};

// One byte per pixel on the same scale as the mask bytes: 0 is hidden and 255 is shown.
std::shared_ptr<MNImageDescriptor> greyImage(int width, int height, const std::function<std::uint8_t(int, int)>& value)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes[std::size_t(y) * width + x] = value(x, y);
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createGrayFromBytes(bytes.data(), width, height));
}

} // namespace

TEST(SegmentationMaskGenerator, ANewMaskIsOpaqueWithNothingToResetExpandOrUndo)
{
    Model model;
    EXPECT_EQ(model.count(255), std::size_t(model.width * model.height));
    EXPECT_TRUE(model.generator->maskIsCompletelyOpaque());
    // With nothing hidden there is nothing to bring back, no edge to move and no hidden colour to
    // match, so all three queries answer false.
    EXPECT_FALSE(model.generator->canResetMask());
    EXPECT_FALSE(model.generator->canExpandContract());
    EXPECT_FALSE(model.generator->canSelectSimilarColors());
    EXPECT_FALSE(model.generator->canUndo());
    EXPECT_FALSE(model.generator->canRedo());
    EXPECT_GE(model.counter->updates, 1);
}

TEST(SegmentationMaskGenerator, AStoredMaskStartsTheEditEvenWhenItsSizeDiffers)
{
    // Same size: the bytes as stored. Half the size: each stored pixel covers two by two.
    struct Case {
        int maskWidth, maskHeight;
    };
    for (const Case c : {Case{60, 40}, Case{30, 20}}) {
        // In the 30 by 20 mask columns 0 to 14 are hidden. Doubled, they become columns 0 to 29,
        // so both cases must show the same split at x = 30.
        const auto mask = greyImage(c.maskWidth, c.maskHeight, [&](int x, int) { return x < c.maskWidth / 2 ? 0 : 255; });
        Model model(60, 40, mask);
        EXPECT_FALSE(model.generator->maskIsCompletelyOpaque()) << c.maskWidth;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(model.at(x, y), x < 30 ? 0 : 255) << c.maskWidth << " at " << x << "," << y;
        EXPECT_TRUE(model.generator->canResetMask());
        // The stored mask is the state the edit starts from and not an edit itself: it can be
        // reset, yet there is no step to undo.
        EXPECT_FALSE(model.generator->canUndo());
    }
}

TEST(SegmentationMaskGenerator, BrushCirclesLieAtMostAFifthOfTheRadiusApart)
{
    // Equal end points still give one circle, so a click without a drag paints.
    const auto one = Generator::brushCircleCentres({10, 10}, {10, 10}, 20);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], platform::Point(10, 10));
    const auto line = Generator::brushCircleCentres({40, 0}, {0, 0}, 20);
    // A fifth of 20 is 4, and 40 / 4 makes 10 gaps, hence 11 centres. The list runs from the
    // target, the first argument, back to the starting point: x = 40, 36 and so on down to 0.
    ASSERT_EQ(line.size(), 11u);
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_DOUBLE_EQ(line[i].x, 40.0 - 4.0 * double(i));
    // A radius of 0 would also make the spacing 0, so the answer is an empty list.
    EXPECT_TRUE(Generator::brushCircleCentres({1, 1}, {5, 5}, 0).empty());

    // A dab is a round hole; a radius of 0 paints nothing and leaves no step.
    Model model(100, 100);
    model.generator->brushWithTargetPointFromPointWithRadiusMakeTransparent({50, 50}, {50, 50}, 0, true);
    EXPECT_TRUE(model.generator->maskIsCompletelyOpaque());
    EXPECT_FALSE(model.generator->canUndo());
    model.generator->brushWithTargetPointFromPointWithRadiusMakeTransparent({50, 50}, {50, 50}, 20, true);
    EXPECT_EQ(model.at(50, 50), 0);
    // This point is 18 from the centre and inside the radius of 20. The next is 22 away and
    // outside. (66, 66) lies inside the dab's bounding square but about 22.6 from the centre, so a
    // square brush would fail there.
    EXPECT_EQ(model.at(50, 32), 0);
    EXPECT_EQ(model.at(50, 28), 255);
    EXPECT_EQ(model.at(66, 66), 255);
    // Its area, counting the anti-aliased edge by how much of each pixel is hidden.
    const auto bytes = model.bytes();
    // A byte of 0 adds a whole pixel, 255 adds none and 128 adds about half. The sum should come
    // near 1257, with a tolerance of 15 for the rounding along the edge.
    const double area = std::accumulate(bytes.begin(), bytes.end(), 0.0, [](double sum, std::uint8_t v) { return sum + (255 - v) / 255.0; });
    EXPECT_NEAR(area, 3.14159 * 400, 15);
    // Painting opaque again closes the hole.
    model.generator->brushWithTargetPointFromPointWithRadiusMakeTransparent({50, 50}, {50, 50}, 25, false);
    // The radius of 25 reaches past the hole of 20, so its soft edge is covered too and every byte
    // is 255 again.
    EXPECT_TRUE(model.generator->maskIsCompletelyOpaque());
}

TEST(SegmentationMaskGenerator, ShapesFollowTheirCombineModesAndDegenerateOnesChangeNothing)
{
    using P = platform::Point;
    struct Case {
        const char* name;
        // Rectangles and ellipses (types 0 and 1) take two opposite corners; a polygon (type 2)
        // takes its vertices and needs more than two of them.
        std::vector<P> points;
        // Mode 0 hides what lies inside the shape, mode 1 what lies outside it.
        std::int32_t type, mode;
        // Expected at (20, 20) inside and (5, 5) outside the shape, or nothing changed.
        int inside, outside;
    };
    const std::vector<Case> cases = {
        {"rectangle hides its inside", {{10, 10}, {30, 30}}, 0, 0, 0, 255},
        {"rectangle hides everything else", {{10, 10}, {30, 30}}, 0, 1, 255, 0},
        {"ellipse hides its inside", {{10, 10}, {30, 30}}, 1, 0, 0, 255},
        {"polygon hides its inside", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, 2, 0, 0, 255},
        {"a flat rectangle", {{10, 20}, {40, 20}}, 0, 0, -1, -1},
        {"a polygon of two points", {{10, 10}, {30, 30}}, 2, 0, -1, -1},
        {"an unknown shape", {{10, 10}, {30, 30}}, 7, 0, -1, -1},
        {"an unknown mode", {{10, 10}, {30, 30}}, 0, 5, -1, -1},
    };
    for (const Case& c : cases) {
        // A fresh model for each case keeps one shape's result and undo step out of the next.
        Model model;
        model.generator->createShapeWithPointsWithShapeTypeWithCombineMode(c.points, c.type, c.mode);
        // A negative expectation marks the cases that must leave the mask as it was.
        if (c.inside < 0) {
            EXPECT_TRUE(model.generator->maskIsCompletelyOpaque()) << c.name;
            // For type 7 and mode 5 the expression is false whatever canUndo answers, so this
            // checks for a missing undo step only with the flat rectangle and the two-point
            // polygon.
            EXPECT_FALSE(model.generator->canUndo() && c.mode <= 2 && c.type <= 2) << c.name;
            continue;
        }
        EXPECT_EQ(model.at(20, 20), c.inside) << c.name;
        EXPECT_EQ(model.at(5, 5), c.outside) << c.name;
        // A second outside point, beyond the opposite corner, shows that the outside is treated
        // alike on both sides of the shape.
        EXPECT_EQ(model.at(55, 35), c.outside) << c.name;
        EXPECT_TRUE(model.generator->canUndo()) << c.name;
    }
    // A shape that only adds to an area already hidden still makes a step, but one making
    // "everything else" hidden leaves a hidden inside hidden.
    Model model;
    model.generator->createShapeWithPointsWithShapeTypeWithCombineMode({{10, 10}, {30, 30}}, 0, 0);
    // The second rectangle hides what is outside 5 to 35. (20, 20) was hidden by the first and
    // stays so, (7, 7) lies in the second but not the first and stays shown, and (50, 5) lies
    // outside both and becomes hidden.
    model.generator->createShapeWithPointsWithShapeTypeWithCombineMode({{5, 5}, {35, 35}}, 0, 1);
    EXPECT_EQ(model.at(20, 20), 0);
    EXPECT_EQ(model.at(7, 7), 255);
    EXPECT_EQ(model.at(50, 5), 0);
}

TEST(SegmentationMaskGenerator, TheWandHidesAndShowsWholeRegionsAtTheChosenLevel)
{
    Model model;
    // Outside the picture there is no region.
    EXPECT_TRUE(model.generator->labelsAtImagePoints({{-5, -5}}, 3, 2).empty());
    // A radius of 0 finds no label, and neither does level 3 when the levels run from 0 to 2.
    EXPECT_TRUE(model.generator->labelsAtImagePoints({{10, 10}}, 0, 2).empty());
    EXPECT_TRUE(model.generator->labelsAtImagePoints({{10, 10}}, 3, 3).empty());
    // Column 29 is the last of the left half, so a radius of 3 reaches across x = 30 and picks up
    // the labels of both top quarters.
    EXPECT_EQ(model.generator->labelsAtImagePoints({{29, 10}}, 2, 2), (std::set<std::int64_t>{0, 2}));

    // The finest level takes the top-left quarter; the coarsest the whole left half.
    model.generator->addLabelsAtPointsToMask({{10, 10}}, 3, 2);
    EXPECT_EQ(model.count(0), 30u * 20u);
    EXPECT_EQ(model.at(10, 30), 255);
    model.generator->addLabelsAtPointsToMask({{10, 10}}, 3, 0);
    // Level 0 gives the bottom-left quarter the clicked pixel's label, so the hidden area doubles
    // from 600 to 1200 pixels.
    EXPECT_EQ(model.count(0), 30u * 40u);
    EXPECT_EQ(model.at(10, 30), 0);
    // Showing works at its own level, whatever level did the hiding: label 1 at level 2 brings
    // back just the bottom-left quarter of the half hidden above.
    model.generator->removeLabelsAtPointsFromMask({{10, 30}}, 3, 2);
    EXPECT_EQ(model.count(0), 30u * 20u);
    EXPECT_EQ(model.at(10, 30), 255);
    // Three calls outside a gesture are three steps, one each.
    EXPECT_EQ(model.generator->history().undoCount(), 3u);
}

TEST(SegmentationMaskGenerator, OneGestureOfNestedChangesIsOneUndoStep)
{
    Model model(100, 100);
    const int before = model.counter->updates;
    // From here until doneManipulatingMaskBytes the brush calls belong to one gesture and leave no
    // steps of their own, which is why canUndo is still false after the loop.
    model.generator->startManipulatingMaskBytes();
    for (int x = 10; x <= 50; x += 10)
        model.generator->brushWithTargetPointFromPointWithRadiusMakeTransparent({double(x), 50}, {double(x - 10), 50}, 5, true);
    EXPECT_FALSE(model.generator->canUndo());
    // Every dab was shown at once.
    EXPECT_GE(model.counter->updates - before, 5);
    model.generator->doneManipulatingMaskBytes(false);
    EXPECT_TRUE(model.generator->canUndo());
    EXPECT_EQ(model.generator->history().undoCount(), 1u);
    EXPECT_FALSE(model.generator->maskIsCompletelyOpaque());
    // One undo takes back all five dabs, since the step holds the mask from before the gesture.
    model.generator->undo();
    EXPECT_TRUE(model.generator->maskIsCompletelyOpaque());
    EXPECT_EQ(model.count(255), 10000u);
}

TEST(SegmentationMaskGenerator, ExpandingGrowsByCityBlockDistanceAndContractingShrinks)
{
    Model model(40, 40);
    // Corners one apart on whole pixels cover exactly one pixel, a clean seed for counting growth.
    model.generator->createShapeWithPointsWithShapeTypeWithCombineMode({{20, 20}, {21, 21}}, 0, 0);
    ASSERT_EQ(model.count(255), 40u * 40u - 1u);
    ASSERT_EQ(model.at(20, 20), 0);
    model.generator->expandMaskByPixels(2);
    // The pixels within city-block distance 2 number 1 + 4 + 8 = 13, a diamond. Growing as a
    // square would give 25.
    EXPECT_EQ(model.count(255), 40u * 40u - 13u);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(model.at(x, y), std::abs(x - 20) + std::abs(y - 20) <= 2 ? 0 : 255) << x << "," << y;
    // Contracting by the same amount leads back to the single pixel here, and one more pixel of
    // contraction removes that as well.
    model.generator->contractMaskByPixels(2);
    EXPECT_EQ(model.count(255), 40u * 40u - 1u);
    model.generator->contractMaskByPixels(1);
    EXPECT_TRUE(model.generator->maskIsCompletelyOpaque());
    // Growth stops at the picture's edges.
    model.generator->createShapeWithPointsWithShapeTypeWithCombineMode({{0, 0}, {1, 1}}, 0, 0);
    model.generator->expandMaskByPixels(3);
    // From the corner pixel only x + y <= 3 inside the picture counts: 4 + 3 + 2 + 1 = 10 pixels.
    EXPECT_EQ(model.count(0), 10u);
}

TEST(SegmentationMaskGenerator, SimilarColoursHideWhatMatchesAHiddenPixelsColour)
{
    struct Case {
        double threshold;
        std::size_t hidden;
    };
    // The top-left quarter is hidden. At 0 only its own colour matches; at 0.2 its slightly
    // different neighbour below joins it; at 1 every colour has one key.
    for (const Case c : {Case{0, 600}, Case{0.2, 1200}, Case{1, 2400}}) {
        // Each threshold starts from a new model, so the hidden areas do not add up from case to
        // case.
        Model model;
        model.generator->addLabelsAtPointsToMask({{10, 10}}, 3, 2);
        ASSERT_EQ(model.count(0), 600u);
        model.generator->selectSimilarColorsWithThreshold(c.threshold);
        EXPECT_EQ(model.count(0), c.hidden) << c.threshold;
        // The wand and the colour selection are one step each.
        EXPECT_EQ(model.generator->history().undoCount(), 2u) << c.threshold;
    }
}

TEST(SegmentationMaskGenerator, ACancelledPreviewLeavesBytesAndHistoryAsTheyWere)
{
    Model model;
    model.generator->addLabelsAtPointsToMask({{10, 10}}, 3, 2);
    const auto before = model.bytes();
    ASSERT_EQ(model.generator->history().undoCount(), 1u);
    model.generator->startPreviewMode();
    EXPECT_FALSE(model.generator->canUndo());
    // Before the first trial nothing differs from the start of the preview, so there is no
    // difference mask.
    EXPECT_FALSE(model.generator->previewMaskDifferenceMask());
    for (const int pixels : {3, 7}) {
        // Each trial goes back to the bytes the preview began with. Without this the 7 would be
        // added to the 3 and the mask would grow by 10.
        model.generator->resetMaskBytesToStartOfPreviewMode();
        model.generator->expandMaskByPixels(pixels);
    }
    EXPECT_NE(model.bytes(), before);
    // The trial's difference: the pixels the last trial changed, nothing else.
    const auto difference = model.generator->previewMaskDifferenceMask();
    ASSERT_TRUE(difference);
    const platform::Image image = difference->createCGImageRef();
    // The rows below are addressed through bytesPerRow, since an image row may be longer than its
    // width.
    ASSERT_EQ(image.width(), model.width);
    const auto now = model.bytes();
    for (int y = 0; y < model.height; ++y)
        for (int x = 0; x < model.width; ++x)
            ASSERT_EQ(image.data()[std::size_t(y) * image.bytesPerRow() + x],
                      std::abs(int(before[std::size_t(y) * model.width + x]) - int(now[std::size_t(y) * model.width + x])));
    model.generator->discardLastUndoStep();
    // Ending with false restores the mask from before the trials. The wand's step, made before the
    // preview, must survive, so the count is 1 and not 0.
    model.generator->doneWithPreviewModeAndKeepChanges(false);
    EXPECT_EQ(model.bytes(), before);
    EXPECT_EQ(model.generator->history().undoCount(), 1u);
    EXPECT_FALSE(model.generator->isInPreviewMode());

    // A kept preview is one step; undo restores the mask of before it.
    model.generator->startPreviewMode();
    model.generator->resetMaskBytesToStartOfPreviewMode();
    model.generator->expandMaskByPixels(3);
    model.generator->doneWithPreviewModeAndKeepChanges(true);
    EXPECT_EQ(model.generator->history().undoCount(), 2u);
    // The kept preview is the second step after the wand's, so one undo removes the growth and
    // leaves the wand's quarter hidden.
    model.generator->undo();
    EXPECT_EQ(model.bytes(), before);
}

TEST(SegmentationMaskGenerator, UndoAndRedoAreByteExactAndANewChangeEndsRedo)
{
    Model model(120, 90);
    // The entry at index i is the mask after i changes, so undoing from i must give entry i - 1
    // and redoing up to i must give entry i.
    std::vector<std::vector<std::uint8_t>> states {model.bytes()};
    // The fractional corners of the ellipse leave partly covered pixels, so the history has to
    // keep values between 0 and 255 as well.
    model.generator->createShapeWithPointsWithShapeTypeWithCombineMode({{10.3, 7.7}, {80.1, 60.9}}, 1, 0);
    states.push_back(model.bytes());
    model.generator->brushWithTargetPointFromPointWithRadiusMakeTransparent({100, 80}, {20, 10}, 7, false);
    states.push_back(model.bytes());
    model.generator->createShapeWithPointsWithShapeTypeWithCombineMode({{5, 5}, {110, 12}, {60, 85}}, 2, 1);
    states.push_back(model.bytes());
    // Anti-aliased edges are among the bytes.
    EXPECT_GT(120u * 90u - model.count(0) - model.count(255), 20u);
    for (int i = 3; i > 0; --i) {
        model.generator->undo();
        ASSERT_EQ(model.bytes(), states[std::size_t(i - 1)]) << i;
    }
    EXPECT_FALSE(model.generator->canUndo());
    EXPECT_TRUE(model.generator->maskIsCompletelyOpaque());
    for (int i = 1; i <= 3; ++i) {
        model.generator->redo();
        ASSERT_EQ(model.bytes(), states[std::size_t(i)]) << i;
    }
    model.generator->undo();
    model.generator->undo();
    // Two undos from the third state leave the first, with the other two waiting to be redone.
    EXPECT_EQ(model.generator->history().redoCount(), 2u);
    // Resetting counts as a change: it drops both redo steps and adds an undo step, which then
    // leads back to the first state and its ellipse.
    model.generator->resetMask();
    EXPECT_FALSE(model.generator->canRedo());
    EXPECT_EQ(model.generator->history().redoCount(), 0u);
    model.generator->undo();
    EXPECT_EQ(model.bytes(), states[1]);
}

TEST(SegmentationMaskHistory, CompressedCopiesComeBackExactlyAndTheOldestGoFirst)
{
    // The standard fixes this engine's sequence, so a constant seed gives the same samples on each
    // run.
    std::mt19937 random(7);
    // The smallest samples cover an empty input, a lone byte and runs of two and three, where a
    // run coder switches between literals and repeats.
    std::vector<std::vector<std::uint8_t>> samples = {{}, {5}, {1, 1}, {9, 9, 9}, std::vector<std::uint8_t>(1000, 0)};
    std::vector<std::uint8_t> noisy(5000);
    for (auto& b : noisy)
        b = std::uint8_t(random() % 4 == 0 ? random() : 255);
    samples.push_back(noisy);
    // Beyond a piece (packed apart on the pool and joined), with runs across the joins.
    std::vector<std::uint8_t> large((std::size_t(3) << 20) + 17, 255);
    // The step of 997 is prime, so the odd bytes fall at shifting offsets and leave long runs of
    // 255 between them, some of which cross from one piece into the next.
    for (std::size_t i = 0; i < large.size(); i += 997)
        large[i] = std::uint8_t(random());
    samples.push_back(large);
    for (const auto& sample : samples) {
        const auto packed = MNMaskHistory::compress(sample.data(), sample.size());
        // Filling the target with 42 first makes bytes that decompress leaves unwritten show up in
        // the comparison.
        std::vector<std::uint8_t> back(sample.size(), 42);
        ASSERT_TRUE(MNMaskHistory::decompress(packed, back.data(), back.size())) << sample.size();
        EXPECT_EQ(back, sample);
        // The packed form may exceed its input by one byte per 128 and one more. For the 5000
        // noisy bytes that is at most 5000 + 39 + 1 = 5040.
        EXPECT_LE(packed.size(), sample.size() + sample.size() / 128 + 1);
    }
    // A form of a different length is refused.
    const auto packed = MNMaskHistory::compress(noisy.data(), noisy.size());
    std::vector<std::uint8_t> shorter(noisy.size() - 1);
    EXPECT_FALSE(MNMaskHistory::decompress(packed, shorter.data(), shorter.size()));
    // A mask of long runs is small.
    EXPECT_LT(MNMaskHistory::compress(samples[4].data(), 1000).size(), 20u);

    // A budget of two noisy copies keeps the newest two of five.
    MNMaskHistory history;
    // The 10 spare bytes allow for copies that pack slightly larger once their first byte has been
    // changed.
    history.setBudgetInBytes(2 * packed.size() + 10);
    for (std::uint8_t i = 0; i < 5; ++i) {
        auto copy = noisy;
        // The first byte numbers the copy, so what comes back shows which ones were kept.
        copy[0] = i;
        history.pushUndo(copy.data(), copy.size());
    }
    EXPECT_EQ(history.undoCount(), 2u);
    EXPECT_LE(history.bytesHeld(), history.budgetInBytes());
    std::vector<std::uint8_t> out(noisy.size());
    ASSERT_TRUE(history.popUndoInto(out.data(), out.size()));
    EXPECT_EQ(out[0], 4);
    ASSERT_TRUE(history.popUndoInto(out.data(), out.size()));
    EXPECT_EQ(out[0], 3);
    // An empty history answers false, and bytes held are back at 0 because a popped copy no longer
    // counts.
    EXPECT_FALSE(history.popUndoInto(out.data(), out.size()));
    EXPECT_EQ(history.bytesHeld(), 0u);
}

TEST(SegmentationMaskGenerator, LongWorkOnALargeMaskKeepsItsHistoryWithinTheBudget)
{
    Model model(400, 300);
    // One raw mask is 400 * 300 = 120000 bytes, more than the 65536 allowed here, so holding more
    // than one step is possible only with compressed copies.
    model.generator->history().setBudgetInBytes(64 * 1024);
    std::mt19937 random(3);
    for (int i = 0; i < 40; ++i)
        model.generator->brushWithTargetPointFromPointWithRadiusMakeTransparent(
            {double(random() % 400), double(random() % 300)}, {double(random() % 400), double(random() % 300)}, 3, i % 2 == 0);
    EXPECT_LE(model.generator->history().bytesHeld(), 64u * 1024u);
    EXPECT_GT(model.generator->history().undoCount(), 1u);
    // Fewer than 40 steps after 40 strokes means that the oldest were dropped to stay within the
    // budget.
    EXPECT_LT(model.generator->history().undoCount(), 40u);
    const auto latest = model.bytes();
    // Undo and redo both move a copy between the two sides of a nearly full history, and the
    // latest mask must still come back.
    model.generator->undo();
    model.generator->redo();
    EXPECT_EQ(model.bytes(), latest);
}

TEST(SegmentationMaskGenerator, ARunSegmentsAtThreeLevelsAndMakesTheMaskWithoutAnUndoStep)
{
    const auto image = picture(80, 60, [](int x, int y, std::uint8_t* p) { quarterColour(x, y, 80, 60, p); });
    auto generator = Generator::initWithImageDescriptorAndMaskImageDescriptorAndDetailLevels(image, nullptr, 3);
    auto counter = std::make_shared<Counter>();
    generator->setDelegate(counter);
    EXPECT_EQ(generator->spatialBandwidthForImageAtIndex(0), 7);
    EXPECT_EQ(generator->colorBandwidthForImageAtIndexForColorImage(2, false), 2);
    EXPECT_EQ(generator->minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(1), 150);
    // Before the run there is no mask at all, which counts neither as opaque nor as something to
    // read.
    EXPECT_FALSE(generator->maskIsCompletelyOpaque());
    EXPECT_FALSE(generator->currentMaskBytes());
    bool done = false;
    generator->startWithCompletionBlock([&] { done = true; });
    // Running the main loop lets the completion arrive there. The flag is captured by reference
    // and lives until the end of the test, so a late call within the wait is fine.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return done; }, 120.0));
    ASSERT_EQ(generator->generatedMeanShiftImagePointerValues().size(), 3u);
    for (const auto& level : generator->generatedMeanShiftImagePointerValues()) {
        EXPECT_EQ(level->width, 80u);
        EXPECT_EQ(level->height, 60u);
    }
    ASSERT_TRUE(generator->currentMaskBytes());
    EXPECT_TRUE(generator->maskIsCompletelyOpaque());
    // The first mask is a starting state, as with adopted segmentations, so it leaves nothing to
    // undo.
    EXPECT_FALSE(generator->canUndo());
    EXPECT_GE(counter->updates, 1);
    // The wand at the finest level takes the clicked quarter.
    generator->addLabelsAtPointsToMask({{60, 45}}, 3, 2);
    const std::uint8_t* bytes = generator->currentMaskBytes();
    // Rows are 80 bytes long, so (60, 45) is at 45 * 80 + 60 = 3660. It lies in the clicked
    // bottom-right quarter, while (10, 10) in the top left must stay shown.
    EXPECT_EQ(bytes[45 * 80 + 60], 0);
    EXPECT_EQ(bytes[10 * 80 + 10], 255);
    // No Model owns this generator, so the test tears it down itself.
    generator->teardown();
}

// The fuzz target's seeds: masks as documents store them, of the picture's size, of other sizes
// and layouts, and cut short. Each is used (scaled to the picture) or refused, and edits on it
// undo back to it.
TEST(SegmentationMaskGenerator, StoredMasksOfAnySizeOrLayoutAreUsedAndBadOnesRefused)
{
    const std::string folder = std::string(MONDREL_FIXTURES_DIR) + "/vectorize/masks";
    const std::map<std::string, bool> expected = {{"grey-64x48.png", true}, {"grey-16x12.png", true}, {"rgba-20x30.png", true},
                                                  {"grey-1x1000.png", true}, {"truncated.png", false}};
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that is not listed fails here, and the final count fails when a listed one is
        // absent, so folder and table have to match.
        ASSERT_TRUE(expected.count(name)) << name;
        bool used = false;
        // The exercise throws when undo does not lead back to the stored mask, so this line also
        // checks the undo and not just the decoding.
        EXPECT_NO_THROW(used = maskexercise::exerciseStoredMask(bytes)) << name;
        EXPECT_EQ(used, expected.at(name)) << name;
        ++seen;
    }
    EXPECT_EQ(seen, expected.size());
    // Garbage is no mask.
    EXPECT_FALSE(maskexercise::exerciseStoredMask({1, 2, 3}));
}
