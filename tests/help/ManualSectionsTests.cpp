/*
 * Covers the steps from a section identifier to a place in the manual: the info file maps the
 * identifier to a heading prefix, and the prefix is searched in the outline tree. The last test is
 * separate and checks how the text around a search hit is shortened for display.
 */
#include "help/ManualSections.h"

#include <gtest/gtest.h>

using help::ManualInfo;
using help::OutlineItem;

namespace {

OutlineItem manualOutline()
{
    // The root is just a holder for the chapters and has no label of its own.
    OutlineItem root;
    root.children = {
        {"Chapter 1 Getting started", 0, 0, 0, {{"1.1 The start-up window", 1, 0, 200, {}}}},
        {"Chapter 2 Shapes", 2, 0, 0, {{"2.1 Colour of a shape", 3, 0, 100, {}}}},
        {"Chapter 3 Colours", 4, 0, 0, {{"3.1 Colour wheels", 4, 0, 300, {}}}},
        {"Chapter", 5, 0, 0, {}},
    };
    return root;
}

TEST(ManualSections, PrefixMatchesSkipTheWordChapterAndTakeTheFirstDepthFirst)
{
    const OutlineItem outline = manualOutline();
    struct Case {
        const char* prefix;
        const char* label;  // nullptr: no match
    };
    // "1" fits both "Chapter 1 Getting started" and its child "1.1"; the parent is visited first
    // and wins. "Chapter" finds the bare last label, because the word is skipped where a title
    // follows it.
    const std::vector<Case> cases = {
        {"3 Col", "Chapter 3 Colours"},
        {"3 Colours", "Chapter 3 Colours"},
        {"3.1", "3.1 Colour wheels"},
        {"2.1 Colour", "2.1 Colour of a shape"},
        {"1", "Chapter 1 Getting started"},
        {"Chapter", "Chapter"},
        {"9 Nothing", nullptr},
    };
    for (const Case& item : cases) {
        const OutlineItem* found = help::findSectionForPrefix(item.prefix, outline);
        EXPECT_EQ(found ? found->label : std::string("(none)"), item.label ? item.label : "(none)") << item.prefix;
    }
}

TEST(ManualSections, InfoFileMapsIdentifiersAndRefusesAnythingElse)
{
    const auto info = ManualInfo::parse(R"({"identifierToSectionPrefixMap": {"colours": "3 Col", "bad": 4}})");
    ASSERT_TRUE(info.has_value());
    ASSERT_NE(info->prefixFor("colours"), nullptr);
    EXPECT_EQ(*info->prefixFor("colours"), "3 Col");
    // A value that isn't a string is left out without refusing the whole file.
    EXPECT_EQ(info->prefixFor("bad"), nullptr);
    EXPECT_EQ(info->prefixFor("unknown"), nullptr);
    for (const std::string& text : std::vector<std::string> {"", "[]", R"({"other": {}})",
                                                             R"({"identifierToSectionPrefixMap": {"a": ")" + std::string(2 << 20, 'x') + "\"}}"})
        EXPECT_FALSE(ManualInfo::parse(text).has_value());
}

} // namespace

namespace {

TEST(SearchContexts, KeepFifteenCharactersEachSideWithLineBreaksAsBlanks)
{
    struct Case {
        const char* before;
        const char* after;
        const char* expectedBefore;
        const char* expectedAfter;
    };
    // In the first row the text before the hit has 17 characters, so "th" is cut off its front,
    // while the text after is cut at its end. "\r\n" turns into two blanks, one for each
    // character. The row of é shows that characters are counted, not bytes: fifteen take 30 bytes
    // in UTF-8, and a cut at 15 bytes would split one.
    const std::vector<Case> cases = {
        {"the wheel of\nthe ", " picker: a hue and more words", "e wheel of the ", " picker: a hue "},
        {"short ", "", "short ", ""},
        {"a line\r\nbreak", "", "a line  break", ""},
        {"ééééééééééééééééé", "", "ééééééééééééééé", ""},
    };
    for (const Case& item : cases) {
        const auto context = help::trimSearchContext(item.before, item.after);
        EXPECT_EQ(context.before, item.expectedBefore);
        EXPECT_EQ(context.after, item.expectedAfter);
    }
}

} // namespace
