/*
 * Draws fills, strokes, gradients, images, layers and clips into one graphics context that is held
 * by pointer and set from outside these methods. Each public drawing call first maps its blend
 * mode through the replacement map, then hands drawWithFrame two callbacks: a bare shape for the
 * pre-pass and the real drawing for the main pass. Both run in the same transformed state, which
 * is popped afterwards, so a draw leaves no state behind. Clips and layers instead leave one saved
 * state open until their matching end call. While the context pointer is null, drawing, layer and
 * clip calls do nothing.
 */
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"

#include "core/helpers/HelperLog.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNDrawableGradient.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

namespace {

// Both numbers are compared with the mode after replacement, so a map that turns 14 into another
// mode also switches off the underlay for 14.
constexpr std::int32_t kBlendModeHardLight = 9;
constexpr std::int32_t kBlendModeColor = 14;
// 1/255 in single precision, as the underlay of colour blending is drawn.
constexpr double kColorUnderlayAlpha = static_cast<double>(1.0f / 255.0f);
// Used as source alpha with DestinationIn, which multiplies the destination by it: a fully opaque
// 8-bit value of 255 becomes 254.
constexpr double kHardLightAttenuation = 254.0 / 255.0;

platform::BlendMode blendModeOf(std::int32_t number)
{
    return platform::blendModeFromNumber(number);
}

// A path without area, for clips that must let nothing through.
const platform::Path& emptyPath()
{
    // A function-local static, so the returned reference stays valid after the call.
    static const platform::Path path;
    return path;
}

} // namespace

// The first call registers the class and later calls return the same info. The base class's info
// is fetched as an argument, so it exists before this class registers.
const platform::ClassInfo& MNBaseCoreGraphicsDrawingContext::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseCoreGraphicsDrawingContext>("MNBaseCoreGraphicsDrawingContext",
                                                                 MNBaseDrawingContext::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseCoreGraphicsDrawingContext)

void MNBaseCoreGraphicsDrawingContext::initWithContextProviderAndWidthAndHeightAndContentsScale(
    std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height,
    double contentsScale)
{
    MNBaseDrawingContext::initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), width,
                                                                                   height, contentsScale);
    // Set on every initialisation, so a value given to setShouldAntiAlias beforehand is lost;
    // change it after this call.
    m_shouldAntiAlias = true;
}

// Once the map is gone, blend modes pass through unreplaced until a new map is set.
void MNBaseCoreGraphicsDrawingContext::teardown()
{
    m_replacementMap.reset();
    MNBaseDrawingContext::teardown();
}

std::int32_t
MNBaseCoreGraphicsDrawingContext::replacementBlendModeForBlendModeIfAvailable(std::int32_t blendMode) const
{
    // One lookup, not a chain: with the map {27 to 2, 2 to 0}, mode 27 gives 2, not 0. Without a
    // map or an entry the mode comes back unchanged.
    if (m_replacementMap) {
        auto found = m_replacementMap->find(blendMode);
        if (found != m_replacementMap->end())
            return found->second;
    }
    return blendMode;
}

platform::AffineTransform MNBaseCoreGraphicsDrawingContext::finalTransformForConcat() const
{
    // The scale comes second, so it also multiplies the translation: a shift of 10 units at
    // contents scale 2 moves the drawing 20 device pixels.
    return platform::transformConcat(transform(),
                                     platform::transformMakeScale(contentsScale(), contentsScale()));
}

// Cancels an earlier concatenation of the final transform while a clip set in between stays in
// force. It recomputes the transform, so neither the transform nor the contents scale may change
// between the two steps.
void MNBaseCoreGraphicsDrawingContext::concatInvertedTransformInContext()
{
    if (m_coreGraphicsContext)
        m_coreGraphicsContext->concatCTM(platform::transformInvert(finalTransformForConcat()));
}

double MNBaseCoreGraphicsDrawingContext::overdrawSizeForCurrentTransform() const
{
    const platform::AffineTransform t = finalTransformForConcat();
    // The longer of the two transformed unit vectors counts. With an identity transform at
    // contents scale 2 the result is 0.25 / 2 = 0.125 units. With scales of 1 and 4 it is 0.0625,
    // a quarter pixel along the larger axis and less along the other.
    const double scale = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
    // A collapsed or infinite transform yields no overdraw instead of a division by zero or a
    // meaningless size.
    if (!(scale > 0) || !std::isfinite(scale))
        return 0.0;
    return 0.25 / scale;
}

// --- The frame of every drawing operation -----------------------------------------------------

void MNBaseCoreGraphicsDrawingContext::prePass(
    platform::GraphicsContext& context, std::int32_t replaced,
    const std::function<void(platform::GraphicsContext&)>& drawShape) const
{
    double globalAlpha = 0;
    double colorAlpha = 0;
    platform::BlendMode mode = platform::BlendMode::Normal;
    if (replaced == kBlendModeColor) {
        globalAlpha = kColorUnderlayAlpha;
        colorAlpha = 1.0;
    } else if (replaced == kBlendModeHardLight && !m_isVectorContext) {
        globalAlpha = 1.0;
        colorAlpha = kHardLightAttenuation;
        mode = platform::BlendMode::DestinationIn;
    } else {
        // Other modes, and hard light in vector output, leave before the context is touched.
        return;
    }
    // The pre-pass has its own saved state so that its alpha, blend mode and black colours cannot
    // reach the main pass. The gradient main pass depends on this, since it never sets a blend
    // mode on the context.
    context.saveGState();
    context.setAlpha(globalAlpha);
    context.setBlendMode(mode);
    context.setShouldAntialias(m_shouldAntiAlias);
    // Fill and stroke colours are both set because drawShape may do either, depending on the
    // caller.
    context.setFillColor(platform::Color::rgb(0, 0, 0, colorAlpha));
    context.setStrokeColor(platform::Color::rgb(0, 0, 0, colorAlpha));
    drawShape(context);
    context.restoreGState();
}

void MNBaseCoreGraphicsDrawingContext::drawWithFrame(
    std::int32_t replaced, const std::function<void(platform::GraphicsContext&)>& drawShape,
    const std::function<void(platform::GraphicsContext&)>& mainPass)
{
    platform::GraphicsContext* context = m_coreGraphicsContext;
    if (!context)
        return;
    context->saveGState();
    // From here both passes work in path units. Callers therefore pass untransformed paths,
    // rectangles and widths.
    context->concatCTM(finalTransformForConcat());
    prePass(*context, replaced, drawShape);
    mainPass(*context);
    // Also removes clips made by the main pass. An early return inside a main pass only leaves its
    // callback, so this restore still runs.
    context->restoreGState();
}

// --- Fills and strokes -------------------------------------------------------------------------

void MNBaseCoreGraphicsDrawingContext::fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
    const std::shared_ptr<MNPathDescriptor>& path, const platform::Color& color, double alpha,
    std::int32_t blendMode)
{
    if (!path || !m_coreGraphicsContext)
        return;
    // Built once and used by both passes, so the pre-pass covers the same area as the fill. A path
    // that yields no outline ends the call before any state is saved.
    const std::optional<platform::Path> outline = path->createPathRefWithStrockedElementsAsPath();
    if (!outline)
        return;
    const std::int32_t m = replacementBlendModeForBlendModeIfAvailable(blendMode);
    const auto fill = [&outline](platform::GraphicsContext& context) {
        // Held for a single fill and released between the pre-pass and the main pass. The mutex is
        // not recursive, so nothing called under it may take it again.
        std::lock_guard lock(pathFillLock(context));
        context.fillPath(*outline, platform::FillRule::NonZero);
    };
    drawWithFrame(m, fill, [&](platform::GraphicsContext& context) {
        context.setBlendMode(blendModeOf(m));
        context.setAlpha(alpha);
        context.setShouldAntialias(m_shouldAntiAlias);
        context.setFillColor(color);
        fill(context);
    });
}

void MNBaseCoreGraphicsDrawingContext::gradientFill(
    const std::shared_ptr<MNPathDescriptor>& path, double alpha, std::int32_t blendMode,
    const std::function<void(platform::GraphicsContext&, std::int32_t)>& drawGradient)
{
    if (!path || !m_coreGraphicsContext)
        return;
    const std::optional<platform::Path> outline = path->createPathRefWithStrockedElementsAsPath();
    if (!outline)
        return;
    const std::int32_t m = replacementBlendModeForBlendModeIfAvailable(blendMode);
    drawWithFrame(
        m,
        [&outline](platform::GraphicsContext& context) {
            // Only the pre-pass fill is locked here. The main pass calls the gradient without
            // holding the lock, because gradients take it for their own fills and a second lock on
            // the same thread would deadlock.
            std::lock_guard lock(pathFillLock(context));
            context.fillPath(*outline, platform::FillRule::NonZero);
        },
        [&](platform::GraphicsContext& context) {
            // The blend mode reaches the gradient as an argument; the context's stays as it is.
            context.setAlpha(alpha);
            context.setShouldAntialias(m_shouldAntiAlias);
            // The gradient is drawn over its own rectangle, and this clip limits it to the path.
            context.clipToPath(*outline, platform::FillRule::NonZero);
            drawGradient(context, m);
        });
}

void MNBaseCoreGraphicsDrawingContext::
    fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startPoint, platform::Point endPoint,
        double alpha, std::int32_t blendMode, const MNColorModifierList& colorModifiers)
{
    // Checked before the frame starts, so a missing gradient does not leave the pre-pass's black
    // or attenuation behind.
    if (!gradient)
        return;
    gradientFill(path, alpha, blendMode, [&](platform::GraphicsContext& context, std::int32_t m) {
        gradient->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
            gradientRect, startPoint, endPoint, context, m_isVectorContext, blendModeOf(m), colorModifiers);
    });
}

void MNBaseCoreGraphicsDrawingContext::
    fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startCenter, platform::Point endCenter,
        double startRadius, double endRadius, double alpha, std::int32_t blendMode,
        const MNColorModifierList& colorModifiers)
{
    if (!gradient)
        return;
    gradientFill(path, alpha, blendMode, [&](platform::GraphicsContext& context, std::int32_t m) {
        // The radii narrow from double to float here, so very fine differences between them can be
        // lost.
        gradient
            ->drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
                startCenter, endCenter, static_cast<float>(startRadius), static_cast<float>(endRadius),
                context, m_isVectorContext, blendModeOf(m), gradientRect, colorModifiers);
    });
}

void MNBaseCoreGraphicsDrawingContext::
    strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double strokeWidth, const platform::Color& color,
        double alpha, std::int32_t blendMode)
{
    if (!path || !m_coreGraphicsContext)
        return;
    // Strokes follow the plain path, whereas fills use the outline that includes stroked elements.
    const std::optional<platform::Path> plain = path->pathRef();
    if (!plain)
        return;
    const std::int32_t m = replacementBlendModeForBlendModeIfAvailable(blendMode);
    // The frame's transform already carries the contents scale, so the width in points is the
    // line width: a stroke of w points is w x contentsScale device pixels, as in the accelerated
    // contexts. Scaling it again would make every stroke of a 2x export twice as wide.
    const double lineWidth = strokeWidth;
    const auto stroke = [&plain, lineWidth](platform::GraphicsContext& context) {
        // Set inside the callback because the restore at the end of the pre-pass discards it; the
        // main pass has to set it again.
        context.setLineWidth(lineWidth);
        context.strokePath(*plain);
    };
    drawWithFrame(m, stroke, [&](platform::GraphicsContext& context) {
        context.setBlendMode(blendModeOf(m));
        context.setAlpha(alpha);
        context.setShouldAntialias(m_shouldAntiAlias);
        context.setStrokeColor(color);
        stroke(context);
    });
}

void MNBaseCoreGraphicsDrawingContext::
    strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        platform::Point from, platform::Point to, double strokeWidth, const platform::Color& color,
        double alpha, std::int32_t blendMode)
{
    platform::MutablePath line;
    line.moveTo(from);
    line.lineTo(to);
    // The two-point path goes through the ordinary stroke, so lines get the same replacement,
    // pre-pass and null-context handling.
    strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(line.path()), strokeWidth, color, alpha, blendMode);
}

// --- Images ------------------------------------------------------------------------------------

void MNBaseCoreGraphicsDrawingContext::drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
    const std::shared_ptr<MNImageDescriptor>& image, const platform::Rect& rect, std::int32_t blendMode,
    float alpha, bool interpolate)
{
    if (!m_coreGraphicsContext)
        return;
    const std::int32_t m = replacementBlendModeForBlendModeIfAvailable(blendMode);
    // The pre-pass shape is the whole rectangle, whatever transparency the image has.
    drawWithFrame(
        m, [&rect](platform::GraphicsContext& context) { context.fillRect(rect); },
        [&](platform::GraphicsContext& context) {
            context.setInterpolationQuality(interpolate ? platform::InterpolationQuality::High
                                                        : platform::InterpolationQuality::None);
            context.setShouldAntialias(m_shouldAntiAlias);
            context.setBlendMode(blendModeOf(m));
            context.setAlpha(alpha);
            // A null descriptor is skipped silently; only a descriptor that yields no pixels is
            // logged below.
            if (!image)
                return;
            const platform::Image pixels = image->createCGImageRef();
            if (pixels.isNull()) {
                HelperLog::systemLog("Tried to draw into context and could not recover");
                return;
            }
            context.drawImage(rect, pixels);
        });
}

// --- Transparency layers -----------------------------------------------------------------------

void MNBaseCoreGraphicsDrawingContext::beginTransparencyLayerWithTransparencyWithBlendModeInRect(
    double transparency, std::int32_t blendMode, const platform::Rect& rect)
{
    platform::GraphicsContext* context = m_coreGraphicsContext;
    if (!context)
        return;
    const std::int32_t m = replacementBlendModeForBlendModeIfAvailable(blendMode);
    context->saveGState();
    // The final transform is not concatenated here, because draws inside the layer add it
    // themselves and it would act twice. The rectangle is mapped by hand instead: (10, 20, 100,
    // 50) shifted by 5 in x at contents scale 2 becomes (30, 40, 200, 100).
    const platform::Rect mapped = platform::rectApplyTransform(rect, transform());
    const double s = contentsScale();
    const platform::Rect deviceRect(mapped.origin.x * s, mapped.origin.y * s, mapped.size.width * s,
                                    mapped.size.height * s);
    // Runs before the layer opens, so it acts on what lies beneath the layer and not on the
    // layer's content.
    prePass(*context, m, [&deviceRect](platform::GraphicsContext& target) { target.fillRect(deviceRect); });
    // Alpha and blend mode belong to the layer as a whole, so they must be in the state before it
    // begins.
    context->setAlpha(transparency);
    context->setBlendMode(blendModeOf(m));
    context->beginTransparencyLayer(&deviceRect);
}

void MNBaseCoreGraphicsDrawingContext::endTransparencyLayer()
{
    platform::GraphicsContext* context = m_coreGraphicsContext;
    if (!context)
        return;
    // Undoes the begin call in reverse: the layer closes first, then the state holding its alpha
    // and blend mode is popped.
    context->endTransparencyLayer();
    context->restoreGState();
}

// --- Clips ---------------------------------------------------------------------------------------

void MNBaseCoreGraphicsDrawingContext::addClipToPath(const std::shared_ptr<MNPathDescriptor>& path)
{
    platform::GraphicsContext* context = m_coreGraphicsContext;
    if (!context)
        return;
    // Saved before the path is checked, so that even a null path leaves a state for removeLastClip
    // to pop.
    context->saveGState();
    if (!path)
        return;
    context->concatCTM(finalTransformForConcat());
    context->setShouldAntialias(m_shouldAntiAlias);
    const std::optional<platform::Path> outline = path->createPathRefWithStrockedElementsAsPath();
    context->clipToPath(outline ? *outline : emptyPath(), platform::FillRule::NonZero);
    // Only the clip should remain. If the transform stayed, every later draw would apply it a
    // second time through drawWithFrame.
    concatInvertedTransformInContext();
}

void MNBaseCoreGraphicsDrawingContext::addClipToImageWithRect(const std::shared_ptr<MNImageDescriptor>& image,
                                                              const platform::Rect& rect)
{
    platform::GraphicsContext* context = m_coreGraphicsContext;
    if (!context)
        return;
    context->saveGState();
    context->concatCTM(finalTransformForConcat());
    // A missing descriptor becomes a null image, so both kinds of failure take the same branch
    // below.
    const platform::Image mask = image ? image->createCGImageRef() : platform::Image();
    if (mask.isNull())
        context->clipToPath(emptyPath(), platform::FillRule::NonZero);
    else
        context->clipToMask(rect, mask);
    concatInvertedTransformInContext();
}

// Pops the newest saved state without checking what pushed it, so clips and transparency layers
// must be closed in the reverse order of opening.
void MNBaseCoreGraphicsDrawingContext::removeLastClip()
{
    if (m_coreGraphicsContext)
        m_coreGraphicsContext->restoreGState();
}
