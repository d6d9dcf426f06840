/*
 * Checks the two inputs that decide which cached manual is opened: the server's description of
 * help versions and languages, and the folders named version_number_language in the cache. The
 * description tests feed text straight to the parser, while the cache tests build real folders
 * below a temporary root and ask for listing, name building, lookup and clean-up. Both sides
 * refuse odd names and numbers, since these parts end up in file paths.
 */
#include "help/HelpCache.h"
#include "help/HelpDescription.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using help::HelpCache;
using help::HelpCacheLookup;
using help::HelpDescription;

namespace {

TEST(ArchiveLanguage, PrefersTheUsersThenEnglishThenTheFirstOffered)
{
    struct Case {
        std::vector<std::string> offered;
        std::string user;
        std::string expected;
    };
    // With {"de", "en"} offered, an Italian user gets "en" and a German one "de". An empty offer
    // still yields "en", so the caller has a language to ask for in that case too.
    const std::vector<Case> cases = {
        {{"de", "fr"}, "it", "de"},
        {{"de", "en"}, "it", "en"},
        {{}, "it", "en"},
        {{"de", "en"}, "de", "de"},
        {{"fr"}, "fr", "fr"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(help::archiveLanguage(item.offered, item.user), item.expected) << item.user;
}

TEST(HelpDescriptionReading, ReadsVersionsAndDropsUnsafeParts)
{
    // One refused part doesn't spoil its neighbours: "5.1" loses the entries with slashes or dots
    // and the number 3 but keeps "en" and "de", and a version number may come as the string "6".
    const auto description = HelpDescription::parse(R"({"versions": {
        "5.1": {"helpVersion": 7, "languages": ["en", "de", "../x", "a/b", "..", 3]},
        "5.0": {"helpVersion": "6", "languages": []},
        "4.0": {"helpVersion": 10001, "languages": ["en"]},
        "../../Documents": {"helpVersion": 1, "languages": ["en"]}}})");
    ASSERT_TRUE(description.has_value());
    ASSERT_NE(description->entryFor("5.1"), nullptr);
    EXPECT_EQ(description->entryFor("5.1")->helpVersion, 7);
    EXPECT_EQ(description->entryFor("5.1")->languages, (std::vector<std::string> {"en", "de"}));
    EXPECT_EQ(description->entryFor("5.0")->helpVersion, 6);
    // A number out of range reads as -1 while the entry itself stays, which is why three versions
    // remain below. A version name that isn't fit for a path loses its whole entry.
    EXPECT_EQ(description->entryFor("4.0")->helpVersion, -1);
    EXPECT_EQ(description->entryFor("../../Documents"), nullptr);
    EXPECT_EQ(description->versions.size(), 3u);
}

TEST(HelpDescriptionReading, AnythingButTheDescriptionCountsAsNoAnswer)
{
    // The last text is well-formed JSON padded with 2 << 20 = 2097152 blanks, so its length is
    // what gets it refused.
    for (const std::string& text : std::vector<std::string> {"", "not json", "[1,2]", R"({"versions": 3})", "{}",
                                                             R"({"versions": {"5.1": )" + std::string(2 << 20, ' ') + "{}}}"})
        EXPECT_FALSE(HelpDescription::parse(text).has_value()) << text.substr(0, 40);
}

// The fuzz target's seeds, replayed: the shipped description reads, the hostile one keeps nothing.
TEST(HelpDescriptionReading, FuzzSeedsReadAsExpected)
{
    const fs::path seeds = fs::path(MONDREL_FIXTURES_DIR) / "help" / "seeds";
    auto read = [&](const char* name) {
        std::ifstream in(seeds / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const auto shipped = HelpDescription::parse(read("help.json"));
    ASSERT_TRUE(shipped && shipped->entryFor("5.1"));
    EXPECT_EQ(shipped->entryFor("5.1")->languages, std::vector<std::string> {"en"});
    const auto hostile = HelpDescription::parse(read("hostile.json"));
    // Refusing the entries differs from refusing the text: the result has a value, but no versions
    // in it.
    ASSERT_TRUE(hostile.has_value());
    EXPECT_TRUE(hostile->versions.empty());
    EXPECT_FALSE(HelpDescription::parse(read("info.json")).has_value());
}

class HelpCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X characters in place, so the pattern has to be
        // a mutable string and m_root is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "help-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override { fs::remove_all(m_root); }
    std::string make(const std::string& name)
    {
        fs::create_directories(m_root / name);
        return (m_root / name).string();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& item : fs::directory_iterator(m_root))
            found.push_back(item.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before any comparison.
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path m_root;
};

TEST_F(HelpCacheTest, ListsOnlyManualFoldersSortedByName)
{
    make("5.1_7_en");
    make("5.1_6_de");
    make("notes");
    make("5.1_7");
    make(".hidden_1_en");
    make("5.1_x_en");
    make("5.1_7_en_extra");
    // The name would pass as a manual; being a file is what excludes it. The stream is a
    // temporary, closed at the end of this statement, so the file exists before the listing.
    std::ofstream(m_root / "5.0_1_en") << "a file, not a folder";
    const auto entries = HelpCache(m_root.string()).entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (help::HelpCacheEntry {"5.1", 6, "de", (m_root / "5.1_6_de").string()}));
    EXPECT_EQ(entries[1], (help::HelpCacheEntry {"5.1", 7, "en", (m_root / "5.1_7_en").string()}));
    // A root that doesn't exist lists as empty and raises no error.
    EXPECT_TRUE(HelpCache((m_root / "missing").string()).entries().empty());
}

TEST_F(HelpCacheTest, FolderNamesAreBuiltOnlyFromCheckedParts)
{
    const HelpCache cache(m_root.string());
    EXPECT_EQ(cache.folderFor(7, "5.1", "en"), (m_root / "5.1_7_en").string());
    EXPECT_FALSE(cache.folderFor(7, "5.1", "../../Documents").has_value());
    EXPECT_FALSE(cache.folderFor(7, "..", "en").has_value());
    // The underscore separates the parts of a folder name. "5.1_7_de_CH" would have four parts,
    // like "5.1_7_en_extra", which the listing passes over.
    EXPECT_FALSE(cache.folderFor(7, "5.1", "de_CH").has_value());
    EXPECT_FALSE(cache.folderFor(-1, "5.1", "en").has_value());
    EXPECT_FALSE(cache.folderFor(10001, "5.1", "en").has_value());
}

TEST_F(HelpCacheTest, LookupPrefersTheUsersLanguageThenTheCurrentVersion)
{
    struct Case {
        const char* what;
        std::vector<std::string> folders;
        std::string user;
        std::int64_t current;
        // Whether the description offers the user's language. The second and third rows differ in
        // this alone: English 7 counts as current for a German user only while German isn't
        // offered.
        bool listed;
        HelpCacheLookup expected;
    };
    auto at = [&](const char* name) { return std::optional<std::string>((m_root / name).string()); };
    // In the expected values the first flag is true where the folder found counts as current. The
    // second is true for each folder found except the one that is current and in the user's
    // language. In the first row language outranks version, so "5.1_6_de" wins over "5.1_7_en".
    const std::vector<Case> cases = {
        {"older German beats current English", {"5.1_6_de", "5.1_7_en"}, "de", 7, true, {false, true, at("5.1_6_de")}},
        {"English counts as current when German is not offered", {"5.1_7_en"}, "de", 7, false, {true, true, at("5.1_7_en")}},
        {"English is only available when German is offered", {"5.1_7_en"}, "de", 7, true, {false, true, at("5.1_7_en")}},
        {"the current one in the user's language", {"5.1_6_de", "5.1_7_de"}, "de", 7, true, {true, false, at("5.1_7_de")}},
        {"the highest older one", {"5.1_5_de", "5.1_6_de"}, "de", 7, true, {false, true, at("5.1_6_de")}},
        {"other major versions do not count", {"5.0_7_de", "notes", "5.1_7"}, "de", 7, true, {}},
        {"no description: any cached one is available", {"5.1_7_de"}, "de", -1, false, {false, true, at("5.1_7_de")}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        // The rows share one root, so folders left from the row before would take part in this
        // lookup.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        for (const std::string& folder : item.folders)
            make(folder);
        EXPECT_EQ(HelpCache(m_root.string()).lookup("5.1", item.user, item.current, item.listed), item.expected);
    }
}

TEST_F(HelpCacheTest, CleanUpKeepsOnlyTheCurrentVersionInEveryLanguage)
{
    for (const char* name : {"5.1_6_de", "5.1_7_en", "5.1_7_de", "5.0_7_en", "notes"})
        make(name);
    // "5.1_6_de" goes for its number and "5.0_7_en" for its major version, though its number is 7
    // as well. "notes" isn't a manual name and must survive, as the clean-up may delete only what
    // it recognises.
    HelpCache(m_root.string()).removeAllBut("5.1", 7);
    EXPECT_EQ(names(), (std::vector<std::string> {"5.1_7_de", "5.1_7_en", "notes"}));
}

} // namespace
