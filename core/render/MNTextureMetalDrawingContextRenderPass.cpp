/*
 * Draws into one texture per pass, picked or allocated in setup, which also fills in the
 * attachment descriptor and opens the encoder. setupCompleted then draws an existing texture's
 * contents into the open pass. suspend and resume close and reopen the encoder on the same
 * descriptor, and end closes it for good, resolves the samples and makes the pixels readable by
 * the CPU. m_setUp ties these together: it turns true when setup opens an encoder, and suspend,
 * resume, end and resolveForReading do nothing while it is false.
 */
#include "core/render/MNTextureMetalDrawingContextRenderPass.h"

#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/Texture.h"

using platform::gpu::PixelFormat;
using platform::gpu::StorageMode;

MNTextureMetalDrawingContextRenderPass::MNTextureMetalDrawingContextRenderPass(
    MNBaseMetalDrawingContext* context, std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer)
    : MNBaseMetalDrawingContextRenderPass(context, std::move(commandBuffer)), m_clearColor(platform::Color::clear())
{
}

// The texture is just stored here. Its contents reach the target in setupCompleted, which needs
// the encoder that setup opens.
std::shared_ptr<MNTextureMetalDrawingContextRenderPass>
MNTextureMetalDrawingContextRenderPass::withPreexistingTextureToCopyContentsFrom(
    MNBaseMetalDrawingContext* context, std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer,
    std::shared_ptr<platform::gpu::Texture> texture)
{
    auto pass = std::make_shared<MNTextureMetalDrawingContextRenderPass>(context, std::move(commandBuffer));
    pass->m_copyFrom = std::move(texture);
    return pass;
}

// With a direct texture, setup takes the size from it and allocates nothing, so the context's
// sample count and the heap identifier have no effect on the target.
std::shared_ptr<MNTextureMetalDrawingContextRenderPass>
MNTextureMetalDrawingContextRenderPass::withPreexistingTextureToDirectlyDrawTo(
    MNBaseMetalDrawingContext* context, std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer,
    std::shared_ptr<platform::gpu::Texture> texture)
{
    auto pass = std::make_shared<MNTextureMetalDrawingContextRenderPass>(context, std::move(commandBuffer));
    pass->m_directTexture = std::move(texture);
    return pass;
}

// Clearing m_setUp turns a later suspend, resume or end into a no-op. The pass's own textures are
// released before the base class tears down its part.
void MNTextureMetalDrawingContextRenderPass::teardown()
{
    m_metalTexture.reset();
    m_metalTextureToDrawTo.reset();
    m_copyFrom.reset();
    m_directTexture.reset();
    m_clearColor.reset();
    m_heapIdentifierToUse.reset();
    m_setUp = false;
    MNBaseMetalDrawingContextRenderPass::teardown();
}

void MNTextureMetalDrawingContextRenderPass::setup()
{
    MNBaseMetalDrawingContext* context = m_drawingContext;
    if (!context)
        return;
    // The direct texture decides the size first, then a non-zero sub-rect, and otherwise the
    // context.
    double width = 0;
    double height = 0;
    if (m_directTexture) {
        width = m_directTexture->width();
        height = m_directTexture->height();
    } else if (m_subRect == platform::Rect()) {
        width = static_cast<double>(context->width());
        height = static_cast<double>(context->height());
    } else {
        width = m_subRect.size.width;
        height = m_subRect.size.height;
    }
    // Written as negated comparisons so that NaN is refused too. A width of 0.5 ends here with
    // m_setUp still false; a width of 100.7 passes and is cut to 100 below.
    if (!(width >= 1) || !(height >= 1))
        return;
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // Private storage cannot be read by the CPU. A managed texture can, but needs the
    // synchronising blit in end().
    const StorageMode storage = m_heapIdentifierToUse ? StorageMode::Private : StorageMode::Managed;
    const PixelFormat format = context->pixelFormatToUse();
    const std::uint32_t usage = platform::gpu::TextureUsageShaderRead | platform::gpu::TextureUsageShaderWrite |
                                platform::gpu::TextureUsageRenderTarget;
    if (m_directTexture) {
        m_metalTexture = m_directTexture;
    } else {
        // This single-sample texture holds the result in either case: it is drawn into directly,
        // or receives the resolved samples.
        m_metalTexture = MNDrawingContextProvider::
            createRetainedMetalTextureForTextureTypeForWidthAndHeightAndPixelFormatAndSampleCountAndStorageModeAndUsageFromHeapWithIdentifierIfPossible(
                platform::gpu::TextureType::Type2D, w, h, format, 1, storage, usage, m_heapIdentifierToUse);
        if (!m_metalTexture)
            return;
        const std::int64_t samples = context->sampleCount();
        // Other formats are drawn with one sample whatever the context asks for. If the
        // multisample texture cannot be created, the pointer stays null and the pass draws
        // straight into m_metalTexture, with effectiveSampleCount reporting 1.
        if (samples > 1 && (format == PixelFormat::BGRA8Unorm || format == PixelFormat::R8Unorm)) {
            m_metalTextureToDrawTo = MNDrawingContextProvider::
                createRetainedMetalTextureForTextureTypeForWidthAndHeightAndPixelFormatAndSampleCountAndStorageModeAndUsageFromHeapWithIdentifierIfPossible(
                    platform::gpu::TextureType::Type2DMultisample, w, h, format,
                    static_cast<std::uint32_t>(samples), StorageMode::Private,
                    platform::gpu::TextureUsageRenderTarget, m_heapIdentifierToUse);
        }
    }
    platform::gpu::RenderPassDescriptor descriptor;
    auto& attachment = descriptor.colorAttachment;
    // The attachment takes plain RGBA components, so a colour from another colour space is
    // converted first.
    if (m_clearColor) {
        const platform::Color rgb = m_clearColor->toGenericRGB();
        attachment.clearColor = {rgb.components[0], rgb.components[1], rgb.components[2], rgb.components[3]};
        attachment.loadAction = platform::gpu::LoadAction::Clear;
    } else {
        attachment.loadAction = platform::gpu::LoadAction::DontCare;
    }
    if (m_metalTextureToDrawTo) {
        attachment.texture = m_metalTextureToDrawTo;
        attachment.resolveTexture = m_metalTexture;
        // Storing keeps the individual samples after the encoder closes; resume loads them again.
        attachment.storeAction = platform::gpu::StoreAction::Store;
    } else {
        attachment.texture = m_metalTexture;
        attachment.storeAction = platform::gpu::StoreAction::Store;
    }
    // The descriptor is kept because resume reopens the encoder from it.
    m_descriptor = descriptor;
    m_setUp = openEncoder();
}

// Draws the copied texture over the whole context at full alpha. The rectangle is in unscaled
// units: a context 200 pixels wide at scale 2 gives a width of 100. There is no command buffer to
// wait for, hence the null argument.
void MNTextureMetalDrawingContextRenderPass::setupCompleted()
{
    if (!m_copyFrom || !m_drawingContext)
        return;
    auto image = MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
        m_copyFrom, nullptr);
    MNBaseMetalDrawingContext* context = m_drawingContext;
    const double scale = context->contentsScale();
    context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
        image,
        platform::Rect(0, 0, static_cast<double>(context->width()) / scale,
                       static_cast<double>(context->height()) / scale),
        0, 1.0f, false);
    image->teardown();
    // Dropping the source makes a second call do nothing and frees the texture early.
    m_copyFrom.reset();
}

void MNTextureMetalDrawingContextRenderPass::suspend()
{
    if (m_setUp)
        endEncoder();
}

// Reopens the encoder after suspend. A pass that was never set up, has ended or still has an open
// encoder is left alone.
void MNTextureMetalDrawingContextRenderPass::resume()
{
    if (!m_setUp || !m_descriptor || m_encoder)
        return;
    // Loading instead of clearing keeps what was drawn before the suspension. The change stays in
    // the descriptor, so later resumes load as well.
    m_descriptor->colorAttachment.loadAction = platform::gpu::LoadAction::Load;
    openEncoder();
}

// The order matters: a command buffer allows one open encoder at a time, so drawing closes before
// the resolve and the blit, and the resolve precedes the blit so that the CPU receives the final
// pixels. m_metalTexture stays available until teardown.
void MNTextureMetalDrawingContextRenderPass::end()
{
    if (!m_setUp)
        return;
    endEncoder();
    if (m_metalTextureToDrawTo)
        encodeResolve();
    m_descriptor.reset();
    if (m_metalTexture && m_metalTexture->storageMode() != StorageMode::Private && m_commandBuffer) {
        if (auto blit = m_commandBuffer->blitCommandEncoder()) {
            blit->synchronizeResource(m_metalTexture);
            blit->endEncoding();
        }
    }
    m_setUp = false;
}

// Without a multisample texture nothing is needed, as drawing already goes into m_metalTexture.
void MNTextureMetalDrawingContextRenderPass::resolveForReading()
{
    if (m_setUp && m_metalTextureToDrawTo)
        encodeResolve();
}

// Maps the sub-rect to the full context extent. In a 400 by 200 context with a sub-rect at (100,
// 50) of size 200 by 100, the point (300, 150) moves to (200, 100) and scales to (400, 200). A
// zero or empty sub-rect gives the identity, which also avoids dividing by zero.
platform::AffineTransform MNTextureMetalDrawingContextRenderPass::additionalTransformForRenderPass() const
{
    if (m_subRect == platform::Rect() || !(m_subRect.size.width > 0) ||
        !(m_subRect.size.height > 0) || !m_drawingContext)
        return platform::AffineTransform();
    // Translate first, then scale: the sub-rect lands on the whole target.
    const platform::AffineTransform translate = platform::transformMakeTranslation(-m_subRect.origin.x, -m_subRect.origin.y);
    const platform::AffineTransform scale =
        platform::transformMakeScale(static_cast<double>(m_drawingContext->width()) / m_subRect.size.width,
                                     static_cast<double>(m_drawingContext->height()) / m_subRect.size.height);
    return platform::transformConcat(translate, scale);
}

// Goes by the texture that was really created, not by the requested count, so it stays 1 after a
// fallback to single-sample drawing.
std::int64_t MNTextureMetalDrawingContextRenderPass::effectiveSampleCount() const
{
    if (m_metalTextureToDrawTo && m_drawingContext)
        return m_drawingContext->sampleCount();
    return 1;
}
