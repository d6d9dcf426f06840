/*
 * Builds small archives with minizip in a temporary folder, unpacks them, and checks both the
 * result and what is left on disk. Each fixture test follows the same path: writeArchive puts a
 * .zip into the test's own folder, unpack works towards a destination beside it, and leftovers
 * lists whatever else the folder then holds. Archives are told from results by their .zip
 * extension alone, so names in these tests matter. The last test needs no archive, as it asks the
 * name check directly.
 */
#include "platform/zip/ZipUnpacker.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::zip::UnpackedArchive;
using platform::zip::ZipErrorCode;
using platform::zip::ZipLimits;
using platform::zip::ZipUnpacker;

namespace {

// One entry to write. A name ending in a slash stands for a folder and has no content; for a
// symbolic link the content is the path it points to.
struct Entry {
    std::string name;
    std::string content;
    bool symbolicLink = false;
};

// This helper and the two after it change a single limit and leave the others at their defaults,
// so a refusal can be put down to that limit.
ZipLimits entriesAtMost(std::size_t count)
{
    ZipLimits limits;
    limits.maximumEntries = count;
    return limits;
}
// The bytes counted are the unpacked ones. Two entries of 600 repeated letters compress to far
// less than 1000 bytes, and each alone would fit, but together they make 1200 and are refused.
ZipLimits bytesAtMost(std::uint64_t bytes)
{
    ZipLimits limits;
    limits.maximumTotalBytes = bytes;
    return limits;
}
ZipLimits requiring(const std::string& name)
{
    ZipLimits limits;
    limits.requiredEntries = {name};
    return limits;
}

// Gives each test a folder of its own, so tests can run side by side and the folder's listing
// shows only what that test made.
class ZipUnpackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, which is why it gets the string's own
        // buffer and why the folder is read back from `pattern` afterwards.
        std::string pattern = (fs::temp_directory_path() / "zip-tests-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string writeArchive(const std::vector<Entry>& entries, const std::string& fileName = "archive.zip")
    {
        const std::string path = (m_folder / fileName).string();
        zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        EXPECT_NE(zip, nullptr);
        // Names are written as given, without any check, which is how the climbing and absolute
        // ones get into an archive.
        for (const Entry& entry : entries) {
            zip_fileinfo info {};
            const unsigned mode = entry.symbolicLink ? (S_IFLNK | 0777) : (S_IFREG | 0644);
            // Unix file modes sit in the upper 16 bits of the external attributes. A regular file
            // with mode 0644 is 0x81A4, stored as 0x81A40000; the type bits in it tell a link from
            // a file.
            info.external_fa = uLong(mode) << 16;
            // Made on Unix (host 3), so the mode above is read back.
            EXPECT_EQ(zipOpenNewFileInZip4(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                           nullptr, 0, (3 << 8) | 20, 0),
                      ZIP_OK);
            zipWriteInFileInZip(zip, entry.content.data(), unsigned(entry.content.size()));
            zipCloseFileInZip(zip);
        }
        // Closing writes the central directory, without which the file is not a readable archive.
        zipClose(zip, nullptr);
        return path;
    }

    // Only names the path. The folder does not exist until unpack, or a test, creates it.
    std::string destination() const { return (m_folder / "unpacked").string(); }
    // Whatever is in the folder besides the archives themselves.
    std::vector<std::string> leftovers() const
    {
        // Looks at the top level only, which is enough to show the destination or a temporary
        // folder left beside it.
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(m_folder))
            if (item.path().extension() != ".zip")
                names.push_back(item.path().filename().string());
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
};

TEST_F(ZipUnpackerTest, UnpacksFilesAndFoldersIntoTheDestination)
{
    const std::string archive = writeArchive({{"manual.pdf", "%PDF-1.5 pages"}, {"images/", ""}, {"images/one.png", "png"}});
    auto result = ZipUnpacker::unpack(archive, destination(), requiring("manual.pdf"));
    ASSERT_TRUE(result.ok()) << result.error().description();
    // Files are listed in archive order, and the entry "images/" is not among them although its
    // folder is made.
    EXPECT_EQ(result->files, (std::vector<std::string> {"manual.pdf", "images/one.png"}));
    // 14 bytes of the manual and 3 of the picture.
    EXPECT_EQ(result->totalBytes, 17u);
    EXPECT_EQ(contents(fs::path(destination()) / "manual.pdf"), "%PDF-1.5 pages");
    EXPECT_EQ(contents(fs::path(destination()) / "images" / "one.png"), "png");
    EXPECT_EQ(leftovers(), std::vector<std::string> {"unpacked"});
}

// Every refusal leaves nothing behind: no destination and no half-written temporary folder.
TEST_F(ZipUnpackerTest, RefusesHostileArchivesAndLeavesNothingBehind)
{
    // Pairs an archive and its limits with the one error code expected. An empty limits value
    // means the defaults.
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        ZipLimits limits;
        ZipErrorCode expected;
    };
    const std::vector<Case> cases = {
        {"climbing out", {{"ok.txt", "a"}, {"../evil.txt", "b"}}, {}, ZipErrorCode::UnsafeEntryName},
        {"climbing out midway", {{"a/../../evil.txt", "b"}}, {}, ZipErrorCode::UnsafeEntryName},
        {"absolute name", {{"/etc/evil", "b"}}, {}, ZipErrorCode::UnsafeEntryName},
        {"backslash", {{"..\\evil", "b"}}, {}, ZipErrorCode::UnsafeEntryName},
        {"symbolic link", {{"link", "/etc/passwd", true}}, {}, ZipErrorCode::SymbolicLink},
        {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, entriesAtMost(2), ZipErrorCode::TooManyEntries},
        {"too many bytes", {{"a", std::string(600, 'x')}, {"b", std::string(600, 'y')}}, bytesAtMost(1000),
         ZipErrorCode::TooLarge},
        {"required file missing", {{"other.pdf", "x"}}, requiring("manual.pdf"),
         ZipErrorCode::MissingRequiredEntry},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The label becomes the file name, so each case has its own archive and leftovers still
        // skips it by extension.
        const std::string archive = writeArchive(item.entries, std::string(item.what) + ".zip");
        auto result = ZipUnpacker::unpack(archive, destination(), item.limits);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain, platform::zip::kZipErrorDomain);
        EXPECT_EQ(result.error().code, std::int64_t(item.expected));
        EXPECT_TRUE(leftovers().empty());
        // A file that climbed one level would land in the test folder and be seen by leftovers;
        // this looks one level higher.
        EXPECT_FALSE(fs::exists(m_folder.parent_path() / "evil.txt"));
    }
}

TEST_F(ZipUnpackerTest, DamagedArchiveIsRefusedAndRemovesItsPartialFolder)
{
    const std::string archive = writeArchive({{"first.txt", std::string(5000, 'a')}, {"second.txt", std::string(5000, 'b')}});
    // Flip bytes inside the second entry's compressed data: its check fails after the first was written.
    std::string bytes = contents(archive);
    // The first occurrence is the entry's local header, which is followed by its data; the name
    // comes again later in the central directory.
    const std::size_t second = bytes.find("second.txt");
    ASSERT_NE(second, std::string::npos);
    // The name is 10 characters long, so an offset of 12 starts just past it and leaves the header
    // alone. XOR with a non-zero value changes every byte it touches.
    for (std::size_t i = second + 12; i < second + 30; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // unpack opens the file.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

    auto result = ZipUnpacker::unpack(archive, destination());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, std::int64_t(ZipErrorCode::CorruptEntry));
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ZipUnpackerTest, RefusesFilesThatAreNotArchivesAndExistingDestinations)
{
    const std::string notAnArchive = (m_folder / "text.zip").string();
    std::ofstream(notAnArchive) << "just some words";
    auto refused = ZipUnpacker::unpack(notAnArchive, destination());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, std::int64_t(ZipErrorCode::CannotOpen));

    // The archive used here is sound, so the existing folder is the only reason to refuse. The
    // file inside shows that a refusal neither empties nor replaces what was there.
    fs::create_directory(destination());
    std::ofstream(fs::path(destination()) / "kept.txt") << "mine";
    auto existing = ZipUnpacker::unpack(writeArchive({{"manual.pdf", "x"}}), destination());
    ASSERT_FALSE(existing.ok());
    EXPECT_EQ(existing.error().code, std::int64_t(ZipErrorCode::DestinationExists));
    EXPECT_EQ(contents(fs::path(destination()) / "kept.txt"), "mine");
}

// The fuzz target's seeds, replayed: the two sound archives unpack, the climbing one is refused.
TEST_F(ZipUnpackerTest, FuzzSeedsUnpackOrAreRefused)
{
    const fs::path seeds = fs::path(MONDREL_FIXTURES_DIR) / "zip" / "seeds";
    for (const auto& [name, accepted] : std::vector<std::pair<std::string, bool>> {
             {"manual.zip", true}, {"folders.zip", true}, {"climbing.zip", false}}) {
        SCOPED_TRACE(name);
        // Each seed unpacks to a path of its own, removed again after the check.
        const std::string target = (m_folder / name).string();
        auto result = ZipUnpacker::unpack((seeds / name).string(), target);
        EXPECT_EQ(result.ok(), accepted);
        fs::remove_all(target);
    }
}

TEST(ZipEntryNames, OnlyNamesInsideTheFolderAreSafe)
{
    // Two dots count only as a whole path component, so "..name" and "a..b/c" pass. One trailing
    // slash marks a folder and passes too, while the empty component in "a//b" does not.
    for (const char* name : {"manual.pdf", "a/b/c.txt", "folder/", "..name", "a..b/c"})
        EXPECT_TRUE(ZipUnpacker::isSafeEntryName(name)) << name;
    for (const char* name : {"", "..", "../x", "a/../../x", "/abs", "C:/x", "a\\b", "a//b"})
        EXPECT_FALSE(ZipUnpacker::isSafeEntryName(name)) << name;
}

} // namespace
