/*
 * Builds, names and copies the marker for a snapped point; a point and a colour are the state it
 * adds to its base class, and of the two just the point is registered as a property.
 */
#include "core/model/MNPointSnappingDisplayGeometry.h"

#include "core/helpers/HVColorHelper.h"
#include "platform/foundation/ClassBuilder.h"

MNPointSnappingDisplayGeometry::MNPointSnappingDisplayGeometry()
    : m_color(HVColorHelper::platformColorWithRedGreenBlueAlpha(0.0f, 0.5f, 1.0f, 1.0f))
{
}

const platform::ClassInfo& MNPointSnappingDisplayGeometry::classInfo()
{
    // A function-local static, so registration runs once, on the first call, even if several
    // threads arrive together.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPointSnappingDisplayGeometry>("MNPointSnappingDisplayGeometry",
                                                              MNBaseSnappingDisplayGeometry::classInfo())
            .property("point", &MNPointSnappingDisplayGeometry::point, &MNPointSnappingDisplayGeometry::setPoint)
            .registerClass();
    return info;
}

std::shared_ptr<MNPointSnappingDisplayGeometry> MNPointSnappingDisplayGeometry::create(std::string identifier,
                                                                                      platform::Point point)
{
    auto geometry = std::make_shared<MNPointSnappingDisplayGeometry>();
    geometry->initWithUniqueIdentifier(std::move(identifier));
    geometry->setPoint(point);
    return geometry;
}

std::shared_ptr<platform::Object> MNPointSnappingDisplayGeometry::copy() const
{
    auto geometry = std::make_shared<MNPointSnappingDisplayGeometry>();
    copyBaseFieldsInto(*geometry);
    geometry->m_point = m_point;
    // The constructor has already set the default blue, so without this line a recoloured marker
    // would turn blue again when copied.
    geometry->m_color = m_color;
    return geometry;
}
