// The table of canvas size suggestions and the size text of a suggestion.

#include "core/model/MNObjectsContainer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const platform::ValueDictionary& row(const platform::ValueArray& table, std::size_t index)
{
    return *table.at(index).asDictionary();
}

std::string nameOf(const platform::ValueDictionary& suggestion)
{
    return *suggestion.at("name").asString();
}

const platform::ValueDictionary* find(const platform::ValueArray& table, const std::string& name)
{
    for (const auto& entry : table)
        if (nameOf(*entry.asDictionary()) == name)
            return entry.asDictionary();
    return nullptr;
}

} // namespace

TEST(SizeSuggestions, SixtyEightRowsInSevenCategories)
{
    const platform::ValueArray table = MNObjectsContainer::allSizeSuggestionDictionaries();
    ASSERT_EQ(table.size(), 68u);
    std::size_t categories = 0;
    std::set<std::string> names;
    for (const auto& entry : table) {
        const auto& suggestion = *entry.asDictionary();
        if (nameOf(suggestion).rfind("---", 0) == 0) {
            ++categories;
            EXPECT_EQ(suggestion.size(), 1u);
            continue;
        }
        EXPECT_TRUE(suggestion.count("width") && suggestion.count("height") && suggestion.count("color"));
        names.insert(nameOf(suggestion));
    }
    EXPECT_EQ(categories, 7u);
    EXPECT_EQ(nameOf(row(table, 0)), "---General");

    // Every screen size has a name of its own: the wide form of UXGA is WUXGA.
    ASSERT_TRUE(find(table, "UXGA"));
    ASSERT_TRUE(find(table, "WUXGA"));
    EXPECT_EQ(find(table, "WUXGA")->at("width").int32Value(), 1920);
    EXPECT_EQ(find(table, "WUXGA")->at("height").int32Value(), 1200);

    // Tabloid is followed by its landscape twin named after the ledger size.
    std::size_t tabloid = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (nameOf(row(table, i)) == "US Tabloid")
            tabloid = i;
    const auto& ledger = row(table, tabloid + 1);
    EXPECT_EQ(nameOf(ledger), "US Ledger (Landscape)");
    EXPECT_TRUE(ledger.at("isLandscape").boolValue());
    EXPECT_EQ(ledger.at("width").int32Value(), 1224);

    const auto* a4Landscape = find(table, "A4 (Landscape)");
    ASSERT_TRUE(a4Landscape);
    EXPECT_EQ(a4Landscape->at("width").int32Value(), 842);
    EXPECT_EQ(a4Landscape->at("units").int32Value(), 4);
    EXPECT_EQ(find(table, "Square")->count("units"), 0u);
}

TEST(SizeSuggestions, SizeTextInTheRowsOwnUnit)
{
    const platform::ValueArray table = MNObjectsContainer::allSizeSuggestionDictionaries();
    EXPECT_EQ(MNObjectsContainer::sizeStringForSizeSuggestionDictionary(*find(table, "A4")), "21 x 29.7 cm");
    EXPECT_EQ(MNObjectsContainer::sizeStringForSizeSuggestionDictionary(*find(table, "US Letter")), "8.5 x 11 in");
    EXPECT_EQ(MNObjectsContainer::sizeStringForSizeSuggestionDictionary(*find(table, "VGA")), "640 x 480 px");
}
