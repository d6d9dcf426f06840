/*
 * Registers the outer bevel as a child of MNBaseBevelFilter; like the inner one it adds no
 * properties and differs through isOuterBevel().
 */
#include "core/filters/fills/MNOuterBevelFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNOuterBevelFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNOuterBevelFilter>("MNOuterBevelFilter", MNBaseBevelFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNOuterBevelFilter)
