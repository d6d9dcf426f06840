/*
 * Registers the class with its angle, offers a slider for it and builds the colour modifier state
 * from the current angle. The state's HueAdjust value passes each colour on to
 * MNColorModification::applyHueAdjust.
 */
#include "core/filters/colors/MNHueAdjustFilter.h"

#include "core/filters/colors/MNColorModification.h"
#include "core/filters/colors/MNColorModifierState.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNHueAdjustFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNHueAdjustFilter>("MNHueAdjustFilter", MNBaseColorModifyingFilter::classInfo())
            .supportsSecureCoding()
            .property("angle", &MNHueAdjustFilter::angle, &MNHueAdjustFilter::setAngle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNHueAdjustFilter)

namespace {

struct HueAdjust {
    float angle;
    void operator()(double& r, double& g, double& b) const { MNColorModification::applyHueAdjust(angle, r, g, b); }
};

} // namespace

platform::ValueArray MNHueAdjustFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    // Both ends of the slider give the same colours, half a turn away, because applyHueAdjust
    // drops whole turns; likewise 270 equals -90.
    rows.push_back(MNFilterParameterSupport::sliderRow("angle", -180, 180, "_Color"));
    return rows;
}

std::shared_ptr<MNColorModifier> MNHueAdjustFilter::makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const
{
    return std::make_shared<MNColorModifierState<HueAdjust>>(HueAdjust{parameters()->angle}, number);
}
