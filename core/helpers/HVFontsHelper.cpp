/*
 * Converts fonts to and from the text form "name;size" and passes metric, naming and variant
 * requests on to the platform font. Writing uses six decimals; reading is more lenient about the
 * number but insists on exactly one semicolon.
 */
#include "core/helpers/HVFontsHelper.h"

#include <charconv>
#include <cmath>

namespace {

// The number a text starts with, read the way file-format numbers are read: leading blanks
// skipped, the longest numeric prefix taken, anything unreadable is 0.
double leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    // std::from_chars accepts a minus sign but no plus, so a plus is stepped over here.
    if (i < text.size() && text[i] == '+')
        ++i;
    // Parsed in single precision and then widened, so "12.5pt" gives exactly 12.5 while "0.1"
    // gives the nearest float. A number outside float range reports an error and becomes 0.
    float value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return 0;
    return value;
}

} // namespace

platform::Font HVFontsHelper::defaultPlattformFontOfSize(double size)
{
    return platform::Font::systemFont(size);
}

platform::Font HVFontsHelper::defaultBoldPlattformFontOfSize(double size)
{
    return platform::Font::boldSystemFont(size);
}

std::optional<platform::Font> HVFontsHelper::plattformFontFromString(std::string_view text)
{
    const std::size_t separator = text.find(';');
    // None for no separator or more than one, so "A;B;12" is refused.
    if (separator == std::string_view::npos || text.find(';', separator + 1) != std::string_view::npos)
        return std::nullopt;
    const double size = leadingNumber(text.substr(separator + 1));
    // std::from_chars also reads "inf" and "nan", which must not become a font size.
    if (!std::isfinite(size))
        return std::nullopt;
    return platform::Font::withName(text.substr(0, separator), size);
}

std::string HVFontsHelper::stringFromPlattformFont(const platform::Font& font)
{
    char number[64];
    const double size = font.archiveSize();
    // std::to_chars ignores the locale, so the decimal point stays a point: 12.5 becomes
    // "12.500000". A number too long for the buffer is written as "0.000000".
    const auto result = std::to_chars(number, number + sizeof number, size, std::chars_format::fixed, 6);
    const std::string sizeText = result.ec == std::errc() ? std::string(number, result.ptr) : std::string("0.000000");
    return font.archiveName() + ";" + sizeText;
}

std::string HVFontsHelper::humanReadableStringForFont(const platform::Font& font)
{
    return font.displayName();
}

// Drops dots and turns hyphens into blanks: ".Abc-Bold" becomes "Abc Bold". Both are ASCII, so
// multi-byte UTF-8 characters pass through intact.
std::string HVFontsHelper::cleanupFontNameOrFamilyName(std::string_view name)
{
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        if (c == '.')
            continue;
        result.push_back(c == '-' ? ' ' : c);
    }
    return result;
}

// The name is read from a real font instance, here built at size 10.
std::string HVFontsHelper::systemFontName()
{
    return platform::Font::systemFont(10).facePostScriptName();
}

std::string HVFontsHelper::boldSystemFontName()
{
    return platform::Font::boldSystemFont(10).facePostScriptName();
}

platform::Font HVFontsHelper::convertPlattformFontToBold(const platform::Font& font)
{
    return font.boldVariant();
}

platform::Font HVFontsHelper::convertPlattformFontToSize(const platform::Font& font, double size)
{
    return font.withSize(size);
}

std::optional<platform::Font> HVFontsHelper::plattformFontWithNameSize(std::string_view name, double size)
{
    return platform::Font::withName(name, size);
}

double HVFontsHelper::sizeOfPlattformFont(const platform::Font& font)
{
    return font.pointSize();
}

double HVFontsHelper::capHeightOfPlatformFont(const platform::Font& font)
{
    return font.capHeight();
}

double HVFontsHelper::xHeightOfPlatformFont(const platform::Font& font)
{
    return font.xHeight();
}

double HVFontsHelper::ascenderOfPlatformFont(const platform::Font& font)
{
    return font.ascender();
}

double HVFontsHelper::descenderOfPlatformFont(const platform::Font& font)
{
    return font.descender();
}

double HVFontsHelper::leadingOfPlatformFont(const platform::Font& font)
{
    return font.leading();
}

// Takes a single UTF-16 unit, so a character that needs a surrogate pair cannot be measured
// through this call.
platform::Rect HVFontsHelper::getBoundsOfUnicharInPlatformFont(char16_t character, const platform::Font& font)
{
    return font.boundsOfCharacter(static_cast<char32_t>(character));
}
