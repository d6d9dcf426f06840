/*
 * Ties one number, `strength`, to the class registry, an editor slider and the dictionary handed
 * to the distortion callback. The same key string appears in the property, the parameter table and
 * the dictionary, so a rename has to touch all of them, and the setter too.
 */
#include "core/filters/paths/MNBridgePathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using platform::Value;

const platform::ClassInfo& MNBridgePathDistorterFilter::classInfo()
{
    // The function-local static builds the class once, on the first call. The parent registered
    // here is MNBasePathDistorterFilter, although the C++ base is MNParametricPathDistorterFilter.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBridgePathDistorterFilter>("MNBridgePathDistorterFilter",
                                                            MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("strength", &MNBridgePathDistorterFilter::strength,
                      &MNBridgePathDistorterFilter::setStrength)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBridgePathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// The slider range is symmetric about 0 because the sign picks the shape: positive arches,
// negative sags.
constexpr Parameter kParameters[] = {
    {.key = "strength",
     .floatField = &MNPathDistorterValues::strength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Strength",
     .minimum = -2,
     .maximum = 2},
};

} // namespace

MNBridgePathDistorterFilter::MNBridgePathDistorterFilter()
{
    // At 0.5 the middle rises by half the frame's height.
    storeValues([](Values& v) { v.strength = 0.5f; });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNBridgePathDistorterFilter::parameters() const
{
    return kParameters;
}

platform::ValueDictionary
MNBridgePathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                       float effectsScaling) const
{
    return platform::ValueDictionary{
        {"strength", Value(finite(values.strength) * effectsScaling)},
    };
}
