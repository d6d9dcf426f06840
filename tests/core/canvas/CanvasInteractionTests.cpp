// Pointer, wheel, gesture and key input on the canvas view: what a press selects, the rubber
// band, the axis lock, cancelling, the zoom and its commands, nudging and Tab.

#include "DocumentCanvasTestSupport.h"

#include "core/modelbase/MNCanvasTextInputClient.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

using View = MNDocumentCanvasView;
constexpr auto kShift = View::kShiftKeyMask;
constexpr auto kControl = View::kControlKeyMask;
constexpr auto kOption = View::kOptionKeyMask;
constexpr auto kCommand = View::kCommandKeyMask;

// Counts the notices the view sends. SetUp registers it after the first layout, so notices from
// building the scene are not counted.
struct Counting : MNDocumentCanvasViewDelegate {
    int selectionChanges = 0;
    int zoomChanges = 0;
    void selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView&) override { ++selectionChanges; }
    void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView&) override { ++zoomChanges; }
};

// With no additional transform the rect comes back in canvas coordinates, so an object added at
// (100, 100) reports exactly that until something moves it.
Point originOf(const MNBaseObject& object)
{
    return object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt).origin;
}

// Degrees in the range -180 to 180, taken from the transform's first axis. With a = 0 and b = 1
// the result is 90, and a uniform scale cancels out in the quotient.
double rotationOf(const MNBaseObject& object)
{
    const auto t = object.maskTransform();
    return std::atan2(t.b, t.a) * 180 / std::numbers::pi;
}

// The two squares overlap between 150 and 200 on both axes and together span 100 to 250. The tests
// rely on this: (120, 120) meets only bottom, (175, 175) both, (240, 240) only top, and (400, 350)
// is empty canvas.
struct Interaction : ::testing::Test {
    CanvasFixture fixture{Size(500, 400), Size(1000, 800), false};
    std::shared_ptr<MNRectObject> bottom;
    std::shared_ptr<MNRectObject> top;
    std::shared_ptr<Counting> delegate = std::make_shared<Counting>();

    void SetUp() override
    {
        // Set before the shapes are added, so whatever the setup registers is in this manager too;
        // settleUndo() at the end keeps that apart from a test's own edits.
        fixture.document->setUndoManager(std::make_shared<platform::UndoManager>());
        bottom = fixture.addShape<MNRectObject>(Rect(100, 100, 100, 100));
        top = fixture.addShape<MNRectObject>(Rect(150, 150, 100, 100));
        fixture.view->forceSynchronousRelayout();
        // A fatal failure here also keeps the test body from running against a canvas that is
        // still rebuilding.
        ASSERT_TRUE(waitForRebuilds(*fixture.view));
        fixture.view->addDelegate(delegate);
        settleUndo();
    }
    // Closes the undo group of this pass, as the end of an event would.
    void settleUndo() { platform::RunLoop::main().runUntilIdle(); }
    // The result depends on the current zoom and scroll offset, so convert again after changing
    // either of them.
    Point view(Point canvasPoint) const { return fixture.layer()->convertObjectSpacePointToView(canvasPoint); }
    View& v() { return *fixture.view; }
    // These three helpers call the view's mouse handlers directly. The panning test uses the
    // platformMouse… calls instead, because the space bar is handled on that path.
    void press(Point p, std::uint64_t m = 0) { v().mouseDownAtPoint(p, m, 1, nullptr); }
    void drag(Point p, std::uint64_t m = 0) { v().mouseDraggedToPoint(p, m, 1, nullptr); }
    void release(Point p, std::uint64_t m = 0) { v().mouseUpAtPoint(p, m, 1, nullptr, false); }
};

// --- Presses and the rubber band -----------------------------------------------------------

TEST_F(Interaction, PressOnEmptyCanvasEmptiesTheSelectionAndATinyDragSelectsNothing)
{
    // Starts with a selection so that the empty list after the press is the work of the press.
    v().setSelectedObjects({bottom});
    const Point start = view(Point(400, 350));
    press(start);
    EXPECT_TRUE(v().selectedObjects().empty());
    // 4 x 5 = 20 square units: still no rubber band.
    drag(Point(start.x - 4, start.y - 5));
    EXPECT_EQ(v().selectionRectLayer(), nullptr);
    release(Point(start.x - 4, start.y - 5));
    EXPECT_TRUE(v().selectedObjects().empty());
}

TEST_F(Interaction, ARubberBandSelectsWhatItCoversInEitherDirection)
{
    // The corners lie 10 units outside the area the two squares cover. Swapping them gives a rect
    // with negative width and height, which has to select the same objects.
    const Point a = view(Point(90, 90)), b = view(Point(260, 260));
    const auto forward = v().objectsToSelectInViewRect(Rect(a.x, a.y, b.x - a.x, b.y - a.y), true);
    const auto backward = v().objectsToSelectInViewRect(Rect(b.x, b.y, a.x - b.x, a.y - b.y), true);
    EXPECT_EQ(forward.size(), 2u);
    EXPECT_EQ(forward, backward);

    // Dragged for real from right to left.
    press(b);
    // An intermediate step is needed because the band's layer exists only during the drag: it is
    // checked here, and after the release it must be gone.
    drag(Point((a.x + b.x) / 2, (a.y + b.y) / 2));
    ASSERT_NE(v().selectionRectLayer(), nullptr);
    drag(a);
    release(a);
    EXPECT_EQ(v().selectionRectLayer(), nullptr);
    EXPECT_EQ(v().selectedObjects().size(), 2u);
}

TEST_F(Interaction, APressOnASelectedObjectUnderAnUnselectedOneDragsTheSelection)
{
    v().setSelectedObjects({bottom});
    const Point overlap = view(Point(175, 175));
    press(overlap);
    // The two accessors differ on purpose: mouseDownObject() is the selected object the drag will
    // move, realMouseDownObject() the topmost one under the pointer.
    EXPECT_EQ(v().mouseDownObject(), bottom);
    EXPECT_EQ(v().realMouseDownObject(), top);
    const Point before = originOf(*bottom);
    drag(Point(overlap.x + 10, overlap.y));
    release(Point(overlap.x + 10, overlap.y));
    EXPECT_EQ(v().selectedObjects(), MNBaseObjectList{bottom});
    // The drag is given in view units and the object moves in canvas units, so at zoom 2 these 10
    // units would move it by 5.
    EXPECT_NEAR(originOf(*bottom).x - before.x, 10 / v().zoomFactor(), 1e-9);
    EXPECT_EQ(originOf(*top), Point(150, 150));
}

TEST_F(Interaction, ControlLocksTheDragToOneAxisButNotWithShift)
{
    struct Case {
        std::uint64_t modifiers;
        Point delta;
        Point expected;
    } cases[] = {
        {kControl, {10, 5}, {10, 0}},        // mostly horizontal: y held
        {kControl, {3, 9}, {0, 9}},          // mostly vertical: x held
        {kControl, {7, 7}, {0, 7}},          // a tie keeps the vertical movement
        {kControl | kShift, {10, 5}, {10, 5}}, // Control+Shift is not the lock
        {0, {10, 5}, {10, 5}},
    };
    for (const auto& c : cases) {
        // The press is on empty canvas, so the cases move no object and differ only in the drag
        // point that the view records.
        const Point start = view(Point(400, 350));
        press(start);
        drag(Point(start.x + c.delta.x, start.y + c.delta.y), c.modifiers);
        EXPECT_EQ(v().lastDragPointInView(), Point(start.x + c.expected.x, start.y + c.expected.y))
            << c.modifiers << " " << c.delta.x << "," << c.delta.y;
        // Ends the press, so the next case starts without one in progress.
        release(start);
    }
}

TEST_F(Interaction, ModifyingIsReportedFromTheFirstDragStepToTheRelease)
{
    std::vector<bool> reports;
    // The observer has to fire on changes only: two drag steps and a release give one true and one
    // false.
    v().setUserIsCurrentlyModifyingObjectsObserver([&](bool on) { reports.push_back(on); });
    press(view(Point(400, 350)));
    // A press alone does not count as modifying; the first drag step does.
    EXPECT_FALSE(v().userIsCurrentlyModifyingObjects());
    drag(view(Point(420, 360)));
    drag(view(Point(430, 370)));
    EXPECT_TRUE(v().userIsCurrentlyModifyingObjects());
    release(view(Point(430, 370)));
    EXPECT_FALSE(v().userIsCurrentlyModifyingObjects());
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(Interaction, OptionShowsTheOtherRenderingUntilReleased)
{
    // Each pair is the mode that is set and the mode shown while Option is down, so the switch
    // between 0 and 2 is tried both ways.
    for (const auto& [mode, shown] : {std::pair{2, 0}, std::pair{0, 2}}) {
        v().setRenderingMode(mode);
        v().interpretNewKeyModifierFlagsForXray(kOption);
        EXPECT_EQ(v().renderingMode(), shown);
        // A further modifier arriving while Option stays down must neither end the switch nor flip
        // it a second time.
        v().interpretNewKeyModifierFlagsForXray(kOption | kShift);
        EXPECT_EQ(v().renderingMode(), shown);
        v().interpretNewKeyModifierFlagsForXray(0);
        EXPECT_EQ(v().renderingMode(), mode);
    }
}

TEST_F(Interaction, CancellingAPressUndoesOnlyWhatThePressRegistered)
{
    auto undo = fixture.document->undoManager();
    ASSERT_TRUE(undo);
    // An earlier, unrelated edit.
    top->moveByDelta(5, 0);
    // Closes the group of the earlier edit. Without this the edit and the later press could share
    // one undo group, and cancelling would take back both.
    settleUndo();
    ASSERT_TRUE(undo->canUndo());

    // A press that changed nothing: the earlier edit stays.
    press(view(Point(400, 350)));
    // False means that nothing was undone, yet the press itself is over, as the next check shows.
    EXPECT_FALSE(v().cancelCurrentMouseAction());
    EXPECT_FALSE(v().mouseDownCalled());
    EXPECT_EQ(originOf(*top), Point(155, 150));

    // A press that dragged an object: that drag alone is undone.
    const Point p = view(Point(120, 120));
    press(p);
    drag(Point(p.x + 20, p.y));
    // No settleUndo() comes between the drag and Escape, so the cancel has to work within the same
    // run loop pass as the drag.
    EXPECT_TRUE(v().handleESCKeyEvent());
    EXPECT_EQ(originOf(*bottom), Point(100, 100));
    EXPECT_EQ(originOf(*top), Point(155, 150));
    EXPECT_FALSE(v().cancelCurrentMouseAction()) << "no press in progress";
}

// --- Selection and highlights --------------------------------------------------------------

TEST_F(Interaction, TheSameSelectionTwiceSendsNoNotice)
{
    v().setSelectedObjects({top});
    v().setSelectedObjects({top});
    EXPECT_EQ(delegate->selectionChanges, 1);
    // bottom is not in the selection, so removing it changes nothing and must not send a notice.
    v().removeObjectsFromSelectedObjects({bottom});
    EXPECT_EQ(delegate->selectionChanges, 1);
    v().setSelectedObjects({});
    EXPECT_EQ(delegate->selectionChanges, 2);
}

TEST_F(Interaction, SelectedObjectsAreOutlinedByTheChosenMethod)
{
    auto& defaults = MNPreferenceController::userDefaults();
    // Method 0 outlines a selected object only if it is in the highlight list, method 1 only while
    // the pointer is inside the view, and method 2 in both pointer states.
    struct Case {
        int method;
        bool pointerInside;
        bool listed;
        bool outlined;
    } cases[] = {
        {0, true, false, false}, {0, true, true, true},   {1, true, false, true},
        {1, false, false, false}, {2, false, false, true}, {2, true, false, true},
    };
    v().setSelectedObjects({bottom});
    for (const auto& c : cases) {
        defaults.setIntegerForKey(c.method, MondrelCorePreference_HighlightSelectedObjectsMethod);
        // Set in each case, also to an empty list, so that the list of an earlier case does not
        // carry over.
        v().setObjectsToHighlightIfNoneIsUnderMouse(c.listed ? MNBaseObjectList{bottom} : MNBaseObjectList{});
        // The point (480, 380) is inside the view but away from both squares, so no hover outline
        // mixes with the selection outline.
        if (c.pointerInside)
            v().mouseMovedToPoint(view(Point(480, 380)), 0, nullptr);
        else
            v().mouseExited();
        bool outlined = false;
        // Type 2 is the outline of a selected object; the hover outline tested below has type 1.
        for (const auto& h : v().objectHighlightRequests())
            outlined = outlined || (h.object == bottom && h.type == 2);
        EXPECT_EQ(outlined, c.outlined) << c.method << " " << c.pointerInside << " " << c.listed;
    }
    // The defaults are shared and outlive this fixture, so the setting goes back to 1 for the
    // tests that follow.
    defaults.setIntegerForKey(1, MondrelCorePreference_HighlightSelectedObjectsMethod);
}

TEST_F(Interaction, HoverOutlinesSkipLockedObjectsAndHandles)
{
    const Point overTop = view(Point(240, 240));
    v().mouseMovedToPoint(overTop, 0, nullptr);
    auto highlights = v().objectHighlightRequests();
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights[0].object, top);
    EXPECT_EQ(highlights[0].type, 1);

    top->setLocked(true);
    // The move is repeated at the same point so that the hover is worked out with the object
    // locked.
    v().mouseMovedToPoint(overTop, 0, nullptr);
    EXPECT_TRUE(v().objectHighlightRequests().empty());
    top->setLocked(false);

    auto handle = v().handleForIdentifierForObject("corner", top);
    handle->setPosition(Point(240, 240));
    // The pointer meets a handle through its layer in the canvas's handles container.
    handle->handleLayerForCanvas(v());
    fixture.layer()->handleContainerLayer()->addSubLayer(MNDocumentCanvasView::layerOfHandle(*handle));
    EXPECT_TRUE(v().objectHighlightRequests().empty());
}

// --- Zoom -------------------------------------------------------------------------------------

TEST_F(Interaction, ZoomValuesAreClampedAndNonNumbersIgnored)
{
    // The order matters: the last two cases expect the 2.5 stored by the third. Infinity is
    // ignored like NaN and not clamped to 10.
    struct Case {
        double zoom;
        double stored;
    } cases[] = {{20, 10}, {0.01, 0.1}, {2.5, 2.5}, {std::numeric_limits<double>::quiet_NaN(), 2.5},
                 {std::numeric_limits<double>::infinity(), 2.5}};
    for (const auto& c : cases) {
        v().setZoomFactor(c.zoom);
        EXPECT_DOUBLE_EQ(v().zoomFactor(), c.stored) << c.zoom;
    }
    // Setting the zoom it already has must not notify the delegates.
    const int notices = delegate->zoomChanges;
    v().setZoomFactor(2.5);
    EXPECT_EQ(delegate->zoomChanges, notices);
}

TEST_F(Interaction, ZoomCommands)
{
    v().setZoomFactor(1);
    for (int i = 0; i < 3; ++i)
        v().canvasZoomIn();
    // Each step multiplies by 1.5, and 1.5 * 1.5 * 1.5 = 3.375.
    EXPECT_DOUBLE_EQ(v().zoomFactor(), 3.375);
    v().setZoomFactor(0.1);
    v().canvasZoomOut();
    EXPECT_DOUBLE_EQ(v().zoomFactor(), 0.1);

    // The nearest level for a canvas whose width gives a fit of 0.87, then 0.2.
    for (const auto& [width, level] : {std::pair{1000 / 0.87, 0.75}, std::pair{1000 / 0.2, 0.1}}) {
        // A height of 10 leaves the width to decide the fit: the view is 1000 wide, so a canvas
        // 1000 / 0.87 wide fits at 0.87. That is 0.12 from 0.75 and 0.13 from 1.
        fixture.canvas->setSize(Size(width, 10));
        // The fit is worked out from the laid-out canvas, so the new size needs a layout pass
        // first.
        v().forceSynchronousRelayout();
        v().canvasZoomSizeToFitToNearestLevel();
        EXPECT_NEAR(v().zoomFactor(), level, 1e-6) << width;
    }
    // A 4 x 4 canvas would fit this view at a zoom of 200, so the result of 1 comes from the 100
    // percent cap.
    fixture.canvas->setSize(Size(4, 4));
    v().forceSynchronousRelayout();
    v().canvasZoomSizeToFitButNotOver100Percent();
    EXPECT_EQ(v().zoomFactor(), 1);
}

TEST_F(Interaction, ThePointUnderThePointerStaysPut)
{
    // Large enough zooms that the offset is not clamped.
    v().setZoomFactor(2.5);
    // Deliberately off the view's centre at (500, 400). Zooming about the centre from 2.5 to 6
    // would push a point 80 units left of it to 192 units left, from x = 420 to 308, and fail the
    // check.
    const Point pointer(420, 330);
    // Taken once before the loop, so the tolerance of one view unit covers the drift of all three
    // steps together.
    const Point canvasPoint = fixture.layer()->convertViewPointToObjectContainerSpace(pointer);
    for (double zoom : {3.0, 4.0, 6.0}) {
        v().setZoomFactorKeepingPointOnViewSteady(zoom, pointer);
        const Point back = fixture.layer()->convertObjectSpacePointToView(canvasPoint);
        EXPECT_NEAR(back.x, pointer.x, 1) << zoom;
        EXPECT_NEAR(back.y, pointer.y, 1) << zoom;
    }
}

TEST_F(Interaction, AutomaticRefitIsRememberedAndTurnedOffByZoomCommands)
{
    auto& defaults = MNPreferenceController::userDefaults();
    // Cleared first, so that the true read below must have been written by the setter.
    defaults.setBoolForKey(false, "AutoAdjustZoomLevelIsDefault");
    v().setZoomFactor(3);
    v().setAutoAdjustZoomSizeToFitIfViewIsResized(true);
    EXPECT_TRUE(defaults.boolForKey("AutoAdjustZoomLevelIsDefault"));
    // Switching it on refits at once: a 500 x 400 canvas in a 1000 x 800 view fits at about 2,
    // below the 3 set before.
    EXPECT_LT(v().zoomFactor(), 3);
    // While it is on, a resize refits.
    const double fitted = v().zoomFactor();
    v().setFrameSize(Size(2000, 1600));
    EXPECT_GT(v().zoomFactor(), fitted);
    v().canvasZoomIn();
    EXPECT_FALSE(v().autoAdjustZoomSizeToFitIfViewIsResized());
    // A zoom command switches the refit off for this view only; the stored default stays on.
    EXPECT_TRUE(defaults.boolForKey("AutoAdjustZoomLevelIsDefault"));
    defaults.setBoolForKey(false, "AutoAdjustZoomLevelIsDefault");
}

TEST_F(Interaction, AnObjectAlreadyVisibleDoesNotScroll)
{
    v().setZoomFactor(3);
    // At zoom 3 bottom spans 300 to 600 on the scaled canvas, inside the 1000 x 800 view. The
    // object added later starts at 480 * 3 = 1440, beyond the view's width.
    v().setScrollOffsetAndScrollableSize(Point(0, 0), v().scrollableSize());
    const Point before = v().scrollOffset();
    v().scrollObjectsToVisibleIfNecessary({bottom});
    EXPECT_EQ(v().scrollOffset(), before);
    auto far = fixture.addShape<MNRectObject>(Rect(480, 380, 10, 10));
    v().scrollObjectsToVisibleIfNecessary({far});
    EXPECT_NE(v().scrollOffset(), before);
}

// --- Wheel and gestures -----------------------------------------------------------------------

TEST_F(Interaction, CommandWheelZooms)
{
    // At zoom 1 a precise delta adds 0.005 per unit, so 10 gives 0.05, while one coarse wheel step
    // adds 0.06.
    struct Case {
        Point delta;
        bool precise;
        double added;
    } cases[] = {{{0, 10}, true, 0.05}, {{0, 1}, false, 0.06}, {{0, 0}, true, 0}};
    for (const auto& c : cases) {
        v().setZoomFactor(1);
        v().scrollWheelEvent(c.delta, c.precise, kCommand, Point(500, 400));
        EXPECT_NEAR(v().zoomFactor(), 1 + c.added, 1e-12);
    }
    EXPECT_TRUE(v().isCurrentlyLiveZooming());
    // A wheel sends no end event, so live zooming ends by itself some time after the last step.
    // The main loop has to run for that to happen.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !v().isCurrentlyLiveZooming(); }, 5.0));
    // A huge delta without Command only scrolls, within the scrollable area.
    v().scrollWheelEvent(Point(0, -1e12), true, 0, Point(500, 400));
    EXPECT_TRUE(std::isfinite(v().scrollOffset().y));
    EXPECT_GE(v().scrollOffset().y, 0);
}

TEST_F(Interaction, APinchAfterARotationInTheSameGestureDoesNotZoom)
{
    v().setZoomFactor(1);
    // The first argument is the phase: 1 begins a gesture, 2 continues it and 3 ends it.
    v().magnifyGesture(1, 0, Point(500, 400));
    v().rotateGesture(1, 0);
    v().rotateGesture(2, 0);
    v().magnifyGesture(2, 0.0, Point(500, 400));
    v().magnifyGesture(2, 0.5, Point(500, 400));
    EXPECT_EQ(v().zoomFactor(), 1);
    v().rotateGesture(3, 0);
    // The end step carries 0.5 as well and must not zoom either; the check for 1 after the next
    // pinch begins covers this.
    v().magnifyGesture(3, 0.5, Point(500, 400));
    // A new pinch zooms; its first step applies nothing.
    v().magnifyGesture(1, 0, Point(500, 400));
    v().magnifyGesture(2, 0.0, Point(500, 400));
    EXPECT_EQ(v().zoomFactor(), 1);
    v().magnifyGesture(2, 0.1, Point(500, 400));
    // The zoom grows by twice the magnification: a step of 0.1 from zoom 1 gives 1.2.
    EXPECT_NEAR(v().zoomFactor(), 1.2, 1e-6);
    v().magnifyGesture(3, 0.1, Point(500, 400));
    EXPECT_FALSE(v().isCurrentlyLiveZooming());
}

TEST_F(Interaction, ARotationTurnsUnlockedSelectedObjectsTwiceAsFarInOneUndoStep)
{
    auto undo = fixture.document->undoManager();
    const auto stepsBefore = undo->undoCount();
    top->setLocked(true);
    settleUndo();
    // Counted after the lock has been settled, so a step registered by locking is not taken for
    // part of the rotation.
    const auto afterLock = undo->undoCount();
    v().setSelectedObjects({bottom, top});
    v().rotateGesture(1, 0);
    v().rotateGesture(2, 0);
    // The angles are totals since the gesture began, not increments: 4 and then 10 turn the object
    // by 2 * 10 = 20 degrees. Added up they would give 28.
    v().rotateGesture(2, 4);
    v().rotateGesture(2, 10);
    v().rotateGesture(3, 10);
    settleUndo();
    EXPECT_NEAR(rotationOf(*bottom), 20, 1e-3);
    EXPECT_NEAR(rotationOf(*top), 0, 1e-9);
    EXPECT_EQ(undo->undoCount(), afterLock + 1);
    // One undo has to take back the whole turn, not just the last step of the gesture.
    ASSERT_TRUE(undo->undo());
    EXPECT_NEAR(rotationOf(*bottom), 0, 1e-6);
    (void)stepsBefore;
}

// --- Keys ---------------------------------------------------------------------------------------

TEST_F(Interaction, TabWalksDownTheObjectsAndWraps)
{
    auto third = fixture.addShape<MNRectObject>(Rect(300, 50, 20, 20));
    // Bottom first: bottom, top, third.
    struct Step {
        bool backwards;
        std::shared_ptr<MNRectObject> expected;
    };
    // With nothing selected, Tab starts at the topmost object and goes down, wrapping from bottom
    // to third. Shift+Tab goes up, so from third it wraps to bottom and then reaches top.
    const std::vector<Step> steps = {{false, third}, {false, top}, {false, bottom}, {false, third},
                                     {true, bottom}, {true, top}};
    v().setSelectedObjects({});
    for (const auto& s : steps) {
        EXPECT_TRUE(v().keyDown(View::kKeyTab, "\t", s.backwards ? kShift : 0));
        ASSERT_EQ(v().selectedObjects().size(), 1u);
        EXPECT_EQ(v().selectedObjects().front(), s.expected);
    }
    for (auto& o : fixture.canvas->allObjectsIncludingSubObjects())
        o->setLocked(true);
    // Locked objects are passed over, and with none left the key is reported as not handled.
    EXPECT_FALSE(v().keyDown(View::kKeyTab, "\t", 0)) << "nothing to select: the key goes on";
}

TEST_F(Interaction, ArrowsMoveOneViewPixelOrThirtyWithShiftAtAnyZoom)
{
    // The canvas distance is the view distance divided by the zoom: Left at zoom 2 moves by -0.5,
    // Shift+Down at zoom 0.5 by -60. Up is positive y.
    struct Case {
        double zoom;
        int key;
        std::uint64_t modifiers;
        Point viewDelta;
    } cases[] = {
        {1, View::kKeyRight, 0, {1, 0}},         {2, View::kKeyLeft, 0, {-1, 0}},
        {2, View::kKeyUp, kShift, {0, 30}},       {0.5, View::kKeyDown, kShift, {0, -30}},
        {1, View::kKeyRight, kControl, {0, 0}},
    };
    v().setSelectedObjects({bottom});
    for (const auto& c : cases) {
        v().setZoomFactor(c.zoom);
        const Point before = originOf(*bottom);
        // True in the Control case as well: the key counts as handled although the object stays
        // where it is.
        EXPECT_TRUE(v().keyDown(c.key, "", c.modifiers));
        EXPECT_NEAR((originOf(*bottom).x - before.x) * c.zoom, c.viewDelta.x, 1e-9);
        EXPECT_NEAR((originOf(*bottom).y - before.y) * c.zoom, c.viewDelta.y, 1e-9);
    }
    bottom->setLocked(true);
    const Point locked = originOf(*bottom);
    v().keyDown(View::kKeyRight, "", 0);
    EXPECT_EQ(originOf(*bottom), locked);
}

TEST_F(Interaction, ASpaceBarPressPansAndKeepsTheSelection)
{
    // At zoom 4 the canvas measures 2000 x 1600 in a 1000 x 800 view, which leaves room to scroll
    // in both directions.
    v().setZoomFactor(4);
    v().setScrollOffsetAndScrollableSize(Point(100, 100), v().scrollableSize());
    v().setSelectedObjects({top});
    EXPECT_TRUE(v().keyDown(View::kKeySpace, " ", 0));
    const Point p = view(Point(400, 350));
    v().platformMouseDown(p, 0, 1, nullptr);
    // Space is let go while the mouse button is still down. The pan belongs to the press, so the
    // drag that follows must go on scrolling.
    EXPECT_FALSE(v().keyUp(View::kKeySpace)) << "released space goes on";
    v().platformMouseDragged(Point(p.x + 10, p.y - 20), Point(10, -20), 0, 1, nullptr);
    // The content follows the pointer, so the drag is subtracted from the offset: 100 - 10 = 90
    // and 100 + 20 = 120.
    EXPECT_EQ(v().scrollOffset(), Point(90, 120));
    v().platformMouseUp(Point(p.x + 10, p.y - 20), 0, 1, nullptr);
    // An ordinary press at this empty spot would have cleared the selection.
    EXPECT_EQ(v().selectedObjects(), MNBaseObjectList{top});
    EXPECT_FALSE(v().mouseDownCalled());
}

TEST_F(Interaction, PenDataBecomesTheEventRecord)
{
    const auto neutral = MNDocumentCanvasViewEventInformation::neutral();
    EXPECT_EQ(neutral->pressure, 1);
    EXPECT_FALSE(neutral->canHavePressureInformation);
    // The tilt (0.6, -0.8) has length 1, which means a pen lying flat and an altitude of 0. The y
    // component changes sign in the azimuth vector.
    const auto pen = MNDocumentCanvasViewEventInformation::forPen(0.6, -0.8, 0.1);
    EXPECT_NEAR(pen->pressure, 0.4, 1e-6);
    EXPECT_NEAR(pen->azimuthUnitVector.x, 0.6, 1e-6);
    EXPECT_NEAR(pen->azimuthUnitVector.y, 0.8, 1e-6);
    EXPECT_NEAR(pen->altitudeAngle, 0, 1e-6);
    const auto upright = MNDocumentCanvasViewEventInformation::forPen(0, 0, 0.5);
    // Without any tilt no altitude angle is offered.
    EXPECT_FALSE(upright->canHaveAltitudeAngle);
    EXPECT_EQ(upright->pressure, 1);
    // The hover height is taken as told, but never below the tablet or non-finite.
    EXPECT_EQ(pen->zOffset, 0);
    EXPECT_EQ(MNDocumentCanvasViewEventInformation::forPen(0, 0, 0, 0.25)->zOffset, 0.25);
    EXPECT_EQ(MNDocumentCanvasViewEventInformation::forPen(0, 0, 0, -3)->zOffset, 0);
    EXPECT_EQ(MNDocumentCanvasViewEventInformation::forPen(0, 0, 0, std::nan(""))->zOffset, 0);
}

TEST(CanvasInteractionWithoutDocument, EventsAreDropped)
{
    // No document is ever set here. Each event must be ignored without leaving state behind: no
    // press in progress, the key not handled, and the zoom still 1 despite Command with the wheel.
    auto view = MNDocumentCanvasView::create(Size(300, 200));
    view->mouseDownAtPoint(Point(10, 10), 0, 1, nullptr);
    EXPECT_FALSE(view->mouseDownCalled());
    EXPECT_FALSE(view->keyDown(MNDocumentCanvasView::kKeyTab, "\t", 0));
    view->scrollWheelEvent(Point(0, 10), true, kCommand, Point(10, 10));
    EXPECT_EQ(view->zoomFactor(), 1);
    // The view was made without CanvasFixture, whose destructor otherwise does this.
    view->teardown();
}

} // namespace
