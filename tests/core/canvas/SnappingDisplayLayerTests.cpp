/*
 * Checks what the layer for snapping feedback draws and when it asks for a redraw. The geometry
 * tests give the layer a list, call its draw method with a recording context and compare the
 * recorded shapes with positions worked out by hand, so they judge coordinates and not pixels. One
 * test watches the view's pending redisplay instead, and the last one compares the presented bytes
 * of two views on one document. Zoom, extra transform and geometry have to be set before the draw
 * call, because the recorded positions depend on all three.
 */
#include "AcceleratedViewTestSupport.h"
#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDistanceSnappingDisplayGeometry.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNPointSnappingDisplayGeometry.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using documentcanvastest::CanvasFixture;
using platform::Point;
using platform::Size;

// Records every fill, path stroke and line stroke in the space of the context's start transform.
class SnappingRecordingContext : public MNBaseDrawingContext
{
public:
    // A round marker is judged by this box alone: the size gives its diameter, and the origin plus
    // half the size gives its centre.
    struct Fill {
        platform::Rect boundsInView;
    };
    struct Stroke {
        std::vector<platform::PathElement> elements;
        // Kept exactly as the layer passed it. Only points go through the transform, so a width
        // under a scaling transform would still be the unscaled one.
        double width;
    };
    struct Line {
        Point from, to;
        double width;
    };
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    std::vector<Line> lines;

    explicit SnappingRecordingContext(double scale) { setSizeAndContentsScale(100, 100, scale); }

    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(const std::shared_ptr<MNPathDescriptor>& path,
                                                                             const platform::Color&, double,
                                                                             std::int32_t) override
    {
        // The box is mapped at once, with the transform in force during the call. The layer puts
        // the transform back before it returns, so mapping afterwards would give path coordinates
        // instead.
        fills.push_back({platform::rectApplyTransform(path->boundsOfPath(), transform())});
    }
    void strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double width, const platform::Color&, double, std::int32_t) override
    {
        std::vector<platform::PathElement> elements;
        // Iterates by value, so the layer's own path is not altered by the mapping. Mapping
        // points[0] is enough for Move and Line elements, which carry a single point.
        for (auto e : path->pathRef()->elements()) {
            e.points[0] = platform::pointApplyTransform(e.points[0], transform());
            elements.push_back(e);
        }
        strokes.push_back({elements, width});
    }
    void strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        Point from, Point to, double width, const platform::Color&, double, std::int32_t) override
    {
        lines.push_back({platform::pointApplyTransform(from, transform()), platform::pointApplyTransform(to, transform()), width});
    }
};

// The canvas layer hands out its feedback layer under a more general type, so it is cast here. The
// result is null if the layer is of another class, which the first test asserts against before
// using it.
std::shared_ptr<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer> snappingLayerOf(const CanvasFixture& fixture)
{
    return std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
        fixture.layer()->snappingDisplayGeometryDrawLayer());
}

// The identifier is the same for every line made here, so two results differ in nothing but their
// points. The redisplay test relies on that when it compares an equal list with a changed one.
std::shared_ptr<MNLineSnappingDisplayGeometry> makeLine(Point start, Point end)
{
    auto line = MNLineSnappingDisplayGeometry::create("line");
    line->setStartPoint(start);
    line->setEndPoint(end);
    return line;
}

} // namespace

TEST(SnappingDisplayLayer, PointMarkersAreRoundedCirclesAtEveryZoom)
{
    struct Case {
        double zoom;
        Point expectedCentre;
    };
    // At zoom 1 the point (10.5, 20.5) falls halfway between whole coordinates and goes up to (11,
    // 21). At zoom 2 it lands on (21, 41), which is whole already and must stay put.
    for (const Case& c : {Case{1, {11, 21}}, Case{2, {21, 41}}}) {
        CanvasFixture fixture(Size(1000, 500));
        ASSERT_TRUE(fixture.view->setZoomFactor(c.zoom));
        auto layer = snappingLayerOf(fixture);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->zOrder(), 450);
        layer->setSnappingGeometryToDisplay(MNSnappingDisplayGeometryList{MNPointSnappingDisplayGeometry::create("p", {10.5, 20.5})});

        SnappingRecordingContext context(1);
        layer->drawInContextWithVisibleRectInBounds(&context, {});
        ASSERT_EQ(context.fills.size(), 1u) << c.zoom;
        // The size is the same at both zooms, so zooming moves a marker but never enlarges it. For
        // the centre x of 11 the box starts at 8.5, hence the 2.5 added below.
        EXPECT_EQ(context.fills[0].boundsInView.size, Size(5, 5)) << c.zoom;
        EXPECT_DOUBLE_EQ(context.fills[0].boundsInView.origin.x + 2.5, c.expectedCentre.x) << c.zoom;
        EXPECT_DOUBLE_EQ(context.fills[0].boundsInView.origin.y + 2.5, c.expectedCentre.y) << c.zoom;
        // The layer has to undo its own transform; otherwise anything drawn later into the same
        // context would be displaced.
        EXPECT_TRUE(context.transform().isIdentity());
        EXPECT_TRUE(documentcanvastest::waitForRebuilds(*fixture.view));
    }
}

TEST(SnappingDisplayLayer, DistanceMarkersStopShortAndCarryCrossBars)
{
    CanvasFixture fixture(Size(1000, 500));
    auto layer = snappingLayerOf(fixture);
    auto distance = MNDistanceSnappingDisplayGeometry::create("d");
    distance->setStartPoint({0, 0});
    distance->setEndPoint({100, 0});
    // Start and end are left unset and coincide, which is the case where dividing by the length to
    // get a direction is impossible.
    auto zeroLength = MNDistanceSnappingDisplayGeometry::create("z");
    layer->setSnappingGeometryToDisplay(MNSnappingDisplayGeometryList{distance, zeroLength});

    SnappingRecordingContext context(1);
    layer->drawInContextWithVisibleRectInBounds(&context, {});
    ASSERT_EQ(context.strokes.size(), 1u); // the zero-length distance has no direction
    EXPECT_EQ(context.strokes[0].width, 4);
    const std::vector<std::pair<platform::PathElementType, Point>> expected = {
        {platform::PathElementType::Move, {3.5, -0.5}},  {platform::PathElementType::Line, {95.5, -0.5}},
        {platform::PathElementType::Move, {3.5, -0.5}},  {platform::PathElementType::Line, {3.5, -0.5}},
        {platform::PathElementType::Move, {95.5, -0.5}}, {platform::PathElementType::Line, {95.5, -0.5}},
    };
    // The bars of a horizontal distance use (uy, ux) = (0, 1): they run along y, 16 points long.
    const std::vector<Point> expectedBars = {{3.5, -8.5}, {3.5, 7.5}, {95.5, -8.5}, {95.5, 7.5}};
    const auto& elements = context.strokes[0].elements;
    ASSERT_EQ(elements.size(), 6u);
    // The main line runs from 3.5 to 95.5, not from 0 to 100. That is 4 left free at each end,
    // giving 4 and 96, then a shift of -0.5 on both axes, which also explains the y of -0.5.
    EXPECT_EQ(elements[0].points[0], expected[0].second);
    EXPECT_EQ(elements[1].points[0], expected[1].second);
    // Elements 2 to 5 are the two cross bars, the one at the start first. An even i opens a bar
    // with a Move and an odd i closes it with a Line. Each bar reaches 8 to either side of y =
    // -0.5, so from -8.5 to 7.5.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(elements[2 + i].type, i % 2 ? platform::PathElementType::Line : platform::PathElementType::Move);
        EXPECT_EQ(elements[2 + i].points[0], expectedBars[i]) << i;
    }
}

TEST(SnappingDisplayLayer, LinesSitOnWholeDevicePixels)
{
    struct Case {
        double contentsScale;
        Point start, end;
        Point expectedStart, expectedEnd;
        double expectedWidth;
    };
    // The width is one device pixel, 1 / contentsScale, and the line shifts sideways by half of it
    // so that its edges meet pixel borders. At scale 2, y = 10 becomes 10 - 0.25 = 9.75 and the
    // stroke covers 9.5 to 10, exactly one device row. A vertical line shifts the other way, from
    // x = 10 to 10.25, and covers 10 to 10.5.
    const Case cases[] = {
        {1, {0, 10}, {50, 10}, {0, 9.5}, {50, 9.5}, 1},
        {2, {0, 10}, {50, 10}, {0, 9.75}, {50, 9.75}, 0.5},
        {2, {10, 0}, {10, 50}, {10.25, 0}, {10.25, 50}, 0.5},
        {1, {7, 7}, {7, 7}, {7, 7}, {7, 7}, 1}, // zero length: drawn unshifted
    };
    for (const Case& c : cases) {
        CanvasFixture fixture(Size(1000, 500));
        auto layer = snappingLayerOf(fixture);
        layer->setSnappingGeometryToDisplay(MNSnappingDisplayGeometryList{makeLine(c.start, c.end)});
        SnappingRecordingContext context(c.contentsScale);
        layer->drawInContextWithVisibleRectInBounds(&context, {});
        ASSERT_EQ(context.lines.size(), 1u);
        EXPECT_EQ(context.lines[0].from, c.expectedStart);
        EXPECT_EQ(context.lines[0].to, c.expectedEnd);
        EXPECT_EQ(context.lines[0].width, c.expectedWidth);
    }
}

TEST(SnappingDisplayLayer, EqualGeometryAsksForOneRedisplay)
{
    auto view = canvastest::RecordingView::make(Size(200, 100));
    auto layer = std::make_shared<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>();
    layer->initWithViewAndObjectsContainerLayer(view, nullptr);
    view->rootLayer()->addSubLayer(layer);
    // Setting up the view and adding the layer can leave a redisplay pending. Draining it first
    // means that the checks below see only requests made by setting geometry.
    platform::RunLoop::main().runUntilIdle();
    ASSERT_FALSE(view->isRedisplayPending());

    layer->setSnappingGeometryToDisplay(std::nullopt);
    EXPECT_FALSE(view->isRedisplayPending()) << "none after none";
    layer->setSnappingGeometryToDisplay(MNSnappingDisplayGeometryList{makeLine({0, 0}, {10, 0})});
    EXPECT_TRUE(view->isRedisplayPending());
    // Serves the request just made. Without this the flag would still be set and the check after
    // the equal list could not tell an old request from a new one.
    platform::RunLoop::main().runUntilIdle();
    // A fresh but equal list, as every drag step makes one.
    layer->setSnappingGeometryToDisplay(MNSnappingDisplayGeometryList{makeLine({0, 0}, {10, 0})});
    EXPECT_FALSE(view->isRedisplayPending());
    // A single coordinate differs, 11 instead of 10, and that must already count as a change.
    layer->setSnappingGeometryToDisplay(MNSnappingDisplayGeometryList{makeLine({0, 0}, {11, 0})});
    EXPECT_TRUE(view->isRedisplayPending());
    layer->teardown();
    view->teardown();
}

TEST(SnappingDisplayLayer, TheViewRoutesGeometryToTheCanvasAndFocusOffsetMovesMarkers)
{
    CanvasFixture fixture(Size(1000, 500));
    auto layer = snappingLayerOf(fixture);
    fixture.view->displaySnappingGeometryInObjectsContainer(MNSnappingDisplayGeometryList{makeLine({0, 0}, {10, 0})}, fixture.canvas);
    ASSERT_TRUE(layer->snappingGeometryToDisplay().has_value());
    EXPECT_EQ(layer->snappingGeometryToDisplay()->size(), 1u);
    // A canvas the view does not show is ignored.
    fixture.view->displaySnappingGeometryInObjectsContainer(MNSnappingDisplayGeometryList{}, nullptr);

    // This translation applies before the zoom: the point (1, 1) moves to (31, 41) and zoom 2
    // makes that (62, 82). In the opposite order the marker would end up at (32, 42).
    layer->setAdditionalTransformForSnappingGeometry(platform::transformMakeTranslation(30, 40));
    ASSERT_TRUE(fixture.view->setZoomFactor(2));
    layer->setSnappingGeometryToDisplay(MNSnappingDisplayGeometryList{MNPointSnappingDisplayGeometry::create("p", {1, 1})});
    SnappingRecordingContext context(1);
    layer->drawInContextWithVisibleRectInBounds(&context, {});
    ASSERT_EQ(context.fills.size(), 1u);
    EXPECT_DOUBLE_EQ(context.fills[0].boundsInView.origin.x + 2.5, 62);
    EXPECT_DOUBLE_EQ(context.fills[0].boundsInView.origin.y + 2.5, 82);

    // Feedback is removed with an empty optional, not with an empty list, and the layer then
    // reports that it holds none.
    fixture.view->displaySnappingGeometryInObjectsContainer(std::nullopt, fixture.canvas);
    EXPECT_FALSE(layer->snappingGeometryToDisplay().has_value());
    EXPECT_TRUE(documentcanvastest::waitForRebuilds(*fixture.view));
}

// Feedback that changes at every drag step redraws only around the old and the new feedback,
// and leaves the pixels a whole frame of the same state draws.
TEST(SnappingDisplayFrames, ChangingTheFeedbackRedrawsOnlyAroundIt)
{
    CanvasFixture shown(Size(500, 400), Size(800, 600), false);
    compositortest::makeShape<MNRectObject>(shown.canvas, platform::Rect(60, 60, 120, 90));
    // A second view on the same document, so both show the same canvas and accept the same
    // geometry. It is redrawn whole at every step and supplies the bytes that the partial frames
    // must match.
    auto reference = MNDocumentCanvasView::create(Size(800, 600));
    reference->setIsInWindow(true);
    reference->setDocument(shown.document);
    reference->forceSynchronousRelayout();
    ASSERT_TRUE(documentcanvastest::waitForRebuilds(*shown.view));
    ASSERT_TRUE(documentcanvastest::waitForRebuilds(*reference));
    platform::RunLoop::main().runUntilIdle();
    // Starts the steps from a complete frame, so any later difference comes from a change of
    // feedback.
    shown.view->forceSynchronousRedisplay();

    // The feedback touches the rectangle: this line follows its bottom edge, y = 60 + 90 = 150,
    // and the distance starts at its right edge, x = 60 + 120 = 180. Clearing old feedback
    // therefore has to restore pixels of the shape too.
    auto line = MNLineSnappingDisplayGeometry::create("line");
    line->setStartPoint({60, 150});
    line->setEndPoint({400, 150});
    auto distance = MNDistanceSnappingDisplayGeometry::create("d");
    distance->setStartPoint({180, 100});
    distance->setEndPoint({260, 100});
    // The steps replace all feedback, add to feedback that stays, and finally remove everything,
    // so both the old and the new areas have to be redrawn.
    const std::optional<MNSnappingDisplayGeometryList> steps[] = {
        MNSnappingDisplayGeometryList{MNPointSnappingDisplayGeometry::create("p", {60.5, 150.5}), line},
        MNSnappingDisplayGeometryList{distance},
        MNSnappingDisplayGeometryList{line, distance},
        std::nullopt,
    };
    // Copies the whole texture of the last presented frame, row by row including any padding, so
    // the result stays valid when further frames are drawn.
    auto bytes = [](MNAcceleratedContextView& view) {
        const auto& texture = *view.innerMTKView()->metalView()->lastPresentedDrawable()->texture();
        return std::vector<std::uint8_t>(texture.bytes(), texture.bytes() + texture.bytesPerRow() * texture.height());
    };
    int partial = 0;
    for (const auto& step : steps) {
        const auto frames = shown.view->framesDrawnCount();
        shown.view->displaySnappingGeometryInObjectsContainer(step, shown.canvas);
        reference->displaySnappingGeometryInObjectsContainer(step, shown.canvas);
        platform::RunLoop::main().runUntilIdle();
        // Proves that a new frame was presented; otherwise the comparison below would look at the
        // frame of the previous step.
        ASSERT_GT(shown.view->framesDrawnCount(), frames);
        partial += shown.view->lastFrameWasPartial() ? 1 : 0;
        reference->forceSynchronousRedisplay();
        EXPECT_TRUE(bytes(*shown.view) == bytes(*reference)) << (step ? step->size() : 0);
    }
    EXPECT_GE(partial, 3) << "only the first frame after the full one is drawn whole";
    // This view was created outside the fixture, so the test tears it down itself.
    reference->teardown();
}
