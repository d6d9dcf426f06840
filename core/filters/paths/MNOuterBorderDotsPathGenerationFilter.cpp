/*
 * Registers the outer variant of the border dots filter and replaces five of its starting values;
 * the generation itself is inherited.
 */
#include "core/filters/paths/MNOuterBorderDotsPathGenerationFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using BorderDots = MNBorderDotsPathGenerationFilter;

const platform::ClassInfo& MNOuterBorderDotsPathGenerationFilter::classInfo()
{
    // A function-local static, so the class is built and registered once, on the first call, and
    // later calls return the same reference.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNOuterBorderDotsPathGenerationFilter>("MNOuterBorderDotsPathGenerationFilter",
                                                                      BorderDots::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNOuterBorderDotsPathGenerationFilter)

void MNOuterBorderDotsPathGenerationFilter::defaultValuesForObject(Values& v, const MNBaseObject* object) const
{
    // The base must run first: the lines below overwrite its choices, and fields not named here
    // keep them.
    BorderDots::defaultValuesForObject(v, object);
    v.distanceBetweenPoints = scaledDefault(5, 1, 30, 1, object);
    v.smearLength = scaledDefault(8, 1, 10, 1, object);
    v.smearSize = scaledDefault(8, 0.5, 30, 1, object);
    v.clipInnerPlanesToOuterPath = true;
    v.invertClipToInnerPlanesToOuterPath = true;
}
