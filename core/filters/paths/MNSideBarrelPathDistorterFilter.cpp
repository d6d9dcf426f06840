/*
 * Supplies a path distortion that takes a side and a strength. A static table gives the base class
 * the key, field and editing details of both values, and the constructor stores their starting
 * values. When the distortion is needed, distortionInfoWithValuesAndEffectsScaling turns one set
 * of values into the dictionary that carries them on.
 */
#include "core/filters/paths/MNSideBarrelPathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using platform::Value;

const platform::ClassInfo& MNSideBarrelPathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNSideBarrelPathDistorterFilter>("MNSideBarrelPathDistorterFilter",
                                                                MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("side", &MNSideBarrelPathDistorterFilter::side,
                      &MNSideBarrelPathDistorterFilter::setSide)
            .property("strength", &MNSideBarrelPathDistorterFilter::strength,
                      &MNSideBarrelPathDistorterFilter::setStrength)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSideBarrelPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// The keys must stay equal to the strings that setSide and setStrength pass in the header. The
// default choice of 0 is the same value the constructor stores in side, so change both together.
constexpr Parameter kParameters[] = {
    {.key = "side",
     .integerField = &MNPathDistorterValues::side,
     .report = Report::NotReported,
     .editor = Editor::PopUp,
     .textKey = "_Side",
     .titles = {"_TopSide", "_BottomSide", "_LeftSide", "_RightSide"},
     .defaultChoice = 0},
    {.key = "strength",
     .floatField = &MNPathDistorterValues::strength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Strength",
     .minimum = -1,
     .maximum = 3},
};

} // namespace

MNSideBarrelPathDistorterFilter::MNSideBarrelPathDistorterFilter()
{
    storeValues([](Values& v) {
        v.side = 0;
        v.strength = 0.5f;
    });
}

std::span<const MNParametricPathDistorterFilter::Parameter>
MNSideBarrelPathDistorterFilter::parameters() const
{
    return kParameters;
}

platform::ValueDictionary
MNSideBarrelPathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                           float effectsScaling) const
{
    // Strength grows with the effects scaling, so 0.5 at a scaling of 2 is passed on as 1.0. The
    // side is a choice, not a size, and goes through unscaled.
    return platform::ValueDictionary{
        {"strength", Value(finite(values.strength) * effectsScaling)},
        {"side", Value(values.side)},
    };
}
