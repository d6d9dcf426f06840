// What two Mondrel processes of one user share and must not take from each other: the running
// instance and the hand-off of files to it (also to a stopped one), recovery copies, open
// documents, the temporary folders and the socket of a killed instance. Each case runs a real
// second process: the application itself, or a peer that holds a recovery copy.

#include "AppShellTestSupport.h"
#include "ChildProcess.h"
#include "support/SourceTree.h"

#include "app/shell/DocumentRecoveryStore.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/OpenDocumentLocks.h"
#include "app/shell/SingleInstanceChannel.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace apptest;
namespace fs = std::filesystem;

namespace {

constexpr double kStartTimeout = 60; // a cold start under the sanitizers is slow

class Instances : public AppShellTest {
protected:
    static MyDocumentController& controller() { return MyDocumentController::sharedDocumentController(); }

    std::unique_ptr<ChildProcess> startMondrel(const std::vector<std::string>& files = {})
    {
        std::vector<std::string> arguments{MONDREL_APP_PATH};
        arguments.insert(arguments.end(), files.begin(), files.end());
        return std::make_unique<ChildProcess>(arguments, std::vector<std::pair<std::string, std::string>>{}, folder());
    }

    // Until the instance takes launches: it holds the lock and answers on the socket.
    static bool waitUntilRunning()
    {
        return eventually(
            [] { return SingleInstanceChannel::sendToRunningInstance({}, 2000) == SingleInstanceChannel::HandOff::Delivered; },
            kStartTimeout);
    }

    static std::string home() { return std::getenv("MONDREL_HOME"); }
};

} // namespace

TEST_F(Instances, ALaunchNeverBecomesASecondInstanceWhileTheRunningOneIsStopped)
{
    writeDocument(pathInFolder("Logo.mondrel"));
    auto running = startMondrel();
    ASSERT_TRUE(running->started());
    ASSERT_TRUE(waitUntilRunning()) << running->standardError();

    running->stop();
    auto second = startMondrel({pathInFolder("Logo.mondrel")});
    // It hands over, gets no answer, says so and ends: it does not start a window of its own.
    const auto status = second->waitForExit(kStartTimeout);
    ASSERT_TRUE(status) << "the second launch became an instance of its own";
    EXPECT_EQ(*status, 1);
    EXPECT_NE(second->standardError().find("busy"), std::string::npos) << second->standardError();
    EXPECT_FALSE(OpenDocumentLocks::isLocked(pathInFolder("Logo.mondrel")));

    // Resumed, the running instance opens what was handed over while it stood still.
    running->resume();
    EXPECT_TRUE(eventually([&] { return OpenDocumentLocks::isLocked(pathInFolder("Logo.mondrel")); }, kStartTimeout))
        << running->standardError();

    // A name with a line break arrives whole.
    const std::string twoLines = pathInFolder("Two\nlines.mondrel");
    writeDocument(twoLines);
    auto third = startMondrel({twoLines});
    EXPECT_EQ(third->waitForExit(kStartTimeout), std::optional<int>(0)) << third->standardError();
    EXPECT_TRUE(eventually([&] { return OpenDocumentLocks::isLocked(twoLines); }, kStartTimeout)) << running->standardError();
    EXPECT_TRUE(running->isRunning());
}

TEST_F(Instances, AKilledInstanceLeavesNothingThatStopsTheNextOne)
{
    auto running = startMondrel();
    ASSERT_TRUE(waitUntilRunning()) << running->standardError();
    const std::string processFolder = MNDocument::urlToTemporaryDirectory();
    const std::string itsFolder = fs::path(processFolder).parent_path().parent_path() /
                                  ("process-" + std::to_string(running->pid()));
    EXPECT_TRUE(fs::is_directory(itsFolder));
    running->kill();
    EXPECT_FALSE(platform::FileLock::isHeld(SingleInstanceChannel::lockPath()));
    if (SingleInstanceChannel::serverName().front() == '/') {
        EXPECT_TRUE(fs::exists(SingleInstanceChannel::serverName())); // the socket stays behind a kill
    }

    // The next start takes over the name and removes the dead process's temporary folder.
    MNDocument::teardownTempPath();
    MNDocument::initTempPath();
    EXPECT_FALSE(fs::exists(itsFolder));
    EXPECT_TRUE(fs::is_directory(MNDocument::urlToTemporaryDirectory()));
    SingleInstanceChannel next([](const std::vector<std::string>&) {});
    ASSERT_TRUE(next.listen());
    std::atomic<int> handed{-1};
    // A loaded machine can take seconds to answer: wait longer than the application would.
    std::thread launch([&] { handed = int(SingleInstanceChannel::sendToRunningInstance({"/a.mondrel"}, 30000)); });
    platform::RunLoop::main().runUntil([&] { return handed.load() >= 0; }, 60.0);
    launch.join();
    EXPECT_EQ(handed.load(), int(SingleInstanceChannel::HandOff::Delivered));
}

TEST_F(Instances, ADocumentOpenInAnotherMondrelIsReportedAndNotOpenedTwice)
{
    writeDocument(pathInFolder("Shared.mondrel"));
    auto other = startMondrel({pathInFolder("Shared.mondrel")});
    ASSERT_TRUE(eventually([&] { return OpenDocumentLocks::isLocked(pathInFolder("Shared.mondrel")); }, kStartTimeout))
        << other->standardError();
    other->stop();

    std::optional<std::string> error;
    controller().openDocumentWithContentsOfURL(pathInFolder("Shared.mondrel"), true,
                                               [&](std::shared_ptr<MyDocument>, bool, const std::optional<std::string>& e) { error = e; });
    pump();
    EXPECT_TRUE(controller().documents().empty());
    ASSERT_TRUE(error);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].messageText.find("is already open in another"), std::string::npos) << alerts()[0].messageText;

    // Once that process is gone the file opens here.
    other->kill();
    controller().openDocumentWithContentsOfURL(pathInFolder("Shared.mondrel"), true);
    pump();
    EXPECT_EQ(controller().documents().size(), 1u);
}

TEST_F(Instances, ARecoveryCopyIsOfferedAndDiscardedOnlyOnceItsProcessIsGone)
{
    for (const auto& entry : DocumentRecoveryStore::entries())
        DocumentRecoveryStore::remove(entry.identifier);
    const std::string identifier = "12345678-aaaa-bbbb-cccc-1234567890ab";
    ChildProcess peer({MONDREL_TEST_PEER_PATH, "hold-recovery-copy", identifier, pathInFolder("Work.mondrel")}, {}, folder());
    ASSERT_TRUE(peer.waitForOutput("ready", kStartTimeout)) << peer.standardError();
    peer.stop();
    const std::string copy = DocumentRecoveryStore::folder() + "/" + identifier + ".mondrel";
    ASSERT_TRUE(fs::exists(copy));

    // Another launch finds the copy of a live process: not offered, and not removed by a
    // Discard aimed at it either.
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    controller().offerRecoveryCopies();
    pump();
    EXPECT_TRUE(alerts().empty());
    DocumentRecoveryStore::remove(identifier);
    EXPECT_TRUE(fs::exists(copy));

    // Its process ended without saving: now the copy is offered, and Discard removes it.
    peer.kill();
    answerAlertsWith({ApplicationAlert::kSecondButtonReturn});
    controller().offerRecoveryCopies();
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].messageText.find("Work.mondrel"), std::string::npos);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(DocumentRecoveryStore::entries().empty());
}

TEST_F(Instances, ADocumentThatShowsItselfNeitherStopsAFirstStartNorTakesDownTheRunningOne)
{
    const std::string hostile = pathInFolder("shows-itself.mondrel");
    fs::copy_file(fs::path(MONDREL_FIXTURES_DIR) / "documents/hostile/shows-itself.mondrel", hostile);
    writeDocument(pathInFolder("First.mondrel"));
    writeDocument(pathInFolder("Second.mondrel"));

    // A first start on the file refuses it and goes on running: it takes the next file.
    auto running = startMondrel({hostile});
    ASSERT_TRUE(waitUntilRunning()) << running->standardError();
    auto first = startMondrel({pathInFolder("First.mondrel")});
    EXPECT_EQ(first->waitForExit(kStartTimeout), std::optional<int>(0)) << first->standardError();
    EXPECT_TRUE(eventually([&] { return OpenDocumentLocks::isLocked(pathInFolder("First.mondrel")); }, kStartTimeout))
        << running->standardError();
    EXPECT_FALSE(OpenDocumentLocks::isLocked(hostile));

    // A second start hands the file to the running instance, which refuses it and keeps its
    // open document and its next one.
    auto second = startMondrel({hostile});
    EXPECT_EQ(second->waitForExit(kStartTimeout), std::optional<int>(0)) << second->standardError();
    auto third = startMondrel({pathInFolder("Second.mondrel")});
    EXPECT_EQ(third->waitForExit(kStartTimeout), std::optional<int>(0)) << third->standardError();
    EXPECT_TRUE(eventually([&] { return OpenDocumentLocks::isLocked(pathInFolder("Second.mondrel")); }, kStartTimeout))
        << running->standardError();
    EXPECT_TRUE(running->isRunning()) << running->standardError();
    EXPECT_TRUE(OpenDocumentLocks::isLocked(pathInFolder("First.mondrel")));
    EXPECT_FALSE(OpenDocumentLocks::isLocked(hostile));
}
