// Point editing as a person does it in the document window: a path made from a triangle is
// clicked again, the path tools panel slides in with its ten tools, Insert is picked from the
// panel and a point is added on an edge, Remove is picked and a corner goes, Esc and Done leave
// the editing; each edit undoes and redoes, and the document saves and reopens equal. A grab of
// the window goes to MONDREL_TEST_PICTURES (or the test's folder).

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsViewButton.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/EditPathObjectToolsModeContentView.h"
#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentView.h"
#include "app/panels/PathObjectMakeSymmetricalObjectToolsModeContentViewRunsList.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/filters/paths/MNFreeformPathDistorterFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "core/paths_text/MNTextObject.h"
#include "core/paths_text/MNTextObjectAlignLettersToObjectSingleObjectsToolsMode.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/TestOutput.h"

#include <QTableWidget>
#include <QTest>

#include <functional>
#include <QTest>

using paneltest::ObjectToolsPanelTest;

namespace {

// Positions come from the handles the canvas shows now, so they can go straight to clickCanvas.
// Read them again after each edit, because an earlier list no longer matches the path. Other kinds
// of handle are skipped, which lets the tests compare the count with the number of path elements.
std::vector<platform::Point> pointPositions(MNDocumentCanvasView& view)
{
    std::vector<platform::Point> points;
    for (const auto& handle : view.currentHandles())
        if (handle->type() == MNDocumentCanvasViewHandle::TypePathPoint ||
            handle->type() == MNDocumentCanvasViewHandle::TypeSubpathStart)
            points.push_back(handle->position());
    return points;
}

// Keeps the order of the row, so a comparison with a list also checks the order of the buttons.
// Each button must carry a tool.
std::vector<std::string> toolIdentifiers(const BaseEditObjectToolsModeContainerToolsView& row)
{
    std::vector<std::string> identifiers;
    for (auto* button : row.toolButtons())
        identifiers.push_back(button->tool()->identifier());
    return identifiers;
}

// Returns a list and not a single name, so that a second button left lit shows up as a mismatch.
std::vector<std::string> highlighted(const BaseEditObjectToolsModeContainerToolsView& row)
{
    std::vector<std::string> identifiers;
    for (auto* button : row.toolButtons())
        if (button->isSelected())
            identifiers.push_back(button->tool()->identifier());
    return identifiers;
}

} // namespace

// One long session in which each stage starts from the path the stage before left. The element
// count goes from 3 to 4 with Insert and back to 3 with Remove, then undo and redo walk the same
// numbers.
TEST_F(ObjectToolsPanelTest, APathIsEditedPointByPointFromItsToolsPanel)
{
    MainWindow& window = openWindow();
    const auto view = canvasView(window);
    const auto path = addPathTriangle(window);
    ASSERT_TRUE(path);
    auto& undo = *document().document()->undoManager();
    ASSERT_FALSE(view->isInSingleObjectToolMode()) << "a three-point path is not edited at once";
    const std::size_t corners = path->pathElements().size();
    ASSERT_EQ(corners, 3u);

    // A press and release on the selected path, without moving, enters point editing.
    clickCanvas(window, centreOf(*path));
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(view->requestedSingleObjectToolsMode(), 0);
    // The cast gives null both when no panel is showing and when it is a panel of another kind, so
    // the next line checks for both.
    auto* panel = dynamic_cast<EditPathObjectToolsModeContentView*>(rolloverPanel(window));
    ASSERT_TRUE(panel) << "the side container shows the path tools panel";
    EXPECT_EQ(panel->displayName(), "Edit Path");
    EXPECT_GE(panel->minimumSize().height(), 550);
    ASSERT_TRUE(panel->toolsView());
    // The whole list is compared in order, so adding, removing or moving a tool in the panel means
    // changing this line too.
    EXPECT_EQ(toolIdentifiers(*panel->toolsView()),
              (std::vector<std::string>{"SmartEdit", "Append", "Prepend", "Insert", "Move", "NewSubPath", "Select",
                                        "Deselect", "Remove", "Freehand"}));
    ASSERT_TRUE(view->currentTool());
    // Whichever tool the mode starts with, its button must be the only one lit. The test does not
    // fix which tool that is.
    EXPECT_EQ(highlighted(*panel->toolsView()), std::vector<std::string>{view->currentTool()->identifier()});
    ASSERT_TRUE(panel->toolActionsView());
    EXPECT_EQ(panel->toolActionsView()->toolActionButtons().size(), 8u);
    savePicture(window.grab().toImage(), "path-tools-panel-move.png");

    // Insert from the panel, then a click on an edge adds a point there.
    clickToolButton(*panel, "Insert");
    // The click is made in the panel but the tool is read from the canvas view, then the panel's
    // highlight is checked, so both directions of the link are covered.
    ASSERT_TRUE(view->currentTool());
    EXPECT_EQ(view->currentTool()->identifier(), "Insert");
    EXPECT_EQ(highlighted(*panel->toolsView()), std::vector<std::string>{"Insert"}) << "the previous tool is no longer lit";
    savePicture(window.grab().toImage(), "path-tools-panel-insert.png");
    auto points = pointPositions(*view);
    ASSERT_EQ(points.size(), 3u);
    // Halfway between two neighbouring corners lies on the straight edge joining them. Corners at
    // (0, 0) and (60, 0) would give (30, 0).
    const platform::Point edge((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
    clickCanvas(window, edge);
    EXPECT_EQ(path->pathElements().size(), corners + 1) << "the click on the edge inserted a point";
    ASSERT_TRUE(view->isInSingleObjectToolMode());

    // Remove from the panel, then a click on a corner takes it away.
    clickToolButton(*panel, "Remove");
    EXPECT_EQ(view->currentTool()->identifier(), "Remove");
    // The insertion changed the handles, so the positions are read afresh. There must be four now,
    // which also makes index 2 valid.
    points = pointPositions(*view);
    ASSERT_EQ(points.size(), corners + 1);
    clickCanvas(window, points[2]);
    EXPECT_EQ(path->pathElements().size(), corners) << "the click on the corner removed it";

    // Each edit is one undo step, and redo brings it back.
    undo.undo();
    pump();
    EXPECT_EQ(path->pathElements().size(), corners + 1);
    undo.undo();
    pump();
    EXPECT_EQ(path->pathElements().size(), corners);
    // Redo replays in the original order, insertion first and then removal, so the path ends with
    // three elements again for the stages below.
    undo.redo();
    pump();
    EXPECT_EQ(path->pathElements().size(), corners + 1);
    undo.redo();
    pump();
    EXPECT_EQ(path->pathElements().size(), corners);

    // Inside whatever triangle the edits left.
    const auto remaining = pointPositions(*view);
    ASSERT_EQ(remaining.size(), corners);
    // The mean of three corners lies inside any triangle that has an area, whichever corner was
    // removed. Corners (0, 0), (60, 0) and (30, 50) give about (30, 16.7). It is worked out before
    // Esc because the corners are read from the editing handles.
    const platform::Point inside((remaining[0].x + remaining[1].x + remaining[2].x) / 3,
                                 (remaining[0].y + remaining[1].y + remaining[2].y) / 3);

    // Esc (nothing running) leaves the editing and the panel goes.
    panel->setFocus();
    // The key is sent to the panel itself, not to the canvas. The longer pump afterwards gives the
    // panel time to go before it is looked for.
    QTest::keyClick(panel, Qt::Key_Escape);
    pump(0.3);
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    EXPECT_FALSE(rolloverPanel(window)) << "the panel left with the mode";

    // Done does the same.
    clickCanvas(window, inside);
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    ASSERT_TRUE(rolloverPanel(window));
    // The panel is looked up again because editing was left and entered anew. The pointer from the
    // first round is not used past Esc.
    clickTopBarItem(*rolloverPanel(window), "DoneButton");
    pump(0.3);
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    EXPECT_FALSE(rolloverPanel(window));

    // The edited path saves and reopens equal.
    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    const auto objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    const auto copy = std::dynamic_pointer_cast<MNPathObject>(objects.front());
    ASSERT_TRUE(copy);
    // Equal sizes are asserted first, since the loop indexes both lists with one counter. Types
    // and relative positions are then compared exactly, with no tolerance, so saving must not
    // round them.
    ASSERT_EQ(copy->pathElements().size(), path->pathElements().size());
    for (std::size_t i = 0; i < copy->pathElements().size(); ++i) {
        EXPECT_EQ(copy->pathElements()[i]->type(), path->pathElements()[i]->type()) << i;
        EXPECT_EQ(copy->pathElements()[i]->relativePosition(), path->pathElements()[i]->relativePosition()) << i;
    }
}

// Compares three snapshots of the point positions: before the flip, after it and after a single
// undo. If the flip took more than one undo step, the last would differ from the first.
TEST_F(ObjectToolsPanelTest, AToolActionFromThePanelActsOnThePathAndUndoesInOneStep)
{
    MainWindow& window = openWindow();
    const auto view = canvasView(window);
    const auto path = addPathTriangle(window);
    ASSERT_TRUE(path);
    clickCanvas(window, centreOf(*path));
    auto* panel = dynamic_cast<EditPathObjectToolsModeContentView*>(rolloverPanel(window));
    ASSERT_TRUE(panel && panel->toolActionsView());
    // The positions are copied out, because the flip changes the path that the elements belong to.
    std::vector<platform::Point> before;
    for (const auto& element : path->pathElements())
        before.push_back(element->relativePosition());
    BaseEditObjectToolsModeContainerToolActionsViewButton* flip = nullptr;
    // The button is found by its Qt object name, which ends in the name of the action, so its
    // place in the row does not matter.
    for (auto* button : panel->toolActionsView()->toolActionButtons())
        if (button->objectName() == "ToolActionButton_flipPathVertical")
            flip = button;
    ASSERT_TRUE(flip);
    QTest::mouseClick(flip, Qt::LeftButton, {}, flip->rect().center());
    pump();
    std::vector<platform::Point> after;
    for (const auto& element : path->pathElements())
        after.push_back(element->relativePosition());
    // This shows only that at least one point moved. The direction of the flip is not checked.
    EXPECT_NE(after, before) << "the flip moved the points";
    document().document()->undoManager()->undo();
    pump();
    std::vector<platform::Point> undone;
    for (const auto& element : path->pathElements())
        undone.push_back(element->relativePosition());
    EXPECT_EQ(undone, before);
}

TEST_F(ObjectToolsPanelTest, MakeSymmetricalListsTheRunsAndAppliesOrCancels)
{
    MainWindow& window = openWindow();
    const auto view = canvasView(window);
    const auto path = addPathWithThreeRuns(window);
    ASSERT_TRUE(path);
    // Read once and used for the row texts in both rounds, which holds only while the path keeps
    // its runs.
    const auto runs = path->pathRunsToPathElementsArray();
    ASSERT_EQ(runs.size(), 3u);
    const std::size_t elementsBefore = path->pathElements().size();

    // Cancel has to come first. It leaves the path as it was, so the runs and the element count
    // taken above still hold for the Apply round, whereas Apply adds elements.
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "Apply" : "Cancel");
        // Each round gets its own adaptor, so the choice of run made in the Cancel round cannot
        // carry over into the Apply round.
        auto adaptor = MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::create(path);
        view->enterSingleObjectToolModeForObject(adaptor);
        pump(0.3);
        auto* panel = dynamic_cast<PathObjectMakeSymmetricalObjectToolsModeContentView*>(rolloverPanel(window));
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->runsList());
        QTableWidget* table = panel->runsList()->runsTableView();
        ASSERT_EQ(table->rowCount(), 3);
        // Rows count from 0 but the titles from 1: a run of four elements in row 1 reads "Segment
        // 2 (4 elements)".
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(table->item(row, 0)->text().toStdString(),
                      "Segment " + std::to_string(row + 1) + " (" + std::to_string(runs[std::size_t(row)].size()) +
                          " elements)");
        EXPECT_EQ(adaptor->selectedRunIndexToMirror(), 0) << "the first run goes to the adaptor at once";
        // A real click on the last row chooses that run.
        const QRect third = table->visualItemRect(table->item(2, 0));
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the table around it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, third.center());
        pump();
        EXPECT_EQ(adaptor->selectedRunIndexToMirror(), 2);
        EXPECT_TRUE(findTopBarItem(*panel, "ApplyButton"));
        // In this panel the item called DoneButton is the one that cancels. Both items end the
        // mode, and only the path tells them apart.
        clickTopBarItem(*panel, apply ? "ApplyButton" : "DoneButton");
        pump(0.3);
        EXPECT_FALSE(view->isInSingleObjectToolMode());
        if (apply) {
            EXPECT_GT(path->pathElements().size(), elementsBefore) << "the mirrored run joined the path";
        } else {
            EXPECT_EQ(path->pathElements().size(), elementsBefore) << "Cancel leaves the path unchanged";
        }
    }
}

// Runs two modes through the same checks in one window. What they share is a titled panel with
// property editors and no row of tools.
TEST_F(ObjectToolsPanelTest, LetterAlignmentAndDistorterPanelsShowTheirTitlesAndEditors)
{
    MainWindow& window = openWindow();
    const auto view = canvasView(window);
    struct Case {
        const char* expectedTitle;
        // Called only when its case comes up, so the second object is not added to the document
        // until the first mode has been left.
        std::function<std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>()> modeObject;
    };
    const std::vector<Case> cases = {
        {"Align Letters",
         [&]() -> std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> {
             EXPECT_TRUE(ApplicationResponderChain::sendAction("addText:", window.firstResponder()));
             pump(0.1);
             const auto text = std::dynamic_pointer_cast<MNTextObject>(view->selectedObjects().front());
             // A null from here is caught by the assertion in the loop, which stops the test
             // before any mode is entered.
             return text ? text->textObjectAlignLettersToObjectSingleObjectsToolsMode() : nullptr;
         }},
        {"Freeform Distortion",
         [&]() -> std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol> {
             const auto rect = addRectangle(window);
             auto filter = MNFilterClass::of<MNFreeformPathDistorterFilter>().newFilter();
             // The filter joins the rectangle's collection, and gets its defaults for that
             // rectangle, before the mode is entered with it.
             rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
             pump(0.1);
             // Here the filter itself is the mode object, unlike the text, which hands out a
             // separate one.
             return std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(filter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedTitle);
        const auto object = c.modeObject();
        ASSERT_TRUE(object);
        view->enterSingleObjectToolModeForObject(object);
        pump(0.3);
        ASSERT_TRUE(view->isInSingleObjectToolMode());
        // The cast is to the base class because the two cases are checked through one panel
        // interface. The title tells them apart.
        auto* panel = dynamic_cast<BaseEditObjectToolsModeContainerContentView*>(rolloverPanel(window));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->displayName(), c.expectedTitle);
        EXPECT_TRUE(findTopBarItem(*panel, "DisplayName"));
        ASSERT_TRUE(panel->propertyEditorView()) << "the mode's editors";
        EXPECT_FALSE(panel->propertyEditorView()->valueEditors().empty());
        EXPECT_FALSE(panel->toolsView());
        // Leaving through Done also clears the way for the next case, which enters its own mode in
        // the same window.
        clickTopBarItem(*panel, "DoneButton");
        pump(0.3);
        EXPECT_FALSE(view->isInSingleObjectToolMode());
    }
}
