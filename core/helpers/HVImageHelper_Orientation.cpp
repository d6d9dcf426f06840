#include "core/helpers/HVImageHelper.h"

#include "core/helpers/HVContextHelper.h"

#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <numbers>

namespace {

// Quarter turns leave sines and cosines like 6e-17; snapped, every pixel lands exactly on a
// pixel and nothing is resampled.
double snapped(double value)
{
    const double nearest = std::round(value);
    return std::fabs(value - nearest) < 1e-9 ? nearest : value;
}

} // namespace

platform::Image HVImageHelper::applyEXIFOrientationToCGImageRef(std::int64_t orientation, const platform::Image& image)
{
    if (image.isNull() || orientation < 2 || orientation > 8)
        return image;
    using namespace platform;
    const double w = image.width(), h = image.height();
    const double pi = std::numbers::pi;
    AffineTransform t;
    Size output(w, h);
    auto quarterTurn = [&](double angle) {
        t = transformTranslate(t, h / 2, w / 2);
        t = transformRotate(t, angle);
        t = transformTranslate(t, -h / 2, -w / 2);
    };
    switch (orientation) {
    case 2:
        t = transformScale(t, -1, 1);
        t = transformTranslate(t, -w, 0);
        break;
    case 3:
        t = transformTranslate(t, w / 2, h / 2);
        t = transformRotate(t, pi);
        t = transformTranslate(t, -w / 2, -h / 2);
        break;
    case 4:
        t = transformScale(t, 1, -1);
        t = transformTranslate(t, 0, -h);
        break;
    case 5:
        // Transposed: a mirror about the vertical centre line, then a quarter turn to the left,
        // so the stored first row becomes the left column read downwards.
        output = Size(h, w);
        quarterTurn(pi / 2);
        t = transformScale(t, -1, 1);
        t = transformTranslate(t, -output.width, 0);
        break;
    case 6:
        output = Size(h, w);
        quarterTurn(-pi / 2);
        break;
    case 7:
        // Transverse: the same mirror, then a quarter turn to the right.
        output = Size(h, w);
        quarterTurn(-pi / 2);
        t = transformScale(t, -1, 1);
        t = transformTranslate(t, -output.width, 0);
        break;
    case 8:
        output = Size(h, w);
        quarterTurn(pi / 2);
        break;
    }
    t = AffineTransform(snapped(t.a), snapped(t.b), snapped(t.c), snapped(t.d), snapped(t.tx), snapped(t.ty));
    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        output, nullptr, std::nullopt, false, false, true);
    if (!context)
        return {};
    context->concatCTM(t);
    context->setInterpolationQuality(InterpolationQuality::None);
    context->setBlendMode(BlendMode::Copy);
    context->drawImage(Rect(output.width / 2 - w / 2, output.height / 2 - h / 2, w, h), image);
    return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
        std::move(context), true, false, true);
}
