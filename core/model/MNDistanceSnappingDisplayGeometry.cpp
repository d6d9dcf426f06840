#include "core/model/MNDistanceSnappingDisplayGeometry.h"

#include "core/helpers/HVColorHelper.h"
#include "platform/foundation/ClassBuilder.h"

MNDistanceSnappingDisplayGeometry::MNDistanceSnappingDisplayGeometry()
    : MNLineSnappingDisplayGeometry(HVColorHelper::platformColorWithRedGreenBlueAlpha(1.0f, 0.0f, 0.0f, 0.75f))
{
}

const platform::ClassInfo& MNDistanceSnappingDisplayGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDistanceSnappingDisplayGeometry>("MNDistanceSnappingDisplayGeometry",
                                                                 MNLineSnappingDisplayGeometry::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<MNDistanceSnappingDisplayGeometry> MNDistanceSnappingDisplayGeometry::create(std::string identifier)
{
    auto geometry = std::make_shared<MNDistanceSnappingDisplayGeometry>();
    geometry->initWithUniqueIdentifier(std::move(identifier));
    return geometry;
}

std::shared_ptr<platform::Object> MNDistanceSnappingDisplayGeometry::copy() const
{
    auto geometry = std::make_shared<MNDistanceSnappingDisplayGeometry>();
    copyBaseFieldsInto(*geometry);
    geometry->setStartPoint(startPoint());
    geometry->setEndPoint(endPoint());
    geometry->setColor(color());
    return geometry;
}
