/*
 * Draws the overlays of a list of providers over a canvas, one after another in list order.
 * Setting a different list stores it and requests a redisplay; the draw then gives each provider
 * two turns, first for a background across the whole context, then for the overlay itself under
 * the transform of its object and container layer. The owning layer is a plain pointer that is
 * valid between initialisation and teardown, and without it nothing is drawn.
 */
#include "core/canvas/MNDocumentCanvasViewCanvasOverlayLayer.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseObject.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewCanvasOverlayLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewCanvasOverlayLayer>("MNDocumentCanvasViewCanvasOverlayLayer",
                                                                      MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewCanvasOverlayLayer::initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                                                 MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    m_objectsContainerLayer = owner;
    // Overlays (control lines, guides of the tools) reach beyond the canvas.
    setDrawsContentBeyondBoundsOfLayer(true);
}

void MNDocumentCanvasViewCanvasOverlayLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    m_objectsPresentingCanvasOverlay.clear();
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewCanvasOverlayLayer::setObjectsPresentingCanvasOverlay(const MNCanvasOverlayProviderList& objects)
{
    if (objects == m_objectsPresentingCanvasOverlay)
        return;
    m_objectsPresentingCanvasOverlay = objects;
    requestRedisplay();
}

void MNDocumentCanvasViewCanvasOverlayLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&)
{
    if (!context || !m_objectsContainerLayer || !m_objectsContainerLayer->canvasView())
        return;
    auto& canvasView = *m_objectsContainerLayer->canvasView();
    const double scale = context->contentsScale() > 0 ? context->contentsScale() : 1;
    const platform::Rect whole(0, 0, context->width() / scale, context->height() / scale);
    // The whole context expressed in the current drawing coordinates. A context 800 pixels wide at
    // scale 2 is 400 units wide; if the transform shifts by 100, the result runs from -100 to 300.
    const auto contextBounds = platform::rectApplyTransform(whole, platform::transformInvert(context->transform()));
    // A copy, so that a provider which changes the list while it draws does not disturb the loop.
    const auto providers = m_objectsPresentingCanvasOverlay;
    for (const auto& provider : providers) {
        if (!provider)
            continue;
        // A provider whose container has no layer in this view is skipped with its background as
        // well.
        const auto layer = canvasView.objectsContainerLayerForObjectsContainer(provider->canvasOverlayObjectsContainer());
        if (!layer)
            continue;
        // The background must come before the transform changes, because contextBounds holds only
        // for the transform found on entry.
        provider->drawOverlayBackgroundInContext(*context, canvasView, contextBounds);
        platform::AffineTransform m = platform::AffineTransform::identity();
        if (const auto* object = provider->canvasOverlayObject(); object && object->isKindOfClass("MNBaseAffineTransformObject"))
            m = object->maskTransform();
        if (layer->handleContainerLayer())
            m = platform::transformConcat(m, layer->handleContainerLayer()->sublayersTransformForExternalCallers());
        const auto saved = context->transform();
        context->setTransform(platform::transformConcat(m, saved));
        provider->drawOverlayInContext(*context, canvasView);
        // Put back after each provider, so that the next one starts from the transform
        // contextBounds was worked out for.
        context->setTransform(saved);
    }
}
