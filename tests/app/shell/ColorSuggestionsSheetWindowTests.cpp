// The colour-design suggestions in a document window, as a person uses them: the toolbar's
// Colors button and Canvas > Color Suggestions… open the sheet (a canvas of groups only gets the
// explanation instead); the first sheet writes its option defaults; the person fixes the most
// used colour to dark blue in the palette, regenerates, clicks a tile, and applies it to the
// canvas or as a new canvas, each one undo step that saves and reads back; a tile's button opens
// the suggestion as a new, unsaved document while the sheet stays; the options change the
// suggestions from their own controls.

#include "DocumentCommandsTestSupport.h"
#include "SheetTestSupport.h"
#include "tests/app/color/ColorDesignTestSupport.h"

#include "app/color/suggestions/ColorSuggestionsSheet.h"
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteView.h"
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteViewAdjustableColorView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView.h"
#include "app/color/ColorPickerColorChooserColorSliderView.h"
#include "app/color/ColorPickerColorChooserView.h"
#include "app/color/ColorPickerView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNEllipseObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

namespace {

using Sheet = ColorSuggestionsSheet;

using colordesigntest::fillColorsOf;

// Opens the sheet over a logo document with known random numbers and no stored options, so each
// test starts as a first use would. Animation is off unless a test turns it on to look at a slide.
class ColorSuggestionsWindow : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        // The suggestions are random; a fixed seed makes each run draw the same sequence.
        ProcessRandom::seed(31337);
        auto& defaults = MNPreferenceController::userDefaults();
        // The sheet remembers its options in the preferences, so values from an earlier test would
        // hide the defaults written on first use.
        for (const char* key : {Sheet::kSuggestionsCountKey, Sheet::kColorSimilarityThresholdKey, Sheet::kRandomizeHueKey,
                                Sheet::kAutoFillModeKey, Sheet::kSuggestionsViewWidthKey, Sheet::kColorHueSuggestionsModeKey,
                                Sheet::kRandomizeSaturationKey, Sheet::kRandomizeValueKey})
            defaults.removeObjectForKey(key);
        // Without animation a page change is finished when the click returns, so most tests need
        // no waiting.
        defaults.setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    }
    void TearDown() override
    {
        // Floating widgets such as the colour picker go first, since they hang on views inside the
        // sheet. The sheets follow, and the base class comes last. A test that stopped at a failed
        // assertion can leave any of these open.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            if (auto* sheet = sheettest::openSheetOver<Sheet>(*document->mainWindow()))
                sheet->closeSheet();
        pump();
        DocumentCommands::TearDown();
    }
    // A logo: a grey frame, three red discs (the most used colour), a blue bar.
    std::shared_ptr<MyDocument> logoDocument()
    {
        auto document = newDocument();
        canvas(*document).setSize({500, 250});
        colordesigntest::drawLogo(document->activeObjectsContainer());
        pump();
        // Drawing the logo may register undo actions of its own. Clearing them makes the step
        // under test the first one on the stack.
        document->undoManager()->removeAllActions();
        document->mainWindow()->show();
        pump(0.05);
        return document;
    }
    static QAction* toolbarItem(MainWindow& window, const std::string& identifier)
    {
        for (QAction* item : window.mainToolbar()->actions())
            if (item->objectName().toStdString() == identifier)
                return item;
        // Null for an unknown identifier, so callers check before they use the item.
        return nullptr;
    }
    // A real mouse click on the button's widget, not a trigger, so a disabled button would do
    // nothing. A failed assertion in here ends this helper but not the calling test, which has to
    // check the outcome itself.
    static void clickToolbarButton(MainWindow& window, const std::string& identifier)
    {
        // Brings the enabled states up to date before they are checked.
        window.validateToolbar();
        QAction* item = toolbarItem(window, identifier);
        ASSERT_TRUE(item) << identifier;
        EXPECT_TRUE(item->isEnabled()) << identifier;
        QWidget* widget = window.mainToolbar()->widgetForAction(item);
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        pump();
    }
    static void chooseMenuItem(MainWindow& window, const char* menuName, const char* selector)
    {
        QMenu* menu = ApplicationMenu::findMenu(*window.menuBar(), menuName);
        ASSERT_TRUE(menu);
        // The menu isn't shown on screen, so the signals around its opening and closing are sent
        // by hand.
        emit menu->aboutToShow();
        QAction* item = ApplicationMenu::findItem(*window.menuBar(), selector);
        ASSERT_TRUE(item) << selector;
        ASSERT_TRUE(item->isEnabled()) << selector;
        item->trigger();
        emit menu->aboutToHide();
        pump();
    }
    // The sheet opened from the toolbar, with its suggestions made.
    Sheet* openSheet(MyDocument& document)
    {
        clickToolbarButton(*document.mainWindow(), "ColorSuggestions");
        Sheet* sheet = sheettest::openSheetOver<Sheet>(*document.mainWindow());
        // `EXPECT` and not `ASSERT`, because this function returns a value. It can return null, so
        // each test asserts on the pointer before using it.
        EXPECT_TRUE(sheet) << "the Colors button opens the sheet";
        // The tiles appear as the event loop runs and not by the time the click returns. Without
        // the wait, the tests would index an empty list.
        if (sheet)
            pumpUntil([sheet] { return !sheet->collectionView()->suggestionViews().empty(); });
        return sheet;
    }
    // `index` counts the tile of unchanged colours as 0, so 1 is the first real suggestion. An
    // index past the end throws from `at`.
    static void clickTile(Sheet& sheet, std::size_t index)
    {
        auto* tile = sheet.collectionView()->suggestionViews().at(index);
        // A tile outside the visible part of the scroll area might not receive the click.
        sheet.collectionScrollView()->ensureWidgetVisible(tile);
        // Aims 16 pixels above the bottom edge, in the middle. The button that opens a new
        // document has its own rectangle in the tile and does something else.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, tile->height() - 16));
        pump();
    }
};

TEST_F(ColorSuggestionsWindow, TheMainRoadFixesTheMostUsedColourRegeneratesAndAppliesInOneUndoStep)
{
    auto document = logoDocument();
    MainWindow& window = *document->mainWindow();
    const auto before = fillColorsOf(canvas(*document));
    Sheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);

    // The first sheet writes its defaults; the rest read as 0 or NO.
    auto& defaults = MNPreferenceController::userDefaults();
    // Seven suggestions plus the unchanged logo give the eight tiles counted below.
    EXPECT_EQ(defaults.integerForKey(Sheet::kSuggestionsCountKey), 7);
    EXPECT_FLOAT_EQ(defaults.floatForKey(Sheet::kColorSimilarityThresholdKey), 0.2f);
    EXPECT_TRUE(defaults.boolForKey(Sheet::kRandomizeHueKey));
    EXPECT_EQ(defaults.integerForKey(Sheet::kAutoFillModeKey), 1);
    EXPECT_EQ(defaults.integerForKey(Sheet::kSuggestionsViewWidthKey), 400);
    // This key stays unwritten, and its absence reads as mode 0.
    EXPECT_TRUE(defaults.objectForKey(Sheet::kColorHueSuggestionsModeKey).isNull());
    EXPECT_EQ(sheet->suggestionGenerator()->colorHueSuggestionMode(), 0);
    EXPECT_FALSE(sheet->suggestionGenerator()->randomizeColorSaturation());

    // Opened on the suggestions page without a slide, nothing to go back to or apply yet.
    EXPECT_EQ(sheet->currentFrontContainerView(), sheet->suggestionsContainerView());
    EXPECT_FALSE(sheet->pageSlideAnimation());
    EXPECT_FALSE(sheet->backButton()->isVisible());
    EXPECT_TRUE(sheet->optionsButton()->isVisible());
    EXPECT_FALSE(sheet->applyInCurrentObjectsContainerButton()->isEnabled());
    EXPECT_FALSE(sheet->applyInNewObjectsContainerButton()->isEnabled());
    EXPECT_FALSE(sheet->touchBarState().applyEnabled);
    EXPECT_GE(sheet->sheet()->width(), 950);
    ASSERT_EQ(sheet->collectionView()->suggestionViews().size(), 8u) << "the original and seven";

    // The most used colour, leftmost in the palette, becomes dark blue.
    auto* palette = sheet->suggestionsColorPaletteView();
    auto* red = palette->adjustableColorViews().at(0);
    // `originalColor` is the colour found in the canvas and stays what it was; a pick changes
    // `adjustedColor`. That is why the red can still identify this entry once it shows blue.
    EXPECT_EQ(red->adjustableColor()->originalColor()->colorHash(), "0.90;0.12;0.10;1.00");
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    pump();
    auto picker = red->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen());
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(0, 0, 102));
    picker->close();
    pump();
    // Each suggestion has its own adjustable colours. This identifier, shared through the original
    // colour, finds the matching one in each of them.
    const std::string redIdentifier = red->adjustableColor()->originalColor()->permanentIdentifier();
    // 102 is 0x66, so the typed colour reads as #000066. The suggestions are fetched at each call,
    // so the same check works for the new set after regenerating.
    auto everySuggestionShowsDarkBlue = [&] {
        for (const auto& suggestion : sheet->suggestionGenerator()->suggestions())
            if (suggestion->adjustableColorForOriginalColorPermanentIdentifier(redIdentifier)->adjustedColor()->hexadecimalColorString() !=
                "#000066")
                return false;
        return true;
    };
    EXPECT_TRUE(everySuggestionShowsDarkBlue());

    // A copy, which also keeps the old suggestions alive while they are compared with the new
    // ones.
    const auto firstSet = sheet->suggestionGenerator()->suggestions();
    QTest::mouseClick(sheet->regenerateButton(), Qt::LeftButton);
    pump();
    EXPECT_NE(sheet->suggestionGenerator()->suggestions(), firstSet) << "new suggestions";
    EXPECT_TRUE(everySuggestionShowsDarkBlue()) << "the fixed colour stays";

    // A tile slides the refine page in; its palette offers no randomisation.
    defaults.setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    clickTile(*sheet, 3);
    EXPECT_EQ(sheet->currentFrontContainerView(), sheet->refineContainerView());
    ASSERT_TRUE(sheet->pageSlideAnimation());
    // Still on its way, from the right: how far it has come depends on how long the click took (a
    // slow machine, a sanitizer), its side does not.
    EXPECT_GT(sheet->refineContainerView()->x(), 0) << "coming in from the right";
    // With the lower bound, this accepts any moment of the slide, from its start at the full width
    // to just before its end.
    EXPECT_LE(sheet->refineContainerView()->x(), sheet->containerView()->width());
    // Longer than the slide takes, so the next checks see the finished state.
    pump(0.7);
    EXPECT_FALSE(sheet->pageSlideAnimation());
    EXPECT_EQ(sheet->refineContainerView()->geometry(), sheet->containerView()->rect());
    EXPECT_FALSE(sheet->suggestionsContainerView()->isVisible());
    defaults.setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    EXPECT_TRUE(sheet->backButton()->isVisible());
    EXPECT_FALSE(sheet->regenerateButton()->isVisible());
    EXPECT_TRUE(sheet->applyInCurrentObjectsContainerButton()->isEnabled());
    EXPECT_TRUE(sheet->touchBarState().applyEnabled);
    EXPECT_TRUE(sheet->touchBarState().backEnabled);
    // The refine page works on a colour choice already made, so no colour may be left open to
    // chance.
    for (auto* tile : sheet->refinePaletteView()->adjustableColorViews()) {
        EXPECT_FALSE(tile->adjustableColor()->shouldRandomizeAdjustedColor()) << "no magic wand";
        EXPECT_FALSE(tile->adjustableColor()->originalRandomizedColor());
    }
    ASSERT_TRUE(sheet->refineCanvasView()->document());
    EXPECT_FALSE(sheet->refineCanvasView()->isUserEditable());
    EXPECT_FALSE(sheet->refineCanvasView()->document()->primaryObjectsContainer()->showRulers());
    // Clicks on the grid are ignored while the refine page is in front.
    const auto refined = sheet->currentRefineSuggestion();
    // Calls the delegate method directly, because the grid is hidden now and can't be clicked. It
    // passes tile 1 while tile 3 is being refined, so a click that got through would show.
    sheet->suggestionsCollectionViewDidClickOnSuggestionView(*sheet->collectionView(), *sheet->collectionView()->suggestionViews()[1]);
    EXPECT_EQ(sheet->currentRefineSuggestion(), refined);

    // Taken before applying, because the sheet and its suggestions go away when it closes.
    const auto wanted = fillColorsOf(*sheet->currentRefineSuggestion()->objectsContainer());
    // The first disc carries the picked blue: 102 of 255 is 0.40.
    EXPECT_EQ(wanted[1], "0.00;0.00;0.40;1.00");
    QTest::mouseClick(sheet->applyInCurrentObjectsContainerButton(), Qt::LeftButton);
    pump();
    EXPECT_FALSE(sheettest::sheetShownOver<Sheet>(window, true)) << "applying closes the sheet";
    EXPECT_EQ(fillColorsOf(canvas(*document)), wanted);

    send(*document, "undo:");
    EXPECT_EQ(fillColorsOf(canvas(*document)), before) << "one undo brings every colour back";
    send(*document, "redo:");
    EXPECT_EQ(fillColorsOf(canvas(*document)), wanted);

    // Saved and read back, the colours stay.
    auto bytes = MNDocument::archiveDocument(document->document());
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    // Compared with the applied colours and not with `before`, since the redo above put them back.
    EXPECT_EQ(fillColorsOf(*reopened->primaryObjectsContainer()), wanted);
    // Read without a window, so nothing else here would tear it down.
    reopened->teardown();
}

TEST_F(ColorSuggestionsWindow, TheMenuItemOpensTheSheetAndACanvasOfGroupsOnlyGetsTheExplanation)
{
    auto document = logoDocument();
    MainWindow& window = *document->mainWindow();
    chooseMenuItem(window, "Canvas", "colorSuggestions:");
    Sheet* sheet = sheettest::openSheetOver<Sheet>(window);
    ASSERT_TRUE(sheet) << "Canvas > Color Suggestions… opens the sheet";
    // Compares addresses: the sheet has to work on the very canvas of this window.
    EXPECT_EQ(sheet->suggestionGenerator()->objectsContainerToApplyTo().get(), &canvas(*document));
    // Cancel closes it and changes nothing; the closed sheet is gone, so its generator is held.
    const auto generator = sheet->suggestionGenerator();
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    pump();
    EXPECT_FALSE(sheettest::sheetShownOver<Sheet>(window, true));
    // Cancel has to stop the generator as well; otherwise it could go on working for a sheet that
    // is no longer there.
    EXPECT_FALSE(generator->isRunning());

    auto empty = newDocument();
    MainWindow& emptyWindow = *empty->mainWindow();
    emptyWindow.show();
    // A group without members makes the canvas non-empty while offering no colour to work with.
    auto group = MNGroupObject::create(std::static_pointer_cast<MNObjectsContainer>(canvas(*empty).shared_from_this()));
    canvas(*empty).addObject(group);
    pump();
    // Earlier alerts are dropped, so the count of one below belongs to this click.
    ApplicationAlert::resetShownAlerts();
    // The helper also expects the button to be enabled, so the refusal comes from the command
    // itself, with an explanation, and not from a greyed-out button.
    clickToolbarButton(emptyWindow, "ColorSuggestions");
    EXPECT_FALSE(sheettest::openSheetOver<Sheet>(emptyWindow));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "There Are No Colors to Suggest");
    EXPECT_EQ(alerts()[0].window, &emptyWindow);
}

TEST_F(ColorSuggestionsWindow, ATilesButtonOpensAnUnsavedDocumentWhileTheSheetStays)
{
    auto document = logoDocument();
    Sheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    const auto documentsBefore = MyDocumentController::sharedDocumentController().documents().size();
    auto* tile = sheet->collectionView()->suggestionViews().at(2);
    sheet->collectionScrollView()->ensureWidgetVisible(tile);
    // The button is painted inside the tile and is no widget of its own, so its rectangle is
    // converted to widget coordinates and its centre is clicked.
    const QPointF button = tile->widgetRectForRect(tile->rectForCreateDocumentButton()).center();
    QTest::mouseClick(tile, Qt::LeftButton, {}, button.toPoint());
    pump();
    const auto& documents = MyDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(documents.size(), documentsBefore + 1);
    // The document just opened is the last in the controller's list.
    auto opened = documents.back();
    EXPECT_TRUE(opened->isDocumentEdited()) << "closing it asks to save";
    EXPECT_FALSE(opened->fileURL());
    // Equal colours here and different containers in the next check: the new document shows the
    // same suggestion without sharing its objects.
    EXPECT_EQ(fillColorsOf(*opened->activeObjectsContainer()),
              fillColorsOf(*sheet->suggestionGenerator()->suggestions()[2]->objectsContainer()));
    EXPECT_NE(opened->activeObjectsContainer(), sheet->suggestionGenerator()->suggestions()[2]->objectsContainer())
        << "a copy: the sheet's suggestion keeps following its palette";
    EXPECT_TRUE(sheettest::sheetShownOver<Sheet>(*document->mainWindow(), true)) << "the sheet stays";
    EXPECT_EQ(sheet->currentFrontContainerView(), sheet->suggestionsContainerView());
}

TEST_F(ColorSuggestionsWindow, BackSlidesTheSuggestionsInAndApplyingAsANewCanvasIsOneUndoStep)
{
    auto document = logoDocument();
    Sheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    clickTile(*sheet, 1);
    ASSERT_EQ(sheet->currentFrontContainerView(), sheet->refineContainerView());
    // Turned on after the tile was clicked, so the way in was immediate and just the way back is
    // animated.
    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    pump();
    EXPECT_EQ(sheet->currentFrontContainerView(), sheet->suggestionsContainerView());
    EXPECT_LT(sheet->suggestionsContainerView()->x(), 0) << "coming in from the left";
    pump(0.7);
    MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    EXPECT_EQ(sheet->suggestionsContainerView()->x(), 0);
    EXPECT_FALSE(sheet->backButton()->isVisible());
    // Going back also takes away the chosen suggestion, so there is nothing to apply until another
    // tile is clicked.
    EXPECT_FALSE(sheet->applyInNewObjectsContainerButton()->isEnabled());

    // A refined colour edited on the refine page goes into the new canvas.
    clickTile(*sheet, 2);
    auto* tile = sheet->refinePaletteView()->adjustableColorViews().at(0);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    pump();
    auto picker = tile->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen()) << "a refined colour opens the picker directly";
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(20, 160, 60));
    picker->close();
    pump();
    const auto wanted = fillColorsOf(*sheet->currentRefineSuggestion()->objectsContainer());
    // The typed 20, 160 and 60 divided by 255 give 0.08, 0.63 and 0.24 after rounding.
    EXPECT_EQ(wanted[1], "0.08;0.63;0.24;1.00");
    // Refining works on a copy of the clicked suggestion. If it shared the objects, an edit here
    // would change the grid the person goes back to.
    EXPECT_NE(fillColorsOf(*sheet->suggestionGenerator()->suggestions()[2]->objectsContainer())[1], wanted[1])
        << "the grid's suggestion keeps its own colours";
    QTest::mouseClick(sheet->applyInNewObjectsContainerButton(), Qt::LeftButton);
    pump();
    EXPECT_FALSE(sheettest::sheetShownOver<Sheet>(*document->mainWindow(), true));
    const auto& canvases = document->document()->objectsContainers();
    ASSERT_EQ(canvases.size(), 2u);
    // The new canvas comes after the existing one, so index 0 is still the logo.
    EXPECT_EQ(fillColorsOf(*canvases[1]), wanted);
    send(*document, "undo:");
    // The canvas and its colours go in one step. A second step would leave an extra canvas behind
    // after this undo.
    EXPECT_EQ(document->document()->objectsContainers().size(), 1u);
    send(*document, "redo:");
    EXPECT_EQ(document->document()->objectsContainers().size(), 2u);
}

TEST_F(ColorSuggestionsWindow, TheOptionsChangeTheSuggestionsAndAreRemembered)
{
    auto document = logoDocument();
    Sheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->optionsButton(), Qt::LeftButton);
    pump();
    ASSERT_TRUE(sheet->optionsView()->isVisible()) << "the options open in a floating widget";
    auto& defaults = MNPreferenceController::userDefaults();

    // Randomise brightness too.
    QTest::mouseClick(sheet->optionsRandomizeColorValueButton(), Qt::LeftButton, {},
                      QPoint(8, sheet->optionsRandomizeColorValueButton()->height() / 2));
    pump();
    EXPECT_TRUE(defaults.boolForKey(Sheet::kRandomizeValueKey));
    EXPECT_TRUE(sheet->suggestionGenerator()->randomizeColorValue());

    // Blue hues only: the pop-up's entries carry the generator's mode numbers.
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->optionsColorHueSuggestionsModePopUpButton(), "Blue"));
    // The preference stores the mode number and not the text, and the generator has to get the
    // same number.
    EXPECT_EQ(defaults.integerForKey(Sheet::kColorHueSuggestionsModeKey), 12);
    EXPECT_EQ(sheet->suggestionGenerator()->colorHueSuggestionMode(), 12);
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->optionsAutoFillPopUpButton(), "Always"));
    EXPECT_EQ(defaults.integerForKey(Sheet::kAutoFillModeKey), 2);

    // Fewer suggestions: the count slider, dragged by a person, counts when let go.
    QSlider* count = sheet->optionsSuggestionsCountSlider();
    // Pressing near the right end holds the slider down. Home then moves it to its minimum while
    // held, and the release ends the drag, which is when the new count is taken over.
    QTest::mousePress(count, Qt::LeftButton, {}, QPoint(count->width() - 4, count->height() / 2));
    QTest::keyClick(count, Qt::Key_Home);
    QTest::mouseRelease(count, Qt::LeftButton, {}, QPoint(2, count->height() / 2));
    pump();
    EXPECT_EQ(defaults.integerForKey(Sheet::kSuggestionsCountKey), 1);
    // One suggestion plus the unchanged logo.
    EXPECT_EQ(sheet->collectionView()->suggestionViews().size(), 2u);
    // Wider previews: fewer columns.
    QSlider* width = sheet->optionsSuggestionViewWidthSlider();
    // Key presses act on the slider that has the focus; End takes it to its maximum, 800.
    width->setFocus();
    QTest::keyClick(width, Qt::Key_End);
    pump();
    EXPECT_EQ(defaults.integerForKey(Sheet::kSuggestionsViewWidthKey), 800);
    EXPECT_EQ(sheet->collectionView()->proposedSuggestionViewWidth(), 800);

    // A second sheet starts from what was chosen (stored values out of range are limited).
    sheet->closeSheet();
    pump();
    // Written straight to the preferences, past the sliders, to show what a new sheet does with
    // values its controls could not have produced.
    defaults.setIntegerForKey(99, Sheet::kSuggestionsCountKey);
    defaults.setIntegerForKey(5000, Sheet::kSuggestionsViewWidthKey);
    Sheet* again = openSheet(*document);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->suggestionGenerator()->suggestionsCount(), 30);
    // 5000 is limited to 2000, not to the 800 where the slider ends: the two limits are separate,
    // so a stored width may exceed what the slider offers.
    EXPECT_EQ(again->collectionView()->proposedSuggestionViewWidth(), 2000);
    EXPECT_EQ(again->suggestionGenerator()->colorHueSuggestionMode(), 12);
    // Checks the control as well as the generator, since the two are restored from the same
    // preference and could disagree.
    EXPECT_EQ(again->optionsColorHueSuggestionsModePopUpButton()->currentText().toStdString(), "Blue");
    EXPECT_TRUE(again->optionsRandomizeColorValueButton()->isChecked());
    // The stored 99 is limited to 30, and the unchanged logo makes 31 tiles.
    EXPECT_EQ(again->collectionView()->suggestionViews().size(), 31u);
}

TEST_F(ColorSuggestionsWindow, ReturnAppliesOnTheRefinePageOnly)
{
    auto document = logoDocument();
    const auto before = fillColorsOf(canvas(*document));
    Sheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    // On the grid page the apply buttons are disabled, and Return has to respect that: the sheet
    // stays and the canvas keeps its colours.
    QTest::keyClick(sheet->sheet(), Qt::Key_Return);
    pump();
    ASSERT_TRUE(sheettest::sheetShownOver<Sheet>(*document->mainWindow(), true)) << "nothing to apply yet";
    EXPECT_EQ(fillColorsOf(canvas(*document)), before);
    clickTile(*sheet, 4);
    ASSERT_EQ(sheet->currentFrontContainerView(), sheet->refineContainerView());
    // Read while the sheet still exists, since Return closes it.
    const auto wanted = fillColorsOf(*sheet->currentRefineSuggestion()->objectsContainer());
    QTest::keyClick(sheet->sheet(), Qt::Key_Return);
    pump();
    EXPECT_FALSE(sheettest::sheetShownOver<Sheet>(*document->mainWindow(), true));
    EXPECT_EQ(fillColorsOf(canvas(*document)), wanted);
}

// Follows one drag of a slider through press, two moves and release. In between, the palette and
// the grid are in a "changing" state that begins with the press and has to end with the release,
// or the grid would go on treating every change as a passing one.
TEST_F(ColorSuggestionsWindow, DraggingAPaletteColourRendersLiveAndOnceMoreWhenLetGo)
{
    auto document = logoDocument();
    Sheet* sheet = openSheet(*document);
    ASSERT_TRUE(sheet);
    auto* grid = sheet->collectionView();
    auto* red = sheet->suggestionsColorPaletteView()->adjustableColorViews().at(0);
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    pump();
    auto picker = red->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen());
    ColorPickerView* view = picker->colorPickerView();
    ASSERT_TRUE(view && view->colorChooserView());
    auto* blue = view->colorChooserView()->blueSlider();
    ASSERT_TRUE(blue && blue->isVisible());
    // Takes a fraction of the slider's width, at half its height, and converts it to widget
    // coordinates for the events below.
    auto at = [blue](double fraction) {
        return blue->widgetPointForPoint(platform::Point(blue->width() * fraction, blue->height() / 2.0));
    };
    // Builds each event by hand so that the button causing it and the buttons held are both exact:
    // a move has no causing button but the left one held, and a release names the left one with
    // none held. Inside this test the name hides the fixture's `send`.
    auto send = [blue](QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, point, blue->mapToGlobal(point), button, held, Qt::NoModifier);
        QApplication::sendEvent(blue, &event);
        pump();
    };
    // The grid has already rendered since the sheet opened, so the checks count from here.
    const int passes = grid->renderPassCount();
    send(QEvent::MouseButtonPress, at(0.4), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(sheet->suggestionsPaletteViewWillBeginChangingColorCalled());
    EXPECT_TRUE(grid->isCurrentlyChangingSuggestions());
    send(QEvent::MouseMove, at(0.6), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, at(0.8), Qt::NoButton, Qt::LeftButton);
    const int live = grid->renderPassCount() - passes;
    // Two moves were sent, so at least two passes are due. It is a lower bound because the press
    // may cause a pass as well.
    EXPECT_GE(live, 2) << "each change of the drag rendered while fast enough";
    send(QEvent::MouseButtonRelease, at(0.8), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(grid->isCurrentlyChangingSuggestions());
    EXPECT_FALSE(sheet->suggestionsPaletteViewWillBeginChangingColorCalled());
    // With 5 passes before the drag and 2 during it, at least 8 are needed now: the release has to
    // add one of its own.
    EXPECT_GE(grid->renderPassCount(), passes + live + 1) << "a full pass after the drag";
    // Picking a colour by hand fixes it, so the next regeneration leaves it alone.
    EXPECT_FALSE(red->adjustableColor()->shouldRandomizeAdjustedColor());
    // The original tile shows the dragged colour.
    const auto& original = sheet->suggestionGenerator()->suggestions()[0];
    // Index 1 is the first red disc, whose colour is the palette entry being dragged.
    EXPECT_EQ(fillColorsOf(*original->objectsContainer())[1], red->adjustableColor()->adjustedColor()->colorHash());
}

} // namespace
