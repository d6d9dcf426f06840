/*
 * Registers the dot screen's class with width and sharpness, whose accessors come from the screen
 * filter base; the class info names MNBaseFilter as parent, not the template in between.
 */
#include "core/filters/colors/MNDotScreenFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNDotScreenFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDotScreenFilter>("MNDotScreenFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("width", &MNDotScreenFilter::width, &MNDotScreenFilter::setWidth)
            .property("sharpness", &MNDotScreenFilter::sharpness, &MNDotScreenFilter::setSharpness)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDotScreenFilter)
