// The screen compositor of a canvas layer: plane layers follow the plane reports, and zoom,
// rendering-mode and preference changes rebuild only when they must.

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewBaseCompositorPlaneLayer.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UserDefaults.h"

using namespace documentcanvastest;
using platform::Rect;
using platform::Size;

namespace {

// Drives a canvas view through zooms, edits, rendering modes and preferences, then reads what its
// layer's compositor, plane layers and outline records hold. Object edits reach the compositor
// through the main run loop, so the tests drain it before they look at planes, while rebuilds that
// a zoom starts are awaited with waitForRebuilds. The counter listens to the view's rebuilding
// status and counts only the reports of a start, which lets a test tell one rebuild from two, or
// from none.
struct RebuildCounter {
    int started = 0;
    explicit RebuildCounter(MNDocumentCanvasView& view)
    {
        // The lambda keeps this counter's address, so the counter must stay where it was built,
        // and the observer has to be cleared before the counter goes out of scope. The view
        // outlives it, because the fixture is declared first.
        view.setRebuildingStatusObserver([this](bool rebuilding) { started += rebuilding ? 1 : 0; });
    }
};

} // namespace

TEST(ObjectsContainerLayerCompositor, BuiltForTheScreenAndRebuiltOnceForOnePixelRoundedScale)
{
    CanvasFixture fixture(Size(333, 200));
    fixture.addShape<MNRectObject>(Rect(10, 10, 50, 50));
    auto layer = fixture.layer();
    ASSERT_TRUE(layer && layer->compositor());
    EXPECT_EQ(layer->compositor()->optimizationMode(), 1);
    platform::RunLoop::main().runUntilIdle(); // the shape reaches the compositor
    // Installed after the run loop has drained, so that work caused by adding the shape is not
    // counted with the zoom's.
    RebuildCounter counter(*fixture.view);

    // A width of 333 makes the rounding visible: 333 * 1.5 = 499.5 is floored to 499 whole pixels,
    // so the scale becomes 499 / 333, a little under 1.5.
    ASSERT_TRUE(fixture.view->setZoomFactor(1.5)); // rebuilt in the background
    ASSERT_TRUE(waitForRebuilds(*fixture.view));
    EXPECT_EQ(counter.started, 1);
    EXPECT_DOUBLE_EQ(layer->compositor()->contentsScale(), 499.0 / 333.0);

    // 1.501 rounds to the same 499 / 333: with the only-if-changed flag nothing happens.
    fixture.view->setIsCurrentlyLiveZooming(true);
    // 333 * 1.501 = 499.83 is floored to 499 again. The zoom is accepted as a new value, yet the
    // scale derived from it has not moved.
    ASSERT_TRUE(fixture.view->setZoomFactor(1.501));
    ASSERT_TRUE(waitForRebuilds(*fixture.view));
    EXPECT_EQ(counter.started, 1);
    // Without it the compositor rebuilds again.
    layer->updateForChangedZoomFactor(false);
    ASSERT_TRUE(waitForRebuilds(*fixture.view));
    EXPECT_EQ(counter.started, 2);
    fixture.view->setRebuildingStatusObserver(nullptr);
}

TEST(ObjectsContainerLayerCompositor, SuspendedViewChangesRebuildOnceAtTheLastResume)
{
    CanvasFixture fixture(Size(300, 200));
    fixture.addShape<MNRectObject>(Rect(10, 10, 50, 50));
    RebuildCounter counter(*fixture.view);
    fixture.view->suspendRebuildingCompositorsOnChangesToView();
    fixture.view->suspendRebuildingCompositorsOnChangesToView();
    fixture.view->setZoomFactor(2);
    fixture.view->setZoomFactor(3);
    // Suspensions nest: two were made, so this resume leaves one in force and the zooms to 2 and 3
    // must still have started nothing.
    fixture.view->resumeRebuildingCompositorOnChangesToView();
    ASSERT_TRUE(waitForRebuilds(*fixture.view));
    EXPECT_EQ(counter.started, 0);
    fixture.view->resumeRebuildingCompositorOnChangesToView();
    // Read with no wait in between: the start must be reported, and the scale of the latest zoom
    // set, before the last resume returns. The zoom of 2 never gets a rebuild of its own.
    EXPECT_EQ(counter.started, 1);
    EXPECT_DOUBLE_EQ(fixture.layer()->compositor()->contentsScale(), 3);
    fixture.view->setRebuildingStatusObserver(nullptr);
}

TEST(ObjectsContainerLayerCompositor, PlaneLayersFollowThePlaneReports)
{
    CanvasFixture fixture(Size(300, 200));
    auto first = fixture.addShape<MNRectObject>(Rect(10, 10, 50, 50));
    auto second = fixture.addShape<MNEllipseObject>(Rect(100, 40, 60, 40));
    auto layer = fixture.layer();
    platform::RunLoop::main().runUntilIdle();
    // Kept as a baseline instead of a fixed number; the checks below need only that a move leaves
    // it alone and a removal lowers it.
    const auto shown = layer->planeLayerCount();
    EXPECT_GE(shown, 2u);
    ASSERT_TRUE(layer->rectToBeUsedForHitTestForObject(*second) != Rect());

    compositortest::place(second, Rect(120, 40, 60, 40));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(layer->planeLayerCount(), shown);
    // The plane layer of the moved shape sits at its plane's new rectangle.
    bool found = false;
    for (const auto& child : layer->compositorPlanesContainerLayer()->subLayersSortedByZOrder()) {
        auto planeLayer = std::dynamic_pointer_cast<MNDocumentCanvasViewBaseCompositorPlaneLayer>(child);
        ASSERT_TRUE(planeLayer);
        EXPECT_EQ(planeLayer->frame(), planeLayer->plane()->rect());
        // Comparing each frame with its own plane would also pass if no layer belonged to the
        // moved shape, so one frame has to match the rectangle the hit test uses for it.
        found = found || planeLayer->frame() == layer->rectToBeUsedForHitTestForObject(*second);
    }
    EXPECT_TRUE(found);

    fixture.canvas->removeObjects({second});
    platform::RunLoop::main().runUntilIdle();
    EXPECT_LT(layer->planeLayerCount(), shown);
    EXPECT_EQ(layer->rectToBeUsedForHitTestForObject(*second), Rect());
}

TEST(ObjectsContainerLayerCompositor, OutlineReportsWaitForTheFirstQuestionAndAnswerAsIfFiledAtOnce)
{
    CanvasFixture fixture(Size(300, 200));
    auto kept = fixture.addShape<MNRectObject>(Rect(10, 10, 50, 50));
    auto moved = fixture.addShape<MNEllipseObject>(Rect(100, 40, 60, 40));
    auto removed = fixture.addShape<MNRectObject>(Rect(200, 120, 30, 30));
    auto layer = fixture.layer();
    platform::RunLoop::main().runUntilIdle();
    // Drawn, and nothing has asked for an outline yet: the reports are only kept.
    EXPECT_GE(layer->outlineReportsAwaitingFiling(), 3u);

    // A move, a removal and an addition, all reported before the first question.
    compositortest::place(moved, Rect(120, 40, 60, 40));
    // Draining after each edit makes the move, the removal and the addition reach the layer as
    // separate reports, in this order, instead of as one combined change.
    platform::RunLoop::main().runUntilIdle();
    fixture.canvas->removeObjects({removed});
    platform::RunLoop::main().runUntilIdle();
    auto added = fixture.addShape<MNRectObject>(Rect(40, 120, 20, 20));
    platform::RunLoop::main().runUntilIdle();

    // This first question files the whole backlog, for the other objects too, which is why the
    // count is zero right after it.
    const Rect movedRect = layer->rectToBeUsedForHitTestForObject(*moved);
    EXPECT_EQ(layer->outlineReportsAwaitingFiling(), 0u);
    EXPECT_TRUE(platform::rectContainsRect(movedRect, Rect(120, 40, 60, 40)));
    // The plane may start slightly before the shape, so a range is checked: a left edge between
    // 101 and 121 fits the new place at 120, while a leftover report from the old place would pull
    // it back to about 100.
    EXPECT_LT(movedRect.origin.x, 120.0 + 1);
    EXPECT_GT(movedRect.origin.x, 100.0 + 1) << "the move's report replaced the first one";
    EXPECT_EQ(layer->rectToBeUsedForHitTestForObject(*removed), Rect());
    EXPECT_TRUE(platform::rectContainsRect(layer->rectToBeUsedForHitTestForObject(*added), Rect(40, 120, 20, 20)));
    EXPECT_TRUE(platform::rectContainsRect(layer->rectToBeUsedForHitTestForObject(*kept), Rect(10, 10, 50, 50)));
    // Each plane layer's plane is the one its object is outlined by.
    for (const auto& object : {kept, added}) {
        const auto planes = layer->planesToUseForOutlineForObject(*object);
        ASSERT_TRUE(planes && !planes->empty());
        for (const auto& plane : *planes)
            EXPECT_TRUE(layer->planeLayerForPlaneIdentifier(plane->globalUniqueIdentifier()));
    }

    // Once an outline is cached, reports are filed as they come and drop what they outdate.
    ASSERT_TRUE(layer->outlineOfObject(*moved, 0.5, true, true));
    EXPECT_EQ(layer->cachedOutlineCountForObjectIdentifier(moved->uniqueIdentifier()), 1u);
    compositortest::place(moved, Rect(150, 40, 60, 40));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(layer->outlineReportsAwaitingFiling(), 0u);
    // The drop must come from the report itself, since nothing has asked for an outline since the
    // move.
    EXPECT_EQ(layer->cachedOutlineCountForObjectIdentifier(moved->uniqueIdentifier()), 0u);
    // The expected rectangle is the new frame (150, 40, 60, 40) shrunk by 1 on each side, which
    // leaves room for a flattened ellipse to fall just inside its true curve. A stale outline
    // would end at x = 180 and could not reach 209.
    EXPECT_TRUE(platform::rectContainsRect(layer->outlineOfObject(*moved, 0.5, true, true)->boundsOfPath(),
                                           Rect(151, 41, 58, 38)));
}

TEST(ObjectsContainerLayerCompositor, XRayShowsRepresentedPlanesAndLeavingItRemovesThem)
{
    CanvasFixture fixture(Size(300, 200));
    // A square with a round hole: the two shapes are drawn by their group's combine plane.
    auto group = MNGroupObject::create(fixture.canvas);
    auto square = compositortest::makeShape<MNRectObject>(fixture.canvas, Rect(20, 20, 80, 70), false);
    compositortest::addFilter(square, compositortest::TestColorFillFilter::make(platform::Color::rgb(0.1, 0.1, 0.2)));
    auto hole = compositortest::makeShape<MNEllipseObject>(fixture.canvas, Rect(40, 30, 40, 40), false);
    compositortest::addFilter(hole, compositortest::TestColorFillFilter::make(platform::Color::rgb(1, 1, 1)));
    group->addSubObject(square);
    group->addSubObject(hole);
    hole->setEnclosingGroupObjectCombineMode(1);
    fixture.canvas->addObject(group);
    platform::RunLoop::main().runUntilIdle();
    auto layer = fixture.layer();
    // Gives the baseline a finished compositor, so that the later difference in plane layers comes
    // from the rendering mode alone.
    layer->forceRebuildCompositorSynchronously();
    const auto normal = layer->planeLayerCount();
    ASSERT_GE(normal, 1u);

    fixture.view->setRenderingMode(2);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_GT(layer->planeLayerCount(), normal);
    fixture.view->setRenderingMode(0);
    platform::RunLoop::main().runUntilIdle();
    // Equality, where the check before it only asks for more: a layer left behind for a
    // represented plane would show up here.
    EXPECT_EQ(layer->planeLayerCount(), normal);
}

TEST(ObjectsContainerLayerCompositor, ReduceQualityPreferenceTakesEffectWithoutARebuild)
{
    CanvasFixture fixture(Size(300, 200));
    fixture.addShape<MNRectObject>(Rect(10, 10, 50, 50));
    // Held across the whole loop, so the same compositor has to pick up each value; swapping in a
    // new one would leave this one unchanged.
    auto compositor = fixture.layer()->compositor();
    platform::RunLoop::main().runUntilIdle();
    RebuildCounter counter(*fixture.view);
    auto& defaults = MNPreferenceController::userDefaults();
    // Covers switching in both directions whatever value was stored before: if it was already
    // true, the first pass changes nothing but the next two still do.
    for (const bool value : {true, false, true}) {
        defaults.setBoolForKey(value, MondrelCorePreference_ReduceQualityIfSlow);
        platform::RunLoop::main().runUntilIdle();
        EXPECT_EQ(compositor->reduceQualityDuringUserChanges(), value);
    }
    EXPECT_EQ(counter.started, 0);
    fixture.view->setRebuildingStatusObserver(nullptr);
}
