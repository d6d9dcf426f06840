/*
 * Manages the encoder of one pass: it is opened from the stored descriptor, ended on request or at
 * teardown, and may be opened again while the command buffer and descriptor remain. A separate
 * resolve can be encoded between encoders.
 */
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"

#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/RenderCommandEncoder.h"

MNBaseMetalDrawingContextRenderPass::MNBaseMetalDrawingContextRenderPass(
    MNBaseMetalDrawingContext* context, std::shared_ptr<platform::gpu::CommandBuffer> commandBuffer)
    : m_drawingContext(context), m_commandBuffer(std::move(commandBuffer))
{
}

MNBaseMetalDrawingContextRenderPass::~MNBaseMetalDrawingContextRenderPass()
{
    MNBaseMetalDrawingContextRenderPass::teardown();
}

void MNBaseMetalDrawingContextRenderPass::teardown()
{
    // Must come first: an open encoder has to be ended before the pass lets go of its command
    // buffer.
    endEncoder();
    m_drawingContext = nullptr;
    m_commandBuffer.reset();
    m_descriptor.reset();
    m_userInfo.clear();
}

platform::AffineTransform MNBaseMetalDrawingContextRenderPass::additionalTransformForRenderPass() const
{
    return platform::AffineTransform();
}

std::int64_t MNBaseMetalDrawingContextRenderPass::effectiveSampleCount() const
{
    // Falls back to one sample once teardown has cleared the context.
    return m_drawingContext ? m_drawingContext->sampleCount() : 1;
}

bool MNBaseMetalDrawingContextRenderPass::openEncoder()
{
    if (!m_commandBuffer || !m_descriptor)
        return false;
    m_encoder = m_commandBuffer->renderCommandEncoder(*m_descriptor);
    return m_encoder != nullptr;
}

void MNBaseMetalDrawingContextRenderPass::endEncoder()
{
    if (m_encoder) {
        // The encoder may have been ended elsewhere, and Metal does not allow ending it twice.
        if (!m_encoder->isEnded())
            m_encoder->endEncoding();
        m_encoder.reset();
    }
}

void MNBaseMetalDrawingContextRenderPass::encodeResolve()
{
    // A command buffer takes one open encoder at a time, so this does nothing while the pass is
    // still encoding.
    if (!m_commandBuffer || !m_descriptor || m_encoder)
        return;
    // Changes go to a copy, so a later openEncoder still uses the pass's own load and store
    // actions.
    platform::gpu::RenderPassDescriptor descriptor = *m_descriptor;
    if (!descriptor.colorAttachment.resolveTexture)
        return;
    // Loading keeps the samples already drawn; the empty pass below then resolves them through its
    // store action, without any draw.
    descriptor.colorAttachment.loadAction = platform::gpu::LoadAction::Load;
    descriptor.colorAttachment.storeAction = platform::gpu::StoreAction::StoreAndMultisampleResolve;
    if (auto encoder = m_commandBuffer->renderCommandEncoder(descriptor))
        encoder->endEncoding();
}
