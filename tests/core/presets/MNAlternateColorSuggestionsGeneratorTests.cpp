// The palettes computed around one colour: which appear for which colours (their thresholds are
// strict), what the complementary palette holds, that regeneration keeps each palette's result
// object and tells the delegate only when the list of palettes changes, and that colours from
// documents with components out of range or NaN are limited before anything is computed.

#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNAlternateColorSuggestionsGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

std::shared_ptr<MNColor> freeColor(double r, double g, double b, double a)
{
    auto color = MNColor::create(nullptr, true);
    color->setR(r);
    color->setG(g);
    color->setB(b);
    color->setA(a);
    return color;
}

std::shared_ptr<MNColor> hsvColor(double h, double s, double v, double a = 1)
{
    double r = 0, g = 0, b = 0;
    convertHSVtoRGB(h, s, v, &r, &g, &b);
    return freeColor(r, g, b, a);
}

std::vector<std::string> identifiersOf(const MNAlternateColorSuggestionsGenerator& generator)
{
    std::vector<std::string> names;
    for (const auto& result : generator.results())
        names.push_back(result->identifier());
    return names;
}

class CountingDelegate : public MNAlternateColorSuggestionsGeneratorDelegate {
public:
    void alternateColorSuggestionsGeneratorDidUpdateResults(const std::shared_ptr<MNAlternateColorSuggestionsGenerator>&) override
    {
        ++calls;
    }
    int calls = 0;
};

const std::vector<std::string> kAll = {"ComplementaryColor", "SplitComplementaryColor", "TriadicColor", "TetradicColor",
                                       "SquareColor",        "LightHue",                "StrongHue",    "LowMidTones",
                                       "MidTones",           "HighMidTones",            "Pastel",       "Light",
                                       "Brightness",         "Saturation"};

} // namespace

TEST(AlternateColorSuggestions, WhichPalettesAColorGetsFollowsItsSaturationValueAndAlpha)
{
    struct Case {
        const char* what;
        std::shared_ptr<MNColor> color;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"pure red", freeColor(1, 0, 0, 1), kAll},
        {"value 0.1, saturation 1", hsvColor(0.3, 1, 0.1), {"LowMidTones", "MidTones", "HighMidTones", "Light", "Brightness"}},
        {"saturation exactly 0.7", freeColor(1, 0.3, 0.3, 1),
         {"ComplementaryColor", "SplitComplementaryColor", "TriadicColor", "TetradicColor", "SquareColor", "LightHue",
          "StrongHue", "LowMidTones", "MidTones", "HighMidTones", "Light", "Brightness", "Saturation"}},
        {"saturation 0.71", freeColor(1, 0.29, 0.29, 1), kAll},
        {"grey", freeColor(0.5, 0.5, 0.5, 1), {"Brightness"}},
        {"alpha exactly 0.1", freeColor(1, 0, 0, 0.1), {}},
        {"transparent", freeColor(0, 0, 1, 0), {}},
    };
    for (const auto& c : cases) {
        auto generator = MNAlternateColorSuggestionsGenerator::create(nullptr);
        generator->setColorAndColorsContainer(c.color, nullptr);
        EXPECT_EQ(identifiersOf(*generator), c.expected) << c.what;
    }
    // Alpha 0.1 is enough to ask, though no palette needs so little.
    EXPECT_TRUE(MNAlternateColorSuggestionsGenerator::canGenerateAnySuggestionsForColor(freeColor(1, 0, 0, 0.1)));
    EXPECT_FALSE(MNAlternateColorSuggestionsGenerator::canGenerateAnySuggestionsForColor(freeColor(1, 0, 0, 0.09)));
    EXPECT_FALSE(MNAlternateColorSuggestionsGenerator::canGenerateAnySuggestionsForColor(nullptr));
}

TEST(AlternateColorSuggestions, PalettesHoldTheirColorsInTableOrderWithLocalisedTitles)
{
    auto generator = MNAlternateColorSuggestionsGenerator::create(nullptr);
    generator->setColorAndColorsContainer(freeColor(1, 0, 0, 1), nullptr);
    const auto complementary = generator->findResultForIdentifier("ComplementaryColor");
    ASSERT_TRUE(complementary);
    // Value 1 leaves out the two brighter shifts: the red, then cyan at 0.7, 0.85 and 1.
    const auto& colors = complementary->colors();
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(colors[0], generator->color()) << "the first colour is the generator's own copy";
    const double values[] = {0.7, 0.85, 1.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(colors[std::size_t(i) + 1]->r(), 0, 1e-6);
        EXPECT_NEAR(colors[std::size_t(i) + 1]->g(), values[i], 1e-6);
        EXPECT_NEAR(colors[std::size_t(i) + 1]->b(), values[i], 1e-6);
        EXPECT_FALSE(colors[std::size_t(i) + 1]->colorsContainer()) << "palette colours are free colours";
    }
    EXPECT_EQ(complementary->name(), "Complementary");

    struct Count {
        const char* identifier;
        std::size_t colors;
    };
    for (const Count& count : {Count{"SplitComplementaryColor", 5}, Count{"TriadicColor", 3}, Count{"TetradicColor", 4},
                               Count{"SquareColor", 4}, Count{"LightHue", 11}, Count{"StrongHue", 11},
                               Count{"LowMidTones", 10}, Count{"Pastel", 10}, Count{"Light", 10},
                               Count{"Brightness", 10}, Count{"Saturation", 10}}) {
        const auto result = generator->findResultForIdentifier(count.identifier);
        ASSERT_TRUE(result) << count.identifier;
        EXPECT_EQ(result->colors().size(), count.colors) << count.identifier;
        EXPECT_NE(result->name().rfind("_MNAlternateColorSuggestionsGenerator_", 0), 0u)
            << count.identifier << " has an English title";
    }
    // The triadic hues are 0.33 and 0.66 of the circle, not thirds.
    const auto triadic = generator->findResultForIdentifier("TriadicColor")->colors();
    EXPECT_NEAR(triadic[1]->h(), 0.33, 1e-6);
    EXPECT_NEAR(triadic[2]->h(), 0.66, 1e-6);
    // The tones keep the hue range and fix saturation and value.
    const auto mid = generator->findResultForIdentifier("MidTones")->colors();
    EXPECT_NEAR(mid.front()->h(), 1 - 0.075, 1e-6) << "h - 5 x 0.015, wrapped";
    EXPECT_NEAR(mid.front()->s(), 0.5, 1e-6);
    EXPECT_NEAR(mid.front()->v(), 0.4, 1e-6);
    // A nearly grey colour keeps only the five value steps of the brightness ramp.
    generator->setColorAndColorsContainer(freeColor(0.5, 0.49, 0.49, 1), nullptr);
    EXPECT_EQ(generator->findResultForIdentifier("Brightness")->colors().size(), 5u);
}

TEST(AlternateColorSuggestions, RegenerationKeepsResultObjectsAndTellsTheDelegateOnlyOfNewLists)
{
    auto delegate = std::make_shared<CountingDelegate>();
    auto generator = MNAlternateColorSuggestionsGenerator::create(delegate);
    auto container = MNColorsContainer::create();
    generator->setColorAndColorsContainer(freeColor(1, 0, 0, 1), container);
    EXPECT_EQ(delegate->calls, 1) << "the first palettes are a new list";
    EXPECT_EQ(generator->colorsContainer(), container);
    const auto before = generator->results();
    const auto firstColors = before.front()->colors();

    // Another colour with the same palettes refills the same objects and says nothing.
    generator->setColorAndColorsContainer(freeColor(0, 0.8, 0.2, 1), container);
    EXPECT_EQ(generator->results(), before);
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_NE(generator->results().front()->colors(), firstColors) << "refilled with the new colour's palettes";
    EXPECT_NEAR(generator->results().front()->colors().front()->g(), 0.8, 1e-9);

    // The very colour and container held: nothing at all happens.
    const auto held = generator->results().front()->colors();
    generator->setColorAndColorsContainer(generator->color(), container);
    EXPECT_EQ(generator->results().front()->colors(), held);

    // Fewer palettes: a new list; the palettes that stay are still the same objects.
    generator->setColorAndColorsContainer(hsvColor(0.3, 1, 0.1), container);
    EXPECT_EQ(delegate->calls, 2);
    const auto tones = generator->findResultForIdentifier("MidTones");
    EXPECT_EQ(tones, before[8]);
    EXPECT_FALSE(generator->findResultForIdentifier("TriadicColor"));

    // No colour: no palettes.
    generator->setColorAndColorsContainer(nullptr, container);
    EXPECT_TRUE(generator->results().empty());
    EXPECT_EQ(delegate->calls, 3);
    generator->teardown();
    EXPECT_FALSE(generator->delegate());
}

TEST(AlternateColorSuggestions, ComponentsOutOfRangeOrNaNAreLimitedBeforeThePalettesAreMade)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto generator = MNAlternateColorSuggestionsGenerator::create(nullptr);
    // Red above 1, green NaN (0), blue below 0, alpha 3: pure opaque red.
    auto wild = freeColor(7, nan, -2, 3);
    generator->setColorAndColorsContainer(wild, nullptr);
    EXPECT_EQ(identifiersOf(*generator), kAll);
    const auto& color = *generator->color();
    EXPECT_EQ(color.r(), 1);
    EXPECT_EQ(color.g(), 0);
    EXPECT_EQ(color.b(), 0);
    EXPECT_EQ(color.a(), 1);
    EXPECT_TRUE(std::isnan(wild->g())) << "the caller's colour is left as it was";
    for (const auto& result : generator->results())
        for (const auto& c : result->colors())
            for (double component : {c->r(), c->g(), c->b(), c->a()})
                EXPECT_TRUE(component >= 0 && component <= 1) << result->identifier();
    // An alpha that is not a number counts as 0: no palettes, and not enough to ask.
    generator->setColorAndColorsContainer(freeColor(1, 0, 0, nan), nullptr);
    EXPECT_TRUE(generator->results().empty());
    EXPECT_FALSE(MNAlternateColorSuggestionsGenerator::canGenerateAnySuggestionsForColor(freeColor(1, 0, 0, nan)));
}
