// The active canvas of a two-canvas document dragged by its move grip with real Qt mouse
// events: it follows the pointer, is one undo step, and pushes a canvas it lands on aside.

#include "CanvasWidgetTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewMoveObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

using namespace canvasqttest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

struct MoveGrip : DocumentCanvasWidgetTest<> {
    std::shared_ptr<MNObjectsContainer> second;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        document->setUndoManager(std::make_shared<platform::UndoManager>());
        canvas->setSize(Size(300, 200));
        second = document->addNewObjectsContainer();
        second->setSize(Size(200, 200));
        showCanvas(Size(900, 560), [&] { view->setActiveObjectsContainer(canvas); });
        document->undoManager()->removeAllActions();
    }
    QPointF gripCentre() const
    {
        const auto grip = layer()->moveObjectsContainerLayer();
        const auto r = grip->frame();
        return toWidget(layer()->convertSelfPointToView({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}));
    }
    // A press on the grip and a drag in a few steps; the button stays down.
    QPointF pressGripAndDragBy(QPointF by)
    {
        const QPointF from = gripCentre();
        pressAt(from);
        for (int step = 1; step <= 4; ++step)
            dragTo(from + by * (step / 4.0));
        platform::RunLoop::main().runUntilIdle();
        return from + by;
    }
    void releaseAt(QPointF p)
    {
        DocumentCanvasWidgetTest::releaseAt(p);
        settle();
    }
    void dragGripBy(QPointF by) { releaseAt(pressGripAndDragBy(by)); }
    static Rect frameOf(const MNObjectsContainer& c)
    {
        return Rect(c.originOnCanvas().x, c.originOnCanvas().y, c.size().width, c.size().height);
    }
};

} // namespace

TEST_F(MoveGrip, TheCanvasFollowsTheGripAndTheMoveIsOneUndoStep)
{
    ASSERT_TRUE(layer()->moveObjectsContainerLayer()) << "two canvases: the active one has a grip";
    const Point before = canvas->originOnCanvas();
    const Point otherBefore = second->originOnCanvas();
    const QPointF gripBefore = gripCentre();
    const double zoom = view->zoomFactor();

    // Up and to the left, away from the other canvas. While the button is down the layout holds
    // still and the grip stays under the pointer.
    const QPointF end = pressGripAndDragBy(QPointF(-60, -40));
    const QPointF gripDuring = gripCentre();
    EXPECT_NEAR(gripDuring.x() - gripBefore.x(), -60, 1.5) << "the grip stays under the pointer";
    EXPECT_NEAR(gripDuring.y() - gripBefore.y(), -40, 1.5);
    EXPECT_TRUE(view->userIsCurrentlyModifyingObjects());
    releaseAt(end);
    const Point after = canvas->originOnCanvas();
    EXPECT_NEAR(after.x - before.x, -60 / zoom, 1.01 / zoom);
    EXPECT_NEAR(after.y - before.y, 40 / zoom, 1.01 / zoom) << "view y grows upwards";
    EXPECT_EQ(second->originOnCanvas(), otherBefore) << "nothing overlapped, nothing else moved";
    EXPECT_TRUE(view->selectedObjects().empty());
    EXPECT_FALSE(view->didCallDragStart());
    EXPECT_EQ(document->undoManager()->groupingLevel(), 0);

    // The whole drag comes back with one undo.
    ASSERT_TRUE(document->undoManager()->canUndo());
    document->undoManager()->undo();
    EXPECT_EQ(canvas->originOnCanvas(), before);
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(MoveGrip, ACanvasDroppedOntoAnotherStaysAndPushesTheOtherAside)
{
    const Point start = canvas->originOnCanvas();
    const Point target = second->originOnCanvas();
    const double zoom = view->zoomFactor();
    // Onto the other canvas: view y grows upwards, the widget's downwards.
    dragGripBy(QPointF((target.x - start.x) * zoom, -(target.y - start.y) * zoom));
    const Point dropped = canvas->originOnCanvas();
    EXPECT_NEAR(dropped.x, target.x, 1.01 / zoom);
    EXPECT_NEAR(dropped.y, target.y, 1.01 / zoom);
    EXPECT_FALSE(platform::rectIntersectsRect(frameOf(*canvas), frameOf(*second)))
        << "the canvas it landed on moved out of the way";
    EXPECT_EQ(canvas->originOnCanvas(), dropped) << "the dropped canvas kept its place";
    view->forceSynchronousRelayout();
    settle();
    widget->frameImage().save(mondrel::test::picturePath("mondrel-canvas-moved-apart.png").c_str());

    // Moving and pushing aside are one step.
    document->undoManager()->undo();
    EXPECT_EQ(canvas->originOnCanvas(), start);
    EXPECT_EQ(second->originOnCanvas(), target);
}
