#pragma once

// A render pass into a texture: a whole offscreen drawing, or a layer over a sub-rectangle of
// the context (custom blending layers and transparency layers). With more than one sample per
// pixel (formats 80 and 10 only) it draws into a multisample texture resolved into
// `metalTexture` at the end of every encoder; the samples survive, so a resumed pass goes on
// where it stopped.
//
// A pass of no size (a layer entirely outside its target) creates no texture and no encoder:
// draws into it encode nothing and it ends without a texture.

#include "core/render/MNBaseMetalDrawingContextRenderPass.h"

#include "platform/graphics/Color.h"

class MNTextureMetalDrawingContextRenderPass : public MNBaseMetalDrawingContextRenderPass
{
public:
    // The clear colour starts as transparent black.
    MNTextureMetalDrawingContextRenderPass(MNBaseMetalDrawingContext* context,
                                           std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer);
    static std::shared_ptr<MNTextureMetalDrawingContextRenderPass>
    withPreexistingTextureToCopyContentsFrom(MNBaseMetalDrawingContext* context,
                                             std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer,
                                             std::shared_ptr<platform::gpu::Texture> texture);
    static std::shared_ptr<MNTextureMetalDrawingContextRenderPass>
    withPreexistingTextureToDirectlyDrawTo(MNBaseMetalDrawingContext* context,
                                           std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer,
                                           std::shared_ptr<platform::gpu::Texture> texture);

    void teardown() override;
    void setup() override;
    void setupCompleted() override;
    void suspend() override;
    void resume() override;
    void end() override;
    void resolveForReading() override;
    platform::AffineTransform additionalTransformForRenderPass() const override;
    std::int64_t effectiveSampleCount() const override;
    std::shared_ptr<platform::gpu::Texture> renderTargetTexture() const override { return m_metalTexture; }

    const std::shared_ptr<platform::gpu::Texture>& metalTexture() const { return m_metalTexture; }
    const std::shared_ptr<platform::gpu::Texture>& metalTextureToDrawTo() const { return m_metalTextureToDrawTo; }
    const std::optional<std::string>& heapIdentifierToUse() const { return m_heapIdentifierToUse; }
    void setHeapIdentifierToUse(std::optional<std::string> identifier) { m_heapIdentifierToUse = std::move(identifier); }
    // In context pixels; the zero rect covers the whole context.
    const platform::Rect& subRectOfRenderPass() const { return m_subRect; }
    void setSubRectOfRenderPass(const platform::Rect& rect) { m_subRect = rect; }
    // None: the target is not cleared when the pass starts.
    const std::optional<platform::Color>& clearColor() const { return m_clearColor; }
    void setClearColor(std::optional<platform::Color> color) { m_clearColor = std::move(color); }
    const std::shared_ptr<platform::gpu::Texture>& preexistingTextureToCopyFrom() const { return m_copyFrom; }
    const std::shared_ptr<platform::gpu::Texture>& preexistingTextureToDirectlyUse() const { return m_directTexture; }

private:
    bool m_setUp = false;
    std::shared_ptr<platform::gpu::Texture> m_metalTexture;
    std::shared_ptr<platform::gpu::Texture> m_metalTextureToDrawTo;
    std::optional<std::string> m_heapIdentifierToUse;
    platform::Rect m_subRect;
    std::optional<platform::Color> m_clearColor;
    std::shared_ptr<platform::gpu::Texture> m_copyFrom;
    std::shared_ptr<platform::gpu::Texture> m_directTexture;
};
