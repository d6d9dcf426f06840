// The image-generation sheet in the window, by real clicks and keys: from the start-up window's
// Generate Image button a typed prompt and Return end in a new document of vector paths; from a
// document's tools palette the result lands on its canvas. A machine that cannot generate gets
// one alert and no sheet; an empty catalogue asks for a model; the seed field refuses what is no
// seed. The model set is the tiny one these tests write, its catalogue served from 127.0.0.1.

#include "DocumentCommandsTestSupport.h"

#include "app/shell/LoopbackRouteServer.h"
#include "app/shell/StartupWindowController.h"
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"
#include "artpromptkit/MLContentGenerationSheet.h"
#include "artpromptkit/MLContentGenerationSheetHistoryWidget.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/canvas/qt/ImageBrowserBaseItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/ml/qt/MNMLGenerateButton.h"
#include "core/ml/qt/MNMLTitleShowcaseView.h"
#include "core/ml/catalogue/MNMLModelManager.h"
#include "core/model/MNPreferenceController.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestOutput.h"
#include "support/TinyModelSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

using Controller = MNMLContentGenerationController;

// Builds the catalogue entry for one model. The hash is 64 repeated characters, the length of a
// SHA-256 written in hex; the tests route the catalogue but no zip, so the archive it would
// describe is not fetched here.
nlohmann::json modelEntry(const std::string& identifier)
{
    using nlohmann::json;
    // The two example prompts differ on purpose: "a red fox;42" carries a seed after the
    // semicolon, and the menu shows it as "a red fox"; "a blue bird" has none and must leave the
    // seed alone. The hint and history test relies on both.
    return json {{"identifier", identifier}, {"zipName", identifier + ".zip"}, {"sha256", std::string(64, 'b')},
        {"memoryEnvironment", 3},
        {"configurations", json::array({json {{"identifier", "flat"}, {"promptPrefix", "logo of"}, {"cropImageByPixels", 8},
                                            {"vectorizeDetailFactor", 1.0},
                                            {"examplePrompts", json::array({"a blue bird", "a red fox;42"})}}})}};
}

// Shared ground of the sheet tests: a served catalogue, an optional tiny model on disk, overrides
// for what the document controller would otherwise decide by itself, and helpers to find the open
// sheet and wait on its controller.
class ContentGenerationSheet : public DocumentCommands {
protected:
    void SetUp() override
    {
        DocumentCommands::SetUp();
        auto& defaults = MNPreferenceController::userDefaults();
        // Empty values under both keys keep a model or style remembered from an earlier test from
        // steering which tiles the sheet selects.
        defaults.setObjectForKey(platform::Value(), Controller::kLastSelectedModelIdentifierKey);
        defaults.setObjectForKey(platform::Value(), Controller::kLastSelectedModelConfigurationIdentifierKey);
        // No error means the machine can generate. With this override the tests do not depend on
        // the hardware they run on; the alert test puts an error in its place.
        MyDocumentController::setContentGenerationAvailabilityForTesting([] { return std::optional<platform::Error>(); });
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion, or that has no reason to close its sheet,
        // leaves it open. It is closed here while the overrides it was opened with are still in
        // place.
        if (auto* window = openSheetWindow())
            if (window->baseSheet())
                window->baseSheet()->close();
        // Events are handled between closing and the resets below, so that what the closing posted
        // has run before the dependencies are taken away.
        pump();
        MyDocumentController::setContentGenerationAvailabilityForTesting({});
        MyDocumentController::setContentGenerationDependenciesForTesting(std::nullopt);
        StartupWindowController::sharedStartupWindowController().hide();
        DocumentCommands::TearDown();
    }
    // A catalogue naming these models, the first of them installed.
    void serveCatalogue(const std::vector<std::string>& models, bool installFirst = true)
    {
        // An identifier plays two parts: it names the model in the catalogue and the folder its
        // files are written to. The two must agree for the model to count as installed.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& model : models)
            list.push_back(modelEntry(model));
        // The route and the base URL below are built from the same path suffix. If one changes
        // without the other, the manager asks for an address the server does not answer and no
        // model is listed.
        m_server.route(std::string(MNMLModelManager::kRequiredBasePathSuffix) + MNMLModelManager::modelDescriptionFileName(),
                       {200, nlohmann::json {{"availableModels", list}}.dump()});
        const std::string modelsFolder = pathInFolder("ML Models");
        // With installFirst false the catalogue still lists the models but the disk holds none,
        // which is how the tests reach the noModel state.
        if (installFirst && !models.empty()) {
            tinymodels::TinyModelSetOptions options;
            // The score is set here because tests go on to generate pictures with this set. The
            // tile test that writes a set by itself leaves the default, as it needs the files and
            // makes no picture.
            options.nsfwScore = 0.0f;
            auto written = tinymodels::writeTinyModelSet(std::filesystem::path(modelsFolder) / models.front(), options);
            ASSERT_TRUE(written.ok()) << written.error().description();
        }
        MNMLModelManager::Locations locations;
        locations.modelsFolder = modelsFolder;
        locations.baseURL = m_server.address(MNMLModelManager::kRequiredBasePathSuffix);
        Controller::Dependencies dependencies;
        dependencies.modelManager = std::make_shared<MNMLModelManager>(locations);
        // Names a folder in the test's own directory that none of these tests creates.
        dependencies.nsfwResourcesFolder = pathInFolder("no-resources");
        // The tests call this function before they open a sheet, so that the sheet's controller
        // starts with this manager and not with the user's own models.
        MyDocumentController::setContentGenerationDependenciesForTesting(dependencies);
    }
    static HVBaseSheetWindow* openSheetWindow()
    {
        // The sheet window is found by what it contains: a visible top-level window with the
        // content widget of that object name. The visibility test matters, since a closed window
        // can still exist for a while and must not count as open.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<HVBaseSheetWindow*>(widget))
                if (window->isVisible() && window->findChild<QWidget*>("MLContentGenerationSheetContent"))
                    return window;
        return nullptr;
    }
    static MLContentGenerationSheet* openSheet()
    {
        // Gives null both when no sheet window is visible and when the window holds another kind
        // of sheet, so the tests can use it to check opening and closing alike.
        auto* window = openSheetWindow();
        return window ? dynamic_cast<MLContentGenerationSheet*>(window->baseSheet()) : nullptr;
    }
    static bool waitForState(MLContentGenerationSheet& sheet, std::int32_t state, double seconds = 60)
    {
        // The controller is fetched anew at every poll and may be null at first. The result is
        // false when the time runs out; waits for a finished picture pass 240 seconds in place of
        // the default 60.
        return pumpUntil([&] { return sheet.contentGenerationController() && sheet.contentGenerationController()->state() == state; },
                         seconds);
    }
    // Types the prompt into the field and presses Return, as a person does.
    static void typePromptAndReturn(MLContentGenerationSheet& sheet, const QString& prompt)
    {
        // Callers may look at the controller as soon as this returns: Return is delivered straight
        // to the field, and the main test expects the generating state with no event handling in
        // between.
        QLineEdit* field = sheet.promptTextField();
        ASSERT_TRUE(field->isVisible() && field->isEnabled());
        click(field);
        QTest::keyClicks(field, prompt);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static std::size_t pathsIn(const MNObjectsContainer& container)
    {
        // Nested objects are counted too, because the result arrives as one top-level object with
        // its paths inside. The comparison adds 1 for a path and 0 for anything else.
        std::size_t paths = 0;
        for (const auto& object : container.allObjectsIncludingSubObjects())
            paths += std::dynamic_pointer_cast<MNPathObject>(object) != nullptr;
        return paths;
    }
    // Lives as long as the fixture, so the address given to the model manager stays served through
    // the test and its TearDown.
    apptest::LoopbackRouteServer m_server;
};

} // namespace

TEST(ContentGenerationSeed, OnlyDigitsUpToTheLargest32BitValueAreASeed)
{
    // The edge lies at 2^32 - 1: 4294967295 is still a seed, 4294967296 is one too many and must
    // give nothing rather than wrap round to 0. A sign, a leading space, a fraction or a trailing
    // letter refuses the whole text; "12a" does not become 12.
    const struct {
        const char* text;
        std::optional<std::uint32_t> seed;
    } cases[] = {{"0", 0u}, {"42", 42u}, {"4294967295", 4294967295u}, {"4294967296", std::nullopt}, {"99999999999", std::nullopt},
                 {"", std::nullopt}, {"-1", std::nullopt}, {"12a", std::nullopt}, {" 7", std::nullopt}, {"1.5", std::nullopt}};
    for (const auto& item : cases)
        EXPECT_EQ(MLContentGenerationSheet::seedForText(item.text), item.seed) << item.text;
}

// The main road: Generate Image on the start-up window, "a red fox", Return; the picture is
// made, vectorised and shown; Create Document opens it as a new edited document of paths.
TEST_F(ContentGenerationSheet, FromTheStartupWindowAPromptAndReturnEndInANewDocumentOfPaths)
{
    serveCatalogue({"tiny_v3"});
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump();
    // The button is taken by position, so Generate Image has to stay the first of the left bar's
    // other buttons. The alert test and the tile test count on the same order.
    auto* generate = startup.leftView()->otherButtons()[0];
    ASSERT_TRUE(generate->isEnabled());
    click(generate);
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet) << "the sheet opens on the start-up window";
    EXPECT_EQ(sheet->windowForSheet(), startup.window());
    ASSERT_TRUE(waitForState(*sheet, Controller::ready));
    // The state changes before the pages do. A short run of the event loop lets the sheet switch
    // its views before their visibility is checked.
    pump(0.2);
    EXPECT_TRUE(sheet->canvasContentView()->isVisible());
    EXPECT_FALSE(sheet->progressContentView()->isVisible());
    // The installed model's tile and its style's tile are the chosen ones.
    ASSERT_EQ(sheet->modelStyleSelectionView()->itemViews().size(), 1u);
    EXPECT_TRUE(sheet->modelStyleSelectionView()->itemViews()[0]->isSelected());
    ASSERT_EQ(sheet->modelConfigurationStyleSelectionView()->itemViews().size(), 1u);
    EXPECT_TRUE(sheet->modelConfigurationStyleSelectionView()->itemViews()[0]->isSelected());
    EXPECT_FALSE(sheet->modelStyleSelectionView()->itemViews()[0]->drewDownloadBadge()) << "installed: no badge";
    EXPECT_FALSE(sheet->addToCurrentArtboardButton()->isEnabled()) << "nothing to add before a result";
    EXPECT_FALSE(sheet->regenerateButton()->isEnabled()) << "no prompt yet";

    // A fixed seed, so that the picture is the one looked at.
    click(sheet->randomizeSeedEveryGenerateButton());
    // One click turns randomising off, so it was on when the sheet opened. Left on, a new seed
    // could replace the 42 typed below.
    EXPECT_FALSE(sheet->contentGenerationController()->randomizeSeedEveryGenerate());
    click(sheet->seedTextField());
    // The field already shows a seed; selecting it makes the typed digits replace it instead of
    // joining it.
    sheet->seedTextField()->selectAll();
    QTest::keyClicks(sheet->seedTextField(), "42");
    // Leaving the field by Tab is what hands the typed text to the controller.
    QTest::keyClick(sheet->seedTextField(), Qt::Key_Tab);
    EXPECT_EQ(sheet->contentGenerationController()->seed(), 42u);

    typePromptAndReturn(*sheet, "a red fox");
    // This check and the ones after it run without handling events first, so they demand that
    // Return takes the prompt, changes the state and locks the controls at once. A delay here
    // would leave room for a second start.
    EXPECT_EQ(sheet->contentGenerationController()->prompt(), std::optional<std::string>("a red fox"));
    EXPECT_EQ(sheet->contentGenerationController()->state(), Controller::generating);
    EXPECT_FALSE(sheet->promptTextField()->isEnabled()) << "the prompt rests while the picture is made";
    EXPECT_FALSE(sheet->regenerateButton()->isEnabled());
    EXPECT_FALSE(sheet->closeButton()->isEnabled());
    // The progress page plays the title with its twelve flying dots.
    EXPECT_TRUE(sheet->progressContentView()->isVisible());
    EXPECT_EQ(sheet->progressContentTitleView()->flyingDecorationCount(), 12);
    EXPECT_TRUE(sheet->progressContentTitleView()->animationRepeatTimerIsActive());
    // Return again while generating starts nothing more.
    QTest::keyClick(sheet->promptTextField(), Qt::Key_Return);
    {
        // Animation is switched on for the picture alone and the earlier setting is put back
        // before the assertion on saving, so a failed save cannot leave the preference changed.
        auto& defaults = MNPreferenceController::userDefaults();
        const bool animated = defaults.boolForKey(MondrelCorePreference_AnimateGUI);
        defaults.setBoolForKey(true, MondrelCorePreference_AnimateGUI);
        sheet->progressContentTitleView()->animateProgressFlyingDecorations();
        // Places the dots where they are 1.1 seconds into their flight, so that the picture does
        // not depend on how fast the test runs.
        sheet->progressContentTitleView()->showFlightAtTime(1.1);
        defaults.setBoolForKey(animated, MondrelCorePreference_AnimateGUI);
        ASSERT_TRUE(sheet->sheet()->grab().save(QString::fromStdString(mondrel::test::picturePath("ai-sheet/sheet-generating.png"))));
    }
    ASSERT_TRUE(waitForState(*sheet, Controller::resultAvailable, 240));
    pump(0.3);
    EXPECT_EQ(sheet->progressContentTitleView()->flyingDecorationCount(), 0) << "the dots stop with the progress page";
    ASSERT_TRUE(sheet->previewDocumentCanvasView()->document());
    // More than two paths shows that the preview holds a vectorised picture and not a single
    // placeholder shape.
    EXPECT_GT(pathsIn(*sheet->previewDocumentCanvasView()->document()->primaryObjectsContainer()), 2u);
    EXPECT_TRUE(sheet->addToCurrentArtboardButton()->isEnabled());
    EXPECT_TRUE(sheet->regenerateButton()->isEnabled());
    // The newest item stands at the front of the history. The history belongs to the controller
    // class and not to a sheet, so it can also hold results of earlier tests.
    EXPECT_EQ(Controller::historyItems()->front()->prompt, "a red fox");
    ASSERT_TRUE(sheet->sheet()->grab().save(QString::fromStdString(mondrel::test::picturePath("ai-sheet/sheet-with-result.png"))));

    // The count is taken before the click, and the new document is then expected at the end of the
    // list. Comparing counts keeps the test independent of documents that were already open.
    const auto before = MyDocumentController::sharedDocumentController().documents().size();
    // The same button has two meanings: opened from the start-up window it makes a document,
    // opened from a document it reads "Add to Canvas".
    EXPECT_EQ(sheet->addToCurrentArtboardButton()->text().toStdString(), "Create Document");
    click(sheet->addToCurrentArtboardButton());
    pump(0.2);
    EXPECT_FALSE(openSheet()) << "the sheet closes";
    const auto& documents = MyDocumentController::sharedDocumentController().documents();
    ASSERT_EQ(documents.size(), before + 1);
    auto created = documents.back();
    // The new document counts as edited from the start, though nothing was done in it, because its
    // content exists in no file yet.
    EXPECT_TRUE(created->isDocumentEdited());
    EXPECT_GT(pathsIn(canvas(*created)), 2u);
}

// From a document: the palette's AI item opens the sheet on its window; Add puts the result on
// the document's canvas as one undoable addition.
TEST_F(ContentGenerationSheet, FromTheToolsPaletteTheResultIsAddedToTheDocumentsCanvas)
{
    serveCatalogue({"tiny_v3"});
    auto document = newDocument();
    // The canvas is compared with its own earlier count, both after adding and after undo, so the
    // test does not assume that a new document is empty.
    const auto objectsBefore = canvas(*document).objects().size();
    auto* item = paletteButton(*document, "StartMLContentGeneration");
    ASSERT_TRUE(item && item->isEnabled());
    click(item);
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowForSheet(), document->mainWindow());
    EXPECT_EQ(sheet->addToCurrentArtboardButton()->text().toStdString(), "Add to Canvas");
    ASSERT_TRUE(waitForState(*sheet, Controller::ready));
    pump(0.1);
    // With animations on, the result pops in: small and transparent at first, whole within a second.
    auto& defaults = MNPreferenceController::userDefaults();
    const bool animated = defaults.boolForKey(MondrelCorePreference_AnimateGUI);
    defaults.setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    typePromptAndReturn(*sheet, "a fox");
    auto* preview = sheet->previewDocumentCanvasViewWidget();
    ASSERT_TRUE(preview);
    // Both begin at 1, the resting value of scale and opacity, and can only go down. If no
    // animation runs they stay at 1 and the checks below fail.
    double smallest = 1, faintest = 1;
    // The values are sampled already while waiting for the result, since the first and smallest
    // frames may be drawn in the same turn of the event loop in which the state changes.
    ASSERT_TRUE(pumpUntil(
        [&] {
            smallest = std::min(smallest, preview->presentationScale());
            faintest = std::min(faintest, preview->presentationOpacity());
            return sheet->contentGenerationController()->state() == Controller::resultAvailable;
        },
        240));
    bool pictured = false;
    // The condition returns false on purpose: it samples the animation for the full 1.2 seconds,
    // and the outcome of the wait is not used.
    pumpUntil(
        [&] {
            smallest = std::min(smallest, preview->presentationScale());
            faintest = std::min(faintest, preview->presentationOpacity());
            // One picture is taken, at the first poll where the opacity lies between 0.3 and 0.8,
            // so that it shows the result halfway in and not an empty or finished preview.
            if (!pictured && preview->presentationOpacity() > 0.3 && preview->presentationOpacity() < 0.8) {
                pictured = true;
                EXPECT_TRUE(preview->grab().save(QString::fromStdString(mondrel::test::picturePath("ai-sheet/result-popping-in.png"))));
            }
            return false;
        },
        1.2);
    defaults.setBoolForKey(animated, MondrelCorePreference_AnimateGUI);
    // The limits are loose because the polls may miss the very first frame; the end values are
    // compared exactly, since the animation has to finish on 1 and not near it.
    EXPECT_LT(smallest, 0.95);
    EXPECT_LT(faintest, 0.9);
    EXPECT_EQ(preview->presentationScale(), 1.0);
    EXPECT_EQ(preview->presentationOpacity(), 1.0);
    click(sheet->addToCurrentArtboardButton());
    pump(0.2);
    EXPECT_FALSE(openSheet());
    // Exactly one object more, although the picture has several paths: they come as one group of
    // objects. That is why a single undo below brings the canvas back to the old count.
    ASSERT_EQ(canvas(*document).objects().size(), objectsBefore + 1);
    EXPECT_GT(pathsIn(canvas(*document)), 2u);
    EXPECT_TRUE(send(*document, "undo:"));
    EXPECT_EQ(canvas(*document).objects().size(), objectsBefore);
}

// A machine that cannot generate: one window-modal alert with its reason and OK, no sheet.
TEST_F(ContentGenerationSheet, AMachineThatCannotGenerateGetsAnAlertAndNoSheet)
{
    serveCatalogue({"tiny_v3"});
    // Replaces the answer given in SetUp. The third field of the error is its title, which the
    // alert must show as its text.
    MyDocumentController::setContentGenerationAvailabilityForTesting([] {
        return std::optional<platform::Error>(platform::Error {"MLHardwareRequirements", 1000, "Not on this computer", "Needs more memory."});
    });
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump();
    click(startup.leftView()->otherButtons()[0]);
    pump();
    EXPECT_FALSE(openSheet());
    auto* alert = startup.window()->findChild<QMessageBox*>("MLContentGenerationAvailabilityAlert");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    EXPECT_EQ(alert->text().toStdString(), "Not on this computer");
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().front()->text().toStdString(), "OK");
    click(alert->buttons().front());
    pump();
    // The lookup would find a hidden alert as well, so this asks that the alert is gone from the
    // window after OK and not merely out of sight.
    EXPECT_FALSE(startup.window()->findChild<QMessageBox*>("MLContentGenerationAvailabilityAlert"));
}

// No model installed: the sheet asks for one instead of showing an empty window; the File menu
// item opens the same sheet.
TEST_F(ContentGenerationSheet, WithNoModelInstalledTheSheetAsksForOne)
{
    // The catalogue names a model that is not on disk. The controller therefore gets an answer,
    // but has nothing to load, and ends in noModel instead of ready.
    serveCatalogue({"tiny_v3"}, false);
    EXPECT_TRUE(MyDocumentController::sharedDocumentController().performMenuAction("mlContentGeneration:"));
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForState(*sheet, Controller::noModel));
    pump(0.1);
    EXPECT_TRUE(sheet->noModelContentView()->isVisible());
    EXPECT_FALSE(sheet->noModelLabel()->text().isEmpty());
    EXPECT_FALSE(sheet->canvasContentView()->isVisible());
    EXPECT_FALSE(sheet->promptTextField()->isEnabled());
    EXPECT_FALSE(sheet->regenerateButton()->isEnabled());
    ASSERT_TRUE(sheet->sheet()->grab().save(QString::fromStdString(mondrel::test::picturePath("ai-sheet/sheet-no-model.png"))));
}

// The seed field turns back to the seed that stays when given what is no seed.
TEST_F(ContentGenerationSheet, TheSeedFieldRefusesWhatIsNoSeed)
{
    serveCatalogue({"tiny_v3"});
    MyDocumentController::sharedDocumentController().performMenuAction("mlContentGeneration:");
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForState(*sheet, Controller::ready));
    pump(0.1);
    QLineEdit* seed = sheet->seedTextField();
    // The order matters: 7 is accepted first and is then the seed that both refused texts must
    // fall back to. 4294967296 is one above the largest seed, and "12ab" must not be cut down to
    // 12. Field and controller are both checked, as they could drift apart.
    for (const char* typed : {"7", "4294967296", "12ab"}) {
        click(seed);
        seed->selectAll();
        QTest::keyClicks(seed, typed);
        QTest::keyClick(seed, Qt::Key_Tab);
        EXPECT_EQ(sheet->contentGenerationController()->seed(), 7u) << typed;
        EXPECT_EQ(seed->text().toStdString(), "7") << typed;
    }
    EXPECT_EQ(sheet->promptTextField()->maxLength(), 1000);
}

namespace {

// Opens the save-as pop-up by a click and picks the item by a click in the menu.
void chooseSaveAsItem(MLContentGenerationSheet& sheet, const char* name)
{
    // Items are found by object name, which here is the action's name such as "saveAsPNG:", so the
    // helper does not depend on the wording of the menu.
    QPushButton* button = sheet.saveAsButton();
    ASSERT_TRUE(button && button->isEnabled() && button->menu());
    QMenu* menu = button->menu();
    QAction* action = menu->findChild<QAction*>(name);
    ASSERT_TRUE(action) << name;
    // The click into the menu is scheduled before the button is pressed, because the press may not
    // return until the menu has closed. The menu is the timer's context object, so nothing fires
    // if it is destroyed first.
    QTimer::singleShot(50, menu, [menu, action] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center()); });
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
}

bool startsWith(const std::string& path, std::string_view magic)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened or is shorter
    // than the expected start sets the stream's fail state, and the answer is false.
    std::ifstream in(path, std::ios::binary);
    std::string head(magic.size(), '\0');
    in.read(head.data(), std::streamsize(head.size()));
    return in && head == magic;
}

} // namespace

// The result kept without a canvas: Save As writes the chosen format under the prompt's name,
// Cancel writes nothing, a write that fails is said, and Copy puts PNG on the clipboard.
TEST_F(ContentGenerationSheet, TheResultIsSavedInEachFormatAndCopiedAsPNG)
{
    serveCatalogue({"tiny_v3"});
    MyDocumentController::sharedDocumentController().performMenuAction("mlContentGeneration:");
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForState(*sheet, Controller::ready));
    pump(0.1);
    EXPECT_FALSE(sheet->saveAsButton()->isEnabled()) << "nothing to save before a result";
    typePromptAndReturn(*sheet, "a fox");
    ASSERT_TRUE(waitForState(*sheet, Controller::resultAvailable, 240));
    pump(0.1);

    struct Asked {
        QString name, suffix;
    };
    std::vector<Asked> asked;
    std::optional<std::string> answer;
    // Takes the place of the real save dialog, which would wait for a person. It also records the
    // name and suffix offered, so the test can check what the dialog would have shown.
    MLContentGenerationSheet::setSavePanelRunnerForTesting([&](QWidget* window, const QString& name, const QString& suffix) {
        EXPECT_EQ(window, sheet->sheet());
        asked.push_back({name, suffix});
        return answer;
    });
    const struct {
        const char* item;
        const char* suffix;
        // The first bytes tell the formats apart whatever the suffix says, so a PNG saved under
        // the name fox.jpg would be caught. In "\x89PNG" the hex escape ends by itself before the
        // P, which is no hex digit.
        std::string_view magic;
    } formats[] = {{"saveAsPNG:", "png", "\x89PNG"}, {"saveAsJPG:", "jpg", "\xff\xd8\xff"}, {"saveAsPDF:", "pdf", "%PDF"},
                   {"saveAsSVG:", "svg", "<"}, {"saveAsMondrelDocument:", "mondrel", ""}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.item);
        answer = pathInFolder(std::string("fox.") + format.suffix);
        chooseSaveAsItem(*sheet, format.item);
        // The file may appear some time after the menu closes, so the test waits for it. The short
        // pump that follows gives the writing time to finish before size and content are read.
        ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(*answer); }, 30));
        pump(0.1);
        // The prompt is offered as the file name without a suffix; the suffix is passed
        // separately.
        EXPECT_EQ(asked.back().name.toStdString(), "a fox");
        EXPECT_EQ(asked.back().suffix.toStdString(), format.suffix);
        EXPECT_GT(std::filesystem::file_size(*answer), 20u);
        EXPECT_TRUE(startsWith(*answer, format.magic));
    }
    // Cancelled: nothing written.
    answer = std::nullopt;
    const auto askedBefore = asked.size();
    // Counts the entries directly inside the test folder, without going into subfolders. An
    // unchanged count shows that Cancel left no file of any name there.
    const auto filesIn = [&] { return std::distance(std::filesystem::directory_iterator(folder()), {}); };
    const auto filesBefore = filesIn();
    chooseSaveAsItem(*sheet, "saveAsPNG:");
    // After Cancel there is no file to wait for, so the recorded question is the sign that the
    // command has run.
    ASSERT_TRUE(pumpUntil([&] { return asked.size() == askedBefore + 1; }, 30));
    pump(0.1);
    EXPECT_EQ(filesIn(), filesBefore);
    // A place that cannot be written: said, and no file.
    answer = pathInFolder("missing-folder/fox.png");
    chooseSaveAsItem(*sheet, "saveAsPNG:");
    ASSERT_TRUE(pumpUntil([&] { return sheet->sheet()->findChild<QMessageBox*>("MLContentGenerationSheetError") != nullptr; }, 30));
    EXPECT_FALSE(std::filesystem::exists(*answer));
    auto* alert = sheet->sheet()->findChild<QMessageBox*>("MLContentGenerationSheetError");
    // The alert is dismissed before the test goes on, so that it does not stand in the way of the
    // next click on the sheet.
    click(alert->buttons().front());
    pump();
    // The runner refers to local variables of this test, so it is taken back once the last save is
    // done.
    MLContentGenerationSheet::setSavePanelRunnerForTesting({});

    auto clipboard = platform::Clipboard::general();
    // Known text goes on the clipboard first. The wait below then ends only when the types are
    // exactly "Image", which proves that Copy replaced the old content and did not add to it.
    clipboard->setDataForType({'k', 'e', 'e', 'p'}, "Text");
    chooseSaveAsItem(*sheet, "copyToClipboard:");
    ASSERT_TRUE(pumpUntil([&] { return clipboard->types() == std::vector<std::string> {"Image"}; }, 30));
    const auto png = clipboard->dataForType("Image");
    // The size is checked first because the next line reads four bytes straight from the buffer.
    ASSERT_TRUE(png && png->size() > 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png->data()), 4), "\x89PNG");
}

namespace {

// Picks an item of a pull-down or pop-up's menu by clicks, as a person does.
void chooseMenuItem(QWidget* opener, QMenu* menu, const QString& title)
{
    ASSERT_TRUE(opener && opener->isEnabled() && menu);
    QAction* chosen = nullptr;
    // Matches by the visible title, unlike the save-as helper. The loop runs to the end, so of two
    // items with the same title the later one would be chosen.
    for (QAction* action : menu->actions())
        if (action->text() == title)
            chosen = action;
    ASSERT_TRUE(chosen) << title.toStdString();
    QTimer::singleShot(50, menu, [menu, chosen] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center()); });
    QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
    QApplication::processEvents();
}

// A wheel turn over a scroll area's page, as a mouse sends it.
void turnWheel(QScrollArea* area, int degrees)
{
    QWidget* viewport = area->viewport();
    const QPoint at = viewport->rect().center();
    // Qt counts wheel turns in eighths of a degree, hence the factor 8: 30 degrees become a delta
    // of 240. A positive value turns the wheel away from the user and scrolls the page back
    // towards its top.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, degrees * 8), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(viewport, &wheel);
    QApplication::processEvents();
}

// The sheet with its open popover drawn over it where it is on the screen.
QImage sheetWithPopover(MLContentGenerationSheet& sheet, QWidget* popover)
{
    // Grabbing the sheet draws the sheet and its child widgets, not a popover in a window of its
    // own. The popover is painted on afterwards, shifted by the difference between the two global
    // origins.
    QImage picture = sheet.sheet()->grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(popover->mapToGlobal(QPoint()) - sheet.sheet()->mapToGlobal(QPoint()), popover->grab());
    return picture;
}

} // namespace

// No model installed: the no-model page offers the catalogue's models as tiles, none chosen and
// each with its download badge; Cancel in the download question leaves them so; a model that
// finishes loading drops its badge by itself.
TEST_F(ContentGenerationSheet, WithNoModelTheTilesOfferTheCatalogueAndCancelLeavesThemAsTheyWere)
{
    serveCatalogue({"tiny_v3"}, false);
    auto& startup = StartupWindowController::sharedStartupWindowController();
    startup.show();
    pump();
    click(startup.leftView()->otherButtons()[0]);
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForState(*sheet, Controller::noModel));
    pump(0.2);
    EXPECT_FALSE(sheet->queryingAvailableModelsFadeTimerIsActive()) << "an answer within two seconds never shows progress";
    EXPECT_FALSE(sheet->progressContentView()->isVisible());
    auto* tiles = sheet->noModelStyleSelectionView();
    ASSERT_TRUE(tiles->isVisible());
    ASSERT_EQ(tiles->itemViews().size(), 1u);
    EXPECT_FALSE(tiles->selectedItemView()) << "no model chosen";
    EXPECT_FALSE(sheet->modelStyleSelectionView()->selectedItemView());
    EXPECT_TRUE(sheet->noModelContentTitleView()->didAlreadyShownOrderInAnimationOnce());
    // The label and tiles fade in after the title's order-in (at once without animations).
    ASSERT_TRUE(pumpUntil([&] { return MLContentGenerationSheet::alphaOfWidget(tiles) == 1 &&
                                       MLContentGenerationSheet::alphaOfWidget(sheet->noModelLabel()) == 1; }, 10));
    auto* tile = tiles->itemViews()[0];
    // Repainting happens at once, so the badge answer below reflects the tile's present look and
    // not an older drawing.
    tile->repaint();
    EXPECT_TRUE(tile->drewDownloadBadge());
    ASSERT_TRUE(sheet->sheet()->grab().save(QString::fromStdString(mondrel::test::picturePath("ai-sheet/sheet-no-model-tiles.png"))));

    // Choosing it asks first; Cancel keeps everything as it was.
    bool asked = false;
    // Scheduled before the tile is clicked, because the click may not return while the question is
    // open.
    QTimer::singleShot(100, sheet->sheet(), [&] {
        auto* question = sheet->sheet()->findChild<QMessageBox*>("MLContentGenerationLargeDownloadQuestion");
        // A failed assertion inside the timer leaves only this lambda. The flag is checked
        // outside, so the test also fails when the timer finds no question.
        ASSERT_TRUE(question);
        asked = true;
        ASSERT_EQ(question->buttons().size(), 2);
        for (QAbstractButton* button : question->buttons())
            if (button->text() == "Cancel")
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    });
    click(tile);
    pump(0.2);
    EXPECT_TRUE(asked);
    EXPECT_EQ(sheet->contentGenerationController()->state(), Controller::noModel);
    EXPECT_FALSE(tiles->selectedItemView()) << "the refused tile is not selected";
    EXPECT_EQ(tiles->itemViews().size(), 1u);

    // The set arrives (as a finished download leaves it) and the model says so: the tile drops its badge
    // without the sheet doing anything.
    tinymodels::TinyModelSetOptions options;
    // Writes into the same folder that serveCatalogue gave to the model manager, under the model's
    // identifier, so the manager finds the set where a download would have put it.
    ASSERT_TRUE(tinymodels::writeTinyModelSet(std::filesystem::path(pathInFolder("ML Models")) / "tiny_v3", options).ok());
    // Expects that the tile stands for a model; std::get throws if it represents something else.
    auto model = std::get<std::shared_ptr<MNMLModelManagerModel>>(tile->representedObject());
    // The files were written behind the model's back, so it is told to announce the change itself.
    model->announceIsDownloadedChange();
    pump(0.1);
    // There is no repaint call this time, unlike above: the announcement alone must bring the tile
    // to draw itself again.
    EXPECT_FALSE(tile->drewDownloadBadge());
}

// State 5: the hint covers the empty preview and its guide line follows the prompt field when
// the column scrolls; an example prompt fills the prompt (and its seed); two results later the
// history popover brings the first one back.
TEST_F(ContentGenerationSheet, TheHintFollowsThePromptAndTheHistoryPopoverRestoresAnEarlierResult)
{
    serveCatalogue({"tiny_v3"});
    MyDocumentController::sharedDocumentController().performMenuAction("mlContentGeneration:");
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForState(*sheet, Controller::ready));
    pump(0.3);
    auto* hint = sheet->canvasPlaceholderHintView();
    ASSERT_TRUE(hint && hint->isVisible());
    EXPECT_TRUE(hint->logoView()->isVisible());
    EXPECT_FALSE(sheet->previewDocumentCanvasView()->document());
    // The history outlives a sheet, so an earlier test in the same run may have filled it. The
    // button is expected to be disabled only when the list is missing or empty.
    const auto& history = Controller::historyItems();
    if (!history || history->empty()) {
        EXPECT_FALSE(sheet->historyButton()->isEnabled()) << "no history yet";
    }
    ASSERT_TRUE(sheet->sheet()->grab().save(QString::fromStdString(mondrel::test::picturePath("ai-sheet/sheet-ready-hint.png"))));

    // The guide line ends at the prompt field's height and follows it.
    QScrollArea* column = sheet->propertiesScrollView();
    // Both heights are mapped into the coordinates of the same window; in their own coordinates
    // the scrolled field and the hint could not be compared.
    const auto fieldY = [&] { return sheet->promptTextField()->mapTo(hint->window(), sheet->promptTextField()->rect().center()).y(); };
    const auto hintY = [&] { return hint->mapTo(hint->window(), QPoint(0, int(hint->yPositionOfPromptTextField()))).y(); };
    EXPECT_NEAR(hintY(), fieldY(), 1);
    const QRectF dotBefore = hint->arrowPath().boundingRect();
    // A lower sheet leaves the properties column less room, so that it can have something to
    // scroll.
    sheet->sheet()->resize(sheet->sheet()->width(), 700);
    pump(0.2);
    column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
    pump(0.1);
    const int top = fieldY();
    turnWheel(column, 30);
    pump(0.1);
    // Scrolling back moves the page down, so the field's y grows and the difference is positive.
    // If the column fits without scrolling nothing moves, and the direction is not checked.
    const int moved = fieldY() - top;
    if (column->verticalScrollBar()->maximum() > 0) {
        EXPECT_GT(moved, 0) << "the wheel scrolled the column back";
    }
    EXPECT_NEAR(hintY(), fieldY(), 1) << "the guide line followed by " << moved;
    const int layoutsBefore = hint->layoutCount();
    // Setting the value it already has must not lay the hint out again, as the position is
    // reported repeatedly while the column scrolls.
    hint->setYPositionOfPromptTextField(hint->yPositionOfPromptTextField());
    EXPECT_EQ(hint->layoutCount(), layoutsBefore) << "the same position lays out once";
    EXPECT_FALSE(dotBefore.isEmpty());

    // An example prompt without a seed changes only the prompt.
    const auto seedBefore = sheet->contentGenerationController()->seed();
    QToolButton* examples = sheet->examplePromptsPopupButton();
    ASSERT_TRUE(examples->isEnabled());
    chooseMenuItem(examples, examples->menu(), "a blue bird");
    pump(0.1);
    EXPECT_EQ(sheet->promptTextField()->text().toStdString(), "a blue bird");
    EXPECT_EQ(sheet->contentGenerationController()->seed(), seedBefore);
    QTest::keyClick(sheet->promptTextField(), Qt::Key_Return);
    ASSERT_TRUE(waitForState(*sheet, Controller::resultAvailable, 240));
    pump(0.2);
    // The seed is read from the history item and not from seedBefore, because starting a
    // generation can draw a new one. This is the value the popover has to bring back later.
    const auto firstSeed = Controller::historyItems()->front()->seed;
    EXPECT_TRUE(sheet->historyButton()->isEnabled());

    // One with a seed sets it; the generate button makes the second picture.
    chooseMenuItem(examples, examples->menu(), "a red fox");
    pump(0.1);
    EXPECT_EQ(sheet->contentGenerationController()->seed(), 42u);
    ASSERT_TRUE(sheet->regenerateButton()->isEnabled());
    click(sheet->regenerateButton());
    EXPECT_EQ(sheet->contentGenerationController()->state(), Controller::generating);
    ASSERT_TRUE(waitForState(*sheet, Controller::resultAvailable, 240));
    pump(0.2);
    EXPECT_EQ(Controller::historyItems()->front()->prompt, "a red fox");
    // The seed that came with the example is the one the picture was made with, so it was not
    // replaced by a random one at the start.
    EXPECT_EQ(Controller::historyItems()->front()->seed, 42u);

    // The popover: 370 wide, as tall as its thumbnails need plus 4, at most 700.
    click(sheet->historyButton());
    pump(0.3);
    auto popover = std::dynamic_pointer_cast<MLContentGenerationSheetHistoryWidget>(sheet->historyWidget());
    ASSERT_TRUE(popover && popover->isOpen());
    ImageBrowserView* browser = popover->imageBrowserView();
    const auto required = browser->requiredSizeForEverythingVisibleForWidth(370);
    // The height is rounded up, 4 is added and the sum is capped: a need of 300.2 gives 305, a
    // need of 900 gives 700. The width stays 370, the same width the need was computed for.
    EXPECT_EQ(popover->openedContentSize(), QSize(370, std::min(int(std::ceil(required.height)) + 4, 700)));
    // At least two and not exactly two, since results of earlier tests may also be in the history.
    ASSERT_GE(browser->items().size(), 2u);
    pump(0.5);
    ASSERT_TRUE(sheetWithPopover(*sheet, popover->popover()).save(QString::fromStdString(mondrel::test::picturePath("ai-sheet/sheet-history-popover.png"))));

    ImageBrowserBaseItemView* first = nullptr;
    for (auto* view : browser->itemViews())
        if (auto item = std::dynamic_pointer_cast<ImageBrowserItem>(view->item()); item && item->displayName() == std::optional<std::string>("a blue bird"))
            first = view;
    ASSERT_TRUE(first);
    // With many results the thumbnail may lie outside the visible part, where a click would not
    // reach it.
    browser->scrollItemToVisible(first->item().get());
    pump(0.1);
    click(first);
    pump(0.3);
    EXPECT_FALSE(popover->isOpen()) << "a click closes the popover";
    EXPECT_EQ(sheet->promptTextField()->text().toStdString(), "a blue bird");
    // The controller and the seed field are checked separately: before the click both stood at 42
    // from the second picture, so each must have been set back.
    EXPECT_EQ(sheet->contentGenerationController()->seed(), firstSeed);
    EXPECT_EQ(sheet->seedTextField()->text().toStdString(), std::to_string(firstSeed));
    EXPECT_TRUE(sheet->modelConfigurationStyleSelectionView()->itemViews()[0]->isSelected());
    EXPECT_TRUE(sheet->previewDocumentCanvasView()->document());
}

// A downloaded model's tile offers Delete; deleting the only model asks for one again.
TEST_F(ContentGenerationSheet, ADownloadedModelsTileOffersDelete)
{
    serveCatalogue({"tiny_v3"});
    MyDocumentController::sharedDocumentController().performMenuAction("mlContentGeneration:");
    pump();
    MLContentGenerationSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitForState(*sheet, Controller::ready));
    pump(0.2);
    auto* tile = sheet->modelStyleSelectionView()->itemViews().at(0);
    // The context menu event is sent straight to the tile, at its centre, with the matching screen
    // position for placing the menu.
    QContextMenuEvent press(QContextMenuEvent::Mouse, tile->rect().center(), tile->mapToGlobal(tile->rect().center()));
    QApplication::sendEvent(tile, &press);
    pump(0.1);
    // The menu is a child of the tile and is open without blocking, so it can be clicked directly
    // and needs no timer as in the helpers above.
    auto* menu = tile->findChild<QMenu*>("MLContentGenerationModelContextualMenu");
    ASSERT_TRUE(menu && menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Delete");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    // Deleting the last installed model must lead the controller back to noModel by itself; the
    // sheet is neither closed nor opened again.
    ASSERT_TRUE(waitForState(*sheet, Controller::noModel));
    pump(0.2);
    // Checks the disk too: a model that merely vanished from the tiles would come back the next
    // time the folder is read.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(pathInFolder("ML Models")) / "tiny_v3"));
    EXPECT_TRUE(sheet->noModelContentView()->isVisible());
}
