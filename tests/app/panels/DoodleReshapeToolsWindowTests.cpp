// The doodle's reshaping tools in the document window: each picked by its button in the doodle
// panel's tools row and driven by real mouse (and, for pressure, tablet) events on the canvas
// over a blob; smooth, straight, edge and round edge act while the mouse is held (the periodic
// calls get given time deltas), push and smear on the drag, force by time and pen pressure.
// Every stroke is one "Doodle" step of the window's Undo; after Done the reshaped outline is a
// path object that saves and reopens. Before and after pictures of the blob for each tool.

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"
#include "tests/core/doodle/DoodleReshapeTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/ContainerView.h"
#include "app/panels/DoodleObjectToolsModeContentView.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPushTool.h"
#include "core/doodle/MNDoodleControllerSmoothTool.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"

#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>

#include <cmath>

using paneltest::ObjectToolsPanelTest;
using platform::Point;

namespace {

// Puts a known blob into a new doodle in a real document window, drives one reshaping tool over it
// with events sent to the canvas widget, and judges the outcome by one number, the farthest
// outline point from the blob's centre. The helpers start the doodle through the menu, turn canvas
// points into widget points and back, and set up the blob with its tool. A doodle has to be
// started before the middle is measured, because the middle is read from the doodle controller.
// Both tests then share a cycle: fresh blob, note the reach and the undo count, stroke, compare,
// undo.
class DoodleReshapeInWindow : public ObjectToolsPanelTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the tool defaults are then dropped before any window
        // or doodle of the test exists.
        ObjectToolsPanelTest::SetUp();
        for (const char* id : {"Smooth", "Straight", "Edge", "RoundEdge", "Push", "Smear", "Force"})
            doodletest::forgetShapeToolDefaults(id);
    }

    // Object > New Doodle, as a person chooses it.
    MNDoodleControllerPointer startNewDoodle(MainWindow& window)
    {
        // The item is found by its action's object name, so its title and its menu may change
        // without breaking the search. A missing item, or a single-object tool that is not a
        // doodle, gives null, which both tests stop on.
        for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->objectName() == "startNewDoodle:") {
                    QAction probe;
                    // Validation gets a throwaway action, so whatever it sets on its argument does
                    // not touch the real menu item. The check is an EXPECT because a fatal
                    // assertion cannot be used in a function that returns a value.
                    EXPECT_EQ(document().validateMenuAction("startNewDoodle:", probe), std::optional<bool>(true));
                    action->trigger();
                    pump(0.1);
                    return std::dynamic_pointer_cast<MNDoodleController>(canvasView(window)->objectForSingleObjectToolMode());
                }
        ADD_FAILURE() << "no New Doodle item";
        return nullptr;
    }
    static DoodleObjectToolsModeContentView* doodlePanel(MainWindow& window)
    {
        // The panel may sit in any of the four containers, and a container may be null. The cast
        // picks the one whose current content is the doodle panel; null means none is showing it.
        for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                         window.rightTopContainerView(), window.rightBottomContainerView()})
            if (container)
                if (auto* panel = dynamic_cast<DoodleObjectToolsModeContentView*>(container->currentRolloverContentView()))
                    return panel;
        return nullptr;
    }
    bool undoFromTheEditMenu(MainWindow& window)
    {
        for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->objectName() == "undo:") {
                    // An empty optional also differs from true, so an undo command the document
                    // does not answer for returns false, just like one it refuses.
                    if (document().validateMenuAction("undo:", *action) != std::optional<bool>(true))
                        return false;
                    // A disabled QAction ignores trigger(), so the item is enabled once the
                    // document has approved it.
                    action->setEnabled(true);
                    action->trigger();
                    pump();
                    return true;
                }
        return false;
    }
    // Where a canvas point is on the canvas widget.
    static QPointF widgetPoint(MainWindow& window, Point canvasPoint)
    {
        auto* area = window.documentCanvasView();
        const auto view = area->canvasView();
        // The conversion goes through the layer of the active container, so view scrolling or zoom
        // known to that layer is included in the result.
        const auto layer = view->objectsContainerLayerForObjectsContainer(view->activeObjectsContainer());
        const auto p = layer ? layer->convertObjectSpacePointToView(canvasPoint) : Point(0, 0);
        // The converted point has y growing upwards and the widget has y growing downwards, hence
        // the flip. In a widget 600 high, a converted y of 400 becomes 200.
        return {p.x, area->canvasWidget()->height() - p.y};
    }
    // The canvas point under the middle of the canvas widget.
    static Point canvasMiddle(MainWindow& window, const MNDoodleController& doodle)
    {
        QWidget* canvas = window.documentCanvasView()->canvasWidget();
        const QPointF at = QPointF(canvas->rect().center());
        // The middle is learned by hovering: a move without buttons goes to the widget's centre,
        // and the doodle then reports that position in canvas coordinates. The pump comes before
        // the read so that pending work is done.
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        pump();
        return doodle.lastMouseMovedOrDraggedToPoint();
    }
    // A blob around the middle: a circle of radius 100 with a bump of 16 on its top.
    static std::vector<Point> blob(Point c)
    {
        std::vector<Point> points;
        // Points are 3 degrees apart, so i = 30 falls exactly on the top and gets the full radius
        // of 116. One step to the side the bump is still about 14.7, and at the start and end of
        // the loop it is practically zero, so the outline closes smoothly.
        for (int i = 0; i < 120; ++i) {
            const double t = 2 * M_PI * i / 120;
            const double bump = 16 * std::exp(-std::pow((t - M_PI / 2) / 0.18, 2));
            points.emplace_back(c.x + (100 + bump) * std::cos(t), c.y + (100 + bump) * std::sin(t));
        }
        return points;
    }
    // The largest distance of a layer point from the middle (the bump's top).
    static double reach(const MNDoodleController& doodle, Point c)
    {
        // The whole outline is measured, not just the bump. Flattening the bump therefore brings
        // the result down towards 100, the radius of the rest of the circle, and an empty path
        // gives 0.
        double r = 0;
        for (const Point& p : doodletest::allLocations(doodle.selectedLayer()->strokesPath()))
            r = std::max(r, std::hypot(p.x - c.x, p.y - c.y));
        return r;
    }
    static void send(QWidget* canvas, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The button that changed and the buttons held are separate: a press has left in both, a
        // drag move has none and left, a release has left and none. sendEvent returns after
        // delivery, so the effect can be checked without pumping.
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    // The canvas with the blob, cut around it.
    QImage blobPicture(MainWindow& window, Point middle)
    {
        pump();
        QWidget* canvas = window.documentCanvasView()->canvasWidget();
        const QPointF at = widgetPoint(window, middle);
        const QImage whole = canvas->grab().toImage();
        // The grabbed image is in device pixels while the positions are in widget units. On a
        // display with a ratio of 2 the cut of 300 units becomes 600 pixels wide.
        const double scale = whole.width() / double(canvas->width());
        return whole.copy(QRect(int((at.x() - 150) * scale), int((at.y() - 150) * scale), int(300 * scale), int(300 * scale)));
    }
    // Before and after side by side, titled, into one picture per tool.
    void saveBeforeAndAfter(const QImage& before, const QImage& after, const std::string& tool)
    {
        QImage sheet(before.width() + after.width() + 10, before.height() + 24, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawImage(0, 24, before);
        painter.drawImage(before.width() + 10, 24, after);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, sheet.width(), 22), Qt::AlignCenter, QString::fromStdString(tool + ": before, after"));
        // Painting has to end before the sheet is saved below.
        painter.end();
        savePicture(before, "doodle-blob-before.png");
        savePicture(after, ("doodle-blob-after-" + tool + ".png").c_str());
        savePicture(sheet, ("doodle-reshape-" + tool + ".png").c_str());
    }
    // The blob in the doodle's layer and the tool picked by its button.
    void putBlobAndPickTool(MainWindow& window, const MNDoodleControllerPointer& doodle, const std::string& tool,
                            Point middle)
    {
        // Replacing the whole path wipes what the previous tool left, so each tool starts at a
        // reach of 116. Callers read the undo count after this helper, which keeps its own changes
        // out of their one-step check.
        doodle->selectedLayer()->setStrokesPath(doodletest::regionOf({blob(middle)}));
        doodle->selectedLayer()->setPlatformStrokePathColor(platform::Color::rgb(0.15, 0.45, 0.8, 1));
        pump(0.1);
        auto* panel = doodlePanel(window);
        ASSERT_TRUE(panel);
        clickToolButton(*panel, tool);
        EXPECT_EQ(doodle->currentTool(), doodle->toolWithIdentifier(tool));
        ASSERT_TRUE(doodle->currentTool());
    }
    void leaveDoodle(MainWindow& window)
    {
        // Without a doodle panel this does nothing, and the caller notices because the canvas is
        // still in single-object tool mode.
        if (auto* panel = doodlePanel(window)) {
            clickTopBarItem(*panel, "DoneButton");
            pump(0.6);
        }
    }
};

TEST_F(DoodleReshapeInWindow, HoldingTheMouseOnTheBumpReshapesItWithEachToolOfTheSmoothFamily)
{
    MainWindow& window = openWindow(1200, 800);
    const auto doodle = startNewDoodle(window);
    ASSERT_TRUE(doodle);
    const Point middle = canvasMiddle(window, *doodle);
    // The presses differ in place, as two presses at one place in quick succession would be a
    // double click.
    struct Case {
        const char* tool;
        Point offset; // of the press from the bump's top
        // Limits for the reach after the hold, starting from 116: Smooth must take off at least 4
        // and Straight at least 6, while Edge must add at least 6.
        double reachAtMost, reachAtLeast;
    };
    for (const Case& c : std::vector<Case>{{"Smooth", {0, -4}, 112, 100},
                                           {"Straight", {8, -4}, 110, 100},
                                           {"Edge", {0, 14}, 140, 122},
                                           {"RoundEdge", {-8, 14}, 128, 112}}) {
        SCOPED_TRACE(c.tool);
        putBlobAndPickTool(window, doodle, c.tool, middle);
        auto tool = std::dynamic_pointer_cast<MNDoodleControllerBaseShapeTool>(doodle->currentTool());
        // Checked here as well, since a fatal failure inside the helper ends the helper and not
        // the test.
        ASSERT_TRUE(tool);
        tool->setSize(30);
        const QImage before = blobPicture(window, middle);
        const double bumpTop = reach(*doodle, middle);
        // The press position below is built on a top at exactly 116, so a blob of another height
        // would make the offsets meaningless.
        ASSERT_NEAR(bumpTop, 116, 0.5);
        QWidget* canvas = window.documentCanvasView()->canvasWidget();
        // Edge, for example, is pressed 14 above the top, at 130 from the middle, outside the
        // blob; Smooth is pressed at 112, just inside it.
        const QPointF at = widgetPoint(window, {middle.x + c.offset.x, middle.y + 116 + c.offset.y});
        const auto steps = doodle->undoManager()->undoCount();
        send(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(tool->hasPeriodicTimer()) << "the press starts the tool's timer";
        // About a second of holding still, tick by tick.
        tool->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0);
        EXPECT_NEAR(reach(*doodle, middle), bumpTop, 1e-9) << "the first tick moves nothing";
        // The ticks add up to 1 second of tool time however fast the test runs. Nothing is pumped
        // between press and release, so the test itself gives the started timer no turn of the
        // event loop to add ticks of its own.
        for (int i = 0; i < 100; ++i)
            tool->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.01);
        send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        pump();
        EXPECT_FALSE(tool->hasPeriodicTimer());
        const double after = reach(*doodle, middle);
        EXPECT_LE(after, c.reachAtMost);
        EXPECT_GE(after, c.reachAtLeast);
        saveBeforeAndAfter(before, blobPicture(window, middle), c.tool);
        // The hundred ticks have to be gathered into a single step between press and release.
        EXPECT_EQ(doodle->undoManager()->undoCount(), steps + 1) << "one stroke, one step";
        ASSERT_TRUE(undoFromTheEditMenu(window));
        EXPECT_NEAR(reach(*doodle, middle), bumpTop, 1e-3) << "Undo brings the bump back";
        // Redo has to bring back the stroke's result, not merely some changed shape. The reshaped
        // blob it leaves is overwritten by the next case.
        doodle->undoManager()->redo();
        pump();
        EXPECT_NEAR(reach(*doodle, middle), after, 1e-3);
    }
}

TEST_F(DoodleReshapeInWindow, PushAndSmearFollowTheDragForceThePenPressureAndDoneKeepsTheResult)
{
    MainWindow& window = openWindow(1200, 800);
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    const auto doodle = startNewDoodle(window);
    ASSERT_TRUE(doodle);
    const Point middle = canvasMiddle(window, *doodle);
    for (const char* id : {"Push", "Smear"}) {
        SCOPED_TRACE(id);
        putBlobAndPickTool(window, doodle, id, middle);
        std::dynamic_pointer_cast<MNDoodleControllerBaseShapeTool>(doodle->currentTool())->setSize(25);
        const QImage before = blobPicture(window, middle);
        const double bumpTop = reach(*doodle, middle);
        const auto steps = doodle->undoManager()->undoCount();
        // From inside the blob up through the bump.
        const QPointF start = widgetPoint(window, {middle.x, middle.y + 95});
        send(canvas, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        send(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // A first drag move to the press point itself has zero length, which separates the effect
        // of pressing from that of dragging.
        send(canvas, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
        EXPECT_NEAR(reach(*doodle, middle), bumpTop, 1e-9) << "a drag that goes nowhere moves nothing";
        // The drag climbs in steps of 2 from 95 to 135, passing the bump's top at 116. The release
        // is at the last move's position, so it adds no distance.
        for (int i = 1; i <= 20; ++i)
            send(canvas, QEvent::MouseMove, widgetPoint(window, {middle.x, middle.y + 95 + 2 * i}), Qt::NoButton, Qt::LeftButton);
        send(canvas, QEvent::MouseButtonRelease, widgetPoint(window, {middle.x, middle.y + 135}), Qt::LeftButton, Qt::NoButton);
        pump();
        EXPECT_GT(reach(*doodle, middle), bumpTop + 4) << "the bump was carried up";
        saveBeforeAndAfter(before, blobPicture(window, middle), id);
        EXPECT_EQ(doodle->undoManager()->undoCount(), steps + 1);
        ASSERT_TRUE(undoFromTheEditMenu(window));
        EXPECT_NEAR(reach(*doodle, middle), bumpTop, 1e-3);
    }

    // Force with a pen: pressed without pressure nothing moves; pressed harder the points under
    // the brush are driven out to its rim.
    putBlobAndPickTool(window, doodle, "Force", middle);
    // The concrete type is needed for lastPressure(), which the checks below read.
    const auto force = std::dynamic_pointer_cast<MNDoodleControllerForceTool>(doodle->currentTool());
    ASSERT_TRUE(force);
    force->setSize(30);
    const QImage before = blobPicture(window, middle);
    const double bumpTop = reach(*doodle, middle);
    // The tablet events keep a pointer to this device, so it has to outlive them; it lives to the
    // end of the test.
    const QPointingDevice stylus("test stylus", 4713, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const auto pen = [&](QEvent::Type tabletType, QEvent::Type mouseType, QPointF at, double pressure,
                         Qt::MouseButton button, Qt::MouseButtons held) {
        QTabletEvent tablet(tabletType, &stylus, at, canvas->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                            button, held);
        // The tablet event carries the pressure and goes first, so it has been delivered by the
        // time the mouse event starts or ends the stroke. Both are sent by hand, as an event sent
        // straight to a widget brings no synthesized mouse event with it.
        QApplication::sendEvent(canvas, &tablet);
        send(canvas, mouseType, at, button, held);
    };
    const QPointF at = widgetPoint(window, {middle.x, middle.y + 100});
    const auto hold = [&](double pressure) {
        pen(QEvent::TabletPress, QEvent::MouseButtonPress, at, pressure, Qt::LeftButton, Qt::LeftButton);
        // A zero delta opens the hold, as in the mouse test, followed by 0.3 seconds of ticks. The
        // pressure stays as the press set it, since no tablet move is sent in between.
        force->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0);
        for (int i = 0; i < 30; ++i)
            force->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.01);
        pen(QEvent::TabletRelease, QEvent::MouseButtonRelease, at, pressure, Qt::LeftButton, Qt::NoButton);
        pump();
    };
    hold(0);
    EXPECT_EQ(force->lastPressure(), 0);
    // This also keeps bumpTop valid as the starting value for the second hold, which works on the
    // same blob.
    EXPECT_NEAR(reach(*doodle, middle), bumpTop, 1e-3) << "no pressure, no force";
    hold(0.5);
    // Strictly greater: the tool must report more than the 0.5 that was sent, so one that kept the
    // raw value would fail here.
    EXPECT_GT(force->lastPressure(), 0.5);
    // This stroke is not undone, because the reshaped outline is what Done turns into an object
    // below.
    EXPECT_GT(reach(*doodle, middle), bumpTop + 5) << "the bump's top was driven out towards the rim";
    saveBeforeAndAfter(before, blobPicture(window, middle), "Force");

    // Done: the reshaped blob becomes a path object that saves and reopens.
    const auto container = canvasView(window)->activeObjectsContainer();
    ASSERT_TRUE(container);
    // Counted while the doodle is still open, so the object made by Done shows up as exactly one
    // more, and as the last in the container.
    const std::size_t objectsBefore = container->objects().size();
    leaveDoodle(window);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    ASSERT_EQ(container->objects().size(), objectsBefore + 1);
    const auto made = std::dynamic_pointer_cast<MNPathObject>(container->objects().back());
    ASSERT_TRUE(made);
    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    // The objects belong to the reopened document, which must stay alive while they are in use.
    const auto& objects = reopened->objectsContainers().front()->objects();
    ASSERT_EQ(objects.size(), objectsBefore + 1);
    const auto saved = std::dynamic_pointer_cast<MNPathObject>(objects.back());
    ASSERT_TRUE(saved);
    // The comparison is with the object as it was before saving, so it covers the trip through the
    // file rather than the step from doodle to path.
    EXPECT_EQ(saved->pathElements().size(), made->pathElements().size());
}

} // namespace
