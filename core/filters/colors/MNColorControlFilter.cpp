/*
 * Registers the filter's class with its three properties, builds its slider rows and turns its
 * current numbers into a colour modifier state. The state wraps a ColorControls value, whose call
 * operator hands each colour to MNColorModification::applyColorControls, so the arithmetic itself
 * lives there.
 */
#include "core/filters/colors/MNColorControlFilter.h"

#include "core/filters/colors/MNColorModification.h"
#include "core/filters/colors/MNColorModifierState.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNColorControlFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorControlFilter>("MNColorControlFilter", MNBaseColorModifyingFilter::classInfo())
            .supportsSecureCoding()
            .property("saturation", &MNColorControlFilter::saturation, &MNColorControlFilter::setSaturation)
            .property("brightness", &MNColorControlFilter::brightness, &MNColorControlFilter::setBrightness)
            .property("contrast", &MNColorControlFilter::contrast, &MNColorControlFilter::setContrast)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorControlFilter)

namespace {

struct ColorControls {
    // The order here is saturation, contrast, brightness, unlike MNColorControlFilterValues, which
    // has brightness second. The state is built by position from three floats, so a reordering
    // would still compile and swap the numbers silently.
    float saturation, contrast, brightness;
    void operator()(double& r, double& g, double& b) const
    {
        MNColorModification::applyColorControls(saturation, contrast, brightness, r, g, b);
    }
};

} // namespace

platform::ValueArray MNColorControlFilter::propertyEditDictionaries() const
{
    using MNFilterParameterSupport::sliderRow;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("brightness", -1, 1, "_Brightness"));
    // Saturation and contrast are factors with 1 as the neutral setting, brightness is an offset
    // with 0 as neutral; saturation 0 gives grey.
    rows.push_back(sliderRow("saturation", 0, 3, "_Saturation"));
    rows.push_back(sliderRow("contrast", 0, 5, "_Contrast"));
    return rows;
}

std::shared_ptr<MNColorModifier> MNColorControlFilter::makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const
{
    const auto p = parameters();
    return std::make_shared<MNColorModifierState<ColorControls>>(ColorControls{p->saturation, p->contrast, p->brightness},
                                                                 number);
}
