// The name-typography assistant in the window: the letter fields, the page stack and its slides,
// the pages' rules, and the main roads from the start-up window and from a document's Canvas menu
// to a finished logo.

#include "tests/app/panels/StylePresetsTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"

#include "app/inspector/BaseValueEditor.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"
#include "app/shell/startup/StartupWindowControllerSectionViews.h"
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "app/sheets/TypographySuggestionsInputComponentControl.h"
#include "app/sheets/TypographySuggestionsMainView.h"
#include "app/sheets/TypographySuggestionsPages.h"
#include "app/sheets/TypographySuggestionsSheet.h"
#include "app/sheets/TypographySuggestionsTextSubstitutionsWidget.h"
#include "core/canvas/ImageBrowserGroupItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QInputMethodEvent>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>

namespace typographysheettest {
namespace {

using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
using SeparatorLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter;
using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
using presetstest::pumpUntil;

// Gives UTF-8, so expected text with letters outside ASCII has to be compared as UTF-8 bytes.
std::string textOf(const Component& component)
{
    return QString::fromStdU16String(component.completeStringOfTextLetterCharacters()).toStdString();
}

// Counts how often a field asks to move on while it has no next view to give the focus to. The
// field is handed its address, so a test must take the delegate off again before it goes out of
// scope.
class CountingDelegate : public TypographySuggestionsInputComponentControlDelegate {
public:
    int asked = 0;
    void typographySuggestionsInputComponentControlWantedToSelectNextFirstResponderButNonePresent(
        TypographySuggestionsInputComponentControl&) override
    {
        ++asked;
    }
};

// Adds to the shared window fixture what the letter fields and pages need: a count of beeps, an
// empty clipboard, a stand-alone field, and helpers that walk the page stack with real key and
// mouse events. The helpers wait on a condition where they can, since slides and generator runs
// finish in later turns of the event loop.
class TypographySheet : public presetstest::PresetsWindowTest {
protected:
    void SetUp() override
    {
        PresetsWindowTest::SetUp();
        // The handler is shared by all editors, so the former one is kept and put back in
        // TearDown. The lambda captures this fixture and must not stay installed after the test
        // has ended.
        m_previousBeep = BaseValueEditor::setBeepHandler([this] { ++m_beeps; });
        // Without this, text left by an earlier test could make a copy that did nothing look as if
        // it had worked.
        platform::Clipboard::general()->clearContents();
    }
    void TearDown() override
    {
        // Floating widgets are closed before the base class takes its windows down, so that none
        // is left open over a window that is going away.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        BaseValueEditor::setBeepHandler(m_previousBeep);
        auto& startup = StartupWindowController::sharedStartupWindowController();
        // The start-up window is a shared object that outlives the test, so it is hidden, not
        // destroyed.
        startup.hide();
        PresetsWindowTest::TearDown();
    }
    // A field in a window of its own, bound to a fresh component.
    TypographySuggestionsInputComponentControl* makeField(int width = 500, int height = 60)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(width + 40, height + 40);
        m_input = Input::create();
        auto* field = new TypographySuggestionsInputComponentControl(m_host.get());
        field->setGeometry(20, 20, width, height);
        field->setInputComponent(m_input->nameComponent());
        field->setPlaceholderStringIfNoCharactersArePresent("Name");
        m_host->show();
        // A field can only receive the focus in an active window, and activation arrives through
        // the event loop. The short pump afterwards lets both take effect before the caller types.
        m_host->activateWindow();
        field->setFocus();
        pump(0.15);
        return field;
    }
    static std::string clipboardText()
    {
        // Reads the same pasteboard type that the paste tests write. No data of that type gives an
        // empty string, which no copied text in these tests equals.
        auto data = platform::Clipboard::general()->dataForType(MNDocumentCanvasView::kStringPasteboardType);
        return data ? std::string(data->begin(), data->end()) : std::string();
    }
    static void waitForSlide(TypographySuggestionsMainView& stack)
    {
        // Gives up after three seconds without failing; a slide that hangs shows in the caller's
        // next check. The extra pump gives events queued at the end of the slide a turn of their
        // own.
        pumpUntil([&] { return !stack.isAnimating(); }, 3);
        pump(0.05);
    }
    // Holds a slide half-way, whatever the machine's load: the slide runs on the wall clock, and a
    // busy machine can let its whole 0.4 s pass inside one turn of the event loop.
    static void holdMidSlide(TypographySuggestionsMainView& stack)
    {
        pumpUntil([&] { return stack.isAnimating(); }, 3);
        // A failed ASSERT leaves only this helper, not the test that called it. A test that
        // depends on the held slide therefore checks isAnimating once more for itself.
        ASSERT_TRUE(stack.runningSlide());
        stack.runningSlide()->pause();
        // Setting the time while paused moves the pages to their positions at half of the total,
        // 0.2 s of a 0.4 s slide, and they stay there until releaseSlide resumes the slide.
        stack.runningSlide()->setCurrentTime(stack.runningSlide()->totalDuration() / 2);
    }
    static void releaseSlide(TypographySuggestionsMainView& stack)
    {
        if (stack.runningSlide())
            stack.runningSlide()->resume();
        waitForSlide(stack);
    }
    // Types into the field the way the keyboard does: one key event a character.
    static void type(QWidget* field, const char* text)
    {
        QTest::keyClicks(field, QString::fromUtf8(text));
        pump(0.02);
    }
    template <class Page>
    static Page* frontPage(TypographySuggestionsMainView& stack)
    {
        // Null when another kind of page is in front, so checking the result also proves which
        // page the stack has reached.
        return dynamic_cast<Page*>(stack.frontView());
    }
    // The typed name, initials and tagline through the pages, ending on the grid with its results.
    TypographySuggestionsSuggestionsContentView* typeSunRise(TypographySuggestionsMainView& stack)
    {
        // ASSERT cannot be used in a function that returns a value, so each step expects the page
        // and then returns null by hand. Callers have to check the returned grid before they use
        // it.
        auto* name = frontPage<TypographySuggestionsNameContentView>(stack);
        EXPECT_TRUE(name);
        if (!name)
            return nullptr;
        type(name->nameComponentControl(), "Sun Rise");
        // Tab hands the focus from the name to the initials on the same page. Return in the
        // initials, the last field of that page, then brings the tagline page.
        QTest::keyClick(name->nameComponentControl(), Qt::Key_Tab);
        pump(0.15);
        EXPECT_TRUE(name->initialsComponentControl()->hasFocus());
        type(name->initialsComponentControl(), "SR");
        QTest::keyClick(name->initialsComponentControl(), Qt::Key_Return);
        waitForSlide(stack);
        auto* tagline = frontPage<TypographySuggestionsTaglineContentView>(stack);
        EXPECT_TRUE(tagline);
        if (!tagline)
            return nullptr;
        type(tagline->taglineComponentControl(), "Design Studio");
        QTest::keyClick(tagline->taglineComponentControl(), Qt::Key_Return);
        waitForSlide(stack);
        auto* grid = frontPage<TypographySuggestionsSuggestionsContentView>(stack);
        EXPECT_TRUE(grid);
        if (!grid)
            return nullptr;
        // The generator delivers its results in a later turn of the event loop, so the grid page
        // can be in front for a while with nothing in it. The long limit leaves room for a slow
        // machine.
        EXPECT_TRUE(pumpUntil([&] { return !grid->generatorResults().empty(); }, 30));
        pump(0.1);
        return grid;
    }
    // The first cell of the grid whose result offers its letters (or, with `substitutable` false,
    // one that does not).
    static std::shared_ptr<ImageBrowserItem> cellWithSubstitutableLetters(ImageBrowserView& grid, bool substitutable = true)
    {
        // Cells that stand for something other than a generator result are passed over for either
        // value of the flag. Null means that no cell of the wanted kind was found.
        for (const auto& cell : presetstest::PresetsWindowTest::cells(grid)) {
            auto result = cell->representedObject().objectAs<MNObjectsContainerNameTypographySuggestionsGeneratorResult>();
            if (result && MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager::canUseTextSubstitutionInResult(result) ==
                              substitutable)
                return cell;
        }
        return nullptr;
    }
    static void clickGridCell(ImageBrowserView& grid, const std::shared_ptr<ImageBrowserItem>& cell)
    {
        // The click goes to a position inside the view, so a cell further down must be scrolled
        // into sight first, and the pump lets the new scroll position settle.
        grid.scrollItemToVisible(cell.get());
        pump(0.1);
        clickCell(grid, cell);
    }
    // Clicks the marker over the first letter whose input letter is this character.
    static bool clickMarkerOfLetter(TypographySuggestionsTextSubstitutionsContentView& page, char16_t character)
    {
        // Markers of separators and other letters without a character fail the cast and are
        // skipped. False means that no marker stands over the character, which a caller can tell
        // apart from a click that opened nothing.
        for (const auto& [frame, information] : page.markerFramesInViewWidget()) {
            auto text = std::dynamic_pointer_cast<TextLetter>(information->letter());
            if (!text || text->letter() != character)
                continue;
            QWidget* widget = page.canvasViewWidget();
            // The pointer moves over the marker and the events run before the button goes down, as
            // they would under a real mouse.
            QTest::mouseMove(widget, frame.center());
            pump(0.05);
            QTest::mousePress(widget, Qt::LeftButton, {}, frame.center());
            QTest::mouseRelease(widget, Qt::LeftButton, {}, frame.center());
            pump(0.2);
            return true;
        }
        return false;
    }
    // Picks the substitute whose text letter is this character in the open widget.
    static bool pickSubstitute(TypographySuggestionsTextSubstitutionsWidget& widget, char16_t character)
    {
        // Looks for the character itself and not for a position, so the order of the substitutes
        // may change without breaking the test. Cells that hold no text letter are skipped.
        ImageBrowserView* browser = widget.substitutionImageBrowserView();
        for (const auto& cell : presetstest::PresetsWindowTest::cells(*browser)) {
            auto letter = std::dynamic_pointer_cast<TextLetter>(
                cell->representedObject().objectAs<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>());
            if (letter && letter->letter() == character) {
                browser->scrollItemToVisible(cell.get());
                pump(0.1);
                clickCell(*browser, cell);
                return true;
            }
        }
        return false;
    }
    void savePicture(QWidget& widget, const char* name)
    {
        // With the variable set, the pictures land in that directory for looking at; otherwise
        // they go to the test's own folder. Only the saving is checked, not what the picture
        // shows.
        const char* directory = std::getenv("MONDREL_TEST_PICTURES");
        const std::string path = (directory ? std::string(directory) : folder()) + "/" + name;
        EXPECT_TRUE(widget.grab().toImage().save(QString::fromStdString(path))) << path;
    }

    // The document saved at the path, read back.
    static std::shared_ptr<MNDocument> readBack(const std::string& path)
    {
        // Null both for data that cannot be read and for data whose root is something other than
        // an MNDocument.
        auto read = MNDocument::readDocumentWithData(readBytes(path));
        return read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
    }
    static platform::ValueData archived(const std::shared_ptr<MNObjectsContainer>& container)
    {
        // Comparing two canvases by their archived bytes covers everything an archive stores,
        // without listing properties one by one.
        auto data = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(container)));
        return data ? *data : platform::ValueData{};
    }

    int m_beeps = 0;
    BaseValueEditor::BeepHandler m_previousBeep;
    std::unique_ptr<QWidget> m_host;
    // Held by the fixture so that tests can read the letters from the model behind the field, or
    // change them there without a key event.
    std::shared_ptr<Input> m_input;
};

// --- The letter field ------------------------------------------------------------------------------

TEST_F(TypographySheet, TypedLettersBecomeTextAndSeparatorLettersAndCopyAsText)
{
    auto* field = makeField();
    type(field, "x y");
    const auto& letters = m_input->nameComponent()->letters();
    // ASSERT, because the checks below index the three letters.
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<TextLetter>(letters[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<SeparatorLetter>(letters[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<TextLetter>(letters[2]));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "x y");
    EXPECT_EQ(m_beeps, 0);

    // Cut takes the selection; copy and cut without a selection beep.
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    // The cut has emptied the field, so there is nothing left to select. The copy and the cut that
    // follow each find no selection and beep once, which makes two.
    EXPECT_FALSE(m_input->nameComponent()->hasAnyLetters());
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(m_beeps, 2);

    // Paste puts the text back; a line break in it never becomes a letter.
    platform::Clipboard::general()->setDataForType(platform::ValueData{'A', '\n', 'b'}, MNDocumentCanvasView::kStringPasteboardType);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Three characters were on the clipboard and two letters arrive. The field was empty before
    // the paste, so the text is exactly what the paste put in.
    EXPECT_EQ(textOf(*m_input->nameComponent()), "Ab");
}

TEST_F(TypographySheet, APasteStopsWithOneBeepOnceMoreThanFiftyLettersAreIn)
{
    auto* field = makeField();
    const std::string sixty(60, 'q');
    platform::Clipboard::general()->setDataForType(platform::ValueData(sixty.begin(), sixty.end()), MNDocumentCanvasView::kStringPasteboardType);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // A letter is refused only once more than fifty are in. With fifty present the next one still
    // fits, which gives 51, and the 52nd ends the paste with its beep.
    EXPECT_EQ(m_input->nameComponent()->numberOfLetters(), 51);
    EXPECT_EQ(m_beeps, 1);
    // A megabyte stops at once too.
    const std::string megabyte(1 << 20, 'm');
    platform::Clipboard::general()->setDataForType(platform::ValueData(megabyte.begin(), megabyte.end()),
                                                   MNDocumentCanvasView::kStringPasteboardType);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // The field already holds 51 letters, so this paste adds none and ends at its first character.
    // The count of beeps goes from 1 to 2, not up by one for each character.
    EXPECT_EQ(m_input->nameComponent()->numberOfLetters(), 51);
    EXPECT_EQ(m_beeps, 2);
}

TEST_F(TypographySheet, FourLettersInAFiveHundredBySixtyFieldSitInFortyTwoPointSlots)
{
    auto* field = makeField(500, 60);
    type(field, "ABCD");
    // Four slots of 42 take 168 of the 500 points. The remaining 332 are split evenly, so the
    // first slot starts at 166.
    EXPECT_EQ(field->letterWidth(), 42);
    EXPECT_EQ(field->letterXStartPosition(), 166);
    ASSERT_EQ(field->letterFrames().size(), 4u);
    EXPECT_EQ(field->letterFrames()[0], QRect(166, 0, 42, 52));
    field->setInsertPointRange({2, 0});
    // The point before the third letter lies at 166 + 2 * 42 = 250. The bar is 4 wide and centred
    // on that boundary, so its frame starts at 248.
    EXPECT_EQ(field->insertPointFrame(), QRect(248, 0, 4, 52));
    // The input method's rectangle: 10 x 10 at the right edge of the letter before the point.
    EXPECT_EQ(static_cast<QWidget*>(field)->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(250 - 10, 0, 10, 10));
}

TEST_F(TypographySheet, ThePlaceholderShowsOnlyWithoutLettersAndFocus)
{
    auto* field = makeField();
    EXPECT_FALSE(field->showsPlaceholder()) << "focused";
    // The field is still empty, so the focus is all that has hidden the placeholder so far.
    field->clearFocus();
    pump(0.15);
    EXPECT_TRUE(field->showsPlaceholder());
    // Sets the letters in the model while the field has no focus, so that only their presence can
    // hide the placeholder again.
    m_input->nameComponent()->forceSetCompleteString(u"Q");
    EXPECT_FALSE(field->showsPlaceholder());
}

TEST_F(TypographySheet, TabAndShiftTabMoveOnOrAskTheDelegateAndNeverLeaveThroughQtsChain)
{
    auto* field = makeField();
    CountingDelegate delegate;
    field->setDelegate(&delegate);
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(field->hasFocus()) << "Shift-Tab without a previous view does nothing";
    EXPECT_EQ(delegate.asked, 0);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_TRUE(field->hasFocus());
    // Return takes the same way onward as Tab, so without a next view it asks the delegate a
    // second time.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(delegate.asked, 2);

    auto* other = new TypographySuggestionsInputComponentControl(m_host.get());
    other->setGeometry(0, 0, 100, 20);
    // A widget that is not shown cannot take the focus, so the second field must be visible before
    // the first one hands over to it.
    other->show();
    field->setNextViewToSetAsKeyView(other);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    // With a next view set, the field moves the focus itself and leaves the delegate alone, so the
    // count stays at 2.
    EXPECT_EQ(delegate.asked, 2);
    // The delegate lives on this test's stack, while the field lives in m_host until the fixture
    // goes. Taking it off here keeps the field from calling a delegate that no longer exists.
    field->setDelegate(nullptr);
}

TEST_F(TypographySheet, MouseSelectsBetweenSlotBoundariesAndDoubleClickSelectsAll)
{
    auto* field = makeField(500, 60);
    type(field, "ABCD");
    // Slots start at 20 + 166 in the host; in the field: 166, 208, 250, 292, 334.
    QTest::mouseDClick(field, Qt::LeftButton, {}, QPoint(200, 30));
    // A range is a start and a length, so {0, 4} covers all four letters.
    EXPECT_EQ(field->insertPointRange(), (MNTypographyLetterRange{0, 4}));
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(190, 30)); // nearer 208 than 166
    QTest::mouseMove(field, QPoint(300, 30));                     // nearer 292
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(300, 30));
    // The press at 190 is 18 from boundary 208 and 24 from 166, so it anchors before the second
    // letter. The release at 300 is 8 from 292, the boundary after the third. From boundary 1 to
    // boundary 3 is a length of 2, and the earlier selection of everything is gone.
    EXPECT_EQ(field->insertPointRange(), (MNTypographyLetterRange{1, 2}));

    // Arrows collapse the selection and stop at both ends.
    QTest::keyClick(field, Qt::Key_Right);
    // Right with a selection goes to its end, 1 + 2 = 3, and not one letter further on.
    EXPECT_EQ(field->insertPointRange(), (MNTypographyLetterRange{3, 0}));
    // More presses than there are letters: the first one reaches 4, and the others must leave the
    // point there instead of running past the end.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(field, Qt::Key_Right);
    EXPECT_EQ(field->insertPointRange(), (MNTypographyLetterRange{4, 0}));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(field->insertPointRange(), (MNTypographyLetterRange{0, 0}));
    // Delete removes the letter after the point. The point stands at 0, so the A goes.
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(textOf(*m_input->nameComponent()), "BCD");
    QTest::keyClick(field, Qt::Key_End);
    // Three letters are left, so 3 is the end of the text, and Backspace takes the letter before
    // it, the D.
    field->setInsertPointRange({3, 0});
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(textOf(*m_input->nameComponent()), "BC");
}

TEST_F(TypographySheet, ComposedCharactersAreMarkedUntilTheCommitLeavesExactlyTheCommittedLetters)
{
    auto* field = makeField();
    type(field, "a");
    {
        // Text still being composed goes into the component at once as ordinary letters; the
        // marked range is what sets it apart.
        QInputMethodEvent compose(QString("k"), {});
        QApplication::sendEvent(field, &compose);
    }
    EXPECT_TRUE(field->hasMarkedText());
    EXPECT_EQ(textOf(*m_input->nameComponent()), "ak");
    {
        // Each composing event carries the whole composed text, so it replaces the marked letters
        // instead of following them. The result is "aka", not "akka".
        QInputMethodEvent compose(QString("ka"), {});
        QApplication::sendEvent(field, &compose);
    }
    EXPECT_EQ(textOf(*m_input->nameComponent()), "aka");
    // The composed part starts after the typed a and is two letters long.
    EXPECT_EQ(field->markedRange(), (MNTypographyLetterRange{1, 2}));
    {
        // The commit carries no composed text, only the final string. The two marked letters give
        // way to the one committed letter, and nothing stays marked.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("\u304b"));
        QApplication::sendEvent(field, &commit);
    }
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(textOf(*m_input->nameComponent()), "a\u304b");
    // The input method is told about the text before and after the commit through this query. It
    // is asked through QWidget, where inputMethodQuery is public.
    EXPECT_EQ(static_cast<QWidget*>(field)->inputMethodQuery(Qt::ImSurroundingText).toString().toStdString(), "a\u304b");
}

TEST_F(TypographySheet, TheInsertPointBlinksOnlyInTheActiveWindowAndTheRemoveButtonEmptiesTheField)
{
    auto* field = makeField();
    type(field, "Sun");
    pump(0.15);
    EXPECT_TRUE(field->showsInsertPoint());
    ASSERT_TRUE(field->removeEverythingButton());
    // The window must really be active here, otherwise the change seen after the other window
    // takes over would prove nothing.
    ASSERT_TRUE(field->window()->isActiveWindow());
    EXPECT_TRUE(field->insertPointIsBlinking());
    EXPECT_DOUBLE_EQ(field->insertPointAlpha(), 1.0);
    // A second top-level window is needed to take the activation away; moving the focus inside the
    // same window would leave that window active.
    QWidget other;
    other.show();
    other.activateWindow();
    pump(0.15);
    ASSERT_FALSE(field->window()->isActiveWindow());
    EXPECT_FALSE(field->insertPointIsBlinking());
    // In an inactive window the bar does not vanish but stands still at a faint 0.1, so the place
    // for typing can still be seen.
    EXPECT_DOUBLE_EQ(field->insertPointAlpha(), 0.1);
    m_host->activateWindow();
    field->setFocus();
    pump(0.15);
    EXPECT_TRUE(field->removeEverythingButton()->isVisible());
    QTest::mouseClick(field->removeEverythingButton(), Qt::LeftButton);
    EXPECT_FALSE(m_input->nameComponent()->hasAnyLetters());
    // The button is there only to empty the field, so it goes away along with the last letter.
    EXPECT_FALSE(field->removeEverythingButton()->isVisible());
}

// --- The page stack --------------------------------------------------------------------------------

TEST_F(TypographySheet, PagesSlideInFromTheRightAndBackAndALeftPageIsTornDownOnceAfterItsSlide)
{
    QWidget host;
    host.resize(1000, 600);
    auto* stack = new TypographySuggestionsMainView(&host);
    stack->setGeometry(host.rect());
    host.show();
    auto input = Input::create();
    // Handing over the input is what brings up the first page; until then the stack has none to
    // show.
    stack->setInput(input);
    auto* name = frontPage<TypographySuggestionsNameContentView>(*stack);
    ASSERT_TRUE(name);
    EXPECT_FALSE(stack->isAnimating()) << "the first page comes without a slide";
    EXPECT_FALSE(name->backButton());
    ASSERT_TRUE(name->nextButton());
    // Both spacings: 840 wide at x = 80; the arrow 24 from the edge, centred in height.
    EXPECT_EQ(name->contentView()->geometry(), QRect(80, 0, 840, 600));
    // The arrow is 32 x 96, so x is 1000 - 24 - 32 = 944 and y is (600 - 96) / 2 = 252.
    EXPECT_EQ(name->nextButton()->geometry(), QRect(1000 - 24 - 32, 252, 32, 96));

    // Initials alone pass; a name of spaces does not.
    input->nameComponent()->forceSetCompleteString(u"   ");
    // The answer is queued before the click, because the alert is raised and answered while the
    // click is being handled.
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    QTest::mouseClick(name->nextButton(), Qt::LeftButton);
    pump(0.05);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().back().buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(stack->frontView(), name);
    // The name still holds its three spaces. That the page now lets go is therefore due to the
    // initials alone.
    input->initialsComponent()->forceSetCompleteString(u"SR");
    QTest::mouseClick(name->nextButton(), Qt::LeftButton);
    holdMidSlide(*stack);
    ASSERT_TRUE(stack->isAnimating());
    // The stack reports the incoming page as its front view from the start of the slide, not from
    // its end.
    auto* tagline = frontPage<TypographySuggestionsTaglineContentView>(*stack);
    ASSERT_TRUE(tagline);
    EXPECT_GT(tagline->x(), 0) << "comes in from the right";
    EXPECT_LT(name->x(), 0) << "leaves to the left";
    releaseSlide(*stack);
    EXPECT_EQ(tagline->geometry(), stack->rect());
    EXPECT_EQ(tagline->backButton()->geometry(), QRect(24, 252, 32, 96));
    // The name page waits beneath the tagline page. Going back uses this same object again, which
    // is why the checks below compare it with the pointer taken at the start.
    EXPECT_EQ(stack->previousFrontViews().size(), 1u);
    EXPECT_EQ(stack->numberOfPagesTornDown(), 0) << "a page pushed over stays alive";

    QTest::mouseClick(tagline->backButton(), Qt::LeftButton);
    holdMidSlide(*stack);
    // On the way back the name page is the front view at once, while the tagline page is still
    // sliding out and has to stay alive to be drawn.
    EXPECT_EQ(stack->frontView(), name);
    EXPECT_LT(name->x(), 0) << "comes back in from the left";
    EXPECT_EQ(stack->numberOfPagesTornDown(), 0) << "torn down only after the slide";
    releaseSlide(*stack);
    EXPECT_EQ(stack->numberOfPagesTornDown(), 1);
    EXPECT_TRUE(stack->previousFrontViews().empty());
    EXPECT_FALSE(stack->popFrontView()) << "nothing beneath the first page";
    stack->teardown();
}

TEST_F(TypographySheet, VariantCellsFollowTheLayoutsProportions)
{
    struct Case {
        double ratio;
        QSizeF cell;
    };
    // The ratio is height over width, and the cell keeps it: 155 / 465 is one third, and 350 / 175
    // is 2. Wide layouts get wide, low cells and tall ones narrow, high cells, while a square one
    // gets 310 on both sides.
    const Case cases[] = {
        {400.0 / 1200.0, QSizeF(465, 155)},
        {1.0, QSizeF(310, 310)},
        {2.0, QSizeF(175, 350)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QSizeF cell = TypographySuggestionsFilterSuggestionsContentView::cellSizeForRatioAndPadding(c.ratio, 0);
        EXPECT_NEAR(cell.width(), c.cell.width(), 1e-9);
        EXPECT_NEAR(cell.height(), c.cell.height(), 1e-9);
    }
}

TEST_F(TypographySheet, TheNextPageIsTheSubstitutionsOnlyForAResultThatOffersItsLetters)
{
    using Page = TypographySuggestionsBaseContentView;
    QWidget host;
    auto* stack = new TypographySuggestionsMainView(&host);
    const Page::PageKind suggestions = Page::PageKind::Suggestions;
    // A null kind stands for a stack that has no page yet, so the answer is where the assistant
    // begins.
    EXPECT_EQ(Page::nextContentViewClassForContentViewOfKind(nullptr, *stack, {})->kind, Page::PageKind::Name);
    // The empty argument stands for no chosen result. Without one there are no letters to swap, so
    // the grid leads straight to the variants.
    EXPECT_EQ(Page::nextContentViewClassForContentViewOfKind(&suggestions, *stack, {})->kind, Page::PageKind::FilterSuggestions);
    const Page::PageKind last = Page::PageKind::FilterSuggestions;
    EXPECT_EQ(Page::nextContentViewClassForContentViewOfKind(&last, *stack, {}), nullptr);
    const auto& order = Page::allOrderedContentViewClasses();
    ASSERT_EQ(order.size(), 5u);
    // The substitutions page has its fixed place between the grid and the variants. It is skipped
    // by the rule for the chosen result, not by being absent from this list.
    EXPECT_EQ(order[3].kind, Page::PageKind::TextSubstitutions);
}

// --- The main roads --------------------------------------------------------------------------------

TEST_F(TypographySheet, FromTheStartUpWindowTypedNameToAGoldDollarLogoInANewDocument)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump(0.2);
    auto& sections = *startup.startupWindowControllerSectionsContainerView();
    auto* button = startup.leftView()->sectionButtons()[2];
    ASSERT_TRUE(button->isEnabled()) << "the Typography button is live";
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump(0.2);
    auto* section = dynamic_cast<StartupWindowControllerTypographySuggestionsSectionContainerView*>(sections.frontSectionView());
    ASSERT_TRUE(section);
    TypographySuggestionsMainView* stack = section->mainView();
    ASSERT_TRUE(stack);
    auto* grid = typeSunRise(*stack);
    ASSERT_TRUE(grid);
    savePicture(*startup.window(), "typography-startup-grid-sun-rise.png");

    // One titled group per category, cells of 220 x 128 filled to the width, spacing 8.
    ImageBrowserView& browser = *grid->suggestionsImageBrowserView();
    EXPECT_EQ(browser.cellSpacing(), 8);
    // 220 is the smallest width: the cells of a row are widened until they fill it, so the actual
    // width depends on the window.
    EXPECT_GE(browser.cellSize().width, 220);
    ASSERT_FALSE(browser.items().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageBrowserGroupItem>(browser.items().front()));
    // One list is read from the grid's group items, the other from the generator's own grouping of
    // the same results. Comparing them catches missing, doubled and reordered groups alike.
    std::vector<std::string> titles, expected;
    for (const auto& item : browser.items())
        if (auto group = std::dynamic_pointer_cast<ImageBrowserGroupItem>(item)) {
            titles.push_back(group->groupTitle().value_or(""));
            EXPECT_FALSE(group->drawsBackground());
            EXPECT_TRUE(group->useBoldFont() && group->useLargeFont());
        }
    for (const auto& group : MNObjectsContainerNameTypographySuggestionsGenerator::orderedResultDictionaryByCategoryName(grid->generatorResults()))
        expected.push_back(group.categoryName);
    EXPECT_EQ(titles, expected) << "one titled group per category, in order";
    EXPECT_GE(titles.size(), 4u);
    // The emphasized letters, letter and font effects and checkerboards reach the grid.
    for (const char* title : {"Emphasized Letters", "Letter Effects", "Font Effects", "Checkerboard"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    // The grid starts 24 below the page's top.
    ASSERT_TRUE(browser.enclosingScrollView());
    EXPECT_EQ(browser.enclosingScrollView()->viewport()->geometry().top(), 24);

    auto cell = cellWithSubstitutableLetters(browser);
    ASSERT_TRUE(cell);
    clickGridCell(browser, cell);
    waitForSlide(*stack);
    auto* substitutions = frontPage<TypographySuggestionsTextSubstitutionsContentView>(*stack);
    ASSERT_TRUE(substitutions);
    // Every marker is min(24, w, h) of its letter's rectangle.
    const auto markers = substitutions->markerFramesInViewWidget();
    ASSERT_FALSE(markers.empty());
    for (const auto& [frame, information] : markers) {
        const auto r = information->rectInCanvas();
        // The limit of 24 keeps a marker from growing with its letter, and the other two keep it
        // from sticking out of a small one. The tolerance of 1 allows for frames in whole pixels.
        EXPECT_NEAR(frame.width(), std::min({24.0, r.size.width, r.size.height}), 1.0);
    }
    // Kept so that the old result stays alive during the comparison below, where a different
    // pointer shows that picking a substitute produced a new result.
    const auto before = substitutions->textSubstitutionManager()->result();
    ASSERT_TRUE(clickMarkerOfLetter(*substitutions, u'S'));
    auto widget = substitutions->openWidget();
    ASSERT_TRUE(widget && widget->isOpen()) << "a click on the S's marker opens its substitutes";
    ASSERT_GE(widget->categoryTitles().size(), 3u);
    EXPECT_EQ(widget->categoryTitles().front(), "Original");
    // The thumbnails come in after the widget has opened, so the picture waits until they have
    // settled.
    pumpUntil([&] { return presetstest::PresetsWindowTest::gridIsSettled(*widget->substitutionImageBrowserView()); }, 10);
    {
        const char* directory = std::getenv("MONDREL_TEST_PICTURES");
        const std::string path = (directory ? std::string(directory) : folder()) + "/typography-startup-substitutions.png";
        EXPECT_TRUE(sheettest::windowWithFloatingWindows(*startup.window(), {widget->popover()}).save(QString::fromStdString(path)));
    }
    ASSERT_TRUE(pickSubstitute(*widget, u'$'));
    EXPECT_NE(substitutions->textSubstitutionManager()->result(), before) << "the layout was made again";
    EXPECT_TRUE(widget->isOpen()) << "the widget stays open";
    // The chosen character must have reached the input of the new result, because the variants
    // page is meant to build on that and not on the name as first typed.
    EXPECT_NE(textOf(*substitutions->textSubstitutionManager()->result()->resultInputForGenerator()->nameComponent()).find('$'), std::string::npos);
    widget->close();
    pump(0.1);

    QTest::mouseClick(substitutions->nextButton(), Qt::LeftButton);
    waitForSlide(*stack);
    auto* variants = frontPage<TypographySuggestionsFilterSuggestionsContentView>(*stack);
    ASSERT_TRUE(variants);
    // The variants come from a run of their own, so the page is in front before it has any cells.
    ASSERT_TRUE(pumpUntil([&] { return !variants->generatedResults().empty(); }, 30));
    pump(0.1);
    pumpUntil([&] { return presetstest::PresetsWindowTest::gridIsSettled(*variants->suggestionsImageBrowserView()); }, 10);
    savePicture(*startup.window(), "typography-startup-variants.png");
    // The gold variant: the preset variants come last; gold is the first of them.
    auto cells = presetstest::PresetsWindowTest::cells(*variants->suggestionsImageBrowserView());
    ASSERT_GE(cells.size(), 16u);
    // Counts from the end, because the number of variants before the presets may differ. With 40
    // cells the first of the last 16 is at index 24. The 16 has to follow if the number of presets
    // changes.
    const std::size_t gold = cells.size() - 16;
    // The document controller is shared, so the test compares with the count before the click and
    // does not expect the new document to be the only one.
    const std::size_t documentsBefore = MyDocumentController::sharedDocumentController().documents().size();
    clickGridCell(*variants->suggestionsImageBrowserView(), cells[gold]);
    pump(0.3);
    const auto& documents = MyDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(documents.size(), documentsBefore + 1);
    auto document = documents.back();
    EXPECT_FALSE(document->isDocumentEdited()) << "a new, unedited document";
    auto canvas = document->document()->objectsContainers().front();
    EXPECT_TRUE(canvas->showRulers());
    EXPECT_TRUE(canvas->showRulerGuides());
    EXPECT_FALSE(canvas->objects().empty());
    document->mainWindow()->resize(1100, 750);
    pump(0.3);
    savePicture(*document->mainWindow(), "typography-startup-new-document.png");

    // It saves and reopens like any other.
    const std::string path = pathInFolder("Sun Rise.mondrel");
    ASSERT_TRUE(document->saveToURL(path).ok());
    auto reopened = readBack(path);
    ASSERT_TRUE(reopened);
    // The reopened canvas must archive to the same bytes as the one in the window, so nothing was
    // lost on the way through the file.
    EXPECT_EQ(archived(reopened->objectsContainers().front()), archived(canvas));
}

TEST_F(TypographySheet, CanvasMenuNameTypographyAddsTheChosenLogoAsASelectedCanvasOneUndoStep)
{
    MyDocument& document = newDocument(1300, 850);
    QAction* item = ApplicationMenu::findItem(*windowOf(document).menuBar(), "typographySuggestions:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().toStdString(), "Name Typography\u2026");
    QMenu* canvasMenu = ApplicationMenu::findMenu(*windowOf(document).menuBar(), "Canvas");
    // Menu items are enabled or disabled when their menu is about to open. Sending the signal runs
    // that check without putting a real menu on the screen, and aboutToHide ends it properly.
    emit canvasMenu->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    emit canvasMenu->aboutToHide();
    item->trigger();
    pump(0.3);
    auto* sheet = sheettest::openSheetOver<TypographySuggestionsSheet>(windowOf(document));
    ASSERT_TRUE(sheet);
    EXPECT_GE(sheet->contentView()->width(), 1000);
    TypographySuggestionsMainView* stack = sheet->mainView();
    ASSERT_TRUE(stack);
    auto* name = frontPage<TypographySuggestionsNameContentView>(*stack);
    ASSERT_TRUE(name);
    type(name->nameComponentControl(), "Sun Rise");
    pump(0.7); // the letters have grown in
    savePicture(*sheet->contentView(), "typography-sheet-name-page.png");
    // Edit > Select All and Copy act on the focused field.
    {
        QMenuBar& bar = *windowOf(document).menuBar();
        QAction* selectAll = ApplicationMenu::findItem(bar, "selectAll:");
        QAction* copy = ApplicationMenu::findItem(bar, "copy:");
        QMenu* edit = ApplicationMenu::findMenu(bar, "Edit");
        ASSERT_TRUE(selectAll && copy && edit);
        name->nameComponentControl()->setFocus();
        pump(0.15);
        // Edit commands go to whatever has the focus, so without this check a failure below could
        // not be told from a lost focus.
        ASSERT_EQ(QApplication::focusWidget(), name->nameComponentControl());
        emit edit->aboutToShow();
        EXPECT_TRUE(selectAll->isEnabled());
        EXPECT_FALSE(copy->isEnabled()) << "nothing selected yet";
        emit edit->aboutToHide();
        selectAll->trigger();
        // The menu has to be announced again: the state of Copy was worked out before Select All
        // made a selection.
        emit edit->aboutToShow();
        EXPECT_TRUE(copy->isEnabled());
        emit edit->aboutToHide();
        copy->trigger();
        EXPECT_EQ(clipboardText(), "Sun Rise");
    }
    // Select All is still in force after the copy, so a single Backspace empties the whole name.
    // typeSunRise then types it afresh; otherwise it would stand there twice.
    QTest::keyClick(name->nameComponentControl(), Qt::Key_Backspace);
    auto* grid = typeSunRise(*stack); // adds its initials and tagline
    ASSERT_TRUE(grid);
    const int runsBefore = grid->numberOfRuns();

    // Switching to the dark appearance rebuilds the grid (its thumbnails follow the appearance).
    {
        // A copy of the list, which keeps the old items alive. New items therefore cannot sit at
        // the same addresses, and comparing pointers further down is reliable.
        const auto itemsBefore = grid->suggestionsImageBrowserView()->items();
        auto& defaults = platform::UserDefaults::standard();
        defaults.setObjectForKey(platform::Value(std::int64_t(MNAppearanceHelper::kGeneralTintDark)),
                                 "MNAppearanceHelper_UserDefaults_GeneralTintKey");
        MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
        const auto itemsDark = grid->suggestionsImageBrowserView()->items();
        // Removing the key brings back the state without a stored choice. The second update
        // applies it, so the rest of this test and later ones do not run in the dark appearance.
        defaults.removeObjectForKey("MNAppearanceHelper_UserDefaults_GeneralTintKey");
        MNAppearanceHelper::sharedAppearanceHelper()->updateAppearanceFromPrefs(true);
        ASSERT_EQ(itemsDark.size(), itemsBefore.size());
        EXPECT_NE(itemsDark.front(), itemsBefore.front()) << "new items after the switch";
        pump(0.2);
    }

    // Going back to the grid shows the same results without a new run.
    auto cell = cellWithSubstitutableLetters(*grid->suggestionsImageBrowserView());
    // The cell is looked up only after the switches of appearance, because each of them replaced
    // the grid's items; one found earlier would no longer belong to the grid.
    ASSERT_TRUE(cell);
    const auto resultsBefore = grid->generatorResults();
    clickGridCell(*grid->suggestionsImageBrowserView(), cell);
    waitForSlide(*stack);
    auto* substitutions = frontPage<TypographySuggestionsTextSubstitutionsContentView>(*stack);
    ASSERT_TRUE(substitutions);
    QTest::mouseClick(substitutions->backButton(), Qt::LeftButton);
    waitForSlide(*stack);
    ASSERT_EQ(stack->frontView(), grid);
    // The grid page stayed alive beneath the substitutions page, so going back uncovers it with
    // its results and need not start the generator again.
    EXPECT_EQ(grid->numberOfRuns(), runsBefore);
    EXPECT_EQ(grid->generatorResults(), resultsBefore);

    // A result without letters to swap goes straight to the variants.
    if (auto plain = cellWithSubstitutableLetters(*grid->suggestionsImageBrowserView(), false)) {
        clickGridCell(*grid->suggestionsImageBrowserView(), plain);
        waitForSlide(*stack);
        EXPECT_TRUE(frontPage<TypographySuggestionsFilterSuggestionsContentView>(*stack));
        QTest::mouseClick(stack->frontView()->backButton(), Qt::LeftButton);
        waitForSlide(*stack);
    }
    // The same cell can be clicked again, since the grid kept its items while the other pages lay
    // over it.
    clickGridCell(*grid->suggestionsImageBrowserView(), cell);
    waitForSlide(*stack);
    // The pointer has to be fetched anew: the earlier substitutions page was torn down when the
    // stack went back, and this click made another one.
    substitutions = frontPage<TypographySuggestionsTextSubstitutionsContentView>(*stack);
    ASSERT_TRUE(substitutions);
    QTest::mouseClick(substitutions->nextButton(), Qt::LeftButton);
    waitForSlide(*stack);
    auto* variants = frontPage<TypographySuggestionsFilterSuggestionsContentView>(*stack);
    ASSERT_TRUE(variants);
    ASSERT_TRUE(pumpUntil([&] { return !variants->generatedResults().empty(); }, 30));
    pump(0.1);

    // A copy taken before the click, so the later comparison is with the canvases as they were and
    // not with the changed list.
    const auto before = document.document()->objectsContainers();
    auto cells = presetstest::PresetsWindowTest::cells(*variants->suggestionsImageBrowserView());
    ASSERT_FALSE(cells.empty());
    clickGridCell(*variants->suggestionsImageBrowserView(), cells.front());
    pump(0.3);
    // Choosing a variant finishes the assistant, so the sheet closes itself without its close
    // button.
    EXPECT_FALSE(sheettest::sheetShownOver<TypographySuggestionsSheet>(windowOf(document), true)) << "the sheet closed";
    const auto after = document.document()->objectsContainers();
    ASSERT_EQ(after.size(), before.size() + 1);
    const auto added = after.back();
    EXPECT_EQ(canvasViewOf(document)->directlySelectedObjectsContainer(), added);
    // Beside the others, not over them.
    const auto first = before.front();
    EXPECT_FALSE(platform::rectIntersectsRect(platform::Rect(added->originOnCanvas(), added->size()), platform::Rect(first->originOnCanvas(), first->size())));

    auto undo = document.document()->undoManager();
    ASSERT_TRUE(undo->canUndo());
    // One undo has to take the whole canvas away again. If adding and selecting it were recorded
    // as separate steps, the count would not be back after this call.
    undo->undo();
    EXPECT_EQ(document.document()->objectsContainers().size(), before.size());
    undo->redo();
    EXPECT_EQ(document.document()->objectsContainers().size(), before.size() + 1);

    const std::string path = pathInFolder("With logo.mondrel");
    ASSERT_TRUE(document.saveToURL(path).ok());
    auto reopened = readBack(path);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->objectsContainers().size(), before.size() + 1);
    // The canvas is fetched from the document again after undo and redo, so what is compared is
    // the one that was actually saved.
    EXPECT_EQ(archived(reopened->objectsContainers().back()), archived(document.document()->objectsContainers().back()));
}

TEST_F(TypographySheet, ARunThatFinishesAfterItsSheetClosedTouchesNothing)
{
    MyDocument& document = newDocument(1300, 850);
    // Sends the action down the responder chain directly, the way a menu item would, since the
    // menu itself plays no part in this test.
    EXPECT_TRUE(ApplicationResponderChain::sendAction("typographySuggestions:", windowOf(document).firstResponder()));
    pump(0.3);
    auto* sheet = sheettest::openSheetOver<TypographySuggestionsSheet>(windowOf(document));
    ASSERT_TRUE(sheet);
    TypographySuggestionsMainView* stack = sheet->mainView();
    auto* name = frontPage<TypographySuggestionsNameContentView>(*stack);
    ASSERT_TRUE(name);
    type(name->nameComponentControl(), "Sun Rise");
    QTest::keyClick(name->nameComponentControl(), Qt::Key_Return); // to the initials
    // The initials stay empty, which is allowed because the name has letters. The tagline is left
    // empty as well, so the grid is reached with the name alone.
    QTest::keyClick(name->initialsComponentControl(), Qt::Key_Return);
    waitForSlide(*stack);
    QTest::keyClick(frontPage<TypographySuggestionsTaglineContentView>(*stack)->taglineComponentControl(), Qt::Key_Return);
    pump(0.02); // the run has started; close before it delivers
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    // Long enough for the run to deliver into the closed sheet. The stack and page pointers from
    // above must not be used from here on, because the sheet they belong to is closed.
    pump(1.5);
    EXPECT_FALSE(sheettest::sheetShownOver<TypographySuggestionsSheet>(windowOf(document), true));
    // A new document starts with one canvas, so a count of 1 shows that the late results added
    // nothing.
    EXPECT_EQ(document.document()->objectsContainers().size(), 1u);
}

} // namespace
} // namespace typographysheettest
