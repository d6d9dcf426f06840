/*
 * Draws and measures strings through the platform's text layer, and converts UTF-8 to the UTF-16
 * those calls take. The drawing variants fill in defaults and end in one function, which fetches
 * the current graphics context and translates the numeric alignment and wrap codes. Embossed text
 * is two such draws, a shifted copy in the contrasting colour and then the text itself. Both UTF-8
 * entry points share one decoder and differ in how they treat malformed input.
 */
#include "core/helpers/HVTextDrawingHelper.h"

#include "core/helpers/HVContextHelper.h"

#include "platform/text/TextDrawing.h"
#include "platform/text/TextStyle.h"

#include <limits>

namespace {

// Only 1 and 2 are special; 0, negative and unknown codes fall back to left.
platform::TextAlignment alignmentFor(std::int64_t alignment)
{
    if (alignment == 1)
        return platform::TextAlignment::Right;
    if (alignment == 2)
        return platform::TextAlignment::Center;
    return platform::TextAlignment::Left;
}

// Codes 1 to 5 are cast directly, so they depend on the numeric values of platform::LineBreakMode.
// Reordering that enum would change what existing codes mean. Anything else, 0 included, wraps by
// word.
platform::LineBreakMode lineBreakModeFor(std::int64_t wordWrap)
{
    if (wordWrap >= 1 && wordWrap <= 5)
        return static_cast<platform::LineBreakMode>(wordWrap);
    return platform::LineBreakMode::WordWrap;
}

} // namespace

// All other draw functions here end in this one. An absent colour is passed on as such, leaving
// the choice to the text layer.
void HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
    const std::u16string& string, const platform::Rect& rect, const platform::Font& font,
    const std::optional<platform::Color>& color, std::int64_t alignment, std::int64_t wordWrap)
{
    platform::GraphicsContext* context = HVContextHelper::currentPlatformContext();
    // Without a current context the call silently draws nothing, so a caller has to have one set
    // up beforehand.
    if (!context || string.empty())
        return;
    platform::TextDrawing::drawString(*context, string, rect, font, color, alignmentFor(alignment),
                                      lineBreakModeFor(wordWrap));
}

void HVTextDrawingHelper::drawStringInRectWithPlattformFont(const std::u16string& string, const platform::Rect& rect,
                                                            const platform::Font& font)
{
    // The two zeros select left alignment and word wrap.
    drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(string, rect, font, std::nullopt, 0, 0);
}

void HVTextDrawingHelper::drawStringInRectWithPlattformFontWithAlignment(const std::u16string& string,
                                                                         const platform::Rect& rect,
                                                                         const platform::Font& font,
                                                                         std::int64_t alignment)
{
    drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(string, rect, font, std::nullopt,
                                                                                 alignment, 0);
}

void HVTextDrawingHelper::drawStringInRectWithPlattformFontWithAlignmentWithWordWrap(const std::u16string& string,
                                                                                     const platform::Rect& rect,
                                                                                     const platform::Font& font,
                                                                                     std::int64_t alignment,
                                                                                     std::int64_t wordWrap)
{
    drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(string, rect, font, std::nullopt,
                                                                                 alignment, wordWrap);
}

// Measures without a practical limit on width or height.
platform::Size HVTextDrawingHelper::sizeOfStringWithPlattformFont(const std::optional<std::u16string>& string,
                                                                  const platform::Font& font)
{
    // The largest float rather than the largest double, so the limit stays finite if it is
    // narrowed to float.
    const double largest = std::numeric_limits<float>::max();
    return sizeOfStringWithPlattformFontConstrainedToSize(string, font, platform::Size(largest, largest));
}

// An absent string measures 0 by 0 without asking the text layer; an empty one is still passed on,
// unlike in drawing, where it is skipped.
platform::Size HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(
    const std::optional<std::u16string>& string, const platform::Font& font, platform::Size size)
{
    if (!string)
        return platform::Size(0, 0);
    return platform::TextDrawing::sizeOfString(*string, font, size);
}

// Black text over a white copy. The copy has to be drawn first, or it would cover the text.
void HVTextDrawingHelper::drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
    const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
    std::int64_t wordWrap, double embossStrength, double opacity)
{
    // Only the origin moves by one unit. The size is unchanged, so both copies wrap at the same
    // places.
    platform::Rect above = rect;
    above.origin.y += 1;
    // The copy's alpha is the product, so it fades along with the text: strength 0.75 at opacity
    // 0.5 gives 0.375 under text of 0.5.
    drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        string, above, font, platform::Color::rgb(1, 1, 1, embossStrength * opacity), alignment, wordWrap);
    drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        string, rect, font, platform::Color::rgb(0, 0, 0, opacity), alignment, wordWrap);
}

void HVTextDrawingHelper::drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrap(
    const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
    std::int64_t wordWrap)
{
    // Default strength of 0.75 at full opacity.
    drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
        string, rect, font, alignment, wordWrap, 0.75, 1.0);
}

void HVTextDrawingHelper::drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrength(
    const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
    std::int64_t wordWrap, double embossStrength)
{
    drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
        string, rect, font, alignment, wordWrap, embossStrength, 1.0);
}

// The counterpart of the black version: colours are exchanged and the copy moves by one unit the
// other way in y. A change to one usually belongs in both.
void HVTextDrawingHelper::drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
    const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
    std::int64_t wordWrap, double embossStrength, double opacity)
{
    platform::Rect below = rect;
    below.origin.y -= 1;
    drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        string, below, font, platform::Color::rgb(0, 0, 0, embossStrength * opacity), alignment, wordWrap);
    drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        string, rect, font, platform::Color::rgb(1, 1, 1, opacity), alignment, wordWrap);
}

void HVTextDrawingHelper::drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrap(
    const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
    std::int64_t wordWrap)
{
    // The same defaults as for black text, kept as separate literals.
    drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
        string, rect, font, alignment, wordWrap, 0.75, 1.0);
}

void HVTextDrawingHelper::drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrength(
    const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
    std::int64_t wordWrap, double embossStrength)
{
    drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
        string, rect, font, alignment, wordWrap, embossStrength, 1.0);
}

namespace {

// UTF-8 to UTF-16: a malformed sequence becomes U+FFFD (one byte consumed), or, when strict, ends
// the conversion with none; strict also refuses overlong forms.
std::optional<std::u16string> utf16FromUTF8(std::string_view text, bool strict)
{
    std::u16string out;
    // Enough in all cases: one to three bytes give one unit, four bytes give two, and a rejected
    // byte gives one.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0x41 is 1, 0xC3 is 2, 0xE2 is 3, 0xF0 is 4. A
        // continuation byte such as 0x80, or 0xF8 and above, cannot start a sequence and gives 0.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
        // A sequence cut off by the end of the text is malformed; checking it here also keeps the
        // loop below from reading past the end.
        bool valid = length != 0 && i + length <= text.size();
        // Each continuation byte has to look like 10xxxxxx and adds six bits: C3 A9 starts as 3
        // and becomes (3 << 6) | 0x29 = 0xE9.
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next >> 6) == 0x2;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Smallest code that needs each length, indexed by length. C1 81 decodes to 0x41, which is
        // below 0x80, so strict refuses it.
        constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && strict && code < kSmallest[length])
            valid = false;
        // Surrogate codes and values above U+10FFFF have no valid UTF-8 form, even when the bytes
        // are well formed.
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            if (strict)
                return std::nullopt;
            out.push_back(u'\uFFFD');
            // Stepping one byte, not the claimed length, keeps what follows: E2 41 gives U+FFFD
            // and then the letter A. The three bytes ED A0 80 give three U+FFFD.
            i += 1;
            continue;
        }
        // Codes beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, whose upper ten
        // bits give D83D and lower ten DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

} // namespace

std::u16string HVTextDrawingHelper::utf16StringFromUTF8String(std::string_view text)
{
    // The dereference relies on the lenient mode never returning an empty optional.
    return *utf16FromUTF8(text, false);
}

// An empty text is valid and gives an empty string; only malformed input gives none.
std::optional<std::u16string> HVTextDrawingHelper::utf16StringFromValidUTF8String(std::string_view text)
{
    return utf16FromUTF8(text, true);
}
