/*
 * Creates, converts, compares and stores colours for drawing code and archives. The text form,
 * components separated by semicolons, links stringFromPlatformColor with platformColorFromString,
 * and archiving builds on that pair. The selection colour is the one piece of shared state: a
 * process-wide value guarded by a mutex, which can be replaced and is adjusted when read if it is
 * too grey.
 */
#include "core/helpers/HVColorHelper.h"

#include "core/helpers/HelperLog.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/GraphicsContext.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <mutex>

using platform::Color;

namespace {

// A function-local static is built on first use, and C++ makes that thread-safe, so the mutex is
// ready even for calls during static initialization.
std::mutex& selectionMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared value, so callers must hold selectionMutex while they use
// it.
Color& selectedTextBackground()
{
    static Color color = Color::rgb(0.70, 0.84, 1.0, 1.0);
    return color;
}

// Reads a number the way the platform's string-to-float does: leading blanks skipped, the
// longest number prefix taken, 0 when there is none. Always with a decimal point.
float parseComponent(std::string_view text)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // first.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    float value = 0.0f;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    // Covers text without a number as well as a number too large for a float.
    if (result.ec != std::errc())
        return 0.0f;
    // "nan" and "inf" are numbers to the parser, but no colour component.
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

Color HVColorHelper::newCGColorRefWithRedGreenBlueAlpha(float red, float green, float blue, float alpha)
{
    return Color::rgb(red, green, blue, alpha);
}

void HVColorHelper::setStrokeColorWithRedGreenBlueAlphaInContext(float red, float green, float blue, float alpha,
                                                                 platform::GraphicsContext& context)
{
    context.setStrokeColor(newCGColorRefWithRedGreenBlueAlpha(red, green, blue, alpha));
}

void HVColorHelper::setFillColorWithRedGreenBlueAlphaInContext(float red, float green, float blue, float alpha,
                                                               platform::GraphicsContext& context)
{
    context.setFillColor(newCGColorRefWithRedGreenBlueAlpha(red, green, blue, alpha));
}

std::optional<Color> HVColorHelper::newCGColorRefFromPlattformColor(const std::optional<Color>& color)
{
    return color;
}

std::optional<Color> HVColorHelper::platformColorFromCGColorRef(const std::optional<Color>& color)
{
    return color;
}

Color HVColorHelper::platformColorWithRedGreenBlueAlpha(float red, float green, float blue, float alpha)
{
    return Color::rgb(red, green, blue, alpha);
}

Color HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(float hue, float brightness, float saturation,
                                                                   float alpha)
{
    // Brightness and saturation change places here: this interface takes brightness first,
    // Color::hsb saturation first. All are plain numbers, so the compiler would not notice a
    // mix-up.
    return Color::hsb(hue, saturation, brightness, alpha);
}

Color HVColorHelper::platformColorWithAlpha(const Color& color, float alpha)
{
    return color.withAlpha(alpha);
}

// The shift is in whole turns of the colour circle: hue 0.9 shifted by 0.3 gives 1.2 and wraps to
// 0.2. Saturation, brightness and alpha are kept.
Color HVColorHelper::platformColorWithHue(const Color& color, float shift)
{
    double hue = 0, saturation = 0, brightness = 0, alpha = 1;
    color.getHSB(&hue, &saturation, &brightness, &alpha);
    double h = hue;
    // A shift of NaN or infinity counts as no shift.
    if (std::isfinite(shift))
        h += shift;
    // Stepping by whole turns would never end for huge shifts; those wrap in one step.
    if (std::fabs(h) > 1.0e6)
        h -= std::floor(h);
    while (h < 0)
        h += 1;
    // Exactly 1 is left as it is and not turned into 0.
    while (h > 1)
        h -= 1;
    return Color::hsb(h, saturation, brightness, alpha);
}

Color HVColorHelper::plattformColorBlendedWithColorWithFraction(const Color& first, const Color& second, float fraction)
{
    return first.blendedWithFraction(fraction, second);
}

// Each output may be null when the caller does not need it. The result is true for every colour.
bool HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(float* hue, float* brightness,
                                                                                  float* saturation, float* alpha,
                                                                                  const Color& color)
{
    double h = 0, s = 0, b = 0, a = 1;
    color.getHSB(&h, &s, &b, &a);
    if (hue)
        *hue = static_cast<float>(h);
    if (brightness)
        *brightness = static_cast<float>(b);
    if (saturation)
        *saturation = static_cast<float>(s);
    if (alpha)
        *alpha = static_cast<float>(a);
    return true;
}

// Scores each colour by saturation plus brightness, so a vivid bright colour beats white, which
// has no saturation.
std::optional<Color> HVColorHelper::findPredominantColorInPlatformColors(const std::vector<Color>& colors)
{
    std::optional<Color> best;
    double bestScore = 0;
    for (const Color& color : colors) {
        double saturation = 0, brightness = 0;
        color.getHSB(nullptr, &saturation, &brightness);
        const double score = saturation + brightness;
        // The strict comparison keeps the first of equal scores. It also means that a colour
        // scoring 0, such as black, is never chosen: a list of only black gives none, just as an
        // empty list does.
        if (score > bestScore) {
            bestScore = score;
            best = color;
        }
    }
    return best;
}

std::optional<Color> HVColorHelper::platformColorFromString(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty parts are kept, so "1;;0" has three parts and its middle one reads as 0. A trailing
    // semicolon after three numbers makes a fourth, empty part, which sets alpha to 0.
    for (;;) {
        const std::size_t semicolon = text.find(';', start);
        parts.push_back(text.substr(start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start));
        if (semicolon == std::string_view::npos)
            break;
        start = semicolon + 1;
    }
    if (parts.size() != 3 && parts.size() != 4) {
        HelperLog::systemLog(fmt::format("Error parsing Color: {}", text));
        return std::nullopt;
    }
    // Three parts mean an opaque colour, matching the writer, which leaves out an alpha of 1.
    const float alpha = parts.size() == 4 ? parseComponent(parts[3]) : 1.0f;
    return Color::rgb(parseComponent(parts[0]), parseComponent(parts[1]), parseComponent(parts[2]), alpha);
}

// Writes six decimals per component, so finer differences are lost on the way through text. Opaque
// red becomes "1.000000;0.000000;0.000000".
std::string HVColorHelper::stringFromPlatformColor(const Color& color)
{
    const Color rgb = color.toGenericRGB();
    const auto& c = rgb.components;
    // fmt formats without the process locale: the decimal point stays a point.
    if (c[3] < 1.0)
        return fmt::format("{:f};{:f};{:f};{:f}", c[0], c[1], c[2], c[3]);
    return fmt::format("{:f};{:f};{:f}", c[0], c[1], c[2]);
}

Color HVColorHelper::platformSelectionColor()
{
    return platformSelectionColorPreventingColorsWithNoSaturation(true);
}

Color HVColorHelper::platformSelectionColorPreventingColorsWithNoSaturation(bool preventNoSaturation)
{
    Color base;
    {
        // The lock covers just the copy; the calculations below work on the local value.
        std::lock_guard lock(selectionMutex());
        base = selectedTextBackground();
    }
    if (!preventNoSaturation)
        return base;
    const Color device = base.toGenericRGB();
    const auto r = static_cast<float>(device.components[0]);
    const auto g = static_cast<float>(device.components[1]);
    const auto b = static_cast<float>(device.components[2]);
    // Adds up how far each component lies from their mean. The initial 0.70, 0.84, 1.0 has a mean
    // near 0.85 and a sum near 0.31, so it is kept; a grey with three equal components sums to
    // about 0 and is replaced by a fixed light blue.
    const float m = (r + g + b) * 0.33333334f;
    if (std::fabs(r - m) + std::fabs(g - m) + std::fabs(b - m) < 0.2f)
        return Color::rgb(static_cast<double>(0.6f), 0.75, 1.0, 1.0);
    return base;
}

void HVColorHelper::setPlatformSelectedTextBackgroundColor(const Color& color)
{
    std::lock_guard lock(selectionMutex());
    selectedTextBackground() = color;
}

// --- Archiving ---

namespace {

constexpr const char* kColorHandleClassName = "MNColorHandle";

// The writer and both lookups must derive the key here: "fill" becomes "fill_ColorString".
std::string colorStringKey(std::string_view key)
{
    return std::string(key) + "_ColorString";
}

} // namespace

// A colour can be present as an object under the key itself or as text under the derived key.
bool HVColorHelper::archiverContainsColorForKey(platform::KeyedUnarchiver& coder, std::string_view key)
{
    return coder.containsValueForKey(key) || coder.containsValueForKey(colorStringKey(key));
}

// Writes just the text form. No colour is stored as transparent black, so it reads back as a
// colour and not as none.
void HVColorHelper::archivePlatformColorForKeyWithCoder(const std::optional<Color>& color, std::string_view key,
                                                        platform::KeyedArchiver& coder)
{
    coder.encodeString(stringFromPlatformColor(color.value_or(Color::rgb(0, 0, 0, 0))), colorStringKey(key));
}

platform::Value HVColorHelper::unarchivePlatformColorOrColorHandleForKeyWithCoder(std::string_view key,
                                                                                 platform::KeyedUnarchiver& coder)
{
    // The object under the plain key takes precedence; if it decodes to null, the text form is
    // still tried. The result may be a colour handle, which the caller has to tell apart from a
    // colour.
    if (coder.containsValueForKey(key)) {
        platform::Value value = coder.decodeObjectOfClasses({platform::ArchiveClass::Color, kColorHandleClassName}, key);
        if (!value.isNull())
            return value;
    }
    // Missing text and text that does not parse both end in a null value.
    if (std::optional<std::string> text = coder.decodeString(colorStringKey(key)))
        if (std::optional<Color> color = platformColorFromString(*text))
            return platform::Value(*color);
    return platform::Value();
}

std::optional<Color> HVColorHelper::unarchivePlatformColorForKeyWithCoder(std::string_view key,
                                                                         platform::KeyedUnarchiver& coder)
{
    const platform::Value value = unarchivePlatformColorOrColorHandleForKeyWithCoder(key, coder);
    // A decoded value that is not a colour, such as a handle, gives none here; callers that need
    // handles use the function above.
    if (const Color* color = value.asColor())
        return *color;
    return std::nullopt;
}
