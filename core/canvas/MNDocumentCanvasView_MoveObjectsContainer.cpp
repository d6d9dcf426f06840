// Dragging the active canvas by its move grip. The press remembers where in the canvas the
// grip was taken; every drag step puts the canvas's origin there under the pointer; the release
// pushes the other canvases away from the moved one. Press to release is one undo step.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewMoveObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

namespace {

MNDocumentCanvasViewObjectsContainerLayer* ownerOfGrip(const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& layer)
{
    const auto grip = std::dynamic_pointer_cast<MNDocumentCanvasViewMoveObjectsContainerLayer>(layer);
    return grip ? grip->objectsContainerLayer() : nullptr;
}

} // namespace

std::shared_ptr<MNAcceleratedContextViewBaseLayer>
MNDocumentCanvasView::findMoveObjectsContainerLayerForPointInView(platform::Point viewPoint) const
{
    for (const auto& layer : objectContainerLayers()) {
        const auto& grip = layer->moveObjectsContainerLayer();
        // The grip is a direct sublayer: its frame is in the container layer's own space.
        if (grip && !grip->hidden() && platform::rectContainsPoint(grip->frame(), layer->convertViewPointToSelf(viewPoint)))
            return grip;
    }
    return nullptr;
}

void MNDocumentCanvasView::handleMouseDownOnMoveObjectsContainerLayerAtPoint(platform::Point point, std::uint64_t)
{
    auto* layer = ownerOfGrip(m_mouseDownLayer);
    if (!layer)
        return;
    const auto local = layer->convertViewPointToSelf(point);
    const auto& canvasArea = layer->handleContainerLayer();
    const platform::Point origin = canvasArea ? canvasArea->frame().origin : platform::Point();
    m_objectsContainerMoveLayerDeltaWhenMoving = {local.x - origin.x, local.y - origin.y};
}

void MNDocumentCanvasView::handleMouseDraggedOnMoveObjectsContainerLayerToPoint(platform::Point point, std::uint64_t)
{
    auto* layer = ownerOfGrip(m_mouseDownLayer);
    const auto container = layer ? layer->objectsContainer() : nullptr;
    const auto doc = document();
    if (!container || !doc)
        return;
    if (!m_didCallDragStart) {
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(doc->undoManager(), kObjectsContainerMoveUndoLabel);
        m_didCallDragStart = true;
    }
    container->setOriginOnCanvas(convertViewPointToObjectContainerLayersContainerSpace(
        {point.x - m_objectsContainerMoveLayerDeltaWhenMoving.x, point.y - m_objectsContainerMoveLayerDeltaWhenMoving.y}));
}

void MNDocumentCanvasView::handleMouseUpOnMoveObjectsContainerLayerWithPoint(platform::Point, std::uint64_t)
{
    if (!m_didCallDragStart)
        return;
    auto* layer = ownerOfGrip(m_mouseDownLayer);
    const auto container = layer ? layer->objectsContainer() : nullptr;
    const auto doc = document();
    if (doc && container)
        doc->makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(
            container, kObjectsContainerSeparationSpacing);
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(doc ? doc->undoManager() : nullptr, "Move Canvas");
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(doc ? doc->undoManager() : nullptr,
                                                                   kObjectsContainerMoveUndoLabel);
    m_didCallDragStart = false;
}
