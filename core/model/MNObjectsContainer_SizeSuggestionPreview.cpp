// The preview picture of a canvas size suggestion, drawn top-down in points.

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNSizeSuggestionPreviewLayout.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <cmath>
#include <string>

namespace {

// Draws one size suggestion into a bitmap and returns it as an image. The layout object decides
// where things go, in points, and the drawing follows it back to front: name, white sheet with its
// shadow, checkerboard, folded corner, size text. Each step that sets a shadow, a clip or a
// transform saves and restores the graphics state, so nothing leaks into the next step. Both exits
// after the context exists hand it over to the helper that makes the image.
constexpr double kFold = 14;
constexpr double kChecker = 4;
constexpr std::int64_t kCentred = 2;
constexpr std::int64_t kNoWrap = 2; // clipped on one line
constexpr std::int64_t kWrapWords = 0;

// The text drawing lays text out in y-up space: turn the page's y-down space back for it.
void drawCentred(platform::GraphicsContext& context, const MNSizeSuggestionPreviewLayout::Text& text,
                 const platform::Color& color)
{
    const platform::Rect& rect = text.rect;
    context.saveGState();
    // The origin moves to the rectangle's bottom edge and y is then flipped, which is why the text
    // rectangle below starts at y 0. For a rectangle at y 10 with height 20, local 0 lands on page
    // y 30 and local 20 on page y 10.
    context.translateCTM(0, rect.origin.y + rect.size.height);
    context.scaleCTM(1, -1);
    HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
        text.string, platform::Rect(rect.origin.x, 0, rect.size.width, rect.size.height), text.font, color, kCentred,
        text.wraps ? kWrapWords : kNoWrap);
    context.restoreGState();
}

} // namespace

platform::Image MNObjectsContainer::imageForSizeSuggestionDictionaryWithImageSizeAndContentsScale(
    const platform::ValueDictionary& suggestion, platform::Size size, double scale)
{
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(size.width > 0) || !(size.height > 0) || !(scale > 0))
        return platform::Image();
    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        platform::Size(size.width * scale, size.height * scale), nullptr, std::nullopt, true, true, true);
    if (!context)
        return platform::Image();
    // The bitmap is measured in pixels, but from here on drawing is in points: 100 x 80 points at
    // scale 2 fill 200 x 160 pixels.
    context->scaleCTM(scale, scale);
    const auto layout = MNSizeSuggestionPreviewLayout::layoutForSuggestionInSize(suggestion, size);
    drawCentred(*context, layout->name, MNAppearanceHelper::sharedAppearanceHelper()->opaqueLabelColor());
    // A layout without a page still yields an image, holding just the name.
    if (!layout->page)
        return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
            std::move(context), true, true, true);
    const platform::Rect page = *layout->page;
    const double x = page.origin.x, y = page.origin.y, pw = page.size.width, ph = page.size.height;

    platform::MutablePath sheet;
    // The path starts where the fold cuts the top edge, leaving the top right triangle out. A page
    // at (10, 20) that is 100 wide is cut from (96, 20) to (110, 34).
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
    // A missing entry, or one that holds no colour, leaves the pattern black.
    if (auto it = suggestion.find("color"); it != suggestion.end() && it->second.asColor())
        colour = *it->second.asColor();
    context->saveGState();
    // The squares overrun the page on its edges and at the cut corner; the clip trims them.
    context->clipToPath(outline);
    context->setFillColor(colour.withAlpha(0.07));
    bool rowStartsFilled = true;
    // Starting on a whole coordinate puts the squares on whole points. With y 20.6 and height 10
    // the rows start at 20, 24 and 28.
    for (double row = std::trunc(y); row < y + ph; row += kChecker) {
        bool filled = rowStartsFilled;
        for (double column = std::trunc(x); column < x + pw; column += kChecker) {
            if (filled)
                context->fillRect(platform::Rect(column, row, kChecker, kChecker));
            filled = !filled;
        }
        // The row's starting state is kept apart from the running one, so the pattern alternates
        // whether a row has an odd or even number of squares.
        rowStartsFilled = !rowStartsFilled;
    }
    context->restoreGState();

    // The folded corner.
    platform::MutablePath fold;
    // The long side of this triangle lies on the sheet's diagonal cut. It is filled after the
    // checkerboard, so the flap stays white.
    fold.moveTo({x + pw - kFold, y + kFold});
    fold.lineTo({x + pw, y + kFold});
    fold.lineTo({x + pw - kFold, y});
    fold.close();
    context->saveGState();
    context->setShadow(platform::Size(-1, -1), 4, platform::Color::rgb(0, 0, 0, 0.15));
    context->setFillColor(platform::Color::rgb(1, 1, 1, 1));
    context->fillPath(fold.path());
    context->restoreGState();

    if (layout->sizeText)
        drawCentred(*context, *layout->sizeText, platform::Color::rgb(0, 0, 0, 0.4));
    return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(std::move(context),
                                                                                                       true, true, true);
}
