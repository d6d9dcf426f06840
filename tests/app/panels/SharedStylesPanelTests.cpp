// The shared styles panel in the document window: the list of the canvas's shared styles, its
// buttons and "Other options" menu, renaming in place, and the styles sub-panel that edits the
// selected shared style — all through real mouse and key events.

#include "app/mainwindow/MainWindow.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FilterSelectWidget.h"
#include "app/panels/SharedFilterCollectionsContentView.h"
#include "app/panels/SharedFilterCollectionsContentViewSharedFilterCollectionCellView.h"
#include "app/panels/SharedFilterCollectionsStylesContentView.h"
#include "app/panels/StylesContentViewAddFiltersView.h"
#include "app/panels/StylesContentViewAddFiltersViewButton.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "support/QtTestApplication.h"
#include "tests/app/panels/WindowPanelTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Looks expected texts up by key, so rewording a text in the app's string table does not break a
// test.
std::string appText(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key, "");
}

// The same lookup in the core bundle, which holds the name shown for a style without one.
std::string coreText(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

class SharedStylesPanel : public paneltest::WindowPanelTest {
protected:
    void SetUp() override
    {
        WindowPanelTest::SetUp();
        // Layers, inspector, styles, shared styles, style presets, tools: the shared styles
        // panel alone in the right column.
        setPlacements({5, 5, 5, 2, 5, 4});
        // The placements have to be set before the window opens, since they decide which panel
        // lands in the right column. The pointer just remembers the window and does not own it.
        window = &openWindow(1100, 800);
        canvas = document().activeObjectsContainer();
        styles = canvas->sharedFilterCollectionsContainer();
        pump(0.1);
    }
    // Looks the panel up anew on each call instead of caching it. The result is null when another
    // kind of panel is in front, which is why some tests assert on it first.
    SharedFilterCollectionsContentView* panel() const
    {
        return dynamic_cast<SharedFilterCollectionsContentView*>(window->rightTopContainerView()->currentFrontContentView());
    }
    // Adds the style straight to the model and not through the panel's Add button. A test that
    // needs it selected therefore clicks its row. Without withFill the style gets no filter here.
    std::shared_ptr<MNFilterCollection> addStyle(const std::string& name, bool withFill)
    {
        auto style = styles->addNewSharedFilterCollectionInObjectsContainer(canvas);
        style->setName(name);
        if (withFill)
            style->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(MNFilterClass::of<MNFillWithColorFilter>().newFilter(),
                                                                                  nullptr);
        pump(0.02);
        return style;
    }
    // The rectangle is in the coordinates of the list's viewport, so clicks aimed with it have to
    // be sent to the viewport and not to the list.
    QRect rowRect(int row) const
    {
        QListView* list = panel()->tableView();
        return list->visualRect(list->model()->index(row, 0));
    }
    void clickRow(int row)
    {
        click(panel()->tableView()->viewport(), rowRect(row).center());
    }
    // Reads the text from the list's model, not from the cell widget drawn over the row; a test
    // that cares about the cell checks it separately.
    std::string rowText(int row) const
    {
        QListView* list = panel()->tableView();
        return list->model()->index(row, 0).data().toString().toStdString();
    }
    void clickButton(QPushButton* button)
    {
        ASSERT_TRUE(button);
        // Qt drops mouse clicks on a disabled widget without a word, so this check makes such a
        // click fail here, under the button's name, rather than in some later expectation.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        click(button, button->rect().center());
    }
    // Opens "Other options" as a person does and reads the items' states while it is open.
    std::pair<bool, bool> otherOptionsStates()
    {
        QToolButton* button = panel()->otherOptionsButton();
        // Emitting the signal by hand runs whatever updates the items before the menu shows,
        // without a popup that would take over the mouse and keyboard.
        emit button->menu()->aboutToShow();
        // The first value belongs to Duplicate, the second to Make Shared.
        return {panel()->duplicateItem()->isEnabled(), panel()->makeSharedItem()->isEnabled()};
    }
    // A fixed wait of 20 × 0.03 s, about 0.6 s in all, with no early exit. It checks nothing
    // itself, so the caller has to look at the previews.
    void waitForPreviews()
    {
        for (int i = 0; i < 20; ++i)
            pump(0.03);
    }

    // These three are filled in by SetUp. The window is borrowed, while the canvas and its
    // container of styles are held by shared pointers.
    MainWindow* window = nullptr;
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<MNFilterCollectionsContainer> styles;
};

TEST_F(SharedStylesPanel, WithoutStylesItShowsItsPlaceholderAndOffersNoDeleteOrDuplicate)
{
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->displayName(), appText("_SharedFilterCollectionsContentView_Title"));
    EXPECT_EQ(panel()->placeholderString(), appText("_SharedFilterCollectionsStylesContentView_AddSharedFilterCollectionPlaceholder"));
    EXPECT_EQ(panel()->rectForPlaceholderString(), panel()->tableView()->geometry());
    EXPECT_FALSE(panel()->deleteButton()->isEnabled());
    EXPECT_FALSE(panel()->applyButton()->isEnabled());
    EXPECT_FALSE(otherOptionsStates().first);
    EXPECT_EQ(panel()->stylesContentView()->placeholderString(), std::nullopt) << "the panel's own placeholder covers it";

    // The upper 40 % holds the list and the buttons; the styles sub-panel the rest.
    const QRect bounds = panel()->viewForSubviews()->rect();
    const QRect lower = panel()->stylesContainerView()->geometry();
    EXPECT_EQ(lower.bottom(), bounds.bottom());
    // One pixel of tolerance allows for rounding 40 % of the height to a whole number.
    EXPECT_NEAR(lower.y(), bounds.height() * 0.4, 1);
    // Both limits start at the opposite ends of the panel, so the first button replaces them and
    // the loop ends with the band that all four buttons cover.
    int buttonsTop = bounds.height();
    int buttonsBottom = 0;
    for (QWidget* button : std::vector<QWidget*>{panel()->addButton(), panel()->deleteButton(), panel()->applyButton(),
                                                 panel()->otherOptionsButton()}) {
        buttonsTop = std::min(buttonsTop, button->y());
        // QRect::bottom() is y + height - 1, so one is added to get the first free pixel row below
        // the button.
        buttonsBottom = std::max(buttonsBottom, button->geometry().bottom() + 1);
    }
    // Together with the next check this says that list, buttons and lower panel follow each other
    // without a gap or an overlap.
    EXPECT_EQ(buttonsBottom, lower.y());
    EXPECT_EQ(panel()->tableView()->geometry().bottom() + 1, buttonsTop);
}

TEST(SharedStylesPanelButtons, FlowInRowsWithOverlappingBezelsAndRightAligned)
{
    struct Case {
        const char* name;
        int width;
        std::vector<int> widths;
        // The expected position of each button, in the same order as widths.
        std::vector<QPoint> at;
        int height;
    };
    const std::vector<Case> cases{
        // 60 + 56 + 56 = 172 used, minus half an overlap leaves 200 - 170 = 30 to the right.
        {"one row", 200, {60, 60, 60}, {{30, 0}, {86, 0}, {142, 0}}, 20},
        // The third would pass the edge: a second row, right-aligned too.
        {"two rows", 130, {60, 60, 60}, {{16, 0}, {72, 0}, {72, 20}}, 40},
    };
    // This test has no window fixture, so the Qt application has to be created before the first
    // QWidget.
    mondreltest::ensureQtApplication();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        std::vector<QWidget*> buttons;
        for (int width : c.widths) {
            // The host owns the buttons and deletes them when it goes out of scope at the end of
            // the round.
            auto* button = new QWidget(&host);
            button->resize(width, 20);
            buttons.push_back(button);
        }
        const QRect rect(0, 0, c.width, 100);
        // The height has to be the same for both values of the last argument. The positions are
        // checked after the call with true.
        EXPECT_EQ(SharedFilterCollectionsContentView::alignButtonsAndReturnHeightInRect(buttons, rect, false), c.height);
        EXPECT_EQ(SharedFilterCollectionsContentView::alignButtonsAndReturnHeightInRect(buttons, rect, true), c.height);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->pos(), c.at[i]) << i;
    }
}

TEST_F(SharedStylesPanel, AddSelectsANewUnnamedStyleWhoseFiltersTheLowerHalfAdds)
{
    ASSERT_TRUE(panel());
    // This object is a bystander: it shows later that the picked filter went to the shared style
    // and not to an object on the canvas.
    const auto rect = addRectangle(*window);
    clickButton(panel()->addButton());
    ASSERT_EQ(styles->sharedFilterCollections().size(), 1u);
    const auto style = styles->sharedFilterCollections().front();
    EXPECT_EQ(panel()->selectedFilterCollection(), style);
    EXPECT_EQ(rowText(0), coreText("_MNFilterCollection_Unnamed"));
    EXPECT_EQ(panel()->placeholderString(), std::nullopt);
    auto* lower = panel()->stylesContentView();
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->selectedFilterCollection(), style);
    EXPECT_EQ(lower->placeholderString(), appText("_SharedFilterCollectionsStylesContentView_AddSharedFiltersCollectionEmptyPlaceholder"));
    EXPECT_TRUE(panel()->deleteButton()->isEnabled());
    EXPECT_TRUE(otherOptionsStates().first);

    // The lower half's fill button opens the picker on the press; a cell adds to the style.
    pump(0.1);
    ASSERT_TRUE(lower->addFilterViewIsVisible());
    auto* fillButton = lower->findChild<StylesContentViewAddFiltersViewButton*>("AddFilterButton_0");
    ASSERT_TRUE(fillButton);
    // Press and release are sent separately because the picker has to be open after the press
    // alone; it is looked up in between.
    QTest::mousePress(fillButton, Qt::LeftButton, Qt::NoModifier, fillButton->rect().center());
    auto picker = FilterSelectWidget::currentlyOpenFilterSelectWidget();
    ASSERT_TRUE(picker);
    QTest::mouseRelease(fillButton, Qt::LeftButton, Qt::NoModifier, fillButton->rect().center());
    pump(0.05);
    QWidget* cell = picker->cellWithIdentifier("MNFillWithColorFilter");
    ASSERT_TRUE(cell);
    click(cell, cell->rect().center());
    ASSERT_EQ(style->filters().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MNFillWithColorFilter>(style->filters().front()));
    EXPECT_NE(rect->filterCollection(), style) << "the selected object is not the target";
    pump(0.1);
    EXPECT_EQ(lower->placeholderString(), std::nullopt);
    EXPECT_EQ(lower->subviews().size(), 1u) << "the filter's row";

    // Both steps undo and redo.
    pump();
    // Undo runs backwards: the first call takes the filter out of the style, the second takes the
    // style out of the list. The test's own pointer keeps the style readable throughout.
    document().undoManager()->undo();
    EXPECT_TRUE(style->filters().empty());
    document().undoManager()->undo();
    EXPECT_TRUE(styles->sharedFilterCollections().empty());
    pump(0.05);
    EXPECT_EQ(panel()->selectedFilterCollection(), nullptr) << "a style that left the list is no longer selected";
    // Two redos, the style first and then its filter. The result is read through the list, not
    // through the pointer kept from before.
    document().undoManager()->redo();
    document().undoManager()->redo();
    EXPECT_EQ(styles->sharedFilterCollections().size(), 1u);
    EXPECT_EQ(styles->sharedFilterCollections().front()->filters().size(), 1u);
}

TEST_F(SharedStylesPanel, DeletingAUsedStyleWithFiltersAsksAndEachAnswerDoesWhatItSays)
{
    struct Case {
        int answer;
        bool removed;
        std::size_t filtersLeft; // per user
    };
    const std::vector<Case> cases{
        {ApplicationAlert::kFirstButtonReturn, true, 1},
        {ApplicationAlert::kSecondButtonReturn, true, 0},
        {ApplicationAlert::kThirdButtonReturn, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto style = addStyle("Gold", true);
        const auto a = addRectangle(*window);
        const auto b = addRectangle(*window);
        a->setFilterCollection(style);
        b->setFilterCollection(style);
        pump(0.05);
        // New styles go to the end of the list, so the last row is the one just added. The index
        // is computed because the third answer keeps its style in the list.
        const int row = int(styles->sharedFilterCollections().size()) - 1;
        clickRow(row);
        ASSERT_EQ(panel()->selectedFilterCollection(), style);
        // Alerts of earlier rounds are cleared and the answer is set before the click, since the
        // question is put while the click is handled.
        ApplicationAlert::resetShownAlerts();
        answerAlertsWith({c.answer});
        clickButton(panel()->deleteButton());
        pump(0.05);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts().front().messageText, appText("_SharedFilterCollectionsContentView_DeleteCopyStylesTitle"));
        EXPECT_EQ(alerts().front().iconName, "StylesContentView_DetachSharedStyle");
        const auto& list = styles->sharedFilterCollections();
        // The comparison is true when the style is no longer in the list, which has to agree with
        // removed.
        EXPECT_EQ(std::find(list.begin(), list.end(), style) == list.end(), c.removed);
        for (const auto& user : {a, b}) {
            EXPECT_EQ(user->filterCollection()->filters().size(), c.filtersLeft);
            // Users stay on the shared style exactly when it was not removed.
            EXPECT_EQ(user->filterCollection()->isSharedFilterCollection(), !c.removed);
        }
        if (c.removed) {
            // Equal filters are not enough here: if both objects held one private style, a later
            // change to one would show in the other.
            EXPECT_NE(a->filterCollection(), b->filterCollection()) << "private styles each";
            EXPECT_EQ(panel()->selectedFilterCollection(), nullptr);
        }
    }

    // An empty style that objects use goes without a question; they get empty private styles.
    const auto empty = addStyle("Empty", false);
    const auto user = addRectangle(*window);
    user->setFilterCollection(empty);
    pump(0.05);
    // The kept "Gold" of the third round is still in row 0, so this style is in row 1.
    clickRow(int(styles->sharedFilterCollections().size()) - 1);
    ApplicationAlert::resetShownAlerts();
    clickButton(panel()->deleteButton());
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(user->filterCollection()->isSharedFilterCollection());
    EXPECT_TRUE(user->filterCollection()->filters().empty());
}

TEST_F(SharedStylesPanel, ADoubleClickRenamesInPlaceAndReturnStoresTheName)
{
    addStyle("Gold", true);
    addStyle("Silver", false);
    clickRow(0);
    QListView* list = panel()->tableView();
    doubleClick(list->viewport(), rowRect(0).center());
    ASSERT_TRUE(panel()->isRenaming());
    auto* field = list->findChild<QLineEdit*>("SharedFilterCollectionNameField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Gold");
    // The field may end up to 14 pixels before the right edge of the row.
    EXPECT_GE(field->geometry().right(), rowRect(0).right() - 14);

    // A second double click while the field is open changes nothing.
    doubleClick(list->viewport(), rowRect(0).center());
    EXPECT_TRUE(panel()->isRenaming());
    // Counts the fields as well, because isRenaming() would be true with two editors open too.
    EXPECT_EQ(list->findChildren<QLineEdit*>("SharedFilterCollectionNameField").size(), 1);

    field->selectAll();
    QTest::keyClicks(field, "Rose Gold");
    QTest::keyClick(field, Qt::Key_Return);
    pump(0.05);
    EXPECT_FALSE(panel()->isRenaming());
    EXPECT_EQ(styles->sharedFilterCollections()[0]->name(), std::optional<std::string>("Rose Gold"));
    EXPECT_EQ(rowText(0), "Rose Gold");

    // Emptied: the row shows the unnamed name.
    doubleClick(list->viewport(), rowRect(0).center());
    // The field is looked up again, since the pointer from the first renaming may refer to an
    // editor that has been closed.
    field = list->findChild<QLineEdit*>("SharedFilterCollectionNameField");
    ASSERT_TRUE(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    pump(0.05);
    EXPECT_EQ(rowText(0), coreText("_MNFilterCollection_Unnamed"));
    // Cells exist for rows near the visible part, so the lookup can return null and is asserted
    // before use.
    const auto* cell = panel()->existingCellForFilterCollection(styles->sharedFilterCollections()[0].get());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameText().toStdString(), coreText("_MNFilterCollection_Unnamed"));
}

TEST_F(SharedStylesPanel, ApplyAndMakeSharedAreOfferedOnlyWhereTheyChangeSomething)
{
    const auto style = addStyle("Gold", true);
    const auto a = addRectangle(*window);
    const auto b = addRectangle(*window);
    canvasView(*window)->setSelectedObjects({a, b});
    pump(0.05);
    clickRow(0);
    EXPECT_TRUE(panel()->applyButton()->isEnabled());
    clickButton(panel()->applyButton());
    EXPECT_EQ(a->filterCollection(), style);
    EXPECT_EQ(b->filterCollection(), style);
    // With a and b both on the style, applying it again would change nothing, so the button turns
    // off.
    EXPECT_FALSE(panel()->applyButton()->isEnabled()) << "every selected object uses it already";
    // Lets the events of the click finish before its undo step is taken back.
    pump(0.05);
    document().undoManager()->undo();
    EXPECT_NE(a->filterCollection(), style);
    // The redo matters beyond this check: the case "one object with a shared style" below relies
    // on a using the style again.
    document().undoManager()->redo();
    EXPECT_EQ(a->filterCollection(), style);

    // Make shared: only for one selected object with a private style that has filters.
    struct Case {
        const char* name;
        std::function<MNBaseObjectList()> selection;
        bool enabled;
    };
    const auto privateFilled = addRectangle(*window);
    privateFilled->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(
        MNFilterClass::of<MNColorBorderFilter>().newFilter(), privateFilled);
    const auto privateEmpty = addRectangle(*window);
    // A new rectangle may come with filters of its own, so they are removed until none is left.
    // The front is read afresh each time because the list shrinks.
    while (!privateEmpty->filterCollection()->filters().empty())
        privateEmpty->filterCollection()->removeFilter(privateEmpty->filterCollection()->filters().front());
    const std::vector<Case> cases{
        {"one object with a private style with filters", [&] { return MNBaseObjectList{privateFilled}; }, true},
        {"one object with an empty private style", [&] { return MNBaseObjectList{privateEmpty}; }, false},
        {"one object with a shared style", [&] { return MNBaseObjectList{a}; }, false},
        {"two objects", [&] { return MNBaseObjectList{privateFilled, privateEmpty}; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        canvasView(*window)->setSelectedObjects(c.selection());
        pump(0.05);
        EXPECT_EQ(otherOptionsStates().second, c.enabled);
    }
    // The last case left two objects selected, which does not allow Make Shared, so the single
    // object is selected again.
    canvasView(*window)->setSelectedObjects({privateFilled});
    pump(0.05);
    // Called for its effect: it updates the menu items for the new selection. QAction::trigger()
    // does nothing on a disabled action, so a stale state would make the next line have no effect.
    otherOptionsStates();
    panel()->makeSharedItem()->trigger();
    pump(0.05);
    // The applied style and the newly shared one, with the new one last.
    ASSERT_EQ(styles->sharedFilterCollections().size(), 2u);
    EXPECT_EQ(privateFilled->filterCollection(), styles->sharedFilterCollections().back());
    EXPECT_EQ(panel()->selectedFilterCollection(), styles->sharedFilterCollections().back());

    // Duplicate keeps the name, stays shared and is selected.
    otherOptionsStates();
    panel()->duplicateItem()->trigger();
    ASSERT_EQ(styles->sharedFilterCollections().size(), 3u);
    EXPECT_TRUE(styles->sharedFilterCollections().back()->isSharedFilterCollection());
    EXPECT_EQ(panel()->selectedFilterCollection(), styles->sharedFilterCollections().back());

    // Saved and reopened, the two users of the applied style still share one style.
    const auto bytes = MNDocument::archiveDocument(document().document());
    ASSERT_TRUE(bytes);
    // Reads the archive straight from memory, so the comparison needs no file on disk.
    const auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    const auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto readCanvas = reopened->primaryObjectsContainer();
    ASSERT_EQ(readCanvas->sharedFilterCollectionsContainer()->sharedFilterCollections().size(), 3u);
    // Objects read back are new instances, so they are matched with the old ones by their
    // identifier.
    std::map<std::string, std::shared_ptr<MNFilterCollection>> byObject;
    for (const auto& object : readCanvas->objects())
        byObject[object->uniqueIdentifier()] = object->filterCollection();
    // Checked first because operator[] on a map would insert a null entry for a missing
    // identifier, and two nulls would compare equal below.
    ASSERT_TRUE(byObject.count(a->uniqueIdentifier()) && byObject.count(b->uniqueIdentifier()));
    // Compares pointers: both objects have to refer to one style, not to two copies with equal
    // content.
    EXPECT_EQ(byObject[a->uniqueIdentifier()], byObject[b->uniqueIdentifier()]);
    EXPECT_TRUE(byObject[a->uniqueIdentifier()]->isSharedFilterCollection());
    EXPECT_EQ(byObject[a->uniqueIdentifier()]->name(), std::optional<std::string>("Gold"));
    // Index 1, because the order is the applied style, the one made shared, then its duplicate.
    EXPECT_EQ(byObject[privateFilled->uniqueIdentifier()], readCanvas->sharedFilterCollectionsContainer()->sharedFilterCollections()[1]);
    reopened->teardown();
}

TEST_F(SharedStylesPanel, AThousandStylesMakeCellsAndPreviewsOnlyForVisibleRows)
{
    for (int i = 0; i < 1000; ++i)
        styles->addNewSharedFilterCollectionInObjectsContainer(canvas)->setName("Style " + std::to_string(i));
    pump(0.05);
    waitForPreviews();
    // The integer division drops a part row, and the 2 added allow for rows cut off at the top and
    // bottom of the viewport. The limit below grants two cells more, still far from 1000.
    const int visibleRows = panel()->tableView()->viewport()->height() / SharedFilterCollectionsContentView::kRowHeight + 2;
    EXPECT_GT(panel()->cellCount(), 0u);
    EXPECT_LE(panel()->cellCount(), std::size_t(visibleRows) + 2);
    const auto* cell = panel()->existingCellForFilterCollection(styles->sharedFilterCollections()[0].get());
    ASSERT_TRUE(cell);
    // Row 900 is far below the visible part of the unscrolled list, so it must have no cell.
    EXPECT_FALSE(panel()->existingCellForFilterCollection(styles->sharedFilterCollections()[900].get()));
    EXPECT_EQ(cell->countText().toStdString(), "0 objects");
}

TEST_F(SharedStylesPanel, RowsShowPreviewsAndCountsAndABurstOfChangesDrawsOnePreview)
{
    const auto gold = addStyle("Gold", true);
    addStyle("Silver", true);
    addStyle("Plain", false);
    const auto a = addRectangle(*window);
    a->setFilterCollection(gold);
    waitForPreviews();
    auto* cell = panel()->existingCellForFilterCollection(gold.get());
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->previewImage().isNull());
    // The image's width is in device pixels, so it is divided by the pixel ratio: 140 pixels at
    // ratio 2 count as 70 and still pass.
    EXPECT_LE(cell->previewImage().width() / cell->previewImage().devicePixelRatio(), 70.0);
    EXPECT_EQ(cell->countText().toStdString(), "1 object");

    const int before = cell->previewsDrawn();
    // The five changes follow each other without running events in between, so a preview drawn
    // later can cover them all.
    for (int i = 0; i < 5; ++i)
        gold->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(MNFilterClass::of<MNColorBorderFilter>().newFilter(),
                                                                             nullptr);
    // The preview must still be waiting at this point; drawing inside each change would raise the
    // counter by five.
    EXPECT_TRUE(cell->previewIsPending());
    waitForPreviews();
    EXPECT_EQ(cell->previewsDrawn(), before + 1);

    // The picture: three styles, one selected and edited below.
    clickRow(0);
    pump(0.3);
    savePicture(panel()->grab().toImage(), "shared-styles-panel.png");
}

} // namespace
