/*
 * Runs the manual provider from request to opened folder against a loopback server, with archives
 * made on the spot and a cache below a temporary folder. A test fills the cache, sets the server's
 * routes, then calls prepareManual and compares the answer with the folders left in the cache and
 * the requests the server saw. An empty answer means the request was dropped; otherwise it holds
 * either the folder's path or an error, so ok() is checked before the value is read.
 */
#include "help/ManualProvider.h"
#include "platform/zip/ZipUnpacker.h"

#include "app/shell/LoopbackRouteServer.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using help::ManualProvider;
using help::ManualProviderSettings;

namespace {

// Builds the archive as a file in scratch, reads it back as bytes and deletes it, so the next call
// can use the same name. The scratch folder must exist.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files, const fs::path& scratch)
{
    const std::string path = (scratch / "archive.zip").string();
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& [name, content] : files) {
        zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
        zipWriteInFileInZip(zip, content.data(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's central directory, so reading the file any earlier would give
    // an incomplete archive.
    zipClose(zip, nullptr);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

class ManualProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "manual-provider-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        fs::create_directories(cacheRoot());
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // One level below m_folder, so that scratch archives and the shipped folder of a test don't
    // show up in cached().
    fs::path cacheRoot() const { return m_folder / "Help"; }
    void cache(const std::string& name)
    {
        fs::create_directories(cacheRoot() / name);
        // The file holds its folder's name, so a cached manual can be told from a downloaded one,
        // whose text starts with "%PDF".
        std::ofstream(cacheRoot() / name / "manual.pdf") << name;
    }
    std::vector<std::string> cached() const
    {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(cacheRoot()))
            names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void serve(const std::string& helpJSON, const std::vector<std::string>& languages)
    {
        // Version and languages are given separately: helpJSON says what is offered, while
        // languages decides which archives the server really has.
        m_server.route("/Manuals/Mondrel/help.json", {200, helpJSON, "application/json"});
        for (const std::string& language : languages)
            m_server.route("/Manuals/Mondrel/5.1/" + language + ".zip",
                           {200, zipOf({{"manual.pdf", "%PDF " + language}, {"info.json", "{}"}}, m_folder)});
    }
    ManualProviderSettings settings(const std::string& language, bool online = true)
    {
        ManualProviderSettings settings;
        settings.baseURL = m_server.address("/Manuals/Mondrel/");
        settings.cacheRoot = cacheRoot().string();
        settings.majorVersion = "5.1";
        settings.userLanguage = language;
        // Stands in for the network check, so a test can be offline while the loopback server
        // keeps running and would record any request made.
        settings.isNetworkReachable = [online] { return online; };
        return settings;
    }
    std::vector<std::string> archiveRequests()
    {
        std::vector<std::string> lines;
        // Requests for help.json are left out, so an empty result means no archive was fetched,
        // not that the server was left alone.
        for (const std::string& line : m_server.requestLines())
            if (line.find(".zip") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    fs::path m_folder;
    apptest::LoopbackRouteServer m_server;
};

constexpr const char* kVersion7GermanEnglish = R"({"versions": {"5.1": {"helpVersion": 7, "languages": ["de", "en"]}}})";

TEST_F(ManualProviderTest, OlderManualInTheUsersLanguageIsReplacedAndOutdatedFoldersGo)
{
    // Each folder has its own fate: "5.1_6_de" is outdated, "5.1_7_en" is current but in the other
    // language, "5.0_9_de" has a higher number but another major version, and "notes" is no
    // manual.
    cache("5.1_6_de");
    cache("5.1_7_en");
    cache("5.0_9_de");
    cache("notes");
    serve(kVersion7GermanEnglish, {"de", "en"});
    std::vector<double> progress;
    auto options = settings("de");
    // Captures the vector by reference; it is declared before the provider and so outlives it.
    options.progress = [&](double value) { progress.push_back(value); };
    ManualProvider provider(options);
    const auto answer = provider.prepareManual();
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->ok()) << answer->error().description();
    EXPECT_EQ(answer->value(), (cacheRoot() / "5.1_7_de").string());
    // Exactly one archive is fetched, the German one, although the server has both.
    EXPECT_EQ(archiveRequests(), std::vector<std::string> {"GET /Manuals/Mondrel/5.1/de.zip HTTP/1.1"});
    EXPECT_EQ(cached(), (std::vector<std::string> {"5.1_7_de", "5.1_7_en", "notes"}));
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.0);
    // The last report is negative, so a listener can't treat every value as a share done.
    EXPECT_EQ(progress.back(), -1.0);
    std::ifstream pdf(cacheRoot() / "5.1_7_de" / "manual.pdf");
    std::string text((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "%PDF de");
}

TEST_F(ManualProviderTest, EnglishManualIsCurrentWhenTheUsersLanguageIsNotOffered)
{
    cache("5.1_7_en");
    serve(R"({"versions": {"5.1": {"helpVersion": 7, "languages": ["en"]}}})", {"en"});
    ManualProvider provider(settings("de"));
    const auto answer = provider.prepareManual();
    ASSERT_TRUE(answer && answer->ok());
    EXPECT_EQ(answer->value(), (cacheRoot() / "5.1_7_en").string());
    // German isn't offered, so the cached English 7 already matches what a download would bring.
    EXPECT_TRUE(archiveRequests().empty());
    EXPECT_EQ(provider.downloadsStarted(), 0);
}

TEST_F(ManualProviderTest, OfflineOpensTheCachedManualOrExplainsThatThereIsNone)
{
    {
        // The cache is still empty here, so being offline leaves nothing to open and the error has
        // to tell the person why.
        ManualProvider provider(settings("de", false));
        const auto answer = provider.prepareManual();
        ASSERT_TRUE(answer && !answer->ok());
        EXPECT_EQ(answer->error().domain, "QuillonHelp");
        EXPECT_EQ(answer->error().code, 500);
        EXPECT_EQ(answer->error().localizedDescription, "The user guide cannot be opened.");
        EXPECT_NE(answer->error().recoverySuggestion.find("not connected to the internet"), std::string::npos);
    }
    // Neither the user's language nor English, and of unknown age, yet offline any cached manual
    // of the major version is better than none.
    cache("5.1_5_fr");
    ManualProvider provider(settings("de", false));
    const auto answer = provider.prepareManual();
    ASSERT_TRUE(answer && answer->ok());
    EXPECT_EQ(answer->value(), (cacheRoot() / "5.1_5_fr").string());
    // Covers both providers: offline, not even the description is asked for.
    EXPECT_TRUE(m_server.requestLines().empty());
}

TEST_F(ManualProviderTest, ServerFailuresAreExplainedAndLeaveNoFolder)
{
    struct Case {
        const char* what;
        std::string helpJSON;
        // Runs after the default routes of each row and may replace the archive's answer; an empty
        // function keeps the 404.
        std::function<void()> routes;
        std::string domain;
        std::int64_t code;
        // Empty where only domain and code are compared, as for the errors that come from
        // unpacking.
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no archive for the version", kVersion7GermanEnglish, [] {}, "QNHelp", 404,
         "Currently, there is no manual available for this version (5.1), but it will be offered soon. Please check back in a few days."},
        {"archive without the manual", kVersion7GermanEnglish,
         [&] { m_server.route("/Manuals/Mondrel/5.1/de.zip", {200, zipOf({{"other.pdf", "x"}}, m_folder)}); }, "MondrelZip",
         std::int64_t(platform::zip::ZipErrorCode::MissingRequiredEntry), ""},
        {"archive that is not one", kVersion7GermanEnglish,
         [&] { m_server.route("/Manuals/Mondrel/5.1/de.zip", {200, "not a zip"}); }, "MondrelZip",
         std::int64_t(platform::zip::ZipErrorCode::CannotOpen), ""},
        {"unreadable description", "{not json", [] {}, "QNHelp", 1, "The list of manuals could not be read from the server."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The server lives through all rows, so the archive route is set back to 404; otherwise
        // the archive of one row would still be served in the next.
        m_server.route("/Manuals/Mondrel/5.1/de.zip", {404, "missing"});
        m_server.route("/Manuals/Mondrel/help.json", {200, item.helpJSON});
        item.routes();
        ManualProvider provider(settings("de"));
        const auto answer = provider.prepareManual();
        ASSERT_TRUE(answer && !answer->ok());
        EXPECT_EQ(answer->error().domain, item.domain);
        EXPECT_EQ(answer->error().code, item.code);
        if (!item.text.empty()) {
            EXPECT_EQ(answer->error().localizedDescription, item.text);
        }
        // A failed download or unpacking must not leave a folder behind, because a later lookup
        // goes by folder names and would take it for a manual.
        EXPECT_TRUE(cached().empty());
    }
}

TEST_F(ManualProviderTest, SecondRequestWhileOneRunsIsDroppedAndTheNextIsHeard)
{
    serve(kVersion7GermanEnglish, {"de"});
    auto options = settings("de");
    // The callback needs the provider, which can only be built from the options holding the
    // callback. The pointer closes this circle and must be set before prepareManual, as the
    // callback follows it unchecked.
    ManualProvider* self = nullptr;
    int dropped = 0;
    options.progress = [&](double) {
        // Calls the provider again from inside its own running request; an empty answer is the
        // sign that it was dropped.
        if (!self->prepareManual().has_value())
            ++dropped;
    };
    ManualProvider provider(options);
    self = &provider;
    const auto answer = provider.prepareManual();
    ASSERT_TRUE(answer && answer->ok());
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(provider.downloadsStarted(), 1);
    EXPECT_EQ(archiveRequests().size(), 1u);
    // The busy state has to end with the request, or the next call would be dropped too.
    EXPECT_FALSE(provider.isBusy());
    EXPECT_TRUE(provider.prepareManual().has_value());
    EXPECT_EQ(provider.downloadsStarted(), 1);  // now current: no second download
}

TEST_F(ManualProviderTest, GuideCanOpenWithACachedManualOrAServerSet)
{
    // With no server address the answer rests on the cache alone: false while it is empty, true
    // once "5.1_3_en" is there, however old that manual may be.
    auto noServer = settings("de");
    noServer.baseURL.clear();
    EXPECT_FALSE(ManualProvider(noServer).canOpenManual());
    EXPECT_TRUE(ManualProvider(settings("de")).canOpenManual());
    cache("5.1_3_en");
    EXPECT_TRUE(ManualProvider(noServer).canOpenManual());
}

TEST_F(ManualProviderTest, ShippedManualOpensFromItsFileAddressWithoutNetwork)
{
    const fs::path shipped = m_folder / "shipped";
    fs::create_directories(shipped / "5.1");
    std::ofstream(shipped / "help.json") << kVersion7GermanEnglish;
    // The archive is written out when this temporary stream closes at the end of the statement,
    // before the provider reads it.
    std::ofstream(shipped / "5.1" / "en.zip", std::ios::binary) << zipOf({{"manual.pdf", "%PDF en"}}, m_folder);
    // French isn't among the offered languages, so English is taken, not German, which the
    // description lists first. The network is reported as unreachable to show that a file address
    // doesn't depend on it.
    auto options = settings("fr", false);
    // No slash at the end here, while settings() gives an address with one; the provider has to
    // accept both.
    options.baseURL = "file://" + shipped.string();
    ManualProvider provider(options);
    const auto answer = provider.prepareManual();
    ASSERT_TRUE(answer && answer->ok()) << answer->error().description();
    EXPECT_EQ(answer->value(), (cacheRoot() / "5.1_7_en").string());
}

} // namespace
