/*
 * Renders one canvas frame per begin/end pair. The begin call takes a command buffer and the
 * view's size and pushes the first render pass; drawing then goes into that pass, and the end call
 * pops it, presents the drawable and commits. With post-process anti-aliasing the first pass draws
 * into a kept texture, which a second pass then draws onto the drawable as a filtered quad.
 * Whether a drawable was obtained at begin decides if the end call touches the command buffer at
 * all, so begin and end must be paired even for a frame that can't be shown.
 */
#include "core/render/MNMTKViewMetalDrawingContext.h"

#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNMTKViewMetalDrawingContextRenderPass.h"
#include "core/render/MNTextureMetalDrawingContextRenderPass.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

using namespace MNMetalShaderRecords;

const platform::ClassInfo& MNMTKViewMetalDrawingContext::classInfo()
{
    // A function-local static, so the class is built and registered once, on the first call, and
    // the base class's info is obtained before it.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNMTKViewMetalDrawingContext>("MNMTKViewMetalDrawingContext",
                                                             MNBaseMetalDrawingContext::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNMTKViewMetalDrawingContext)

MNMTKViewMetalDrawingContext::MNMTKViewMetalDrawingContext() = default;

MNMTKViewMetalDrawingContext::~MNMTKViewMetalDrawingContext() = default;

void MNMTKViewMetalDrawingContext::initWithContextProvider(std::shared_ptr<MNDrawingContextProvider> provider)
{
    initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), 0, 0, 1.0);
}

void MNMTKViewMetalDrawingContext::teardown()
{
    m_view.reset();
    setMetalCommandBuffer(nullptr);
    m_fxaaTexture.reset();
    // Still set only if a frame was begun and not ended, as the post-process step drops the pass
    // at the end of each frame.
    if (m_fxaaPass) {
        m_fxaaPass->teardown();
        m_fxaaPass.reset();
    }
    MNBaseMetalDrawingContext::teardown();
}

void MNMTKViewMetalDrawingContext::beginDrawingToMTKView(std::shared_ptr<platform::gpu::View> view)
{
    m_view = std::move(view);
    // Without a drawable nothing is pushed, and the end call must know this, or it would pop a
    // pass that isn't there.
    m_hasDrawable = m_view && m_view->currentDrawable() != nullptr;
    if (!m_hasDrawable)
        return;
    const auto& queue = metalCommandQueue();
    setMetalCommandBuffer(queue ? queue->commandBuffer() : nullptr);
    // No command buffer is treated like no drawable: the end call then just reports null to its
    // handler and lets go of the view.
    if (!metalCommandBuffer()) {
        m_hasDrawable = false;
        return;
    }
    setSampleCountValue(m_view->sampleCount());
    const double scale = m_view->contentsScale();
    // Pixel sizes are cut, not rounded: 100.3 points at scale 1.5 give 150 pixels. The passes
    // pushed below depend on this size and on the sample count, so both are set first.
    setSizeAndContentsScale(static_cast<std::int64_t>(m_view->boundsWidth() * scale),
                            static_cast<std::int64_t>(m_view->boundsHeight() * scale), scale);
    if (m_usesFXAAPostProcess && sampleCount() == 1) {
        // The texture is kept between frames and made anew only when the pixel size changes. A
        // partial frame relies on this, since pixels outside its region aren't drawn again.
        if (!m_fxaaTexture || m_fxaaTexture->width() != static_cast<std::uint32_t>(width()) ||
            m_fxaaTexture->height() != static_cast<std::uint32_t>(height())) {
            m_fxaaTexture.reset();
            if (auto device = MNDrawingContextProvider::metalDevice()) {
                // At least 1 x 1, so that a view with empty bounds doesn't ask for a texture
                // without pixels.
                auto descriptor = platform::gpu::TextureDescriptor::texture2D(
                    pixelFormatToUse(), static_cast<std::uint32_t>(std::max<std::int64_t>(width(), 1)),
                    static_cast<std::uint32_t>(std::max<std::int64_t>(height(), 1)));
                descriptor.storageMode = platform::gpu::StorageMode::Private;
                descriptor.usage = platform::gpu::TextureUsageShaderRead | platform::gpu::TextureUsageShaderWrite |
                                   platform::gpu::TextureUsageRenderTarget;
                m_fxaaTexture = device->newTexture(descriptor);
            }
        }
        // A non-null pass here is also the sign for the end call to run the post-process step.
        m_fxaaPass = MNTextureMetalDrawingContextRenderPass::withPreexistingTextureToDirectlyDrawTo(
            this, metalCommandBuffer(), m_fxaaTexture);
        m_fxaaPass->setClearColor(std::nullopt);
        pushRenderPass(m_fxaaPass);
    } else {
        m_fxaaTexture.reset();
        pushRenderPass(std::make_shared<MNMTKViewMetalDrawingContextRenderPass>(this, metalCommandBuffer()));
    }
}

// Runs after the scene's pass has been popped, so that its texture is complete, and before the
// command buffer is committed. The caller's transform is set aside, because the quad is given in
// untransformed points, and put back afterwards.
void MNMTKViewMetalDrawingContext::drawPostProcessPass()
{
    const platform::AffineTransform saved = transform();
    setTransform(platform::AffineTransform());
    auto image = MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(m_fxaaTexture,
                                                                                                         nullptr);
    pushRenderPass(std::make_shared<MNMTKViewMetalDrawingContextRenderPass>(this, metalCommandBuffer()));
    auto texture =
        image->createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            metalCommandBuffer(), this);
    auto* pass = currentRenderPass();
    // Read only after the texture call above, which is handed this context: if the pass is
    // suspended and resumed, it gets a new encoder and an earlier pointer would be stale.
    auto* encoder = pass ? pass->metalRenderEncoder().get() : nullptr;
    // A region without area means nothing changed: the pass is still pushed and popped, but no
    // quad is drawn.
    const bool emptyRegion = m_redrawRegion && (m_redrawRegion->width == 0 || m_redrawRegion->height == 0);
    if (texture && encoder && !emptyRegion) {
        auto pipeline = pipelineStateForKind(kPipelineKindAntiAliasing, 0, 17, false, "fxaaVertex", "fxaaFragment",
                                             false, std::string(), 0, false);
        if (pipeline) {
            encoder->setRenderPipelineState(pipeline);
            const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
            encoder->setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
            encoder->setFragmentTexture(texture, 0);
            // The size of one pixel in texture coordinates: a width of 200 gives a step of 0.005.
            const float texel[2] = {1.f / static_cast<float>(width()), 1.f / static_cast<float>(height())};
            encoder->setFragmentBytes(texel, sizeof texel, kFragmentTexelSize);
            const auto w = static_cast<float>(static_cast<double>(width()) / contentsScale());
            const auto h = static_cast<float>(static_cast<double>(height()) / contentsScale());
            // Two triangles over the whole drawable in points, each vertex being x, y, z, w, u, v.
            // The v coordinate runs against y: y = 0 takes v = 1 and y = h takes v = 0.
            const QuadVertex quad[6] = {{0, 0, 0, 1, 0, 1}, {w, 0, 0, 1, 1, 1}, {w, h, 0, 1, 1, 0},
                                        {0, 0, 0, 1, 0, 1}, {w, h, 0, 1, 1, 0}, {0, h, 0, 1, 0, 0}};
            encoder->setVertexBytes(quad, sizeof quad, kVertexData);
            // Each rectangle draws the full quad and lets the scissor cut it, so texture
            // coordinates stay the same and every pixel reads its own place in the texture.
            if (m_redrawRegion && !m_redrawRects.empty()) {
                for (const auto& rect : m_redrawRects) {
                    encoder->setScissorRect(rect);
                    encoder->drawPrimitives(platform::gpu::PrimitiveType::Triangle, 0, 6);
                }
            } else {
                if (m_redrawRegion)
                    encoder->setScissorRect(*m_redrawRegion);
                encoder->drawPrimitives(platform::gpu::PrimitiveType::Triangle, 0, 6);
            }
        }
    }
    popRenderPass();
    setTransform(saved);
    image->teardown();
    // The texture itself stays for the next frame.
    m_fxaaPass.reset();
}

void MNMTKViewMetalDrawingContext::endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(
    CompletionHandler handler, bool wait)
{
    // The handler is still called, at once and with null, so a caller waiting for the frame isn't
    // left hanging.
    if (!m_hasDrawable) {
        if (handler)
            handler(nullptr);
        m_view.reset();
        return;
    }
    popRenderPass();
    if (m_fxaaPass)
        drawPostProcessPass();
    auto commandBuffer = metalCommandBuffer();
    // Handlers and the scheduled present have to be added before the commit, as a committed
    // command buffer takes no more.
    if (handler)
        commandBuffer->addCompletedHandler([handler](platform::gpu::CommandBuffer& buffer) { handler(&buffer); });
    auto drawable = m_view ? m_view->currentDrawable() : nullptr;
    const bool withTransaction = m_view && m_view->presentsWithTransaction();
    if (drawable && !withTransaction)
        commandBuffer->presentDrawable(drawable);
    commandBuffer->commit();
    // With a transaction the drawable is presented directly by this thread instead of by the
    // command buffer, so the GPU work must be finished first. This waits even if the caller didn't
    // ask for it.
    if (drawable && withTransaction) {
        commandBuffer->waitUntilCompleted();
        drawable->present();
    } else if (wait) {
        commandBuffer->waitUntilCompleted();
    }
    setMetalCommandBuffer(nullptr);
    m_view.reset();
    m_hasDrawable = false;
}
