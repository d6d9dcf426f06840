// The newsletter's offer rule with a clock the test holds, the e-mail check, and the sign-up
// request read byte for byte by a server the test starts on 127.0.0.1.

#include "app/shell/LoopbackRouteServer.h"

#include "newsletter/QuillonNewsletter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <regex>

using apptest::LoopbackRouteServer;

namespace {

// The store is shared by the whole test process, so what one test writes is still there for the
// next. SetUp therefore clears the keys before it points the endpoint at the test's server.
platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

class NewsletterService : public ::testing::Test {
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplication();
        for (const char* key : {QuillonNewsletter::kFirstLaunchDateKey, QuillonNewsletter::kDidSubscribeKey,
                                QuillonNewsletter::kEndpointDefaultsKey})
            defaults().removeObjectForKey(key);
        defaults().setStringForKey(server.address(QuillonNewsletter::kEndpointPath), QuillonNewsletter::kEndpointDefaultsKey);
        server.route(QuillonNewsletter::kEndpointPath, {200, "thanks", "text/plain"});
        // Both values contain a space on purpose: the source field sent with a sign-up has to turn
        // them into underscores.
        newsletter.setApplicationInfo("My App", "5.1 beta");
    }
    void TearDown() override { defaults().removeObjectForKey(QuillonNewsletter::kEndpointDefaultsKey); }

    // Signs up and waits for the answer on the worker.
    std::optional<NetworkError> signUp(const std::string& email, std::optional<std::string> first = std::nullopt,
                                       std::optional<std::string> last = std::nullopt)
    {
        // The callback fulfils the promise from the worker while the test thread blocks on the
        // future. No run loop turns meanwhile, so this works only for a call that answers off the
        // main loop. An empty result means success.
        std::promise<std::optional<NetworkError>> answer;
        newsletter.subscribeWithEmail(email, first, last, [&](std::optional<NetworkError> error) { answer.set_value(error); });
        auto future = answer.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return future.get();
    }

    // The service reads this field through its clock function each time it asks for the time, so a
    // test moves the clock by assigning to it.
    platform::Date now = platform::Date::fromUnixTime(1.8e9);
    QuillonNewsletter newsletter {[this] { return now; }};
    LoopbackRouteServer server;
};

// The fields of a multipart body in the order sent, each checked against the exact layout.
std::map<std::string, std::string> parseBody(const std::string& body, const std::string& boundary, std::vector<std::string>* order)
{
    std::map<std::string, std::string> fields;
    // A part opens with two dashes, the boundary and a line break. The closing line has two more
    // dashes in place of the break, so it does not match and ends the loop.
    const std::string start = "--" + boundary + "\r\n";
    std::size_t at = 0;
    while (body.compare(at, start.size(), start) == 0) {
        at += start.size();
        const std::string lead = "Content-Disposition: form-data; name=\"";
        EXPECT_EQ(body.compare(at, lead.size(), lead), 0) << body;
        at += lead.size();
        // Searches for the closing quote together with the blank line after it, five characters in
        // all. Adding 5 therefore lands on the first byte of the value.
        const std::size_t quote = body.find("\"\r\n\r\n", at);
        const std::string name = body.substr(at, quote - at);
        at = quote + 5;
        const std::size_t end = body.find("\r\n--" + boundary, at);
        // A repeated name would overwrite the earlier value here but still be added to the order
        // list, so the caller has to check that list's size to notice a duplicate.
        fields[name] = body.substr(at, end - at);
        if (order)
            order->push_back(name);
        // Skips only the line break before the next boundary, so the position is on its dashes
        // when the loop compares again.
        at = end + 2;
    }
    // What remains must be exactly the closing line; anything after it, or a broken part before
    // it, fails here.
    EXPECT_EQ(body.substr(at), "--" + boundary + "--\r\n");
    return fields;
}

} // namespace

TEST_F(NewsletterService, OfferRuleStartsTheClockWaitsTwoDaysAndStopsAfterCancelOrSignUp)
{
    struct Step {
        const char* what;
        double hoursAfterFirst;
        bool expected;
    };
    EXPECT_FALSE(newsletter.shouldPresentNewsletterForm()) << "the first evaluation only starts the clock";
    const auto stored = defaults().dateForKey(QuillonNewsletter::kFirstLaunchDateKey);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->timeIntervalSinceReferenceDate(), now.timeIntervalSinceReferenceDate());
    const platform::Date first = now;
    // 47 and 49 hours lie on either side of the two-day limit of 48, and 8760 hours are 365 days.
    for (const Step& step : {Step {"47 h later", 47, false}, Step {"49 h later", 49, true}, Step {"a year later", 8760, true}}) {
        // Each step counts from the first evaluation and not from the step before, so the hours do
        // not add up.
        now = platform::Date(first.timeIntervalSinceReferenceDate() + step.hoursAfterFirst * 3600);
        EXPECT_EQ(newsletter.shouldPresentNewsletterForm(), step.expected) << step.what;
        EXPECT_DOUBLE_EQ(defaults().dateForKey(QuillonNewsletter::kFirstLaunchDateKey)->timeIntervalSinceReferenceDate(),
                         first.timeIntervalSinceReferenceDate())
            << "a later evaluation writes nothing";
    }

    // Subscribed: no, and the date stays as it was.
    defaults().setBoolForKey(true, QuillonNewsletter::kDidSubscribeKey);
    // The clock still stands a year on, where the answer was yes a moment ago, so the subscribed
    // flag alone causes the no.
    EXPECT_FALSE(newsletter.shouldPresentNewsletterForm());
    EXPECT_DOUBLE_EQ(defaults().dateForKey(QuillonNewsletter::kFirstLaunchDateKey)->timeIntervalSinceReferenceDate(),
                     first.timeIntervalSinceReferenceDate());
    // The flag has to go, or it would hide whether cancelling works by itself.
    defaults().removeObjectForKey(QuillonNewsletter::kDidSubscribeKey);

    // Cancelled: no, ever.
    newsletter.newsletterFormWasCanceled();
    // One year is far beyond the two-day wait, and forty rule out a cancel that merely puts the
    // offer off for some years.
    for (double years : {1.0, 40.0}) {
        now = platform::Date(first.timeIntervalSinceReferenceDate() + years * 365 * 86400);
        EXPECT_FALSE(newsletter.shouldPresentNewsletterForm()) << years << " years later";
    }

    // A value that is no date restarts the clock.
    defaults().setStringForKey("yesterday", QuillonNewsletter::kFirstLaunchDateKey);
    // Handled like a first evaluation: the answer is no and a proper date replaces the text, as
    // the next line checks.
    EXPECT_FALSE(newsletter.shouldPresentNewsletterForm());
    EXPECT_TRUE(defaults().dateForKey(QuillonNewsletter::kFirstLaunchDateKey));
}

TEST_F(NewsletterService, WithoutAServerTheFormIsNeverOfferedAndSubscribeReportsAnError)
{
    // Among these are a plain http address on an outside host, a wrong path and a right path with
    // a query added. An endpoint that is refused counts as none at all.
    for (const char* endpoint : {"", "http://mondrel.example/_newsletter/subscribe", "https://mondrel.example/other",
                                 "https://mondrel.example/_newsletter/subscribe?x=1"}) {
        defaults().setStringForKey(endpoint, QuillonNewsletter::kEndpointDefaultsKey);
        EXPECT_FALSE(QuillonNewsletter::subscribeEndpoint()) << endpoint;
        // The reference date is decades before the test's clock, so the two-day wait is long over
        // and only the refused endpoint can cause the no.
        defaults().setDateForKey(platform::Date(0), QuillonNewsletter::kFirstLaunchDateKey);
        EXPECT_FALSE(newsletter.shouldPresentNewsletterForm()) << endpoint;
        const auto error = signUp("ada@example.org");
        ASSERT_TRUE(error) << endpoint;
        // The sign-up still calls back, with an error of its own kind, so the caller is not left
        // waiting.
        EXPECT_EQ(error->kind, NetworkError::Kind::NotConfigured);
    }
    defaults().setStringForKey("https://mondrel.example/_newsletter/subscribe", QuillonNewsletter::kEndpointDefaultsKey);
    // Only the address is checked here. No sign-up follows, so nothing is sent to that host.
    EXPECT_TRUE(QuillonNewsletter::subscribeEndpoint());
    // None of the refused endpoints led to a request to the test's own server instead.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(NewsletterService, EmailCheckMatchesTheWholeAddress)
{
    struct Case {
        std::string address;
        bool valid;
    };
    // The part after the last dot takes 2 to 64 letters and no digit, so the cases sit on both
    // sides of each limit: 1 and 2, 64 and 65. Spaces at either end are not trimmed away but make
    // the address invalid.
    const std::vector<Case> cases {
        {"ada@example.org", true},
        {"a.b_c%d+e-f@mail-1.example.co", true},
        {"ada@example." + std::string(2, 'x'), true},
        {"ada@example." + std::string(64, 'x'), true},
        {"ada@example." + std::string(65, 'x'), false},
        {"ada@example.o", false},
        {"ada@example.or9", false},
        {"ada@example", false},
        {"ada@@example.org", false},
        {"ada@bob@example.org", false},
        {"ada lovelace@example.org", false},
        {" ada@example.org", false},
        {"ada@example.org ", false},
        {"", false},
        {"@example.org", false},
    };
    // The quotes in the message make a space at the start or end visible.
    for (const auto& c : cases)
        EXPECT_EQ(QuillonNewsletter::isValidEmailAddress(c.address), c.valid) << '"' << c.address << '"';
}

TEST_F(NewsletterService, BodyIsTheExactMultipartLayoutAndRefusesABoundaryInsideAValue)
{
    EXPECT_EQ(QuillonNewsletter::dataForPOSTWithDictionaryWithDictionary({{"email", "E"}}, "XYZ"),
              std::string("--XYZ\r\nContent-Disposition: form-data; name=\"email\"\r\n\r\nE\r\n--XYZ--\r\n"));
    // The value contains the boundary with its two dashes. A reader could take that for the end of
    // the part, so no body is built at all.
    EXPECT_FALSE(QuillonNewsletter::dataForPOSTWithDictionaryWithDictionary({{"email", "a--XYZb"}}, "XYZ"));
    // A quote inside the name would end it early in the header line.
    EXPECT_FALSE(QuillonNewsletter::dataForPOSTWithDictionaryWithDictionary({{"na\"me", "v"}}, "XYZ"));
    // These two bytes are not valid UTF-8. The next line shows that letters outside ASCII are
    // accepted when they are encoded properly.
    EXPECT_FALSE(QuillonNewsletter::dataForPOSTWithDictionaryWithDictionary({{"email", "\xff\xfe"}}, "XYZ"));
    EXPECT_TRUE(QuillonNewsletter::dataForPOSTWithDictionaryWithDictionary({{"email", "Zoë"}}, "XYZ"));
}

TEST_F(NewsletterService, SignUpPostsTheFiveFieldsWithItsBoundaryAndNoCookies)
{
    ::setenv("LANGUAGE", "de_DE.UTF-8", 1);
    // The language is taken from the environment, which is why it is set before each sign-up:
    // "de_DE.UTF-8" has to arrive as "de", and "C" as "en". False means that no error came back.
    EXPECT_FALSE(signUp("ada@example.org", std::string("Ada"), std::string("Lovelace")));
    ::setenv("LANGUAGE", "C", 1);
    EXPECT_FALSE(signUp("bob@example.org"));
    ::unsetenv("LANGUAGE");

    const auto requests = server.requests();
    // Has to stop the test when it fails, as the loop below indexes both requests.
    ASSERT_EQ(requests.size(), 2u);
    std::string boundaries[2];
    for (int i = 0; i < 2; ++i) {
        const auto& request = requests[std::size_t(i)];
        EXPECT_EQ(request.head.substr(0, request.head.find("\r\n")), "POST /_newsletter/subscribe HTTP/1.1");
        const std::string type = request.header("Content-Type");
        const std::string prefix = "multipart/form-data; boundary=";
        ASSERT_EQ(type.substr(0, prefix.size()), prefix);
        boundaries[i] = type.substr(prefix.size());
        EXPECT_FALSE(boundaries[i].empty());
        EXPECT_TRUE(request.header("Cookie").empty());
        // With an Expect header, the client could hold the body back until the server tells it to
        // go on.
        EXPECT_TRUE(request.header("Expect").empty());
    }
    EXPECT_NE(boundaries[0], boundaries[1]) << "a new boundary for every request";

    std::vector<std::string> order;
    const auto first = parseBody(requests[0].body, boundaries[0], &order);
    // The map alone would hide a field sent twice, so the number of parts is checked as well.
    EXPECT_EQ(order.size(), 5u);
    // Maps compare names and values but not the order of sending. In the source field, the spaces
    // in "My App" and "5.1 beta" have become underscores.
    EXPECT_EQ(first, (std::map<std::string, std::string> {{"firstname", "Ada"},
                                                          {"lastname", "Lovelace"},
                                                          {"email", "ada@example.org"},
                                                          {"source", "InAppNewsletter-My_App_5.1_beta"},
                                                          {"lng", "de"}}));
    const auto second = parseBody(requests[1].body, boundaries[1], nullptr);
    // Names that were not given are sent as empty fields and not left out, so the server receives
    // five fields either way.
    EXPECT_EQ(second, (std::map<std::string, std::string> {{"firstname", ""},
                                                           {"lastname", ""},
                                                           {"email", "bob@example.org"},
                                                           {"source", "InAppNewsletter-My_App_5.1_beta"},
                                                           {"lng", "en"}}));
}

TEST_F(NewsletterService, AnyTwoHundredIsSuccessAndOtherStatusesAreNetworkErrorsWithTheirCode)
{
    struct Case {
        int status;
        std::string body;
        std::optional<int> errorCode;
    };
    // The second case answers with 204800 bytes, so a long reply must not turn a success into an
    // error. The last two show that the status decides, whatever the body says.
    const std::vector<Case> cases {{200, "", std::nullopt},
                                   {200, std::string(200 * 1024, 'x'), std::nullopt},
                                   {404, "not here", 404},
                                   {500, "<html>oops</html>", 500}};
    for (const auto& c : cases) {
        // Replaces the route from the round before, so each sign-up gets this case's answer.
        server.route(QuillonNewsletter::kEndpointPath, {c.status, c.body, "text/html"});
        const auto error = signUp("ada@example.org");
        if (!c.errorCode) {
            // The message is only put together when the check fails, which is when there is an
            // error to describe.
            EXPECT_FALSE(error) << c.status << " with " << c.body.size() << " bytes: " << error->localizedDescription();
            continue;
        }
        ASSERT_TRUE(error) << c.status;
        EXPECT_EQ(error->kind, NetworkError::Kind::Refused);
        EXPECT_EQ(error->code, *c.errorCode);
    }
}

TEST_F(NewsletterService, NamesAreCutAtTwoHundredCharactersAndSuccessOnTheMainLoopRecordsTheSignUp)
{
    const std::string longName(150, 'a');
    const std::string umlauts = [] {
        std::string text;
        for (int i = 0; i < 250; ++i)
            text += "ü";
        return text;
    }();
    // The first name has 300 one-byte letters and the last name 250 letters of two bytes, or 500
    // bytes. Both are cut to 200 characters, so the last name keeps 400 bytes; cutting by bytes
    // would leave only 100 letters.
    const auto fields = newsletter.formFields("ada@example.org", longName + longName, umlauts);
    EXPECT_EQ(fields.at("firstname"), std::string(200, 'a'));
    EXPECT_EQ(fields.at("lastname").size(), 400u) << "200 two-byte characters";

    bool answered = false;
    // Starts out as an error, so that the empty result checked below can only come from the
    // callback.
    std::optional<NetworkError> result = NetworkError::refused(0);
    newsletter.subscribe("ada@example.org", std::nullopt, std::nullopt, [&](std::optional<NetworkError> error) {
        answered = true;
        result = error;
    });
    // Unlike the call in signUp, this one answers on the main loop. The loop has to run while the
    // test waits; blocking on a future here would keep the callback from arriving.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return answered; }, 10.0));
    EXPECT_FALSE(result);
    EXPECT_TRUE(defaults().boolForKey(QuillonNewsletter::kDidSubscribeKey));
    // With a date this old the wait is over, so only the recorded sign-up can keep the form from
    // being offered.
    defaults().setDateForKey(platform::Date(0), QuillonNewsletter::kFirstLaunchDateKey);
    EXPECT_FALSE(newsletter.shouldPresentNewsletterForm()) << "not offered again after a sign-up";
}
