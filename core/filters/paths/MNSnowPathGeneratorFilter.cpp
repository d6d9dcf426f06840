/*
 * Registers the class under its slot-based base without adding any properties; what sets this
 * filter apart is the set of constant overrides in its header.
 */
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNSnowPathGeneratorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNSnowPathGeneratorFilter>("MNSnowPathGeneratorFilter",
                                                          MNBaseSlotBasedPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSnowPathGeneratorFilter)
