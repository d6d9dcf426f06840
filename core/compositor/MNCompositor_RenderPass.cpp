// The render pass: out-of-date representations rendered in dependency waves, the style's
// filters run over each, and opacity and blend mode wrapped around the result.

#include "core/compositor/MNCompositor.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNLogging.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorDelegate.h"
#include "core/compositor/MNCompositorLaneRecording.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorThreadCommandBufferScope.h"
#include "core/compositor/MNSideBySideFilterClasses.h"
#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include "platform/foundation/Dispatch.h"
#include "platform/gpu/CommandBuffer.h"

#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

void waitIfPending(const std::shared_ptr<platform::gpu::CommandBuffer>& buffer)
{
    if (!buffer)
        return;
    const auto status = buffer->status();
    if (status == platform::gpu::CommandBufferStatus::Committed || status == platform::gpu::CommandBufferStatus::Scheduled)
        buffer->waitUntilCompleted();
}

std::string identifierWithRepresentation(const char* prefix, const void* representation)
{
    return std::string(prefix) + std::to_string(std::int64_t(reinterpret_cast<std::intptr_t>(representation)));
}

// One wave's representations wait on nothing still out of date, so each draws only from its
// own object and from current planes: they render side by side, each on its worker with its
// own command buffer and drawing contexts. Two of them share a lane, rendered one after the
// other in the wave's order, when they share mutable state: the same object (copies of one root
// under instances) or the same filter stack (a shared style), whose filters keep caches between
// renders. Not so when neither keeps anything: a shape that builds its outline afresh for every
// request, under filters that each render from their snapshots into the representation alone
// (`MNSideBySideFilterClasses`); then every representation has a lane of its own, and one
// design shown a thousand times over renders on all the workers. Those whose filters read the
// compositor's picture of what lies below are left out of the lanes (`readCompositor`): they
// read the compositor as a whole, and render afterwards on the pass's thread as before.
struct WaveLanes {
    // Lane i is members[offsets[i]] up to members[offsets[i + 1]], in the wave's order: one
    // list for the whole wave, where a wave of 100,000 unrelated objects has as many lanes.
    MNCompositor::RepresentationList members;
    std::vector<std::size_t> offsets{0};
    MNCompositor::RepresentationList readCompositor;
    std::size_t laneCount() const { return offsets.size() - 1; }
    template <class Body>
    void forEachInLane(std::size_t lane, const Body& body) const
    {
        for (std::size_t k = offsets[lane]; k < offsets[lane + 1]; ++k)
            body(members[k]);
    }
};

WaveLanes lanesOfWave(const MNCompositor::RepresentationList& ready)
{
    WaveLanes result;
    MNCompositor::RepresentationList onLanes;
    std::vector<std::size_t> parent;
    std::unordered_map<const void*, std::size_t> firstWithKey;
    firstWithKey.reserve(2 * ready.size());
    onLanes.reserve(ready.size());
    parent.reserve(ready.size());
    const auto root = [&parent](std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (const auto& representation : ready) {
        const auto& object = representation->object();
        bool readsCompositor = false;
        bool keepsState = !object || !dynamic_cast<const MNBaseConfigureablePathBasedRectObject*>(object.get());
        const void* styleKey = nullptr;
        if (object && object->filterCollection()) {
            styleKey = object->filterCollection().get();
            for (const auto& filter : *object->filterCollection()->filtersSnapshot()) {
                readsCompositor = readsCompositor || (filter && filter->dependsOnCompositorImages());
                keepsState = keepsState || (filter && !MNSideBySideFilterClasses::contains(filter->objectClass()));
            }
        }
        if (readsCompositor) {
            result.readCompositor.push_back(representation);
            continue;
        }
        const std::size_t index = onLanes.size();
        onLanes.push_back(representation);
        parent.push_back(index);
        if (!keepsState)
            continue;
        for (const void* key : {static_cast<const void*>(object.get()), styleKey}) {
            if (!key)
                continue;
            const auto [found, added] = firstWithKey.emplace(key, index);
            if (!added)
                parent[root(index)] = root(found->second);
        }
    }
    // Lanes in the order of their first representation.
    constexpr std::size_t kNoLane = std::size_t(-1);
    std::vector<std::size_t> laneOfRoot(onLanes.size(), kNoLane);
    std::vector<std::size_t> laneOf(onLanes.size());
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < onLanes.size(); ++i) {
        auto& lane = laneOfRoot[root(i)];
        if (lane == kNoLane) {
            lane = sizes.size();
            sizes.push_back(0);
        }
        laneOf[i] = lane;
        ++sizes[lane];
    }
    result.offsets.resize(sizes.size() + 1);
    for (std::size_t lane = 0; lane < sizes.size(); ++lane)
        result.offsets[lane + 1] = result.offsets[lane] + sizes[lane];
    std::vector<std::size_t> next(result.offsets.begin(), result.offsets.end() - 1);
    result.members.resize(onLanes.size());
    for (std::size_t i = 0; i < onLanes.size(); ++i)
        result.members[next[laneOf[i]]++] = std::move(onLanes[i]);
    return result;
}

} // namespace

void MNCompositor::renderObjectRepresentationsWithCompletionHandler(
    const std::function<void(bool, const RepresentationList&)>& completion)
{
    if (m_tornDown) {
        MNLogging::logFromObjectTypeMessage("MNCompositor", 0, "No Color Space Ref for Compositor");
        completion(true, {});
        return;
    }
    // Only the out-of-date ones are put in order: a step that moves one object of thousands
    // sorts one.
    // Sorted by their ranges read once each, then taken in that order: the set of
    // representations is read only here, and a wave marks off what it renders by position.
    struct Scheduled
    {
        double to;
        double from;
        const RepresentationPointer* representation;
    };
    std::vector<Scheduled> order;
    for (const auto& representation : m_objectRepresentations)
        if (!representation->isContentCurrent() || !representation->isGeometryCurrent())
            order.push_back({representation->toZRange(), representation->fromZRange(), &representation});
    std::sort(order.begin(), order.end(), [](const Scheduled& a, const Scheduled& b) {
        if (a.to != b.to)
            return a.to < b.to;
        return a.from < b.from;
    });
    RepresentationList scheduled;
    scheduled.reserve(order.size());
    for (const auto& entry : order)
        scheduled.push_back(*entry.representation);
    order = {};
    // The positions in `scheduled` still to render, in its order.
    std::vector<std::size_t> toRender(scheduled.size());
    for (std::size_t i = 0; i < toRender.size(); ++i)
        toRender[i] = i;
    const auto start = std::chrono::steady_clock::now();
    const auto total = std::int64_t(scheduled.size());
    std::int64_t completed = 0;
    const std::int32_t optimizationMode = m_optimizationMode;

    while (!toRender.empty() && !m_isCurrentRebuildCanceled) {
        RepresentationList ready;
        std::vector<std::size_t> waiting;
        for (const std::size_t index : toRender) {
            if (!scheduled[index]->waitsOnOtherObjectRepresentations())
                ready.push_back(scheduled[index]);
            else
                waiting.push_back(index);
        }
        if (ready.empty()) {
            // The rest waits on each other: they stay out of date and this pass ends.
            MNLogging::logFromObjectTypeMessage("MNCompositor", 0,
                                                "BAILING RENDERING - CIRCULAR REFERENCE. Objects to update " +
                                                    std::to_string(toRender.size()));
            break;
        }
        toRender.swap(waiting);

        const auto wave = lanesOfWave(ready);
        const auto renderAndCommit = [this](const RepresentationPointer& representation) {
            renderOneRepresentation(representation);
            if (auto buffer = takeCommandBufferForRebuildRender()) {
                buffer->commit();
                waitIfPending(buffer);
            }
        };
        if (wave.laneCount() == 1) {
            wave.forEachInLane(0, renderAndCommit);
        } else {
            platform::Dispatch::apply(wave.laneCount(), [&](std::size_t i) {
                // Isolated: a worker waiting inside one representation's own loops takes no
                // other lane meanwhile, so one lane's drawing never runs nested in another's.
                tbb::this_task_arena::isolate([&] {
                    const MNCompositorThreadCommandBufferScope ownBuffer(*this);
                    const MNCompositorLaneRecording ownChanges(*this);
                    wave.forEachInLane(i, renderAndCommit);
                });
            });
        }
        for (const auto& representation : wave.readCompositor)
            renderAndCommit(representation);

        if (optimizationMode != 3) {
            std::shared_ptr<platform::gpu::CommandBuffer> lastCommitted;
            RepresentationList optimize;
            for (const auto& representation : ready)
                if (representation->needsToOptimizeForOptimizationMode(optimizationMode))
                    optimize.push_back(representation);
        platform::Dispatch::apply(optimize.size(), [&](std::size_t i) {
                optimize[i]->prepareForOptimizationMode(optimizationMode);
            });
            lastCommitted.reset();
            for (const auto& representation : optimize) {
                representation->optimizeForOptimizationMode(optimizationMode);
                if (auto buffer = takeCommandBufferForRebuildRender()) {
                    buffer->commit();
                    lastCommitted = buffer;
                }
            }
            waitIfPending(lastCommitted);
        }
        completed += std::int64_t(ready.size());
        sendRenderProgressToDelegateWithCompletedObjectsAndTotalCount(completed, total);
    }
    if (m_userIsChanging) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_longestRenderingPassDuringUserChanges = std::max(m_longestRenderingPassDuringUserChanges, seconds);
    }
    completion(true, scheduled);
}

void MNCompositor::renderOneRepresentation(const RepresentationPointer& representation)
{
    const auto& object = representation->object();
    // The numbers the pass is current with are read before it reads the object: an edit made
    // on the main thread while the pass runs leaves them behind, so the next pass renders again
    // instead of taking a picture of the older state for the newer one.
    const std::int64_t contentNumber = representation->contentIsDirtyMagicNumber();
    const std::int64_t instancesContentNumber = representation->combinedContentMagicNumberForInstances();
    const std::int64_t geometryNumber = representation->geometryIsDirtyMagicNumber();
    const std::int64_t instancesGeometryNumber = representation->combinedGeometryMagicNumberForInstances();
    // A pass that only moves the object leaves what each plane draws as it was; any other pass
    // may have changed it (filters that read what lies behind the object are marked dirty in
    // content by a move, so they are here too).
    const bool remakesContent = !representation->isContentCurrent();
    representation->updateWillBegin();
    representation->createUpdateAndRenderPlanes();
    representation->removeUnusedPlanesForResponsibleCreator(representation.get());

    double front = 1000;
    double back = -1000;
    // The stack as it stood when the pass reached the object: the main thread may replace it
    // meanwhile, never change it under us.
    std::shared_ptr<const MNFilterCollection::FilterList> filters;
    if (object && object->filterCollection())
        filters = object->filterCollection()->filtersSnapshot();
    static const MNFilterCollection::FilterList kNoFilters;
    for (const auto& filter : filters ? *filters : kNoFilters) {
        if (!filter)
            continue;
        if (filter->enabled() && filter->isValidForObjectReasonString(*object, nullptr)) {
            const double scale = representation->effectiveContentsScale();
            const auto planes =
                filter
                    ->alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                        representation, scale, *this, !representation->isContentCurrent(),
                        !representation->isGeometryCurrent(), m_renderingMode);
            const bool behind = filter->planesShouldBeOrderedBehindMask();
            for (const auto& plane : planes) {
                if (!plane)
                    continue;
                plane->setSorting(behind ? back-- : front++);
            }
        }
        representation->assignZOrderToPlanes();
        representation->removeUnusedPlanesForResponsibleCreator(filter.get());
    }

    wrapForOpacityAndBlendMode(representation);

    representation->updateDidEnd();
    if (remakesContent)
        for (const auto& plane : representation->planes())
            plane->renewContentGeneration();
    representation->setIsContentCurrent(true);
    representation->setCurrentObjectContentMagicNumber(contentNumber);
    representation->setCurrentContentsScale(representation->effectiveContentsScale());
    representation->setCurrentContentRenderingMode(m_renderingMode);
    representation->setCurrentAppearanceGeneralTint(MNAppearanceHelper::sharedAppearanceHelper()->generalTint());
    representation->setCombinedContentMagicNumberForAllInstances(instancesContentNumber);
    representation->markGeometryAsCurrentAsOf(geometryNumber, instancesGeometryNumber);
}

void MNCompositor::wrapForOpacityAndBlendMode(const RepresentationPointer& representation)
{
    const auto& object = representation->object();
    const std::string copyIdentifier = identifierWithRepresentation("Copy for opacity for ", representation.get());
    const std::string collapseIdentifier = identifierWithRepresentation("Collapse for ", representation.get());
    const double opacity = representation->objectOpacityToUse();
    const std::int32_t blendMode = object ? object->blendMode() : 0;
    if (!(opacity < 1.0) && blendMode == 0) {
        representation->removePlaneForIdentifierIfPresent(copyIdentifier);
        representation->removePlaneForIdentifierIfPresent(collapseIdentifier);
        return;
    }
    const auto visible =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, true, true);
    if (visible.empty()) {
        representation->removePlaneForIdentifierIfPresent(copyIdentifier);
        representation->removePlaneForIdentifierIfPresent(collapseIdentifier);
        return;
    }
    if (visible.size() == 1) {
        const auto& source = visible.front();
        auto copy =
            representation
                ->findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                    copyIdentifier, source, representation, true, false);
        if (!copy)
            return;
        auto copyBitmap = std::dynamic_pointer_cast<BitmapPlane>(copy);
        auto sourceBitmap = std::dynamic_pointer_cast<BitmapPlane>(source);
        if (copyBitmap && sourceBitmap)
            copyBitmap->setContentsScale(sourceBitmap->contentsScale());
        copy->setOpacity(copy->opacity() * opacity);
        copy->setBlendMode(blendMode);
        representation->addPlane(copy);
        copy->setRepresentingPlanes({source});
        copy->setSorting(source->sorting() + 0.01);
        copy->setShouldBeAutomaticallyRemovedIfResponsibleCreatorDidNotAddPlaneToUsedPlanes(false);
        representation->removePlaneForIdentifierIfPresent(collapseIdentifier);
        return;
    }
    auto collapse = std::dynamic_pointer_cast<CombinePlane>(representation->findPlaneAndMarkUsed(collapseIdentifier));
    if (!collapse) {
        collapse = BasePlane::create<CombinePlane>(representation, collapseIdentifier, representation);
        representation->addPlane(collapse);
    }
    collapse->setCommands({PlanesCommand::initWithPlanesAndCommandType(visible, PlanesCommand::kDraw)});
    collapse->setRepresentingPlanes(visible);
    const double t = m_renderingMode == BasePlane::kRenderingModePixelAligned ? 1.0 : m_passContentsScale;
    collapse->setRect(MNCompositorBaseObjectRepresentation::snapRectOutwardToPixelsAtScale(
        MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(visible), t));
    collapse->setOpacity(opacity);
    collapse->setBlendMode(blendMode);
    collapse->setSorting(500);
    collapse->setShouldBeAutomaticallyRemovedIfResponsibleCreatorDidNotAddPlaneToUsedPlanes(false);
    collapse->setTypeFlags(BasePlane::kTypeFlagCombine);
    if (!representation->isContentCurrent())
        MNCompositorLaneRecording::record(*this, MNCompositorLaneRecording::kContentsChanged, collapse);
    representation->removePlaneForIdentifierIfPresent(copyIdentifier);
}

void MNCompositor::sendRenderProgressToDelegateWithCompletedObjectsAndTotalCount(std::int64_t completed,
                                                                                std::int64_t total)
{
    if (platform::isMainThread()) {
        if (auto delegate = this->delegate())
            delegate->compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(*this, completed,
                                                                                                          total);
        return;
    }
    // The delegate is taken here, on the rendering thread: a compositor rendering an image on a
    // worker is torn down there, possibly before the main thread runs this, and teardown clears
    // the delegate. Most such compositors have none, and then nothing is posted at all.
    std::weak_ptr<MNCompositorDelegate> weakDelegate = m_delegate;
    if (weakDelegate.expired())
        return;
    std::weak_ptr<MNCompositor> weak = std::static_pointer_cast<MNCompositor>(shared_from_this());
    platform::Dispatch::mainQueue().async([weak, weakDelegate, completed, total] {
        auto self = weak.lock();
        auto delegate = weakDelegate.lock();
        if (!self || !delegate)
            return;
        delegate->compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(*self, completed,
                                                                                                      total);
    });
}
