/*
 * Runs each test against the process-wide controllers while keeping its effects apart from other
 * tests. A static object creates a temporary home, SetUp makes a folder inside it and routes
 * alerts, file dialogs and quit requests to the fixture, and TearDown resets the shared controller
 * and removes the folder. Alerts and dialogs take their replies from queues in order, so a test
 * must fill these before the action that asks. Posted work advances when pump() runs, which is why
 * tests call it between an action and its check.
 */
#include "AppShellTestSupport.h"

#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/qt/QtRunLoopDriver.h"
#include "support/QtTestApplication.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace apptest {

namespace {

// Before anything reads the settings: a home of this process's own, so tests that run side
// by side never share settings, recent lists or the single-instance socket.
struct PrivateHome {
    // Stays empty when no directory could be made; MONDREL_HOME is then left alone and the
    // destructor removes nothing.
    std::string path;
    PrivateHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mondrel-app-tests-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) {
            path = made;
            ::setenv("MONDREL_HOME", made, 1);
        }
    }
    ~PrivateHome()
    {
        // The error_code overload keeps remove_all from throwing on a file system error, which
        // inside a destructor would end the process.
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};
const PrivateHome kPrivateHome;

void ensureApplication()
{
    // The static's initializer runs once per process, on the first SetUp. The Qt application has
    // to exist before the run loop driver is installed and the controller is told that launching
    // is finishing.
    static bool done = [] {
        mondreltest::ensureQtApplication();
        platform::QtRunLoopDriver::installOnMainRunLoop();
        MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
        return true;
    }();
    (void)done;
}

} // namespace

void AppShellTest::SetUp()
{
    ensureApplication();
    // Inside the private home, so it goes with it even when a test's process exits early.
    std::string pattern = kPrivateHome.path + "/test-XXXXXX";
    m_folder = ::mkdtemp(pattern.data());
    ApplicationAlert::resetShownAlerts();
    // With no queued answer the last button is pressed: for three buttons that is
    // kFirstButtonReturn + 2, for one it is kFirstButtonReturn.
    ApplicationAlert::setAnswererForTesting([this](const AlertRequest& request) {
        if (m_answers.empty())
            return ApplicationAlert::kFirstButtonReturn + static_cast<int>(request.buttons.size()) - 1;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
    DocumentFileDialogs::setChooserForTesting([this](DocumentFileDialogs::Kind kind, const std::string&) {
        // Recorded before the queue is looked at, so a panel that gets no files still counts as
        // shown.
        m_panels.push_back(kind);
        if (m_choices.empty())
            return std::vector<std::string>{};
        auto choice = m_choices.front();
        m_choices.pop_front();
        return choice;
    });
    MyDocumentController::sharedDocumentController().setQuitHandler([this] { ++m_quitRequests; });
}

void AppShellTest::TearDown()
{
    auto& controller = MyDocumentController::sharedDocumentController();
    // Done while the scripted answerer and chooser are still installed, so an alert or file panel
    // raised during the reset cannot open a real one and wait for a user.
    controller.resetForTesting();
    controller.clearRecentDocuments();
    StartupWindowController::sharedStartupWindowController().hide();
    pump(0.15);
    // Outside an event loop deleteLater waits for ever; closed windows must really go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ApplicationAlert::setAnswererForTesting(nullptr);
    DocumentFileDialogs::setChooserForTesting(nullptr);
    // A test may have taken away rights on its folder; without the owner's write and search bits
    // remove_all could not empty it.
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(m_folder);
}

void AppShellTest::pump(double seconds)
{
    // Queued work runs first, then timed work if seconds is above zero, then Qt's events. The last
    // pass picks up what those events queued on the run loop.
    platform::RunLoop::main().runUntilIdle();
    if (seconds > 0)
        platform::RunLoop::main().runFor(seconds);
    QApplication::processEvents();
    platform::RunLoop::main().runUntilIdle();
}

void AppShellTest::answerAlertsWith(std::vector<int> answers)
{
    // Replaces the queue, so answers left from an earlier call are dropped.
    m_answers.assign(answers.begin(), answers.end());
}

void AppShellTest::chooseFiles(std::vector<std::vector<std::string>> choices)
{
    // Each inner list answers one dialog: {{"a"}, {"b", "c"}} gives one file to the first and two
    // to the second.
    m_choices.assign(choices.begin(), choices.end());
}

std::vector<std::uint8_t> AppShellTest::readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just as an empty file does.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AppShellTest::writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes can be read back as
    // soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

void AppShellTest::writeDocument(const std::string& path, int canvases)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    // The new document already has its primary canvas, so counting starts at 1: three canvases
    // means two additions, and 0 or 1 adds none.
    for (int i = 1; i < canvases; ++i)
        document->addNewObjectsContainer();
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
    document->teardown();
}

std::shared_ptr<MyDocument> AppShellTest::saveCloseAndReopen(MyDocument& document, const std::string& name)
{
    const std::string path = pathInFolder(name);
    const auto saved = document.saveToURL(path);
    // ASSERT_TRUE needs a void function, so the failure is reported here and the null return
    // follows separately.
    EXPECT_TRUE(saved.ok()) << "saving " << path;
    if (!saved.ok())
        return nullptr;
    // Closed before reopening, so the document handed back comes from the saved file.
    document.close();
    pump();
    // Filled by the callback through a reference, so the pump below must come before the return.
    // It stays null if opening fails.
    std::shared_ptr<MyDocument> reopened;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        path, true, [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { reopened = opened; });
    pump(0.1);
    EXPECT_TRUE(reopened) << "reopening " << path;
    return reopened;
}

} // namespace apptest
