#pragma once

// What the canvas view tells its delegates and asks them. Every call is optional. Questions of
// the kind "should" answer nullopt for no opinion; the first delegate that answers false vetoes.

#include "core/canvas/MNDocumentCanvasViewInputEvent.h"
#include "core/modelbase/MNObjectCollections.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>

class MNDocumentCanvasView;
class MNDocumentCanvasViewHandle;
class MNObjectsContainer;
class QMenu;

class MNDocumentCanvasViewDelegate
{
public:
    virtual ~MNDocumentCanvasViewDelegate() = default;

    virtual void selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView& view) {}
    virtual void geometryOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) {}
    virtual void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) {}
    virtual void scrollOffsetOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) {}
    virtual void canvasDidEnterSingleObjectToolMode(MNDocumentCanvasView& view) {}
    virtual void canvasDidExitSingleObjectToolMode(MNDocumentCanvasView& view) {}
    virtual void canvasDidEnterFocusModeForObjectContainerAndRootObjects(MNDocumentCanvasView& view,
                                                                      const std::shared_ptr<MNObjectsContainer>& container,
                                                                      const MNBaseObjectList& rootObjects)
    {
    }
    virtual void canvasDidExitFocusModeForObjectContainer(MNDocumentCanvasView& view,
                                                          const std::shared_ptr<MNObjectsContainer>& container)
    {
    }
    virtual void canvasDidChangeRootLevelObjectsForFocusMode(MNDocumentCanvasView& view) {}
    virtual std::optional<bool> canvasRequestsEditOfColorHandleAtViewPointWithAssociatedHandle(
        MNDocumentCanvasView& view, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point viewPoint,
        const std::shared_ptr<MNDocumentCanvasViewHandle>& associatedHandle)
    {
        return std::nullopt;
    }
    virtual void canvasDidUpdateHandles(MNDocumentCanvasView& view) {}
    // Asked before the view acts on a press, move, release, wheel turn or key.
    virtual std::optional<bool> canvasShouldHandleEvent(MNDocumentCanvasView& view,
                                                        const MNDocumentCanvasViewInputEvent& event)
    {
        return std::nullopt;
    }
    virtual void canvasDidChangeModifierHelpStack(MNDocumentCanvasView& view) {}
    // The menu of a secondary click over these objects (the order of the hit test); a new menu
    // the caller owns, or none for no opinion.
    virtual QMenu* canvasRequestsMenuForHitObjects(MNDocumentCanvasView& view, const MNBaseObjectList& objectsUnderMouse)
    {
        return nullptr;
    }
};
