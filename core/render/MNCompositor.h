#pragma once

// Minimal form until the compositor work lands.
// The settings and services of a compositor that planes read while they record changes and
// draw: the rendering settings of the running pass, the recorded plane changes under their
// lock, the provider, and the intermediate drawing contexts offered to planes and filters.

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

class MNBaseDrawingContext;
class MNBaseObject;
class MNCompositorObjectRepresentationBasePlane;
class MNDrawingContextProvider;
class MNImageDescriptor;

namespace platform::gpu {
class CommandBuffer;
}

class MNCompositor : public platform::Object
{
public:
    using PlaneSet = std::unordered_set<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>;
    using ObjectSet = std::unordered_set<std::shared_ptr<MNBaseObject>>;

    // Context type of the intermediate-context service that picks the family itself.
    static constexpr std::int32_t kContextTypeAutomatic = -256;

    MNCompositor() = default;
    // A compositor with a new provider, for the optimisation mode (0 previews, 1 canvas,
    // 2 export, 3 secondary compositors).
    static std::shared_ptr<MNCompositor> create(std::int32_t optimizationMode);

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void teardown() override;

    // --- Settings read by planes
    std::int32_t optimizationMode() const { return m_optimizationMode; }
    std::int32_t renderingMode() const { return m_renderingMode; }
    void setRenderingMode(std::int32_t mode) { m_renderingMode = mode; }
    double contentsScaleToUseForCurrentRenderingPass() const { return m_passContentsScale; }
    void setContentsScaleToUseForCurrentRenderingPass(double scale) { m_passContentsScale = scale; }
    bool reduceQualityDuringUserChanges() const { return m_reduceQualityDuringUserChanges; }
    void setReduceQualityDuringUserChanges(bool reduce) { m_reduceQualityDuringUserChanges = reduce; }
    bool userIsChanging() const { return m_userIsChanging; }
    void setUserIsChanging(bool changing) { m_userIsChanging = changing; }
    const ObjectSet& objectsChangedDuringUserChanges() const { return m_objectsChangedDuringUserChanges; }
    void setObjectsChangedDuringUserChanges(ObjectSet objects) { m_objectsChangedDuringUserChanges = std::move(objects); }
    double longestRenderingPassDuringUserChanges() const { return m_longestRenderingPassDuringUserChanges; }
    void setLongestRenderingPassDuringUserChanges(double seconds) { m_longestRenderingPassDuringUserChanges = seconds; }
    double flatnessToUseWhenFlatteningPaths() const { return m_flatness; }
    void setFlatnessToUseWhenFlatteningPaths(double flatness) { m_flatness = flatness; }
    std::int64_t sampleCountForIntermediateMetalContexts() const { return m_sampleCount; }
    void setSampleCountForIntermediateMetalContexts(std::int64_t count) { m_sampleCount = count; }
    bool antiAliasingEnabledForCoreGraphicsBasedContexts() const { return m_antiAliasing; }
    void setAntiAliasingEnabledForCoreGraphicsBasedContexts(bool enabled) { m_antiAliasing = enabled; }
    bool appearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent() const { return m_appearanceColoring; }
    void setAppearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent(bool on) { m_appearanceColoring = on; }

    const std::shared_ptr<MNDrawingContextProvider>& drawingContextProvider() const { return m_provider; }
    // GPU work of the running pass; made from the shared queue by the first reader that finds
    // none (null without a device).
    std::shared_ptr<platform::gpu::CommandBuffer> commandBufferForRebuildRender();

    // --- Recorded plane changes, guarded by changesRecordingLock.
    std::mutex& changesRecordingLock() const { return m_changesRecordingLock; }
    PlaneSet& recordedContentsChangedPlanes() { return m_recordedContentsChangedPlanes; }
    PlaneSet& recordedGeometryChangedPlanes() { return m_recordedGeometryChangedPlanes; }
    PlaneSet& recordedAddedPlanes() { return m_recordedAddedPlanes; }
    PlaneSet& recordedRemovedPlanes() { return m_recordedRemovedPlanes; }

    // --- Intermediate drawing contexts. Type 1 accelerated, 0 cairo family, -256 accelerated
    // for a canvas compositor outside pixel-aligned rendering and the cairo family otherwise;
    // any other type null. Cairo-family contexts come from this compositor's own provider and
    // take its anti-aliasing setting.
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
        std::int64_t width, std::int64_t height, double contentsScale,
        const std::shared_ptr<MNDrawingContextProvider>& provider, bool onlyForTemporaryUse,
        std::int32_t contextType);
    // Begins drawing of contexts that end in an image descriptor; others are left alone.
    static void beginDrawingToDrawingContext(const std::shared_ptr<MNBaseDrawingContext>& context);
    // The image of such a context (null for other kinds); the context is torn down in every case.
    static std::shared_ptr<MNImageDescriptor>
    endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(const std::shared_ptr<MNBaseDrawingContext>& context);

private:
    std::int32_t m_optimizationMode = 0;
    std::int32_t m_renderingMode = 0;
    double m_passContentsScale = 1.0;
    bool m_reduceQualityDuringUserChanges = false;
    bool m_userIsChanging = false;
    ObjectSet m_objectsChangedDuringUserChanges;
    double m_longestRenderingPassDuringUserChanges = 0;
    double m_flatness = 0.1;
    std::int64_t m_sampleCount = 1;
    bool m_antiAliasing = true;
    bool m_appearanceColoring = false;
    std::shared_ptr<MNDrawingContextProvider> m_provider;
    std::shared_ptr<platform::gpu::CommandBuffer> m_commandBufferForRebuildRender;

    mutable std::mutex m_changesRecordingLock;
    PlaneSet m_recordedContentsChangedPlanes;
    PlaneSet m_recordedGeometryChangedPlanes;
    PlaneSet m_recordedAddedPlanes;
    PlaneSet m_recordedRemovedPlanes;
};
