// What the canvas draws around the selection keeps up with the model: handles after a pop-up
// menu took the pointer for a moment, and the rulers' marks at every step of a drag.

#include "DocumentCommandsTestSupport.h"

#include "app/mainwindow/MainWindow.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectHighlightLayer.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayer.h"
#include "core/canvas/MNDocumentCanvasViewRulerLayerObjectSelectionHighlightLayer.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/model/MNLabel.h"
#include "tests/support/TestOutput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLocale>
#include <QCursor>
#include <QImage>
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

namespace {

} // namespace

// Pixels of about this colour in a rectangle of the grabbed canvas.
int pixelsOf(const QImage& image, const QRect& area, QColor colour)
{
    int found = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            found += std::abs(c.red() - colour.red()) < 50 && std::abs(c.green() - colour.green()) < 50 &&
                             std::abs(c.blue() - colour.blue()) < 50
                         ? 1
                         : 0;
        }
    return found;
}

// The outline of the shape under the pointer, over a blue colour border: red, or the colour of
// the shape's label where the canvas tints by labels; drawn only while the pointer is over the
// shape (the window's outline, which an export never has). The outline is measured once and
// drawn again from its cache until the shape changes.
TEST_F(CanvasDisplay, ThePointersOutlineTakesTheLabelColourAndIsMeasuredOnlyWhenTheShapeChanges)
{
    struct Case {
        const char* name;
        bool labelled;
        bool tint;
        QColor expected;
    };
    for (const Case& c : {Case{"no label", false, true, QColor(255, 0, 0)}, Case{"green label", true, true, QColor(0, 255, 0)},
                          Case{"label, tint off", true, false, QColor(255, 0, 0)}}) {
        SCOPED_TRACE(c.name);
        auto document = newDocument();
        send(*document, "addEllipse:");
        auto* view = document->documentCanvasView();
        const auto shape = canvas(*document).objects().back();
        auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, shape);
        border->setColor(platform::Color::rgb(0.1, 0.2, 0.8, 1));
        if (c.labelled) {
            auto label = MNLabel::create("Green", platform::Color::rgb(0.2, 0.8, 0.2, 1));
            canvas(*document).addLabel(label);
            label->assignLabelToObject(shape);
        }
        canvas(*document).setTintSelectionAndHighlightColorsAccordingToAssignedLabels(c.tint);
        view->setSelectedObjects({});
        pump(0.3);
        QWidget* widget = canvasWidget(*document);
        const auto frame = frameOf(*shape);
        const QPointF a = widgetPointOf(*document, frame.origin);
        const QPointF b =
            widgetPointOf(*document, platform::Point(frame.origin.x + frame.size.width, frame.origin.y + frame.size.height));
        const QRect around = QRectF(a, b).normalized().toAlignedRect().adjusted(-20, -20, 20, 20);
        auto count = [&](QColor colour) {
            pump(0.2);
            return pixelsOf(widget->grab().toImage(), around, colour);
        };
        const QColor wrong = c.expected == QColor(255, 0, 0) ? QColor(0, 255, 0) : QColor(255, 0, 0);
        EXPECT_EQ(count(c.expected), 0) << "no outline before the pointer comes";

        sendCanvasMouse(*document, QEvent::MouseMove, centreOf(*shape), Qt::NoButton, Qt::NoButton);
        EXPECT_GT(count(c.expected), 20);
        EXPECT_EQ(count(wrong), 0);
        ASSERT_EQ(view->objectHighlightLayers().size(), 1u);
        const auto layer = view->objectHighlightLayers().front();
        EXPECT_EQ(layer->outlineMeasurements(), 1);
        sendCanvasMouse(*document, QEvent::MouseMove, platform::Point(centreOf(*shape).x + 3, centreOf(*shape).y), Qt::NoButton,
                        Qt::NoButton);
        view->forceSynchronousRedisplay();
        count(c.expected);
        EXPECT_EQ(layer->outlineMeasurements(), 1) << "redrawn from the cache";
        border->setRadius(border->radius() * 2);
        EXPECT_GT(count(c.expected), 20);
        EXPECT_EQ(layer->outlineMeasurements(), 2) << "a wider border is a new outline";

        QCursor::setPos(widget->mapToGlobal(QPoint(-40, -40)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
        EXPECT_EQ(count(c.expected), 0) << "gone with the pointer";
        document->close();
        pump();
    }
}

// Zoomed out to 50 % and below with the zoom pop-up, the rulers still carry readable numbers:
// they shrink only to half their size, and the numbers fit inside them.
TEST_F(CanvasDisplay, RulersKeepReadableNumbersWhenZoomedOut)
{
    auto document = newDocument();
    send(*document, "addRect:");
    MainWindow& window = *document->mainWindow();
    QComboBox* zoom = window.zoomPopupButton();
    auto layer = [&] {
        return document->documentCanvasView()->objectsContainerLayerForObjectsContainer(document->activeObjectsContainer());
    };
    for (const double percent : {50.0, 25.0, 12.5}) {
        SCOPED_TRACE(percent);
        const int index = zoom->findText(QLocale().toString(percent) + " %");
        ASSERT_GE(index, 0);
        zoom->setFocus();
        zoom->showPopup();
        pump();
        // The entry under the pointer in the open list, taken with Return.
        zoom->view()->setCurrentIndex(zoom->model()->index(index, 0));
        QTest::keyClick(zoom->view(), Qt::Key_Return);
        pump(0.2);
        ASSERT_NEAR(document->documentCanvasView()->zoomFactor(), percent / 100, 1e-3);
        ASSERT_TRUE(layer() && layer()->topHorizontalRulerLayer());
        const auto& ruler = *layer()->topHorizontalRulerLayer();
        ASSERT_FALSE(ruler.labelLayers().empty()) << "numbers on the ruler";
        EXPECT_LE(ruler.usedHeight(), ruler.frame().size.height) << "the numbers fit inside the ruler";
        EXPECT_GE(ruler.frame().size.height, 16);
        if (percent == 25.0)
            window.grab().save(mondrel::test::picturePath("mondrel-rulers-at-25-percent.png").c_str());
    }
}
