/*
 * Checks the conversions between RGB, HSV, XYZ and Lab against worked colours. RGB, saturation and
 * value run from 0 to 1, hue counts whole turns, and XYZ is scaled so that white has Y = 100. The
 * HSV tests use doubles and cover each direction alone, then the round trip; the Lab and XYZ tests
 * use floats and looser tolerances. Inputs on both sides of each curve's threshold show which
 * branch was taken.
 */
#include "core/paint/MNColorConversions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Serves both directions: one test feeds h, s, v and expects r, g, b, the other the reverse.
struct HSVCase {
    double h, s, v;
    double r, g, b;
};

TEST(ColorConversions, HSVToRGBFollowsTheSectorRule)
{
    const HSVCase cases[] = {
        {0, 1, 1, 1, 0, 0},            // red
        {1.0 / 3, 1, 1, 0, 1, 0},      // green
        {2.0 / 3, 1, 1, 0, 0, 1},      // blue
        {1, 1, 1, 1, 0, 0},            // a whole turn is red again
        {-1.0 / 3, 1, 1, 0, 0, 1},     // negative hues wrap
        {1.0 / 6, 1, 1, 1, 1, 0},      // yellow
        {0.25, 0, 0.4, 0.4, 0.4, 0.4}, // no saturation: grey at the value
        {0.5, -1, 0.7, 0.7, 0.7, 0.7}, // saturation below 0 also grey
        {0.5, 0.5, 1, 0.5, 1, 1},      // half-saturated cyan
    };
    for (const auto& c : cases) {
        // No expected component is negative, so an output left unwritten fails.
        double r = -1, g = -1, b = -1;
        convertHSVtoRGB(c.h, c.s, c.v, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-9) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(g, c.g, 1e-9) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(b, c.b, 1e-9) << c.h << " " << c.s << " " << c.v;
    }
}

TEST(ColorConversions, RGBToHSVGivesHueSaturationAndValue)
{
    // Magenta by hand: red is the maximum, (g - b) / (max - min) = -1, a sixth of that is -1/6,
    // and adding a turn gives 5/6. Black and grey have no hue, and 0 is expected for them.
    const HSVCase cases[] = {
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0.5, 0.5, 0.5, 0.5}, // grey: saturation 0
        {2.0 / 3, 1, 1, 0, 0, 1},
        {1.0 / 3, 1, 1, 0, 1, 0},
        {0, 1, 1, 1, 0, 0},
        {5.0 / 6, 1, 1, 1, 0, 1}, // magenta: a negative intermediate hue wraps up
    };
    for (const auto& c : cases) {
        double h = -1, s = -1, v = -1;
        convertRGBtoHSV(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_NEAR(h, c.h, 1e-9);
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);
    }
}

TEST(ColorConversions, HSVRoundTripsReproduceTheColour)
{
    // Starts from RGB because grey loses its hue in HSV, so the opposite trip could not be exact.
    for (double r = 0; r <= 1.0; r += 0.125)
        for (double g = 0; g <= 1.0; g += 0.25)
            for (double b = 0; b <= 1.0; b += 0.2) {
                double h, s, v, r2, g2, b2;
                convertRGBtoHSV(r, g, b, &h, &s, &v);
                convertHSVtoRGB(h, s, v, &r2, &g2, &b2);
                EXPECT_NEAR(r2, r, 1e-9);
                EXPECT_NEAR(g2, g, 1e-9);
                EXPECT_NEAR(b2, b, 1e-9);
            }
}

// One tolerance covers all three outputs; bStar is Lab's b, kept apart from blue.
struct LabCase {
    float r, g, b;
    float l, a, bStar, tolerance;
};

TEST(ColorConversions, LabOfKnownColours)
{
    const LabCase cases[] = {
        {1, 1, 1, 100, 0, 0, 0.05f},
        {0, 0, 0, 0, 0, 0, 1e-4f},
        {1, 0, 0, 53.24f, 80.09f, 67.20f, 0.2f},
        {0, 0, 1, 32.30f, 79.19f, -107.86f, 0.2f},
        {0.5f, 0.5f, 0.5f, 53.39f, 0, 0, 0.05f},
    };
    for (const auto& c : cases) {
        float l = -1, a = -1, b = -1;
        convertRGBtoLAB(c.r, c.g, c.b, &l, &a, &b);
        EXPECT_NEAR(l, c.l, c.tolerance) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(a, c.a, c.tolerance) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR(b, c.bStar, c.tolerance) << c.r << " " << c.g << " " << c.b;
    }
}

TEST(ColorConversions, TheKneeOfTheSRGBCurveTakesTheLinearBranch)
{
    float x, y, z;
    convertRGBtoXYZ(0.04045f, 0.04045f, 0.04045f, &x, &y, &z);
    // Linear: 0.04045 / 12.92 x 100 per channel; Y sums the weights 0.2126 + 0.7152 + 0.0722.
    const float linear = 0.04045f * 0.07739938080495357f * 100.0f;
    EXPECT_NEAR(y, linear * 1.0f, 1e-4f);
    EXPECT_NEAR(x, linear * (0.4124f + 0.3576f + 0.1805f), 1e-4f);
    // Just above the knee the power curve takes over, and the two meet.
    convertRGBtoXYZ(0.0405f, 0.0405f, 0.0405f, &x, &y, &z);
    // The input is slightly above the knee, so the tolerance leaves room for that small rise.
    EXPECT_NEAR(y, linear, 2e-3f);
    // The power branch at 0.5: ((0.5 + 0.055) / 1.055)^2.4 = 0.21404.
    convertRGBtoXYZ(0.5f, 0.5f, 0.5f, &x, &y, &z);
    EXPECT_NEAR(y, 21.404f, 0.01f);
}

TEST(ColorConversions, XYZToLabUsesTheCubeRootAboveTheThreshold)
{
    float l, a, b;
    // These are the white point's own coordinates: every ratio is 1, so L* = 116 - 16 = 100 and a
    // and b cancel.
    convertXYZtoLAB(95.047f, 100.0f, 108.883f, &l, &a, &b);
    EXPECT_NEAR(l, 100.0f, 1e-3f);
    EXPECT_NEAR(a, 0.0f, 1e-3f);
    EXPECT_NEAR(b, 0.0f, 1e-3f);
    // Below 0.008856 the straight line: L* = 116 (7.787 t + 16/116) - 16 = 903.3 t.
    convertXYZtoLAB(0, 0.5f, 0, &l, &a, &b);
    // Here t = 0.5 / 100 = 0.005 and L* is about 4.52; the cube root would give about 3.84.
    EXPECT_NEAR(l, 116.0f * 7.787f * 0.005f, 1e-3f);
}

} // namespace
