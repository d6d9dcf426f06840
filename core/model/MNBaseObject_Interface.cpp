// The base answers of the object interface that subclasses override.

#include "core/model/MNBaseObject.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/model/MNPathBrush.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <limits>

namespace {
bool isIgnored(const std::shared_ptr<MNBaseFilter>& filter, const std::vector<std::shared_ptr<MNBaseFilter>>& ignored)
{
    return std::find(ignored.begin(), ignored.end(), filter) != ignored.end();
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}
} // namespace

// --- Mask and geometry (the computed defaults are in MNBaseObject_Geometry.cpp) ---------------------

std::optional<std::vector<platform::Point>> MNBaseObject::boundingPointsToUseForGroupScaling() const
{
    return std::nullopt;
}

// --- Insertion and removal -------------------------------------------------------------------------

void MNBaseObject::willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    // A pasted or duplicated object rejoins the shared style it was copied from.
    if (container && container->sharedFilterCollectionsContainer())
        container->sharedFilterCollectionsContainer()->reassignFilterCollectionOfObjectToSharedIfNecessary(sharedBaseObject());
    platform::ChangeAnnouncement announce(this, "canAssignEnclosingGroupObjectCombineMode");
}

void MNBaseObject::willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>&)
{
    // Only a shared style is let go, and not while undoing or redoing. The style is asked first:
    // moving the object reads the style anyway, and every object of a canvas passes here when
    // it is removed, so the undo manager's line is loaded only for objects with a shared style.
    // While no style at all is shared, this one is not either; that is known without waiting
    // for the style's line, which the move out of the canvas reads next, when the walk asking
    // for it ahead has had time to bring it in.
    if (MNFilterCollection::anyFilterCollectionIsShared() && m_filterCollection &&
        m_filterCollection->isSharedFilterCollection()) {
        const auto& undo = latestUndoManager();
        if (!(undo && (undo->isUndoing() || undo->isRedoing())))
            setFilterCollection(nullptr);
    }
    platform::ChangeAnnouncement announce(this, "canAssignEnclosingGroupObjectCombineMode");
}

void MNBaseObject::willBeDeletedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>&)
{
    // No instance anywhere, none to tell: the object's lines beyond its class are not loaded.
    if (!anyObjectHasReferencingInstances())
        return;
    // undoManager() without the copy: every object of a canvas passes here when it is deleted.
    const auto& undo = latestUndoManager();
    if (undo && (undo->isUndoing() || undo->isRedoing()))
        return;
    // Instances are told by key: their class lives above this layer.
    for (const auto& instance : ObjectList(m_referencingInstanceObjects))
        if (instance && instance->respondsToKey("rootObjectOfInstance"))
            instance->setValueForKey(platform::Value(), "rootObjectOfInstance");
}

void MNBaseObject::didReorderInObjectContainer(const std::shared_ptr<MNObjectsContainer>&)
{
    platform::ChangeAnnouncement announce(this, "canAssignEnclosingGroupObjectCombineMode");
}

void MNBaseObject::willBeAddedToGroupObject(const std::shared_ptr<MNGroupObject>& group)
{
    if (auto container = group ? group->objectsContainer() : nullptr)
        if (const auto& shared = container->sharedFilterCollectionsContainer())
            shared->reassignFilterCollectionOfObjectToSharedIfNecessary(sharedBaseObject());
    platform::ChangeAnnouncement announce(this, "canAssignEnclosingGroupObjectCombineMode");
}

void MNBaseObject::willBeRemovedFromGroupObject(const std::shared_ptr<MNGroupObject>&)
{
    platform::ChangeAnnouncement announce(this, "canAssignEnclosingGroupObjectCombineMode");
}

void MNBaseObject::didReorderInGroupObject(const std::shared_ptr<MNGroupObject>&)
{
    platform::ChangeAnnouncement announce(this, "canAssignEnclosingGroupObjectCombineMode");
}

// --- Newly created objects -------------------------------------------------------------------------

void MNBaseObject::insertDefaultPropertiesInTimelineManager(const std::shared_ptr<MNObjectsTimelineManager>& manager)
{
    if (!manager)
        return;
    const float now = manager->currentTime();
    auto self = std::static_pointer_cast<MNTimelineAnimateableObject>(sharedBaseObject());
    if (!(now > 0.0f) || manager->findPropertyForObjectAndPropertyName(self, "enabled"))
        return;
    // An object made later in the animation appears at the time it was made.
    auto property = manager->findOrCreatePropertyForObjectAndPropertyName(self, "enabled");
    auto start = property->findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(0.0f, 0.0f);
    auto current = property->findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(now, 0.0f);
    start->setValue(platform::Value(false));
    current->setValue(platform::Value(true));
}

void MNBaseObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other)
{
    if (!other || !supportsBrush())
        return;
    setBrush(other->brush() ? platform::copyAs<MNPathBrush>(other->brush()) : nullptr);
    setBrushEnabled(other->brushEnabled());
    setBrushWidth(other->brushWidth());
    setDropCollidingSegmentsWhenApplyingBrush(other->dropCollidingSegmentsWhenApplyingBrush());
    setReverseBrush(other->reverseBrush());
}

// --- Changes of other objects ----------------------------------------------------------------------

void MNBaseObject::objectsChangedInObjectsContainer(const ObjectList& changed,
                                                    const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!container || !hasFiltersDependingOnCompositorImages())
        return;
    const ObjectList flat = container->allObjectsIncludingSubObjects();
    auto indexOf = [&flat](const MNBaseObject* object) -> std::int64_t {
        for (std::size_t i = 0; i < flat.size(); ++i)
            if (flat[i].get() == object)
                return static_cast<std::int64_t>(i);
        return -1;
    };
    const std::int64_t own = indexOf(this);
    if (own < 0)
        return;
    for (const auto& other : changed) {
        if (!other || other.get() == this)
            continue;
        const std::int64_t index = indexOf(other.get());
        // A changed object drawn before this one (lower in the flat order) shows through it.
        if (index >= 0 && index - own < 0) {
            markContentAsDirty();
            return;
        }
    }
}

void MNBaseObject::objectsDeletedInObjectsContainer(const ObjectList&, const std::shared_ptr<MNObjectsContainer>&)
{
    if (hasFiltersDependingOnCompositorImages())
        markContentAsDirty();
}

void MNBaseObject::wantsObjectsChangedCallsValueHasBeenChanged()
{
    if (auto container = objectsContainer())
        container->wantsObjectsChangedCallsValueMayHaveChangedForObject(*this);
}

// --- Filters ---------------------------------------------------------------------------------------

bool MNBaseObject::hasFiltersDependingOnCompositorImages() const
{
    return filtersDependOnCompositorImages();
}

bool MNBaseObject::filtersDependOnCompositorImages() const
{
    if (!m_filterCollection)
        return false;
    // A filter's answer belongs to its class, so the answer changes only with the stack or the
    // style: kept with the generation of stacks it was found in, a walk over every object asks
    // the object alone instead of loading each style.
    const std::uint64_t generation = MNFilterCollection::filterStacksGeneration();
    const std::uint64_t cached = m_filtersDependingOnCompositorImagesCache.load(std::memory_order_relaxed);
    if ((cached >> 1) == generation)
        return (cached & 1) != 0;
    bool answer = false;
    for (const auto& filter : m_filterCollection->filters())
        if (filter && filter->dependsOnCompositorImages()) {
            answer = true;
            break;
        }
    m_filtersDependingOnCompositorImagesCache.store((generation << 1) | (answer ? 1 : 0), std::memory_order_relaxed);
    return answer;
}

void MNBaseObject::storeFilterCollection(std::shared_ptr<MNFilterCollection> collection)
{
    m_filterCollection = std::move(collection);
    m_filtersDependingOnCompositorImagesCache.store(0, std::memory_order_relaxed);
}

bool MNBaseObject::resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(
    bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const
{
    if (!supportsPathDescriptor())
        return false;
    if (!applyingFilters || !m_filterCollection)
        return true;
    for (const auto& filter : m_filterCollection->filters()) {
        if (!filter || !filter->enabled() || isIgnored(filter, ignoredFilters))
            continue;
        if (filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(ignoredFilters,
                                                                                                       *this))
            return false;
    }
    return true;
}

bool MNBaseObject::resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(
    bool applyingFilters, const std::vector<std::shared_ptr<MNBaseFilter>>& ignoredFilters) const
{
    if (!supportsPathDescriptor())
        return false;
    if (!applyingFilters || !m_filterCollection)
        return true;
    bool addsPlanes = false;
    for (const auto& filter : m_filterCollection->filters()) {
        if (!filter || !filter->enabled() || isIgnored(filter, ignoredFilters))
            continue;
        if (filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(ignoredFilters,
                                                                                                       *this))
            return false;
        if (!addsPlanes)
            addsPlanes = filter->returnsAdditionalPlanesAndIsNotJustReplacingMask();
    }
    return !(m_opacity < 1.0f && addsPlanes);
}

bool MNBaseObject::supportsDistorter() const
{
    return resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(false, {});
}

bool MNBaseObject::shouldUseEffectsScalingForPreviews() const
{
    if (!classSupportsEffectScaling())
        return false;
    if (!m_filterCollection || m_filterCollection->filters().empty())
        return true;
    for (const auto& filter : m_filterCollection->filters())
        if (filter && filter->enabled() && !filter->shouldUseEffectsScalingForPreviews())
            return false;
    return true;
}

bool MNBaseObject::anyFilterWillConvertCombinePlanesToBitmapPlanes() const
{
    if (m_filterCollection)
        for (const auto& filter : m_filterCollection->filters())
            if (filter->enabled() && filter->willConvertCombinePlanesToBitmapPlanes())
                return true;
    return false;
}

bool MNBaseObject::hasMaskReplaceFilters() const
{
    if (m_filterCollection)
        for (const auto& filter : m_filterCollection->filters())
            if (filter->enabled() && filter->filterType() == 2)
                return true;
    return false;
}

bool MNBaseObject::isFirstMaskReplaceFilter(const MNBaseFilter& filter) const
{
    // Fills ask this while they render: the stack is read from its snapshot, which an edit on
    // the main thread replaces but never frees under the reader.
    if (m_filterCollection)
        if (const auto stack = m_filterCollection->filtersSnapshot())
            for (const auto& candidate : *stack)
                if (candidate && candidate->enabled() && candidate->filterType() == 2)
                    return candidate.get() == &filter;
    return false;
}

std::vector<std::shared_ptr<MNColorHandle>> MNBaseObject::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    if (!m_filterCollection)
        return handles;
    for (const auto& filter : m_filterCollection->filters()) {
        if (!filter || !filter->enabled())
            continue;
        auto own = filter->collectAllUsedColorHandles();
        handles.insert(handles.end(), own.begin(), own.end());
    }
    return handles;
}

// --- Canvas view, menus, presets -------------------------------------------------------------------

std::string MNBaseObject::displayName() const
{
    return className();
}

bool MNBaseObject::isCompatibleToFilterPresetCategory(std::string_view category) const
{
    return !(category == "Extrude" && !supportsPathDescriptor());
}

bool MNBaseObject::classIsCompatibleToFilterPresetCategory(std::string_view category)
{
    return !(startsWith(category, "Background") || startsWith(category, "Image") || startsWith(category, "Lens Flares"));
}

bool MNBaseObject::isCompatibleToStylePreset(const platform::ValueDictionary& objectPropertiesOfPreset) const
{
    return objectPropertiesOfPreset.find("MNLenseFlareObject") == objectPropertiesOfPreset.end();
}

// --- After reading and after structure edits -------------------------------------------------------

void MNBaseObject::postProcessAfterLoadingFromFile()
{
    if (m_filterCollection)
        m_filterCollection->postProcessAfterLoadingFromFile();
}

std::optional<MNIdentifierReplacementMap>
MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers()
{
    // Nearly always no object at all waits for a label: then this one does not either, and the
    // line holding its identifier is not read.
    if (!MNLabelIdentifierToRestore::anyHeld())
        return std::nullopt;
    if (m_labelUniqueIdentifierToRestoreAfterCopy) {
        if (auto container = objectsContainer())
            if (auto label = container->labelForUniqueIdentifier(*m_labelUniqueIdentifierToRestoreAfterCopy))
                label->assignLabelToObject(sharedBaseObject());
        m_labelUniqueIdentifierToRestoreAfterCopy.reset();
    }
    return std::nullopt;
}
