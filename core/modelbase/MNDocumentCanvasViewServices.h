#pragma once

// What model objects, their handles and their on-canvas tools ask of the canvas view that shows
// them: the zoom, the selection, the handles it keeps, point conversion, the tools mode and the
// display of snapping. The canvas view implements it; the model sees only this, so it never
// depends on the view's own classes. Main thread only.

#include "core/modelbase/MNObjectCollections.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNAcceleratedContextViewBaseLayer;
class MNBaseSnappingDisplayGeometry;
class MNDocument;
class MNDocumentCanvasViewHandle;
class MNDocumentCanvasViewHandlePresentation;
class MNDocumentCanvasViewHandleProvider;
class MNDocumentCanvasViewSingleObjectTool;
class MNDocumentCanvasViewSingleObjectToolsModeProtocol;
class MNObjectsContainer;
class MNObjectsContainerPresentation;

class MNDocumentCanvasViewServices {
public:
    using HandleList = std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>>;
    using SnappingDisplayGeometryList = std::vector<std::shared_ptr<MNBaseSnappingDisplayGeometry>>;
    using Layer = std::shared_ptr<MNAcceleratedContextViewBaseLayer>;

    // The platform's modifier bits as the view reports them with its events.
    static constexpr std::uint64_t kShiftKeyMask = 1u << 17;
    static constexpr std::uint64_t kControlKeyMask = 1u << 18;
    static constexpr std::uint64_t kOptionKeyMask = 1u << 19;
    static constexpr std::uint64_t kCommandKeyMask = 1u << 20;

    virtual ~MNDocumentCanvasViewServices() = default;

    // The view, kept alive as long as the pointer is held (tools hold it weakly while they run);
    // none when nothing owns the view through a shared pointer.
    virtual std::shared_ptr<MNDocumentCanvasViewServices> sharedServices() = 0;

    // --- The document, its canvases and the selection
    virtual const std::shared_ptr<MNDocument>& document() const = 0;
    virtual std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const = 0;
    // How the view shows the canvas, or none when it does not show it.
    virtual std::shared_ptr<MNObjectsContainerPresentation>
    presentationOfObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const = 0;
    virtual MNBaseObjectList selectedObjects() const = 0;
    virtual MNBaseObjectList presentedObjectsFromActiveObjectsContainer() const = 0;
    virtual bool isInFocusMode() const = 0;
    virtual MNBaseObjectList rootLevelObjectsForFocusMode() const = 0;

    // --- Geometry
    // Screen points per canvas point.
    virtual double zoomFactor() const = 0;
    // The pointer in view coordinates; (0, 0) when it is outside the view.
    virtual platform::Point currentMousePositionOutsideOfEventStream() const = 0;
    virtual platform::Point convertObjectContainerSpacePointToViewBounds(
        platform::Point point, const std::shared_ptr<MNObjectsContainer>& container) const = 0;
    virtual void needsRedisplay() = 0;
    // The display geometry of the current drag step, drawn over the canvas; none clears it.
    virtual void displaySnappingGeometryInObjectsContainer(const std::optional<SnappingDisplayGeometryList>& geometry,
                                                          const std::shared_ptr<MNObjectsContainer>& container) = 0;

    // --- Handles
    // The handle with this identifier for this provider, made and registered when there is none.
    virtual std::shared_ptr<MNDocumentCanvasViewHandle>
    handleForIdentifierForObject(const std::string& identifier,
                                 const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) = 0;
    // The existing handle or none; nothing is made.
    virtual std::shared_ptr<MNDocumentCanvasViewHandle>
    findHandleForIdentifierForObject(const std::string& identifier,
                                     const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) const = 0;
    virtual const HandleList& currentHandles() const = 0;
    virtual const HandleList& selectedHandles() const = 0;
    virtual const HandleList& previouslySelectedHandles() const = 0;
    virtual void addSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) = 0;
    virtual void removeSelectedHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) = 0;
    virtual void setSelectedHandles(const HandleList& handles) = 0;
    virtual void updateHandles() = 0;
    // A new layer that shows the handle in this view.
    virtual std::shared_ptr<MNDocumentCanvasViewHandlePresentation>
    makePresentationForHandle(MNDocumentCanvasViewHandle& handle) = 0;
    // The handle a layer under the pointer draws, or none.
    virtual std::shared_ptr<MNDocumentCanvasViewHandle> handleOfLayer(const Layer& layer) const = 0;
    // The handle whose layer is topmost under a view point, or none (a view without handle
    // layers has none).
    virtual std::shared_ptr<MNDocumentCanvasViewHandle> findHandleAtViewPoint(platform::Point) const { return nullptr; }
    // Whether the layer under the pointer is the one that draws a canvas's objects.
    virtual bool isObjectsContainerLayer(const Layer& layer) const = 0;

    // --- Single-object tools mode
    virtual bool isInSingleObjectToolMode() const = 0;
    virtual void enterSingleObjectToolModeForObject(
        const std::shared_ptr<MNDocumentCanvasViewSingleObjectToolsModeProtocol>& object) = 0;
    virtual void exitSingleObjectToolMode() = 0;
    virtual const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& currentTool() const = 0;
    virtual void setCurrentTool(const std::shared_ptr<MNDocumentCanvasViewSingleObjectTool>& tool) = 0;

    // Asks the window to edit the colour handle carried by `handle` (its user data) next to
    // `associatedHandle`; true when something took the request.
    virtual bool requestEditOfColorHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>&,
                                          const std::shared_ptr<MNDocumentCanvasViewHandle>&)
    {
        return false;
    }
};
