/*
 * Registers the filter for inward spikes under its base, the general spikes filter, and supplies
 * the default spike length for an object.
 */
#include "core/filters/paths/MNInnerSpikesPathGeneratorFilter.h"

#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNInnerSpikesPathGeneratorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNInnerSpikesPathGeneratorFilter>("MNInnerSpikesPathGeneratorFilter",
                                                                 MNSpikesPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNInnerSpikesPathGeneratorFilter)

double MNInnerSpikesPathGeneratorFilter::defaultSpikeLengthForObject(const MNBaseObject* object) const
{
    // The default is worked out from the object passed in, so it can't be cached across objects.
    return sizedDefault(8, 1, 50, object);
}
