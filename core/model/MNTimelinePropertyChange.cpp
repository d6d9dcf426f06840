/*
 * Registers the keyframe class with secure coding and declares `time` as a property, leaving the
 * boxed value undeclared.
 */
#include "core/model/MNTimelinePropertyChange.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNTimelinePropertyChange::classInfo()
{
    // Being a local static, this is built and registered once, on the first call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNTimelinePropertyChange>("MNTimelinePropertyChange", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("time", &MNTimelinePropertyChange::time, &MNTimelinePropertyChange::setTime)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNTimelinePropertyChange)
