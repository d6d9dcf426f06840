// Where the layer of a canvas sits for the zoom, the hit test with its tolerances and the
// outline cache.

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewBaseCompositorPlaneLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include <cmath>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

// Builds small canvases and checks the numbers their layer derives: rounded zoom, margins, frames,
// conversions between view and object space, hits and outlines. Each test makes its own fixture,
// so no canvas state passes from one to the next. Hits and outlines are answered from the planes
// the compositor reported, so those tests force a rebuild or drain the run loop before asking.
// Where a test changes the zoom, it also waits for the rebuilds that follow.
TEST(ObjectsContainerLayerGeometry, ZoomAndMarginsFollowThePixelRoundedZoom)
{
    struct Case {
        double canvasWidth;
        bool rulers;
        double zoom;
        // The zoom that makes the canvas a whole number of pixels wide: floor(width * zoom) /
        // width. At 400 wide, the zooms 0.5 and 2 already do, so they come back unchanged.
        double roundedZoom;
        // The margin shrinks with the zoom but does not grow past its full size: 44 * 0.5 = 22
        // with rulers and 16 * 0.5 = 8 without, while zoom 2 still gives 44 and 16.
        int zoomedMargin;
    };
    const Case cases[] = {
        {333, true, 1.5, 499.0 / 333.0, 44}, // floor(499.5) / 333
        {400, true, 0.5, 0.5, 22},
        {400, true, 2, 2, 44},
        {400, false, 0.5, 0.5, 8},
        {400, false, 2, 2, 16},
    };
    for (const auto& c : cases) {
        CanvasFixture fixture(Size(c.canvasWidth, 300), Size(1000, 800), c.rulers);
        ASSERT_TRUE(fixture.view->setZoomFactor(c.zoom));
        auto layer = fixture.layer();
        ASSERT_TRUE(layer);
        EXPECT_DOUBLE_EQ(layer->zoomFactorAdjustedForPixelRounding(), c.roundedZoom) << c.canvasWidth << " at " << c.zoom;
        EXPECT_EQ(layer->innerMarginsToObjectContainerRectIncludingZoom(true), c.zoomedMargin);
        EXPECT_EQ(layer->innerMarginsToObjectContainerRectIncludingZoom(false), c.rulers ? 44 : 16);
        // Lets the rebuild started by the zoom finish before this pass destroys its fixture.
        waitForRebuilds(*fixture.view);
    }
}

TEST(ObjectsContainerLayerGeometry, OriginsAreRoundedAndTheActiveCanvasIsDrawnOnTop)
{
    CanvasFixture fixture(Size(200, 100));
    fixture.canvas->setOriginOnCanvas(Point(10.5, -10.5));
    auto second = MNObjectsContainer::create();
    second->setSize(Size(200, 100));
    fixture.document->addObjectsContainerAndFindFreeSpaceForObjectContainer(second, true);
    auto layer = fixture.layer();
    ASSERT_TRUE(layer);
    // Halves are rounded away from zero: 10.5 gives 11 and -10.5 gives -11. Flooring would give 10
    // for x, and rounding up would give -10 for y.
    EXPECT_EQ(layer->requiredRectOnCanvasZoomed(false, false, false).origin, Point(11, -11));
    // The zoomed rectangle with margins: floor(11 - 44), floor(-11 - 44); size floor(200 + 88).
    EXPECT_EQ(layer->requiredRectOnCanvasZoomed(true, true, false), Rect(-33, -55, 288, 188));

    // The added canvas became the active one.
    auto secondLayer = fixture.view->objectsContainerLayerForObjectsContainer(second);
    ASSERT_TRUE(secondLayer);
    EXPECT_EQ(secondLayer->zOrder(), 1);
    EXPECT_EQ(layer->zOrder(), 0);
    fixture.view->setActiveObjectsContainer(fixture.canvas);
    // Both layers are checked, because the one that stops being active has to go back to 0;
    // otherwise the two would tie at 1.
    EXPECT_EQ(layer->zOrder(), 1);
    EXPECT_EQ(secondLayer->zOrder(), 0);
}

TEST(ObjectsContainerLayerGeometry, BadCanvasSizesAndZoomsNeverBreakTheLayout)
{
    // These sizes break the plain rounding formula at zoom 0.1: a width of 0 would give 0 / 0, and
    // a width of 1 would give floor(0.1) / 1 = 0.
    for (const Size size : {Size(0, 0), Size(-50, 120), Size(1, 1)}) {
        CanvasFixture fixture(size);
        auto layer = fixture.layer();
        ASSERT_TRUE(layer);
        // The refusal has to be reported through the result, and the view must still accept the
        // valid zoom that follows.
        EXPECT_FALSE(fixture.view->setZoomFactor(std::nan("")));
        EXPECT_TRUE(fixture.view->setZoomFactor(0.1));
        fixture.view->forceSynchronousRelayout();
        const auto frame = layer->frame();
        EXPECT_TRUE(std::isfinite(frame.origin.x) && std::isfinite(frame.size.width)) << size.width;
        EXPECT_GE(frame.size.width, 0);
        // A zoom of 0 could not be divided by when converting back to object space. The comparison
        // also fails for a value that is not a number.
        EXPECT_GT(layer->zoomFactorAdjustedForPixelRounding(), 0);
        waitForRebuilds(*fixture.view);
    }
}

TEST(ObjectsContainerLayerGeometry, ViewAndObjectSpaceConvertBothWays)
{
    CanvasFixture fixture(Size(500, 500), Size(400, 300));
    fixture.view->setZoomFactor(2);
    fixture.view->forceSynchronousRelayout();
    // The zoom keeps the middle of the view steady; this test reads the start of the canvas.
    fixture.view->setScrollOffsetAndScrollableSize(Point(0, 0), fixture.view->scrollableSize());
    waitForRebuilds(*fixture.view);
    auto layer = fixture.layer();
    for (const Point p : {Point(0, 0), Point(100, 250), Point(499, 3)}) {
        const auto inView = layer->convertObjectSpacePointToView(p);
        const auto back = layer->convertViewPointToObjectContainerSpace(inView);
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    // Two object points one unit apart are two view points apart at zoom 2.
    const auto a = layer->convertObjectSpacePointToView(Point(10, 10));
    const auto b = layer->convertObjectSpacePointToView(Point(11, 10));
    EXPECT_DOUBLE_EQ(b.x - a.x, 2);
    // In object units the width is (400 - 44) / 2 = 178 and the height (300 - 44) / 2 = 128. The
    // margin on screen is not part of the result, which therefore starts at 0 and not at -22.
    const auto visible = layer->visibleRectInObjectSpace();
    // Scrolled to the start, the view shows the zoomed margin (44 points, 22 units) and then
    // 400 x 300 points of the canvas minus that margin.
    EXPECT_EQ(visible, Rect(0, 0, 178, 128));
}

namespace {

// A triangle of (100, 100, 100, 100) without rounded corners: its left edge runs from (100, 100)
// to (150, 200).
struct TriangleScene {
    CanvasFixture fixture{Size(400, 400)};
    std::shared_ptr<MNTriangleObject> triangle;

    TriangleScene()
    {
        triangle = fixture.addShape<MNTriangleObject>(Rect(100, 100, 100, 100), platform::Color::rgb(0.8, 0.2, 0.2), 1);
        // With the three roundings at 0 the edges are straight up to the corners, so the distances
        // used by the hit tests can be worked out exactly.
        triangle->setTopRounding(0);
        triangle->setLeftRounding(0);
        triangle->setRightRounding(0);
        // Comes after the roundings so that the planes describe the final triangle before the
        // first hit test reads them.
        fixture.layer()->forceRebuildCompositorSynchronously();
    }
    // Sets the zoom on every call, so a case does not depend on the one before it. A selected
    // triangle is also passed in the border list, which lets points near its frame count as hits,
    // not only points near its outline.
    bool hits(Point p, double zoom, bool selected)
    {
        fixture.view->setZoomFactor(zoom);
        waitForRebuilds(*fixture.view);
        const MNBaseObjectList border = selected ? MNBaseObjectList{triangle} : MNBaseObjectList{};
        const auto found = fixture.layer()->orderedObjectsAtObjectSpacePoint(p, false, border);
        return std::find(found.begin(), found.end(), triangle) != found.end();
    }
};

} // namespace

TEST(ObjectsContainerLayerHitTest, TolerancesBorderBandAndPlaneRectangle)
{
    TriangleScene scene;
    // The table's tolerances rest on this value: 8 view points are 8 / 2 = 4 object units at zoom
    // 2 and 8 / 4 = 2 at zoom 4, so a point 3 units away hits at the first and misses at the
    // second.
    ASSERT_EQ(scene.triangle->hitTestOffsetForPath(), 8);
    const auto planeRect = scene.fixture.layer()->rectToBeUsedForHitTestForObject(*scene.triangle);
    ASSERT_FALSE(planeRect == Rect());

    // 3 units outside the middle of the left edge.
    const double root5 = std::sqrt(5.0);
    // The edge runs along (1, 2), so its outward unit normal is (-2, 1) / root5. Three times that,
    // added to the middle (125, 150), gives this point.
    const Point outsideEdge(125 - 6 / root5, 150 + 3 / root5);
    // The same outside the right edge, which the outline's close element draws.
    const Point outsideClosingEdge(175 + 6 / root5, 150 + 3 / root5);
    // Within the selection marker's border band (the marker is the triangle's frame), far from the outline.
    const Point nearMarkerTop(105, 197);
    // Together with the point before it this mirrors the marker's top at y = 200, 3 units to
    // either side. Both are equally near the border, so only the plane rectangle can tell them
    // apart.
    const Point aboveMarkerTop(105, 203);
    // These checks make the table's misses meaningful: the first three points pass the rectangle
    // test, so a miss there comes from the tolerance or the missing selection.
    ASSERT_TRUE(platform::rectContainsPoint(planeRect, outsideEdge));
    ASSERT_TRUE(platform::rectContainsPoint(planeRect, outsideClosingEdge));
    ASSERT_TRUE(platform::rectContainsPoint(planeRect, nearMarkerTop));
    ASSERT_FALSE(platform::rectContainsPoint(planeRect, aboveMarkerTop));

    struct Case {
        const char* what;
        Point point;
        double zoom;
        bool selected;
        bool hit;
    };
    const Case cases[] = {
        {"inside", Point(150, 150), 1, false, true},
        {"3 outside, tolerance 4", outsideEdge, 2, false, true},
        {"3 outside, tolerance 2", outsideEdge, 4, false, false},
        {"3 outside the closing edge, tolerance 4", outsideClosingEdge, 2, false, true},
        {"3 outside the closing edge, tolerance 2", outsideClosingEdge, 4, false, false},
        {"border band, selected", nearMarkerTop, 4, true, true},
        {"border band, not selected", nearMarkerTop, 4, false, false},
        {"band but outside the planes", aboveMarkerTop, 4, true, false},
        {"not a number", Point(std::nan(""), 150), 1, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene.hits(c.point, c.zoom, c.selected), c.hit) << c.what;
}

TEST(ObjectsContainerLayerOutline, CachedPerFlatnessAndDroppedByAPlaneReport)
{
    CanvasFixture fixture(Size(300, 300));
    auto rect = fixture.addShape<MNRectObject>(Rect(20, 20, 100, 60));
    auto layer = fixture.layer();
    layer->forceRebuildCompositorSynchronously();
    auto fine = layer->outlineOfObject(*rect, 0.5, true, true);
    auto coarse = layer->outlineOfObject(*rect, 2.0, true, true);
    ASSERT_TRUE(fine && coarse);
    // Each flatness has its own entry, so asking for 2.0 does not replace the outline kept for
    // 0.5.
    EXPECT_EQ(layer->cachedOutlineCountForObjectIdentifier(rect->uniqueIdentifier()), 2u);
    // A cached outline comes back as a copy: changing it leaves the cache whole.
    fine->flattenWithFlatness(50);
    EXPECT_EQ(layer->outlineOfObject(*rect, 0.5, true, true)->boundsOfPath(), Rect(20, 20, 100, 60));

    compositortest::place(rect, Rect(30, 20, 100, 60));
    platform::RunLoop::main().runUntilIdle(); // the change reaches the compositor, which reports the plane
    // One report drops the entries of both flatnesses, as both describe the old place.
    EXPECT_EQ(layer->cachedOutlineCountForObjectIdentifier(rect->uniqueIdentifier()), 0u);
    EXPECT_EQ(layer->outlineOfObject(*rect, 0.5, true, true)->boundsOfPath(), Rect(30, 20, 100, 60));
}

TEST(ObjectsContainerLayerOutline, MoreThanAHundredPlanesGiveTheirRectangle)
{
    CanvasFixture fixture(Size(300, 300));
    auto rect = fixture.addShape<MNRectObject>(Rect(20, 20, 100, 60));
    auto layer = fixture.layer();
    layer->forceRebuildCompositorSynchronously();
    // Hands planes straight to the layer's callback, as if the compositor had reported them, and
    // returns them because the same planes are needed to report their removal.
    auto tracked = [&](int count) {
        std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> planes;
        for (int i = 0; i < count; ++i) {
            auto plane = MNCompositorObjectRepresentationBasePlane::create<MNCompositorObjectRepresentationBasePlane>(
                nullptr, "p" + std::to_string(i), nullptr);
            // The planes stand side by side from x = 200, one unit each, so 100 of them fill
            // exactly (200, 200, 100, 1).
            plane->setRect(Rect(200 + i, 200, 1, 1));
            // Naming the shape here is what makes a plane count towards its outline.
            plane->setShouldBeUsedInOutlineForObjectIdentifiers(std::set<std::string>{rect->uniqueIdentifier()});
            layer->compositorDidAddPlane(*layer->compositor(), plane);
            planes.push_back(plane);
        }
        return planes;
    };
    // With the shape's own plane these are 101.
    const auto ownRect = layer->rectToBeUsedForHitTestForObject(*rect);
    const auto extra = tracked(100);
    ASSERT_EQ(layer->planesToUseForOutlineForObject(*rect)->size(), 101u);
    const auto outline = layer->outlineOfObject(*rect, 0.5, true, false);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->boundsOfPath(), platform::rectUnion(ownRect, Rect(200, 200, 100, 1)));
    // Planes of a class no layer shows still count for outlines but get no layer.
    EXPECT_FALSE(layer->planeLayerForPlaneIdentifier(extra.front()->globalUniqueIdentifier()));
    // Leaves the shape with its own plane alone, which shows that removal also works for planes
    // that never had a layer.
    for (const auto& plane : extra)
        layer->compositorDidRemovePlane(*layer->compositor(), plane);
    EXPECT_EQ(layer->planesToUseForOutlineForObject(*rect)->size(), 1u);
}
