/*
 * Places a marker by turning its stored canvas position into a root-layer frame centred on that
 * point. The setters leave the frame alone, so a new size, position or container shows only after
 * update has run.
 */
#include "core/canvas/MNDocumentCanvasViewBaseExternalCustomLayer.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewBaseExternalCustomLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewBaseExternalCustomLayer>(
            "MNDocumentCanvasViewBaseExternalCustomLayer", MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewBaseExternalCustomLayer::teardown()
{
    m_associatedObjectsContainer.reset();
    MNAcceleratedContextViewBaseLayer::teardown();
}

platform::Size MNDocumentCanvasViewBaseExternalCustomLayer::scaledSizeToUseOnCanvas() const
{
    if (!m_scalesWithCanvas)
        return m_size;
    const auto canvasView = std::dynamic_pointer_cast<MNDocumentCanvasView>(view());
    // Zoom 1 stands in when the view is not a canvas view, leaving the stored size unchanged.
    const double zoom = canvasView ? canvasView->zoomFactor() : 1;
    return platform::Size(m_size.width * zoom, m_size.height * zoom);
}

void MNDocumentCanvasViewBaseExternalCustomLayer::update()
{
    const auto canvasView = std::dynamic_pointer_cast<MNDocumentCanvasView>(view());
    if (!canvasView)
        return;
    // The fallback container is looked up on each update and not stored, so an unassociated marker
    // follows the document's current primary container.
    auto container = m_associatedObjectsContainer;
    if (!container && canvasView->document())
        container = canvasView->document()->primaryObjectsContainer();
    if (!container)
        return;
    const auto layer = canvasView->objectsContainerLayerForObjectsContainer(container);
    if (!layer)
        return;
    const platform::Size s = scaledSizeToUseOnCanvas();
    const platform::Point c = layer->convertObjectSpacePointToRootLayer(m_positionInObjectsContainer);
    // With size 20 by 10, scaling on and zoom 2, s is 40 by 20; a centre of (100, 50) puts the
    // frame's origin at (80, 40).
    setFrame(platform::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height));
}
