// Dragging handles: the press selects the pressed handle and starts a snapping pass, every drag
// step moves the dragged handles by the total delta since the press and snaps the pressed one
// as a point, the release ends the drag and tells the providers whether it ended inside the
// pressed handle.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/canvas/MNDocumentCanvasViewModifiersHelp.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPointSnappingGeometry.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Seconds from the press until the help may appear, so a quick click doesn't bring it up.
constexpr double kModifiersHelpDelay = 0.3;
// The drag handler opens the undo group with this label and the release closes it with the same
// one, so both sides must keep using this constant.
constexpr std::string_view kHandleDragUndoLabel = "Canvas View Handle Drag";

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr cuts the count to what is there, so a text shorter than the prefix just compares
    // unequal and needs no length check.
    return text.substr(0, prefix.size()) == prefix;
}
bool endsWith(std::string_view text, std::string_view suffix)
{
    // The length check has to come first: the sizes are unsigned, so for a shorter text the
    // difference would wrap to a huge position and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Frame handles of objects are named "ObjectRect_…" and "ObjectRectSide_…", those of groups
// "GroupRect-…"; both spellings are accepted for either.
bool isObjectFrameHandle(std::string_view identifier)
{
    return startsWith(identifier, "ObjectRect-") || startsWith(identifier, "ObjectRect_");
}
bool isGroupFrameHandle(std::string_view identifier)
{
    return startsWith(identifier, "GroupRect-") || startsWith(identifier, "GroupRect_");
}

// What Undo and Redo call a handle drag: the frame resizes, the arrow rotates, any other handle
// (a path's point, a gradient's stop, a letter) is moved.
std::string undoStepNameForHandle(const MNDocumentCanvasViewHandle* handle)
{
    // Without a handle the identifier is empty, matches none of the names below and ends as "Move
    // Handle".
    const std::string identifier = handle ? handle->identifier() : std::string();
    if (identifier == "Rotate")
        return "Rotate";
    if (isObjectFrameHandle(identifier) || isGroupFrameHandle(identifier) || identifier == "TextSize")
        return "Resize";
    return "Move Handle";
}

} // namespace

// Set by a single press on a handle and reset by its release or by teardownHandles. Drag steps and
// the modifier help do nothing while it is null.
std::shared_ptr<MNDocumentCanvasViewHandle> MNDocumentCanvasView::pressedHandle() const
{
    return m_mouseDownHandle;
}

// Converts through the canvas that the handle's own provider names, so handles of different
// canvases dragged together each get the pointer in their own coordinates. If the provider, its
// container or that container's layer is missing, the view point comes back unchanged.
platform::Point MNDocumentCanvasView::viewPointToHandleSpace(platform::Point viewPoint,
                                                             const MNDocumentCanvasViewHandle& handle) const
{
    const auto provider = handle.object();
    const auto container = provider ? provider->objectsContainerToAssociateHandlesWith() : nullptr;
    const auto layer = container ? objectsContainerLayerForObjectsContainer(container) : nullptr;
    return layer ? layer->convertViewPointToObjectContainerSpace(viewPoint) : viewPoint;
}

// Runs once per press, after the pressed handle is stored. The release pops the help stack under
// the same condition, a pressed handle being set, which keeps pushes and pops in pairs.
void MNDocumentCanvasView::addHandleDragModifierHelp()
{
    const auto handle = pressedHandle();
    if (!handle)
        return;
    auto help = std::make_shared<MNDocumentCanvasViewModifiersHelp>();
    help->setEarliestDateToShow(
        platform::Date(platform::Date::now().timeIntervalSinceReferenceDate() + kModifiersHelpDelay));
    const auto bundle = platform::Bundle::named("core");
    auto add = [&](std::int32_t mask, const char* key) {
        auto entry = help->addNewHelpEntry();
        entry->setModifierMask(mask);
        // If the bundle can't be found, the raw key serves as the label.
        entry->setLabel(bundle ? bundle->localizedStringForKey(key, "") : std::string(key));
    };
    using Entry = MNDocumentCanvasViewModifiersHelpEntry;
    const std::string& identifier = handle->identifier();
    add(Entry::kCommand, "_ModifiersHelp_DisableSnapping");
    if (handle->supportsAxisAlignedDrag())
        add(Entry::kControl, "_ModifiersHelp_DragAxisAligned");
    // Only the end of the identifier counts, so whatever precedes "controlPoint1" doesn't matter.
    // Such a handle can carry two entries for Control, this one and the axis-aligned one above.
    if (endsWith(identifier, "controlPoint1") || endsWith(identifier, "controlPoint2")) {
        add(Entry::kControl, "_ModifiersHelp_AdjustAngleOfOtherControlPoint");
        add(Entry::kShift, "_ModifiersHelp_AdjustAngleAndLengthOfOtherControlPoint");
    }
    if (isObjectFrameHandle(identifier) || isGroupFrameHandle(identifier))
        add(Entry::kShift, "_ModifiersHelp_ScaleProportional");
    // The combined mask makes one entry for both keys held together. Group frames get the
    // proportional entry but not this one.
    if (isObjectFrameHandle(identifier))
        add(Entry::kShift | Entry::kControl, "_ModifiersHelp_ScaleFromCenter");
    pushModifiersHelpOnStack(help);
}

// Takes single presses only. The second press of a double click leaves all drag state alone; its
// release passes the double click on to the handle.
void MNDocumentCanvasView::handleMouseDownOnHandleWithPointWithClickCountWithModifier(platform::Point,
                                                                                      int clickCount,
                                                                                      std::uint64_t modifiers)
{
    const auto layer = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(m_mouseDownLayer);
    if (clickCount != 1 || !layer || !layer->handle())
        return;
    // The layer hands out a plain pointer. Holding a shared one keeps the handle alive for the
    // whole drag, even if updateHandles drops it from the current handles meanwhile.
    m_mouseDownHandle =
        std::static_pointer_cast<MNDocumentCanvasViewHandle>(layer->handle()->shared_from_this());
    m_mouseDownHandle->mouseDownInsideHandleWithModifiers(modifiers);
    // The static geometry is gathered at the first drag step that needs it, so anything still held
    // from an earlier drag has to go now.
    m_cachedStaticSnappingGeometryForDrag.reset();
    addHandleDragModifierHelp();
    // The container's flag tells whether a pass is already open, so it is never begun twice from
    // here. The release checks the same flag before it ends the pass.
    if (auto active = activeObjectsContainer();
        active && !active->beginCalledBeforeCalculatingDeltaForSnappingGeometry())
        active->beginSnappingForDrag();
}

void MNDocumentCanvasView::handleMouseDraggedOnHandleWithPointWithClickCountWithModifier(
    platform::Point point, int clickCount, std::uint64_t modifiers)
{
    const auto pressed = pressedHandle();
    if (clickCount != 1 || !pressed)
        return;
    // Built anew at each step from the current selection. With A, B and C selected, pressing B
    // drags all three, while pressing an unselected D drags D alone.
    m_dragHandles.clear();
    if (std::find(m_selectedHandles.begin(), m_selectedHandles.end(), pressed) != m_selectedHandles.end())
        m_dragHandles = m_selectedHandles;
    else
        m_dragHandles = {pressed};
    if (!m_dragHandlesWhereWillBeginHasBeenCalled)
        m_dragHandlesWhereWillBeginHasBeenCalled.emplace();
    // Providers group their own changes; handles of several providers still make one step.
    if (!m_handleDragGroupOpen) {
        // Opened at the first drag step and not at the press, so a plain click leaves no undo
        // group behind. The flag keeps later steps from opening another one.
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(
            document() ? document()->undoManager() : nullptr, kHandleDragUndoLabel);
        m_handleDragGroupOpen = true;
    }

    const bool shift = (modifiers & kShiftKeyMask) != 0;
    const bool control = (modifiers & kControlKeyMask) != 0;
    const bool command = (modifiers & kCommandKeyMask) != 0;
    // A copy: providers may rebuild handles while they hear of the move.
    const HandleList moved = m_dragHandles;
    // Each handle hears willBegin once, before its first move, with the point of the press rather
    // than the current one. A handle that joins the drag later, for example after a rebuild, still
    // gets its own begin this way.
    for (const auto& handle : moved) {
        auto& begun = *m_dragHandlesWhereWillBeginHasBeenCalled;
        if (std::find(begun.begin(), begun.end(), handle) == begun.end()) {
            begun.push_back(handle);
            handle->willBeginDraggingWithPoint(viewPointToHandleSpace(m_mouseDownPointInView, *handle));
        }
        // The first move is without snapping and passes the pointer's full position, not a step
        // from the last event. The snapping below then measures from where the handle has landed.
        handle
            ->draggedToPointWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
                viewPointToHandleSpace(point, *handle), shift, control, command);
    }
    // Lets the release know that there are begun drags to end.
    m_didCallHandleDragStart = true;

    // The provider may have made a new handle for the same identifier.
    std::shared_ptr<MNDocumentCanvasViewHandle> current = pressed;
    if (const auto provider = pressed->object()) {
        // The position read further down must come from the handle that is in use now. If no
        // identifier matches, the pressed handle itself is used.
        for (const auto& handle : provider->handlesForCanvas(*this)) {
            if (handle && handle->identifier() == pressed->identifier()) {
                current = handle;
                break;
            }
        }
    }
    if (!current->supportsSnapping())
        return;
    const auto active = activeObjectsContainer();
    if (!active)
        return;
    // Command turns snapping off: guides from an earlier step are cleared and the unsnapped move
    // made above stands.
    if (command) {
        displaySnappingGeometryInObjectsContainer(std::nullopt, active);
        return;
    }

    // Filled once and then reused by every later step until the release resets it. What can be
    // snapped to is therefore not gathered again while the pointer moves.
    if (!m_cachedStaticSnappingGeometryForDrag) {
        if (isInSingleObjectToolMode()) {
            m_cachedStaticSnappingGeometryForDrag =
                active->staticSnappingGeometryForSingleObjectsModeForObjectInCanvasForDraggingHandleOnlyAllowingObjectsAndSubObjects(
                    std::dynamic_pointer_cast<platform::Object>(objectForSingleObjectToolMode()), this, current,
                    presentedObjectsFromActiveObjectsContainer());
        } else if (active->snapToObjects()) {
            // Leaves out what changes along with the drag, since snapping to it would chase a
            // moving target. If group G, holding a and b, is selected inside group O, the list
            // becomes G, O, a and b.
            MNBaseObjectList excluded = selectedObjects();
            // Walks the selection and not the list being extended, because the inserts would
            // invalidate iterators into that list.
            for (const auto& object : selectedObjects()) {
                if (auto groups = object->allEnclosingGroupObjects())
                    excluded.insert(excluded.end(), groups->begin(), groups->end());
                if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object)) {
                    auto subObjects = group->collectAllSubObjectsRecursively();
                    excluded.insert(excluded.end(), subObjects.begin(), subObjects.end());
                }
            }
            m_cachedStaticSnappingGeometryForDrag =
                active->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
                    excluded, presentedObjectsFromActiveObjectsContainer());
        } else {
            // An empty but present value: it keeps this choice from being made again at each step,
            // and the dereference below needs it to be set.
            m_cachedStaticSnappingGeometryForDrag.emplace();
        }
    }

    // Read after the first move, so it already includes this step's drag. A position that isn't
    // finite would carry over into the correction, so the handle then stays where the first move
    // put it.
    const platform::Point position = current->position();
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    auto moving = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(
        std::dynamic_pointer_cast<platform::Object>(current->object()), "MouseDraggingGeometry");
    moving->setPoint(position);
    moving->setPriority(1);
    moving->setSupportsDistanceBasedSnapping(true);
    moving->setColor(platform::Color::rgb(0.5, 0.5, 0.5, 0.5));
    MNSnappingDisplayGeometryList display;
    const bool focus = isInFocusMode();
    // The delta passed in is zero because the handle has already been moved; what comes back is
    // only the distance left to the snapping target. Focus mode disables canvas borders, ruler
    // guides and grid together.
    const platform::Point correction =
        active
            ->deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
                {moving}, platform::Point(0, 0), &*m_cachedStaticSnappingGeometryForDrag,
                static_cast<float>(zoomFactor()), &display, false, focus, focus, focus);
    // Done before the check for a zero correction, so that a handle lying exactly on a target
    // still shows its guides.
    displaySnappingGeometryInObjectsContainer(display, active);
    if ((correction.x == 0 && correction.y == 0) || !std::isfinite(correction.x) ||
        !std::isfinite(correction.y))
        return;
    // Repeats the move with the corrected point, which replaces the first one and doesn't add to
    // it. With the pointer at x 103, the handle at 105 and a target at 108, the correction is 3,
    // so the handles are sent 106 and the pressed one lands on 108. All get the same correction
    // and keep their distances. Command is known to be up here, hence the false.
    for (const auto& handle : moved) {
        const platform::Point q = viewPointToHandleSpace(point, *handle);
        handle
            ->draggedToPointWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
                platform::Point(q.x + correction.x, q.y + correction.y), shift, control, false);
    }
}

void MNDocumentCanvasView::handleMouseUpOnHandleWithPointWithClickCountWithModifier(platform::Point point,
                                                                                    int clickCount,
                                                                                    std::uint64_t modifiers)
{
    const auto layer = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(m_mouseDownLayer);
    // The providers end their own groups below, inside this one.
    const bool closeGroup = m_handleDragGroupOpen;
    // Cleared before any provider is called, with the old value kept in closeGroup for the closer.
    m_handleDragGroupOpen = false;
    // Closes the group in its destructor, so each return below is covered and the closing comes
    // after the providers' last call. The step name is worked out now, while the layer still has
    // its handle, and is set before the group ends because it applies to the open step.
    struct GroupCloser
    {
        bool close;
        MNDocumentCanvasView& view;
        std::string stepName;
        ~GroupCloser()
        {
            if (!close)
                return;
            const auto undoManager = view.document() ? view.document()->undoManager() : nullptr;
            HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undoManager, stepName);
            HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kHandleDragUndoLabel);
        }
    } closer{closeGroup, *this, undoStepNameForHandle(layer ? layer->handle() : nullptr)};
    if (clickCount == 2) {
        if (layer && layer->handle())
            layer->handle()->mouseDoubleClickedWithModifiers(modifiers);
        return;
    }
    if (clickCount > 2)
        return;
    // With no handle listed, the one of the pressed layer stands in, so that a click without
    // dragging can still reach mouseUpInsideHandle below.
    if (m_dragHandles.empty() && layer && layer->handle())
        m_dragHandles = {
            std::static_pointer_cast<MNDocumentCanvasViewHandle>(layer->handle()->shared_from_this())};
    if (m_didCallHandleDragStart) {
        if (m_dragHandlesWhereWillBeginHasBeenCalled) {
            // Exactly the handles that were told of a begin are told of the end. The copy keeps
            // the loop valid if a provider changes the member while it hears of it.
            const HandleList begun = *m_dragHandlesWhereWillBeginHasBeenCalled;
            for (const auto& handle : begun)
                handle->didEndDraggingWithPoint(viewPointToHandleSpace(point, *handle));
        }
        m_didCallHandleDragStart = false;
    }
    // Emptied so that the next drag sends its begin calls again.
    m_dragHandlesWhereWillBeginHasBeenCalled.reset();
    if (m_mouseDownHandle)
        popModifiersHelpStack();

    if (layer && layer->handle()) {
        // Point and frame are compared in the handle's space, and the edges count as inside. For a
        // frame at (10, 10) of size 8 by 8, (18, 18) is inside and (18.5, 18) is not.
        const platform::Point q = viewPointToHandleSpace(point, *layer->handle());
        const platform::Rect& f = layer->frame();
        const bool inside = q.x >= f.origin.x && q.y >= f.origin.y && q.x <= f.origin.x + f.size.width &&
                            q.y <= f.origin.y + f.size.height;
        if (inside) {
            // Every dragged handle hears of it, not just the one under the pointer.
            const HandleList clicked = m_dragHandles;
            for (const auto& handle : clicked)
                handle->mouseUpInsideHandle();
        }
    }

    const auto active = activeObjectsContainer();
    displaySnappingGeometryInObjectsContainer(std::nullopt, active);
    m_cachedStaticSnappingGeometryForDrag.reset();
    if (active && active->beginCalledBeforeCalculatingDeltaForSnappingGeometry())
        active->endSnappingForDrag();
    // Dropped last, so that providers called during the release can still ask for the pressed
    // handle.
    m_mouseDownHandle.reset();
}
