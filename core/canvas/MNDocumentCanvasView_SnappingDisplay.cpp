/*
 * Passes snapping geometry from the canvas view to the layer of the given container, and from
 * there to that layer's drawing sublayer. A container without a layer ends the path silently, and
 * an empty optional travels the same way as real geometry.
 */
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"

void MNDocumentCanvasView::displaySnappingGeometryInObjectsContainer(const std::optional<MNSnappingDisplayGeometryList>& geometry,
                                                                    const std::shared_ptr<MNObjectsContainer>& container)
{
    if (auto layer = objectsContainerLayerForObjectsContainer(container))
        layer->displaySnappingGeometry(geometry);
}

void MNDocumentCanvasViewObjectsContainerLayer::displaySnappingGeometry(const std::optional<MNSnappingDisplayGeometryList>& geometry)
{
    // A draw layer that is null or of another type is skipped.
    if (auto layer = std::dynamic_pointer_cast<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>(m_snappingDisplayGeometryDrawLayer))
        layer->setSnappingGeometryToDisplay(geometry);
}
