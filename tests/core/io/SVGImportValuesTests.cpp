// The value readers of the SVG import: colours, numbers, inline styles, references, transform
// lists and the definitions gradients refer to each other by.

#include "SVGImportTestSupport.h"

#include "core/io/MNSVGColorCache.h"
#include "platform/xml/XMLElement.h"

#include <cmath>

using namespace svgimporttest;

namespace {
// Reads one colour text and gives red, green and blue as whole numbers out of 255, while alpha
// stays a fraction of 1. An empty result means the importer refused the text, which is different
// from the four zeros it gives for "none".
std::optional<std::array<double, 4>> colour(const std::string& text)
{
    auto color = MNSVGImporter::platformColorFromSVGColorProperty(text);
    if (!color)
        return std::nullopt;
    auto c = rgba(*color);
    // Rounding removes the floating-point residue, so the tables can compare arrays exactly. Index
    // 3 is alpha and is left alone.
    for (int i = 0; i < 3; ++i)
        c[i] = std::round(c[i] * 255.0);
    return c;
}
} // namespace

TEST(SVGImportValues, ColourTextsReadAsTheirComponents)
{
    using C = std::array<double, 4>;
    // Short texts repeat the last part they have: "#12" uses 0x12 three times, "#1234" uses 0x34
    // for green and blue, and "rgb(12, 200)" uses 200 twice. The fifth digit of "#12345" changes
    // nothing. The 50% row expects 127 although 0.5 * 255 would round to 128 in colour(), so the
    // importer must already cut percentages down to a whole step.
    const std::vector<std::pair<std::string, std::optional<C>>> cases = {
        {"#abc", C{0xaa, 0xbb, 0xcc, 1}},
        {"#a", C{0, 0, 0, 1}},
        {"#12", C{0x12, 0x12, 0x12, 1}},
        {"#1234", C{0x12, 0x34, 0x34, 1}},
        {"#12345", C{0x12, 0x34, 0x34, 1}},
        {"#ff8000", C{255, 128, 0, 1}},
        {"#ff800080", C{255, 128, 0, 1}}, // the alpha pair is ignored
        {"  #00ff00\n", C{0, 255, 0, 1}},
        {"rgb(100%, 50%, 0%)", C{255, 127, 0, 1}},
        {"rgb(10, 20, 30)", C{10, 20, 30, 1}},
        {"rgba(10, 20, 30, 0.5)", C{10, 20, 30, 1}},
        {"rgb(128)", C{128, 128, 128, 1}},
        {"rgb(12, 200)", C{12, 200, 200, 1}},
        {"rgb", C{0, 0, 0, 1}},
        {"RGB(1,2,3)", C{1, 2, 3, 1}},
        {"red", C{255, 0, 0, 1}},
        {"Red", C{255, 0, 0, 1}},
        {"RED", C{255, 0, 0, 1}},
        {"rebeccapurple", C{0x66, 0x33, 0x99, 1}},
        {"lightgoldenrodyellow", C{0xfa, 0xfa, 0xd2, 1}},
        {"ActiveBorder", C{0, 255, 0, 1}},
        {"ButtonFace", C{170, 170, 170, 1}},
        {"Window", C{255, 255, 255, 1}},
        {"none", C{0, 0, 0, 0}},
        {"transparent", C{0, 0, 0, 0}},
        {"None", std::nullopt}, // only the exact keyword is "none"
        {"currentColor", std::nullopt},
        {"hsl(0, 100%, 50%)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(colour(text), expected) << "'" << text << "'";
}

TEST(SVGImportValues, EachColourTextIsReadOnceAndTheCacheStaysBounded)
{
    // The cache is shared by the whole process, so entries from earlier tests would spoil the
    // exact counts below. They need hits and misses to start from zero here.
    MNSVGColorCache& cache = MNSVGColorCache::shared();
    cache.removeAllEntries();
    ASSERT_TRUE(colour("#336699"));
    ASSERT_FALSE(colour("no-such-colour"));
    EXPECT_EQ(cache.misses(), 2u);
    EXPECT_EQ(colour("#336699"), (std::array<double, 4>{0x33, 0x66, 0x99, 1}));
    // Refusals are remembered too: this second failure counts as a hit, so hits reach 2 while
    // misses stay at 2.
    EXPECT_FALSE(colour("no-such-colour"));
    EXPECT_EQ(cache.hits(), 2u);
    EXPECT_EQ(cache.misses(), 2u);
    // "none" and "transparent" never enter the cache.
    const std::size_t before = cache.count();
    colour("none");
    colour("transparent");
    EXPECT_EQ(cache.count(), before);
    // Counting up from 100000 gives distinct texts, "#100000", "#100001" and so on, 100 more than
    // the cache may hold.
    for (std::size_t i = 0; i < MNSVGColorCache::kMaximumCount + 100; ++i)
        colour("#" + std::to_string(100000 + i));
    EXPECT_LE(cache.count(), MNSVGColorCache::kMaximumCount);
    // Leaves nothing behind in the shared cache for tests that run later in the same process.
    cache.removeAllEntries();
}

TEST(SVGImportValues, NumbersReadTheirLeadingPartAndPercentagesOnlyWhereTheyCount)
{
    MNSVGImporter importer;
    // Units are dropped without conversion, so "10mm" and "10px" are both 10, and "50%" is plainly
    // 50. Text without a number, values that are too large and non-finite ones give 0.
    const std::vector<std::pair<const char*, float>> numbers = {
        {"10mm", 10}, {"10px", 10}, {"10", 10}, {" 10 ", 10}, {".5", 0.5f}, {"-.5", -0.5f}, {"1e2", 100},
        {"50%", 50}, {"abc", 0}, {"", 0}, {"2e9", 0}, {"-5e9", 0}, {"nan", 0}, {"inf", 0}};
    for (const auto& [text, expected] : numbers)
        EXPECT_FLOAT_EQ(importer.canvasFloatValueFromString(text), expected) << text;
    // Here the percent sign does count: "50%" is divided by 100, while "0.3" without a sign is
    // taken as it stands.
    const std::vector<std::pair<const char*, double>> fractions = {
        {"50%", 0.5}, {" 25% ", 0.25}, {"0.3", 0.3}, {"%", 0}, {"1e99", 0}, {"", 0}};
    for (const auto& [text, expected] : fractions)
        EXPECT_DOUBLE_EQ(MNSVGImporter::relativeFloatFromPercentage(text), expected) << text;
    // The list splitter knows no exponents, unlike the single-number reader above, which takes
    // "1e2" as 100. The "e" ends the 1 and the minus sign starts a new number, just as "10-5"
    // splits into 10 and -5.
    EXPECT_EQ(importer.parseNumberComponentsString("1e-3"), (std::vector<float>{1, -3}));
    EXPECT_EQ(importer.parseNumberComponentsString("10-5,  2 ,3"), (std::vector<float>{10, -5, 2, 3}));
}

TEST(SVGImportValues, InlineStylesAndReferences)
{
    // Blanks around names and values are trimmed and the later "fill" replaces the earlier one.
    // Entries without a colon, without a name, without a value or with two colons are dropped, and
    // the rest is still read.
    const auto style = MNSVGImporter::cssStringToKeyValues(" fill : red ; stroke:blue;bad;x:;:y; a:b:c ;fill:green");
    EXPECT_EQ(style, (std::map<std::string, std::string>{{"fill", "green"}, {"stroke", "blue"}}));
    EXPECT_TRUE(MNSVGImporter::cssStringToKeyValues("").empty());
    // The two accepted forms give different results: url(...) keeps the "#", a bare reference
    // loses it. Code that looks up an id has to cope with both.
    EXPECT_EQ(MNSVGImporter::parseContentFromURLStatement("url(#paint)"), "#paint");
    EXPECT_EQ(MNSVGImporter::parseContentFromURLStatement("#paint"), "paint");
    EXPECT_EQ(MNSVGImporter::parseContentFromURLStatement("url(#paint"), std::nullopt);
    EXPECT_EQ(MNSVGImporter::parseContentFromURLStatement("paint"), std::nullopt);
}

TEST(SVGImportValues, TransformListsApplyRightToLeft)
{
    MNSVGImporter importer;
    struct Case {
        const char* text;
        platform::Point in, out;
    };
    // In the first row (1, 0) is scaled to (2, 0) and then moved to (12, 0); the other order would
    // give (22, 0). For "rotate(90 10 10)" the point (10, 0) lies at (0, -10) from the centre,
    // turns to (10, 0) and ends at (20, 10).
    const std::vector<Case> cases = {
        {"translate(10) scale(2)", {1, 0}, {12, 0}},
        {"translate(10, 5)", {0, 0}, {10, 5}},
        {"scale(2, 3)", {1, 1}, {2, 3}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 10)", {10, 0}, {20, 10}},
        {"skewX(45)", {0, 1}, {1, 1}},
        {"skewY(45)", {1, 0}, {1, 1}},
        {"matrix(1 0 0 1 7 8)", {0, 0}, {7, 8}},
        {"SCALE(2)", {1, 1}, {2, 2}},
        // Written without a separator: still two transforms.
        {"translate(10)scale(2)", {1, 0}, {12, 0}},
        // Wrong counts contribute nothing; the rest still applies.
        {"scale(2, 3, 4) translate(1)", {0, 0}, {1, 0}},
        {"rotate(10, 20) translate(1)", {0, 0}, {1, 0}},
        {"matrix(1 0 0 1 7) translate(1)", {0, 0}, {1, 0}},
        // A space before the parenthesis drops the transform.
        {"scale (2)", {1, 1}, {1, 1}},
        // Broken parentheses make the whole list the identity.
        {"translate((1)) scale(2)", {1, 1}, {1, 1}},
        {"scale(2))", {1, 1}, {1, 1}},
        {"scale(2", {1, 1}, {1, 1}},
        {"", {3, 4}, {3, 4}},
        // Numbers beyond reason read as 0 and leave the transform finite.
        {"translate(1e300 2)", {0, 0}, {0, 2}},
        {"scale(1e20) translate(1)", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const platform::Point p = platform::pointApplyTransform(c.in, importer.transformFromSVGTransformString(c.text));
        // Rotation and skew go through trigonometric functions, so the results are compared with a
        // tolerance.
        EXPECT_NEAR(p.x, c.out.x, 1e-4) << c.text;
        EXPECT_NEAR(p.y, c.out.y, 1e-4) << c.text;
    }
    // The entries come back in the order they are applied, the reverse of the text, so "scale" is
    // first although it was written last.
    auto entries = importer.transformDictionariesFromTransformString("rotate(45)scale(2)");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].commandString, "scale");
    EXPECT_EQ((*entries)[1].parameterNumbers, std::vector<float>{45});
}

TEST(SVGImportValues, GradientsCompleteThemselvesFromTheGradientsTheyReferTo)
{
    // The lender stands in a later defs block than the gradient borrowing from it, so a reference
    // must also work when its target comes further down.
    MNSVGImporter importer(bytesOf(R"svg(<svg>
      <defs>
        <linearGradient id="borrower" xlink:href="#lender" x2="0.5" xmlns:xlink="http://www.w3.org/1999/xlink"/>
        <linearGradient id="own" href="#lender" x1="0.1"><stop offset="0" stop-color="blue"/></linearGradient>
        <linearGradient id="third" href="#own"/>
        <linearGradient id="cycleA" href="#cycleB"/>
        <linearGradient id="cycleB" href="#cycleA"/>
        <solidColor id="tint" href="#base"/>
      </defs>
      <defs>
        <linearGradient id="lender" x1="0.2" y1="0.3" x2="0.9" gradientUnits="userSpaceOnUse">
          <stop offset="10%" stop-color="red" stop-opacity="0.5"/>
          <stop offset="1" style="stop-color: #00ff00"/>
          text and <!-- comments --> are no stops
        </linearGradient>
        <solidColor id="base" solid-color="#0000ff" solid-opacity="50%"/>
      </defs>
    </svg>)svg"),
                           MNObjectsContainer::create());
    importer.import();
    auto borrower = importer.defInformationForID("borrower");
    ASSERT_TRUE(borrower);
    ASSERT_TRUE(borrower->stops);
    ASSERT_EQ(borrower->stops->size(), 2u);
    EXPECT_DOUBLE_EQ(*(*borrower->stops)[0].offset, 0.1);
    EXPECT_EQ(rgba(*(*borrower->stops)[0].color), (std::array<double, 4>{1, 0, 0, 0.5}));
    // Its own x2 of 0.5 wins over the lender's 0.9, while x1 and y1 are filled in from the lender.
    // y2 is missing because neither gradient states it.
    EXPECT_EQ(borrower->coordinates, (std::map<std::string, double>{{"x1", 0.2}, {"x2", 0.5}, {"y1", 0.3}}));
    EXPECT_EQ(borrower->gradientUnits, "userSpaceOnUse");
    // A gradient with its own stops only gains what it lacks, and stays unresolved...
    auto own = importer.defInformationForID("own");
    ASSERT_EQ(own->stops->size(), 1u);
    EXPECT_EQ(own->coordinates.at("x1"), 0.1);
    EXPECT_EQ(own->coordinates.at("x2"), 0.9);
    // ...so a third one that refers to it receives nothing.
    auto third = importer.defInformationForID("third");
    EXPECT_FALSE(third->stops);
    EXPECT_TRUE(third->coordinates.empty());
    // Two gradients that refer to each other must not keep the lookup going forever; it ends
    // without stops.
    EXPECT_FALSE(importer.defInformationForID("cycleA")->stops);
    // Solid colours follow references as well, and the 50% opacity becomes an alpha of 0.5.
    EXPECT_EQ(rgba(*importer.defInformationForID("tint")->color), (std::array<double, 4>{0, 0, 1, 0.5}));
    importer.teardown();
}
