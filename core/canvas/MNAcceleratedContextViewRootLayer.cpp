/*
 * Describes the root layer's class as a child of the base layer's class. The description is built
 * on the first classInfo() call and kept in a function-local static, so later calls return the
 * same object.
 */
#include "core/canvas/MNAcceleratedContextViewRootLayer.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNAcceleratedContextViewRootLayer::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNAcceleratedContextViewRootLayer>(
                                                 "MNAcceleratedContextViewRootLayer",
                                                 MNAcceleratedContextViewBaseLayer::classInfo())
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAcceleratedContextViewRootLayer)
