// Random colours that look well on a logo. The arithmetic is kept exactly as the layouts were
// tuned with it: draws taken modulo 100, the single-precision factor 0.01 (0.0099999998) with
// its products formed in single precision, and dark browns and olives drawn again.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase.h"

#include "core/helpers/HVColorHelper.h"

#include <cmath>

using Utilities = MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase;

namespace {

constexpr float kHundredth = 0.01f;

// (draw mod 100) x 0.01, in single precision, widened.
double hundredths(std::int32_t draw)
{
    // Gives steps of 0.01 from 0 to 0.99, so 1 is never reached; a draw of 250 leaves 50 and gives
    // about 0.5. The draws are positive, so the remainder is never negative.
    return static_cast<double>(static_cast<float>(draw % 100) * kHundredth);
}

} // namespace

platform::Color Utilities::colorWithRedGreenBlue(float red, float green, float blue) const
{
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(red, green, blue, 1.0f);
}

platform::Color Utilities::colorWithRedGreenBlueAlpha(float red, float green, float blue, float alpha) const
{
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(red, green, blue, alpha);
}

// Each attempt takes three draws in the order hue, brightness, saturation, whichever outputs are
// null. Changing the order or skipping a draw would change the later colours of the same seed.
void Utilities::generatePleasantHueAndBrightnessAndSaturationWithMinBrightnessAndMaxBrightnessAndMinSaturationAndMaxSaturation(
    double* hue, double* brightness, double* saturation, double minBrightness, double maxBrightness, double minSaturation,
    double maxSaturation)
{
    double h = 0, b = 0;
    std::int32_t s = 0;
    // Dark colours in two hue bands are drawn again. With brightness limits 0.2 and 0.8, draws of
    // 10 and 50 give hue 0.10 and brightness 0.5, which is rejected, while hue 0.17 at brightness
    // 0.6 passes. Hues outside both bands pass at any brightness, so a dark range can still end
    // the loop.
    do {
        h = hundredths(randomNumber());
        b = hundredths(randomNumber()) * (maxBrightness - minBrightness) + minBrightness;
        s = randomNumber();
    } while ((b < 0.75 && 0.07 < h && h < 0.15) || (b < 0.5 && 0.15 < h && h < 0.2));
    if (hue)
        *hue = h;
    if (brightness)
        *brightness = b;
    // Limits 0.4 and 0.9 with a draw of 150 give 0.5 x 0.5 + 0.4, about 0.65.
    if (saturation)
        *saturation = (maxSaturation - minSaturation) * hundredths(s) + minSaturation;
}

platform::Color Utilities::randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(double minBrightness,
                                                                                                 double maxBrightness,
                                                                                                 double minSaturation,
                                                                                                 double maxSaturation)
{
    double hue = 0, brightness = 0, saturation = 0;
    generatePleasantHueAndBrightnessAndSaturationWithMinBrightnessAndMaxBrightnessAndMinSaturationAndMaxSaturation(
        &hue, &brightness, &saturation, minBrightness, maxBrightness, minSaturation, maxSaturation);
    // This helper takes brightness before saturation; swapping the two would still compile.
    return HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(static_cast<float>(hue), static_cast<float>(brightness),
                                                                         static_cast<float>(saturation), 1.0f);
}

std::vector<platform::Color>
Utilities::generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
    std::int64_t count, bool randomHardColorCuts, double minBrightness, double maxBrightness, double minSaturation,
    double maxSaturation)
{
    std::vector<platform::Color> colors;
    double baseHue = 0;
    // Drawn before the count is checked, so a count of zero or less returns no colours but still
    // moves the sequence on.
    generatePleasantHueAndBrightnessAndSaturationWithMinBrightnessAndMaxBrightnessAndMinSaturationAndMaxSaturation(
        &baseHue, nullptr, nullptr, minBrightness, maxBrightness, minSaturation, maxSaturation);
    if (count <= 0)
        return colors;
    colors.reserve(std::size_t(count));
    double spread = 0.5;
    while (static_cast<std::int64_t>(colors.size()) < count) {
        double brightness = 0, saturation = 0;
        generatePleasantHueAndBrightnessAndSaturationWithMinBrightnessAndMaxBrightnessAndMinSaturationAndMaxSaturation(
            nullptr, &brightness, &saturation, minBrightness, maxBrightness, minSaturation, maxSaturation);
        double hue = 0;
        if (!randomHardColorCuts) {
            // Soft palette: hues stay within about an eighth of the colour circle on either side
            // of the base, from -0.125 to +0.1225.
            hue = baseHue + hundredths(randomNumber()) * 0.25 - 0.125;
        } else {
            // At the first spread of 0.5 this covers the same width as the soft palette, and it
            // halves with each cut.
            hue = baseHue + (hundredths(randomNumber()) * spread - spread / 2) / 2;
            // About one colour in three is followed by a cut. This colour's hue is already set, so
            // the jump shows from the next one on. Truncation drops whole turns and keeps the
            // sign: 0.7 + 0.5 becomes 0.2, while 0.2 - 0.5 stays -0.3. Halving the spread makes
            // later jumps smaller.
            if (randomNumber() % 3 == 0) {
                baseHue += randomNumber() % 2 == 0 ? spread : -spread;
                baseHue -= std::trunc(baseHue);
                spread /= 2;
            }
        }
        colors.push_back(HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(
            static_cast<float>(hue), static_cast<float>(brightness), static_cast<float>(saturation), 1.0f));
    }
    return colors;
}
