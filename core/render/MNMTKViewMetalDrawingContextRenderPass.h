#pragma once

// The pass of a live frame: its target is the current drawable of the context's view (through
// the view's multisample texture when the view has more than one sample). Without a drawable
// it stays inert.

#include "core/render/MNBaseMetalDrawingContextRenderPass.h"

class MNMTKViewMetalDrawingContextRenderPass : public MNBaseMetalDrawingContextRenderPass
{
public:
    using MNBaseMetalDrawingContextRenderPass::MNBaseMetalDrawingContextRenderPass;

    void setup() override;
    void suspend() override;
    void resume() override;
    void end() override;
    void resolveForReading() override;
    std::shared_ptr<platform::gpu::Texture> renderTargetTexture() const override;

private:
    std::shared_ptr<platform::gpu::Texture> m_drawableTexture;
    bool m_setUp = false;
};
