/*
 * Text elements are imported from XML strings into MNTextObject instances, and the container's
 * text, font, alignment and letters are checked together with the object's position and scale. The
 * importText helper parses the string and hands the root element to the importer, which answers
 * with an object or an error. The object's position is the centre of the text, so the anchor
 * decides how far it lies from the x of the element. Imported objects are torn down once their
 * checks are done.
 */
#include "core/io/MNSVGImporter.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/xml/XMLElement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Point;

// A string that does not parse comes back as an error result, so the root is not dereferenced and
// the caller's own check on the result ends the test.
platform::Result<std::shared_ptr<MNTextObject>> importText(std::string_view xml, MNSVGImporter& importer)
{
    auto root = platform::XMLElement::rootElementOfDocumentWithString(xml);
    EXPECT_TRUE(root.ok()) << xml;
    if (!root)
        return platform::Error{"test", 1, "no element", ""};
    return importer.importTextObjectFromSVGElement(*root);
}

TEST(SVGTextImport, AMiddleAnchoredTextIsCentredOnItsPointWithYFlipped)
{
    MNSVGImporter importer({}, nullptr);
    auto text = importText(R"(<text x="100" y="50" text-anchor="middle" id="Title">Logo</text>)", importer);
    ASSERT_TRUE(text.ok());
    auto object = *text;
    const auto container = object->textContainer();
    EXPECT_EQ(container->text(), u"Logo");
    EXPECT_EQ(container->textAlignment(), MNTextContainer::kAlignmentCenter);
    EXPECT_FLOAT_EQ(container->fontSize(), 15);
    ASSERT_EQ(container->letters().size(), 4u);
    // A single x and y place the whole object, so they must not show up a second time as letter
    // offsets.
    for (const auto& letter : container->letters())
        EXPECT_EQ(letter->offset(), Point(0, 0));
    EXPECT_NEAR(object->position().x, 100, 1e-9);
    EXPECT_NEAR(object->position().y, 50, 1e-9);
    // The height scale is negative because y runs down in SVG and up here. The width scale stays
    // positive, or the text would be mirrored.
    EXPECT_LT(object->scale().height, 0);
    EXPECT_GT(object->scale().width, 0);
    EXPECT_EQ(object->userName(), "Title");
    object->teardown();
}

TEST(SVGTextImport, StartAndEndMoveThePositionByHalfTheWidth)
{
    for (const char* anchor : {"start", "end"}) {
        SCOPED_TRACE(anchor);
        MNSVGImporter importer({}, nullptr);
        auto text = importText(std::string(R"(<text x="100" y="20" text-anchor=")") + anchor + R"(">Wide text</text>)",
                               importer);
        ASSERT_TRUE(text.ok());
        auto object = *text;
        // The width of the text as laid out, before it was placed.
        const double width = object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).size.width;
        // The position is the middle of the text. With a width of 60, a start anchor at 100 gives
        // 130 and an end anchor gives 70.
        const double expected = anchor[0] == 's' ? 100 + width / 2 : 100 - width / 2;
        EXPECT_NEAR(object->position().x, expected, 1e-6);
        EXPECT_EQ(object->textContainer()->textAlignment(), anchor[0] == 's' ? 0 : 1);
        object->teardown();
    }
}

TEST(SVGTextImport, PerLetterListsMoveAndTurnTheLetters)
{
    MNSVGImporter importer({}, nullptr);
    // This covers per-letter x values, one rotation shared by three letters, and a font size above
    // what the container takes.
    auto text = importText(R"(<text x="10 20 30" y="5" rotate="30" font-size="1000">abc</text>)", importer);
    ASSERT_TRUE(text.ok());
    const auto container = (*text)->textContainer();
    // The requested 1000 is held to 400.
    EXPECT_FLOAT_EQ(container->fontSize(), 400);
    ASSERT_EQ(container->letters().size(), 3u);
    // Offsets are differences from the first x: 10 - 10, 20 - 10 and 30 - 10.
    const double xs[] = {0, 10, 20};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(container->letters()[i]->offset().x, xs[i], 1e-9);
        EXPECT_NEAR(container->letters()[i]->offset().y, 0, 1e-9);
        EXPECT_FLOAT_EQ(container->letters()[i]->rotation(), -30);
    }
    // The position is the whole attribute read as one number.
    EXPECT_NEAR((*text)->position().y, 5, 1e-9);
    (*text)->teardown();
}

TEST(SVGTextImport, ElementsThatGiveNoTextGiveClearErrors)
{
    struct Case {
        const char* name;
        std::string xml;
        // A fragment of the error's description, so that each case has to fail for its own reason
        // and not just fail somehow.
        const char* reasonPart;
    };
    // In the indented case the element does have characters of its own, but they are white space
    // alone, which counts as no text. The 1e60 parses as a number and is refused for its size,
    // unlike "abc" in the next test, which reads 0.
    const Case cases[] = {
        {"only a tspan", "<text><tspan x=\"3\">Hello</tspan></text>", "no text of its own"},
        {"an editor's indented tspan", "<text>\n   <tspan>Hello</tspan>\n</text>", "no text of its own"},
        {"empty", "<text x=\"1\"/>", "no text of its own"},
        {"too long", "<text>" + std::string(20000, 'x') + "</text>", "more than"},
        {"a number out of range", "<text x=\"1e60\">big</text>", "too large"},
        {"not a text element", "<rect width=\"4\" height=\"4\"/>", "Only text elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MNSVGImporter importer({}, nullptr);
        auto result = importText(c.xml, importer);
        // Stops the test here, because the error is read from the result on the next line.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().localizedDescription.find(c.reasonPart), std::string::npos)
            << result.error().localizedDescription;
    }
}

TEST(SVGTextImport, RealWorldElementsImport)
{
    struct Case {
        const char* xml;
        std::u16string text;
        std::int32_t alignment;
    };
    // These elements are odd but still import: the entity is decoded to a plain ampersand, the
    // prefixed svg:text counts as a text element, and a missing anchor gives 0 where an unknown
    // one leaves 2.
    const Case cases[] = {
        // Unparsable numbers read 0; an unknown anchor keeps the new text's centring.
        {R"(<text x="abc" y="-.5" text-anchor="inherit" font-size="em">Hi</text>)", u"Hi", 2},
        {R"(<text font-family="Liberation Sans" font-size="24px" dx="1,2,3">A&amp;B</text>)", u"A&B", 0},
        {R"x(<text style="font-size:30px" transform="translate(4 5)">styled</text>)x", u"styled", 0},
        {R"(<svg:text xmlns:svg="http://www.w3.org/2000/svg">ns</svg:text>)", u"ns", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        MNSVGImporter importer({}, nullptr);
        auto result = importText(c.xml, importer);
        ASSERT_TRUE(result.ok()) << result.error().localizedDescription;
        EXPECT_EQ((*result)->textContainer()->text(), c.text);
        EXPECT_EQ((*result)->textContainer()->textAlignment(), c.alignment);
        (*result)->teardown();
    }
    // A matching family is taken at the element's size.
    MNSVGImporter importer({}, nullptr);
    // The size has to survive the change of font, so both the family and the 24 are checked.
    auto result = importText(R"(<text font-family="Liberation Sans" font-size="24">x</text>)", importer);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ((*result)->textContainer()->font()->familyName(), "Liberation Sans");
    EXPECT_FLOAT_EQ((*result)->textContainer()->fontSize(), 24);
    (*result)->teardown();
    // A family list matches nothing: the font stays.
    auto listed = importText(R"(<text font-family="Liberation Sans, Arial">x</text>)", importer);
    // A family that is not found is no error. The import succeeds with the font the new text
    // already had.
    ASSERT_TRUE(listed.ok());
    EXPECT_NE(listed->get()->textContainer()->font()->familyName(), "Liberation Sans");
    (*listed)->teardown();
}

} // namespace
