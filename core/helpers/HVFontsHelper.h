#pragma once

// The system's default fonts, the short text form of a font ("<PostScript name>;<size>" with
// six decimals, whatever the process locale), display names and metrics.

#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <optional>
#include <string>
#include <string_view>

class HVFontsHelper {
public:
    static platform::Font defaultPlattformFontOfSize(double size);
    static platform::Font defaultBoldPlattformFontOfSize(double size);
    // None unless the text has exactly two parts and the named font is installed.
    static std::optional<platform::Font> plattformFontFromString(std::string_view text);
    static std::string stringFromPlattformFont(const platform::Font& font);
    static std::string humanReadableStringForFont(const platform::Font& font);
    // Every "." removed, then every "-" replaced by a blank.
    static std::string cleanupFontNameOrFamilyName(std::string_view name);
    static std::string systemFontName();
    static std::string boldSystemFontName();
    static platform::Font convertPlattformFontToBold(const platform::Font& font);
    static platform::Font convertPlattformFontToSize(const platform::Font& font, double size);
    static std::optional<platform::Font> plattformFontWithNameSize(std::string_view name, double size);

    static double sizeOfPlattformFont(const platform::Font& font);
    static double capHeightOfPlatformFont(const platform::Font& font);
    static double xHeightOfPlatformFont(const platform::Font& font);
    static double ascenderOfPlatformFont(const platform::Font& font);
    static double descenderOfPlatformFont(const platform::Font& font);
    static double leadingOfPlatformFont(const platform::Font& font);
    // The box of the glyph the font maps the character to (y up from the baseline).
    static platform::Rect getBoundsOfUnicharInPlatformFont(char16_t character, const platform::Font& font);
};
