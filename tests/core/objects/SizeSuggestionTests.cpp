// The table of canvas size suggestions and the size text of a suggestion.

#include "core/helpers/HVTextDrawingHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNSizeSuggestionPreviewLayout.h"
#include "platform/graphics/Image.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the table of canvas size suggestions that MNObjectsContainer hands out, the size text
// built from a row, and the preview drawn or laid out for it. Every test asks for a table of its
// own and keeps it in a local variable, because the helpers return references and pointers into
// it. Rows are of two kinds: headings, whose names begin with "---" and which carry nothing else,
// and sizes with a width, height and color. The loops therefore sort out the headings before they
// read a size or ask for a layout.
const platform::ValueDictionary& row(const platform::ValueArray& table, std::size_t index)
{
    return *table.at(index).asDictionary();
}

std::string nameOf(const platform::ValueDictionary& suggestion)
{
    return *suggestion.at("name").asString();
}

// Scans from the top and returns the first row of that name, or null when there is none. The
// pointer leads into the table passed in, so it must not outlive that table.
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
        // With position 0, rfind can match only at the very start, so this is a prefix test:
        // "---General" is a heading, a name with dashes further on is not.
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
    // There is no break, so the last match wins. Without a match the index stays 0 and the name
    // check below looks at row 1.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (nameOf(row(table, i)) == "US Tabloid")
            tabloid = i;
    const auto& ledger = row(table, tabloid + 1);
    EXPECT_EQ(nameOf(ledger), "US Ledger (Landscape)");
    EXPECT_TRUE(ledger.at("isLandscape").boolValue());
    EXPECT_EQ(ledger.at("width").int32Value(), 1224);

    const auto* a4Landscape = find(table, "A4 (Landscape)");
    ASSERT_TRUE(a4Landscape);
    // At 72 to the inch, 842 is 11.69 inches or 29.7 cm, the long side that the next test expects
    // in A4's text.
    EXPECT_EQ(a4Landscape->at("width").int32Value(), 842);
    EXPECT_EQ(a4Landscape->at("units").int32Value(), 4);
    // A row may lack units altogether, so the key is counted here and not read.
    EXPECT_EQ(find(table, "Square")->count("units"), 0u);
}

TEST(SizeSuggestions, SizeTextInTheRowsOwnUnit)
{
    const platform::ValueArray table = MNObjectsContainer::allSizeSuggestionDictionaries();
    // The text puts width before height. Decimals appear where the value needs them: 21 stands
    // beside 29.7.
    EXPECT_EQ(MNObjectsContainer::sizeStringForSizeSuggestionDictionary(*find(table, "A4")), "21 x 29.7 cm");
    EXPECT_EQ(MNObjectsContainer::sizeStringForSizeSuggestionDictionary(*find(table, "US Letter")), "8.5 x 11 in");
    EXPECT_EQ(MNObjectsContainer::sizeStringForSizeSuggestionDictionary(*find(table, "VGA")), "640 x 480 px");
}

TEST(SizeSuggestions, PreviewShowsAPageOfTheRowsProportions)
{
    const platform::ValueArray table = MNObjectsContainer::allSizeSuggestionDictionaries();
    const platform::ValueDictionary* square = find(table, "Square");
    ASSERT_TRUE(square);
    const platform::Image image =
        MNObjectsContainer::imageForSizeSuggestionDictionaryWithImageSizeAndContentsScale(*square, {160, 120}, 2);
    ASSERT_FALSE(image.isNull());
    // The requested size is multiplied by the contents scale: 160 x 120 at 2 gives 320 x 240
    // pixels.
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 240);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-size-suggestion.png"), image));
    const platform::Image bgra = image.convertedToBGRA();
    // Alpha is byte 3 of a four-byte BGRA pixel. Rows are stepped by bytesPerRow, which may exceed
    // four times the width; alpha(160, 60) reads the byte at 60 * bytesPerRow + 643.
    auto alpha = [&bgra](int x, int yDown) { return bgra.data()[static_cast<std::size_t>(yDown) * bgra.bytesPerRow() + static_cast<std::size_t>(x) * 4 + 3]; };
    // The square page is centred horizontally at the top of the area: its middle is covered,
    // the far left and right of the image are not.
    EXPECT_EQ(alpha(160, 60), 255);
    // Both side probes lie 156 pixels from the middle column, so a page that is off centre or too
    // wide would cover one of them.
    EXPECT_EQ(alpha(4, 60), 0);
    EXPECT_EQ(alpha(316, 60), 0);
    const platform::Image a4 = MNObjectsContainer::imageForSizeSuggestionDictionaryWithImageSizeAndContentsScale(
        *find(table, "A4 (Landscape)"), {200, 160}, 1);
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-size-suggestion-a4.png"), a4));
}

// A name or size too long for its place takes a smaller size or a second line: no text is
// wider than its place, and every place lies inside the image (the size text on its page).
TEST(SizeSuggestions, PreviewTextsFitTheirPlaces)
{
    const platform::Size tile(154, 114);
    const platform::ValueArray table = MNObjectsContainer::allSizeSuggestionDictionaries();
    auto fits = [](const MNSizeSuggestionPreviewLayout::Text& text) {
        const platform::Size natural = HVTextDrawingHelper::sizeOfStringWithPlattformFont(text.string, text.font);
        if (!text.wraps)
            return natural.width <= text.rect.size.width;
        // Wrapped: every word fits the width and the lines fit the height.
        std::u16string word;
        // The added space ends the last word as well; without it that word would never be
        // measured.
        for (char16_t c : text.string + u" ") {
            if (c != u' ') {
                word += c;
                continue;
            }
            if (HVTextDrawingHelper::sizeOfStringWithPlattformFont(word, text.font).width > text.rect.size.width)
                return false;
            word.clear();
        }
        // The height of 1000 leaves ample room, so the result is what the wrapped lines need and
        // not what they were given. Half a point of excess is accepted.
        return HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(text.string, text.font,
                                                                                  platform::Size(text.rect.size.width, 1000))
                   .height <= text.rect.size.height + 0.5;
    };
    auto inside = [](const platform::Rect& inner, const platform::Rect& outer) {
        return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
               inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
               inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
    };
    for (const auto& entry : table) {
        const auto& suggestion = *entry.asDictionary();
        if (nameOf(suggestion).rfind("---", 0) == 0)
            continue;
        SCOPED_TRACE(nameOf(suggestion));
        const auto layout = MNSizeSuggestionPreviewLayout::layoutForSuggestionInSize(suggestion, tile);
        // The layout, its page and its size text can each be empty, and all three are dereferenced
        // below.
        ASSERT_TRUE(layout && layout->page && layout->sizeText);
        EXPECT_TRUE(fits(layout->name));
        EXPECT_TRUE(fits(*layout->sizeText));
        EXPECT_GE(layout->name.font.pointSize(), 9);
        EXPECT_GE(layout->sizeText->font.pointSize(), 7);
        EXPECT_TRUE(inside(layout->name.rect, platform::Rect(0, 0, tile.width, tile.height)));
        // The area allowed to the page ends where the name's place begins, so the two cannot
        // overlap.
        EXPECT_TRUE(inside(*layout->page, platform::Rect(0, 0, tile.width, layout->name.rect.origin.y)));
        EXPECT_TRUE(inside(layout->sizeText->rect, *layout->page));
    }
    // The short names and sizes keep the full 11 points.
    const auto square = MNSizeSuggestionPreviewLayout::layoutForSuggestionInSize(*find(table, "Wide"), tile);
    EXPECT_EQ(square->name.font.pointSize(), 11);
    EXPECT_FALSE(square->name.wraps);
    EXPECT_EQ(square->sizeText->font.pointSize(), 11);
}
