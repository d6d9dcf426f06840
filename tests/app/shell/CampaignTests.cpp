// The maker's campaigns: when the application asks (and when it must not), what a reply may
// hold, and the campaign window driven with real events, against a server the test starts on
// 127.0.0.1.

#include "AppShellTestSupport.h"
#include "LoopbackRouteServer.h"

#include "app/mainwindow/MainWindow.h"
#include "app/shell/HVPreferenceWindowController.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/QNAds.h"
#include "app/shell/QNAdsMacViewer.h"
#include "app/shell/QNAdsViewerLayout.h"
#include "app/shell/preferences/PreferencePanes.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <plist/plist.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QPointer>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <cstdlib>

using namespace apptest;

namespace {

// Checks the campaign feature from the query to the closed window, with loopback servers standing
// in for the maker's. A test usually routes a reply, stores the server's address in the user
// defaults, builds a controller with a fixed clock, starts the check and waits for the answer. It
// then reads the server's request lines, the run loop's pending calls and the campaigns handed to
// the presenter. The window tests mostly skip the controller and present a parsed campaign
// directly. The user defaults are shared by all of this, so the fixture clears its keys before and
// after each test.
platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

// Whether the override key is written and which value it holds are kept apart, so that a reply can
// carry the key with the value false.
struct CampaignFields {
    std::map<std::string, std::string> strings;
    bool addOverride = false;
    bool overrideValue = false;
};

// The reply as libplist writes it, XML or binary.
std::string propertyList(const CampaignFields& fields, bool binary)
{
    // The dictionary takes ownership of each node set into it, so freeing the dictionary at the
    // end frees them all. The written bytes are a separate allocation, which is copied into the
    // string before it is released.
    plist_t dictionary = plist_new_dict();
    for (const auto& [key, value] : fields.strings)
        plist_dict_set_item(dictionary, key.c_str(), plist_new_string(value.c_str()));
    if (fields.addOverride)
        plist_dict_set_item(dictionary, "neverShowOverridden", plist_new_bool(fields.overrideValue));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (binary)
        plist_to_bin(dictionary, &bytes, &length);
    else
        plist_to_xml(dictionary, &bytes, &length);
    // The length is passed on because a binary property list can hold zero bytes, at which a plain
    // C string would end.
    std::string out(bytes, length);
    std::free(bytes);
    plist_free(dictionary);
    return out;
}

// The four keys a reply needs, so a test can remove or change one of them and know what caused a
// refusal. The default identifier matches the "spring-2027" key that clearKeys removes. A test
// that closes a window for another identifier needs that identifier's key in the same list.
CampaignFields completeCampaign(const std::string& pageURL, const std::string& identifier = "spring-2027")
{
    return {{{"campaignID", identifier},
             {"campaignTitle", "Spring Sale"},
             {"displayURL", pageURL},
             {"promotedURL", "https://maker.example/spring"}}};
}

// Stands in for the application that the query asks about itself. The answers are plain fields, so
// a test changes them before it starts the check; an empty language stands for an application that
// has none to report.
class FakeApplication : public QNAdsDelegateProtocol {
public:
    std::string identifier = "Mondrel 5";
    std::string version = "5.1";
    std::optional<std::string> language = std::string("en-GB");
    std::string applicationIdentifierForAds(QNAds&) override { return identifier; }
    std::string applicationVersionForAds(QNAds&) override { return version; }
    std::optional<std::string> applicationLanguageIdentifierForAds(QNAds&) override { return language; }
};

// Holds what the tests of the controller and of the window share: cleared defaults, a presenter
// that records campaigns, and an opener that records addresses instead of starting a browser.
// Windows stay off unless a derived fixture sets m_showWindows, so the presenter normally only
// takes note.
class Campaigns : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        clearKeys();
        // The presenter and the opener below capture this fixture, so both must be taken back in
        // TearDown before the fixture is destroyed. The campaign is recorded first, because
        // presenting it moves the pointer away.
        QNAds::setPresenter([this](QNAds& ads, std::shared_ptr<QNAdsCampaign> campaign) {
            m_shown.push_back(campaign);
            if (m_showWindows)
                QNAdsMacViewer::present(ads, std::move(campaign));
        });
        QNAdsMacViewer::setURLOpenerForTesting([this](const std::string& url) { m_opened.push_back(url); });
    }
    void TearDown() override
    {
        // A window left open by a failed test is closed first. Closing stores the campaign's
        // discarded key, so clearKeys has to come later or the key would reach the next test.
        if (auto* viewer = QNAdsMacViewer::visibleViewer())
            viewer->close();
        QNAds::setPresenter(nullptr);
        QNAdsMacViewer::setURLOpenerForTesting(nullptr);
        clearKeys();
        AppShellTest::TearDown();
    }
    void clearKeys()
    {
        // A leftover discarded key or general refusal would silently keep the campaign away in a
        // later test, and a leftover address would let a controller send a query that the test did
        // not ask for.
        for (const char* key : {QNAds::kFirstLaunchKey, QNAds::kEndpointDefaultsKey, QNAdsCampaign::kGlobalNeverShowAgainKey,
                                "QNAdsCampaign_spring-2027_Discarded", "QNAdsCampaign_other_Discarded"})
            defaults().removeObjectForKey(key);
    }
    // A controller whose clock stands the given number of days after a first check at T0.
    std::unique_ptr<QNAds> adsOnDay(double days)
    {
        // The first launch is written anew on each call, so the days always count from kT0 and not
        // from an earlier controller. For 2.9 days the clock stands 250560 seconds after it. The
        // clock does not advance while the loop runs.
        defaults().setObjectForKey(platform::Value::date(kT0), QNAds::kFirstLaunchKey);
        return std::make_unique<QNAds>([days] { return platform::Date(kT0 + days * 86400.0); });
    }
    // Runs the loop until the controller's query has answered.
    static void waitForAnswer(const QNAds& ads)
    {
        // Returns almost at once when no query was started, so cases that must not ask can use it
        // too. The assertion leaves only this helper; the calling test goes on after a timeout.
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return ads.currentAdsQuery() == nullptr; }, 10.0));
        pump();
    }
    static constexpr double kT0 = 800000000.0;
    std::vector<std::shared_ptr<QNAdsCampaign>> m_shown;
    std::vector<std::string> m_opened;
    bool m_showWindows = false;
    FakeApplication m_application;
};

TEST_F(Campaigns, AsksOnceALaunchFromTheFourthDayAndNeverWithoutAnAddress)
{
    struct Case {
        const char* name;
        double days;
        std::string endpointPath; // empty: no address set
        bool asks;
    };
    // The waiting time has to be exceeded, not just reached: 259200 seconds after the first launch
    // nothing is asked, 259201 seconds after it the query goes out. The remaining cases keep the
    // day valid and spoil only the address, which must end in exactly the expected path with no
    // query of its own.
    const std::vector<Case> cases = {
        {"first day", 0.0, "/currentcampaign.php", false},
        {"third day", 2.9, "/currentcampaign.php", false},
        {"exactly three days", 3.0, "/currentcampaign.php", false},
        {"a second after three days", 3.0 + 1.0 / 86400.0, "/currentcampaign.php", true},
        {"fourth day", 3.5, "/currentcampaign.php", true},
        {"fourth day, no address", 3.5, "", false},
        {"fourth day, another path", 3.5, "/campaign.php", false},
        {"fourth day, a query in the address", 3.5, "/currentcampaign.php?x=1", false},
    };
    for (const auto& c : cases) {
        // A new server for each case lets its request count start at zero, so the check below can
        // expect exactly one request or none.
        LoopbackRouteServer server;
        server.route("/currentcampaign.php", {200, "", "text/plain"});
        if (!c.endpointPath.empty())
            defaults().setStringForKey(server.address(c.endpointPath), QNAds::kEndpointDefaultsKey);
        else
            defaults().removeObjectForKey(QNAds::kEndpointDefaultsKey);
        auto ads = adsOnDay(c.days);
        ads->checkAndShowAdsWithDelegate(&m_application);
        // This is read before the loop runs again, so a query that was started is still there.
        // Afterwards waitForAnswer relies on the same pointer becoming null.
        EXPECT_EQ(ads->currentAdsQuery() != nullptr, c.asks) << c.name;
        waitForAnswer(*ads);
        // A second check in the same launch while nothing runs asks again only if the first
        // was allowed; the application makes one per launch.
        EXPECT_EQ(server.requestLines().size(), c.asks ? 1u : 0u) << c.name;
        EXPECT_EQ(ads->delegate(), nullptr) << c.name << ": a query that found nothing forgets its delegate";
    }
    // An address of another machine that is not https is never asked either.
    defaults().setStringForKey("http://maker.example/currentcampaign.php", QNAds::kEndpointDefaultsKey);
    EXPECT_FALSE(QNAds::campaignEndpoint());
}

TEST_F(Campaigns, TheQueryEncodesEveryValueAndLeavesOutAMissingLanguage)
{
    LoopbackRouteServer server;
    server.route("/currentcampaign.php", {200, "", "text/plain"});
    defaults().setStringForKey(server.address("/currentcampaign.php"), QNAds::kEndpointDefaultsKey);
    // Each of these characters would change the meaning of the query if sent raw: "&" would start
    // another parameter, "=" would split a name from its value, and "+" may be read as a blank.
    // The expected line holds them as %26, %3D and %2B, and the blank as %20.
    m_application.version = "5.1 b&x=+";
    m_application.language.reset();
    auto ads = adsOnDay(4);
    ads->checkAndShowAdsWithDelegate(&m_application);
    waitForAnswer(*ads);
    ASSERT_EQ(server.requestLines().size(), 1u);
    EXPECT_EQ(server.requestLines()[0], "GET /currentcampaign.php?version=5.1%20b%26x%3D%2B&appIdentifier=Mondrel%205"
                                        "&systemVersion=" + QNAdsQuery::systemVersionString() + " HTTP/1.1");
    // The first present value always follows "?".
    EXPECT_EQ(QNAdsQuery::queryURL("https://m.example/currentcampaign.php", std::nullopt, std::nullopt, "de", "6.1.0"),
              "https://m.example/currentcampaign.php?language=de&systemVersion=6.1.0");
}

TEST_F(Campaigns, OnlyACompleteReplyWithSafeValuesMakesACampaign)
{
    const std::string page = "https://maker.example/page.html";
    // This helper and the next start from a complete reply and spoil a single key, so a refused
    // case can be put down to that key alone.
    auto without = [&](const char* key) {
        auto fields = completeCampaign(page);
        fields.strings.erase(key);
        return fields;
    };
    auto with = [&](const char* key, std::string value) {
        auto fields = completeCampaign(page);
        fields.strings[key] = std::move(value);
        return fields;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool campaign;
    };
    // overrideValue keeps its default of false on purpose, since the test below shows that the
    // mere presence of the key counts.
    auto overriding = completeCampaign(page);
    overriding.addOverride = true;
    // The identifier becomes part of a preference key, which is why its length and characters are
    // limited; 64 letters pass and 65 do not. In the last case the title's 70000 bytes alone are
    // more than 65536, so the whole reply is over the limit. XML and binary replies are mixed so
    // that both forms are read.
    std::vector<Case> cases = {
        {"complete, XML", propertyList(completeCampaign(page), false), true},
        {"complete, binary", propertyList(completeCampaign(page), true), true},
        {"override false, binary", propertyList(overriding, true), true},
        {"no title", propertyList(without("campaignTitle"), false), false},
        {"no promoted page", propertyList(without("promotedURL"), true), false},
        {"empty identifier", propertyList(with("campaignID", ""), false), false},
        {"identifier with a slash", propertyList(with("campaignID", "../GlobalNeverShowAgain"), false), false},
        {"identifier of 65 letters", propertyList(with("campaignID", std::string(65, 'a')), false), false},
        {"identifier of 64 letters", propertyList(with("campaignID", std::string(64, 'a')), false), true},
        {"page over plain http elsewhere", propertyList(with("displayURL", "http://maker.example/p"), false), false},
        {"promoted page over http", propertyList(with("promotedURL", "http://maker.example/p"), false), false},
        {"promoted page as a program", propertyList(with("promotedURL", "file:///usr/bin/xterm"), false), false},
        {"promoted page with a blank", propertyList(with("promotedURL", "https://maker.example/a b"), false), false},
        {"empty", "", false},
        {"not a property list", "<html>campaign</html>", false},
        {"an array at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>", false},
        {"above 64 KB", propertyList(with("campaignTitle", std::string(70000, 't')), false), false},
    };
    for (const auto& c : cases) {
        const auto campaign = QNAdsCampaign::adsCampaignFromPropertyListBytes(c.bytes);
        EXPECT_EQ(campaign != nullptr, c.campaign) << c.name;
    }
    // The fuzz target's seeds are these replies, written on request.
    if (const char* seeds = std::getenv("MONDREL_WRITE_FUZZ_SEEDS")) {
        for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>> {
                 {"complete.xml.plist", propertyList(completeCampaign(page), false)},
                 {"overriding.bin.plist", propertyList(overriding, true)}})
            writeBytes(std::string(seeds) + "/" + name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    const auto read = QNAdsCampaign::adsCampaignFromPropertyListBytes(propertyList(overriding, true));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->campaignID, "spring-2027");
    EXPECT_EQ(read->campaignTitle, "Spring Sale");
    EXPECT_EQ(read->promotedURL, "https://maker.example/spring");
    EXPECT_TRUE(read->neverShowOverridden) << "present means overridden, whatever its value";
    // The key is built from the identifier between a fixed start and end. Other tests and
    // clearKeys spell the result out as a literal, so a change of the format has to be made there
    // as well.
    EXPECT_EQ(read->campaignDiscaredKeyForPreferences(), "QNAdsCampaign_spring-2027_Discarded");
}

TEST_F(Campaigns, WhatTheServerSaysDecidesWhetherAWindowComesFiveSecondsLater)
{
    struct Case {
        const char* name;
        int status;
        std::string reply;
        bool discardedBefore;
        bool neverAgain;
        bool shown;
    };
    // One server serves all the cases, because the page's address is already written into the
    // replies; only the route of the reply is replaced for each case.
    LoopbackRouteServer server;
    const std::string page = server.address("/page.html");
    auto overriding = completeCampaign(page);
    overriding.addOverride = true;
    auto insecure = completeCampaign(page);
    insecure.strings["promotedURL"] = "http://maker.example/spring";
    // The last four cases set the two kinds of refusal against an override. A campaign already
    // discarded stays away even if it overrides, while the general refusal gives way to an
    // override.
    const std::vector<Case> cases = {
        {"complete", 200, propertyList(completeCampaign(page), true), false, false, true},
        {"complete but 404", 404, propertyList(completeCampaign(page), true), false, false, false},
        {"incomplete", 200, propertyList(CampaignFields {{{"campaignID", "spring-2027"}}}, false), false, false, false},
        {"promoted page over http", 200, propertyList(insecure, false), false, false, false},
        {"seen before", 200, propertyList(completeCampaign(page), false), true, false, false},
        {"seen before, overriding", 200, propertyList(overriding, false), true, false, false},
        {"no more campaigns", 200, propertyList(completeCampaign(page), false), false, true, false},
        {"no more campaigns, overriding", 200, propertyList(overriding, false), false, true, true},
    };
    defaults().setStringForKey(server.address("/currentcampaign.php"), QNAds::kEndpointDefaultsKey);
    for (const auto& c : cases) {
        m_shown.clear();
        // Both keys are removed before the case sets its own, so a refusal from the case before
        // cannot decide this one.
        defaults().removeObjectForKey("QNAdsCampaign_spring-2027_Discarded");
        defaults().removeObjectForKey(QNAdsCampaign::kGlobalNeverShowAgainKey);
        if (c.discardedBefore)
            defaults().setBoolForKey(true, "QNAdsCampaign_spring-2027_Discarded");
        if (c.neverAgain)
            QNAdsCampaign::setGlobalNeverShowAgainFlag();
        server.route("/currentcampaign.php", {c.status, c.reply, "application/x-plist"});
        auto ads = adsOnDay(5);
        ads->checkAndShowAdsWithDelegate(&m_application);
        waitForAnswer(*ads);
        // An accepted campaign shows as one delayed call waiting on the run loop with the
        // controller as its target. Counting it tells the outcome without waiting the five
        // seconds.
        EXPECT_EQ(platform::RunLoop::main().pendingPerformRequestCount(ads.get()), c.shown ? 1u : 0u) << c.name;
        EXPECT_TRUE(m_shown.empty()) << c.name << ": nothing before five seconds";
        if (c.shown) {
            // The delayed method is called directly with the same reply parsed again. The call
            // still waiting is then cancelled, so it cannot present the campaign a second time or
            // reach a controller that goes away at the end of the case.
            ads->delayedShowAdCampaign(m_shown.empty() ? QNAdsCampaign::adsCampaignFromPropertyListBytes(c.reply) : nullptr);
            platform::RunLoop::main().cancelPerformRequestsWithTarget(ads.get());
        }
        EXPECT_EQ(m_shown.size(), c.shown ? 1u : 0u) << c.name;
        if (!c.discardedBefore) {
            // Being presented is not enough to discard a campaign. The presenter only records
            // here, no window is closed, and so the key must still be unset.
            EXPECT_FALSE(defaults().boolForKey("QNAdsCampaign_spring-2027_Discarded")) << c.name << ": nothing stored";
        }
    }
}

// The window: frames, buttons, links and the page, with real clicks and keys.
class CampaignWindow : public Campaigns {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since it clears the defaults and installs the
        // presenter that m_showWindows switches to real windows.
        Campaigns::SetUp();
        m_showWindows = true;
        QImage logo(120, 60, QImage::Format_ARGB32);
        logo.fill(QColor(230, 90, 40));
        QPainter painter(&logo);
        painter.setBrush(QColor(255, 255, 255));
        painter.drawEllipse(QRect(40, 10, 40, 40));
        // The painter must be finished before the picture is written as PNG, so that all of its
        // drawing is in the image.
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        m_server.route("/logo.png", {200, png.toStdString(), "image/png"});
        // The logo's address is relative and leads back to this server, while the tracker names
        // the second one, whose request list reveals any attempt to fetch it. One link is https
        // and one plain http, for the test of what goes to the browser.
        m_server.route("/page.html",
                       {200,
                        "<html><body><h1>Spring Sale</h1><p>New layouts for your logos, all week long.</p>"
                        "<p><img src=\"logo.png\"> <img src=\"" + m_otherHost.address("/tracker.png") + "\"></p>"
                        "<p><a href=\"https://maker.example/layouts\">See the layouts</a> or "
                        "<a href=\"http://maker.example/plain\">the plain page</a>.</p></body></html>",
                        "text/html"});
    }
    // A viewer shown for a campaign whose page is on the loopback server.
    QNAdsMacViewer* show(CampaignFields fields)
    {
        // Goes past the controller, its days and its delay, straight from reply to window. The
        // checks here are EXPECT because a function that returns a value cannot use ASSERT;
        // callers therefore test the returned pointer themselves.
        auto campaign = QNAdsCampaign::adsCampaignFromPropertyListBytes(propertyList(fields, false));
        EXPECT_TRUE(campaign);
        QNAdsMacViewer::present(QNAds::sharedQNAds(), campaign);
        auto* viewer = QNAdsMacViewer::visibleViewer();
        EXPECT_TRUE(viewer);
        return viewer;
    }
    static void waitForPage(QNAdsMacViewer& viewer)
    {
        // Only for pages that do load. A page that fails keeps the viewer in its loading state,
        // and this would wait the full ten seconds and then fail.
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !viewer.isLoadingPage(); }, 10.0));
        pump(0.1);
    }
    // Clicks the middle of the link whose text is given, as a person would.
    static void clickLink(QTextBrowser& page, const QString& text)
    {
        for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                // A fragment is a run of text with one format, so a link forms a fragment of its
                // own beside plain text. The given text must be the link's whole text, not a part
                // of it.
                if (fragment.fragment().text() != text)
                    continue;
                QTextCursor cursor(page.document());
                // Positions count through the whole document. For "See the layouts", 15 characters
                // long, the cursor goes 7 characters into the link, well away from its edges.
                // cursorRect answers in viewport coordinates, so the click is sent to the viewport
                // and not to the browser widget.
                cursor.setPosition(fragment.fragment().position() + fragment.fragment().length() / 2);
                const QPoint point = page.cursorRect(cursor).center();
                QTest::mouseClick(page.viewport(), Qt::LeftButton, {}, point);
                pump();
                return;
            }
        }
        ADD_FAILURE() << "no link " << text.toStdString();
    }
    // Both servers are members, so they exist before SetUp runs and their addresses can be written
    // into the page.
    LoopbackRouteServer m_server;
    LoopbackRouteServer m_otherHost;
};

TEST_F(CampaignWindow, ItsPartsStandWhereTheWindowPutsThemAndFollowAResize)
{
    auto* viewer = show(completeCampaign(m_server.address("/page.html")));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->size(), QSize(1100, 600));
    EXPECT_EQ(viewer->minimumSize(), QSize(600, 300));
    EXPECT_EQ(viewer->windowTitle(), "Spring Sale");
    auto* open = viewer->findChild<QPushButton*>("showPromotedURLButton");
    auto* no = viewer->findChild<QPushButton*>("noThanksButton");
    auto* box = viewer->findChild<QCheckBox*>("neverShowAgainCheckBox");
    auto* page = viewer->findChild<QTextBrowser*>("webView");
    auto* spinner = viewer->findChild<QWidget*>("progressIndicator");
    ASSERT_TRUE(open && no && box && page && spinner);
    EXPECT_EQ(open->text(), "Learn More");
    EXPECT_EQ(no->text(), "No Thanks");
    EXPECT_EQ(box->text(), "Don't show me any more campaigns");
    // The page leaves a strip of 52 points at the bottom for the buttons: 600 - 52 = 548, and
    // after the resize 400 - 52 = 348.
    EXPECT_EQ(page->geometry(), QRect(0, 0, 1100, 548));
    const QSize openFit = open->sizeHint();
    EXPECT_EQ(open->geometry(), QRect(1100 - 10 - (openFit.width() + 12), 600 - 10 - openFit.height(), openFit.width() + 12,
                                      openFit.height()));
    const QSize noFit = no->sizeHint();
    EXPECT_EQ(no->geometry(), QRect(10, 600 - 10 - noFit.height(), noFit.width() + 12, noFit.height()));
    // QRect's right() and bottom() name the last pixel inside, one less than the edge, hence the +
    // 1 here and below. The box then starts 10 points after the button's edge.
    EXPECT_EQ(box->geometry().left(), no->geometry().right() + 1 + 10);
    EXPECT_EQ(box->geometry().bottom() + 1, 600 - 19);
    EXPECT_EQ(spinner->geometry(), QRect(538, 600 - 13 - 24, 24, 24));
    viewer->resize(800, 400);
    pump();
    EXPECT_EQ(page->geometry(), QRect(0, 0, 800, 348));
    EXPECT_EQ(open->geometry().right() + 1, 800 - 10) << "the open button keeps its distance to the right edge";
    EXPECT_EQ(no->geometry().bottom() + 1, 400 - 10);
    // The same frames as numbers, in the bottom-left coordinates they are written in.
    const auto frames = QNAdsViewerLayout::frames({1100, 600}, {80, 32}, {90, 32}, {200, 16});
    // The open button is its fitting width plus 12, so 80 becomes 92, and it starts at 1100 - 10 -
    // 92 = 998. The other button is 90 + 12 = 102 wide, which puts the box at 10 + 102 + 10 = 122.
    EXPECT_EQ(frames.openButton, platform::Rect(998, 10, 92, 32));
    EXPECT_EQ(frames.noThanksButton, platform::Rect(10, 10, 102, 32));
    EXPECT_EQ(frames.checkBox, platform::Rect(122, 19, 200, 16));
    EXPECT_EQ(frames.progressIndicator, platform::Rect(538, 13, 24, 24));
    // Flipping measures from the top instead: 600 - 19 - 16 = 565, with x and the size unchanged.
    EXPECT_EQ(QNAdsViewerLayout::flipped(frames.checkBox, 600), platform::Rect(122, 565, 200, 16));
}

TEST_F(CampaignWindow, ClosingDiscardsTheCampaignAndOnlyATickedNoThanksStopsAllCampaigns)
{
    struct Case {
        const char* name;
        bool tick;
        int action; // 0 close button, 1 No Thanks, 2 open button, 3 Return
        bool neverAgain;
        bool opened;
    };
    // Every way out discards this campaign, but the box counts only together with No Thanks.
    // Closing the window with the box ticked must leave the general refusal unset.
    const std::vector<Case> cases = {
        {"close button", false, 0, false, false},
        {"close button with the box ticked", true, 0, false, false},
        {"No Thanks", false, 1, false, false},
        {"No Thanks with the box ticked", true, 1, true, false},
        {"open button", false, 2, false, true},
        {"Return", false, 3, false, true},
    };
    for (const auto& c : cases) {
        defaults().removeObjectForKey("QNAdsCampaign_spring-2027_Discarded");
        defaults().removeObjectForKey(QNAdsCampaign::kGlobalNeverShowAgainKey);
        m_opened.clear();
        auto* viewer = show(completeCampaign(m_server.address("/page.html")));
        ASSERT_TRUE(viewer);
        // The pointer turns null by itself when the window is deleted, so the test can ask about
        // the window afterwards without touching freed memory.
        QPointer<QNAdsMacViewer> alive(viewer);
        if (c.tick)
            QTest::mouseClick(viewer->findChild<QCheckBox*>("neverShowAgainCheckBox"), Qt::LeftButton);
        if (c.action == 0)
            viewer->close(); // what the window's close button does
        else if (c.action == 1)
            QTest::mouseClick(viewer->findChild<QPushButton*>("noThanksButton"), Qt::LeftButton);
        else if (c.action == 2)
            QTest::mouseClick(viewer->findChild<QPushButton*>("showPromotedURLButton"), Qt::LeftButton);
        else
            QTest::keyClick(viewer->findChild<QPushButton*>("showPromotedURLButton"), Qt::Key_Return);
        pump();
        // Objects given to deleteLater wait for a deferred delete event, which an ordinary turn of
        // the loop need not deliver at this level. Sending it here makes the check below reliable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << c.name << ": the window is gone";
        EXPECT_EQ(QNAdsMacViewer::visibleViewer(), nullptr) << c.name;
        EXPECT_TRUE(defaults().boolForKey("QNAdsCampaign_spring-2027_Discarded")) << c.name;
        EXPECT_EQ(QNAdsCampaign::globalNeverShowAgainFlagIsSet(), c.neverAgain) << c.name;
        EXPECT_EQ(m_opened, c.opened ? std::vector<std::string> {"https://maker.example/spring"} : std::vector<std::string> {})
            << c.name;
    }
    // An overriding campaign hides the box, and No Thanks then stops nothing.
    auto overriding = completeCampaign(m_server.address("/page.html"), "other");
    overriding.addOverride = true;
    auto* viewer = show(overriding);
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->findChild<QCheckBox*>("neverShowAgainCheckBox")->isVisible());
    QTest::mouseClick(viewer->findChild<QPushButton*>("noThanksButton"), Qt::LeftButton);
    pump();
    // The last case of the loop removed this flag and did not set it again, so a set flag could
    // only come from the No Thanks just clicked.
    EXPECT_FALSE(QNAdsCampaign::globalNeverShowAgainFlagIsSet());
    EXPECT_TRUE(defaults().boolForKey("QNAdsCampaign_other_Discarded"));
}

TEST_F(CampaignWindow, ThePageShowsItsOwnHostsPicturesAndSendsOnlyHttpsLinksToTheBrowser)
{
    auto* viewer = show(completeCampaign(m_server.address("/page.html")));
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isLoadingPage()) << "the indicator turns while the page loads";
    waitForPage(*viewer);
    // The picture is asked for separately from the page, so the end of the page's loading does not
    // prove that its request has arrived. The server's own list is watched instead.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] {
            for (const auto& line : m_server.requestLines())
                if (line.find("/logo.png") != std::string::npos)
                    return true;
            return false;
        },
        10.0));
    // A request to the other host would need a moment to arrive too; without this wait an empty
    // list would say little.
    pump(0.2);
    EXPECT_TRUE(m_otherHost.requestLines().empty()) << "a picture of another host is never fetched";
    auto* page = viewer->findChild<QTextBrowser*>("webView");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->toPlainText().contains("New layouts for your logos"));
    // A text browser would by itself follow a clicked link and replace its document, so the
    // content is kept for comparison after the click.
    const QString before = page->toHtml();

    clickLink(*page, "See the layouts");
    EXPECT_EQ(m_opened, std::vector<std::string> {"https://maker.example/layouts"});
    EXPECT_EQ(page->toHtml(), before) << "the page stays as it was";
    EXPECT_EQ(QNAdsMacViewer::visibleViewer(), viewer);

    clickLink(*page, "the plain page");
    EXPECT_EQ(m_opened.size(), 1u) << "an http link is refused";
    EXPECT_EQ(viewer->refusedNavigationCount(), 1);

    // The picture a person looks at: the window at scale 2 with the page and its picture.
    QImage picture(viewer->size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::white);
    viewer->render(&picture);
    const char* pictures = std::getenv("MONDREL_TEST_PICTURES");
    const std::string path = (pictures && *pictures ? std::string(pictures) : folder()) + "/campaign-window@2x.png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
}

TEST_F(CampaignWindow, APageThatDoesNotLoadKeepsTheIndicatorTurningAndTheButtonsWorking)
{
    // One byte over the limit is enough to have the page refused. The second path has no route at
    // all, so the two cases cover a reply that is too large and a page that is not there.
    m_server.route("/huge.html", {200, std::string(QNAdsMacViewer::kMaximumPageBytes + 1, 'x'), "text/html"});
    for (const char* path : {"/huge.html", "/missing.html"}) {
        defaults().removeObjectForKey("QNAdsCampaign_spring-2027_Discarded");
        auto* viewer = show(completeCampaign(m_server.address(path)));
        ASSERT_TRUE(viewer);
        // waitForPage cannot serve here, because loading is not expected to end. The test waits
        // for the request to reach the server and then gives the answer time to be handled.
        ASSERT_TRUE(platform::RunLoop::main().runUntil(
            [&] {
                for (const auto& line : m_server.requestLines())
                    if (line.find(path) != std::string::npos)
                        return true;
                return false;
            },
            10.0));
        pump(0.3);
        EXPECT_TRUE(viewer->isLoadingPage()) << path;
        EXPECT_TRUE(viewer->findChild<QTextBrowser*>("webView")->toPlainText().isEmpty()) << path;
        QTest::mouseClick(viewer->findChild<QPushButton*>("noThanksButton"), Qt::LeftButton);
        pump();
        EXPECT_EQ(QNAdsMacViewer::visibleViewer(), nullptr) << path;
        EXPECT_TRUE(defaults().boolForKey("QNAdsCampaign_spring-2027_Discarded")) << path;
    }
}

// The main road: the address set in Preferences, the fourth day, the window five seconds after
// the answer; No Thanks with the box ticked, and the next launch shows nothing.
TEST_F(CampaignWindow, OnTheFourthDayTheCampaignOpensFiveSecondsAfterTheAnswerAndATickedNoThanksEndsThem)
{
    PreferencePaneGeneral pane;
    QWidget* view = pane.contentView();
    view->show();
    auto* field = view->findChild<QLineEdit*>("QNAdsCampaignEndpointURL");
    ASSERT_TRUE(field);
    // The address is typed and confirmed like a person's entry rather than stored directly, so the
    // test also covers the way from the field into the defaults that the controller reads.
    field->setFocus();
    QTest::keyClicks(field, QString::fromStdString(m_server.address("/currentcampaign.php")));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(QNAds::campaignEndpoint(), m_server.address("/currentcampaign.php"));
    view->hide();

    m_server.route("/currentcampaign.php", {200, propertyList(completeCampaign(m_server.address("/page.html")), true),
                                            "application/x-plist"});
    auto ads = adsOnDay(3.5);
    ads->checkAndShowAdsWithDelegate(&m_application);
    waitForAnswer(*ads);
    // The delay starts with the answer, which has arrived by now. At 4.5 seconds no window may be
    // there, and the next wait allows 2 more, so the window has to come before about 6.5 seconds.
    pump(4.5);
    EXPECT_EQ(QNAdsMacViewer::visibleViewer(), nullptr) << "not before five seconds";
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return QNAdsMacViewer::visibleViewer() != nullptr; }, 2.0));
    auto* viewer = QNAdsMacViewer::visibleViewer();
    QTest::mouseClick(viewer->findChild<QCheckBox*>("neverShowAgainCheckBox"), Qt::LeftButton);
    QTest::mouseClick(viewer->findChild<QPushButton*>("noThanksButton"), Qt::LeftButton);
    pump();
    EXPECT_TRUE(QNAdsCampaign::globalNeverShowAgainFlagIsSet());

    // The next launch: the server names another campaign, which the ticked box keeps away.
    m_server.route("/currentcampaign.php",
                   {200, propertyList(completeCampaign(m_server.address("/page.html"), "other"), true), "application/x-plist"});
    // The first campaign was recorded when its window opened, so the list is emptied to count only
    // this launch. The new identifier matters as well: "spring-2027" is discarded by now and would
    // stay away even without the ticked box.
    m_shown.clear();
    auto next = adsOnDay(4.5);
    next->checkAndShowAdsWithDelegate(&m_application);
    waitForAnswer(*next);
    // With no delayed call waiting, no window can follow later, so the test need not sit through
    // another five seconds.
    EXPECT_EQ(platform::RunLoop::main().pendingPerformRequestCount(next.get()), 0u);
    EXPECT_TRUE(m_shown.empty());
}

// The touch bar has no counterpart here; the document's changes still ask and are counted.
TEST_F(Campaigns, ADocumentsChangesStillAskTheWindowToUpdateItsTouchBarItems)
{
    writeDocument(pathInFolder("framed.mondrel"));
    std::shared_ptr<MyDocument> document;
    MyDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
        pathInFolder("framed.mondrel"), true,
        [&](std::shared_ptr<MyDocument> opened, bool, const std::optional<std::string>&) { document = opened; });
    ASSERT_TRUE(document);
    pump(0.2);
    ASSERT_TRUE(document->mainWindow());
    // The count is compared with its value just before the change, since opening the document may
    // already have raised it.
    const int before = document->mainWindow()->touchBarUpdateCount();
    document->addBackground();
    pump(0.1);
    EXPECT_GT(document->mainWindow()->touchBarUpdateCount(), before);
}

} // namespace
