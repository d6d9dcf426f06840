/*
 * Stores the planes that represent one object, in the order they were added and by identifier, and
 * reports additions and removals to the compositor. An update pass opens with updateWillBegin,
 * which starts an empty set of used planes; addPlane and markPlaneAsUsed fill it, and updateDidEnd
 * drops it. The compositor is held weakly, so once it is gone planes can still be stored and
 * removed, but nothing is recorded.
 */
#include "core/render/MNCompositorBaseObjectRepresentation.h"

#include "core/render/MNCompositor.h"
#include "core/render/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

const platform::ClassInfo& MNCompositorBaseObjectRepresentation::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorBaseObjectRepresentation>("MNCompositorBaseObjectRepresentation",
                                                                     platform::Object::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorBaseObjectRepresentation)

std::shared_ptr<MNCompositorBaseObjectRepresentation>
MNCompositorBaseObjectRepresentation::create(const std::shared_ptr<MNCompositor>& compositor,
                                             std::shared_ptr<MNBaseObject> object)
{
    auto representation = std::make_shared<MNCompositorBaseObjectRepresentation>();
    representation->m_compositor = compositor;
    representation->m_object = std::move(object);
    return representation;
}

MNCompositorBaseObjectRepresentation::PlanePointer
MNCompositorBaseObjectRepresentation::planeForIdentifier(const std::string& identifier) const
{
    const auto found = m_identifierToPlaneMap.find(identifier);
    return found == m_identifierToPlaneMap.end() ? nullptr : found->second;
}

void MNCompositorBaseObjectRepresentation::markPlaneAsUsed(const PlanePointer& plane)
{
    // Outside a pass the optional is empty and marking has no effect.
    if (m_usedPlanes && plane)
        m_usedPlanes->insert(plane);
}

void MNCompositorBaseObjectRepresentation::addPlane(const PlanePointer& plane)
{
    // Duplicates are found by pointer, so adding a stored plane again neither records it nor
    // begins a second update.
    if (!plane || std::find(m_planes.begin(), m_planes.end(), plane) != m_planes.end())
        return;
    m_planes.push_back(plane);
    markPlaneAsUsed(plane);
    m_identifierToPlaneMap[plane->identifier()] = plane;
    // The lock ends with this block, before the plane is called back. The mutex is not recursive,
    // so a callback that took it while it was still held here would deadlock.
    if (auto compositor = m_compositor.lock()) {
        std::lock_guard lock(compositor->changesRecordingLock());
        compositor->recordedAddedPlanes().insert(plane);
    }
    plane->objectRepresentationWillBeginUpdate();
}

void MNCompositorBaseObjectRepresentation::removePlane(const PlanePointer& plane)
{
    if (!plane)
        return;
    if (auto compositor = m_compositor.lock()) {
        std::lock_guard lock(compositor->changesRecordingLock());
        compositor->recordedRemovedPlanes().insert(plane);
    }
    m_planes.erase(std::remove(m_planes.begin(), m_planes.end(), plane), m_planes.end());
    if (m_usedPlanes)
        m_usedPlanes->erase(plane);
    // Another plane added later under the same identifier may own this entry by now, so it is
    // erased only if it still points to the plane being removed.
    const auto found = m_identifierToPlaneMap.find(plane->identifier());
    if (found != m_identifierToPlaneMap.end() && found->second == plane)
        m_identifierToPlaneMap.erase(found);
    plane->objectRepresentationDidEndUpdate();
    plane->teardown();
}

void MNCompositorBaseObjectRepresentation::updateWillBegin()
{
    m_usedPlanes.emplace();
    // The loop runs over a copy because a callback may add or remove planes, which would
    // invalidate iterators into m_planes. Planes added meanwhile are not in the copy; addPlane
    // begins their update itself.
    for (const auto& plane : std::vector<PlanePointer>(m_planes))
        plane->objectRepresentationWillBeginUpdate();
}

void MNCompositorBaseObjectRepresentation::updateDidEnd()
{
    for (const auto& plane : std::vector<PlanePointer>(m_planes))
        plane->objectRepresentationDidEndUpdate();
    // Dropped last, so that planes can still read the used set while they end their update.
    m_usedPlanes.reset();
}

platform::Rect MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(const std::vector<PlanePointer>& planes)
{
    platform::Rect result(0, 0, 0, 0);
    for (const auto& plane : planes) {
        if (!plane)
            continue;
        // The zero rect means nothing has been gathered yet, so the first rect is taken as it is
        // instead of being stretched to the origin: (10, 10, 20, 20) and (40, 10, 10, 20) give
        // (10, 10, 40, 20).
        result = result == platform::Rect(0, 0, 0, 0) ? plane->rect() : platform::rectUnion(result, plane->rect());
    }
    return result;
}

void MNCompositorBaseObjectRepresentation::teardown()
{
    // The planes move to a local first, so a plane that reaches back during its teardown finds an
    // empty store and cannot disturb the loop. The object and compositor links are cut only
    // afterwards.
    const auto planes = std::move(m_planes);
    m_planes.clear();
    m_identifierToPlaneMap.clear();
    m_usedPlanes.reset();
    for (const auto& plane : planes)
        plane->teardown();
    m_object.reset();
    m_compositor.reset();
    m_superObjectRepresentation.reset();
    platform::Object::teardown();
}
