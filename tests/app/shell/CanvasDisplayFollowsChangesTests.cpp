// What the canvas draws around the selection keeps up with the model: handles after a pop-up
// menu took the pointer for a moment, and the rulers' marks at every step of a drag.

#include "DocumentCommandsTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QTimer>

namespace {

// Counts the leave events the canvas hears and swallows its enter events: an X server reports
// the pointer's return after a pop-up's grab ends as no enter the toolkit passes on, so the
// canvas hears it leave when the menu opens and nothing when the menu closes.
class GrabbingPlatform : public QObject {
public:
    GrabbingPlatform(QWidget* widget, int& leaves) : m_widget(widget), m_leaves(leaves) { widget->installEventFilter(this); }
    ~GrabbingPlatform() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Leave)
            ++m_leaves;
        return event->type() == QEvent::Enter;
    }

private:
    QWidget* m_widget;
    int& m_leaves;
};

class CanvasDisplay : public DocumentCommands {
protected:
    static std::size_t visibleHandles(MNDocumentCanvasView& view)
    {
        std::size_t visible = 0;
        for (const auto& handle : view.currentHandles())
            if (auto layer = MNDocumentCanvasView::layerOfHandle(*handle); layer && !layer->hidden())
                ++visible;
        return visible;
    }
    static platform::Point centreOf(const MNBaseObject& object)
    {
        const auto frame = frameOf(object);
        return platform::Point(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
    }
};

// A right click on the canvas opens a real pop-up menu; it takes the pointer (the canvas hears
// it leave) though the pointer never left the canvas, and no enter comes when it closes. Choosing Duplicate selects the copy: its
// handles are drawn at once, without waiting for the pointer to move.
TEST_F(CanvasDisplay, HandlesShowAfterAPopUpMenuOverTheCanvasCloses)
{
    auto document = newDocument();
    send(*document, "addRect:");
    auto* view = document->documentCanvasView();
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    const auto original = view->selectedObjects().front();
    QWidget* widget = canvasWidget(*document);
    const QPoint at = widgetPointOf(*document, centreOf(*original)).toPoint();
    QCursor::setPos(widget->mapToGlobal(at));
    sendCanvasMouse(*document, QEvent::MouseMove, centreOf(*original), Qt::NoButton, Qt::NoButton);
    ASSERT_GT(visibleHandles(*view), 0u) << "the pointer is over the canvas";

    bool chosen = false;
    int leaves = 0, leavesHeard = 0;
    auto platform = std::make_unique<GrabbingPlatform>(widget, leaves);
    QTimer::singleShot(200, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "the right click opened a pop-up menu";
        leavesHeard = leaves;
        for (QAction* action : menu->actions())
            if (action->objectName() == "duplicateObject:" && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                chosen = true;
                return;
            }
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    pump();
    ASSERT_TRUE(chosen) << "the menu offers Duplicate";
    EXPECT_GT(leavesHeard, 0) << "the open menu took the pointer from the canvas";
    platform.reset();
    ASSERT_EQ(canvas(*document).objects().size(), 2u);
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    EXPECT_NE(view->selectedObjects().front(), original) << "the copy is selected";
    EXPECT_GT(visibleHandles(*view), 0u) << "the copy's handles are drawn before the pointer moves";

    // A pointer that really leaves the canvas still hides them.
    QCursor::setPos(widget->mapToGlobal(QPoint(-40, -40)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
    pump(0.3);
    EXPECT_EQ(visibleHandles(*view), 0u);
}

// While a shape is dragged with the mouse, the rulers mark where it is now at every step.
TEST_F(CanvasDisplay, RulerMarksFollowEveryStepOfADrag)
{
    auto document = newDocument();
    send(*document, "addRect:");
    auto* view = document->documentCanvasView();
    const auto shape = view->selectedObjects().front();
    auto layer = view->objectsContainerLayerForObjectsContainer(document->activeObjectsContainer());
    ASSERT_TRUE(layer && layer->topHorizontalRulerLayer()) << "a new document shows rulers";
    const auto mark = [&] { return layer->topHorizontalRulerLayer()->selectionMarkForObject(shape); };
    ASSERT_TRUE(mark());
    const double zoom = layer->zoomFactorAdjustedForPixelRounding();

    const platform::Point from = centreOf(*shape);
    sendCanvasMouse(*document, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    sendCanvasMouse(*document, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        sendCanvasMouse(*document, QEvent::MouseMove, platform::Point(from.x + 40 * step, from.y), Qt::NoButton, Qt::LeftButton);
        pump(0.05);
        ASSERT_TRUE(view->userIsCurrentlyModifyingObjects()) << "still dragging";
        ASSERT_TRUE(mark());
        EXPECT_NEAR(mark()->frame().origin.x, std::floor(frameOf(*shape).origin.x * zoom), 1.0);
    }
    sendCanvasMouse(*document, QEvent::MouseButtonRelease, platform::Point(from.x + 120, from.y), Qt::LeftButton, Qt::NoButton);
    pump(0.05);
    EXPECT_NEAR(mark()->frame().origin.x, std::floor(frameOf(*shape).origin.x * zoom), 1.0);
}

} // namespace
