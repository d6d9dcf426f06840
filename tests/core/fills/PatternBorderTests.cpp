// The pattern border: always a picture, the tiles' stretch and phase (with the effects
// scaling) from the picture's corner, the lowered scale while a slow drag goes on, the pattern
// editor's anchor and lengths, copies sharing the pattern, setters and documents.

#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/fills/MNPatternBorderFilter.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/ClassRegistry.h"

#include <cmath>

using namespace shadowtest;

namespace {

// A 20 x 20 tile: red left half, blue right half.
platform::Image twoColourTile()
{
    // Four bytes a pixel in the order blue, green, red, alpha, 1600 in all. Columns 0 to 9 get red
    // and columns 10 to 19 blue, so a shift by half a tile swaps the two colours completely.
    std::vector<std::uint8_t> bytes(20 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * 20 + x) * 4;
            p[0] = x < 10 ? 0 : 255;
            p[1] = 0;
            p[2] = x < 10 ? 255 : 0;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), 20, 20);
}

// Adds a border that is wide enough to show the tiles. Type, radius and pattern are set after the
// filter was added, since adding assigns default values that could replace them.
std::shared_ptr<MNPatternBorderFilter> wideBorder(const std::shared_ptr<MNBaseObject>& object)
{
    auto border = MNBaseFilter::createNewFilter<MNPatternBorderFilter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, object);
    border->setType(MNBaseBorderFilter::kTypeMiddle);
    border->setRadius(16);
    border->setPattern(MNPattern::initWithPatternImage(twoColourTile()));
    return border;
}

// The border's editor methods take an adaptor by reference, so one is made around no object and
// handed to them all. It is static, which keeps the returned reference valid for the rest of the
// run.
const MNPatternSingleObjectToolsModeAdaptor& anyAdaptor()
{
    static auto adaptor = MNPatternSingleObjectToolsModeAdaptor::initWithObjectForPattern(nullptr);
    return *adaptor;
}

} // namespace

// Asks the rect the same question before and after the border is added. The answer turns from true
// to false because this border has no path plane, so a plain vector object with it can no longer
// be drawn from paths alone.
TEST(PatternBorder, AVectorObjectGetsAPictureRingAndNoLongerCountsAsPureVectors)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 100, 100});
    EXPECT_TRUE(rect->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    auto border = MNBaseFilter::createNewFilter<MNPatternBorderFilter>();
    EXPECT_TRUE(border->pattern()) << "a preset tile";
    EXPECT_EQ(border->xStretch(), 1);
    EXPECT_EQ(border->yStretch(), 1);
    EXPECT_EQ(border->xPhase(), 0);
    EXPECT_FALSE(border->supportsBorderPathPlane());
    EXPECT_FALSE(border->hasOpacitySetting());
    EXPECT_EQ(border->displayName(), "Pattern Border");
    EXPECT_EQ(border->principalCategory(), 1);
    EXPECT_EQ(border->filterType(), 3);
    EXPECT_TRUE(border->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 4).empty());
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, rect);
    EXPECT_FALSE(rect->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    // The rows offered for editing must name keys the border really answers to; rows without a
    // target key are passed over.
    for (const auto& row : border->propertyEditDictionaries())
        if (auto key = row.asDictionary()->find("ValueTargetKey"); key != row.asDictionary()->end())
            EXPECT_TRUE(border->respondsToKey(key->second.stringValue())) << key->second.stringValue();
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *border));
    ASSERT_TRUE(plane) << "a picture, not a path";
    EXPECT_GT(maximumAlpha(imageOf(plane)), 200);
    compositor->teardown();
}

// Compares the ring with tiles drawn separately by the pattern itself, then removes the phase and
// checks that the colours change places. The first part fixes where the tiling lies, the second
// shows that the phase had an effect at all.
TEST(PatternBorder, TheTilingStartsAtThePicturesCornerMovedByThePhaseTimesTheEffectsScaling)
{
    Canvas canvas({200, 200});
    auto rect = canvas.place<MNRectObject>({40, 40, 100, 100});
    rect->setEffectsScaling(2);
    auto border = wideBorder(rect);
    border->setXStretch(2);
    border->setYStretch(2);
    border->setXPhase(10);
    border->setYPhase(10);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *border));
    ASSERT_TRUE(plane);
    const platform::Image painted = imageOf(plane);
    ASSERT_FALSE(painted.isNull());
    // The tiles as the border must draw them: 40 points wide (the stretch alone), shifted by
    // 20 points (phase 10 at effects scaling 2) from the picture's corner.
    auto expected = platform::GraphicsContext::createBitmap(platform::Size(painted.width(), painted.height()));
    // The numbers come from the settings above: stretch 2 is passed on as it is, giving 20 * 2 =
    // 40, and the phase is 10 * 2 = 20. The context is as large as the picture, so both tilings
    // start at the same corner and can be compared at equal coordinates.
    border->pattern()->drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
        platform::Rect(0, 0, painted.width(), painted.height()), *expected, 2, 2, platform::Size(20, 20), {});
    const platform::Image tiles = expected->makeImageCopy().convertedToBGRA();
    int compared = 0;
    for (int y = 0; y < painted.height(); y += 3)
        for (int x = 0; x < painted.width(); x += 3) {
            const auto ring = pixelAtRow(painted, x, y);
            // Fully opaque pixels are taken and others skipped. This leaves out the clear middle
            // of the ring, the surroundings and the soft edges, where the colour is mixed with
            // transparency.
            if (ring[3] != 255)
                continue;
            const auto tile = pixelAtRow(tiles, x, y);
            // Tile edges may blend a little.
            if (std::abs(ring[0] - tile[0]) > 40 || std::abs(ring[2] - tile[2]) > 40)
                ADD_FAILURE() << "at " << x << ", " << y;
            ++compared;
        }
    EXPECT_GT(compared, 200);
    // Without the phase the colours swap (half a tile).
    border->setXPhase(0);
    border->setYPhase(0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The picture is read through the plane fetched before the phase changed, so this relies on
    // the compositor updating that plane in place. The size is the same as before, which lets the
    // loop reuse the width and height of the earlier picture.
    const platform::Image unshifted = imageOf(plane);
    int swapped = 0;
    int opaque = 0;
    for (int y = 0; y < painted.height(); y += 3)
        for (int x = 0; x < painted.width(); x += 3) {
            const auto a = pixelAtRow(painted, x, y);
            const auto b = pixelAtRow(unshifted, x, y);
            if (a[3] != 255 || b[3] != 255)
                continue;
            ++opaque;
            if (std::abs(a[2] - b[2]) > 200)
                ++swapped;
        }
    // A shift of 20 on tiles 40 wide is half a tile, so red and blue trade places. Three quarters
    // are enough, since pixels on the seams between the colours are blended and change by less
    // than 200.
    EXPECT_GT(swapped, opaque * 3 / 4);
    writeForALook(painted, testing::TempDir() + "pattern-border-phase.png");
    compositor->teardown();
}

// Three passes of one compositor: at rest, during a drag and after it. The plane is looked up
// again after each pass and not assumed to be the same object.
TEST(PatternBorder, ASlowDragDrawsAtAThirdOfTheScaleAndFullScaleAfterwards)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 100, 100});
    auto border = wideBorder(rect);
    auto compositor = canvas.compositor();
    compositor->setContentsScale(3);
    compositor->setReduceQualityDuringUserChanges(true);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *border));
    ASSERT_TRUE(plane);
    EXPECT_DOUBLE_EQ(plane->contentsScale(), 3);

    // The drag is described by three settings: a change is going on, this rect is part of it, and
    // the longest pass so far took 0.3. The reduction was also switched on before the first pass.
    compositor->setUserIsChanging(true);
    compositor->setObjectsChangedDuringUserChanges({rect});
    compositor->setLongestRenderingPassDuringUserChanges(0.3);
    // Moves the rect by 10 units to the right, as a drag would, so the pass has something to draw
    // again. The scale falls from 3 to 3 / 3 = 1.
    rect->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, 50, 40));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *border));
    ASSERT_TRUE(plane);
    EXPECT_DOUBLE_EQ(plane->contentsScale(), 1) << "a third while the slow drag goes on";

    // Nothing on the rect itself is changed here. The return to full scale has to come from the
    // end of the drag alone, or the coarse picture would stay on the canvas.
    compositor->setUserIsChanging(false);
    compositor->setObjectsChangedDuringUserChanges({});
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *border));
    ASSERT_TRUE(plane);
    EXPECT_DOUBLE_EQ(plane->contentsScale(), 3) << "full scale after the drag";
    compositor->teardown();
}

// Steps through the conversions between the canvas units the pattern editor works in and the
// stored stretch and phase. The values carry over from one step to the next, so the order of the
// calls is part of the expected numbers.
TEST(PatternBorder, TheEditorsAnchorAndLengthsAreCanvasUnitsAndTheirSettersAreGuarded)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({30, 40, 100, 100});
    rect->setEffectsScaling(2);
    auto border = wideBorder(rect);
    border->setXPhase(10);
    border->setYPhase(5);
    const auto& adaptor = anyAdaptor();
    // The anchor is the object's corner plus phase times effects scaling: x = 30 + 10 * 2 = 50 and
    // y = 40 + 5 * 2 = 50. A length of 40 stands for stretch 1 here, so setting 80 gives stretch
    // 2.
    EXPECT_EQ(border->canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(adaptor, rect), platform::Point(50, 50));
    EXPECT_EQ(border->xPatternStretchLengthForAdaptorForAssociatedBaseObject(adaptor, rect), 40);
    border->setXPatternStretchLengthForAdaptorForAssociatedBaseObject(80, adaptor, rect);
    EXPECT_EQ(border->xStretch(), 2);
    // The same sum backwards: (70 - 30) / 2 = 20 and (60 - 40) / 2 = 10.
    border->setNewPatternAnchorPointForAdaptorForAssociatedBaseObject({70, 60}, adaptor, rect);
    EXPECT_EQ(border->xPhase(), 20);
    EXPECT_EQ(border->yPhase(), 10);
    // Left of the object's corner: moved by whole tiles (20 points of phase at stretch 2) into
    // the editors' range, which draws the same tiling.
    border->setNewPatternAnchorPointForAdaptorForAssociatedBaseObject({20, 40}, adaptor, rect);
    EXPECT_EQ(border->xPhase(), 15);
    EXPECT_EQ(border->yPhase(), 0);
    // A pattern without a tile has nothing to stretch.
    border->setPattern(MNPattern::create());
    // The length of the missing tile cannot serve as a divisor, so the call has to leave the
    // stretch at 1.
    border->setYPatternStretchLengthForAdaptorForAssociatedBaseObject(50, adaptor, rect);
    EXPECT_EQ(border->yStretch(), 1);
    // The stretch was 2 before this call, so the result 1 is a fixed replacement and not the old
    // value kept. At the other end the stretch stops at 10.
    border->setXStretch(0);
    EXPECT_EQ(border->xStretch(), 1) << "a stretch of 0 never shrinks the tile to nothing";
    border->setXStretch(30);
    EXPECT_EQ(border->xStretch(), 10);
}

// Covers the setters with undo and redo, then a copy, an archive round trip and finally archives
// with values out of range. The changes stay redone, so the copy and the round trip start from the
// new values.
TEST(PatternBorder, ACopySharesThePatternEverySetterUndoesAndDocumentsReadWithinRange)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 60, 60});
    auto border = wideBorder(rect);
    canvas.undo->removeAllActions();
    const auto other = MNPattern::initWithPatternImage(twoColourTile());
    const std::vector<std::pair<const char*, platform::Value>> changes = {
        {"xStretch", platform::Value(2.5)},
        {"yStretch", platform::Value(0.5)},
        {"xPhase", platform::Value(12.0)},
        {"yPhase", platform::Value(400.0)},
        {"pattern", platform::Value(std::static_pointer_cast<platform::Object>(other))},
    };
    for (const auto& [key, value] : changes) {
        const auto before = border->valueForKey(key);
        const auto magic = rect->contentIsDirtyMagicNumber();
        step(canvas, [&] { border->setValueForKey(value, key); });
        EXPECT_EQ(border->valueForKey(key), value) << key;
        EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << key;
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_EQ(border->valueForKey(key), before) << key << " undone";
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_EQ(border->valueForKey(key), value) << key << " redone";
    }
    auto copy = platform::copyAs<MNPatternBorderFilter>(border);
    ASSERT_TRUE(copy);
    // Unlike the gradient of the gradient shadow, the pattern is not duplicated for a copy. Code
    // that changed a pattern in place would change it for both borders; setPattern replaces it on
    // one border alone.
    EXPECT_EQ(copy->pattern(), border->pattern()) << "the same pattern object";
    EXPECT_EQ(copy->yPhase(), 400);
    EXPECT_EQ(copy->radius(), border->radius());
    auto read = archive_test::roundTrip(border);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->xStretch(), 2.5);
    EXPECT_EQ(read->yPhase(), 400);
    ASSERT_TRUE(read->pattern());
    // The pattern read from the archive is compared by the size of its tile and not by identity.
    EXPECT_EQ(read->pattern()->patternSize(), platform::Size(20, 20));

    struct Row {
        const char* what;
        std::function<void(platform::KeyedArchiver&)> write;
        double xStretch, xPhase;
    };
    // A missing stretch or phase gives the neutral values 1 and 0, and so do values that make no
    // sense, such as NaN, a stretch of 0 or anything negative. Values that are merely too large
    // stop at the limits, 10 for the stretch and 500 for the phase.
    const std::vector<Row> rows = {
        {"absent", [](platform::KeyedArchiver&) {}, 1, 0},
        {"not a number", [](platform::KeyedArchiver& c) {
             c.encodeFloat(NAN, "xStretch");
             c.encodeFloat(NAN, "xPhase");
         }, 1, 0},
        {"zero", [](platform::KeyedArchiver& c) { c.encodeFloat(0, "xStretch"); }, 1, 0},
        {"negative", [](platform::KeyedArchiver& c) {
             c.encodeFloat(-3, "xStretch");
             c.encodeFloat(-7, "xPhase");
         }, 1, 0},
        {"huge", [](platform::KeyedArchiver& c) {
             c.encodeFloat(1e30f, "xStretch");
             c.encodeFloat(1e30f, "xPhase");
         }, 10, 500},
    };
    for (const Row& row : rows) {
        auto decoded = archive_test::readRoot<MNPatternBorderFilter>(archive_test::archiveWithKeys<MNPatternBorderFilter>(row.write));
        ASSERT_TRUE(decoded) << row.what;
        EXPECT_EQ(decoded->xStretch(), row.xStretch) << row.what;
        // None of the rows writes yStretch or a pattern, so the first keeps its neutral value
        // beside a bad xStretch and the second stays empty. A newly created border, by contrast,
        // starts with a preset tile.
        EXPECT_EQ(decoded->yStretch(), 1) << row.what;
        EXPECT_EQ(decoded->xPhase(), row.xPhase) << row.what;
        EXPECT_FALSE(decoded->pattern()) << row.what;
    }
}
