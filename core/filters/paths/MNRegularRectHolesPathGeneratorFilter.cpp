/*
 * Registers the square hole filter and translates the keys of older documents. The template's
 * initWithCoder calls readLegacyKeys between decoding the current keys and bounding the numbers,
 * so old values win over current ones and are limited in the same way.
 */
#include "core/filters/paths/MNRegularRectHolesPathGeneratorFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNRegularRectHolesPathGeneratorFilter::classInfo()
{
    // Built once, on the first call; later calls return the same registered class.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNRegularRectHolesPathGeneratorFilter>("MNRegularRectHolesPathGeneratorFilter", MNBaseSubstractPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .property("dotSize", &MNRegularRectHolesPathGeneratorFilter::dotSize, &MNRegularRectHolesPathGeneratorFilter::setDotSize)
            .property("xDotDistance", &MNRegularRectHolesPathGeneratorFilter::xDotDistance, &MNRegularRectHolesPathGeneratorFilter::setXDotDistance)
            .property("yDotDistance", &MNRegularRectHolesPathGeneratorFilter::yDotDistance, &MNRegularRectHolesPathGeneratorFilter::setYDotDistance)
            .property("useOnlyFullyInsideHoles", &MNRegularRectHolesPathGeneratorFilter::useOnlyFullyInsideHoles, &MNRegularRectHolesPathGeneratorFilter::setUseOnlyFullyInsideHoles)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRegularRectHolesPathGeneratorFilter)

void MNRegularRectHolesPathGeneratorFilter::readLegacyKeys(platform::KeyedUnarchiver& coder, Values& read) const
{
    // Each old key is tested by itself, so a document with only "rectSize" keeps the distances
    // decoded from the current keys.
    if (coder.containsValueForKey("rectSize"))
        read.dotSize = legacyNumber(coder, "rectSize");
    // One distance for both directions in older documents.
    if (coder.containsValueForKey("rectDistance"))
        read.xDotDistance = read.yDotDistance = legacyNumber(coder, "rectDistance");
}
