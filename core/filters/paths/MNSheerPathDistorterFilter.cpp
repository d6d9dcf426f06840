/*
 * Describes the slant to the shared parametric distorter: a table of two parameters, their
 * starting values, and the dictionary that carries them to the point callback. The moving of
 * points is not done here.
 */
#include "core/filters/paths/MNSheerPathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using platform::Value;

const platform::ClassInfo& MNSheerPathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNSheerPathDistorterFilter>("MNSheerPathDistorterFilter",
                                                           MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("side", &MNSheerPathDistorterFilter::side, &MNSheerPathDistorterFilter::setSide)
            .property("strength", &MNSheerPathDistorterFilter::strength,
                      &MNSheerPathDistorterFilter::setStrength)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSheerPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// The keys must match the property names and the strings the setters pass. A title's position is
// the stored side, so reordering the titles would change what saved filters mean; 2 is
// "_LeftSide".
constexpr Parameter kParameters[] = {
    {.key = "side",
     .integerField = &MNPathDistorterValues::side,
     .report = Report::NotReported,
     .editor = Editor::PopUp,
     .textKey = "_Side",
     .titles = {"_TopSide", "_BottomSide", "_LeftSide", "_RightSide"},
     .defaultChoice = 2},
    {.key = "strength",
     .floatField = &MNPathDistorterValues::strength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Strength",
     .minimum = 0,
     .maximum = 1},
};

} // namespace

MNSheerPathDistorterFilter::MNSheerPathDistorterFilter()
{
    // The side here has to agree with defaultChoice in the table.
    storeValues([](Values& v) {
        v.side = 2;
        v.strength = 0.5f;
    });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNSheerPathDistorterFilter::parameters() const
{
    // The span points into a constant array with static lifetime, so it stays valid after the
    // call.
    return kParameters;
}

platform::ValueDictionary
MNSheerPathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                      float effectsScaling) const
{
    // The strength is made finite before scaling, so 0.5 at a scaling of 2 gives 1. The side is a
    // choice and is passed on unscaled.
    return platform::ValueDictionary{
        {"side", Value(values.side)},
        {"strength", Value(finite(values.strength) * effectsScaling)},
    };
}
