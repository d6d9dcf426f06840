// The manual that ships with the application, as scripts/make-manual writes it from the English
// and German guides: the server layout offers both languages, each archive unpacks through the
// validated unpacker, both map the same section identifiers to their own headings, both carry the
// window pictures, and a person gets the manual of their language from it.

#include "help/HelpDescription.h"
#include "help/ManualProvider.h"
#include "help/ManualSections.h"
#include "platform/zip/ZipUnpacker.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path shippedFolder()
{
    return fs::path(MONDREL_RESOURCES_DIR) / "help" / "manual";
}

// A file that can't be opened reads as an empty string, which the description parser refuses, so a
// missing help.json fails at the caller's assertion.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Counts matches that don't overlap, as each search starts behind the last match. The part must
// not be empty, or the search would stay at the same place for ever.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ShippedManual : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "shipped-manual-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path unpacked(const std::string& language)
    {
        platform::zip::ZipLimits limits;
        // Unpacking fails if either entry is missing, so a test can rely on both files once the
        // result is ok.
        limits.requiredEntries = {"manual.pdf", "info.json"};
        // Both archives contain the same file names, so each language gets a folder of its own.
        const fs::path folder = m_folder / language;
        const auto result = platform::zip::ZipUnpacker::unpack((shippedFolder() / "5.1" / (language + ".zip")).string(), folder.string(), limits);
        // ASSERT_TRUE would need a function that returns void; the failure is recorded here and
        // the test goes on with the folder.
        EXPECT_TRUE(result.ok()) << language;
        return folder;
    }
    fs::path m_folder;
};

TEST_F(ShippedManual, ServerLayoutOffersEnglishAndGerman)
{
    const auto description = help::HelpDescription::parse(readFile(shippedFolder() / "help.json"));
    ASSERT_TRUE(description.has_value());
    const help::HelpVersionEntry* entry = description->entryFor("5.1");
    ASSERT_NE(entry, nullptr);
    // Any version from 1 up will do here, but PersonGetsTheManualOfTheirLanguageOrEnglish names
    // version 2 in its folders and has to change when the shipped number does.
    EXPECT_GE(entry->helpVersion, 1);
    EXPECT_EQ(entry->languages, (std::vector<std::string> {"de", "en"}));
}

TEST_F(ShippedManual, BothLanguagesMapTheSameSectionsToTheirOwnHeadingsAndShowTheWindowPictures)
{
    struct Case {
        std::string language, canvasSection, firstChapter;
    };
    // One set per language, filled in the order of the rows below, so a third language would need
    // a larger array.
    std::set<std::string> identifiers[2];
    int index = 0;
    // The English prefix has no "Chapter", since the section search skips that word, while the
    // German one keeps its "Kapitel".
    for (const Case& item : {Case {"en", "2.4 The canvas", "1 The start-up window"},
                             Case {"de", "2.4 Die Zeichenfläche", "Kapitel 1 Das Startfenster"}}) {
        SCOPED_TRACE(item.language);
        const fs::path folder = unpacked(item.language);
        const auto info = help::ManualInfo::readFromFolder(folder.string());
        ASSERT_TRUE(info.has_value());
        ASSERT_NE(info->prefixFor("the-canvas"), nullptr);
        EXPECT_EQ(*info->prefixFor("the-canvas"), item.canvasSection);
        ASSERT_NE(info->prefixFor("the-start-up-window"), nullptr);
        EXPECT_EQ(*info->prefixFor("the-start-up-window"), item.firstChapter);
        for (const auto& [identifier, prefix] : info->identifierToSectionPrefix)
            identifiers[index].insert(identifier);
        // The two window pictures, each placed once as an image of the page.
        const std::string pdf = readFile(folder / "manual.pdf");
        // Searching backwards from position 0 tests the start of the file alone, without running
        // through the rest.
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
        // A plain text search, so it finds just those images whose dictionaries stand uncompressed
        // in the file.
        EXPECT_GE(occurrences(pdf, "/Subtype /Image"), 2u);
        ++index;
    }
    // Only the identifiers must agree, as the headings differ by language. An identifier missing
    // from one guide would leave its readers without that section.
    EXPECT_EQ(identifiers[0], identifiers[1]);
    // Two empty maps would also be equal, so a lower limit on the size is needed; one set is
    // enough, as both are the same here.
    EXPECT_GE(identifiers[0].size(), 13u);
}

TEST_F(ShippedManual, PersonGetsTheManualOfTheirLanguageOrEnglish)
{
    // Italian isn't offered and falls back to English, even though the description lists "de"
    // first.
    for (const auto& [userLanguage, folder] : std::vector<std::pair<std::string, std::string>> {
             {"de", "5.1_2_de"}, {"en", "5.1_2_en"}, {"it", "5.1_2_en"}}) {
        SCOPED_TRACE(userLanguage);
        help::ManualProviderSettings settings;
        settings.baseURL = "file://" + shippedFolder().string() + "/";
        // A cache for each language, because "it" would otherwise find the English manual already
        // unpacked for "en" and prove nothing about the shipped archive. The folder doesn't exist
        // yet, so the provider has to create it.
        settings.cacheRoot = (m_folder / ("cache-" + userLanguage)).string();
        settings.majorVersion = "5.1";
        settings.userLanguage = userLanguage;
        // Reports no network, so the manual can come only from the shipped files.
        settings.isNetworkReachable = [] { return false; };
        help::ManualProvider provider(settings);
        const auto answer = provider.prepareManual();
        ASSERT_TRUE(answer && answer->ok()) << answer->error().description();
        EXPECT_EQ(fs::path(answer->value()).filename(), folder);
        EXPECT_TRUE(fs::exists(fs::path(answer->value()) / "manual.pdf"));
    }
}

} // namespace
