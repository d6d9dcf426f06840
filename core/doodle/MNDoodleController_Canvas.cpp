// What the canvas asks of the doodle: pointer, wheel and keys, the tools mode's questions, the
// handles and the overlay.

#include "core/doodle/MNDoodleController.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kFadeOutBackgroundDefault = "MNFadeOutBackgroundWhenEditingPaths";

} // namespace

// A null layer is answered with false before the canvas is asked, so the canvas is not queried for
// an empty area. Mouse down, dragged and up ask this first and return false on a hit, which leaves
// the event to the canvas.
bool MNDoodleController::isHandleLayer(const Layer& layer, MNDocumentCanvasViewServices& canvas) const
{
    return layer && canvas.handleOfLayer(layer) != nullptr;
}

// Returns false for a press on a handle and true for a press the doodle took. The tool is called
// last, after the position, event information and point list are set, so whatever it asks the
// controller during the call already reflects this press.
std::optional<bool> MNDoodleController::mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
    const Tool&, platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
    MNDocumentCanvasViewServices& canvas, const EventInformation& information)
{
    if (isHandleLayer(layer, canvas)) {
        // The canvas drags the handle.
        setNoPosition();
        return false;
    }
    m_mouseIsDown = true;
    m_lastMouseMovedOrDraggedToPoint = point;
    m_lastMouseMovedOrDraggedEventInformation = information;
    // Assigning a fresh list drops the points of an earlier stroke. The press itself is the first
    // entry: down at (1,1), then drags to (2,1) and (3,1), leaves three points.
    m_mouseDraggedPoints = std::vector<platform::Point>{point};
    // Without a selected layer or a current tool the press is still recorded and still counts as
    // taken.
    if (m_selectedLayer && m_currentTool)
        m_currentTool->toolMouseDownAtPoint(point, modifiers, clickCount, layer, &canvas, information);
    return true;
}

std::optional<bool> MNDoodleController::mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool&, platform::Point from, platform::Point to, std::uint64_t modifiers, const Layer& layer,
    MNDocumentCanvasViewServices& canvas, const EventInformation& information)
{
    // The test is made again on each drag event, with the layer passed for that event. Here the
    // event information is cleared along with the position.
    if (isHandleLayer(layer, canvas)) {
        setNoPosition();
        m_lastMouseMovedOrDraggedEventInformation.reset();
        return false;
    }
    // The list can be missing when the press went to a handle and so never started one. Only the
    // destination is added: a first drag from (0,0) to (5,0) then leaves just (5,0), without the
    // starting point.
    if (!m_mouseDraggedPoints)
        m_mouseDraggedPoints = std::vector<platform::Point>();
    m_mouseDraggedPoints->push_back(to);
    m_lastMouseMovedOrDraggedToPoint = to;
    m_lastMouseMovedOrDraggedEventInformation = information;
    if (m_selectedLayer && m_currentTool)
        m_currentTool->toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, &canvas, information);
    return true;
}

std::optional<bool> MNDoodleController::mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool&, platform::Point point, std::uint64_t modifiers, const Layer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformation& information)
{
    if (isHandleLayer(layer, canvas)) {
        setNoPosition();
        m_lastMouseMovedOrDraggedEventInformation.reset();
        return false;
    }
    m_lastMouseMovedOrDraggedToPoint = point;
    m_lastMouseMovedOrDraggedEventInformation = information;
    // The points and the button flag are cleared before the tool hears of the release. A tool that
    // needs the stroke in its mouse-up must have kept it itself, because the controller's list is
    // gone by then.
    m_mouseDraggedPoints.reset();
    m_mouseIsDown = false;
    if (m_selectedLayer && m_currentTool)
        m_currentTool->toolMouseUpAtPoint(point, modifiers, layer, &canvas, information);
    return true;
}

std::optional<bool> MNDoodleController::mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool&, platform::Point point, std::uint64_t modifiers, const Layer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformation& information)
{
    // Moves have no handle check, so the position keeps following the pointer over handles too.
    // The tool's move call takes no event information; the controller's member holds the latest.
    m_lastMouseMovedOrDraggedToPoint = point;
    m_lastMouseMovedOrDraggedEventInformation = information;
    if (m_selectedLayer && m_currentTool)
        m_currentTool->toolMouseMovedToPoint(point, modifiers, layer, &canvas);
    // Asked for whether or not a tool got the move, because the overlay is drawn even without a
    // selected layer.
    canvas.needsRedisplay();
    return true;
}

std::optional<bool> MNDoodleController::mouseExitedCanvasWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices& canvas)
{
    // Only the position and the event information go. The button flag and the dragged points stay,
    // so a stroke that leaves the canvas with the button held goes on with the same list when
    // further drags arrive. The tool is told even when no layer is selected.
    setNoPosition();
    m_lastMouseMovedOrDraggedEventInformation.reset();
    if (m_currentTool)
        m_currentTool->toolMouseExitedInCanvas(&canvas);
    return true;
}

std::optional<bool> MNDoodleController::scrollWheelChangedWithToolInCanvasWithDeltaWithModifiers(
    const Tool&, MNDocumentCanvasViewServices& canvas, platform::Point delta, std::uint64_t modifiers)
{
    // Without a tool the wheel is left to the canvas. Otherwise the tool's own answer is passed
    // back, so a tool can decline the event. The delta's x becomes the width and its y the height:
    // (0,-3) arrives as width 0, height -3.
    if (!m_currentTool)
        return false;
    return m_currentTool->scrollWheelChangedWithDeltaWithModifiersInCanvas(platform::Size(delta.x, delta.y), modifiers,
                                                                          &canvas);
}

std::optional<bool> MNDoodleController::pencilSideTappedInCanvas(MNDocumentCanvasViewServices&)
{
    // A waiting brush comes first: the tap that applies it does not also switch the tool. With
    // nothing waiting, the tap goes to the previous tool, and to the eraser only when there is no
    // previous one. The tap counts as handled even if neither exists.
    if (isInInProgressBrushToShowInPostAlteringMode()) {
        autoApplyInProgressBrushIfOutstandingBrushIsAvailable();
        return true;
    }
    if (m_previousTool)
        setCurrentTool(m_previousTool);
    else if (auto erase = toolWithIdentifier("Erase"))
        setCurrentTool(erase);
    return true;
}

std::optional<bool> MNDoodleController::keyPressedWithToolWithModifiersInCanvas(const std::string& key, const Tool&,
                                                                               std::uint64_t, MNDocumentCanvasViewServices&)
{
    // Only a string that is exactly one carriage return is taken; every other key goes back to the
    // caller.
    if (key != "\r")
        return false;
    // The result is ignored, so Return is consumed even when no brush waits.
    autoApplyInProgressBrushIfOutstandingBrushIsAvailable();
    return true;
}

std::optional<bool> MNDoodleController::escKeyPressedInCanvas(MNDocumentCanvasViewServices&)
{
    // Escape never leaves the doodle: it only drops a brush that waits.
    discardCurrentAlteringModeForInProgressBrush();
    // Also true when nothing waits. In that case the setter sees null replaced by null and returns
    // at once, so pressing Escape repeatedly adds no undo steps.
    return true;
}

void MNDoodleController::willCloseDocumentAndApplyAnyOutstandingEditsAndExitSingleObjectsToolsModeIfNecessary(
    MNDocumentCanvasViewServices& canvas)
{
    // The conversion runs while the canvas is still in its single object mode; the mode is left
    // only afterwards.
    createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(true, true);
    canvas.exitSingleObjectToolMode();
}

// --- Handles ---------------------------------------------------------------------------------

MNDocumentCanvasViewHandleProvider::HandleList MNDoodleController::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    // The handles of a waiting brush replace those of the tool; the two sets are never mixed. The
    // tool may return no list at all, which gives an empty result.
    HandleList handles;
    if (m_inProgressBrushToShowInPostAlteringMode)
        return m_inProgressBrushToShowInPostAlteringMode->brushHandlesForCanvasForDoodleController(canvas, *this);
    if (m_currentTool)
        if (auto own = m_currentTool->toolHandlesForCanvasForDoodleController(canvas, *this))
            handles.insert(handles.end(), own->begin(), own->end());
    return handles;
}

void MNDoodleController::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // While a brush waits, the start and the end of a handle drag are dropped, since the handles
    // shown are not the tool's. The brush hears only of the moves in between.
    if (m_inProgressBrushToShowInPostAlteringMode)
        return;
    if (m_currentTool)
        m_currentTool->willBeginMovingToolHandle(handle);
}

void MNDoodleController::handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
    const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point delta, bool proportionalModifier,
    bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    if (m_inProgressBrushToShowInPostAlteringMode) {
        // The brush gets the handle alone, without the delta or the modifiers, so it has to take
        // what it needs from the handle. The redraw is requested here for the brush; in the tool's
        // case it is left to the tool.
        m_inProgressBrushToShowInPostAlteringMode->brushHandleHasBeenMoved(handle);
        if (const auto view = canvasView())
            view->needsRedisplay();
        return;
    }
    if (m_currentTool)
        m_currentTool->toolHandleHasBeenMoved(handle, delta, proportionalModifier, secondaryProportionalModifier,
                                              snappingDisabledModifier);
}

void MNDoodleController::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (m_inProgressBrushToShowInPostAlteringMode)
        return;
    if (m_currentTool)
        m_currentTool->didFinishMovingToolHandle(handle);
}

void MNDoodleController::selectedHandlesDidChange(const HandleList& selectedHandles)
{
    // Forwarded to the tool even while a brush waits, unlike the drag calls. The delegates come
    // second, so they see the state the tool has settled on.
    if (m_currentTool)
        m_currentTool->selectedHandlesDidChange(selectedHandles);
    makeDelegatesPerform([this](MNDoodleControllerDelegate& d) { d.selectedHandleDidChangeInDoodleController(*this); });
}

void MNDoodleController::mouseUpInsideHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (m_currentTool)
        m_currentTool->mouseUpInsideHandle(handle);
}

bool MNDoodleController::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(MNDocumentCanvasViewServices&,
                                                                                     bool* evenIfCursorIsNotInCanvasView)
{
    // Both answers are a fixed yes. The out parameter is optional, hence the null test.
    if (evenIfCursorIsNotInCanvasView)
        *evenIfCursorIsNotInCanvasView = true;
    return true;
}

// --- Overlay ---------------------------------------------------------------------------------

void MNDoodleController::drawOverlayBackgroundInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices&,
                                                        const platform::Rect& contextBounds)
{
    // The setting is read at every draw and not cached, so a change shows with the next redraw.
    if (!platform::UserDefaults::standard().boolForKey(kFadeOutBackgroundDefault))
        return;
    // The factor 0.6 scales the alpha of an opaque colour, so about 40 percent of what lies below
    // still shows through.
    context.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        contextBounds, MNAppearanceHelper::sharedAppearanceHelper()->opaqueBackgroundColor(), 0.6, 0);
}

void MNDoodleController::drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& view)
{
    // Iterating over a copy keeps the loop valid and the layers alive if a draw call leads to a
    // change of the list.
    const MNDoodleControllerLayerList layers = m_layers;
    // Selection is decided by pointer identity, so with no selected layer every layer is drawn as
    // unselected.
    for (const auto& layer : layers)
        layer->drawRunsInContextInCanvasAsSelected(context, &view, layer == m_selectedLayer);
    // The order is the stacking: the tool is painted over the layers and a waiting brush over
    // both.
    drawCurrentToolInContext(context);
    drawCurrentInProgressBrushForAlteringModeInContext(context);
}
