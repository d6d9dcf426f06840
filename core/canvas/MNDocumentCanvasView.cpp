/*
 * Keeps a layer for each shown canvas of a document and lays these layers out in a scrollable,
 * zoomable view. setDocument and the document's callbacks lead to
 * addAndRemoveObjectsContainerLayers, which matches the map from identifier to layer with the
 * document. relayout turns the canvases' rects into margins, a scroll offset and one translation
 * on the shared container layer, and the point conversions undo that translation. The active and
 * the directly selected canvas are held here too, and delegates hear of changes to them.
 * initWithFrame must run before use, and teardown undoes its registrations and layers.
 */
#include "core/canvas/MNDocumentCanvasView.h"

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/canvas/MNDocumentCanvasViewBackgroundLayer.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/MNDocumentCanvasViewFocusModeObjectsContainerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewHandleProvider.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <set>

const char* const MNDocumentCanvasView_ShouldSelectObjectsNotification = "MNShouldSelectObjectsNotification";

const platform::ClassInfo& MNDocumentCanvasView::classInfo()
{
    // The static reference makes the registration run once, on the first call; later calls return
    // the same info.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasView>("MNDocumentCanvasView", MNAcceleratedContextView::classInfo())
            .registerClass();
    return info;
}

MNDocumentCanvasView::~MNDocumentCanvasView() = default;

std::shared_ptr<MNDocumentCanvasView> MNDocumentCanvasView::create(platform::Size frameSize)
{
    // Two steps are needed because initWithFrame calls shared_from_this, which works only once a
    // shared_ptr owns the view. A constructor could not do this work.
    auto view = std::make_shared<MNDocumentCanvasView>();
    view->initWithFrame(frameSize);
    return view;
}

void MNDocumentCanvasView::initWithFrame(platform::Size frameSize)
{
    MNAcceleratedContextView::initWithFrame(frameSize);
    // The zoom must not be zero, since the conversions to object space divide by it.
    m_zoomFactor = 1;
    m_renderingMode = 0;
    m_overlappingObjectsExtendScrollableSize = true;
    m_additionalEdgeInsets = {};

    // The observers capture a weak pointer, so a registration does not keep the view alive, and a
    // notification that comes after the view is gone does nothing.
    const std::weak_ptr<MNDocumentCanvasView> weak = std::static_pointer_cast<MNDocumentCanvasView>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    m_shouldSelectObserver = center.addObserver(MNDocumentCanvasView_ShouldSelectObjectsNotification, nullptr,
                                                [weak](const platform::Notification& notification) {
                                                    if (auto self = weak.lock())
                                                        self->shouldSelectObjectNotification(notification.object,
                                                                                             platform::Value(notification.userInfo));
                                                });
    m_appearanceObserver = center.addObserver(MNAppearanceHelper_GeneralTintDidChangeNotificationName, nullptr,
                                              [weak](const platform::Notification&) {
                                                  if (auto self = weak.lock())
                                                      self->needsRedisplay();
                                              });
    m_observersAdded = true;

    // This layer is the common parent of the canvas layers. relayout moves them together through
    // its sublayers transform, so a canvas layer does not need to know the margins around the
    // canvases.
    m_objectContainerLayersContainerLayer = std::make_shared<MNAcceleratedContextViewBaseLayer>();
    m_objectContainerLayersContainerLayer->initWithView(std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this()));
    m_objectContainerLayersContainerLayer->setZOrder(kObjectContainerLayersZOrder);
    // Canvases may stick out of the container's frame while scrolled.
    m_objectContainerLayersContainerLayer->setExpectSubLayersToOverlapBounds(true);
    rootLayer()->addSubLayer(m_objectContainerLayersContainerLayer);
    initCanvasLayers();
}

// Has to run while a shared_ptr still owns the view, because removing the document delegate uses
// shared_from_this; the destructor would be too late for that. The base class is torn down last,
// after the layers and references held here have been let go.
void MNDocumentCanvasView::teardown()
{
    teardownEvents();
    teardownHandles();
    // The markers belong to whoever added them: let go of them before the container goes.
    removeAllCustomExternalLayers();
    m_mouseDownExternalLayer = nullptr;
    m_currentTool = nullptr;
    m_objectForSingleObjectToolMode = nullptr;
    m_isInSingleObjectToolMode = false;
    if (m_document) {
        // The local copy keeps the document alive through the removeDelegate call, whatever that
        // call sets off.
        auto document = m_document;
        document->removeDelegate(std::static_pointer_cast<MNDocumentCanvasView>(shared_from_this()));
        m_document.reset();
    }
    // The flag lets the observers be removed once; a second teardown skips this block.
    if (m_observersAdded) {
        m_shouldSelectObserver.remove();
        m_appearanceObserver.remove();
        m_observersAdded = false;
    }
    // The canvas layers go before their common parent. Once the parent is reset below,
    // addAndRemoveObjectsContainerLayers returns at once, so a late document callback builds no
    // new layers.
    for (auto& [identifier, layer] : m_objectContainerIdentifierToObjectContainerLayers) {
        layer->removeFromSuperLayer();
        layer->teardown();
    }
    m_objectContainerIdentifierToObjectContainerLayers.clear();
    if (m_objectContainerLayersContainerLayer) {
        m_objectContainerLayersContainerLayer->teardown();
        m_objectContainerLayersContainerLayer.reset();
    }
    teardownCanvasLayers();
    teardownModifiersHelp();
    m_selectedObjects.clear();
    m_delegates.clear();
    m_currentHandles.clear();
    m_objectToIdentifierToCurrentHandleMap.clear();
    m_directlySelectedObjectsContainer.reset();
    m_activeObjectsContainer.reset();
    MNAcceleratedContextView::teardown();
}

// --- Handles ------------------------------------------------------------------------------------

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasView::handleForIdentifierForObject(const std::string& identifier,
                                                   const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object)
{
    // The same identifier and object give the same handle for as long as it is registered, so
    // callers may ask again on each pass without piling up handles.
    if (auto existing = findHandleForIdentifierForObject(identifier, object))
        return existing;
    auto handle = MNDocumentCanvasViewHandle::create(identifier, object, this);
    // The list and the nested map hold the same handle and have to be changed together: lookups go
    // through the map, so a handle that is only in the list would be created a second time.
    m_currentHandles.push_back(handle);
    m_objectToIdentifierToCurrentHandleMap[object][identifier] = handle;
    return handle;
}

std::shared_ptr<MNDocumentCanvasViewHandle>
MNDocumentCanvasView::findHandleForIdentifierForObject(const std::string& identifier,
                                                       const std::shared_ptr<MNDocumentCanvasViewHandleProvider>& object) const
{
    // Uses find rather than the index operator, so asking for an unknown object does not leave an
    // empty inner map behind.
    auto provider = m_objectToIdentifierToCurrentHandleMap.find(object);
    if (provider == m_objectToIdentifierToCurrentHandleMap.end())
        return nullptr;
    auto found = provider->second.find(identifier);
    return found == provider->second.end() ? nullptr : found->second;
}

// --- Settings -----------------------------------------------------------------------------------

void MNDocumentCanvasView::setDocument(const std::shared_ptr<MNDocument>& document)
{
    auto self = std::static_pointer_cast<MNDocumentCanvasView>(shared_from_this());
    const auto old = m_document; // held until the end
    if (old)
        old->removeDelegate(self);
    m_document = document;
    if (m_document)
        m_document->addDelegate(self);
    // Assigned directly and not through setActiveObjectsContainer, so no delegate call is made
    // here. It has to come before the layers are built, because a new layer is told whether it is
    // active by comparison with this member.
    m_activeObjectsContainer = m_document ? m_document->primaryObjectsContainer() : nullptr;
    updateCanvasOverlayLayer();
    addAndRemoveObjectsContainerLayers();
    needsRelayout();
}

void MNDocumentCanvasView::setRenderingMode(std::int32_t mode)
{
    // There is no check for an equal mode, so each call makes the layers update, even when the
    // mode stays the same.
    m_renderingMode = mode;
    for (const auto& layer : objectContainerLayers())
        layer->updateForChangedRenderingMode();
}

void MNDocumentCanvasView::setOverlappingObjectsExtendScrollableSize(bool extend)
{
    if (m_overlappingObjectsExtendScrollableSize == extend)
        return;
    // relayout reads this flag when it measures the canvases: when set, objects sticking out of a
    // canvas widen the margins around it. A new layout is therefore needed, not just a redraw.
    m_overlappingObjectsExtendScrollableSize = extend;
    needsRelayout();
}

void MNDocumentCanvasView::setForceDisableCanvasObjectLayerBackgroundsAndBorders(bool disable)
{
    if (m_forceDisableBackgroundsAndBorders == disable)
        return;
    m_forceDisableBackgroundsAndBorders = disable;
    needsRedisplay();
}

void MNDocumentCanvasView::setAlwaysDrawCheckerboardPattern(bool draw)
{
    if (m_alwaysDrawCheckerboardPattern == draw)
        return;
    m_alwaysDrawCheckerboardPattern = draw;
    needsRedisplay();
}

void MNDocumentCanvasView::setAdditionalEdgeInsets(const EdgeInsets& insets)
{
    if (m_additionalEdgeInsets == insets)
        return;
    m_additionalEdgeInsets = insets;
    needsRelayout();
}

// The part of the bounds left after the insets; bottom goes to the origin, so y is taken to grow
// upwards. Bounds of 800 by 600 at the origin with left 20, right 30, top 10 and bottom 40 give
// the origin (20, 40) and the size 750 by 550.
platform::Rect MNDocumentCanvasView::innerBoundsWithAdditionalEdgeInsetsAccountedFor() const
{
    const auto& b = bounds();
    const auto& i = m_additionalEdgeInsets;
    return platform::Rect(b.origin.x + i.left, b.origin.y + i.bottom, b.size.width - (i.left + i.right),
                          b.size.height - (i.top + i.bottom));
}

void MNDocumentCanvasView::setScrollOffsetAndScrollableSizeNotifying(platform::Point offset, platform::Size size)
{
    // The new values are set before the delegates are called, so a delegate that reads them back
    // gets the current ones. The call goes out even if nothing changed, which means on each
    // relayout outside a drag.
    setScrollOffsetAndScrollableSize(offset, size);
    makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.scrollOffsetOfDocumentsCanvasViewDidChange(*this); });
}

void MNDocumentCanvasView::viewDidChangeBackingProperties()
{
    updateObjectContainerLayerCompositorsForChangedViewProperties();
}

// --- Layout -------------------------------------------------------------------------------------

namespace {

// The space to leave before and after the canvases along one axis: left and right for x, bottom
// and top for y.
struct AxisMargins {
    double low = 0, high = 0;
};

// Works out the margins on one axis. Range a includes objects that stick out if they count, range
// b is the canvases alone, and innerExtent is the visible length without insets. Each side is
// decided on its own, so one side may be centred while the other follows its overhang.
AxisMargins marginsForAxis(double aMin, double aMax, double bMin, double bMax, float lowInset, float highInset,
                           double innerExtent)
{
    const double bExtent = bMax - bMin;
    const float overhangLow = static_cast<float>(bMin - aMin) + lowInset;
    const float overhangHigh = static_cast<float>(aMax - bMax) + highInset;
    // The margin that would centre the canvases. It is negative when they are longer than the
    // visible part, but then the comparison below cannot choose it, as long as a encloses b.
    const float centreLow = lowInset + static_cast<float>((innerExtent - bExtent) / 2);
    const float centreHigh = highInset + static_cast<float>((innerExtent - bExtent) / 2);
    AxisMargins m;
    // Centres this side if half the canvas plus its overhang does not fill half the visible
    // length; the inset is on both sides and cancels out. With no insets, a canvas of 0 to 100 in
    // a length of 300 gives 50 < 150, so the margin is 100 on both sides and the total is 300. If
    // objects reach 200 past the low end, 250 < 150 fails: low becomes 200, high stays 100 and the
    // total is 400.
    m.low = bExtent / 2 + overhangLow < lowInset + innerExtent / 2 ? centreLow : overhangLow;
    m.high = bExtent / 2 + overhangHigh < highInset + innerExtent / 2 ? centreHigh : overhangHigh;
    return m;
}

platform::Point rectCentre(const platform::Rect& r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

} // namespace

// A change to a shown canvas is reported to its compositor at the end of the run loop pass,
// after this frame would have been drawn without it (a drag step moves the shape and the
// snapping display at once): reported now, both land in one frame. The report comes in the
// same pass either way, only sooner.
void MNDocumentCanvasView::willRunCoalescedLayoutAndRedisplay()
{
    // objectContainerLayers returns a copy of the list, so a reaction to the notification that
    // adds or drops layers does not disturb this loop. The loop for the rulers fetches a fresh
    // list for the same reason.
    for (const auto& layer : objectContainerLayers())
        if (const auto& container = layer->objectsContainer(); container && container->delayedNotifyDelegatesNecessary())
            container->delayedNotifyDelegates();
    // A scroll moves no layer: the rulers of a long canvas relabel the part now in view here,
    // in time for this frame.
    for (const auto& layer : objectContainerLayers())
        layer->updateRulerLabelsForVisibleSpan();
}

void MNDocumentCanvasView::relayout()
{
    const auto inner = innerBoundsWithAdditionalEdgeInsetsAccountedFor();
    platform::Rect scrollable;
    platform::Point marginsLow;
    platform::Rect canvasesRect;
    // While the user changes objects, the scrollable size, the offset and the translation stay as
    // they are. Otherwise an object dragged past the edge would widen the margins and shift the
    // canvas under the pointer.
    if (!userIsCurrentlyModifyingObjects()) {
        // Rect a takes in objects that stick out if the setting asks for it, and b does not. Their
        // difference is the overhang that marginsForAxis works with.
        const auto a = requiredRectOfAllObjectContainerLayers(true, true, m_overlappingObjectsExtendScrollableSize);
        const auto b = requiredRectOfAllObjectContainerLayers(true, true, false);
        canvasesRect = b;
        const auto& in = m_additionalEdgeInsets;
        const auto x = marginsForAxis(a.origin.x, a.origin.x + a.size.width, b.origin.x, b.origin.x + b.size.width, in.left,
                                      in.right, inner.size.width);
        const auto y = marginsForAxis(a.origin.y, a.origin.y + a.size.height, b.origin.y, b.origin.y + b.size.height,
                                      in.bottom, in.top, inner.size.height);
        marginsLow = {x.low, y.low};
        // In the canvases' own coordinates, so the origin is usually negative. A canvas at 0 with
        // a low margin of 100 gives an origin of -100, and the translation below moves that point
        // to 0.
        scrollable = platform::Rect(b.origin.x - x.low, b.origin.y - y.low, x.low + b.size.width + x.high,
                                    y.low + b.size.height + y.high);
        auto offset = scrollOffset();
        // An empty last area means that no layout has been done yet, so there is nothing to
        // compare with and the offset is kept.
        if (!(m_lastKnownCompleteScrollableArea == platform::Rect())) {
            const auto oldCentre = rectCentre(m_lastKnownInnerBounds);
            const auto newCentre = rectCentre(inner);
            // Keeps the same canvas point in the middle when the view or the margins change. A
            // canvas of 1000 in a visible width going from 300 to 400 has no margin either time,
            // so the offset drops by 50 and 200 becomes 150: the centre shows 200 + 150 = 350
            // before and 150 + 200 = 350 after. For a centred canvas of 100, the centre term of
            // -50 and the margin's growth from 100 to 150 cancel out.
            offset.x += (oldCentre.x - newCentre.x) + (x.low - m_lastKnownObjectContainerLayersRectWithoutOverlappingObjects.origin.x);
            offset.y += (oldCentre.y - newCentre.y) + (y.low - m_lastKnownObjectContainerLayersRectWithoutOverlappingObjects.origin.y);
        }
        // Rounded up so that a fraction at the far edge can still be scrolled to. The cast to
        // float comes first to drop tiny double errors: 300.0000001 becomes 300 and not 301.
        const platform::Size size(std::ceil(static_cast<float>(scrollable.size.width)),
                                  std::ceil(static_cast<float>(scrollable.size.height)));
        setScrollOffsetAndScrollableSizeNotifying(offset, size);
    }
    MNAcceleratedContextView::relayout();
    if (m_objectContainerLayersContainerLayer && rootLayer()) {
        if (!userIsCurrentlyModifyingObjects()) {
            // Rounded down to whole points, so the canvases are not shifted by a fraction, which
            // would blur their edges.
            const auto translation = platform::transformMakeTranslation(std::floor(static_cast<float>(-scrollable.origin.x)),
                                                                        std::floor(static_cast<float>(-scrollable.origin.y)));
            if (!(m_objectContainerLayersContainerLayer->sublayersTransformForExternalCallers() == translation))
                m_objectContainerLayersContainerLayer->setSublayersTransformForExternalCallers(translation);
        }
        m_objectContainerLayersContainerLayer->setFrame(platform::Rect({0, 0}, rootLayer()->frame().size));
        if (m_backgroundLayer)
            m_backgroundLayer->setCheckerboardOffset({-scrollable.origin.x, -scrollable.origin.y});
    }
    // Skipped during a change by the user, like the margins above; the first relayout after it
    // catches up.
    if (!userIsCurrentlyModifyingObjects())
        layoutStandardLayers();
    // The rect is still empty if the user is changing objects. The stored values then stay those
    // from before the drag, and the next full layout works out its offset correction against them.
    if (!(scrollable == platform::Rect())) {
        m_lastKnownCompleteScrollableArea = scrollable;
        // The origin of this rect holds the low margins, not the position of the canvases. The
        // offset correction above reads it in that sense.
        m_lastKnownObjectContainerLayersRectWithoutOverlappingObjects = platform::Rect(marginsLow, canvasesRect.size);
        m_lastKnownInnerBounds = inner;
    }
}

void MNDocumentCanvasView::layoutStandardLayers()
{
    // Without a root layer the frame falls back to an empty size.
    const platform::Rect all({0, 0}, rootLayer() ? rootLayer()->frame().size : platform::Size());
    if (m_backgroundLayer)
        m_backgroundLayer->setFrame(all);
    if (m_externalCustomLayersContainerLayer)
        m_externalCustomLayersContainerLayer->setFrame(all);
    // The canvas layers get their geometry first, ahead of the custom layers, highlights and
    // handles that are laid out around them.
    updateObjectContainerLayersGeometry();
    layoutExternalCustomLayers();
    updateObjectHighlightLayers();
    updateHandles();
}

void MNDocumentCanvasView::initCanvasLayers()
{
    auto self = std::static_pointer_cast<MNAcceleratedContextView>(shared_from_this());
    m_backgroundLayer = std::make_shared<MNDocumentCanvasViewBackgroundLayer>();
    // Each layer is bound to the view before it joins the root layer. The stacking follows from
    // the z orders, not from the order in which the layers are added.
    m_backgroundLayer->initWithView(self);
    m_backgroundLayer->setZOrder(kBackgroundLayerZOrder);
    rootLayer()->addSubLayer(m_backgroundLayer);
    m_externalCustomLayersContainerLayer = std::make_shared<MNAcceleratedContextViewBaseLayer>();
    m_externalCustomLayersContainerLayer->initWithView(self);
    m_externalCustomLayersContainerLayer->setZOrder(kExternalCustomLayersZOrder);
    rootLayer()->addSubLayer(m_externalCustomLayersContainerLayer);
}

void MNDocumentCanvasView::teardownCanvasLayers()
{
    if (m_backgroundLayer)
        m_backgroundLayer->teardown();
    if (m_externalCustomLayersContainerLayer)
        m_externalCustomLayersContainerLayer->teardown();
    m_backgroundLayer.reset();
    m_externalCustomLayersContainerLayer.reset();
}

// --- Objects container layers ------------------------------------------------------------------

std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
MNDocumentCanvasView::objectsContainerLayerForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const
{
    // Looks up by identifier and not by pointer. An empty identifier is turned away early, as such
    // a canvas is given no layer.
    if (!container || container->uniqueIdentifier().empty())
        return nullptr;
    auto found = m_objectContainerIdentifierToObjectContainerLayers.find(container->uniqueIdentifier());
    return found == m_objectContainerIdentifierToObjectContainerLayers.end() ? nullptr : found->second;
}

std::shared_ptr<MNObjectsContainerPresentation>
MNDocumentCanvasView::presentationOfObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const
{
    return objectsContainerLayerForObjectsContainer(container);
}

bool MNDocumentCanvasView::isObjectsContainerLayer(const Layer& layer) const
{
    // The cast also accepts classes derived from the canvas layer, so this is a wider test than
    // the comparison by class name in addAndRemoveObjectsContainerLayers.
    return std::dynamic_pointer_cast<MNDocumentCanvasViewObjectsContainerLayer>(layer) != nullptr;
}

std::vector<std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>> MNDocumentCanvasView::objectContainerLayers() const
{
    // A copy that shares ownership: callers can loop over it while the map changes, and a layer
    // dropped meanwhile stays alive until the copy is gone. The order is that of the map, not that
    // of the canvases in the document.
    std::vector<std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>> layers;
    layers.reserve(m_objectContainerIdentifierToObjectContainerLayers.size());
    for (const auto& [identifier, layer] : m_objectContainerIdentifierToObjectContainerLayers)
        layers.push_back(layer);
    return layers;
}

// Brings the layers in line with the document in two passes. The first keeps, replaces or creates
// a layer for each canvas to be shown; the second removes layers whose canvas was not seen, for
// example because it was disabled or focus mode is on for another one. Layers that still fit are
// kept, so calling this again without a change costs little.
void MNDocumentCanvasView::addAndRemoveObjectsContainerLayers()
{
    if (!m_objectContainerLayersContainerLayer)
        return;
    // Raw pointers are enough here, as they are only compared within this call.
    std::set<const MNObjectsContainer*> seen;
    if (m_document) {
        for (const auto& container : m_document->objectsContainers()) {
            // A canvas without an identifier cannot be found again, so it gets no layer.
            if (!container || !container->enabled() || container->uniqueIdentifier().empty())
                continue;
            if (m_isInFocusMode && container != m_objectsContainerForFocusMode)
                continue;
            const auto& identifier = container->uniqueIdentifier();
            auto found = m_objectContainerIdentifierToObjectContainerLayers.find(identifier);
            if (found != m_objectContainerIdentifierToObjectContainerLayers.end()) {
                auto existing = found->second;
                // Entering or leaving focus mode swaps the layer's class.
                if (existing->objectsContainer() == container &&
                    existing->objectClass().name() ==
                        (m_isInFocusMode ? MNDocumentCanvasViewFocusModeObjectsContainerLayer::classInfo()
                                         : MNDocumentCanvasViewObjectsContainerLayer::classInfo())
                            .name()) {
                    seen.insert(container.get());
                    continue;
                }
                // The local pointer keeps the old layer alive after the erase, so it can be torn
                // down once the map no longer leads to it.
                existing->removeFromSuperLayer();
                m_objectContainerIdentifierToObjectContainerLayers.erase(found);
                existing->teardown();
            }
            auto layer = createObjectsContainerLayerForObjectsContainer(container);
            m_objectContainerIdentifierToObjectContainerLayers[identifier] = layer;
            m_objectContainerLayersContainerLayer->addSubLayer(layer);
            // A new compositor has to be told about memory saving here, because
            // preserveAsMuchMemoryAsPossible reaches only the layers that exist when it is called.
            if (layer->compositor())
                layer->compositor()->setPresumeObjectsContainerIsEmptyToSaveMemory(isCurrentlyPreservingMemory());
            layer->setIsActive(container == m_activeObjectsContainer);
            seen.insert(container.get());
        }
    }
    for (const auto& layer : objectContainerLayers()) {
        if (seen.count(layer->objectsContainer().get()))
            continue;
        // Searches for the layer itself instead of its key, so the entry is found whatever
        // identifier its canvas has now. The loop must stop after the erase, which makes the
        // iterator invalid.
        for (auto it = m_objectContainerIdentifierToObjectContainerLayers.begin();
             it != m_objectContainerIdentifierToObjectContainerLayers.end(); ++it) {
            if (it->second == layer) {
                m_objectContainerIdentifierToObjectContainerLayers.erase(it);
                break;
            }
        }
        layer->removeFromSuperLayer();
        layer->teardown();
    }
}

std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
MNDocumentCanvasView::objectContainerLayerAtViewPoint(platform::Point viewPoint, bool includingOverlappingObjects) const
{
    // The point and the rects tested below are both in zoomed coordinates, so the zoom is not
    // divided out. If canvases overlap, the first in map order wins.
    const auto point = convertViewPointToObjectContainerLayersSpace(viewPoint);
    for (const auto& layer : objectContainerLayers()) {
        if (platform::rectContainsPoint(layer->requiredRectOnCanvasZoomed(true, true, includingOverlappingObjects), point))
            return layer;
    }
    return nullptr;
}

void MNDocumentCanvasView::updateObjectContainerLayersGeometry()
{
    for (const auto& layer : objectContainerLayers())
        layer->updateGeometry();
}

void MNDocumentCanvasView::updateObjectContainerLayerCompositorsForChangedZoomFactor(bool final)
{
    for (const auto& layer : objectContainerLayers())
        layer->updateForChangedZoomFactor(final);
}

void MNDocumentCanvasView::updateObjectContainerLayerCompositorsForChangedViewProperties()
{
    for (const auto& layer : objectContainerLayers())
        layer->updateForChangedViewProperties();
}

void MNDocumentCanvasView::suspendRebuildingCompositorsOnChangesToView()
{
    // Calls may be nested: after two suspends, the first resume only counts down and the second
    // one rebuilds.
    ++m_compositorRebuildSuspendCount;
}

void MNDocumentCanvasView::resumeRebuildingCompositorOnChangesToView()
{
    // A resume without a suspend is ignored. A negative count would leave the next suspend at zero
    // and upset the pairing.
    if (m_compositorRebuildSuspendCount <= 0)
        return;
    if (--m_compositorRebuildSuspendCount == 0) {
        for (const auto& layer : objectContainerLayers())
            layer->forceRebuildCompositorSynchronously();
    }
}

// Sums up the state of the layers and passes on only changes of the sum. If canvas A starts, then
// B starts, A ends and B ends, the observer hears true at the first step and false at the last.
// The layer passed in is not needed, since the state is read again from each layer.
void MNDocumentCanvasView::objectsContainerLayerDidChangeCompositorRebuildingStatus(MNDocumentCanvasViewObjectsContainerLayer&)
{
    bool any = false;
    for (const auto& layer : objectContainerLayers())
        any = any || layer->compositorIsCurrentlyRebuilding();
    if (any == m_anyObjectContainerLayerCompositorIsRebuilding)
        return;
    // Stored before the calls below, so code they reach that comes back here sees the new state
    // and does not report it twice.
    m_anyObjectContainerLayerCompositorIsRebuilding = any;
    checkIfModifiersHelpStackShouldNotifyFromCompositor();
    if (m_rebuildingStatusObserver)
        m_rebuildingStatusObserver(any);
}

// --- Active and directly selected canvas ---------------------------------------------------------

void MNDocumentCanvasView::setActiveObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container, bool scrollToVisible)
{
    if (container == m_activeObjectsContainer)
        return;
    // The old layer has to be looked up before the member changes. A canvas without a layer can
    // still become active; its layer is told when addAndRemoveObjectsContainerLayers creates it.
    if (auto old = objectsContainerLayerForObjectsContainer(m_activeObjectsContainer))
        old->setIsActive(false);
    m_activeObjectsContainer = container;
    if (auto layer = objectsContainerLayerForObjectsContainer(container))
        layer->setIsActive(true);
    makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.selectedObjectsDidChangeInDocumentCanvasView(*this); });
    if (scrollToVisible)
        scrollObjectContainerToVisible(container);
    needsRedisplay();
}

void MNDocumentCanvasView::setDirectlySelectedObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container,
                                                               bool scrollToVisible, bool notifyDelegatesIfDifferent)
{
    if (container == m_directlySelectedObjectsContainer)
        return;
    // A directly selected canvas also becomes the active one, while null ends the direct selection
    // and leaves the active canvas alone. If the active canvas changes, delegates are called from
    // there first, when the old direct selection is still in place; notifyDelegatesIfDifferent
    // governs only the second call below.
    if (container)
        setActiveObjectsContainer(container, scrollToVisible);
    m_directlySelectedObjectsContainer = container;
    if (notifyDelegatesIfDifferent)
        makeDelegatesPerform([this](MNDocumentCanvasViewDelegate& d) { d.selectedObjectsDidChangeInDocumentCanvasView(*this); });
    needsRedisplay();
}

MNBaseObjectList MNDocumentCanvasView::presentedObjectsFromActiveObjectsContainer() const
{
    return m_activeObjectsContainer ? m_activeObjectsContainer->allObjectsIncludingSubObjects() : MNBaseObjectList{};
}

// --- Conversions ---------------------------------------------------------------------------------

platform::Point MNDocumentCanvasView::convertDeltaToObjectSpace(platform::Point delta) const
{
    // A delta has no position, so only the zoom counts and no offset is taken off: at zoom 2, a
    // move of 10 in the view is 5 in object space.
    return {delta.x / m_zoomFactor, delta.y / m_zoomFactor};
}

platform::Point MNDocumentCanvasView::convertDeltaFromObjectSpace(platform::Point delta) const
{
    return {delta.x * m_zoomFactor, delta.y * m_zoomFactor};
}

// Goes from the view inwards and undoes one transform at a time, in the reverse of the order in
// which they apply on the way out; swapping steps would give wrong points. The last step takes
// away the translation set by relayout. The result is still zoomed. Without the container or the
// root layer the answer is (0, 0).
platform::Point MNDocumentCanvasView::convertViewPointToObjectContainerLayersSpace(platform::Point viewPoint) const
{
    const auto& container = m_objectContainerLayersContainerLayer;
    if (!container || !rootLayer())
        return {0, 0};
    auto p = convertViewPointToRootLayer(viewPoint);
    p = platform::pointApplyTransform(p, platform::transformInvert(rootLayer()->sublayersTransformForExternalCallers()));
    p = {p.x - container->frame().origin.x, p.y - container->frame().origin.y};
    p = platform::pointApplyTransform(p, platform::transformInvert(container->additionalTransform()));
    return platform::pointApplyTransform(p, platform::transformInvert(container->sublayersTransformForExternalCallers()));
}

platform::Point MNDocumentCanvasView::convertViewPointToObjectContainerLayersContainerSpace(platform::Point viewPoint) const
{
    // Also takes out the zoom: a zoomed point of (300, 80) at zoom 2 becomes (150, 40).
    const auto p = convertViewPointToObjectContainerLayersSpace(viewPoint);
    return {p.x / m_zoomFactor, p.y / m_zoomFactor};
}

platform::Point MNDocumentCanvasView::convertObjectContainerSpacePointToViewBounds(
    platform::Point point, const std::shared_ptr<MNObjectsContainer>& container) const
{
    auto layer = objectsContainerLayerForObjectsContainer(container);
    return layer ? layer->convertObjectSpacePointToView(point) : platform::Point{0, 0};
}

platform::Rect MNDocumentCanvasView::requiredRectOfAllObjectContainerLayers(bool zoomed, bool includingMargins,
                                                                            bool includingOverlappingObjects) const
{
    platform::Rect all;
    bool first = true;
    for (const auto& layer : objectContainerLayers()) {
        const auto r = layer->requiredRectOnCanvasZoomed(zoomed, includingMargins, includingOverlappingObjects);
        // The first rect is taken as it is, so that the empty starting rect at the origin does not
        // enter the union. Without layers the result is that empty rect.
        all = first ? r : platform::rectUnion(all, r);
        first = false;
    }
    return all;
}

// --- Delegates -----------------------------------------------------------------------------------

void MNDocumentCanvasView::addDelegate(const std::shared_ptr<MNDocumentCanvasViewDelegate>& delegate)
{
    // Null and repeated delegates are ignored, so a delegate gets each call once. The list shares
    // ownership, which keeps a delegate alive until removeDelegate or teardown.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void MNDocumentCanvasView::removeDelegate(const std::shared_ptr<MNDocumentCanvasViewDelegate>& delegate)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void MNDocumentCanvasView::makeDelegatesPerform(const std::function<void(MNDocumentCanvasViewDelegate&)>& call)
{
    // A copy, so a delegate that adds or removes delegates does not upset the walk.
    const auto delegates = m_delegates;
    // A delegate removed during the walk is still called in this round, and one added is first
    // called in the next.
    for (const auto& delegate : delegates)
        call(*delegate);
}

bool MNDocumentCanvasView::delegatesAllowEvent(const MNDocumentCanvasViewInputEvent& event)
{
    const auto delegates = m_delegates;
    for (const auto& delegate : delegates) {
        // The first delegate to answer false stops the event and the rest are not asked. With no
        // delegates the event is allowed.
        if (delegate->canvasShouldHandleEvent(*this, event) == false)
            return false;
    }
    return true;
}

bool MNDocumentCanvasView::requestEditOfColorHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle,
                                                    const std::shared_ptr<MNDocumentCanvasViewHandle>& associatedHandle)
{
    const auto delegates = m_delegates;
    for (const auto& delegate : delegates) {
        // The first delegate to answer true takes the request, so no more than one opens an editor
        // for it. False tells the caller that nobody did.
        if (delegate->canvasRequestsEditOfColorHandleAtViewPointWithAssociatedHandle(
                *this, handle, currentMousePositionOutsideOfEventStream(), associatedHandle) == true)
            return true;
    }
    return false;
}

// --- Document delegate ---------------------------------------------------------------------------

void MNDocumentCanvasView::documentDidAddObjectsContainer(MNDocument&, const std::shared_ptr<MNObjectsContainer>& container)
{
    // The order matters: the new canvas needs its layer before it can be marked active, and the
    // layer needs its geometry before it can be scrolled into view. That is why the layout is
    // forced here and not left for later.
    addAndRemoveObjectsContainerLayers();
    forceSynchronousRelayout();
    setDirectlySelectedObjectsContainer(container, true);
    setSelectedObjects({});
    needsRelayout();
}

void MNDocumentCanvasView::documentDidRemoveObjectsContainer(MNDocument& document,
                                                             const std::shared_ptr<MNObjectsContainer>& container)
{
    // The references to the removed canvas are replaced while its layer still exists, so the layer
    // can still be told that it is no longer active. addAndRemoveObjectsContainerLayers drops it
    // afterwards.
    if (container && container == m_directlySelectedObjectsContainer)
        setDirectlySelectedObjectsContainer(nullptr);
    if (container && container == m_activeObjectsContainer) {
        std::shared_ptr<MNObjectsContainer> first;
        for (const auto& candidate : document.objectsContainers()) {
            // Skips the removed canvas in case the document still lists it. If no other is left,
            // the active canvas becomes null.
            if (candidate != container) {
                first = candidate;
                break;
            }
        }
        setActiveObjectsContainer(first);
    }
    setSelectedObjects({});
    addAndRemoveObjectsContainerLayers();
    needsRelayout();
}

void MNDocumentCanvasView::documentMetadataChangedForObjectsContainer(MNDocument&, MNObjectsContainer&)
{
    // The change may concern whether the canvas is enabled, which decides if it has a layer.
    addAndRemoveObjectsContainerLayers();
}

void MNDocumentCanvasView::objectsInObjectsContainerInDocumentDidChangeWithChangedObjects(MNObjectsContainer&, MNDocument&,
                                                                                          const MNBaseObjectList&)
{
    MNBaseObjectList deleted;
    for (const auto& object : m_selectedObjects) {
        // An object without a container has been taken out of its canvas. These are gathered first
        // and removed afterwards, so the selection does not change while it is being walked.
        if (object && !object->objectsContainer())
            deleted.push_back(object);
    }
    if (!deleted.empty())
        removeObjectsFromSelectedObjects(deleted);
    checkIfCanvasShouldExitSingleObjectToolModeBecauseOfChangeToObjects();
}

void MNDocumentCanvasView::shouldSelectObjectNotification(const std::shared_ptr<platform::Object>& object,
                                                          const platform::Value& userInfo)
{
    if (!m_document || !object || !isUserEditable())
        return;
    // The notification centre is shared, so requests for other documents arrive here too. Only one
    // whose object is a canvas of this document, compared by pointer, goes further.
    bool ours = false;
    for (const auto& container : m_document->objectsContainers())
        ours = ours || container.get() == object.get();
    if (!ours)
        return;
    const auto* info = userInfo.asDictionary();
    if (!info)
        return;
    auto found = info->find("objects");
    if (found == info->end() || !found->second.asArray())
        return;
    MNBaseObjectList objects;
    for (const auto& value : *found->second.asArray()) {
        // Entries of another type are skipped. An empty array, or one with no usable entry, still
        // reaches setSelectedObjects and passes it an empty list.
        if (auto selected = value.objectAs<MNBaseObject>())
            objects.push_back(selected);
    }
    setSelectedObjects(objects);
}

// --- Selection (the selection work fills these in) --------------------------------------------------

// --- Memory saving -------------------------------------------------------------------------------

void MNDocumentCanvasView::preserveAsMuchMemoryAsPossible()
{
    // Calls are counted and only the first one does the work, so several callers can ask for
    // memory saving independently.
    if (m_preserveAsMuchMemoryAsPossibleCallCount++ == 0) {
        removeInnerMTKViewToSaveMemory();
        for (const auto& layer : objectContainerLayers()) {
            if (layer->compositor())
                layer->compositor()->setPresumeObjectsContainerIsEmptyToSaveMemory(true);
        }
    }
}

void MNDocumentCanvasView::noLongerNeedsToPreserveMemory()
{
    if (m_preserveAsMuchMemoryAsPossibleCallCount <= 0)
        return;
    // Only the last matching call undoes the saving: after two requests, the first release just
    // lowers the count from 2 to 1. The inner view is brought back before the compositors are told
    // to stop presuming that their canvases are empty.
    if (--m_preserveAsMuchMemoryAsPossibleCallCount == 0) {
        recreateInnerMTKViewIfNecessary();
        for (const auto& layer : objectContainerLayers()) {
            if (layer->compositor())
                layer->compositor()->setPresumeObjectsContainerIsEmptyToSaveMemory(false);
        }
    }
}
