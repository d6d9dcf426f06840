/*
 * Registers the class with its scale and supplies the effect variation, where the scale is the
 * guard and the margin keeps its default because the square cells ask for no extra room.
 */
#include "core/filters/colors/MNPixellateFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNPixellateFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPixellateFilter>("MNPixellateFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("scale", &MNPixellateFilter::scale, &MNPixellateFilter::setScale)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPixellateFilter)

MNFilterEffectPass::Variation MNPixellateFilter::effectVariation(const Values& values, float)
{
    MNFilterEffectPass::Variation variation;
    variation.guard = values.scale;
    return variation;
}
