#pragma once

// One render target of an accelerated drawing context with its pass descriptor and encoder.
// A pass can be suspended (its encoder ended, so other work or another pass can run) and
// resumed (a new encoder that loads what was drawn). Only the top pass of a context's stack
// has an open encoder.
//
// Stack protocol, used by whoever pushes or pops: to push, the top pass is suspended, the new
// pass set up, appended, then told setupCompleted; to pop, the top pass is ended, torn down and
// removed, and the pass below resumed (MNBaseMetalDrawingContext::pushRenderPass/popRenderPass).

#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class MNBaseMetalDrawingContext;

namespace platform::gpu {
class CommandBuffer;
class RenderCommandEncoder;
class Texture;
} // namespace platform::gpu

class MNBaseMetalDrawingContextRenderPass
{
public:
    MNBaseMetalDrawingContextRenderPass(MNBaseMetalDrawingContext* context,
                                        std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer);
    virtual ~MNBaseMetalDrawingContextRenderPass();
    MNBaseMetalDrawingContextRenderPass(const MNBaseMetalDrawingContextRenderPass&) = delete;
    MNBaseMetalDrawingContextRenderPass& operator=(const MNBaseMetalDrawingContextRenderPass&) = delete;

    // Drops every reference; harmless twice.
    virtual void teardown();
    virtual void setup() {}
    virtual void setupCompleted() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void end() {}
    // Called while suspended, before the single-sample target is read (a blit of the backdrop):
    // brings the multisample drawing into it. Nothing for single-sample passes.
    virtual void resolveForReading() {}
    // Maps the context's pixels onto this pass's target (identity: the whole context).
    virtual platform::AffineTransform additionalTransformForRenderPass() const;
    virtual std::int64_t effectiveSampleCount() const;
    virtual std::shared_ptr<platform::gpu::Texture> renderTargetTexture() const { return nullptr; }

    MNBaseMetalDrawingContext* drawingContext() const { return m_drawingContext; }
    const std::shared_ptr<platform::gpu::CommandBuffer>& metalCommandBuffer() const { return m_commandBuffer; }
    const std::optional<platform::gpu::RenderPassDescriptor>& metalRenderPassDescriptor() const
    {
        return m_descriptor;
    }
    // Null while suspended, before setup and after end.
    const std::shared_ptr<platform::gpu::RenderCommandEncoder>& metalRenderEncoder() const { return m_encoder; }
    // Layers keep "blendMode" and "alpha" here.
    std::map<std::string, double>& userInfo() { return m_userInfo; }
    const std::map<std::string, double>& userInfo() const { return m_userInfo; }

protected:
    // Opens an encoder on the command buffer with the descriptor; false when none can be had.
    bool openEncoder();
    void endEncoder();
    // An encoder without draws that loads the samples and resolves them into the resolve
    // texture. Multisample passes keep their samples across suspensions (store) and resolve only
    // when their result is read or they end, instead of at every suspension.
    void encodeResolve();

    MNBaseMetalDrawingContext* m_drawingContext;
    std::shared_ptr<platform::gpu::CommandBuffer> m_commandBuffer;
    std::optional<platform::gpu::RenderPassDescriptor> m_descriptor;
    std::shared_ptr<platform::gpu::RenderCommandEncoder> m_encoder;
    std::map<std::string, double> m_userInfo;
};
