// The selection list of the canvas view and the outlines a rebuild asks for: the object under
// the pointer, objects another panel lists, the selected objects and what the rubber band covers.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/canvas/MNDocumentCanvasViewObjectHighlightLayer.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/canvas/MNDocumentCanvasViewSelectionRectLayer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Keeps the list of selected objects and works out which objects get an outline. Changes to the
// selection store the new list first, then tell the delegates, then refresh highlights, tool mode,
// handles and overlay. objectHighlightRequests turns the selection, the pointer position, the
// listed objects and the rubber band into object and type pairs: 0 for listed, 1 for under the
// pointer, 2 for selected and 3 for inside the band. rebuildHighlights matches those pairs to
// layers, reusing the ones that still apply.
bool contains(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

} // namespace

void MNDocumentCanvasView::setSelectedObjects(const MNBaseObjectList& objects)
{
    // Setting the same list again stops here, so a delegate that answers the notice by setting it
    // back causes no loop. The same objects in another order count as a change.
    if (objects == m_selectedObjects)
        return;
    m_selectedObjects = objects;
    // An empty selection leaves the active container as it is. Otherwise the first object decides
    // which container becomes active, even if the others lie elsewhere.
    if (!objects.empty()) {
        setDirectlySelectedObjectsContainer(nullptr, false, false);
        if (objects.front() && objects.front()->objectsContainer())
            setActiveObjectsContainer(objects.front()->objectsContainer());
    }
    // The field already holds the new list at this point, so delegates that ask for the selection
    // get the new one.
    makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.selectedObjectsDidChangeInDocumentCanvasView(*this); });
    updateObjectHighlightLayers();
    // The old tool mode is left before the check, which may enter it again for the new selection;
    // handles are updated after that.
    exitSingleObjectToolMode();
    checkIfCanvasShouldEnterAutomaticSingleObjectToolMode();
    updateHandles();
    updateCanvasOverlayLayer();
    needsRedisplay();
}

void MNDocumentCanvasView::addObjectsToSelectedObjects(const MNBaseObjectList& objects)
{
    // Works on a copy. Appending to m_selectedObjects itself would make setSelectedObjects see no
    // difference and return without telling anyone. Adding an empty list changes nothing for the
    // same reason.
    auto combined = m_selectedObjects;
    combined.insert(combined.end(), objects.begin(), objects.end());
    setSelectedObjects(combined);
}

void MNDocumentCanvasView::removeObjectsFromSelectedObjects(const MNBaseObjectList& objects)
{
    const auto before = m_selectedObjects.size();
    std::erase_if(m_selectedObjects, [&](const auto& o) { return contains(objects, o); });
    // If none of the given objects was selected, nobody is notified. After a real removal the
    // active container stays, and unlike in setSelectedObjects automatic tool mode is not checked.
    if (m_selectedObjects.size() == before)
        return;
    makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.selectedObjectsDidChangeInDocumentCanvasView(*this); });
    updateObjectHighlightLayers();
    exitSingleObjectToolMode();
    updateHandles();
    updateCanvasOverlayLayer();
    needsRedisplay();
}

MNBaseObjectList MNDocumentCanvasView::objectsToSelectInViewRect(const platform::Rect& viewRect, bool omitBackgroundObjects) const
{
    MNBaseObjectList result;
    for (const auto& layer : objectContainerLayers()) {
        // Objects in a locked container cannot be caught by a band.
        if (!layer->objectsContainer() || layer->objectsContainer()->locked())
            continue;
        // Both corners are converted for each layer separately, as each has its own mapping from
        // the view. With a one-to-one mapping, origin (80, 50) and size (-30, 20) give the corners
        // (80, 50) and (50, 70), which become a rectangle at (50, 50) of size (30, 20).
        const auto a = layer->convertViewPointToObjectContainerSpace(viewRect.origin);
        const auto b = layer->convertViewPointToObjectContainerSpace(
            platform::Point(viewRect.origin.x + viewRect.size.width, viewRect.origin.y + viewRect.size.height));
        // A band dragged right to left has a negative size; the search wants it upright.
        const auto rect = platform::rectStandardize(platform::Rect(a.x, a.y, b.x - a.x, b.y - a.y));
        auto found = layer->allObjectsInRect(rect, false, !omitBackgroundObjects, true);
        result.insert(result.end(), found.begin(), found.end());
    }
    return result;
}

void MNDocumentCanvasView::selectObjectsInViewRect(const platform::Rect& viewRect, bool omitBackgroundObjects)
{
    setSelectedObjects(objectsToSelectInViewRect(viewRect, omitBackgroundObjects));
}

MNBaseObjectList MNDocumentCanvasView::allSelectedRootObjects() const
{
    MNBaseObjectList result;
    for (const auto& object : m_selectedObjects) {
        bool inSelectedGroup = false;
        // Climbs through all enclosing groups, not just the nearest. If G contains H and H
        // contains C, selecting G and C returns only G, even though H is not selected.
        for (auto group = object ? object->enclosingGroupObject() : nullptr; group && !inSelectedGroup;
             group = group->enclosingGroupObject())
            inSelectedGroup = contains(m_selectedObjects, std::static_pointer_cast<MNBaseObject>(group));
        if (object && !inSelectedGroup)
            result.push_back(object);
    }
    return result;
}

void MNDocumentCanvasView::setObjectsToHighlightIfNoneIsUnderMouse(const MNBaseObjectList& objects)
{
    if (objects == m_objectsToHighlightIfNoneIsUnderMouse)
        return;
    m_objectsToHighlightIfNoneIsUnderMouse = objects;
    updateObjectHighlightLayers();
}

std::vector<MNDocumentCanvasView::HighlightRequest> MNDocumentCanvasView::objectHighlightRequests() const
{
    std::vector<HighlightRequest> result;
    // A view that cannot be edited or has no document shows no outlines, not even for selected
    // objects.
    if (!isUserEditable() || !document())
        return result;
    auto& defaults = MNPreferenceController::userDefaults();
    // A preference that was never stored counts as on.
    const bool hoverWanted = defaults.objectForKey(MondrelCorePreference_HighlightMouseOverObjects).isNull()
                                 ? true
                                 : defaults.boolForKey(MondrelCorePreference_HighlightMouseOverObjects);
    const auto& listed = m_objectsToHighlightIfNoneIsUnderMouse;
    auto* self = const_cast<MNDocumentCanvasView*>(this);
    const auto p = m_lastCursorPointInView;
    // Outlines for hovered and listed objects are left out during a press or drag and in single
    // object tool mode.
    if (!m_mouseDownCalled && !m_mouseDraggedAfterDown && !isInSingleObjectToolMode() && hoverWanted) {
        MNBaseObjectList candidates;
        int type = 1;
        const bool usable = p.x != kPointerOutside && p.y != kPointerOutside && p.x >= 0 && p.y >= 0;
        std::shared_ptr<MNBaseObject> under;
        // The hit test is skipped during live zoom and scrolling; the listed objects are then used
        // as if nothing were under the pointer.
        if (usable && !isCurrentlyLiveZooming() && !isCurrentlyLiveScrolling())
            under = findObjectToSelectNextUnderViewPoint(p);
        if (under) {
            candidates.push_back(under);
        } else {
            candidates = listed;
            type = 0;
        }
        // Selected objects are dropped here because they get their own outline of type 2 below. An
        // object that declines to show its selection is dropped too, unless it is listed.
        std::erase_if(candidates, [&](const std::shared_ptr<MNBaseObject>& o) {
            return !o || contains(m_selectedObjects, o) ||
                   (!o->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(*self, nullptr) && !contains(listed, o));
        });
        // Over a handle a press would take the handle and not the object, so neither hovered nor
        // listed objects are outlined.
        if (!pointIsOverHandle(p)) {
            for (const auto& o : candidates)
                result.push_back({o, type});
        }
    }
    std::int64_t method = 1;
    if (!defaults.objectForKey(MondrelCorePreference_HighlightSelectedObjectsMethod).isNull())
        method = defaults.integerForKey(MondrelCorePreference_HighlightSelectedObjectsMethod);
    const bool pointerInside = p.x != kPointerOutside || p.y != kPointerOutside;
    for (const auto& o : m_selectedObjects) {
        if (!o)
            continue;
        // Method 2 outlines the selection at all times, method 1 only while a pointer position is
        // known, and other values only for objects that are also listed. An unset preference means
        // 1.
        const bool qualifies = method == 2 || (method == 1 && pointerInside) || contains(listed, o);
        if (qualifies && o->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(*self, nullptr) &&
            !isInSingleObjectToolMode() && o->hasValidMaskRect() && o->visible())
            result.push_back({o, 2});
    }
    if (m_selectionRectLayer) {
        // The band's frame is in root layer space, while the search takes view coordinates. The
        // converted size may turn negative, which objectsToSelectInViewRect puts right.
        const auto frame = m_selectionRectLayer->frame();
        const auto a = convertRootLayerPointToView(frame.origin);
        const auto b = convertRootLayerPointToView(
            platform::Point(frame.origin.x + frame.size.width, frame.origin.y + frame.size.height));
        for (const auto& o : objectsToSelectInViewRect(platform::Rect(a.x, a.y, b.x - a.x, b.y - a.y), true)) {
            // A selected object inside the band can be requested twice, as type 2 and as type 3,
            // and then gets two layers.
            if (o->hasValidMaskRect())
                result.push_back({o, 3});
        }
    }
    return result;
}

bool MNDocumentCanvasView::pointIsOverHandle(platform::Point viewPoint) const
{
    // What a press there would take: the handle layers' own hit areas.
    return findHandleAtViewPoint(viewPoint) != nullptr;
}

void MNDocumentCanvasView::rebuildHighlights()
{
    auto highlights = objectHighlightRequests();
    // Every plane report asks again: the same list must not turn each frame into a full one
    // (the layers placed below report what they cover).
    const auto same = [](const HighlightRequest& a, const HighlightRequest& b) {
        return a.object == b.object && a.type == b.type;
    };
    // Compared before the new list is moved into the field. Passing both end iterators makes lists
    // of different length unequal, and a new order counts as a change.
    const bool changed =
        !std::equal(highlights.begin(), highlights.end(), m_currentHighlights.begin(), m_currentHighlights.end(), same);
    m_currentHighlights = std::move(highlights);
    // Layers are kept by object and kind across rebuilds; only the unclaimed ones go.
    std::vector<std::shared_ptr<MNDocumentCanvasViewObjectHighlightLayer>> claimed;
    auto self = std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this());
    for (const auto& request : m_currentHighlights) {
        const auto container = request.object->objectsContainer();
        const auto containerLayer = container ? objectsContainerLayerForObjectsContainer(container) : nullptr;
        // A request without a place to put its layer is not claimed, so a layer left over from an
        // earlier rebuild is removed below.
        if (!containerLayer || !containerLayer->objectHighlightContainerLayer())
            continue;
        std::shared_ptr<MNDocumentCanvasViewObjectHighlightLayer> layer;
        for (const auto& existing : m_objectHighlightLayers) {
            // Object and type together form the key. An object that goes from hovered to selected
            // gets a new layer, and the old one is dropped.
            if (existing->objectToHighlight() == request.object && existing->type() == request.type) {
                layer = existing;
                break;
            }
        }
        if (!layer) {
            layer = std::make_shared<MNDocumentCanvasViewObjectHighlightLayer>();
            layer->initWithObjectToHighlight(request.object, request.type, containerLayer, self);
            m_objectHighlightLayers.push_back(layer);
        }
        // Attaches a new layer, and also moves a kept one whose object now belongs to another
        // container.
        if (layer->superLayer() != containerLayer->objectHighlightContainerLayer()) {
            if (layer->superLayer())
                layer->removeFromSuperLayer();
            layer->setObjectsContainerLayer(containerLayer);
            containerLayer->objectHighlightContainerLayer()->addSubLayer(layer);
        }
        claimed.push_back(layer);
    }
    // The predicate also does the clean-up: an unclaimed layer is detached and torn down just
    // before it leaves the list.
    std::erase_if(m_objectHighlightLayers, [&](const auto& layer) {
        if (std::find(claimed.begin(), claimed.end(), layer) != claimed.end())
            return false;
        layer->removeFromSuperLayer();
        layer->teardown();
        return true;
    });
    const bool modifying = userIsCurrentlyModifyingObjects();
    // Runs even when the list is unchanged, because a kept object may have moved or the zoom may
    // differ since the last rebuild.
    for (const auto& layer : m_objectHighlightLayers)
        layer->updatePlacement(modifying);
    if (changed)
        needsRedisplay();
}
