/*
 * Registers the class information of display records once, on the first call to classInfo(): the
 * identifier is exposed for reading only, while the z-order can also be set by name.
 */
#include "core/model/MNBaseSnappingDisplayGeometry.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNBaseSnappingDisplayGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseSnappingDisplayGeometry>("MNBaseSnappingDisplayGeometry",
                                                             platform::Object::classInfo())
            .property("uniqueIdentifier", [](const MNBaseSnappingDisplayGeometry& g) { return g.uniqueIdentifier(); })
            .property("zOrder", &MNBaseSnappingDisplayGeometry::zOrder, &MNBaseSnappingDisplayGeometry::setZOrder)
            .registerClass();
    return info;
}
