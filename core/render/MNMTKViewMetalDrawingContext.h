#pragma once

// The accelerated context of the live canvas: one frame per begin/end pair into the current
// drawable of a view, multisampled as the view says or, with one sample, through an optional
// post-process anti-aliasing pass. Made once per canvas view and reused for every frame; its
// size and scale are the view's at each begin.

#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNDrawingContextLiveMTKViewSupport.h"

#include "platform/gpu/GpuTypes.h"

#include <optional>
#include <vector>

class MNTextureMetalDrawingContextRenderPass;

class MNMTKViewMetalDrawingContext : public MNBaseMetalDrawingContext, public MNDrawingContextLiveMTKViewSupport
{
public:
    MNMTKViewMetalDrawingContext();
    ~MNMTKViewMetalDrawingContext() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Size 0 x 0 at scale 1 until a frame begins.
    void initWithContextProvider(std::shared_ptr<MNDrawingContextProvider> provider);
    void teardown() override;

    const std::shared_ptr<platform::gpu::View>& metalMTKView() const { return m_view; }
    bool usesFXAAPostProcess() const { return m_usesFXAAPostProcess; }
    void setUsesFXAAPostProcess(bool uses) { m_usesFXAAPostProcess = uses; }
    const std::shared_ptr<platform::gpu::Texture>& textureForRenderPassForFXAA() const { return m_fxaaTexture; }

    // Pixels (rows from the top) the next frame redraws: the drawable keeps its other pixels,
    // which the caller knows to be up to date. Unset: the whole drawable.
    const std::optional<platform::gpu::ScissorRect>& redrawRegion() const { return m_redrawRegion; }
    void setRedrawRegion(const std::optional<platform::gpu::ScissorRect>& region) { m_redrawRegion = region; }
    // Within the redraw region, the separate rectangles (pixels, rows from the top) the frame
    // redraws: the post-process pass writes only these. Empty: the whole region.
    const std::vector<platform::gpu::ScissorRect>& redrawRects() const { return m_redrawRects; }
    void setRedrawRects(std::vector<platform::gpu::ScissorRect> rects) { m_redrawRects = std::move(rects); }

    void beginDrawingToMTKView(std::shared_ptr<platform::gpu::View> view) override;
    void endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(CompletionHandler handler,
                                                                              bool wait) override;

private:
    void drawPostProcessPass();

    std::shared_ptr<platform::gpu::View> m_view;
    bool m_usesFXAAPostProcess = false;
    std::shared_ptr<MNTextureMetalDrawingContextRenderPass> m_fxaaPass;
    std::shared_ptr<platform::gpu::Texture> m_fxaaTexture;
    bool m_hasDrawable = false;
    std::optional<platform::gpu::ScissorRect> m_redrawRegion;
    std::vector<platform::gpu::ScissorRect> m_redrawRects;
};
