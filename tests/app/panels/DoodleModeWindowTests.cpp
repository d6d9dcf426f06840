// The doodle mode in the document window: started from the tools palette's Doodle pop-up or the
// Object menu, with the doodle panel in the inspector's place and the doodle layers panel in the
// layers panel's; layers added, duplicated, deleted, hidden, recoloured and reordered by real
// clicks and drags; Undo and Redo of the window acting on the doodle's own history; keys that
// never leave the mode; Done and Discard; layer files saved and loaded through the context menu;
// thumbnails drawn once per burst of changes; the pen's pressure, tilt and hover height from real
// tablet events reaching the tool; a brush's red preview widening with pressure and its pointer
// preview squashed by the tilt and fading with the hover height; Done turning a drawn band into a
// group of filled paths in the canvas that undoes, redoes, saves and reopens; a doodle from a
// selected rectangle and the Keep / Delete / Cancel question at Done.

#include "tests/app/panels/DoodleWindowTestSupport.h"
#include "tests/core/doodle/DoodleBrushTestSupport.h"
#include "tests/core/doodle/DoodleControllerTestSupport.h"
#include "tests/core/doodle/DoodleTestSupport.h"

#include "app/color/ColorPickerControlView.h"
#include "app/inspector/PropertyEditorImages.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/ToolsContentView.h"
#include "app/mainwindow/ToolsContentViewItemView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/ContainerView.h"
#include "app/panels/DoodleLayersObjectToolsModeContentView.h"
#include "app/panels/DoodleObjectToolsModeContentView.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPenTool.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/paths/MNBarrelPathDistorterFilter.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabletEvent>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <numbers>

using paneltest::ObjectToolsPanelTest;
using platform::Point;

namespace {

// The fixture every test here stands on. Its two members change the process-wide tool registry
// while the fixture is being constructed, so the change is in place before a test opens its window
// and starts a doodle. Derived fixtures adjust the registry further in their own constructors,
// which run after these members exist.
class DoodleMode : public doodlewindowtest::DoodleWindowTest {
protected:
    // Only test tools (those deriving tests put back the real pen and eraser).
    doodletest::UnregisteredTools others{{"Smear", "Pinch", "Push", "Force", "Gravity", "Move", "Edge", "RoundEdge",
                                          "Straight", "Fill"}};
    // Its identifiers and before lists run in parallel: before[i] is the factory that
    // identifiers[i] had earlier, and it can be empty. DoodlePenInWindow reads both to put the
    // real tools back, so the member has to stay reachable from derived classes.
    doodletest::RegisteredTestTools tools{{"Erase", "Pen", "Smooth"}};

    // Looks the cell up in the panel on each call, so it can be used again after layers were
    // added, removed or moved. The row counts from 0, and at() throws for a row that does not
    // exist.
    static void clickRow(DoodleLayersObjectToolsModeContentView& panel, int row)
    {
        auto* cell = panel.cells().at(std::size_t(row));
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(30, cell->height() / 2));
        pump();
    }
    // A real drop on the list at a height, with the given payload; true when it was taken.
    static bool dropAt(DoodleLayersObjectToolsModeContentView& panel, QMimeData* data, int y)
    {
        // The function owns the payload from here on: both ways out delete it, so a caller must
        // not use its QMimeData after the call. The events below only point to it.
        QWidget* table = panel.layersTableView();
        const QPoint at(40, y);
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(table, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(table, &move);
        // Qt's drag events start out ignored, so this is true only when the list itself accepted
        // the position. A refused move gets a leave event instead of a drop, as in a real drag,
        // and the list can end its drag state before the next call.
        if (!move.isAccepted()) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(table, &leave);
            delete data;
            return false;
        }
        QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(table, &drop);
        // The answer is read before the payload goes and before the pump. The list therefore has
        // to take what it needs from the payload while the drop event is being delivered; work it
        // puts off until the pump would find the data deleted.
        const bool taken = drop.isAccepted();
        delete data;
        pump();
        return taken;
    }
};

// The rectangle is selected when the palette is used, so the test also shows that the palette
// starts an empty doodle and not one from the selection. It then compares the three places that
// must agree: the controller, the tools panel and the layers panel.
TEST_F(DoodleMode, ANewDoodleFromThePaletteShowsBothDoodlePanelsWithOneLayerAndNothingToUndo)
{
    MainWindow& window = openWindow(1200, 800);
    // Also with an object selected, which a doodle from the selection could start from.
    addRectangle(window);
    QAction* fromSelection = objectMenuItem(window, "startDoodleFromSelection:");
    ASSERT_TRUE(fromSelection);
    // Validation takes its action by reference, so a throwaway one is passed and the menu's own
    // action stays untouched. The result is compared with an optional holding true, which makes an
    // empty answer fail as well as false.
    QAction probe;
    EXPECT_EQ(document().validateMenuAction("startDoodleFromSelection:", probe), std::optional<bool>(true));
    startNewDoodle(window);

    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    EXPECT_EQ(canvasView(window)->objectForSingleObjectToolMode()->singleObjectToolsMode(), 10);
    ASSERT_EQ(doodle->layers().size(), 1u);
    EXPECT_EQ(doodle->selectedLayer(), doodle->layers()[0]);
    EXPECT_EQ(doodle->currentTool(), doodle->toolWithIdentifier("Pen"));

    auto* toolsPanel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(toolsPanel);
    ASSERT_TRUE(toolsPanel->toolsView());
    std::vector<std::string> ids;
    // Collects the identifiers in the order of the buttons and checks on the way that Pen is the
    // one selected button, matching the controller's current tool.
    for (auto* button : toolsPanel->toolsView()->toolButtons()) {
        ids.push_back(button->tool()->identifier());
        EXPECT_EQ(button->isSelected(), button->tool()->identifier() == "Pen");
    }
    // Every registered tool, in the registry's order: the pen and the eraser first.
    std::vector<std::string> registered;
    // The order list can name tools that are not registered at the moment, and the fixture has
    // just taken ten of them out. Filtering it gives the buttons to expect, here Pen, Erase and
    // Smooth, without writing the whole order into the test.
    for (const auto& id : MNDoodleControllerToolRegistry::toolOrder())
        if (MNDoodleControllerToolRegistry::isRegistered(id))
            registered.push_back(id);
    EXPECT_EQ(ids, registered);
    // A fatal check, because the two lines below index into the list and would read past its end
    // if it were shorter.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], "Pen");
    EXPECT_EQ(ids[1], "Erase");
    EXPECT_NE(std::find(ids.begin(), ids.end(), "Smooth"), ids.end());
    EXPECT_TRUE(findTopBarItem(*toolsPanel, "DoneButton"));
    EXPECT_TRUE(findTopBarItem(*toolsPanel, "DiscardButton"));

    auto* layersPanel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(layersPanel);
    ASSERT_EQ(layersPanel->cells().size(), 1u);
    EXPECT_EQ(layersPanel->cells()[0]->nameTextField()->text(), "Layer 1");
    EXPECT_TRUE(layersPanel->cells()[0]->isSelected());
    EXPECT_EQ(layersPanel->cells()[0]->height(), 48);

    // A rectangle was added before the doodle started, yet there is nothing to undo: the Edit menu
    // asks the doodle's own history, which is still empty.
    EXPECT_FALSE(menuCommand("undo:"));
    // The window's undo manager is the doodle's.
    EXPECT_EQ(document().windowWillReturnUndoManager(), doodle->undoManager());
}

// Walks the layer count through 1, 2, 3, 2, 1 and 0 with the panel's three buttons, then back with
// Undo. The clicks depend on the selection the previous step left behind, so the steps cannot be
// reordered on their own.
TEST_F(DoodleMode, TheObjectMenuStartsADoodleAndLayersAreAddedDuplicatedAndDeletedByClicks)
{
    MainWindow& window = openWindow(1200, 800);
    QAction* item = objectMenuItem(window, "startNewDoodle:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "New Doodle");
    QAction probe;
    ASSERT_EQ(document().validateMenuAction("startNewDoodle:", probe), std::optional<bool>(true));
    item->trigger();
    pump(0.1);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    auto* panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(panel);
    const auto first = doodle->layers()[0];
    // One square and a colour give the duplicate something to be compared by; with an empty layer
    // the checks on the copy would pass even if nothing was copied.
    first->setStrokesPath(doodletest::regionOf({doodletest::square(100, 100, 80)}));
    first->setPlatformStrokePathColor(platform::Color::rgb(0.1, 0.5, 0.3, 1));
    pump();

    clickButton(panel->addButton());
    ASSERT_EQ(doodle->layers().size(), 2u);
    EXPECT_EQ(doodle->selectedLayer(), doodle->layers()[1]);
    EXPECT_EQ(panel->cells()[1]->nameTextField()->text(), "Layer 2");
    EXPECT_TRUE(panel->cells()[1]->isSelected());

    // Duplicate and Delete work on the selected layer, which is the new empty one after the click
    // on Add. Selecting the first row makes the layer with the square the source of the copy.
    clickRow(*panel, 0);
    EXPECT_EQ(doodle->selectedLayer(), first);
    clickButton(panel->duplicateButton());
    ASSERT_EQ(doodle->layers().size(), 3u);
    // The copy goes to the end of the list and not next to its source: the source is at 0, the
    // empty layer at 1 and the copy at 2.
    const auto copy = doodle->layers()[2];
    EXPECT_EQ(doodle->selectedLayer(), copy);
    EXPECT_TRUE(copy->enabled());
    EXPECT_EQ(copy->platformStrokePathColor(), first->platformStrokePathColor());
    EXPECT_EQ(copy->strokesPath()->runs().size(), 1u);

    // Delete of the selected layer selects the first; deleting them all empties the list.
    clickButton(panel->deleteButton());
    EXPECT_EQ(doodle->layers().size(), 2u);
    EXPECT_EQ(doodle->selectedLayer(), first);
    // The first layer is selected now, so this click removes it and the next one removes the layer
    // that Add made. The count goes from 2 to 0.
    clickButton(panel->deleteButton());
    clickButton(panel->deleteButton());
    EXPECT_TRUE(doodle->layers().empty());
    EXPECT_TRUE(panel->cells().empty());
    EXPECT_FALSE(panel->deleteButton()->isEnabled());
    EXPECT_FALSE(panel->duplicateButton()->isEnabled());
    // Add is the one button that needs no layer, and it must stay usable here: it is the way out
    // of an empty list without Undo.
    EXPECT_TRUE(panel->addButton()->isEnabled());
    auto* toolsPanel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(toolsPanel);
    // A doodle without layers shows the same text as one whose layers are hidden, since in both
    // cases there is nothing to draw on.
    EXPECT_EQ(toolsPanel->placeholderString(), "Every layer is hidden. Show a layer or add one to draw.");

    // Every step undoes and redoes through the window's Edit menu.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(menuCommand("undo:")) << i;
    // Undoing three deletions, the duplicate and the addition gives 1, 2, 3, 2 and 1 layers. Had
    // the click on the first row been an undo step of its own, five undos would have ended at 2,
    // so this also shows that selecting is not recorded.
    EXPECT_EQ(doodle->layers().size(), 1u);
    EXPECT_EQ(panel->cells().size(), 1u);
    EXPECT_TRUE(menuCommand("redo:"));
    EXPECT_EQ(doodle->layers().size(), 2u);
}

// Sets two kinds of change against each other: visibility, which leaves the history alone, and
// colour, which goes into it. Both are made through the controls in the layer's row.
TEST_F(DoodleMode, TheEyeButtonHidesALayerWithoutUndoAndTheColourWellUndoesInTheDoodle)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    auto* panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && panel);
    clickButton(panel->addButton());
    ASSERT_EQ(doodle->selectedLayer(), doodle->layers()[1]);

    // Hiding the selected layer moves the selection to the first enabled one; not undoable.
    const auto undoSteps = doodle->undoManager()->undoCount();
    // The step count was taken after the layer was added, so the addition is already part of it
    // and only a step made by this click could change the number.
    QTest::mouseClick(panel->cells()[1]->enabledButton(), Qt::LeftButton);
    pump();
    EXPECT_FALSE(doodle->layers()[1]->enabled());
    EXPECT_EQ(doodle->selectedLayer(), doodle->layers()[0]);
    EXPECT_EQ(doodle->undoManager()->undoCount(), undoSteps);
    // A hidden layer's row cannot be selected.
    clickRow(*panel, 1);
    EXPECT_EQ(doodle->selectedLayer(), doodle->layers()[0]);

    // The well writes the layer's colour; Edit > Undo takes it back.
    auto* cell = panel->cells()[0];
    // Sets the colour on the handle behind the well, which is the way a picked colour reaches the
    // layer, without opening a colour picker.
    cell->colorHandle()->color()->setFromPlatformColor(platform::Color::rgb(0.9, 0.2, 0.1, 1));
    pump();
    const auto colour = doodle->layers()[0]->platformStrokePathColor();
    ASSERT_TRUE(colour);
    EXPECT_NEAR(colour->red(), 0.9, 1e-6);
    // Hiding the second layer came before this but left no step, so the newest step is the colour
    // and one undo is enough.
    EXPECT_TRUE(menuCommand("undo:"));
    // A new layer has no colour of its own, so Undo brings back the empty value and not some
    // default colour.
    EXPECT_FALSE(doodle->layers()[0]->platformStrokePathColor());
}

// Drops are given as heights in the list: a multiple of the row height is the gap between two
// rows, and half a row more is the middle of a row. With rows of 48 pixels, 96 is the gap between
// the second and third rows and 120 lies on the third row.
TEST_F(DoodleMode, LayersAreReorderedByDroppingBetweenRowsAndOneUndoRestoresTheOrder)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    auto* panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && panel);
    clickButton(panel->addButton());
    clickButton(panel->addButton());
    // A copy of the list as it was, so the layers can be named by their first positions however
    // they are moved later.
    const MNDoodleControllerLayerList original = doodle->layers();
    const int h = DoodleLayersObjectToolsModeContentViewCellView::kRowHeight;

    // Just above or below its own row, or onto a row: refused.
    EXPECT_FALSE(dropAt(*panel, panel->mimeDataForRow(0), 0));
    // Gaps 0 and 1 both border row 0, and dropping it into either would leave the order as it is.
    // Such drops are turned down, so they cannot leave an undo step without effect.
    EXPECT_FALSE(dropAt(*panel, panel->mimeDataForRow(0), h));
    EXPECT_FALSE(dropAt(*panel, panel->mimeDataForRow(0), 2 * h + h / 2));
    // Another doodle's layer, or an index out of range, is refused too.
    auto* foreign = new QMimeData;
    // The layer index is valid and the drop height below is one that works for a proper payload,
    // so a refusal can only come from the number that stands for the controller.
    foreign->setData(MNDoodleControllerLayer::kPasteboardTypeForDrag,
                     R"({"doodleControllerPointerLongNumber":"12345","layerIndex":0})");
    EXPECT_FALSE(dropAt(*panel, foreign, 2 * h));
    // Starts from a real payload, so the controller's number is right and only the index is wrong:
    // 7 with three layers. The replacement depends on the exact spelling of the JSON; if it found
    // no match, the payload would stay valid and the drop would be taken.
    auto* outOfRange = panel->mimeDataForRow(0);
    QByteArray bytes = outOfRange->data(MNDoodleControllerLayer::kPasteboardTypeForDrag);
    bytes.replace("\"layerIndex\":0", "\"layerIndex\":7");
    outOfRange->setData(MNDoodleControllerLayer::kPasteboardTypeForDrag, bytes);
    EXPECT_FALSE(dropAt(*panel, outOfRange, 2 * h));
    // Five refused drops must leave the order untouched, and the moves below count from it.
    EXPECT_EQ(doodle->layers(), original);

    // Between the second and third rows: the first layer becomes the second.
    EXPECT_TRUE(dropAt(*panel, panel->mimeDataForRow(0), 2 * h));
    // The gap is counted before the dragged row is taken out. Row 0 goes to gap 2; once it is
    // removed the rows behind it move up by one, so it lands at index 1.
    EXPECT_EQ(doodle->layers(), (MNDoodleControllerLayerList{original[1], original[0], original[2]}));
    // The name follows the row and not the layer: the layer that began as the first is now in the
    // second row and is shown there as Layer 2.
    EXPECT_EQ(panel->cells()[1]->nameTextField()->text(), "Layer 2");
    EXPECT_EQ(panel->cells()[1]->doodleLayer(), original[0]);
    // Below the last row: last.
    EXPECT_TRUE(dropAt(*panel, panel->mimeDataForRow(0), 3 * h));
    // Row 0 is now the layer that began second. Dropped into gap 3 it lands at index 2, behind the
    // other two.
    EXPECT_EQ(doodle->layers(), (MNDoodleControllerLayerList{original[0], original[2], original[1]}));
    // Each drop is a step of its own, so one undo takes back the second move and keeps the first.
    EXPECT_TRUE(menuCommand("undo:"));
    EXPECT_EQ(doodle->layers(), (MNDoodleControllerLayerList{original[1], original[0], original[2]}));
    // Layers store their own position, so Undo has to renumber them as well as put them back in
    // order.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(doodle->layers()[i]->indexInLayerArray(), std::int64_t(i));
}

// Sends the keys straight to the canvas widget. The first half shows that Escape, Delete and
// Return change neither the mode nor the layers while no stroke is waiting; the second half
// follows X through the controller, the canvas view and the panel's buttons.
TEST_F(DoodleMode, KeysOnTheCanvasNeverLeaveTheModeAndXSwitchesToTheEraserAndBack)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Escape);
    pump();
    EXPECT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    QTest::keyClick(canvas, Qt::Key_Delete);
    QTest::keyClick(canvas, Qt::Key_Return);
    pump();
    EXPECT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    // Delete must not remove the selected layer: that is left to the button in the layers panel.
    EXPECT_EQ(doodle->layers().size(), 1u);

    QTest::keyClick(canvas, Qt::Key_X);
    pump();
    EXPECT_EQ(doodle->currentTool(), doodle->toolWithIdentifier("Erase"));
    // The canvas view has a current tool of its own to report, and it must switch together with
    // the controller's.
    EXPECT_EQ(canvasView(window)->currentTool()->identifier(), "Erase");
    QTest::keyClick(canvas, Qt::Key_X);
    pump();
    EXPECT_EQ(doodle->currentTool(), doodle->toolWithIdentifier("Pen"));
    auto* toolsPanel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(toolsPanel);
    // The tool was changed from the keyboard, so the buttons only show the right selection if the
    // panel follows the controller and not just its own clicks.
    for (auto* button : toolsPanel->toolsView()->toolButtons())
        EXPECT_EQ(button->isSelected(), button->tool()->identifier() == "Pen");
}

// Three doodles in one window: Done, Discard while empty, and Discard with content. Only the third
// may ask, so the alerts are counted as well as the mode checked.
TEST_F(DoodleMode, DoneLeavesAtOnceAndDiscardAsksOnlyWhenSomethingWasDrawn)
{
    MainWindow& window = openWindow(1200, 800);
    ApplicationAlert::resetShownAlerts();
    // The answers are used in order, one for each alert. The first two doodles ask nothing, so
    // Cancel is still there for the first question of the third and Discard for its second.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn, ApplicationAlert::kSecondButtonReturn});
    // Done on a doodle from scratch: no question.
    startNewDoodle(window);
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DoneButton");
    pump(0.6);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    EXPECT_TRUE(alerts().empty());
    // The panels belong to the mode and are gone with it. That is why each doodle below looks its
    // panel up again and keeps no pointer from the one before.
    EXPECT_FALSE(panelOf<DoodleLayersObjectToolsModeContentView>(window));

    // Discard without content leaves at once.
    startNewDoodle(window);
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DiscardButton");
    pump(0.6);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    EXPECT_TRUE(alerts().empty());

    // With content it asks; Cancel keeps the doodle, Discard leaves.
    startNewDoodle(window);
    // Putting a region into the layer counts as having drawn something; no stroke through the
    // canvas is needed for the question to appear.
    controller(window)->layers()[0]->setStrokesPath(doodletest::regionOf({doodletest::square(50, 50, 40)}));
    pump();
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DiscardButton");
    pump(0.2);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Cancel", "Discard"}));
    EXPECT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DiscardButton");
    pump(0.6);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    // The count includes the earlier question: one alert that was cancelled and one that was
    // answered with Discard.
    EXPECT_EQ(alerts().size(), 2u);
}

// Saves two layers that differ in what a file could lose (a hole, a colour, the hidden state),
// loads them into another doodle, and then tries a damaged file on that doodle.
TEST_F(DoodleMode, LayersSavedThroughTheContextMenuLoadBackAndABadFileChangesNothing)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    auto doodle = controller(window);
    auto* panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && panel);
    // The second square is passed with false, which makes it a hole in the first. The file has to
    // keep that flag and the order of the runs, or the check for a hole at index 1 fails after
    // loading.
    doodle->layers()[0]->setStrokesPath(doodletest::regionOf({doodletest::square(0, 0, 100), doodletest::square(20, 20, 30, false)}));
    doodle->layers()[0]->setPlatformStrokePathColor(platform::Color::rgb(0.3, 0.6, 0.9, 1));
    clickButton(panel->addButton());
    doodle->layers()[1]->setStrokesPath(doodletest::regionOf({doodletest::square(200, 0, 50)}));
    // A hidden layer with content has to be saved too, and must still be hidden when it comes
    // back.
    doodle->layers()[1]->setEnabled(false);
    pump();

    const std::string folder = this->folder();
    const std::string file = folder + "/two.mondrelDoodleLayers";
    // Two answers for two dialogs to come: the first is used by saving, the second by loading, and
    // both name the same file.
    chooseFiles({{file}, {file}});
    // The panel hands over a raw pointer and the test owns the menu. Its actions are found by
    // object name, so a change of the visible titles does not break the search.
    std::unique_ptr<QMenu> menu(panel->makeContextMenu());
    for (QAction* action : menu->actions())
        if (action->objectName() == "saveLayers")
            action->trigger();
    pump();
    ASSERT_TRUE(std::filesystem::exists(file));

    // A fresh doodle loads them.
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DoneButton");
    pump(0.6);
    startNewDoodle(window);
    // The controller and the panel belong to the doodle that Done has ended, so both are looked up
    // again. Without this the loaded layers would be looked for in the old doodle.
    doodle = controller(window);
    panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && panel);
    menu.reset(panel->makeContextMenu());
    for (QAction* action : menu->actions())
        if (action->objectName() == "loadLayers")
            action->trigger();
    pump(0.1);
    // The new doodle began with one layer of its own. Two and not three shows that loading
    // replaces the list and does not add to it.
    ASSERT_EQ(doodle->layers().size(), 2u);
    EXPECT_EQ(panel->cells().size(), 2u);
    EXPECT_EQ(doodle->layers()[0]->strokesPath()->runs().size(), 2u);
    EXPECT_TRUE(doodle->layers()[0]->strokesPath()->runs()[1]->isHole());
    EXPECT_NEAR(doodle->layers()[0]->platformStrokePathColor()->blue(), 0.9, 1e-6);
    EXPECT_FALSE(doodle->layers()[1]->enabled());
    EXPECT_EQ(doodle->layers()[1]->indexInLayerArray(), 1);

    // A damaged file: an error alert, the layers as they were.
    ApplicationAlert::resetShownAlerts();
    // The file has the right extension and begins like a binary property list, so it is its
    // content and not its name that must make loading fail.
    const std::string bad = folder + "/bad.mondrelDoodleLayers";
    ASSERT_TRUE(platform::FileSystem::writeFile(bad, platform::ValueData{'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2}));
    chooseFiles({{bad}});
    // Holds the layers themselves, so the comparison at the end asks for the very same layers and
    // not for new ones that look alike.
    const auto before = doodle->layers();
    menu.reset(panel->makeContextMenu());
    for (QAction* action : menu->actions())
        if (action->objectName() == "loadLayers")
            action->trigger();
    pump(0.1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "The doodle layers could not be loaded.");
    EXPECT_EQ(doodle->layers(), before);
}

// The number of drawings is measured with the row's render counter. A change only starts a short
// wait, and another change within that wait joins it, so twenty changes end in one picture.
TEST_F(DoodleMode, ABurstOfLayerChangesDrawsTheThumbnailOnceAndLiveChangesDrawNothing)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    auto* panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && panel);
    // Lets the drawings caused by opening the panel finish first; one arriving later would be
    // counted as part of the burst.
    pump(0.2);
    auto* cell = panel->cells()[0];
    const auto layer = doodle->layers()[0];
    const int before = cell->previewRenderCount();
    for (int i = 0; i < 20; ++i)
        layer->setStrokesPath(doodletest::regionOf({doodletest::square(0, 0, 10.0 + i)}));
    // Handles what is due now without letting time pass, so the drawing, which still has its wait
    // ahead of it, must not have happened yet.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(cell->previewRenderCount(), before); // waits 0.05 s after the last change
    // However loaded the machine, the burst ends in exactly one drawing.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return cell->previewRenderCount() > before; }, 10.0));
    // The drawing has been made at this point. Another 0.15 s, three times the wait, gives an
    // unwanted second one the time to show up.
    pump(0.15);
    EXPECT_EQ(cell->previewRenderCount(), before + 1);
    ASSERT_FALSE(cell->previewImageView()->pixmap().isNull());

    // Changes during live updates draw nothing until one without live updates.
    doodle->beginLiveUpdates();
    for (int i = 0; i < 20; ++i)
        doodle->layerHasBeenChanged(layer);
    pump(0.15);
    EXPECT_EQ(cell->previewRenderCount(), before + 1);
    // Ending the live updates is followed by one more notice of a change, and that notice is what
    // brings the single new drawing. The twenty notices before it leave nothing to catch up on.
    doodle->endLiveUpdates();
    doodle->layerHasBeenChanged(layer);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return cell->previewRenderCount() > before + 1; }, 10.0));
    pump(0.15);
    EXPECT_EQ(cell->previewRenderCount(), before + 2);
}

} // namespace

namespace {

// Makes pictures for looking at and checks only what must hold for them to be useful: the marker
// has found its region, each row has a preview and each image name can be loaded.
TEST_F(DoodleMode, PicturesOfTheWindowInDoodleModeAndOfTheDoodleImages)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    auto* panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && panel);
    using doodletest::circle;
    using doodletest::regionOf;
    using doodletest::square;
    // A ring with a filled hole, a blob with a plain hole, and a hidden layer.
    auto ring = doodle->layers()[0];
    ring->setStrokesPath(regionOf({circle({220, 260}, 120, 72), circle({220, 260}, 60, 48, false)}));
    ring->setPlatformStrokePathColor(platform::Color::rgb(0.15, 0.45, 0.75, 1));
    doodle->beginLiveUpdates();
    auto marker = ring->addNewFillMarker();
    // The marker sits at the common centre of both circles, inside the inner one with radius 60.
    // That puts it in the hole of the ring, which is the region it is meant to fill.
    marker->setLocation({220, 260});
    marker->setPlatformColor(platform::Color::rgb(0.95, 0.7, 0.1, 1));
    doodle->endLiveUpdates();
    clickButton(panel->addButton());
    auto blob = doodle->layers()[1];
    blob->setStrokesPath(regionOf({square(380, 120, 200), square(430, 170, 60, false)}));
    blob->setPlatformStrokePathColor(platform::Color::rgb(0.85, 0.25, 0.3, 1));
    clickButton(panel->addButton());
    auto hidden = doodle->layers()[2];
    hidden->setStrokesPath(regionOf({square(100, 420, 300)}));
    hidden->setEnabled(false);
    // Hiding the selected third layer has moved the selection to the first enabled one, the ring.
    // The click selects the blob, so the picture shows a selected row between two others.
    clickRow(*panel, 1);
    pump(0.3);
    // The marker's region is looked for after the change and not at the moment the location is
    // set, so this is checked after the pump.
    ASSERT_TRUE(marker->currentlyAssociatedPathRun());
    for (auto* cell : panel->cells())
        EXPECT_FALSE(cell->previewImageView()->pixmap().isNull());
    savePicture(window.grab().toImage(), "doodle-mode-window.png");

    // The sheet of the doodle images, each at 32 pixels with its name.
    const std::vector<std::string> names{"DoodlePenTool", "DoodleEraseTool", "DoodleSmearTool", "DoodlePinchTool",
                                         "DoodlePushTool", "DoodleForceTool", "DoodleGravityTool", "DoodleMoveTool",
                                         "DoodleSmoothTool", "DoodleEdgeTool", "DoodleRoundEdgeTool", "DoodleStraightTool",
                                         "DoodleFillTool", "DoodlePenApplyBrushIcon", "DoodleEraseApplyBrushIcon",
                                         "DoodleShapeRound", "DoodleShapeRect", "ListImagePlaceholder"};
    // Six columns of 160 pixels and three rows of 90 hold exactly the eighteen names above. A
    // nineteenth would be drawn below the edge of the sheet, so a longer list needs a taller one.
    QImage sheet(6 * 160, 3 * 90, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QImage icon = PropertyEditorImages::imageForValue(platform::Value(names[i]));
        ASSERT_FALSE(icon.isNull()) << names[i];
        // Column from the remainder, row from the quotient: image 7 is in column 1 and row 1, at x
        // 160 and y 90.
        const int x = int(i % 6) * 160, y = int(i / 6) * 90;
        painter.drawImage(QRect(x + 64, y + 12, 32, 32), icon);
        // The same image again at 16 pixels beside the large one, to see whether it is still
        // readable at a small size.
        painter.drawImage(QRect(x + 20, y + 20, 16, 16), icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y + 54, 160, 20), Qt::AlignCenter, QString::fromStdString(names[i]));
    }
    // The painter has to let go of the image before it is written, so that the drawing is
    // complete.
    painter.end();
    savePicture(sheet, "doodle-icons.png");
}

} // namespace

namespace {

// Checks that the wait before drawing is kept for each row on its own: a change in one layer
// neither delays nor redraws the others, however long the list is.
TEST_F(DoodleMode, WithFiftyLayersABurstOfAHundredChangesDrawsEachChangedRowOnce)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    auto* panel = panelOf<DoodleLayersObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && panel);
    // Starts at 1 because the doodle already has its first layer: 49 more make 50.
    for (int i = 1; i < 50; ++i)
        doodle->addLayer(MNDoodleControllerLayer::initWithDoodleController(doodle));
    pump(0.3);
    ASSERT_EQ(panel->cells().size(), 50u);
    std::vector<int> before;
    // A starting count for each row, since the rows may have been drawn a different number of
    // times while the list was being filled.
    for (auto* cell : panel->cells())
        before.push_back(cell->previewRenderCount());
    // A hundred changes spread over the first ten layers.
    for (int i = 0; i < 100; ++i)
        doodle->layers()[std::size_t(i % 10)]->setStrokesPath(doodletest::regionOf({doodletest::square(i, 0, 20)}));
    pump(0.2);
    // Layer 3, for example, was changed at 3, 13 and so on up to 93, ten times in all, and may be
    // drawn once. Rows 10 to 49 were not changed and must show 0.
    for (std::size_t row = 0; row < 50; ++row)
        EXPECT_EQ(panel->cells()[row]->previewRenderCount() - before[row], row < 10 ? 1 : 0) << row;
}

// Stands in for a slider drag by calling the panel's two editor callbacks itself and changing the
// layer between them. Everything between the callbacks has to end up in one undo step.
TEST_F(DoodleMode, AContinuousChangeInTheToolSettingsIsOneUndoStep)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    auto* toolsPanel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(doodle && toolsPanel);
    pump();
    // Taken before the first callback, so a step opened by either callback is counted as well.
    const auto steps = doodle->undoManager()->undoCount();
    const auto layer = doodle->layers()[0];
    // What the property editor reports around a slider drag, with the values it sets between.
    toolsPanel->propertyValueEditorWillBeginToContinouslyChangeValueForKey("platformStrokePathColorOrDefaultFallbackColor");
    // Ten values of red from 0.1 to 1.0, with the run loop turning after each as it would during a
    // real drag. Without the callbacks around them these would be separate changes to the history.
    for (int i = 1; i <= 10; ++i) {
        layer->setPlatformStrokePathColor(platform::Color::rgb(i / 10.0, 0, 0, 1));
        pump();
    }
    // Has to come after the last value and with the same key as the beginning; it is what closes
    // the shared step.
    toolsPanel->propertyValueEditorDidEndToContinouslyChangeValueForKey("platformStrokePathColorOrDefaultFallbackColor");
    pump();
    EXPECT_EQ(doodle->undoManager()->undoCount(), steps + 1);
    EXPECT_TRUE(menuCommand("undo:"));
    // Undo goes back to the state before the drag, when the layer had no colour, and not to the
    // last value but one, red 0.9.
    EXPECT_FALSE(layer->platformStrokePathColor());
}

} // namespace

// A pen on a tablet: each tablet event is followed by the mouse event Qt makes from it, and the
// doodle's tool hears the pen's pressure, tilt and hover height with that mouse event; a plain
// mouse afterwards is a full-pressure upright pen touching the tablet.
TEST_F(DoodleMode, TabletPressureTiltAndHoverHeightReachTheDoodleToolThroughTheCanvas)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    // Puts a tool in the pen's place that keeps the information passed to it. The list is read at
    // the end of the stroke, one entry for each event the tool received.
    const auto pen = doodletest::recordingTool(*doodle, "Pen");
    ASSERT_TRUE(pen);
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    // The device declares pressure, both tilts and height as things it can report. It is declared
    // ahead of the events because they only point to it.
    const QPointingDevice stylus("test stylus", 4711, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                                     QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt |
                                     QInputDevice::Capability::ZPosition,
                                 1, 3);
    // The tablet event goes first and the mouse event follows at the same place. The order
    // matters: the canvas acts on the mouse event and fills it in with what the tablet event has
    // just said.
    const auto send = [&](QEvent::Type tabletType, QEvent::Type mouseType, QPointF at, double pressure, float xTilt,
                          float yTilt, float z, Qt::MouseButton button, Qt::MouseButtons held) {
        // The two zeros before the height are the tangential pressure and the rotation, which this
        // test leaves out.
        QTabletEvent tablet(tabletType, &stylus, at, canvas->mapToGlobal(at), pressure, xTilt, yTilt, 0, 0, z,
                            Qt::NoModifier, button, held);
        QApplication::sendEvent(canvas, &tablet);
        QMouseEvent mouse(mouseType, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &mouse);
    };
    const QPointF middle = QPointF(canvas->rect().center());

    // Hovering: no contact, tilted 30° to the right, 0.4 above the tablet.
    send(QEvent::TabletMove, QEvent::MouseMove, middle, 0, 30, 0, 0.4f, Qt::NoButton, Qt::NoButton);
    auto hover = doodle->lastMouseMovedOrDraggedEventInformation();
    ASSERT_TRUE(hover);
    EXPECT_NEAR(hover->zOffset, 0.4, 1e-6);
    EXPECT_EQ(hover->pressure, 0);
    // A tilt of 30 gives an altitude of π/4, halfway between upright at π/2 and flat at 0. It is
    // not the 60 degrees that plain geometry would give, so the tilt is scaled on its way to the
    // tool.
    EXPECT_NEAR(hover->altitudeAngle, std::numbers::pi / 4, 1e-6);
    EXPECT_NEAR(hover->azimuthUnitVector.x, 1, 1e-6);
    EXPECT_FALSE(doodle->mouseIsDown());

    // Touching and dragging with rising pressure; tilt beyond the disc is limited.
    send(QEvent::TabletPress, QEvent::MouseButtonPress, middle, 0.05, 0, 0, 0, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::TabletMove, QEvent::MouseMove, middle + QPointF(20, 0), 0.15, 0, 90, 0, Qt::NoButton, Qt::LeftButton);
    send(QEvent::TabletRelease, QEvent::MouseButtonRelease, middle + QPointF(40, 0), 0.5, 0, 0, 0, Qt::LeftButton,
         Qt::NoButton);
    // Press, drag and release make three entries. The hover before them reached the controller but
    // is not in the tool's list.
    ASSERT_EQ(pen->informations.size(), 3u);
    ASSERT_TRUE(pen->informations[0] && pen->informations[1] && pen->informations[2]);
    // The pressure from the tablet is multiplied by four and limited to 1: 0.05 gives 0.2, 0.15
    // gives 0.6, and 0.5 would give 2 and is cut to 1. A light touch is enough for full pressure.
    EXPECT_NEAR(pen->informations[0]->pressure, 0.2, 1e-6);
    EXPECT_NEAR(pen->informations[1]->pressure, 0.6, 1e-6);
    EXPECT_NEAR(pen->informations[2]->pressure, 1, 1e-6);
    EXPECT_EQ(pen->informations[0]->zOffset, 0);
    // A tilt of 90 lies beyond the limit and comes out as a pen lying flat, altitude 0, and not as
    // a negative angle.
    EXPECT_NEAR(pen->informations[1]->altitudeAngle, 0, 1e-6);
    // The vertical direction changes its sign: a positive tilt in y becomes a unit vector pointing
    // to -1.
    EXPECT_NEAR(pen->informations[1]->azimuthUnitVector.y, -1, 1e-6);
    EXPECT_FALSE(doodle->mouseIsDown());

    // The mouse alone: full pressure, upright, touching.
    const QPointF aside = middle + QPointF(5, 5);
    // No tablet event comes before this one. It shows that the pen's last pressure, tilt and
    // height are not kept and handed on with a later mouse event.
    QMouseEvent plain(QEvent::MouseMove, aside, canvas->mapToGlobal(aside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &plain);
    const auto mouse = doodle->lastMouseMovedOrDraggedEventInformation();
    ASSERT_TRUE(mouse);
    EXPECT_EQ(mouse->pressure, 1);
    EXPECT_EQ(mouse->altitudeAngle, std::numbers::pi / 2);
    EXPECT_EQ(mouse->zOffset, 0);
    EXPECT_FALSE(mouse->canHavePressureInformation);
}

namespace {

// The doodle's first tool is a brush: drags draw its red preview through the canvas.
class DoodleBrushInWindow : public DoodleMode {
protected:
    // Read after the base class has registered its own test tools and before the constructor's
    // body replaces Pen, so this is the base fixture's pen and not the real one.
    MNDoodleControllerToolRegistry::Factory before = MNDoodleControllerToolRegistry::registeredFactory("Pen");
    // Runs before the base fixture's members are destroyed, so they find the registry as they left
    // it and the layers of replacement come off in reverse order.
    ~DoodleBrushInWindow() override { MNDoodleControllerToolRegistry::registerTool("Pen", before); }
    DoodleBrushInWindow()
    {
        // The factory makes a new brush tool for each call. With Pen as its identifier it takes
        // the pen's place in the palette and is the tool a new doodle starts with.
        MNDoodleControllerToolRegistry::registerTool("Pen", [] {
            auto tool = std::make_shared<doodletest::TestBrushTool>();
            tool->id = "Pen";
            return tool;
        });
    }
    void SetUp() override
    {
        DoodleMode::SetUp();
        // Stored brush settings are dropped before a window is opened, so each test starts from
        // the tool's own defaults and not from what an earlier run left behind.
        doodletest::forgetBrushDefaults("Pen");
    }
    void TearDown() override
    {
        // Dropped once more while the base fixture is still set up, so that a setting made in a
        // test, such as the size of 40 for the hovering pen, does not reach the next one.
        doodletest::forgetBrushDefaults("Pen");
        DoodleMode::TearDown();
    }
    const QPointingDevice stylus{"test stylus", 4712, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                                     QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt |
                                     QInputDevice::Capability::ZPosition,
                                 1, 3};
    // A tablet event followed by the mouse event Qt makes from it.
    void send(QWidget* canvas, QEvent::Type tabletType, QEvent::Type mouseType, QPointF at, double pressure, float xTilt,
              float z, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // Only the sideways tilt can be chosen; the other tilt, the tangential pressure and the
        // rotation stay 0. Each pair of events is followed by a pump, so the canvas has dealt with
        // one sample before the next arrives.
        QTabletEvent tablet(tabletType, &stylus, at, canvas->mapToGlobal(at), pressure, xTilt, 0, 0, 0, z, Qt::NoModifier,
                            button, held);
        QApplication::sendEvent(canvas, &tablet);
        QMouseEvent mouse(mouseType, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &mouse);
        pump();
    }
    // Pixels that differ from the background picture: their bounds and summed difference.
    struct Difference {
        QRect bounds;
        double sum = 0;
    };
    // Both pictures must have the same size, because the background is read at the coordinates of
    // the picture. Without a difference the bounds stay empty and the sum 0, so callers check the
    // bounds before using their width and height.
    static Difference differenceOf(const QImage& picture, const QImage& background)
    {
        Difference d;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor a = picture.pixelColor(x, y), b = background.pixelColor(x, y);
                const int delta = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
                // The three channel differences are added, from 0 to 765. A grey of 200 against
                // one of 190 gives 30 and is ignored, so slight differences in smoothing do not
                // widen the bounds.
                if (delta > 30) {
                    d.bounds |= QRect(x, y, 1, 1);
                    d.sum += delta;
                }
            }
        return d;
    }
    // How many pixels of the column are the stroke's flat red.
    static int redHeightAt(const QImage& picture, int x)
    {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const QColor c = picture.pixelColor(x, y);
            // Bright, clearly redder than green, and with green and blue nearly equal. A pixel of
            // 255, 120, 120 counts; white fails because red does not stand out, and an orange of
            // 255, 150, 0 fails because green and blue differ by 150.
            count += c.red() > 200 && c.red() - c.green() > 40 && std::abs(c.green() - c.blue()) < 25 ? 1 : 0;
        }
        return count;
    }
};

// Draws one straight stroke with evenly rising pressure, grabs the canvas while the pen is still
// down, and compares the height of the red preview near both ends.
TEST_F(DoodleBrushInWindow, ATabletDragWithRisingPressureShowsARedPreviewThatWidensAlongTheStroke)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    auto brushTool = std::dynamic_pointer_cast<doodletest::TestBrushTool>(doodle->currentTool());
    ASSERT_TRUE(brushTool);
    // The finished brushes the test tool keeps hold the tool in turn: they go when the test ends.
    const auto releaseFinished = qScopeGuard([&] { brushTool->finished.clear(); });
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    // 200 to the left of the centre, so that the drag of 400 lies evenly around the middle of the
    // canvas.
    const QPointF start = QPointF(canvas->rect().center()) - QPointF(200, 0);
    send(canvas, QEvent::TabletPress, QEvent::MouseButtonPress, start, 0.02, 0, 0, Qt::LeftButton, Qt::LeftButton);
    // Forty steps of 10 pixels, with the pressure rising from 0.026 to 0.26. Multiplied by four,
    // as the canvas does with a pen's pressure, this covers nearly the whole range and reaches the
    // limit at the last step.
    for (int i = 1; i <= 40; ++i)
        send(canvas, QEvent::TabletMove, QEvent::MouseMove, start + QPointF(10 * i, 0), 0.02 + 0.006 * i, 0, 0, Qt::NoButton,
             Qt::LeftButton);
    ASSERT_TRUE(brushTool->currentInProgressBrush());
    // The press and the forty moves: each sample has become a point of the stroke, and none was
    // merged or dropped.
    EXPECT_EQ(brushTool->currentInProgressBrush()->initialBrushPoints().size(), 41u);
    const QImage drawing = canvas->grab().toImage();
    savePicture(drawing, "doodle-brush-drawing.png");
    // The grabbed picture is in device pixels and can be larger than the widget. The factor turns
    // widget positions into columns of the picture; on a display with a ratio of 2, position 40 is
    // column 80.
    const double scale = drawing.width() / double(canvas->width());
    // 40 pixels along the stroke is the fourth move, with a pressure of 0.044. The second column,
    // at 360, is the thirty-sixth move with 0.236, more than five times as much.
    const int thin = redHeightAt(drawing, int((start.x() + 40) * scale));
    const int thick = redHeightAt(drawing, int((start.x() + 360) * scale));
    EXPECT_GT(thin, 0) << "the stroke shows at once";
    EXPECT_GT(thick, 2 * thin) << "pressed harder, the stroke is wider";
    // Lets go exactly where the last move ended, with the same pressure, so the release brings no
    // new place.
    send(canvas, QEvent::TabletRelease, QEvent::MouseButtonRelease, start + QPointF(400, 0), 0.26, 0, 0, Qt::LeftButton,
         Qt::NoButton);
    EXPECT_FALSE(brushTool->currentInProgressBrush());
    ASSERT_EQ(brushTool->finished.size(), 1u);
    EXPECT_EQ(brushTool->finished[0]->initialBrushPoints().size(), 41u) << "the release on the last sample merges with it";
}

// Three pictures with the pen at the same spot, each compared with a background taken before the
// pen arrived. Only one value changes against the upright picture, so a difference between them
// has one cause.
TEST_F(DoodleBrushInWindow, TheHoveringPensPreviewIsSquashedByItsTiltAndFadesWithHeight)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    auto brushTool = std::dynamic_pointer_cast<doodletest::TestBrushTool>(doodle->currentTool());
    ASSERT_TRUE(brushTool);
    // Large enough that the squashing and the tolerance of 4 pixels can be told apart in the
    // measured bounds.
    brushTool->setSize(40);
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    const QPointF middle = QPointF(canvas->rect().center());
    pump();
    const QImage background = canvas->grab().toImage();
    // Pressure 0 and no button keep the pen in the air, so what is drawn is the pointer's preview
    // and no stroke begins.
    const auto hover = [&](float xTilt, float z) {
        send(canvas, QEvent::TabletMove, QEvent::MouseMove, middle, 0, xTilt, z, Qt::NoButton, Qt::NoButton);
        return canvas->grab().toImage();
    };
    const QImage upright = hover(0, 0.1);
    const QImage tilted = hover(45, 0.1);
    const QImage high = hover(0, 0.8);
    savePicture(tilted, "doodle-brush-tilted-pointer.png");
    const Difference a = differenceOf(upright, background), b = differenceOf(tilted, background), c = differenceOf(high, background);
    ASSERT_FALSE(a.bounds.isEmpty());
    ASSERT_FALSE(b.bounds.isEmpty());
    EXPECT_NEAR(a.bounds.width(), a.bounds.height(), 4) << "upright: a circle";
    EXPECT_LT(b.bounds.height(), 0.85 * b.bounds.width()) << "tilted sideways: squashed";
    // Also compared with the upright picture, so the preview really has to lose height; growing in
    // width alone would pass the check before but not this one.
    EXPECT_LT(b.bounds.height(), 0.85 * a.bounds.height());
    EXPECT_GT(a.sum, 0);
    // The sum measures strength and area together. Pixels that have become too faint for the
    // threshold drop out of it, which lowers it further for the higher pen.
    EXPECT_LT(c.sum, 0.6 * a.sum) << "higher above the tablet, fainter";
}

} // namespace

namespace {

// The doodle with its real pen and eraser.
class DoodlePenInWindow : public DoodleMode {
protected:
    DoodlePenInWindow()
    {
        // The base fixture has already put its test tools in place, so the earlier factories are
        // registered over them here. An identifier that had no factory before is skipped and keeps
        // the test tool.
        for (std::size_t i = 0; i < tools.identifiers.size(); ++i)
            if (tools.before[i])
                MNDoodleControllerToolRegistry::registerTool(tools.identifiers[i], tools.before[i]);
    }
    void SetUp() override
    {
        DoodleMode::SetUp();
        doodletest::forgetBrushDefaults("Pen");
        // The eraser is a brush with stored settings as well, and one test sets its size to 30, so
        // both tools are reset before and after each test.
        doodletest::forgetBrushDefaults("Erase");
    }
    void TearDown() override
    {
        doodletest::forgetBrushDefaults("Pen");
        doodletest::forgetBrushDefaults("Erase");
        DoodleMode::TearDown();
    }
};

// Follows one stroke through its whole life: drawn, waiting as a guessed shape, applied to the
// layer, cut into by an eraser stroke that waits in the same way, and brought back by Undo.
TEST_F(DoodlePenInWindow, AWobblyRectangleWaitsAsARectangleIsAppliedByReturnAndBittenByTheEraser)
{
    MainWindow& window = openWindow(1200, 800);
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    ASSERT_TRUE(std::dynamic_pointer_cast<MNDoodleControllerPenTool>(doodle->currentTool()));
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    const QPointF centre = QPointF(canvas->rect().center());
    std::vector<QPointF> rectangle;
    // A corner at 120 left of and 80 above the centre puts the 240 by 160 rectangle in the middle
    // of the canvas. The wobble of 1.5 makes it look drawn by hand, so the shape has to be
    // guessed.
    for (const auto& s : doodletest::wobblyRectangle({centre.x() - 120, centre.y() - 80}, 240, 160, 1.5))
        rectangle.emplace_back(s.at.x, s.at.y);
    mouseDrag(canvas, rectangle);
    const auto waiting = doodle->inProgressBrushToShowInPostAlteringMode();
    ASSERT_TRUE(waiting) << "the stroke waits";
    EXPECT_EQ(waiting->selectedShapeGuessType(), MNDoodleControllerInProgressBrush::kShapeGuessTypeRectangle);
    // A waiting stroke is held by the controller and is not yet part of the layer. Only applying
    // it changes the layer's region.
    EXPECT_TRUE(doodle->selectedLayer()->strokesPath()->runs().empty());
    auto* toolsPanel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(toolsPanel);
    EXPECT_TRUE(doodle->availableTools()->empty());
    // The panel may either drop the whole tools view or keep it without buttons; both count as
    // showing no tools.
    EXPECT_TRUE(!toolsPanel->toolsView() || toolsPanel->toolsView()->toolButtons().empty()) << "no tools while a stroke waits";
    ASSERT_TRUE(buttonTitled(window, "Apply Stroke"));
    ASSERT_TRUE(buttonTitled(window, "Discard Stroke"));
    clickButton(buttonTitled(window, "Distort with Corners"));
    EXPECT_TRUE(waiting->shouldShowDistortPathHandles());
    // One handle for each corner. None of them is dragged, so the rectangle is applied without
    // distortion further down.
    EXPECT_EQ(doodle->handlesForCanvas(*canvasView(window)).size(), 4u);
    EXPECT_TRUE(buttonTitled(window, "Reset Corners"));
    savePicture(window.grab().toImage(), "doodle-pen-waiting-rectangle.png");

    // The button in the panel was clicked just before, so the canvas is given the focus back
    // before it gets the key.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Return);
    pump();
    EXPECT_FALSE(doodle->isInInProgressBrushToShowInPostAlteringMode());
    // The rectangle's band: its outside and the hole inside.
    const auto pointsOf = [&] {
        // The number of points in all runs serves as a simple mark of the region's shape. The
        // layer is read again on each call, so the same helper works before the bite, after it and
        // after Undo.
        std::size_t count = 0;
        for (const auto& run : doodle->selectedLayer()->strokesPath()->runs())
            count += run->pointLocations().size();
        return double(count);
    };
    const auto& region = doodle->selectedLayer()->strokesPath();
    ASSERT_EQ(region->runs().size(), 2u);
    EXPECT_TRUE(region->runs()[1]->isHole());
    const double whole = pointsOf();
    // Applying the stroke brings the tools back, so the panel is looked up again before its
    // buttons are checked.
    toolsPanel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(toolsPanel && toolsPanel->toolsView());
    EXPECT_FALSE(toolsPanel->toolsView()->toolButtons().empty());

    QTest::keyClick(canvas, Qt::Key_X);
    pump();
    ASSERT_EQ(doodle->currentTool(), doodle->toolWithIdentifier("Erase"));
    auto eraser = std::dynamic_pointer_cast<MNDoodleControllerBaseBrushTool>(doodle->currentTool());
    eraser->setSize(30);
    std::vector<QPointF> bite;
    // Moves from 60 right and 100 above the centre to 100 right and 40 above it. The rectangle's
    // top edge is 80 above, so the path starts outside, crosses the band and ends inside.
    for (int i = 0; i <= 20; ++i)
        bite.emplace_back(centre.x() + 60 + 2 * i, centre.y() - 100 + 3 * i);
    mouseDrag(canvas, bite);
    // An eraser stroke does not cut at once. It waits like a pen stroke, and the button titled
    // Erase is what applies it.
    ASSERT_TRUE(doodle->isInInProgressBrushToShowInPostAlteringMode());
    clickButton(buttonTitled(window, "Erase"));
    EXPECT_FALSE(doodle->isInInProgressBrushToShowInPostAlteringMode());
    ASSERT_FALSE(doodle->selectedLayer()->strokesPath()->runs().empty());
    // Only a difference is asked for, because a bite can take points away from the outline as well
    // as add new ones along the cut.
    EXPECT_NE(pointsOf(), whole) << "the bite changed the band";
    savePicture(window.grab().toImage(), "doodle-pen-applied-bitten.png");

    // Undo the bite: the eraser stroke waits again; undo once more: it is gone.
    ASSERT_TRUE(menuCommand("undo:"));
    EXPECT_TRUE(doodle->isInInProgressBrushToShowInPostAlteringMode());
    // The eraser stroke is held back again and has not touched the layer, so the band has all its
    // points once more.
    EXPECT_EQ(pointsOf(), whole);
}

// Takes a drawing all the way into the document: two strokes become objects at Done, and their
// structure, colour and history are checked before and after saving.
TEST_F(DoodlePenInWindow, DoneTurnsADrawnBandIntoAGroupWithASubtractingHoleThatUndoesAndReopens)
{
    MainWindow& window = openWindow(1200, 800);
    // Fetched before the doodle starts, so the count afterwards is compared with the container in
    // which the finished objects should appear.
    const auto container = canvasView(window)->activeObjectsContainer();
    ASSERT_TRUE(container);
    const std::size_t objectsBefore = container->objects().size();
    startNewDoodle(window);
    const auto doodle = controller(window);
    ASSERT_TRUE(doodle);
    // Set before drawing; the blue of 0.8 is the value looked for in the fill of the finished path
    // and again after reopening.
    doodle->selectedLayer()->setPlatformStrokePathColor(platform::Color::rgb(0.1, 0.4, 0.8, 1));
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    const QPointF centre = QPointF(canvas->rect().center());
    std::vector<QPointF> rectangle;
    for (const auto& s : doodletest::wobblyRectangle({centre.x() - 120, centre.y() - 80}, 240, 160, 1.5))
        rectangle.emplace_back(s.at.x, s.at.y);
    mouseDrag(canvas, rectangle);
    ASSERT_TRUE(doodle->isInInProgressBrushToShowInPostAlteringMode());
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Return);
    pump();
    // A second stroke left waiting: Done applies it before making objects.
    std::vector<QPointF> blob;
    for (int i = 0; i <= 12; ++i)
        blob.emplace_back(centre.x() + 250 + 2 * i, centre.y() + 150);
    mouseDrag(canvas, blob);
    ASSERT_TRUE(doodle->isInInProgressBrushToShowInPostAlteringMode());
    auto* toolsPanel = panelOf<DoodleObjectToolsModeContentView>(window);
    ASSERT_TRUE(toolsPanel);
    clickButton(buttonTitled(window, "Apply Stroke"));
    ApplicationAlert::resetShownAlerts();
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DoneButton");
    pump(0.6);
    EXPECT_TRUE(alerts().empty()) << "a doodle from scratch does not ask about old objects";
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());

    // The layer's two regions, the band and the blob, became one group of the layer; the band is
    // a group of its outline and a subtracting hole.
    ASSERT_EQ(container->objects().size(), objectsBefore + 1);
    // New objects go to the end of the container, in front of the ones that were there before.
    const auto made = std::dynamic_pointer_cast<MNGroupObject>(container->objects().back());
    ASSERT_TRUE(made);
    EXPECT_EQ(canvasView(window)->selectedObjects(), MNBaseObjectList{made});
    ASSERT_EQ(made->subObjects().size(), 2u);
    const auto band = std::dynamic_pointer_cast<MNGroupObject>(made->subObjects()[0]);
    const auto spot = std::dynamic_pointer_cast<MNPathObject>(made->subObjects()[1]);
    ASSERT_TRUE(band && spot);
    ASSERT_EQ(band->subObjects().size(), 2u);
    const auto outer = std::dynamic_pointer_cast<MNPathObject>(band->subObjects()[0]);
    const auto hole = std::dynamic_pointer_cast<MNPathObject>(band->subObjects()[1]);
    ASSERT_TRUE(outer && hole);
    // Mode 0 for the outline and 1 for the hole, which is the subtracting one. The outline has to
    // come first, as it is what the hole is cut out of.
    EXPECT_EQ(outer->enclosingGroupObjectCombineMode(), 0);
    EXPECT_EQ(hole->enclosingGroupObjectCombineMode(), 1);
    EXPECT_EQ(outer->pathMode(), MNPathObject::kPathModeFill);
    // Returns the first colour fill among the object's filters, or null if there is none; it is
    // asserted before each use of its colour.
    const auto fillOf = [](const MNBaseObject& object) -> std::shared_ptr<MNFillWithColorFilter> {
        for (const auto& filter : object.filterCollection()->filters())
            if (auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                return fill;
        return nullptr;
    };
    ASSERT_TRUE(fillOf(*outer));
    EXPECT_NEAR(fillOf(*outer)->colorHandle()->platformColor().blue(), 0.8, 1e-3);
    EXPECT_GT(outer->pathElements().size(), 4u);
    savePicture(window.grab().toImage(), "doodle-done-paths-selected.png");

    // One document undo takes the objects away, redo brings them back.
    const auto undo = document().undoManager();
    // With the mode left, the history that counts is the document's and no longer the doodle's.
    // Both groups and their paths went into it as one step.
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    pump();
    EXPECT_EQ(container->objects().size(), objectsBefore);
    undo->redo();
    pump();
    ASSERT_EQ(container->objects().size(), objectsBefore + 1);

    // Saved after Redo, so the file is written from the objects that Redo brought back.
    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->objectsContainers().front()->objects();
    ASSERT_EQ(objects.size(), objectsBefore + 1);
    const auto savedGroup = std::dynamic_pointer_cast<MNGroupObject>(objects.back());
    ASSERT_TRUE(savedGroup);
    const auto savedBand = std::dynamic_pointer_cast<MNGroupObject>(savedGroup->subObjects().at(0));
    ASSERT_TRUE(savedBand);
    const auto savedOuter = std::dynamic_pointer_cast<MNPathObject>(savedBand->subObjects().at(0));
    const auto savedHole = std::dynamic_pointer_cast<MNPathObject>(savedBand->subObjects().at(1));
    ASSERT_TRUE(savedOuter && savedHole);
    EXPECT_EQ(savedHole->enclosingGroupObjectCombineMode(), 1);
    // The path from before saving is still held by the test and serves as the measure for the one
    // read from the file.
    EXPECT_EQ(savedOuter->pathElements().size(), outer->pathElements().size());
    ASSERT_TRUE(fillOf(*savedOuter));
    EXPECT_NEAR(fillOf(*savedOuter)->colorHandle()->platformColor().blue(), 0.8, 1e-3);
}

// Starts twice from a selected rectangle and tries all three answers: Cancel and then Keep on the
// first doodle, Delete on the second.
TEST_F(DoodlePenInWindow, ADoodleFromASelectedRectangleAsksAtDoneToKeepDeleteOrCancel)
{
    MainWindow& window = openWindow(1200, 800);
    const auto container = canvasView(window)->activeObjectsContainer();
    ASSERT_TRUE(container);
    // Adds a rectangle through the responder chain, as the menu would, and gives it two filters: a
    // shadow, which the new path should take over, and a distorter, which it should not. Returns
    // null if nothing was selected afterwards.
    const auto addRectangle = [&] {
        EXPECT_TRUE(ApplicationResponderChain::sendAction("addRect:", window.firstResponder()));
        pump(0.1);
        const auto selected = canvasView(window)->selectedObjects();
        EXPECT_EQ(selected.size(), 1u);
        auto rectangle = selected.empty() ? nullptr : selected.front();
        if (rectangle) {
            auto shadow = MNBaseFilter::createNewFilter<MNFlatShadowFilter>();
            rectangle->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, rectangle);
            auto barrel = MNBaseFilter::createNewFilter<MNBarrelPathDistorterFilter>();
            rectangle->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(barrel, rectangle);
        }
        return rectangle;
    };
    const auto hasFilter = [](const MNBaseObject& object, auto probe) {
        for (const auto& filter : object.filterCollection()->filters())
            if (probe(filter))
                return true;
        return false;
    };
    const auto isShadow = [](const auto& f) { return std::dynamic_pointer_cast<MNFlatShadowFilter>(f) != nullptr; };
    const auto isBarrel = [](const auto& f) { return std::dynamic_pointer_cast<MNBarrelPathDistorterFilter>(f) != nullptr; };
    // A failed assertion in here leaves only this lambda and not the test, so the callers go on
    // even when no doodle was started.
    const auto startFromSelection = [&] {
        QAction* item = objectMenuItem(window, "startDoodleFromSelection:");
        ASSERT_TRUE(item);
        ASSERT_EQ(document().validateMenuAction("startDoodleFromSelection:", *item), std::optional<bool>(true));
        // Qt ignores trigger on an action that has been disabled. The validation result has been
        // checked just above, so the action is enabled by hand.
        item->setEnabled(true);
        item->trigger();
        pump(0.2);
        ASSERT_TRUE(controller(window));
    };

    auto rectangle = addRectangle();
    ASSERT_TRUE(rectangle);
    startFromSelection();
    auto doodle = controller(window);
    ASSERT_EQ(doodle->layers().size(), 1u);
    // The layer remembers which objects it was made from. That is what Done has to ask about, and
    // what Delete removes.
    EXPECT_EQ(doodle->layers()[0]->usedObjectsToCreateLayer(), MNBaseObjectList{rectangle});
    EXPECT_FALSE(doodle->layers()[0]->strokesPath()->runs().empty()) << "the layer holds the rectangle's outline";
    EXPECT_FALSE(doodle->undoManager()->canUndo()) << "the doodle's history starts after the start";

    // Cancel stays, Keep passes the shadow but not the distorter on and keeps the rectangle.
    ApplicationAlert::resetShownAlerts();
    // The answers follow the order of the buttons Keep, Delete, Cancel: the third is Cancel for
    // the first click on Done, the first is Keep for the second click.
    answerAlertsWith({ApplicationAlert::kThirdButtonReturn, ApplicationAlert::kFirstButtonReturn});
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DoneButton");
    pump(0.3);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Keep", "Delete", "Cancel"}));
    EXPECT_TRUE(canvasView(window)->isInSingleObjectToolMode());
    // Counted after Cancel, just before the answer that really changes the document, so Keep must
    // add exactly one object.
    const std::size_t before = container->objects().size();
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DoneButton");
    pump(0.6);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    ASSERT_EQ(container->objects().size(), before + 1);
    // The layer holds a single region without a hole, so it becomes a plain path and no group is
    // put around it.
    const auto made = std::dynamic_pointer_cast<MNPathObject>(container->objects().back());
    ASSERT_TRUE(made);
    EXPECT_TRUE(hasFilter(*made, isShadow));
    EXPECT_FALSE(hasFilter(*made, isBarrel));
    EXPECT_EQ(rectangle->objectsContainer(), container) << "Keep leaves the rectangle";
    EXPECT_EQ(canvasView(window)->selectedObjects(), MNBaseObjectList{made});

    // Delete: the new path is added and selected, the rectangle removed.
    rectangle = addRectangle();
    ASSERT_TRUE(rectangle);
    startFromSelection();
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    // Counted with the second rectangle already in the container: one more for the new path and
    // one less for the rectangle leave the number as it was.
    const std::size_t withSecond = container->objects().size();
    clickTopBarItem(*panelOf<DoodleObjectToolsModeContentView>(window), "DoneButton");
    pump(0.6);
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    EXPECT_EQ(container->objects().size(), withSecond) << "one added, one removed";
    // The equal count alone would also fit if nothing had happened or another object had gone, so
    // the rectangle itself is looked for.
    EXPECT_EQ(std::find(container->objects().begin(), container->objects().end(), rectangle), container->objects().end());
    ASSERT_EQ(canvasView(window)->selectedObjects().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MNPathObject>(canvasView(window)->selectedObjects().front()));
}

} // namespace
