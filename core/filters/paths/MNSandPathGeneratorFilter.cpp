/*
 * Registers the sand filter beneath the slot-based generator and adds no properties of its own,
 * since what sets sand apart is the constants its header overrides.
 */
#include "core/filters/paths/MNSandPathGeneratorFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNSandPathGeneratorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNSandPathGeneratorFilter>("MNSandPathGeneratorFilter",
                                                          MNBaseSlotBasedPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSandPathGeneratorFilter)
