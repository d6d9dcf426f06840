/*
 * Plays mouse presses, drags and releases into the canvas view and checks where the shapes end up
 * in the model, what is selected, which snapping feedback shows and what one undo takes back.
 * Pointer places are found by converting object points through a canvas's layer, so each scene is
 * laid out and its rebuilds awaited before the first press. Moves made with the Command mask
 * follow the pointer exactly, the others may snap, and the expected places depend on that. The
 * main loop is drained wherever a check or the next press relies on work the view has posted.
 */
#include "DocumentCanvasTestSupport.h"
#include "TwoCanvasDocument.h"

#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"
#include "core/objects/MNRectObject.h"

#include "core/helpers/HVImageHelper.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "platform/foundation/UndoManager.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"
#include "tests/support/TestOutput.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The top left corner of the shape's mask rectangle in its canvas's own points, with no extra
// transform. It reads the model, so it does not depend on a frame having been drawn.
Point originOf(const MNBaseObject& object)
{
    return object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt).origin;
}

// Two squares of 100 points on a canvas of 500 by 400, their tops 3 points apart at 50 and 53. The
// tests grab the left one at its centre, (100, 100).
struct ObjectDragScene {
    CanvasFixture fixture{Size(500, 400), Size(1000, 800), false};
    std::shared_ptr<MNRectObject> left;
    std::shared_ptr<MNRectObject> right;

    ObjectDragScene()
    {
        // Gives the document the manager on which the tests later call undo; it has to be there
        // before a drag starts.
        fixture.document->setUndoManager(std::make_shared<platform::UndoManager>());
        left = fixture.addShape<MNRectObject>(Rect(50, 50, 100, 100));
        right = fixture.addShape<MNRectObject>(Rect(300, 53, 100, 100));
        fixture.view->forceSynchronousRelayout();
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(waitForRebuilds(*fixture.view));
        platform::RunLoop::main().runUntilIdle();
    }
    Point view(Point p) const { return fixture.layer()->convertObjectSpacePointToView(p); }
    // Nothing shown can come as no value or as an empty list. During a drag the tests accept
    // either; after the release they ask for no value.
    std::optional<MNSnappingDisplayGeometryList> shownSnapping() const
    {
        return std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
                   fixture.layer()->snappingDisplayGeometryDrawLayer())
            ->snappingGeometryToDisplay();
    }
};

} // namespace

// Makes the same move with and without the modifier. Unmodified, it should end one point further,
// with feedback shown; in both cases the release clears the feedback and one undo restores the
// start.
TEST(ObjectDrag, SnappingPullsTheDragOntoTheOtherShapeUnlessCtrlIsHeld)
{
    struct Case {
        std::uint64_t modifiers;
        double expectedY; // the left shape's top after a 99-point move down
        bool snappingShown;
    };
    // The move of 99 takes the top from 50 to 149 and the centre to 199. The canvas is 400 high,
    // so its middle line at 200 is one point away, and snapping moves the top on to 150.
    const Case cases[] = {
        {MNDocumentCanvasView::kCommandKeyMask, 149, false}, // follows the pointer exactly
        {0, 150, true},                                  // its centre snaps onto the canvas's middle line
    };
    for (const Case& c : cases) {
        ObjectDragScene scene;
        auto& v = *scene.fixture.view;
        auto& left = scene.left;
        auto view = [&](Point p) { return scene.view(p); };
        auto shownSnapping = [&] { return scene.shownSnapping(); };
        auto& fixture = scene.fixture;
        const Point start = view(Point(100, 100));
        v.mouseDownAtPoint(start, 0, 1, nullptr);
        // The press has to make the shape's canvas the active one, or the moves have nothing to
        // drag. A failure ends the whole test, the second case included.
        ASSERT_EQ(v.activeObjectsContainer(), fixture.canvas);
        // Both points are measured from the press, so the shape ends 99 below its start and not
        // 149.
        v.mouseDraggedToPoint(Point(start.x, start.y + 50), c.modifiers, 1, nullptr);
        v.mouseDraggedToPoint(Point(start.x, start.y + 99), c.modifiers, 1, nullptr);
        EXPECT_NEAR(originOf(*left).y, c.expectedY, 1e-6) << c.modifiers;
        // The pointer moves straight down, so snapping must not shift the shape sideways either.
        EXPECT_NEAR(originOf(*left).x, 50, 1e-6) << c.modifiers;
        const auto shown = shownSnapping();
        EXPECT_EQ(shown && !shown->empty(), c.snappingShown) << c.modifiers;
        v.mouseUpAtPoint(Point(start.x, start.y + 99), c.modifiers, 1, nullptr, false);
        EXPECT_FALSE(shownSnapping().has_value()) << "cleared at the release";
        platform::RunLoop::main().runUntilIdle();

        // One undo step reverts the whole drag.
        ASSERT_TRUE(fixture.document->undoManager()->undo());
        // Compared without a tolerance: undo has to bring back the very same origin, not one
        // worked out by moving back.
        EXPECT_EQ(originOf(*left), Point(50, 50)) << c.modifiers;
        // The canvas must not keep this flag set once the drag is over, or the next drag would
        // begin in the state of the last one.
        EXPECT_FALSE(fixture.canvas->beginCalledBeforeCalculatingDeltaForSnappingGeometry());
    }
}

// A Shift press on a selected object can mean two things, and only what follows decides. The test
// plays both in turn, so the second half starts from the shapes as the first half moved them.
TEST(ObjectDrag, ShiftOnASelectedObjectDragsTheSelectionAndOnlyAClickDeselectsIt)
{
    ObjectDragScene scene;
    auto& v = *scene.fixture.view;
    auto& left = scene.left;
    auto& right = scene.right;
    v.setSelectedObjects({left, right});
    const Point start = scene.view(Point(100, 100));
    // Held for a drag, the modifier keeps what is grabbed: the whole selection moves.
    v.mouseDownAtPoint(start, MNDocumentCanvasView::kShiftKeyMask, 1, nullptr);
    // The press alone must not change the selection, since a drag may still follow.
    EXPECT_EQ(v.selectedObjects(), (MNBaseObjectList{left, right}));
    // The move uses the exact mode, so both shapes go down by 40: from 50 to 90 and from 53 to 93.
    // They keep their 3 points of difference.
    v.mouseDraggedToPoint(Point(start.x, start.y + 40), MNDocumentCanvasView::kCommandKeyMask, 1, nullptr);
    v.mouseUpAtPoint(Point(start.x, start.y + 40), MNDocumentCanvasView::kCommandKeyMask, 1, nullptr, false);
    EXPECT_NEAR(originOf(*left).y, 90, 1e-6);
    EXPECT_NEAR(originOf(*right).y, 93, 1e-6);
    EXPECT_EQ(v.selectedObjects(), (MNBaseObjectList{left, right}));
    // Clicked without a drag, it takes the object out of the selection.
    const Point onLeft = scene.view(Point(100, 140));
    // After the drag the left shape reaches from 90 to 190, so (100, 140) is its new centre. Press
    // and release share one point, which makes this a click.
    v.mouseDownAtPoint(onLeft, MNDocumentCanvasView::kShiftKeyMask, 1, nullptr);
    v.mouseUpAtPoint(onLeft, MNDocumentCanvasView::kShiftKeyMask, 1, nullptr, false);
    EXPECT_EQ(v.selectedObjects(), MNBaseObjectList{right});
}

// Follows one object from the first canvas to the second and back by undo. Its place is compared
// in view points, the only space the two canvases share.
TEST(ObjectDragAcrossCanvases, ADropOnAnotherCanvasKeepsTheScreenPlaceSelectsAndUndoes)
{
    auto document = twoCanvasDocument();
    document->setUndoManager(std::make_shared<platform::UndoManager>());
    auto first = document->primaryObjectsContainer();
    auto second = document->objectsContainers().at(1);
    auto view = MNDocumentCanvasView::create(Size(1400, 900));
    view->setIsInWindow(true);
    view->setDocument(document);
    view->forceSynchronousRelayout();
    ASSERT_TRUE(waitForRebuilds(*view));
    platform::RunLoop::main().runUntilIdle();

    auto rect = first->objects().front();
    // Each layer converts the points of its own canvas. Passing a point of one canvas to the
    // other's layer would give a wrong place on the screen.
    const auto firstLayer = view->objectsContainerLayerForObjectsContainer(first);
    const auto secondLayer = view->objectsContainerLayerForObjectsContainer(second);
    const Point start = firstLayer->convertObjectSpacePointToView(Point(100, 70));
    const Point onSecond = secondLayer->convertObjectSpacePointToView(Point(125, 100));
    // Both ends are view points by now, so their difference is the way the pointer goes. The
    // object's corner before the drag plus this way is where the copy's corner should appear.
    const Point delta{onSecond.x - start.x, onSecond.y - start.y};
    const Point screenBefore = firstLayer->convertObjectSpacePointToView(originOf(*rect));

    view->mouseDownAtPoint(start, 0, 1, nullptr);
    view->mouseDraggedToPoint(Point(start.x + delta.x / 2, start.y + delta.y / 2), MNDocumentCanvasView::kCommandKeyMask, 1, nullptr);
    view->mouseDraggedToPoint(onSecond, MNDocumentCanvasView::kCommandKeyMask, 1, nullptr);
    // Checked with the button still down; after the release the mark has to be gone again.
    EXPECT_TRUE(secondLayer->isDropTarget());
    view->mouseUpAtPoint(onSecond, MNDocumentCanvasView::kCommandKeyMask, 1, nullptr, false);
    // The object arrives as a copy with identifiers of the new canvas; the copy is selected.
    ASSERT_EQ(view->selectedObjects().size(), 1u) << "right after the drop";
    // The size was asserted first because front() on an empty list is undefined. The copy is held
    // here so that it can still be examined after the undo has taken it off the canvas.
    const auto moved = view->selectedObjects().front();
    EXPECT_NE(moved, rect);
    platform::RunLoop::main().runUntilIdle();

    EXPECT_FALSE(secondLayer->isDropTarget());
    // The original has left its canvas but lives on through the test's pointer, and undo must
    // bring back this same object and not another copy.
    EXPECT_EQ(rect->objectsContainer(), nullptr);
    ASSERT_EQ(moved->objectsContainer(), second);
    EXPECT_NE(moved->uniqueIdentifier(), rect->uniqueIdentifier());
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{moved});
    const Point screenAfter = secondLayer->convertObjectSpacePointToView(originOf(*moved));
    // Allows a whole view point, unlike the 1e-6 of the tests within one canvas, as the place is
    // converted back through the other canvas's layer.
    EXPECT_NEAR(screenAfter.x, screenBefore.x + delta.x, 1.0);
    EXPECT_NEAR(screenAfter.y, screenBefore.y + delta.y, 1.0);

    // A single undo has to do both halves: put the original back at (30, 30) and take the copy off
    // the second canvas.
    ASSERT_TRUE(document->undoManager()->undo());
    EXPECT_EQ(rect->objectsContainer(), first);
    EXPECT_EQ(moved->objectsContainer(), nullptr);
    EXPECT_EQ(originOf(*rect), Point(30, 30));
    platform::RunLoop::main().runUntilIdle();
    // This view was created directly and not by the fixture, so the test tears it down itself,
    // after the work posted by the undo has run.
    view->teardown();
}


// Mid-drag picture: the dragged shape, the other shape and the feedback the drag shows,
// drawn by the canvas's own feedback layer (looked at by hand).
TEST(ObjectDrag, MidDragPictureShowsTheSnappingFeedback)
{
    ObjectDragScene scene;
    auto& v = *scene.fixture.view;
    const Point start = scene.view(Point(100, 100));
    v.mouseDownAtPoint(start, 0, 1, nullptr);
    v.mouseDraggedToPoint(Point(start.x, start.y + 50), 0, 1, nullptr);
    v.mouseDraggedToPoint(Point(start.x, start.y + 99), 0, 1, nullptr);
    const auto shown = scene.shownSnapping();
    // The same move as in the snapping test, which ends with the top at 150. Without feedback the
    // picture would show nothing worth looking at, so the test stops here.
    ASSERT_TRUE(shown && !shown->empty());

    auto provider = MNDrawingContextProvider::create();
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(500, 400, 1));
    ASSERT_TRUE(context);
    // All drawing has to happen between this call and endDrawingToImageDescriptor, which hands
    // over the finished picture. The context has the size of the canvas at one pixel a point.
    context->beginDrawingToImageDescriptor();
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 500, 400),
                                                                                 platform::Color::rgb(1, 1, 1, 1), 1, 0);
    // The right shape in orange goes first and the dragged one in green after it, so the dragged
    // shape would lie on top if they met. The feedback is drawn last, over both.
    for (const auto& shape : {scene.right, scene.left}) {
        const Rect r = shape->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            r, shape == scene.left ? platform::Color::rgb(0.3, 0.65, 0.35, 1) : platform::Color::rgb(0.95, 0.6, 0.2, 1), 1, 0);
    }
    scene.fixture.layer()->snappingDisplayGeometryDrawLayer()->drawInContextWithVisibleRectInBounds(context.get(), Rect(0, 0, 500, 400));
    auto descriptor = context->endDrawingToImageDescriptor();
    ASSERT_TRUE(descriptor);
    const auto bytes = HVImageHelper::pngDataFromCGImageRef(descriptor->createCGImageRef());
    FILE* file = std::fopen(mondrel::test::picturePath("mondrel-object-drag-snapping.png").c_str(), "wb");
    // Stops before the write, since fwrite needs an open file.
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // The release comes last because it clears the feedback that the picture is made from.
    v.mouseUpAtPoint(Point(start.x, start.y + 99), 0, 1, nullptr, false);
}

namespace {

// A rectangle that counts how often the canvas reports a click without a move. The override does
// not call the base class, so it replaces whatever that would do.
class ClickCountingRect : public MNRectObject
{
public:
    int notMovedClicks = 0;
    void selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas() override { ++notMovedClicks; }
};

} // namespace

// Uses a fixture of its own because the shape has to be of the counting class.
TEST(ObjectDrag, ASecondClickOnASelectedObjectSendsTheNotMovedNoticeOnce)
{
    CanvasFixture fixture{Size(500, 400), Size(1000, 800), false};
    auto shape = fixture.addShape<ClickCountingRect>(Rect(50, 50, 100, 100));
    fixture.view->forceSynchronousRelayout();
    ASSERT_TRUE(waitForRebuilds(*fixture.view));
    platform::RunLoop::main().runUntilIdle();
    auto& v = *fixture.view;
    const Point p = fixture.layer()->convertObjectSpacePointToView(Point(100, 100));

    v.mouseDownAtPoint(p, 0, 1, nullptr); // the first click selects
    v.mouseUpAtPoint(p, 0, 1, nullptr, false);
    EXPECT_EQ(v.selectedObjects(), MNBaseObjectList{shape});
    // The click that selects must not count as a click on a selected object.
    EXPECT_EQ(shape->notMovedClicks, 0);
    platform::RunLoop::main().runFor(0.5); // not a double click

    v.mouseDownAtPoint(p, 0, 1, nullptr);
    v.mouseUpAtPoint(p, 0, 1, nullptr, false);
    // The shape was selected before this press and the pointer did not move, so the notice comes,
    // and exactly once for press and release together.
    EXPECT_EQ(shape->notMovedClicks, 1);
    EXPECT_EQ(v.selectedObjects(), MNBaseObjectList{shape});
}

// Plays the same drag twice with an undo after each, to catch state that the first drag or its
// undo leaves behind in the view.
TEST(ObjectDrag, ASecondDragAfterAnUndoDragsAgain)
{
    ObjectDragScene scene;
    auto& v = *scene.fixture.view;
    const Point start = scene.view(Point(100, 100));
    // The second press uses the same point. It falls on the centre of the shape again only because
    // the undo has put the shape back at (50, 50).
    for (int round = 0; round < 2; ++round) {
        v.mouseDownAtPoint(start, 0, 1, nullptr);
        v.mouseDraggedToPoint(Point(start.x, start.y + 50), 0, 1, nullptr);
        v.mouseDraggedToPoint(Point(start.x, start.y + 99), 0, 1, nullptr);
        v.mouseUpAtPoint(Point(start.x, start.y + 99), 0, 1, nullptr, false);
        platform::RunLoop::main().runUntilIdle();
        // Without a modifier the 99 points snap to 100, as the centre meets the middle line at
        // 200. The origin has to be exactly (50, 150) in both rounds.
        EXPECT_EQ(originOf(*scene.left), Point(50, 150)) << round;
        ASSERT_TRUE(scene.fixture.document->undoManager()->undo());
        // Lets the view take in the undone place before the next press has to find the shape
        // there.
        platform::RunLoop::main().runUntilIdle();
        EXPECT_EQ(originOf(*scene.left), Point(50, 50)) << round;
    }
}

// An edge pulls a nearby edge of a shape beside it; an edge far along the same line weighs too
// little (the match lies well beyond the end of the other edge) and a small move stays put.
TEST(ObjectDrag, AOnePointMoveSnapsToAnEdgeTwoPointsAwayOnlyAlongsideTheOtherShape)
{
    struct Case {
        Rect other;
        double expectedY;
    };
    // After a move of 1 the dragged square reaches from 51 to 151. In the first case its bottom
    // edge is 2 points from the other's top at 153, and their spans overlap from 120 to 150, so it
    // snaps to 53. In the second the edges are just as near in height, but the spans lie 150
    // points apart, so it stays at 51.
    const Case cases[] = {
        {Rect(120, 153, 100, 100), 53}, // its bottom edge overlaps the dragged top edge's span
        {Rect(300, 53, 100, 100), 51},  // the same height, 150 points to the side
    };
    for (const Case& c : cases) {
        CanvasFixture fixture{Size(500, 400), Size(1000, 800), false};
        auto left = fixture.addShape<MNRectObject>(Rect(50, 50, 100, 100));
        fixture.addShape<MNRectObject>(c.other);
        fixture.view->forceSynchronousRelayout();
        ASSERT_TRUE(waitForRebuilds(*fixture.view));
        platform::RunLoop::main().runUntilIdle();
        auto& v = *fixture.view;
        const Point start = fixture.layer()->convertObjectSpacePointToView(Point(100, 100));
        v.mouseDownAtPoint(start, 0, 1, nullptr);
        // One point is enough to count as a drag: the second case expects the shape at 51, not
        // back at 50.
        v.mouseDraggedToPoint(Point(start.x, start.y + 1), 0, 1, nullptr);
        v.mouseUpAtPoint(Point(start.x, start.y + 1), 0, 1, nullptr, false);
        EXPECT_NEAR(originOf(*left).y, c.expectedY, 1e-6) << c.other.origin.x;
    }
}

// A drag step moves the shape and the snapping display in one event. The frame after it shows
// both at once, with the bytes a full frame of the same state has: the moved shape does not
// wait for a second frame.
TEST(ObjectDrag, EachStepDrawsOneFrameShowingTheShapeWhereTheModelHasIt)
{
    ObjectDragScene scene;
    auto& v = *scene.fixture.view;
    const Point start = scene.view(Point(100, 100));
    v.mouseDownAtPoint(start, 0, 1, nullptr);
    // Frames caused by the press are drawn now, so they cannot be counted as frames of the first
    // step.
    platform::RunLoop::main().runUntilIdle();
    // Returns a copy of the frame presented last, which the comparison at the end needs, as a
    // second frame is drawn in between.
    auto bytes = [&v] {
        const auto& texture = *v.innerMTKView()->metalView()->lastPresentedDrawable()->texture();
        return std::vector<std::uint8_t>(texture.bytes(), texture.bytes() + texture.bytesPerRow() * texture.height());
    };
    // The first two frames fill the two drawables; the later ones redraw only what changed.
    const Point steps[] = {{start.x + 3, start.y + 1}, {start.x + 5, start.y + 2}, {start.x + 7, start.y + 3},
                           {start.x + 19, start.y + 2}, {start.x + 31, start.y + 51}};
    int partial = 0;
    for (const Point& to : steps) {
        SCOPED_TRACE(to.x);
        const Point before = originOf(*scene.left);
        const auto frames = v.framesDrawnCount();
        v.mouseDraggedToPoint(to, 0, 1, nullptr);
        platform::RunLoop::main().runUntilIdle();
        // Every step has to move the shape; otherwise one frame a step would prove little about
        // the shape being shown in time.
        EXPECT_NE(originOf(*scene.left), before);
        // Exactly one: none would leave the move unseen, and two would mean that the shape or the
        // feedback came late.
        EXPECT_EQ(v.framesDrawnCount(), frames + 1);
        partial += v.lastFrameWasPartial() ? 1 : 0;
    }
    // Of the five steps, the first two may need whole frames for the two drawables, which leaves
    // at least three partial ones.
    EXPECT_GE(partial, 3);
    // The last step must have been a partial frame, or the comparison below would set one full
    // frame against another.
    EXPECT_TRUE(v.lastFrameWasPartial());
    // Taken before the forced redisplay, after which the full frame is the one presented last. The
    // button is still down, so both show the same state of the drag.
    const auto stepFrame = bytes();
    v.forceSynchronousRedisplay();
    EXPECT_TRUE(stepFrame == bytes()) << "the step's frame differs from a full frame of the same state";
    v.mouseUpAtPoint(steps[4], 0, 1, nullptr, false);
}
