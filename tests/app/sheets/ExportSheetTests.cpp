// The export sheet as a person meets it: reached from the File menu and the toolbar, its three
// screens, the save panel, the checks of the locations, the run and the done alert, and the
// jobs coming back with the document.

#include "ExportSheetTestSupport.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>

#include <cstdlib>
#include <filesystem>

namespace {

// QImage reports a missing or undecodable file as a null image instead of throwing, so the
// callers' isNull() checks cover both "no file was written" and "the file is not a picture".
QImage imageAt(const std::string& path)
{
    return QImage(QString::fromStdString(path));
}

} // namespace

TEST_F(ExportSheetTest, TheSheetIsAResizableExportWindowThatFillsItsDocumentWindow)
{
    auto document = newDocument();
    // openSheet() notes a failure with EXPECT and still returns its pointer, which may be null.
    // The ASSERT on the next line is what stops the test before the pointer is used; the other
    // tests follow the same pattern.
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Export");
    EXPECT_TRUE(sheet->isResizable());
    EXPECT_EQ(sheet->minSheetSize(), QSize(1000, 660));
    EXPECT_EQ(sheet->maxSheetSize(), QSize(2000, 2000));
    EXPECT_EQ(sheet->initialSize(), QSize(1176, 736));
    EXPECT_TRUE(sheet->sheet()->isVisible());
    // Window modality blocks the window the sheet belongs to and its parents, so other document
    // windows stay usable while an export is being set up.
    EXPECT_EQ(sheet->sheet()->windowModality(), Qt::WindowModal);
}

TEST_F(ExportSheetTest, EveryExportEntryOfTheFileMenuAndTheToolbarOpensTheSheetInItsMode)
{
    // One row for each menu entry. When tiles is true the entry leads to the mode tiles and mode
    // is not compared, so the 0 of the "export:" row has no meaning of its own.
    struct Case {
        const char* selector;
        bool tiles;
        std::int32_t mode;
    };
    std::vector<Case> cases = {{"export:", true, 0},
                               {"batchExport:", false, MNExportController::kModeBatch},
                               {"exportAsPNG:", false, MNExportController::kModePNG},
                               {"exportAsJPG:", false, MNExportController::kModeJPG},
                               {"exportAsPDF:", false, MNExportController::kModePDF},
                               {"exportAsEPS:", false, MNExportController::kModeEPS},
                               {"exportAsSVG:", false, MNExportController::kModeSVG},
                               {"exportAsPhotoshop:", false, MNExportController::kModePSD},
                               {"exportAsLayers:", false, MNExportController::kModePNGLayers}};
    // The HEIF row is added only where the encoder exists, because clickMenuEntry() fails on an
    // entry that is hidden or disabled.
    if (HVImageHelper::supportsHEIFImageEncode())
        cases.push_back({"exportAsHEIF:", false, MNExportController::kModeHEIF});
    auto document = newDocument();
    QAction* toolbarExport = document->mainWindow()->toolbarItemForItemIdentifier("Export");
    ASSERT_TRUE(toolbarExport && toolbarExport->menu());
    // Both routes run through the same document and the same table, so the toolbar menu has to
    // hold entries with the same selectors as the File menu. Each pass closes its sheet before the
    // next one opens another.
    for (const bool fromToolbar : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.selector) + (fromToolbar ? " from the toolbar" : " from the File menu"));
            clickMenuEntry(fromToolbar ? toolbarExport->menu() : fileExportMenu(*document), c.selector);
            // An ASSERT inside clickMenuEntry() leaves just that helper, not the test. The sheet
            // is therefore fetched and asserted here again, so that a failed click does not lead
            // to a null pointer below.
            auto sheet = document->exportSheet();
            ASSERT_TRUE(sheet && sheet->isOpen());
            if (c.tiles) {
                EXPECT_EQ(sheet->currentFrontSubView(), sheet->selectExportModeContentView());
            } else {
                EXPECT_EQ(sheet->currentFrontSubView(), sheet->exportContentView());
                EXPECT_EQ(sheet->exportMode(), c.mode);
                // Entered straight from a menu, the export screen has no tiles to go back to, so
                // it offers Cancel in place of Back. The tile test below expects the reverse.
                EXPECT_FALSE(sheet->exportBackButton()->isVisible());
                EXPECT_TRUE(sheet->exportCancelButton()->isVisible());
                EXPECT_EQ(sheet->jobListView()->isVisible(), c.mode == MNExportController::kModeBatch);
            }
            // The tiles screen and the export screen each have their own Cancel button, so the
            // click has to go to the one on the screen in front.
            click(c.tiles ? sheet->selectCancelButton() : sheet->exportCancelButton());
            EXPECT_FALSE(sheet->isOpen());
        }
    }
}

TEST_F(ExportSheetTest, ControlShiftEStartsTheExportWithTheModeTiles)
{
    auto document = newDocument();
    QAction* item = ApplicationMenu::findItem(*document->mainWindow()->menuBar(), "export:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
}

TEST_F(ExportSheetTest, ATileEntersItsModeAndBackLetsTheSameTileBeChosenAgain)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "export:");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modeItems().size(), MNExportController::allAvailableExportControllerModeEnumNumbers().size());
    // The picture of the tiles goes to the folder for kept pictures if one is set, otherwise into
    // this test's own folder. The pointer is tested before the string is built from it, since it
    // may be null. The result of save() is not checked, so a failed write does not fail the test.
    const char* shots = mondrel::test::keptPicturesFolder();
    sheet->sheet()->grab().save(QString::fromStdString((shots && *shots ? std::string(shots) : folder()) + "/export-sheet-tiles.png"));
    // Every mode has its own icon: no two tiles show the same picture.
    std::vector<QImage> icons;
    for (auto* item : sheet->modeItems()) {
        const QPixmap icon = item->modeImageView()->pixmap();
        ASSERT_FALSE(icon.isNull()) << "mode " << item->mode();
        // QImage treats images of different formats as unequal even when they look alike. Bringing
        // all icons to one format makes the comparison below depend on the pixels, so a picture
        // used twice is found.
        icons.push_back(icon.toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // Starting j at i + 1 compares each pair once and no icon with itself: three icons give 0-1,
    // 0-2 and 1-2.
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_NE(icons[i], icons[j]) << "tiles " << i << " and " << j << " show the same icon";
    // Searches modeItems() anew on each call instead of keeping tile pointers, and gives nullptr
    // when no tile has the mode.
    auto tileOf = [&](std::int32_t mode) -> QWidget* {
        for (auto* item : sheet->modeItems())
            if (item->mode() == mode)
                return item;
        return nullptr;
    };
    // The second round clicks the tile that was chosen last. It would fail if the tile still
    // counted as selected after Back and the click therefore changed nothing.
    for (int round = 0; round < 2; ++round) {
        click(tileOf(MNExportController::kModePNG));
        EXPECT_EQ(sheet->currentFrontSubView(), sheet->exportContentView());
        EXPECT_EQ(sheet->exportMode(), MNExportController::kModePNG);
        EXPECT_TRUE(sheet->exportBackButton()->isVisible());
        EXPECT_FALSE(sheet->exportCancelButton()->isVisible());
        // Checked in both rounds: entering the mode provides one default job, and coming back to
        // it must not add a second one.
        ASSERT_EQ(sheet->jobListView()->currentJobs().size(), 1u);
        EXPECT_TRUE(sheet->jobListView()->currentJobs()[0]->isKindOfClass("MNPNGExportControllerJob"));
        click(sheet->exportBackButton());
        EXPECT_EQ(sheet->currentFrontSubView(), sheet->selectExportModeContentView());
    }
    click(tileOf(MNExportController::kModeBatch));
    EXPECT_EQ(sheet->exportMode(), MNExportController::kModeBatch);
    EXPECT_TRUE(sheet->jobListView()->isVisible());
}

TEST_F(ExportSheetTest, PNGExportWritesTheFileAndItsJobComesBackWithTheSavedDocument)
{
    const std::string documentPath = pathInFolder("Logo.mondrel");
    writeDocument(documentPath);
    // Opening reports its end through a callback, so the flag is set while pumpUntil() runs the
    // event loop. It has to be false again before the second opening below, or that wait would end
    // at once.
    bool opened = false;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(documentPath, true,
                                                                                   [&](auto, bool, const auto&) { opened = true; });
    ASSERT_TRUE(pumpUntil([&] { return opened; }));
    auto document = MyDocumentController::sharedDocumentController().documents().back();
    document->mainWindow()->resize(1200, 800);
    pump(0.1);
    // Read before the export because the expected picture size comes from it: with a scale of 2, a
    // canvas of 400 x 300 would have to give 800 x 600 pixels.
    const platform::Size canvasSize = canvas(*document).size();

    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    auto* scale = findIn<QLineEdit>(sheet->jobConfigurationView(), "scaleTextField");
    typeInto(scale, "2");
    // typeInto() ends with Return, which commits the text. Reading the zoom factor from the
    // selected job shows that the value went through the field into the model and is not just
    // displayed.
    const auto job = std::dynamic_pointer_cast<MNPNGExportControllerJob>(sheet->jobListView()->currentSelectedJob());
    ASSERT_TRUE(job);
    EXPECT_DOUBLE_EQ(job->zoomFactor(), 2.0);

    // The folder has to exist before the export, since a location in a missing folder counts as
    // unusable. The name chosen below has no extension, yet the file is looked for as Logo.png.
    const std::string exported = pathInFolder("Exports");
    std::filesystem::create_directory(exported);
    m_choices.clear();
    chooseFiles({{exported + "/Logo"}});
    click(sheet->exportButton());
    ASSERT_TRUE(pumpUntil([&] { return !sheet->isOpen(); }));
    ASSERT_FALSE(m_panels.empty());
    EXPECT_EQ(m_panels.back(), DocumentFileDialogs::Kind::Export);
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back().messageText, "Export finished");
    const QImage written = imageAt(exported + "/Logo.png");
    ASSERT_FALSE(written.isNull()) << "the suffix is added to the chosen name";
    EXPECT_EQ(written.width(), int(canvasSize.width * 2));
    EXPECT_EQ(written.height(), int(canvasSize.height * 2));
    // The fixture's folder opener records the URL instead of starting a file manager. What it gets
    // is the folder as a file URL, without the name of the picture.
    EXPECT_EQ(m_openedFolders, std::vector<std::string>{"file://" + exported}) << "the last button shows the file's folder";

    // Saved and opened again: the job, its settings and its location are back.
    ASSERT_TRUE(send(*document, "saveDocument:"));
    // The document is closed before its path is opened again, so the job found afterwards has to
    // come from the saved file and not from a document still in memory.
    document->close();
    pump();
    opened = false;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(documentPath, true,
                                                                                   [&](auto, bool, const auto&) { opened = true; });
    ASSERT_TRUE(pumpUntil([&] { return opened; }));
    document = MyDocumentController::sharedDocumentController().documents().back();
    sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    const auto back = std::dynamic_pointer_cast<MNPNGExportControllerJob>(sheet->jobListView()->currentSelectedJob());
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->zoomFactor(), 2.0);
    EXPECT_EQ(back->urlToFinallySaveTo(), exported + "/Logo.png");
    EXPECT_EQ(findIn<QLineEdit>(sheet->jobConfigurationView(), "scaleTextField")->text(), "2");

    // The save panel opens in the folder of that location with its name.
    chooseFiles({});
    m_panels.clear();
    std::string suggested;
    // This chooser records what the panel would propose and returns an empty list, which stands
    // for Cancel. It holds a local variable by reference, so it must not be called once the test
    // body has ended.
    DocumentFileDialogs::setChooserForTesting([&](DocumentFileDialogs::Kind kind, const std::string& name) {
        m_panels.push_back(kind);
        suggested = name;
        return std::vector<std::string>{};
    });
    click(sheet->exportButton());
    // A job with a location proposes its full path, folder included. A job without one proposes a
    // bare name, as the test with "Badge.png" shows.
    EXPECT_EQ(suggested, exported + "/Logo.png");
    EXPECT_TRUE(sheet->isOpen()) << "cancelling the panel ends the attempt silently";
    EXPECT_EQ(sheet->currentFrontSubView(), sheet->exportContentView());
}

// The box a person sees when the files are written: the information sign, not the warning
// sign, and its "Show in File Manager" button opens the folder of the files.
TEST_F(ExportSheetTest, ExportFinishedIsAnInformationWhoseSecondButtonOpensTheFilesFolder)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    const std::string exported = pathInFolder("Shown");
    std::filesystem::create_directory(exported);
    chooseFiles({{exported + "/Logo"}});
    // The real box, clicked as a person clicks it.
    ApplicationAlert::setAnswererForTesting(nullptr);
    click(sheet->exportButton());
    QMessageBox* box = nullptr;
    // Two searches are needed. findChild() looks at descendants and not at the widget itself, so a
    // box without a parent is missed by the loop and found only as the active modal widget. If
    // both searches succeed, the active modal one is used.
    ASSERT_TRUE(pumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = widget->findChild<QMessageBox*>(); found && found->isVisible())
                box = found;
        if (auto* active = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box = active;
        return box != nullptr;
    }));
    EXPECT_EQ(box->text().toStdString(), "Export finished");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    QAbstractButton* show = nullptr;
    // The button is looked up by its text because the order of a message box's buttons can differ
    // between platforms and styles.
    for (QAbstractButton* button : box->buttons())
        if (button->text() == "Show in File Manager")
            show = button;
    ASSERT_TRUE(show);
    // Checked before the click, so that the folder recorded afterwards is known to come from this
    // button and not from the export itself.
    EXPECT_TRUE(m_openedFolders.empty());
    QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, show->rect().center());
    ASSERT_TRUE(pumpUntil([&] { return !sheet->isOpen(); }));
    EXPECT_EQ(m_openedFolders, std::vector<std::string>{"file://" + exported});
    EXPECT_TRUE(std::filesystem::exists(exported + "/Logo.png"));
}

TEST_F(ExportSheetTest, ANewLocationIsProposedWithTheDocumentNameAndTheFormatExtension)
{
    struct Case {
        std::string name;
        std::optional<std::string> extension;
        std::string proposed;
    };
    // The extension is compared without regard to case and is added, not exchanged: "Logo.PNG"
    // stays as it is, while "Logo.jpg" becomes "Logo.jpg.png". Without an extension the name is
    // unchanged. A name that is nothing but ".png" counts as having no extension yet and becomes
    // ".png.png".
    for (const auto& c : std::vector<Case>{{"Logo", "png", "Logo.png"},
                                           {"Logo.PNG", "png", "Logo.PNG"},
                                           {"Logo.Png", "png", "Logo.Png"},
                                           {"Logo.jpg", "png", "Logo.jpg.png"},
                                           {"Logo.v2", "pdf", "Logo.v2.pdf"},
                                           {"Layers", std::nullopt, "Layers"},
                                           {".png", "png", ".png.png"}})
        EXPECT_EQ(ExportSheet::proposedNameWithResultExtension(c.name, c.extension), c.proposed) << c.name;

    auto document = newDocument();
    document->setUntitledName("Badge");
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    std::string suggested;
    DocumentFileDialogs::setChooserForTesting([&](DocumentFileDialogs::Kind, const std::string& name) {
        suggested = name;
        return std::vector<std::string>{};
    });
    click(sheet->exportButton());
    EXPECT_EQ(suggested, "Badge.png");
}

TEST_F(ExportSheetTest, BatchModeShowsTheHintUntilAJobIsAddedAndAfterTheLastIsRemoved)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "batchExport:");
    ASSERT_TRUE(sheet);
    auto* list = sheet->jobListView();
    EXPECT_TRUE(list->currentJobs().empty());
    EXPECT_FALSE(sheet->previewView()->isVisible());
    EXPECT_TRUE(sheet->addJobInformativeLabel()->isVisible());

    // Entry 0 is the title of the pull-down, so index 1 is the first kind of job. Choosing it adds
    // and selects the job, and the preview follows the selection.
    chooseInPopup(list->addJobPopupButton(), 1);
    ASSERT_EQ(list->currentJobs().size(), 1u);
    EXPECT_EQ(list->currentSelectedJob(), list->currentJobs()[0]);
    EXPECT_TRUE(sheet->previewView()->isVisible());
    EXPECT_FALSE(sheet->addJobInformativeLabel()->isVisible());
    EXPECT_EQ(sheet->previewView()->jobToPreview(), list->currentJobs()[0]);
    EXPECT_EQ(list->addJobPopupButton()->currentIndex(), 0) << "the pull-down shows its title again";

    // Remove acts on the selected job. With the last job gone there is nothing left to select, so
    // the button is disabled and the hint takes the preview's place.
    click(list->removeJobButton());
    EXPECT_TRUE(list->currentJobs().empty());
    EXPECT_FALSE(sheet->previewView()->isVisible());
    EXPECT_TRUE(sheet->addJobInformativeLabel()->isVisible());
    EXPECT_FALSE(list->removeJobButton()->isEnabled());
}

TEST_F(ExportSheetTest, ABatchWithoutJobsClosesHalfASecondLaterWithoutAlert)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "batchExport:");
    ASSERT_TRUE(sheet);
    click(sheet->exportButton());
    // These two checks have to come before the event loop is pumped for long: the progress screen
    // is already in front, but the sheet closes by itself a moment later.
    EXPECT_EQ(sheet->currentFrontSubView(), sheet->exportProgressContentView());
    EXPECT_TRUE(sheet->isOpen());
    ASSERT_TRUE(pumpUntil([&] { return !sheet->isOpen(); }));
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ExportSheetTest, BatchLocationsAreCheckedBeforeAnythingIsWritten)
{
    const std::string a = pathInFolder("a.png"), b = pathInFolder("b.png");
    // The parent folder is not created, which is what makes this location unusable.
    const std::string gone = pathInFolder("missing-folder/c.png");
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> locations;
        std::vector<std::string> choices; // answers of the save panel
        std::string alert;                 // empty: the export runs
        std::size_t panels;
    };
    // The rows fix the order of the checks: missing locations first, then a panel for each
    // unusable one, then duplicates. With {gone, b, b} the panel answers c.png, the list becomes
    // c, b, b, and the duplicate is reported after one panel. With {gone, none, b} the alert comes
    // before any panel, so the count is 0.
    const std::vector<Case> cases = {
        {"the second has none", {a, std::nullopt, b}, {}, "Choose a file location for every export job before exporting.", 0},
        {"none wins over an unusable one", {gone, std::nullopt, b}, {}, "Choose a file location for every export job before exporting.", 0},
        {"two share a file", {a, b, a}, {}, "Several export jobs write to the same file. Give each job a location of its own.", 0},
        {"an unusable location is asked first, then the duplicate is reported",
         {gone, b, b}, {pathInFolder("c.png")}, "Several export jobs write to the same file. Give each job a location of its own.", 1},
        {"an unusable location asked again, then the export runs", {gone, a, b}, {pathInFolder("c.png")}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = newDocument();
        ExportSheetJobListView::JobList jobs;
        for (const auto& location : c.locations)
            jobs.push_back(pngJob(location));
        // The jobs are stored before the sheet opens, so that it starts with them as the batch
        // list.
        document->document()->exportControllerJobContainer()->setJobsForMode(jobs, MNExportController::kModeBatch);
        auto sheet = openSheet(*document, "batchExport:");
        ASSERT_TRUE(sheet);
        // Alerts and panels are counted per case, so both records are emptied after the sheet is
        // open and before the export is clicked.
        ApplicationAlert::resetShownAlerts();
        m_panels.clear();
        // Each panel takes one answer, and an answer is itself a list of files; every chosen path
        // is therefore wrapped in a list of one.
        std::vector<std::vector<std::string>> choices;
        for (const auto& choice : c.choices)
            choices.push_back({choice});
        chooseFiles(choices);
        click(sheet->exportButton());
        pump(0.05);
        EXPECT_EQ(m_panels.size(), c.panels);
        if (!c.alert.empty()) {
            ASSERT_EQ(alerts().size(), 1u);
            EXPECT_EQ(alerts()[0].messageText, c.alert);
            EXPECT_EQ(sheet->currentFrontSubView(), sheet->exportContentView());
            for (const auto& location : c.locations)
                if (location) {
                    EXPECT_FALSE(std::filesystem::exists(*location)) << "nothing is written";
                }
        } else {
            ASSERT_TRUE(pumpUntil([&] { return !sheet->isOpen(); }));
            // In the one row that runs, the panel replaced the unusable location with c.png, so
            // the three files are c, a and b. A new running row with other locations would need
            // other checks here.
            EXPECT_TRUE(std::filesystem::exists(pathInFolder("c.png")));
            EXPECT_TRUE(std::filesystem::exists(a));
            EXPECT_TRUE(std::filesystem::exists(b));
        }
        // After an alert the sheet is still open and is cancelled before its document closes;
        // after a finished export it has closed itself.
        if (sheet->isOpen())
            click(sheet->exportCancelButton());
        document->close();
        pump();
        // The cases share one folder, and a file left by one would break the "nothing is written"
        // check of the next. remove() just returns false for a file that is not there.
        for (const char* name : {"a.png", "b.png", "c.png"})
            std::filesystem::remove(pathInFolder(name));
    }
}

TEST_F(ExportSheetTest, AFailedExportShowsItsErrorAndReturnsToTheJobs)
{
    auto document = newDocument();
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    // A folder that cannot exist: its place is taken by a file.
    const std::string locked = pathInFolder("not-a-folder");
    // A file in the folder's place makes the write fail even for a user whose rights override
    // folder permissions.
    writeBytes(locked, {'x'});
    chooseFiles({{locked + "/Logo.png"}});
    click(sheet->exportButton());
    ASSERT_TRUE(pumpUntil([&] { return !alerts().empty(); }));
    // Gives a late close or change of screen time to happen, so the checks below see the settled
    // state and not the moment of the alert.
    pump(0.1);
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_EQ(sheet->currentFrontSubView(), sheet->exportContentView());
    ASSERT_EQ(sheet->jobListView()->currentJobs().size(), 1u);
    EXPECT_EQ(sheet->jobListView()->currentJobs()[0]->urlToFinallySaveTo(), locked + "/Logo.png")
        << "the job stays in the document with its location";
}

TEST_F(ExportSheetTest, ExportingOverAnExistingFileReplacesIt)
{
    auto document = newDocument();
    const std::string target = pathInFolder("Logo.png");
    // These three bytes are not a readable picture, so a non-null image afterwards proves that the
    // content was replaced.
    writeBytes(target, {'o', 'l', 'd'});
    auto sheet = openSheet(*document, "exportAsPNG:");
    ASSERT_TRUE(sheet);
    chooseFiles({{target}});
    click(sheet->exportButton());
    ASSERT_TRUE(pumpUntil([&] { return !sheet->isOpen(); }));
    EXPECT_FALSE(imageAt(target).isNull());
    // No temporary copy is left beside it.
    int entries = 0;
    // rfind() with position 0 tests for a prefix. A leftover such as "Logo.png.tmp" would raise
    // the count to 2.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        entries += entry.path().filename().string().rfind("Logo", 0) == 0 ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

TEST_F(ExportSheetTest, CopyToClipboardPutsAPNGOfTheActiveCanvasOnTheClipboard)
{
    auto document = newDocument();
    addColouredShapes(*document);
    // Emptied first, so that the picture found below can only come from this command.
    QGuiApplication::clipboard()->clear();
    clickMenuEntry(fileExportMenu(*document), "copyToClipboard:");
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    ASSERT_TRUE(mime->hasFormat("image/png"));
    const QImage image = QImage::fromData(mime->data("image/png"), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 300)) << "72 dpi: one pixel per point";
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0) << "transparent background";
    // Canvas y is counted from the bottom and image rows from the top, so y = 100 becomes row 300
    // - 100 - 1 = 199. That point lies in the red square, which spans 40 to 200 both ways. Its
    // colour is about 230 red and 26 blue, and the limits of 200 and 60 leave room for rounding
    // and colour conversion.
    const QColor red = image.pixelColor(100, 300 - 100 - 1);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.blue(), 60);
    EXPECT_TRUE(mime->hasImage());
}

TEST_F(ExportSheetTest, AFailedClipboardRenderingLeavesTheClipboardAlone)
{
    auto document = newDocument();
    addColouredShapes(*document);
    QGuiApplication::clipboard()->setText("kept");
    // Far beyond the largest picture an export may write.
    platform::UserDefaults::standard().setIntegerForKey(100000, "CopyToClipboardResolution");
    // At one pixel per point for 72 dpi, the 400 point canvas would be about 555,000 pixels wide.
    // EXPECT is used and not ASSERT so that the next line is reached even on failure; the defaults
    // are shared by the whole process, and a value left behind would reach later tests.
    EXPECT_FALSE(document->copyToClipboard());
    platform::UserDefaults::standard().removeObjectForKey("CopyToClipboardResolution");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(ExportSheetTest, ClosingTheSheetKeepsTheJobsOfTheModeTheUserDidNotOpen)
{
    auto document = newDocument();
    storeJobs(*document, {pngJob(pathInFolder("a.png"))}, MNExportController::kModePNG);
    auto sheet = openSheet(*document, "export:");
    ASSERT_TRUE(sheet);
    click(sheet->selectCancelButton());
    // The false asks for no default job to be created. With true, a fresh default would also give
    // a size of 1 and hide the loss of the stored job.
    const auto kept = document->document()->exportControllerJobContainer()->jobsForModeAndCreateDefaultIfNoneExists(
        MNExportController::kModePNG, false);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 1u);
}
