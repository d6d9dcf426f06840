// The preview picture of a canvas size suggestion, drawn top-down in points.

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <cmath>
#include <string>

namespace {

constexpr double kFold = 14;
constexpr double kChecker = 4;
constexpr std::int64_t kCentred = 2;
constexpr std::int64_t kNoWrap = 2; // clipped on one line

std::u16string utf16(const std::string& text)
{
    return HVTextDrawingHelper::utf16StringFromUTF8String(text);
}

// The text drawing lays text out in y-up space: turn the page's y-down space back for it.
void drawCentredLine(platform::GraphicsContext& context, const std::u16string& text, const platform::Rect& rect,
                     const platform::Font& font, const platform::Color& color)
{
    context.saveGState();
    context.translateCTM(0, rect.origin.y + rect.size.height);
    context.scaleCTM(1, -1);
    HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        text, platform::Rect(rect.origin.x, 0, rect.size.width, rect.size.height), font, color, kCentred, kNoWrap);
    context.restoreGState();
}

double number(const platform::ValueDictionary& suggestion, const char* key)
{
    auto it = suggestion.find(key);
    return it == suggestion.end() ? 0.0 : it->second.toDouble().value_or(0.0);
}

} // namespace

platform::Image MNObjectsContainer::imageForSizeSuggestionDictionaryWithImageSizeAndContentsScale(
    const platform::ValueDictionary& suggestion, platform::Size size, double scale)
{
    if (!(size.width > 0) || !(size.height > 0) || !(scale > 0))
        return platform::Image();
    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size(size.width * scale, size.height * scale), nullptr, std::nullopt, true, true, true);
    if (!context)
        return platform::Image();
    context->scaleCTM(scale, scale);
    const double w = size.width, h = size.height;

    // The name above the page.
    const platform::Font labelFont = HVFontsHelper::defaultPlattformFontOfSize(11);
    const double labelWidth = std::trunc(w - 24);
    std::string name;
    if (auto it = suggestion.find("name"); it != suggestion.end() && it->second.asString())
        name = *it->second.asString();
    const std::u16string label = utf16(name);
    const double textHeight =
        HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(label, labelFont, platform::Size(labelWidth, 50)).height;
    drawCentredLine(*context, label, platform::Rect(12, h - 8 - textHeight, labelWidth, textHeight), labelFont,
                    MNAppearanceHelper::sharedAppearanceHelper()->opaqueLabelColor());

    // The page: the suggestion's proportions fitted into the area below the name, at its top.
    const platform::Rect area = platform::rectInset(platform::Rect(0, 0, w, h - 8 - textHeight), 8, 8);
    const double widthUnits = std::trunc(number(suggestion, "width"));
    const double heightUnits = std::trunc(number(suggestion, "height"));
    if (platform::rectIsNull(area) || !(widthUnits > 0) || !(heightUnits > 0))
        return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
            std::move(context), true, true, true);
    platform::Rect page = HVGeometryHelper::fittedRectInBoundsSize(area, platform::Size(widthUnits, heightUnits));
    page.origin.y = area.origin.y;
    const double x = page.origin.x, y = page.origin.y, pw = page.size.width, ph = page.size.height;

    platform::MutablePath sheet;
    sheet.moveTo({x + pw - kFold, y});
    sheet.lineTo({x + pw, y + kFold});
    sheet.lineTo({x + pw, y + ph});
    sheet.lineTo({x, y + ph});
    sheet.lineTo({x, y});
    sheet.close();
    const platform::Path outline = sheet.path();

    context->saveGState();
    context->setShadow(platform::Size(1, -1), 8, platform::Color::rgb(0, 0, 0, 0.15));
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillPath(outline);
    context->restoreGState();

    // A faint checkerboard in the category colour.
    platform::Color colour = platform::Color::rgb(0, 0, 0, 1);
    if (auto it = suggestion.find("color"); it != suggestion.end() && it->second.asColor())
        colour = *it->second.asColor();
    context->saveGState();
    context->clipToPath(outline);
    context->setFillColor(colour.withAlpha(0.07));
    bool rowStartsFilled = true;
    for (double row = std::trunc(y); row < y + ph; row += kChecker) {
        bool filled = rowStartsFilled;
        for (double column = std::trunc(x); column < x + pw; column += kChecker) {
            if (filled)
                context->fillRect(platform::Rect(column, row, kChecker, kChecker));
            filled = !filled;
        }
        rowStartsFilled = !rowStartsFilled;
    }
    context->restoreGState();

    // The folded corner.
    platform::MutablePath fold;
    fold.moveTo({x + pw - kFold, y + kFold});
    fold.lineTo({x + pw, y + kFold});
    fold.lineTo({x + pw - kFold, y});
    fold.close();
    context->saveGState();
    context->setShadow(platform::Size(-1, -1), 4, platform::Color::rgb(0, 0, 0, 0.15));
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillPath(fold.path());
    context->restoreGState();

    // The size text, centred on the page.
    const platform::Rect inner = platform::rectInset(page, 8, 8);
    if (!platform::rectIsNull(inner)) {
        const std::u16string sizeText = utf16(sizeStringForSizeSuggestionDictionary(suggestion));
        const platform::Font sizeFont = HVFontsHelper::defaultPlattformFontOfSize(11);
        const double sizeHeight =
            HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(sizeText, sizeFont, inner.size).height;
        drawCentredLine(
            *context, sizeText,
            platform::Rect(inner.origin.x, inner.origin.y + inner.size.height / 2 - sizeHeight / 2, inner.size.width, sizeHeight),
            sizeFont, platform::Color::rgb(0, 0, 0, 0.4));
    }
    return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(std::move(context),
                                                                                                       true, true, true);
}
