// Start-up: the default settings, the canvas size of new documents, the calls of the launch
// phases, the recent-documents notification and the order of shutdown.

#include "AppShellTestSupport.h"

#include "app/shell/HVPreferenceWindowController.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/QNAds.h"
#include "app/shell/QNHelp.h"
#include "app/shell/preferences/QuillonFirstLaunchNotification.h"
#include "newsletter/QuillonNewsletter.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNDrawingContextProvider.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace apptest;

namespace {

using Clock = std::chrono::steady_clock;

class Launch : public AppShellTest {};

} // namespace

// A width of 0 counts as a stored choice, so the launch phase must fill in only keys that are
// absent. New documents then ignore the pair: the height of 300 would do, but the width of 0 would
// not.
TEST_F(Launch, StoredZeroCanvasWidthSurvivesAndNewDocumentsKeepTheCoreSize)
{
    auto& defaults = platform::UserDefaults::standard();
    defaults.setIntegerForKey(0, "DefaultCanvasWidth");
    defaults.setIntegerForKey(300, "DefaultCanvasHeight");
    // Removing the key first means that the 72 checked below can only have been written by the
    // launch phase, not left over from earlier.
    defaults.removeObjectForKey("CopyToClipboardResolution");
    MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();

    // Presence is checked apart from the value, because a stored 0 has to be told from a missing
    // key.
    EXPECT_TRUE(defaults.hasStoredValueForKey("DefaultCanvasWidth"));
    EXPECT_EQ(defaults.integerForKey("DefaultCanvasWidth"), 0);
    EXPECT_EQ(defaults.integerForKey("DefaultCanvasHeight"), 300);
    EXPECT_TRUE(defaults.hasStoredValueForKey("CopyToClipboardResolution")); // written, not registered
    EXPECT_EQ(defaults.integerForKey("CopyToClipboardResolution"), 72);

    // The expected size is read from a fresh container instead of being written out here, so this
    // case follows the core if its own size changes.
    const auto coreSize = MNObjectsContainer::create()->size();
    auto document = MyDocument::create();
    EXPECT_EQ(document->document()->primaryObjectsContainer()->size(), coreSize);
    EXPECT_FALSE(document->undoManager()->canUndo());
    defaults.setIntegerForKey(500, "DefaultCanvasWidth");
    defaults.setIntegerForKey(500, "DefaultCanvasHeight");
}

// Both sides must be above 16 for the stored size to be used; one side that fails rejects the
// pair.
TEST_F(Launch, NewDocumentsTakeTheDefaultCanvasSizeOnlyAbove16)
{
    struct Case {
        std::int64_t width, height;
        bool taken;
    };
    // The cases sit on the limit: 800 x 16 fails by its height, 16 x 800 by its width, and 17 x 17
    // is the smallest size taken. The -5 must be compared as a signed number, since as an unsigned
    // one it would be huge and pass.
    const Case cases[] = {{800, 16, false}, {800, 17, true}, {17, 17, true}, {16, 800, false}, {-5, 400, false}, {1200, 900, true}};
    auto& defaults = platform::UserDefaults::standard();
    const auto coreSize = MNObjectsContainer::create()->size();
    for (const auto& c : cases) {
        defaults.setIntegerForKey(c.width, "DefaultCanvasWidth");
        defaults.setIntegerForKey(c.height, "DefaultCanvasHeight");
        auto document = MyDocument::create();
        const auto size = document->document()->primaryObjectsContainer()->size();
        // A rejected pair falls back as a whole: for 800 x 16 the width must be the core's as
        // well, not 800 beside a core height.
        const auto expected = c.taken ? platform::Size(double(c.width), double(c.height)) : coreSize;
        EXPECT_EQ(size, expected) << c.width << " x " << c.height;
        EXPECT_EQ(document->document()->objectsContainers().size(), 1u);
        // Taking over the default size is part of creating the document and must not mark it as
        // edited.
        EXPECT_FALSE(document->isDocumentEdited());
    }
    defaults.setIntegerForKey(500, "DefaultCanvasWidth");
    defaults.setIntegerForKey(500, "DefaultCanvasHeight");
}

TEST_F(Launch, SecondPhaseTalksToTheOtherComponentsInOrder)
{
    auto& preferences = HVPreferenceWindowController::sharedPreferenceWindowController();
    // The counter belongs to a shared object and may already have counted earlier checks, so only
    // its growth by one is tested.
    const std::size_t adsChecks = QNAds::sharedQNAds().checkRequestCount();
    // The recorded calls are compared as a whole list below, so an entry left from before would
    // make that comparison fail.
    QNHelp::sharedHelp().calls.clear();
    MyDocumentController::sharedDocumentController().applicationDidFinishLaunching();

    // Comparing whole vectors fixes the order of the panes as well as their names; a new pane has
    // to be added here in its place.
    EXPECT_EQ(preferences.paneClassNames(), (std::vector<std::string>{
                                              "PreferencePaneGeneral",
                                              "PreferencePaneColorPicker",
                                              "PreferencePaneLayout",
                                              "PreferencePaneRendering",
                                              "PreferencePaneClipboard",
                                          }));
    EXPECT_FALSE(QuillonFirstLaunchNotification::preferenceKeyForFirstLaunchCheck().empty());
    EXPECT_FALSE(QuillonFirstLaunchNotification::identifierForFirstLaunchCheck().empty());
    EXPECT_EQ(QNAds::sharedQNAds().checkRequestCount(), adsChecks + 1);
    EXPECT_EQ(QNHelp::sharedHelp().calls, std::vector<std::string>{"startWithDelegate:"});
    const auto& newsletter = QuillonNewsletter::shared();
    EXPECT_EQ(newsletter.tintColor(), MNAppearanceHelper::sharedAppearanceHelper()->accentColor());
    EXPECT_FALSE(newsletter.appLogo().empty());
}

// Every change starts the wait anew. Five changes about 15 ms apart span less than a tenth of a
// second, so without a stall only the last wait runs out and one post follows.
TEST_F(Launch, FiveRecentListChangesWithinATenthOfASecondPostOnceAfterTheLast)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    // 0.15 s is longer than the wait, so a post still due fires before the observer exists and is
    // not counted.
    pump(0.15); // nothing pending from the set-up
    std::vector<Clock::time_point> posts;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MyDocumentController_RecentDocumentsChangedNotificationName, nullptr,
        [&](const platform::Notification&) { posts.push_back(Clock::now()); });
    std::vector<Clock::time_point> changes;
    for (int i = 0; i < 5; ++i) {
        controller.noteNewRecentDocumentURL(pathInFolder("doc" + std::to_string(i) + ".mondrel"));
        changes.push_back(Clock::now());
        pump(0.015);
    }
    // Three times the wait leaves room for the last post and for a wrong second one to show up.
    pump(0.3);
    // A loaded machine can stall the loop between two changes for a tenth of a second, and then a
    // post between them is right; what must hold is that every post waits a tenth of a second
    // after the change before it, and that the last change is posted exactly once.
    bool stalled = false;
    // The limit is 90 ms rather than 100, so a gap that comes close to the wait already counts as
    // a stall and drops the strict count of one.
    for (size_t i = 1; i < changes.size(); ++i)
        stalled = stalled || changes[i] - changes[i - 1] >= std::chrono::milliseconds(90);
    if (!stalled) {
        EXPECT_EQ(posts.size(), 1u);
    }
    for (const auto& post : posts) {
        // Searching backwards finds the latest change not after the post: with changes at 0, 15
        // and 30 ms and a post at 130 ms it finds 30, a gap of 100.
        const auto before = std::find_if(changes.rbegin(), changes.rend(), [&](auto c) { return c <= post; });
        ASSERT_NE(before, changes.rend()) << "a post came before any change";
        EXPECT_GE(post - *before, std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(posts.empty());
    // This holds with or without a stall, because posts between earlier changes are left out of
    // the count.
    EXPECT_EQ(std::count_if(posts.begin(), posts.end(), [&](auto p) { return p >= changes.back(); }), 1);
    EXPECT_EQ(controller.recentDocumentURLs().front(), pathInFolder("doc4.mondrel"));
    EXPECT_EQ(controller.recentDocumentURLs().size(), 5u);
}

TEST_F(Launch, RecentListKeepsTenAndSkipsTheApplicationsOwnFilesButStillPosts)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    // Twelve files go into a list of ten, newest first: doc11 leads, doc2 is last, and doc0 and
    // doc1 have dropped out.
    for (int i = 0; i < 12; ++i)
        controller.noteNewRecentDocumentURL(pathInFolder("doc" + std::to_string(i) + ".mondrel"));
    auto recent = controller.recentDocumentURLs();
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), pathInFolder("doc11.mondrel"));
    EXPECT_EQ(recent.back(), pathInFolder("doc2.mondrel"));

    // The post for these twelve changes has to go out before the observer is added, or it would be
    // counted with the one for the sample.
    pump(0.15);
    int posts = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MyDocumentController_RecentDocumentsChangedNotificationName, nullptr, [&](const platform::Notification&) { ++posts; });
    const std::string sample =
        platform::FileSystem::appendingPathComponent(platform::Bundle::named("app")->bundlePath(), "Samples/a.mondrel");
    controller.noteNewRecentDocumentURL(sample);
    pump(0.2);
    // The list stays as it was and yet one post arrives, so observers must not take a post as
    // proof that the list changed.
    EXPECT_EQ(controller.recentDocumentURLs(), recent);
    EXPECT_EQ(posts, 1);
}

TEST_F(Launch, ShutdownWaitsForRunningDrawingThenRemovesThisProcessesTemporaryFolder)
{
    // Shutdown is for good (drawing stays forbidden), so it runs in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code carries the result to the parent, since a failed expectation inside the child
    // would not be recorded there.
    EXPECT_EXIT(
        {
            const std::string temporary = MNDocument::urlToTemporaryDirectory();
            MNDocument::initTempPath();
            bool folderExistedWhenDrawingEnded = false;
            std::atomic<bool> entered{false};
            std::thread renderer([&] {
                // Drawing is announced before the flag is set, so the main thread cannot begin the
                // shutdown until a drawing call is under way.
                MNDrawingContextProvider::willBeginExecutingDrawingCalls();
                entered = true;
                // The pause keeps the drawing call open while the shutdown runs. A shutdown that
                // did not wait would have removed the folder by the time of the next check.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // This must be read before the drawing call ends, because the shutdown may remove
                // the folder right after that. The main thread reads the result only after the
                // join, so a plain bool is enough.
                folderExistedWhenDrawingEnded = platform::FileSystem::isDirectory(temporary);
                MNDrawingContextProvider::didEndExecutingDrawingCalls();
            });
            while (!entered)
                std::this_thread::yield();
            MyDocumentController::sharedDocumentController().applicationWillTerminate();
            renderer.join();
            const bool ok = folderExistedWhenDrawingEnded && !platform::FileSystem::isDirectory(temporary) &&
                            !MNDrawingContextProvider::drawingCallsAreAvailable();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Launch, ReopeningWithoutVisibleWindowsShowsTheStartupWindowInsteadOfANewDocument)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    auto& startup = StartupWindowController::sharedStartupWindowController();
    // The window controller is shared, so it is hidden first; otherwise a window left visible
    // would satisfy the check below.
    startup.hide();
    EXPECT_FALSE(controller.applicationShouldHandleReopenHasVisibleWindows(false));
    EXPECT_TRUE(startup.isVisible());
    EXPECT_TRUE(controller.documents().empty());
    startup.hide();
    // With windows already visible the answer is true and the startup window stays hidden.
    EXPECT_TRUE(controller.applicationShouldHandleReopenHasVisibleWindows(true));
    EXPECT_FALSE(startup.isVisible());
}
