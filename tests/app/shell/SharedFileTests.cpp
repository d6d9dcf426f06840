// A document's file shared with other writers: another Mondrel with a data folder of its own
// (another account, another machine on a shared folder) saving the same file, saves killed
// half-way, and a data folder that cannot hold recovery copies. The other writer is a real second
// process working on the real file system.

#include "AppShellTestSupport.h"
#include "ChildProcess.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

using namespace apptest;
namespace fs = std::filesystem;

namespace {

constexpr double kPeerTimeout = 60; // a cold start under the sanitizers is slow

class SharedFile : public AppShellTest {
protected:
    static MyDocumentController& controller() { return MyDocumentController::sharedDocumentController(); }

    static void trigger(MyDocument& document, const std::string& selector)
    {
        QAction* item = ApplicationMenu::findItem(*document.mainWindow()->menuBar(), selector);
        ASSERT_NE(item, nullptr) << selector;
        item->trigger();
        pump();
    }

    // One user action: a canvas added as its own event.
    static void addCanvas(MyDocument& document)
    {
        platform::RunLoop::main().post([&document] { document.document()->addNewObjectsContainer(); });
        pump();
    }

    std::shared_ptr<MyDocument> open(const std::string& path)
    {
        controller().openDocumentWithContentsOfURL(path, true);
        pump();
        for (const auto& document : controller().documents())
            if (document->fileURL() == path)
                return document;
        return nullptr;
    }

    // Another Mondrel, with a data folder of its own, opens the file, adds a shape and saves.
    void saveFromAnotherMondrel(const std::string& path)
    {
        const std::string otherHome = pathInFolder("other-home");
        fs::create_directories(otherHome);
        ChildProcess other({MONDREL_TEST_PEER_PATH, "add-shape-and-save", path}, {{"MONDREL_HOME", otherHome}}, folder());
        ASSERT_TRUE(other.started());
        ASSERT_EQ(other.waitForExit(kPeerTimeout), std::optional<int>(0)) << other.standardError();
        ASSERT_NE(other.standardOutput().find("saved"), std::string::npos);
    }

    static std::size_t shapesOnFirstCanvas(const std::string& path)
    {
        auto read = MNDocument::readDocumentFromPath(path);
        auto document = read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
        if (!document)
            return 0;
        const std::size_t count = document->primaryObjectsContainer()->objects().size();
        document->teardown();
        return count;
    }

    static std::size_t canvasesIn(const std::string& path)
    {
        auto read = MNDocument::readDocumentFromPath(path);
        auto document = read ? std::dynamic_pointer_cast<MNDocument>(*read) : nullptr;
        if (!document)
            return 0;
        const std::size_t count = document->objectsContainers().size();
        document->teardown();
        return count;
    }

    static bool isFileChangedQuestion(const AlertRequest& alert)
    {
        return alert.messageText.find("has been changed by someone else") != std::string::npos;
    }
};

} // namespace

TEST_F(SharedFile, ASaveOverAFileAnotherMondrelSavedAsksAndEachAnswerDoesWhatItSays)
{
    const std::string path = pathInFolder("Shared.mondrel");
    writeDocument(path);
    auto document = open(path);
    ASSERT_TRUE(document);

    // Nobody else wrote it: saving asks nothing.
    addCanvas(*document);
    trigger(*document, "saveDocument:");
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(canvasesIn(path), 2u);

    // The other Mondrel saves its shape; our next save asks. Cancel leaves their file and our edits.
    saveFromAnotherMondrel(path);
    ASSERT_EQ(shapesOnFirstCanvas(path), 1u);
    addCanvas(*document);
    answerAlertsWith({ApplicationAlert::kThirdButtonReturn});
    trigger(*document, "saveDocument:");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(isFileChangedQuestion(alerts()[0])) << alerts()[0].messageText;
    EXPECT_EQ(alerts()[0].messageText,
              "The file of \u201CShared.mondrel\u201D has been changed by someone else since you opened it.");
    EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Save Anyway", "Revert", "Cancel"}));
    EXPECT_EQ(shapesOnFirstCanvas(path), 1u);
    EXPECT_EQ(canvasesIn(path), 2u);
    EXPECT_TRUE(document->isDocumentEdited());

    // Save Anyway writes ours over theirs, and from then on the file is ours again.
    ApplicationAlert::resetShownAlerts();
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    trigger(*document, "saveDocument:");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(canvasesIn(path), 3u);
    EXPECT_EQ(shapesOnFirstCanvas(path), 0u);
    EXPECT_FALSE(document->isDocumentEdited());
    ApplicationAlert::resetShownAlerts();
    addCanvas(*document);
    trigger(*document, "saveDocument:");
    EXPECT_TRUE(alerts().empty());

    // They save again; this time Revert shows their version in the window.
    saveFromAnotherMondrel(path);
    addCanvas(*document);
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    trigger(*document, "saveDocument:");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(isFileChangedQuestion(alerts()[0]));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->document()->objectsContainers().size(), 4u);
    EXPECT_EQ(document->document()->primaryObjectsContainer()->objects().size(), 1u);
    EXPECT_EQ(document->mainWindow()->document(), document->document());
}

TEST_F(SharedFile, AnUneditedWindowOffersToRevertWhenItBecomesActiveAgain)
{
    const std::string path = pathInFolder("Watched.mondrel");
    writeDocument(path);
    auto document = open(path);
    ASSERT_TRUE(document);
    auto other = controller().newDocument();
    other->showWindows();
    QApplication::setActiveWindow(other->mainWindow());
    pump();

    saveFromAnotherMondrel(path);
    // Keep This Version: the window stays as it was and this version is not offered again.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    QApplication::setActiveWindow(document->mainWindow());
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "The file of \u201CWatched.mondrel\u201D has been changed by someone else.");
    EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Revert", "Keep This Version"}));
    EXPECT_TRUE(document->document()->primaryObjectsContainer()->objects().empty());
    QApplication::setActiveWindow(other->mainWindow());
    pump();
    QApplication::setActiveWindow(document->mainWindow());
    pump();
    EXPECT_EQ(alerts().size(), 1u);

    // A newer version of theirs is offered again, and Revert shows it.
    saveFromAnotherMondrel(path);
    ApplicationAlert::resetShownAlerts();
    answerAlertsWith({ApplicationAlert::kFirstButtonReturn});
    QApplication::setActiveWindow(other->mainWindow());
    pump();
    QApplication::setActiveWindow(document->mainWindow());
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(document->document()->primaryObjectsContainer()->objects().size(), 2u);
    EXPECT_FALSE(document->isDocumentEdited());

    // An edited window is not interrupted: its save asks instead.
    saveFromAnotherMondrel(path);
    addCanvas(*document);
    ApplicationAlert::resetShownAlerts();
    QApplication::setActiveWindow(other->mainWindow());
    pump();
    QApplication::setActiveWindow(document->mainWindow());
    pump();
    EXPECT_TRUE(alerts().empty());
}

TEST_F(SharedFile, OpeningRemovesTheTemporaryOfAKilledSaveAndKeepsOneStillBeingWritten)
{
    const std::string path = pathInFolder("Saved.mondrel");
    writeDocument(path);
    // A save another process is writing: its temporary stays while it runs, however old.
    ChildProcess writer({MONDREL_TEST_PEER_PATH, "hold-save-temporary", path}, {}, folder());
    ASSERT_TRUE(writer.waitForOutput("writing", kPeerTimeout)) << writer.standardError();
    auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder()))
            if (entry.path().filename().string().rfind(".Saved.mondrel.tmp-", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    };
    ASSERT_EQ(temporaries().size(), 1u);
    const std::string live = temporaries().front();
    const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(pathInFolder(live).c_str(), hourAgo), 0);
    // ... and one a save killed half-way left.
    writer.stop();
    ChildProcess killed({MONDREL_TEST_PEER_PATH, "hold-save-temporary", path}, {}, folder());
    ASSERT_TRUE(killed.waitForOutput("writing", kPeerTimeout)) << killed.standardError();
    killed.kill();
    ASSERT_EQ(temporaries().size(), 2u);

    auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(temporaries(), std::vector<std::string>{live});
    writer.resume();
}

TEST_F(SharedFile, StartingOnRecoveryCopiesRemovesTheTemporariesTheirOriginalsWereLeftWith)
{
    for (const auto& entry : DocumentRecoveryStore::entries())
        DocumentRecoveryStore::remove(entry.identifier);
    const std::string path = pathInFolder("Work.mondrel");
    writeDocument(path);
    // A run with an edited document was killed while saving it: a recovery copy and the save's
    // temporary are left.
    const std::string identifier = "12345678-aaaa-bbbb-cccc-1234567890ab";
    {
        ChildProcess peer({MONDREL_TEST_PEER_PATH, "hold-recovery-copy", identifier, path}, {}, folder());
        ASSERT_TRUE(peer.waitForOutput("ready", kPeerTimeout)) << peer.standardError();
        ChildProcess save({MONDREL_TEST_PEER_PATH, "hold-save-temporary", path}, {}, folder());
        ASSERT_TRUE(save.waitForOutput("writing", kPeerTimeout)) << save.standardError();
        save.kill();
        peer.kill();
    }
    auto leftovers = [&] {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(folder()))
            count += entry.path().filename().string().rfind(".Work.mondrel.tmp-", 0) == 0;
        return count;
    };
    ASSERT_EQ(leftovers(), 1u);

    // The next start offers the copy; the leftover goes whatever the answer.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    controller().offerRecoveryCopies();
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(leftovers(), 0u);
}

TEST_F(SharedFile, ARecoveryCopyThatCannotBeWrittenIsShownOnceAndAgainAfterOneThatWorked)
{
    writeDocument(pathInFolder("Edited.mondrel"));
    auto document = open(pathInFolder("Edited.mondrel"));
    ASSERT_TRUE(document);
    addCanvas(*document);

    // A full disk: no write past a few bytes gets through, for any user, root too.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const auto withFullDisk = [&](const std::function<void()>& run) {
        struct rlimit limited = old;
        limited.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        run();
        ::setrlimit(RLIMIT_FSIZE, &old);
    };
    withFullDisk([&] { document->autosaveRecoveryCopy(); });
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].messageText, "Mondrel cannot keep a recovery copy of \u201CEdited.mondrel\u201D.");
    EXPECT_NE(alerts()[0].informativeText.find("the changes since the last save are lost"), std::string::npos);
    EXPECT_NE(alerts()[0].informativeText.find("too large"), std::string::npos) << alerts()[0].informativeText;
    EXPECT_EQ(alerts()[0].window, document->mainWindow());

    // Failing again is not told again; working, then failing, is.
    withFullDisk([&] { document->autosaveRecoveryCopy(); });
    pump();
    EXPECT_EQ(alerts().size(), 1u);
    document->autosaveRecoveryCopy();
    pump();
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(DocumentRecoveryStore::entries().size(), 1u);
    withFullDisk([&] { document->autosaveRecoveryCopy(); });
    pump();
    EXPECT_EQ(alerts().size(), 2u);
    std::signal(SIGXFSZ, previousHandler);

    // A data folder whose recovery folder cannot be made (a file stands in its place) is told
    // the same way, with its reason.
    auto untitled = controller().newDocument();
    addCanvas(*untitled);
    for (const auto& entry : DocumentRecoveryStore::entries())
        DocumentRecoveryStore::remove(entry.identifier);
    fs::remove_all(DocumentRecoveryStore::folder());
    writeBytes(DocumentRecoveryStore::folder(), {'x'});
    ApplicationAlert::resetShownAlerts();
    untitled->autosaveRecoveryCopy();
    pump();
    fs::remove(DocumentRecoveryStore::folder());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].messageText.find("cannot keep a recovery copy"), std::string::npos);
    EXPECT_EQ(alerts()[0].window, untitled->mainWindow());
}
