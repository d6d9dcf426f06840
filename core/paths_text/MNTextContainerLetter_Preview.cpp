// The picture of one letter for the letters panel of the text editing mode: its outline, with
// its own transform, filled black and scaled to fit a size.

#include "core/helpers/HVGeometryHelper.h"
#include "core/render/MNImageDescriptor.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

std::shared_ptr<MNImageDescriptor> MNTextContainerLetter::previewImage() const
{
    return previewImageWithMaximumSize(platform::Size(kPreviewImageSide, kPreviewImageSide));
}

std::shared_ptr<MNImageDescriptor> MNTextContainerLetter::previewImageWithMaximumSize(platform::Size maximumSize) const
{
    const platform::Path path = createTransformedLetterPath();
    if (path.isEmpty())
        return nullptr;
    const platform::Rect b = path.boundingBox();
    // Written as a negated test so that NaN is rejected too. Both sizes are divisors further down.
    if (!(b.size.width > 0 && b.size.height > 0))
        return nullptr;
    const platform::Size fitted = HVGeometryHelper::proportionallyScaleSizeToFitInSize(b.size, maximumSize);
    // Must come before the casts below, since converting NaN or infinity to an integer is
    // undefined.
    if (!(fitted.width > 0 && fitted.height > 0) || !std::isfinite(fitted.width) || !std::isfinite(fitted.height))
        return nullptr;
    // Sizes round up so the last partial pixel is kept: 299.2 gives 300. Narrowing to float first
    // drops tiny excesses, so 300.0000000001 stays 300 instead of becoming 301.
    auto descriptor = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        static_cast<std::int64_t>(std::ceil(static_cast<float>(fitted.width))),
        static_cast<std::int64_t>(std::ceil(static_cast<float>(fitted.height))), nullptr, std::nullopt, false);
    if (!descriptor)
        return nullptr;
    platform::GraphicsContext* context = descriptor->beginAccessingCGContext();
    if (!context)
        return nullptr;
    context->saveGState();
    // Points are translated first and scaled second, although the calls read the other way round.
    // For a box from x -50 to 50 fitted to 300, -50 lands on 0 and 50 on 300.
    context->scaleCTM(fitted.width / b.size.width, fitted.height / b.size.height);
    context->translateCTM(-b.origin.x, -b.origin.y);
    context->setFillColor(platform::Color::black());
    context->fillPath(path);
    context->restoreGState();
    descriptor->endAccessingCGContext();
    return descriptor;
}
