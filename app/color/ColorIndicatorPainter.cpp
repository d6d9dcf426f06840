/*
 * Renders the indicator with the paint model's own drawing into an offscreen bitmap at device
 * resolution, then gives the bitmap to Qt tagged with its scale. The painter variant takes the
 * scale from the painter's target, the image variant from its caller. Nothing is cached, so a call
 * always renders anew.
 */
#include "app/color/ColorIndicatorPainter.h"

#include "core/canvas/qt/MNQtColor.h"
#include "core/paint/MNColor.h"
#include "platform/graphics/GraphicsContext.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace ColorIndicatorPainter {

namespace {

// A painter without a paint engine counts as scale 1.
double scaleOf(QPainter& painter)
{
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    return target ? target->devicePixelRatioF() : 1.0;
}

} // namespace

QImage image(const std::shared_ptr<MNColor>& color, int points, double scale)
{
    // Rounded up so that a fractional scale cuts nothing off: 14 points at 1.25 are 17.5, which
    // makes 18 pixels.
    const platform::Size pixels(std::ceil(points * scale), std::ceil(points * scale));
    if (pixels.width < 1)
        return {};
    auto context = platform::GraphicsContext::createBitmap(pixels);
    context->scaleCTM(scale, scale);
    MNColor::drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailableAndDrawSelectionMark(
        color, *context, platform::Rect(0, 0, points, points), true, false, false);
    QImage result = MNQtColor::qImage(context->makeImageCopy());
    // Without the ratio Qt would show the 28 pixels of a 14 point image at scale 2 as 28 points.
    result.setDevicePixelRatio(scale);
    return result;
}

void draw(QPainter& painter, const QRectF& rect, const std::shared_ptr<MNColor>& color, bool darkerBorder,
          bool drawUserColorDescription, bool drawSelectionMark)
{
    const double scale = scaleOf(painter);
    const platform::Size pixels(std::ceil(rect.width() * scale), std::ceil(rect.height() * scale));
    if (pixels.width < 1 || pixels.height < 1)
        return;
    auto context = platform::GraphicsContext::createBitmap(pixels);
    context->scaleCTM(scale, scale);
    // Drawn from the bitmap's own origin; the position of the rectangle counts only when the
    // picture is painted.
    MNColor::drawColorIndicatorOfColorInCGContextInFrameWithDarkerBorderAndDrawUserColorDescriptionIfAvailableAndDrawSelectionMark(
        color, *context, platform::Rect(0, 0, rect.width(), rect.height()), darkerBorder, drawUserColorDescription,
        drawSelectionMark);
    QImage picture = MNQtColor::qImage(context->makeImageCopy());
    picture.setDevicePixelRatio(scale);
    painter.drawImage(rect.topLeft(), picture);
}

} // namespace ColorIndicatorPainter
