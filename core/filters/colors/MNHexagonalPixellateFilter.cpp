/*
 * Registers the class with its scale and works out how far the hexagonal cells reach beyond the
 * object. The approximate rectangle and the effect margin both grow a rectangle through grownBy,
 * but the margin alone takes the effects scaling into account.
 */
#include "core/filters/colors/MNHexagonalPixellateFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNHexagonalPixellateFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNHexagonalPixellateFilter>("MNHexagonalPixellateFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("scale", &MNHexagonalPixellateFilter::scale, &MNHexagonalPixellateFilter::setScale)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNHexagonalPixellateFilter)

void MNHexagonalPixellateFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject&) const
{
    const float grow = MNFilterParameterSupport::finiteOrZero(scale());
    // newMaskRect is not written, so the caller keeps whatever it held before the call.
    newFilterRect = MNFilterParameterSupport::grownBy(currentFilterRect, double(grow));
}

MNFilterEffectPass::Variation MNHexagonalPixellateFilter::effectVariation(const Values& values, float effectsScaling)
{
    MNFilterEffectPass::Variation variation;
    variation.guard = values.scale;
    // The cell size is captured by value, so the margin does not depend on values staying alive.
    // Scale 8 with effects scaling 2 grows the rectangle by 16.
    variation.margin = [cell = values.scale * effectsScaling](const platform::Rect& rect) {
        return MNFilterParameterSupport::grownBy(rect, double(cell));
    };
    return variation;
}
