/*
 * Paints a small rounded swatch of a colour, or a dashed outline when there is none. The layers go
 * down in a fixed order: checkerboard for translucent colours, the colour itself, border,
 * description, selection mark. The clip set for the colour fill lasts until the final restore, so
 * the later layers are cut to it as well. The shorter overload leaves out the selection mark, and
 * the image method runs the same drawing in a bitmap context of its own.
 */
#include "core/paint/MNColor.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <cmath>

namespace {

constexpr double kCornerRadius = 4.0;

platform::Path roundedRect(const platform::Rect& rect)
{
    return platform::Path::fromRoundedRect(rect, kCornerRadius, kCornerRadius);
}

// Each side moves in by the given amount, so the size shrinks by twice that: a width of 20 inset
// by 2 becomes 16.
platform::Rect inset(const platform::Rect& rect, double by)
{
    return platform::Rect(rect.origin.x + by, rect.origin.y + by, rect.size.width - 2 * by, rect.size.height - 2 * by);
}

// Turns UTF-8 into UTF-16 for the text drawing. The first byte decides the sequence length; a
// stray byte or a sequence cut off by the end of the text becomes U+FFFD and advances one byte, so
// the loop always moves on.
std::u16string utf16(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        // Must be unsigned: where char is signed, bytes from 0x80 up would be negative and the
        // shifts below would match no pattern.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < text.size()) {
            // For example the bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
            cp = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            length = 2;
        } else if ((c >> 4) == 0xE && i + 2 < text.size()) {
            cp = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            length = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < text.size()) {
            cp = ((c & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) | (text[i + 3] & 0x3F);
            length = 4;
        }
        i += length;
        // Code points beyond 16 bits need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives D83D and DE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

} // namespace

void MNColor::drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailableAndDrawSelectionMark(
    const std::shared_ptr<MNColor>& color, platform::GraphicsContext& context, const platform::Rect& frame,
    bool darkerBorder, bool drawUserColorDescription, bool drawSelectionMark)
{
    const auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    context.saveGState();
    if (!color) {
        context.setStrokeColor(appearance->placeholderBorderColor());
        context.setLineWidth(1.0);
        context.setLineDash(0.0, {3.0, 3.0});
        // Half the line width inwards, so the outer edge of the stroke lies on the frame.
        context.strokePath(roundedRect(inset(frame, 0.5)));
        // This early return needs its own restore to balance the save above.
        context.restoreGState();
        return;
    }

    double colorInset = 0.0;
    if (color->a() < 1.0) {
        // A nested save, so that the full-frame clip and the square colours end with the
        // checkerboard.
        context.saveGState();
        context.clipToPath(roundedRect(frame));
        const double right = frame.origin.x + frame.size.width;
        const double top = frame.origin.y + frame.size.height;
        int column = 0;
        // Squares start on a whole coordinate and may run past the far edges, where the clip trims
        // them. A frame from 10.5 to 30.5 gets columns at 10, 16, 22 and 28.
        for (double x = std::trunc(frame.origin.x); x < right; x += 6.0, ++column) {
            int row = 0;
            for (double y = std::trunc(frame.origin.y); y < top; y += 6.0, ++row) {
                context.setFillColor((column + row) % 2 == 0 ? platform::Color::rgb(0.75, 0.75, 0.75, 1)
                                                             : platform::Color::rgb(1, 1, 1, 1));
                context.fillRect(platform::Rect(x, y, 6.0, 6.0));
            }
        }
        context.restoreGState();
        // Leaves a rim of bare checkerboard around the colour; an opaque colour fills the whole
        // frame.
        colorInset = 2.0;
    }

    const platform::Rect colorRect = inset(frame, colorInset);
    context.clipToPath(roundedRect(colorRect));
    color->setAsFillColorInCGContext(context);
    context.fillRect(colorRect);
    // Bands 3 units high along both horizontal edges show the colour without its transparency,
    // next to the blended middle.
    if (color->a() < 1.0) {
        context.setFillColor(color->opaqueCreateCGColorRef());
        context.fillRect(platform::Rect(colorRect.origin.x, colorRect.origin.y + colorRect.size.height - 3.0,
                                        colorRect.size.width, 3.0));
        context.fillRect(platform::Rect(colorRect.origin.x, colorRect.origin.y, colorRect.size.width, 3.0));
    }

    if (darkerBorder) {
        context.setStrokeColor(appearance->placeholderBorderColor());
        context.setLineWidth(1.0);
        context.strokePath(roundedRect(inset(frame, 0.30000001192092896)));
    }

    if (drawUserColorDescription && !color->userColorDescription().empty()) {
        // Picks dark text on light colours by the plain sum of the components, ignoring alpha.
        // Pure red sums to 1 and gets black text; 0.2 in each sums to 0.6 and gets white.
        const bool light = color->r() + color->g() + color->b() > 0.75;
        // A band 12 units high, centred vertically, with margins of 8: a 100 by 24 frame at the
        // origin gives 8, 6, 84, 12.
        const platform::Rect textRect(frame.origin.x + 8.0, frame.origin.y + frame.size.height * 0.5 - 6.0,
                                      frame.size.width - 16.0, 12.0);
        // The text helper draws between this begin and the matching end below; the two must stay
        // paired.
        HVContextHelper::beginPlattformContextWithCGContextFlipped(&context, false);
        HVTextDrawingHelper::drawStringInRectWithPlattformFontWithPlattformColorWithAlignmentWithWordWrap(
            utf16(color->userColorDescription()), textRect, HVFontsHelper::defaultPlattformFontOfSize(10.0),
            light ? platform::Color::rgb(0, 0, 0, 0.5) : platform::Color::rgb(1, 1, 1, 0.5), 2, 5);
        HVContextHelper::endPlattformContextWithCGContext(&context);
    }

    if (drawSelectionMark) {
        context.setFillColor(color->v() > 0.5 ? platform::Color::rgb(0, 0, 0, 0.699999988079071)
                                              : platform::Color::rgb(1, 1, 1, 0.699999988079071));
        // A dot 5 units across, 3 units away from the right edge and from the edge with the larger
        // y.
        context.fillEllipseInRect(platform::Rect(frame.origin.x + frame.size.width - 8.0,
                                                 frame.origin.y + frame.size.height - 8.0, 5.0, 5.0));
    }
    context.restoreGState();
}

void MNColor::drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailable(
    const std::shared_ptr<MNColor>& color, platform::GraphicsContext& context, const platform::Rect& frame,
    bool darkerBorder, bool drawUserColorDescription)
{
    drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailableAndDrawSelectionMark(
        color, context, frame, darkerBorder, drawUserColorDescription, false);
}

PlatformImage MNColor::platformColorIndicatorImageOfSize(platform::Size size)
{
    auto context = HVContextHelper::beginCGContextWithSize(size);
    // Without a context the drawing is skipped, but the release call below still runs and supplies
    // the result.
    if (context)
        drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailable(
            std::static_pointer_cast<MNColor>(shared_from_this()), *context,
            platform::Rect(0, 0, size.width, size.height), true, false);
    return HVContextHelper::releaseContextAndCreatePlattformImage(std::move(context));
}
