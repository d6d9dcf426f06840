/*
 * Holds the planes that draw one object for a compositor, decides whether their content and
 * geometry are still current, and spreads them over the object's z range. An update pass runs from
 * updateWillBegin to updateDidEnd: planes found or added in between are noted in m_usedPlanes, and
 * at the end the unnoted ones that allow it are dropped, before outline marks and z orders are
 * set. Currency is judged by comparing stored change counters, ranges and render settings with the
 * present ones. The plane list, hash set and identifier map must agree, so planes enter through
 * addPlane and leave through removePlane or teardown.
 */
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorLaneRecording.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNLogging.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

const platform::ClassInfo& MNCompositorBaseObjectRepresentation::classInfo()
{
    // The static local makes the registration run once, on the first call; later calls return the
    // same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorBaseObjectRepresentation>("MNCompositorBaseObjectRepresentation",
                                                                     platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorBaseObjectRepresentation)

MNCompositorBaseObjectRepresentation::~MNCompositorBaseObjectRepresentation() = default;

MNCompositorBaseObjectRepresentation::RepresentationPointer
MNCompositorBaseObjectRepresentation::create(const std::shared_ptr<MNCompositor>& compositor,
                                             std::shared_ptr<MNBaseObject> object)
{
    auto representation = std::make_shared<MNCompositorBaseObjectRepresentation>();
    representation->initWithObjectAndCompositor(std::move(object), compositor);
    return representation;
}

void MNCompositorBaseObjectRepresentation::initWithObjectAndCompositor(std::shared_ptr<MNBaseObject> object,
                                                                       const std::shared_ptr<MNCompositor>& compositor)
{
    m_object = std::move(object);
    m_compositor = compositor;
    // Three is only a starting capacity; more planes simply make the containers grow.
    m_planes.reserve(3);
    m_identifierToPlaneMap.reserve(3);
}

// --- Currency ---------------------------------------------------------------------------------

namespace {

// Sums that wrap on overflow: unsigned arithmetic, then back to signed.
std::int64_t wrappingAdd(std::int64_t a, std::int64_t b)
{
    // Signed overflow would be undefined behaviour. Here the largest 64-bit value plus 1 gives the
    // smallest one, which is fine because the sums are only compared for equality.
    return std::int64_t(std::uint64_t(a) + std::uint64_t(b));
}

// Both limits are float values widened to double, so the first is about 0.400000006 and a pass of
// exactly 0.4 does not exceed it.
constexpr double kSlowPassLimit = double(0.4f);
constexpr double kSlightlySlowPassLimit = double(0.2f);

} // namespace

// Adds up the content counters of the instance chain, skipping null entries. An empty chain gives
// 0, and the order of the chain does not matter.
std::int64_t MNCompositorBaseObjectRepresentation::combinedContentMagicNumberForInstances() const
{
    std::int64_t sum = 0;
    for (const auto& representation : m_instanceChain)
        if (representation)
            sum = wrappingAdd(sum, representation->contentIsDirtyMagicNumber());
    return sum;
}

std::int64_t MNCompositorBaseObjectRepresentation::combinedGeometryMagicNumberForInstances() const
{
    std::int64_t sum = 0;
    for (const auto& representation : m_instanceChain)
        if (representation)
            sum = wrappingAdd(sum, representation->geometryIsDirtyMagicNumber());
    return sum;
}

std::int64_t MNCompositorBaseObjectRepresentation::contentIsDirtyMagicNumber() const
{
    // Without an object the counter reads 0, so two checks made without an object compare as
    // equal.
    return m_object ? m_object->contentIsDirtyMagicNumber() : 0;
}

std::int64_t MNCompositorBaseObjectRepresentation::geometryIsDirtyMagicNumber() const
{
    return m_object ? m_object->geometryIsDirtyMagicNumber() : 0;
}

void MNCompositorBaseObjectRepresentation::markGeometryAsCurrent()
{
    markGeometryAsCurrentAsOf(geometryIsDirtyMagicNumber(), combinedGeometryMagicNumberForInstances());
}

// Stores counters read by the caller, possibly earlier. If the object changes after they were
// read, its counter differs from the stored one and the next geometry check notices it, which
// reading them afresh here would hide.
void MNCompositorBaseObjectRepresentation::markGeometryAsCurrentAsOf(std::int64_t geometryNumber,
                                                                     std::int64_t instancesGeometryNumber)
{
    m_isGeometryCurrent = true;
    m_currentObjectGeomeryMagicNumber = geometryNumber;
    // The z range is taken as it stands now, not as it stood when the caller read the counters.
    m_currentGeometryFromZRange = m_fromZRange;
    m_currentGeometryToZRange = m_toZRange;
    m_combinedGeometryMagicNumberForAllInstances = instancesGeometryNumber;
}

void MNCompositorBaseObjectRepresentation::determineIfContentIsCurrentWithAnySubObjectWithDirtyContent(bool dirty)
{
    // A dirty sub-object settles the answer at once. Otherwise the flag starts as true and is
    // cleared below if a single comparison fails.
    m_isContentCurrent = !dirty;
    if (dirty)
        return;
    const auto compositor = this->compositor();
    const std::int32_t mode = compositor ? compositor->renderingMode() : 0;
    // In mode 1 content counts as current only while the geometry flag is set at this moment; the
    // other modes ignore that flag.
    bool current = !compositor || mode != 1 || m_isGeometryCurrent;
    current = current && contentIsDirtyMagicNumber() == m_currentObjectContentMagicNumber;
    // A changed scale is tolerated only if the object says its filtered result is a path or
    // combined planes, with no filter ignored. Testing current first keeps this assignment from
    // turning an earlier failure back into true.
    if (current && effectiveContentsScale() != m_currentContentsScale)
        current = m_object && m_object->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {});
    current = current && m_currentContentRenderingMode == mode;
    current = current && m_currentAppearanceGeneralTint == MNAppearanceHelper::sharedAppearanceHelper()->generalTint();
    current = current && m_combinedContentMagicNumberForAllInstances == combinedContentMagicNumberForInstances();
    if (!current)
        m_isContentCurrent = false;
}

void MNCompositorBaseObjectRepresentation::determineIfGeometryIsCurrentWithAnySubObjectWithDirtyGeometry(bool dirty)
{
    m_isGeometryCurrent = !dirty;
    if (dirty)
        return;
    // An unchanged object counter is not enough: a moved z range or a changed total over the
    // instances also makes the geometry stale. If the counter differs and there is an instance
    // chain, the content flag is cleared instead and the geometry flag stays true.
    if (geometryIsDirtyMagicNumber() == m_currentObjectGeomeryMagicNumber) {
        if (m_currentGeometryFromZRange != m_fromZRange || m_currentGeometryToZRange != m_toZRange ||
            m_combinedGeometryMagicNumberForAllInstances != combinedGeometryMagicNumberForInstances())
            m_isGeometryCurrent = false;
    } else if (!m_instanceChain.empty()) {
        // A copy shown through an instance is remade as content.
        m_isContentCurrent = false;
    } else {
        m_isGeometryCurrent = false;
    }
}

void MNCompositorBaseObjectRepresentation::forceMarkContentAndGeometryAsDirty()
{
    m_isContentCurrent = false;
    m_isGeometryCurrent = false;
}

// Gives 0 without a compositor and 1.0 in mode 1. The content check compares this value with the
// stored one, so a scale lowered during user changes makes content stale again once the full scale
// returns, unless the object tolerates scale changes.
double MNCompositorBaseObjectRepresentation::effectiveContentsScale() const
{
    const auto compositor = this->compositor();
    if (!compositor)
        return 0;
    if (compositor->renderingMode() == 1)
        return 1.0;
    const double scale = compositor->contentsScaleToUseForCurrentRenderingPass();
    // Quality is lowered only in mode 0, with the reduction switched on and a user change under
    // way.
    if (compositor->renderingMode() != 0 || !compositor->reduceQualityDuringUserChanges() ||
        !compositor->userIsChanging())
        return scale;
    const auto& changed = compositor->objectsChangedDuringUserChanges();
    bool isChanged = m_object && changed.count(m_object);
    // Walks up the parents until one is found among the changed objects, so changing a parent also
    // lowers the scale of everything below it.
    for (auto up = superObjectRepresentation(); !isChanged && up; up = up->superObjectRepresentation())
        isChanged = up->object() && changed.count(up->object());
    if (!isChanged)
        return scale;
    // The larger limit must be tested first, since a pass above it is above the smaller one too.
    // With a scale of 2, a longest pass of 0.5 gives about 0.33, 0.3 gives about 0.67, and 0.1
    // leaves 2.
    const double longest = compositor->longestRenderingPassDuringUserChanges();
    if (longest > kSlowPassLimit)
        return scale * 0.16666666666666666;
    if (longest > kSlightlySlowPassLimit)
        return scale * 0.3333333333333333;
    return scale;
}

double MNCompositorBaseObjectRepresentation::objectOpacityToUse() const
{
    if (!m_object)
        return 1.0;
    double opacity = double(m_object->opacity());
    if (const auto compositor = this->compositor()) {
        // The set of objects may be absent, which means no reduction. An object in it with opacity
        // 0.8 is drawn with 0.4.
        const auto& reduced = compositor->objectsToDrawWithReducedTransparencyForCurrentRenderingPass();
        if (reduced && reduced->count(m_object))
            opacity *= 0.5;
    }
    return opacity;
}

// --- Lifecycle --------------------------------------------------------------------------------

void MNCompositorBaseObjectRepresentation::teardown()
{
    // The planes move to a local list and the stores are emptied before the first plane is torn
    // down, so code reached from a plane's teardown finds no planes here. Unlike removePlane, this
    // path records nothing with the compositor and sends no end-of-update call.
    const auto planes = std::move(m_planes);
    m_planes.clear();
    m_planesHashTable.clear();
    m_identifierToPlaneMap.clear();
    m_usedPlanes.reset();
    for (const auto& plane : planes)
        plane->teardown();
    m_object.reset();
    m_compositor.reset();
    m_superObjectRepresentation.reset();
    m_instanceChain.clear();
    platform::Object::teardown();
}

void MNCompositorBaseObjectRepresentation::willBeRemoved()
{
    // Iterates over a copy because removePlane erases from m_planes, which would invalidate the
    // loop's iterators.
    for (const auto& plane : PlaneList(m_planes))
        removePlane(plane);
}

void MNCompositorBaseObjectRepresentation::updateWillBegin()
{
    m_isCurrentlyUpdating = true;
    // Starts an empty set, so every plane counts as unused until it is found or added. While the
    // optional is unset, marking has no effect.
    m_usedPlanes.emplace();
    for (const auto& plane : PlaneList(m_planes))
        plane->objectRepresentationWillBeginUpdate();
}

void MNCompositorBaseObjectRepresentation::updateDidEnd()
{
    m_isCurrentlyUpdating = false;
    // Must come before the reset below: without the set, the used test is skipped and every plane
    // that allows automatic removal would be dropped. The null creator means planes of all
    // creators are considered.
    removeUnusedPlanesForResponsibleCreator(nullptr);
    m_usedPlanes.reset();
    if (m_instanceChain.empty())
        markOutlinePlanes();
    // Runs after the removal so that the z range is divided among the remaining planes only.
    assignZOrderToPlanes();
    for (const auto& plane : PlaneList(m_planes))
        plane->objectRepresentationDidEndUpdate();
}

void MNCompositorBaseObjectRepresentation::markOutlinePlanes()
{
    if (!m_object)
        return;
    const std::string& identifier = m_object->uniqueIdentifier();
    PlaneList all;
    collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(all);
    // Planes represented by another plane in the list are left out of the top set, but stay in the
    // full list so that the loop can take this object's identifier off them.
    PlaneList topList = all;
    filterOutAlreadyPresentedPlanesInArrayOfPlanes(topList);
    const PlaneSet top(topList.begin(), topList.end());

    // The second sweep runs only if the first found no eligible plane. It drops the first-sweep
    // exclusion mask, so planes passed over at first become a fallback for the outline.
    for (int sweep = 0; sweep < 2; ++sweep) {
        PlaneSet used;
        bool found = false;
        for (const auto& plane : all) {
            const bool inTop = top.count(plane) != 0;
            const std::uint32_t flags = plane->typeFlags();
            const bool excluded =
                (flags & kOutlineExclusionMask) != 0 || (sweep == 0 && (flags & kOutlineFirstSweepExclusionMask) != 0);
            if (!inTop || excluded) {
                if (!used.count(plane))
                    plane->removeFromObjectIdentifiersThatShouldBeUsedInOutline(identifier);
                continue;
            }
            const auto representing = findBestRepresentingPlanesForPlane(plane);
            if (!representing || representing->empty()) {
                plane->addToObjectIdentifiersThatShouldBeUsedInOutline(identifier);
            } else {
                plane->removeFromObjectIdentifiersThatShouldBeUsedInOutline(identifier);
                for (const auto& stand : *representing) {
                    stand->addToObjectIdentifiersThatShouldBeUsedInOutline(identifier);
                    used.insert(stand);
                }
            }
            found = true;
        }
        if (found)
            break;
    }
}

void MNCompositorBaseObjectRepresentation::postProcessAfterRender()
{
    postProcessForPixelAlignedMode();
}

// --- Plane store ------------------------------------------------------------------------------

MNCompositorBaseObjectRepresentation::PlanePointer
MNCompositorBaseObjectRepresentation::planeForIdentifier(const std::string& identifier) const
{
    const auto found = m_identifierToPlaneMap.find(identifier);
    return found == m_identifierToPlaneMap.end() ? nullptr : found->second;
}

void MNCompositorBaseObjectRepresentation::markPlaneAsUsed(const PlanePointer& plane)
{
    if (m_usedPlanes && plane)
        m_usedPlanes->insert(plane);
}

void MNCompositorBaseObjectRepresentation::recordContentsChangeOfPlane(const PlanePointer& plane) const
{
    if (auto compositor = this->compositor())
        MNCompositorLaneRecording::record(*compositor, MNCompositorLaneRecording::kContentsChanged, plane);
}

void MNCompositorBaseObjectRepresentation::addPlane(const PlanePointer& plane)
{
    // A plane already held returns early, so adding it again neither marks it used nor records it.
    // Marking an existing plane is the work of findPlaneAndMarkUsed or markPlaneAsUsed.
    if (!plane || m_planesHashTable.count(plane))
        return;
    m_planes.push_back(plane);
    m_planesHashTable.insert(plane);
    markPlaneAsUsed(plane);
    // A later plane with the same identifier takes over the map entry, while the earlier one stays
    // in the list and the hash set.
    m_identifierToPlaneMap[plane->identifier()] = plane;
    if (auto compositor = this->compositor())
        MNCompositorLaneRecording::record(*compositor, MNCompositorLaneRecording::kAdded, plane);
    // A plane added during a pass missed the loop in updateWillBegin, so it gets its begin call
    // here.
    plane->objectRepresentationWillBeginUpdate();
}

// The argument is a reference, so do not pass an element of m_planes itself: the erase would shift
// or destroy it while later lines still use it. The loops in this class pass elements of a copy.
void MNCompositorBaseObjectRepresentation::removePlane(const PlanePointer& plane)
{
    if (!plane)
        return;
    if (auto compositor = this->compositor())
        MNCompositorLaneRecording::record(*compositor, MNCompositorLaneRecording::kRemoved, plane);
    m_planesHashTable.erase(plane);
    m_planes.erase(std::remove(m_planes.begin(), m_planes.end(), plane), m_planes.end());
    if (m_usedPlanes)
        m_usedPlanes->erase(plane);
    const auto found = m_identifierToPlaneMap.find(plane->identifier());
    // The entry is erased only if it still points to this plane; another plane may have taken over
    // the identifier, and its entry must survive.
    if (found != m_identifierToPlaneMap.end() && found->second == plane)
        m_identifierToPlaneMap.erase(found);
    // The plane has left all stores by now, and it gets its end call before teardown.
    plane->objectRepresentationDidEndUpdate();
    plane->teardown();
}

void MNCompositorBaseObjectRepresentation::removeUnusedPlanesForResponsibleCreator(const platform::Object* creator)
{
    // A plane is dropped only if it allows automatic removal, was not used in this pass, and
    // belongs to the given creator when one is given.
    for (const auto& plane : PlaneList(m_planes)) {
        if (!plane->shouldBeAutomaticallyRemovedIfResponsibleCreatorDidNotAddPlaneToUsedPlanes())
            continue;
        if (m_usedPlanes && m_usedPlanes->count(plane))
            continue;
        if (creator && plane->responsibleCreator().get() != creator)
            continue;
        removePlane(plane);
    }
}

MNCompositorBaseObjectRepresentation::PlanePointer
MNCompositorBaseObjectRepresentation::findPlaneAndMarkUsed(const std::string& identifier)
{
    auto plane = planeForIdentifier(identifier);
    // Only the first find in a pass resets the outline identifiers. Later finds leave them alone,
    // so identifiers set since then are kept. Outside a pass this is a plain lookup.
    if (plane && m_usedPlanes && !m_usedPlanes->count(plane)) {
        m_usedPlanes->insert(plane);
        plane->setShouldBeUsedInOutlineForObjectIdentifiers(std::nullopt);
    }
    return plane;
}

void MNCompositorBaseObjectRepresentation::removePlaneForIdentifierIfPresent(const std::string& identifier)
{
    // The plane goes whether or not it allows automatic removal; the used mark set by the lookup
    // is erased again by removePlane.
    if (auto plane = findPlaneAndMarkUsed(identifier))
        removePlane(plane);
}

// Builds the identifier from two addresses and the index: a filter at address 4096 with index 2
// and class info at 8192 gives "Filter 4096 Index 2 8192". It therefore stays the same only while
// the filter object stays the same, and means nothing in another run.
std::string MNCompositorBaseObjectRepresentation::planeIdentifierForFilter(const platform::Object* filter,
                                                                          std::int32_t index,
                                                                          const platform::ClassInfo& planeClass)
{
    // Whole numbers, never cut to a fixed buffer: cut texts of two filters could collide.
    return "Filter " + std::to_string(std::int64_t(reinterpret_cast<std::intptr_t>(filter))) + " Index " +
           std::to_string(index) + " " + std::to_string(std::int64_t(reinterpret_cast<std::intptr_t>(&planeClass)));
}

// --- Queries ----------------------------------------------------------------------------------

void MNCompositorBaseObjectRepresentation::filterOutAlreadyPresentedPlanesInArrayOfPlanes(PlaneList& planes) const
{
    // Representers are looked up in the whole input, not in the planes kept so far, so the order
    // of the list does not matter. If A is represented by B and B by C, and all three are present,
    // only C remains; if C is absent, B remains.
    const PlaneSet snapshot(planes.begin(), planes.end());
    PlaneList kept;
    kept.reserve(planes.size());
    for (const auto& plane : planes) {
        const auto representer = plane->alreadyRepresentedByPlane();
        bool remove = representer && snapshot.count(representer);
        // A representer that is about to go (own, not asked for in the running pass) hides nothing.
        if (remove && m_isCurrentlyUpdating && m_planesHashTable.count(representer) && m_usedPlanes &&
            !m_usedPlanes->count(representer))
            remove = false;
        if (!remove)
            kept.push_back(plane);
    }
    planes = std::move(kept);
}

MNCompositorBaseObjectRepresentation::PlaneList
MNCompositorBaseObjectRepresentation::allOrderedPlanesAndReturnOnlyVisible(bool onlyVisible) const
{
    PlaneList result;
    for (const auto& plane : m_planes)
        if (!onlyVisible || plane->isVisible())
            result.push_back(plane);
    // The stable sort leaves planes with equal z order in their m_planes order.
    std::stable_sort(result.begin(), result.end(),
                     [](const PlanePointer& a, const PlanePointer& b) { return a->zOrder() < b->zOrder(); });
    return result;
}

void MNCompositorBaseObjectRepresentation::collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(
    PlaneList& planes) const
{
    // Appends and never clears, so a caller can gather planes from several sources in one list.
    planes.insert(planes.end(), m_planes.begin(), m_planes.end());
}

MNCompositorBaseObjectRepresentation::PlaneList MNCompositorBaseObjectRepresentation::
    allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
        std::uint32_t typeFlags, bool onlyVisible, bool onlyUsedInCurrentPass) const
{
    PlaneList all;
    collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(all);
    // Visible here means not represented by another plane in the list; isVisible is not asked.
    if (onlyVisible)
        filterOutAlreadyPresentedPlanesInArrayOfPlanes(all);
    PlaneList result;
    for (const auto& plane : all) {
        // Flags of 0 accept every plane. Otherwise one shared bit is enough: a plane with bits
        // 0110 matches a request for 0010.
        if (typeFlags != 0 && (plane->typeFlags() & typeFlags) == 0)
            continue;
        // The used set knows only this representation's own planes, so planes collected from
        // elsewhere are kept. Outside a pass nothing is dropped here.
        if (onlyUsedInCurrentPass && m_usedPlanes && !m_usedPlanes->count(plane) && m_planesHashTable.count(plane))
            continue;
        result.push_back(plane);
    }
    return result;
}

MNCompositorBaseObjectRepresentation::PlaneList
MNCompositorBaseObjectRepresentation::allOrderedPlanesForBackgroundCompositionFilters() const
{
    PlaneList result;
    const auto compositor = this->compositor();
    if (!compositor)
        return result;
    // Only representations placed before this one in the z sorting contribute. If this one is not
    // in the list, the result is empty.
    const auto sorted = compositor->objectRepresentationsSortedByToZRange();
    const auto self = std::find_if(sorted.begin(), sorted.end(), [this](const auto& r) { return r.get() == this; });
    if (self == sorted.end())
        return result;
    for (auto it = sorted.begin(); it != self; ++it) {
        const auto planes = (*it)->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, false, true);
        result.insert(result.end(), planes.begin(), planes.end());
    }
    // Filtering waits until all planes are gathered, so a plane represented by one from another
    // representation is also removed.
    filterOutAlreadyPresentedPlanesInArrayOfPlanes(result);
    PlaneList own;
    collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(own);
    const PlaneSet ownSet(own.begin(), own.end());
    // Own planes go last, so one that reached the list can still act as a representer in the
    // filter above.
    std::erase_if(result, [&](const PlanePointer& plane) { return ownSet.count(plane) != 0; });
    return result;
}

MNCompositorBaseObjectRepresentation::RepresentationSet
MNCompositorBaseObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations() const
{
    RepresentationSet result;
    const auto compositor = this->compositor();
    if (!m_object || !compositor || !m_object->filterCollection())
        return result;
    bool depends = false;
    // One filter that needs compositor images is enough. Without any, the sorted list is not
    // requested at all.
    for (const auto& filter : *m_object->filterCollection()->filtersSnapshot())
        if (filter && filter->dependsOnCompositorImages()) {
            depends = true;
            break;
        }
    if (!depends)
        return result;
    const auto sorted = compositor->objectRepresentationsSortedByToZRange();
    const auto self = std::find_if(sorted.begin(), sorted.end(), [this](const auto& r) { return r.get() == this; });
    if (self == sorted.end())
        return result;
    for (auto it = sorted.begin(); it != self; ++it) {
        const auto& other = *it;
        // An earlier representation blocks this one only if its object is visible and its content
        // or geometry is stale; hidden objects are not waited for.
        if (other->object() && other->object()->visible() && (!other->isContentCurrent() || !other->isGeometryCurrent()))
            result.insert(other);
    }
    return result;
}

// --- Z order and optimisation -----------------------------------------------------------------

void MNCompositorBaseObjectRepresentation::sortPlanesBySorting()
{
    // Reorders m_planes itself. Planes with equal sorting values keep their existing relative
    // order.
    std::stable_sort(m_planes.begin(), m_planes.end(),
                     [](const PlanePointer& a, const PlanePointer& b) { return a->sorting() < b->sorting(); });
}

void MNCompositorBaseObjectRepresentation::assignZOrderToPlanes()
{
    sortPlanesBySorting();
    const std::size_t count = m_planes.size();
    if (count == 0)
        return;
    // The upper end is never assigned: four planes in a range from 10 to 20 get a step of 2.5 and
    // the values 10, 12.5, 15 and 17.5. The early return for no planes avoids dividing by zero.
    const double step = (m_toZRange - m_fromZRange) * (1.0 / double(count));
    for (std::size_t i = 0; i < count; ++i)
        m_planes[i]->setZOrder(double(i) * step + m_fromZRange);
}

MNCompositorBaseObjectRepresentation::PlaneList MNCompositorBaseObjectRepresentation::planesToOptimizeInNormalRenderModes() const
{
    // Passing false keeps invisible planes in, so they are optimized as well, in z order.
    return allOrderedPlanesAndReturnOnlyVisible(false);
}

// The requested mode plays no part in the answer. A missing compositor does not prevent
// optimization; rendering modes above 1 do.
bool MNCompositorBaseObjectRepresentation::needsToOptimizeForOptimizationMode(std::int32_t) const
{
    const auto compositor = this->compositor();
    if (compositor && compositor->renderingMode() > 1)
        return false;
    return !m_planes.empty();
}

void MNCompositorBaseObjectRepresentation::prepareForOptimizationMode(std::int32_t mode)
{
    const auto compositor = this->compositor();
    if (compositor && compositor->renderingMode() > 1)
        return;
    // The loop runs over a separate list, so a change to m_planes during these calls does not
    // disturb it.
    for (const auto& plane : planesToOptimizeInNormalRenderModes())
        plane->prepareForOptimizationMode(mode);
}

void MNCompositorBaseObjectRepresentation::optimizeForOptimizationMode(std::int32_t mode)
{
    const auto compositor = this->compositor();
    if (compositor && compositor->renderingMode() > 1)
        return;
    // Uses the same mode test and the same plane selection as prepareForOptimizationMode, so with
    // unchanged state both steps reach the same planes.
    for (const auto& plane : planesToOptimizeInNormalRenderModes())
        plane->optimizeForOptimizationMode(mode);
}

bool MNCompositorBaseObjectRepresentation::loggingShouldBeActive() const
{
    return MNLogging::checkIfLoggingShouldBeActiveForObject(object().get());
}

std::string MNCompositorBaseObjectRepresentation::logDescription() const
{
    const auto& shown = object();
    // The object is gone after teardown, so the text falls back to a placeholder instead of
    // reading a name from null.
    return "<OBJECT REP " + MNLogging::addressText(this) + " " + (shown ? shown->displayName() : std::string("(null)")) +
           ">";
}
