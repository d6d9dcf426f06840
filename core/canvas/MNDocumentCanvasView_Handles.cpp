// Handles of the canvas view: collecting them from their providers at every rebuild, laying out
// their layers in the handles container of their canvas, the handle selection, and finding the
// handle under a point.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>
#include <unordered_set>

namespace {

using HandlePointer = std::shared_ptr<MNDocumentCanvasViewHandle>;
using ProviderPointer = std::shared_ptr<MNDocumentCanvasViewHandleProvider>;

bool contains(const std::vector<HandlePointer>& list, const HandlePointer& handle)
{
    return std::find(list.begin(), list.end(), handle) != list.end();
}

// Skips null and keeps the first occurrence, so providers stay in the order in which they were
// found.
void appendProvider(std::vector<ProviderPointer>& providers, const ProviderPointer& provider)
{
    if (provider && std::find(providers.begin(), providers.end(), provider) == providers.end())
        providers.push_back(provider);
}

} // namespace

// Brings the handles in line with what the providers report now: it asks each provider, notes the
// handles it returns as live, places their layers, then removes every earlier handle that wasn't
// reported again. Delegates and providers hear of the result at the end.
void MNDocumentCanvasView::updateHandles()
{
    // Copies from before the rebuild. One is the old side of the selection change reported at the
    // end, the other lets the removal loop run while the members shrink.
    const HandleList rememberedSelection = m_selectedHandles;
    const HandleList rememberedCurrent = m_currentHandles;

    // An object that is both selected and the tools-mode object is listed once, and so is asked
    // for its handles once.
    std::vector<ProviderPointer> providers;
    for (const auto& object : selectedObjects())
        appendProvider(providers, object);
    if (isInSingleObjectToolMode()) {
        // The tools-mode object and whatever it names bring their handles too.
        const auto toolsObject = objectForSingleObjectToolMode();
        appendProvider(providers, std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(toolsObject));
        if (toolsObject)
            if (const auto more = toolsObject->additionalObjectsToConsiderForHandlesForSingleObjectToolModeForCanvas(*this))
                for (const auto& provider : *more)
                    appendProvider(providers, provider);
    }

    // The pointer counts as outside only when both coordinates hold the marker value.
    const bool pointerOutside =
        m_lastCursorPointInView.x == kPointerOutside && m_lastCursorPointInView.y == kPointerOutside;
    const auto active = activeObjectsContainer();
    const bool hideWhileModifying =
        active && active->hideHandlesDuringObjectModifications() && userIsCurrentlyModifyingObjects();

    // Plain pointers, used only to compare identity and never followed.
    std::unordered_set<const MNDocumentCanvasViewHandle*> live;
    for (const auto& provider : providers) {
        bool evenIfCursorIsNotInCanvasView = false;
        // A provider that declines adds nothing to the live set, so the handles it had before are
        // removed below. The flag it fills in is used further down, when the pointer is outside
        // the view.
        if (!provider->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
                *this, &evenIfCursorIsNotInCanvasView))
            continue;
        const auto handles = provider->handlesForCanvas(*this);
        // Where this provider's handle layers belong: looked up once for all its handles
        // (a drag of many objects lays out every handle of each at every step).
        bool targetKnown = false;
        MNDocumentCanvasViewObjectsContainerLayer::LayerPointer target;
        for (const auto& handle : handles) {
            if (!handle)
                continue;
            // Must come before the live zoom check; otherwise every handle would look gone during
            // a zoom and be removed.
            live.insert(handle.get());
            // The result is not used. The call comes first so that the handle has its layer when
            // the next line fetches it.
            handle->handleLayerForCanvas(*this);
            const auto layer = layerOfHandle(*handle);
            // While zooming live, parent, order and visibility of the layers stay as they are.
            if (m_isCurrentlyLiveZooming)
                continue;
            if (!targetKnown) {
                const auto container = provider->objectsContainerToAssociateHandlesWith();
                const auto containerLayer =
                    container ? objectsContainerLayerForObjectsContainer(container) : nullptr;
                target = containerLayer ? containerLayer->handleContainerLayer() : nullptr;
                targetKnown = true;
            }
            // Moves the layer only if its parent has changed. Without a target it is detached and
            // stays without a parent.
            if (layer->superLayer() != target) {
                layer->removeFromSuperLayer();
                if (target)
                    target->addSubLayer(layer);
            }
            // Priority 2 gives 200 and priority 3 gives 300, so a higher priority lies above a
            // lower one.
            const double zOrder = static_cast<float>(handle->priority()) * 100.0f;
            if (layer->zOrder() != zOrder)
                layer->setZOrder(zOrder);
            // Three rules in rising rank: a running modification hides handles that allow it, a
            // pointer outside the view replaces that answer with the provider's own wish, and an
            // invalid position hides the layer in any case.
            bool hidden = hideWhileModifying && handle->canHideDuringDrag();
            if (pointerOutside)
                hidden = !evenIfCursorIsNotInCanvasView;
            layer->setHidden(hidden || !layer->positionIsValid());
        }
    }

    for (const auto& handle : rememberedCurrent) {
        if (live.count(handle.get()))
            continue;
        handle->removeAndForgetLayers();
        m_currentHandles.erase(std::remove(m_currentHandles.begin(), m_currentHandles.end(), handle),
                               m_currentHandles.end());
        // The entry goes only if it still points at this very handle, since a new handle of the
        // same object may already have taken over the identifier.
        for (auto it = m_objectToIdentifierToCurrentHandleMap.begin();
             it != m_objectToIdentifierToCurrentHandleMap.end(); ++it) {
            auto found = it->second.find(handle->identifier());
            if (found == it->second.end() || found->second != handle)
                continue;
            it->second.erase(found);
            // Erasing the outer entry invalidates the loop's iterator, so the loop has to be left
            // right after it.
            if (it->second.empty())
                m_objectToIdentifierToCurrentHandleMap.erase(it);
            break;
        }
        // A removed handle leaves the selection as well; its provider learns of it through the
        // notification at the end.
        m_selectedHandles.erase(std::remove(m_selectedHandles.begin(), m_selectedHandles.end(), handle),
                                m_selectedHandles.end());
    }

    // Stays silent only if there were no handles before and there are none now. Losing the last
    // handle is still reported.
    if (m_currentHandles != rememberedCurrent || !m_currentHandles.empty())
        makeDelegatesPerform(
            [this](MNDocumentCanvasViewDelegate& delegate) { delegate.canvasDidUpdateHandles(*this); });
    // Does nothing if the rebuild took no handle out of the selection.
    notifyObjectsForOldSelectedHandlesAndNewSelectedHandles(rememberedSelection, m_selectedHandles);
}

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasView::findHandleForUserDataForObject(const platform::Value& userData,
                                                     const ProviderPointer& object) const
{
    // Both the object and the data must match, because handles of different objects can carry
    // equal data. The first match wins.
    for (const auto& handle : m_currentHandles) {
        if (handle->object() == object && handle->userData() == userData)
            return handle;
    }
    return nullptr;
}

void MNDocumentCanvasView::addSelectedHandle(const HandlePointer& handle)
{
    if (!handle || contains(m_selectedHandles, handle))
        return;
    // Kept only for real changes: adding a handle that is already selected returns above and
    // leaves the earlier selection in place.
    m_previouslySelectedHandles = m_selectedHandles;
    handle->setIsSelected(true);
    m_selectedHandles.push_back(handle);
    notifyObjectsForOldSelectedHandlesAndNewSelectedHandles(m_previouslySelectedHandles, m_selectedHandles);
}

void MNDocumentCanvasView::removeSelectedHandle(const HandlePointer& handle)
{
    if (!handle || !contains(m_selectedHandles, handle))
        return;
    // The copy still holds the handle, so its provider is among those notified even when this was
    // its only selected one.
    m_previouslySelectedHandles = m_selectedHandles;
    handle->setIsSelected(false);
    m_selectedHandles.erase(std::remove(m_selectedHandles.begin(), m_selectedHandles.end(), handle),
                            m_selectedHandles.end());
    notifyObjectsForOldSelectedHandlesAndNewSelectedHandles(m_previouslySelectedHandles, m_selectedHandles);
}

void MNDocumentCanvasView::setSelectedHandles(const HandleList& handles)
{
    m_previouslySelectedHandles = m_selectedHandles;
    for (const auto& handle : m_previouslySelectedHandles) {
        if (!contains(handles, handle))
            handle->setIsSelected(false);
    }
    // The new list keeps the caller's order. The flags are set only once it is complete, so
    // whatever reacts to a flag sees the whole selection.
    m_selectedHandles.clear();
    for (const auto& handle : handles) {
        if (handle && !contains(m_selectedHandles, handle))
            m_selectedHandles.push_back(handle);
    }
    for (const auto& handle : m_selectedHandles)
        handle->setIsSelected(true);
    notifyObjectsForOldSelectedHandlesAndNewSelectedHandles(m_previouslySelectedHandles, m_selectedHandles);
}

void MNDocumentCanvasView::notifyObjectsForOldSelectedHandlesAndNewSelectedHandles(
    const HandleList& oldHandles, const HandleList& newHandles)
{
    if (oldHandles == newHandles)
        return;
    // Providers of the old handles come first, then those that are new to the selection, each of
    // them once.
    std::vector<ProviderPointer> providers;
    for (const auto* list : {&oldHandles, &newHandles}) {
        for (const auto& handle : *list)
            appendProvider(providers, handle ? handle->object() : nullptr);
    }
    // The callers pass the member list itself, so each provider gets a copy that stays the same
    // even if one of them changes the selection while it is told.
    const HandleList selection = newHandles;
    for (const auto& provider : providers)
        provider->selectedHandlesDidChange(selection);
}

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasView::findHandleAtViewPoint(platform::Point viewPoint) const
{
    // Sorted in a local list from the highest order down. Canvases of equal order keep their
    // relative places.
    auto layers = objectContainerLayers();
    // The active canvas lies on top of the others.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const auto& a, const auto& b) { return a->zOrder() > b->zOrder(); });
    for (const auto& layer : layers) {
        const auto& container = layer->handleContainerLayer();
        if (!container || container->subLayerCount() == 0)
            continue;
        // From the canvas layer's bounds into the handles container's bounds.
        platform::Point p = platform::pointApplyTransform(
            layer->convertViewPointToSelf(viewPoint),
            platform::transformInvert(layer->sublayersTransformForExternalCallers()));
        // For example, layer point (120, 80) under a sublayer scale of 2 becomes (60, 40), and a
        // container at (10, 10) makes it (50, 30). The container's own transform is undone last,
        // as it applies inside its frame.
        p = platform::Point(p.x - container->frame().origin.x, p.y - container->frame().origin.y);
        p = platform::pointApplyTransform(p, platform::transformInvert(container->additionalTransform()));
        // Asks for leaf layers only and not for the container itself, so an empty spot gives no
        // hits and the search goes on to the next canvas.
        const auto hits =
            container->subLayersAtPointInSelfBoundsOnlyReturnLeafsReturnSelfIfNoLayerHit(p, true, false);
        // Walked from the end, so where handles overlap, the one listed last wins.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            const auto handleLayer = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(*it);
            if (handleLayer && handleLayer->handle())
                return std::static_pointer_cast<MNDocumentCanvasViewHandle>(
                    handleLayer->handle()->shared_from_this());
        }
    }
    return nullptr;
}

// Also ends a drag that is still under way by forgetting its handles and its begun state.
// Providers are not told that the selection is gone.
void MNDocumentCanvasView::teardownHandles()
{
    for (const auto& handle : m_currentHandles)
        handle->removeAndForgetLayers();
    // The dragged handles may include some that a rebuild has already taken out of the current
    // ones, so their layers need a pass of their own.
    for (const auto& handle : m_dragHandles)
        handle->removeAndForgetLayers();
    m_selectedHandles.clear();
    m_previouslySelectedHandles.clear();
    m_dragHandles.clear();
    m_dragHandlesWhereWillBeginHasBeenCalled.reset();
    m_mouseDownHandle.reset();
    m_didCallHandleDragStart = false;
}

// Turns the layer's plain pointer into a shared one, which requires that the handle is already
// owned by a shared pointer. Layers of another kind and layers without a handle give null.
std::shared_ptr<MNDocumentCanvasViewHandle> MNDocumentCanvasView::handleOfLayer(const Layer& layer) const
{
    auto handleLayer = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(layer);
    MNDocumentCanvasViewHandle* handle = handleLayer ? handleLayer->handle() : nullptr;
    return handle ? std::static_pointer_cast<MNDocumentCanvasViewHandle>(handle->shared_from_this()) : nullptr;
}

// The layer is given the plain address of the handle. The press, the release and the hit test use
// it to get from a layer to its handle, while layerOfHandle goes the other way.
std::shared_ptr<MNDocumentCanvasViewHandlePresentation>
MNDocumentCanvasView::makePresentationForHandle(MNDocumentCanvasViewHandle& handle)
{
    auto layer = std::make_shared<MNDocumentCanvasViewHandleLayer>();
    layer->initWithView(std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this()));
    layer->setHandle(&handle);
    return layer;
}

std::shared_ptr<MNDocumentCanvasViewHandleLayer> MNDocumentCanvasView::layerOfHandle(const MNDocumentCanvasViewHandle& handle)
{
    // Null if the handle has no layer or has a presentation of another kind.
    return std::dynamic_pointer_cast<MNDocumentCanvasViewHandleLayer>(handle.layer());
}
