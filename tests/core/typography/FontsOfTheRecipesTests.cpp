// Every face the layouts and the letter substitutions ask for by name: the 93 PostScript names
// the seventy recipes name and the decorative faces of the special-font substitutions, 111 in
// all. Each must come from the alias table as an installed face of its own, never as the system
// font standing in; and "Sun Rise" is drawn in each of them for a person to look at.

#include "LayoutRecipeTestHelpers.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator.h"
#include "platform/text/FontLibrary.h"

#include <set>

using namespace typographytest;

namespace {

using SpecialFonts = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator;

// The PostScript names the seventy layout recipes ask for, in alphabetical order.
constexpr std::string_view kRecipeFontNames[] = {
    "Abuget", "Adelaide-Bold", "AguafinaScript-Regular", "AppleSDGothicNeo-Bold", "AppleSDGothicNeo-Heavy",
    "AppleSDGothicNeo-Light", "AppleSDGothicNeo-Regular", "AppleSDGothicNeo-UltraLight", "Arial-BoldMT", "ArialNarrow-Italic",
    "Arizonia-Regular", "Avenir", "Avenir-Heavy", "BPdots", "BanglaMN", "Brushstroke-Plain", "CACChampagne", "CharisSIL",
    "Cinzel-Regular", "CinzelDecorative-Bold", "CinzelDecorative-Regular", "Comfortaa-Light", "Copperplate-Light", "Courier",
    "DevilBreezeLight", "DevilBreezeMedium", "Duvall", "Duvall-Bold", "EdmundsDistressed-Regular", "ElliotSans-LightItalic",
    "ElliotSans-Regular", "ElliotSans-RegularItalic", "Fava-Black", "Foglihten", "FreebooterScript", "Furore", "Futura-Medium",
    "Gasalt-Black", "GillSans-Light", "GoodTimesRg-Regular", "GujaratiMT", "Helvetica", "HelveticaNeue", "HelveticaNeue-Bold",
    "HelveticaNeue-CondensedBlack", "HelveticaNeue-Light", "HelveticaNeue-Thin", "HelveticaNeue-UltraLight", "HiraginoSans-W1",
    "HiraginoSans-W7", "IncopinsClusters", "JosefinSans-Bold", "JosefinSans-Light", "KaushanScript-Regular", "Kirvy-Light",
    "Kirvy-Regular", "KomikaTitle-Paint", "KomikaTitle-Tall", "Lintsec", "LouisaCP", "MidnightConstellations", "Monaco",
    "Nilland-Bold", "OlivessansPimientoBold", "OlivessansPimientoLight", "Philosopher-Bold", "Philosopher-BoldItalic",
    "Philosopher-Italic", "Prida01", "Prida01Black", "Prida01Light", "QuicksandBook-Regular", "RawengulkBold", "Roboto-Black",
    "Roboto-Bold", "Roboto-Light", "Roboto-Regular", "Roboto-Thin", "STSongti-SC-Light", "Skia", "SoberbaSerif-Regular",
    "Squib", "Stilu-Bold", "Stilu-BoldOblique", "Stilu-Oblique", "Streetvertising-Bold", "Streetvertising-Light",
    "Streetvertising-Medium", "Tangerine", "Tangerine-Bold", "Times-Bold", "Times-Roman", "Windsong",
};

// The recipes' names and the decorative ones, each once, in that order.
std::vector<std::string> everyNamedFont()
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (std::string_view name : kRecipeFontNames)
        if (seen.insert(std::string(name)).second)
            names.emplace_back(name);
    for (std::string_view name : SpecialFonts::possibleFontNames())
        if (seen.insert(std::string(name)).second)
            names.emplace_back(name);
    return names;
}

// The face a name comes as: the installed face of that PostScript name, else the first installed
// face the alias table names for it; empty for none.
std::string expectedFace(const std::string& name)
{
    auto& library = platform::FontLibrary::shared();
    if (library.faceWithPostScriptName(name))
        return name;
    for (const auto& candidate : library.aliasCandidates(name))
        if (library.faceWithPostScriptName(candidate))
            return candidate;
    return {};
}

} // namespace

TEST(FontsOfTheRecipes, AllHundredAndElevenNamedFontsResolveToInstalledFacesOtherThanTheSystemFont)
{
    const auto names = everyNamedFont();
    EXPECT_EQ(names.size(), 111u) << "the recipes' 93 names and the decorative faces";
    auto generator = std::make_shared<SpecialFonts>();
    const std::string systemFace = platform::Font::systemFont(40).facePostScriptName();
    const std::string defaultFace = HVFontsHelper::defaultPlattformFontOfSize(40).facePostScriptName();
    LogLines log;
    for (const auto& name : names) {
        const platform::Font font = generator->fontWithNameAndSize(name, 40);
        EXPECT_FALSE(font.isSubstitute()) << name;
        EXPECT_FALSE(platform::FontLibrary::shared().aliasCandidates(name).empty()) << name << " has no entry in the alias table";
        const std::string expected = expectedFace(name);
        EXPECT_FALSE(expected.empty()) << name << " has no installed face";
        EXPECT_EQ(font.facePostScriptName(), expected) << name;
        EXPECT_NE(font.facePostScriptName(), systemFace) << name;
        EXPECT_NE(font.facePostScriptName(), defaultFace) << name;
        EXPECT_DOUBLE_EQ(font.pointSize(), 40) << name;
        EXPECT_FALSE(log.contains("Font not found: " + name)) << name;
    }
    generator->teardown();
}

// For a person to look at: "Sun Rise" in every named font as it resolves, each under its name
// and the face that came.
TEST(FontsOfTheRecipes, PictureOfSunRiseInEveryNamedFont)
{
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    auto generator = std::make_shared<SpecialFonts>();
    for (const auto& name : everyNamedFont()) {
        auto canvas = MNObjectsContainer::create();
        canvas->setSize({560, 150});
        auto sample = MNTextObject::create(canvas);
        canvas->addObject(sample);
        const platform::Font font = generator->fontWithNameAndSize(name, 60);
        sample->textContainer()->setFont(font);
        sample->textContainer()->setText(u"Sun Rise");
        auto label = MNTextObject::create(canvas);
        canvas->addObject(label);
        label->textContainer()->setFont(platform::Font::withNameOrDefault("DejaVuSans", 14));
        const std::string caption = name + "  ->  " + font.facePostScriptName();
        label->textContainer()->setText(std::u16string(caption.begin(), caption.end()));
        const platform::Rect s = rectOf(sample), l = rectOf(label);
        sample->transformUsingAffineTransform(platform::transformMakeTranslation(12 - s.origin.x, 40 - s.origin.y));
        label->transformUsingAffineTransform(platform::transformMakeTranslation(12 - l.origin.x, 10 - l.origin.y));
        canvases.push_back(canvas);
    }
    ASSERT_EQ(canvases.size(), 111u);
    picturetest::writeForALook(contactSheetOfCanvases(canvases, 6, 0.6, 6), picturePath("typography-named-fonts.png"));
    for (const auto& canvas : canvases)
        canvas->teardown();
    generator->teardown();
}
