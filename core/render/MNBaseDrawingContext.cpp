/*
 * Keeps the provider, size, scale and transform of a drawing, with empty bodies for the operations
 * a family overrides, and builds two operations out of those. A rect fill swaps the transform so
 * that a shared unit square lands on the rect, makes one virtual fill call and puts the transform
 * back. An outline goes to the virtual stroke with a new path and an untouched transform. Both
 * return early for a rect without a drawable size, so an override is not called for it.
 */
#include "core/render/MNBaseDrawingContext.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/Path.h"

#include <cmath>

namespace {

// One unit square for all rect fills of the process; path descriptors are safe to read from any
// number of rendering threads.
const std::shared_ptr<MNPathDescriptor>& unitSquareForFills()
{
    // Initialization of a function-local static is thread-safe, so the first fill may come from
    // any thread; later calls return the same descriptor without building a path.
    static const std::shared_ptr<MNPathDescriptor> square =
        MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, 1, 1)));
    return square;
}

bool hasDrawableSize(const platform::Rect& rect)
{
    // Zero and not-a-number sides draw nothing; negative ones are drawn mirrored.
    const double w = rect.size.width;
    const double h = rect.size.height;
    // Not-a-number compares unequal to zero, so the first two tests would let it pass; it would
    // then enter the scale of the transform and spoil every mapped coordinate.
    return w != 0 && h != 0 && !std::isnan(w) && !std::isnan(h);
}

platform::AffineTransform unitSquareTransform(const platform::AffineTransform& saved,
                                              const platform::Rect& rect)
{
    // The scale acts on the square's points first, then the translation, then the saved transform.
    // With an identity transform and the rect (10, 20, 30, 40), the corner (1, 1) becomes (30, 40)
    // and then (40, 60). A width of -30 maps x from 0...1 to 10...-20, which is the mirrored case.
    return platform::transformScale(platform::transformTranslate(saved, rect.origin.x, rect.origin.y),
                                    rect.size.width, rect.size.height);
}

} // namespace

const platform::ClassInfo& MNBaseDrawingContext::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseDrawingContext>("MNBaseDrawingContext", platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseDrawingContext)

void MNBaseDrawingContext::initWithContextProviderAndWidthAndHeightAndContentsScale(
    std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height,
    double contentsScale)
{
    m_contextProvider = std::move(provider);
    m_width = width;
    m_height = height;
    m_contentsScale = contentsScale;
    m_transform = platform::AffineTransform();
}

void MNBaseDrawingContext::teardown()
{
    // The contents scale and the transform keep their last values here; a later init writes both
    // again.
    m_contextProvider.reset();
    m_width = 0;
    m_height = 0;
    platform::Object::teardown();
}

// Rect fills also end in this method, so a subclass that leaves it empty gets no rect fills
// either.
void MNBaseDrawingContext::fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
    const std::shared_ptr<MNPathDescriptor>&, const platform::Color&, double, std::int32_t)
{
}

void MNBaseDrawingContext::fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
    const platform::Rect& rect, const platform::Color& color, double alpha, std::int32_t blendMode)
{
    if (!hasDrawableSize(rect))
        return;
    // The fill takes no transform argument, so the member itself is changed for the call. Keep the
    // restore on every path added below, or the caller's next drawing is scaled by this rect.
    const platform::AffineTransform saved = m_transform;
    m_transform = unitSquareTransform(saved, rect);
    fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(unitSquareForFills(), color, alpha,
                                                                        blendMode);
    m_transform = saved;
}

void MNBaseDrawingContext::
    fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>&, const std::shared_ptr<MNDrawableGradient>&, const platform::Rect&,
        platform::Point, platform::Point, double, std::int32_t, const MNColorModifierList&)
{
}

void MNBaseDrawingContext::
    fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>&, const std::shared_ptr<MNDrawableGradient>&, const platform::Rect&,
        platform::Point, platform::Point, double, double, double, std::int32_t, const MNColorModifierList&)
{
}

void MNBaseDrawingContext::
    strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>&, double, const platform::Color&, double, std::int32_t)
{
}

void MNBaseDrawingContext::
    strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const platform::Rect& rect, double strokeWidth, const platform::Color& color, double alpha,
        std::int32_t blendMode)
{
    // A flat rect such as (0, 0, 50, 0) is dropped rather than stroked as a line; a line has to go
    // through the stroke-line operation.
    if (!hasDrawableSize(rect))
        return;
    // The outline is stroked in the caller's space, not through the unit square: a family that
    // strokes in user space (cairo) would widen the line by the rect's size, and an image plane's
    // wireframe frame became a solid block twice the image's size.
    strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(platform::Path::fromRect(rect)), strokeWidth, color, alpha, blendMode);
}

void MNBaseDrawingContext::
    strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        platform::Point, platform::Point, double, const platform::Color&, double, std::int32_t)
{
}

void MNBaseDrawingContext::drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
    const std::shared_ptr<MNImageDescriptor>&, const platform::Rect&, std::int32_t, float, bool)
{
}

void MNBaseDrawingContext::beginTransparencyLayerWithTransparencyWithBlendModeInRect(double, std::int32_t,
                                                                                     const platform::Rect&)
{
}

void MNBaseDrawingContext::endTransparencyLayer() {}

void MNBaseDrawingContext::addClipToPath(const std::shared_ptr<MNPathDescriptor>&) {}

void MNBaseDrawingContext::addClipToImageWithRect(const std::shared_ptr<MNImageDescriptor>&,
                                                  const platform::Rect&)
{
}

void MNBaseDrawingContext::removeLastClip() {}
