// The first-launch notice against a loopback HTTP server started by the test.

#include "AppShellTestSupport.h"

#include "app/shell/preferences/QuillonFirstLaunchNotification.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace apptest;

namespace {

// Answers every request with one status and remembers each request line.
class LoopbackServer {
public:
    // The port is left at zero, so the system picks a free one, and getsockname reads it back for
    // endpoint(). Listening starts before the thread does, so a client may connect as soon as the
    // constructor returns. The thread is started in the body, not the initialiser list, because it
    // uses members declared after it, such as the mutex.
    explicit LoopbackServer(int status) : m_status(status)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 8);
        m_thread = std::thread([this] { serve(); });
    }
    // The thread is usually blocked in accept; shutting the socket down makes that call fail, and
    // serve() returns. The join must come before the members go away, as the thread uses them.
    // Afterwards nothing listens on the port.
    ~LoopbackServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    std::string endpoint() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/firstlaunch.php"; }
    // Returns a copy taken under the lock, because the server thread may append at the same time.
    std::vector<std::string> requestLines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            // A request may arrive in several pieces, so reading goes on until the blank line that
            // ends the headers. A body is not waited for. If the client hangs up early, whatever
            // has arrived is recorded.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, std::size_t(got));
            }
            {
                std::lock_guard lock(m_mutex);
                // Stored before the reply is sent, so a test that has seen its request complete
                // finds the line here without waiting.
                m_lines.push_back(request.substr(0, request.find("\r\n")));
            }
            // The length of 2 is that of the body "ok"; change both together.
            const std::string reply = "HTTP/1.1 " + std::to_string(m_status) + " Whatever\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    int m_status;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class FirstLaunchNotice : public AppShellTest {
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        // Each test gets a fresh key, since a launch recorded by an earlier one would keep the
        // next request from being sent.
        QuillonFirstLaunchNotification::setPreferenceKeyForFirstLaunchCheck("NoticeTest_" + std::to_string(++s_counter));
        QuillonFirstLaunchNotification::setIdentifierForFirstLaunchCheck("Mondrel 5");
        // The observer captures the fixture and takes the lock because it may run on another
        // thread. TearDown has to remove it before the fixture is destroyed.
        notice().setCompletionObserverForTesting([this](bool recorded) {
            std::lock_guard lock(m_mutex);
            m_completions.push_back(recorded);
            m_condition.notify_all();
        });
    }
    void TearDown() override
    {
        notice().setCompletionObserverForTesting(nullptr);
        defaults().removeObjectForKey(QuillonFirstLaunchNotification::kConsentDefaultsKey);
        defaults().removeObjectForKey(QuillonFirstLaunchNotification::kEndpointDefaultsKey);
        AppShellTest::TearDown();
    }
    static QuillonFirstLaunchNotification& notice() { return QuillonFirstLaunchNotification::shared(); }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }
    // Sets both things a request depends on, the consent and the address; either one missing means
    // nothing is sent.
    static void allow(const std::string& endpoint)
    {
        defaults().setBoolForKey(true, QuillonFirstLaunchNotification::kConsentDefaultsKey);
        defaults().setObjectForKey(platform::Value(endpoint), QuillonFirstLaunchNotification::kEndpointDefaultsKey);
    }
    // Takes the oldest completion off the list, so a second call waits for the next one. The
    // predicate also catches a completion that came before the wait began. An empty result means
    // that ten seconds passed, which is distinct from a completion reported as not recorded.
    std::optional<bool> waitForCompletion()
    {
        std::unique_lock lock(m_mutex);
        if (!m_condition.wait_for(lock, std::chrono::seconds(10), [this] { return !m_completions.empty(); }))
            return std::nullopt;
        const bool recorded = m_completions.front();
        m_completions.erase(m_completions.begin());
        return recorded;
    }
    // Asks for the key's current name each time, so it follows a test that switches keys halfway.
    bool isRecorded() const
    {
        return defaults().objectForKey(QuillonFirstLaunchNotification::completeKeyForFirstLaunch()).boolValue();
    }

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<bool> m_completions;
    // Static because the test framework builds a new fixture for each test; an ordinary member
    // would start again at 0 and repeat the keys.
    static inline int s_counter = 0;
};

} // namespace

TEST_F(FirstLaunchNotice, OneRequestWithItsParametersThenNoneAfterItCompleted)
{
    LoopbackServer server(200);
    allow(server.endpoint());
    ASSERT_TRUE(notice().checkFirstLaunch());
    ASSERT_EQ(waitForCompletion(), std::optional<bool>(true));
    ASSERT_EQ(server.requestLines().size(), 1u);
    const std::string line = server.requestLines().front();
    EXPECT_EQ(line.rfind("POST /firstlaunch.php?product=Mondrel%205&version=", 0), 0u) << line;
    const auto version = line.find("&version=");
    const auto system = line.find("&system=");
    const auto locale = line.find("&locale=");
    // A failed search gives the largest possible value. The rising order together with a found
    // locale therefore proves that all three parameters are present.
    EXPECT_TRUE(version < system && system < locale && locale != std::string::npos) << line;
    EXPECT_TRUE(isRecorded());

    EXPECT_FALSE(notice().checkFirstLaunch()); // the next launch
    // The count stays at 1: the second check neither started nor sent anything.
    EXPECT_EQ(server.requestLines().size(), 1u);
}

TEST_F(FirstLaunchNotice, AnErrorStatusCountsAsCompletedAndANoReplyDoesNot)
{
    {
        LoopbackServer server(404);
        allow(server.endpoint());
        ASSERT_TRUE(notice().checkFirstLaunch());
        EXPECT_EQ(waitForCompletion(), std::optional<bool>(true));
        EXPECT_TRUE(isRecorded());
    }
    // The 404 above has just been recorded as complete, so without a new key the next check would
    // not send at all.
    QuillonFirstLaunchNotification::setPreferenceKeyForFirstLaunchCheck("NoticeTest_NoServer_" + std::to_string(++s_counter));
    std::string closedEndpoint;
    {
        // This server lives only long enough to be given a port. Once the block ends, the address
        // is well formed but nobody answers there.
        LoopbackServer gone(200);
        closedEndpoint = gone.endpoint();
    }
    allow(closedEndpoint);
    ASSERT_TRUE(notice().checkFirstLaunch());
    EXPECT_EQ(waitForCompletion(), std::optional<bool>(false));
    EXPECT_FALSE(isRecorded()); // tried again at the next launch
}

TEST_F(FirstLaunchNotice, NothingIsSentWithoutConsentOrASafeAddress)
{
    LoopbackServer server(200);
    struct Case {
        const char* name;
        std::optional<platform::Value> consent;
        std::string endpoint;
    };
    // The first three cases vary the consent and point at the running server, where a stray
    // request would be seen. The other four have consent and fail on the address alone. Consent
    // must be a real boolean: the text "YES" is not enough.
    const Case cases[] = {
        {"no consent", std::nullopt, server.endpoint()},
        {"consent refused", platform::Value(false), server.endpoint()},
        {"consent of the wrong kind", platform::Value(std::string("YES")), server.endpoint()},
        {"no address", platform::Value(true), ""},
        {"another path", platform::Value(true), "http://127.0.0.1:1/other.php"},
        {"plain http elsewhere", platform::Value(true), "http://example.invalid/firstlaunch.php"},
        {"another scheme", platform::Value(true), "file:///tmp/firstlaunch.php"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.consent)
            defaults().setObjectForKey(*c.consent, QuillonFirstLaunchNotification::kConsentDefaultsKey);
        else
            defaults().removeObjectForKey(QuillonFirstLaunchNotification::kConsentDefaultsKey);
        defaults().setObjectForKey(platform::Value(c.endpoint), QuillonFirstLaunchNotification::kEndpointDefaultsKey);
        EXPECT_FALSE(notice().checkFirstLaunch());
    }
    // A request sent by mistake would travel in the background, so it gets a moment to arrive
    // before the list is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.requestLines().empty());
}

TEST(HTTPClientEncoding, EveryReservedCharacterIsEncoded)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A space becomes %20 and not a plus, while a real plus becomes %2B, so the two cannot be
    // confused. Text outside ASCII is encoded byte by byte: the two UTF-8 bytes C3 A9 give %C3%A9.
    // Hyphen, dot, underscore and tilde pass unchanged.
    for (const Case c : {Case{"Mondrel 5", "Mondrel%205"}, Case{"a&b=c+d", "a%26b%3Dc%2Bd"}, Case{"en-GB", "en-GB"},
                         Case{"x/y?z#", "x%2Fy%3Fz%23"}, Case{"\xC3\xA9", "%C3%A9"}, Case{"~._", "~._"}})
        EXPECT_EQ(platform::net::HTTPClient::percentEncode(c.in), c.out);
}
