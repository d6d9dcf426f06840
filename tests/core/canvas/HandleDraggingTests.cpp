// Dragging handles through the canvas view with canvas points and modifier masks: resizing by a
// corner with and without snapping, rotating, several selected handles at once, the calls the
// providers hear, the modifier help, and one undo per drag.

#include "HandleTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/canvas/MNDocumentCanvasViewModifiersHelp.h"
#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"

#include "platform/foundation/UndoManager.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace handletest;
using platform::Point;
using platform::Rect;
using platform::Size;
using Handle = MNDocumentCanvasViewHandle;

namespace {

constexpr std::uint64_t kCtrl = MNDocumentCanvasView::kCommandKeyMask; // switches snapping off
constexpr std::uint64_t kShift = MNDocumentCanvasView::kShiftKeyMask;

// The result has two kinds of nothing: no value when no geometry is set on the draw layer, and an
// empty list when a list is set without entries. During a drag the tests accept either as not
// shown, while after the release they insist on no value.
std::optional<MNSnappingDisplayGeometryList> shownSnapping(const HandleScene& scene)
{
    return std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
               scene.fixture.layer()->snappingDisplayGeometryDrawLayer())
        ->snappingGeometryToDisplay();
}

// A small tolerance is needed because the dragged points are converted from canvas to view space
// and back on their way to the shape. The text in what is printed with a failure and tells several
// checks of one test apart.
void expectRect(const Rect& r, const Rect& expected, const char* what)
{
    EXPECT_NEAR(r.origin.x, expected.origin.x, 1e-6) << what;
    EXPECT_NEAR(r.origin.y, expected.origin.y, 1e-6) << what;
    EXPECT_NEAR(r.size.width, expected.size.width, 1e-6) << what;
    EXPECT_NEAR(r.size.height, expected.size.height, 1e-6) << what;
}

} // namespace

TEST(HandleDrag, ACornerResizesSnapsToTheNextShapeUnlessCtrlIsHeldAndOneUndoRevertsIt)
{
    struct Case
    {
        std::uint64_t modifiers;
        double width;
        bool snappingShown;
    };
    // The fixed left edge is at x = 50, so the width is the corner's x less 50: a pointer at 197
    // gives 147, and a corner pulled on to 200 gives 150.
    const Case cases[] = {
        {0, 150, true},      // the corner lands on the other shape's left edge at x = 200
        {kCtrl, 147, false}, // exactly where the pointer is
    };
    for (const Case& c : cases) {
        // Each case builds its own scene, so neither the resized shape nor the undo stack of the
        // first case reaches the second.
        HandleScene scene(Rect(50, 50, 100, 100), Rect(200, 0, 100, 300));
        auto& v = scene.view();
        v.setSelectedObjects({scene.shape});
        const auto corner = scene.handle("ObjectRect_TopRight");
        ASSERT_TRUE(corner);
        EXPECT_EQ(corner->position(), Point(150, 150));
        // Only the difference to this count is tested, so whatever setting up the scene left on
        // the undo stack does not matter.
        const std::size_t undoSteps = scene.fixture.document->undoManager()->undoCount();

        v.mouseDownAtPoint(scene.toView(Point(150, 150)), c.modifiers, 1, nullptr);
        // The first step stops 20 units short of the other shape's edge and the second one 3 units
        // short. The snapping is judged after the second step only.
        v.mouseDraggedToPoint(scene.toView(Point(180, 150)), c.modifiers, 1, nullptr);
        v.mouseDraggedToPoint(scene.toView(Point(197, 150)), c.modifiers, 1, nullptr);
        const auto shown = shownSnapping(scene);
        EXPECT_EQ(shown && !shown->empty(), c.snappingShown) << c.modifiers;
        v.mouseUpAtPoint(scene.toView(Point(197, 150)), c.modifiers, 1, nullptr, false);
        platform::RunLoop::main().runUntilIdle();

        expectRect(scene.shapeRect(), Rect(50, 50, c.width, 100), "resized about the opposite corner");
        EXPECT_FALSE(shownSnapping(scene).has_value()) << "cleared at the release";
        EXPECT_FALSE(scene.fixture.canvas->beginCalledBeforeCalculatingDeltaForSnappingGeometry());
        EXPECT_TRUE(v.modifiersHelpStack().empty());
        EXPECT_NEAR(scene.handle("ObjectRect_TopRight")->position().x, 50 + c.width, 1e-6)
            << "handles follow";

        // Two drag steps and the release make one undo step together, and undoing it brings back
        // the full starting rectangle.
        EXPECT_EQ(scene.fixture.document->undoManager()->undoCount(), undoSteps + 1);
        ASSERT_TRUE(scene.fixture.document->undoManager()->undo());
        expectRect(scene.shapeRect(), Rect(50, 50, 100, 100), "one undo");
    }
}

TEST(HandleDrag, TheRotateHandleTurnsTheShapeWithoutViewSnappingAndOneUndoRevertsIt)
{
    HandleScene scene(Rect(50, 50, 100, 100), Rect(300, 50, 100, 100));
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    const auto rotate = scene.handle("Rotate");
    ASSERT_TRUE(rotate);
    EXPECT_FALSE(rotate->supportsSnapping());
    // The y axis points up here: the shape spans y from 50 to 150 and the handle sits 20 above the
    // top edge, centred at x = 100.
    EXPECT_EQ(rotate->position(), Point(100, 170));
    // A quarter turn clockwise about the centre (100, 100), with Ctrl so the shape's own
    // angle snapping stays out of it.
    scene.dragHandle("Rotate", {Point(150, 150), Point(163, 137), Point(170, 100)}, kCtrl);
    // The remainder brings the angle into the range -180 to 180, so a rotation stored as 270 and
    // one stored as -90 both become -90. Taking the absolute value then leaves the test
    // independent of which sign stands for clockwise.
    const double turned = std::remainder(static_cast<double>(scene.shape->rotation()), 360.0);
    EXPECT_NEAR(std::fabs(turned), 90, 0.5);
    EXPECT_FALSE(shownSnapping(scene).has_value());

    ASSERT_TRUE(scene.fixture.document->undoManager()->undo());
    EXPECT_NEAR(scene.shape->rotation(), 0, 1e-6);
    expectRect(scene.shapeRect(), Rect(50, 50, 100, 100), "one undo");
}

TEST(HandleDrag, DraggingOneOfThreeSelectedHandlesMovesAllByTheTotalDelta)
{
    HandleScene scene;
    // The list has to be set before the shape is selected, because selecting makes the view ask
    // the shape for its handles. The lookups by identifier below find P0 to P2 only after that.
    scene.shape->ownHandles =
        std::vector<ExtraHandle>{{"P0", Point(200, 250)}, {"P1", Point(250, 250)}, {"P2", Point(300, 250)}};
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    v.setSelectedHandles({scene.handle("P0"), scene.handle("P1"), scene.handle("P2")});
    // P1 is pressed at (250, 250), so the two steps are totals of (5, 2) and (10, 5). The other
    // two handles get the same totals added to their own starting places, for example P0 from
    // (200, 250) to (210, 255).
    scene.dragHandle("P1", {Point(255, 252), Point(260, 255)}, kCtrl);

    EXPECT_EQ(scene.handle("P0")->position(), Point(210, 255));
    EXPECT_EQ(scene.handle("P1")->position(), Point(260, 255));
    EXPECT_EQ(scene.handle("P2")->position(), Point(310, 255));
    EXPECT_EQ(scene.shape->count("willBegin"), 3);
    EXPECT_EQ(scene.shape->count("moved"), 6) << "once per step and handle with snapping off";
    EXPECT_EQ(scene.shape->count("didFinish"), 3);
    // Two steps for three handles give six reports, and entries 3 to 5 belong to the second step.
    // If single increments were reported, they would hold (5, 3) instead of (10, 5).
    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_EQ(scene.shape->movedDeltas[i], Point(10, 5)) << "the total since the press";
    for (bool disabled : scene.shape->movedSnappingDisabled)
        EXPECT_TRUE(disabled);
    EXPECT_EQ(scene.shape->count("upInside"), 0) << "released away from the pressed handle's first place";
}

TEST(HandleDrag, ShiftPressOnASelectedHandleDeselectsItAndDragsItAlone)
{
    HandleScene scene;
    scene.shape->ownHandles = std::vector<ExtraHandle>{{"P0", Point(200, 250)}, {"P1", Point(250, 250)}};
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    v.setSelectedHandles({scene.handle("P0"), scene.handle("P1")});
    // In the test before, a press without Shift on a selected handle takes the whole selection
    // along. With Shift the pressed handle leaves the selection first, so P0 stays where it was
    // although it is still selected, and P1 moves without being selected.
    scene.dragHandle("P1", {Point(250, 240)}, kShift | kCtrl);
    EXPECT_EQ(v.selectedHandles(), MNDocumentCanvasView::HandleList{scene.handle("P0")});
    EXPECT_EQ(scene.handle("P0")->position(), Point(200, 250));
    EXPECT_EQ(scene.handle("P1")->position(), Point(250, 240));
}

TEST(HandleDrag, AClickWithoutDragOnlyReportsTheReleaseInsideAndALeftReleaseOnlyTheEnd)
{
    struct Case
    {
        std::vector<Point> path; // empty: a click
        int willBegin, didFinish, upInside;
    };
    // The first case shows that the beginning of a move is reported with the first drag step and
    // not with the press. In the third, the pointer wanders 12 units off and comes back to within
    // 1 unit of the start, so the release counts as inside and the drag still gets its begin and
    // its end.
    const Case cases[] = {
        {{}, 0, 0, 1},
        {{Point(260, 250), Point(400, 300)}, 1, 1, 0},
        {{Point(262, 250), Point(250, 251)}, 1, 1, 1}, // back inside the pressed handle
    };
    for (const Case& c : cases) {
        HandleScene scene;
        scene.shape->ownHandles = std::vector<ExtraHandle>{{"P", Point(250, 250)}};
        auto& v = scene.view();
        v.setSelectedObjects({scene.shape});
        const Point start = scene.toView(Point(250, 250));
        v.mouseDownAtPoint(start, kCtrl, 1, nullptr);
        for (const auto& p : c.path)
            v.mouseDraggedToPoint(scene.toView(p), kCtrl, 1, nullptr);
        // The button is released where the last drag step ended, or at the press point for a
        // click, so the release adds no movement of its own.
        v.mouseUpAtPoint(c.path.empty() ? start : scene.toView(c.path.back()), kCtrl, 1, nullptr, false);
        EXPECT_EQ(scene.shape->count("willBegin"), c.willBegin) << c.path.size();
        EXPECT_EQ(scene.shape->count("didFinish"), c.didFinish) << c.path.size();
        EXPECT_EQ(scene.shape->count("upInside"), c.upInside) << c.path.size();
        EXPECT_TRUE(v.dragHandles().empty());
    }
}

TEST(HandleDrag, APointHandleSnapsOntoAnEdgeAndAHandleWithoutSnappingNever)
{
    for (bool snaps : {true, false}) {
        // The second shape's left edge runs along x = 300 from y = 100 to y = 300. A pointer at
        // (297, 252) is therefore 3 units beside that edge and within its height.
        HandleScene scene(Rect(50, 50, 100, 100), Rect(300, 100, 100, 200));
        scene.shape->ownHandles = std::vector<ExtraHandle>{
            {"P", Point(250, 250), snaps ? Handle::TypePathPoint : Handle::TypeSize, true, snaps}};
        auto& v = scene.view();
        v.setSelectedObjects({scene.shape});
        v.mouseDownAtPoint(scene.toView(Point(250, 250)), 0, 1, nullptr);
        v.mouseDraggedToPoint(scene.toView(Point(297, 252)), 0, 1, nullptr);
        const auto shown = shownSnapping(scene);
        EXPECT_EQ(shown && !shown->empty(), snaps);
        // With snapping, one drag step makes two reports, first for the pointer's place and then
        // for the snapped place. Code that adds up deltas per report has to allow for this. A
        // handle without snapping support gets one report even though Ctrl is not held.
        EXPECT_EQ(scene.shape->count("moved"), snaps ? 2 : 1) << "a snapped step is reported again";
        v.mouseUpAtPoint(scene.toView(Point(297, 252)), 0, 1, nullptr, false);
        EXPECT_NEAR(scene.handle("P")->position().x, snaps ? 300 : 297, 1e-6);
        if (snaps) {
            EXPECT_FALSE(scene.shape->movedSnappingDisabled.back());
        }
    }
}

TEST(HandleDrag, TheModifierHelpFitsThePressedHandle)
{
    struct Case
    {
        std::string identifier;
        std::vector<std::int32_t> masks;
    };
    // The masks are compared as an ordered list, so both the order of the entries and repeated
    // masks count: the control point has two entries with mask 4.
    const Case cases[] = {
        {"ObjectRect_TopRight", {1, 4, 8, 12}},
        {"Rotate", {1}},
        {"3-controlPoint1", {1, 4, 4, 8}},
    };
    for (const Case& c : cases) {
        HandleScene scene;
        // The rectangle itself offers corner and rotate handles but no control point, so that case
        // puts in a handle of its own. This replaces the frame handles for the whole case.
        if (c.identifier == "3-controlPoint1")
            scene.shape->ownHandles =
                std::vector<ExtraHandle>{{c.identifier, Point(250, 250), Handle::TypeControlPoint}};
        auto& v = scene.view();
        v.setSelectedObjects({scene.shape});
        const auto handle = scene.handle(c.identifier);
        ASSERT_TRUE(handle) << c.identifier;
        const Point at = scene.toView(handle->position());
        v.mouseDownAtPoint(at, 0, 1, nullptr);
        // This has to be an assertion that stops the test, because front() on an empty stack would
        // be undefined. The help appears with the press alone and is gone after the release,
        // without any drag.
        ASSERT_EQ(v.modifiersHelpStack().size(), 1u) << c.identifier;
        std::vector<std::int32_t> masks;
        for (const auto& entry : v.modifiersHelpStack().front()->helpEntries())
            masks.push_back(entry->modifierMask());
        EXPECT_EQ(masks, c.masks) << c.identifier;
        v.mouseUpAtPoint(at, 0, 1, nullptr, false);
        EXPECT_TRUE(v.modifiersHelpStack().empty());
    }
}

TEST(HandleDrag, ADoubleClickReachesTheProviderAndNothingElse)
{
    HandleScene scene;
    scene.shape->ownHandles = std::vector<ExtraHandle>{{"P", Point(250, 250)}};
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    const Point at = scene.toView(Point(250, 250));
    v.mouseDownAtPoint(at, 0, 1, nullptr);
    v.mouseUpAtPoint(at, 0, 1, nullptr, false);
    // The second press and release carry a click count of 2. Comparing the whole call list shows
    // that this pair adds one double-click report and no second upInside, and that no move is
    // begun by either click.
    v.mouseDownAtPoint(at, 0, 2, nullptr);
    v.mouseUpAtPoint(at, 0, 2, nullptr, false);
    EXPECT_EQ(scene.shape->calls, (std::vector<std::string>{"upInside P", "doubleClicked P"}));
    EXPECT_TRUE(v.modifiersHelpStack().empty());
}

TEST(HandleDrag, ADragThatLeavesTheViewEndsConsistentlyAndOneUndoRevertsIt)
{
    HandleScene scene;
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape});
    const Point start = scene.toView(Point(50, 50));
    v.mouseDownAtPoint(start, kCtrl, 1, nullptr);
    // The first step moves 20 pixels from the press. The next one jumps to negative view
    // coordinates, and the release happens out there as well.
    v.mouseDraggedToPoint(Point(start.x - 20, start.y - 20), kCtrl, 1, nullptr);
    v.mouseDraggedToPoint(Point(-40, -30), kCtrl, 1, nullptr);
    v.mouseUpAtPoint(Point(-40, -30), kCtrl, 1, nullptr, false);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(v.mouseIsInsideOrIsCurrentlyDragged());
    const auto& layer = *scene.fixture.layer();
    const Point end = layer.convertViewPointToObjectContainerSpace(Point(-40, -30));
    const Point begin = layer.convertViewPointToObjectContainerSpace(start);
    // The expected corner is the start (50, 50) plus the pointer's way in canvas space, so it does
    // not matter that the pressed point may differ slightly from the corner. The opposite corner
    // stays at (150, 150): a corner ending at x = -30, say, would make the shape 180 wide.
    const Point corner(50 + end.x - begin.x, 50 + end.y - begin.y);
    expectRect(scene.shapeRect(), Rect(corner.x, corner.y, 150 - corner.x, 150 - corner.y),
               "bottom-left follows the pointer");
    EXPECT_FALSE(scene.shape->isCurrentlyMovingHandle());
    ASSERT_TRUE(scene.fixture.document->undoManager()->undo());
    expectRect(scene.shapeRect(), Rect(50, 50, 100, 100), "one undo");
}

TEST(HandleDrag, SelectedHandlesOfTwoShapesMoveInOneUndoStep)
{
    HandleScene scene;
    auto second = scene.fixture.addShape<RecordingShape>(Rect(300, 250, 60, 60));
    // The second shape is added after the scene has settled, so layout and rebuild have to be
    // brought up to date again before its handles are used.
    scene.settle();
    scene.shape->ownHandles = std::vector<ExtraHandle>{{"A", Point(200, 200)}};
    second->ownHandles = std::vector<ExtraHandle>{{"B", Point(330, 230)}};
    scene.shape->movesWithOwnHandles = second->movesWithOwnHandles = true;
    auto& v = scene.view();
    v.setSelectedObjects({scene.shape, second});
    // The scene's own lookup searches the first shape only, which is why B is looked up through
    // the view with its owner.
    v.setSelectedHandles({scene.handle("A"), v.findHandleForIdentifierForObject("B", second)});
    const std::size_t undoSteps = scene.fixture.document->undoManager()->undoCount();
    // Each event in its own turn of the run loop, as the window delivers them.
    v.mouseDownAtPoint(scene.toView(Point(200, 200)), kCtrl, 1, nullptr);
    for (const Point p : {Point(210, 205), Point(220, 210)}) {
        platform::RunLoop::main().runUntilIdle();
        v.mouseDraggedToPoint(scene.toView(p), kCtrl, 1, nullptr);
    }
    platform::RunLoop::main().runUntilIdle();
    v.mouseUpAtPoint(scene.toView(Point(220, 210)), kCtrl, 1, nullptr, false);
    platform::RunLoop::main().runUntilIdle();

    expectRect(scene.shapeRect(), Rect(70, 60, 100, 100), "the first shape");
    expectRect(second->transformedMaskRectWithAdditionalTransformToApply(std::nullopt),
               Rect(320, 260, 60, 60), "the second");
    // The two drag steps move two shapes each, which makes four moves spread over several turns of
    // the run loop. They still have to end up in one undo step, so the single undo below puts both
    // shapes back.
    EXPECT_EQ(scene.fixture.document->undoManager()->undoCount(), undoSteps + 1);
    ASSERT_TRUE(scene.fixture.document->undoManager()->undo());
    expectRect(scene.shapeRect(), Rect(50, 50, 100, 100), "one undo, the first");
    expectRect(second->transformedMaskRectWithAdditionalTransformToApply(std::nullopt),
               Rect(300, 250, 60, 60), "and the second");
}
