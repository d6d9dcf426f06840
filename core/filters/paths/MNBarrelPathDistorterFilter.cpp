/*
 * Supplies what sets the barrel distortion apart from other parametric distorters: a table tying
 * two keys to fields of the values, the starting values, and the dictionary that describes one
 * distortion. The class registration, the table and the setters in the header use the same key
 * strings, so a renamed key has to change in all of them.
 */
#include "core/filters/paths/MNBarrelPathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using platform::Value;

const platform::ClassInfo& MNBarrelPathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBarrelPathDistorterFilter>("MNBarrelPathDistorterFilter",
                                                            MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("direction", &MNBarrelPathDistorterFilter::direction,
                      &MNBarrelPathDistorterFilter::setDirection)
            .property("strength", &MNBarrelPathDistorterFilter::strength,
                      &MNBarrelPathDistorterFilter::setStrength)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBarrelPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// The slider's range is -1 to 3. The direction's default choice of 1 agrees with the value the
// constructor stores, and both have to change together.
constexpr Parameter kParameters[] = {
    {.key = "direction",
     .integerField = &MNPathDistorterValues::direction,
     .report = Report::NotReported,
     .editor = Editor::PopUp,
     .textKey = "_Direction",
     .titles = {"_VerticalDirection", "_HorizontalDirection"},
     .defaultChoice = 1},
    {.key = "strength",
     .floatField = &MNPathDistorterValues::strength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Strength",
     .minimum = -1,
     .maximum = 3},
};

} // namespace

MNBarrelPathDistorterFilter::MNBarrelPathDistorterFilter()
{
    storeValues([](Values& v) {
        v.direction = 1;
        v.strength = 0.5f;
    });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNBarrelPathDistorterFilter::parameters() const
{
    return kParameters;
}

platform::ValueDictionary
MNBarrelPathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                       float effectsScaling) const
{
    // The floor of -1 is applied after scaling, because a scaling above 1 could carry an allowed
    // strength past it: -0.8 at scaling 2 gives -1.6 and is held to -1. There is no upper limit
    // here, so 3 at scaling 2 passes as 6.
    return platform::ValueDictionary{
        {"strength", Value(std::max(finite(values.strength) * effectsScaling, -1.0f))},
        {"direction", Value(values.direction)},
    };
}
