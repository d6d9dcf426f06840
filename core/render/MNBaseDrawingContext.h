#pragma once

// The one drawing interface through which planes, canvas overlays and filters draw. Two
// families implement it: contexts on the cairo layer (bitmaps, PDF, EPS, print; type 0) and
// accelerated contexts on the CPU device (textures and the live canvas view; type 1).
//
// Coordinates pass from the caller through `transform` into canvas points, then through
// `contentsScale` into target pixels (y up, origin bottom left). Colours are platform colours;
// the alpha argument is multiplied into whatever is drawn; blend modes are the stored blend-mode
// numbers (0 ... 27).
//
// Brackets nest strictly: every beginTransparencyLayer is closed by one endTransparencyLayer,
// every addClipToPath / addClipToImage by one removeLastClip, in the reverse order of opening; a
// clip added inside a layer is removed inside it. Clips intersect.
//
// The base class draws nothing. Both families override the path, gradient, stroke, line, image,
// layer and clip operations; neither overrides fillRect and strokeOutlineOfRect: fillRect
// reaches the family's fill through a cached unit square under a scaled transform, the outline
// strokes a rect path under the caller's transform (so its width never scales with the rect).
//
// A context is used by one thread at a time, for one drawing: begin (the family's protocol),
// drawing operations, end, teardown.

#include "core/render/MNColorModifier.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class MNDrawingContextProvider;
class MNDrawableGradient;
class MNImageDescriptor;
class MNPathDescriptor;

namespace platform::gpu {
class CommandBuffer;
}

class MNBaseDrawingContext : public platform::Object
{
public:
    // Context types (the `type` answer) and the provider's size limits per type.
    static constexpr std::int32_t kTypeCoreGraphics = 0;
    static constexpr std::int32_t kTypeAccelerated = 1;

    MNBaseDrawingContext() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // 1. Stores the arguments; the transform starts as the identity.
    virtual void initWithContextProviderAndWidthAndHeightAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height,
        double contentsScale);
    // 2. Drops the provider; width and height become 0.
    void teardown() override;

    const std::shared_ptr<MNDrawingContextProvider>& contextProvider() const { return m_contextProvider; }
    std::int64_t width() const { return m_width; }
    std::int64_t height() const { return m_height; }
    double contentsScale() const { return m_contentsScale; }
    // Written by callers around their drawing (they put the old value back afterwards).
    const platform::AffineTransform& transform() const { return m_transform; }
    void setTransform(const platform::AffineTransform& transform) { m_transform = transform; }

    // 4.
    virtual void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, const platform::Color& color, double alpha,
        std::int32_t blendMode);
    // 5. Nothing for a zero (or not-a-number) width or height; a negative size is drawn. The
    // transform is the same afterwards.
    void fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(const platform::Rect& rect,
                                                                             const platform::Color& color,
                                                                             double alpha,
                                                                             std::int32_t blendMode);
    // 6.
    virtual void
    fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startPoint, platform::Point endPoint,
        double alpha, std::int32_t blendMode, const MNColorModifierList& colorModifiers);
    // 7.
    virtual void
    fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startCenter, platform::Point endCenter,
        double startRadius, double endRadius, double alpha, std::int32_t blendMode,
        const MNColorModifierList& colorModifiers);
    // 8.
    virtual void strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double strokeWidth, const platform::Color& color,
        double alpha, std::int32_t blendMode);
    // 9. As 5, through the family's stroke; the width is passed unchanged.
    void strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const platform::Rect& rect, double strokeWidth, const platform::Color& color, double alpha,
        std::int32_t blendMode);
    // 10.
    virtual void
    strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        platform::Point from, platform::Point to, double strokeWidth, const platform::Color& color,
        double alpha, std::int32_t blendMode);
    // 11.
    virtual void drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
        const std::shared_ptr<MNImageDescriptor>& image, const platform::Rect& rect, std::int32_t blendMode,
        float alpha, bool interpolate);
    // 12. The layer is composited with the transparency as alpha and the blend mode at its end.
    virtual void beginTransparencyLayerWithTransparencyWithBlendModeInRect(double transparency,
                                                                           std::int32_t blendMode,
                                                                           const platform::Rect& rect);
    // 13.
    virtual void endTransparencyLayer();
    // 14.
    virtual void addClipToPath(const std::shared_ptr<MNPathDescriptor>& path);
    // 15. The image drawn into the rect masks by its alpha.
    virtual void addClipToImageWithRect(const std::shared_ptr<MNImageDescriptor>& image,
                                        const platform::Rect& rect);
    // 16.
    virtual void removeLastClip();
    // 17.
    virtual bool contextNeedsOverdrawForAdjacentPaths() const { return false; }
    // 18. In path units.
    virtual double overdrawSizeForCurrentTransform() const { return 0.0; }
    // 19. The command buffer on which image work for this context must be encoded to stay in
    // order with its drawing; null for contexts without one.
    virtual std::shared_ptr<platform::gpu::CommandBuffer> commandBufferToUseForImageFilterOperations() const
    {
        return nullptr;
    }
    // 20.
    virtual std::int32_t type() const { return kTypeCoreGraphics; }

protected:
    // For contexts that learn their target's size only when a drawing begins (the live view).
    void setSizeAndContentsScale(std::int64_t width, std::int64_t height, double contentsScale)
    {
        m_width = width;
        m_height = height;
        m_contentsScale = contentsScale;
    }

private:
    std::shared_ptr<MNDrawingContextProvider> m_contextProvider;
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
    double m_contentsScale = 0.0;
    platform::AffineTransform m_transform;
};
