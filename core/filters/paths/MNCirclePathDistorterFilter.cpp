/*
 * Describes the arc distortion by an angle, a distance and a direction, and converts them into the
 * dictionary for the callback. The constructor stores fixed starting values; when a filter is
 * created for an object, the distance is replaced by one suited to that object. The parameter
 * table links each key to its field and its editor control, and the same keys serve the registered
 * properties and the dictionary.
 */
#include "core/filters/paths/MNCirclePathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using platform::Value;

const platform::ClassInfo& MNCirclePathDistorterFilter::classInfo()
{
    // The parent registered here is MNBasePathDistorterFilter, one step above the C++ base class.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCirclePathDistorterFilter>("MNCirclePathDistorterFilter",
                                                            MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("angle", &MNCirclePathDistorterFilter::angle, &MNCirclePathDistorterFilter::setAngle)
            .property("width", &MNCirclePathDistorterFilter::width, &MNCirclePathDistorterFilter::setWidth)
            .property("inverted", &MNCirclePathDistorterFilter::inverted,
                      &MNCirclePathDistorterFilter::setInverted)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCirclePathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// An entry sets either `floatField` or `boolField`, according to the type of the value it edits.
// The angle's range starts at 1, so the slider does not offer an arc of zero degrees.
constexpr Parameter kParameters[] = {
    {.key = "angle",
     .floatField = &MNPathDistorterValues::angle,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Angle",
     .minimum = 1,
     .maximum = 360},
    {.key = "width",
     .floatField = &MNPathDistorterValues::width,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Width",
     .minimum = 0,
     .maximum = 300},
    {.key = "inverted",
     .boolField = &MNPathDistorterValues::inverted,
     .report = Report::NotReported,
     .editor = Editor::PopUp,
     .textKey = "_Direction",
     .titles = {"_DownDirection", "_UpDirection"}},
};

} // namespace

MNCirclePathDistorterFilter::MNCirclePathDistorterFilter()
{
    storeValues([](Values& v) {
        v.angle = 180.0f;
        v.width = 100.0f;
        v.inverted = false;
    });
}

void MNCirclePathDistorterFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    // The base runs first so that the width stored below is the last one written.
    MNParametricPathDistorterFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The base value is 100, kept between 10 and 300, with 200 as the reference dimension. The
    // angle and the direction do not depend on size, so they are left alone here.
    const float sized = float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            100, 10, 300, 3, 200, object.get()));
    storeValues([&](Values& v) { v.width = sized; });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNCirclePathDistorterFilter::parameters() const
{
    return kParameters;
}

platform::ValueDictionary
MNCirclePathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                       float effectsScaling) const
{
    // The width is a length and follows the scaling: 100 at a scaling of 2 goes out as 200. The
    // angle is in degrees and must not be scaled, or the arc would change shape with the output
    // size.
    return platform::ValueDictionary{
        {"angle", Value(finite(values.angle))},
        {"width", Value(finite(values.width) * effectsScaling)},
        {"inverted", Value(values.inverted)},
    };
}
