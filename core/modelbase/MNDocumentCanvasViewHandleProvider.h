#pragma once

// What the canvas view asks of everything that shows handles: the handles for a view, the
// canvas they belong to, and the steps of a drag. The base object answers every operation
// (no handles, the object's own canvas, the moving-handle flag); object kinds and on-canvas
// editors override what they need.

#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

class MNDocumentCanvasViewServices;
class MNDocumentCanvasViewHandle;
class MNObjectsContainer;

class MNDocumentCanvasViewHandleProvider {
public:
    using HandleList = std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>>;

    virtual ~MNDocumentCanvasViewHandleProvider() = default;

    // Asked at every rebuild of the view's handles; the handles come from the view's
    // handleForIdentifierForObject() so that they live across rebuilds.
    virtual HandleList handlesForCanvas(MNDocumentCanvasViewServices& canvas) = 0;
    // The canvas whose space the handle positions are in.
    virtual std::shared_ptr<MNObjectsContainer> objectsContainerToAssociateHandlesWith() const = 0;
    // First drag step of a handle.
    virtual void willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) = 0;
    // Every drag step; the delta runs from where the drag began.
    virtual void handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier) = 0;
    // Mouse up after a drag.
    virtual void didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) = 0;
    // The now selected handles of every provider; each provider picks its own.
    virtual void selectedHandlesDidChange(const HandleList& selectedHandles) = 0;
    virtual void mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) = 0;
    // Whether handles and selection outlines show; the out flag says whether they also show
    // while the pointer is outside the view.
    virtual bool showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices& canvas,
                                                                             bool* evenIfCursorIsNotInCanvasView) = 0;
    // Optional.
    virtual void handleHasBeenDoubleClicked(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) {}
};
