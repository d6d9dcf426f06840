/*
 * Draws into a GPU texture and hands it back as an image descriptor. The initialisers fix the size
 * and choose between a new texture, a copy of an existing one and drawing straight into an
 * existing one. Beginning takes a command buffer from the queue and pushes a matching render pass;
 * ending takes the texture from that pass, commits the buffer and wraps both in the descriptor.
 * The starting texture, clear colour and heap identifier are therefore read when drawing begins,
 * and later changes do not reach the pass.
 */
#include "core/render/MNTextureMetalDrawingContext.h"

#include "core/helpers/HelperLog.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNTextureMetalDrawingContextRenderPass.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Texture.h"

#include <algorithm>

const platform::ClassInfo& MNTextureMetalDrawingContext::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNTextureMetalDrawingContext>("MNTextureMetalDrawingContext",
                                                             MNBaseMetalDrawingContext::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTextureMetalDrawingContext)

MNTextureMetalDrawingContext::MNTextureMetalDrawingContext() = default;

MNTextureMetalDrawingContext::~MNTextureMetalDrawingContext() = default;

void MNTextureMetalDrawingContext::initWithContextProviderAndWidthAndHeightAndContentsScale(
    std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height, double contentsScale)
{
    const auto maximum = static_cast<std::int64_t>(MNDrawingContextProvider::kMaximumAcceleratedContextSide);
    // Each side is cut separately, so an oversized request can change its proportions: only the
    // side beyond the maximum shrinks.
    if (width > maximum || height > maximum) {
        // Textures cannot be larger; callers size their contexts by the maximum, so this only
        // cuts off what a faulty caller asked beyond it.
        HelperLog::logFromObject("MNTextureMetalDrawingContext", 0,
                                 "Drawing context larger than the maximum requested, reduced");
        width = std::min(width, maximum);
        height = std::min(height, maximum);
    }
    MNBaseMetalDrawingContext::initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), width,
                                                                                       height, contentsScale);
    m_clearColor = platform::Color::clear();
}

void MNTextureMetalDrawingContext::initWithContextProviderAndPreexistingTextureToCopyFromAndContentsScale(
    std::shared_ptr<MNDrawingContextProvider> provider, std::shared_ptr<platform::gpu::Texture> texture,
    double contentsScale)
{
    // The size is read before the pointer is moved into the member. A null texture gives a 0 x 0
    // context, and drawing then begins with a plain pass.
    const std::int64_t w = texture ? texture->width() : 0;
    const std::int64_t h = texture ? texture->height() : 0;
    initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), w, h, contentsScale);
    m_copyFrom = std::move(texture);
}

void MNTextureMetalDrawingContext::initWithContextProviderAndPreexistingTextureToDirectlyDrawToAndContentsScale(
    std::shared_ptr<MNDrawingContextProvider> provider, std::shared_ptr<platform::gpu::Texture> texture,
    double contentsScale)
{
    const std::int64_t w = texture ? texture->width() : 0;
    const std::int64_t h = texture ? texture->height() : 0;
    initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), w, h, contentsScale);
    m_drawTo = std::move(texture);
}

void MNTextureMetalDrawingContext::teardown()
{
    m_clearColor.reset();
    m_heapIdentifierToUse.reset();
    m_copyFrom.reset();
    m_drawTo.reset();
    MNBaseMetalDrawingContext::teardown();
}

void MNTextureMetalDrawingContext::beginDrawingToImageDescriptor()
{
    const auto& queue = metalCommandQueue();
    // Without a queue or a buffer from it, the method returns before any pass is pushed.
    setMetalCommandBuffer(queue ? queue->commandBuffer() : nullptr);
    if (!metalCommandBuffer())
        return;
    if (!commandBufferLabelAddition().empty())
        metalCommandBuffer()->setLabel(commandBufferLabelAddition());
    std::shared_ptr<MNTextureMetalDrawingContextRenderPass> pass;
    // A texture to copy from takes precedence over one to draw into if both are set.
    if (m_copyFrom)
        pass = MNTextureMetalDrawingContextRenderPass::withPreexistingTextureToCopyContentsFrom(
            this, metalCommandBuffer(), m_copyFrom);
    else if (m_drawTo)
        pass = MNTextureMetalDrawingContextRenderPass::withPreexistingTextureToDirectlyDrawTo(this, metalCommandBuffer(),
                                                                                            m_drawTo);
    else
        pass = std::make_shared<MNTextureMetalDrawingContextRenderPass>(this, metalCommandBuffer());
    // The pass is configured before it is pushed, so it already has its heap and clear colour when
    // it becomes the current one.
    pass->setHeapIdentifierToUse(m_heapIdentifierToUse);
    pass->setClearColor(m_clearColor);
    pushRenderPass(pass);
}

std::shared_ptr<MNImageDescriptor> MNTextureMetalDrawingContext::endDrawingToImageDescriptor()
{
    std::shared_ptr<platform::gpu::Texture> texture;
    // Taken before the pop, while the pass is still current; the shared pointer keeps the texture
    // alive even if the pass goes away. A pass of another type leaves it null.
    if (auto* pass = dynamic_cast<MNTextureMetalDrawingContextRenderPass*>(currentRenderPass()))
        texture = pass->metalTexture();
    popRenderPass();
    // This local reference outlives the reset of the member below, so the descriptor can still
    // receive the buffer.
    auto commandBuffer = metalCommandBuffer();
    if (commandBuffer)
        commandBuffer->commit();
    setMetalCommandBuffer(nullptr);
    // Checked after the commit, so the recorded work is submitted even when there is no texture to
    // return.
    if (!texture)
        return nullptr;
    // The commit does not wait for the GPU, so the buffer travels with the texture to let a reader
    // wait for the drawing to finish.
    return MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
        std::move(texture), std::move(commandBuffer));
}
