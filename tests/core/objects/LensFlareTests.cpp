// The lens flare: its five layers and their standard values, the shader records and the streak
// buffer made from the seed, loading files with too few layers or hostile counts, the square
// mask size, the inspector, and one flare per layer kind drawn through the compositor for a
// person to look at (mondrel-lens-flares.png).

#include "ObjectsTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNLenseFlareStreakLayer.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <algorithm>
#include <array>
#include <cmath>

using platform::AffineTransform;
using platform::Rect;
using platform::Size;
using Layer = MNLenseFlareStreakLayer;

namespace {

// Drives flares through the fixture canvas and checks what comes out at each stage: layers, shader
// data, archives, palette and pixels. The colour tests follow one rule from several sides: the
// handles of shining layers belong to the canvas's palette, and the palette lets go of colours
// whose layers go. Where undo matters, the stack is cleared after the setup, so that the steps
// taken back are those of the change being tested. Weak pointers then show when layers, handles
// and colours are really freed, which needs the test's own strong references and the undo stack to
// let go first.
class LensFlares : public objectstest::Canvas {
protected:
    std::shared_ptr<MNLenseFlareObject> flare(Rect frame = Rect(0, 0, 100, 100))
    {
        auto object = make<MNLenseFlareObject>();
        // The transform takes the unit square to the frame: the size is the scale and the origin
        // the shift, so (1, 1) lands on the far corner of the frame.
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        return object;
    }
    // Counts the editor rows in the group of one layer, found by its identifier, such as
    // "StreakLayer 1" for the second layer. A group that is missing gives 0, which no caller
    // expects.
    static std::size_t groupRows(const platform::ValueArray& list, std::size_t layer)
    {
        const std::string identifier = "StreakLayer " + std::to_string(layer);
        for (const auto& entry : list)
            if (auto d = entry.asDictionary(); d && d->count("Identifier") && *d->at("Identifier").asString() == identifier)
                return d->at("GroupValueDescriptionProperties").asArray()->size();
        return 0;
    }
};

} // namespace

TEST_F(LensFlares, ANewFlareHasFiveLayersOfWhichTheFirstShinesWithThirtyStreaks)
{
    auto object = flare();
    const auto& layers = object->streakLayers();
    ASSERT_EQ(layers.size(), 5u);
    const std::int64_t counts[5] = {30, 10, 2, 5, 50};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layers[i]->type(), i == 0 ? Layer::GodRay : Layer::Inactive);
        EXPECT_EQ(layers[i]->streakCount(), counts[i]);
        EXPECT_EQ(layers[i]->lenseFlareObject(), object);
        EXPECT_DOUBLE_EQ(layers[i]->radius(), 1.0); // a layer default, untouched by the table
    }
    EXPECT_DOUBLE_EQ(layers[3]->glowSize(), 0.9);
    EXPECT_DOUBLE_EQ(layers[3]->streakAlpha(), 0.7);
    EXPECT_NE(object->randomSeed(), 0);
    // Only the active layer's colours are in use (white, orange, red).
    const auto handles = object->collectAllUsedColorHandles();
    EXPECT_EQ(handles.size(), 3u);
    // double(0.6f) is about 0.60000002 and not 0.6: the expected green is a float widened to
    // double, which an exact comparison tells apart from the plain double.
    EXPECT_EQ(layers[0]->colors()[1], platform::Color::rgb(1, double(0.6f), 0, 1));
}

TEST_F(LensFlares, OneSeedGivesOneStreakBufferAndTheShaderRecordsPointIntoIt)
{
    // The sizes pin the memory layout of the records. Five layers of 96 bytes make 480, which
    // leaves 16 bytes for the centre, the half width and the seed. A new field or a change of
    // padding shows here first.
    EXPECT_EQ(sizeof(MNLenseFlareObject::ShaderParameters), 496u);
    EXPECT_EQ(sizeof(MNLenseFlareObject::ShaderLayer), 96u);
    EXPECT_EQ(sizeof(MNLenseFlareObject::Streak), 12u);
    auto object = flare();
    object->setRandomSeed(1234);
    const auto streaks = object->streakBuffer();
    // 97 is the sum of the standard counts: 30 + 10 + 2 + 5 + 50.
    ASSERT_EQ(streaks.size(), 97u); // every layer, inactive ones included
    EXPECT_EQ(object->streakBuffer().size(), streaks.size());
    for (std::size_t i = 0; i < streaks.size(); ++i) {
        // Asking again with the same seed has to give exactly the same angle, so the comparison
        // allows no tolerance.
        EXPECT_EQ(object->streakBuffer()[i].angle, streaks[i].angle);
        EXPECT_GE(streaks[i].angle, 0.f);
        // The limit lies just above a full turn, 6.28318..., so an angle of a full turn rounded to
        // float still passes.
        EXPECT_LE(streaks[i].angle, 6.2832f);
    }
    // A size of 200 by 100 puts the centre at half of each side, 100 and 50. halfWidth is half the
    // width, not half the shorter side.
    const auto p = object->shaderParameters(Size(200, 100));
    EXPECT_FLOAT_EQ(p.center[0], 100);
    EXPECT_FLOAT_EQ(p.center[1], 50);
    EXPECT_FLOAT_EQ(p.halfWidth, 100);
    EXPECT_EQ(p.seed, 1234);
    // Each first index is the sum of the counts before it: 30, then 30 + 10 = 40, 40 + 2 = 42 and
    // 42 + 5 = 47.
    const std::int32_t first[5] = {0, 30, 40, 42, 47};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.layers[i].firstStreakIndex, first[i]);
    EXPECT_EQ(p.layers[0].type, 2);
    EXPECT_FLOAT_EQ(p.layers[0].streakRotation, float(-3.141592653589793));
    EXPECT_FLOAT_EQ(p.layers[0].innerColor[0], 1.f);

    // Another seed moves the randomised streaks but not layer 2, whose randomisations are 0,
    // and never the counts. A layer without streaks still gets its first index.
    object->setRandomSeed(98765);
    const auto moved = object->streakBuffer();
    ASSERT_EQ(moved.size(), streaks.size());
    EXPECT_NE(moved[1].angle, streaks[1].angle);
    // Indexes 40 and 41 are the two streaks of layer 2, while index 1 above lies in layer 0.
    EXPECT_EQ(moved[40].angle, streaks[40].angle);
    EXPECT_EQ(moved[41].lengthFactor, streaks[41].lengthFactor);
    object->streakLayers()[2]->setStreakCount(0);
    // 97 - 2 = 95. Layer 3 then starts at 40, where the emptied layer 2 starts too, because a
    // count of 0 does not move the running index on.
    EXPECT_EQ(object->streakBuffer().size(), 95u);
    EXPECT_EQ(object->shaderParameters(Size(10, 10)).layers[3].firstStreakIndex, 40);

    // Seeds at the edges of 32 bits wrap instead of overflowing.
    for (const std::int64_t seed : {std::int64_t(0x7fffffff), std::int64_t(-1), std::int64_t(0x100000000), INT64_MIN}) {
        SCOPED_TRACE(seed);
        // The list takes in the largest positive 32-bit number, -1, and two values whose low 32
        // bits are all zero. Whatever the seed, the buffer has to keep the length given by the
        // counts and repeat its first angle; which angle that is does not matter here.
        object->setRandomSeed(seed);
        const auto buffer = object->streakBuffer();
        EXPECT_EQ(buffer.size(), 95u);
        EXPECT_EQ(object->streakBuffer()[0].angle, buffer[0].angle);
    }
}

TEST_F(LensFlares, FilesWithFewLayersOrHostileCountsLoadAsFiveSaneLayers)
{
    auto object = flare();
    std::vector<std::shared_ptr<Layer>> three(object->streakLayers().begin(), object->streakLayers().begin() + 3);
    // A shorter list is accepted as it stands. The flare then really has three layers, so nothing
    // between here and the step after loading may count on five.
    object->setStreakLayers(three);
    object->streakLayers()[1]->setType(Layer::Ellipse);
    ASSERT_EQ(object->streakLayers().size(), 3u);
    auto copy = std::dynamic_pointer_cast<MNLenseFlareObject>(object->copy());
    auto read = objectstest::roundTrip(copy);
    ASSERT_TRUE(read);
    // Copying, archiving and reading keep the three layers. Only postProcessAfterLoadingFromFile
    // below fills them up to five.
    EXPECT_EQ(read->streakLayers().size(), 3u);
    EXPECT_EQ(read->randomSeed(), object->randomSeed());
    read->postProcessAfterLoadingFromFile();
    ASSERT_EQ(read->streakLayers().size(), 5u);
    // Missing layers are appended and those read are kept, so layer 1 still has the type set
    // before the archive was written.
    EXPECT_EQ(read->streakLayers()[1]->type(), Layer::Ellipse);
    // The new ones get the layer defaults, not the standard table.
    EXPECT_EQ(read->streakLayers()[3]->type(), Layer::Inactive);
    // The standard table would give 5 and 50 for these two layers instead of 10 and 10.
    EXPECT_EQ(read->streakLayers()[3]->streakCount(), 10);
    EXPECT_EQ(read->streakLayers()[4]->streakCount(), 10);

    // Counts beyond the editor's range are cut at the setter and at reading.
    object->streakLayers()[0]->setStreakCount(std::int64_t(1) << 40);
    EXPECT_EQ(object->streakLayers()[0]->streakCount(), Layer::kMaximumStreakCount);
    object->streakLayers()[0]->setStreakCount(-5);
    EXPECT_EQ(object->streakLayers()[0]->streakCount(), 0);
}

// Every colour of the flare's shining layers is one of the canvas's colours, held by the handle.
static void expectColoursInThePaletteOf(const MNLenseFlareObject& flare, const MNObjectsContainer& canvas)
{
    // Counts the layers looked at. Without it a flare whose layers are all inactive would pass
    // without a single check.
    std::size_t shining = 0;
    for (const auto& layer : flare.streakLayers()) {
        if (layer->type() == Layer::Inactive)
            continue;
        ++shining;
        for (const auto& handle : layer->collectAllUsedColorHandles()) {
            EXPECT_EQ(handle->colorsContainer(), canvas.colorsContainer());
            // ASSERT leaves this helper only, so the calling test goes on after a failure here.
            ASSERT_TRUE(handle->color());
            const auto& colours = canvas.colorsContainer()->colors();
            EXPECT_NE(std::find(colours.begin(), colours.end(), handle->color()), colours.end());
        }
    }
    EXPECT_GT(shining, 0u);
}

TEST_F(LensFlares, AReadDocumentKeepsTheFlaresColoursInTheCanvasPalette)
{
    // Reading once moved them into the empty palette the canvas starts with before it reads its
    // own, which was then dropped: the colours panel lost them and a re-save differed.
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto first = document->primaryObjectsContainer();
    // The flare is made for the document's own canvas and not for the fixture's, since only the
    // document's canvas goes into the archive.
    auto made = std::make_shared<MNLenseFlareObject>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(first, std::nullopt);
    first->addObject(made);
    expectColoursInThePaletteOf(*made, *first);
    const auto bytes = MNDocument::archiveDocument(document);
    // Torn down before the ASSERT, which would otherwise leave the test with the document still
    // up.
    document->teardown();
    ASSERT_TRUE(bytes);

    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto again = std::dynamic_pointer_cast<MNDocument>(*read);
    auto readCanvas = again->primaryObjectsContainer();
    // The flare is the only object that was added to the empty canvas, so it is the first one
    // read.
    auto readFlare = std::dynamic_pointer_cast<MNLenseFlareObject>(readCanvas->objects().front());
    ASSERT_TRUE(readFlare);
    expectColoursInThePaletteOf(*readFlare, *readCanvas);
    again->teardown();
}

TEST_F(LensFlares, AfterReadingHandlesLeftInAnotherPaletteJoinTheCanvasPalette)
{
    // Older files hold plain colours, made into handles while the canvas still had its first,
    // empty palette.
    auto object = flare();
    auto stale = MNColorsContainer::create();
    const auto& handle = object->streakLayers()[0]->innerColorHandle();
    // Only this one handle is moved, so the flare's colours are split between two palettes when
    // the step after loading begins.
    handle->setColorsContainer(stale);
    ASSERT_EQ(handle->colorsContainer(), stale);
    undo->removeAllActions();
    // The step that fills up missing layers also brings stray handles back into the palette of the
    // canvas.
    object->postProcessAfterLoadingFromFile();
    expectColoursInThePaletteOf(*object, *canvas);
}

// Every colour of the palette is used by the flare's shining layers and lists exactly their
// handles: nothing left over from layers that went.
static void expectThePaletteHoldsOnlyTheFlaresColours(const MNLenseFlareObject& flare, const MNObjectsContainer& canvas)
{
    // Looks from the palette to the layers, the opposite way to expectColoursInThePaletteOf. An
    // empty palette passes here, so the callers run the other check first. Handles of inactive
    // layers are not gathered, and a colour that lists one of them fails.
    std::vector<std::shared_ptr<MNColorHandle>> shown;
    for (const auto& layer : flare.streakLayers())
        if (layer->type() != Layer::Inactive)
            for (const auto& handle : layer->collectAllUsedColorHandles())
                shown.push_back(handle);
    for (const auto& colour : canvas.colorsContainer()->colors()) {
        const auto listed = colour->colorHandles();
        // An empty list means that the colour stayed in the palette after its last handle had
        // gone.
        EXPECT_FALSE(listed.empty()) << colour->colorHash();
        for (const auto& handle : listed)
            EXPECT_NE(std::find(shown.begin(), shown.end(), handle), shown.end())
                << colour->colorHash() << " lists a handle no layer shows";
    }
}

TEST_F(LensFlares, ReplacedLayersTakeTheirColoursAlongAndUndoBringsThemBack)
{
    auto object = flare();
    // Layers of a preset: made apart from any canvas, with a colour this canvas does not have.
    auto source = std::make_shared<MNLenseFlareObject>();
    source->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    source->streakLayers()[0]->setInnerColorString("0.1;0.2;0.3;1");
    // The dictionary is taken before the source is torn down and used afterwards, so the preset
    // has to stand on its own, without the layers it was made from.
    const auto preset = source->objectPropertiesDictionaryForStylePresets();
    source->teardown();
    ASSERT_TRUE(preset);

    // A copy of the list and not a reference, so it still holds the old layers after the flare has
    // replaced its own. It also keeps them alive, which is why it is cleared before the last
    // checks.
    auto originalLayers = object->streakLayers();
    auto innerHandle = originalLayers[0]->innerColorHandle();
    // Weak, so that watching the colour and the handle does not keep them alive. The strong
    // innerHandle is needed until after the redo and is reset at the end.
    std::weak_ptr<MNColor> white = innerHandle->color();
    std::weak_ptr<MNColorHandle> weakInnerHandle = innerHandle;
    undo->removeAllActions();
    // The grouping joins all that the preset changes into one step, so the single undo below takes
    // everything back.
    undo->beginUndoGrouping();
    object->applyObjectPropertiesDictionaryFromStylePreset(*preset);
    undo->endUndoGrouping();
    const auto& colours = canvas->colorsContainer()->colors();
    EXPECT_EQ(std::find(colours.begin(), colours.end(), white.lock()), colours.end()) << "white went with its layer";
    expectColoursInThePaletteOf(*object, *canvas);
    expectThePaletteHoldsOnlyTheFlaresColours(*object, *canvas);

    ASSERT_TRUE(undo->undo());
    // This compares shared pointers: undo has to bring back the very same layers, not equal
    // copies, or later steps and the handles held here would belong to other objects.
    EXPECT_EQ(object->streakLayers(), originalLayers);
    expectColoursInThePaletteOf(*object, *canvas);
    expectThePaletteHoldsOnlyTheFlaresColours(*object, *canvas);
    // Has to hold before the lines below, since lock() on a freed colour gives null and the second
    // of them calls a method on it.
    ASSERT_FALSE(white.expired());
    EXPECT_EQ(innerHandle->color(), white.lock());
    // Exactly one entry: a handle added again by undo without having been taken out before would
    // be listed twice.
    EXPECT_EQ(white.lock()->colorHandles(), std::vector<std::shared_ptr<MNColorHandle>>{innerHandle});

    ASSERT_TRUE(undo->redo());
    expectColoursInThePaletteOf(*object, *canvas);
    expectThePaletteHoldsOnlyTheFlaresColours(*object, *canvas);
    // The colour was given as "0.1;0.2;0.3;1" and comes back with six decimals for each part.
    EXPECT_EQ(object->streakLayers()[0]->innerColorHandle()->colorString(), "0.100000;0.200000;0.300000;1.000000");

    // Once no step can bring them back, the replaced layers and their colours are freed.
    std::weak_ptr<Layer> firstLayer = originalLayers[0];
    // The test's own strong references go first. One left over would keep a layer or a colour
    // alive and fail the checks below.
    originalLayers.clear();
    innerHandle.reset();
    undo->removeAllActions();
    EXPECT_TRUE(firstLayer.expired());
    EXPECT_TRUE(weakInnerHandle.expired());
    EXPECT_TRUE(white.expired());
}

TEST_F(LensFlares, AFlareNeverPutOnACanvasIsFreedWithItsLayersAndColours)
{
    // Weak pointers to a flare and what hangs below it, gathered while it lives, so that the
    // checks after its end do not hold it themselves.
    struct Held {
        std::weak_ptr<MNLenseFlareObject> flare;
        std::vector<std::weak_ptr<Layer>> layers;
        std::vector<std::weak_ptr<MNColorHandle>> handles;
        std::vector<std::weak_ptr<MNColor>> colours;
    };
    const auto hold = [](const std::shared_ptr<MNLenseFlareObject>& flare) {
        Held held{flare, {}, {}, {}};
        // Each layer is asked in turn because the flare's own collectAllUsedColorHandles leaves
        // out the inactive layers, whose handles must be freed too.
        for (const auto& layer : flare->streakLayers()) {
            held.layers.push_back(layer);
            for (const auto& handle : layer->collectAllUsedColorHandles()) {
                held.handles.push_back(handle);
                held.colours.push_back(handle->color());
            }
        }
        return held;
    };
    const auto expectFreed = [](const Held& held) {
        EXPECT_TRUE(held.flare.expired());
        for (const auto& layer : held.layers)
            EXPECT_TRUE(layer.expired());
        for (const auto& handle : held.handles)
            EXPECT_TRUE(handle.expired());
        for (const auto& colour : held.colours)
            EXPECT_TRUE(colour.expired());
    };

    // Made apart from any canvas (the source of a preset, a copy for the clipboard).
    Held loose;
    {
        // made ends at the closing brace with no teardown, so a cycle of strong pointers between
        // the flare, its layers and their handles would keep them alive and show here.
        auto made = std::make_shared<MNLenseFlareObject>();
        made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        loose = hold(made);
    }
    // Five layers with three handles each. The check also makes sure that the lists are filled, as
    // expectFreed passes over empty ones without looking at anything.
    ASSERT_EQ(loose.handles.size(), 15u);
    expectFreed(loose);

    // Made for this canvas and never added: the canvas knows it by its identifier until it closes.
    Held unused;
    {
        auto made = make<MNLenseFlareObject>(false);
        unused = hold(made);
    }
    // Emptied along with the canvas, so that no recorded step can be what still holds the flare.
    undo->removeAllActions();
    canvas->teardown();
    expectFreed(unused);
}

TEST_F(LensFlares, ADeletedFlaresColoursLeaveThePaletteComeBackWithUndoAndAreFreedAfterwards)
{
    const auto window = std::make_shared<MNObjectsContainerDelegate>();
    canvas->addDelegate(window);
    auto object = flare();
    std::vector<std::weak_ptr<MNColor>> colours;
    std::vector<std::weak_ptr<MNColorHandle>> handles;
    // handles takes in all five layers, while colours takes only those the flare reports as used,
    // the three of its shining layer.
    for (const auto& layer : object->streakLayers())
        for (const auto& handle : layer->collectAllUsedColorHandles())
            handles.push_back(handle);
    for (const auto& handle : object->collectAllUsedColorHandles())
        colours.push_back(handle->color());
    ASSERT_EQ(colours.size(), 3u);
    undo->removeAllActions();
    undo->beginUndoGrouping();
    canvas->deleteObjects({object});
    undo->endUndoGrouping();
    // The flare was the only object on the canvas, so its three colours were the whole palette.
    EXPECT_TRUE(canvas->colorsContainer()->colors().empty());
    ASSERT_TRUE(undo->undo());
    expectColoursInThePaletteOf(*object, *canvas);
    expectThePaletteHoldsOnlyTheFlaresColours(*object, *canvas);
    // The test has to end in the deleted state: after an undo the canvas would hold the flare
    // again and nothing could be freed.
    ASSERT_TRUE(undo->redo());
    EXPECT_TRUE(canvas->colorsContainer()->colors().empty());
    std::weak_ptr<MNLenseFlareObject> weakFlare = object;
    object.reset();
    // Runs what the deletion and the undo steps may have left queued on the main loop, since a
    // queued call could still hold the flare.
    platform::RunLoop::main().runUntilIdle();
    undo->removeAllActions();
    EXPECT_TRUE(weakFlare.expired());
    for (const auto& handle : handles)
        EXPECT_TRUE(handle.expired());
    for (const auto& colour : colours)
        EXPECT_TRUE(colour.expired());
}

TEST_F(LensFlares, TheMaskIsASquareAtTwiceTheSizeForPreviews)
{
    // The square takes the longer side, 100 of 100 by 60. With 0 as the third argument it is
    // doubled to 200, with 1 and 0 it stays at 100, and with 1 and 1 it is 200 again.
    const Size preview = MNLenseFlareObject::squareMaskSizeForBaseSize(Size(100, 60), 1.0, 0, 0);
    EXPECT_EQ(preview, Size(200, 200));
    const Size canvas = MNLenseFlareObject::squareMaskSizeForBaseSize(Size(100, 60), 1.0, 1, 0);
    EXPECT_EQ(canvas, Size(100, 100));
    EXPECT_EQ(MNLenseFlareObject::squareMaskSizeForBaseSize(Size(100, 60), 1.0, 1, 1), Size(200, 200));
    // A scale of 2.0 gives 100 * 2 = 200, so leaving out both last arguments adds no doubling of
    // its own.
    EXPECT_EQ(MNLenseFlareObject::squareMaskSizeForBaseSize(Size(100, 60), 2.0, std::nullopt, std::nullopt), Size(200, 200));
    auto object = flare(Rect(0, 0, 100, 60));
    EXPECT_EQ(object->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(std::nullopt, 1.0,
                                                                                                           nullptr),
              Size(100, 100));
    EXPECT_FALSE(object->supportsPathDescriptor());
}

TEST_F(LensFlares, SwitchingALayerOnShowsItsEditorsAndColours)
{
    auto object = flare();
    const auto& layer = object->streakLayers()[1];
    // An inactive layer shows one row and a shining one 14. Changing the type has to take layer 1
    // from the first number to the second, and undo has to take it back.
    EXPECT_EQ(groupRows(object->customPropertyEditDictionaries(), 1), 1u);
    EXPECT_EQ(groupRows(object->customPropertyEditDictionaries(), 0), 14u);
    undo->removeAllActions();
    undo->beginUndoGrouping();
    layer->setType(Layer::GodRay);
    undo->endUndoGrouping();
    EXPECT_EQ(groupRows(object->customPropertyEditDictionaries(), 1), 14u);
    // Three handles of layer 0 and three of layer 1.
    EXPECT_EQ(object->collectAllUsedColorHandles().size(), 6u);
    // A handle is in a palette only while its layer shines: switching the layer on puts it there,
    // and the undo below takes it out again.
    EXPECT_TRUE(layer->innerColorHandle()->colorsContainer());
    undo->undo();
    EXPECT_EQ(layer->type(), Layer::Inactive);
    EXPECT_EQ(groupRows(object->customPropertyEditDictionaries(), 1), 1u);
    EXPECT_FALSE(layer->innerColorHandle()->colorsContainer());
    objectstest::expectEveryTextIsLocalized(object->customPropertyEditDictionaries(), "MNLenseFlareObject");

    // A colour as text recolours the handle in place.
    const auto handle = layer->innerColorHandle();
    // The layer is inactive again at this point, so the recolouring has to work on a handle that
    // is in no palette.
    layer->setValueForKey(platform::Value(std::string("1;0;0;1")), "innerColorHandle");
    EXPECT_EQ(layer->innerColorHandle(), handle);
    EXPECT_EQ(handle->platformColor(), platform::Color::rgb(1, 0, 0, 1));

    // A copied layer belongs to no flare: no undo, no reports.
    auto loose = std::dynamic_pointer_cast<Layer>(layer->copy());
    EXPECT_FALSE(loose->lenseFlareObject());
    undo->removeAllActions();
    loose->setRadius(0.5);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(LensFlares, OneFlarePerLayerKindThroughTheCompositor)
{
    canvas->setSizeWithoutMovingObjects(Size(520, 140));
    canvas->setBackgroundColor(platform::Color::rgb(0.05, 0.05, 0.15));
    const std::int32_t kinds[4] = {Layer::GodRay, Layer::SplittedGodRay, Layer::Ellipse, Layer::SplittedEllipse};
    for (int i = 0; i < 4; ++i) {
        // Squares of 120 start at 10, 140, 270 and 400, with gaps of 10 between them. The last one
        // ends at 520, the width of the canvas.
        auto object = flare(Rect(10 + 130 * i, 10, 120, 120));
        // One fixed seed for all four keeps the streaks, and with them the brightness checks, the
        // same from run to run.
        object->setRandomSeed(4242);
        const auto& layer = object->streakLayers()[0];
        layer->setType(kinds[i]);
        // The two ray kinds come first in kinds, so i < 2 gives them 12 thinner streaks and the
        // two ellipse kinds 6 thicker ones.
        layer->setStreakCount(i < 2 ? 12 : 6);
        layer->setStreakThickness(i < 2 ? 0.4 : 0.5);
        layer->setStreakAlpha(0.9);
        layer->setGlowAlpha(0.5);
    }
    auto composite = MNCompositor::
        imageFromObjectsContainerWithImageScaleAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            canvas, 1.0, 1.0, true, false, std::nullopt);
    ASSERT_TRUE(composite);
    const platform::Image image = composite->createCGImageRef();
    ASSERT_TRUE(image);
    // Written before the pixels are checked, so there is a picture to look at even when those
    // checks fail.
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-lens-flares.png"), image));
    auto at = [&](double x, double y) {
        // Turns y over: in an image 140 high, y = 128 reads row 140 - 1 - 128 = 11. Rows are
        // stepped by bytesPerRow, as a row may be longer than its pixels of four bytes need.
        const auto* p = image.data() + std::size_t(image.height() - 1 - int(y)) * image.bytesPerRow() + std::size_t(x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Bright light somewhere in each square, the dark background in its far corner.
        int brightest = 0;
        // The offsets run from 20 to 118 inside a square of 120. The largest x read is 10 + 390 +
        // 118 = 518, still within the 520 of the image.
        for (int y = 20; y < 120; y += 2)
            for (int x = 20; x < 120; x += 2)
                brightest = std::max(brightest, at(10 + 130 * i + x, 10 + y)[2]);
        EXPECT_GT(brightest, 220);
        // The point lies 2 in from two edges of the square. The strongest part of the background
        // is 0.15, about 38 of 255, so 80 leaves room for a faint glow.
        EXPECT_LT(at(12 + 130 * i, 128)[2], 80);
    }
}
