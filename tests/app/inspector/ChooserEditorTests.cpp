// The editors that refer to other things of a document (labels, objects, canvases), the
// floating canvas chooser and the object preview: what they list, what a choice writes, how
// they follow the document, and their thumbnails.

#include "app/inspector/AssignedLabelValueEditor.h"
#include "app/panels/InspectorContentView.h"
#include "app/inspector/ObjectPreviewView.h"
#include "app/inspector/ObjectRelationValueEditor.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "app/inspector/SelectObjectValueEditor.h"
#include "app/inspector/SelectObjectWidget.h"
#include "app/inspector/SelectObjectsContainerPopUpValueEditor.h"
#include "app/inspector/SelectObjectsContainerValueEditor.h"
#include "app/inspector/SelectObjectsContainerWidget.h"
#include "app/inspector/MenuItemRepresentedObject.h"
#include "app/panels/ContainerView.h"
#include "app/panels/LayersContentView.h"
#include "app/panels/LayersContentViewBaseRowView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <chrono>
#include <thread>

using platform::Value;

namespace inspectortest {
namespace {

// Lets the main queue deliver what workers sent until the condition holds (at most 20 s).
template <class Condition>
bool pumpUntil(Condition condition)
{
    // The steady clock keeps the deadline right even if the system time is changed while a test
    // waits. The condition is called again in each turn of the loop, so it must be cheap and free
    // of side effects.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < end) {
        // Results reach the main thread by two routes, the platform's run loop and Qt's event
        // queue, so a turn serves both. The short sleep then leaves processor time to the worker
        // threads instead of spinning.
        platform::RunLoop::main().runOnePass();
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The condition is asked once more here, so something that came true in the last turn before
    // the deadline still counts. After a timeout the result is false, and the callers that ignore
    // it rely on later checks.
    return condition();
}

// The common ground of these cases: a document with one 200 x 100 canvas and a rectangle placed at
// its middle. The edited object, the window, the delegate and the undo manager come from the base
// fixture. Cases that need more canvases add them, so the canvas made here stays at index 0 of the
// document's list.
class ChooserEditors : public PropertyEditorTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the undo manager handed to the document below
        // belongs to it.
        PropertyEditorTest::SetUp();
        InspectorContentView::registerClass();
        MNRectObject::classInfo();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->setUndoManager(undo);
        canvas = document->primaryObjectsContainer();
        canvas->setSize(platform::Size(200, 100));
        canvas->setAvailableLabels({}); // a new document brings standard labels; these cases start without
        rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setPosition(platform::Point(100, 50));
        canvas->addObject(rect);
        // Ends the pass here so that what a case changes next forms an undo step of its own, apart
        // from the setup.
        endPass();
    }
    void TearDown() override
    {
        // Things are taken down from the outside in: floating widgets, then the inspector view,
        // then the document they refer to. The list of open widgets is shared by the whole
        // process, and some cases expect exactly one entry in it, so a widget left open here would
        // disturb the next case.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        // Cases that show a chooser or a preview directly make no inspector view, so there may be
        // nothing to tear down.
        if (view)
            view->teardown();
        PropertyEditorTest::TearDown();
        document->teardown();
    }
    std::shared_ptr<MNObjectsContainer> addCanvas(std::optional<std::string> title = std::nullopt)
    {
        auto added = MNObjectsContainer::create();
        // The size is set before the canvas is added because the document then looks for a free
        // space that fits it.
        added->setSize(platform::Size(100, 100));
        document->addObjectsContainerAndFindFreeSpaceForObjectContainer(added, true);
        if (title)
            added->setTitle(title);
        return added;
    }
    AssignedLabelValueEditor* showLabelEditor()
    {
        // The row description comes from the label class itself and is tied to the canvas whose
        // labels are offered. The rectangle is passed as the edited object in place of the
        // fixture's usual one, so a choice lands on the rectangle's label.
        makeView(list({MNLabel::assignLabelPropertyEditDictionaryForObjectsContainer(canvas)}), rect);
        return editorOfType<AssignedLabelValueEditor>();
    }
    static QStringList itemTitles(QComboBox* popUp)
    {
        // QComboBox marks a separator through the accessible description of its item, and that is
        // what is tested here. Separators count as items, so they take up an index: in "No Label,
        // ---, Red" the label Red has index 2. The indexes used in the cases below include them.
        QStringList titles;
        for (int i = 0; i < popUp->count(); ++i)
            titles << (popUp->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator" ? QString("---")
                                                                                                  : popUp->itemText(i));
        return titles;
    }

    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<MNRectObject> rect;
};

// --- Labels -----------------------------------------------------------------------------------

TEST_F(ChooserEditors, ACanvasWithoutLabelsOffersNoLabelAndTheEditItem)
{
    auto* editor = showLabelEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(itemTitles(editor->popUpButton()), QStringList({"No Label", "---", "Edit Labels…"}));
    EXPECT_EQ(editor->popUpButton()->currentIndex(), 0) << "no label: the no-label item";
    EXPECT_FALSE(editor->popUpButton()->itemIcon(0).isNull()) << "the no-label swatch";
}

TEST_F(ChooserEditors, TheLabelMenuFollowsTheCanvasWhileShown)
{
    auto* editor = showLabelEditor();
    ASSERT_TRUE(editor);
    // The count is compared with its value before the change, not with a fixed number, so it does
    // not matter how often the menu was built while the editor was being set up.
    const int rebuilds = editor->menuRebuildCount();
    auto red = MNLabel::create("Red", platform::Color::rgb(1, 0, 0, 1));
    canvas->addLabel(red);
    EXPECT_GT(editor->menuRebuildCount(), rebuilds);
    EXPECT_EQ(itemTitles(editor->popUpButton()), QStringList({"No Label", "---", "Red", "---", "Edit Labels…"}));

    red->setTitle("Crimson");
    EXPECT_EQ(editor->popUpButton()->itemText(2), "Crimson") << "a renamed label retitles its item";

    // A label without title gives an item without title; a 10,000-character title is kept whole
    // for the pop-up, which elides it when it draws.
    auto untitled = MNLabel::create("", platform::Color::rgb(0, 0, 1, 1));
    // The second label goes in after the first, so the pop-up now reads: no label 0, separator 1,
    // Crimson 2, untitled 3, followed by another separator and the edit item.
    canvas->addLabel(untitled);
    EXPECT_EQ(editor->popUpButton()->itemText(3), "");
    // The menu belongs to the caller, hence the unique pointer. It has four actions: no label, a
    // separator and the two labels. The pop-up's closing separator and edit item are not part of
    // it, but the label indexes are the same in both.
    std::unique_ptr<QMenu> menu(AssignedLabelValueEditor::labelsMenuInObjectsContainer(canvas));
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[3]->text(), "");
    EXPECT_EQ(MenuItemRepresentedObject::get(*menu->actions()[3]).asObject(), untitled);
    EXPECT_TRUE(MenuItemRepresentedObject::get(*menu->actions()[0]).isNull()) << "the no-label item stands for nothing";
}

TEST_F(ChooserEditors, ChoosingALabelWritesItAndUndoes)
{
    auto red = MNLabel::create("Red", platform::Color::rgb(1, 0, 0, 1));
    canvas->addLabel(red);
    // Adding the label and choosing it must be two undo steps. If they shared one, the undo below
    // would take the label off the canvas as well, and the pop-up would have no item 2 to return
    // to on redo.
    endPass();
    auto* editor = showLabelEditor();
    ASSERT_TRUE(editor);
    chooseFromPopUp(editor->popUpButton(), 2);
    EXPECT_EQ(rect->assignedLabel(), red);
    // Closes the step that holds the choice, so that the undo has a finished step to take back.
    endPass();
    undo->undo();
    EXPECT_EQ(rect->assignedLabel(), nullptr);
    EXPECT_EQ(editor->popUpButton()->currentIndex(), 0) << "the pop-up follows the undo";
    undo->redo();
    EXPECT_EQ(rect->assignedLabel(), red);
    EXPECT_EQ(editor->popUpButton()->currentIndex(), 2);
}

TEST_F(ChooserEditors, TheEditItemAsksForTheSheetWritesNothingAndKeepsTheChoice)
{
    auto red = MNLabel::create("Red", platform::Color::rgb(1, 0, 0, 1));
    canvas->addLabel(red);
    // The label is assigned before the editor exists, so the pop-up has to open on item 2 from the
    // document's state and not from an earlier choice.
    red->assignLabelToObject(rect);
    endPass();
    auto* editor = showLabelEditor();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->popUpButton()->currentIndex(), 2);
    std::vector<std::shared_ptr<platform::Object>> requests;
    // No sender is given, so the observer does not itself narrow the requests to this canvas. That
    // the request came from the right canvas is checked afterwards on the recorded object.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MNLabelsEditRequestInObjectsContainerNotificationName, nullptr,
        [&](const platform::Notification& notification) { requests.push_back(notification.object); });
    // The setup may already have left something to undo, so the test compares the state before and
    // after instead of expecting false.
    const bool couldUndo = undo->canUndo();
    // The edit item is the last one, here index 4 of 5. Choosing it moves the pop-up there first,
    // and the editor has to bring it back to item 2, the label still assigned.
    chooseFromPopUp(editor->popUpButton(), editor->popUpButton()->count() - 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front(), canvas);
    EXPECT_EQ(rect->assignedLabel(), red);
    EXPECT_EQ(undo->canUndo(), couldUndo) << "nothing was written";
    EXPECT_EQ(editor->popUpButton()->currentIndex(), 2);
}

// --- Object relation ------------------------------------------------------------------------

TEST_F(ChooserEditors, AnObjectRelationShowsTheNameOrUnsetAndRevealsTheObject)
{
    // Revealing an object shows up as a selection in a canvas view of the same document, so such a
    // view must exist before the button is clicked.
    auto canvasView = MNDocumentCanvasView::create(platform::Size(400, 300));
    canvasView->setDocument(document);
    auto relationRow = row("ObjectRelationValueEditor", "anything", "Original");
    thing->set("anything", Value());
    makeView(list({relationRow}));
    auto* editor = editorOfType<ObjectRelationValueEditor>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->objectName(), "<UNSET>");

    thing->set("anything", Value(std::static_pointer_cast<platform::Object>(rect)));
    EXPECT_EQ(editor->objectName().toStdString(), rect->displayName()) << "an empty user name shows the display name";
    rect->setUserName(std::string(10000, 'n'));
    // The relation is cleared and set again so that the editor reads the new name. The case makes
    // no claim that renaming the object alone refreshes the editor.
    thing->set("anything", Value());
    thing->set("anything", Value(std::static_pointer_cast<platform::Object>(rect)));
    // The editor keeps the full name and shortens just the text of its label. The character 0x2026
    // looked for below is the ellipsis that eliding puts in.
    EXPECT_EQ(editor->objectName().size(), 10000);
    EXPECT_LT(editor->objectNameLabel()->text().size(), 100) << "a long name is elided in the middle";
    EXPECT_TRUE(editor->objectNameLabel()->text().contains(QChar(0x2026)));

    ASSERT_TRUE(canvasView->selectedObjects().empty());
    click(editor->revealButton());
    ASSERT_EQ(canvasView->selectedObjects().size(), 1u);
    EXPECT_EQ(canvasView->selectedObjects().front(), rect);
    // The fixture does not know this view, so the case takes it down itself while the document is
    // still alive.
    canvasView->teardown();
}

// --- Canvas pop-up ----------------------------------------------------------------------------

TEST_F(ChooserEditors, TheCanvasPopUpListsNoneAndEveryCanvasWithThumbnailsWhenItOpens)
{
    addCanvas();
    addCanvas("Back");
    auto description = row("SelectObjectsContainerPopUpValueEditor", "anything", "Canvas");
    description["Document"] = Value(std::static_pointer_cast<platform::Object>(document));
    thing->set("anything", Value());
    makeView(list({description}));
    auto* editor = editorOfType<SelectObjectsContainerPopUpValueEditor>();
    ASSERT_TRUE(editor);
    // Canvases without a title are named by their place in the document, counted from 1, so the
    // third one would be "Canvas 3" if it had no title of its own. The canvas items start at index
    // 2, after None and the separator.
    EXPECT_EQ(itemTitles(editor->popUpButton()), QStringList({"None", "---", "Canvas 1", "Canvas 2", "Back"}));
    EXPECT_EQ(editor->popUpButton()->currentIndex(), 0);
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(editor->itemHasThumbnail(i)) << "no thumbnail before the menu opens";

    editor->popUpButton()->showPopup();
    for (int i = 2; i < 5; ++i) {
        ASSERT_TRUE(editor->itemHasThumbnail(i)) << i;
        const QIcon icon = editor->popUpButton()->itemIcon(i);
        // 17 points at a ratio of 2 are 34 pixels. The 200 x 100 canvas fits as about 34 x 17, so
        // just the longer side can reach the limit, and one pixel is left for rounding. QIcon does
        // not enlarge a pixmap, so a rendering made too small would fail the lower bound.
        const QPixmap pixmap = icon.pixmap(QSize(17, 17), 2.0);
        EXPECT_LE(pixmap.width(), 34);
        EXPECT_LE(pixmap.height(), 34);
        EXPECT_GE(std::max(pixmap.width(), pixmap.height()), 33) << "rendered at most 34 x 34, shown at half";
    }
    editor->popUpButton()->hidePopup();

    // The choice is written to the edited object only.
    chooseFromPopUp(editor->popUpButton(), 4);
    // Pop-up index 4 stands for canvas 2 of the document, because None and the separator take the
    // first two places.
    EXPECT_EQ(thing->get("anything").asObject(), document->objectsContainers()[2]);
    EXPECT_TRUE(delegate.changedKeys.empty()) << "the delegate is not told";
    chooseFromPopUp(editor->popUpButton(), 0);
    EXPECT_TRUE(thing->get("anything").isNull());
}

TEST_F(ChooserEditors, AZeroSizeCanvasLeavesItsItemWithoutThumbnailAndTriesAgain)
{
    auto empty = addCanvas("Empty");
    // The size is set to zero after adding, since the helper gives a new canvas 100 x 100. Its
    // item has index 3, and the ordinary canvas at index 2 shows that one failed thumbnail does
    // not hold up the others.
    empty->setSize(platform::Size(0, 0));
    auto description = row("SelectObjectsContainerPopUpValueEditor", "anything", "Canvas");
    description["Document"] = Value(std::static_pointer_cast<platform::Object>(document));
    makeView(list({description}));
    auto* editor = editorOfType<SelectObjectsContainerPopUpValueEditor>();
    ASSERT_TRUE(editor);
    editor->popUpButton()->showPopup();
    editor->popUpButton()->hidePopup();
    EXPECT_TRUE(editor->itemHasThumbnail(2));
    EXPECT_FALSE(editor->itemHasThumbnail(3));
    empty->setSize(platform::Size(50, 50));
    // Thumbnails are made on opening, so the pop-up has to be closed and opened again before the
    // new size can have an effect.
    editor->popUpButton()->showPopup();
    editor->popUpButton()->hidePopup();
    EXPECT_TRUE(editor->itemHasThumbnail(3)) << "tried again when the menu opened";
}

// --- Object chooser -----------------------------------------------------------------------------

TEST_F(ChooserEditors, TheObjectChooserEditorWritesTheObjectClickedInItsTree)
{
    // The chooser shows its tree in a layers view, so those classes are registered before the
    // click that opens it.
    LayersContentView::registerClasses();
    rect->setUserName(std::string("Target"));
    auto description = row("SelectObjectValueEditor", "anything", "Object");
    description["Document"] = Value(std::static_pointer_cast<platform::Object>(document));
    description["ObjectsToSelect"] = Value(platform::ValueArray{Value(std::static_pointer_cast<platform::Object>(canvas)),
                                                               Value(std::static_pointer_cast<platform::Object>(rect))});
    makeView(list({description}));
    auto* editor = editorOfType<SelectObjectValueEditor>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->objectName(), "No Object");

    QTest::mouseClick(editor->selectButton(), Qt::LeftButton);
    auto open = BaseFloatingWidget::currentlyOpenWidgets();
    ASSERT_EQ(open.size(), 1u);
    auto chooser = std::dynamic_pointer_cast<SelectObjectWidget>(open.front());
    ASSERT_TRUE(chooser);
    auto* container = static_cast<ContainerView*>(chooser->layersContentContainerView());
    ASSERT_TRUE(container && !container->allContentViews().empty());
    auto* layers = dynamic_cast<LayersContentView*>(container->allContentViews().back());
    ASSERT_TRUE(layers);
    ASSERT_EQ(layers->currentRows().size(), 2u);
    // A click on the canvas row picks nothing; a click on the object row picks it and closes.
    auto* canvasRow = layers->currentRows()[0];
    QTest::mouseClick(canvasRow, Qt::LeftButton, {}, QPoint(canvasRow->width() / 2, canvasRow->height() / 2));
    EXPECT_TRUE(thing->get("anything").isNull());
    // The rows are asked for again and not kept from before, because the first click may have
    // rebuilt them and an old pointer would then dangle.
    auto* objectRow = layers->currentRows()[1];
    QTest::mouseClick(objectRow, Qt::LeftButton, {}, QPoint(objectRow->width() / 2, objectRow->height() / 2));
    // The chooser may need a few turns of the event loop to close, so the results are read after
    // that. The outcome of the wait is checked by the expectation on the chooser below.
    pumpUntil([&] { return !chooser->isOpen(); });
    EXPECT_EQ(thing->get("anything").asObject(), rect);
    EXPECT_EQ(editor->objectName(), "Target");
    EXPECT_FALSE(chooser->isOpen());
    EXPECT_TRUE(delegate.changedKeys.empty());
}

// --- Canvas chooser -----------------------------------------------------------------------------

TEST_F(ChooserEditors, TheCanvasChooserEditorWritesTheClickedCanvasAndNilForNone)
{
    auto second = addCanvas("Second");
    auto description = row("SelectObjectsContainerValueEditor", "anything", "Canvas");
    description["Document"] = Value(std::static_pointer_cast<platform::Object>(document));
    // The None option takes item 0 and moves the canvases up by one: the first canvas becomes item
    // 1 and the second item 2.
    description["SupportsNoneOption"] = Value(true);
    thing->set("anything", Value(std::static_pointer_cast<platform::Object>(canvas)));
    makeView(list({description}));
    auto* editor = editorOfType<SelectObjectsContainerValueEditor>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->objectName(), "Canvas 1");

    QTest::mouseClick(editor->selectButton(), Qt::LeftButton);
    auto open = BaseFloatingWidget::currentlyOpenWidgets();
    ASSERT_EQ(open.size(), 1u);
    auto chooser = std::dynamic_pointer_cast<SelectObjectsContainerWidget>(open.front());
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->cancelButton()->isVisible()) << "every click counts: no Cancel";
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>({1})) << "the current canvas, after None";

    // Real clicks on the items.
    auto* list = chooser->collectionView();
    // The rectangle is in the coordinates of the list's viewport, so the click must be sent to the
    // viewport and not to the list itself.
    const QRect secondItem = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, secondItem.center());
    EXPECT_EQ(thing->get("anything").asObject(), second);
    EXPECT_EQ(editor->objectName(), "Second");
    const QRect noneItem = list->visualRect(list->model()->index(0, 0));
    // This goes to the same list as the click before it, so a choice must leave the chooser open.
    // The None item writes a null value, which the editor shows as "No Canvas".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, noneItem.center());
    EXPECT_TRUE(thing->get("anything").isNull());
    EXPECT_EQ(editor->objectName(), "No Canvas");
    EXPECT_TRUE(delegate.changedKeys.empty());
    // Thumbnails are still being made in the background. Waiting for them here keeps that work
    // from running into the teardown of the document.
    EXPECT_TRUE(pumpUntil([&] { return !chooser->isGeneratingImages(); }));
}

TEST_F(ChooserEditors, ACanvasChooserWithNoneAndNoSelectionSelectsNone)
{
    addCanvas();
    auto chooser = std::make_shared<SelectObjectsContainerWidget>();
    // The two flags at the end are multiple selection and the None option, in that order. The
    // empty braces mean that no canvas is selected at the start.
    chooser->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        document->objectsContainers(), {}, document, false, true);
    ASSERT_TRUE(chooser->showAttachedToViewWithSizeAndPreferredEdge(window.get(), QSize(), BaseFloatingWidget::MinXEdge));
    // Indexes and canvases differ here: item 0 is selected, yet the list of canvases is empty. The
    // commit button follows the items, so choosing None can be committed.
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>({0}));
    EXPECT_TRUE(chooser->selectedObjectsContainers().empty()) << "the none item is no canvas";
    EXPECT_TRUE(chooser->commitButton()->isEnabled());
    EXPECT_TRUE(chooser->cancelButton()->isVisible()) << "not live: the caller reads the selection on commit";
    chooser->close();
    EXPECT_TRUE(pumpUntil([&] { return !chooser->isGeneratingImages(); })) << "the chain runs on after closing";
}

TEST_F(ChooserEditors, MultipleSelectionTogglesAndADoubleClickDoesNotCommit)
{
    addCanvas();
    addCanvas();
    auto chooser = std::make_shared<SelectObjectsContainerWidget>();
    chooser->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        document->objectsContainers(), {canvas}, document, true, false);
    // Both choosers of this case add to the same counter. It must still be 0 when the first one is
    // done, so the final 1 can come from the second alone.
    int commits = 0;
    chooser->setCommitAction([&](BaseFloatingWidget&) { ++commits; });
    ASSERT_TRUE(chooser->showAttachedToViewWithSizeAndPreferredEdge(window.get(), QSize(), BaseFloatingWidget::MinXEdge));
    auto* list = chooser->collectionView();
    // The position is worked out at each click, so it stays right if the list lays out its items
    // again in between.
    auto at = [&](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>({0}));
    // A plain click without a modifier key toggles one item and leaves the rest: {0} becomes {0,
    // 2}, and the click on item 0 then leaves {2}.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(2));
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>({0, 2}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
    EXPECT_EQ(chooser->selectedIndexes(), std::vector<int>({2}));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at(1));
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(chooser->isOpen());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(2));
    // A double click also delivers ordinary clicks, so item 1 may have been toggled once or twice
    // by now. Item 2 is switched off by the last click, which leaves either nothing or item 1, and
    // both are accepted.
    EXPECT_TRUE(chooser->selectedIndexes().empty() || chooser->selectedIndexes() == std::vector<int>({1}));
    EXPECT_EQ(chooser->selectedObjectsContainerIdentifiers().size(), chooser->selectedObjectsContainers().size());

    // With single selection a double click commits.
    chooser->close();
    auto single = std::make_shared<SelectObjectsContainerWidget>();
    single->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        document->objectsContainers(), {}, document, false, false);
    // The selection must already hold the clicked canvas when the commit action runs, because the
    // action reads it from the widget it is given.
    single->setCommitAction([&](BaseFloatingWidget& widget) {
        ++commits;
        EXPECT_EQ(static_cast<SelectObjectsContainerWidget&>(widget).selectedObjectsContainers().front(),
                  document->objectsContainers()[1]);
    });
    ASSERT_TRUE(single->showAttachedToViewWithSizeAndPreferredEdge(window.get(), QSize(), BaseFloatingWidget::MinXEdge));
    EXPECT_FALSE(single->commitButton()->isEnabled()) << "nothing selected yet";
    auto* singleList = single->collectionView();
    // Nothing is selected beforehand, so this one double click has to select item 1, commit it and
    // close the chooser.
    QTest::mouseDClick(singleList->viewport(), Qt::LeftButton, {},
                       singleList->visualRect(singleList->model()->index(1, 0)).center());
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(single->isOpen());
    pumpUntil([&] { return !chooser->isGeneratingImages() && !single->isGeneratingImages(); });
}

TEST_F(ChooserEditors, LiveModeHidesCancelAndReportsEveryClick)
{
    addCanvas();
    auto chooser = std::make_shared<SelectObjectsContainerWidget>();
    chooser->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
        document->objectsContainers(), {}, document, false, false);
    std::vector<std::size_t> reports;
    // Setting this action is what makes the chooser live. It is set before the chooser is shown,
    // and Cancel is then hidden, unlike in the case above where no such action was set.
    chooser->setDidChangeSelectionAction(
        [&](SelectObjectsContainerWidget& widget) { reports.push_back(widget.selectedObjectsContainers().size()); });
    ASSERT_TRUE(chooser->showAttachedToViewWithSizeAndPreferredEdge(window.get(), QSize(), BaseFloatingWidget::MinXEdge));
    EXPECT_FALSE(chooser->cancelButton()->isVisible());
    chooser->clickItemAtIndex(0, 1);
    chooser->clickItemAtIndex(1, 1);
    // With single selection the second click replaces the first, so both reports hold one canvas.
    // Adding to the selection would have given 1 and then 2.
    EXPECT_EQ(reports, std::vector<std::size_t>({1, 1}));
    EXPECT_EQ(chooser->selectedObjectsContainers().front(), document->objectsContainers()[1]);
    pumpUntil([&] { return !chooser->isGeneratingImages(); });
}

TEST_F(ChooserEditors, FiveCanvasesGetFiveThumbnailsInOrder)
{
    for (int i = 0; i < 4; ++i)
        addCanvas();
    // Different sizes, so each thumbnail shows which canvas it was made of.
    for (std::size_t i = 0; i < 5; ++i)
        document->objectsContainers()[i]->setSize(platform::Size(100 + 40.0 * double(i), 100));
    // Runs once without and once with the None item, since that item shifts the images against the
    // canvases by one place.
    for (bool none : {false, true}) {
        auto chooser = std::make_shared<SelectObjectsContainerWidget>();
        chooser->initWithObjectsContainersAndSelectedObjectsContainersInDocumentAndAllowsMultipleSelectionAndShowsNoneOption(
            document->objectsContainers(), {}, document, false, none);
        ASSERT_TRUE(chooser->showAttachedToViewWithSizeAndPreferredEdge(window.get(), QSize(), BaseFloatingWidget::MinXEdge));
        ASSERT_TRUE(pumpUntil([&] { return !chooser->isGeneratingImages(); }));
        // This refers to the chooser's own list, so it is taken after the generation has ended and
        // used before the chooser goes away.
        const auto& images = chooser->objectContainerImages();
        const std::size_t offset = none ? 1 : 0;
        ASSERT_EQ(images.size(), 5 + offset);
        if (none) {
            EXPECT_TRUE(images[0].isNull()) << "the none item has no thumbnail";
        }
        // The canvases are 100, 140, 180, 220 and 260 wide and 100 high, so the ratios should be
        // about 1.0, 1.4, 1.8, 2.2 and 2.6. Each must exceed the one before, so two swapped
        // thumbnails or one used twice would be noticed.
        double lastAspect = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            const QImage& image = images[i + offset];
            // A null image has height 0, so this check has to come before the division.
            ASSERT_FALSE(image.isNull()) << i;
            const double aspect = double(image.width()) / double(image.height());
            EXPECT_GT(aspect, lastAspect) << "canvas " << i << " in its place";
            lastAspect = aspect;
            auto* item = static_cast<QStandardItemModel*>(chooser->collectionView()->model())->item(int(i + offset));
            EXPECT_FALSE(item->icon().isNull()) << "item " << i + offset << " shows its thumbnail";
        }
        chooser->close();
    }
}

// --- Object preview -----------------------------------------------------------------------------

TEST_F(ChooserEditors, TheObjectPreviewRendersAgainAfterAResizeNotOnARedraw)
{
    auto* preview = new ObjectPreviewView(window.get());
    preview->setGeometry(0, 0, 120, 120);
    preview->show();
    // Qt does not paint a widget that is not visible, and the rendering happens during painting,
    // so the window must be on screen before anything is counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    preview->setObjectToPreview(rect);
    // repaint() paints before it returns, whereas update() would merely schedule it, so the count
    // can be read on the next line.
    preview->repaint();
    EXPECT_EQ(preview->renderCount(), 1);
    ASSERT_FALSE(preview->cachedImage().isNull());
    // 120 less 20 on both sides leaves 80 points, and the image is measured in pixels, hence the
    // device pixel ratio.
    EXPECT_LE(preview->cachedImage().width(), 80 * preview->devicePixelRatioF()) << "inset by 20 on every side";
    preview->repaint();
    EXPECT_EQ(preview->renderCount(), 1) << "a plain redraw reuses the rendering";
    preview->resize(200, 160);
    preview->repaint();
    EXPECT_EQ(preview->renderCount(), 2);
    // The size has not changed here, so the third rendering is due to this call alone.
    preview->updatePreview();
    preview->repaint();
    EXPECT_EQ(preview->renderCount(), 3);

    // Without an object only the background is drawn and nothing is rendered.
    preview->setObjectToPreview(nullptr);
    // Clearing the object also drops the image kept from before, while the count stays at 3.
    preview->repaint();
    EXPECT_TRUE(preview->cachedImage().isNull());
    EXPECT_EQ(preview->renderCount(), 3);
}

} // namespace
} // namespace inspectortest
