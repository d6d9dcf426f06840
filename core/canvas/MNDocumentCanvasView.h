#pragma once

// Minimal form until the canvas view work lands.
// What the model asks of the canvas view when it places new and pasted objects: the layer
// that shows a canvas, focus mode, the selection, the pointer and the zoom. The view answers
// these; tests answer them with fixed values.

#include "core/model/MNObjectCollections.h"
#include "platform/graphics/Geometry.h"

#include <memory>

class MNObjectsContainer;
class MNDocumentCanvasViewObjectsContainerLayer;

class MNDocumentCanvasView {
public:
    virtual ~MNDocumentCanvasView() = default;

    // The layer that shows the canvas, or none when the view does not show it.
    virtual std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    objectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const = 0;
    virtual bool isInFocusMode() const = 0;
    virtual MNBaseObjectList rootLevelObjectsForFocusMode() const = 0;
    virtual MNBaseObjectList selectedObjects() const = 0;
    // The pointer in view coordinates; (0, 0) when it is outside the view.
    virtual platform::Point currentMousePositionOutsideOfEventStream() const = 0;
    // Screen points per canvas point.
    virtual double zoomFactor() const = 0;
};
