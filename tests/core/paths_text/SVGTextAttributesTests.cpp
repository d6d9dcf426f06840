/*
 * Small text elements written as XML strings are parsed into MNSVGTextElementAttributes, and the
 * text, alignment, font and position values read from them are checked. The number lists are then
 * turned into one placement per letter. The importer passed to the read also carries a result: it
 * holds the failure of the current element, so the tests ask it afterwards whether the element was
 * refused.
 */
#include "core/io/MNSVGImporter.h"
#include "core/io/MNSVGTextElementAttributes.h"
#include "platform/xml/XMLElement.h"

#include <gtest/gtest.h>

namespace {

// The importer comes in by reference so that the caller can ask it for a failure after the read.
MNSVGTextElementAttributes readElement(std::string_view xml, MNSVGImporter& importer)
{
    auto root = platform::XMLElement::rootElementOfDocumentWithString(xml);
    EXPECT_TRUE(root.ok());
    return MNSVGTextElementAttributes::readFromElementWithSVGImporter(*root, importer);
}

TEST(SVGTextAttributes, ReadsTheElementsOwnTextAndAttributes)
{
    MNSVGImporter importer({}, nullptr);
    const auto read = readElement(
        R"(<text x="100" y="50" text-anchor="middle" font-size="200px" font-family="Liberation Sans">Ab<tspan>zz</tspan>cd</text>)",
        importer);
    // The tspan's "zz" is left out, and the pieces on either side of it are joined into one
    // string.
    EXPECT_EQ(read.text, u"Abcd");
    EXPECT_EQ(read.textAlignment, 2);
    EXPECT_FLOAT_EQ(read.fontSize, 200);
    EXPECT_EQ(read.fontFamily, "Liberation Sans");
    EXPECT_FLOAT_EQ(read.x, 100);
    EXPECT_FLOAT_EQ(read.y, 50);
    EXPECT_FALSE(importer.currentElementFailure());
}

TEST(SVGTextAttributes, FallbacksForMissingAndUnknownValues)
{
    struct Case {
        const char* xml;
        // No value stands for an anchor that is present but unknown. A missing anchor reads 0, so
        // the two cases stay apart.
        std::optional<std::int32_t> alignment;
        // A missing size gives 15, while one that is present but has no number, such as "big",
        // gives 0.
        float fontSize;
        std::u16string text;
    };
    // In the 10pt case the style's size wins over 12 and becomes 10 * 96 / 72 = 13.33, while the
    // anchor still comes from the attribute because the style does not name one.
    const Case cases[] = {
        {"<text>x</text>", 0, 15, u"x"},
        {R"(<text text-anchor="end">x</text>)", 1, 15, u"x"},
        {R"(<text text-anchor="inherit" font-size="big">x</text>)", std::nullopt, 0, u"x"},
        // The style's declarations count as the attributes do, and win over them.
        {R"(<text style="text-anchor: middle; font-size: 30">x</text>)", 2, 30, u"x"},
        {R"(<text text-anchor="end" font-size="12" style="font-size: 10pt">x</text>)", 1, float(10 * 96.0 / 72.0), u"x"},
        {"<text><tspan>only a span</tspan></text>", 0, 15, u""},
        {"<text>a<!-- note -->b</text>", 0, 15, u"ab"},
        {"<text>gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80</text>", 0, 15, u"gr\u00FC\u00DF \U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MNSVGImporter importer({}, nullptr);
        const auto read = readElement(c.xml, importer);
        EXPECT_EQ(read.textAlignment, c.alignment);
        EXPECT_FLOAT_EQ(read.fontSize, c.fontSize);
        EXPECT_EQ(read.text, c.text);
        EXPECT_FALSE(read.fontFamily);
    }
}

TEST(SVGTextAttributes, PlacementsFromTheNumberLists)
{
    MNSVGImporter importer({}, nullptr);
    auto read = readElement(R"(<text x="10 20 30" y="5,7" dx="1" dy="-2 -1" rotate="30">abcd</text>)", importer);
    const auto placements = read.placementsForLetterCount(4);
    ASSERT_EQ(placements.size(), 4u);
    // The first x and y are the element's own position, so offsets are measured from them and y
    // changes sign. Letter 1 gets x = 20 - 10 = 10, and y = -(7 - 5) - (-1) = -1. A single dx
    // moves the first letter alone, and letter 3 is past the end of the lists.
    const platform::Point expected[] = {{1, 2}, {10, -1}, {20, 0}, {0, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(placements[i].offset.x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(placements[i].offset.y, expected[i].y) << i;
        // One rotate value serves all four letters, negated because y is flipped.
        EXPECT_EQ(placements[i].rotation, -30.0f) << i;
    }
    // A longer rotate list that ends early repeats its last value.
    read = readElement(R"(<text rotate="5 10 15">abcde</text>)", importer);
    const float rotations[] = {-5, -10, -15, -15, -15};
    const auto rotated = read.placementsForLetterCount(5);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(rotated[i].rotation, rotations[i]);
    // No rotate attribute: rotations stay as they are.
    read = readElement("<text>ab</text>", importer);
    EXPECT_FALSE(read.placementsForLetterCount(2)[1].rotation);
}

TEST(SVGTextAttributes, CapsTheTextAndTheLists)
{
    MNSVGImporter importer({}, nullptr);
    // One character over the limit is the shortest text that is refused as a whole.
    const std::string longText(MNSVGTextElementAttributes::kMaximumTextLength + 1, 'a');
    auto read = readElement("<text>" + longText + "</text>", importer);
    EXPECT_TRUE(read.text.empty());
    ASSERT_TRUE(importer.currentElementFailure());

    // A second importer, so that the failure recorded for the long text cannot reach the checks
    // below. Too many list entries are cut off at the maximum without a failure.
    MNSVGImporter lists({}, nullptr);
    std::string many;
    for (std::size_t i = 0; i < MNSVGTextElementAttributes::kMaximumNumberListEntries + 50; ++i)
        many += "1 ";
    read = readElement("<text dx=\"" + many + "\">ok</text>", lists);
    EXPECT_EQ(read.dxs.size(), MNSVGTextElementAttributes::kMaximumNumberListEntries);
    EXPECT_EQ(read.text, u"ok");
    EXPECT_FALSE(lists.currentElementFailure());
}

} // namespace
