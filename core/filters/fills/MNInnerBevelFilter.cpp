/*
 * Registers the inner bevel as a child of MNBaseBevelFilter without adding any properties; the
 * side it lights is chosen by isOuterBevel().
 */
#include "core/filters/fills/MNInnerBevelFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNInnerBevelFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNInnerBevelFilter>("MNInnerBevelFilter", MNBaseBevelFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerBevelFilter)
