/*
 * Carries an object drag from press to release. The press settles the selection and begins
 * snapping, each drag step moves the selected root objects by one snapped delta and highlights a
 * canvas they could be dropped on, and the release migrates them there, closes the undo group and
 * finishes what was only a click. The three handlers share their state through members, so they
 * have to run in that order for each press. A release that was forced skips migration and click
 * handling but still does the cleanup.
 */
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>
#include <cmath>

namespace {

// The undo group is opened and closed with this same label, in two different handlers.
constexpr std::string_view kObjectDragUndoLabel = "Canvas View Object Migrate To Other Container";
constexpr double kCanvasSpacingAfterDrop = 32;

bool contains(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

void MNDocumentCanvasView::handleMouseDownOnObjectLayerWithModifier(std::uint64_t modifiers)
{
    // The cached geometry describes the objects that stood still in an earlier drag. It is dropped
    // here and built again by the first step that snaps to objects.
    m_cachedStaticSnappingGeometryForDrag.reset();
    if (m_mouseDownObject) {
        // The release pops this help under the same condition, so m_mouseDownObject must not
        // change between being set and unset while the button is down.
        addObjectDragModifiersHelp();
        const bool toggle = (modifiers & (kShiftKeyMask | kCommandKeyMask)) != 0;
        // An unselected object is selected at once, so that a drag can take it along. A plain
        // press on one already selected changes nothing, which lets the whole selection be dragged
        // by any of its members.
        const bool selected = contains(selectedObjects(), m_mouseDownObject);
        if (!selected && toggle) {
            addObjectsToSelectedObjects({m_mouseDownObject});
            m_mouseDownDidChangeSelection = true;
        } else if (!selected) {
            setSelectedObjects({m_mouseDownObject});
            m_mouseDownDidChangeSelection = true;
        } else if (toggle) {
            // Taken out of the selection only by a click: the same modifier held for a drag
            // moves the selection (Ctrl: without snapping), it does not drop what is grabbed.
            m_mouseDownDefersDeselection = true;
        }
    }
    // The flag keeps begin from being called twice, and the release calls the matching end only
    // while it is set.
    if (auto active = activeObjectsContainer(); active && !active->beginCalledBeforeCalculatingDeltaForSnappingGeometry())
        active->beginSnappingForDrag();
}

// Answers where the pointer would be in the view after snapping. At zoom 1, with the last point at
// x 100, the pointer at 110 and a correction of 2, the objects move by 12 and the answer is 112.
// The last drag point is read here but not updated.
platform::Point MNDocumentCanvasView::handleMouseDraggedOnObjectToPoint(platform::Point point, std::uint64_t modifiers)
{
    const MNBaseObjectList selection = selectedObjects();
    const auto active = activeObjectsContainer();

    if (!m_didCallDragStart) {
        m_didCallDragStart = true;
        // Everything the drag changes, the drop included, is one undo step.
        if (!m_objectDragGroupOpen) {
            HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(document() ? document()->undoManager() : nullptr,
                                                                             kObjectDragUndoLabel);
            m_objectDragGroupOpen = true;
        }
    }

    // The pointer's step in canvas units; snapping corrects it once, and every dragged object
    // moves by that one delta. A last point at the view's very origin counts as none yet: the
    // snapping is then asked about the objects where they stand.
    const platform::Point step =
        convertDeltaToObjectSpace({point.x - m_lastDragPointInView.x, point.y - m_lastDragPointInView.y});
    const bool hasLastPoint = m_lastDragPointInView.x != 0 || m_lastDragPointInView.y != 0;
    platform::Point delta = step;

    platform::Point target = point;
    // Command turns snapping off for this step: the guide lines disappear, and delta and target
    // keep their uncorrected values.
    if (modifiers & kCommandKeyMask) {
        displaySnappingGeometryInObjectsContainer(std::nullopt, active);
    } else if (active) {
        // Enclosing groups and sub-objects travel with the selection or change their bounds
        // because of it. Left among the static objects, they would make the selection snap to
        // itself.
        MNBaseObjectList excluded = selection;
        for (const auto& object : selection) {
            if (auto groups = object->allEnclosingGroupObjects())
                excluded.insert(excluded.end(), groups->begin(), groups->end());
            if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object)) {
                auto subObjects = group->collectAllSubObjectsRecursively();
                excluded.insert(excluded.end(), subObjects.begin(), subObjects.end());
            }
        }
        const MNSnappingGeometryList* staticGeometry = nullptr;
        if (active->snapToObjects()) {
            if (!m_cachedStaticSnappingGeometryForDrag)
                m_cachedStaticSnappingGeometryForDrag = active->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects(
                    excluded, presentedObjectsFromActiveObjectsContainer());
            staticGeometry = &*m_cachedStaticSnappingGeometryForDrag;
        }
        MNSnappingGeometryList moving;
        // Hidden objects offer no edges to snap with, yet they are still moved below if they are
        // selected.
        for (const auto& object : selection) {
            if (!object->visible())
                continue;
            auto geometry = object->snappingGeometry();
            moving.insert(moving.end(), geometry.begin(), geometry.end());
        }
        MNSnappingDisplayGeometryList display;
        // Focus mode switches off snapping to canvas borders, ruler guides and the grid, through
        // the last three flags of the call.
        const bool focus = isInFocusMode();
        const platform::Point correction =
            active
                ->deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
                    moving, hasLastPoint ? step : platform::Point(), staticGeometry,
                    static_cast<float>(zoomFactor()), &display, false, focus, focus, focus);
        // A correction that is infinite or not a number is ignored and the plain step is used;
        // otherwise it would end up in the objects' positions.
        if (std::isfinite(correction.x) && std::isfinite(correction.y)) {
            delta = {step.x + correction.x, step.y + correction.y};
            // The correction is in canvas units while the target is a view point, so it is
            // converted back before being added.
            const auto viewCorrection = convertDeltaFromObjectSpace(correction);
            target = {point.x + viewCorrection.x, point.y + viewCorrection.y};
        }
        displaySnappingGeometryInObjectsContainer(display, active);
    }

    for (const auto& object : allSelectedRootObjects())
        object->moveByDelta(delta.x, delta.y);

    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> candidate;
    // A drop target exists only when the whole selection comes from one canvas and the pointer is
    // over a different one. Selections spread over several canvases are moved but never migrated.
    const auto byContainer = MNDocument::sortObjectsToMapTableByObjectsContainer(selection);
    if (byContainer.size() == 1) {
        auto layer = objectContainerLayerAtViewPoint(point, false);
        if (layer && layer->objectsContainer() != byContainer.begin()->first)
            candidate = layer;
    }
    // The highlight is touched only when the target changes, and the old one is switched off
    // before the new one goes on.
    if (candidate != m_currentObjectsContainerDropTargetLayer) {
        if (m_currentObjectsContainerDropTargetLayer)
            m_currentObjectsContainerDropTargetLayer->setIsDropTarget(false);
        m_currentObjectsContainerDropTargetLayer = candidate;
        if (candidate)
            candidate->setIsDropTarget(true);
    }
    return target;
}

void MNDocumentCanvasView::handleMouseUpOnObjectWithPoint(platform::Point point, std::uint64_t modifiers, bool hasBeenForceEnded)
{
    m_cachedStaticSnappingGeometryForDrag.reset();
    if (m_mouseDownObject)
        popModifiersHelpStack();
    const auto active = activeObjectsContainer();
    const auto undoManager = document() ? document()->undoManager() : nullptr;

    bool migrated = false;
    const bool wasDragged = m_didCallDragStart;
    if (m_didCallDragStart) {
        m_didCallDragStart = false;

        const MNBaseObjectList selection = selectedObjects();
        const auto byContainer = MNDocument::sortObjectsToMapTableByObjectsContainer(selection);
        auto layer = hasBeenForceEnded ? nullptr : objectContainerLayerAtViewPoint(point, false);
        if (byContainer.size() == 1 && layer && layer->objectsContainer() && layer->objectsContainer() != byContainer.begin()->first) {
            const auto from = byContainer.begin()->first;
            const auto to = layer->objectsContainer();
            // Keeps the objects in the same place on screen when their canvas changes. From a
            // canvas at x 500 to one at x 100 the offset is 400: an object at x 20 goes to 420,
            // and both add up to 520.
            const platform::Point offset{from->originOnCanvas().x - to->originOnCanvas().x,
                                         from->originOnCanvas().y - to->originOnCanvas().y};
            MNBaseObjectList moved;
            for (const auto& object : MNBaseObjectList(selection)) {
                // An object for which migration gives no counterpart is left out of the new
                // selection.
                if (auto counterpart = to->migrateObjectFromDifferentContainer(object)) {
                    counterpart->moveByDelta(offset.x, offset.y);
                    moved.push_back(counterpart);
                }
            }
            if (!moved.empty()) {
                displaySnappingGeometryInObjectsContainer(std::nullopt, active);
                setSelectedObjects(moved);
            }
            // Set even when no object could be migrated, so the release is not treated as a click
            // further down.
            migrated = true;
        }
        // Runs after every drag, migrated or not, and before the undo group is closed, so pushing
        // the canvases apart is undone together with the move.
        if (document() && active)
            document()->makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(
                active, kCanvasSpacingAfterDrop);
    }
    // Tested on its own flag, not on the drag flag, which has already been cleared above. The step
    // is named while the group is still open.
    if (m_objectDragGroupOpen) {
        m_objectDragGroupOpen = false;
        HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undoManager, "Move");
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kObjectDragUndoLabel);
    }

    // The press left this decision open: a click with Shift or Command removes the object from the
    // selection, while a drag keeps it selected.
    if (!hasBeenForceEnded && !migrated && m_mouseDownDefersDeselection) {
        if (!wasDragged && m_mouseDownObject)
            removeObjectsFromSelectedObjects({m_mouseDownObject});
    } else if (!hasBeenForceEnded && !migrated) {
        const bool toggle = (modifiers & (kShiftKeyMask | kCommandKeyMask)) != 0;
        // A drag, a press that already changed the selection, or a press where both mouse-down
        // objects agree needs no new selection. Of these, only a plain click on an object that was
        // already selected is passed on to the object itself, and not in a single-object tools
        // mode.
        if (wasDragged || m_realMouseDownObject == m_mouseDownObject || m_mouseDownDidChangeSelection) {
            if (!isInSingleObjectToolMode() && !wasDragged && !m_mouseDownDidChangeSelection && m_mouseDownObject)
                m_mouseDownObject->selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas(*this);
        } else if (const auto& r = m_realMouseDownObject) {
            // Reached by a click that moved nothing and whose two mouse-down objects differ. A
            // background object is selected directly; otherwise the search under the press point
            // chooses, and with Shift or Command the result is added instead of replacing the
            // selection.
            std::shared_ptr<MNBaseObject> toSelect;
            if (std::dynamic_pointer_cast<MNBackgroundObject>(r))
                toSelect = r;
            else
                toSelect = findObjectToSelectNextUnderViewPoint(m_mouseDownPointInView);
            if (toSelect && !contains(selectedObjects(), toSelect)) {
                if (toggle)
                    addObjectsToSelectedObjects({toSelect});
                else
                    setSelectedObjects({toSelect});
            }
        }
    }

    // The cleanup from here on also runs for a forced end, so neither the highlight nor the guide
    // lines outlive the drag.
    if (m_currentObjectsContainerDropTargetLayer) {
        m_currentObjectsContainerDropTargetLayer->setIsDropTarget(false);
        m_currentObjectsContainerDropTargetLayer.reset();
    }
    displaySnappingGeometryInObjectsContainer(std::nullopt, active);
    if (active && active->beginCalledBeforeCalculatingDeltaForSnappingGeometry())
        active->endSnappingForDrag();
}
