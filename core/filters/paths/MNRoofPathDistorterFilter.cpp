/*
 * Describes the roof distortion to its parametric base class: a table of three parameters, their
 * starting values, and the callback name and info dictionary derived from a set of values.
 * `inverted` travels only through the choice of callback, while side and strength go into the
 * dictionary.
 */
#include "core/filters/paths/MNRoofPathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using platform::Value;

const platform::ClassInfo& MNRoofPathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNRoofPathDistorterFilter>("MNRoofPathDistorterFilter",
                                                          MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("side", &MNRoofPathDistorterFilter::side, &MNRoofPathDistorterFilter::setSide)
            .property("strength", &MNRoofPathDistorterFilter::strength,
                      &MNRoofPathDistorterFilter::setStrength)
            .property("inverted", &MNRoofPathDistorterFilter::inverted,
                      &MNRoofPathDistorterFilter::setInverted)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRoofPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// The keys are the same strings that the setters in the header pass, so a key must be changed in
// both places. Each entry sets just the field pointer that matches its value's type.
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
    {.key = "inverted",
     .boolField = &MNPathDistorterValues::inverted,
     .report = Report::BoolAsFloat,
     .editor = Editor::CheckBox,
     .textKey = "_Invert"},
};

} // namespace

MNRoofPathDistorterFilter::MNRoofPathDistorterFilter()
{
    // Side 0 agrees with the table's defaultChoice; the two are written separately and have to be
    // kept in step.
    storeValues([](Values& v) {
        v.side = 0;
        v.strength = 0.5f;
        v.inverted = false;
    });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNRoofPathDistorterFilter::parameters() const
{
    // The span points into the constant table, which lives as long as the program, so callers may
    // keep it.
    return kParameters;
}

std::string_view MNRoofPathDistorterFilter::callbackName(const Values& values) const
{
    return values.inverted ? "invertedRoofCallbackFunctionForPoint" : "roofCallbackFunctionForPoint";
}

platform::ValueDictionary
MNRoofPathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                     float effectsScaling) const
{
    // Scaling comes before the cap: strength 0.5 at scaling 0.5 gives 0.25, at scaling 3 it gives
    // 1.5 and is cut to 1, the slider's upper end.
    return platform::ValueDictionary{
        {"side", Value(values.side)},
        {"strength", Value(std::min(finite(values.strength) * effectsScaling, 1.0f))},
    };
}
