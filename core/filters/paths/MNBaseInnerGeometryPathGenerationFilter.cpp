/*
 * Builds the runtime class record once, on first use, as a child of the inner decoration base,
 * with secure coding and an empty factory, and registers it at load; no drawing happens here.
 */
#include "core/filters/paths/MNBaseInnerGeometryPathGenerationFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNBaseInnerGeometryPathGenerationFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseInnerGeometryPathGenerationFilter>(
            "MNBaseInnerGeometryPathGenerationFilter", MNBaseInnerPathDecorationPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .factory({})
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseInnerGeometryPathGenerationFilter)
