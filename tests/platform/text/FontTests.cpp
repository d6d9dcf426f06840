/*
 * Checks Font and FontLibrary against faces installed on the machine, so the results depend on the
 * Liberation, DejaVu and URW fonts being present. The first tests cover how a requested name
 * becomes a face: directly, through the alias table, or through a marked fallback. The rest
 * measure the resolved fonts: metrics, outlines, coverage, kerning, traits and the installed list.
 * Many sizes are 100 points, so that a value reads as a percentage of the em.
 */
#include "platform/graphics/Path.h"
#include "platform/text/Font.h"
#include "platform/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

using namespace platform;

namespace {

size_t countElements(const Path& path, PathElementType type)
{
    size_t n = 0;
    for (const auto& e : path.elements())
        n += e.type == type ? 1 : 0;
    return n;
}

} // namespace

// Names documents use resolve to installed faces of the same kind; fontconfig alone would
// have substituted anything silently.
TEST(FontAliases, NamesResolveToCompatibleInstalledFaces)
{
    struct Case {
        const char* name;
        std::set<std::string> families;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"Helvetica Bold", {"Nimbus Sans", "Liberation Sans"}, true, false},
        {"Helvetica", {"Nimbus Sans", "Liberation Sans"}, false, false},
        {"Helvetica-BoldOblique", {"Nimbus Sans", "Liberation Sans"}, true, true},
        {"HelveticaNeue-Bold", {"Nimbus Sans", "Liberation Sans"}, true, false},
        {"Arial-BoldMT", {"Liberation Sans", "Nimbus Sans"}, true, false},
        {"Times-Roman", {"Nimbus Roman", "Liberation Serif"}, false, false},
        {"Courier", {"Nimbus Mono PS", "Liberation Mono"}, false, false},
        {"Futura-Medium", {"URW Gothic", "League Spartan"}, false, false},
        {"Avenir-Heavy", {"URW Gothic", "Lato"}, true, false},
        {"ZapfDingbats", {"D050000L"}, false, false},
        {"Symbol", {"Standard Symbols PS"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Font::withName(c.name, 24);
        // A failed ASSERT returns from the whole test, so the cases after a name that does not
        // resolve are not run.
        ASSERT_TRUE(font);
        EXPECT_TRUE(c.families.count(font->familyName())) << font->familyName();
        EXPECT_EQ(font->isBold(), c.bold);
        EXPECT_EQ(font->isItalic(), c.italic);
        // A face reached through an alias does not count as a substitute, even though its family
        // differs from the requested one; that mark is for the default fallback.
        EXPECT_FALSE(font->isSubstitute());
        // Documents keep the name they asked for.
        EXPECT_EQ(font->name(), c.name);
        EXPECT_EQ(font->archiveName(), c.name);
        EXPECT_DOUBLE_EQ(font->archiveSize(), 24);
    }
}

TEST(FontAliases, InstalledNamesFamiliesAndFullNamesResolveDirectly)
{
    auto ps = Font::withName("LiberationSerif-Bold", 12);
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->familyName(), "Liberation Serif");
    EXPECT_TRUE(ps->isBold());
    EXPECT_EQ(ps->name(), "LiberationSerif-Bold");

    auto family = Font::withFamily("DejaVu Sans", 12);
    ASSERT_TRUE(family);
    EXPECT_EQ(family->facePostScriptName(), "DejaVuSans");

    auto full = Font::withName("Liberation Sans Bold", 12);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->facePostScriptName(), "LiberationSans-Bold");
    // A full name is replaced by the PostScript name of the face, whereas an aliased name such as
    // "Helvetica Bold" is kept as it was asked for.
    EXPECT_EQ(full->name(), "LiberationSans-Bold");
}

TEST(FontAliases, UnknownNameHasNoFontButFallsBackVisiblyOnRequest)
{
    // Lookup by name or family reports failure with an empty result, so a caller has to choose the
    // fallback explicitly through withNameOrDefault.
    EXPECT_FALSE(Font::withName("NoSuchFont-Bold", 20));
    EXPECT_FALSE(Font::withName("", 20));
    EXPECT_FALSE(Font::withFamily("No Such Family", 20));

    Font fallback = Font::withNameOrDefault("NoSuchFont-Bold", 20);
    EXPECT_TRUE(fallback.isSubstitute());
    EXPECT_EQ(fallback.requestedName(), "NoSuchFont-Bold");
    EXPECT_EQ(fallback.archiveName(), "NoSuchFont-Bold");
    EXPECT_EQ(fallback.facePostScriptName(), Font::defaultFont(20).facePostScriptName());
    // The fallback uses the default face, which TraitsAndConversions also expects to be bold, so
    // this result agrees with the face as well as with the "-Bold" in the name.
    EXPECT_TRUE(fallback.isBold());
    EXPECT_DOUBLE_EQ(fallback.pointSize(), 20);
}

TEST(FontAliases, MalformedAliasFileIsRefusedAndTheTableKept)
{
    std::string path = ::testing::TempDir() + "broken-aliases.plist";
    {
        // The inner block destroys the stream before the load below, which flushes and closes the
        // file so that the library reads all that was written.
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\"?><plist><dict><key>Aliases</key><dict><key>X";  // truncated
    }
    EXPECT_FALSE(FontLibrary::shared().loadAliasTable(path));
    EXPECT_FALSE(FontLibrary::shared().loadAliasTable(path + ".missing"));
    // The library is shared by the whole process, so a refused load that cleared the table would
    // also break later lookups. Resolving an aliased name again shows that the entries are still
    // there.
    auto font = Font::withName("Helvetica Bold", 10);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->isBold());
    std::remove(path.c_str());
}

TEST(Font, MetricsScaleWithSizeAndAreOrdered)
{
    auto font = Font::withName("LiberationSans", 100);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->unitsPerEm(), 2048u);
    // With 2048 units per em, 90.5 at 100 points is about 1853 font units. The descender is
    // negative because it is measured upwards from the baseline.
    EXPECT_NEAR(font->ascender(), 90.5, 0.5);
    EXPECT_NEAR(font->descender(), -21.2, 0.5);
    EXPECT_GE(font->leading(), 0);
    EXPECT_GT(font->capHeight(), font->xHeight());
    EXPECT_NEAR(font->capHeight(), 68.8, 1.0);
    EXPECT_NEAR(font->xHeight(), 51.9, 1.5);

    Font half = font->withSize(50);
    // Halving the size halves the scale by a power of two, so the doubled values can be compared
    // as doubles without a wider tolerance.
    EXPECT_DOUBLE_EQ(half.ascender() * 2, font->ascender());
    EXPECT_DOUBLE_EQ(half.capHeight() * 2, font->capHeight());
    EXPECT_EQ(half, font->withSize(50));
    // Equality takes the size into account, not just the face.
    EXPECT_FALSE(half == *font);

    // Sizes from damaged documents must not give zero or non-finite scales.
    for (double bad : {0.0, -5.0, double(NAN), double(INFINITY)}) {
        Font f = font->withSize(bad);
        EXPECT_TRUE(std::isfinite(f.pointSize()));
        EXPECT_GT(f.pointSize(), 0);
    }
}

TEST(Font, CapHeightMatchesTheHeightOfH)
{
    // Whether it comes from the OS/2 table or from the glyph box, the answer must be close to
    // the height of "H" (within the font's own rounding of the declared value).
    auto font = Font::withName("NimbusSans-Regular", 100);
    ASSERT_TRUE(font);
    Rect h = font->boundsOfCharacter(U'H');
    // The y axis points up, so the origin is the bottom of the box and the top of the letter is
    // origin plus height.
    EXPECT_NEAR(font->capHeight(), h.origin.y + h.size.height, 2.0);
}

TEST(Font, GlyphOutlinesAreYUpAndKeepTheirCurveKind)
{
    // TrueType outlines are built from quadratic curves and CFF outlines from cubic ones. One font
    // of each kind shows that outlineOfGlyph passes both through without converting them.
    auto trueType = Font::withName("LiberationSans", 100);
    auto cff = Font::withName("NimbusSans-Regular", 100);
    ASSERT_TRUE(trueType && cff);

    Path o = trueType->outlineOfGlyph(trueType->glyphForCharacter(U'o'));
    EXPECT_GT(countElements(o, PathElementType::Quad), 0u);
    EXPECT_EQ(countElements(o, PathElementType::Cubic), 0u);
    Path oc = cff->outlineOfGlyph(cff->glyphForCharacter(U'o'));
    EXPECT_GT(countElements(oc, PathElementType::Cubic), 0u);
    EXPECT_EQ(countElements(oc, PathElementType::Quad), 0u);
    // Two closed contours.
    EXPECT_EQ(countElements(o, PathElementType::Move), 2u);
    // The letter "o" has an outer and an inner contour, and each has to be closed for the hole to
    // be a proper shape.
    EXPECT_EQ(countElements(o, PathElementType::Close), 2u);

    // "H" stands on the baseline and reaches the cap height; "p" goes below it.
    Rect h = trueType->outlineOfGlyph(trueType->glyphForCharacter(U'H')).pathBoundingBox();
    EXPECT_NEAR(h.origin.y, 0, 0.01);
    EXPECT_NEAR(h.origin.y + h.size.height, trueType->capHeight(), 1.0);
    EXPECT_LT(trueType->boundsOfCharacter(U'p').origin.y, -10);

    // A transform moves the outline.
    AffineTransform t = transformMakeTranslation(10, 20);
    Rect moved = trueType->outlineOfGlyph(trueType->glyphForCharacter(U'H'), &t).pathBoundingBox();
    // The offset is in points and applies after scaling to the font size: a shift of 10 moves the
    // box by 10, not by 10 font units.
    EXPECT_NEAR(moved.origin.x, h.origin.x + 10, 1e-9);
    EXPECT_NEAR(moved.origin.y, h.origin.y + 20, 1e-9);

    // Blanks and unknown glyph ids have empty outlines and zero boxes.
    EXPECT_TRUE(trueType->outlineOfGlyph(trueType->glyphForCharacter(U' ')).isEmpty());
    // This id lies far above 65535, the largest value a 16-bit glyph id can hold, so the font has
    // no such glyph.
    EXPECT_TRUE(trueType->outlineOfGlyph(0xFFFFFF).isEmpty());
    EXPECT_EQ(trueType->boundsOfCharacter(U' '), Rect());
}

TEST(Font, CharactersCoverageAdvancesAndKerning)
{
    auto font = Font::withName("LiberationSans", 100);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->coversCharacter(U'A'));
    EXPECT_TRUE(font->coversCharacter(U'\u00E9'));
    EXPECT_FALSE(font->coversCharacter(U'\U0001F600'));
    auto set = font->coveredCharacters();
    // binary_search below gives meaningful answers only on a sorted range, so the order is checked
    // first.
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    EXPECT_TRUE(std::binary_search(set.begin(), set.end(), U'A'));
    EXPECT_FALSE(std::binary_search(set.begin(), set.end(), U'\U0001F600'));

    EXPECT_NEAR(font->advanceOfGlyph(font->glyphForCharacter(U' ')), 27.78, 0.05);  // 569/2048 em
    // Negative kerning pulls the pair together, here by more than one point at size 100.
    EXPECT_LT(font->kerningBetweenCharacters(U'A', U'V'), -1);
    // The font does not cover the emoji, as checked above, so there is no pair to adjust and the
    // result is zero.
    EXPECT_DOUBLE_EQ(font->kerningBetweenCharacters(U'H', U'\U0001F600'), 0);
}

TEST(Font, TraitsAndConversions)
{
    auto regular = Font::withName("LiberationSans", 30);
    ASSERT_TRUE(regular);
    EXPECT_FALSE(regular->isBold());
    Font bold = regular->boldVariant();
    EXPECT_EQ(bold.facePostScriptName(), "LiberationSans-Bold");
    EXPECT_DOUBLE_EQ(bold.pointSize(), 30);
    auto italic = Font::withName("LiberationSans-Italic", 30);
    // Making a font bold must keep its slant: the italic face goes to BoldItalic, not to the
    // upright bold.
    EXPECT_EQ(italic->boldVariant().facePostScriptName(), "LiberationSans-BoldItalic");
    // A family without a bold face keeps the font.
    auto dingbats = Font::withName("D050000L", 30);
    EXPECT_EQ(dingbats->boldVariant().facePostScriptName(), "D050000L");

    EXPECT_FALSE(Font::systemFont(13).isBold());
    EXPECT_TRUE(Font::boldSystemFont(13).isBold());
    EXPECT_TRUE(Font::defaultFont(80).isBold());
    EXPECT_EQ(Font::defaultFont(80).pointSize(), 80);
}

TEST(Font, InstalledFontListHidesDotNamesAndType1Duplicates)
{
    auto fonts = Font::installedFonts();
    ASSERT_FALSE(fonts.empty());
    std::set<std::string> names;
    for (const auto& f : fonts) {
        EXPECT_NE(f.postScriptName.front(), '.');
        EXPECT_FALSE(f.familyName.empty());
        // insert reports false in second when the name is already in the set, so a font listed
        // from both its Type 1 and its OpenType file fails here.
        EXPECT_TRUE(names.insert(f.postScriptName).second) << "duplicate " << f.postScriptName;
    }
    EXPECT_TRUE(names.count("LiberationSans"));
    EXPECT_TRUE(names.count("NimbusSans-Bold"));
    // URW faces come from their OpenType files, which HarfBuzz can shape.
    auto nimbus = FontLibrary::shared().faceWithPostScriptName("NimbusSans-Bold");
    ASSERT_TRUE(nimbus);
    EXPECT_NE(nimbus->file.find(".otf"), std::string::npos);
    // Every listed face can be opened by its name.
    for (const auto& f : fonts) {
        // rfind with position 0 matches only at the start of the name, so this opens just the
        // faces whose family begins with "Liberation".
        if (f.familyName.rfind("Liberation", 0) == 0) {
            EXPECT_TRUE(Font::withName(f.postScriptName, 10)) << f.postScriptName;
        }
    }
}
