/*
 * Registers the base class of the path generators and decides whether an object takes one:
 * backgrounds are refused without a reason, objects without generator support with a localised
 * one, and for the rest the parent class decides.
 */
#include "core/filters/paths/MNBasePathGeneratorFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/model/MNBaseObject.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNBasePathGeneratorFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBasePathGeneratorFilter>("MNBasePathGeneratorFilter",
                                                          MNBasePathModifyingFilter::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBasePathGeneratorFilter)

bool MNBasePathGeneratorFilter::isValidForObjectReasonString(const MNBaseObject& object,
                                                             std::string* reason) const
{
    // Must stay ahead of the supportsGenerators test, or a background would get that test's
    // outcome and perhaps a reason.
    if (object.isKindOfClass("MNBackgroundObject"))
        return false;
    if (object.supportsGenerators())
        return MNBasePathModifyingFilter::isValidForObjectReasonString(object, reason);
    if (reason)
        *reason = MNFilterParameterSupport::localized("_FilterInvalid_DoesNotSupportGenerators");
    return false;
}
