#pragma once

// Making and converting colours, hue and brightness work, and the text form of a colour that
// archives and saved states hold: "r;g;b" for opaque colours, "r;g;b;a" otherwise, each with
// six decimals and always a decimal point, whatever the process locale.
//
// The platform colour and the drawing colour are the same value type here (platform::Color);
// "none" is an empty optional.

#include "platform/graphics/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GraphicsContext;
class KeyedArchiver;
class KeyedUnarchiver;
class Value;
} // namespace platform

class HVColorHelper {
public:
    static platform::Color newCGColorRefWithRedGreenBlueAlpha(float red, float green, float blue, float alpha);
    static void setStrokeColorWithRedGreenBlueAlphaInContext(float red, float green, float blue, float alpha,
                                                            platform::GraphicsContext& context);
    static void setFillColorWithRedGreenBlueAlphaInContext(float red, float green, float blue, float alpha,
                                                          platform::GraphicsContext& context);
    static std::optional<platform::Color> newCGColorRefFromPlattformColor(const std::optional<platform::Color>& color);
    static std::optional<platform::Color> platformColorFromCGColorRef(const std::optional<platform::Color>& color);

    static platform::Color platformColorWithRedGreenBlueAlpha(float red, float green, float blue, float alpha);
    // Note the order: hue, brightness, saturation.
    static platform::Color platformColorWithHueBrightnessSaturationAlpha(float hue, float brightness,
                                                                         float saturation, float alpha);
    static platform::Color platformColorWithAlpha(const platform::Color& color, float alpha);
    // Hue shifted by `shift` and wrapped into 0 ... 1.
    static platform::Color platformColorWithHue(const platform::Color& color, float shift);
    // 0 gives the first colour, 1 the second.
    static platform::Color plattformColorBlendedWithColorWithFraction(const platform::Color& first,
                                                                      const platform::Color& second, float fraction);
    // Fills the pointers given; always true.
    static bool getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(float* hue, float* brightness,
                                                                             float* saturation, float* alpha,
                                                                             const platform::Color& color);
    // The first colour with the highest saturation + brightness; none when every score is 0.
    static std::optional<platform::Color> findPredominantColorInPlatformColors(const std::vector<platform::Color>& colors);

    // None for empty text or a wrong number of parts (logged).
    static std::optional<platform::Color> platformColorFromString(std::string_view text);
    static std::string stringFromPlatformColor(const platform::Color& color);

    // --- Archiving a colour under a key K: the colour string under K + "_ColorString". Older
    // archives hold the colour (or a colour handle) itself under K, which wins when present.
    static bool archiverContainsColorForKey(platform::KeyedUnarchiver& coder, std::string_view key);
    // None is written as four zero components.
    static void archivePlatformColorForKeyWithCoder(const std::optional<platform::Color>& color, std::string_view key,
                                                    platform::KeyedArchiver& coder);
    // The platform colour under K, else the one parsed from K + "_ColorString", else none
    // (also when K holds a colour handle: its owner reads it with the form below).
    static std::optional<platform::Color> unarchivePlatformColorForKeyWithCoder(std::string_view key,
                                                                               platform::KeyedUnarchiver& coder);
    // The value under K unchanged (a colour or a colour handle object), else the parsed
    // colour string as a colour value, else null.
    static platform::Value unarchivePlatformColorOrColorHandleForKeyWithCoder(std::string_view key,
                                                                              platform::KeyedUnarchiver& coder);

    static platform::Color platformSelectionColor();
    static platform::Color platformSelectionColorPreventingColorsWithNoSaturation(bool preventNoSaturation);
    // The desktop's selected-text background colour; the application sets it at start-up.
    static void setPlatformSelectedTextBackgroundColor(const platform::Color& color);
};
