// Handles of selected objects: which handles show, their layers' sizes in view pixels at every
// zoom, where their layers live, what answers the hit test, the shared shapes and colours, and
// the handle selection.

#include "HandleTestSupport.h"
#include "TwoCanvasDocument.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLabel.h"

#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

using namespace handletest;
using platform::Point;
using platform::Rect;
using platform::Size;
using Handle = MNDocumentCanvasViewHandle;

namespace {

// A handle that was not found gives a null layer, which lets lookups be nested without a check in
// between.
std::shared_ptr<MNDocumentCanvasViewHandleLayer> layerOf(const std::shared_ptr<Handle>& handle)
{
    return handle ? MNDocumentCanvasView::layerOfHandle(*handle) : nullptr;
}

// Compares red, green and blue after conversion to one common colour space and ignores alpha. The
// tolerance absorbs what the conversion rounds.
bool near(const platform::Color& a, double r, double g, double b)
{
    const auto c = a.toGenericRGB();
    return std::fabs(c.components[0] - r) < 1e-4 && std::fabs(c.components[1] - g) < 1e-4 &&
           std::fabs(c.components[2] - b) < 1e-4;
}

} // namespace

TEST(Handles, ASelectedRectangleShowsNineHandlesOfFixedPixelSizeAtEveryZoom)
{
    HandleScene scene;
    auto& v = scene.view();
    for (double zoom : {0.5, 1.0, 2.0, 4.0}) {
        ASSERT_TRUE(v.setZoomFactor(zoom));
        v.setSelectedObjects({scene.shape});
        v.updateHandles();
        // Nine is made up of four corners, four sides and the rotate handle. Even at zoom 0.5 the
        // shape's 100-unit sides are 50 pixels long, enough for the side handles to show.
        ASSERT_EQ(v.currentHandles().size(), 9u) << zoom;
        for (const auto& handle : v.currentHandles()) {
            const auto layer = layerOf(handle);
            ASSERT_TRUE(layer) << handle->identifier();
            EXPECT_EQ(layer->superLayer(), scene.fixture.layer()->handleContainerLayer())
                << handle->identifier();
            const Size base = Handle::baseSizeForType(handle->type());
            EXPECT_EQ(layer->pixelSize(), base) << handle->identifier() << " at " << zoom;
            // The frame is in canvas units and shrinks as the zoom grows: a 14-pixel handle is 14
            // units wide at zoom 1 and 3.5 at zoom 4. Its centre has to stay on the handle's
            // position all the while.
            const Rect f = layer->frame();
            EXPECT_NEAR(f.origin.x + f.size.width / 2, handle->position().x, 1e-9);
            EXPECT_NEAR(f.origin.y + f.size.height / 2, handle->position().y, 1e-9);
            EXPECT_EQ(layer->zOrder(), 50.0) << "priority 0.5";
        }
        EXPECT_EQ(v.findHandleForIdentifierForObject("ObjectRect_TopRight", scene.shape)->type(),
                  Handle::TypeCorner);
        EXPECT_EQ(v.findHandleForIdentifierForObject("ObjectRectSide_Top", scene.shape)->type(),
                  Handle::TypeSide);
        EXPECT_EQ(v.findHandleForIdentifierForObject("Rotate", scene.shape)->type(), Handle::TypeRotate);
    }

    // The base sizes of every kind, in view pixels.
    const std::pair<std::int32_t, Size> kinds[] = {
        {0, {14, 14}},  {1, {14, 14}},  {2, {10, 10}},  {3, {14, 14}},  {4, {14, 14}},
        {5, {8, 8}},    {6, {26, 20}},  {7, {24, 20}},  {8, {20, 20}},  {9, {20, 20}},
        {10, {48, 48}}, {11, {48, 48}}, {12, {48, 48}}, {99, {14, 14}},
    };
    // Type 99 lies outside the run from 0 to 12 and gets 14 x 14, so an unknown type falls back to
    // a usable size instead of an empty one.
    for (const auto& [type, size] : kinds)
        EXPECT_EQ(Handle::baseSizeForType(type), size) << type;
}

TEST(Handles, SideHandlesShowOnlyOnSidesOfFortyViewPixels)
{
    // What counts is the length on screen: 30 units are 30 pixels at zoom 1, too short for side
    // handles, and 60 pixels at zoom 2.
    HandleScene scene(Rect(50, 50, 30, 30));
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    EXPECT_EQ(v.currentHandles().size(), 5u) << "30 pixels: corners and rotate only";
    ASSERT_TRUE(v.setZoomFactor(2));
    v.updateHandles();
    EXPECT_EQ(v.currentHandles().size(), 9u) << "60 pixels";
    ASSERT_TRUE(v.setZoomFactor(1));
    v.updateHandles();
    EXPECT_EQ(v.currentHandles().size(), 5u);
    // The handle list alone would not show layers left behind in the container, so the sublayers
    // are counted as well: four corners and the rotate handle.
    EXPECT_EQ(scene.fixture.layer()->handleContainerLayer()->subLayerCount(), 5u)
        << "the side layers went with their handles";
}

TEST(Handles, ScaledAndZoomedRingsKeepTheirPixelSizeAndLineWidth)
{
    HandleScene scene;
    // The side handle has a scaling of 2, which doubles its base size of 10 x 10 pixels to 20 x
    // 20. The corner keeps the default scaling of 1 and so its 14 x 14.
    scene.shape->ownHandles = std::vector<ExtraHandle>{
        {"side", Point(200, 200), Handle::TypeSide, true, true, 2},
        {"corner", Point(300, 200), Handle::TypeCorner},
    };
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    for (double zoom : {0.5, 1.0, 4.0}) {
        ASSERT_TRUE(v.setZoomFactor(zoom));
        v.updateHandles();
        EXPECT_EQ(layerOf(scene.handle("side"))->pixelSize(), Size(20, 20)) << zoom;
        EXPECT_EQ(layerOf(scene.handle("corner"))->pixelSize(), Size(14, 14)) << zoom;
    }
    // At zoom 4 the corner ring is stroked 2 pixels wide on a circle inset by 2.
    RecordingContext context;
    const auto corner = layerOf(scene.handle("corner"));
    // The layer is drawn straight into the recording context with its whole frame as the visible
    // area. The loop above ended at zoom 4, and that is the zoom the checks below rely on.
    corner->drawInContextWithVisibleRectInBounds(&context, Rect({0, 0}, corner->frame().size));
    ASSERT_EQ(context.fills.size(), 1u);
    const auto& ring = context.fills.front().path;
    EXPECT_EQ(ring->pathMode(), MNPathDescriptor::kPathModeStroke);
    // The shape is kept at the detail factor and drawn scaled back to pixels.
    constexpr double k = MNDocumentCanvasViewHandleLayer::kShapeDetailFactor;
    EXPECT_EQ(ring->strokeLineWidth(), static_cast<float>(2 * k));
    const Rect bounds = ring->pathRef()->boundingBox();
    // Insetting the 14-pixel layer by 2 on each side leaves a circle 10 pixels wide that starts at
    // 2. Both numbers are multiplied by k because the path is kept at that detail.
    EXPECT_NEAR(bounds.size.width, 10 * k, 1e-9);
    EXPECT_NEAR(bounds.origin.x, 2 * k, 1e-9);
    // At zoom 4 one pixel is a quarter of a canvas unit, and dividing by k undoes the enlargement
    // of the stored path.
    EXPECT_NEAR(context.fills.front().transform.a, 0.25 / k, 1e-12) << "one pixel is k drawing units";
}

TEST(Handles, OnlyTheSwatchOfAColourHandleAnswersAndItsAreaGrowsByFourPixels)
{
    struct Case
    {
        std::int32_t type;
        double zoom;
        double dx; // view pixels from the handle's centre along x
        bool hits;
    };
    // The swatch circle spans pixels 1 to 11 of the 48-pixel layer: its centre lies 18 pixels
    // left of the handle's centre.
    const Case cases[] = {
        {Handle::TypeColorSwatch, 1, -18, true},  {Handle::TypeColorSwatch, 1, -26, true},
        {Handle::TypeColorSwatch, 1, -29, false}, {Handle::TypeColorSwatch, 1, 10, false},
        {Handle::TypeColorSwatch, 2, -26, true},  {Handle::TypeColorSwatchWithTick, 1, 10, false},
        {Handle::TypeFillMarker, 1, 10, true},    {Handle::TypeFillMarker, 1, -26, false},
    };
    for (const Case& c : cases) {
        HandleScene scene;
        scene.shape->ownHandles = std::vector<ExtraHandle>{{"swatch", Point(250, 250), c.type}};
        auto& v = scene.view();
        ASSERT_TRUE(v.setZoomFactor(c.zoom));
        // The zoom has changed since the scene was built, so the layout is brought up to date
        // before the handle's centre is converted to a view point.
        scene.settle();
        v.setSelectedObjects({scene.shape});
        const Point centre = scene.toView(Point(250, 250));
        // The offset is added after the conversion, in view pixels, which is why -26 has to hit at
        // zoom 2 just as at zoom 1. The fill marker answers the other way round from the swatches
        // at 10 and -26, since its area is not shifted to the left.
        const auto found = v.findHandleAtViewPoint(Point(centre.x + c.dx, centre.y));
        EXPECT_EQ(found != nullptr, c.hits) << c.type << " zoom " << c.zoom << " dx " << c.dx;
    }
}

TEST(Handles, ARepeatedIdentifierIsOneHandleWithOneLayer)
{
    HandleScene scene;
    // Both entries share one identifier and one object and so end up as the same handle. The
    // shape's answer lists that handle twice, and the view has to reduce this to one entry and one
    // layer.
    scene.shape->ownHandles =
        std::vector<ExtraHandle>{{"twice", Point(200, 200)}, {"twice", Point(210, 200)}};
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    ASSERT_EQ(v.currentHandles().size(), 1u);
    EXPECT_EQ(scene.fixture.layer()->handleContainerLayer()->subLayerCount(), 1u);
    EXPECT_EQ(v.currentHandles().front()->position(), Point(210, 200))
        << "laid out twice, the last one stays";
    v.updateHandles();
    EXPECT_EQ(v.currentHandles().size(), 1u);
}

TEST(Handles, LightAndDarkRecolourWithoutRebuildingTheSharedShapes)
{
    HandleScene scene;
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    const auto first = layerOf(scene.handle("ObjectRect_TopRight"));
    const auto second = layerOf(scene.handle("ObjectRect_BottomLeft"));
    const auto helper = MNAppearanceHelper::sharedAppearanceHelper();
    // Returns the single fill by value, so its path stays alive and the pointer comparisons below
    // cannot be fooled by reused memory. A function with a return value cannot use a stopping
    // assertion, hence the empty fill for the case that nothing was drawn.
    auto draw = [](const std::shared_ptr<MNDocumentCanvasViewHandleLayer>& layer) {
        RecordingContext context;
        layer->drawInContextWithVisibleRectInBounds(&context, Rect({0, 0}, layer->frame().size));
        EXPECT_EQ(context.fills.size(), 1u);
        return context.fills.empty() ? RecordingContext::Fill{} : context.fills.front();
    };
    // Writing the preference does not recolour by itself here; the shared helper is told to read
    // it again. The helper and the stored preference are shared by all tests in the process, so
    // the key is removed and the helper updated once more at the end.
    auto setTint = [&](std::int32_t tint) {
        platform::UserDefaults::standard().setIntegerForKey(tint,
                                                            MNAppearanceHelper_UserDefaults_GeneralTintKey);
        helper->updateAppearanceFromPrefs(false);
    };

    setTint(MNAppearanceHelper::kGeneralTintLight);
    const auto light = draw(first);
    EXPECT_TRUE(near(light.color, 0.3, 0.5, 0.7));
    // The paths are compared as pointers: two corner layers must use the very same path object,
    // and not merely two equal ones.
    EXPECT_EQ(draw(second).path, light.path) << "corners of one size share one ring";
    setTint(MNAppearanceHelper::kGeneralTintDark);
    const auto dark = draw(first);
    EXPECT_TRUE(near(dark.color, 0.7, 0.9, 1.0));
    EXPECT_EQ(dark.path, light.path) << "a new appearance only recolours";
    v.setSelectedHandles({scene.handle("ObjectRect_TopRight")});
    EXPECT_TRUE(near(draw(first).color, 1, 1, 1)) << "selected, dark";
    platform::UserDefaults::standard().removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
    helper->updateAppearanceFromPrefs(false);
}

TEST(Handles, ColourSwatchesDrawTheCheckerboardTheColourAndAThickerRingWhenSelected)
{
    HandleScene scene;
    scene.shape->ownHandles = std::vector<ExtraHandle>{{"swatch", Point(250, 250), Handle::TypeColorSwatch}};
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    const auto handle = scene.handle("swatch");
    // The colour travels in the handle's user data as a dictionary with the key "platformColor".
    // The handle is changed directly and drawn at once, with no updateHandles in between.
    platform::ValueDictionary user;
    user["platformColor"] = platform::Value(platform::Color::rgb(0, 0.5, 0, 1));
    handle->setUserData(platform::Value(user));
    ASSERT_TRUE(MNDocumentCanvasViewHandleLayer::checkerboardImageDescriptor()) << "the bundled image";
    for (bool selected : {false, true}) {
        // The flag is set on the handle itself and not through the view's handle selection, so
        // only the drawing is tested here.
        handle->setIsSelected(selected);
        RecordingContext context;
        const auto layer = layerOf(handle);
        layer->drawInContextWithVisibleRectInBounds(&context, Rect({0, 0}, layer->frame().size));
        EXPECT_EQ(context.images, 1);
        // The order of the fills matters for the indexes below: 0 is the stem, 1 the colour, and 2
        // and 3 the rings. The ring at index 2 is 3 pixels wide, or 4 when selected, times the
        // detail factor.
        ASSERT_EQ(context.fills.size(), 4u) << "stem, colour, two rings";
        EXPECT_TRUE(near(context.fills[1].color, 0, 0.5, 0));
        EXPECT_EQ(
            context.fills[2].path->strokeLineWidth(),
            static_cast<float>((selected ? 4 : 3) * MNDocumentCanvasViewHandleLayer::kShapeDetailFactor));
    }
    handle->setUserData(platform::Value());
    RecordingContext context;
    layerOf(handle)->drawInContextWithVisibleRectInBounds(&context,
                                                          Rect({0, 0}, layerOf(handle)->frame().size));
    // Without a colour the fill at index 1 is missing and the other three remain, so the rings
    // move down by one index.
    EXPECT_EQ(context.fills.size(), 3u) << "no colour: the checkerboard inside the rings";

    // An object that is no colour but answers "platformColor" (a label): the colour is read out
    // of the answer while the answer still lives.
    handle->setUserData(platform::Value(MNLabel::create("Sky", platform::Color::rgb(0.2, 0.4, 0.8, 1))));
    RecordingContext labelled;
    layerOf(handle)->drawInContextWithVisibleRectInBounds(&labelled, Rect({0, 0}, layerOf(handle)->frame().size));
    ASSERT_EQ(labelled.fills.size(), 4u);
    EXPECT_TRUE(near(labelled.fills[1].color, 0.2, 0.4, 0.8));
}

TEST(Handles, DeselectingRemovesHandlesLayersAndTheHandleSelection)
{
    HandleScene scene;
    scene.shape->ownHandles = std::vector<ExtraHandle>{{"a", Point(200, 200)}, {"b", Point(250, 200)}};
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    // The test keeps its own references to both handles, so their state can still be asked for
    // after the view has let go of them.
    const auto a = scene.handle("a");
    const auto b = scene.handle("b");
    v.setSelectedHandles({a, b});
    // Two handles were selected in one call and the shape hears of it once: the notice is for a
    // change of the list, not for each handle.
    EXPECT_EQ(scene.shape->selectionNotices, 1);
    v.setSelectedHandles({a, b});
    EXPECT_EQ(scene.shape->selectionNotices, 1) << "the same list again is no change";
    v.removeSelectedHandle(a);
    EXPECT_FALSE(a->isSelected());
    // The previous list is the one from before the removal, so it still contains a.
    EXPECT_EQ(v.previouslySelectedHandles(), (MNDocumentCanvasView::HandleList{a, b}));
    EXPECT_EQ(scene.shape->selectionNotices, 2);

    v.setSelectedObjects({});
    EXPECT_TRUE(v.currentHandles().empty());
    EXPECT_TRUE(v.selectedHandles().empty());
    EXPECT_FALSE(a->layer());
    EXPECT_EQ(scene.fixture.layer()->handleContainerLayer()->subLayerCount(), 0u);
    EXPECT_EQ(scene.shape->selectionNotices, 3) << "b left the selection";
}

TEST(Handles, AHandleAtAPositionThatIsNotANumberNeitherShowsNorHits)
{
    HandleScene scene;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    scene.shape->ownHandles =
        std::vector<ExtraHandle>{{"broken", Point(nan, 200)}, {"fine", Point(250, 200)}};
    auto& v = scene.view();
    // The pointer is put inside the view first. Handles can also be hidden because the cursor is
    // outside, and that would make the check on the broken handle pass for the wrong reason.
    v.mouseEnteredAtPoint(Point(10, 10), nullptr);
    v.setSelectedObjects({scene.shape});
    // The handle stays in the list and only its layer is hidden. Listing it before the good handle
    // also shows that it does not stop the hit test from reaching the next one.
    ASSERT_EQ(v.currentHandles().size(), 2u);
    EXPECT_TRUE(layerOf(scene.handle("broken"))->hidden());
    EXPECT_FALSE(layerOf(scene.handle("fine"))->hidden());
    EXPECT_EQ(v.findHandleAtViewPoint(scene.toView(Point(250, 200))), scene.handle("fine"));
    RecordingContext context;
    // The layer is asked to draw although it is hidden, with a fixed rectangle, so the check does
    // not depend on a frame worked out from a position that is not a number.
    layerOf(scene.handle("broken"))->drawInContextWithVisibleRectInBounds(&context, Rect(0, 0, 14, 14));
    EXPECT_TRUE(context.fills.empty());
}

TEST(Handles, OutsideTheViewOnlyProvidersThatAskForItKeepTheirHandles)
{
    for (bool even : {false, true}) {
        HandleScene scene;
        scene.shape->evenIfCursorIsNotInCanvasView = even;
        auto& v = scene.view();
        v.mouseEnteredAtPoint(Point(10, 10), nullptr);
        v.setSelectedObjects({scene.shape});
        EXPECT_FALSE(layerOf(scene.handle("ObjectRect_TopLeft"))->hidden());
        v.mouseExited();
        // The same layer was visible just before, so the change comes from the pointer leaving: it
        // is hidden when even is false and stays visible when even is true.
        EXPECT_EQ(layerOf(scene.handle("ObjectRect_TopLeft"))->hidden(), !even) << even;
    }
}

TEST(Handles, AControlPointDrawsItsConnectionLineToTheAnchorUnderItsSquare)
{
    struct Case
    {
        double zoom;
        float rotation;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{1, 90}}) {
        HandleScene scene;
        scene.shape->ownHandles =
            std::vector<ExtraHandle>{{"3-controlPoint1", Point(250, 250), Handle::TypeControlPoint}};
        auto& v = scene.view();
        ASSERT_TRUE(v.setZoomFactor(c.zoom));
        v.setSelectedObjects({scene.shape});
        const auto handle = scene.handle("3-controlPoint1");
        handle->setShowRelatedPositionConnection(true);
        // The anchor lies 30 units to the right of the handle at (250, 250). From the centre (4,
        // 4) the line ends at (34, 4) for zoom 1 and at (64, 4) for zoom 2. With the layer turned
        // by 90 degrees the same distance runs along the layer's y axis, to (4, 34).
        handle->setRelatedPosition(Point(280, 250));
        handle->setRotation(c.rotation);
        // The connection, the anchor and the rotation were changed after the handles had been
        // made, so the layer is brought up to date by hand before it is read.
        handle->handleLayerForCanvas(v);
        const auto layer = MNDocumentCanvasView::layerOfHandle(*handle);
        // The line reaches far outside the layer of 8 x 8 pixels and would be cut off if drawing
        // were limited to the bounds.
        EXPECT_TRUE(layer->drawsContentBeyondBoundsOfLayer());
        RecordingContext context;
        layer->drawInContextWithVisibleRectInBounds(&context, Rect({0, 0}, layer->frame().size));
        ASSERT_EQ(context.lines.size(), 1u);
        ASSERT_EQ(context.fills.size(), 1u) << "the square";
        const auto [from, to] = context.lines.front();
        EXPECT_EQ(from, Point(4, 4)) << "the centre of the 8-pixel square";
        // 30 canvas points to the right, in pixels; the layer's turn is undone for the line.
        const Point expected = c.rotation == 0 ? Point(4 + 30 * c.zoom, 4) : Point(4, 4 + 30 * c.zoom);
        EXPECT_NEAR(to.x, expected.x, 1e-9) << c.zoom << " " << c.rotation;
        EXPECT_NEAR(to.y, expected.y, 1e-9) << c.zoom << " " << c.rotation;
    }
}

namespace {
// Counts from the moment it is added to the view, so the tests compare differences between
// readings.
struct CountingDelegate : MNDocumentCanvasViewDelegate
{
    int updates = 0;
    void canvasDidUpdateHandles(MNDocumentCanvasView&) override { ++updates; }
};
} // namespace

TEST(Handles, DelegatesHearOfRebuildsThatLeaveOrChangeHandles)
{
    HandleScene scene;
    auto& v = scene.view();
    auto delegate = std::make_shared<CountingDelegate>();
    v.addDelegate(delegate);
    v.updateHandles();
    EXPECT_EQ(delegate->updates, 0) << "none before, none after";
    v.setSelectedObjects({scene.shape});
    const int afterSelecting = delegate->updates;
    // Selecting may update the handles more than once, so only a lower bound is checked. The
    // explicit updateHandles call below must add exactly one.
    EXPECT_GE(afterSelecting, 1);
    v.updateHandles();
    EXPECT_EQ(delegate->updates, afterSelecting + 1) << "handles shown";
    v.setSelectedObjects({});
    EXPECT_GE(delegate->updates, afterSelecting + 2) << "the handles went";
    const int afterDeselecting = delegate->updates;
    v.updateHandles();
    // Nothing was shown before this update and nothing is shown after it, so it is not reported.
    // The update that took the last handles away was.
    EXPECT_EQ(delegate->updates, afterDeselecting);
    v.removeDelegate(delegate);
}

namespace {

// What a handle shows: where its layer is, in which container, how it is stacked and shown.
struct HandleLook {
    std::string identifier;
    // This pointer and container serve only to compare identities and to sort; nothing is read
    // through them.
    const void* provider;
    Point position;
    Rect frame;
    const void* container;
    double zOrder;
    bool hidden;
    // Compares every member exactly, so a frame that differs by a rounding error already counts as
    // a different look.
    bool operator==(const HandleLook&) const = default;
};

std::vector<HandleLook> looksOf(const MNDocumentCanvasView& view)
{
    std::vector<HandleLook> looks;
    for (const auto& handle : view.currentHandles()) {
        const auto layer = layerOf(handle);
        // A handle without a layer gets values of its own, an empty frame, no container, -1 and
        // hidden, so that it can be compared too and stands out against one that is shown.
        looks.push_back({handle->identifier(), handle->object().get(), handle->position(),
                         layer ? layer->frame() : Rect(), layer ? layer->superLayer().get() : nullptr,
                         layer ? layer->zOrder() : -1, layer ? layer->hidden() : true});
    }
    // The view may list its handles in another order after they have been made again. Sorting by
    // owner and identifier puts the same handle at the same index in both lists.
    std::sort(looks.begin(), looks.end(), [](const HandleLook& a, const HandleLook& b) {
        return std::tie(a.provider, a.identifier) < std::tie(b.provider, b.identifier);
    });
    return looks;
}

} // namespace

TEST(Handles, AfterEveryDragStepTheHandlesOfShapesOnTwoCanvasesEqualFreshlyMadeOnes)
{
    auto document = documentcanvastest::twoCanvasDocument();
    document->setUndoManager(std::make_shared<platform::UndoManager>());
    auto first = document->primaryObjectsContainer();
    auto second = document->objectsContainers().at(1);
    // The view is set up by hand because HandleScene has only one canvas, while this test needs
    // the layers of two.
    auto view = MNDocumentCanvasView::create(Size(1400, 900));
    view->setIsInWindow(true);
    view->setDocument(document);
    view->forceSynchronousRelayout();
    ASSERT_TRUE(documentcanvastest::waitForRebuilds(*view));
    platform::RunLoop::main().runUntilIdle();
    const auto firstLayer = view->objectsContainerLayerForObjectsContainer(first);
    const auto secondLayer = view->objectsContainerLayerForObjectsContainer(second);
    ASSERT_TRUE(firstLayer && secondLayer);

    // Two shapes on the first canvas are dragged; each canvas keeps its own handles apart.
    const MNBaseObjectList dragged{first->objects().at(0), first->objects().at(1)};
    view->setSelectedObjects(dragged);
    view->mouseEnteredAtPoint(Point(1, 1), nullptr);
    const Point press = firstLayer->convertObjectSpacePointToView(Point(100, 70));
    view->mouseDownAtPoint(press, 0, 1, nullptr);
    // Each step is an offset from the press point, not from the step before. Neighbouring steps
    // differ in both x and y, and fractions, negative values and a near return to the start are
    // among them.
    const Point steps[] = {{7, 3}, {19.5, -4.25}, {-12, 30}, {0.5, 0.5}, {60, 11}};
    std::vector<HandleLook> before = looksOf(*view);
    for (const Point step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + " " + std::to_string(step.y));
        view->mouseDraggedToPoint(Point(press.x + step.x, press.y + step.y), 0, 1, nullptr);
        platform::RunLoop::main().runUntilIdle();
        const auto duringDrag = looksOf(*view);
        ASSERT_EQ(duringDrag.size(), 18u) << "nine handles of each dragged shape";
        ASSERT_EQ(before.size(), duringDrag.size());
        // Comparing by index relies on the sorted order and on the equal sizes asserted above. It
        // makes sure that each step really moved the handles, as otherwise stale handles could
        // match remade ones without proving anything.
        for (std::size_t i = 0; i < duringDrag.size(); ++i)
            EXPECT_NE(before[i].position, duringDrag[i].position) << "the step moved " << duringDrag[i].identifier;
        before = duringDrag;
        for (const auto& look : duringDrag)
            EXPECT_EQ(look.container, firstLayer->handleContainerLayer().get()) << look.identifier;
        // The same handles made again from nothing.
        view->setSelectedObjects({});
        // The selection is emptied and set again while the button is still down. Handles left over
        // from before would hide a fault in updating them, so the list has to be empty first; the
        // next step then continues the same drag.
        ASSERT_TRUE(view->currentHandles().empty());
        view->setSelectedObjects(dragged);
        view->updateHandles();
        // The looks taken during the drag have to match those of handles made from nothing, down
        // to frame, container, stacking order and visibility.
        EXPECT_EQ(duringDrag, looksOf(*view));
    }
    view->mouseUpAtPoint(press, 0, 1, nullptr, false);
    platform::RunLoop::main().runUntilIdle();

    // One shape of each canvas: every handle goes to its own canvas's container.
    const auto onSecond = second->objects().at(0);
    view->setSelectedObjects({first->objects().at(2), onSecond});
    view->updateHandles();
    std::size_t secondCount = 0;
    for (const auto& handle : view->currentHandles()) {
        // The expected container follows from the object a handle belongs to, so a handle placed
        // in the other canvas's container is caught by name.
        const auto owner = handle->object().get() == onSecond.get() ? secondLayer : firstLayer;
        EXPECT_EQ(layerOf(handle)->superLayer(), owner->handleContainerLayer()) << handle->identifier();
        secondCount += owner == secondLayer;
    }
    // Guards the loop above, which would also pass if the second canvas's shape had no handles at
    // all.
    EXPECT_GT(secondCount, 0u) << "the second canvas's shape shows handles";
}
