#pragma once

// The drawing-context family on the cairo layer: every bitmap rendered on the processor
// (previews, exports, masks, intermediate images of planes and filters) and every vector
// output (PDF, EPS, printing). This class does all the drawing; the concrete classes differ
// only in where the graphics context comes from.
//
// Every drawing operation saves the graphics state, concatenates `finalTransformForConcat`,
// runs a pre-pass for two blend modes, runs the main pass and restores the state:
// - colour (14): the shape first receives a black underlay of alpha 1/255, so that colour
//   blending has something to take its luminance from on transparent pixels;
// - hard light (9), bitmaps only: the destination under the shape is first attenuated to
//   254/255 of its value.
// Transparency layers and clips save a state that stays open until endTransparencyLayer or
// removeLastClip, so the brackets nest exactly as the interface demands.
//
// Every path fill of this family (and of path descriptors and gradients drawing into such a
// context) runs under `pathFillLock` of that context: fills into one context never overlap,
// fills into different contexts run side by side.

#include "core/render/MNBaseDrawingContext.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace platform {
class GraphicsContext;
}

class MNBaseCoreGraphicsDrawingContext : public MNBaseDrawingContext
{
public:
    using BlendModeMap = std::map<std::int32_t, std::int32_t>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The process-wide lock around every path fill into a cairo-family context.
    static std::mutex& pathFillLock(const platform::GraphicsContext& context);

    // Anti-aliasing starts on.
    void initWithContextProviderAndWidthAndHeightAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height,
        double contentsScale) override;
    void teardown() override;

    // Null while there is nothing to draw into (before begin, after end, or when the bitmap
    // could not be made).
    platform::GraphicsContext* coreGraphicsContext() const { return m_coreGraphicsContext; }
    bool shouldAntiAlias() const { return m_shouldAntiAlias; }
    void setShouldAntiAlias(bool antiAlias) { m_shouldAntiAlias = antiAlias; }
    // Set by the PDF and EPS writers.
    bool isVectorContext() const { return m_isVectorContext; }
    void setIsVectorContext(bool isVector) { m_isVectorContext = isVector; }
    // Blend modes drawn as others (PDF output draws plus lighter, 27, as screen, 2).
    const std::optional<BlendModeMap>& blendModeToReplacementBlendModeMap() const { return m_replacementMap; }
    void setBlendModeToReplacementBlendModeMap(std::optional<BlendModeMap> map)
    {
        m_replacementMap = std::move(map);
    }
    std::int32_t replacementBlendModeForBlendModeIfAvailable(std::int32_t blendMode) const;

    // `transform` followed by a uniform scale by `contentsScale`.
    platform::AffineTransform finalTransformForConcat() const;
    void concatInvertedTransformInContext();

    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, const platform::Color& color, double alpha,
        std::int32_t blendMode) override;
    void
    fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startPoint, platform::Point endPoint,
        double alpha, std::int32_t blendMode, const MNColorModifierList& colorModifiers) override;
    void
    fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startCenter, platform::Point endCenter,
        double startRadius, double endRadius, double alpha, std::int32_t blendMode,
        const MNColorModifierList& colorModifiers) override;
    // The line width is strokeWidth x contentsScale in the space after the final transform, so
    // the contents scale acts on it twice (a width w at scale 2 covers 4w device pixels).
    void strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double strokeWidth, const platform::Color& color,
        double alpha, std::int32_t blendMode) override;
    void strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        platform::Point from, platform::Point to, double strokeWidth, const platform::Color& color,
        double alpha, std::int32_t blendMode) override;
    // A descriptor that yields no image draws nothing (and says so in the system log).
    void drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
        const std::shared_ptr<MNImageDescriptor>& image, const platform::Rect& rect, std::int32_t blendMode,
        float alpha, bool interpolate) override;
    void beginTransparencyLayerWithTransparencyWithBlendModeInRect(double transparency,
                                                                   std::int32_t blendMode,
                                                                   const platform::Rect& rect) override;
    void endTransparencyLayer() override;
    // A null descriptor restricts nothing; a path without area clips everything away.
    void addClipToPath(const std::shared_ptr<MNPathDescriptor>& path) override;
    // A mask that cannot be had clips everything away rather than letting the draw run
    // unmasked. Either way one state is pushed, so the matching removeLastClip stays balanced.
    void addClipToImageWithRect(const std::shared_ptr<MNImageDescriptor>& image,
                                const platform::Rect& rect) override;
    void removeLastClip() override;
    bool contextNeedsOverdrawForAdjacentPaths() const override { return true; }
    // A quarter device pixel in path units.
    double overdrawSizeForCurrentTransform() const override;
    std::int32_t type() const override { return kTypeCoreGraphics; }

protected:
    void setCoreGraphicsContext(platform::GraphicsContext* context) { m_coreGraphicsContext = context; }

private:
    // Save, final transform, pre-pass (drawShape with the pre-pass's colour, alpha and blend
    // mode), main pass, restore. `replaced` is the blend mode after replacement.
    void drawWithFrame(std::int32_t replaced,
                       const std::function<void(platform::GraphicsContext&)>& drawShape,
                       const std::function<void(platform::GraphicsContext&)>& mainPass);
    void prePass(platform::GraphicsContext& context, std::int32_t replaced,
                 const std::function<void(platform::GraphicsContext&)>& drawShape) const;
    void gradientFill(const std::shared_ptr<MNPathDescriptor>& path, double alpha, std::int32_t blendMode,
                      const std::function<void(platform::GraphicsContext&, std::int32_t)>& drawGradient);

    platform::GraphicsContext* m_coreGraphicsContext = nullptr;
    bool m_shouldAntiAlias = true;
    bool m_isVectorContext = false;
    std::optional<BlendModeMap> m_replacementMap;
};

// For code outside the core library that fills paths into cairo-family contexts.
void lockForCGContextPathFill();
void unlockForCGContextPathFill();
