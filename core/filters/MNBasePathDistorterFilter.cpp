/*
 * Registers the path distorter kind beneath the base filter, adding no properties or archiving of
 * its own, so callers can tell these filters by type.
 */
#include "core/filters/MNBasePathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNBasePathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBasePathDistorterFilter>("MNBasePathDistorterFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBasePathDistorterFilter)
