// The doodle's reshaping tools in the document window, all through real events: the tools row
// with every registered tool in its order and an icon on each button; the main road (a blob and
// an "O" drawn with the pen, a point of the "O" pinched out, its hole filled blue, Done making
// path objects that save and reopen equal); each tool reached by its button and driven on the
// canvas as one "Doodle" step that Edit > Undo and Redo take back and bring again; the window
// with Fill current (a filled hole, its handle selected, an unfilled hole tinted); and a sheet
// of one blob before and after each reshaping tool.

#include "tests/app/panels/DoodleWindowTestSupport.h"
#include "tests/core/doodle/DoodleReshapeToolFixture.h"

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/DoodleObjectToolsModeContentView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/doodle/MNDoodleControllerGravityTool.h"
#include "core/doodle/MNDoodleControllerMoveAndFillTools.h"
#include "core/doodle/MNDoodleControllerPinchTool.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/RunLoop.h"

#include <QLabel>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>

#include <functional>

using platform::Point;

namespace {

const std::vector<std::string> kReshapingTools{"Smear", "Pinch", "Push", "Force", "Gravity", "Move",
                                               "Smooth", "Edge", "RoundEdge", "Straight", "Fill"};

// Fixture for these tests. Shapes and strokes are given in canvas coordinates with y pointing up,
// and the helpers turn them into widget positions just before events are sent. Region data set
// directly on the layer needs no conversion.
class DoodleShapesInWindow : public doodlewindowtest::DoodleWindowTest {
protected:
    void SetUp() override
    {
        DoodleWindowTest::SetUp();
        // The forgetting runs after the base set-up and again before the base tear-down, so a tool
        // size or switch that one test stores can neither shape its own start nor leak into the
        // next test.
        forgetAll();
    }
    void TearDown() override
    {
        forgetAll();
        DoodleWindowTest::TearDown();
    }
    // Clears the stored settings of each tool in the registry's order, plus the one brush switch
    // that the blob-and-O test turns off. A test that stores some other key has to add it here.
    static void forgetAll()
    {
        for (const auto& id : MNDoodleControllerToolRegistry::toolOrder())
            doodletest::forgetToolDefaults(id);
        platform::UserDefaults::standard().removeObjectForKey(
            MNDoodleControllerInProgressBrush::userDefaultsKeyForKey("automaticallyGuessShapes"));
    }
    // Where a canvas point is in the canvas widget.
    QPointF widgetPointOf(MainWindow& window, Point canvasPoint)
    {
        // The layer gives a view point measured from the bottom, while Qt widgets measure y from
        // the top, hence the subtraction from the height. In a canvas 600 high, a view y of 150
        // becomes widget y 450.
        auto* area = window.documentCanvasView();
        const auto view = area->canvasView();
        const auto layer = view->objectsContainerLayerForObjectsContainer(view->activeObjectsContainer());
        // This expectation does not stop the function, so a null layer is handled again on the
        // next line, where a default point stands in and the test goes on to report its failure.
        EXPECT_TRUE(layer);
        const auto p = layer ? layer->convertObjectSpacePointToView(canvasPoint) : Point();
        return QPointF(p.x, area->canvasWidget()->height() - p.y);
    }
    std::vector<QPointF> widgetPointsOf(MainWindow& window, const std::vector<Point>& canvasPoints)
    {
        // The whole list is converted before the first event goes out. If the canvas scrolled or
        // zoomed during a drag, the later points would still follow the view as it was at the
        // start.
        std::vector<QPointF> points;
        for (const auto& p : canvasPoints)
            points.push_back(widgetPointOf(window, p));
        return points;
    }
    // The middle of the visible canvas, in canvas coordinates.
    Point centreOfCanvas(MainWindow& window)
    {
        // The tests place their shapes relative to this point, so these land in the visible part
        // whatever the scroll position and panel layout are.
        const auto view = canvasView(window);
        const auto layer = view->objectsContainerLayerForObjectsContainer(view->activeObjectsContainer());
        EXPECT_TRUE(layer);
        const auto r = layer ? layer->visibleRectInObjectSpace() : platform::Rect();
        return Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    static QWidget* canvasOf(MainWindow& window) { return window.documentCanvasView()->canvasWidget(); }
    void hoverAt(MainWindow& window, Point canvasPoint)
    {
        QWidget* canvas = canvasOf(window);
        const QPointF at = widgetPointOf(window, canvasPoint);
        // No button and no held buttons make this a hover. With the left button in the held set
        // the canvas would get a drag move instead.
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        pump();
    }
    // A press held still at a canvas point for a while (the periodic tools act meanwhile).
    void holdAt(MainWindow& window, Point canvasPoint, double seconds)
    {
        QWidget* canvas = canvasOf(window);
        const QPointF at = widgetPointOf(window, canvasPoint);
        // Press and release go to the same spot with no move between them, so what a tool changes
        // here comes from the press, its timer or the release.
        QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        // While the button is held the tool's repeating timer is due again whenever a frame takes
        // longer than its interval (a checked build, a loaded machine): the loop is then never
        // idle, so the hold runs the loop for its time and no longer waits for idleness.
        platform::RunLoop::main().runFor(seconds);
        QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(canvas, &release);
        pump();
    }
    // A tablet event keeps a pointer to its device, so the device is a fixture member that lives
    // through the whole test. It declares the pressure capability because the drag below delivers
    // pressure through it.
    const QPointingDevice stylus{"test stylus", 4713, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3};
    // A tablet drag: each tablet event followed by the mouse event Qt makes from it.
    void tabletDrag(MainWindow& window, const std::vector<Point>& canvasPoints, double pressure)
    {
        QWidget* canvas = canvasOf(window);
        const auto send = [&](QEvent::Type tabletType, QEvent::Type mouseType, QPointF at, Qt::MouseButton button,
                              Qt::MouseButtons held) {
            // The five zeros are x tilt, y tilt, tangential pressure, rotation and z. The one
            // pressure value given by the caller is used for press, moves and release alike.
            QTabletEvent tablet(tabletType, &stylus, at, canvas->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier,
                                button, held);
            QApplication::sendEvent(canvas, &tablet);
            // A mouse event carries no pen pressure of its own, so the tablet event sent just
            // before it at the same position is the only carrier of the value.
            QMouseEvent mouse(mouseType, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(canvas, &mouse);
        };
        const auto points = widgetPointsOf(window, canvasPoints);
        // The list must hold at least one point. With exactly one, the loop below sends nothing
        // and the drag is a press and a release in place.
        send(QEvent::TabletPress, QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        for (std::size_t i = 1; i < points.size(); ++i)
            send(QEvent::TabletMove, QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
        send(QEvent::TabletRelease, QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
        pump();
    }
    // A pen stroke through canvas points, applied with Return.
    void drawWithPen(MainWindow& window, const MNDoodleControllerPointer& doodle, const std::vector<Point>& canvasPoints)
    {
        // Releasing the mouse does not finish the stroke: the brush stays in progress, still open
        // to altering, until Return applies it. The two assertions check both sides of that step,
        // since a second stroke or another tool should start from an applied one. A failed ASSERT
        // leaves only this helper, not the calling test.
        mouseDrag(canvasOf(window), widgetPointsOf(window, canvasPoints));
        ASSERT_TRUE(doodle->isInInProgressBrushToShowInPostAlteringMode());
        canvasOf(window)->setFocus();
        QTest::keyClick(canvasOf(window), Qt::Key_Return);
        pump();
        ASSERT_FALSE(doodle->isInInProgressBrushToShowInPostAlteringMode());
    }
    // Points on a circle, with an optional bump as a bell curve around the angle of 1 radian, to
    // the upper right. For radius 90 and bump 30 the distance from the centre is 120 at angle 1.0
    // and about 101 at 1.12, where the bump has fallen to 30/e.
    static std::vector<Point> loop(Point centre, double radius, int count, double bump = 0)
    {
        std::vector<Point> points;
        // The end is included, so a count of 96 gives 97 points and the last one falls on the
        // first. That closes the loop, which the O needs to have a hole.
        for (int i = 0; i <= count; ++i) {
            const double t = 2 * M_PI * i / count;
            const double r = radius + bump * std::exp(-std::pow((t - 1.0) / 0.12, 2));
            points.emplace_back(centre.x + r * std::cos(t), centre.y + r * std::sin(t));
        }
        return points;
    }
    static platform::Rect boundsOfRegion(const MNDoodleControllerPointer& doodle)
    {
        return doodle->selectedLayer()->strokesPath()->boundingBoxOfRuns();
    }
    static std::shared_ptr<MNFillWithColorFilter> fillOf(const MNBaseObject& object)
    {
        // The first colour fill in filter order wins, and an object without one gives null, which
        // callers must check.
        for (const auto& filter : object.filterCollection()->filters())
            if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                return fill;
        return nullptr;
    }
    // Every path object under the objects, groups opened.
    static void collectPaths(const MNBaseObjectList& objects, std::vector<std::shared_ptr<MNPathObject>>& paths)
    {
        // Results are appended depth first in object order and the vector is not cleared. This
        // order lets the test compare the paths made by Done with the reopened ones index by
        // index.
        for (const auto& object : objects) {
            if (auto path = std::dynamic_pointer_cast<MNPathObject>(object))
                paths.push_back(path);
            if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
                collectPaths(group->subObjects(), paths);
        }
    }
    static int bluePaths(const std::vector<std::shared_ptr<MNPathObject>>& paths)
    {
        // Counts the paths whose first colour fill is red 0, green 0.5, blue 1, the colour the
        // fill marker is expected to have. Each component may differ by less than 0.001, alpha is
        // not looked at, and paths without a fill do not count.
        int count = 0;
        for (const auto& path : paths)
            if (auto fill = fillOf(*path)) {
                const auto c = fill->colorHandle()->platformColor();
                count += std::fabs(c.red()) < 1e-3 && std::fabs(c.green() - 0.5) < 1e-3 && std::fabs(c.blue() - 1) < 1e-3;
            }
        return count;
    }
    // The panel's group editor with the identifier, searched through nested groups.
    static GroupValueEditor* groupEditor(const PropertyEditorView* view, const std::string& identifier)
    {
        // The recursion passes on whatever sub-view a group has, so a null view simply ends that
        // branch.
        if (!view)
            return nullptr;
        for (BaseValueEditor* editor : view->valueEditors())
            if (auto* group = dynamic_cast<GroupValueEditor*>(editor)) {
                // A group may have no identifier, or one that is not a string. Such a group is not
                // a match, but its nested groups are still searched. An outer group is tested
                // before its inner ones, so the outermost match on a branch is returned.
                const auto found = group->valueDescription().find("Identifier");
                if (found != group->valueDescription().end() && found->second.asString() && *found->second.asString() == identifier)
                    return group;
                if (auto* inner = groupEditor(group->subPropertyEditorView(), identifier))
                    return inner;
            }
        return nullptr;
    }
    static ButtonValueEditor* buttonEditor(const PropertyEditorView* view, const QString& title)
    {
        // Looks only at the editors directly in this view and does not open groups. A button
        // inside a group is therefore found by fetching the group with groupEditor first and
        // passing its sub-view.
        if (!view)
            return nullptr;
        for (BaseValueEditor* editor : view->valueEditors())
            if (auto* button = dynamic_cast<ButtonValueEditor*>(editor))
                if (button->button() && button->button()->text() == title)
                    return button;
        return nullptr;
    }
};

// The expected list comes from the registry, so a newly registered tool is covered without a
// change here, and comparing whole vectors catches a missing, extra or misplaced button.
TEST_F(DoodleShapesInWindow, TheToolsRowShowsEveryRegisteredToolInOrderEachWithItsIcon)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    auto* panel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(panel && panel->toolsView());
    std::vector<std::string> shown, expected;
    for (const auto& id : MNDoodleControllerToolRegistry::toolOrder())
        if (MNDoodleControllerToolRegistry::isRegistered(id))
            expected.push_back(id);
    for (auto* button : panel->toolsView()->toolButtons()) {
        shown.push_back(button->tool()->identifier());
        EXPECT_FALSE(button->tintedIcon().isNull()) << button->tool()->identifier();
        EXPECT_FALSE(button->label().isEmpty()) << button->tool()->identifier();
    }
    EXPECT_EQ(shown, expected);
    // Naming a few tools outright keeps the test meaningful if the registry were empty, when both
    // lists would be empty and compare equal.
    for (const char* id : {"Pen", "Erase", "Pinch", "Gravity", "Move", "Fill"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
}

// The steps build on each other: Smooth and Pinch work on the O just drawn, Fill needs its hole,
// and Done turns the result into the objects that are saved. A step moved or dropped changes what
// the later measurements see.
TEST_F(DoodleShapesInWindow, ABlobAndAnOAreDrawnAPointPinchedOutTheHoleFilledBlueAndDoneMakesPathsThatReopen)
{
    MainWindow& window = openWindow(1200, 800);
    const auto container = canvasView(window)->activeObjectsContainer();
    ASSERT_TRUE(container);
    // Counted before the doodle starts, so that the checks after Done and after reopening can ask
    // for exactly one more object.
    const std::size_t objectsBefore = container->objects().size();
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    auto* panel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(panel);
    auto pen = std::dynamic_pointer_cast<MNDoodleControllerBaseShapeTool>(doodle->toolWithIdentifier("Pen"));
    ASSERT_TRUE(pen);
    const Point middle = centreOfCanvas(window);

    // Drawn as drawn: no guessing of rectangles and ellipses, which would take the O's bump away.
    platform::UserDefaults::standard().setObjectForKey(platform::Value(false),
        MNDoodleControllerInProgressBrush::userDefaultsKeyForKey("automaticallyGuessShapes"));
    // A blob: a thick scribble; then an "O" with a bump: a thin loop around an open middle.
    pen->setSize(30);
    // Seventeen points from 190 to 94 left of the middle, waving 20 up and down. The O's loop
    // begins 30 left of the middle, a gap of 64 between the centre lines, so even with the pen
    // sizes of 30 and 8 the two shapes stay apart.
    std::vector<Point> scribble;
    for (int i = 0; i <= 16; ++i)
        scribble.emplace_back(middle.x - 190 + 6 * i, middle.y + 20 * std::sin(i * 0.8));
    drawWithPen(window, doodle, scribble);
    pen->setSize(8);
    const Point o(middle.x + 60, middle.y);
    drawWithPen(window, doodle, loop(o, 90, 96, 30));
    // Measures the O through its hole: the fillable run at the centre is the hole's outline, and
    // its parent is the outer outline, whose width is taken. A missing hole or parent gives 0, so
    // the check below also proves that the loop closed around an open middle.
    const auto widthOfO = [&] {
        const auto hole = doodle->selectedLayer()->bestFillableRunAtPoint(o);
        return hole && hole->parentRun() ? hole->parentRun()->boundingBoxOfPoints().size.width : 0.0;
    };
    // About 188 is expected: a radius of 90 plus half of the pen's 8, on both sides. The bump does
    // not count, as it reaches only about 67 to the right of the centre (124 times cos 1), well
    // inside 94. Smoothing it away therefore leaves this a fair start value for the pinch.
    const double widthBefore = widthOfO();
    ASSERT_GT(widthBefore, 150) << "the O has a hole";

    // Smooth: the button, the mouse held on the O's bump for about a second (the tool's ticks
    // advanced by hand, 0.01 s each) until it flattens.
    const auto reachOfO = [&] {
        double r = 0;
        const auto hole = doodle->selectedLayer()->bestFillableRunAtPoint(o);
        if (hole && hole->parentRun())
            for (const auto& p : hole->parentRun()->pointLocations())
                r = std::max(r, std::hypot(p.x - o.x, p.y - o.y));
        return r;
    };
    const double bumpTop = reachOfO();
    ASSERT_GT(bumpTop, 106) << "the O has its bump";
    clickToolButton(*panel, "Smooth");
    auto smooth = doodle->currentTool();
    ASSERT_TRUE(smooth && smooth->identifier() == "Smooth");
    std::dynamic_pointer_cast<MNDoodleControllerBaseShapeTool>(smooth)->setSize(40);
    {
        QWidget* canvas = canvasOf(window);
        // Aims along the bump's own angle of 1 radian and 3 units inside its tip, so that the
        // pointer rests on the drawn shape.
        const QPointF at = widgetPointOf(window, {o.x + (bumpTop - 3) * std::cos(1.0), o.y + (bumpTop - 3) * std::sin(1.0)});
        QMouseEvent press(QEvent::MouseButtonPress, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &press);
        smooth->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0);
        // A hundred ticks of 0.01 s make one second of tool time however fast the machine is. The
        // run loop is not pumped between press and release, so the result does not hang on how
        // often a timer would have fired.
        for (int i = 0; i < 100; ++i)
            smooth->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.01);
        QMouseEvent release(QEvent::MouseButtonRelease, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(canvas, &release);
        pump();
    }
    EXPECT_LT(reachOfO(), bumpTop - 3) << "the bump flattened";
    savePicture(canvasOf(window)->grab().toImage(), "doodle-main-road-smoothed.png");

    // Pinch: the button, a hover that shows the grab, a drag pulling the O's right side out.
    clickToolButton(*panel, "Pinch");
    auto pinch = std::dynamic_pointer_cast<MNDoodleControllerPinchTool>(doodle->currentTool());
    ASSERT_TRUE(pinch);
    // The O's right rim: 90 for the loop plus half of the pen's 8.
    const Point edge(o.x + 94, o.y);
    hoverAt(window, edge);
    EXPECT_TRUE(pinch->runOfPossiblePointToPinch()) << "the hover shows what would be grabbed";
    savePicture(canvasOf(window)->grab().toImage(), "doodle-pinch-hover.png");
    std::vector<Point> pull;
    // Eleven points, 5 units apart, move the grabbed point 50 to the right. The width check asks
    // for more than 40, which leaves 10 units for the way the pull spreads over the outline.
    for (int i = 0; i <= 10; ++i)
        pull.emplace_back(edge.x + 5 * i, edge.y);
    mouseDrag(canvasOf(window), widgetPointsOf(window, pull));
    const double widthAfter = widthOfO();
    EXPECT_GT(widthAfter, widthBefore + 40) << "the point was pinched out";
    EXPECT_TRUE(doodle->undoManager()->canUndo());

    // Fill: the button, a click in the O's hole; the marker is blue and its handle selected.
    clickToolButton(*panel, "Fill");
    ASSERT_TRUE(std::dynamic_pointer_cast<MNDoodleControllerFillTool>(doodle->currentTool()));
    // The centre of the O lies in its hole, so the click has a fillable run under it, the same one
    // that the measurements above look up.
    clickCanvas(window, o);
    ASSERT_EQ(doodle->selectedLayer()->fillMarkers().size(), 1u);
    const auto marker = doodle->selectedLayer()->fillMarkers().front();
    // No colour is chosen in this test, so this is the one the tool starts with, and the blue
    // paths counted after Done carry the same values.
    EXPECT_EQ(marker->platformColor(), platform::Color::rgb(0, 0.5, 1, 1));
    ASSERT_EQ(canvasView(window)->selectedHandles().size(), 1u);
    // The serial number in the identifier ties the selected handle to this very marker, which a
    // check of the handle's type alone would not do.
    EXPECT_EQ(canvasView(window)->selectedHandles().front()->identifier(),
              "FillMarker_" + std::to_string(marker->serialNumber()));
    // The selection has to reach the panel before its groups are searched, and the panel is looked
    // up afresh for that.
    pump(0.2);
    auto* group = groupEditor(panelOf<DoodleObjectToolsModeContentView>(window)->propertyEditorView(),
                              "SelectedFillMarkerHandleGroup");
    ASSERT_TRUE(group) << "the selected fill's group is in the panel";
    // Asserted on its own because the lookup for the click below uses the result without a check.
    ASSERT_TRUE(buttonEditor(group->subPropertyEditorView(), "Remove Fill"));
    savePicture(window.grab().toImage(), "doodle-main-road-filled.png");
    // Remove in the group takes the fill away; Edit > Undo brings it back.
    auto* remove = buttonEditor(group->subPropertyEditorView(), "Remove Fill")->button();
    QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
    pump(0.2);
    EXPECT_TRUE(doodle->selectedLayer()->fillMarkers().empty());
    // This is more than an undo check: the fill has to be back before Done, or no blue shape would
    // be made.
    ASSERT_TRUE(menuCommand("undo:"));
    ASSERT_EQ(doodle->selectedLayer()->fillMarkers().size(), 1u);

    // Done: the layer becomes path objects, the hole a blue shape.
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DoneButton");
    pump(0.6);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    ASSERT_EQ(container->objects().size(), objectsBefore + 1);
    std::vector<std::shared_ptr<MNPathObject>> made;
    // Done adds a single object whatever the number of shapes, so the paths are gathered from
    // inside it.
    collectPaths(MNBaseObjectList{container->objects().back()}, made);
    ASSERT_GE(made.size(), 3u) << "the blob, the O and its filled hole";
    EXPECT_EQ(bluePaths(made), 1);
    // The O was round; pinched out on its right it is now clearly wider than tall.
    double widest = 0;
    for (const auto& path : made) {
        // The ratio divides by the height, so a path without height is left out.
        const auto size = path->boundsOfUntransformedPathElements().size;
        if (size.height > 0)
            widest = std::max(widest, size.width / size.height);
    }
    EXPECT_GT(widest, 1.15) << "the pinched outline landed in the canvas";
    savePicture(window.grab().toImage(), "doodle-main-road-done.png");

    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->objectsContainers().front()->objects();
    ASSERT_EQ(objects.size(), objectsBefore + 1);
    std::vector<std::shared_ptr<MNPathObject>> saved;
    collectPaths(MNBaseObjectList{objects.back()}, saved);
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(saved.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(saved[i]->pathElements().size(), made[i]->pathElements().size()) << i;
    EXPECT_EQ(bluePaths(saved), 1);
}

// Each tool starts from the same ring and an empty undo history. After its stroke, one undo has to
// restore the exact points and leave nothing more to undo, which is what makes the stroke a single
// step.
TEST_F(DoodleShapesInWindow, EachToolIsReachedByItsButtonAndItsStrokeIsOneDoodleStepThatUndoesAndRedoes)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    const Point m = centreOfCanvas(window);
    using doodletest::circle;
    using doodletest::regionOf;
    // The stroke is kept as a function, so it runs only after the loop has rebuilt the ring and
    // picked the tool.
    struct Case {
        const char* tool;
        std::function<void()> stroke;
    };
    // The strokes suit a ring with an outer radius of 100 and a hole of 40. Pinch starts on the
    // rim, Move starts 80 above the centre and so on the shape, Gravity passes 10 to 15 outside
    // the rim at a pen pressure of 0.8, and Fill clicks into the hole.
    const Case cases[] = {
        {"Pinch", [&] { mouseDrag(canvasOf(window), widgetPointsOf(window, {{m.x + 100, m.y}, {m.x + 120, m.y}, {m.x + 140, m.y + 10}})); }},
        {"Move", [&] { mouseDrag(canvasOf(window), widgetPointsOf(window, {{m.x, m.y + 80}, {m.x + 10, m.y + 80}, {m.x + 30, m.y + 90}})); }},
        {"Gravity", [&] { tabletDrag(window, {{m.x + 110, m.y - 40}, {m.x + 115, m.y}, {m.x + 110, m.y + 40}}, 0.8); }},
        {"Fill", [&] { clickCanvas(window, m); }},
    };
    for (const auto& c : cases) {
        // The region is put straight into the layer without a stroke, so the controller is told to
        // rebuild before the tool is used.
        doodle->selectedLayer()->setStrokesPath(regionOf({circle(m, 100, 90), circle(m, 40, 40, false)}));
        doodle->forceRebuild();
        // With the history emptied here, "nothing left to undo" after one undo means that the
        // stroke recorded exactly one step.
        doodle->undoManager()->removeAllActions();
        auto* panel = panelOf<DoodleObjectToolsModeContentView>(window);
        ASSERT_TRUE(panel);
        clickToolButton(*panel, c.tool);
        ASSERT_EQ(doodle->currentTool()->identifier(), c.tool);
        // Flattens all outline points, then adds the marker locations. Fill adds a marker instead
        // of moving points, so without the second part its click would look like no change.
        const auto state = [&] {
            std::vector<Point> all;
            for (const auto& run : doodle->selectedLayer()->strokesPath()->runs())
                for (const auto& p : run->pointLocations())
                    all.push_back(p);
            for (const auto& marker : doodle->selectedLayer()->fillMarkers())
                all.push_back(marker->location());
            return all;
        };
        const auto before = state();
        c.stroke();
        const auto after = state();
        EXPECT_NE(after, before) << c.tool << " changed nothing";
        ASSERT_TRUE(menuCommand("undo:")) << c.tool;
        EXPECT_EQ(state(), before) << c.tool << ": one undo takes the whole stroke back";
        EXPECT_FALSE(doodle->undoManager()->canUndo()) << c.tool << ": one step";
        ASSERT_TRUE(menuCommand("redo:")) << c.tool;
        EXPECT_EQ(state().size(), after.size()) << c.tool;
    }
}

// Two separate rings let one picture show both states: the left hole is filled and the right one
// stays as it was for comparison.
TEST_F(DoodleShapesInWindow, WithFillCurrentTheFilledHoleItsSelectedHandleAndTheTintedHolesShow)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    const Point m = centreOfCanvas(window);
    using doodletest::circle;
    // The centres are 300 apart and the outer radius is 110, which leaves 80 between the rings, so
    // each keeps its own hole of radius 50.
    doodle->selectedLayer()->setStrokesPath(doodletest::regionOf(
        {circle({m.x - 150, m.y}, 110, 90), circle({m.x - 150, m.y}, 50, 60, false), circle({m.x + 150, m.y}, 110, 90),
         circle({m.x + 150, m.y}, 50, 60, false)}));
    doodle->forceRebuild();
    auto* panel = panelOf<DoodleObjectToolsModeContentView>(window);
    clickToolButton(*panel, "Fill");
    // Taken after Fill is chosen but before the click, to show that the left hole was tinted as
    // well.
    const QImage tinted = canvasOf(window)->grab().toImage();
    clickCanvas(window, {m.x - 150, m.y});
    pump(0.2);
    const QImage filled = canvasOf(window)->grab().toImage();
    savePicture(window.grab().toImage(), "doodle-fill-current.png");
    // The left hole turned blue; the right one is still tinted: faintly red, not white.
    const QPointF left = widgetPointOf(window, {m.x - 150, m.y - 25}), right = widgetPointOf(window, {m.x + 150, m.y - 25});
    // A grabbed image is measured in device pixels, the points in the widget's logical ones. On a
    // display with two pixels per point an 800 wide canvas gives a 1600 wide image and a scale of
    // 2, and unscaled points would read the wrong place.
    const double scale = filled.width() / double(canvasOf(window)->width());
    const QColor l = filled.pixelColor(int(left.x() * scale), int(left.y() * scale));
    const QColor r = filled.pixelColor(int(right.x() * scale), int(right.y() * scale));
    EXPECT_GT(l.blue(), l.red() + 100) << "filled blue";
    EXPECT_GT(r.red(), r.blue()) << "the unfilled hole is tinted red";
    // White has a green of 255 and a full red 0, so a value above 180 with red over blue means a
    // light tint.
    EXPECT_GT(r.green(), 180) << "only faintly";
    const QColor wasLeft = tinted.pixelColor(int(left.x() * scale), int(left.y() * scale));
    EXPECT_GT(wasLeft.red(), wasLeft.blue()) << "before the click it was tinted too";
    ASSERT_EQ(canvasView(window)->selectedHandles().size(), 1u);
    EXPECT_EQ(canvasView(window)->selectedHandles().front()->type(), MNDocumentCanvasViewHandle::TypeFillMarker);
}

// Acts with each tool on a fresh copy of the same blob, checks that something changed, and lays
// the pictures out on one sheet for comparing by eye.
TEST_F(DoodleShapesInWindow, ASheetOfOneBlobBeforeAndAfterEachReshapingTool)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    const Point c = centreOfCanvas(window);
    // A blob with a bump on its top and a hole, so that every tool has something to act on.
    std::vector<Point> blob;
    // The end is left out here, so the first point is not repeated. At i = 30 the angle is a
    // quarter turn and the radius peaks at 116, which puts the bump's tip straight above the
    // centre.
    for (int i = 0; i < 120; ++i) {
        const double t = 2 * M_PI * i / 120;
        const double r = 100 + 16 * std::exp(-std::pow((t - M_PI / 2) / 0.18, 2));
        blob.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
    }
    // Puts back everything the tools may have altered, the fill markers included. Otherwise each
    // picture would show the work of the tools before it as well.
    const auto reset = [&] {
        doodle->selectedLayer()->setStrokesPath(doodletest::regionOf({blob, doodletest::circle(c, 40, 60, false)}));
        doodle->selectedLayer()->setPlatformStrokePathColor(platform::Color::rgb(0.15, 0.45, 0.8, 1));
        doodle->selectedLayer()->setFillMarkers({});
        doodle->forceRebuild();
        pump(0.05);
    };
    const auto picture = [&] {
        hoverAt(window, {c.x - 400, c.y - 400}); // the pointer away, so no preview shows
        pump(0.05);
        QWidget* canvas = canvasOf(window);
        const QImage whole = canvas->grab().toImage();
        const double scale = whole.width() / double(canvas->width());
        const QPointF at = widgetPointOf(window, c);
        // Cuts a square of 260 logical pixels around the blob's centre. The position and size are
        // both scaled to device pixels, so all pictures come out equally large, as the sheet's
        // grid needs.
        return whole.copy(QRect(int((at.x() - 130) * scale), int((at.y() - 130) * scale), int(260 * scale), int(260 * scale)));
    };
    // Evenly spaced points from start to end, both included: 12 steps give 13 points. The step
    // count must be above zero because it is the divisor.
    const auto drag = [&](Point from, Point to, int steps) {
        std::vector<Point> points;
        for (int i = 0; i <= steps; ++i)
            points.emplace_back(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        mouseDrag(canvasOf(window), widgetPointsOf(window, points));
    };
    struct Panel {
        std::string tool;
        std::function<void()> act;
    };
    // Each start point fits its tool, for a rim at 100 and a hole of 40. Push comes from outside
    // (about 128 from the centre) to inside (about 85), Smooth rests 4 below the bump's tip, and
    // Edge, RoundEdge and Straight rest on the rim at the diagonals, since 71 both ways is about
    // 100.
    const std::vector<Panel> panels{
        {"Smear", [&] { drag({c.x + 96, c.y}, {c.x + 130, c.y + 15}, 12); }},
        {"Pinch", [&] { drag({c.x + 100, c.y}, {c.x + 122, c.y - 10}, 10); }},
        {"Push", [&] { drag({c.x + 125, c.y - 30}, {c.x + 80, c.y - 30}, 15); }},
        {"Force", [&] { holdAt(window, {c.x + 80, c.y - 45}, 0.5); }},
        {"Gravity", [&] { drag({c.x + 122, c.y - 60}, {c.x + 122, c.y + 60}, 20); }},
        {"Move", [&] { drag({c.x - 70, c.y}, {c.x - 55, c.y - 12}, 6); }},
        {"Smooth", [&] { holdAt(window, {c.x, c.y + 112}, 1.0); }},
        {"Edge", [&] { holdAt(window, {c.x + 71, c.y + 71}, 1.0); }},
        {"RoundEdge", [&] { holdAt(window, {c.x - 71, c.y + 71}, 1.0); }},
        {"Straight", [&] { holdAt(window, {c.x + 71, c.y - 71}, 1.0); }},
        {"Fill", [&] { clickCanvas(window, c); }},
    };
    reset();
    std::vector<std::pair<std::string, QImage>> shots{{"before", picture()}};
    for (const auto& p : panels) {
        // The reset comes before the tool is chosen and before the points are recorded, so the
        // comparison below sees only what this tool did.
        reset();
        auto* panel = panelOf<DoodleObjectToolsModeContentView>(window);
        ASSERT_TRUE(panel);
        clickToolButton(*panel, p.tool);
        ASSERT_TRUE(doodle->currentTool()) << p.tool;
        ASSERT_EQ(doodle->currentTool()->identifier(), p.tool);
        std::vector<Point> was;
        for (const auto& run : doodle->selectedLayer()->strokesPath()->runs())
            for (const auto& q : run->pointLocations())
                was.push_back(q);
        p.act();
        std::vector<Point> now;
        for (const auto& run : doodle->selectedLayer()->strokesPath()->runs())
            for (const auto& q : run->pointLocations())
                now.push_back(q);
        // Fill leaves the outline alone, so a marker counts as a change too. The reset has emptied
        // the markers, so one found here comes from this tool.
        EXPECT_TRUE(now != was || !doodle->selectedLayer()->fillMarkers().empty()) << p.tool << " changed nothing";
        shots.emplace_back(p.tool, picture());
    }
    const int w = shots[0].second.width(), h = shots[0].second.height();
    // Four columns by three rows hold exactly the twelve pictures, the untouched blob and eleven
    // tools. Another entry needs another row. Each row has a band of 24 above the picture for its
    // caption.
    QImage sheet(4 * w, 3 * (h + 24), QImage::Format_ARGB32_Premultiplied);
    // A new image starts with undefined pixels, so it is filled before anything is drawn.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // Fills the sheet row by row: picture 5, Gravity, goes to column 1 of row 1, at x = w and
        // y = h + 24.
        const int x = int(i % 4) * w, y = int(i / 4) * (h + 24);
        painter.drawImage(x, y + 24, shots[i].second);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y, w, 22), Qt::AlignCenter, QString::fromStdString(shots[i].first));
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    savePicture(sheet, "doodle-reshape-sheet.png");
}

} // namespace
