// The point tools driven through the tools-mode protocol: what a press would do at the
// pointer, and what press, drag and release do for each tool. Command is held where a test
// does not want the pointer to snap.

#include "PathToolsTestSupport.h"

#include "platform/foundation/UndoManager.h"

#include <cmath>

using namespace pathtest;

namespace {

// Evaluates a cubic Bézier in Bernstein form with s = 1 - t, so t = 0 gives p0 and t = 1 gives p3.
// It shares no code with the path classes, which makes it an independent reference for the split
// that the insertion test checks.
Point cubic(Point p0, Point p1, Point p2, Point p3, double t)
{
    const double s = 1 - t;
    return Point(s * s * s * p0.x + 3 * s * s * t * p1.x + 3 * s * t * t * p2.x + t * t * t * p3.x,
                 s * s * s * p0.y + 3 * s * s * t * p1.y + 3 * s * t * t * p2.y + t * t * t * p3.y);
}

// Gives the suite its own name over the shared fixture. A typical test fills the path, enters
// point editing, picks a tool and hovers before it presses: the hover sets the proposed action and
// the pending point, and the press then carries them out. A press without a hover is a case of its
// own further down.
class PathTools : public PathToolsFixture
{
};

TEST_F(PathTools, SmartEditDrawsPointsAndADragPullsACurveOutOfTheNewPoint)
{
    enter();
    ASSERT_EQ(view->currentTool()->identifier(), "SmartEdit");
    view->click(Point(100, 100), kCommand);
    ASSERT_EQ(path->pathElements().size(), 1u);
    EXPECT_EQ(at(0).type(), 0);
    EXPECT_EQ(at(0).relativePosition(), Point(100, 100));

    // Drops the undo step of the first click. Otherwise undoIsOneStep() would still find something
    // to undo after one undo and return false.
    undo->removeAllActions();
    view->zoom = 2; // 4 screen points are 2 canvas units
    view->move(Point(200, 120), kCommand);
    EXPECT_EQ(path->proposedMouseDownAction, MNPathObject::ActionAppend);
    view->down(Point(200, 120), kCommand);
    ASSERT_EQ(path->pathElements().size(), 2u);
    EXPECT_EQ(at(1).type(), 1);
    // The pointer is (30, 30) away from the anchor (200, 120). The incoming control point is its
    // mirror image, (200 - 30, 120 - 30) = (170, 90), and the other one sits a third of the way
    // from (100, 100) to the new anchor.
    view->drag(Point(230, 150), kCommand);
    EXPECT_EQ(at(1).type(), 2);
    expectNear(at(1).controlPoint2(), Point(170, 90));
    expectNear(at(1).controlPoint1(), Point(100 + 100.0 / 3, 100 + 20.0 / 3));
    view->drag(Point(201, 121), kCommand); // 1.41 canvas units: back to a line
    EXPECT_EQ(at(1).type(), 1);
    // Pulls the curve out again, so the switch between line and curve is shown to work both ways
    // within one press and the release happens on a curve.
    view->drag(Point(230, 150), kCommand);
    view->up(Point(230, 150), kCommand);
    EXPECT_EQ(at(1).type(), 2);
    EXPECT_FALSE(path->isCurrentlyApplyingTools);
    // The whole press, drag and release is one step.
    EXPECT_TRUE(undoIsOneStep());
    // Undo takes back the second point together with its curve; the first point stays because its
    // own step was removed above.
    EXPECT_EQ(path->pathElements().size(), 1u);
}

TEST_F(PathTools, APressNearASegmentInsertsUnlessControlAndCommandAreHeld)
{
    fill(path, {{0, {100, 100}}, {1, {300, 100}}});
    enter();
    view->useTool("SmartEdit");
    view->zoom = 2;
    struct Case
    {
        Point pointer;
        std::uint64_t modifiers;
        std::int32_t expected;
    };
    // The segment lies on y = 100, so at zoom 2 a pointer at y = 104 is 4 canvas units or 8 screen
    // points away. The reach for inserting therefore ends between 8 and 12 screen points. The
    // third case repeats the first position, so only the added Control can change the result.
    const Case cases[] = {
        {{200, 104}, kCommand, MNPathObject::ActionInsert}, // 8 screen points away
        {{200, 106}, kCommand, MNPathObject::ActionAppend}, // 12 screen points away
        {{200, 104}, kCommand | kControl, MNPathObject::ActionAppend},
    };
    for (const Case& c : cases) {
        view->move(c.pointer, c.modifiers);
        EXPECT_EQ(path->proposedMouseDownAction, c.expected);
    }
    // The last case left an append pending. This hover, without Control, proposes the insertion
    // again before the press uses it.
    view->move(Point(200, 104), kCommand);
    EXPECT_NEAR(path->insertTOnInsertElement, 0.5, 1e-6);
    view->down(Point(200, 104), kCommand);
    view->up(Point(200, 104), kCommand);
    ASSERT_EQ(path->pathElements().size(), 3u);
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{0, 1, 1}));
    // The point lands on the segment at y = 100, not at the pointer's y = 104.
    expectNear(at(1).relativePosition(), Point(200, 100), 1e-6);
    // The new point is the one selected.
    ASSERT_EQ(view->selectedHandles().size(), 1u);
    EXPECT_EQ(view->selectedHandles()[0]->userData().objectAs<Element>(), element(1));
}

TEST_F(PathTools, InsertingIntoACubicKeepsItsShapeAndIntoAQuadraticAddsAStraightPoint)
{
    const Point p0(0, 0), p1(50, 200), p2(250, 200), p3(300, 0);
    // An element lists its type, then its anchor, then its control points, so p3 comes before p1
    // and p2 here.
    fill(path, {{0, p0}, {2, p3, p1, p2}});
    enter();
    view->useTool("Insert");
    // At t = 0.3 the curve passes through (77.4, 126). The pointer goes one unit further right and
    // down, so the tool has to find the nearest place on the curve by itself.
    const Point near = cubic(p0, p1, p2, p3, 0.3);
    view->move(Point(near.x + 1, near.y + 1), kCommand);
    ASSERT_EQ(path->proposedMouseDownAction, MNPathObject::ActionInsert);
    // The split is checked against the parameter the path really chose, since an off-curve pointer
    // and a sampled search need not give exactly 0.3.
    const double t = path->insertTOnInsertElement;
    // The sampled parameter lies on the 0.0025 grid.
    EXPECT_NEAR(std::round(t / 0.0025) * 0.0025, t, 1e-6);
    view->down(Point(near.x + 1, near.y + 1), kCommand);
    view->up(Point(near.x + 1, near.y + 1), kCommand);
    ASSERT_EQ(path->pathElements().size(), 3u);
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{0, 2, 2}));
    // The first piece at u must match the old curve at u * t, and the second at t + u * (1 - t).
    // Two cubics that agree at four different parameters are the same curve, so five samples
    // settle it.
    for (double u : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        expectNear(cubic(p0, at(1).controlPoint1(), at(1).controlPoint2(), at(1).relativePosition(), u),
                   cubic(p0, p1, p2, p3, u * t), 1e-6);
        expectNear(cubic(at(1).relativePosition(), at(2).controlPoint1(), at(2).controlPoint2(), p3, u),
                   cubic(p0, p1, p2, p3, t + u * (1 - t)), 1e-6);
    }

    // This quadratic has its middle at (150, 0.5 * 200) = (150, 100), one unit from the pointer
    // below.
    fill(path, {{0, {0, 0}}, {3, {300, 0}, {150, 200}}});
    view->move(Point(150, 101), kCommand);
    ASSERT_EQ(path->proposedMouseDownAction, MNPathObject::ActionInsert);
    view->down(Point(150, 101), kCommand);
    view->up(Point(150, 101), kCommand);
    // Unlike the cubic, the quadratic is not split: the new point is reached by a line, and the
    // old end keeps its type and its control point (150, 200), so the outline changes.
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{0, 1, 3}));
    EXPECT_EQ(at(2).controlPoint1(), Point(150, 200));
}

TEST_F(PathTools, ShiftSwapsAppendAndPrepend)
{
    fill(path, {{0, {100, 100}}, {1, {200, 100}}});
    enter();
    struct Case
    {
        const char* tool;
        std::uint64_t modifiers;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"Append", 0, MNPathObject::ActionAppend},          {"Append", kShift, MNPathObject::ActionPrepend},
        {"Prepend", 0, MNPathObject::ActionPrepend},        {"Prepend", kShift, MNPathObject::ActionAppend},
        {"SmartEdit", kShift, MNPathObject::ActionPrepend},
    };
    // Hovering alone decides the action. Nothing is pressed in this loop, so every case sees the
    // same two-point path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        view->useTool(c.tool);
        view->move(Point(300, 300), c.modifiers | kCommand);
        EXPECT_EQ(path->proposedMouseDownAction, c.expected);
    }
    view->useTool("Append");
    view->click(Point(300, 300), kShift | kCommand);
    // The prepended point becomes the start with type 0, and the former start turns into a line
    // end. The types alone could not tell this from an append, hence the check of the first
    // anchor.
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_EQ(at(0).relativePosition(), Point(300, 300));
}

TEST_F(PathTools, ControlMakesTheNewSegmentHorizontalOrVertical)
{
    fill(path, {{0, {100, 100}}, {1, {200, 100}}});
    enter();
    view->useTool("Append");
    // The pointer is compared with the last anchor (200, 100). Here it is 130 across and 37 down,
    // so the segment becomes horizontal and takes y = 100; the next hover is 13 across and 233
    // down, so it becomes vertical and takes x = 200.
    view->move(Point(330, 137), kControl);
    EXPECT_EQ(path->appendPointForNewElement, Point(330, 100));
    view->move(Point(213, 333), kControl);
    EXPECT_EQ(path->appendPointForNewElement.x, 200);
    view->useTool("Prepend");
    // Prepending measures from the first anchor (100, 100) instead, and the result is kept in the
    // same appendPointForNewElement field.
    view->move(Point(87, 333), kControl);
    EXPECT_EQ(path->appendPointForNewElement.x, 100);
}

TEST_F(PathTools, ThePendingPointSnapsUnlessCommandIsHeld)
{
    fill(path, {{0, {100, 100}}, {1, {180, 120}}});
    enter();
    view->useTool("Append");
    // Two points right of the canvas's vertical centre line.
    view->move(Point(252, 333));
    EXPECT_EQ(path->appendPointForNewElement, Point(250, 333));
    ASSERT_TRUE(view->shownSnapping.has_value());
    EXPECT_FALSE(view->shownSnapping->empty());
    // The canvas double keeps the last geometry it was given, so the guides vanish only if this
    // hover explicitly passes on an empty value.
    view->move(Point(252, 333), kCommand);
    EXPECT_EQ(path->appendPointForNewElement, Point(252, 333));
    EXPECT_FALSE(view->shownSnapping.has_value());
}

TEST_F(PathTools, ControlCommandDragMakesCornersNearTheAnchorAndSmoothPointsBeyond)
{
    fill(path, {{0, {0, 0}}, {1, {100, 0}}, {1, {200, 0}}});
    enter();
    view->useTool("SmartEdit");
    path->handlesForCanvas(*view);
    const std::uint64_t cc = kControl | kCommand;
    // The start of an open run is refused.
    EXPECT_FALSE(view->down(Point(0, 0), cc, 1, pointHandle(0)));
    EXPECT_FALSE(path->isCurrentlyApplyingTools);

    // An inner point shapes both its neighbouring segments. Its own control point follows the
    // pointer to (100, 50), while the first control point of the next element mirrors it at (100,
    // -50), which keeps the join smooth.
    ASSERT_TRUE(view->down(Point(100, 0), cc, 1, pointHandle(1)));
    view->drag(Point(100, 50), cc);
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{0, 2, 2}));
    EXPECT_EQ(at(1).controlPoint2(), Point(100, 50));
    EXPECT_EQ(at(2).controlPoint1(), Point(100, -50));
    // Only about 3.6 units from the anchor (100, 0), so both segments fall back to lines and the
    // point is a corner again.
    view->drag(Point(103, 2), cc);
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{0, 1, 1}));
    view->up(Point(103, 2), cc);

    // Smoothing the last point of an open run closes the run with a curve.
    ASSERT_TRUE(view->down(Point(200, 0), cc, 1, pointHandle(2)));
    view->drag(Point(260, 0), cc);
    view->up(Point(260, 0), cc);
    // Closing adds no element. The start changes from type 0 to 11 and so carries the closing
    // curve, while the last point's own segment becomes a cubic.
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{11, 1, 2}));
}

TEST_F(PathTools, NewSubPathStartsARunAndHandsOverToSmartEdit)
{
    fill(path, {{0, {100, 100}}, {1, {200, 100}}});
    enter();
    view->useTool("NewSubPath");
    view->click(Point(300, 300), kCommand);
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{0, 1, 0}));
    // Runs are counted from 0, so the second one is number 1.
    EXPECT_EQ(at(2).pathRun(), 1);
    EXPECT_EQ(view->currentTool()->identifier(), "SmartEdit");
}

TEST_F(PathTools, BrushesRemoveSelectAndDeselectThePointsTheyPass)
{
    fill(path, {{0, {100, 100}}, {1, {150, 100}}, {1, {200, 100}}, {1, {300, 100}}});
    enter();
    view->useTool("Select");
    view->move(Point(100, 100));
    view->down(Point(100, 100));
    // Passes within about 4 units of the point at (150, 100) and stops well short of the one at
    // (200, 100), so two points end up selected.
    view->drag(Point(151, 104));
    view->up(Point(151, 104));
    EXPECT_EQ(view->selectedHandles().size(), 2u);
    view->useTool("Select");
    view->move(Point(150, 100), kCommand); // Command turns selecting into deselecting
    view->down(Point(150, 100), kCommand);
    view->up(Point(150, 100), kCommand);
    ASSERT_EQ(view->selectedHandles().size(), 1u);
    EXPECT_EQ(view->selectedHandles()[0]->userData().objectAs<Element>(), element(0));

    view->useTool("Remove");
    view->move(Point(100, 100));
    view->down(Point(100, 100));
    view->drag(Point(150, 104));
    view->drag(Point(200, 100));
    view->up(Point(200, 100));
    // The press and the two drags remove one point each. The survivor was a line end and must
    // become type 0, because a run cannot begin with a line.
    ASSERT_EQ(path->pathElements().size(), 1u);
    EXPECT_EQ(at(0).relativePosition(), Point(300, 100));
    EXPECT_EQ(at(0).type(), 0);
}

TEST_F(PathTools, ADoubleClickOnAPointSelectsItsWholeRun)
{
    fill(path, {{0, {100, 100}}, {1, {150, 100}}, {10, {300, 300}}, {1, {350, 300}}, {1, {350, 350}}});
    enter();
    view->useTool("Move");
    path->handlesForCanvas(*view);
    // The click count of 2 on the handle of element 3 selects elements 2 to 4, the whole second
    // run, and leaves the first run alone.
    EXPECT_TRUE(view->down(Point(350, 300), 0, 2, pointHandle(3)));
    ASSERT_EQ(view->selectedHandles().size(), 3u);
    for (const auto& h : view->selectedHandles())
        EXPECT_EQ(h->userData().objectAs<Element>()->pathRun(), 1);
}

TEST_F(PathTools, PressesWithMissingDataAddNothingAndStillCloseTheirUndoGroup)
{
    fill(path, {{0, {100, 100}}, {12, {300, 100}, {200, 300}}});
    enter();
    view->useTool("SmartEdit");
    // A press without the hover that computes the append point.
    view->click(Point(300, 300), kCommand);
    // Counted after the click, so whatever that click adds does not matter. The next press follows
    // its release with no hover in between.
    const std::size_t count = path->pathElements().size();
    view->down(Point(320, 320), kCommand);
    // The press opens an undo group even though it adds nothing, so the release has to close it; a
    // group left open would swallow later edits.
    EXPECT_EQ(undo->groupingLevel(), 1);
    view->up(Point(320, 320), kCommand);
    EXPECT_EQ(path->pathElements().size(), count);
    EXPECT_EQ(undo->groupingLevel(), 0);
    // An insertion into a segment closed by a quadratic has nothing to insert.
    fill(path, {{12, {100, 100}, {200, 300}}, {1, {300, 100}}});
    view->useTool("Insert");
    // The closing curve runs from (300, 100) back to (100, 100) with control point (200, 300), so
    // its middle is exactly (200, 200). The hover proposes an insertion there, but the press
    // leaves both points as they were.
    view->move(Point(200, 200), kCommand);
    ASSERT_EQ(path->proposedMouseDownAction, MNPathObject::ActionInsert);
    view->down(Point(200, 200), kCommand);
    view->up(Point(200, 200), kCommand);
    EXPECT_EQ(path->pathElements().size(), 2u);
    EXPECT_EQ(undo->groupingLevel(), 0);
}

TEST_F(PathTools, APointerWithoutAPlaceAddsNothing)
{
    fill(path, {{0, {100, 100}}, {1, {200, 100}}});
    enter();
    const double nan = std::nan("");
    for (const char* tool : {"SmartEdit", "NewSubPath", "Freehand"}) {
        SCOPED_TRACE(tool);
        view->useTool(tool);
        view->move(Point(nan, 5), kCommand);
        // The refused press must not open an undo group either, which the level of 0 after the
        // release confirms. One NaN coordinate is enough to refuse a point.
        EXPECT_FALSE(view->down(Point(nan, 5), kCommand));
        view->drag(Point(5, nan), kCommand);
        view->up(Point(nan, nan), kCommand);
        EXPECT_EQ(anchors(), (std::vector<Point>{{100, 100}, {200, 100}}));
        EXPECT_EQ(undo->groupingLevel(), 0);
    }
    // A stroke whose later points have no place keeps its good points only.
    view->useTool("Freehand");
    view->move(Point(300, 300));
    view->down(Point(300, 300));
    view->drag(Point(nan, 310));
    view->up(Point(320, 330));
    for (const auto& e : path->pathElements())
        EXPECT_TRUE(std::isfinite(e->relativePosition().x) && std::isfinite(e->relativePosition().y));
}

TEST_F(PathTools, ThePointerOverAHandleLeavesThePressToTheCanvas)
{
    fill(path, {{0, {100, 100}}, {1, {200, 100}}});
    enter();
    view->useTool("SmartEdit");
    path->handlesForCanvas(*view);
    // False tells the canvas that the tool did not take the event. With no action proposed, the
    // press on the same handle is passed on too and no point is added on top of the existing one.
    EXPECT_FALSE(view->move(Point(200, 100), 0, pointHandle(1)));
    EXPECT_EQ(path->proposedMouseDownAction, MNPathObject::ActionNone);
    EXPECT_FALSE(view->down(Point(200, 100), 0, 1, pointHandle(1)));
    EXPECT_EQ(path->pathElements().size(), 2u);
}

} // namespace
