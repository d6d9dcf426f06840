// The canvas button bar's Snapping, Grid and Labels widgets, the labels sheet and the commands
// that open them, driven through the document window as a person would.

#include "DocumentCommandsTestSupport.h"
#include "SheetTestSupport.h"

#include "app/inspector/AssignedLabelValueEditor.h"
#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/CanvasLabelsConfigurationWidget.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/GridConfigurationWidget.h"
#include "app/inspector/LabelsSelectionListView.h"
#include "app/inspector/LabelsSelectionTableModel.h"
#include "app/inspector/PreviouslyUsedSmartGrids.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "app/inspector/SnappingConfigurationWidget.h"
#include "app/panels/ButtonBar.h"
#include "app/panels/ButtonBarItem.h"
#include "app/panels/ButtonBarItemView.h"
#include "app/sheets/EditLabelsSheet.h"
#include "app/color/ColorPickerControlView.h"
#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerWidget.h"
#include "tests/app/color/ColorPickerTestSupport.h"
#include "app/sheets/EditLabelsTableModel.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLabel.h"
#include "core/model/MNRaysSmartGrid.h"
#include "tests/support/TestOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

using LabelSet = MNLabel::LabelSet;

// Drives the canvas settings through real clicks and keys and then reads the result from the
// objects container, the undo manager or a reopened file. barButton and click open a floating
// widget, openWidget fetches it from the application-wide list of open ones, and openSheet looks
// for the labels sheet inside one document's window. labelCanvas supplies a canvas with known
// labels and objects. Open widgets and sheets are shared state that outlives a test body, so
// TearDown closes them before the base class cleans up.
class CanvasSettingsWidgets : public DocumentCommands {
protected:
    // Some tests end with the labels sheet still open, and a failed assertion can leave one behind
    // too. Floating widgets go first, then visible sheets are confirmed, and the pump lets the
    // closing finish before the base class tears down its part.
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* dialog : top->findChildren<QDialog*>())
                if (auto* sheetWindow = dynamic_cast<HVBaseSheetWindow*>(dialog); sheetWindow && sheetWindow->isVisible())
                    if (auto* sheet = dynamic_cast<EditLabelsSheet*>(sheetWindow->baseSheet()))
                        sheet->confirm();
        pump();
        DocumentCommands::TearDown();
    }

    // A missing button records a failure without stopping the test and yields null. Passing that
    // null on to click is allowed, since click checks it.
    static ButtonBarItemView* barButton(MyDocument& document, const std::string& identifier)
    {
        for (auto* view : document.mainWindow()->canvasButtonBar()->findChildren<QWidget*>())
            if (auto* item = dynamic_cast<ButtonBarItemView*>(view); item && item->item() && item->item()->identifier() == identifier)
                return item;
        ADD_FAILURE() << "no button " << identifier;
        return nullptr;
    }
    // The point is in the widget's own coordinates, and a negative x stands for the centre. The
    // assertion on a null widget returns from this helper only; the calling test carries on, so
    // callers that dereference the widget check it themselves.
    static void click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.x() < 0 ? widget->rect().center() : at);
        pump();
    }
    template <class Widget>
    static std::shared_ptr<Widget> openWidget()
    {
        // The list covers all windows, so the result says nothing about which document the widget
        // belongs to. The returned shared pointer keeps a widget alive after it closes, which lets
        // tests ask isOpen() afterwards.
        for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
            if (auto typed = std::dynamic_pointer_cast<Widget>(widget))
                return typed;
        return nullptr;
    }
    static EditLabelsSheet* openSheet(MyDocument& document)
    {
        // Searches below this document's main window only, which is what lets the tests with two
        // documents tell whose window got the sheet. A sheet window that still exists but is
        // hidden does not count as open.
        for (auto* dialog : document.mainWindow()->findChildren<QDialog*>())
            if (auto* sheetWindow = dynamic_cast<HVBaseSheetWindow*>(dialog); sheetWindow && sheetWindow->isVisible())
                if (auto* sheet = dynamic_cast<EditLabelsSheet*>(sheetWindow->baseSheet()))
                    return sheet;
        return nullptr;
    }
    // A canvas with three labels, one object carrying the first, one carrying the second and one
    // without label.
    struct LabelledCanvas {
        // In the order Title, Front, Back. The position in this vector is also the label's row in
        // the labels widget and in the sheet.
        std::vector<std::shared_ptr<MNLabel>> labels;
        std::shared_ptr<MNBaseObject> first, second, unlabelled;
    };
    static LabelledCanvas labelCanvas(MyDocument& document)
    {
        LabelledCanvas result;
        auto container = document.activeObjectsContainer();
        // Labels the canvas already has are removed first, so that indexes 0 to 2 and the row
        // counts in the tests refer to the three added here.
        container->setAvailableLabels({});
        for (const auto& [title, color] : std::vector<std::pair<std::string, platform::Color>>{
                 {"Title", platform::Color::rgb(1, 0, 0)}, {"Front", platform::Color::rgb(0, 0.6, 0)}, {"Back", platform::Color::rgb(0, 0, 1)}}) {
            result.labels.push_back(MNLabel::create(title, color));
            container->addLabel(result.labels.back());
        }
        auto shape = [&](double x) {
            auto object = std::make_shared<MNRectObject>();
            object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
            object->setMaskTransform(platform::transformConcat(platform::transformMakeScale(80, 60),
                                                               platform::transformMakeTranslation(x, 40)));
            container->addObject(object);
            return object;
        };
        result.first = shape(20);
        result.second = shape(120);
        result.unlabelled = shape(220);
        // Assigned after both the labels and the objects are in the container. The third object
        // gets no label and is the one the "without label" row, row 3, governs.
        result.first->setAssignedLabel(result.labels[0]);
        result.second->setAssignedLabel(result.labels[1]);
        pump();
        return result;
    }
    // Clicks the check indicator of one row where the table's style draws it, not the middle of
    // the cell. The row is scrolled into view first because visualRect is relative to the
    // viewport, and the click goes to the viewport because that is the widget which receives an
    // item view's mouse events.
    static void clickCheckBox(QTableView& table, int row)
    {
        const QModelIndex index = table.model()->index(row, LabelsSelectionTableModel::CheckedColumn);
        table.scrollTo(index);
        QStyleOptionViewItem option;
        option.rect = table.visualRect(index);
        // The style works out a place for the indicator only for an item that says it has one;
        // without this flag the rectangle would not point at the box.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.state |= QStyle::State_Enabled;
        const QRect box = table.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &table);
        click(table.viewport(), box.center());
    }
    // A check box takes clicks on its box and text only: on the box.
    static void clickCheckBox(QCheckBox* box)
    {
        ASSERT_TRUE(box);
        click(box, QPoint(8, box->height() / 2));
    }
    static QPoint globalCentre(const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }
};

// --- Commands, placement and the second click

TEST_F(CanvasSettingsWidgets, EachBarButtonOpensItsWidgetAboveItAndASecondClickClosesIt)
{
    auto document = newDocument();
    struct Case {
        // The three widgets have different types, so each case wraps its own openWidget call and
        // hands back the common base class.
        const char* button;
        std::function<std::shared_ptr<BaseFloatingWidget>()> open;
    };
    const std::vector<Case> cases{
        {"SnappingSettings", [] { return openWidget<SnappingConfigurationWidget>(); }},
        {"GridSettings", [] { return openWidget<GridConfigurationWidget>(); }},
        {"LabelsSettings", [] { return openWidget<CanvasLabelsConfigurationWidget>(); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.button);
        ButtonBarItemView* button = barButton(*document, entry.button);
        ASSERT_TRUE(button);
        click(button);
        const auto widget = entry.open();
        ASSERT_TRUE(widget);
        // openWidget finds a widget of the wanted type even among several, so the count is checked
        // separately to show that nothing else opened with it.
        EXPECT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u);
        EXPECT_EQ(widget->attachedToView(), button);
        EXPECT_EQ(widget->preferredEdge(), BaseFloatingWidget::MaxYEdge);
        // Above the bar's button: the frame ends where the button begins.
        const QRect frame = widget->popover()->frameGeometry();
        // The 2 pixels allow for a small overlap of the popover's frame with the button's top
        // edge.
        EXPECT_LE(frame.bottom(), button->mapToGlobal(QPoint(0, 0)).y() + 2);
        // Half the frame's width as tolerance means that the button's centre lies within the
        // frame's horizontal extent. A frame 300 pixels wide may be off centre by up to 150, for
        // instance where the window's edge pushes it sideways.
        EXPECT_NEAR(frame.center().x(), globalCentre(button).x(), frame.width() / 2.0);
        click(button);
        EXPECT_FALSE(widget->isOpen());
        EXPECT_TRUE(BaseFloatingWidget::currentlyOpenWidgets().empty());
    }
}

// No widget is closed by hand here. Each click on another button has to close the one before it,
// and the shared pointers taken earlier are used to see that it did.
TEST_F(CanvasSettingsWidgets, OpeningOneWidgetClosesTheOther)
{
    auto document = newDocument();
    click(barButton(*document, "SnappingSettings"));
    const auto snapping = openWidget<SnappingConfigurationWidget>();
    ASSERT_TRUE(snapping);
    click(barButton(*document, "GridSettings"));
    EXPECT_FALSE(snapping->isOpen());
    const auto grid = openWidget<GridConfigurationWidget>();
    ASSERT_TRUE(grid);
    click(barButton(*document, "LabelsSettings"));
    EXPECT_FALSE(grid->isOpen());
    EXPECT_TRUE(openWidget<CanvasLabelsConfigurationWidget>());
    EXPECT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u);
}

TEST_F(CanvasSettingsWidgets, MenuItemsOpenTheWidgetsAtThePointerInTheWindow)
{
    auto document = newDocument();
    QWidget* content = document->mainWindow()->centralWidget();
    const QPoint pointer = content->mapToGlobal(QPoint(content->width() / 3, content->height() / 2));
    // The cursor has to be in place before the menu items are triggered, since the widgets are
    // expected to open where the pointer is.
    QCursor::setPos(pointer);
    for (const char* selector : {"grid:", "labels:", "snapping:"}) {
        SCOPED_TRACE(selector);
        QAction* item = ApplicationMenu::findItem(*document->mainWindow()->menuBar(), selector);
        ASSERT_TRUE(item);
        EXPECT_EQ(validate(*document, selector), std::optional<bool>(true));
        item->trigger();
        pump();
        // The widget from the previous round is not closed by the test, so a count of one from the
        // second round on also shows that the next command replaced it.
        ASSERT_EQ(BaseFloatingWidget::currentlyOpenWidgets().size(), 1u);
        const auto widget = BaseFloatingWidget::currentlyOpenWidgets().front();
        EXPECT_EQ(widget->attachedToView(), content);
        // The positioning rectangle is in the coordinates of the view the widget is attached to,
        // here the window's content, and has to be mapped before it can be compared with the
        // cursor. The 2 pixels are the sum of the horizontal and vertical differences.
        const QPoint pointed = content->mapToGlobal(widget->positioningRect().center());
        EXPECT_LE((pointed - QCursor::pos()).manhattanLength(), 2);
    }
    // The sheet command opens the labels sheet over this window.
    QAction* edit = ApplicationMenu::findItem(*document->mainWindow()->menuBar(), "editAvailableLabels:");
    ASSERT_TRUE(edit);
    edit->trigger();
    pump();
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectsContainer(), document->activeObjectsContainer());
    sheet->confirm();
    // Disabled while the document only shows.
    document->setViewingMode(true);
    // The comparison is with a filled optional, so a command for which validate gives no answer
    // fails here just like one that is enabled.
    for (const char* selector : {"grid:", "labels:", "snapping:", "editAvailableLabels:"})
        EXPECT_EQ(validate(*document, selector), std::optional<bool>(false)) << selector;
    document->setViewingMode(false);
}

// --- Labels widget

TEST_F(CanvasSettingsWidgets, TheLabelsWidgetChecklistDecidesWhichObjectsTheCanvasShows)
{
    auto document = newDocument();
    const auto setup = labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    // No set at all means that every object shows. That differs from an empty set, which shows
    // none, and the test relies on the difference below.
    ASSERT_FALSE(container->visibleLabelsOfObjects());
    click(barButton(*document, "LabelsSettings"));
    const auto widget = openWidget<CanvasLabelsConfigurationWidget>();
    ASSERT_TRUE(widget);
    // The rows are the three labels in canvas order followed by one for objects without a label,
    // which makes four.
    QTableView& table = *widget->labelsListView()->labelsTableView();
    // Opened on "everything visible": four rows, every one checked.
    ASSERT_EQ(table.model()->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(table.model()->index(row, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked) << row;

    // Unchecking the row without label hides only the unlabelled object.
    clickCheckBox(table, 3);
    ASSERT_TRUE(container->visibleLabelsOfObjects());
    // The set now holds the three labels and no null entry. Null is the entry that stands for
    // objects without a label, so its absence is what hides the third object.
    EXPECT_EQ(*container->visibleLabelsOfObjects(), LabelSet(setup.labels.begin(), setup.labels.end()));
    EXPECT_FALSE(setup.unlabelled->visible());
    EXPECT_TRUE(setup.first->visible());
    EXPECT_TRUE(setup.second->visible());
    // Checking it again checks all four: the canvas shows everything (none, not a full set).
    clickCheckBox(table, 3);
    EXPECT_EQ(container->visibleLabelsOfObjects(), std::nullopt);
    EXPECT_TRUE(setup.unlabelled->visible());
    // Hide All: the empty set, nothing visible.
    click(widget->contentView()->findChild<QPushButton*>("deactivateAll"));
    EXPECT_EQ(container->visibleLabelsOfObjects(), std::optional<LabelSet>(LabelSet{}));
    for (const auto& object : {setup.first, setup.second, setup.unlabelled})
        EXPECT_FALSE(object->visible());
    // Each change is a step of its own.
    send(*document, "undo:");
    // One undo leads from the empty set straight back to no set, so Hide All was recorded as a
    // single step and not as one for each row.
    EXPECT_EQ(container->visibleLabelsOfObjects(), std::nullopt);
    send(*document, "redo:");
    EXPECT_EQ(container->visibleLabelsOfObjects(), std::optional<LabelSet>(LabelSet{}));
}

TEST_F(CanvasSettingsWidgets, TheLabelsWidgetOpensOnTheCanvasChoiceAndTintsByLabel)
{
    auto document = newDocument();
    const auto setup = labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    // The second label plus the null entry for objects without a label, so rows 1 and 3 should
    // come up checked and rows 0 and 2 unchecked. Both settings are made before the widget opens,
    // because the test is about what it reads on opening.
    container->setVisibleLabelsOfObjects(LabelSet{setup.labels[1], nullptr});
    container->setTintSelectionAndHighlightColorsAccordingToAssignedLabels(false);
    click(barButton(*document, "LabelsSettings"));
    const auto widget = openWidget<CanvasLabelsConfigurationWidget>();
    ASSERT_TRUE(widget);
    QTableView& table = *widget->labelsListView()->labelsTableView();
    const std::vector<bool> expected{false, true, false, true};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(table.model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked, expected[std::size_t(row)]) << row;
    EXPECT_FALSE(widget->tintSelectionCheckbox()->isChecked());
    clickCheckBox(widget->tintSelectionCheckbox());
    EXPECT_TRUE(container->tintSelectionAndHighlightColorsAccordingToAssignedLabels());
    // Only the tint check box was clicked since the widget opened, so one undo must bring back
    // exactly the value set above.
    send(*document, "undo:");
    EXPECT_FALSE(container->tintSelectionAndHighlightColorsAccordingToAssignedLabels());
}

TEST_F(CanvasSettingsWidgets, TheLabelsWidgetsEditButtonOpensTheSheetOnItsWindow)
{
    // Two windows are open so that a sheet shown on the wrong one is noticed. The button is used
    // in the second window first, then a request is sent for the first window's canvas.
    auto first = newDocument();
    auto second = newDocument();
    click(barButton(*second, "LabelsSettings"));
    const auto widget = openWidget<CanvasLabelsConfigurationWidget>();
    ASSERT_TRUE(widget);
    click(widget->editLabelsButton());
    // The edit button closes its own floating widget when it opens the sheet.
    EXPECT_FALSE(widget->isOpen());
    EXPECT_EQ(openSheet(*first), nullptr);
    EditLabelsSheet* sheet = openSheet(*second);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectsContainer(), second->activeObjectsContainer());
    sheet->confirm();
    // The label editor's request reaches the window whose active canvas it names.
    MNLabel::boardcastEditLabelsNotification(first->activeObjectsContainer());
    pump();
    // The sheet confirmed above is gone, and the notification, which names the first document's
    // canvas, has not opened a new one here.
    EXPECT_EQ(openSheet(*second), nullptr);
    ASSERT_TRUE(openSheet(*first));
    EXPECT_EQ(openSheet(*first)->objectsContainer(), first->activeObjectsContainer());
}

TEST_F(CanvasSettingsWidgets, TheLabelEditorsEditItemOpensTheSheetOnItsOwnWindow)
{
    auto first = newDocument();
    auto second = newDocument();
    // The labelled canvas belongs to the document opened first, while the other one was opened
    // after it. The sheet has to follow the editor's own canvas and not the window opened last.
    const auto setup = labelCanvas(*first);
    first->documentCanvasView()->setSelectedObjects({setup.first});
    // Gives the inspector time to build its editors for the new selection; the search below looks
    // at widgets that exist by then.
    pump(0.2);
    // The inspector's label editor of the selected object.
    AssignedLabelValueEditor* editor = nullptr;
    // Looks through a property view's editors and goes down into groups, since the label editor
    // may sit inside one. It is a std::function because a lambda held in an auto variable could
    // not call itself by name.
    std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
        for (BaseValueEditor* each : view->valueEditors()) {
            if (auto* found = dynamic_cast<AssignedLabelValueEditor*>(each))
                editor = found;
            // A group may have no sub view, so that is checked before going down.
            if (auto* group = dynamic_cast<GroupValueEditor*>(each); group && group->subPropertyEditorView())
                walk(group->subPropertyEditorView());
        }
    };
    // Once an editor has been found, the remaining views are skipped, so the result comes from the
    // first view that contains one.
    for (QWidget* widget : first->mainWindow()->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<PropertyEditorView*>(widget); view && !editor)
            walk(view);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->popUpButton());
    // The edit item is the last entry: End chooses it as the keyboard does.
    QTest::keyClick(editor->popUpButton(), Qt::Key_End);
    pump();
    // The second window is checked as well: the request must open one sheet, on the window that
    // owns the edited object.
    EXPECT_EQ(openSheet(*second), nullptr);
    EditLabelsSheet* sheet = openSheet(*first);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectsContainer(), first->activeObjectsContainer());
    // Choosing the edit item assigns nothing.
    EXPECT_EQ(setup.first->assignedLabel(), setup.labels[0]);
}

// --- Labels sheet

TEST_F(CanvasSettingsWidgets, CancellingTheSheetAfterAddingTwoAndRenamingAThirdRestoresTheCanvasInOneStep)
{
    auto document = newDocument();
    const auto setup = labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    auto undoManager = container->undoManager();
    ASSERT_TRUE(undoManager);
    // The person's own edit before the sheet: it must survive the cancel.
    container->setShowRulers(!container->showRulers());
    pump();
    // Both values are taken after the rulers edit and before the sheet opens. They are what Cancel
    // has to lead back to: the edit itself kept, and not one undo step more or less.
    const bool rulers = container->showRulers();
    const std::size_t steps = undoManager->undoCount();

    send(*document, "editAvailableLabels:");
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    click(sheet->addButton());
    click(sheet->addButton());
    // Three labels plus two. The sheet changes the canvas as one goes along, not first on OK,
    // which is why Cancel has something to take back.
    EXPECT_EQ(container->availableLabels().size(), 5u);
    // Renames the third label by typing, as a person does.
    QTableView* table = sheet->labelsTableView();
    const QModelIndex title = table->model()->index(2, EditLabelsTableModel::TitleColumn);
    table->setCurrentIndex(title);
    // Opens the cell's in-place editor, which exists only while editing; indexWidget can return it
    // from here on.
    table->edit(title);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(title));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "Renamed");
    // Return commits the text to the model. The expectation that follows wants exactly "Renamed",
    // so the typed text has to replace the old title "Back" and not extend it.
    QTest::keyClick(editor, Qt::Key_Return);
    pump();
    EXPECT_EQ(setup.labels[2]->title(), "Renamed");

    click(sheet->cancelButton());
    EXPECT_EQ(openSheet(*document), nullptr);
    // The lists hold shared pointers, so equality means the very same label objects in the same
    // order. Restoring copies with equal titles and colours would not pass.
    EXPECT_EQ(container->availableLabels(), setup.labels);
    EXPECT_EQ(setup.labels[2]->title(), "Back");
    EXPECT_EQ(container->showRulers(), rulers);
    // The count is back where it was, so neither the sheet's changes nor their reversal are left
    // as a step, and the next undo still reaches the rulers edit.
    EXPECT_EQ(undoManager->undoCount(), steps);
}

TEST_F(CanvasSettingsWidgets, ALabelsColourWellOpensThePickerAndItsColourIsKeptUndoneAndSaved)
{
    auto document = newDocument();
    const auto setup = labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    auto undoManager = container->undoManager();
    send(*document, "editAvailableLabels:");
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    // Row 1 is the label "Front", whose green component starts at 0.6. That is the value the undo
    // below has to bring back.
    auto* well = dynamic_cast<ColorPickerControlView*>(sheet->colorWellForRow(1));
    ASSERT_TRUE(well) << "the second label's colour well";
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    pump(0.05);
    ColorPickerWidget* picker = well->colorPickerWidget().get();
    ASSERT_TRUE(picker && picker->isOpen() && picker->colorPickerView()) << "the full picker";
    EXPECT_FALSE(picker->colorPickerView()->autogeneratedColorsCollectionView()) << "no canvas colours for a label";
    // The colour ff8800 has a green component of 0x88, which is 136, so the label should hold 136
    // / 255, about 0.533, against 0.6 before.
    colorpickertest::typeColourIntoPicker(picker, QColor(0xff, 0x88, 0x00));
    picker->close();
    pump(0.05);
    const auto orange = setup.labels[1]->platformColor();
    ASSERT_TRUE(orange);
    EXPECT_NEAR(orange->red(), 1, 1e-3);
    EXPECT_NEAR(orange->green(), 0x88 / 255.0, 1e-3);
    click(sheet->okButton());
    pump();
    // One step for the sheet; undone and redone; kept in the file.
    ASSERT_TRUE(undoManager->canUndo());
    // A single undo after OK restores the old colour, although the colour was chosen in a picker
    // opened from the sheet.
    undoManager->undo();
    EXPECT_NEAR(setup.labels[1]->platformColor()->green(), 0.6, 1e-3);
    undoManager->redo();
    EXPECT_NEAR(setup.labels[1]->platformColor()->green(), 0x88 / 255.0, 1e-3);
    // Archived after the redo, so the bytes carry the new colour. Reading them back into a
    // separate document shows that it was stored and not just held in memory.
    const auto bytes = MNDocument::archiveDocument(document->document());
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto labels = reopened->objectsContainers().front()->availableLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_NEAR(labels[1]->platformColor()->green(), 0x88 / 255.0, 1e-3);
}

TEST_F(CanvasSettingsWidgets, CancellingASheetThatChangedNothingKeepsThePreviousEdit)
{
    auto document = newDocument();
    auto container = document->activeObjectsContainer();
    auto undoManager = container->undoManager();
    container->setShowRulers(!container->showRulers());
    pump();
    const bool rulers = container->showRulers();
    const std::size_t steps = undoManager->undoCount();
    send(*document, "editAvailableLabels:");
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    click(sheet->cancelButton());
    // Had Cancel undone a step without checking that the sheet made one, it would have taken back
    // the rulers edit, and this value would have flipped.
    EXPECT_EQ(container->showRulers(), rulers);
    EXPECT_EQ(undoManager->undoCount(), steps);
    EXPECT_TRUE(undoManager->canUndo());
}

TEST_F(CanvasSettingsWidgets, RemovingALabelInTheSheetTakesItOffItsObjectsAndCancelRestoresBoth)
{
    auto document = newDocument();
    const auto setup = labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    send(*document, "editAvailableLabels:");
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    // A click in the first row makes that label the current choice, which the remove button then
    // acts on.
    click(sheet->labelsTableView()->viewport(),
          sheet->labelsTableView()->visualRect(sheet->labelsTableView()->model()->index(0, EditLabelsTableModel::ObjectsCountColumn)).center());
    click(sheet->removeButton());
    EXPECT_EQ(container->availableLabels().size(), 2u);
    // Removing a label touches two places: the canvas loses it from its list, and the object that
    // carried it has no label any more. Cancel has to restore both.
    EXPECT_EQ(setup.first->assignedLabel(), nullptr);
    click(sheet->cancelButton());
    EXPECT_EQ(container->availableLabels(), setup.labels);
    EXPECT_EQ(setup.first->assignedLabel(), setup.labels[0]);
}

TEST_F(CanvasSettingsWidgets, OKLeavesOneNamedUndoStepThatUndoesAndRedoes)
{
    auto document = newDocument();
    const auto setup = labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    auto undoManager = container->undoManager();
    const std::size_t steps = undoManager->undoCount();
    send(*document, "editAvailableLabels:");
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    click(sheet->addButton());
    // The second change is made on the label directly while the sheet is open. Together with the
    // added label it must still end up in one step.
    setup.labels[1]->setPlatformColor(platform::Color::rgb(1, 1, 0));
    click(sheet->okButton());
    EXPECT_EQ(container->availableLabels().size(), 4u);
    // Two changes, one step: OK gathers what happened while the sheet was open into a single
    // entry, named for the undo menu.
    EXPECT_EQ(undoManager->undoCount(), steps + 1);
    EXPECT_EQ(undoManager->undoActionName(), "Edit Labels");
    send(*document, "undo:");
    EXPECT_EQ(container->availableLabels(), setup.labels);
    // Undo must take back the added label and the colour together; redo must then bring both back,
    // which gives four labels and yellow.
    EXPECT_EQ(setup.labels[1]->platformColor(), std::optional<platform::Color>(platform::Color::rgb(0, 0.6, 0)));
    send(*document, "redo:");
    EXPECT_EQ(container->availableLabels().size(), 4u);
    EXPECT_EQ(setup.labels[1]->platformColor(), std::optional<platform::Color>(platform::Color::rgb(1, 1, 0)));
}

// --- Grid widget

TEST_F(CanvasSettingsWidgets, ACanvasWithoutGridSelectsNoGridAndShowsThePlaceholder)
{
    auto document = newDocument();
    auto container = document->activeObjectsContainer();
    // Makes the starting point certain, whatever grid a new document comes with.
    container->setGrid(nullptr);
    click(barButton(*document, "GridSettings"));
    const auto widget = openWidget<GridConfigurationWidget>();
    ASSERT_TRUE(widget);
    const auto& selected = widget->imageBrowserView()->selectedItems();
    // "No grid" is an item of its own in the chooser, so a canvas without a grid still has exactly
    // one item selected.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.front()->identifier(), std::optional<std::string>(GridConfigurationWidget::kNoGridIdentifier));
    EXPECT_FALSE(widget->propertyEditorScrollView()->isVisible());
    EXPECT_TRUE(widget->noPropertiesPlaceholderTextField()->isVisible());
    // No grid and every grid kind, in the chooser's order.
    const auto classes = MNBaseSmartGrid::availableSmartGridClasses();
    // Item 0 is "no grid", so grid class i is found at item i + 1.
    ASSERT_EQ(widget->imageBrowserView()->items().size(), classes.size() + 1);
    for (std::size_t i = 0; i < classes.size(); ++i)
        EXPECT_EQ(widget->imageBrowserView()->items()[i + 1]->identifier(),
                  std::optional<std::string>(GridConfigurationWidget::identifierForGridClass(classes[i]->name())));
}

TEST_F(CanvasSettingsWidgets, SwitchingBackToAGridKindRestoresItsSettings)
{
    auto document = newDocument();
    auto container = document->activeObjectsContainer();
    container->setGrid(nullptr);
    click(barButton(*document, "GridSettings"));
    auto widget = openWidget<GridConfigurationWidget>();
    ASSERT_TRUE(widget);
    const std::string rays = GridConfigurationWidget::identifierForGridClass("MNRaysSmartGrid");
    const std::string boxes = GridConfigurationWidget::identifierForGridClass("MNBoxesSmartGrid");
    click(widget->cellWithIdentifier(rays));
    // Choosing a kind sets the grid on the canvas at once. The pointer is kept to check later that
    // the same object comes back.
    auto raysGrid = std::dynamic_pointer_cast<MNRaysSmartGrid>(container->grid());
    ASSERT_TRUE(raysGrid);
    // From no grid the new grid floats above the objects.
    EXPECT_TRUE(raysGrid->floatsAboveObjects());
    EXPECT_TRUE(widget->propertyEditorScrollView()->isVisible());
    EXPECT_FALSE(widget->noPropertiesPlaceholderTextField()->isVisible());
    // The editors on the right work on the canvas's own grid object, not on a copy of it.
    EXPECT_EQ(widget->propertyEditorView()->valuesTarget(), raysGrid);
    EXPECT_GT(widget->propertyEditorView()->height(), 0);
    // This setting and the next are made without a pump between them, and the undo sequence at the
    // end takes both back in one step.
    raysGrid->setRaysCount(7);
    // Below the objects: the next kind keeps it.
    raysGrid->setFloatsAboveObjects(false);
    pump();
    click(widget->cellWithIdentifier(boxes));
    ASSERT_TRUE(container->grid());
    EXPECT_EQ(container->grid()->objectClass().name(), "MNBoxesSmartGrid");
    // Where the grid sits in relation to the objects carries over to the newly chosen kind,
    // although the other settings belong to each kind's own grid.
    EXPECT_FALSE(container->grid()->floatsAboveObjects());
    click(widget->cellWithIdentifier(rays));
    // The same object as before and not a new grid with equal values, so its 7 rays are still
    // there.
    EXPECT_EQ(container->grid(), raysGrid);
    EXPECT_EQ(raysGrid->raysCount(), 7);
    click(widget->cellWithIdentifier(GridConfigurationWidget::kNoGridIdentifier));
    EXPECT_EQ(container->grid(), nullptr);
    EXPECT_FALSE(widget->propertyEditorScrollView()->isVisible());
    // Each choice and setting undoes.
    send(*document, "undo:");
    // The steps run, oldest first: rays chosen, its settings changed, boxes chosen, rays chosen
    // again, no grid. Undoing from the end gives rays, boxes, rays with 7, rays floating above
    // with 12, and then no grid.
    EXPECT_EQ(container->grid(), raysGrid);
    send(*document, "undo:");
    EXPECT_EQ(container->grid()->objectClass().name(), "MNBoxesSmartGrid");
    send(*document, "undo:");
    EXPECT_EQ(container->grid(), raysGrid);
    EXPECT_EQ(raysGrid->raysCount(), 7);
    send(*document, "undo:");
    EXPECT_TRUE(raysGrid->floatsAboveObjects());
    // 12 is the number of rays the grid had before the test set 7.
    EXPECT_EQ(raysGrid->raysCount(), 12);
    send(*document, "undo:");
    EXPECT_EQ(container->grid(), nullptr);
    send(*document, "redo:");
    send(*document, "redo:");
    // Two redos repeat the choice of rays and then its settings, so the same object is back with 7
    // rays.
    EXPECT_EQ(container->grid(), raysGrid);
    EXPECT_EQ(raysGrid->raysCount(), 7);
}

TEST_F(CanvasSettingsWidgets, TwoCanvasesKeepSeparateGridsAndClosingTheDocumentForgetsThem)
{
    auto document = newDocument();
    auto firstCanvas = document->activeObjectsContainer();
    auto secondCanvas = document->document()->addNewObjectsContainer();
    // The count is kept for the whole process and may include grids of other canvases, so the test
    // compares with this starting value instead of zero.
    const std::size_t before = PreviouslyUsedSmartGrids::count();
    auto firstGrid = PreviouslyUsedSmartGrids::gridOfClassForObjectsContainer("MNRaysSmartGrid", firstCanvas);
    auto secondGrid = PreviouslyUsedSmartGrids::gridOfClassForObjectsContainer("MNRaysSmartGrid", secondCanvas);
    ASSERT_TRUE(firstGrid && secondGrid);
    // Same kind of grid, two canvases: each gets its own object, so changing one canvas's grid
    // cannot alter the other's. Asking again for the first canvas returns the object it already
    // has.
    EXPECT_NE(firstGrid, secondGrid);
    EXPECT_EQ(PreviouslyUsedSmartGrids::gridOfClassForObjectsContainer("MNRaysSmartGrid", firstCanvas), firstGrid);
    // A different canvas that carries the same identifier never gets the old one's grid.
    auto impostor = MNObjectsContainer::create();
    // Gives a different container the first canvas's identifier. The lookup must go by the
    // container itself, since the identifier alone would match.
    impostor->setUniqueIdentifier(firstCanvas->uniqueIdentifier());
    EXPECT_EQ(PreviouslyUsedSmartGrids::keptGridOfClassForObjectsContainer("MNRaysSmartGrid", impostor), nullptr);
    // Two grids were added. Neither the repeated request for the first canvas nor the lookup for
    // the other container added a third.
    EXPECT_EQ(PreviouslyUsedSmartGrids::count(), before + 2);
    // A weak pointer watches the canvas without keeping it alive. The test's own strong pointers
    // to both canvases and the document have to be dropped first, or the canvas could not go away.
    std::weak_ptr<MNObjectsContainer> weakCanvas = firstCanvas;
    firstCanvas.reset();
    secondCanvas.reset();
    document->close();
    document.reset();
    pump();
    // The test still holds both grids here, yet they are no longer counted, and the first canvas
    // is gone, so a grid does not keep its canvas alive.
    EXPECT_EQ(PreviouslyUsedSmartGrids::count(), before);
    EXPECT_TRUE(weakCanvas.expired());
}

TEST_F(CanvasSettingsWidgets, AGridKindWithoutThumbnailCanStillBeChosen)
{
    // An empty size and an unknown class name both give a null image instead of an error. The
    // chooser has to cope with such an image, which is what the second half tests.
    EXPECT_TRUE(GridConfigurationWidget::thumbnailForGridClass("MNRaysSmartGrid", platform::Size(0, 0), 2).isNull());
    EXPECT_TRUE(GridConfigurationWidget::thumbnailForGridClass("NoSuchGrid", platform::Size(105, 105), 2).isNull());
    const platform::Image picture = GridConfigurationWidget::thumbnailForGridClass("MNRaysSmartGrid", platform::Size(105, 105), 2);
    ASSERT_FALSE(picture.isNull());
    // The size is in points and the last argument is the scale: 105 points at 2 pixels per point
    // give 210 pixels.
    EXPECT_EQ(int(picture.width()), 210);

    auto document = newDocument();
    auto container = document->activeObjectsContainer();
    click(barButton(*document, "GridSettings"));
    auto widget = openWidget<GridConfigurationWidget>();
    ASSERT_TRUE(widget);
    const std::string grid = GridConfigurationWidget::identifierForGridClass("MNGridSmartGrid");
    auto item = std::dynamic_pointer_cast<ImageBrowserItem>(widget->imageBrowserView()->itemWithIdentifier(grid));
    ASSERT_TRUE(item);
    // Takes the picture away from an item that is already in the open chooser; the cell must still
    // be there to click and must still set its grid.
    item->setImageRef(platform::Image());
    click(widget->cellWithIdentifier(grid));
    ASSERT_TRUE(container->grid());
    EXPECT_EQ(container->grid()->objectClass().name(), "MNGridSmartGrid");
}

// --- Snapping widget

TEST_F(CanvasSettingsWidgets, EverySnappingSwitchChangesItsCanvasSettingAndUndoes)
{
    auto document = newDocument();
    auto container = document->activeObjectsContainer();
    click(barButton(*document, "SnappingSettings"));
    const auto widget = openWidget<SnappingConfigurationWidget>();
    ASSERT_TRUE(widget);
    ASSERT_EQ(SnappingConfigurationWidget::switchKeys().size(), 7u);
    // The keys name properties of the container, so one loop can compare each check box with its
    // setting through valueForKey.
    for (const std::string& key : SnappingConfigurationWidget::switchKeys()) {
        SCOPED_TRACE(key);
        QCheckBox* box = widget->checkBoxForKey(key);
        ASSERT_TRUE(box);
        // Sub-switches are reachable only while their switch is on.
        container->setSnappingEnabled(true);
        container->setRotationSnappingEnabled(true);
        // The two switches were set on the container directly, so the controls are refreshed by
        // hand before the click. A check box that is disabled would ignore it.
        widget->updateControls();
        // Read after the switches are turned on, because that may change the very value being
        // tested.
        const bool before = container->valueForKey(key).boolValue();
        EXPECT_EQ(box->isChecked(), before);
        clickCheckBox(box);
        EXPECT_EQ(container->valueForKey(key).boolValue(), !before);
        send(*document, "undo:");
        EXPECT_EQ(container->valueForKey(key).boolValue(), before);
        // The open widget has to follow an undo that happens outside it, not just its own clicks.
        EXPECT_EQ(box->isChecked(), before);
        send(*document, "redo:");
        EXPECT_EQ(container->valueForKey(key).boolValue(), !before);
        // Leaves the setting as it was before the click, so that the next key starts from an
        // unchanged canvas.
        send(*document, "undo:");
    }
}

TEST_F(CanvasSettingsWidgets, SnappingSlidersAndGroupModeChangeTheCanvasAndUndo)
{
    auto document = newDocument();
    auto container = document->activeObjectsContainer();
    container->setSnappingEnabled(true);
    click(barButton(*document, "SnappingSettings"));
    const auto widget = openWidget<SnappingConfigurationWidget>();
    ASSERT_TRUE(widget);
    // The original values are kept for the undos at the end, which have to return to them one at a
    // time.
    const float threshold = container->snappingThreshold();
    const float aggressiveness = container->snappingAggressiveness();
    const int mode = container->snappingGroupMode();

    // End moves a slider to its maximum and Home to its minimum, so the expected 20 and 0 are the
    // ends of the two ranges.
    QTest::keyClick(widget->thresholdSlider(), Qt::Key_End);
    pump();
    EXPECT_FLOAT_EQ(container->snappingThreshold(), 20.0f);
    QTest::keyClick(widget->aggressivenessSlider(), Qt::Key_Home);
    pump();
    EXPECT_FLOAT_EQ(container->snappingAggressiveness(), 0.0f);
    // Picks a mode that differs from the current one whatever that is: 0 becomes 1, 1 becomes 2
    // and 2 goes back to 0. The pop-up's index is the mode's number.
    widget->groupModePopUp()->setCurrentIndex((mode + 1) % 3);
    pump();
    EXPECT_EQ(container->snappingGroupMode(), (mode + 1) % 3);

    // The steps come back in reverse order: group mode, then aggressiveness, then threshold. Each
    // undo must restore one setting, so three separate steps are needed.
    send(*document, "undo:");
    EXPECT_EQ(container->snappingGroupMode(), mode);
    send(*document, "undo:");
    EXPECT_FLOAT_EQ(container->snappingAggressiveness(), aggressiveness);
    send(*document, "undo:");
    EXPECT_FLOAT_EQ(container->snappingThreshold(), threshold);
    // The slider holds whole numbers, so a threshold in points is multiplied by the steps per
    // point and rounded. At the top of the range that is 20 times the constant.
    EXPECT_EQ(widget->thresholdSlider()->value(),
              int(std::lround(threshold * SnappingConfigurationWidget::kThresholdStepsPerPoint)));
}

// --- Saving

TEST_F(CanvasSettingsWidgets, ADocumentEditedThroughTheSheetAndWidgetsSavesAndReopensEqual)
{
    auto document = newDocument();
    const auto setup = labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    // Labels through the sheet.
    send(*document, "editAvailableLabels:");
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    click(sheet->addButton());
    click(sheet->okButton());
    // Visible labels and tint through the labels widget.
    click(barButton(*document, "LabelsSettings"));
    auto labels = openWidget<CanvasLabelsConfigurationWidget>();
    ASSERT_TRUE(labels);
    // Row 1 is the second label. With the label added in the sheet there are four labels and a row
    // for none; unchecking one leaves a real set to save instead of the "everything" state.
    clickCheckBox(*labels->labelsListView()->labelsTableView(), 1);
    clickCheckBox(labels->tintSelectionCheckbox());
    // The click has toggled the tint, so the value is read from the canvas afterwards instead of
    // being assumed.
    const bool tint = container->tintSelectionAndHighlightColorsAccordingToAssignedLabels();
    // A rays grid with changed settings through the grid widget.
    click(barButton(*document, "GridSettings"));
    auto grid = openWidget<GridConfigurationWidget>();
    ASSERT_TRUE(grid);
    click(grid->cellWithIdentifier(GridConfigurationWidget::identifierForGridClass("MNRaysSmartGrid")));
    auto rays = std::dynamic_pointer_cast<MNRaysSmartGrid>(container->grid());
    ASSERT_TRUE(rays);
    rays->setRaysCount(5);
    // Snapping through its widget.
    click(barButton(*document, "SnappingSettings"));
    auto snapping = openWidget<SnappingConfigurationWidget>();
    ASSERT_TRUE(snapping);
    clickCheckBox(snapping->checkBoxForKey("snapToGrid"));
    QTest::keyClick(snapping->thresholdSlider(), Qt::Key_End);
    pump();
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    EXPECT_TRUE(document->isDocumentEdited());

    // Titles and colours are copied as values, because the comparison takes place after this
    // document has been closed.
    std::vector<std::pair<std::string, std::optional<platform::Color>>> expectedLabels;
    for (const auto& label : container->availableLabels())
        expectedLabels.emplace_back(label->title(), label->platformColor());
    // The reopened document has label objects of its own, so pointers could never match. The sets
    // are compared by the labels' identifiers, which have to survive saving.
    const auto expectedVisible = MNObjectsContainer::uniqueIdentifiersForLabels(container->visibleLabelsOfObjects());
    ASSERT_TRUE(expectedVisible);
    const bool snapToGrid = container->snapToGrid();
    const float threshold = container->snappingThreshold();

    const auto path = pathInFolder("Settings.mondrel");
    ASSERT_TRUE(document->saveToURL(path).ok());
    // Closed before it is opened again, so that the controller reads the file instead of handing
    // back a document that is still open.
    document->close();
    pump();
    std::shared_ptr<MyDocument> reopened;
    // The document arrives through the callback, which writes to the local variable. The pump
    // gives it time to run, and the assertion catches an open that failed or never reported back.
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { reopened = opened; });
    pump(0.1);
    ASSERT_TRUE(reopened);
    auto again = reopened->document()->objectsContainers().front();
    ASSERT_EQ(again->availableLabels().size(), expectedLabels.size());
    for (std::size_t i = 0; i < expectedLabels.size(); ++i) {
        const auto& label = again->availableLabels()[i];
        EXPECT_EQ(label->title(), expectedLabels[i].first);
        ASSERT_TRUE(label->platformColor() && expectedLabels[i].second);
        // Documents keep colour components in single precision.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(label->platformColor()->components[c], expectedLabels[i].second->components[c], 1e-6) << i;
    }
    EXPECT_EQ(MNObjectsContainer::uniqueIdentifiersForLabels(again->visibleLabelsOfObjects()), expectedVisible);
    EXPECT_EQ(again->tintSelectionAndHighlightColorsAccordingToAssignedLabels(), tint);
    auto raysAgain = std::dynamic_pointer_cast<MNRaysSmartGrid>(again->grid());
    ASSERT_TRUE(raysAgain);
    // 5 was set through the grid object after the widget had created it, so this shows that the
    // grid's own settings are saved, not just its kind.
    EXPECT_EQ(raysAgain->raysCount(), 5);
    EXPECT_TRUE(raysAgain->floatsAboveObjects());
    EXPECT_EQ(again->snapToGrid(), snapToGrid);
    EXPECT_FLOAT_EQ(again->snappingThreshold(), threshold);
}

} // namespace

namespace {

using sheettest::windowWithFloatingWindows;

TEST_F(CanvasSettingsWidgets, TheWidgetsAndTheSheetLookRightOverTheWindow)
{
    auto document = newDocument();
    labelCanvas(*document);
    auto container = document->activeObjectsContainer();
    MainWindow& window = *document->mainWindow();
    window.show();
    pump(0.2);

    // The grid widget with every kind, rays chosen: its editors on the right, its rays on the canvas.
    click(barButton(*document, "GridSettings"));
    auto grid = openWidget<GridConfigurationWidget>();
    ASSERT_TRUE(grid);
    click(grid->cellWithIdentifier(GridConfigurationWidget::identifierForGridClass("MNRaysSmartGrid")));
    // The chooser's thumbnails may arrive after the widget has opened. The loop waits until no
    // item lacks an image, for at most 200 rounds of 0.02 seconds, about 4 seconds.
    for (int i = 0; i < 200 && std::any_of(grid->imageBrowserView()->items().begin(), grid->imageBrowserView()->items().end(),
                                             [](const auto& item) {
                                                 return std::static_pointer_cast<ImageBrowserItem>(item)->imageRef().isNull();
                                             });
         ++i)
        pump(0.02);
    // Repeats the check for each item, so that a failure after the wait names the grid kind whose
    // thumbnail is missing.
    for (const auto& item : grid->imageBrowserView()->items())
        EXPECT_FALSE(std::static_pointer_cast<ImageBrowserItem>(item)->imageRef().isNull()) << *item->identifier();
    pump(0.3);
    // The popover is passed along with the window so that the picture shows both, with the widget
    // lying over the canvas.
    const QImage gridPicture = windowWithFloatingWindows(window, {grid->popover()});
    EXPECT_TRUE(gridPicture.save(mondrel::test::picturePath("mondrel-grid-widget-over-window.png").c_str()));
    // Closed before the next part, so that the next picture does not show this widget as well.
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    pump();

    // The labels widget with the row of the second label unchecked.
    click(barButton(*document, "LabelsSettings"));
    auto labels = openWidget<CanvasLabelsConfigurationWidget>();
    ASSERT_TRUE(labels);
    // Unchecking the second label also hides the object that carries it, so the canvas behind the
    // widget changes too. The filter is cleared again before the sheet is opened.
    clickCheckBox(*labels->labelsListView()->labelsTableView(), 1);
    pump(0.3);
    const QImage labelsPicture = windowWithFloatingWindows(window, {labels->popover()});
    EXPECT_TRUE(labelsPicture.save(mondrel::test::picturePath("mondrel-labels-widget-one-row-unchecked.png").c_str()));
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    pump();

    // The labels sheet with the three labels.
    container->setVisibleLabelsOfObjects(std::nullopt);
    send(*document, "editAvailableLabels:");
    EditLabelsSheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    pump(0.3);
    // The sheet lists the labels themselves, three rows. It has no row for objects without a
    // label, unlike the labels widget, which shows four for the same canvas.
    EXPECT_EQ(sheet->labelsTableView()->model()->rowCount(), 3);
    const QImage sheetPicture = windowWithFloatingWindows(window, {sheet->sheet()});
    EXPECT_TRUE(sheetPicture.save(mondrel::test::picturePath("mondrel-labels-sheet-over-window.png").c_str()));
    sheet->confirm();
}

} // namespace
