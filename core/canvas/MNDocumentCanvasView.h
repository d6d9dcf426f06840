#pragma once

// Minimal form until the canvas view work lands.
// What the model asks of the canvas view: the layer that shows a canvas, focus mode, the
// selection, the pointer and the zoom when it places new and pasted objects; the handles it
// shows and the snapping feedback it draws while objects and handles are dragged. The view
// answers these; tests answer them with fixed values.

#include "core/model/MNObjectCollections.h"
#include "platform/graphics/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNObjectsContainer;
class MNDocumentCanvasViewObjectsContainerLayer;
class MNDocumentCanvasViewHandle;
class MNDocumentCanvasViewHandleProvider;
class MNBaseSnappingDisplayGeometry;

using MNSnappingDisplayGeometryList = std::vector<std::shared_ptr<MNBaseSnappingDisplayGeometry>>;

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

    // --- Editing state ---
    // While one object is edited with its own tools.
    virtual bool isInSingleObjectToolMode() const { return false; }
    // The canvas being edited.
    virtual std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const { return nullptr; }
    // The objects shown in the active canvas: its top-level objects, or the root of focus mode.
    virtual MNBaseObjectList presentedObjectsFromActiveObjectsContainer() const { return {}; }

    // --- Snapping feedback ---
    // Hands the display geometry of the current drag step to the layer of the canvas, which
    // draws it over the objects; none clears it.
    virtual void displaySnappingGeometryInObjectsContainer(const std::optional<MNSnappingDisplayGeometryList>& geometry,
                                                          const std::shared_ptr<MNObjectsContainer>& container)
    {
    }

    // --- Handles ---
    // The handle with this identifier for this provider; made (identifier, provider and view
    // set) and registered when there is none. Fields set on it persist across calls.
    virtual std::shared_ptr<MNDocumentCanvasViewHandle>
    handleForIdentifierForObject(const std::string& identifier,
                                 const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object);
    // The existing handle or none; nothing is made.
    virtual std::shared_ptr<MNDocumentCanvasViewHandle>
    findHandleForIdentifierForObject(const std::string& identifier,
                                     const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) const;
    // Every handle alive, in creation order.
    const std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>>& currentHandles() const { return m_currentHandles; }

private:
    std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>> m_currentHandles;
    // Provider (held, by identity) to identifier to handle.
    std::map<std::shared_ptr<MNDocumentCanvasViewHandleProvider>,
             std::map<std::string, std::shared_ptr<MNDocumentCanvasViewHandle>>>
        m_objectToIdentifierToCurrentHandleMap;
};
