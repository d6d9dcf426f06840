/*
 * Connects one canvas of the document to the layers that show it. Initialisation builds the fixed
 * sublayers and decorations first and the compositor last, because the compositor's plane reports
 * need the planes container. From then on those reports create, update or remove plane layers, and
 * the end of a batch of reports refreshes highlights, handles and rulers. Changes of the canvas
 * itself come in through a second delegate and go to the decorations or to the canvas view.
 * Teardown runs the other way round, starting with the compositor, and clears the canvas view
 * pointer that many methods test before they act.
 */
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewBaseCompositorPlaneLayer.h"
#include "core/canvas/MNDocumentCanvasViewCanvasLayer.h"
#include "core/canvas/MNDocumentCanvasViewHandlesContainerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/canvas/MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Read from the defaults on each call, so the observer set up during initialisation only has to
// run the update again to pick up a new value.
bool reduceQualityIfSlowPreference()
{
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_ReduceQualityIfSlow);
}

} // namespace

const platform::ClassInfo& MNDocumentCanvasViewObjectsContainerLayer::classInfo()
{
    // The function-local static registers the class once, on first use, after the base class's
    // info has been obtained.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewObjectsContainerLayer>("MNDocumentCanvasViewObjectsContainerLayer",
                                                                         MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

MNDocumentCanvasViewObjectsContainerLayer::~MNDocumentCanvasViewObjectsContainerLayer() = default;

std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
MNDocumentCanvasViewObjectsContainerLayer::create(const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                                                  const std::shared_ptr<MNObjectsContainer>& container)
{
    // Construction and initialisation are separate steps because initialisation calls sharedSelf,
    // and shared_from_this works only once a shared_ptr owns the object.
    auto layer = std::make_shared<MNDocumentCanvasViewObjectsContainerLayer>();
    layer->initWithCanvasViewAndObjectsContainer(canvasView, container);
    return layer;
}

std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> MNDocumentCanvasViewObjectsContainerLayer::sharedSelf()
{
    return std::static_pointer_cast<MNDocumentCanvasViewObjectsContainerLayer>(shared_from_this());
}

void MNDocumentCanvasViewObjectsContainerLayer::initWithCanvasViewAndObjectsContainer(
    const std::shared_ptr<MNDocumentCanvasView>& canvasView, const std::shared_ptr<MNObjectsContainer>& container)
{
    initWithView(canvasView);
    m_canvasView = canvasView.get();
    m_objectsContainer = container;
    // The canvas may be null. The sublayers are still built then, but no delegate is registered
    // and initCompositor returns without creating a compositor.
    if (m_objectsContainer)
        m_objectsContainer->addDelegate(sharedSelf());

    auto makeFixed = [&](double zOrder) {
        auto layer = std::make_shared<MNAcceleratedContextViewBaseLayer>();
        layer->initWithView(canvasView);
        layer->setZOrder(zOrder);
        addSubLayer(layer);
        return layer;
    };
    // The guides, highlights, snapping feedback and handles draw nothing yet:
    // their own work fills these layers.
    auto canvasLayer = std::make_shared<MNDocumentCanvasViewCanvasLayer>();
    canvasLayer->initWithViewAndObjectsContainerLayer(canvasView, this);
    canvasLayer->setZOrder(kCanvasLayerZOrder);
    addSubLayer(canvasLayer);
    m_canvasLayer = canvasLayer;
    // Must exist before initCompositor runs: without this container
    // addRemoveOrUpdateGeometryForPlane drops every plane reported to it.
    m_compositorPlanesContainerLayer = makeFixed(kPlanesContainerZOrder);
    m_rulerGuidesContainerLayer = makeFixed(kRulerGuidesZOrder);
    m_objectHighlightContainerLayer = makeFixed(kHighlightsZOrder);
    auto snappingLayer = std::make_shared<MNDocumentCanvasViewSnappingDisplayGeometryDrawLayer>();
    snappingLayer->initWithViewAndObjectsContainerLayer(canvasView, this);
    snappingLayer->setZOrder(kSnappingDisplayZOrder);
    snappingLayer->setDrawsContentBeyondBoundsOfLayer(true);
    addSubLayer(snappingLayer);
    m_snappingDisplayGeometryDrawLayer = snappingLayer;
    auto handlesLayer = std::make_shared<MNDocumentCanvasViewHandlesContainerLayer>();
    handlesLayer->initWithView(canvasView);
    handlesLayer->setZOrder(kHandlesZOrder);
    addSubLayer(handlesLayer);
    m_handleContainerLayer = handlesLayer;

    // Geometry, clipping and decorations are in place before the compositor starts, since
    // initCompositor may rebuild synchronously and report its planes while it is still running.
    updateGeometry();
    updateClippingOfCompositorPlaneFromObjectsContainer();
    updateName();
    updateMoveLayer();
    updateSmartGrid();
    initCompositor();

    // The callback holds the layer weakly. A strong capture would let the observer keep alive the
    // very layer that has to remove it.
    const std::weak_ptr<MNDocumentCanvasViewObjectsContainerLayer> weak = sharedSelf();
    m_reduceQualityObserver = MNPreferenceController::userDefaults().addObserverForKey(
        MondrelCorePreference_ReduceQualityIfSlow, [weak](const platform::Value&) {
            if (auto self = weak.lock())
                self->updateForChangedViewProperties();
        });
    m_userDefaultsObserversAdded = true;
    // Set last, so plane reports from a synchronous first rebuild don't ask the view for a
    // relayout while the layer is still being set up.
    m_initHasBeenCompleted = true;
}

// Call it while a shared_ptr still owns the layer: removing the delegate goes through sharedSelf,
// which would throw from a destructor.
void MNDocumentCanvasViewObjectsContainerLayer::teardown()
{
    // The compositor goes first, while the canvas view, the canvas and the plane layers it reports
    // to still exist.
    teardownCompositor();
    if (m_userDefaultsObserversAdded) {
        m_reduceQualityObserver.remove();
        m_userDefaultsObserversAdded = false;
    }
    m_canvasView = nullptr;
    if (m_objectsContainer) {
        m_objectsContainer->removeDelegate(sharedSelf());
        m_objectsContainer.reset();
    }
    // Outlines are torn down one by one, since clearing the map would only drop the references.
    for (auto& [identifier, byDetails] : m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails) {
        for (auto& [details, outline] : byDetails)
            outline->teardown();
    }
    m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails.clear();
    invalidateHitTestIndex();
    // This only forgets the plane layers. They are still attached to the planes container, through
    // which the base teardown below reaches them.
    m_planeIdentifierToPlaneLayerMap.clear();
    m_outlineReportsToFile.clear();
    m_planeIdentifierToPlaneMap.clear();
    m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap.clear();
    m_objectIdentifierToPlaneIdentifiersToBeUsedForOutlineMap.clear();
    teardownDecorations();
    // The base teardown tears down every attached sublayer, the plane layers with them.
    MNAcceleratedContextViewBaseLayer::teardown();
    m_compositorPlanesContainerLayer.reset();
    m_handleContainerLayer.reset();
    m_canvasLayer.reset();
    m_objectHighlightContainerLayer.reset();
    m_snappingDisplayGeometryDrawLayer.reset();
    m_rulerGuidesContainerLayer.reset();
}

void MNDocumentCanvasViewObjectsContainerLayer::setIsActive(bool active)
{
    // Setting the same state again costs nothing; only a real change runs the geometry update.
    if (m_isActive == active)
        return;
    m_isActive = active;
    updateGeometry();
}

void MNDocumentCanvasViewObjectsContainerLayer::setIsDropTarget(bool dropTarget)
{
    if (m_isDropTarget == dropTarget)
        return;
    m_isDropTarget = dropTarget;
    requestRedisplay();
}

// False without a canvas view. It gates the rebuilds that the zoom, view property and setup paths
// start themselves, not forceRebuildCompositorSynchronously.
bool MNDocumentCanvasViewObjectsContainerLayer::viewRebuildsCompositorOnViewChanges() const
{
    return m_canvasView && m_canvasView->rebuildCompositorOnViewChanges();
}

// --- Compositor ---------------------------------------------------------------------------------

void MNDocumentCanvasViewObjectsContainerLayer::initCompositor()
{
    if (!m_objectsContainer || !m_canvasView)
        return;
    m_compositor = MNCompositor::create(m_objectsContainer, sharedSelf(), kCanvasOptimizationMode);
    // Automatic rebuilding stays off while the properties are set one after another, so that setup
    // ends in at most one explicit rebuild instead of one for each changed property.
    m_compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    // Pixels per canvas unit: a backing scale of 2 at a zoom of 1.5 gives 3.
    m_compositor->setContentsScale(m_canvasView->backingContentsScaleFactor() * m_canvasView->zoomFactor());
    // Without an inner Metal view the count falls back to 1, meaning no multisampling.
    // updateForChangedViewProperties uses the same fallback, so the two agree.
    m_compositor->setSampleCountForIntermediateMetalContexts(m_canvasView->innerMTKView() ? m_canvasView->sampleCount() : 1);
    m_compositor->setSmoothsEdgesByCoverageInIntermediateMetalContexts(m_canvasView->smoothsEdgesByCoverage());
    m_compositor->setLoggingEnabled(true);
    m_compositor->setReduceQualityOfFiltersNotRequiringFullResolution(true);
    m_compositor->setReduceQualityDuringUserChanges(reduceQualityIfSlowPreference());
    m_compositor->setPresumeObjectsContainerIsEmptyToSaveMemory(m_canvasView->isCurrentlyPreservingMemory());
    // Belongs inside the section with automatic rebuilding off, because a change of mode would
    // otherwise start a rebuild of its own.
    updateForChangedRenderingMode();
    m_compositor->setAutomaticallyRebuildForChangedRenderingProperties(true);
    if (viewRebuildsCompositorOnViewChanges())
        m_compositor->rebuildAndRenderObjectRepresentationsSynchronously();
}

void MNDocumentCanvasViewObjectsContainerLayer::teardownCompositor()
{
    if (m_compositor) {
        m_compositor->teardown();
        m_compositor.reset();
    }
}

void MNDocumentCanvasViewObjectsContainerLayer::updateForChangedZoomFactor(bool onlyIfScaleChanged)
{
    if (!m_compositor || !m_canvasView)
        return;
    const double scale = m_canvasView->backingContentsScaleFactor() * zoomFactorAdjustedForPixelRounding();
    // With the flag set, an unchanged scale ends here: a backing scale of 2 at an adjusted zoom of
    // 0.5 gives 1, and nothing happens if the compositor already has 1. Without the flag the
    // rebuild goes ahead even at the same scale.
    if (onlyIfScaleChanged && m_compositor->contentsScale() == scale)
        return;
    m_compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    m_compositor->setContentsScale(scale);
    // Zooming rebuilds in the background, so the caller doesn't wait for new planes. The
    // completion handler is empty because the results arrive through the delegate methods.
    if (viewRebuildsCompositorOnViewChanges())
        m_compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(true, [] {});
    m_compositor->setAutomaticallyRebuildForChangedRenderingProperties(true);
}

void MNDocumentCanvasViewObjectsContainerLayer::updateForChangedViewProperties()
{
    if (!m_compositor || !m_canvasView)
        return;
    const double scale = m_canvasView->backingContentsScaleFactor() * zoomFactorAdjustedForPixelRounding();
    // The previous setting is remembered and put back, unlike in updateForChangedZoomFactor, which
    // leaves automatic rebuilding on whatever it was before.
    const bool automatic = m_compositor->automaticallyRebuildForChangedRenderingProperties();
    m_compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
    bool changed = false;
    // Each property is compared before it is set, and the differences are collected in one flag. A
    // move to another screen that alters both scale and sample count thus leads to one explicit
    // rebuild.
    if (m_compositor->contentsScale() != scale) {
        m_compositor->setContentsScale(scale);
        changed = true;
    }
    const std::int64_t samples = m_canvasView->innerMTKView() ? m_canvasView->sampleCount() : 1;
    if (m_compositor->sampleCountForIntermediateMetalContexts() != samples) {
        m_compositor->setSampleCountForIntermediateMetalContexts(samples);
        changed = true;
    }
    if (m_compositor->smoothsEdgesByCoverageInIntermediateMetalContexts() != m_canvasView->smoothsEdgesByCoverage()) {
        m_compositor->setSmoothsEdgesByCoverageInIntermediateMetalContexts(m_canvasView->smoothsEdgesByCoverage());
        changed = true;
    }
    m_compositor->setAutomaticallyRebuildForChangedRenderingProperties(automatic);
    // Not counted as a change, so switching the preference alone starts no explicit rebuild here.
    m_compositor->setReduceQualityDuringUserChanges(reduceQualityIfSlowPreference());
    if (changed && viewRebuildsCompositorOnViewChanges())
        m_compositor->rebuildAndRenderObjectRepresentationsSynchronously();
}

void MNDocumentCanvasViewObjectsContainerLayer::viewDidChangeBackingProperties()
{
    // The base class handles the change first, then the compositor takes over the new scale.
    MNAcceleratedContextViewBaseLayer::viewDidChangeBackingProperties();
    updateForChangedViewProperties();
}

void MNDocumentCanvasViewObjectsContainerLayer::updateForChangedRenderingMode()
{
    if (!m_compositor || !m_canvasView)
        return;
    const std::int32_t mode = m_canvasView->renderingMode();
    if (m_compositor->renderingMode() == mode)
        return;
    // The compositor rebuilds by itself when its automatic rebuild is on.
    m_compositor->setRenderingMode(mode);
}

void MNDocumentCanvasViewObjectsContainerLayer::updateForSingleObjectsToolsMode()
{
    if (!m_compositor || !m_canvasView)
        return;
    // The tools-mode object may ask for other objects to be shown faint while it is edited.
    std::optional<MNBaseObjectSet> faint;
    if (m_canvasView->isInSingleObjectToolMode())
        if (const auto object = m_canvasView->objectForSingleObjectToolMode())
            faint = object->objectsToDisplayTransparentDuringSingleObjectsToolsMode();
    // The model and the compositor use different set types, so the objects are copied over. An
    // empty set stays distinct from no set at all.
    std::optional<MNCompositor::ObjectSet> drawnFaint;
    if (faint)
        drawnFaint.emplace(faint->begin(), faint->end());
    m_compositor->setObjectsToDrawWithReducedTransparency(drawnFaint);
}

// The compositor's bracket opens first and closes last, so the canvas's own begin and end both
// fall inside it. Each call needs its matching endCompositorAndObjectContainerForUserChanges.
void MNDocumentCanvasViewObjectsContainerLayer::prepareCompositorAndObjectsContainerForUserChanges()
{
    if (m_compositor)
        m_compositor->beginUserChanges();
    if (m_objectsContainer)
        m_objectsContainer->beginAlteringObjects();
}

void MNDocumentCanvasViewObjectsContainerLayer::endCompositorAndObjectContainerForUserChanges()
{
    // Reverse order of the begin call: the canvas finishes while the compositor still counts the
    // user change as running.
    if (m_objectsContainer)
        m_objectsContainer->endAlteringObjects();
    if (m_compositor)
        m_compositor->endUserChanges();
}

void MNDocumentCanvasViewObjectsContainerLayer::forceRebuildCompositorSynchronously()
{
    if (m_compositor)
        m_compositor->rebuildAndRenderObjectRepresentationsSynchronously();
}

bool MNDocumentCanvasViewObjectsContainerLayer::compositorIsCurrentlyRebuilding() const
{
    return m_compositor && m_compositor->isCurrentlyRebuilding();
}

std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer>
MNDocumentCanvasViewObjectsContainerLayer::planeLayerForPlaneIdentifier(const std::string& id) const
{
    // Looks up with find, so asking for an unknown identifier returns null and leaves no empty
    // entry behind to be counted by planeLayerCount.
    auto found = m_planeIdentifierToPlaneLayerMap.find(id);
    return found == m_planeIdentifierToPlaneLayerMap.end() ? nullptr : found->second;
}

// --- Compositor delegate ------------------------------------------------------------------------

void MNDocumentCanvasViewObjectsContainerLayer::compositorWillBeginRebuild(MNCompositor&)
{
    // The start and the end of a rebuild send the view the same message, which carries only this
    // layer. compositorIsCurrentlyRebuilding tells which of the two states applies.
    if (m_canvasView)
        m_canvasView->objectsContainerLayerDidChangeCompositorRebuildingStatus(*this);
}

void MNDocumentCanvasViewObjectsContainerLayer::compositorDidEndRebuild(MNCompositor&)
{
    if (m_canvasView)
        m_canvasView->objectsContainerLayerDidChangeCompositorRebuildingStatus(*this);
}

void MNDocumentCanvasViewObjectsContainerLayer::compositorDidAddPlane(MNCompositor&, const PlanePointer& plane)
{
    // No layer comes back for a plane that isn't shown, so there are no contents to update. The
    // outline tracking below hears of the plane all the same.
    if (auto layer = addRemoveOrUpdateGeometryForPlane(plane))
        layer->updateContents();
    updateOutlineTrackingForPlane(plane, false);
}

void MNDocumentCanvasViewObjectsContainerLayer::compositorDidRemovePlane(MNCompositor&, const PlanePointer& plane)
{
    // The layer is found by identifier, so a plane that never had one is simply skipped.
    if (plane)
        removePlaneLayer(plane->globalUniqueIdentifier());
    updateOutlineTrackingForPlane(plane, true);
}

void MNDocumentCanvasViewObjectsContainerLayer::compositorDidUpdateGeometryOfPlane(MNCompositor&, const PlanePointer& plane)
{
    addRemoveOrUpdateGeometryForPlane(plane);
    updateOutlineTrackingForPlane(plane, false);
}

void MNDocumentCanvasViewObjectsContainerLayer::compositorDidUpdateContentsOfPlane(MNCompositor&, const PlanePointer& plane)
{
    // Geometry is brought up to date before the contents. This also creates the layer if the plane
    // has only now become visible.
    if (auto layer = addRemoveOrUpdateGeometryForPlane(plane))
        layer->updateContents();
    updateOutlineTrackingForPlane(plane, false);
}

void MNDocumentCanvasViewObjectsContainerLayer::compositorDidEndChangesToPlanesOnBackgroundQue(MNCompositor&, bool)
{
    // Done once for a whole batch of plane reports rather than for each plane, since highlights
    // and handles follow the objects those planes show.
    if (m_canvasView) {
        m_canvasView->updateObjectHighlightLayers();
        m_canvasView->updateHandles();
    }
    updateRulers();
    // The plane layers reported what they covered and cover: the frame redraws only that.
    if (m_initHasBeenCompleted && m_canvasView)
        m_canvasView->needsRelayout();
}

void MNDocumentCanvasViewObjectsContainerLayer::removePlaneLayer(const std::string& identifier)
{
    auto found = m_planeIdentifierToPlaneLayerMap.find(identifier);
    if (found == m_planeIdentifierToPlaneLayerMap.end())
        return;
    // This copy keeps the layer alive: erasing the entry drops the map's reference and invalidates
    // the iterator, yet the layer must still be detached and torn down.
    auto layer = found->second;
    m_planeIdentifierToPlaneLayerMap.erase(found);
    layer->removeFromSuperLayer();
    layer->teardown();
}

// Makes the layer of a plane match what should be visible and returns it, or null if none is
// shown. Safe to repeat for the same plane, because a layer that already exists is reused.
std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer>
MNDocumentCanvasViewObjectsContainerLayer::addRemoveOrUpdateGeometryForPlane(const PlanePointer& plane)
{
    if (!plane || !m_compositorPlanesContainerLayer)
        return nullptr;
    const auto& identifier = plane->globalUniqueIdentifier();
    bool shown = true;
    // Three cases: a presentation copy follows its own visibility flag, a plane already
    // represented by another is shown only in rendering mode 2 and with a representation and a
    // compositor, and every other plane is shown.
    if (plane->isCopyForPresentation()) {
        shown = plane->hackIsVisibleOnCanvasForCopies();
    } else if (plane->alreadyRepresentedByPlane()) {
        const auto& representation = plane->objectRepresentation();
        const auto compositor = plane->compositor();
        shown = representation && compositor && compositor->renderingMode() == 2;
    }
    if (!shown) {
        // A plane can stop being shown without being removed from the compositor, so its layer is
        // dropped here and built anew if the plane appears again.
        removePlaneLayer(identifier);
        return nullptr;
    }
    auto layer = planeLayerForPlaneIdentifier(identifier);
    if (layer) {
        // The same identifier may arrive with another plane object, so the layer is pointed at the
        // one just reported.
        layer->setPlane(plane);
    } else {
        layer = MNDocumentCanvasViewBaseCompositorPlaneLayer::createForPlane(view(), this, plane);
        // When no layer can be made for the plane, nothing is entered in the map, and the next
        // report tries again.
        if (!layer)
            return nullptr;
        m_planeIdentifierToPlaneLayerMap[identifier] = layer;
        m_compositorPlanesContainerLayer->addSubLayer(layer);
    }
    layer->updateGeometry();
    return layer;
}

// --- Objects container delegate -----------------------------------------------------------------

void MNDocumentCanvasViewObjectsContainerLayer::sizeOrOriginDidChangeInObjectsContainer(MNObjectsContainer&)
{
    // Goes through the canvas view instead of updating only this layer, as the size or origin of
    // one canvas can matter to the layout of the others.
    if (m_canvasView)
        m_canvasView->updateObjectContainerLayersGeometry();
}

void MNDocumentCanvasViewObjectsContainerLayer::clippingDidChangeInObjectsContainer(MNObjectsContainer&)
{
    // The clip is updated even without a view or document; only the step that keeps canvases
    // apart, with a spacing of 32, needs both of them.
    updateClippingOfCompositorPlaneFromObjectsContainer();
    if (m_canvasView && m_canvasView->document() && m_objectsContainer)
        m_canvasView->document()->makeSureThatNoObjectsContainerAreOverlappingKeepingObjectsContainerAtTheSamePlaceWithSpacing(
            m_objectsContainer, kClippingSpacing);
}

void MNDocumentCanvasViewObjectsContainerLayer::backgroundColorDidChangeInObjectsContainer(MNObjectsContainer&)
{
    // A new background needs only a repaint of the layer; no compositor rebuild is requested from
    // here.
    requestRedisplay();
}

void MNDocumentCanvasViewObjectsContainerLayer::selectionColorPropertiesDidChangeOnObjectsContainer(MNObjectsContainer&)
{
    requestRedisplay();
}

void MNDocumentCanvasViewObjectsContainerLayer::gridDidChangeInObjectsContainer(MNObjectsContainer&)
{
    updateSmartGrid();
}

void MNDocumentCanvasViewObjectsContainerLayer::rulersDidChangeInObjectsContainer(MNObjectsContainer&)
{
    updateRulers();
}

void MNDocumentCanvasViewObjectsContainerLayer::rulerGuidesDidChangeInObjectsContainer(MNObjectsContainer&)
{
    updateRulerGuides();
    requestRedisplay();
}

void MNDocumentCanvasViewObjectsContainerLayer::metainformationDidChangeInObjectsContainer(MNObjectsContainer&)
{
    // Only the handles need the view. The name is refreshed even when the view is already gone.
    if (m_canvasView)
        m_canvasView->updateHandles();
    updateName();
}

void MNDocumentCanvasViewObjectsContainerLayer::objectsContainerDidAddObjects(MNObjectsContainer&, const MNBaseObjectSet& objects)
{
    if (!m_canvasView)
        return;
    for (const auto& object : objects)
        m_canvasView->addToObjectFocusModeRootObjects(object);
}

void MNDocumentCanvasViewObjectsContainerLayer::objectsContainerDidRemoveObjects(MNObjectsContainer& container,
                                                                                 const MNBaseObjectSet& objects)
{
    if (!m_canvasView)
        return;
    // The notice comes late: an object dropped onto another canvas meanwhile stays selected there.
    MNBaseObjectList gone;
    for (const auto& object : objects) {
        const auto now = object ? object->objectsContainer() : nullptr;
        // An object moved from canvas A to B before A's notice arrives reports B as its canvas, so
        // it isn't collected. One without a canvas, or still reporting A, is.
        if (!now || now.get() == &container)
            gone.push_back(object);
    }
    m_canvasView->removeObjectsFromSelectedObjects(gone);
    // Runs after the direct removal and checks the remaining selection against the document. The
    // focus mode is validated last, when the selection is settled.
    m_canvasView->validateSelectedObjectsAndRemoveIfNotFoundInDocument();
    m_canvasView->validateFocusMode();
}

void MNDocumentCanvasViewObjectsContainerLayer::objectsDidChangeInObjectsContainer(const MNBaseObjectList&, MNObjectsContainer&)
{
    if (m_canvasView)
        m_canvasView->validateFocusMode();
}

void MNDocumentCanvasViewObjectsContainerLayer::objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer&,
                                                                                                const MNBaseObjectList&)
{
    if (!m_canvasView)
        return;
    // The notice doesn't say which objects went away, so the whole selection is checked against
    // the document instead of removing listed objects.
    m_canvasView->validateSelectedObjectsAndRemoveIfNotFoundInDocument();
    m_canvasView->validateFocusMode();
}
