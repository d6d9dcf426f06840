#pragma once

// Minimal form until the object representation work lands.
// What planes need of the representation that owns them: its compositor and object, the
// enclosing representation, and the plane store kept by identifier with the set of planes used
// in the running pass.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class MNBaseObject;
class MNCompositor;
class MNCompositorObjectRepresentationBasePlane;

class MNCompositorBaseObjectRepresentation : public platform::Object
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;

    MNCompositorBaseObjectRepresentation() = default;
    static std::shared_ptr<MNCompositorBaseObjectRepresentation>
    create(const std::shared_ptr<MNCompositor>& compositor, std::shared_ptr<MNBaseObject> object);

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::shared_ptr<MNCompositor> compositor() const { return m_compositor.lock(); }
    const std::shared_ptr<MNBaseObject>& object() const { return m_object; }
    std::shared_ptr<MNCompositorBaseObjectRepresentation> superObjectRepresentation() const
    {
        return m_superObjectRepresentation.lock();
    }
    void setSuperObjectRepresentation(const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation)
    {
        m_superObjectRepresentation = representation;
    }

    // --- Plane store
    const std::vector<PlanePointer>& planes() const { return m_planes; }
    PlanePointer planeForIdentifier(const std::string& identifier) const;
    // Exists only between updateWillBegin and updateDidEnd.
    const std::optional<std::unordered_set<PlanePointer>>& usedPlanesInCurrentPass() const { return m_usedPlanes; }
    void markPlaneAsUsed(const PlanePointer& plane);
    // Stores the plane under its identifier, marks it used in a running pass, records it as
    // added and lets it begin its update.
    void addPlane(const PlanePointer& plane);
    // Records the plane as removed, takes it out of the store and tears it down.
    void removePlane(const PlanePointer& plane);
    // Opens and closes a pass over the planes.
    void updateWillBegin();
    void updateDidEnd();

    // The union of the planes' rects; the zero rect for none.
    static platform::Rect unionRectOfAllPlanes(const std::vector<PlanePointer>& planes);

    // Tears every plane down and drops the links.
    void teardown() override;

private:
    std::weak_ptr<MNCompositor> m_compositor;
    std::shared_ptr<MNBaseObject> m_object;
    std::weak_ptr<MNCompositorBaseObjectRepresentation> m_superObjectRepresentation;
    std::vector<PlanePointer> m_planes;
    std::unordered_map<std::string, PlanePointer> m_identifierToPlaneMap;
    std::optional<std::unordered_set<PlanePointer>> m_usedPlanes;
};
