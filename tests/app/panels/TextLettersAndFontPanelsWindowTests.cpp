// The text panels in the document window: the font browser opened from a text's inspector
// lists every installed font by family with "Aa" thumbnails, narrows the list as a person types
// a search, applies a clicked font to the edited text (and to other selected texts) as one undo
// step, and keeps its selection on the text's font. The letters panel lists the letters of the
// text, in step with the letter picked on the canvas, above the picked letter's own editors.

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"

#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/EnterSingleObjectsToolsModeValueEditor.h"
#include "app/inspector/NumberValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/EditTextContainerFontObjectToolsModeContentView.h"
#include "app/panels/EditTextContainerObjectToolsModeContentView.h"
#include "app/panels/FontBrowserCatalogue.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerFontSingleObjectsToolsModeAdaptor.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

using paneltest::ObjectToolsPanelTest;

namespace {

// Button and panel titles are looked up in the core bundle's strings, so the tests search for the
// text the bundle holds and no wording is fixed here.
std::string coreString(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// The helpers act through clicks, keys and menu actions, then call pump so that delayed updates
// land before a test looks at the result. Those that return a pointer give null on failure and
// leave the assertion to the test. The usual order is addText, open a panel, act in the panel, and
// then compare the text, the panel and the undo stack.
class TextPanels : public ObjectToolsPanelTest {
protected:
    // Sends the add action down the responder chain and takes the first selected object as the new
    // text, so it relies on the action leaving the new object selected. Gives null if nothing is
    // selected or if that object is not a text.
    std::shared_ptr<MNTextObject> addText(MainWindow& window, const std::string& text = "Type")
    {
        EXPECT_TRUE(ApplicationResponderChain::sendAction("addText:", window.firstResponder()));
        pump(0.1);
        const auto selected = canvasView(window)->selectedObjects();
        auto object = selected.empty() ? nullptr : std::dynamic_pointer_cast<MNTextObject>(selected.front());
        if (object) {
            object->textContainer()->setTextUTF8(text);
            // Adding the object and setting its string would otherwise sit on the undo stack.
            // Emptying it here lets a test's undo() reach the test's own change and not this
            // preparation. It also drops the steps of texts added earlier in the same test.
            document().document()->undoManager()->removeAllActions();
            pump(0.1);
        }
        return object;
    }
    // The text filled with one colour, so its thumbnails show its style.
    static void fillText(MNTextObject& text, const platform::Color& colour)
    {
        std::shared_ptr<MNFillWithColorFilter> fill;
        // The loop has no break, so with several colour fills the last one in the collection is
        // the one that gets the colour.
        for (const auto& filter : text.filterCollection()->filters())
            if (auto f = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                fill = f;
        if (!fill) {
            fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(MNFilterClass::of<MNFillWithColorFilter>().newFilter());
            auto self = std::dynamic_pointer_cast<MNBaseObject>(text.shared_from_this());
            // Inserting the filter also assigns its default values for this object, so the colour
            // has to be set after this call or the defaults would replace it.
            text.filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, self);
        }
        fill->setColor(colour);
        pump(0.1);
    }
    // Presses the inspector's button with that title, as a person opens a text tools mode.
    void pressInspectorButton(MainWindow& window, const std::string& title)
    {
        // The same title could stand on a button elsewhere in the window, so each button's parents
        // are walked up until an EnterSingleObjectsToolsModeValueEditor is met. Only a visible
        // button inside such an editor with exactly this title is clicked.
        for (auto* button : window.findChildren<QPushButton*>()) {
            bool inEnterEditor = false;
            for (QWidget* up = button->parentWidget(); up && !inEnterEditor; up = up->parentWidget())
                inEnterEditor = dynamic_cast<EnterSingleObjectsToolsModeValueEditor*>(up) != nullptr;
            if (inEnterEditor && button->isVisible() && button->text().toStdString() == title) {
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                pump(0.3);
                // Leave the loop at once: the click opens another mode, and the inspector may have
                // rebuilt its buttons during the pump, so the remaining pointers in the list may
                // no longer be valid.
                return;
            }
        }
        ADD_FAILURE() << "no visible button " << title;
    }
    // Gives null when the panel that came up is of another type. Otherwise it returns once the
    // thumbnail check has ended or the wait has run out, so a test can look at the pictures
    // straight away.
    EditTextContainerFontObjectToolsModeContentView* openFontPanel(MainWindow& window)
    {
        pressInspectorButton(window, coreString("_EditFontButton"));
        auto* panel = dynamic_cast<EditTextContainerFontObjectToolsModeContentView*>(rolloverPanel(window));
        if (panel)
            waitForThumbnails(*panel);
        return panel;
    }
    EditTextContainerObjectToolsModeContentView* openLettersPanel(MainWindow& window)
    {
        pressInspectorButton(window, coreString("_EditLettersButton"));
        return dynamic_cast<EditTextContainerObjectToolsModeContentView*>(rolloverPanel(window));
    }
    static void waitForThumbnails(EditTextContainerFontObjectToolsModeContentView& panel)
    {
        // Pumps at most 100 times by 0.05, so 5 in total, and asks for the browser again on each
        // round because it may be gone. Running out of rounds is not reported here; a test that
        // needs pictures has to check for them itself.
        for (int i = 0; i < 100 && panel.fontSelectionImageBrowserView() &&
                        panel.fontSelectionImageBrowserView()->isCurrentlyCheckingForMissingImages();
             ++i)
            pump(0.05);
        pump(0.1);
    }
    static void search(EditTextContainerFontObjectToolsModeContentView& panel, const QString& text)
    {
        QLineEdit* field = panel.fontSelectionImageBrowserViewSearchField();
        field->setFocus(Qt::MouseFocusReason);
        // The old text is selected and deleted by key, and the new one typed letter by letter, so
        // the field sees the same edits as from a person. With an empty text keyClicks types
        // nothing, and the call simply clears the search.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        pump(0.1);
        waitForThumbnails(panel);
    }
    static std::vector<std::shared_ptr<ImageBrowserItem>> fontItems(const ImageBrowserView& browser)
    {
        // The browser's list mixes family headers with fonts. The cast keeps the fonts, so the
        // size of the result can be compared with the number of catalogue entries.
        std::vector<std::shared_ptr<ImageBrowserItem>> out;
        for (const auto& item : browser.items())
            if (auto font = std::dynamic_pointer_cast<ImageBrowserItem>(item))
                out.push_back(font);
        return out;
    }
    // A real click on a font's thumbnail, scrolled into view first as a person would.
    static void clickFont(EditTextContainerFontObjectToolsModeContentView& panel, const std::string& postScriptName)
    {
        ImageBrowserView* browser = panel.fontSelectionImageBrowserView();
        const auto item = browser->itemWithIdentifier(postScriptName);
        // A failed ASSERT returns from this helper only, and the calling test goes on. Callers
        // therefore still check the text's font after the click.
        ASSERT_TRUE(item) << postScriptName << " is listed";
        browser->scrollItemToVisible(item.get());
        pump(0.05);
        // Item views are brought in line with the new scroll position before one is asked for; the
        // click below needs a view that exists and is visible, not just an item in the list.
        browser->updateItemViewSuperviewsForVisibleRectChange();
        auto* view = browser->itemViewForItem(item.get());
        ASSERT_TRUE(view && view->isVisible()) << postScriptName << " is on screen";
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        pump(0.2);
    }
    static std::string faceOf(const MNTextObject& text)
    {
        // A container without a font gives an empty name, so a comparison fails with a readable
        // message where a null font would crash.
        const auto& font = text.textContainer()->font();
        return font ? font->facePostScriptName() : std::string();
    }
    static std::string selectedIdentifier(const ImageBrowserView& browser)
    {
        // No selection, several selected items and an item without an identifier all give an empty
        // string. Comparing the result with a font's name therefore also proves that exactly one
        // item is selected.
        if (browser.selectedItems().size() != 1 || !browser.selectedItems().front()->identifier())
            return {};
        return *browser.selectedItems().front()->identifier();
    }
    static bool isScrolledIntoView(const ImageBrowserView& browser, const std::string& identifier)
    {
        const auto item = browser.itemWithIdentifier(identifier);
        auto* view = item ? browser.itemViewForItem(item.get()) : nullptr;
        QScrollArea* scroll = browser.enclosingScrollView();
        if (!view || !scroll)
            return false;
        // The visible part is worked out in the coordinates of the scrolled content. With the
        // scroll bar at 300 and a viewport 200 high it covers 300 to 499, so a view from 480 to
        // 540 counts as visible: an overlap is enough, the whole view need not show.
        const QRect visible(QPoint(0, scroll->verticalScrollBar()->value()), scroll->viewport()->size());
        return visible.intersects(view->geometry());
    }
    const FontBrowserCatalogue& catalogue() const
    {
        return FontBrowserCatalogue::shared(coreString("_EditTextContainerObjectToolsModeContentView_NormalFont"));
    }
    // A font of the catalogue whose family has at least two fonts, and another family's font.
    std::pair<std::string, std::string> twoFontsOfDifferentFamilies() const
    {
        // The first entry gives the first name, and the walk stops at the first entry of another
        // family. If the catalogue holds one family the second name stays empty, and if it has no
        // entries both do.
        const auto& entries = catalogue().entries();
        std::string first, second;
        for (const auto& entry : entries)
            if (first.empty())
                first = entry.postScriptName;
            else if (entry.familyName != catalogue().entryWithPostScriptName(first)->familyName) {
                second = entry.postScriptName;
                break;
            }
        return {first, second};
    }
};

} // namespace

TEST_F(TextPanels, TheFontBrowserListsEveryFontByFamilyAndASearchNarrowsIt)
{
    MainWindow& window = openWindow();
    const auto text = addText(window);
    ASSERT_TRUE(text);
    fillText(*text, platform::Color::rgb(0.85, 0.2, 0.1));
    auto* panel = openFontPanel(window);
    ASSERT_TRUE(panel) << "the font panel opens from the text's inspector";
    EXPECT_EQ(panel->displayName(), coreString("_EditTextContainerFontObjectToolsModeContentView_Title"));
    ImageBrowserView* browser = panel->fontSelectionImageBrowserView();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->innerCellPadding(), 14);

    // Every font that opens, none hidden by a leading ".", each family run under its header.
    const auto& entries = catalogue().entries();
    // Without this an almost empty catalogue would let the comparisons below pass while showing
    // little.
    ASSERT_GT(entries.size(), 10u) << "the machine has fonts installed";
    const auto all = fontItems(*browser);
    EXPECT_EQ(all.size(), entries.size());
    // The list is flat: a header comes first and its fonts follow. This holds the family of the
    // last header met, so "FamilyName_Abc" sets it to "Abc" and every font up to the next header
    // must belong to "Abc". A font ahead of the first header would be compared with an empty name
    // and fail.
    std::string family;
    for (const auto& item : browser->items()) {
        ASSERT_TRUE(item->identifier());
        if (auto group = std::dynamic_pointer_cast<ImageBrowserGroupItem>(item)) {
            family = item->identifier()->substr(std::string("FamilyName_").size());
            continue;
        }
        EXPECT_NE(item->identifier()->front(), '.');
        const auto* entry = catalogue().entryWithPostScriptName(*item->identifier());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->familyName, family) << *item->identifier() << " sits under its family's header";
    }
    // The text's own font is selected and on screen.
    EXPECT_EQ(selectedIdentifier(*browser), faceOf(*text));
    EXPECT_TRUE(isScrolledIntoView(*browser, faceOf(*text)));
    // The visible thumbnails arrived from the workers.
    int withPicture = 0;
    // How many thumbnails are on screen depends on the window and the installed fonts, so the test
    // asks for at least one visible view whose item has a picture. Views that are not font views
    // are passed over by the cast.
    for (auto* view : browser->itemViews())
        if (auto* thumb = dynamic_cast<ImageBrowserItemView*>(view))
            if (thumb->isVisible() && thumb->item() && !std::static_pointer_cast<ImageBrowserItem>(thumb->item())->imageRef().isNull())
                ++withPicture;
    EXPECT_GT(withPicture, 0);

    // Two words with two blanks between them: every listed font has both, in any case.
    search(*panel, "sans  BOLD");
    const auto found = fontItems(*browser);
    ASSERT_FALSE(found.empty()) << "a bold sans is installed";
    // Fewer fonts than before shows that the search really narrowed the list; the loop below alone
    // would not notice a missing font or, on some machines, a search without effect.
    EXPECT_LT(found.size(), all.size());
    for (const auto& item : found) {
        const auto* entry = catalogue().entryWithPostScriptName(*item->identifier());
        ASSERT_TRUE(entry);
        // Each word is looked for on its own and may be in either name: a font with SANS in its
        // family name and BOLD only in its display name is a proper hit. The words are in capitals
        // because the catalogue's names compared here are too.
        for (const char* word : {"SANS", "BOLD"})
            EXPECT_TRUE(entry->upperDisplayName.find(word) != std::string::npos ||
                        entry->upperFamilyName.find(word) != std::string::npos)
                << *item->identifier() << " lacks " << word;
    }
    savePicture(window.grab().toImage(), "font-panel-after-search.png");
    savePicture(panel->grab().toImage(), "font-panel-after-search-panel.png");

    // A search that hides the text's font leaves no selection; clearing it lists everything.
    const auto* own = catalogue().entryWithPostScriptName(faceOf(*text));
    ASSERT_TRUE(own);
    // Looks for a family to search for that does not bring up the text's own font as well. If the
    // own display name is "ABC SANS BOLD", the family "ABC" is refused, since typing it would
    // match that font. Names with a blank are refused because they would be searched as separate
    // words.
    const auto elsewhere = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry.upperFamilyName.find(own->upperFamilyName) == std::string::npos &&
               own->upperDisplayName.find(entry.upperFamilyName) == std::string::npos &&
               entry.upperFamilyName.find(' ') == std::string::npos;
    });
    ASSERT_NE(elsewhere, entries.end());
    search(*panel, QString::fromStdString(elsewhere->familyName).toLower());
    EXPECT_FALSE(fontItems(*browser).empty());
    EXPECT_FALSE(browser->itemWithIdentifier(faceOf(*text)));
    EXPECT_TRUE(browser->selectedItems().empty()) << "the text's font is hidden";
    // Nothing is clicked after this, so the selection that comes back must have been taken by the
    // panel from the text's font.
    search(*panel, "");
    EXPECT_EQ(fontItems(*browser).size(), entries.size());
    EXPECT_EQ(selectedIdentifier(*browser), faceOf(*text));
}

TEST_F(TextPanels, AClickedFontIsOneUndoStepAndTheSelectionFollowsUndoAndTheInspector)
{
    MainWindow& window = openWindow();
    const auto text = addText(window);
    ASSERT_TRUE(text);
    const auto container = text->textContainer();
    // A size set beforehand shows that the click changes the face alone. The undo stack is emptied
    // again afterwards, otherwise this size change would lie under the click as a further step.
    container->setFontSize(50);
    document().document()->undoManager()->removeAllActions();
    const std::string original = faceOf(*text);
    auto* panel = openFontPanel(window);
    ASSERT_TRUE(panel);
    ImageBrowserView* browser = panel->fontSelectionImageBrowserView();
    auto [first, second] = twoFontsOfDifferentFamilies();
    // Clicking the font the text already has would prove nothing, so the other family's font is
    // used in that case.
    if (first == original)
        first = second;
    ASSERT_FALSE(first.empty());

    clickFont(*panel, first);
    EXPECT_EQ(faceOf(*text), first);
    EXPECT_FLOAT_EQ(container->fontSize(), 50.f) << "the text keeps its size";
    EXPECT_EQ(selectedIdentifier(*browser), first);
    auto& undo = *document().document()->undoManager();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    pump(0.1);
    EXPECT_EQ(faceOf(*text), original) << "one undo step";
    EXPECT_EQ(selectedIdentifier(*browser), original) << "the browser follows undo";
    EXPECT_TRUE(isScrolledIntoView(*browser, original));
    undo.redo();
    pump(0.1);
    EXPECT_EQ(faceOf(*text), first);
    EXPECT_EQ(selectedIdentifier(*browser), first);

    // A change from elsewhere (the inspector's font size, another font) moves the selection too.
    const auto last = catalogue().entries().back().postScriptName;
    // The font is set on the container, past the panel, so the selection can move only if the
    // panel follows the container's changes. The last entry is taken because it lies at the far
    // end of the list and has to be scrolled to.
    container->setFont(platform::Font::withName(last, 50));
    pump(0.1);
    EXPECT_EQ(selectedIdentifier(*browser), last);
    EXPECT_TRUE(isScrolledIntoView(*browser, last)) << "the last font scrolled into view";

    // Saved and reopened, the text keeps the clicked font.
    container->setFont(platform::Font::withName(first, 50));
    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    std::shared_ptr<MNTextObject> read;
    // The document has one text, added at the start of this test, so whichever text the loop ends
    // with is the one to check.
    for (const auto& object : reopened->primaryObjectsContainer()->objects())
        if (auto t = std::dynamic_pointer_cast<MNTextObject>(object))
            read = t;
    ASSERT_TRUE(read);
    EXPECT_EQ(faceOf(*read), first);
    EXPECT_FLOAT_EQ(read->textContainer()->fontSize(), 50.f);
}

TEST_F(TextPanels, AClickedFontGoesToEverySelectedTextAtTheEditedSizeAndLeavesOtherObjects)
{
    MainWindow& window = openWindow();
    const auto other = addText(window, "Other");
    ASSERT_TRUE(other);
    // The two texts get different sizes, 120 here and 40 for the edited one, so the size after the
    // click tells which text it was taken from.
    other->textContainer()->setFontSize(120);
    const auto rect = addRectangle(window);
    const auto edited = addText(window, "Edited");
    ASSERT_TRUE(edited && rect);
    edited->textContainer()->setFontSize(40);
    const std::string otherBefore = faceOf(*other);
    const auto [first, second] = twoFontsOfDifferentFamilies();
    // The target differs from the font the edited text has now, so that finding it there later is
    // a sign of the click.
    const std::string target = faceOf(*edited) == first ? second : first;

    struct Case {
        const char* name;
        bool withOthers;
    };
    // The order matters: the first pass must leave the other text untouched, because the second
    // pass compares it with the font it had before the loop.
    for (const Case c : {Case{"only the edited text", false}, Case{"with another text and a rectangle", true}}) {
        SCOPED_TRACE(c.name);
        auto view = canvasView(window);
        view->setSelectedObjects(c.withOthers ? MNBaseObjectList{edited, other, rect} : MNBaseObjectList{edited});
        pump(0.1);
        // The mode is entered through an adaptor made for the edited text's container, which
        // settles which text is being edited while other objects are selected too.
        view->enterSingleObjectToolModeForObject(MNTextContainerFontSingleObjectsToolsModeAdaptor::create(edited->textContainer()));
        pump(0.3);
        auto* panel = dynamic_cast<EditTextContainerFontObjectToolsModeContentView*>(rolloverPanel(window));
        ASSERT_TRUE(panel);
        waitForThumbnails(*panel);
        // The first pass clicks whichever of the two fonts is not the target. The edited text then
        // still has something to change in the second pass, where the target is clicked.
        clickFont(*panel, c.withOthers ? target : second == target ? first : second);
        if (!c.withOthers) {
            EXPECT_EQ(faceOf(*other), otherBefore) << "an unselected text keeps its font";
        } else {
            EXPECT_EQ(faceOf(*edited), target);
            EXPECT_EQ(faceOf(*other), target);
            EXPECT_FLOAT_EQ(other->textContainer()->fontSize(), 40.f) << "at the edited text's size";
            auto& undo = *document().document()->undoManager();
            // Takes back the second pass's click alone; the first pass's steps stay below it on
            // the stack. One undo has to restore both the other text's font and its size, from 40
            // to 120.
            undo.undo();
            pump(0.1);
            EXPECT_EQ(faceOf(*other), otherBefore) << "both texts change in one step";
            EXPECT_FLOAT_EQ(other->textContainer()->fontSize(), 120.f);
        }
        // Leaving the mode lets the next pass set its own selection and enter the mode afresh.
        view->exitSingleObjectToolMode();
        pump(0.3);
    }
}

TEST_F(TextPanels, TheLettersTableAndTheCanvasSelectTheSameLetter)
{
    MainWindow& window = openWindow();
    const auto text = addText(window, "AB C");
    ASSERT_TRUE(text);
    const auto container = text->textContainer();
    auto* panel = openLettersPanel(window);
    ASSERT_TRUE(panel) << "the letters panel opens from the text's inspector";
    QTableWidget* table = panel->lettersTableView();
    ASSERT_TRUE(table);
    const auto& letters = container->letters();
    ASSERT_EQ(std::size_t(table->rowCount()), letters.size());
    // The rows used below are 0, 1 and 2. "AB C" has three letters besides the blank, so this
    // holds whether or not the blank counts as a letter.
    ASSERT_GE(letters.size(), 3u);
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* cell = panel->cellAtRow(row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameTextField()->text().toStdString(), letters[std::size_t(row)]->letterDescription());
        EXPECT_EQ(table->rowHeight(row), 50);
        // A blank has no outline: its row shows only the description.
        EXPECT_EQ(cell->hasPreviewImage(), letters[std::size_t(row)]->previewImage() != nullptr) << "row " << row;
    }
    savePicture(panel->grab().toImage(), "letters-panel.png");

    // The table gets its mouse events through its viewport, and visualRect gives viewport
    // coordinates, so the click has to be sent there and not to the table itself.
    auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect r = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, r.center());
        pump(0.1);
    };
    // Table to canvas.
    clickRow(1);
    EXPECT_EQ(container->selectedLetterInSingleObjectsToolMode(), letters[1]);
    // Several rows: the canvas takes the row chosen last, the table keeps both.
    clickRow(0, Qt::ControlModifier);
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 2);
    EXPECT_EQ(panel->selectedRow(), 0);
    EXPECT_EQ(container->selectedLetterInSingleObjectsToolMode(), letters[0]);
    // Canvas to table.
    container->setSelectedLetterInSingleObjectsToolMode(letters[2]);
    pump(0.1);
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->selectionModel()->selectedRows().front().row(), 2);
    // A letter that is not in the text leaves the table without selection.
    container->setSelectedLetterInSingleObjectsToolMode(MNTextContainerLetter::create(nullptr));
    pump(0.1);
    EXPECT_TRUE(table->selectionModel()->selectedRows().empty());

    // Typing reloads the table; a selected letter that survives keeps its row.
    container->setSelectedLetterInSingleObjectsToolMode(letters[0]);
    pump(0.1);
    // Held by pointer across the text change. The comparison below then shows that the very same
    // letter object survived, not just that a letter with the same character stands in that row.
    const auto kept = letters[0];
    container->setTextUTF8("AB CD");
    pump(0.1);
    EXPECT_EQ(std::size_t(table->rowCount()), container->letters().size());
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(container->letters()[std::size_t(table->selectionModel()->selectedRows().front().row())], kept);
    // One that does not leaves none.
    const auto lastLetter = container->letters().back();
    // The last letter is the "D" of "AB CD". Shortening the text to "A" removes it, and the
    // selection must go rather than pass to the row that is left.
    container->setSelectedLetterInSingleObjectsToolMode(lastLetter);
    pump(0.1);
    container->setTextUTF8("A");
    pump(0.1);
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_TRUE(table->selectionModel()->selectedRows().empty());
}

TEST_F(TextPanels, ALetterRotatedAndMovedInThePropertyEditorUndoesAndRedoes)
{
    MainWindow& window = openWindow();
    const auto text = addText(window, "Hi");
    ASSERT_TRUE(text);
    const auto container = text->textContainer();
    auto* panel = openLettersPanel(window);
    ASSERT_TRUE(panel);
    QTableWidget* table = panel->lettersTableView();
    const QRect r = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    pump(0.3);
    // The panel puts off part of its updates; they are carried out now, so that the editors for
    // the clicked letter exist before they are looked up.
    panel->flushPendingUpdates();
    const auto letter = container->letters()[1];
    ASSERT_EQ(container->selectedLetterInSingleObjectsToolMode(), letter);
    ASSERT_TRUE(panel->propertyEditorView()) << "the picked letter's editors";
    // The editors sit below the table.
    EXPECT_GT(panel->propertyEditorScrollView()->geometry().top(), table->geometry().top());

    // Replaces the field's whole content and commits it with Return. Each call ends as one step on
    // the undo stack, which the two undos further down rely on.
    auto typeInto = [](QWidget* field, const char* value) {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, value);
        QTest::keyClick(field, Qt::Key_Return);
        pump(0.3);
    };
    NumberValueEditor* rotation = nullptr;
    PointValueEditor* offset = nullptr;
    // The editor classes have no meta-object of their own: found by their C++ type.
    for (auto* e : panel->propertyEditorView()->findChildren<QWidget*>()) {
        // Several editors may have the same type, so the property key picks out the right one. If
        // the key is not found the pointer stays null and the assertions after the loop stop the
        // test.
        if (auto* number = dynamic_cast<NumberValueEditor*>(e); number && number->valueTargetKey() == "rotation")
            rotation = number;
        if (auto* point = dynamic_cast<PointValueEditor*>(e); point && point->valueTargetKey() == "offset")
            offset = point;
    }
    ASSERT_TRUE(rotation && rotation->stringField());
    ASSERT_TRUE(offset && offset->xField());
    typeInto(rotation->stringField(), "30");
    EXPECT_NEAR(letter->rotation(), 30.f, 1e-3);
    typeInto(offset->xField(), "12");
    EXPECT_NE(letter->offset().x, 0.0);
    // The test asks only that typing 12 moved the letter, and keeps the resulting offset to
    // compare with after the redo.
    const double movedX = letter->offset().x;

    auto& undo = *document().document()->undoManager();
    // Steps come back in reverse order: the first undo resets the offset while the rotation stays
    // at 30, the second resets the rotation. Two redos then bring back both values.
    undo.undo();
    pump(0.1);
    EXPECT_DOUBLE_EQ(letter->offset().x, 0.0);
    EXPECT_NEAR(letter->rotation(), 30.f, 1e-3);
    undo.undo();
    pump(0.1);
    EXPECT_NEAR(letter->rotation(), 0.f, 1e-3);
    undo.redo();
    undo.redo();
    pump(0.1);
    EXPECT_NEAR(letter->rotation(), 30.f, 1e-3);
    EXPECT_DOUBLE_EQ(letter->offset().x, movedX);
}

TEST_F(TextPanels, TypingOnTheCanvasReloadsTheLettersTable)
{
    MainWindow& window = openWindow();
    const auto text = addText(window, "AB");
    ASSERT_TRUE(text);
    const auto container = text->textContainer();
    // A click on the selected text starts typing, with the letters panel beside it.
    clickCanvas(window, centreOf(*text));
    auto* panel = dynamic_cast<EditTextContainerObjectToolsModeContentView*>(rolloverPanel(window));
    ASSERT_TRUE(panel) << "the letters panel comes with typing on the canvas";
    QTableWidget* table = panel->lettersTableView();
    ASSERT_EQ(table->rowCount(), 2);
    // Key events go to the canvas's own widget, which also gets the focus, so the letters are
    // typed into the text and not into the panel.
    QWidget* canvas = window.documentCanvasView()->canvasWidget();
    canvas->setFocus();
    QTest::keyClicks(canvas, "CD");
    pump(0.1);
    // The click put the text into typing with "AB" in place, and the new letters are expected
    // behind it, so row 3 is the "D".
    ASSERT_EQ(container->textUTF8(), "ABCD");
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(panel->cellAtRow(3)->nameTextField()->text().toStdString(), container->letters()[3]->letterDescription());
    EXPECT_TRUE(table->selectionModel()->selectedRows().empty());

    // A row picks its letter; Escape on the canvas goes back to typing and clears the row.
    const QRect r = table->visualRect(table->model()->index(2, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    pump(0.1);
    EXPECT_EQ(container->selectedLetterInSingleObjectsToolMode(), container->letters()[2]);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Escape);
    pump(0.1);
    // Escape must clear both sides: the container holds no selected letter, and the table follows
    // with no selected row.
    EXPECT_FALSE(container->selectedLetterInSingleObjectsToolMode());
    EXPECT_TRUE(table->selectionModel()->selectedRows().empty());
}
