// Pointer input of the canvas view: which single thing a press acts on, the drag and the
// release that follow it, the rubber band, the axis lock and X-ray while Option is held.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/canvas/MNDocumentCanvasViewMoveObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectHighlightLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "platform/foundation/Timer.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/canvas/MNDocumentCanvasViewSelectionRectLayer.h"
#include "core/canvas/MNDocumentCanvasViewBaseExternalCustomLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

namespace {


// Compares shared pointers, so it asks whether this very object is in the list, not one with equal
// content.
bool contains(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// A null object counts as no background, so a search result can be passed in unchecked.
bool isBackgroundObject(const std::shared_ptr<MNBaseObject>& object)
{
    return object && object->isKindOfClass("MNBackgroundObject");
}

// The cast of a null layer gives null, so a press that hit no layer is simply not a grip.
bool isMoveGrip(const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& layer)
{
    return std::dynamic_pointer_cast<MNDocumentCanvasViewMoveObjectsContainerLayer>(layer) != nullptr;
}

} // namespace

// --- Finding what is under a point ----------------------------------------------------------

std::shared_ptr<MNAcceleratedContextViewBaseLayer> MNDocumentCanvasView::findLayerForPointInView(platform::Point viewPoint) const
{
    // External layers, handles, the move grip, rulers and guides come first once they exist;
    // then the canvas under the point.
    if (const auto handle = findHandleAtViewPoint(viewPoint))
        return layerOfHandle(*handle);
    if (auto grip = findMoveObjectsContainerLayerForPointInView(viewPoint))
        return grip;
    if (auto decoration = findRulerOrRulerGuideLayerForPointInView(viewPoint))
        return decoration;
    // The first canvas whose bounds hold the point wins. Lock state is not looked at here, unlike
    // in the object search below, so a press on a locked canvas still finds its layer and can
    // select that canvas.
    for (const auto& layer : objectContainerLayers()) {
        if (layer->hitTestForLocalPointInBounds(layer->convertViewPointToSelf(viewPoint)))
            return layer;
    }
    // Null means the press met nothing; the casts done later on m_mouseDownLayer accept that.
    return nullptr;
}

// Joins the hits canvas by canvas. The callers read the list from the back, so the last entry is
// the one they prefer; keep that order when changing the search.
MNBaseObjectList MNDocumentCanvasView::allObjectsFromAllObjectContainerLayersAtViewPoint(platform::Point viewPoint) const
{
    MNBaseObjectList result;
    const auto selected = selectedObjects();
    for (const auto& layer : objectContainerLayers()) {
        // A locked canvas contributes no hits, so a press on its objects is handled as a press on
        // empty canvas.
        if (!layer->objectsContainer() || layer->objectsContainer()->locked())
            continue;
        auto found = layer->orderedObjectsAtObjectSpacePoint(layer->convertViewPointToObjectContainerSpace(viewPoint), false,
                                                             selected);
        result.insert(result.end(), found.begin(), found.end());
    }
    return result;
}

// Tries three answers in turn: the last hit if it is already selected, then an object next to or
// inside the selection, then a root-level object. Null means that no hit qualified, even though
// there may have been hits.
std::shared_ptr<MNBaseObject> MNDocumentCanvasView::findObjectToSelectNextUnderViewPoint(platform::Point viewPoint) const
{
    const auto objects = allObjectsFromAllObjectContainerLayersAtViewPoint(viewPoint);
    if (objects.empty())
        return nullptr;
    const auto selected = selectedObjects();
    // A selected last hit stays the answer, so pressing it again does not move the selection to
    // something else.
    if (contains(selected, objects.back()))
        return objects.back();
    // A click inside a selected group, or beside a selected sibling, goes one level deeper.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const auto& object = *it;
        // Objects reporting mode 2 for their group are passed over at this step; they can then be
        // returned only by the root-level search below.
        if (object->enclosingGroupObjectCombineMode() == 2)
            continue;
        const auto group = object->enclosingGroupObject();
        if (group && contains(selected, std::static_pointer_cast<MNBaseObject>(group)))
            return object;
        // With A and B in group G and A selected, a press on B returns B and not G. Two objects
        // without a group also compare equal here, since both sides are null.
        for (const auto& other : selected) {
            if (other && other->enclosingGroupObject() == group)
                return object;
        }
    }
    // Outside the selection the group is taken before its content: if the hits are G and its child
    // C, C is skipped because it has a group, and G is returned. In focus mode the focused roots
    // may sit inside a group themselves, so they are accepted as top level too.
    const auto focusObjects = rootLevelObjectsForFocusMode();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (!(*it)->enclosingGroupObject() || contains(focusObjects, *it))
            return *it;
    }
    return nullptr;
}

// --- Press, drag, release -------------------------------------------------------------------

void MNDocumentCanvasView::mouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount,
                                            const EventInformation& info)
{
    // Leaving before m_mouseDownCalled is set means the drag and the release of this press find no
    // open press and do nothing.
    if (!document() || !rootLayer())
        return;
    m_mouseDownDidChangeSelection = false;
    m_mouseDownDefersDeselection = false;
    m_mouseDraggedAfterDown = false;
    // Marks the press as open. The drag, the release, the rubber band and cancelling all test this
    // flag, and the release clears it.
    m_mouseDownCalled = true;
    m_mouseDownPointInView = m_lastDragPointInView = point;
    // The layer is looked up once and kept until the release, so a handle or the grip goes on
    // receiving the drag after the pointer has left it.
    m_mouseDownLayer = findLayerForPointInView(point);
    m_mouseDownObject = m_realMouseDownObject = nullptr;
    m_lastEventInformation = info;
    // Remembered so that cancelling can tell whether anything was registered for undo since the
    // press; without an undo manager it is 0.
    m_undoSerialAtMouseDown = document()->undoManager() ? document()->undoManager()->registrationSerial() : 0;
    m_toolHandledMouseDown = m_mouseDownDidExitSingleObjectToolsMode = false;
    m_mouseDownExternalLayer = nullptr;

    // The current single-object tool gets the press before anything else.
    if (isUserEditable() && m_currentTool && m_objectForSingleObjectToolMode &&
        m_objectForSingleObjectToolMode
            ->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
                m_currentTool, convertViewPointToSingleObjectToolSpace(point), modifiers, clickCount, m_mouseDownLayer,
                *this, info)
            .value_or(false)) {
        // The flag sends the following drag and release to the same tool. An answer without a
        // value counts as not handled, and the press then goes on to the steps below.
        m_toolHandledMouseDown = true;
        return;
    }
    // Markers of other parts of the system sit above everything, also on a read-only canvas.
    auto marker = externalCustomLayerAtViewPoint(point);
    // Rulers are asked only when no marker was hit. The press stays open on this return, which
    // lets the drag and the release reach the ruler code.
    if (!marker && mouseDownOnRulerOrRulerGuide(point, modifiers))
        return;
    if (marker) {
        // The marker is kept so that it gets the release wherever the pointer is by then.
        m_mouseDownExternalLayer = marker;
        marker->mouseDownInLayerAtCanvasPoint(point);
    } else if (isUserEditable() && std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(m_mouseDownLayer)) {
        handleMouseDownOnHandleWithPointWithClickCountWithModifier(m_mouseDownPointInView, clickCount, modifiers);
    } else if (isUserEditable() && isMoveGrip(m_mouseDownLayer)) {
        handleMouseDownOnMoveObjectsContainerLayerAtPoint(point, modifiers);
    } else if (isUserEditable() && !isInSingleObjectToolMode()) {
        const auto objects = allObjectsFromAllObjectContainerLayersAtViewPoint(point);
        if (!objects.empty()) {
            const auto selected = selectedObjects();
            // An object that is already selected wins over an unselected one lying above it. With
            // a selected rectangle under an unselected label, a press on both takes the rectangle,
            // so a selection can be dragged from where it is covered.
            for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
                if (contains(selected, *it) && !isBackgroundObject(*it)) {
                    m_mouseDownObject = *it;
                    break;
                }
            }
            if (!m_mouseDownObject) {
                m_mouseDownObject = findObjectToSelectNextUnderViewPoint(point);
                // A background is never the object to drag. With m_mouseDownObject null, a drag
                // that starts on it draws the rubber band instead.
                if (isBackgroundObject(m_mouseDownObject))
                    m_mouseDownObject = nullptr;
            }
            // The last hit is kept whatever was chosen above. It is enough on its own to send the
            // release to the object handler, also when the press was on a background.
            m_realMouseDownObject = objects.back();
            handleMouseDownOnObjectLayerWithModifier(modifiers);
        } else {
            mouseDownOnEmptyCanvas(m_mouseDownLayer);
        }
    } else if (isInSingleObjectToolMode() && m_objectForSingleObjectToolMode) {
        // A press that is not the tool's leaves the mode when the object says so; the rest of
        // that press does nothing.
        if (m_objectForSingleObjectToolMode->shouldExitSingleObjectsToolModeIfNotClickedOnHandleOrToolForCanvas(*this) ==
            true) {
            exitSingleObjectToolMode();
            // Makes the drag return at once and the release skip its tool, marker, object, handle
            // and band steps; the release still resets the press state.
            m_mouseDownDidExitSingleObjectToolsMode = true;
        }
    }
    updateObjectHighlightLayers();
    updateCanvasOverlayLayer();
}

// A press on a canvas also makes that canvas the directly selected one. When the press met no
// canvas, that choice stays as it was, but the object selection is cleared in both cases.
void MNDocumentCanvasView::mouseDownOnEmptyCanvas(const std::shared_ptr<MNAcceleratedContextViewBaseLayer>& layer)
{
    if (auto containerLayer = std::dynamic_pointer_cast<MNDocumentCanvasViewObjectsContainerLayer>(layer))
        setDirectlySelectedObjectsContainer(containerLayer->objectsContainer(), true);
    m_mouseDownObject = m_realMouseDownObject = nullptr;
    setSelectedObjects({});
}

void MNDocumentCanvasView::mouseDraggedToPoint(platform::Point point, std::uint64_t modifiers, int clickCount,
                                               const EventInformation& info)
{
    if (!m_mouseDownCalled || m_mouseDownDidExitSingleObjectToolsMode)
        return;
    // A ruler drag returns before the modification bracket is opened below, so moving a guide does
    // not count here as modifying objects.
    if (mouseDraggedOnRulerOrRulerGuide(point, modifiers)) {
        m_lastCursorPointInView = m_lastDragPointInView = point;
        return;
    }
    // The bracket opens on the first drag step and not on the press, so a plain click does not
    // open it. The same flag tells the release that there is a bracket to close.
    if (!m_mouseDraggedAfterDown) {
        m_mouseDraggedAfterDown = true;
        userIsBeginningToModifyingObjects();
        updateHandles();
    }
    // Control without Shift keeps the drag on the axis it moved most along; a tie keeps the
    // vertical movement.
    const auto handleLayer = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(m_mouseDownLayer);
    // Only a handle can refuse the axis lock. Objects, the grip and a handle layer without a
    // handle allow it.
    const bool axisLockAllowed = !handleLayer || !handleLayer->handle() || handleLayer->handle()->supportsAxisAlignedDrag();
    // Pressed at (100, 100) and dragged to (130, 110), 30 beats 10 and the point becomes (130,
    // 100). At (110, 110) the distances tie and it becomes (100, 110). The changed point is the
    // one the tool, the objects, the handles and the band see.
    if ((modifiers & (kShiftKeyMask | kControlKeyMask)) == kControlKeyMask && isUserEditable() && axisLockAllowed) {
        if (std::abs(point.x - m_mouseDownPointInView.x) > std::abs(point.y - m_mouseDownPointInView.y))
            point.y = m_mouseDownPointInView.y;
        else
            point.x = m_mouseDownPointInView.x;
    }
    bool toolTookDrag = false;
    if (isUserEditable() && m_toolHandledMouseDown && m_currentTool && m_objectForSingleObjectToolMode) {
        // The tool may decline a single drag step, by false or by no value. The branches below may
        // then take that step, each under its own conditions.
        toolTookDrag =
            m_objectForSingleObjectToolMode
                ->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
                    m_currentTool, convertViewPointToSingleObjectToolSpace(m_mouseDownPointInView),
                    convertViewPointToSingleObjectToolSpace(point), modifiers, m_mouseDownLayer, *this, info)
                .value_or(false);
        if (toolTookDrag)
            updateCanvasOverlayLayer();
    }
    // The object drag returns the point to go on with, and that point, not the raw one, is stored
    // below as the last drag position.
    if (!toolTookDrag && m_mouseDownObject && !isInSingleObjectToolMode() && isUserEditable())
        point = handleMouseDraggedOnObjectToPoint(point, modifiers);
    else if (!toolTookDrag && handleLayer && isUserEditable())
        handleMouseDraggedOnHandleWithPointWithClickCountWithModifier(point, clickCount, modifiers);
    else if (!toolTookDrag && isMoveGrip(m_mouseDownLayer) && isUserEditable())
        handleMouseDraggedOnMoveObjectsContainerLayerToPoint(point, modifiers);
    m_lastCursorPointInView = m_lastDragPointInView = point;
    m_lastEventInformation = info;
    // Called for each drag step that gets this far on an editable canvas; the method itself
    // decides whether this press may draw a band.
    if (isUserEditable())
        updateSelectionLayerWithMouseDraggedToPoint(point);
}

// Hands the release to one receiver, in the order tool, marker, object, handle, grip, then clears
// the press state and refreshes the view. cancelCurrentMouseAction ends a press through here too,
// with hasBeenForceEnded set.
void MNDocumentCanvasView::mouseUpAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount,
                                          const EventInformation& info, bool hasBeenForceEnded)
{
    if (!m_mouseDownCalled)
        return;
    mouseUpOnRulerOrRulerGuide(point, modifiers);
    bool toolTookRelease = false;
    if (!m_mouseDownDidExitSingleObjectToolsMode) {
        if (isUserEditable() && m_toolHandledMouseDown && m_currentTool && m_objectForSingleObjectToolMode)
            toolTookRelease = m_objectForSingleObjectToolMode
                                  ->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
                                      m_currentTool, convertViewPointToSingleObjectToolSpace(point), modifiers,
                                      m_mouseDownLayer, *this, info)
                                  .value_or(false);
        if (!toolTookRelease && m_mouseDownExternalLayer)
            m_mouseDownExternalLayer->mouseUpInLayerAtCanvasPoint(point);
        else if (!toolTookRelease && isUserEditable() && (m_mouseDownObject || m_realMouseDownObject) &&
                 !isInSingleObjectToolMode())
            handleMouseUpOnObjectWithPoint(point, modifiers, hasBeenForceEnded);
        else if (!toolTookRelease && isUserEditable() &&
                 std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(m_mouseDownLayer))
            handleMouseUpOnHandleWithPointWithClickCountWithModifier(point, clickCount, modifiers);
        else if (!toolTookRelease && isUserEditable() && isMoveGrip(m_mouseDownLayer))
            handleMouseUpOnMoveObjectsContainerLayerWithPoint(point, modifiers);
        // The band is finished after the object handler, so what it encloses is applied last. A
        // release taken by the tool leaves it alone.
        if (!toolTookRelease && isUserEditable())
            updateSelectionLayerForMouseUp();
    }
    // The press state is cleared only now because the handlers above still read it. Anything
    // called from here on sees no open press.
    m_mouseDownExternalLayer = nullptr;
    m_toolHandledMouseDown = m_mouseDownDidExitSingleObjectToolsMode = false;
    m_mouseDownPointInView = m_lastDragPointInView = platform::Point();
    m_realMouseDownObject = m_mouseDownObject = nullptr;
    m_mouseDownLayer = nullptr;
    m_mouseDownCalled = false;
    m_mouseDownDidChangeSelection = false;
    m_mouseDownDefersDeselection = false;
    m_dragHandles.clear();
    m_lastEventInformation = info;
    const auto& b = bounds();
    // The edges count as inside: in a view 800 wide, x = 800 is kept and x = 801 puts both
    // coordinates at kPointerOutside.
    const bool inside = point.x >= 0 && point.y >= 0 && point.x <= b.size.width && point.y <= b.size.height;
    m_lastCursorPointInView = inside ? point : platform::Point(kPointerOutside, kPointerOutside);
    // Closes the bracket opened by the first drag step, once. A click leaves the flag false, so no
    // end is sent without a begin. The flag is cleared before the call, which runs an observer.
    if (m_mouseDraggedAfterDown) {
        m_mouseDraggedAfterDown = false;
        userDidEndModifyingObjects();
    }
    makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.geometryOfDocumentsCanvasViewDidChange(*this); });
    updateHandles();
    updateObjectHighlightLayers();
    displaySnappingGeometryInObjectsContainer(std::nullopt, activeObjectsContainer());
    updateCanvasOverlayLayer();
    needsRelayout();
}

// The position is stored before the highlights and the overlay are updated. The tool gets the
// layer under the current point, looked up afresh, because a move has no press that would have
// fixed it.
void MNDocumentCanvasView::mouseMovedToPoint(platform::Point point, std::uint64_t modifiers, const EventInformation& info)
{
    m_lastCursorPointInView = point;
    m_lastEventInformation = info;
    setCurrentMousePosition(point);
    if (isUserEditable() && m_currentTool && m_objectForSingleObjectToolMode)
        m_objectForSingleObjectToolMode->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
            m_currentTool, convertViewPointToSingleObjectToolSpace(point), modifiers, findLayerForPointInView(point), *this,
            info);
    updateObjectHighlightLayers();
    updateCanvasOverlayLayer();
}

void MNDocumentCanvasView::mouseEnteredAtPoint(platform::Point point, const EventInformation& info)
{
    m_lastCursorPointInView = point;
    m_lastEventInformation = info;
    notifyCustomExternalLayersOfMouseEnteredCanvas();
    updateHandles();
    updateObjectHighlightLayers();
    updateCanvasOverlayLayer();
}

void MNDocumentCanvasView::mouseExited()
{
    // While the button is held, the last position and event information are kept, so a drag that
    // leaves the view does not lose them.
    if (!m_mouseIsDown) {
        m_lastCursorPointInView = platform::Point(kPointerOutside, kPointerOutside);
        m_lastEventInformation = nullptr;
        setCurrentMousePosition(platform::Point());
    }
    if (isUserEditable() && m_currentTool && m_objectForSingleObjectToolMode)
        m_objectForSingleObjectToolMode->mouseExitedCanvasWithToolInCanvas(m_currentTool, *this);
    updateHandles();
    updateObjectHighlightLayers();
    notifyCustomExternalLayersOfMouseExitedCanvas();
    updateCanvasOverlayLayer();
    displaySnappingGeometryInObjectsContainer(std::nullopt, activeObjectsContainer());
}

// --- Objects under the press -------------------------------------------------------------------

// Object dragging lives in its own file.

// --- Rubber band -------------------------------------------------------------------------------

void MNDocumentCanvasView::updateSelectionLayerWithMouseDraggedToPoint(platform::Point point)
{
    // A press on an object, a handle or the move grip drags it; only a press on empty canvas
    // draws the band.
    if (m_mouseDownObject || std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(m_mouseDownLayer) ||
        isMoveGrip(m_mouseDownLayer) || !m_mouseDownCalled ||
        isInSingleObjectToolMode() || !rootLayer())
        return;
    const auto a = convertViewPointToRootLayer(m_mouseDownPointInView);
    const auto b = convertViewPointToRootLayer(point);
    // The smaller coordinates and the absolute distances give a proper rectangle whichever way the
    // drag goes: from (50, 80) to (20, 40) in root layer coordinates it is at (20, 40), 30 wide
    // and 40 high.
    const platform::Rect rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
    if (!m_selectionRectLayer) {
        // Keeps a small jitter of the pointer from starting a band. The test is on the area: 5 by
        // 4 gives 20 and no band, 7 by 3 gives 21 and starts one, and a perfectly horizontal drag
        // never does, however long. Once the band exists it may shrink below this size again.
        if (rect.size.width * rect.size.height <= 20)
            return;
        m_selectionRectLayer = std::make_shared<MNDocumentCanvasViewSelectionRectLayer>();
        m_selectionRectLayer->initWithView(std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this()));
        m_selectionRectLayer->setZOrder(2000);
        rootLayer()->addSubLayer(m_selectionRectLayer);
    }
    m_selectionRectLayer->setFrame(rect);
    updateObjectHighlightLayers();
}

void MNDocumentCanvasView::updateSelectionLayerForMouseUp()
{
    // Without a band there is nothing to apply, so a click or a very small drag leaves the
    // selection as the earlier steps made it.
    if (!m_selectionRectLayer)
        return;
    const auto frame = m_selectionRectLayer->frame();
    // Both corners are converted rather than the size, so the rectangle stays right when root
    // layer and view differ in scale.
    const auto a = convertRootLayerPointToView(frame.origin);
    const auto b = convertRootLayerPointToView(
        platform::Point(frame.origin.x + frame.size.width, frame.origin.y + frame.size.height));
    selectObjectsInViewRect(platform::Rect(a.x, a.y, b.x - a.x, b.y - a.y), true);
    // The member is emptied before the layer is removed and torn down, so code reached from there
    // finds no band; the local pointer keeps the layer alive until that is done.
    auto layer = std::move(m_selectionRectLayer);
    m_selectionRectLayer = nullptr;
    layer->removeFromSuperLayer();
    layer->teardown();
    updateObjectHighlightLayers();
}

// --- Modification bracket, cancel and X-ray ---------------------------------------------------

void MNDocumentCanvasView::userIsBeginningToModifyingObjects()
{
    // The brackets nest, and only the step from 0 to 1 has an effect. For begin, begin, end, end
    // the observer hears true at the first call and false at the last.
    if (m_currentlyModifyingObjectsCallCount++ == 0) {
        if (m_modifyingObserver)
            m_modifyingObserver(true);
        for (const auto& layer : objectContainerLayers())
            layer->prepareCompositorAndObjectsContainerForUserChanges();
        checkIfModifiersHelpStackShouldNotifyFromUserDidBeginChanges();
    }
}

void MNDocumentCanvasView::userDidEndModifyingObjects()
{
    // An end without a begin is ignored; a negative count would keep the next begin from being
    // noticed.
    if (m_currentlyModifyingObjectsCallCount <= 0)
        return;
    if (--m_currentlyModifyingObjectsCallCount == 0) {
        if (m_modifyingObserver)
            m_modifyingObserver(false);
        for (const auto& layer : objectContainerLayers())
            layer->endCompositorAndObjectContainerForUserChanges();
    }
}

// Ends the open press and takes back what it did. The result is true only if a step was undone;
// false may also mean that the press was ended but had registered nothing.
bool MNDocumentCanvasView::cancelCurrentMouseAction()
{
    if (!m_mouseDownCalled)
        return false;
    const std::uint64_t serialAtStart = m_undoSerialAtMouseDown;
    // A forced release closes the press first, so its handlers can finish and register their step
    // before the undo below looks for one.
    mouseUpAtPoint(platform::Point(), 0, 1, nullptr, true);
    // Only a step the press itself registered is undone, never the user's earlier edit.
    const auto undoManager = document() ? document()->undoManager() : nullptr;
    // If the serial was 12 at the press and is still 12, nothing is undone; if it is 13, one undo
    // runs.
    if (undoManager && undoManager->canUndo() && undoManager->registrationSerial() != serialAtStart)
        return undoManager->undo();
    return false;
}

void MNDocumentCanvasView::interpretNewKeyModifierFlagsForXray(std::uint64_t flags)
{
    // A window that is not key cannot enter X-ray, and it leaves it at the next call even with
    // Option still down.
    if ((flags & kOptionKeyMask) && m_windowIsKey) {
        // The guard matters when flags arrive again while Option is held: without it the X-ray
        // mode itself would be saved as the mode to return to.
        if (!m_didSetPreviousRenderingMode) {
            m_didSetPreviousRenderingMode = true;
            m_previousRenderingMode = renderingMode();
            // Mode 1 switches to 2 and later back to 1. A view already in mode 2 switches to 0, so
            // the key has a visible effect there as well.
            setRenderingMode(m_previousRenderingMode == 2 ? 0 : 2);
        }
    } else if (m_didSetPreviousRenderingMode) {
        m_didSetPreviousRenderingMode = false;
        setRenderingMode(m_previousRenderingMode);
    }
}

void MNDocumentCanvasView::teardownEvents()
{
    // Invalidated before it is let go, so it cannot fire into a view that has been torn down.
    if (m_liveZoomEndTimer) {
        m_liveZoomEndTimer->invalidate();
        m_liveZoomEndTimer = nullptr;
    }
    if (m_selectionRectLayer) {
        m_selectionRectLayer->removeFromSuperLayer();
        m_selectionRectLayer->teardown();
        m_selectionRectLayer = nullptr;
    }
    // The layers leave the tree before their teardown, and the list is cleared only after the loop
    // that walks it.
    for (const auto& layer : m_objectHighlightLayers) {
        layer->removeFromSuperLayer();
        layer->teardown();
    }
    m_objectHighlightLayers.clear();
    m_currentHighlights.clear();
    m_mouseDownObject = m_realMouseDownObject = nullptr;
    m_mouseDownLayer = nullptr;
    m_mouseDownCalled = m_mouseDraggedAfterDown = m_mouseIsDown = false;
    m_lastEventInformation = nullptr;
    m_objectsToHighlightIfNoneIsUnderMouse.clear();
    // Cleared directly and not through setSelectedObjects, so teardown does not run the steps of a
    // selection change.
    m_selectedObjects.clear();
    m_interpretKeyEvents = nullptr;
}
