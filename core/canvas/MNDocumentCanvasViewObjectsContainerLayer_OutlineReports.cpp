// Which objects each plane outlines, from the compositor's plane reports. Opening a document
// reports every plane of every object, and the first frame reads none of it: only hit-tests and
// outlines do. So, while no outline is cached, reports are kept in order and filed by the first
// reader, which then sees exactly what filing each report at once would have left.

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"

#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/helpers/MNPathDescriptor.h"

namespace {

const std::set<std::string>& objectsOutlinedBy(const MNCompositorObjectRepresentationBasePlane& plane, bool isCompleteRemove)
{
    static const std::set<std::string> kNoObjects;
    const auto& reported = plane.shouldBeUsedInOutlineForObjectIdentifiers();
    return !isCompleteRemove && reported ? *reported : kNoObjects;
}

} // namespace

void MNDocumentCanvasViewObjectsContainerLayer::updateOutlineTrackingForPlane(const PlanePointer& plane, bool isCompleteRemove)
{
    if (!plane)
        return;
    // Hit-test rectangles are unions of these planes: filing the report marks the objects it
    // touches as stale in the hit-test snapshot.
    // Kept reports are bounded by the planes there are: a canvas edited for long without a
    // single hit-test files them now and then instead of keeping every removed plane alive.
    const std::size_t bound = 4 * (m_planeIdentifierToPlaneMap.size() + m_planeIdentifierToPlaneLayerMap.size()) + 4096;
    if (m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails.empty() && m_outlineReportsToFile.size() < bound) {
        // Nothing cached depends on the maps, so filing later changes no answer.
        m_outlineReportsToFile.push_back({plane, isCompleteRemove});
        return;
    }
    fileOutlineReports();
    // Cached outlines of the objects the plane outlined or outlines now are stale.
    if (!m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails.empty()) {
        auto dropCache = [&](const std::string& object) {
            auto found = m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails.find(object);
            if (found == m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails.end())
                return;
            for (auto& [details, outline] : found->second)
                outline->teardown();
            m_objectIdentifierToCachedOutlinePathDescriptorMapByDetails.erase(found);
        };
        for (const auto& object : objectsOutlinedBy(*plane, isCompleteRemove))
            dropCache(object);
        if (auto old = m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap.find(plane->globalUniqueIdentifier());
            old != m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap.end())
            for (const auto& object : std::set<std::string>(old->second))
                dropCache(object);
    }
    fileOutlineReport(plane, isCompleteRemove);
}

void MNDocumentCanvasViewObjectsContainerLayer::fileOutlineReports() const
{
    if (m_outlineReportsToFile.empty())
        return;
    // Taken first: filing releases removed planes, whose teardown must not find the list half
    // walked.
    auto reports = std::move(m_outlineReportsToFile);
    m_outlineReportsToFile.clear();
    for (const auto& report : reports)
        fileOutlineReport(report.plane, report.isCompleteRemove);
}

void MNDocumentCanvasViewObjectsContainerLayer::fileOutlineReport(const PlanePointer& plane, bool isCompleteRemove) const
{
    const auto& key = plane->globalUniqueIdentifier();
    // Read in place: copying both sets per reported plane cost more than the rest of opening.
    static const std::set<std::string> kNoObjects;
    const std::set<std::string>& newSet = objectsOutlinedBy(*plane, isCompleteRemove);
    auto oldEntry = m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap.find(key);
    const bool hadEntry = oldEntry != m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap.end();
    const std::set<std::string>& oldSet = hadEntry ? oldEntry->second : kNoObjects;
    const bool changed = newSet != oldSet;
    if (m_hitTestSnapshot) {
        m_hitTestStaleObjects.insert(newSet.begin(), newSet.end());
        m_hitTestStaleObjects.insert(oldSet.begin(), oldSet.end());
    }

    if (changed) {
        for (const auto& object : newSet) {
            if (!oldSet.count(object))
                m_objectIdentifierToPlaneIdentifiersToBeUsedForOutlineMap[object].insert(key);
        }
        for (const auto& object : oldSet) {
            if (newSet.count(object))
                continue;
            auto found = m_objectIdentifierToPlaneIdentifiersToBeUsedForOutlineMap.find(object);
            if (found == m_objectIdentifierToPlaneIdentifiersToBeUsedForOutlineMap.end())
                continue;
            found->second.erase(key);
            if (found->second.empty())
                m_objectIdentifierToPlaneIdentifiersToBeUsedForOutlineMap.erase(found);
        }
    }

    if (newSet.empty()) {
        if (hadEntry)
            m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap.erase(oldEntry);
    } else if (!hadEntry) {
        m_planeIdentifierToObjectIdentifiersMapThatShouldBeUsedInOutlineMap.emplace(key, newSet);
    } else if (changed) {
        oldEntry->second = newSet;
    }
    if (!isCompleteRemove)
        m_planeIdentifierToPlaneMap[key] = plane;
    else
        m_planeIdentifierToPlaneMap.erase(key);
}
