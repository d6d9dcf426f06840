/*
 * Draws into the view's current drawable, directly or through the view's multisample texture,
 * which is resolved into the drawable when the pass ends or its pixels are read. If setup finds no
 * drawable, the later steps encode no drawing.
 */
#include "core/render/MNMTKViewMetalDrawingContextRenderPass.h"

#include "core/render/MNMTKViewMetalDrawingContext.h"

#include "platform/gpu/View.h"

void MNMTKViewMetalDrawingContextRenderPass::setup()
{
    auto* context = dynamic_cast<MNMTKViewMetalDrawingContext*>(m_drawingContext);
    platform::gpu::View* view = context ? context->metalMTKView().get() : nullptr;
    auto drawable = view ? view->currentDrawable() : nullptr;
    if (!drawable)
        return;
    m_drawableTexture = drawable->texture();
    platform::gpu::RenderPassDescriptor descriptor;
    auto& attachment = descriptor.colorAttachment;
    attachment.loadAction = platform::gpu::LoadAction::DontCare;
    // A partial frame draws over what the targets already hold.
    if (context->redrawRegion()) {
        attachment.loadAction = platform::gpu::LoadAction::Load;
        attachment.resolveRegion = context->redrawRegion();
    }
    auto multisample = view->sampleCount() >= 2 ? view->multisampleColorTexture() : nullptr;
    if (multisample) {
        // The samples are stored, not dropped, because a resumed pass or a partial frame loads
        // them again.
        attachment.texture = multisample;
        attachment.resolveTexture = m_drawableTexture;
        attachment.storeAction = platform::gpu::StoreAction::Store;
    } else {
        attachment.texture = m_drawableTexture;
        attachment.storeAction = platform::gpu::StoreAction::Store;
    }
    m_descriptor = descriptor;
    m_setUp = openEncoder();
}

void MNMTKViewMetalDrawingContextRenderPass::suspend()
{
    if (m_setUp)
        endEncoder();
}

void MNMTKViewMetalDrawingContextRenderPass::resume()
{
    // An encoder that is already open is left alone, so a resume without a suspend does nothing.
    if (!m_setUp || !m_descriptor || m_encoder)
        return;
    // Loading keeps what was drawn before the suspend; the first load action may have been
    // DontCare, which would lose it.
    m_descriptor->colorAttachment.loadAction = platform::gpu::LoadAction::Load;
    openEncoder();
}

void MNMTKViewMetalDrawingContextRenderPass::end()
{
    // The encoder is closed first, since a command buffer can have only one open at a time.
    endEncoder();
    if (m_setUp)
        encodeResolve();
    m_descriptor.reset();
    m_setUp = false;
}

void MNMTKViewMetalDrawingContextRenderPass::resolveForReading()
{
    if (m_setUp)
        encodeResolve();
}

std::shared_ptr<platform::gpu::Texture> MNMTKViewMetalDrawingContextRenderPass::renderTargetTexture() const
{
    return m_drawableTexture;
}
