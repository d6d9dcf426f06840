// The canvas view in its Qt widget: resizes and wheel events move the canvases, and a change to a
// shape reaches the screen by itself once the compositor has reported its plane.

#include "CanvasWidgetTestSupport.h"

#include "../render/CompositorTestSupport.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/qt/MNAcceleratedContextViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QResizeEvent>
#include <QTest>
#include <QWheelEvent>

using namespace canvasqttest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

[[maybe_unused]] const bool scaledScreens = [] {
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

struct CanvasWidget : DocumentCanvasWidgetTest<MNDocumentCanvasView, MNAcceleratedContextViewWidget> {
    std::shared_ptr<MNRectObject> rect;

    void SetUp() override
    {
        DocumentCanvasWidgetTest::SetUp();
        canvas->setSize(Size(300, 200));
        // An opaque sheet: a translucent one shows the checkerboard through it.
        canvas->setBackgroundColor(platform::Color::white());
        rect = compositortest::makeShape<MNRectObject>(canvas, Rect(50, 50, 100, 60));
        compositortest::addFilter(rect, compositortest::TestColorFillFilter::make(platform::Color::rgb(1, 0, 0)));
        showCanvas(Size(600, 400));
    }

    Point inView(Point objectPoint) const { return layer()->convertObjectSpacePointToView(objectPoint); }
    // The shown pixel under a canvas point (the frame is y down at ratio 2).
    QColor shownAt(Point objectPoint) const
    {
        const auto p = inView(objectPoint);
        const QImage& frame = widget->frameImage();
        return QColor(frame.pixel(int(p.x * 2), int((widget->height() - p.y) * 2)));
    }
    void sendWheel(QPoint pixelDelta)
    {
        const QPointF at(300, 200);
        QWheelEvent event(at, widget->mapToGlobal(at), pixelDelta, QPoint(), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(widget.get(), &event);
    }
};

} // namespace

TEST_F(CanvasWidget, ShowsTheShapesOfTheCanvasCentred)
{
    EXPECT_EQ(inView(Point(150, 100)), Point(300, 200));
    widget->frameImage().save(mondrel::test::picturePath("mondrel-canvas-view-widget.png").c_str());
    EXPECT_EQ(shownAt(Point(100, 80)), QColor(255, 0, 0));
    EXPECT_EQ(shownAt(Point(250, 150)), QColor(255, 255, 255));
}

TEST_F(CanvasWidget, AResizeEventRecentresTheCanvas)
{
    QResizeEvent event(QSize(800, 500), widget->size());
    widget->resize(800, 500); // Qt sends the resize event of a shown widget through the widget
    QApplication::sendEvent(widget.get(), &event);
    settle();
    EXPECT_EQ(view->bounds().size, Size(800, 500));
    EXPECT_EQ(inView(Point(150, 100)), Point(400, 250));
    EXPECT_EQ(shownAt(Point(100, 80)), QColor(255, 0, 0));
}

TEST_F(CanvasWidget, WheelEventsScrollAZoomedCanvas)
{
    ASSERT_TRUE(view->setZoomFactor(4));
    settle();
    const auto before = inView(Point(150, 100));
    sendWheel(QPoint(0, 30)); // towards the top: the content moves down
    sendWheel(QPoint(-20, 0));
    settle();
    const auto after = inView(Point(150, 100));
    EXPECT_NEAR(after.y - before.y, -30, 1e-9);
    EXPECT_NEAR(after.x - before.x, -20, 1e-9);
    EXPECT_EQ(shownAt(Point(100, 80)), QColor(255, 0, 0));
}

TEST_F(CanvasWidget, AModelChangeReachesTheScreenAfterItsPlaneReport)
{
    ASSERT_EQ(shownAt(Point(60, 60)), QColor(255, 0, 0));
    const auto paintsBefore = widget->paintCount();
    compositortest::place(rect, Rect(160, 50, 100, 60));
    // No event, no explicit redraw: the run loop delivers the change, the compositor reports its
    // plane and the view draws a frame.
    platform::RunLoop::main().runUntilIdle();
    QApplication::processEvents();
    EXPECT_GT(widget->paintCount(), paintsBefore);
    EXPECT_EQ(shownAt(Point(60, 60)), QColor(255, 255, 255));
    EXPECT_EQ(shownAt(Point(200, 80)), QColor(255, 0, 0));
}
