// What the window system delivers beyond the neutral pointer calls: panning with the space bar,
// Command-scroll and pinch zoom, two-finger rotation and modifier changes without a move.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <cmath>

namespace {

// Turns window system events into the view's own pointer, scroll, zoom and rotation calls. A press
// picks its mode once: with the space bar down the following drag pans, otherwise m_mouseIsDown
// lets the drag and the release through to the pointer methods. Pinch and rotation share
// m_didRotateInThisGestureEvent: pinch changes are dropped once a rotation has started, and
// rotation is refused while a live zoom runs. Both gestures take state 1 as begin, 2 as change and
// other values as end.
constexpr std::string_view kRotateUndoLabel = "Canvas View Rotate Gesture";
constexpr double kLiveZoomEndDelay = 0.05;

} // namespace

void MNDocumentCanvasView::platformMouseDown(platform::Point point, std::uint64_t modifiers, int clickCount,
                                             const EventInformation& info)
{
    if (!document())
        return;
    if (m_spaceKeyIsDown) {
        // The drag and the release read this flag and not m_spaceKeyIsDown, so letting go of the
        // space bar halfway keeps panning until the button comes up.
        m_spaceKeyWasDownDuringMouseDown = true;
        return;
    }
    // A second press before the release is dropped, which keeps one mouseUpAtPoint for each
    // mouseDownAtPoint sent from here.
    if (m_mouseIsDown)
        return;
    m_mouseIsDown = true;
    mouseDownAtPoint(point, modifiers, clickCount, info ? info : MNDocumentCanvasViewEventInformation::neutral());
}

void MNDocumentCanvasView::platformMouseDragged(platform::Point point, platform::Point delta, std::uint64_t modifiers,
                                                int clickCount, const EventInformation& info)
{
    if (m_spaceKeyWasDownDuringMouseDown) {
        // delta is in y-up view points: dragging the content up shows what lies below it.
        const auto offset = scrollOffset();
        // With an offset of (100, 50) and a delta of (10, -4) the new offset is (90, 54).
        setScrollOffsetAndScrollableSizeNotifying(platform::Point(offset.x - delta.x, offset.y - delta.y),
                                                  scrollableSize());
        return;
    }
    // A drag whose press was not accepted, for example because there was no document, goes no
    // further, and neither does one without movement.
    if (!m_mouseIsDown || (delta.x == 0 && delta.y == 0))
        return;
    mouseDraggedToPoint(point, modifiers, clickCount, info ? info : MNDocumentCanvasViewEventInformation::neutral());
}

void MNDocumentCanvasView::platformMouseUp(platform::Point point, std::uint64_t modifiers, int clickCount,
                                           const EventInformation& info)
{
    if (!m_spaceKeyWasDownDuringMouseDown && m_mouseIsDown) {
        m_mouseIsDown = false;
        mouseUpAtPoint(point, modifiers, clickCount, info ? info : MNDocumentCanvasViewEventInformation::neutral(), false);
    }
    // Reset on each release, after a pan as well, so that the next press chooses its mode afresh.
    m_spaceKeyWasDownDuringMouseDown = false;
}

void MNDocumentCanvasView::platformFlagsChanged(std::uint64_t modifiers)
{
    if (!isUserEditable())
        return;
    interpretNewKeyModifierFlagsForXray(modifiers);
    const auto p = m_lastCursorPointInView;
    const auto& b = bounds();
    // With the pointer off the view only the x-ray state above follows the modifiers; no move is
    // replayed. The right and bottom limits themselves still count as inside.
    if (p.x < 0 || p.y < 0 || p.x > b.size.width || p.y > b.size.height)
        return;
    // Replays the last known position under the new modifiers, as a drag while a press is active
    // and as a plain move otherwise.
    if (m_mouseDownCalled)
        mouseDraggedToPoint(m_lastDragPointInView, modifiers, 1, m_lastEventInformation);
    else
        mouseMovedToPoint(p, modifiers, m_lastEventInformation);
}

void MNDocumentCanvasView::scrollWheelEvent(platform::Point delta, bool precise, std::uint64_t modifiers,
                                            platform::Point viewPoint)
{
    if (!document())
        return;
    const double f = precise ? 0.5 : 6.0;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y))
        return;
    // This handler is asked first and gets the scaled delta. The plain scroll at the end gets the
    // unscaled one together with the precise flag.
    if (scrollWheelChangedWithDelta(platform::Point(delta.x * f, delta.y * f), modifiers))
        return;
    if ((modifiers & kCommandKeyMask) && !userIsCurrentlyModifyingObjects() && isUserZoomable()) {
        if (delta.x == 0 && delta.y == 0)
            return;
        setAutoAdjustZoomSizeToFitIfViewIsResized(false);
        // A pending timer means that an earlier scroll event already began the live zoom, so it is
        // only restarted. The zoom ends once no event has come for kLiveZoomEndDelay.
        if (!m_liveZoomEndTimer)
            willBeginLiveZoom();
        else
            m_liveZoomEndTimer->invalidate();
        // The timer and the posted block hold the view weakly, so neither keeps it alive, and both
        // do nothing once it is gone.
        std::weak_ptr<MNDocumentCanvasView> weak = std::static_pointer_cast<MNDocumentCanvasView>(shared_from_this());
        m_liveZoomEndTimer = platform::RunLoop::main().scheduleTimer(kLiveZoomEndDelay, false, [weak](platform::Timer&) {
            if (auto view = weak.lock()) {
                view->m_liveZoomEndTimer = nullptr;
                platform::RunLoop::main().post([weak] {
                    if (auto later = weak.lock())
                        later->didEndLiveZoom();
                });
            }
        });
        // One coarse step with delta.y 1 adds 1 * 6 * 0.01 = 0.06, so zoom 1.0 becomes 1.06; a
        // precise delta of 10 adds 0.05.
        setZoomFactorKeepingPointOnViewSteady(zoomFactor() + delta.y * f * 0.01, viewPoint);
        return;
    }
    if (canBeScrolledWithScrollWheel())
        scrollWheel(delta.x, delta.y, precise);
}

void MNDocumentCanvasView::magnifyGesture(int state, double magnification, platform::Point viewPoint)
{
    switch (state) {
    case 1:
        m_didRotateInThisGestureEvent = false;
        m_magnifyLastMagnification = kPointerOutside;
        break;
    case 2: {
        if (m_didRotateInThisGestureEvent || !isUserZoomable() || !std::isfinite(magnification))
            return;
        // kPointerOutside marks that no value has been seen yet. The first change becomes the
        // base, so its difference is zero and the zoom does not jump.
        if (m_magnifyLastMagnification == kPointerOutside)
            m_magnifyLastMagnification = magnification;
        if (!isCurrentlyLiveZooming())
            willBeginLiveZoom();
        const double z = zoomFactor();
        // The exponent makes the step grow with the zoom, but more slowly than the zoom itself. A
        // change of 0.1 takes 1.0 to 1.2 and 4.0 to about 4.61.
        const float power = std::pow(static_cast<float>(z), 0.8f);
        const float next = static_cast<float>(z + 2 * power * (magnification - m_magnifyLastMagnification));
        setZoomFactorKeepingPointOnViewSteady(next, viewPoint);
        m_magnifyLastMagnification = magnification;
        break;
    }
    default:
        didEndLiveZoom();
        break;
    }
}

void MNDocumentCanvasView::rotateGesture(int state, double rotationInDegrees)
{
    const auto undoManager = document() ? document()->undoManager() : nullptr;
    switch (state) {
    case 1:
        m_rotateLastRotation = kPointerOutside;
        m_rotateUndoGroupOpen = false;
        break;
    case 2: {
        if (!isUserEditable() || isCurrentlyLiveZooming() || isInSingleObjectToolMode() || !std::isfinite(rotationInDegrees))
            return;
        // Opened at the first accepted change and not at the begin state, so a gesture that never
        // rotates anything leaves no undo group behind.
        if (!m_rotateUndoGroupOpen) {
            HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager, kRotateUndoLabel);
            m_rotateUndoGroupOpen = true;
        }
        if (m_rotateLastRotation == kPointerOutside)
            m_rotateLastRotation = rotationInDegrees;
        m_didRotateInThisGestureEvent = true;
        // Objects turn by twice the finger movement: going from 10 to 15 degrees rotates each
        // unlocked selected object by 10. The first change rotates by 0.
        for (const auto& object : selectedObjects()) {
            if (object && !object->locked())
                object->rotateByDelta(static_cast<float>(2 * (rotationInDegrees - m_rotateLastRotation)));
        }
        m_rotateLastRotation = rotationInDegrees;
        break;
    }
    default:
        m_didRotateInThisGestureEvent = false;
        if (m_rotateUndoGroupOpen) {
            m_rotateUndoGroupOpen = false;
            // The name goes to the step that is still open, so it has to be set before the group
            // ends.
            HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undoManager, "Rotate");
            HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kRotateUndoLabel);
        }
        break;
    }
}

QMenu* MNDocumentCanvasView::menuForEventAtViewPoint(platform::Point viewPoint)
{
    if (!document())
        return nullptr;
    // A handle keeps its own meaning under the pointer; a menu there would hide it.
    if (std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(findLayerForPointInView(viewPoint)))
        return nullptr;
    const MNBaseObjectList objects = allObjectsFromAllObjectContainerLayersAtViewPoint(viewPoint);
    // A copy: a delegate may add or remove delegates while it builds its menu.
    const auto delegates = m_delegates;
    // The first delegate that returns a menu wins and later ones are not asked. They are also
    // asked when nothing was hit, with an empty list.
    for (const auto& delegate : delegates)
        if (QMenu* menu = delegate->canvasRequestsMenuForHitObjects(*this, objects))
            return menu;
    return nullptr;
}
