#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HelperLog.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include <vector>

using platform::Color;

namespace {

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

double hueOf(const Color& c)
{
    double h = 0;
    c.getHSB(&h, nullptr, nullptr);
    return h;
}

} // namespace

TEST(ColorStrings, WritesThreePartsWhenOpaqueAndFourOtherwise)
{
    EXPECT_EQ(HVColorHelper::stringFromPlatformColor(Color::rgb(1, 0, 0)), "1.000000;0.000000;0.000000");
    EXPECT_EQ(HVColorHelper::stringFromPlatformColor(Color::rgb(1, 0, 0, 0.5)), "1.000000;0.000000;0.000000;0.500000");
    // Grey colours are written in RGB.
    EXPECT_EQ(HVColorHelper::stringFromPlatformColor(Color::gray(0.25)), "0.250000;0.250000;0.250000");
}

TEST(ColorStrings, ReadsThreeOrFourPartsOnly)
{
    std::vector<std::string> lines;
    auto previous = HelperLog::setSink(
        [&](HelperLog::Channel, std::string_view, int, std::string_view message) { lines.emplace_back(message); });
    const auto three = HVColorHelper::platformColorFromString("1;0.5;0");
    ASSERT_TRUE(three);
    EXPECT_EQ(*three, Color::rgb(1, 0.5, 0, 1));
    const auto four = HVColorHelper::platformColorFromString("0.25;0.5;0.75;0.125");
    ASSERT_TRUE(four);
    EXPECT_EQ(*four, Color::rgb(0.25, 0.5, 0.75, 0.125));
    EXPECT_FALSE(HVColorHelper::platformColorFromString("1;0"));
    EXPECT_FALSE(HVColorHelper::platformColorFromString("1;0;0;1;1"));
    EXPECT_FALSE(HVColorHelper::platformColorFromString(""));
    HelperLog::setSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"Error parsing Color: 1;0", "Error parsing Color: 1;0;0;1;1"}));
}

TEST(ColorStrings, UnreadablePartsReadAsZero)
{
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"a;b;c", Color::rgb(0, 0, 0, 1)},
        {"nan;inf;-inf", Color::rgb(0, 0, 0, 1)},
        {" 0.5x; +0.25 ;1e-1", Color::rgb(0.5, 0.25, static_cast<double>(0.1f), 1)},
        {";;", Color::rgb(0, 0, 0, 1)},
        {"0,5;0;0", Color::rgb(0, 0, 0, 1)}, // a comma is no decimal point
    };
    for (const Case& c : cases) {
        const auto color = HVColorHelper::platformColorFromString(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(*color, c.expected) << c.text;
    }
}

// The string form goes into documents: a comma-decimal locale must not change it.
TEST(ColorStrings, RoundTripUnderCommaDecimalLocale)
{
    const std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german)
        german = std::setlocale(LC_ALL, "de_DE");
    // Without a German C locale installed, the C++ global locale above still has a comma.
    const Color original = Color::rgb(0.123456, 0.5, 1, 0.25);
    const std::string text = HVColorHelper::stringFromPlatformColor(original);
    const auto back = HVColorHelper::platformColorFromString(text);
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previousGlobal);

    EXPECT_EQ(text, "0.123456;0.500000;1.000000;0.250000");
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->components[0], 0.123456, 1e-6);
    EXPECT_EQ(HVColorHelper::stringFromPlatformColor(*back), text);
    if (!german)
        GTEST_LOG_(INFO) << "no German C locale installed; checked with a comma-decimal C++ locale only";
}

TEST(ColorHelper, HueShiftWrapsIntoTheUnitRange)
{
    const Color hue09 = Color::hsb(0.9, 1, 1);
    EXPECT_NEAR(hueOf(HVColorHelper::platformColorWithHue(hue09, 0.3f)), 0.2, 1e-6);
    const Color hue02 = Color::hsb(0.2, 1, 1);
    EXPECT_NEAR(hueOf(HVColorHelper::platformColorWithHue(hue02, -1.5f)), 0.7, 1e-6);
    // Huge and non-finite shifts terminate.
    HVColorHelper::platformColorWithHue(hue02, 1e30f);
    HVColorHelper::platformColorWithHue(hue02, -1e30f);
    EXPECT_NEAR(hueOf(HVColorHelper::platformColorWithHue(hue02, std::nanf(""))), 0.2, 1e-6);
}

TEST(ColorHelper, HueBrightnessSaturationOrderAndReadBack)
{
    const Color c = HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(0.5f, 0.8f, 0.25f, 0.5f);
    float h = 0, b = 0, s = 0, a = 0;
    EXPECT_TRUE(HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(&h, &b, &s, &a, c));
    EXPECT_NEAR(h, 0.5, 1e-6);
    EXPECT_NEAR(b, 0.8, 1e-6);
    EXPECT_NEAR(s, 0.25, 1e-6);
    EXPECT_NEAR(a, 0.5, 1e-6);
    EXPECT_TRUE(HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(nullptr, nullptr, nullptr,
                                                                                            nullptr, c));
}

TEST(ColorHelper, PredominantColour)
{
    const Color white = Color::rgb(1, 1, 1);
    const Color red = Color::rgb(1, 0, 0);
    const Color green = Color::rgb(0, 1, 0);
    EXPECT_EQ(HVColorHelper::findPredominantColorInPlatformColors({white, red}), red);
    EXPECT_EQ(HVColorHelper::findPredominantColorInPlatformColors({red, green}), red); // first of equals
    EXPECT_FALSE(HVColorHelper::findPredominantColorInPlatformColors({Color::black(), Color::rgb(0, 0, 0, 0.5)}));
    EXPECT_FALSE(HVColorHelper::findPredominantColorInPlatformColors({}));
}

TEST(ColorHelper, SelectionColourReplacesGreys)
{
    HVColorHelper::setPlatformSelectedTextBackgroundColor(Color::rgb(0.7, 0.7, 0.72));
    const Color replaced = HVColorHelper::platformSelectionColor();
    EXPECT_EQ(replaced, Color::rgb(0.6000000238418579, 0.75, 1, 1));
    EXPECT_EQ(HVColorHelper::platformSelectionColorPreventingColorsWithNoSaturation(false), Color::rgb(0.7, 0.7, 0.72));
    HVColorHelper::setPlatformSelectedTextBackgroundColor(Color::rgb(0.3, 0.5, 0.9));
    EXPECT_EQ(HVColorHelper::platformSelectionColor(), Color::rgb(0.3, 0.5, 0.9));
}
