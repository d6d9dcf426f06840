// The files that tell the desktop about Mondrel, and the hand-over of files from a second
// launch to the running one.

#include "AppShellTestSupport.h"

#include "app/shell/SingleInstanceChannel.h"
#include "app/shell/SingleInstanceMessage.h"
#include "platform/foundation/RunLoop.h"

#include <QMimeDatabase>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include "support/SourceTree.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest-spi.h>

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// The folder comes from a macro set by the build, so the tests read the resources of the source
// they were built from and not an installed copy.
const std::string kLinuxResources = std::string(MONDREL_RESOURCES_DIR) + "/app/linux";

class DesktopIntegration : public AppShellTest {};

} // namespace

TEST_F(DesktopIntegration, DesktopFileValidates)
{
    // The check stands before the command, so a missing tool is reported as such and not as an
    // invalid desktop file.
    MONDREL_REQUIRE_TOOL(mondrel::test::toolIsInstalled(mondrel::test::kDesktopFileValidate),
                         "desktop-file-validate (desktop-file-utils)");
    // The order of the redirections matters: standard output goes to the file first, then 2>&1
    // sends the errors to the same place. The quotes keep a path with spaces in one argument.
    const std::string command = std::string(mondrel::test::kDesktopFileValidate) + " '" + kLinuxResources + "/mondrel.desktop' > '" + pathInFolder("out") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << std::string(readBytes(pathInFolder("out")).begin(), readBytes(pathInFolder("out")).end());
}

// A test that needs a tool skips without it on a developer's machine, and fails in CI.
void requireAMissingTool()
{
    MONDREL_REQUIRE_TOOL(mondrel::test::toolIsInstalled("/nonexistent/mondrel-tool"), "a tool that is not there");
}

// What requireAMissingTool reports with CI set to `ci` (null: unset), caught before it reaches
// this test's own result.
void resultsOfAMissingToolWithCI(const char* ci, ::testing::TestPartResultArray& results)
{
    // The value is copied at once because setenv and unsetenv may invalidate the pointer getenv
    // gave. After that the pointer is only compared with null.
    const char* previous = std::getenv("CI");
    const std::string saved = previous ? previous : "";
    if (ci)
        ::setenv("CI", ci, 1);
    else
        ::unsetenv("CI");
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // A skip or a fatal failure returns from the function that raises it. Raised directly
        // here, it would leave before CI is put back, so it is raised one call deeper. The
        // surrounding block ends the interception before the environment is restored.
        requireAMissingTool();
    }
    // An empty saved string could mean either an unset or an empty variable. The pointer tells the
    // two apart, so an unset CI ends up unset again.
    if (previous)
        ::setenv("CI", saved.c_str(), 1);
    else
        ::unsetenv("CI");
}

TEST(ExternalTools, AMissingToolFailsUnderCIAndOnlySkipsElsewhere)
{
    ::testing::TestPartResultArray inCI;
    resultsOfAMissingToolWithCI("true", inCI);
    // Asking for a result at an index that does not exist aborts the program, so the size is
    // asserted before the first result is read.
    ASSERT_EQ(inCI.size(), 1);
    EXPECT_TRUE(inCI.GetTestPartResult(0).fatally_failed());
    EXPECT_NE(std::string(inCI.GetTestPartResult(0).message()).find("a tool that is not there is missing"), std::string::npos);
    // The cast gives the list one element type, since a bare nullptr beside string literals would
    // not deduce. The value "1" belongs here: it leads to a skip just like "false", unlike "true"
    // above.
    for (const char* elsewhere : {static_cast<const char*>(nullptr), "false", "1"}) {
        ::testing::TestPartResultArray results;
        // The array is new in each pass because results are appended to it, and the size check
        // expects exactly one.
        resultsOfAMissingToolWithCI(elsewhere, results);
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results.GetTestPartResult(0).skipped()) << (elsewhere ? elsewhere : "unset");
    }
    EXPECT_TRUE(mondrel::test::toolIsInstalled(mondrel::test::kPython3)) << "Debian's python3, which scripts/setup installs";
}

TEST_F(DesktopIntegration, MimeDatabaseNamesADocumentByItsExtensionInAnyCase)
{
    // The type database reads the folders in XDG_DATA_DIRS the first time it is asked.
    const fs::path data = fs::path(folder()) / "share";
    // update-mime-database reads its sources from the packages folder inside the mime folder it is
    // given, and writes the compiled database beside them, so this layout is required.
    fs::create_directories(data / "mime/packages");
    fs::copy_file(kLinuxResources + "/mondrel-document.xml", data / "mime/packages/mondrel-document.xml");
    MONDREL_REQUIRE_TOOL(mondrel::test::toolIsInstalled(mondrel::test::kUpdateMimeDatabase),
                         "update-mime-database (shared-mime-info)");
    ASSERT_EQ(std::system((std::string(mondrel::test::kUpdateMimeDatabase) + " '" + (data / "mime").string() + "'").c_str()), 0);
    // The test's folder is put in front of the existing list, so its definitions are searched
    // first and the system's types remain available. When the variable is unset, /usr/share takes
    // the place of the old list.
    const char* previous = std::getenv("XDG_DATA_DIRS");
    ::setenv("XDG_DATA_DIRS", (data.string() + ":" + (previous ? previous : "/usr/share")).c_str(), 1);

    QMimeDatabase database;
    for (const char* name : {"Logo.mondrel", "X.MONDREL", "a.b.Mondrel"}) {
        // MatchExtension goes by the name alone, so none of these files has to exist. The name
        // "a.b.Mondrel" checks that an earlier dot does not hide the extension.
        const QMimeType type = database.mimeTypeForFile(QString::fromStdString(pathInFolder(name)), QMimeDatabase::MatchExtension);
        EXPECT_EQ(type.name().toStdString(), "application/x-mondrel-document") << name;
    }
    EXPECT_EQ(database.mimeTypeForName("application/x-mondrel-document").comment().toStdString(), "Mondrel Document");
}

TEST_F(DesktopIntegration, SecondLaunchHandsItsFilesToTheRunningOne)
{
    // Each call of the handler adds one entry, so the size tells how many hand-overs came in. The
    // list is declared before the channel whose handler refers to it, and therefore outlives it.
    std::vector<std::vector<std::string>> received;
    SingleInstanceChannel running([&](const std::vector<std::string>& paths) { received.push_back(paths); });
    ASSERT_TRUE(running.listen());
    SingleInstanceChannel another([](const std::vector<std::string>&) {});
    EXPECT_FALSE(another.listen()); // one listener per user and home

    // Names with spaces, line breaks and backslashes arrive as they were.
    const std::vector<std::string> paths{"/home/a/Logo.mondrel", "/tmp/b c.mondrel", "/tmp/two\nlines.mondrel",
                                         "/tmp/back\\slash\\n.mondrel"};
    // The value -1 means that no answer has come yet. The wait below ends at zero or more, so it
    // relies on the HandOff values not being negative.
    std::atomic<int> handed{-1};
    // A loaded machine can take seconds to answer: wait longer than the application would.
    std::thread secondLaunch([&] { handed = int(SingleInstanceChannel::sendToRunningInstance(paths, 30000)); });
    // The sender blocks in its own thread while this one runs the main loop that serves the
    // listener; sending from here would leave nobody to answer. The limit of 60 seconds is longer
    // than the sender's 30000 ms, so the sender gives up first and join does not hang.
    platform::RunLoop::main().runUntil([&] { return handed.load() >= 0; }, 60.0);
    secondLaunch.join();
    // One more pass lets a handler call that is still queued run before the list is checked.
    pump();
    EXPECT_EQ(handed.load(), int(SingleInstanceChannel::HandOff::Delivered));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], paths);
}

TEST_F(DesktopIntegration, HandOffMessagesOutsideTheFormatAreRefused)
{
    const std::string header = "MONDREL-OPEN 2\n";
    struct Case {
        const char* name;
        std::string message;
        bool accepted;
    };
    // An empty line ends the list, so a message with no files is the header and one more line
    // break. In these literals "\\n" is a backslash and the letter n, the escaped form, while "\n"
    // is a real line break. The NUL case gives its length of 6 because a plain literal would end
    // at the NUL. The long case exceeds the limit with its path alone, whatever the header's
    // length.
    const Case cases[] = {
        {"no files", header + "\n", true},
        {"two files", header + "/a\n/b\n\n", true},
        {"other header", "HELLO\n/a\n\n", false},
        {"relative path", header + "a.mondrel\n\n", false},
        {"option smuggled as a path", header + "--screenshot\n\n", false},
        {"unterminated", header + "/a\n", false},
        {"data after the end", header + "/a\n\n/b\n", false},
        {"NUL inside", header + std::string("/a\0b\n\n", 6), false},
        {"escaped line break and backslash", header + "/a\\nb\\\\c\n\n", true},
        {"unknown escape", header + "/a\\tb\n\n", false},
        {"escape cut off at the end", header + "/a\\\n\n", false},
        {"the unescaped version", "MONDREL-OPEN 1\n/a\n\n", false},
        {"too long", header + "/" + std::string(SingleInstanceMessage::kMaximumBytes, 'x') + "\n\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleInstanceMessage::parse(c.message).has_value(), c.accepted) << c.name;
    std::string many = header;
    // The <= is meant: the loop adds kMaximumPaths + 1 entries, one more than allowed. The empty
    // line that ends the message is added in the check below.
    for (std::size_t i = 0; i <= SingleInstanceMessage::kMaximumPaths; ++i)
        many += "/f\n";
    EXPECT_FALSE(SingleInstanceMessage::parse(many + "\n"));
}

TEST_F(DesktopIntegration, NothingRunningMeansNoHandOff)
{
    // No channel listens in this test, so the call has to report that nothing is running, which
    // the caller can tell apart from Delivered. The 200 ms keep a wrong wait short.
    EXPECT_EQ(SingleInstanceChannel::sendToRunningInstance({"/a.mondrel"}, 200), SingleInstanceChannel::HandOff::NoRunningInstance);
}
