/*
 * Describes a pinch with a side and a strength as a two-row table, from which the parametric base
 * derives setters, archive and editors. The constructor stores the starting values, and each
 * render turns the current ones into the mapping's info.
 */
#include "core/filters/paths/MNPinchPathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using platform::Value;

// The parametric class declares no class info of its own, so the registered parent is
// MNBasePathDistorterFilter.
const platform::ClassInfo& MNPinchPathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPinchPathDistorterFilter>("MNPinchPathDistorterFilter",
                                                           MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("side", &MNPinchPathDistorterFilter::side, &MNPinchPathDistorterFilter::setSide)
            .property("strength", &MNPinchPathDistorterFilter::strength,
                      &MNPinchPathDistorterFilter::setStrength)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPinchPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// Title order fixes the stored numbers: 0 top, 1 bottom, 2 left, 3 right. All four slots are
// taken, so no nullptr ends the list.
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
     .minimum = 0,
     .maximum = 1},
};

} // namespace

MNPinchPathDistorterFilter::MNPinchPathDistorterFilter()
{
    // Needed because Values starts with a strength of 0; storeValues keeps these defaults out of
    // the undo history.
    storeValues([](Values& v) {
        v.side = 0;
        v.strength = 0.3f;
    });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNPinchPathDistorterFilter::parameters() const
{
    return kParameters;
}

platform::ValueDictionary
MNPinchPathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                      float effectsScaling) const
{
    // The scaled strength is capped at 1 again: 0.3 at scaling 2 gives 0.6, but 0.8 gives 1.6 and
    // is passed as 1.
    return platform::ValueDictionary{
        {"side", Value(values.side)},
        {"strength", Value(std::min(finite(values.strength) * effectsScaling, 1.0f))},
    };
}
