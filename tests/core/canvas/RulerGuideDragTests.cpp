// Guides dragged out of the rulers, moved and dropped off the canvas through the canvas
// view's own press, drag and release calls, with whole-unit snapping and one undo step each.

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNAcceleratedContextViewTextLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerGuideLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"

#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// One millimetre in canvas points: 72 points and 25.4 millimetres to the inch, so about 2.8346.
// Dividing a position by it gives millimetres back.
constexpr double kMillimetre = 72 / 25.4;

// A canvas with its own undo manager and short calls for a mouse gesture. The observer's lambda
// keeps a raw pointer to the scene, so a scene must stay where it was built and must not be
// copied.
struct GuideScene {
    CanvasFixture f;
    int groupsOpened = 0;
    platform::ObserverToken opened;

    // The undo manager is set before the run loop pass, so work still pending from the setup is
    // done before a test presses anything.
    explicit GuideScene(Size canvasSize = Size(400, 300)) : f(canvasSize)
    {
        f.document->setUndoManager(std::make_shared<platform::UndoManager>());
        opened = platform::NotificationCenter::defaultCenter().addObserver(
            platform::UndoManager::kDidOpenGroupNotification, nullptr, [this](const platform::Notification&) { ++groupsOpened; });
        platform::RunLoop::main().runUntilIdle();
    }
    // Without this the notification centre would go on calling a lambda whose scene is gone, for
    // instance when the next case in a loop opens a group.
    ~GuideScene() { opened.remove(); }

    // The layer's frame is in the canvas layer's own coordinates, not in canvas points, so it
    // takes a different conversion from view() below. The rulers are pressed through this one.
    Point centreOf(const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& layer) const
    {
        const auto r = layer->frame();
        return f.layer()->convertSelfPointToView({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }
    // Takes canvas points, the units guide positions are in, so tests can name the place where a
    // guide should end up.
    Point view(Point canvasPoint) const { return f.layer()->convertObjectSpacePointToView(canvasPoint); }
    void press(Point p, std::uint64_t modifiers = 0) { f.view->mouseDownAtPoint(p, modifiers, 1, nullptr); }
    void drag(Point p, std::uint64_t modifiers = 0) { f.view->mouseDraggedToPoint(p, modifiers, 1, nullptr); }
    void release(Point p, std::uint64_t modifiers = 0)
    {
        f.view->mouseUpAtPoint(p, modifiers, 1, nullptr, false);
        // The run loop pass ends: the event's undo group closes.
        platform::RunLoop::main().runUntilIdle();
    }
    const std::vector<std::shared_ptr<MNObjectsContainerRulerGuide>>& guides() const { return f.canvas->rulerGuides(); }
};

} // namespace

// The press lands on the ruler and the drags create the guide, so it is on the canvas before the
// release. Its x of 100.375 snaps to 100 without modifiers and stays 100.375 with shift.
TEST(RulerGuideDrag, OutOfTheLeftRulerMakesAnUprightLineOnWholeUnitsUnlessShiftIsHeld)
{
    struct Case {
        std::uint64_t modifiers;
        // 100.375 is 100 and three eighths, which a float holds exactly, so the literal loses
        // nothing when widened to double.
        double expected;
    } cases[] = {{0, 100}, {MNDocumentCanvasView::kShiftKeyMask, 100.375f}};
    for (const auto& c : cases) {
        // Each case gets a new scene, so the guide count and the undo stack start empty.
        GuideScene scene;
        const auto left = scene.f.layer()->leftVerticalRulerLayer();
        ASSERT_TRUE(left);
        scene.press(scene.centreOf(left), c.modifiers);
        scene.drag(scene.view({60, 150}), c.modifiers);
        // The second drag must move the guide already made. If each drag added one, the count
        // below would be 2.
        scene.drag(scene.view({100.375, 150}), c.modifiers);
        ASSERT_EQ(scene.guides().size(), 1u);
        const auto guide = scene.guides()[0];
        // The flag is true for an upright line: it goes with a position measured along x.
        EXPECT_TRUE(guide->isHorizontal());
        EXPECT_NEAR(guide->position(), c.expected, 1e-4);
        // The shared pointer is kept over the release so the same layer can be asked again
        // afterwards. The label is there during the move and gone once it ends.
        const auto layer = scene.f.layer()->rulerGuideLayerForRulerGuide(guide);
        ASSERT_TRUE(layer && layer->isCurrentlyMoving() && layer->topLabelLayer());
        scene.release(scene.view({100.375, 150}), c.modifiers);
        EXPECT_FALSE(layer->isCurrentlyMoving());
        EXPECT_FALSE(layer->topLabelLayer());
        ASSERT_EQ(scene.guides().size(), 1u);
        // One undo step takes the new guide away again.
        EXPECT_TRUE(scene.f.document->undoManager()->undo());
        EXPECT_TRUE(scene.guides().empty());
    }
}

// The guide position runs up from the bottom while the labels count down from the top, so a guide
// at 90 mm on a 100 mm canvas reads 10.
TEST(RulerGuideDrag, TenMillimetresBelowTheTopOfAHundredMillimetreCanvasReadsTen)
{
    GuideScene scene(Size(100 * kMillimetre, 100 * kMillimetre));
    scene.f.document->setMeasurementUnit(3);
    // The relayout comes before the ruler layer is fetched and its frame read for the press.
    scene.f.view->forceSynchronousRelayout();
    const auto top = scene.f.layer()->topHorizontalRulerLayer();
    const double h = scene.f.canvas->size().height;
    scene.press(scene.centreOf(top));
    // 100 - 10.3 is 89.7 mm, which snaps to 90. Snapping follows the measurement unit, not canvas
    // points: the nearest whole point, 254, would give about 89.6 mm and fail the check below.
    scene.drag(scene.view({50, h - 10.3 * kMillimetre}));
    ASSERT_EQ(scene.guides().size(), 1u);
    const auto guide = scene.guides()[0];
    EXPECT_FALSE(guide->isHorizontal());
    EXPECT_NEAR(guide->position() / kMillimetre, 90, 1e-4);
    const auto layer = scene.f.layer()->rulerGuideLayerForRulerGuide(guide);
    ASSERT_TRUE(layer && layer->topLabelLayer() && layer->bottomLabelLayer());
    EXPECT_EQ(layer->topLabelLayer()->string(), u"10");
    EXPECT_EQ(layer->bottomLabelLayer()->string(), u"10");
    // Dragged past the canvas the labels go blank.
    scene.drag(scene.view({50, h + 40}));
    EXPECT_EQ(layer->topLabelLayer()->string(), u"");
    scene.release(scene.view({50, h + 40}));
    EXPECT_TRUE(scene.guides().empty()) << "released outside the canvas";
}

// The guide is added directly, then dragged from 120 to 200 and on to the ruler. Undo has to bring
// it back at 120, so the move and the removal must share one group.
TEST(RulerGuideDrag, DroppingAGuideBackOnTheRulerRemovesItAndUndoPutsItBack)
{
    GuideScene scene;
    auto guide = MNObjectsContainerRulerGuide::create(120, true);
    scene.f.canvas->addRulerGuide(guide);
    // The pass closes the undo group that adding the guide may have opened. Only then is the stack
    // cleared, so the last check counts nothing but the drag.
    platform::RunLoop::main().runUntilIdle();
    scene.f.document->undoManager()->removeAllActions();
    const auto layer = scene.f.layer()->rulerGuideLayerForRulerGuide(guide);
    ASSERT_TRUE(layer);
    const auto grab = scene.view({120, 150});
    // The press only grabs the guide if hit testing finds its layer at this point, so that is
    // checked first.
    EXPECT_EQ(scene.f.view->findLayerForPointInView(grab), layer);
    scene.press(grab);
    scene.drag(scene.view({200.2, 150}));
    // 200.2 snaps to 200, so a guide that was already there snaps just like a new one.
    EXPECT_EQ(guide->position(), 200);
    scene.drag(scene.centreOf(scene.f.layer()->leftVerticalRulerLayer()));
    scene.release(scene.centreOf(scene.f.layer()->leftVerticalRulerLayer()));
    EXPECT_TRUE(scene.guides().empty());
    EXPECT_TRUE(scene.f.layer()->rulerGuideLayers().empty());
    ASSERT_TRUE(scene.f.document->undoManager()->undo());
    ASSERT_EQ(scene.guides().size(), 1u);
    EXPECT_EQ(scene.guides()[0]->position(), 120);
    EXPECT_FALSE(scene.f.document->undoManager()->canUndo()) << "the whole move was one step";
}

// The press opens an undo group before it is known whether a drag follows. A release without one
// must close it and leave no step to undo.
TEST(RulerGuideDrag, AClickOnARulerOpensAndClosesAnEmptyGroupOnly)
{
    GuideScene scene;
    // The setup may have opened groups of its own, so the press is measured against this count and
    // not against 0.
    const int before = scene.groupsOpened;
    const auto top = scene.centreOf(scene.f.layer()->topHorizontalRulerLayer());
    scene.press(top);
    EXPECT_GE(scene.f.document->undoManager()->groupingLevel(), 1);
    EXPECT_GT(scene.groupsOpened, before);
    scene.release(top);
    EXPECT_EQ(scene.f.document->undoManager()->groupingLevel(), 0);
    EXPECT_TRUE(scene.guides().empty());
    EXPECT_FALSE(scene.f.document->undoManager()->canUndo());
    EXPECT_TRUE(scene.f.view->modifiersHelpStack().empty());
}

// The same gesture as a normal drag out of the left ruler, but here the press must not even open
// an undo group.
TEST(RulerGuideDrag, WithGuidesHiddenNothingHappens)
{
    GuideScene scene;
    scene.f.canvas->setShowRulerGuides(false);
    // Hiding the guides may itself be undoable, so it is flushed and cleared before canUndo is
    // used to judge the drag.
    platform::RunLoop::main().runUntilIdle();
    scene.f.document->undoManager()->removeAllActions();
    const auto left = scene.centreOf(scene.f.layer()->leftVerticalRulerLayer());
    scene.press(left);
    EXPECT_EQ(scene.f.document->undoManager()->groupingLevel(), 0);
    scene.drag(scene.view({100, 100}));
    scene.release(scene.view({100, 100}));
    EXPECT_TRUE(scene.guides().empty());
    EXPECT_FALSE(scene.f.document->undoManager()->canUndo());
    EXPECT_TRUE(scene.f.view->selectedObjects().empty());
}

// Positions of 1e9 and -1e12 go through conversion, snapping and label layout in the middle of a
// drag. The release is outside the canvas, so the guide goes.
TEST(RulerGuideDrag, AGuideDraggedFarAwayEndsRemovedWithoutTrouble)
{
    GuideScene scene;
    const auto left = scene.centreOf(scene.f.layer()->leftVerticalRulerLayer());
    scene.press(left);
    scene.drag(scene.view({1e9, 150}));
    scene.drag(scene.view({-1e12, 150}));
    scene.release(scene.view({-1e12, 150}));
    EXPECT_TRUE(scene.guides().empty());
}
