// The sign-up sheet over a window, driven with real events against a server the test starts on
// 127.0.0.1: the address check, the privacy link, the focus, failure and success, Cancel, the
// name pre-fill and the social-page button.

#include "app/shell/LoopbackRouteServer.h"

#include "newsletter/HeaderAnimationView.h"
#include "newsletter/PrivacyPolicyText.h"
#include "newsletter/QuillonNewsletter.h"
#include "newsletter/QuillonNewsletterViewController_macOS.h"
#include "core/canvas/qt/HVBaseSheetWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using apptest::LoopbackRouteServer;
using Sheet = QuillonNewsletterViewController_macOS;

namespace {

// Every test here reads and writes the one standard store, so a key left behind by one test is
// still there for the next.
platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

// Gives each test a fresh server, window and URL log, and points the process-wide newsletter
// service and the sheet's static hooks at them. SetUp makes no sheet: a test first adjusts the
// service, the route or the name source and then calls open(), because the sheet takes these up as
// it is made or shown.
class NewsletterSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget, and the window below is one.
        mondreltest::ensureQtApplication();
        // A sign-up or a Cancel in an earlier test leaves its mark in the defaults, and TearDown
        // does not remove these two keys, so they are cleared before each test.
        for (const char* key : {QuillonNewsletter::kFirstLaunchDateKey, QuillonNewsletter::kDidSubscribeKey})
            defaults().removeObjectForKey(key);
        // The service finds its endpoint through this key, which is how requests reach the test's
        // own server.
        defaults().setStringForKey(server.address(QuillonNewsletter::kEndpointPath), QuillonNewsletter::kEndpointDefaultsKey);
        server.route(QuillonNewsletter::kEndpointPath, {200, "ok", "text/plain"});
        QuillonNewsletter::shared().setApplicationInfo("Mondrel", "5.0");
        // shared() outlives the fixture, so a page address set by another test is blanked here.
        QuillonNewsletter::shared().setFacebookURL("");
        // Two empty names keep the account running the tests from filling the name fields.
        Sheet::setNameSourceForTesting([] { return std::pair<std::string, std::string> {}; });
        // Opened addresses are logged instead of reaching a browser. The lambda holds this
        // fixture's address, so TearDown has to replace it before the fixture goes.
        Sheet::setURLOpenerForTesting([this](const std::string& url) { opened.push_back(url); });
        window = std::make_unique<QMainWindow>();
        window->resize(800, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // A test may end with its sheet still up, or fail before making one. The sheet is closed
        // and released here, while the window it is attached to still exists.
        if (sheet && sheet->isOpen())
            sheet->close();
        sheet.reset();
        Sheet::setNameSourceForTesting({});
        Sheet::setURLOpenerForTesting({});
        defaults().removeObjectForKey(QuillonNewsletter::kEndpointDefaultsKey);
    }

    // Makes and shows a new sheet, replacing the one held in the member, so a test that opens
    // twice closes the first one beforehand. The address is filled in before the sheet opens,
    // because opening decides where the focus goes.
    void open(const QString& prefilledEmail = {})
    {
        sheet = HVBaseSheet::create<Sheet>();
        if (!prefilledEmail.isEmpty())
            sheet->emailTextField->setText(prefilledEmail);
        sheet->openAsSheetModalForWindow(window.get());
        ASSERT_TRUE(sheet->isOpen());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->sheet()));
        // A widget reports hasFocus() only inside the active window, so the sheet is made active
        // explicitly.
        QApplication::setActiveWindow(sheet->sheet());
    }
    // Replaces the field's text through key events, as a user would. With an empty text, only the
    // select and Backspace take effect and the field ends up empty.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Turns the run loop until the alert is on screen, for at most 10 seconds. The result is null
    // if no alert came, so callers assert on it before use.
    QMessageBox* waitForAlert()
    {
        platform::RunLoop::main().runUntil([&] { return sheet->currentAlert() && sheet->currentAlert()->isVisible(); }, 10.0);
        return sheet->currentAlert();
    }
    void dismissAlert(QMessageBox* alert)
    {
        QAbstractButton* ok = alert->button(QMessageBox::Ok);
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        // The sheet lets go of its alert some time after the click, so the loop runs until
        // currentAlert() is null. Without this wait the next waitForAlert() could return the old
        // alert.
        platform::RunLoop::main().runUntil([&] { return !sheet->currentAlert(); }, 5.0);
    }

    LoopbackRouteServer server;
    std::unique_ptr<QMainWindow> window;
    std::shared_ptr<Sheet> sheet;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(NewsletterSheet, AnEmptyOrBlankPaddedAddressGivesTheInvalidAddressAlertAndNoRequest)
{
    open();
    // One sheet serves all four rounds. Blanks around an address are not trimmed away but make it
    // invalid, and "ada@example" fails for having no dot in its domain.
    for (const QString& address : {QString(), QString(" ada@example.org"), QString("ada@example.org "), QString("ada@example")}) {
        type(sheet->emailTextField, address);
        QTest::mouseClick(sheet->subscribeButton, Qt::LeftButton);
        QMessageBox* alert = waitForAlert();
        ASSERT_TRUE(alert) << address.toStdString();
        EXPECT_EQ(alert->text().toStdString(), LocalizedNewsletterString("_Newsletter_Error_Email_Invalid"));
        EXPECT_EQ(alert->icon(), QMessageBox::Warning);
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(sheet->subscribeButton->isEnabled());
        dismissAlert(alert);
        EXPECT_EQ(sheet->emailTextField->text(), address) << "the form keeps what was typed";
    }
    EXPECT_TRUE(sheet->isOpen());
    // Checked after all four rounds: the address is judged in the sheet, before anything is sent.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(NewsletterSheet, PrivacyLinkFallsOnTheMarkedWordsOrTheFirstLinkWords)
{
    // A null link means that no link is expected. The flag is passed on to make() as its last
    // argument.
    struct Case {
        const char* summary;
        bool usable;
        const char* text;
        const char* link;
    };
    // One complete pair of @@ marks the link words. With no mark, one or three, the marks are
    // dropped and the link falls on the first "policy": in the second row that is offset 4, not
    // 21. When the flag is false the summary comes back untouched, marks included.
    const Case cases[] = {
        {"Read our @@privacy policy@@ now.", true, "Read our privacy policy now.", "privacy policy"},
        {"The policy: read our policy.", true, "The policy: read our policy.", "policy"},
        {"Read @@our policy.", true, "Read our policy.", "policy"},
        {"@@A@@ policy @@B", true, "A policy B", "policy"},
        {"Nothing to link here.", true, "Nothing to link here.", nullptr},
        {"Read our @@privacy policy@@ now.", false, "Read our @@privacy policy@@ now.", nullptr},
    };
    for (const auto& c : cases) {
        const auto made = newsletter::PrivacyPolicyText::make(c.summary, "policy", c.usable);
        EXPECT_EQ(made.text, c.text) << c.summary;
        if (!c.link) {
            EXPECT_FALSE(made.linkStart) << c.summary;
            continue;
        }
        ASSERT_TRUE(made.linkStart) << c.summary;
        EXPECT_EQ(made.text.substr(*made.linkStart, made.linkLength), c.link) << c.summary;
        EXPECT_EQ(made.text.find(c.link), *made.linkStart) << "the first occurrence";
    }

    // On the sheet: the label's link is the policy page and opens it when clicked.
    QuillonNewsletter::shared().setPrivacyPolicyURL("https://mondrel.example/privacy");
    open();
    const QString html = sheet->privacyPolicyLabel->text();
    EXPECT_TRUE(html.contains("<a href=\"https://mondrel.example/privacy\">privacy policy</a>")) << html.toStdString();
    EXPECT_FALSE(html.contains("@@"));
    // Emitting the label's signal stands in for a click on the link. The second address is a file
    // URL and must not reach the opener, so the log holds just the first.
    emit sheet->privacyPolicyLabel->linkActivated("https://mondrel.example/privacy");
    emit sheet->privacyPolicyLabel->linkActivated("file:///etc/passwd");
    EXPECT_EQ(opened, std::vector<std::string> {"https://mondrel.example/privacy"});
}

TEST_F(NewsletterSheet, AFilledAddressKeepsTheFocusWhereItIsAndAnEmptyOneTakesIt)
{
    open("ada@example.org");
    // Focus changes may still be queued after opening, so they are delivered before the check.
    QApplication::processEvents();
    EXPECT_FALSE(sheet->emailTextField->hasFocus());
    sheet->close();
    QApplication::processEvents();

    open();
    QApplication::processEvents();
    EXPECT_TRUE(sheet->emailTextField->hasFocus());
}

TEST_F(NewsletterSheet, ARefusedSignUpShowsItsStatusWithBothButtonsWorkingAgain)
{
    // Replaces the 200 answer that SetUp put on the same path.
    server.route(QuillonNewsletter::kEndpointPath, {500, "<h1>down</h1>", "text/html"});
    open();
    type(sheet->emailTextField, "ada@example.org");
    QTest::mouseClick(sheet->subscribeButton, Qt::LeftButton);
    // No event loop has run since the click, so the reply cannot have been handled yet and both
    // buttons must still be locked against a second request.
    EXPECT_FALSE(sheet->subscribeButton->isEnabled());
    EXPECT_FALSE(sheet->cancelButton->isEnabled());
    QMessageBox* alert = waitForAlert();
    ASSERT_TRUE(alert);
    // The buttons are usable again while the alert is still up, not only after it is dismissed.
    EXPECT_TRUE(sheet->subscribeButton->isEnabled());
    EXPECT_TRUE(sheet->cancelButton->isEnabled());
    EXPECT_EQ(alert->text().toStdString(), LocalizedNewsletterString("_Newsletter_Error"));
    EXPECT_EQ(alert->informativeText().toStdString(),
              Sheet::fillFormat(LocalizedNewsletterString("_Newsletter_Error_HTTP_Request_Error"), "500"));
    EXPECT_TRUE(alert->informativeText().contains("500"));
    EXPECT_FALSE(alert->informativeText().contains("down")) << "the server's body is never shown";
    dismissAlert(alert);
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_FALSE(defaults().boolForKey(QuillonNewsletter::kDidSubscribeKey));
}

TEST_F(NewsletterSheet, ASuccessfulSignUpClosesOnlyWhenTheThankYouEnds)
{
    // Has to come before open(), or the fields would be filled from the empty pair set in SetUp.
    Sheet::setNameSourceForTesting([] { return std::pair<std::string, std::string> {"Ada", "Lovelace"}; });
    open();
    EXPECT_EQ(sheet->firstNameTextField->text(), "Ada");
    EXPECT_EQ(sheet->lastNameTextField->text(), "Lovelace");
    type(sheet->emailTextField, "ada@example.org");
    QTest::mouseClick(sheet->subscribeButton, Qt::LeftButton);
    QMessageBox* alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->icon(), QMessageBox::Information);
    EXPECT_EQ(alert->text().toStdString(), LocalizedNewsletterString("_Newsletter_Thank_You_For_Subscribing"));
    EXPECT_TRUE(alert->informativeText().contains("ada@example.org"));
    // The condition is never true, so the loop runs its full 0.3 seconds, giving a sheet that
    // closes by itself the time to do so.
    platform::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(sheet->isOpen());
    // Unlike after a refusal, the buttons stay locked, since the sheet is about to close.
    EXPECT_FALSE(sheet->subscribeButton->isEnabled());
    EXPECT_FALSE(sheet->cancelButton->isEnabled());
    dismissAlert(alert);
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_TRUE(defaults().boolForKey(QuillonNewsletter::kDidSubscribeKey));
    // Stops the test unless exactly one request arrived, because the next line indexes the list.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].body.find("Lovelace"), std::string::npos);
}

TEST_F(NewsletterSheet, CancelClosesAtOnceAndTheFormIsNeverOfferedAgain)
{
    open();
    QTest::mouseClick(sheet->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_TRUE(server.requests().empty());
    // A second service object, whose clock reads 2.9e9 seconds after 1970, late in 2061, plays the
    // part of a much later launch.
    QuillonNewsletter later([] { return platform::Date::fromUnixTime(2.9e9); });
    EXPECT_FALSE(later.shouldPresentNewsletterForm());
}

TEST_F(NewsletterSheet, TheAccountsFullNamePrefillsAndAnEmptyOneLeavesTheFields)
{
    struct Case {
        const char* gecos;
        const char* first;
        const char* last;
    };
    // Only the text before the first comma counts. It is trimmed and split at its first blank, so
    // "  Jean Paul Sartre " gives "Jean" and "Paul Sartre", and ",,," gives two empty names.
    const Case cases[] = {{"Ada Lovelace,Room 1,,", "Ada", "Lovelace"},
                          {"Ada", "Ada", ""},
                          {"  Jean Paul Sartre ", "Jean", "Paul Sartre"},
                          {"", "", ""},
                          {",,,", "", ""}};
    for (const auto& c : cases) {
        const auto names = Sheet::namesFromFullNameField(c.gecos);
        EXPECT_EQ(names.first, c.first) << c.gecos;
        EXPECT_EQ(names.second, c.last) << c.gecos;
    }
    Sheet::setNameSourceForTesting([] { return std::pair<std::string, std::string> {"", "Lovelace"}; });
    // Done without open(), since the first name has to be typed between making the sheet and
    // showing it. The two names are handled separately: the empty first name leaves "Typed" alone
    // while the last name is still filled in.
    sheet = HVBaseSheet::create<Sheet>();
    sheet->firstNameTextField->setText("Typed");
    sheet->openAsSheetModalForWindow(window.get());
    EXPECT_EQ(sheet->firstNameTextField->text(), "Typed");
    EXPECT_EQ(sheet->lastNameTextField->text(), "Lovelace");
}

TEST_F(NewsletterSheet, TheSocialButtonOpensAnHttpsPageOnly)
{
    QuillonNewsletter::shared().setFacebookURL("https://social.example/mondrel");
    open();
    // The button is found by its object name. findChild returns null when there is none, which is
    // what the http address below must lead to.
    auto* button = sheet->socialMediaButtonContainer->findChild<QPushButton*>("socialMediaButton");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string> {"https://social.example/mondrel"});
    sheet->close();

    QuillonNewsletter::shared().setFacebookURL("http://social.example/mondrel");
    open();
    EXPECT_FALSE(sheet->socialMediaButtonContainer->findChild<QPushButton*>("socialMediaButton"));
    QuillonNewsletter::shared().setFacebookURL("");
}

TEST_F(NewsletterSheet, TheHeaderStartsHalfASecondAfterTheSheetShows)
{
    open();
    EXPECT_FALSE(sheet->hasStartedHeaderAnimation());
    EXPECT_EQ(sheet->headerAnimationView->envelopeRect, (newsletter::Rect {50, 50, 100, 100}));
    // The 3 seconds are an upper limit, not the expected delay; runUntil returns as soon as the
    // header has started.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return sheet->hasStartedHeaderAnimation(); }, 3.0));
    EXPECT_TRUE(sheet->headerAnimationView->envelopeAnimationAdded());
}
