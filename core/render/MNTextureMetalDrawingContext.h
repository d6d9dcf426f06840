#pragma once

// An accelerated context that draws into a new texture (or over an existing one) and hands the
// result over as an image descriptor. The compositor, planes, filters and clip masks use it for
// every offscreen drawing on the device.
//
// Sizes above the accelerated maximum (16,368 pixels a side) are reduced to it (logged).

#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNDrawingContextMNImageDescriptorProvider.h"

#include "platform/graphics/Color.h"

class MNTextureMetalDrawingContext : public MNBaseMetalDrawingContext, public MNDrawingContextMNImageDescriptorProvider
{
public:
    MNTextureMetalDrawingContext();
    ~MNTextureMetalDrawingContext() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The clear colour starts as transparent black.
    void initWithContextProviderAndWidthAndHeightAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height,
        double contentsScale) override;
    // The size is the texture's; its contents are drawn into the new target when drawing begins.
    void initWithContextProviderAndPreexistingTextureToCopyFromAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::shared_ptr<platform::gpu::Texture> texture,
        double contentsScale);
    // The texture itself is the target; it keeps its contents only when the clear colour is
    // set to none before drawing begins.
    void initWithContextProviderAndPreexistingTextureToDirectlyDrawToAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::shared_ptr<platform::gpu::Texture> texture,
        double contentsScale);
    void teardown() override;

    void setPixelFormatToUse(platform::gpu::PixelFormat format) { setPixelFormatValue(format); }
    void setSampleCount(std::int64_t count) { setSampleCountValue(count); }
    const std::optional<std::string>& heapIdentifierToUse() const { return m_heapIdentifierToUse; }
    void setHeapIdentifierToUse(std::optional<std::string> identifier) { m_heapIdentifierToUse = std::move(identifier); }
    const std::optional<platform::Color>& clearColor() const { return m_clearColor; }
    void setClearColor(std::optional<platform::Color> color) { m_clearColor = std::move(color); }
    const std::shared_ptr<platform::gpu::Texture>& preexistingTextureToCopyFrom() const { return m_copyFrom; }
    const std::shared_ptr<platform::gpu::Texture>& preexistingTextureToDirectlyDrawTo() const { return m_drawTo; }

    void beginDrawingToImageDescriptor() override;
    // The texture (single-sample, resolved) as a new descriptor that waits for the drawing's
    // command buffer before its bytes are read; null when nothing could be drawn.
    std::shared_ptr<MNImageDescriptor> endDrawingToImageDescriptor() override;

private:
    std::shared_ptr<platform::gpu::Texture> m_copyFrom;
    std::shared_ptr<platform::gpu::Texture> m_drawTo;
    std::optional<std::string> m_heapIdentifierToUse;
    std::optional<platform::Color> m_clearColor;
};
