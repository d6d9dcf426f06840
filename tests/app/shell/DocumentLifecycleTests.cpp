// A document's life through the menus, as a person drives it: new, edit, save, close, open
// again, revert, the close question, failed saves, the start-up window and recovery copies.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/filters/fills/MNFillWithGeneratedPatternFilter.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Fixture that drives the application through its menu bars. Menu items are looked up by selector
// and not by title, since titles such as that of Undo change with the state.
class Lifecycle : public AppShellTest {
protected:
    static MyDocumentController& controller() { return MyDocumentController::sharedDocumentController(); }

    // The start-up window has a menu bar of its own, which serves while no document window exists.
    static QMenuBar& startupMenuBar() { return *StartupWindowController::sharedStartupWindowController().window()->menuBar(); }

    // The loop runs after the trigger, so the command and what it posts have taken effect on
    // return. The assertion leaves only this helper: a missing item is recorded and the test goes
    // on.
    static void trigger(QMenuBar& bar, const std::string& selector)
    {
        QAction* item = ApplicationMenu::findItem(bar, selector);
        ASSERT_NE(item, nullptr) << selector;
        item->trigger();
        pump();
    }

    // One user action: adds a canvas as its own event and names the step.
    static void addCanvas(MyDocument& document)
    {
        platform::RunLoop::main().post([&document] {
            document.document()->addNewObjectsContainer();
            document.undoManager()->setActionName("Add Canvas");
        });
        pump();
    }

    // A menu that is not really opened does not announce itself, so aboutToShow is emitted by
    // hand. Whatever the menu refreshes at that moment, such as titles and enabled states, is then
    // current when the caller reads the item.
    static QAction& showMenuAndFind(QMenuBar& bar, const std::string& menu, const std::string& selector)
    {
        QMenu* found = ApplicationMenu::findMenu(bar, menu);
        EXPECT_NE(found, nullptr);
        emit found->aboutToShow();
        return *ApplicationMenu::findItem(bar, selector);
    }
};

// A tools-mode object holding an edit it has not yet put into the model.
class PendingEditTool : public MNDocumentCanvasViewSingleObjectToolsModeProtocol
{
public:
    std::shared_ptr<MNObjectsContainer> container;
    // Not owned: the test keeps the document alive for as long as the tool may be asked to commit.
    MNDocument* document = nullptr;
    // Counts the calls, so a test can tell a commit made once from one repeated or left out.
    int commits = 0;
    std::int32_t singleObjectToolsMode() const override { return kModeDoodle; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override { return container; }
    // Does both things the close path relies on: it puts the outstanding edit into the model, here
    // as a new canvas, and leaves the tool mode. The added canvas makes the commit visible in the
    // model and as an unsaved change.
    void willCloseDocumentAndApplyAnyOutstandingEditsAndExitSingleObjectsToolsModeIfNecessary(
        MNDocumentCanvasViewServices& view) override
    {
        ++commits;
        document->addNewObjectsContainer();
        view.exitSingleObjectToolMode();
    }
};

} // namespace

TEST_F(Lifecycle, NewEditSaveAsCloseAndOpenRecentGiveEqualContents)
{
    trigger(startupMenuBar(), "newDocument:");
    ASSERT_EQ(controller().documents().size(), 1u);
    auto document = controller().documents().front();
    MainWindow& window = *document->mainWindow();
    // The [*] is Qt's placeholder for the modified marker. windowTitle() returns it unchanged
    // whether or not the document is edited, so the state has to be read from isWindowModified().
    EXPECT_EQ(window.windowTitle().toStdString(), "Untitled[*]");
    EXPECT_FALSE(window.isWindowModified());

    addCanvas(*document);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(window.isWindowModified());
    QAction& undo = showMenuAndFind(*window.menuBar(), "Edit", "undo:");
    EXPECT_EQ(undo.text().toStdString(), "Undo Add Canvas");
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_FALSE(showMenuAndFind(*window.menuBar(), "Edit", "redo:").isEnabled());
    EXPECT_FALSE(showMenuAndFind(*window.menuBar(), "File", "revertDocumentToSaved:").isEnabled()); // never saved

    const std::string path = pathInFolder("First Try"); // the panel adds the extension
    // The answer is laid ready before the command, because the panel comes up while trigger() is
    // still running.
    chooseFiles({{path}});
    trigger(*window.menuBar(), "saveDocumentAs:");
    ASSERT_TRUE(fs::exists(path + ".mondrel"));
    EXPECT_EQ(document->fileURL(), path + ".mondrel");
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(window.windowTitle().toStdString(), "First Try.mondrel[*]");
    // Taken while the document is still open, to be compared with the archive of the reopened one.
    const auto saved = document->dataOfType(kMondrelDocumentTypeIdentifier);

    trigger(*window.menuBar(), "performClose:");
    EXPECT_TRUE(controller().documents().empty());
    EXPECT_TRUE(alerts().empty()); // a clean document closes without asking

    QMenu* recent = ApplicationMenu::findMenu(startupMenuBar(), "Open Recent");
    ASSERT_NE(recent, nullptr);
    // Emitted before the entries are read, so that the list is as current as it would be for a
    // user opening the menu. The entry is then found by the full path in its data, not by its
    // title.
    emit recent->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* item : recent->actions())
        if (item->data().toString().toStdString() == path + ".mondrel")
            entry = item;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    pump();
    ASSERT_EQ(controller().documents().size(), 1u);
    auto reopened = controller().documents().front();
    // `document` still holds the closed object, so its address cannot have been reused and
    // different pointers really mean a new document.
    EXPECT_NE(reopened, document);
    EXPECT_EQ(reopened->document()->objectsContainers().size(), 2u);
    // Compares whole archives byte for byte. This needs archiving to be repeatable: reading a file
    // and archiving it again has to give the same bytes.
    EXPECT_EQ(reopened->dataOfType(kMondrelDocumentTypeIdentifier), saved);
    EXPECT_FALSE(reopened->isDocumentEdited());
}

TEST_F(Lifecycle, UndoingBackToTheSavedStateClearsTheMarker)
{
    auto document = controller().newDocument();
    addCanvas(*document);
    addCanvas(*document);
    EXPECT_TRUE(document->isDocumentEdited());
    trigger(*document->mainWindow()->menuBar(), "undo:");
    trigger(*document->mainWindow()->menuBar(), "undo:");
    // Two edits and two undos lead back to the starting state. The marker therefore follows the
    // position in the undo history; a flag set by each change would still be up.
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->mainWindow()->isWindowModified());
    trigger(*document->mainWindow()->menuBar(), "redo:");
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(document->document()->objectsContainers().size(), 2u);
}

TEST_F(Lifecycle, ClosingAnEditedDocumentAsksAndCancelKeepsIt)
{
    auto document = controller().newDocument();
    addCanvas(*document);

    // The buttons of the close question are Save, Cancel and Don't Save in that order, so the
    // second return value cancels and the third discards.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn}); // Cancel
    trigger(*document->mainWindow()->menuBar(), "performClose:");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].buttons.size(), 3u);
    EXPECT_EQ(alerts()[0].buttons[0], "Save");
    EXPECT_EQ(controller().documents().size(), 1u);
    EXPECT_TRUE(document->mainWindow()->isVisible());
    EXPECT_TRUE(document->isDocumentEdited());

    // The window's close button takes the same road.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    document->mainWindow()->close();
    pump();
    // Alerts accumulate over the test, so the second one shows that close() on the window asked
    // again instead of closing silently.
    EXPECT_EQ(alerts().size(), 2u);
    EXPECT_EQ(controller().documents().size(), 1u);

    answerAlertsWith({ApplicationAlert::kThirdButtonReturn}); // Don't Save
    trigger(*document->mainWindow()->menuBar(), "performClose:");
    EXPECT_TRUE(controller().documents().empty());
}

TEST_F(Lifecycle, SaveFromTheCloseQuestionWritesThenCloses)
{
    auto document = controller().newDocument();
    addCanvas(*document);
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    // Saving an untitled document from the close question needs two answers: Save for the alert
    // and then a path for the panel. Both are laid ready before the command.
    chooseFiles({{pathInFolder("kept.mondrel")}});
    trigger(*document->mainWindow()->menuBar(), "performClose:");
    EXPECT_TRUE(controller().documents().empty());
    ASSERT_TRUE(fs::exists(pathInFolder("kept.mondrel")));

    // Cancelling the save panel keeps the document open.
    auto second = controller().newDocument();
    addCanvas(*second);
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    // One panel answer without any path stands for a cancelled panel. The close has to stop there,
    // although the user has already chosen Save.
    chooseFiles({{}});
    trigger(*second->mainWindow()->menuBar(), "performClose:");
    EXPECT_EQ(controller().documents().size(), 1u);
}

TEST_F(Lifecycle, QuitAsksForEachEditedDocumentAndCancelStopsIt)
{
    auto first = controller().newDocument();
    auto second = controller().newDocument();
    EXPECT_EQ(second->displayName(), "Untitled 2");
    addCanvas(*second);
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    // Quitting goes through the documents: the clean one closes without a question, and the edited
    // one asks. Cancel stops the quit at that point but does not bring back what has already
    // closed.
    trigger(*first->mainWindow()->menuBar(), "terminate:");
    EXPECT_EQ(m_quitRequests, 0);
    EXPECT_EQ(controller().documents().size(), 1u); // the clean one closed, the edited one stays

    answerAlertsWith({ApplicationAlert::kThirdButtonReturn});
    // The command now comes from the second window's menu, because the first document has been
    // closed.
    trigger(*second->mainWindow()->menuBar(), "terminate:");
    EXPECT_EQ(m_quitRequests, 1);
    EXPECT_TRUE(controller().documents().empty());
}

TEST_F(Lifecycle, FailedSaveShowsAnAlertAndKeepsTheEditsAndTheOldFile)
{
    auto document = controller().newDocument();
    chooseFiles({{pathInFolder("doc.mondrel")}});
    trigger(*document->mainWindow()->menuBar(), "saveDocumentAs:");
    const auto before = readBytes(pathInFolder("doc.mondrel"));
    ASSERT_FALSE(before.empty());
    // Forty more canvases make the new archive clearly larger than the old file, so it is sure to
    // pass the limit set below.
    for (int i = 0; i < 40; ++i)
        addCanvas(*document);

    // A file-size limit below the new file's size fails the write for any user, root too.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored
    // the write fails with an error instead, which is the case under test.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Only the soft limit is lowered, so an ordinary user can raise it again afterwards; a lowered
    // hard limit could not be undone without privileges. The limit holds for every file this
    // process writes, so it stays in force only around the save.
    limited.rlim_cur = before.size() + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    trigger(*document->mainWindow()->menuBar(), "saveDocument:");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(readBytes(pathInFolder("doc.mondrel")), before);
    EXPECT_TRUE(document->isDocumentEdited());
    // The one canvas a new document starts with and the 40 added ones: the failed save took
    // nothing out of the model.
    EXPECT_EQ(document->document()->objectsContainers().size(), 41u);
    for (const auto& entry : fs::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename(), "doc.mondrel"); // no temporary file left behind
}

// A newer build's file: a generated pattern of a kind this build does not know. The document
// opens without it (the fill paints nothing), says so, and is not saved over its file, which
// still holds the pattern.
TEST_F(Lifecycle, APatternOfAKindThisBuildLacksOpensAsNoneMarkedDamagedAndIsNotSavedOver)
{
    auto model = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(model->primaryObjectsContainer(), std::nullopt);
    model->primaryObjectsContainer()->addObject(rect);
    auto fill = MNBaseFilter::createNewFilter<MNFillWithGeneratedPatternFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    fill->setGeneratedPattern(MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>());
    auto bytes = MNDocument::archiveDocument(model);
    model->teardown();
    ASSERT_TRUE(bytes);
    // The same bytes under a class name of the same length that no build registers.
    const std::string from = "MNStripesGeneratedPattern";
    // The name is overwritten in place, so it must have the same length: a longer one would run
    // over the bytes that follow, and a shorter one would leave part of the old name.
    const std::string to = "MNStripezGeneratedPattern";
    int renamed = 0;
    // Each round writes the new name over a match and continues from the end of what it wrote,
    // since std::copy returns the position after the last byte. The counter goes up once for each
    // name replaced.
    for (auto at = std::search(bytes->begin(), bytes->end(), from.begin(), from.end()); at != bytes->end();
         at = std::search(at, bytes->end(), from.begin(), from.end()), ++renamed)
        at = std::copy(to.begin(), to.end(), at);
    // If the name were not found as plain bytes, the file would stay intact and the test would
    // open an ordinary document, so at least one replacement is required.
    ASSERT_GT(renamed, 0);
    const std::string path = pathInFolder("Newer.mondrel");
    writeBytes(path, *bytes);

    bool opened = false;
    controller().openDocumentWithContentsOfURL(path, true, [&](auto, bool, const auto&) { opened = true; });
    // Waits at most 100 rounds of 0.02 s, about two seconds, and ends as soon as the handler has
    // run. The handler sets a local by reference.
    for (int i = 0; i < 100 && !opened; ++i)
        pump(0.02);
    ASSERT_TRUE(opened);
    ASSERT_EQ(controller().documents().size(), 1u) << "the document opens";
    auto document = controller().documents().back();
    const auto& objects = document->document()->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 1u);
    // The filter itself survives the reading, and only its pattern is missing. The cast would fail
    // if the whole filter had been dropped or replaced.
    auto readFill = std::dynamic_pointer_cast<MNFillWithGeneratedPatternFilter>(objects[0]->filterCollection()->filters().back());
    ASSERT_TRUE(readFill);
    EXPECT_FALSE(readFill->generatedPattern()) << "the fill reads as none";
    EXPECT_TRUE(document->document()->isDamaged());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts().back().messageText.find("holds parts this version of Mondrel cannot show"), std::string::npos)
        << alerts().back().messageText;

    // An edit, then Save: refused, and the file keeps the pattern this build could not read.
    addCanvas(*document);
    trigger(*document->mainWindow()->menuBar(), "saveDocument:");
    // The second alert is the refusal to save; the first came on opening.
    EXPECT_EQ(alerts().size(), 2u);
    EXPECT_EQ(readBytes(path), *bytes);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(Lifecycle, SaveIntoAFolderMadeReadOnlyKeepsThePreviousFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root; the file-size limit case covers the failure";
    const std::string inner = pathInFolder("inner");
    fs::create_directory(inner);
    auto document = controller().newDocument();
    chooseFiles({{inner + "/doc.mondrel"}});
    trigger(*document->mainWindow()->menuBar(), "saveDocumentAs:");
    const auto before = readBytes(inner + "/doc.mondrel");
    addCanvas(*document);
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // while doc.mondrel itself stays as writable as before. The alert expected below therefore
    // depends on the save needing a new entry in the folder instead of writing into the old file.
    fs::permissions(inner, fs::perms::owner_read | fs::perms::owner_exec);
    trigger(*document->mainWindow()->menuBar(), "saveDocument:");
    // Restored before the checks, so that the folder can be read and cleaned up even if one of
    // them fails.
    fs::permissions(inner, fs::perms::owner_all);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(readBytes(inner + "/doc.mondrel"), before);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(Lifecycle, RevertReplacesTheModelInTheOpenWindow)
{
    writeDocument(pathInFolder("revert.mondrel"), 1);
    controller().openDocumentWithContentsOfURL(pathInFolder("revert.mondrel"), true);
    ASSERT_EQ(controller().documents().size(), 1u);
    auto document = controller().documents().front();
    // Holding the old model keeps its address in use, so the inequality after the revert proves
    // that a new model was made.
    const auto original = document->document();
    addCanvas(*document);
    addCanvas(*document);
    ASSERT_EQ(original->objectsContainers().size(), 3u);

    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    QAction& revert = showMenuAndFind(*document->mainWindow()->menuBar(), "File", "revertDocumentToSaved:");
    EXPECT_TRUE(revert.isEnabled());
    revert.trigger();
    pump();
    EXPECT_NE(document->document(), original);
    EXPECT_EQ(document->document()->objectsContainers().size(), 1u);
    // The window stays open through a revert, so it has to be switched to the new model as well;
    // otherwise it would go on showing and editing the old one.
    EXPECT_EQ(document->mainWindow()->document(), document->document());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager()->canUndo());
    // Edits after the revert land in the new model and its undo manager.
    addCanvas(*document);
    EXPECT_EQ(document->document()->objectsContainers().size(), 2u);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(Lifecycle, StartupWindowReturnsATenthOfASecondAfterTheLastCloseOnly)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    auto first = controller().newDocument();
    auto second = controller().newDocument();
    EXPECT_FALSE(startup.isVisible());
    first->performClose();
    // Clearly longer than the delay after a last close, so a window wrongly scheduled by the first
    // close would have appeared by now.
    pump(0.25);
    EXPECT_FALSE(startup.isVisible()) << "another document is still open";
    // Measured from before the close, the wait can only look longer than it was: a busy machine
    // makes the window late, never early.
    const auto closed = std::chrono::steady_clock::now();
    second->performClose();
    const auto waited = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count(); };
    // The limit of ten seconds keeps a window that never appears from hanging the test; the
    // visibility check after the loop then fails.
    while (!startup.isVisible() && waited() < 10)
        pump(0.005);
    const double shownAfter = waited();
    EXPECT_TRUE(startup.isVisible());
    EXPECT_GE(shownAfter, MyDocumentController::kStartupWindowDelayAfterClose);
}

TEST_F(Lifecycle, RecoveryCopyOfAnEditedDocumentIsOfferedAtTheNextLaunch)
{
    // The store outlives a single test, so copies left by earlier ones are removed first; they
    // would upset the exact counts of entries and alerts below.
    for (const auto& entry : DocumentRecoveryStore::entries())
        DocumentRecoveryStore::remove(entry.identifier);
    writeDocument(pathInFolder("work.mondrel"), 1);
    controller().openDocumentWithContentsOfURL(pathInFolder("work.mondrel"), true);
    auto document = controller().documents().front();
    addCanvas(*document);
    document->autosaveRecoveryCopy();
    const auto edited = document->dataOfType(kMondrelDocumentTypeIdentifier);
    auto entries = DocumentRecoveryStore::entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].originalPath, pathInFolder("work.mondrel"));
    // Not offered while its document is open here: the copy is that document's.
    controller().offerRecoveryCopies();
    pump();
    EXPECT_TRUE(alerts().empty());
    // The run ends without the document being saved or closed.
    controller().resetForTesting();
    // Letting go of the last local reference too completes the simulated end of the run: no open
    // document claims the copy any more, and it can be offered.
    document.reset();
    pump();

    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    controller().offerRecoveryCopies();
    pump();
    ASSERT_EQ(controller().documents().size(), 1u);
    auto recovered = controller().documents().front();
    // The recovered document keeps the path of its original, so a plain Save goes back into that
    // file without a panel. It counts as edited because its contents differ from what the file
    // holds.
    EXPECT_EQ(recovered->fileURL(), pathInFolder("work.mondrel"));
    EXPECT_TRUE(recovered->isDocumentEdited());
    EXPECT_EQ(recovered->dataOfType(kMondrelDocumentTypeIdentifier), edited);
    // The file still has one canvas and the recovered archive has two, so the smaller size shows
    // that recovery did not write to the file.
    EXPECT_EQ(readBytes(pathInFolder("work.mondrel")).size() < edited.size(), true); // the file itself is untouched

    // Saving puts the recovered edits into the file and drops the copy.
    trigger(*recovered->mainWindow()->menuBar(), "saveDocument:");
    EXPECT_TRUE(DocumentRecoveryStore::entries().empty());
    EXPECT_FALSE(recovered->isDocumentEdited());
}

TEST_F(Lifecycle, DiscardedOrUnreadableRecoveryCopiesAreRemoved)
{
    for (const auto& entry : DocumentRecoveryStore::entries())
        DocumentRecoveryStore::remove(entry.identifier);
    // Copies left by runs that ended: written, then let go.
    ASSERT_TRUE(DocumentRecoveryStore::write("11111111-2222-3333-4444-555555555555", {'b', 'a', 'd'}, ""));
    auto good = MNDocument::archiveDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
    ASSERT_TRUE(DocumentRecoveryStore::write("66666666-2222-3333-4444-555555555555", *good, ""));
    // A copy written by this run is held by it and would not be offered. Releasing it makes it
    // look like one whose run has ended.
    DocumentRecoveryStore::release("11111111-2222-3333-4444-555555555555");
    DocumentRecoveryStore::release("66666666-2222-3333-4444-555555555555");
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn, ApplicationAlert::kSecondButtonReturn});
    controller().offerRecoveryCopies();
    pump();
    EXPECT_TRUE(controller().documents().empty());
    EXPECT_EQ(alerts().size(), 3u); // two offers and the reading error
    // The unreadable copy has to go as well as the declined one, or the same failing offer would
    // come back at the next launch.
    EXPECT_TRUE(DocumentRecoveryStore::entries().empty());
    // Names that are not ours are never touched or offered.
    EXPECT_FALSE(DocumentRecoveryStore::write("../escape", *good, ""));
}

TEST_F(Lifecycle, RecoveryCopiesGetTheVersionCheckToo)
{
    for (const auto& entry : DocumentRecoveryStore::entries())
        DocumentRecoveryStore::remove(entry.identifier);
    auto newer = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    newer->setDocumentVersion(41);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(newer)), true);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(DocumentRecoveryStore::write("77777777-2222-3333-4444-555555555555", *bytes, ""));
    DocumentRecoveryStore::release("77777777-2222-3333-4444-555555555555");
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    controller().offerRecoveryCopies();
    pump();
    EXPECT_TRUE(controller().documents().empty());
    // The first alert is the offer and the second the refusal: accepting a recovery copy does not
    // get round the version check.
    ASSERT_EQ(alerts().size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the sentence and leaves the rest of it free.
    EXPECT_EQ(alerts()[1].messageText.rfind("This Mondrel Document has been created with a newer version.", 0), 0u);
}

TEST_F(Lifecycle, LastReleaseOnAWorkerIsCarriedOutOnTheMainThread)
{
    // Created directly and not through the controller, so the controller's list holds no reference
    // that would outlive the worker's.
    auto document = MyDocument::create();
    document->makeWindowControllers();
    // A reference of its own to the model lets the test look at it after the document is gone.
    const auto model = document->document();
    // The pointer is moved into the thread's function, which leaves `document` empty here, so
    // reset() on the worker drops the reference this test held. `mutable` is needed because
    // reset() changes the captured pointer.
    std::thread worker([held = std::move(document)]() mutable { held.reset(); });
    worker.join();
    // Not yet: the worker handed the release to the main thread.
    EXPECT_EQ(model->objectsContainers().size(), 1u);
    // The main loop has not run since the worker finished, so the model was still whole just
    // above. Only this call carries out the release that was handed over, and with it the
    // teardown.
    pump();
    EXPECT_TRUE(model->objectsContainers().empty()); // torn down with the document
}

TEST_F(Lifecycle, AToolCommitsItsEditBeforeTheCloseQuestion)
{
    auto document = controller().newDocument();
    pump();
    ASSERT_FALSE(document->isDocumentEdited());
    auto tool = std::make_shared<PendingEditTool>();
    tool->container = document->activeObjectsContainer();
    tool->document = document->document().get();
    auto* view = document->documentCanvasView();
    view->enterSingleObjectToolModeForObject(tool);
    // Confirms that the view is in the tool mode; otherwise the close would have no tool to tell.
    ASSERT_TRUE(view->isInSingleObjectToolMode());

    // The committed edit makes the document one to ask about. The command comes as one event,
    // as a menu choice does.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn}); // Cancel
    QAction* close = ApplicationMenu::findItem(*document->mainWindow()->menuBar(), "performClose:");
    ASSERT_TRUE(close);
    platform::RunLoop::main().post([close] { close->trigger(); });
    pump();
    EXPECT_EQ(tool->commits, 1);
    EXPECT_FALSE(view->isInSingleObjectToolMode());
    // The document was clean before the command, so a question can come only if the tool's edit
    // was in the model before the close path looked for unsaved changes.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(document->document()->objectsContainers().size(), 2u);
    EXPECT_EQ(controller().documents().size(), 1u);

    // Outside the mode closing tells no tool.
    answerAlertsWith({ApplicationAlert::kThirdButtonReturn}); // Don't Save
    trigger(*document->mainWindow()->menuBar(), "performClose:");
    // The commit already left the mode although the close was then cancelled, so this second close
    // does not reach the tool and the count stays at 1.
    EXPECT_EQ(tool->commits, 1);
    EXPECT_TRUE(controller().documents().empty());
}
