// Real Qt mouse and key events through the canvas widget drag a shape and a corner handle:
// snapping while nothing is held, Ctrl (snapping off) and Meta (one axis) pressed mid-drag,
// one undo per drag, and a picture of a handle drag in progress.

#include "CanvasWidgetTestSupport.h"

#include "../render/CompositorTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <cstdio>

using namespace canvasqttest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Two shapes on a 400 by 300 canvas: `shape` covers 50 to 150 on both axes, `other` covers x 200
// to 300 over the full height. The gap of 50 between them is what the snapping numbers in the
// tests are built on.
struct DragWidget : DocumentCanvasWidgetTest<>
{
    std::shared_ptr<MNRectObject> shape;
    std::shared_ptr<MNRectObject> other;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(Size(400, 300));
        canvas->setShowRulers(false);
        shape = addShape(Rect(50, 50, 100, 100), platform::Color::rgb(0.3, 0.65, 0.35));
        other = addShape(Rect(200, 0, 100, 300), platform::Color::rgb(0.95, 0.6, 0.2));
        showCanvas(Size(700, 500));
    }
    // Does not settle, so it also works before the view exists. A test that adds shapes later has
    // to settle before it relies on what is shown.
    std::shared_ptr<MNRectObject> addShape(Rect r, platform::Color color)
    {
        auto made = compositortest::makeShape<MNRectObject>(canvas, r);
        compositortest::addFilter(made, compositortest::TestColorFillFilter::make(color));
        return made;
    }
    // Canvas points.
    void press(Point p, Qt::KeyboardModifiers m = Qt::NoModifier) { pressAt(at(p), m); }
    // Converted when called, so the same canvas points work at any zoom.
    void move(Point p, Qt::KeyboardModifiers m = Qt::NoModifier) { dragTo(at(p), m); }
    void release(Point p, Qt::KeyboardModifiers m = Qt::NoModifier) { releaseAt(at(p), m); }
    // A modifier key going down mid-drag, as the window system reports it.
    void keyDown(int key, Qt::KeyboardModifiers nowHeld)
    {
        // Mouse events carry their own modifiers, so the moves and the release that follow must be
        // given the held keys as well.
        QKeyEvent event(QEvent::KeyPress, key, nowHeld);
        QApplication::sendEvent(widget.get(), &event);
    }
    Rect rectOf(const MNRectObject& object) const
    {
        return object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    bool snappingShown() const
    {
        // The cast has to succeed, because the result is used directly. A canvas layer holds its
        // snapping layer under a more general type.
        const auto layer = std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
            view->objectsContainerLayerForObjectsContainer(canvas)->snappingDisplayGeometryDrawLayer());
        const auto& shown = layer->snappingGeometryToDisplay();
        // Nothing shown can mean either no geometry at all or an empty list.
        return shown && !shown->empty();
    }
};

void expectRect(const Rect& r, const Rect& expected, const char* what)
{
    // Compared with a small tolerance, because pointer positions go from canvas to widget
    // coordinates and back.
    EXPECT_NEAR(r.origin.x, expected.origin.x, 1e-6) << what;
    EXPECT_NEAR(r.origin.y, expected.origin.y, 1e-6) << what;
    EXPECT_NEAR(r.size.width, expected.size.width, 1e-6) << what;
    EXPECT_NEAR(r.size.height, expected.size.height, 1e-6) << what;
}

} // namespace

TEST_F(DragWidget, AShapeSnapsToTheNextShapeAndFollowsThePointerOnceCtrlGoesDown)
{
    press(Point(100, 100));
    move(Point(130, 100));
    // Moving by 47 would put the right edge at 197. That is near enough to 200 to be pulled over,
    // so the left edge lands on 100 instead of 97.
    move(Point(147, 100));
    EXPECT_NEAR(rectOf(*shape).origin.x, 100, 1e-6) << "its right edge pulled onto x = 200";
    EXPECT_TRUE(snappingShown());

    keyDown(Qt::Key_Control, Qt::ControlModifier);
    move(Point(148, 100), Qt::ControlModifier);
    // Counted from the press, 50 + 48 = 98. Continuing from the snapped position would give 101.
    EXPECT_NEAR(rectOf(*shape).origin.x, 98, 1e-6) << "exactly under the pointer";
    EXPECT_FALSE(snappingShown());
    release(Point(148, 100), Qt::ControlModifier);
    // Lets the run loop finish the drag before it is undone.
    settle();
    expectRect(rectOf(*shape), Rect(98, 50, 100, 100), "dropped");

    // The snapped move and the free one belong to the same drag, so a single undo goes back to the
    // start.
    ASSERT_TRUE(document->undoManager()->undo());
    expectRect(rectOf(*shape), Rect(50, 50, 100, 100), "one undo");
}

// A shape, a group and a line dragged together at twice the size, each move in a run loop pass of
// its own: every object moves by the same step, the snapped one first and then the pointer's own
// with Ctrl, and the whole drag from press to release undoes in one step.
TEST_F(DragWidget, SeveralObjectsMoveByOneDeltaAndUndoInOneStep)
{
    auto grouped = addShape(Rect(20, 200, 40, 40), platform::Color::rgb(0.4, 0.5, 0.9));
    MNDocumentCanvasView::groupObjectsInDocumentCanvasView(MNBaseObjectList{grouped}, *view);
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    // Grouping leaves the new group as the selection, which is how the test gets hold of it.
    const auto group = view->selectedObjects().front();
    auto line = std::make_shared<MNLineObject>();
    line->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    line->setFromPoint(Point(80, 210));
    line->setToPoint(Point(140, 260));
    canvas->addObject(line);
    view->setZoomFactor(2);
    view->setSelectedObjects({shape, group, line});
    settle();
    const auto undo = document->undoManager();
    // Adding and grouping the objects may have left undo steps. Clearing them after settling means
    // the count at the end covers the drag alone.
    undo->removeAllActions();
    const Rect shapeBefore = rectOf(*shape), groupedBefore = rectOf(*grouped);
    const Point fromBefore = line->fromPoint(), toBefore = line->toPoint();
    // `d` is the total way from the start, not the last step. The shape inside the group is
    // measured rather than the group, and both ends of the line, so a stretched or left-behind
    // object fails.
    auto expectMovedBy = [&](Point d, const char* what) {
        SCOPED_TRACE(what);
        expectRect(rectOf(*shape), Rect(shapeBefore.origin.x + d.x, shapeBefore.origin.y + d.y, 100, 100),
                   "shape");
        expectRect(rectOf(*grouped), Rect(groupedBefore.origin.x + d.x, groupedBefore.origin.y + d.y, 40, 40),
                   "grouped shape");
        EXPECT_NEAR(line->fromPoint().x, fromBefore.x + d.x, 1e-6);
        EXPECT_NEAR(line->fromPoint().y, fromBefore.y + d.y, 1e-6);
        EXPECT_NEAR(line->toPoint().x, toBefore.x + d.x, 1e-6);
        EXPECT_NEAR(line->toPoint().y, toBefore.y + d.y, 1e-6);
    };

    // One pass of the run loop after each event: a pass closes whatever undo group it opened.
    auto pass = [] {
        QApplication::processEvents();
        // A single pass, so the drag is spread over several of them, and what they record must
        // still end up as one undo step.
        platform::RunLoop::main().runOnePass();
    };
    // Pressing on a shape that is already selected keeps the other two selected, so all three are
    // dragged.
    press(Point(100, 100));
    pass();
    move(Point(130, 100));
    pass();
    // The right edge would be at 198.5 and is pulled to 200. The step becomes 50 instead of 48.5,
    // and the group and the line must take the same 50.
    move(Point(148.5, 100));
    pass();
    expectMovedBy(Point(50, 0), "the shape's right edge pulled onto the other shape's left edge at x = 200");
    keyDown(Qt::Key_Control, Qt::ControlModifier);
    // From the press this is 141.5 - 100 = 41.5 across and 93 - 100 = -7 down, with nothing left
    // over from the snapped step.
    move(Point(141.5, 93), Qt::ControlModifier);
    pass();
    expectMovedBy(Point(41.5, -7), "then exactly the pointer's way from the press");
    release(Point(141.5, 93), Qt::ControlModifier);
    pass();
    expectMovedBy(Point(41.5, -7), "dropped");
    EXPECT_EQ(view->selectedObjects(), (MNBaseObjectList{shape, group, line}));

    EXPECT_EQ(undo->undoCount(), 1u);
    ASSERT_TRUE(undo->undo());
    expectMovedBy(Point(), "one undo");
    ASSERT_TRUE(undo->redo());
    // Redo must restore the dropped position, not the snapped one from the middle of the drag.
    expectMovedBy(Point(41.5, -7), "one redo");
}

TEST_F(DragWidget, ACornerHandleResizesSnapsAndTakesMetaAndCtrlMidDrag)
{
    // A click first: the handles belong to the selected shape, so there is no corner to grab
    // before this.
    press(Point(100, 100));
    release(Point(100, 100));
    settle();
    ASSERT_EQ(view->selectedObjects(), MNBaseObjectList{shape});
    ASSERT_EQ(view->currentHandles().size(), 9u);
    // Taken after the click, so that steps recorded up to here do not count towards the drag.
    const std::size_t undoSteps = document->undoManager()->undoCount();

    // The shape's top right corner, y up, so the press takes the handle and not the body.
    press(Point(150, 150));
    move(Point(180, 160));
    // The pointer moved by (30, 10), and the opposite corner stays at (50, 50).
    expectRect(rectOf(*shape), Rect(50, 50, 130, 110), "the corner follows");
    move(Point(197, 160));
    // The pointer alone would give a width of 147; the right edge is pulled from 197 to 200.
    EXPECT_NEAR(rectOf(*shape).size.width, 150, 1e-6) << "snapped onto the other shape's edge";

    keyDown(Qt::Key_Meta, Qt::MetaModifier);
    // From the press the pointer is at (42, 25). The horizontal part is larger, so the vertical
    // part is dropped and the height returns from 110 to 100.
    move(Point(192, 175), Qt::MetaModifier);
    EXPECT_NEAR(rectOf(*shape).size.height, 100, 1e-6) << "Meta keeps the drag on its main axis";

    keyDown(Qt::Key_Control, Qt::MetaModifier | Qt::ControlModifier);
    move(Point(197, 175), Qt::MetaModifier | Qt::ControlModifier);
    // Meta still drops the vertical 25, while the width is now the pointer's own 100 + 47.
    expectRect(rectOf(*shape), Rect(50, 50, 147, 100), "no snapping with Ctrl");
    release(Point(197, 175), Qt::MetaModifier | Qt::ControlModifier);
    settle();
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{shape});
    // The handle has moved along with the edge: 50 + 147 = 197.
    EXPECT_NEAR(view->findHandleForIdentifierForObject("ObjectRect_TopRight", shape)->position().x, 197,
                1e-6);

    EXPECT_EQ(document->undoManager()->undoCount(), undoSteps + 1);
    ASSERT_TRUE(document->undoManager()->undo());
    expectRect(rectOf(*shape), Rect(50, 50, 100, 100), "one undo");
}

// Mid-drag picture (looked at by hand): the selected shape with its nine handles, moved onto the
// canvas's middle line with the same spacing to the next shape as that shape has to a third.
TEST_F(DragWidget, MidDragPictureShowsHandlesASnappingLineAndADistanceMarker)
{
    // Keeps the handles visible while the shape is being dragged; they are counted and
    // photographed before the release.
    canvas->setHideHandlesDuringObjectModifications(false);
    // Starts 50 to the right of the orange shape's edge at 300, the same gap as between the first
    // two shapes.
    addShape(Rect(350, 50, 40, 100), platform::Color::rgb(0.4, 0.5, 0.9));
    settle();
    press(Point(100, 100));
    release(Point(100, 100));
    settle();
    press(Point(100, 100));
    // Small vertical steps: x is unchanged, so the two gaps stay equal, and the top edge, at 150
    // before the drag, is asked to go at most 2 above the canvas's middle at y = 150.
    move(Point(100, 101));
    move(Point(100, 102));
    settle();
    const auto layer = std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
        view->objectsContainerLayerForObjectsContainer(canvas)->snappingDisplayGeometryDrawLayer());
    const auto& shown = layer->snappingGeometryToDisplay();
    ASSERT_TRUE(shown);
    int lines = 0, distances = 0;
    for (const auto& g : *shown) {
        // Adds 1 when the class name matches and 0 otherwise.
        lines += g->objectClass().name() == "MNLineSnappingDisplayGeometry";
        distances += g->objectClass().name() == "MNDistanceSnappingDisplayGeometry";
    }
    EXPECT_GT(lines, 0);
    // The gaps from 150 to 200 and from 300 to 350.
    EXPECT_EQ(distances, 2) << "shape to shape and shape to shape";
    EXPECT_EQ(view->currentHandles().size(), 9u);
    const QImage frame = widget->frameImage();
    frame.save(mondrel::test::picturePath("mondrel-handles-mid-drag.png").c_str());
    // The top-left corner and the rotate handle, four times as large, to see the strokes.
    const double ratio = frame.devicePixelRatio();
    const QPointF corner = at(Point(50, 152));
    // Widget points times the pixel ratio give image pixels. The cut begins 30 pixels left of the
    // corner and 90 above it, and 160 by 120 pixels scaled to 640 by 480 is four times.
    frame.copy(QRect(int(corner.x() * ratio) - 30, int(corner.y() * ratio) - 90, 160, 120))
        .scaled(640, 480, Qt::KeepAspectRatio, Qt::FastTransformation)
        .save(mondrel::test::picturePath("mondrel-handles-mid-drag-closeup.png").c_str());
    // Released after the pictures are saved, since they need the drag in progress.
    release(Point(100, 102));
}
