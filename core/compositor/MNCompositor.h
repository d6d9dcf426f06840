#pragma once

// The render pipeline of one objects container for one consumer (the canvas, an export job, a
// preview, a filter that renders a second container). It keeps one representation per visible
// object, rebuilds the out-of-date ones into planes in dependency waves, hands copies of the
// changed planes to its delegate and turns planes into images, drawings and paths.
//
// Threads: one user at a time (exclusiveAccessSemaphore, one slot, held by every rebuild until
// its render pass has returned). Background rebuilds run on the user-interactive global queue;
// the retry timer and the delegate's plane calls of a background rebuild run on the main run
// loop. Plane changes are recorded under changesRecordingLock by whatever thread changes a
// plane.

#include "core/modelbase/MNObjectCollections.h"
#include "core/model/MNBaseCompositor.h"
#include "core/model/MNLoggingSubject.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct _xmlNode;
class MNBaseDrawingContext;
class MNBaseFilter;
class MNBaseObject;
class MNCompositorBaseObjectRepresentation;
class MNCompositorDelegate;
class MNCompositorObjectRepresentationBasePlane;
class MNDrawingContextProvider;
class MNImageDescriptor;
class MNObjectsContainer;
class MNPathDescriptor;
class MNPathObject;

namespace platform {
class DispatchSemaphore;
class Timer;
namespace gpu {
class CommandBuffer;
}
} // namespace platform

class MNCompositor : public platform::Object, public MNObjectsContainerDelegate, public MNBaseCompositor,
                     public MNLoggingSubject
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;
    using PlaneSet = std::unordered_set<PlanePointer>;
    using ObjectSet = std::unordered_set<std::shared_ptr<MNBaseObject>>;
    using RepresentationPointer = std::shared_ptr<MNCompositorBaseObjectRepresentation>;
    using RepresentationList = std::vector<RepresentationPointer>;
    using RepresentationSet = std::unordered_set<RepresentationPointer>;
    using CompletionHandler = std::function<void()>;
    using PlaneCopies = std::map<std::string, PlanePointer>;

    // Context type of the intermediate-context service that picks the family itself.
    static constexpr std::int32_t kContextTypeAutomatic = -256;
    // Seconds of the single retry of a busy background rebuild.
    static constexpr double kRetryDelay = 0.01;
    // The z scale the top-level objects share.
    static constexpr double kTopLevelZScale = 5000.0;

    MNCompositor() = default;
    ~MNCompositor() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // make_shared + initWithObjectsContainerAndDelegateAndOptimizationMode.
    static std::shared_ptr<MNCompositor> create(const std::shared_ptr<MNObjectsContainer>& container,
                                                const std::shared_ptr<MNCompositorDelegate>& delegate,
                                                std::int32_t optimizationMode);
    // A compositor without container (planes and filters made by hand).
    static std::shared_ptr<MNCompositor> create(std::int32_t optimizationMode);
    void initWithObjectsContainerAndDelegateAndOptimizationMode(const std::shared_ptr<MNObjectsContainer>& container,
                                                                const std::shared_ptr<MNCompositorDelegate>& delegate,
                                                                std::int32_t optimizationMode);
    // Waits for a running background rebuild, then drops everything. Harmless twice.
    void teardown() override;
    bool isTornDown() const { return m_tornDown; }

    // --- Exclusive access
    void lockForExclusiveAccess();
    bool tryLockForExclusiveAccess();
    void unlockForExclusiveAccess();

    // --- Settings
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    std::shared_ptr<MNCompositorDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNCompositorDelegate>& delegate) { m_delegate = delegate; }
    std::int32_t optimizationMode() const { return m_optimizationMode; }
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale);
    double contentsScaleToUseForCurrentRenderingPass() const { return m_passContentsScale; }
    void setContentsScaleToUseForCurrentRenderingPass(double scale) { m_passContentsScale = scale; }
    std::int32_t renderingMode() const { return m_renderingMode; }
    void setRenderingMode(std::int32_t mode);
    std::int64_t sampleCountForIntermediateMetalContexts() const { return m_sampleCount; }
    void setSampleCountForIntermediateMetalContexts(std::int64_t count);
    // Whether intermediate contexts of one sample smooth edges by coverage (on by default).
    bool smoothsEdgesByCoverageInIntermediateMetalContexts() const { return m_smoothsEdgesByCoverage; }
    void setSmoothsEdgesByCoverageInIntermediateMetalContexts(bool smooth);
    double flatnessToUseWhenFlatteningPaths() const { return m_flatness; }
    void setFlatnessToUseWhenFlatteningPaths(double flatness);
    double coarseFlatnessToUseWhenFlatteningPaths() const { return m_coarseFlatness; }
    void setCoarseFlatnessToUseWhenFlatteningPaths(double flatness);
    bool appearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent() const { return m_appearanceColoring; }
    void setAppearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent(bool on);
    bool antiAliasingEnabledForCoreGraphicsBasedContexts() const { return m_antiAliasing; }
    void setAntiAliasingEnabledForCoreGraphicsBasedContexts(bool enabled);
    bool renderAntiAliasingBitmapUnderlays() const { return m_renderAntiAliasingBitmapUnderlays; }
    void setRenderAntiAliasingBitmapUnderlays(bool render);
    // The colour space of every image made; sRGB stands for the generic RGB space here.
    const std::string& colorSpaceName() const { return m_colorSpaceName; }
    void setColorSpaceName(const std::optional<std::string>& name);
    bool automaticallyRebuildForChangedRenderingProperties() const { return m_autoRebuildForProperties; }
    void setAutomaticallyRebuildForChangedRenderingProperties(bool on) { m_autoRebuildForProperties = on; }
    bool automaticallyRebuildForObjectsContainerChanges() const { return m_autoRebuildForContainerChanges; }
    void setAutomaticallyRebuildForObjectsContainerChanges(bool on) { m_autoRebuildForContainerChanges = on; }
    bool renderBackgroundObjects() const { return m_renderBackgroundObjects; }
    void setRenderBackgroundObjects(bool render) { m_renderBackgroundObjects = render; }
    bool reduceQualityDuringUserChanges() const { return m_reduceQualityDuringUserChanges; }
    void setReduceQualityDuringUserChanges(bool reduce) { m_reduceQualityDuringUserChanges = reduce; }
    bool reduceQualityOfFiltersNotRequiringFullResolution() const { return m_reduceQualityOfFilters; }
    void setReduceQualityOfFiltersNotRequiringFullResolution(bool reduce) { m_reduceQualityOfFilters = reduce; }
    const std::optional<ObjectSet>& objectsToDrawWithReducedTransparency() const { return m_reducedTransparency; }
    void setObjectsToDrawWithReducedTransparency(const std::optional<ObjectSet>& objects);
    const std::optional<ObjectSet>& objectsToDrawWithReducedTransparencyForCurrentRenderingPass() const
    {
        return m_reducedTransparencyForPass;
    }
    bool loggingEnabled() const { return m_loggingEnabled; }
    void setLoggingEnabled(bool enabled) { m_loggingEnabled = enabled; }
    bool loggingShouldBeActive() const override { return m_loggingEnabled; }
    std::string logDescription() const override { return "<Compositor>"; }
    bool presumeObjectsContainerIsEmptyToSaveMemory() const { return m_presumeEmpty; }
    void setPresumeObjectsContainerIsEmptyToSaveMemory(bool presume);

    // --- User gestures
    void beginUserChanges();
    void endUserChanges();
    bool userIsChanging() const { return m_userIsChanging; }
    void setUserIsChanging(bool changing) { m_userIsChanging = changing; }
    const ObjectSet& objectsChangedDuringUserChanges() const { return m_objectsChangedDuringUserChanges; }
    void setObjectsChangedDuringUserChanges(ObjectSet objects) { m_objectsChangedDuringUserChanges = std::move(objects); }
    double longestRenderingPassDuringUserChanges() const { return m_longestRenderingPassDuringUserChanges; }
    void setLongestRenderingPassDuringUserChanges(double seconds) { m_longestRenderingPassDuringUserChanges = seconds; }
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer& container) override;
    void appearanceChanged();

    // --- Services for filters and representations during a pass
    const std::shared_ptr<MNDrawingContextProvider>& drawingContextProvider() const { return m_provider; }
    // GPU work of the running pass; made from the shared queue by the first reader that finds
    // none (null without a device).
    std::shared_ptr<platform::gpu::CommandBuffer> commandBufferForRebuildRender();
    // The buffer of the running pass without creating one; the render pass commits and drops it.
    std::shared_ptr<platform::gpu::CommandBuffer> takeCommandBufferForRebuildRender();
    void commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
    // Type 1 accelerated, 0 cairo family, -256 accelerated for a canvas compositor outside
    // pixel-aligned rendering and the cairo family otherwise; any other type null.
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
        std::int64_t width, std::int64_t height, double contentsScale,
        const std::shared_ptr<MNDrawingContextProvider>& provider, bool onlyForTemporaryUse,
        std::int32_t contextType);
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(std::int64_t width, std::int64_t height,
                                                                      std::int32_t contextType) override;

    // --- Recorded plane changes, guarded by changesRecordingLock.
    std::mutex& changesRecordingLock() const { return m_changesRecordingLock; }
    PlaneSet& recordedContentsChangedPlanes() { return m_recordedContentsChangedPlanes; }
    PlaneSet& recordedGeometryChangedPlanes() { return m_recordedGeometryChangedPlanes; }
    PlaneSet& recordedAddedPlanes() { return m_recordedAddedPlanes; }
    // Drops the recorded contents and geometry changes without handing them off (takes the lock
    // itself). The sets are emptied only through this and the hand-off: a plane that waits in one
    // records its next change without the lock.
    void forgetRecordedPlaneChanges();
    PlaneSet& recordedRemovedPlanes() { return m_recordedRemovedPlanes; }

    // --- Rebuild
    // The completion handler is called once for every request, also for one absorbed while a
    // retry is pending, and at once when drawing calls are no longer available or the
    // compositor has been torn down.
    void rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(bool onBackgroundQueue,
                                                                                   CompletionHandler completion);
    void rebuildAndRenderObjectRepresentationsSynchronously();
    void cancelCurrentRebuild();
    bool isCurrentRebuildCanceled() const { return m_isCurrentRebuildCanceled; }
    void synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
    bool isCurrentlyRebuilding() const { return m_isCurrentlyRebuilding; }
    bool hasPendingRetry() const;
    RepresentationPointer findObjectRepresentationForObjectFromInstanceObjectRepresentations(
        const std::shared_ptr<MNBaseObject>& object, const RepresentationList& chain) const;
    void flushAllObjectRepresenations();
    const RepresentationSet& objectRepresentations() const { return m_objectRepresentations; }
    // The representations sorted by toZRange, ascending.
    RepresentationList objectRepresentationsSortedByToZRange() const;

    // The steps of a rebuild.
    MNBaseObjectList topLevelObjectsForRebuild();
    void rebuildObjectRepresentations();
    void rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
        const std::shared_ptr<MNBaseObject>& object, const RepresentationPointer& superRepresentation,
        RepresentationSet& used, double fromZ, double toZ, const RepresentationList& chain,
        bool directSuperObjectWasInstance, bool* anySubObjectHasDirtyContent, bool* anySubObjectHasDirtyGeometry);
    bool shouldRebuildObjectWithUsedObjectRepresentationsFromInstanceObjectRepresentations(
        const std::shared_ptr<MNBaseObject>& object, const RepresentationSet& used,
        const RepresentationList& chain) const;

    // --- Render pass
    void renderObjectRepresentationsWithCompletionHandler(
        const std::function<void(bool, const RepresentationList&)>& completion);
    void sendRenderProgressToDelegateWithCompletedObjectsAndTotalCount(std::int64_t completed, std::int64_t total);

    // --- Plane hand-off
    PlanePointer planeToSendToDelegatesForPlane(const PlanePointer& plane) const;
    void prepareToSendObjectRepresentationPlaneChangesToDelegate();
    void sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();

    // --- Outputs
    std::shared_ptr<MNImageDescriptor> compositeImageFromObjectRepresentationsWithImageScale(double imageScale);
    std::shared_ptr<MNImageDescriptor>
    compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
        const std::optional<ObjectSet>& objects, const platform::Rect& rect, bool rebuild,
        const std::optional<platform::Color>& backgroundColor, double imageScale);
    std::shared_ptr<MNImageDescriptor>
    compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleAndImageBackScale(
        const std::optional<ObjectSet>& objects, const platform::Rect& rect, bool rebuild,
        const std::optional<platform::Color>& backgroundColor, double imageScale, double imageBackScale);
    std::shared_ptr<MNImageDescriptor>
    compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
        const PlaneList& planes, const platform::Rect& rect, const std::optional<platform::Color>& backgroundColor,
        double imageScale, std::int32_t contextType);
    void drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
        const std::optional<ObjectSet>& objects, const platform::Rect& rect, bool rebuild,
        const std::optional<platform::Color>& backgroundColor, MNBaseDrawingContext& context, bool isVectorContext,
        double imageScale);
    void drawPlanesIgnoringVisibilityOfPlanesWithRectAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScaleRenderAntiAliasingBitmapUnderlay(
        const PlaneList& planes, bool ignoreVisibility, const platform::Rect& rect,
        const std::optional<platform::Color>& backgroundColor, MNBaseDrawingContext& context, bool isVectorContext,
        double imageScale, bool renderUnderlay);
    // The planes drawn for a canvas: the visible planes of current representations, in z order.
    PlaneList visiblePlanesOfObjects(const std::optional<ObjectSet>& objects) const;
    void calculateUnderlayImageDescriptorAndClippingPathDescriptorForPlanesWithRectIsVectorContextAndImageScaleOnlyDrawPlanesInAntiAliasingGroupWithIdentifier(
        std::shared_ptr<MNImageDescriptor>& image, std::shared_ptr<MNPathDescriptor>& clip, const PlaneList& planes,
        const platform::Rect& rect, bool isVectorContext, double imageScale,
        const std::optional<std::string>& groupIdentifier);
    void renderBitmapAntiAliasingUnderlayForPlanesInContextWithRectIsVectorContextAndImageScaleOnlyDrawPlanesInAntiAliasingGroupWithIdentifier(
        const PlaneList& planes, MNBaseDrawingContext& context, const platform::Rect& rect, bool isVectorContext,
        double imageScale, const std::optional<std::string>& groupIdentifier);

    // Previews through a temporary compositor; null for sizes or scales that are not positive.
    static std::shared_ptr<MNImageDescriptor>
    imageFromObjectsContainerWithImageScaleAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNObjectsContainer>& container, double imageScale, double contentsScale,
        bool includeBackgroundColor, bool appearanceBasedFallbackColor, const std::optional<std::string>& colorSpace);
    static std::shared_ptr<MNImageDescriptor>
    imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNObjectsContainer>& container, platform::Size maximumSize, double contentsScale,
        bool includeBackgroundColor, bool appearanceBasedFallbackColor, const std::optional<std::string>& colorSpace);

    static std::shared_ptr<MNImageDescriptor>
    imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
        const std::shared_ptr<MNBaseObject>& object, platform::Size maximumSize, double contentsScale,
        bool includeBackgroundColor, bool appearanceBasedFallbackColor, const std::optional<std::string>& colorSpace);

    // Vector conversions.
    static std::vector<std::shared_ptr<MNPathDescriptor>> convertPlanesToPathDescriptors(const PlaneList& planes);
    std::optional<std::vector<std::shared_ptr<MNPathDescriptor>>>
    convertObjectToPathDescriptors(const std::shared_ptr<MNBaseObject>& object) const;
    bool canConvertObjectToPathObject(const std::shared_ptr<MNBaseObject>& object) const;
    // A new path object holding the union of the path planes (null for none).
    static std::shared_ptr<MNPathObject> convertPlanesToPathObject(const PlaneList& planes);
    // A path object that looks like the object: its mask paths with its opacity, name and
    // style, less the filters that distort the path.
    std::shared_ptr<MNPathObject> convertObjectToPathObject(const std::shared_ptr<MNBaseObject>& object) const;
    // The path planes one filter made for the object, as a path object named after the filter.
    std::shared_ptr<MNPathObject> convertFilterToPathObjectOfObject(const std::shared_ptr<MNBaseFilter>& filter,
                                                                   const std::shared_ptr<MNBaseObject>& object) const;
    std::shared_ptr<MNPathObject>
    addPathObjectConvertedFromFilterOfObjectInDocumentCanvasView(const std::shared_ptr<MNBaseFilter>& filter,
                                                                 const std::shared_ptr<MNBaseObject>& object,
                                                                 const MNDocumentCanvasViewServices* view) override;
    // The union of the planes' outlines (polygon sets merged ten at a time in parallel).
    static std::shared_ptr<MNPathDescriptor>
    combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
        const PlaneList& planes, platform::Rect* rectOfAllPlanes, bool substituteCombinePlanes,
        bool substituteOtherPlanes, bool onlyUseFullyOpaquePlanes, double flatness);
    // Counts the merge rounds of the last union on this thread (sets per round), for checks.
    static std::vector<std::size_t> lastUnionMergeRounds();

    // --- SVG (MNCompositor_SVGGeneration.cpp)
    // The canvas as an SVG 1.1 document (UTF-8 text): rebuilt and rendered, then every visible
    // plane in z order as a vector path or an embedded PNG, inside one group that flips the y
    // axis and scales by the zoom. A background colour gives a rectangle under everything;
    // background objects can be left out.
    std::string generateSVGStringAndUseBackgroundColorAndIncludeBackgroundObjectsWithZoomFactor(
        const std::optional<platform::Color>& backgroundColor, bool includeBackgroundObjects, double zoomFactor);
    // No background colour, background objects included, zoom 1.
    std::string generateSVGString();
    // The anti-aliasing underlay of one group of the planes: a PNG of the group's planes clipped
    // to their outline (the clip path goes to `defs`), or null. `exportSize` is the canvas size
    // in points.
    _xmlNode* svgXMLNodePlaneForAntiAliasingUnderlayAndReturnSVGDefsNodesForAntiAliasingGroupIdentifierInPlanesWithExportSize(
        std::vector<_xmlNode*>& defs, const std::string& groupIdentifier, const PlaneList& planes, platform::Size exportSize);
    // The id of an SVG definition that one owner (a fill's serial number) makes for one plane:
    // prefix + "<owner>_<plane>", both numbered from 1 in the order they are first asked for in
    // the document being written, so ids repeat from one export to the next and never collide.
    std::string svgDefinitionIdentifierWithPrefixForOwnerAndPlane(const std::string& prefix, std::uint64_t owner,
                                                                  const std::string& planeIdentifier);
    // The next number of a kind of definition that has no owner (clip paths), from 1.
    std::uint64_t nextSVGDefinitionNumberForKind(const std::string& kind);

    // --- Vector-export check (MNCompositor_VectorCheck.cpp)
    // What will not stay vectors in PDF, EPS and SVG output, from the canvas's objects and their
    // filters (nothing is rendered): dictionaries with "message" (for the user), "object",
    // "objectToSelect" and, for filter complaints, "filter". Objects without a path come first,
    // then bitmap-only filters of each object, then such filters inside each group.
    platform::ValueArray generateComplaintsForVectorExportAndReturnObjectsAndReasonDescriptions() const;

private:
    struct PendingRequest
    {
        bool onBackgroundQueue = false;
        std::vector<CompletionHandler> completions;
    };

    void rebuildStartSteps();
    void rebuildFreezePassSettings();
    void rebuildFinishingSteps(const RepresentationList& rendered, bool onBackgroundQueue,
                               std::vector<CompletionHandler> completions);
    void deliverRebuildEnd(bool onBackgroundQueue, std::vector<CompletionHandler> completions);
    void startRebuild(bool onBackgroundQueue, std::vector<CompletionHandler> completions);
    void scheduleRetry(bool onBackgroundQueue, CompletionHandler completion);
    void removeRepresentation(const RepresentationPointer& representation);
    // Which representation shows an object: the object's address, then the address of each
    // instance representation on the way to it (none for an object shown directly). The
    // representation holds the object and the chain, so no address passes to another while its
    // key is in use.
    struct RepresentationKey
    {
        const void* object = nullptr;
        std::vector<const void*> chain;
        bool operator==(const RepresentationKey&) const = default;
    };
    struct RepresentationKeyHash
    {
        std::size_t operator()(const RepresentationKey& key) const noexcept;
    };
    static RepresentationKey keyForObjectFromInstanceObjectRepresentations(const std::shared_ptr<MNBaseObject>& object,
                                                                          const RepresentationList& chain);
    void renderOneRepresentation(const RepresentationPointer& representation);
    void wrapForOpacityAndBlendMode(const RepresentationPointer& representation);
    void rebuildIfAutomatic();

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::weak_ptr<MNCompositorDelegate> m_delegate;
    RepresentationSet m_objectRepresentations;
    std::unordered_map<RepresentationKey, RepresentationPointer, RepresentationKeyHash> m_keyToRepresentation;
    std::shared_ptr<platform::DispatchSemaphore> m_exclusiveAccessSemaphore;
    std::shared_ptr<platform::Timer> m_delayedScheduledRebuildTimer;
    std::shared_ptr<PendingRequest> m_pendingRequest;
    mutable std::mutex m_retryLock;
    std::atomic<bool> m_isCurrentlyRebuilding{false};
    // The top-level objects of a background pass, read on the main thread where the canvas's
    // list is edited; the pass itself must not read that list while it changes.
    std::optional<MNBaseObjectList> m_topLevelObjectsForBackgroundPass;
    std::atomic<bool> m_isCurrentRebuildCanceled{false};
    bool m_tornDown = false;

    PlaneCopies m_copiedContentsChanged;
    PlaneCopies m_copiedGeometryChanged;
    PlaneCopies m_copiedAdded;
    PlaneCopies m_copiedRemoved;

    std::shared_ptr<MNDrawingContextProvider> m_provider;
    std::shared_ptr<platform::gpu::CommandBuffer> m_commandBufferForRebuildRender;
    std::int64_t m_sampleCount = 1;
    bool m_smoothsEdgesByCoverage = true;
    bool m_antiAliasing = true;
    bool m_autoRebuildForProperties = false;
    bool m_autoRebuildForContainerChanges = true;
    double m_contentsScale = 1.0;
    double m_passContentsScale = 1.0;
    std::int32_t m_renderingMode = 0;
    std::int32_t m_optimizationMode = 0;
    bool m_renderAntiAliasingBitmapUnderlays = false;
    std::string m_colorSpaceName = "sRGB";
    bool m_renderBackgroundObjects = true;
    bool m_appearanceColoring = false;
    bool m_reduceQualityDuringUserChanges = false;
    bool m_reduceQualityOfFilters = false;
    bool m_userIsChanging = false;
    ObjectSet m_objectsChangedDuringUserChanges;
    double m_longestRenderingPassDuringUserChanges = 0;
    double m_flatness = 0.1;
    double m_coarseFlatness = 0.5;
    std::optional<ObjectSet> m_reducedTransparency;
    std::optional<ObjectSet> m_reducedTransparencyForPass;
    // Numbers of the SVG definition ids of the document being written (see
    // svgDefinitionIdentifierWithPrefixForOwnerAndPlane); reset at the start of each document.
    struct SVGDefinitionNumbers
    {
        std::unordered_map<std::uint64_t, std::uint64_t> owners;
        std::unordered_map<std::string, std::uint64_t> planes;
        std::map<std::string, std::uint64_t> kinds;
    };
    SVGDefinitionNumbers m_svgDefinitionNumbers;
    std::mutex m_svgDefinitionNumbersLock;
    bool m_loggingEnabled = false;
    bool m_presumeEmpty = false;
    platform::ObserverToken m_appearanceObserver;

    mutable std::mutex m_changesRecordingLock;
    PlaneSet m_recordedContentsChangedPlanes;
    PlaneSet m_recordedGeometryChangedPlanes;
    PlaneSet m_recordedAddedPlanes;
    PlaneSet m_recordedRemovedPlanes;
};
