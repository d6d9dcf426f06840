// The image pattern fill and the generated-pattern fill: how the tile is scaled and shifted for
// the object's effects scaling, what the editor's lengths mean, the shared pattern of a copy,
// undo of every setter, values read from damaged documents, the bitmap capped to the largest
// context, which planes the generated fill takes and makes, kinds chosen by index, X-ray; a
// document with both fills and the three kinds reopens with the same pixels, and the pictures
// are written for a look (mondrel-pattern-fills.png).

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"
#include "core/filters/fills/MNFillWithPatternFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNDocument.h"

#include <filesystem>
#include <unistd.h>
#include "core/objects/MNStarObject.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/paint/MNCheckerboardGeneratedPattern.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGridGeneratedPattern.h"
#include "core/paint/MNPattern.h"
#include "core/paint/MNRectsGeneratedPattern.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/support/TestOutput.h"

#include <cstring>

using namespace filltest;
using platform::Color;
using platform::Rect;
using platform::Size;

namespace {

using CombinePlane = MNCompositorObjectRepresentationCombinePlane;

// A 20 x 20 tile: red left half, blue right half.
platform::Image twoColourTile()
{
    std::vector<std::uint8_t> bytes(20 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Bytes are in the order blue, green, red, alpha: x 0 to 9 gives 0, 0, 255, 255 (red)
            // and x 10 to 19 gives 255, 0, 0, 255 (blue). The two unequal halves make a wrong
            // phase or a mirrored tile visible.
            std::uint8_t* p = bytes.data() + (std::size_t(y) * 20 + x) * 4;
            p[0] = x < 10 ? 0 : 255;
            p[1] = 0;
            p[2] = x < 10 ? 255 : 0;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), 20, 20);
}

// Creates a fill, adds it to the object through the shared canvas helper and returns it. Tests set
// their own values on the result afterwards, so those replace whatever the fill got when it was
// added.
template <class Fill> std::shared_ptr<Fill> addNew(const std::shared_ptr<MNBaseObject>& object)
{
    auto fill = MNBaseFilter::createNewFilter<Fill>();
    Canvas::addFilter(object, fill);
    return fill;
}

// Returns the first bitmap plane the filter made in this representation, passing over combine
// planes, which are tested for separately because the bitmap cast alone need not exclude them.
// Null means the filter has no plain bitmap plane; callers assert on that before reading its
// image.
std::shared_ptr<BitmapPlane> bitmapOf(const Representation& representation, const platform::Object& filter)
{
    for (const auto& plane : planesOfFilter(representation, filter))
        if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
            if (!std::dynamic_pointer_cast<CombinePlane>(plane))
                return bitmap;
    return nullptr;
}

} // namespace

// --- Image pattern fill ----------------------------------------------------------------------------

TEST(PatternFill, ANewFillTakesTheDefaultPresetAndHalfStretch)
{
    // The fill is never added to an object here, so these values come from its creation alone.
    auto fill = MNBaseFilter::createNewFilter<MNFillWithPatternFilter>();
    ASSERT_TRUE(fill->pattern());
    EXPECT_EQ(fill->pattern()->identifier(), "Default.png");
    EXPECT_EQ(fill->xStretch(), 0.5);
    EXPECT_EQ(fill->yStretch(), 0.5);
    EXPECT_EQ(fill->xPhase(), 0);
    EXPECT_EQ(fill->displayName(), "Fill With Pattern");
}

TEST(PatternFill, PhaseAndStretchFollowTheEffectsScalingAndTheContentsScale)
{
    Canvas canvas({200, 100});
    auto rect = canvas.place<MNRectObject>({0, 0, 160, 40});
    // The factor applies to both the tile scale and the phase: stretch 1 becomes 2 and phase 10
    // becomes 20.
    rect->setEffectsScaling(2);
    auto fill = addNew<MNFillWithPatternFilter>(rect);
    auto pattern = MNPattern::initWithPatternImage(twoColourTile());
    fill->setPattern(pattern);
    // Both stretches are raised from the default 0.5 to 1, so that one 20 pixel tile comes out 40
    // wide under the effects scaling of 2.
    fill->setXStretch(1);
    fill->setYStretch(1);
    fill->setXPhase(10);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);
    auto bitmap = bitmapOf(*representation, *fill);
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(bitmap->imageDescriptor());
    const platform::Image painted = bitmap->imageDescriptor()->createCGImageRef();
    // The bitmap covers the planes (a pixel of margin round the rect); the tiling starts at the
    // rect's origin, where the editor shows the anchor.
    const double margin = 0 - bitmap->rect().origin.x;
    // The rect starts at canvas x 0, so the plane's negative origin is the margin itself. With an
    // origin of -1 the margin is 1 and the bitmap 162 wide.
    ASSERT_EQ(painted.width(), int(160 + 2 * margin));
    // What the fill must have drawn: phase (20, 0) from the rect's origin, scalings 2 and 2.
    auto expected = platform::GraphicsContext::createBitmap(Size(painted.width(), painted.height()));
    // The reference is drawn by the pattern itself into a context of the same size. The phase adds
    // the margin because pixel 0 of the bitmap lies that far left of the rect's origin.
    pattern->drawPatternInRectAndContextWithXScalingAndYScalingAndPhaseWithColorModifiers(
        Rect(0, 0, painted.width(), painted.height()), *expected, 2, 2, Size(20 + margin, -bitmap->rect().origin.y), {});
    EXPECT_TRUE(samePixels(painted, expected->makeImageCopy()));
    // On the canvas: red from x 20 to 40, blue from 40 to 60 and from 0 to 20 (tiles 40 wide).
    const int m = int(margin);
    EXPECT_TRUE(near(bgraAt(painted, m + 30, 10), {0, 0, 255, 255}));
    EXPECT_TRUE(near(bgraAt(painted, m + 50, 10), {255, 0, 0, 255}));
    // This pixel belongs to the tile before the first one: it runs from -20 to 20, and its blue
    // half covers 0 to 20.
    EXPECT_TRUE(near(bgraAt(painted, m + 10, 10), {255, 0, 0, 255}));
    compositor->teardown();
}

TEST(PatternFill, TheEditorsLengthsAndAnchorAreCanvasUnits)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({30, 40, 100, 80});
    auto fill = addNew<MNFillWithPatternFilter>(rect);
    fill->setPattern(MNPattern::initWithPatternImage(twoColourTile()));
    auto adaptor = MNPatternSingleObjectToolsModeAdaptor::initWithObjectForPattern(fill);
    // A length of 40 over a tile 20 wide, at an effects scaling of 1, is a stretch of 2.
    fill->setXPatternStretchLengthForAdaptorForAssociatedBaseObject(40, *adaptor, rect);
    EXPECT_DOUBLE_EQ(fill->xStretch(), 2);
    rect->setEffectsScaling(2);
    // The stored stretch stays 2 and the length read back grows with the scaling: 2 * 20 * 2 = 80.
    EXPECT_DOUBLE_EQ(fill->xPatternStretchLengthForAdaptorForAssociatedBaseObject(*adaptor, rect), 80);
    // The anchor arrives in canvas units, and the phase is its distance from the object's origin
    // divided by the scaling: (50 - 30) / 2 = 10 and (60 - 40) / 2 = 10. Reading it back reverses
    // this, 30 + 10 * 2 = 50.
    fill->setNewPatternAnchorPointForAdaptorForAssociatedBaseObject({50, 60}, *adaptor, rect);
    EXPECT_DOUBLE_EQ(fill->xPhase(), 10);
    EXPECT_DOUBLE_EQ(fill->yPhase(), 10);
    EXPECT_EQ(fill->canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(*adaptor, rect), platform::Point(50, 60));
    // A pattern without image has nothing to stretch.
    fill->setPattern(MNPattern::create());
    // With a tile height of zero a length cannot be turned into a stretch, so the call must leave
    // the default 0.5 alone instead of dividing.
    fill->setYPatternStretchLengthForAdaptorForAssociatedBaseObject(40, *adaptor, rect);
    EXPECT_DOUBLE_EQ(fill->yStretch(), 0.5);
}

TEST(PatternFill, ACopySharesThePatternAndEverySetterUndoes)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    auto fill = addNew<MNFillWithPatternFilter>(rect);
    const auto shared = fill->pattern();
    auto copy = platform::copyAs<MNFillWithPatternFilter>(fill);
    ASSERT_TRUE(copy);
    // The comparison is of pointers: the copy holds the very same pattern object, not an equal
    // one.
    EXPECT_EQ(copy->pattern(), shared);
    copy->setPattern(MNPattern::initWithPatternImage(twoColourTile()));
    EXPECT_EQ(fill->pattern(), shared) << "the original keeps its pattern";

    struct Case {
        const char* key;
        double value;
    };
    // Adding the fill and its defaults may have recorded steps; they are dropped so that the stack
    // holds only the edits below.
    canvas.undo->removeAllActions();
    // Every value differs from the fill's default (0.5 for stretches, 0 for phases), so a missing
    // undo or redo shows as a wrong number.
    for (const Case& c : {Case{"xStretch", 3}, Case{"yStretch", 0.25}, Case{"xPhase", 12}, Case{"yPhase", 7}}) {
        const double before = *fill->valueForKey(c.key).asDouble();
        // An explicit group round each single edit makes one undo revert that edit and nothing
        // before it.
        canvas.undo->beginUndoGrouping();
        // Goes through the key rather than the typed setter, which also checks that the key
        // reaches a setter that records undo.
        fill->setValueForKey(platform::Value(c.value), c.key);
        canvas.undo->endUndoGrouping();
        EXPECT_EQ(*fill->valueForKey(c.key).asDouble(), c.value) << c.key;
        ASSERT_TRUE(canvas.undo->undo()) << c.key;
        EXPECT_EQ(*fill->valueForKey(c.key).asDouble(), before) << c.key;
        // The redo leaves the new value in place, so the next case starts with its own group on
        // top of the stack.
        ASSERT_TRUE(canvas.undo->redo()) << c.key;
        EXPECT_EQ(*fill->valueForKey(c.key).asDouble(), c.value) << c.key;
    }
    const auto replacement = MNPattern::create();
    canvas.undo->beginUndoGrouping();
    fill->setPattern(replacement);
    canvas.undo->endUndoGrouping();
    ASSERT_TRUE(canvas.undo->undo());
    // Undo has to bring back the same pattern object the fill held before, not a fresh copy of it.
    EXPECT_EQ(fill->pattern(), shared);
    copy->teardown();
}

TEST(PatternFill, StretchesReadFromADocumentAreAtLeastAHundredthAndPhasesFinite)
{
    // A fill written with the values a damaged or older document holds (absent keys read 0).
    class Damaged : public MNFillWithPatternFilter {
    public:
        float stretch = 0, phase = 0;
        bool writeStretch = true;
        void encodeWithCoder(platform::KeyedArchiver& coder) const override
        {
            // Calls the encoder of the class above MNFillWithPatternFilter, skipping that class's
            // own. Only the keys written below are added, so the pattern, yStretch and xPhase are
            // absent from the archive.
            MNBaseFillFilter::encodeWithCoder(coder);
            if (writeStretch)
                coder.encodeFloat(stretch, "xStretch");
            coder.encodeFloat(phase, "yPhase");
        }
    };
    struct Case {
        float stretch, phase;
        bool writeStretch;
        double expectedStretch, expectedPhase;
    };
    // Stretches that are zero, negative, NaN or missing become 0.01, and phases that are NaN or
    // infinite become 0. The fourth case is the valid one: 2.5 stays, and so does the phase of -8,
    // because a phase may be negative.
    for (const Case& c : {Case{0, 3, true, 0.01, 3}, Case{-4, NAN, true, 0.01, 0}, Case{NAN, INFINITY, true, 0.01, 0},
                          Case{2.5f, -8, true, 2.5, -8}, Case{0, 0, false, 0.01, 0}}) {
        auto damaged = std::make_shared<Damaged>();
        damaged->initForCopyOrDecoder(true);
        damaged->stretch = c.stretch;
        damaged->phase = c.phase;
        damaged->writeStretch = c.writeStretch;
        // The cast makes the value hold a plain Object pointer. The archive is then read with
        // MNFillWithPatternFilter as its one listed class, so Damaged has to be stored under that
        // name.
        auto written = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(damaged)));
        ASSERT_TRUE(written);
        auto read = platform::KeyedUnarchiver::unarchivedObject(*written, {"MNFillWithPatternFilter"});
        ASSERT_TRUE(read) << read.error().description();
        auto back = read->objectAs<MNFillWithPatternFilter>();
        ASSERT_TRUE(back);
        // The values are written as floats and compared as doubles, hence the tolerance: 0.01 has
        // no exact form in either.
        EXPECT_NEAR(back->xStretch(), c.expectedStretch, 1e-6) << c.stretch;
        EXPECT_NEAR(back->yPhase(), c.expectedPhase, 1e-6) << c.phase;
        EXPECT_FALSE(back->pattern()) << "no pattern written, none read";
    }
}

TEST(PatternFill, AnObjectWiderThanTheLargestContextIsPaintedAtALowerScale)
{
    // 2,000 points drawn at scale 20 would need a bitmap 40,000 pixels wide.
    Canvas canvas({2100, 50});
    auto rect = canvas.place<MNRectObject>({10, 10, 2000, 4});
    auto fill = addNew<MNFillWithPatternFilter>(rect);
    fill->setPattern(MNPattern::initWithPatternImage(twoColourTile()));
    auto compositor = canvas.compositor();
    // Set before the rebuild, since the bitmap's size is worked out while the planes are rendered.
    compositor->setContentsScale(20);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);
    auto bitmap = bitmapOf(*representation, *fill);
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(bitmap->imageDescriptor());
    const platform::Image painted = bitmap->imageDescriptor()->createCGImageRef();
    // Both bounds matter: the bitmap must fit the limit, yet stay close to it. Over about 2002
    // points, 30000 to 32767 pixels means a scale of roughly 15 to 16.4, so the scale is lowered
    // only about as far as needed.
    EXPECT_LT(painted.width(), 32767);
    EXPECT_GT(painted.width(), 30000);
    EXPECT_LT(bitmap->contentsScale(), 20.0);
    // The lower scale costs resolution, not area: the plane's rect stays in canvas points, 2000
    // plus a small margin.
    EXPECT_NEAR(bitmap->rect().size.width, 2002, 3) << "the plane still covers the object";
    compositor->teardown();
}

TEST(PatternFill, XRayDrawsThePatternAsTheNormalModeDoes)
{
    Canvas canvas({100, 100});
    auto rect = canvas.place<MNRectObject>({10, 10, 60, 40});
    auto fill = addNew<MNFillWithPatternFilter>(rect);
    fill->setPattern(MNPattern::initWithPatternImage(twoColourTile()));
    platform::Image pictures[2];
    // Each mode gets its own compositor over the same canvas, torn down before the next one is
    // made, so the two pictures differ in nothing but the rendering mode.
    for (int mode : {0, 1}) {
        auto compositor = canvas.compositor(0, mode == 0 ? Plane::kRenderingModeFull : Plane::kRenderingModeWireframe);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto bitmap = bitmapOf(*representationOf(*compositor, rect), *fill);
        ASSERT_TRUE(bitmap && bitmap->imageDescriptor()) << mode;
        pictures[mode] = bitmap->imageDescriptor()->createCGImageRef();
        compositor->teardown();
    }
    EXPECT_TRUE(samePixels(pictures[0], pictures[1]));
}

// --- Generated-pattern fill ------------------------------------------------------------------------

TEST(GeneratedPatternFill, ANewFillStartsWithRoundedRectsAndChoosesKindsByClass)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    auto fill = addNew<MNFillWithGeneratedPatternFilter>(rect);
    ASSERT_TRUE(std::dynamic_pointer_cast<MNRectsGeneratedPattern>(fill->generatedPattern()));
    // This index depends on the order of the class list; adding a kind ahead of the rects kind
    // would change it.
    EXPECT_EQ(fill->patternIndex(), 1);
    const auto classes = MNBaseGeneratedPattern::generatedPatternClasses();
    // The position is found by the address of the class info, so the test does not depend on where
    // in the list the checkerboard stands.
    const auto checkerboardIndex =
        std::find(classes.begin(), classes.end(), &MNCheckerboardGeneratedPattern::classInfo()) - classes.begin();
    canvas.undo->removeAllActions();
    // Keeps the first pattern alive and at hand, so that the undo below can be checked for
    // restoring this very object.
    const auto rects = fill->generatedPattern();
    const std::size_t rowsBefore = fill->propertyEditDictionaries().size();
    canvas.undo->beginUndoGrouping();
    fill->setPatternIndex(checkerboardIndex);
    canvas.undo->endUndoGrouping();
    auto board = std::dynamic_pointer_cast<MNCheckerboardGeneratedPattern>(fill->generatedPattern());
    ASSERT_TRUE(board);
    EXPECT_EQ(fill->patternIndex(), checkerboardIndex);
    EXPECT_EQ(board->size(), 10) << "the kind's defaults";
    // The fill is cast to its delegate base before the comparison, because with several bases that
    // part of the object can have a different address from the fill itself.
    EXPECT_EQ(board->delegate().get(), static_cast<MNGeneratedPatternDelegate*>(fill.get()));
    EXPECT_EQ(board->colorsContainer(), canvas.container->colorsContainer());
    // The checkerboard offers 11 rows fewer than the rounded rects. The number ties the test to
    // both kinds: an editor added to or taken from either of them changes it.
    EXPECT_EQ(fill->propertyEditDictionaries().size(), rowsBefore - 11) << "the editors follow the kind";
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_EQ(fill->generatedPattern(), rects);
    // Undoing must also make the fill the delegate of the restored pattern again, not merely put
    // the pointer back.
    EXPECT_EQ(rects->delegate().get(), static_cast<MNGeneratedPatternDelegate*>(fill.get()));
    fill->setPatternIndex(99);
    EXPECT_EQ(fill->generatedPattern(), rects) << "an index outside the list changes nothing";
    // Edits of the pattern undo through the canvas's undo manager.
    canvas.undo->beginUndoGrouping();
    // The edit is made on the pattern, not on the fill, and the undo brings back the default
    // radius of 5. It needs the pattern to be connected to the canvas again after the undo above.
    std::static_pointer_cast<MNRectsGeneratedPattern>(rects)->setCornerRadius(3);
    canvas.undo->endUndoGrouping();
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_EQ(std::static_pointer_cast<MNRectsGeneratedPattern>(rects)->cornerRadius(), 5);
}

TEST(GeneratedPatternFill, PathsGetACombinePlaneAnImageOnlyTheBitmapAndShadowsAreLeftAlone)
{
    Canvas canvas({200, 100});
    auto rect = canvas.place<MNRectObject>({10, 10, 60, 60});
    auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
    // The shadow goes in first, so its planes belong to the object that the fill then works on.
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, rect);
    auto rectFill = addNew<MNFillWithGeneratedPatternFilter>(rect);
    auto image = canvas.placeImage({110, 10, 60, 60}, solidImage(8, 8, {0, 200, 0, 255}));
    auto imageFill = addNew<MNFillWithGeneratedPatternFilter>(image);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();

    auto rectRepresentation = representationOf(*compositor, rect);
    const auto rectPlanes = planesOfFilter(*rectRepresentation, *rectFill);
    // A path object gets two planes from this fill, the bitmap with the pattern and a combine
    // plane.
    ASSERT_EQ(rectPlanes.size(), 2u);
    auto bitmap = bitmapOf(*rectRepresentation, *rectFill);
    ASSERT_TRUE(bitmap);
    // A shadow among the represented planes would mean that the pattern had been painted into the
    // shadow's shape.
    for (const auto& represented : bitmap->representingPlanes())
        EXPECT_FALSE(represented->typeFlags() & Plane::kTypeFlagShadow) << "shadow planes are not filled";
    // One visible plane with the shadow flag is enough: the fill must neither replace nor hide the
    // shadow.
    bool shadowDrawn = false;
    for (const auto& plane : rectRepresentation->allOrderedPlanesAndReturnOnlyVisible(true))
        shadowDrawn = shadowDrawn || (plane->typeFlags() & Plane::kTypeFlagShadow);
    EXPECT_TRUE(shadowDrawn) << "the shadow keeps its planes";

    auto imageRepresentation = representationOf(*compositor, image);
    const auto imagePlanes = planesOfFilter(*imageRepresentation, *imageFill);
    // For an image object the bitmap plane alone is expected, so the single plane must not be a
    // combine plane.
    ASSERT_EQ(imagePlanes.size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<CombinePlane>(imagePlanes.front()));

    // The picture: the pattern inside both objects, the shadow still below the rectangle.
    const platform::Image picture = canvas.render(0, 1);
    // The point lies well inside the rect, which spans 10 to 70 on both axes. Only its alpha is
    // checked, since the colour depends on where the default pattern's shapes fall.
    const auto inside = bgraAt(picture, 40, 60);
    EXPECT_EQ(inside[3], 255);
    // x 100 lies between the rect's right edge at 70 and the image's left edge at 110. It must
    // stay fully transparent, so neither the pattern nor the shadow may reach it.
    EXPECT_TRUE(near(bgraAt(picture, 100, 50), {0, 0, 0, 0})) << "nothing between the objects";
    compositor->teardown();
}

TEST(GeneratedPatternFill, ATranslucentPatternAsSecondFillIsDrawnOverTheObject)
{
    Canvas canvas({100, 100});
    auto rect = canvas.place<MNRectObject>({0, 0, 100, 100});
    // The opaque red goes in as the first fill, so there is something beneath the pattern for its
    // translucent squares to show.
    addNew<MNFillWithColorFilter>(rect)->setColor(Color::rgb(1, 0, 0, 1));
    auto fill = addNew<MNFillWithGeneratedPatternFilter>(rect);
    auto board = MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>();
    fill->setGeneratedPattern(board);
    // Only colour 2 is made translucent; colour 1 keeps its opaque default, which gives the test
    // one square of each sort.
    board->color2Handle()->color()->setRAndGAndBAndA(0, 0, 1, 0.5);
    // Squares of 50 divide the 100 x 100 rect into two by two, so (25, 25) and (75, 25) are the
    // centres of two neighbouring squares.
    board->setSize(50);
    const platform::Image picture = canvas.render(0, 1);
    // Colour 2 (half blue) over red at the bottom left, opaque colour 1 (blue) next to it.
    const auto mixed = bgraAt(picture, 25, 25);
    // Half blue over red comes to about 128 in each of the two channels; the limit of 100 leaves
    // room for rounding and colour conversion.
    EXPECT_GT(mixed[2], 100) << "red shows through";
    EXPECT_GT(mixed[0], 100);
    EXPECT_TRUE(near(bgraAt(picture, 75, 25), {255, 0, 0, 255}));
}

TEST(GeneratedPatternFill, XRayLeavesTheBitmapWithoutImage)
{
    Canvas canvas({100, 100});
    auto rect = canvas.place<MNRectObject>({0, 0, 50, 50});
    auto fill = addNew<MNFillWithGeneratedPatternFilter>(rect);
    auto compositor = canvas.compositor(0, Plane::kRenderingModeWireframe);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto bitmap = bitmapOf(*representationOf(*compositor, rect), *fill);
    // The plane itself must exist. Asserting this first separates a plane without image, which is
    // expected here, from no plane at all. The image pattern fill behaves differently and paints
    // the same pixels in both modes.
    ASSERT_TRUE(bitmap);
    EXPECT_FALSE(bitmap->imageDescriptor());
    compositor->teardown();
}

// --- Documents and pictures ------------------------------------------------------------------------

namespace {

// Fills the container with five objects in a fixed order: the rounded rect, the imported tile and
// then three stars. The document test picks objects 1 and 3 by index after reopening, so a new
// object belongs at the end, and the expected count of five changes with it.
void buildPatternScene(const std::shared_ptr<MNObjectsContainer>& canvas, const std::string& importedTilePath)
{
    canvas->setSize(Size(640, 180));
    // Sets the object up with its container, places it, then adds it. The transform maps the unit
    // square to the frame: for (10, 30, 110, 120) the point (1, 1) lands on (10 + 110, 30 + 120) =
    // (120, 150).
    const auto place = [&](auto object, const Rect& frame) {
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        canvas->addObject(object);
        return object;
    };
    const auto add = [](const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNBaseFilter>& fill) {
        object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, object);
    };
    // The default preset stretched on a rounded rect.
    auto rounded = place(std::make_shared<MNRectObject>(), Rect(10, 30, 110, 120));
    rounded->setEdgeRadius_leftTop(20);
    auto preset = MNBaseFilter::createNewFilter<MNFillWithPatternFilter>();
    add(rounded, preset);
    // Unequal stretches, so a reopened document that swapped the two axes would give other pixels.
    preset->setXStretch(1.5);
    preset->setYStretch(0.75);
    // An imported tile with a phase.
    auto imported = place(std::make_shared<MNRectObject>(), Rect(135, 30, 110, 120));
    auto tile = MNBaseFilter::createNewFilter<MNFillWithPatternFilter>();
    add(imported, tile);
    // Loaded after the fill is added, replacing the default preset. The file must exist at this
    // moment, so the caller writes it first.
    tile->setPattern(MNPattern::initWithPatternImageURL(importedTilePath));
    tile->setXStretch(1);
    tile->setYStretch(1);
    tile->setXPhase(7);
    tile->setYPhase(3);
    // Stripes at 45 degrees, a grid and a checkerboard on stars.
    for (int kind = 0; kind < 3; ++kind) {
        // The stars start at x 260, 385 and 510; the last one ends at 630, inside the canvas width
        // of 640.
        auto star = place(std::make_shared<MNStarObject>(), Rect(260 + kind * 125, 30, 120, 120));
        auto fill = MNBaseFilter::createNewFilter<MNFillWithGeneratedPatternFilter>();
        add(star, fill);
        // Each star's fill begins with the default rounded rects, and every kind replaces them
        // with its own pattern after the fill has been added.
        if (kind == 1)
            fill->setGeneratedPattern(MNBaseGeneratedPattern::create<MNGridGeneratedPattern>());
        if (kind == 2)
            fill->setGeneratedPattern(MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>());
        if (kind == 0) {
            auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
            fill->setGeneratedPattern(stripes);
            // Changed once the stripes already belong to the fill, so the picture depends on edits
            // made after attaching being taken up.
            stripes->setStripesSize(6);
        }
    }
}

// Renders the canvas once at twice its size, so the 640 x 180 scene gives 1280 x 360 pixels, and
// returns it in BGRA so that pictures can be compared byte by byte. A failed composite gives a
// null image, which the caller has to check for.
platform::Image renderAtTwo(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family = 0)
{
    auto compositor = MNCompositor::create(canvas, nullptr, family);
    // Only one picture is wanted, asked for explicitly below, so the compositor need not follow
    // later changes of the canvas.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(2);
    compositor->teardown();
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

} // namespace

TEST(PatternFillDocument, BothFillsAndTheThreeKindsReopenWithTheSamePixels)
{
    // The process id in the name keeps test runs going on at the same time from overwriting or
    // removing each other's tile.
    const std::string tilePath = (std::filesystem::temp_directory_path() / ("mondrel-imported-tile-" + std::to_string(::getpid()) + ".png")).string();
    {
        // An imported tile: orange and white checks with a dark corner, 24 pixels.
        std::vector<std::uint8_t> bytes(24 * 24 * 4);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                std::uint8_t* p = bytes.data() + (std::size_t(y) * 24 + x) * 4;
                // Squares of 12 pixels: at (13, 0) the sum is 1 + 0, odd, so white; at (13, 13) it
                // is 1 + 1, even, so orange.
                const bool check = (x / 12 + y / 12) % 2 == 0;
                // The dark 5 x 5 corner breaks the symmetry of the checks, so a flipped or turned
                // tile gives different pixels.
                const bool corner = x < 5 && y < 5;
                p[0] = corner ? 40 : (check ? 30 : 250);
                p[1] = corner ? 40 : (check ? 140 : 250);
                p[2] = corner ? 40 : (check ? 250 : 250);
                p[3] = 255;
            }
        writeForALook(platform::Image::createBGRAFromBytes(bytes.data(), 24, 24), tilePath);
    }
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildPatternScene(canvas, tilePath);
    const platform::Image before = renderAtTwo(canvas);
    ASSERT_FALSE(before.isNull());
    writeForALook(before, mondrel::test::picturePath("mondrel-pattern-fills.png"));
    const platform::Image accelerated = renderAtTwo(canvas, 1);
    // The second family may round differently, so a small mean difference is allowed here, while
    // the reopened document below must match exactly.
    EXPECT_LT(meanByteDifference(before, accelerated), 2.0) << "both families agree";

    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    std::filesystem::remove(tilePath); // the imported tile travels inside the document
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    // Rendered with the same family and scale as the first picture, so any difference comes from
    // writing and reading the document.
    const platform::Image after = renderAtTwo(reopened->primaryObjectsContainer());
    EXPECT_TRUE(samePixels(before, after));
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 5u);
    // The fill was the last filter added to its object, so it is expected at the back of the list;
    // the index follows the order of the scene.
    auto tile = std::dynamic_pointer_cast<MNFillWithPatternFilter>(objects[1]->filterCollection()->filters().back());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->xPhase(), 7);
    // The size is that of the imported tile, whose file is already gone, so the image must have
    // come out of the archive.
    EXPECT_EQ(tile->pattern()->patternSize(), Size(24, 24));
    auto grid = std::dynamic_pointer_cast<MNFillWithGeneratedPatternFilter>(objects[3]->filterCollection()->filters().back());
    ASSERT_TRUE(grid);
    EXPECT_TRUE(std::dynamic_pointer_cast<MNGridGeneratedPattern>(grid->generatedPattern()));
    // The link from the pattern back to its fill has to be in place after reading; without it the
    // fill would not hear of later edits to the grid.
    EXPECT_EQ(grid->generatedPattern()->delegate().get(), static_cast<MNGeneratedPatternDelegate*>(grid.get()));
    reopened->teardown();
    document->teardown();
}
