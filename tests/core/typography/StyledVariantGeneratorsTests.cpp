// The three styled-variant generators: how many variants of each kind a layout gets, the colour
// schemes of the gradients, the presets with their adjustments and their margins, the effects a
// light scheme never gets, and what a missing preset still leaves styled.

#include "VariantsTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"
#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNReflectionFilter.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator.h"
#include "platform/foundation/FileSystem.h"

#include <filesystem>
#include <functional>
#include <fstream>

using namespace typographytest;
namespace Hint = MNTypographyStyleHint;

namespace {

using FlatColors = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator;
using Gradients = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator;
using PresetCombination = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator;

// Preset names without an extension: the missing-preset test appends the extension itself to plant
// a damaged Bronze, and the copy test looks Gold up by its bare name in the category "Complex".
constexpr const char* kGoldFile = "294B2E93-BFA7-4D9B-8E2D-ACC8269724EC-13510-00000CA5421533FB";
constexpr const char* kBronzeFile = "8B035F75-13FB-4001-BCB4-E3062B187307-32730-00004137A1134914";

// Asks a bare generator for its list, with no seed or run set up, so a count can be checked
// without styling a single variant.
template <class Generator> std::size_t numberOfIdentifiers(const ResultPointer& base)
{
    return std::make_shared<Generator>()->identifiersToPassToGenerateForResult(base).size();
}

// r + g + b of a gradient step's colour: larger is lighter.
double lightnessOfStep(const std::shared_ptr<MNGradientStep>& step)
{
    // Components run from 0 to 1, so the sum runs from 0 for black to 3 for white; pure red gives
    // 1. It is a rough measure, used here just to order the two ends of one gradient.
    const auto color = step->colorHandle()->color()->platformColor();
    return color.red() + color.green() + color.blue();
}

// Looks for a linear fill first and a radial one second, and takes the last filter of the kind
// found. An object with neither gives null, which the palette test asserts against before it reads
// the steps.
std::shared_ptr<MNGradient> gradientOfObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (auto linear = filtersOfClass<MNFillWithGradientFilter>(object); !linear.empty())
        return linear.back()->gradient();
    if (auto radial = filtersOfClass<MNFillWithRadialGradientFilter>(object); !radial.empty())
        return radial.back()->gradient();
    return nullptr;
}

// One filter of any of these three kinds is enough. Shadows do not count, so a variant with
// nothing but a shadow passes as having no effect.
bool hasReflectionOrGlow(const std::shared_ptr<MNBaseObject>& object)
{
    return !filtersOfClass<MNReflectionFilter>(object).empty() || !filtersOfClass<MNBlurGlowFilter>(object).empty() ||
           !filtersOfClass<MNHDRGlowFilter>(object).empty();
}

// How far the canvas reaches beyond the logo's rectangle plus the overhang of its effects.
platform::Size marginBeyondOverhang(const ResultPointer& variant)
{
    const auto& canvas = variant->resultObjectsContainer();
    // The rectangle is cached, so the caches are dropped first; otherwise the measurement could
    // predate the filters the generator added.
    canvas->invalidateRectOfAllObjectsCaches();
    const platform::Rect all = canvas->rectOfAllObjects();
    // The mask rectangle leaves out what effects add around the logo, while the rectangle of all
    // objects includes it. The difference between the two is the overhang.
    const platform::Rect logo = variant->logoRootObject()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    // The larger of the two opposite overhangs counts, because the logo keeps equal room on both
    // sides. A shadow reaching 12 below and nothing above gives oy = 12.
    const double ox = std::max(platform::rectMaxX(all) - platform::rectMaxX(logo), platform::rectMinX(logo) - platform::rectMinX(all));
    const double oy = std::max(platform::rectMaxY(all) - platform::rectMaxY(logo), platform::rectMinY(logo) - platform::rectMinY(all));
    // Worked through for a 400 x 100 logo with that shadow on a 520 x 244 canvas: (520 - 400) / 2
    // - 0 = 60 across and (244 - 100) / 2 - 12 = 60 up and down.
    return platform::Size((canvas->size().width - logo.size.width) / 2 - ox, (canvas->size().height - logo.size.height) / 2 - oy);
}

} // namespace

// Compares the lengths of the identifier lists for handmade role sets and then checks that a whole
// run over a real layout yields as many variants as the three lists together.
TEST(StyledVariantGenerators, TheRolesOfALayoutDecideHowManyVariantsOfEachKindItGets)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> roles;
        std::size_t flat, gradients;
    };
    // The rows show what shifts a count: against the bare logo's 26 and 28, a main text alone
    // changes nothing, an emphasis alone raises the flat colours to 32, and main text with a
    // tagline leaves them at 26 but doubles the gradients to 56.
    const Case cases[] = {
        {"main text, artwork and emphasis", {Hint::MainText, Hint::Artwork, Hint::Emphasis}, 50, 56},
        {"main text only", {Hint::MainText}, 26, 28},
        {"main text and tagline", {Hint::MainText, Hint::Tagline}, 26, 56},
        {"emphasis only", {Hint::Emphasis}, 32, 28},
        {"artwork without main text", {Hint::Artwork, Hint::Tagline}, 38, 56},
        {"nothing but the logo", {}, 26, 28},
    };
    for (const auto& c : cases) {
        auto base = handmadeResult(c.roles);
        EXPECT_EQ(numberOfIdentifiers<FlatColors>(base), c.flat) << c.name;
        EXPECT_EQ(numberOfIdentifiers<Gradients>(base), c.gradients) << c.name;
        // The number of presets does not hang on the roles, so it is a constant here and not a
        // column of the table.
        EXPECT_EQ(numberOfIdentifiers<PresetCombination>(base), 16u) << c.name;
        base->teardown();
    }
    // The first classic layout of "Sun Rise": main text, tagline and a rule.
    auto classic = firstClassicSunRiseResult();
    ASSERT_TRUE(classic);
    EXPECT_EQ(numberOfIdentifiers<FlatColors>(classic), 26u);
    EXPECT_EQ(numberOfIdentifiers<Gradients>(classic), 56u);
    EXPECT_EQ(numberOfIdentifiers<PresetCombination>(classic), 16u);
    auto manager = VariantsManager::createWithBaseResult(classic);
    auto variants = manager->resultsOfRunWithBaseResultAndRunSeed(classic, kTestRunSeed);
    // 26 flat colours + 56 gradients + 16 presets = 98, one variant for each identifier. The save
    // test relies on this sum and on the order of the three blocks.
    EXPECT_EQ(variants.size(), 98u);
    tearDown(variants);
    classic->teardown();
}

TEST(StyledVariantGenerators, FlatColoursFillEveryRoleWithItsSchemesColour)
{
    // Five role entries, the second combining main text with emphasis. That makes index 1 the
    // emphasized object in the checks below.
    auto base = handmadeResult({Hint::MainText, Hint::MainText | Hint::Emphasis, Hint::Tagline, Hint::Artwork, Hint::TextArtwork});
    // The style groups come in the base's order: the whole logo, then one per role.
    const auto objectOfRole = [](const ResultPointer& variant, std::size_t index) {
        // Group 0 is the whole logo, so role 0 is group 1 and the emphasis, role 1, is group 2.
        // The lookup goes by position: a group put in front of these would shift every index.
        return variant->filterGroups()[1 + index]->objects().front();
    };
    // Exactly one colour fill is expected per object. The count uses EXPECT because a fatal
    // assertion cannot be used in a lambda that returns a value; the empty check then keeps
    // front() off an empty list.
    const auto fillOf = [](const std::shared_ptr<MNBaseObject>& object) {
        auto fills = filtersOfClass<MNFillWithColorFilter>(object);
        EXPECT_EQ(fills.size(), 1u);
        return fills.empty() ? platform::Color() : fills.front()->colorHandle()->color()->platformColor();
    };
    // The key colour may vary with the seed while black and white may not, so several seeds are
    // tried against the same expectations.
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        auto black = variantOf<FlatColors>(base, "BlackOnWhite", seed);
        auto emphasized = variantOf<FlatColors>(base, "EmphasizedWhiteOnBlack", seed);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(fillOf(objectOfRole(black, i)), platform::Color::rgb(0, 0, 0, 1)) << i;
        // White everywhere but on the emphasis, which takes the key colour.
        const auto emphasis = fillOf(objectOfRole(emphasized, 1));
        // The key colour itself is not fixed by the test; it just has to differ from the white
        // around it.
        EXPECT_NE(emphasis, platform::Color::rgb(1, 1, 1, 1));
        for (std::size_t i : {0u, 2u, 3u, 4u})
            EXPECT_EQ(fillOf(objectOfRole(emphasized, i)), platform::Color::rgb(1, 1, 1, 1)) << i;
        double hue = 0, saturation = 0, brightness = 0;
        emphasis.getHSB(&hue, &saturation, &brightness);
        // The key colour has to stay at least half bright to stand out on black. The small
        // tolerance absorbs rounding in the conversion to hue, saturation and brightness.
        EXPECT_GE(brightness, 0.5 - 1e-6);
        black->teardown();
        emphasized->teardown();
    }
    base->teardown();
}

// Walks every object of three roles in the classic layout over 14 seeds and two grounds, and
// checks the order of its two gradient steps by lightness.
TEST(StyledVariantGenerators, PaletteGradientsDarkenOnWhiteAndLightenOnBlackRoleByRole)
{
    auto classic = firstClassicSunRiseResult();
    ASSERT_TRUE(classic);
    // Collects whether a radial fill was seen: false for a linear object, true for a radial one.
    // Two entries at the end mean that both kinds turned up.
    std::set<bool> radialSeen;
    for (const char* identifier : {"PaletteGradientsOnWhite", "PaletteGradientsOnBlack"}) {
        for (std::uint32_t seed = 1; seed <= 14; ++seed) {
            auto variant = variantOf<Gradients>(classic, identifier, seed);
            for (std::uint32_t role : {Hint::MainText, Hint::Tagline, Hint::TextArtwork}) {
                const auto groups = variant->filterGroupsWithStyleHints(role);
                // The lookup comes back empty when no group has the role. Stopping here keeps a
                // layout without one of the three roles from passing unchecked.
                ASSERT_TRUE(groups) << role;
                for (const auto& group : *groups) {
                    for (const auto& object : group->objects()) {
                        auto gradient = gradientOfObject(object);
                        ASSERT_TRUE(gradient) << identifier << " role " << role;
                        radialSeen.insert(!filtersOfClass<MNFillWithRadialGradientFilter>(object).empty());
                        const auto& steps = gradient->gradientSteps();
                        // Needed before the steps are indexed. One comparison then serves both
                        // grounds, since the lighter colour comes first in either case: base then
                        // darker on white, lighter then base on black. Equal lightness passes too.
                        ASSERT_EQ(steps.size(), 2u);
                        // On white: the base colour, then a darker shade; on black: a lighter
                        // shade, then the base colour.
                        EXPECT_GE(lightnessOfStep(steps[0]), lightnessOfStep(steps[1]))
                            << identifier << " seed " << seed;
                    }
                }
            }
            variant->teardown();
        }
    }
    EXPECT_EQ(radialSeen.size(), 2u) << "both linear and radial gradients come up";
    classic->teardown();
}

// Here the fill sits on the logo's root object and not on the objects of the roles, so one
// gradient spans the whole logo.
TEST(StyledVariantGenerators, TheWholeLogoGradientRunsFromTheKeyColourToItsShade)
{
    auto classic = firstClassicSunRiseResult();
    for (const char* identifier : {"CompleteLogoGradientOnWhite", "CompleteLogoGradientOnBlack"}) {
        const bool onWhite = std::string(identifier) == "CompleteLogoGradientOnWhite";
        auto variant = variantOf<Gradients>(classic, identifier, 3);
        const auto fills = filtersOfClass<MNFillWithGradientFilter>(variant->logoRootObject());
        ASSERT_EQ(fills.size(), 1u) << identifier;
        // The key colour is the first step on both grounds, unlike in the palette gradients. So
        // the comparison flips: the shade that follows is darker on white and lighter on black.
        const auto& steps = fills.front()->gradient()->gradientSteps();
        ASSERT_EQ(steps.size(), 2u);
        if (onWhite)
            EXPECT_GT(lightnessOfStep(steps[0]), lightnessOfStep(steps[1]));
        else
            EXPECT_LT(lightnessOfStep(steps[0]), lightnessOfStep(steps[1]));
        // The angle flips with the ground as well. It is compared with a tolerance because it is
        // computed back from the gradient's two points.
        EXPECT_NEAR(fills.front()->direction(), onWhite ? 90 : 270, 1e-3);
        variant->teardown();
    }
    classic->teardown();
}

// The two halves need different proof: absence has to hold in all 180 light variants, 3 schemes
// times 60 seeds, while presence is random and needs one hit among 60 dark ones.
TEST(StyledVariantGenerators, ALightSchemeNeverGetsAReflectionOrAGlowButADarkOneDoes)
{
    auto classic = firstClassicSunRiseResult();
    int darkWithEffects = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // WhiteOnBlack belongs to this group in spite of its black ground; what gets effects in
        // this test is a hue on black.
        for (const char* light : {"WhiteOnBlack", "BlackOnWhite", "HueOnWhite"}) {
            auto variant = variantOf<FlatColors>(classic, light, seed);
            EXPECT_FALSE(hasReflectionOrGlow(variant->logoRootObject())) << light << " seed " << seed;
            variant->teardown();
        }
        auto dark = variantOf<FlatColors>(classic, "HueOnBlack", seed);
        darkWithEffects += hasReflectionOrGlow(dark->logoRootObject()) ? 1 : 0;
        dark->teardown();
    }
    // No exact number is expected, so a change in the odds does not break the test as long as
    // effects still come up.
    EXPECT_GT(darkWithEffects, 0);
    classic->teardown();
}

TEST(StyledVariantGenerators, PresetsAreAdjustedOnACopyAndTheLibrarysPresetKeepsItsOwn)
{
    // A lambda, so that the very same lookup can be made once before and once after the variants
    // are built and the two results compared.
    const auto library = [] { return MNStylePreset::presetWithFileNameAndCategoryName(kGoldFile, "Complex"); };
    const auto before = library();
    ASSERT_TRUE(before);
    std::vector<float> ownRadii;
    for (const auto& filter : before->filters())
        if (auto material = std::dynamic_pointer_cast<MNShadedMaterialFilter>(filter))
            ownRadii.push_back(material->radius());
    // Without a material filter in the preset the comparisons below would run over nothing and
    // pass.
    ASSERT_FALSE(ownRadii.empty());
    // If the preset already had 0.5, an adjusted radius could not be told from an untouched one.
    ASSERT_NE(ownRadii.front(), 0.5f) << "the test needs a preset whose radius the variant changes";

    auto classic = firstClassicSunRiseResult();
    auto gold = variantOf<PresetCombination>(classic, "Gold", 1);
    const auto materials = filtersOfClass<MNShadedMaterialFilter>(gold->logoRootObject());
    // The adjustment changes values and neither adds nor drops material filters, so the logo
    // carries as many as the preset has.
    ASSERT_EQ(materials.size(), ownRadii.size());
    for (const auto& material : materials)
        EXPECT_FLOAT_EQ(material->radius(), 0.5f);
    // The two top-level objects are the background and the logo; the preset adds no object of its
    // own.
    EXPECT_EQ(gold->resultObjectsContainer()->objects().size(), 2u);

    // The adjustment of each row, made on the copy: every filter of the kind takes the value.
    struct Adjusted {
        const char* identifier;
        // Returns the adjusted value when the filter is of the row's kind and nullopt otherwise,
        // so one loop can pass over the unrelated filters of a preset.
        std::function<std::optional<double>(const std::shared_ptr<MNBaseFilter>&)> value;
        // Values stored as float are widened for the comparison, so the expectation must be
        // widened from float too. double(0.3f) is about 0.3000000119, which EXPECT_DOUBLE_EQ would
        // not accept as equal to 0.3.
        double expected;
    };
    const Adjusted adjusted[] = {
        {"Bronze", [](const auto& f) -> std::optional<double> {
             if (auto m = std::dynamic_pointer_cast<MNShadedMaterialFilter>(f))
                 return m->radius();
             return std::nullopt;
         }, double(0.5f)},
        {"Glass", [](const auto& f) -> std::optional<double> {
             if (auto m = std::dynamic_pointer_cast<MNShadedMaterialFilter>(f))
                 return m->radius();
             return std::nullopt;
         }, double(0.5f)},
        {"Wood", [](const auto& f) -> std::optional<double> {
             if (auto b = std::dynamic_pointer_cast<MNInnerBevelFilter>(f))
                 return b->radius();
             return std::nullopt;
         }, double(0.3f)},
        {"Snow", [](const auto& f) -> std::optional<double> {
             if (auto s = std::dynamic_pointer_cast<MNSnowPathGeneratorFilter>(f))
                 return s->plankMode();
             return std::nullopt;
         }, 2},
    };
    for (const auto& a : adjusted) {
        // The adjusted preset can be had from the identifier alone, without a layout or a seed.
        auto preset = PresetCombination::adjustedPresetForIdentifier(a.identifier);
        ASSERT_TRUE(preset) << a.identifier;
        // Counts the filters that took part. A preset lacking the expected kind would otherwise
        // skip all comparisons and look correct.
        int found = 0;
        for (const auto& filter : preset->filters())
            if (auto value = a.value(filter)) {
                ++found;
                EXPECT_DOUBLE_EQ(*value, a.expected) << a.identifier;
            }
        EXPECT_GT(found, 0) << a.identifier;
    }
    // Every identifier names a preset of the library.
    for (const auto& identifier : std::make_shared<PresetCombination>()->identifiersToPassToGenerateForResult(classic))
        EXPECT_TRUE(PresetCombination::adjustedPresetForIdentifier(identifier)) << identifier;

    // Looked up again after Gold was applied and all the adjusted presets were requested. Had an
    // adjustment reached the library's own preset, 0.5 would show up here in place of the original
    // radii.
    const auto after = library();
    std::vector<float> radiiAfter;
    for (const auto& filter : after->filters())
        if (auto material = std::dynamic_pointer_cast<MNShadedMaterialFilter>(filter))
            radiiAfter.push_back(material->radius());
    // Exact equality is right here: the radii must be the same floats in the same order, not
    // merely close.
    EXPECT_EQ(radiiAfter, ownRadii);
    gold->teardown();
    classic->teardown();
}

// Measures the canvas left over once the logo and its effects are taken off, for two presets of
// each sort.
TEST(StyledVariantGenerators, GlowPresetsGetNoMarginBeyondTheirOverhangAndTheOthersDo)
{
    auto classic = firstClassicSunRiseResult();
    for (const char* identifier : {"Glow", "Glow2", "Gold", "Plastic"}) {
        // A prefix test: rfind starting at position 0 can match at the beginning only, so "Glow"
        // and "Glow2" qualify and "Gold" does not.
        const bool glow = std::string(identifier).rfind("Glow", 0) == 0;
        auto variant = variantOf<PresetCombination>(classic, identifier, 2);
        const platform::Size margin = marginBeyondOverhang(variant);
        if (glow) {
            // The tolerance leaves room for a canvas rounded to whole units; the overhang itself
            // may be fractional.
            EXPECT_NEAR(margin.width, 0, 0.51) << identifier;
            EXPECT_NEAR(margin.height, 0, 0.51) << identifier;
        } else {
            EXPECT_GT(margin.width, 20) << identifier;
            // Both margins derive from the logo's longer side, so they agree up to rounding even
            // though the logo is not square.
            EXPECT_NEAR(margin.width, margin.height, 1.01) << identifier;
        }
        variant->teardown();
    }
    classic->teardown();
}

// Covers two failures that must end alike: Gold has no file at all, and Bronze has one whose
// content cannot be read as a preset.
TEST(StyledVariantGenerators, AMissingOrUnreadablePresetLeavesOnlyTheBackgroundStyled)
{
    // A library of one category holding a damaged Bronze and no Gold at all.
    const auto folder = std::filesystem::path(testing::TempDir()) / "variant-presets";
    // Clears what an earlier run may have left, so that the folder holds nothing but the file
    // written below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Complex-4");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the library looks for it.
    std::ofstream(folder / "Complex-4" / (std::string(kBronzeFile) + ".mondrelFilterPreset")) << "not a preset";
    // The override is static state shared by the whole process, and it must be in place before the
    // first preset lookup.
    MNStylePreset::setBuiltInFilterPresetsFolderForTesting(folder.string());

    auto classic = firstClassicSunRiseResult();
    // Taken from the untouched base as the yardstick: without a preset, the variant's logo must
    // carry these same filters.
    const auto filtersBefore = filterClassNamesOf(classic->logoRootObject());
    for (const char* identifier : {"Gold", "Bronze"}) {
        EXPECT_FALSE(PresetCombination::adjustedPresetForIdentifier(identifier)) << identifier;
        auto variant = variantOf<PresetCombination>(classic, identifier, 4);
        // The missing preset must not cost the variant itself; it still comes back and has to be
        // sound.
        ASSERT_TRUE(variant) << identifier;
        expectSoundVariant(variant, identifier);
        EXPECT_EQ(filterClassNamesOf(variant->logoRootObject()), filtersBefore) << identifier;
        EXPECT_FALSE(filterClassNamesOf(backgroundOf(variant)).empty()) << identifier;
        variant->teardown();
    }
    // Ends the override, as tests running later in the same process would otherwise look in this
    // folder too.
    MNStylePreset::setBuiltInFilterPresetsFolderForTesting(std::nullopt);
    classic->teardown();
}

// Puts chosen variants through a document, saves and reopens it, and compares the canonical
// archives of the two canvases, so filters and colours are covered without naming them one by one.
TEST(StyledVariantGenerators, ADocumentMadeFromAVariantSavesAndReopensEqual)
{
    auto classic = firstClassicSunRiseResult();
    auto manager = VariantsManager::createWithBaseResult(classic);
    auto variants = manager->resultsOfRunWithBaseResultAndRunSeed(classic, kTestRunSeed);
    // The fixed indices below depend on this total: 0 to 25 are flat colours, 26 to 81 gradients
    // and 82 to 97 presets.
    ASSERT_EQ(variants.size(), 98u);
    // A flat colour, a palette gradient, a whole-logo gradient and every preset.
    std::vector<std::size_t> picked = {0, 9, 26, 60};
    // The presets start at 26 + 56 = 82. A change to the number of flat colours or gradients moves
    // this start.
    for (std::size_t i = 82; i < 98; ++i)
        picked.push_back(i);
    for (std::size_t i : picked) {
        // The document gets a copy of the canvas, so tearing the document down does not touch the
        // variant, which is torn down with the others at the end.
        auto document = MNDocument::configuredDocumentWithObjectsContainer(
            platform::copyAs<MNObjectsContainer>(variants[i]->resultObjectsContainer()));
        std::optional<platform::ValueData> bytes;
        auto reopened = picturetest::reopenedDocument(document, &bytes);
        ASSERT_TRUE(reopened) << i;
        const auto before = canonicalarchive::canonicalArchiveOf(document->primaryObjectsContainer());
        const auto after = canonicalarchive::canonicalArchiveOf(reopened->primaryObjectsContainer());
        // Both archives must exist before they are dereferenced below.
        ASSERT_TRUE(before && after) << i;
        EXPECT_EQ(*before, *after) << i;
        document->teardown();
        reopened->teardown();
    }
    tearDown(variants);
    classic->teardown();
}
