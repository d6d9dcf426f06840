/*
 * Describes the wave filter to the class registry and the editor, gives it starting values, and
 * packs a set of values for the distortion callback named in the header. The strings "direction",
 * "strength", "length" and "phase" tie these together: the class properties, the parameter table,
 * the header's setters and the packed dictionary all use them, so a renamed key has to change in
 * each.
 */
#include "core/filters/paths/MNWavePathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using platform::Value;

const platform::ClassInfo& MNWavePathDistorterFilter::classInfo()
{
    // Built once, on the first call; the base class's info is fetched as an argument, so it exists
    // before this class is registered.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNWavePathDistorterFilter>("MNWavePathDistorterFilter",
                                                          MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("direction", &MNWavePathDistorterFilter::direction,
                      &MNWavePathDistorterFilter::setDirection)
            .property("strength", &MNWavePathDistorterFilter::strength,
                      &MNWavePathDistorterFilter::setStrength)
            .property("length", &MNWavePathDistorterFilter::length, &MNWavePathDistorterFilter::setLength)
            .property("phase", &MNWavePathDistorterFilter::phase, &MNWavePathDistorterFilter::setPhase)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNWavePathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// A title's position is the stored direction: 0 picks vertical, 1 horizontal, so reordering the
// titles would change what saved choices mean. The default choice 1 agrees with the constructor.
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
     .minimum = 0,
     .maximum = 200,
     .length = true},
    {.key = "length",
     .floatField = &MNPathDistorterValues::length,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Length",
     .minimum = 0,
     .maximum = 10},
    {.key = "phase",
     .floatField = &MNPathDistorterValues::phase,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Phase",
     .minimum = 0,
     .maximum = 1},
};

} // namespace

MNWavePathDistorterFilter::MNWavePathDistorterFilter()
{
    storeValues([](Values& v) {
        v.direction = 1;
        v.strength = 10.0f;
        v.length = 1.0f;
        v.phase = 0.0f;
    });
}

void MNWavePathDistorterFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    // The base class's defaults go first, so the sized strength below has the last word.
    MNParametricPathDistorterFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // Base value 10 at a reference dimension of 200, with limits 0 and 200 that match the strength
    // slider's range.
    const float sized = float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 0, 200, 3, 200, object.get()));
    storeValues([&](Values& v) { v.strength = sized; });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNWavePathDistorterFilter::parameters() const
{
    // The table has static storage, so the returned span stays valid.
    return kParameters;
}

platform::ValueDictionary
MNWavePathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                     float effectsScaling) const
{
    // Only strength is a distance and follows the scaling: strength 10 at scaling 2 is passed as
    // 20, while length 1 stays 1.
    return platform::ValueDictionary{
        {"direction", Value(values.direction)},
        {"strength", Value(finite(values.strength) * effectsScaling)},
        {"length", Value(finite(values.length))},
        {"phase", Value(finite(values.phase))},
    };
}
