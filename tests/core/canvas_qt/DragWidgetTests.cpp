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
#include "core/objects/MNRectObject.h"

#include "platform/foundation/UndoManager.h"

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
    std::shared_ptr<MNRectObject> addShape(Rect r, platform::Color color)
    {
        auto made = compositortest::makeShape<MNRectObject>(canvas, r);
        compositortest::addFilter(made, compositortest::TestColorFillFilter::make(color));
        return made;
    }
    // Canvas points.
    void press(Point p, Qt::KeyboardModifiers m = Qt::NoModifier) { pressAt(at(p), m); }
    void move(Point p, Qt::KeyboardModifiers m = Qt::NoModifier) { dragTo(at(p), m); }
    void release(Point p, Qt::KeyboardModifiers m = Qt::NoModifier) { releaseAt(at(p), m); }
    // A modifier key going down mid-drag, as the window system reports it.
    void keyDown(int key, Qt::KeyboardModifiers nowHeld)
    {
        QKeyEvent event(QEvent::KeyPress, key, nowHeld);
        QApplication::sendEvent(widget.get(), &event);
    }
    Rect rectOf(const MNRectObject& object) const
    {
        return object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    bool snappingShown() const
    {
        const auto layer = std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
            view->objectsContainerLayerForObjectsContainer(canvas)->snappingDisplayGeometryDrawLayer());
        const auto& shown = layer->snappingGeometryToDisplay();
        return shown && !shown->empty();
    }
};

void expectRect(const Rect& r, const Rect& expected, const char* what)
{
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
    move(Point(147, 100));
    EXPECT_NEAR(rectOf(*shape).origin.x, 100, 1e-6) << "its right edge pulled onto x = 200";
    EXPECT_TRUE(snappingShown());

    keyDown(Qt::Key_Control, Qt::ControlModifier);
    move(Point(148, 100), Qt::ControlModifier);
    EXPECT_NEAR(rectOf(*shape).origin.x, 98, 1e-6) << "exactly under the pointer";
    EXPECT_FALSE(snappingShown());
    release(Point(148, 100), Qt::ControlModifier);
    settle();
    expectRect(rectOf(*shape), Rect(98, 50, 100, 100), "dropped");

    ASSERT_TRUE(document->undoManager()->undo());
    expectRect(rectOf(*shape), Rect(50, 50, 100, 100), "one undo");
}

TEST_F(DragWidget, ACornerHandleResizesSnapsAndTakesMetaAndCtrlMidDrag)
{
    press(Point(100, 100));
    release(Point(100, 100));
    settle();
    ASSERT_EQ(view->selectedObjects(), MNBaseObjectList{shape});
    ASSERT_EQ(view->currentHandles().size(), 9u);
    const std::size_t undoSteps = document->undoManager()->undoCount();

    press(Point(150, 150));
    move(Point(180, 160));
    expectRect(rectOf(*shape), Rect(50, 50, 130, 110), "the corner follows");
    move(Point(197, 160));
    EXPECT_NEAR(rectOf(*shape).size.width, 150, 1e-6) << "snapped onto the other shape's edge";

    keyDown(Qt::Key_Meta, Qt::MetaModifier);
    move(Point(192, 175), Qt::MetaModifier);
    EXPECT_NEAR(rectOf(*shape).size.height, 100, 1e-6) << "Meta keeps the drag on its main axis";

    keyDown(Qt::Key_Control, Qt::MetaModifier | Qt::ControlModifier);
    move(Point(197, 175), Qt::MetaModifier | Qt::ControlModifier);
    expectRect(rectOf(*shape), Rect(50, 50, 147, 100), "no snapping with Ctrl");
    release(Point(197, 175), Qt::MetaModifier | Qt::ControlModifier);
    settle();
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{shape});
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
    canvas->setHideHandlesDuringObjectModifications(false);
    addShape(Rect(350, 50, 40, 100), platform::Color::rgb(0.4, 0.5, 0.9));
    settle();
    press(Point(100, 100));
    release(Point(100, 100));
    settle();
    press(Point(100, 100));
    move(Point(100, 101));
    move(Point(100, 102));
    settle();
    const auto layer = std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(
        view->objectsContainerLayerForObjectsContainer(canvas)->snappingDisplayGeometryDrawLayer());
    const auto& shown = layer->snappingGeometryToDisplay();
    ASSERT_TRUE(shown);
    int lines = 0, distances = 0;
    for (const auto& g : *shown) {
        lines += g->objectClass().name() == "MNLineSnappingDisplayGeometry";
        distances += g->objectClass().name() == "MNDistanceSnappingDisplayGeometry";
    }
    EXPECT_GT(lines, 0);
    EXPECT_EQ(distances, 2) << "shape to shape and shape to shape";
    EXPECT_EQ(view->currentHandles().size(), 9u);
    const QImage frame = widget->frameImage();
    frame.save("/tmp/mondrel-handles-mid-drag.png");
    // The top-left corner and the rotate handle, four times as large, to see the strokes.
    const double ratio = frame.devicePixelRatio();
    const QPointF corner = at(Point(50, 152));
    frame.copy(QRect(int(corner.x() * ratio) - 30, int(corner.y() * ratio) - 90, 160, 120))
        .scaled(640, 480, Qt::KeepAspectRatio, Qt::FastTransformation)
        .save("/tmp/mondrel-handles-mid-drag-closeup.png");
    release(Point(100, 102));
}
