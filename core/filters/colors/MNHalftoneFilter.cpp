/*
 * Registers the CMYK halftone's class with the width and sharpness accessors it inherits from the
 * screen filter base, again with MNBaseFilter as the registered parent and not the template.
 */
#include "core/filters/colors/MNHalftoneFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNHalftoneFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNHalftoneFilter>("MNHalftoneFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("width", &MNHalftoneFilter::width, &MNHalftoneFilter::setWidth)
            .property("sharpness", &MNHalftoneFilter::sharpness, &MNHalftoneFilter::setSharpness)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNHalftoneFilter)
