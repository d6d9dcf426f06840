/*
 * Checks how texts and bundled files are found, from parsing a strings table through bundle lookup
 * to filling placeholders. The parser and format tests work on literals alone. The BundleTest
 * cases run against a small resources tree that their fixture writes to a temporary folder and
 * registers as the resources root, while two other tests read the real folder named by
 * MONDREL_RESOURCES_DIR. The resources root and the environment are shared by the whole process,
 * so tests that change an environment variable put it back.
 */
#include "TemporaryFolder.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedFormat.h"
#include "platform/foundation/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "support/SourceTree.h"

using namespace platform;

TEST(StringTable, ParsesEscapesCommentsAndShortForms)
{
    // C++ takes one level of backslashes away, so the parser sees \U00e9, \101 and \"hi\" as they
    // would stand in a file.
    const std::string text = "/* Export sheet */\n"
                             "\"_ExportSheet_Title\" = \"Export\";\n"
                             "// a line comment with \"quotes\" = \"not an entry\";\n"
                             "\"_Quote\" = \"He said \\\"hi\\\"\\n\\tand left\\\\\";\n"
                             "\"_Unicode\" = \"caf\\U00e9 \\UD83D\\UDE00\";\n"
                             "\"_Octal\" = \"\\101\";\n"
                             "/* multi\n   line */ \"_Same\";\n"
                             "_Unquoted = Word.With-Punct;\n"
                             "\"_Format\" = \"%@ of %ld objects\";\n"
                             "\"_Twice\" = \"old\"; \"_Twice\" = \"new\";\n";
    auto table = StringTable::parse(text);
    ASSERT_TRUE(table) << table.error().description();
    EXPECT_EQ(table->localizedString("_ExportSheet_Title"), "Export");
    EXPECT_EQ(table->localizedString("_Quote"), "He said \"hi\"\n\tand left\\");
    // Each \U takes four hex digits as one UTF-16 unit, and a surrogate pair must be joined: D83D
    // and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, one character.
    EXPECT_EQ(table->localizedString("_Unicode"), "café 😀");
    // Octal 101 is 64 + 1 = 65, the letter A.
    EXPECT_EQ(table->localizedString("_Octal"), "A");
    // A key with no value stands for itself.
    EXPECT_EQ(table->localizedString("_Same"), "_Same");
    EXPECT_EQ(table->localizedString("_Unquoted"), "Word.With-Punct");
    EXPECT_EQ(table->localizedString("_Format"), "%@ of %ld objects");
    EXPECT_EQ(table->localizedString("_Twice"), "new");
    // Nine entries but eight keys, because the second _Twice replaces the first.
    EXPECT_EQ(table->count(), 8u);
    // Quoted text inside a comment must not turn into an entry.
    EXPECT_EQ(table->find("a line comment with"), nullptr);
    // A missing key shows itself, or the fallback when one is given.
    EXPECT_EQ(table->localizedString("_Missing_Key"), "_Missing_Key");
    EXPECT_EQ(table->localizedString("_Missing_Key", "Fallback"), "Fallback");
}

TEST(StringTable, ReadsByteOrderMarksAndUTF16)
{
    // The mark has to be skipped, or it would stand in front of the first key's quote.
    auto withBOM = StringTable::parse("\xEF\xBB\xBF\"k\" = \"v\";");
    ASSERT_TRUE(withBOM);
    EXPECT_EQ(withBOM->localizedString("k"), "v");

    const std::u16string utf16 = u"\"k\" = \"\u00e9t\u00e9\";";
    std::string littleEndian = "\xFF\xFE";
    for (char16_t unit : utf16) {
        // Low byte first, as the FF FE mark announces: é, U+00E9, becomes E9 00. ASCII characters
        // get a zero byte each, so the text must be handled by length and not as a C string.
        littleEndian += static_cast<char>(unit & 0xFF);
        littleEndian += static_cast<char>(unit >> 8);
    }
    auto fromUTF16 = StringTable::parse(littleEndian);
    ASSERT_TRUE(fromUTF16) << fromUTF16.error().description();
    EXPECT_EQ(fromUTF16->localizedString("k"), "été");
}

TEST(StringTable, MalformedTextFailsWithItsLine)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"a\" = \"b\";\n\"c\" = \"unterminated;", "line 2"},
        {"\"a\" = \"b\"\n\"c\" = \"d\";", "line 2"}, // missing ';'
        {"\"a\" \"b\";", "line 1"},                 // missing '='
        {"/* never closed", "line 1"},
        {"\"a\" = ;", "line 1"},
        {"\"a\" = \"\\U12\";", "line 1"},
        {"\"a\" = \"b\";\n\n= \"c\";", "line 3"},
        {"\"a\" = \"tail\\", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        SCOPED_TRACE(text);
        auto table = StringTable::parse(text);
        ASSERT_FALSE(table);
        EXPECT_EQ(table.error().domain, kStringTableErrorDomain);
        // Looks only for the line within the message, so the rest of the wording may change.
        EXPECT_NE(table.error().localizedDescription.find(where), std::string::npos)
            << table.error().localizedDescription;
    }
    // No entries is a valid table, not an error, and a line comment may end with the text instead
    // of a newline.
    EXPECT_TRUE(StringTable::parse(""));
    EXPECT_TRUE(StringTable::parse("  /* only a comment */ // and another"));
}

// Gives each test its own resources tree with LANGUAGE set to de. The German table deliberately
// lacks _OnlyEnglish and the Other table exists in English only, so fallback can be seen both for
// a single key and for a whole table.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* language = std::getenv("LANGUAGE");
        // Copied before setenv, which may invalidate the pointer from getenv. The optional keeps
        // an unset variable apart from one set to an empty text, so TearDown can restore either
        // state.
        m_savedLanguage = language ? std::optional<std::string>(language) : std::nullopt;
        setenv("LANGUAGE", "de", 1);
        write("tools/en.lproj/Localizable.strings",
              "\"_Hello\" = \"Hello\";\n\"_OnlyEnglish\" = \"English only\";\n");
        write("tools/de.lproj/Localizable.strings", "\"_Hello\" = \"Hallo\";\n");
        write("tools/en.lproj/Other.strings", "\"_Hello\" = \"Hi from another table\";\n");
        write("tools/Broken/en.lproj/Localizable.strings", "");
        write("tools/ToolIcon.png", "PNG1x");
        write("tools/ToolIcon@2x.png", "PNG2x");
        write("tools/Images/Cursor.png", "cursor");
        write("tools/Presets/b.preset", "b");
        write("tools/Presets/a.preset", "a");
        write("tools/Presets/notes.txt", "n");
        write("broken/en.lproj/Localizable.strings", "\"_Hello\" = \"unterminated;\n");
        // Lies beside the bundles, so a lookup that climbs out of one would find a real file; an
        // empty answer then means refusal, not absence.
        write("secret.txt", "outside every bundle");
        Bundle::setResourcesRoot(m_folder.path());
    }
    void TearDown() override
    {
        // Withdraws the temporary root while m_folder is still alive, since members are destroyed
        // only after TearDown.
        Bundle::setResourcesRoot("");
        if (m_savedLanguage)
            setenv("LANGUAGE", m_savedLanguage->c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }
    void write(const std::string& relative, const std::string& content)
    {
        const std::string path = m_folder.file(relative);
        // Parent folders come first because the tree starts out empty. ASSERT_TRUE returns from
        // the function on failure, which is why this helper returns void.
        ASSERT_TRUE(FileSystem::createDirectories(FileSystem::deletingLastPathComponent(path)));
        ASSERT_TRUE(FileSystem::writeFile(path, content.data(), content.size()));
    }

    TemporaryFolder m_folder;
    std::optional<std::string> m_savedLanguage;
};

TEST_F(BundleTest, LooksUpTextsByLanguageThenEnglishThenShowsTheKey)
{
    auto bundle = Bundle::named("tools");
    EXPECT_TRUE(bundle->exists());
    // Asking twice for one name gives equal results.
    EXPECT_EQ(bundle, Bundle::named("tools"));
    EXPECT_EQ(bundle->localizedStringForKey("_Hello"), "Hallo");
    // The German table exists but has no such key, so the fallback to English works key by key,
    // not only when a table is absent.
    EXPECT_EQ(bundle->localizedStringForKey("_OnlyEnglish"), "English only");
    EXPECT_EQ(bundle->localizedStringForKey("_Hello", "", "Other"), "Hi from another table");
    EXPECT_EQ(bundle->localizedStringForKey("_Nowhere"), "_Nowhere");
    EXPECT_EQ(bundle->localizedStringForKey("_Nowhere", "Default text"), "Default text");
    // The key exists in Localizable, but a lookup in a named table must not wander into another
    // one.
    EXPECT_EQ(bundle->localizedStringForKey("_Hello", "", "NoSuchTable"), "_Hello");
    // A broken table and a missing bundle behave like missing texts, never worse.
    EXPECT_EQ(Bundle::named("broken")->localizedStringForKey("_Hello"), "_Hello");
    // A bundle without a folder is still an object that can be asked; it answers with the key.
    EXPECT_FALSE(Bundle::named("missing")->exists());
    EXPECT_EQ(Bundle::named("missing")->localizedStringForKey("_Hello"), "_Hello");
}

TEST_F(BundleTest, FindsResourcesAndNamedImagesButNothingOutside)
{
    auto bundle = Bundle::named("tools");
    // A name without an extension finds the .png, and the flag in the next call selects the @2x
    // variant.
    EXPECT_EQ(bundle->pathForImageResource("ToolIcon"), m_folder.file("tools/ToolIcon.png"));
    EXPECT_EQ(bundle->pathForImageResource("ToolIcon", true), m_folder.file("tools/ToolIcon@2x.png"));
    // The Images subfolder is searched without being named by the caller.
    EXPECT_EQ(bundle->pathForImageResource("Cursor.png"), m_folder.file("tools/Images/Cursor.png"));
    auto bytes = bundle->imageDataNamed("ToolIcon");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "PNG1x");
    EXPECT_FALSE(bundle->imageDataNamed("NoSuchImage"));

    // The result is sorted, although b.preset was written first, and notes.txt is left out for its
    // type.
    EXPECT_EQ(bundle->pathsForResourcesOfType("preset", "Presets"),
              (std::vector<std::string> {m_folder.file("tools/Presets/a.preset"), m_folder.file("tools/Presets/b.preset")}));
    EXPECT_EQ(bundle->pathForResource("notes", "txt", "Presets"), m_folder.file("tools/Presets/notes.txt"));
    // Climbing out is refused whether the dots come in the name or in the subfolder, and so are an
    // absolute path and a bundle named after the parent folder.
    EXPECT_EQ(bundle->pathForResource("../secret", "txt"), "");
    EXPECT_EQ(bundle->pathForResource("secret", "txt", ".."), "");
    EXPECT_EQ(bundle->pathForResource("/etc/passwd", ""), "");
    EXPECT_FALSE(Bundle::named("..")->exists());
}

TEST(Bundle, ShippedCoreBundleIsFoundFromTheTestEnvironment)
{
    // The test executables get MONDREL_RESOURCES_DIR; without it the folder search finds the
    // source tree's resources from the build folder.
    const char* previous = std::getenv("MONDREL_RESOURCES_DIR");
    // Keeps the text, since the pointer may not survive the environment changes below; afterwards
    // the pointer is only tested for null.
    const std::string saved = previous ? previous : "";
    unsetenv("MONDREL_RESOURCES_DIR");
    Bundle::setResourcesRoot("");
    // Asked while the variable is unset, so this is the result of the folder search.
    const std::string searched = Bundle::resourcesRoot();
    setenv("MONDREL_RESOURCES_DIR", MONDREL_RESOURCES_DIR, 1);
    // The root was already asked for once, so the earlier answer must not hide the variable set
    // since.
    EXPECT_EQ(Bundle::resourcesRoot(), MONDREL_RESOURCES_DIR);
    EXPECT_TRUE(Bundle::named("core")->exists());
    if (previous)
        setenv("MONDREL_RESOURCES_DIR", saved.c_str(), 1);
    else
        unsetenv("MONDREL_RESOURCES_DIR");
    // The search walks up from the program: a build folder inside the checkout finds the
    // checkout's resources; one beside it (as CI and IDEs build) finds none and relies on the
    // environment above, and must never name a folder without the core bundle.
    std::error_code code;
    // With the error code overload a failed read gives an empty path instead of throwing, and the
    // test then takes the else branch.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", code).string();
    // The trailing slash keeps a sibling from passing as inside: /work/app-build begins with
    // /work/app but not with /work/app/.
    const std::string checkout = std::filesystem::path(MONDREL_RESOURCES_DIR).parent_path().string() + "/";
    if (program.rfind(checkout, 0) == 0)
        EXPECT_EQ(std::filesystem::path(searched), std::filesystem::path(MONDREL_RESOURCES_DIR));
    else
        EXPECT_TRUE(searched.empty() || std::filesystem::is_directory(std::filesystem::path(searched) / "core")) << searched;
}

// Tables grow in parallel branches: a key added twice with different texts would show whichever
// line the parser meets last, so a merge could silently change a label.
TEST(ShippedStringTables, GiveEveryKeyOneText)
{
    // Group 1 is the key and group 2 the text. A backslash is consumed together with the character
    // after it, so an escaped quote does not end either one. Only an entry that starts its line
    // and ends on it is compared.
    const std::regex entry(R"(^\s*\"((?:[^\"\\]|\\.)*)\"\s*=\s*\"((?:[^\"\\]|\\.)*)\"\s*;)");
    std::size_t tables = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(MONDREL_RESOURCES_DIR)) {
        if (file.path().extension() != ".strings")
            continue;
        ++tables;
        std::ifstream in(file.path());
        // One map per file, because the same key rightly has other texts in other languages and
        // tables.
        std::map<std::string, std::string> texts;
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, entry))
                continue;
            // emplace keeps the first text and returns its position when the key is already there.
            // A repeated key with the same text therefore passes. Texts are compared as written,
            // with escapes undecoded.
            const auto [it, added] = texts.emplace(match[1].str(), match[2].str());
            EXPECT_TRUE(added || it->second == match[2].str())
                << file.path() << ": \"" << match[1] << "\" is \"" << it->second << "\" and \"" << match[2] << "\"";
        }
    }
    // Without this, a folder holding no tables would pass unnoticed.
    EXPECT_GT(tables, 0u);
}

TEST(LocalizedFormat, ValuesGoInByOrderOrByNumberAndMissingOnesLeaveThePlaceholder)
{
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* expected;
    };
    // Numbers count from 1, so %3$@ with two values stays as it is, and so does a percent sign
    // that starts no placeholder. A value that itself contains %@ goes in literally and is not
    // filled again.
    const Case cases[] = {
        {"The file \u201C%@\u201D cannot be embedded.", {"a.mondrel"}, "The file \u201Ca.mondrel\u201D cannot be embedded."},
        {"Frame %@ of %@", {"3", "61"}, "Frame 3 of 61"},
        {"%2$@ before %1$@", {"one", "two"}, "two before one"},
        {"%@ and %@", {"only"}, "only and %@"},
        {"%3$@", {"a", "b"}, "%3$@"},
        {"100 % sure, 50%", {}, "100 % sure, 50%"},
        {"%@", {"%@ inside"}, "%@ inside"},
        {"", {"x"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::formatLocalizedString(c.format, c.values), c.expected) << c.format;
}
