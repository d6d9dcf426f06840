// The user guide, reached through the window: the start-up window's "User Guide" button and
// Help > Mondrel Help open the manual that ships with the application at page 1; with a server
// set and no manual to be had, the alert explains why.

#include "AppShellTestSupport.h"

#include "app/shell/ApplicationMenu.h"
#include "app/shell/QNHelp.h"
#include "app/shell/StartupWindowController.h"
#include "help/viewer/ManualViewer.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace apptest;

namespace {

// The defaults, the help object and the manual viewer are process-wide, so what one test leaves
// behind would reach the next. SetUp therefore removes the stored server address, empties the
// local manual cache and hides the viewer, and a visible manual can then only come from the test's
// own request.
class UserGuide : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        platform::UserDefaults::standard().removeObjectForKey(QNHelp::kBaseURLDefaultsKey);
        // Removing a folder that does not exist is no error here: remove_all then returns 0, so a
        // first run needs no special case.
        std::filesystem::remove_all(QNHelp::sharedHelp().localCacheBaseURL());
        help::ManualViewer::shared().hide();
    }
    void TearDown() override
    {
        platform::UserDefaults::standard().removeObjectForKey(QNHelp::kBaseURLDefaultsKey);
        help::ManualViewer::shared().hide();
        AppShellTest::TearDown();
    }
    static StartupWindowController& startup() { return StartupWindowController::sharedStartupWindowController(); }
    // An ASSERT in here leaves only this helper, not the calling test, which goes on with its next
    // line. Pages count from 0, so currentPage() 0 is page 1 of the manual.
    static void expectShippedManualAtPageOne()
    {
        auto& viewer = help::ManualViewer::shared();
        EXPECT_TRUE(viewer.isVisible());
        ASSERT_EQ(viewer.document()->status(), QPdfDocument::Status::Ready);
        EXPECT_GT(viewer.document()->pageCount(), 5);
        EXPECT_EQ(std::filesystem::path(viewer.folder()).filename(), "5.1_2_en");
        EXPECT_EQ(viewer.currentPage(), 0);
    }
};

TEST_F(UserGuide, StartupWindowButtonOpensTheShippedManualAtPageOne)
{
    startup().show();
    pump();
    auto* guide = startup().window()->findChild<QPushButton*>("openUserGuide");
    ASSERT_TRUE(guide);
    ASSERT_TRUE(guide->isEnabled());
    QTest::mouseClick(guide, Qt::LeftButton, {}, guide->rect().center());
    pump();
    expectShippedManualAtPageOne();
    EXPECT_TRUE(alerts().empty()) << (QNHelp::sharedHelp().lastPresentedError ? QNHelp::sharedHelp().lastPresentedError->description() : "");
}

TEST_F(UserGuide, HelpMenuItemWithF1OpensTheManualAndASecondRequestReusesIt)
{
    startup().show();
    pump();
    auto* window = qobject_cast<QMainWindow*>(startup().window());
    ASSERT_TRUE(window);
    QMenu* menu = ApplicationMenu::findMenu(*window->menuBar(), "Help");
    ASSERT_TRUE(menu);
    // The menu is never popped up, so the signals that surround a real opening are emitted by
    // hand, and the item is looked up and triggered between them.
    emit menu->aboutToShow();
    QAction* item = ApplicationMenu::findItem(*window->menuBar(), "openUserGuide:");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().toStdString(), "Mondrel Help");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F1));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    emit menu->aboutToHide();
    pump();
    expectShippedManualAtPageOne();
    // A second request finds the same folder open: no second load, still the one window.
    const int loads = help::ManualViewer::shared().loads();
    // Both counts are taken after the first opening, so the comparisons below measure only what
    // the second trigger adds.
    const std::size_t windows = QApplication::topLevelWidgets().size();
    item->trigger();
    pump();
    EXPECT_EQ(help::ManualViewer::shared().loads(), loads);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    expectShippedManualAtPageOne();
}

TEST_F(UserGuide, ServerThatCannotBeReachedWithNoManualCachedShowsTheOfflineAlert)
{
    // Stored before the window is shown and the button clicked, so the request already finds this
    // server set. The address is on the local machine, which keeps the test independent of a
    // network.
    platform::UserDefaults::standard().setStringForKey("http://127.0.0.1:1/Manuals/Mondrel/", QNHelp::kBaseURLDefaultsKey);
    startup().show();
    pump();
    auto* guide = startup().window()->findChild<QPushButton*>("openUserGuide");
    ASSERT_TRUE(guide);
    QTest::mouseClick(guide, Qt::LeftButton, {}, guide->rect().center());
    pump();
    ASSERT_EQ(alerts().size(), 1u);
    // The error is an optional: the ASSERT stops the test before the next line would read through
    // an empty one.
    ASSERT_TRUE(QNHelp::sharedHelp().lastPresentedError.has_value());
    EXPECT_EQ(QNHelp::sharedHelp().lastPresentedError->domain, "MondrelURL");
    EXPECT_FALSE(help::ManualViewer::shared().isVisible());
}

} // namespace
