/*
 * Registers the round hole filter and reads the single distance of older documents. The template's
 * initWithCoder calls readLegacyKeys after the current keys and before bounding, so an old
 * distance replaces both directions and is still limited: a "dotDistance" of 80 ends as 50 and 50.
 */
#include "core/filters/paths/MNRegularHolesPathGeneratorFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNRegularHolesPathGeneratorFilter::classInfo()
{
    // The static reference makes the registration run once, on the first call; the parent's
    // classInfo() is evaluated as an argument, so it exists first.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNRegularHolesPathGeneratorFilter>("MNRegularHolesPathGeneratorFilter", MNBaseSubstractPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .property("dotSize", &MNRegularHolesPathGeneratorFilter::dotSize, &MNRegularHolesPathGeneratorFilter::setDotSize)
            .property("xDotDistance", &MNRegularHolesPathGeneratorFilter::xDotDistance, &MNRegularHolesPathGeneratorFilter::setXDotDistance)
            .property("yDotDistance", &MNRegularHolesPathGeneratorFilter::yDotDistance, &MNRegularHolesPathGeneratorFilter::setYDotDistance)
            .property("useOnlyFullyInsideHoles", &MNRegularHolesPathGeneratorFilter::useOnlyFullyInsideHoles, &MNRegularHolesPathGeneratorFilter::setUseOnlyFullyInsideHoles)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRegularHolesPathGeneratorFilter)

void MNRegularHolesPathGeneratorFilter::readLegacyKeys(platform::KeyedUnarchiver& coder, Values& read) const
{
    // One distance for both directions in older documents.
    if (coder.containsValueForKey("dotDistance"))
        read.xDotDistance = read.yDotDistance = legacyNumber(coder, "dotDistance");
}
