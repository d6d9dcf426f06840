/*
 * Runs downloads from a loopback server held by the fixture into a new temporary folder, then
 * judges the result, the progress steps and the files left on disk. A test sets up its routes
 * first, builds a request for them, adjusts its limits and gives it to a task. run() returns the
 * outcome to the caller, while start() delivers it to a callback, so that test waits on a
 * condition variable. A failed download must leave nothing in the folder.
 */
#include "platform/net/DownloadTask.h"

#include "app/shell/LoopbackRouteServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::net::DownloadProgress;
using platform::net::DownloadRequest;
using platform::net::DownloadResult;
using platform::net::DownloadTask;
using platform::net::URLErrorCode;

namespace {

// GoogleTest builds a new fixture for each test, so neither the folder nor the server's routes
// carry over from one test to the next.
class DownloadTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "download-tests-XXXXXX").string();
        // mkdtemp writes the real name over the trailing XXXXXX, so it needs the string's own
        // writable buffer, and pattern holds the folder's path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The destination is the same file.bin for each request, which lets the tests look for it, or
    // for its absence, by name.
    DownloadRequest requestFor(const std::string& url) const
    {
        DownloadRequest request;
        request.url = url;
        request.destinationPath = (m_folder / "file.bin").string();
        return request;
    }
    // Lists whatever lies directly in the folder, so a partial file under another name would show
    // up too. Directory order is unspecified, hence the sort before comparing.
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(m_folder))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_folder;
    apptest::LoopbackRouteServer m_server;
};

// "abc", the standard test vector.
constexpr const char* kSHA256OfABC = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST_F(DownloadTaskTest, WritesTheWholeReplyToTheFileWithProgress)
{
    const std::string body(300000, 'm');
    m_server.route("/Manuals/Mondrel/en.zip", {200, body});
    std::vector<DownloadProgress> progress;
    DownloadTask task(requestFor(m_server.address("/Manuals/Mondrel/en.zip")),
                      [&](const DownloadProgress& step) { progress.push_back(step); });
    const DownloadResult result = task.run();
    // The streamed message is evaluated only when the assertion fails, so error is not
    // dereferenced after a success.
    ASSERT_TRUE(result.ok()) << result.error->description();
    EXPECT_EQ(result.statusCode, 200);
    EXPECT_EQ(result.bytes, body.size());
    EXPECT_EQ(contents(m_folder / "file.bin"), body);
    // Nothing but the finished file may remain, so no temporary file either.
    EXPECT_EQ(filesInFolder(), std::vector<std::string> {"file.bin"});
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back().fraction(), 1.0);
    // Starts at 1 to compare each step with the one before; a single step passes. The number of
    // steps is left open.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].bytesReceived, progress[i - 1].bytesReceived);
}

// Each failure names its cause and leaves no file, whole or partial.
TEST_F(DownloadTaskTest, FailuresAreReportedAndLeaveNoFile)
{
    m_server.route("/big", {200, std::string(5000, 'b')});
    m_server.route("/abc", {200, "abc"});
    m_server.route("/broken", {500, "oops"});
    struct Case {
        const char* what;
        // A function, so that each request is built when its case has its turn.
        std::function<DownloadRequest()> request;
        URLErrorCode expected;
        // The HTTP status is kept even when the download fails later: the size and checksum cases
        // end with 200, and cases that get no reply have 0.
        long status;
    };
    const std::vector<Case> cases = {
        {"missing on the server", [&] { return requestFor(m_server.address("/none")); }, URLErrorCode::BadServerResponse, 404},
        {"server error", [&] { return requestFor(m_server.address("/broken")); }, URLErrorCode::BadServerResponse, 500},
        {"larger than allowed",
         [&] {
             auto request = requestFor(m_server.address("/big"));
             // The body has 5000 bytes, five times what is allowed here.
             request.maximumBytes = 1000;
             return request;
         },
         URLErrorCode::DataLengthExceedsMaximum, 200},
        {"checksum differs",
         [&] {
             auto request = requestFor(m_server.address("/abc"));
             request.expectedSHA256 = std::string(64, '0');
             return request;
         },
         URLErrorCode::ChecksumMismatch, 200},
        {"plain http to another host", [&] { return requestFor("http://example.com/en.zip"); }, URLErrorCode::UnsupportedURL, 0},
        {"file address not allowed", [&] { return requestFor("file:///etc/hostname"); }, URLErrorCode::UnsupportedURL, 0},
        {"no network",
         [&] {
             auto request = requestFor(m_server.address("/abc"));
             // The route exists and the server is running, so the failure can come only from this
             // hook's answer.
             request.isNetworkReachable = [] { return false; };
             return request;
         },
         URLErrorCode::NotConnectedToInternet, 0},
        {"nothing listening", [&] { return requestFor("http://127.0.0.1:1/en.zip"); }, URLErrorCode::CannotConnectToHost, 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        DownloadTask task(item.request());
        const DownloadResult result = task.run();
        // Must be an ASSERT, because the next lines dereference the error.
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error->domain, platform::net::kURLErrorDomain);
        EXPECT_EQ(result.error->code, std::int64_t(item.expected));
        EXPECT_EQ(result.statusCode, item.status);
        // The cases share one folder, so a file left by an earlier case would also fail here.
        EXPECT_TRUE(filesInFolder().empty());
    }
}

TEST_F(DownloadTaskTest, ChecksumThatMatchesKeepsTheFile)
{
    m_server.route("/abc", {200, "abc"});
    auto request = requestFor(m_server.address("/abc"));
    request.expectedSHA256 = kSHA256OfABC;
    DownloadTask task(request);
    ASSERT_TRUE(task.run().ok());
    EXPECT_EQ(contents(m_folder / "file.bin"), "abc");
    // The hash of the written file must have the same lower-case hex form as the expected value.
    EXPECT_EQ(DownloadTask::sha256OfFile((m_folder / "file.bin").string()), kSHA256OfABC);
}

TEST_F(DownloadTaskTest, CancellingMidwayStopsWithCancelledAndNoFile)
{
    // 8 << 20 is 8388608 bytes, large enough for the cancel to come while data is still on its
    // way.
    m_server.route("/large", {200, std::string(8 << 20, 'l')});
    // Declared before the task is made because the callback captures this variable by reference.
    // The pointer is set by the time run() reports any progress.
    std::shared_ptr<DownloadTask> task;
    task = std::make_shared<DownloadTask>(requestFor(m_server.address("/large")), [&](const DownloadProgress& step) {
        if (step.bytesReceived > 0)
            task->cancel();
    });
    const DownloadResult result = task->run();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->code, std::int64_t(URLErrorCode::Cancelled));
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(DownloadTaskTest, FileAddressesCopyTheShippedFileWhenAllowed)
{
    // The source sits in its own subfolder, apart from the destination file.bin.
    const fs::path shipped = m_folder / "shipped" / "en.zip";
    fs::create_directories(shipped.parent_path());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the task reads it.
    std::ofstream(shipped, std::ios::binary) << "abc";
    auto request = requestFor("file://" + shipped.string());
    // File addresses need this flag; the failure test shows one refused as UnsupportedURL without
    // it.
    request.allowFileURL = true;
    request.expectedSHA256 = kSHA256OfABC;
    std::vector<double> fractions;
    DownloadTask task(request, [&](const DownloadProgress& step) { fractions.push_back(step.fraction()); });
    const DownloadResult result = task.run();
    ASSERT_TRUE(result.ok()) << result.error->description();
    EXPECT_EQ(contents(m_folder / "file.bin"), "abc");
    // A copied file reports one step, already complete.
    EXPECT_EQ(fractions, std::vector<double> {1.0});

    auto missing = requestFor("file://" + (m_folder / "none.zip").string());
    // Allowed here as well, so that the error is about the missing file and not about the kind of
    // address.
    missing.allowFileURL = true;
    DownloadTask missingTask(missing);
    const DownloadResult refused = missingTask.run();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->code, std::int64_t(URLErrorCode::FileDoesNotExist));
}

TEST_F(DownloadTaskTest, StartedTaskCompletesOnTheWorkerPool)
{
    m_server.route("/abc", {200, "abc"});
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<DownloadResult> outcome;
    auto task = DownloadTask::start(requestFor(m_server.address("/abc")), {}, [&](const DownloadResult& result) {
        // The mutex guards outcome, which the callback writes and the waiting test reads.
        std::lock_guard lock(mutex);
        outcome = result;
        finished.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate covers a download that finishes before the wait begins: outcome is then set
    // and the wait returns at once, with no notification missed. The ten seconds keep a stuck task
    // from hanging the suite.
    ASSERT_TRUE(finished.wait_for(lock, std::chrono::seconds(10), [&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->ok());
    // One download makes exactly one request, with no probe or retry.
    EXPECT_EQ(m_server.requestLines(), std::vector<std::string> {"GET /abc HTTP/1.1"});
}

} // namespace
