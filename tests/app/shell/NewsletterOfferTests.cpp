// The newsletter's main road through the application: the start-up window shown on the third
// day offers the sign-up two seconds later, a sign-up against a server on 127.0.0.1 is
// recorded, and the next launch offers nothing. Also the Help menu's way to the sheet.

#include "AppShellTestSupport.h"
#include "LoopbackRouteServer.h"

#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "newsletter/QuillonNewsletter.h"
#include "newsletter/QuillonNewsletterViewController_macOS.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace apptest;
using Sheet = QuillonNewsletterViewController_macOS;

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

// Points the newsletter at the test's own server and clock. What SetUp puts into shared objects is
// taken out again in TearDown, because those objects outlive the fixture.
class NewsletterOffer : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        // Both keys decide whether an offer is made, so values from an earlier run would change
        // the outcome.
        for (const char* key : {QuillonNewsletter::kFirstLaunchDateKey, QuillonNewsletter::kDidSubscribeKey})
            defaults().removeObjectForKey(key);
        defaults().setStringForKey(server.address(QuillonNewsletter::kEndpointPath), QuillonNewsletter::kEndpointDefaultsKey);
        server.route(QuillonNewsletter::kEndpointPath, {200, "welcome", "text/plain"});
        // The function reads now at each call, so a test moves time just by assigning to now. It
        // holds the fixture's address, which is why TearDown has to replace it.
        QuillonNewsletter::shared().setClock([this] { return now; });
        Sheet::installAsNewsletterPresenter();
        Sheet::setNameSourceForTesting([] { return std::pair<std::string, std::string> {}; });
        StartupWindowController::sharedStartupWindowController().resetNewsletterHintForTesting();
    }
    void TearDown() override
    {
        // An open sheet would otherwise stay over the start-up window and be found by the next
        // test's visibleSheet().
        if (Sheet* open = Sheet::visibleSheet())
            open->close();
        StartupWindowController::sharedStartupWindowController().resetNewsletterHintForTesting();
        StartupWindowController::sharedStartupWindowController().hide();
        QuillonNewsletter::shared().setClock({});
        Sheet::setNameSourceForTesting({});
        defaults().removeObjectForKey(QuillonNewsletter::kEndpointDefaultsKey);
        AppShellTest::TearDown();
    }
    // Days as seconds, the unit of the date arithmetic: days(2.1) is 181440.
    static double days(double count) { return count * 86400; }

    // A fixed starting point, so the outcome does not depend on the day the test runs. now is
    // initialised from it and must stay declared after it.
    platform::Date firstDay = platform::Date::fromUnixTime(1.8e9);
    platform::Date now = firstDay;
    LoopbackRouteServer server;
};

} // namespace

TEST_F(NewsletterOffer, TheThirdDaysStartupWindowOffersTheSignUpAndASignUpEndsTheOffers)
{
    auto& startup = StartupWindowController::sharedStartupWindowController();
    // The first launch starts the clock and offers nothing.
    startup.show();
    EXPECT_TRUE(startup.didCallDelayedShowNewsletterHint());
    // Longer than the two-second delay, so a missing sheet means that none was offered, not that
    // it is still to come.
    pump(2.3);
    EXPECT_FALSE(Sheet::visibleSheet());
    ASSERT_TRUE(defaults().dateForKey(QuillonNewsletter::kFirstLaunchDateKey));

    // The third day's launch: the sheet comes two seconds after the window.
    now = platform::Date(firstDay.timeIntervalSinceReferenceDate() + days(2.1));
    startup.hide();
    // Stands for a new launch inside the same process; the note that the delayed hint was already
    // called would otherwise remain from the first show().
    startup.resetNewsletterHintForTesting();
    startup.show();
    pump(1.5);
    EXPECT_FALSE(Sheet::visibleSheet()) << "not before two seconds";
    // Waits for the condition instead of a fixed time: 1.5 seconds have gone by, and up to 3 more
    // are allowed so a slow machine does not fail the test.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return Sheet::visibleSheet() != nullptr; }, 3.0));
    Sheet* sheet = Sheet::visibleSheet();
    EXPECT_EQ(sheet->windowForSheet(), startup.window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->sheet()));

    QTest::keyClicks(sheet->emailTextField, "ada@example.org");
    QTest::mouseClick(sheet->subscribeButton, Qt::LeftButton);
    // The answer comes from the server's thread over a real connection, so the run loop has to
    // keep turning until the alert appears.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return sheet->currentAlert() != nullptr; }, 10.0));
    QMessageBox* thanks = sheet->currentAlert();
    // The icon tells the thanks apart from an error alert, which would also satisfy the wait
    // above.
    EXPECT_EQ(thanks->icon(), QMessageBox::Information);
    QTest::mouseClick(thanks->button(QMessageBox::Ok), Qt::LeftButton);
    // Confirming the thanks closes the sheet as well, after some turns of the run loop.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return Sheet::visibleSheet() == nullptr; }, 5.0));
    EXPECT_TRUE(defaults().boolForKey(QuillonNewsletter::kDidSubscribeKey));
    // One click sends one request; the same count at the end shows that the later launch sent
    // nothing.
    ASSERT_EQ(server.requests().size(), 1u);

    // The next launch offers nothing.
    now = platform::Date(firstDay.timeIntervalSinceReferenceDate() + days(5));
    startup.hide();
    startup.resetNewsletterHintForTesting();
    startup.show();
    pump(2.5);
    EXPECT_FALSE(Sheet::visibleSheet());
    EXPECT_EQ(server.requests().size(), 1u);
}

// Nothing here waits for the two-second hint: the sheet comes from the menu item, with the item
// validated first by aboutToShow().
TEST_F(NewsletterOffer, HelpMenuOpensTheSheetOverTheStartupWindowOnRequest)
{
    QMenuBar& bar = *StartupWindowController::sharedStartupWindowController().window()->menuBar();
    emit ApplicationMenu::findMenu(bar, "Help")->aboutToShow();
    QAction* item = ApplicationMenu::findItem(bar, "showNewsletterSheet:");
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return Sheet::visibleSheet() != nullptr; }, 2.0));
    EXPECT_EQ(Sheet::visibleSheet()->windowForSheet(), StartupWindowController::sharedStartupWindowController().window());
    QTest::mouseClick(Sheet::visibleSheet()->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(Sheet::visibleSheet());
    // Having seen the sheet on request and cancelled it, the user is left with a first launch date
    // more than 3650 days ahead. An offer that counts days from that date is therefore not due for
    // years.
    EXPECT_GT(defaults().dateForKey(QuillonNewsletter::kFirstLaunchDateKey)->timeIntervalSinceNow(), days(365 * 10));
}
