#pragma once

// The layer that shows one canvas of the document canvas view. It owns the screen compositor
// of its canvas (canvas optimisation), hears that compositor's plane reports and keeps one
// plane layer per shown plane, and listens to the canvas itself (with a high priority, so it
// hears of changes before the ordinary listeners). Around the planes it carries the fixed
// stack of the canvas's decoration layers.
//
// Spaces: view (the canvas view's points), root layer, this layer's own space, planes space
// (the planes container's local space) and object space (the canvas's points, origin at its
// corner). Everything runs on the main thread; background rebuilds deliver their reports there.
//
// The model's placement code only needs the visible part and the view-to-canvas conversion,
// so those two stay overridable for stand-ins in tests.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"
#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/model/MNBaseSnappingDisplayGeometry.h"
#include "core/modelbase/MNObjectCollections.h"
#include "core/modelbase/MNObjectsContainerPresentation.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/compositor/MNCompositorDelegate.h"

#include "platform/foundation/ObserverToken.h"
#include "platform/graphics/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

class MNAcceleratedContextViewTextLayer;
class MNCompositor;
class MNDocumentCanvasViewCanvasOverlayLayer;
class MNDocumentCanvasViewMoveObjectsContainerLayer;
class MNDocumentCanvasViewRulerGuideLayer;
class MNDocumentCanvasViewRulerLayer;
class MNDocumentCanvasViewSmartGridLayer;
class MNObjectsContainerRulerGuide;
class MNDocumentCanvasView;
class MNDocumentCanvasViewBaseCompositorPlaneLayer;
class MNObjectsContainer;
class MNPathDescriptor;

class MNDocumentCanvasViewObjectsContainerLayer : public MNAcceleratedContextViewBaseLayer,
                                                  public MNCompositorDelegate,
                                                  public MNObjectsContainerDelegate,
                                                  public MNObjectsContainerPresentation
{
public:
    static constexpr std::int32_t kCanvasOptimizationMode = 1;
    static constexpr double kCanvasLayerZOrder = -500;
    static constexpr double kPlanesContainerZOrder = 0;
    static constexpr double kRulerGuidesZOrder = 300;
    static constexpr double kHighlightsZOrder = 400;
    static constexpr double kSnappingDisplayZOrder = 450;
    static constexpr double kHandlesZOrder = 500;
    static constexpr int kInnerMarginWithRulers = 44;
    static constexpr int kInnerMarginWithoutRulers = 16;
    static constexpr std::size_t kMaximumPlanesForJoinedOutline = 100;
    static constexpr std::int64_t kMaximumPointsForJoinedOutline = 3000;
    static constexpr double kSelectionBorderBandWidth = 10;
    static constexpr double kHitTestFlatness = 20;
    static constexpr double kClippingSpacing = 32;

    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;

    MNDocumentCanvasViewObjectsContainerLayer() = default;
    ~MNDocumentCanvasViewObjectsContainerLayer() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer>
    create(const std::shared_ptr<MNDocumentCanvasView>& canvasView, const std::shared_ptr<MNObjectsContainer>& container);
    virtual void initWithCanvasViewAndObjectsContainer(const std::shared_ptr<MNDocumentCanvasView>& canvasView,
                                                      const std::shared_ptr<MNObjectsContainer>& container);
    void teardown() override;

    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    MNDocumentCanvasView* canvasView() const { return m_canvasView; }
    const std::shared_ptr<MNCompositor>& compositor() const { return m_compositor; }
    const LayerPointer& compositorPlanesContainerLayer() const { return m_compositorPlanesContainerLayer; }
    const LayerPointer& canvasLayer() const { return m_canvasLayer; }
    const LayerPointer& handleContainerLayer() const { return m_handleContainerLayer; }
    const LayerPointer& objectHighlightContainerLayer() const { return m_objectHighlightContainerLayer; }
    const LayerPointer& snappingDisplayGeometryDrawLayer() const { return m_snappingDisplayGeometryDrawLayer; }
    const LayerPointer& rulerGuidesContainerLayer() const { return m_rulerGuidesContainerLayer; }
    bool isActive() const { return m_isActive; }
    void setIsActive(bool active);
    // Shows this list of snapping feedback over the canvas (none or empty clears it).
    void displaySnappingGeometry(const std::optional<MNSnappingDisplayGeometryList>& geometry);
    void initSnapping() {}
    void teardownSnapping() {}

    bool isDropTarget() const { return m_isDropTarget; }
    void setIsDropTarget(bool dropTarget);
    bool initHasBeenCompleted() const { return m_initHasBeenCompleted; }

    // --- Compositor
    void updateForChangedZoomFactor(bool onlyIfScaleChanged);
    void updateForChangedViewProperties();
    void updateForChangedRenderingMode();
    void updateForSingleObjectsToolsMode();
    void prepareCompositorAndObjectsContainerForUserChanges();
    void endCompositorAndObjectContainerForUserChanges();
    void forceRebuildCompositorSynchronously();
    bool compositorIsCurrentlyRebuilding() const;
    // A backing change reaches every layer of the tree; the compositor follows the new scale.
    void viewDidChangeBackingProperties() override;
    std::size_t planeLayerCount() const { return m_planeIdentifierToPlaneLayerMap.size(); }
    std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer> planeLayerForPlaneIdentifier(const std::string& id) const;

    // --- Compositor delegate
    void compositorWillBeginRebuild(MNCompositor& compositor) override;
    void compositorDidEndRebuild(MNCompositor& compositor) override;
    void compositorDidAddPlane(MNCompositor& compositor, const PlanePointer& plane) override;
    void compositorDidRemovePlane(MNCompositor& compositor, const PlanePointer& plane) override;
    void compositorDidUpdateGeometryOfPlane(MNCompositor& compositor, const PlanePointer& plane) override;
    void compositorDidUpdateContentsOfPlane(MNCompositor& compositor, const PlanePointer& plane) override;
    void compositorDidEndChangesToPlanesOnBackgroundQue(MNCompositor& compositor, bool onBackgroundQueue) override;
    std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer> addRemoveOrUpdateGeometryForPlane(const PlanePointer& plane);
    // Notes which objects a reported plane outlines. Until an outline or hit-test rectangle is
    // first asked for, reports are only kept in order and filed on that first question: opening a
    // document reports every plane once, and the frame needs none of it.
    void updateOutlineTrackingForPlane(const PlanePointer& plane, bool isCompleteRemove);
    // Plane reports kept and not yet filed (for tests: opening must leave them unfiled).
    std::size_t outlineReportsAwaitingFiling() const { return m_outlineReportsToFile.size(); }

    // --- Objects container delegate
    void sizeOrOriginDidChangeInObjectsContainer(MNObjectsContainer& container) override;
    void clippingDidChangeInObjectsContainer(MNObjectsContainer& container) override;
    void backgroundColorDidChangeInObjectsContainer(MNObjectsContainer& container) override;
    void selectionColorPropertiesDidChangeOnObjectsContainer(MNObjectsContainer& container) override;
    void gridDidChangeInObjectsContainer(MNObjectsContainer& container) override;
    void rulersDidChangeInObjectsContainer(MNObjectsContainer& container) override;
    void rulerGuidesDidChangeInObjectsContainer(MNObjectsContainer& container) override;
    void metainformationDidChangeInObjectsContainer(MNObjectsContainer& container) override;
    void objectsContainerDidAddObjects(MNObjectsContainer& container, const MNBaseObjectSet& objects) override;
    void objectsContainerDidRemoveObjects(MNObjectsContainer& container, const MNBaseObjectSet& objects) override;
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer& container) override;
    void objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer& container,
                                                         const MNBaseObjectList& objects) override;
    std::optional<std::int64_t> priorityOfObjectsContainerDelegateForObjectsContainer(MNObjectsContainer&) override
    {
        return 1000;
    }

    // --- Geometry
    void updateGeometry();
    platform::Rect requiredRectOnCanvasZoomed(bool zoomed, bool includingMargins, bool includingOverlappingObjects,
                                              platform::AffineTransform* returnTransform = nullptr);
    virtual platform::Rect rectOfObjectsContainerToUseForRequiredRectOnCanvas(bool includingOverlappingObjects,
                                                                               platform::AffineTransform* returnTransform);
    int innerMarginsToObjectContainerRectIncludingZoom(bool zoomed) const;
    double scalingForDecorations() const;
    // The rulers shrink with the zoom only down to half their size, so their numbers stay
    // readable when the canvas is zoomed out.
    static constexpr double kSmallestRulerScaling = 0.5;
    double scalingForRulers() const;
    double zoomFactorAdjustedForPixelRounding() const;
    void updateClippingOfCompositorPlaneFromObjectsContainer();
    virtual bool drawCanvasLayerBackground() const;
    virtual bool drawCanvasLayerFaintBorder() const { return false; }
    virtual bool canClipToObjectsContainerBounds() const { return true; }
    // The visible part in canvas coordinates; the null rectangle when nothing is visible.
    platform::Rect visibleRectInObjectSpace() const override;

    // --- Conversions
    platform::Point convertViewPointToObjectContainerSpace(platform::Point viewPoint) const override;
    platform::Point convertViewPointToCanvasLayer(platform::Point viewPoint) const;
    platform::Point convertViewPointToSelf(platform::Point viewPoint) const;
    platform::Point convertRootLayerPointToSelf(platform::Point rootPoint) const;
    platform::Point convertObjectSpacePointToView(platform::Point objectPoint) const;
    platform::Point convertCanvasLayerToView(platform::Point planesPoint) const;
    platform::Point convertSelfPointToView(platform::Point point) const;
    platform::Point convertSelfPointToRootLayer(platform::Point point) const;
    platform::Point convertObjectSpacePointToRootLayer(platform::Point objectPoint) const;

    // --- Hit testing
    virtual MNBaseObjectList objectsToBeUsedForHitTest() const;
    // Whether hit-tests go through the spatial index of the objects' hit-test rectangles (kept
    // until a plane report or an edit of the canvas's object tree); a layer whose hit-test
    // objects follow something else walks them all.
    virtual bool usesHitTestIndex() const { return true; }
    // The objects whose hit-test rectangle may contain the point, in hit-test order.
    MNBaseObjectList hitTestCandidatesAtObjectSpacePoint(platform::Point point);
    // How many times the index was built (for tests: a pointer move must not rebuild it).
    std::size_t hitTestIndexBuildCount() const { return m_hitTestIndexBuildCount; }
    MNBaseObjectList orderedObjectsAtObjectSpacePoint(platform::Point point, bool includeLockedObjects,
                                                      const MNBaseObjectList& includeSelectionBorderForObjects);
    MNBaseObjectList allObjectsInRect(const platform::Rect& rect, bool includeLockedObjects, bool includeBackgroundObjects,
                                      bool includeGroups) const;

    // --- Outlines
    std::optional<PlaneList> planesToUseForOutlineForObject(const MNBaseObject& object) const;
    platform::Rect rectToBeUsedForHitTestForObject(const MNBaseObject& object) const;
    std::shared_ptr<MNPathDescriptor> outlineOfObject(const MNBaseObject& object, double flatness, bool bailIfTooManyPoints,
                                                      bool substituteIfNoPathFound);
    std::shared_ptr<MNPathDescriptor> pathDescriptorToBeUsedForHitTestForObject(const MNBaseObject& object);
    std::shared_ptr<MNPathDescriptor> pathDescriptorToBeUsedForOutlineForObject(const MNBaseObject& object);
    // Cached outlines of an object, by flatness and bail flag.
    std::size_t cachedOutlineCountForObjectIdentifier(const std::string& identifier) const;

    // --- Decorations: rulers, ruler guides, name, smart grid, canvas overlay and move grip.
    // Each update creates, places or removes its layers for the current conditions.
    static constexpr double kRulerZOrder = -100;
    static constexpr double kNameZOrder = -100;
    static constexpr double kSmartGridBelowObjectsZOrder = -5;
    static constexpr double kSmartGridAboveObjectsZOrder = 5;
    static constexpr double kCanvasOverlayZOrder = 475;
    static constexpr std::size_t kMaximumObjectsForRulerHighlights = 100;
    double currentRulerHeight() const;
    // The rulers' labels follow the shown part of a long canvas (called before each frame).
    void updateRulerLabelsForVisibleSpan();
    virtual void updateRulers();
    virtual void updateRulerGuides();
    virtual void updateName();
    virtual void updateMoveLayer();
    virtual void updateSmartGrid();
    void updateCanvasOverlayLayerWithObjectsPresentingCanvasOverlay(const MNCanvasOverlayProviderList& objects);
    std::shared_ptr<MNDocumentCanvasViewRulerGuideLayer>
    rulerGuideLayerForRulerGuide(const std::shared_ptr<MNObjectsContainerRulerGuide>& guide) const;
    // Switched off by the focus-mode layer.
    virtual bool hasRulers() const { return true; }
    virtual bool hasName() const { return true; }
    virtual bool canDisplaySmartGrid() const { return true; }
    virtual bool canMoveObjectsContainerLayer() const { return true; }
    virtual bool shouldShowRulerGuides() const { return true; }
    const std::shared_ptr<MNAcceleratedContextViewTextLayer>& nameTextLayer() const { return m_nameTextLayer; }
    const std::shared_ptr<MNDocumentCanvasViewMoveObjectsContainerLayer>& moveObjectsContainerLayer() const
    {
        return m_moveObjectsContainerLayer;
    }
    const std::shared_ptr<MNDocumentCanvasViewCanvasOverlayLayer>& canvasOverlayLayer() const { return m_canvasOverlayLayer; }
    const std::shared_ptr<MNDocumentCanvasViewSmartGridLayer>& smartGridLayer() const { return m_smartGridLayer; }
    const std::shared_ptr<MNDocumentCanvasViewRulerLayer>& topHorizontalRulerLayer() const { return m_topHorizontalRulerLayer; }
    const std::shared_ptr<MNDocumentCanvasViewRulerLayer>& leftVerticalRulerLayer() const { return m_leftVerticalRulerLayer; }
    const std::shared_ptr<MNDocumentCanvasViewRulerLayer>& bottomHorizontalRulerLayer() const
    {
        return m_bottomHorizontalRulerLayer;
    }
    const std::shared_ptr<MNDocumentCanvasViewRulerLayer>& rightVerticalRulerLayer() const { return m_rightVerticalRulerLayer; }
    const std::vector<std::shared_ptr<MNDocumentCanvasViewRulerGuideLayer>>& rulerGuideLayers() const
    {
        return m_rulerGuideLayers;
    }

private:
    struct HitTestSnapshot;
    const HitTestSnapshot& currentHitTestSnapshot();
    void invalidateHitTestIndex()
    {
        m_hitTestSnapshot.reset();
        m_hitTestStaleObjects.clear();
    }
    // Brings the objects a filed plane report touched up to date in the snapshot, instead of
    // walking every object of the canvas again; false when only a whole new snapshot will do.
    bool refreshStaleObjectsOfHitTestSnapshot();
    struct OutlineReport {
        PlanePointer plane;
        bool isCompleteRemove = false;
    };
    // Files the kept plane reports, in the order they came; every reader of the outline maps
    // calls it first.
    void fileOutlineReports() const;
    void fileOutlineReport(const PlanePointer& plane, bool isCompleteRemove) const;

    void initCompositor();
    void teardownCompositor();
    void removePlaneLayer(const std::string& identifier);
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> sharedSelf();
    bool viewRebuildsCompositorOnViewChanges() const;
    bool viewIsPreservingMemory() const;
    void layoutDecorationLayers();
    void teardownDecorations();

    bool m_initHasBeenCompleted = false;
    MNDocumentCanvasView* m_canvasView = nullptr;
    bool m_isActive = false;
    bool m_isDropTarget = false;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<MNCompositor> m_compositor;
    // Keyed by identifier strings and holding an entry per plane or object, so a document of
    // many objects looks them up by hash; the inner sets stay ordered, outlines walk them.
    std::unordered_map<std::string, std::shared_ptr<MNDocumentCanvasViewBaseCompositorPlaneLayer>> m_planeIdentifierToPlaneLayerMap;
    // The outline maps are filled from the kept reports by their first reader, const or not.
    mutable std::vector<OutlineReport> m_outlineReportsToFile;
    mutable std::unordered_map<std::string, PlanePointer> m_planeIdentifierToPlaneMap;
    mutable std::unordered_map<std::string, std::set<std::string>> m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap;
    mutable std::unordered_map<std::string, std::set<std::string>> m_objectIdentifierToPlaneIdentifiersToBeUsedForOutlineMap;
    std::unordered_map<std::string, std::map<std::string, std::shared_ptr<MNPathDescriptor>>>
        m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails;
    std::shared_ptr<HitTestSnapshot> m_hitTestSnapshot;
    // The objects whose planes were reported since the snapshot was made (a drag moves a few
    // among thousands): what it must look at again before answering.
    mutable std::set<std::string> m_hitTestStaleObjects;
    std::size_t m_hitTestIndexBuildCount = 0;
    LayerPointer m_compositorPlanesContainerLayer;
    LayerPointer m_handleContainerLayer;
    LayerPointer m_canvasLayer;
    LayerPointer m_objectHighlightContainerLayer;
    LayerPointer m_snappingDisplayGeometryDrawLayer;
    LayerPointer m_rulerGuidesContainerLayer;
    std::shared_ptr<MNAcceleratedContextViewTextLayer> m_nameTextLayer;
    std::shared_ptr<MNDocumentCanvasViewMoveObjectsContainerLayer> m_moveObjectsContainerLayer;
    std::shared_ptr<MNDocumentCanvasViewCanvasOverlayLayer> m_canvasOverlayLayer;
    std::shared_ptr<MNDocumentCanvasViewSmartGridLayer> m_smartGridLayer;
    std::shared_ptr<MNDocumentCanvasViewRulerLayer> m_topHorizontalRulerLayer;
    std::shared_ptr<MNDocumentCanvasViewRulerLayer> m_leftVerticalRulerLayer;
    std::shared_ptr<MNDocumentCanvasViewRulerLayer> m_bottomHorizontalRulerLayer;
    std::shared_ptr<MNDocumentCanvasViewRulerLayer> m_rightVerticalRulerLayer;
    std::vector<std::shared_ptr<MNDocumentCanvasViewRulerGuideLayer>> m_rulerGuideLayers;
    platform::ObserverToken m_reduceQualityObserver;
    bool m_userDefaultsObserversAdded = false;
};
