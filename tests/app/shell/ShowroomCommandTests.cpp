// The showroom from the document window's toolbar: when the Showroom item is on, what a click
// opens with and without the resource pack (downloaded from a server on 127.0.0.1), how the
// download sheet hands over, and the showroom sheet's own behaviour: its busy indicator, its
// editors' height and rebuilds, saving and sharing stills, full screen and back, and the state
// it writes into the document. The showroom is drawn by the headless renderer here.

#include "LoopbackRouteServer.h"
#include "ShowroomInTheWindow.h"

#include "app/inspector/PropertyEditorView.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "platform/scene3d/HeadlessSceneRenderer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>

using namespace showroomwindowtest;

namespace {

// Runs a table of cases, each on a new document: the click on Showroom leads to nothing, to the
// showroom, or to the download sheet, whose buttons are then pressed as the case's `then` says. A
// failed download must leave the download sheet in use, while a finished or cancelled one must
// leave it closed.
TEST_F(ShowroomInTheWindow, TheToolbarsShowroomOpensTheShowroomOrFirstTheDownloadOfItsPack)
{
    // One server outlives the loop; routePack() gives it a different reply for each case.
    apptest::LoopbackRouteServer server;
    setDownloadServer(server.address("/showroom/"));
    enum class Then { Nothing, Download, CancelWhenAsked, CancelWhileDownloading };
    struct Case {
        const char* name;
        bool object;
        bool pack;
        Then then;
        apptest::LoopbackRouteServer::Reply reply;
        bool showroomOpens;
        // The alert's message: "" for none, "*" for the error's own text.
        std::string alert;
    };
    // The cancelled transfer's body is 400000 times 'x', which is no archive. If the cancel came
    // too late, the case would end like the broken archive, with an alert, and not pass by
    // accident.
    const std::vector<Case> cases{
        {"an empty canvas", false, true, Then::Nothing, {}, false, ""},
        {"an object and the pack here", true, true, Then::Nothing, {}, true, ""},
        {"no pack, downloaded", true, false, Then::Download, {200, packZip(), "application/zip", true, 30}, true, ""},
        {"no pack, cancelled when asked", true, false, Then::CancelWhenAsked, {}, false, ""},
        {"no pack, the server refuses", true, false, Then::Download, {404, "gone", "text/plain", true, 30}, false, "Unknown Error"},
        {"no pack, a broken archive", true, false, Then::Download, {200, "PK but not a zip", "application/zip", true, 30}, false, "*"},
        {"no pack, cancelled while downloading", true, false, Then::CancelWhileDownloading,
         {200, std::string(400000, 'x'), "application/zip", true, 300}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set anew for each case, because the case that downloads successfully leaves
        // the pack on disk and the next one would then find it there.
        setPackPresent(c.pack);
        routePack(server, "/showroom/", c.reply);
        // Shown alerts outlive a case, so they are cleared here; otherwise the count of exactly
        // one further down would include earlier failures.
        ApplicationAlert::resetShownAlerts();
        auto document = documentWithLogo(c.object);
        // The item depends on the canvas having an object, not on the pack: without the pack it is
        // still on, since the click then offers the download.
        EXPECT_EQ(showroomItemIsOn(*document), c.object);
        clickShowroom(*document);
        auto* download = openSheet<ShowroomDownloadResourcesSheet>(*document);
        // For the empty canvas the pack is present and there is no object, so neither this sheet
        // nor, later, the showroom may open.
        EXPECT_EQ(download != nullptr, !c.pack && c.object);
        // A finished download closes the sheet, which lets go of it at the end of that event
        // pass; the test keeps it to ask whether it is still open.
        const auto keep = download ? download->shared_from_this() : nullptr;
        if (download) {
            EXPECT_EQ(download->sheet()->size(), QSize(617, 200));
            EXPECT_TRUE(download->askDownloadView()->isVisible());
            EXPECT_FALSE(download->downloadingView()->isVisible());
            EXPECT_FALSE(download->messageTextField()->text().isEmpty());
            if (c.then == Then::CancelWhenAsked) {
                click(download->cancelButton());
            } else {
                click(download->downloadButton());
                EXPECT_TRUE(download->downloadingView()->isVisible());
                EXPECT_FALSE(download->askDownloadView()->isVisible());
                if (c.then == Then::CancelWhileDownloading) {
                    pump(0.3);
                    click(download->cancelDownloadButton());
                } else {
                    // Success ends the wait by closing the sheet, failure by raising an alert
                    // while the sheet stays open. Waiting for just one of the two would let the
                    // other kind of case run to the limit.
                    EXPECT_TRUE(pumpUntil([&] { return !download->isOpen() || !alerts().empty(); }, 30));
                }
            }
            pump(0.1);
            // No alert is expected after a finished download or after either kind of cancel, and
            // in these three cases the sheet must be gone.
            if (c.alert.empty()) {
                EXPECT_TRUE(alerts().empty());
                EXPECT_FALSE(openSheet<ShowroomDownloadResourcesSheet>(*document));
            } else {
                // Asserted rather than expected, since the lines below index the first alert.
                ASSERT_EQ(alerts().size(), 1u);
                EXPECT_EQ(alerts()[0].style, AlertRequest::Style::Warning);
                // With "*" the exact wording is left open: it must be some text other than the
                // "Unknown Error" that the refused download (404) shows.
                if (c.alert == "*")
                    EXPECT_TRUE(!alerts()[0].messageText.empty() && alerts()[0].messageText != "Unknown Error");
                else
                    EXPECT_EQ(alerts()[0].messageText, c.alert);
                // The sheet stays and asks again.
                ASSERT_EQ(openSheet<ShowroomDownloadResourcesSheet>(*document), download);
                EXPECT_TRUE(download->askDownloadView()->isVisible());
                EXPECT_FALSE(download->downloadingView()->isVisible());
                // After a failure the sheet is still open over the window, so it is dismissed from
                // its first view before the showroom is looked for.
                click(download->cancelButton());
                EXPECT_FALSE(openSheet<ShowroomDownloadResourcesSheet>(*document));
            }
        }
        pump(0.1);
        auto* showroom = openSheet<ShowroomSheet>(*document);
        EXPECT_EQ(showroom != nullptr, c.showroomOpens);
        // The pack is on disk if it was there before or if the showroom opened after fetching it.
        // For the 404 and the broken archive both are false, so a failed download may leave
        // nothing at the pack's place.
        EXPECT_EQ(fs::exists(MNShowroomController::showroomResourcesLocalURL()), c.pack || c.showroomOpens);
        if (showroom) {
            showroomIsUp(*showroom);
            EXPECT_TRUE(showroom->sheet()->isVisible());
            showroom->closeSheet();
        }
        if (c.then == Then::CancelWhileDownloading)
            pump(1.0); // the cancelled transfer winds down
        document->close();
        pump();
    }
}

// Drives a download controller by hand through setStatus(), with no server, and checks what the
// sheet does in response: whether it runs its continue block and with which arguments, whether it
// closes, which view it shows and whether it alerts.
TEST_F(ShowroomInTheWindow, TheDownloadSheetHandsOverByTheStatusItsControllerReports)
{
    struct Case {
        const char* name;
        MNShowroomResourcesStatus status;
        // Whether the continue block runs; `cancelled` is the second argument it should then get,
        // and `closes` whether the sheet goes away. A failure calls the block and still keeps the
        // sheet open.
        bool called;
        bool cancelled;
        bool closes;
        bool askViewAfter;
        const char* alert;
    };
    // A null alert means none is shown. While downloading, the sheet stays open but the view that
    // asks is hidden, which sets this case apart from the failed one, where that view is back.
    const std::vector<Case> cases{
        {"ready", MNShowroomResourcesStatusReady, true, false, true, false, nullptr},
        {"cancelled", MNShowroomResourcesStatusCancelled, true, true, true, false, nullptr},
        {"failed without an error", MNShowroomResourcesStatusFailed, true, false, false, true, "Unknown Error"},
        {"downloading", MNShowroomResourcesStatusDownloading, false, false, false, false, nullptr},
    };
    // With no pack on disk, the checkStatus() made in each case has none to find. The document
    // below is shared by the cases, so each must end with its sheet closed.
    setPackPresent(false);
    auto document = documentWithLogo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationAlert::resetShownAlerts();
        // A new controller for each case starts without delegates, so the single one counted after
        // opening is this sheet.
        auto controller = MNShowroomDownloadResourcesController::create();
        controller->setStatus(MNShowroomResourcesStatusMissing);
        // Keeps a record per call instead of a flag, so a block that ran twice shows up as a size
        // of 2. It is declared before the sheet, whose block holds a reference to it.
        std::vector<std::pair<bool, bool>> calls; // (error given, cancelled)
        auto sheet = ShowroomDownloadResourcesSheet::initWithShowroomDownloadResourcesControllerAndContinueBlock(
            controller, [&calls](const std::optional<platform::Error>& error, bool cancelled) {
                calls.emplace_back(error.has_value(), cancelled);
            });
        sheet->openAsSheetModalForWindow(document->mainWindow());
        pump();
        ASSERT_EQ(controller->delegates().size(), 1u);
        EXPECT_EQ(sheet->title(), std::optional<std::string>("Showroom"));
        // Set after the sheet has joined the delegates, so that the change reaches it; the sheet
        // itself was opened on the Missing status.
        controller->setStatus(c.status);
        // As the controller does after a failure: it looks for its pack again, quietly.
        controller->checkStatus();
        pump(0.1);
        // Once, not twice, although checkStatus() has run after the status was set.
        EXPECT_EQ(calls.size(), c.called ? 1u : 0u);
        if (c.called && !calls.empty()) {
            // The expected pairs are (false, false) for ready, (false, true) for cancelled and
            // (true, false) for failed. The failed case hands the controller no error, yet the
            // block must still receive one.
            EXPECT_EQ(calls[0], std::make_pair(c.status == MNShowroomResourcesStatusFailed, c.cancelled));
        }
        EXPECT_EQ(sheet->isOpen(), !c.closes);
        // Closing and leaving the delegates go together: a closed sheet may not stay registered
        // with the controller, and an open one must, or it would miss later progress.
        EXPECT_EQ(controller->delegates().empty(), c.closes);
        EXPECT_EQ(sheet->askDownloadView()->isVisible(), c.askViewAfter);
        EXPECT_EQ(alerts().size(), c.alert ? 1u : 0u);
        if (c.alert && !alerts().empty()) {
            EXPECT_EQ(alerts()[0].messageText, c.alert);
        }
        // Progress shows as a percentage with its message.
        if (!c.closes) {
            // The fraction 0.45f is stored slightly below 0.45, so widening it to double,
            // multiplying by 100 and truncating would give 44. The bar has to read 45.
            controller->informDelegatesOnUpdatedProgress(0.45f, "Downloading 45 KB of 100 KB");
            EXPECT_EQ(sheet->progressIndicator()->value(), 45);
            EXPECT_EQ(sheet->progressMessageTextField()->text(), "Downloading 45 KB of 100 KB");
            // Closes the sheets that the failed and downloading cases leave open, so that the next
            // case starts with a free window and the delegate check below holds for these too.
            sheet->cancel();
            pump();
        }
        EXPECT_TRUE(controller->delegates().empty());
    }
}

// Follows the swap between indicator and showroom view twice: first while the scene prepares, then
// while a still is rendered. At each check one of the two is shown and the other hidden.
TEST_F(ShowroomInTheWindow, TheBusyIndicatorShowsWhileAScenePreparesOrAStillRendersAndTheViewComesBack)
{
    auto document = documentWithLogo();
    clickShowroom(*document);
    auto* sheet = openSheet<ShowroomSheet>(*document);
    ASSERT_TRUE(sheet);
    // These checks have to come before showroomIsUp(), after which the indicator is expected to
    // disappear.
    EXPECT_TRUE(sheet->progressIndicator()->isVisible());
    EXPECT_TRUE(sheet->isShowroomViewHidden());
    // Qt draws a progress bar as busy when its minimum and maximum are both 0.
    EXPECT_EQ(sheet->progressIndicator()->maximum(), 0) << "busy, not a percentage";
    showroomIsUp(*sheet);
    // The indicator may go a little after the scene is up, so this waits for it within a limit
    // instead of checking at once.
    EXPECT_TRUE(pumpUntil([&] { return !sheet->progressIndicator()->isVisible(); }, 2));
    EXPECT_FALSE(sheet->isShowroomViewHidden());
    // A still shows it and hides it again.
    int stills = 0;
    // The handler adds 1 for a picture and 0 for a null image, so a final count of 1 means that
    // exactly one usable still arrived.
    sheet->showroomUIController()->showroomController()->platformImageFromCurrentSceneWithCompletionHandler(
        [&](platform::Image image) { stills += image.isNull() ? 0 : 1; });
    // Checked without running the event loop in between: the indicator must already be up when the
    // request returns, and it goes away during the pump below.
    EXPECT_TRUE(sheet->progressIndicator()->isVisible());
    EXPECT_TRUE(sheet->isShowroomViewHidden());
    pump(0.1);
    EXPECT_EQ(stills, 1);
    EXPECT_FALSE(sheet->progressIndicator()->isVisible());
    EXPECT_FALSE(sheet->isShowroomViewHidden());
}

// Checks the sheet's size against the window and its own minimum, then the property editors'
// height against their column, both as opened and after the sheet has grown.
TEST_F(ShowroomInTheWindow, TheSheetFillsTheWindowAndItsEditorsFillTheirColumnAndGrowWithIt)
{
    auto document = documentWithLogo();
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    const QSize window = document->mainWindow()->size();
    EXPECT_TRUE(sheet->isResizable());
    EXPECT_GE(sheet->sheet()->width(), 950);
    EXPECT_GE(sheet->sheet()->height(), 600);
    // The sheet may be up to 25 narrower than the window: over a window 1400 wide it must be at
    // least 1375 wide.
    EXPECT_GE(sheet->sheet()->width(), window.width() - 24 - 1);
    EXPECT_EQ(sheet->sheet()->minimumSize(), QSize(950, 600));
    EXPECT_EQ(sheet->splitter()->widget(0), sheet->showroomViewContainerView());
    EXPECT_EQ(sheet->splitter()->widget(1), sheet->propertiesEditorViewContainerView());
    EXPECT_EQ(sheet->propertyEditorScrollView()->widget(), sheet->propertyEditorView());
    EXPECT_TRUE(sheet->headerView());
    // Growing by 0 checks the layout as it opened; 160 then makes the same sheet taller, so the
    // editors must follow a resize and not just the first layout.
    for (int grow : {0, 160}) {
        SCOPED_TRACE(grow);
        sheet->sheet()->resize(sheet->sheet()->width(), sheet->sheet()->height() + grow);
        pump(0.1);
        PropertyEditorView* editors = sheet->propertyEditorView();
        QWidget* column = sheet->propertiesEditorViewContainerView();
        // The height the editors need depends on the width they get, so it is asked for at the
        // column's present width.
        const auto required = editors->requiredHeightForWidth(column->width());
        // The larger of the two wins. If the editors need 500 in a column 700 high, they are
        // stretched to 700; if they need 900, they are 900 high and the scroll view scrolls them.
        EXPECT_EQ(editors->height(), std::max<int>(int(required), column->height()));
        EXPECT_GE(editors->height(), column->height());
        EXPECT_LE(editors->width(), column->width());
        EXPECT_FALSE(editors->valueEditors().empty());
    }
}

// Changes the scene through the editors' own pop-up and back again. The editors belong to the
// scene, so a switch has to rebuild them and the new pop-up has to show the scene just chosen.
TEST_F(ShowroomInTheWindow, ChoosingAnotherSceneInTheEditorsSwitchesTheShowroomAndRebuildsTheEditors)
{
    auto document = documentWithLogo();
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    // Taken after opening, which may already have built the editors; the test then asks for more
    // rebuilds than this, not for an exact number.
    const int rebuilds = sheet->numberOfEditorRebuilds();
    chooseScene(*sheet, "A Plain Scene");
    EXPECT_EQ(sceneOf(*sheet), std::optional<std::string>(showroomtest::kPlainScene));
    EXPECT_GT(sheet->numberOfEditorRebuilds(), rebuilds);
    // Looked up after the switch, since a rebuild may have replaced the pop-up that the choice was
    // made in.
    QComboBox* popUp = popUpOffering(sheet->propertyEditorView(), "A Plain Scene");
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->currentText(), "A Plain Scene");
    chooseScene(*sheet, "Test Room");
    EXPECT_EQ(sceneOf(*sheet), std::optional<std::string>(showroomtest::kRoomScene));
}

// Saves from one open sheet to a path that can be written and to one whose folder is missing. The
// outcome is either a file or a single alert, not both and not neither.
TEST_F(ShowroomInTheWindow, SaveWritesAPNGOfTheViewsPixelsOrSaysWhyItCouldNot)
{
    auto document = documentWithLogo();
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    struct Case {
        const char* name;
        std::string path;
        bool written;
    };
    const std::vector<Case> cases{
        {"a new file", pathInFolder("still.png"), true},
        {"a folder that is not there", pathInFolder("missing/still.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationAlert::resetShownAlerts();
        // The answer to the file question is prepared before the click that asks it.
        chooseFiles({{c.path}});
        click(sheet->saveAsImageButton());
        pump(0.2);
        EXPECT_EQ(fs::exists(c.path), c.written);
        EXPECT_EQ(alerts().size(), c.written ? 0u : 1u);
        if (c.written) {
            const auto bytes = readBytes(c.path);
            EXPECT_TRUE(isPNG(bytes));
            QWidget* view = sheet->showroomViewWidget();
            // The picture has two pixels for each unit of the view in both directions, so a view
            // of 400 by 300 gives a PNG of 800 by 600.
            EXPECT_EQ(pngSize(bytes), std::make_pair(view->width() * 2, view->height() * 2));
        }
    }
}

// Shares twice from one sheet, choosing a different menu entry each time, and checks the temporary
// file through its whole life: named, written, written again under the same path, and removed on
// closing.
TEST_F(ShowroomInTheWindow, SharingWritesOneTemporaryPictureOffersItAndClosingRemovesIt)
{
    struct Case {
        const char* name;
        std::optional<std::string> file; // the document's file, none when untitled
        std::string stem;                // "" for a new UUID
    };
    const std::vector<Case> cases{
        {"a saved document", pathInFolder("Summer Logo.mondrel"), "Summer Logo"},
        {"an untitled document", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = documentWithLogo();
        if (c.file)
            document->setFileURL(*c.file);
        auto* sheet = openShowroom(*document);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->possibleFileNameForSharing(), c.file ? std::optional<std::string>(c.stem) : std::nullopt);
        click(sheet->shareImageButton());
        pump(0.1);
        // Asserted because the path is dereferenced on the next line.
        ASSERT_TRUE(sheet->savedURLForImageForSharing());
        const std::string path = *sheet->savedURLForImageForSharing();
        const fs::path shared(path);
        EXPECT_EQ(shared.parent_path(), fs::temp_directory_path());
        EXPECT_EQ(shared.extension(), ".png");
        // A UUID as text is 32 hexadecimal digits and 4 hyphens, 36 characters in all; with braces
        // around it, it would be 38.
        if (c.stem.empty())
            EXPECT_EQ(shared.stem().string().size(), 36u) << path;
        else
            EXPECT_EQ(shared.stem().string(), c.stem);
        EXPECT_TRUE(isPNG(readBytes(path)));
        QMenu* menu = sheet->shareMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        // Emptied first, so an image found afterwards can only have come from the menu's copy
        // entry.
        QGuiApplication::clipboard()->clear();
        for (QAction* entry : menu->actions())
            if (entry->objectName() == "copyImage")
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        pump(0.1);
        EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
        // Again: the same file, written anew; then the folder is shown.
        fs::remove(path);
        // The file has just been deleted, so finding a PNG there again proves a new write. The
        // path must stay the same for the untitled document as well: its UUID is picked once for
        // the sheet, not for each share.
        click(sheet->shareImageButton());
        pump(0.1);
        EXPECT_EQ(sheet->savedURLForImageForSharing(), std::optional<std::string>(path));
        EXPECT_TRUE(isPNG(readBytes(path)));
        m_openedFolders.clear();
        // Asked for again, because the second share may have made a new menu and left the earlier
        // pointer stale.
        menu = sheet->shareMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        for (QAction* entry : menu->actions())
            if (entry->objectName() == "showInFolder")
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        pump(0.1);
        // Comparing the whole list also checks that the folder was opened just once.
        EXPECT_EQ(m_openedFolders, std::vector<std::string>{fs::temp_directory_path().string()});
        click(sheet->closeButton());
        EXPECT_FALSE(fs::exists(path)) << "closing removes the shared picture";
        document->close();
        pump();
    }
}

// Makes the temporary picture's path unwritable, then checks that the sheet reports it once, keeps
// no URL and offers no menu for a picture that does not exist.
TEST_F(ShowroomInTheWindow, ASharedPictureThatCannotBeWrittenIsReportedAndLeavesNothingBehind)
{
    auto document = documentWithLogo();
    // The temporary folder is shared between processes; the process id keeps test runs going on at
    // the same time from using one name.
    const std::string stem = "Blocked " + std::to_string(::getpid());
    document->setFileURL(pathInFolder(stem + ".mondrel"));
    // Something else already holds the name in the temporary folder.
    const fs::path blocked = fs::temp_directory_path() / (stem + ".png");
    // A folder under the picture's own name blocks it, since a file cannot be written over a
    // directory.
    fs::create_directories(blocked);
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    ApplicationAlert::resetShownAlerts();
    click(sheet->shareImageButton());
    pump(0.1);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_FALSE(sheet->savedURLForImageForSharing());
    // The menu may be missing or merely hidden; either will do.
    EXPECT_FALSE(sheet->shareMenu() && sheet->shareMenu()->isVisible());
    // The folder must still be a folder: sharing may not have replaced it with a file.
    EXPECT_FALSE(fs::is_regular_file(blocked));
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    fs::remove_all(blocked, ignored);
}

// Moves the sheet between two forms, a window-modal child of the document window and a full-screen
// window without a parent, and checks the full set of properties after each move. The ways out
// covered are the button, a change of window state from outside, and closing.
TEST_F(ShowroomInTheWindow, FullScreenAndBackTwiceLeavesTheSheetOnTheDocumentWindowWithItsHeader)
{
    auto document = documentWithLogo();
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    MainWindow* window = document->mainWindow();
    // Noted before the first switch, because the sheet must come back to exactly this size and not
    // keep that of the screen.
    const QSize attachedSize = sheet->sheet()->size();
    EXPECT_EQ(sheet->showFullscreenButton()->text(), "Full Screen");
    const auto expectAttached = [&] {
        EXPECT_FALSE(sheet->isInFullScreenMode());
        EXPECT_EQ(sheet->sheet()->parentWidget(), window);
        EXPECT_EQ(sheet->sheet()->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(sheet->sheet()->windowState() & Qt::WindowFullScreen);
        // Qt hides a widget when its parent changes, so the sheet has to be shown again after each
        // move; the full-screen check looks at this too.
        EXPECT_TRUE(sheet->sheet()->isVisible());
        EXPECT_TRUE(sheet->headerView());
        EXPECT_TRUE(sheet->shouldShowLargeHeaderWithTitle());
        EXPECT_EQ(sheet->sheet()->size(), attachedSize);
        EXPECT_EQ(sheet->showFullscreenButton()->text(), "Full Screen");
    };
    const auto expectFullScreen = [&] {
        EXPECT_TRUE(sheet->isInFullScreenMode());
        EXPECT_EQ(sheet->sheet()->parentWidget(), nullptr);
        EXPECT_TRUE(sheet->sheet()->isWindow());
        EXPECT_TRUE(sheet->sheet()->windowState() & Qt::WindowFullScreen);
        EXPECT_TRUE(sheet->sheet()->isVisible());
        EXPECT_FALSE(sheet->headerView());
        EXPECT_FALSE(sheet->shouldShowLargeHeaderWithTitle());
        EXPECT_EQ(sheet->showFullscreenButton()->text(), "Exit Full Screen");
    };
    // The second round catches anything the first left behind, such as a lost parent, size or
    // header.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(sheet->showFullscreenButton());
        expectFullScreen();
        click(sheet->showFullscreenButton());
        expectAttached();
    }
    // Left by the window's own means (a window manager's key): back on the document window too.
    click(sheet->showFullscreenButton());
    expectFullScreen();
    // Goes around the sheet's button, so the sheet has to notice the changed window state by
    // itself and go back to the document window.
    sheet->sheet()->setWindowState(Qt::WindowNoState);
    pump(0.1);
    expectAttached();
    // Done from full screen closes as from the sheet.
    click(sheet->showFullscreenButton());
    // Closed straight from full screen, without going back first; the sheet must still be gone
    // from the document.
    click(sheet->closeButton());
    EXPECT_FALSE(openSheet<ShowroomSheet>(*document));
}

// Follows the showroom's state from the sheet into the document when it closes, through undo and
// redo, and then through a saved file into a reopened document and a new sheet.
TEST_F(ShowroomInTheWindow, ClosingKeepsTheShowroomInTheDocumentUndoablyAndItSavesAndReopensEqual)
{
    auto document = documentWithLogo();
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    // Makes a change, so that closing has something to record.
    chooseScene(*sheet, "A Plain Scene");
    click(sheet->closeButton());
    EXPECT_FALSE(openSheet<ShowroomSheet>(*document));
    const auto saved = document->document()->showroomSaveState();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at("sceneIdentifier"), platform::Value(std::string(showroomtest::kPlainScene)));

    // Undo and redo of the step.
    send(*document, "undo:");
    EXPECT_NE(document->document()->showroomSaveState(), saved);
    send(*document, "redo:");
    EXPECT_EQ(document->document()->showroomSaveState(), saved);

    const auto reopened = saveCloseAndReopen(*document, "Showroom.mondrel");
    ASSERT_TRUE(reopened);
    // Compares the whole state after the round trip through the file, not just the scene's
    // identifier checked above.
    EXPECT_EQ(reopened->document()->showroomSaveState(), saved);
    auto* again = openShowroom(*reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(sceneOf(*again), std::optional<std::string>(showroomtest::kPlainScene));
    EXPECT_EQ(again->possibleFileNameForSharing(), std::optional<std::string>("Showroom"));
    // Closing without a change records nothing.
    const bool couldUndo = reopened->document()->undoManager() && reopened->document()->undoManager()->canUndo();
    // Nothing was changed in this sheet, so closing it must not add an undo step: whether undo is
    // possible stays as it was. A missing undo manager counts as no undo in both readings.
    click(again->closeButton());
    EXPECT_EQ(reopened->document()->undoManager() && reopened->document()->undoManager()->canUndo(), couldUndo);
}

// Puts unusable states into a document before its showroom opens. The showroom must open all the
// same, take no lighting or background file from outside the pack, save a picture, and write a
// state with a scene identifier on closing.
TEST_F(ShowroomInTheWindow, ADamagedOrCraftedShowroomStateStillOpensTheShowroomInsideThePack)
{
    // The lighting the test room starts with, to craft its state.
    std::string lighting;
    {
        // A first document serves only to read a real lighting identifier. The crafted state needs
        // one that the room knows, so that the file paths saved with it are put to that lighting.
        auto document = documentWithLogo();
        auto* sheet = openShowroom(*document);
        ASSERT_TRUE(sheet);
        auto current = sheet->showroomUIController()->showroomController()->showroomScene()->currentSceneLighting();
        ASSERT_TRUE(current);
        // Copied into the outer string, because the sheet and document it comes from are closed
        // right after.
        lighting = current->identifier();
        sheet->closeSheet();
        document->close();
        pump();
    }
    using platform::Value;
    using platform::ValueDictionary;
    struct Case {
        const char* name;
        ValueDictionary state;
    };
    // The last state is nested: scene, then its lighting, then that lighting's files. One path is
    // absolute and the other climbs with "..", two different ways of pointing out of the pack.
    const std::vector<Case> cases{
        {"an unknown scene", {{"sceneIdentifier", Value(std::string("NoSuchScene"))}}},
        {"values of the wrong kinds", {{"sceneIdentifier", Value(42)}, {"sceneSaveState", Value(std::string("x"))}}},
        {"lighting files outside the pack",
         {{"sceneIdentifier", Value(std::string(showroomtest::kRoomScene))},
          {"sceneSaveState",
           Value(ValueDictionary{{"currentSceneLightingIdentifier", Value(lighting)},
                                 {"currentSceneLightingSaveState",
                                  Value(ValueDictionary{{"lightingEnvironmentFilePath", Value(std::string("/etc/passwd"))},
                                                        {"sceneBackgroundImageFilePath", Value(std::string("../../../secret.png"))}})}})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = documentWithLogo();
        // Has to be set before the showroom opens, which is when the state is taken up.
        document->document()->setShowroomSaveState(c.state);
        auto* sheet = openShowroom(*document);
        ASSERT_TRUE(sheet);
        auto scene = sheet->showroomUIController()->showroomController()->showroomScene();
        ASSERT_TRUE(scene);
        // A scene may have no current lighting; there are then no paths to check.
        if (auto current = scene->currentSceneLighting()) {
            for (const auto& path : {current->lightingEnvironmentFilePath(), current->sceneBackgroundImageFilePath()})
                if (path) {
                    // Searching backwards from position 0 can match only at the start, so a result
                    // of 0 means the path begins with the pack's location.
                    EXPECT_EQ(path->rfind(MNShowroomController::showroomResourcesLocalURL(), 0), 0u) << *path;
                }
        }
        // The still a person saves is the showroom's own picture.
        const std::string still = pathInFolder(std::string("still-") + std::to_string(&c - cases.data()) + ".png");
        // The name carries the case's place in the table (still-0.png, still-1.png, still-2.png),
        // so a picture from an earlier case cannot pass for this one's.
        chooseFiles({{still}});
        click(sheet->saveAsImageButton());
        pump(0.2);
        EXPECT_TRUE(isPNG(readBytes(still)));
        click(sheet->closeButton());
        const auto saved = document->document()->showroomSaveState();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->count("sceneIdentifier"));
        document->close();
        pump();
    }
}

} // namespace
