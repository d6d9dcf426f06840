#pragma once

// Drawing interface strings into the current platform context (HVContextHelper) and measuring
// them. Alignment numbers: only 1 (right) and 2 (centre) are applied, every other value draws
// with natural (left) alignment. Line-break numbers 1 to 5 (character wrap, clip, truncate head,
// tail, middle) are applied; 0 and other values wrap at words. Without a current context the
// drawing calls do nothing.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class HVTextDrawingHelper {
public:
    // UTF-8 text as the UTF-16 the drawing calls take; malformed bytes become U+FFFD.
    static std::u16string utf16StringFromUTF8String(std::string_view text);
    // The same for well-formed UTF-8 only (no overlong forms, surrogates or values past
    // U+10FFFF); none for anything else.
    static std::optional<std::u16string> utf16StringFromValidUTF8String(std::string_view text);

    static void drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        const std::u16string& string, const platform::Rect& rect, const platform::Font& font,
        const std::optional<platform::Color>& color, std::int64_t alignment, std::int64_t wordWrap);
    static void drawStringInRectWithPlattformFont(const std::u16string& string, const platform::Rect& rect,
                                                  const platform::Font& font);
    static void drawStringInRectWithPlattformFontWithAlignment(const std::u16string& string, const platform::Rect& rect,
                                                               const platform::Font& font, std::int64_t alignment);
    static void drawStringInRectWithPlattformFontWithAlignmentWithWordWrap(const std::u16string& string,
                                                                           const platform::Rect& rect,
                                                                           const platform::Font& font,
                                                                           std::int64_t alignment, std::int64_t wordWrap);

    // (0, 0) for no string.
    static platform::Size sizeOfStringWithPlattformFont(const std::optional<std::u16string>& string,
                                                        const platform::Font& font);
    static platform::Size sizeOfStringWithPlattformFontConstrainedToSize(const std::optional<std::u16string>& string,
                                                                         const platform::Font& font,
                                                                         platform::Size size);

    // White at strength x opacity one point above, then black at the opacity.
    static void drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
        const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
        std::int64_t wordWrap, double embossStrength, double opacity);
    static void drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrap(
        const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
        std::int64_t wordWrap);
    static void drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrength(
        const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
        std::int64_t wordWrap, double embossStrength);
    // Black at strength x opacity one point below, then white at the opacity.
    static void drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrengthWithOpacity(
        const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
        std::int64_t wordWrap, double embossStrength, double opacity);
    static void drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrap(
        const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
        std::int64_t wordWrap);
    static void drawWhiteEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrapWithEmbossStrength(
        const std::u16string& string, const platform::Rect& rect, const platform::Font& font, std::int64_t alignment,
        std::int64_t wordWrap, double embossStrength);
};
