/*
 * Replaces a plane's outline with one offset by a distance. The table describes the two
 * parameters, and parameters() hands it to the base class. The constructor sets plain starting
 * values, and the strength is replaced once the object that gets the filter is known. When a path
 * is asked for, the stored values are held to the editor ranges, the strength is scaled, and the
 * flattened outline goes to the path helper.
 */
#include "core/filters/paths/MNOffsetPathDistorterFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNOffsetPathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNOffsetPathDistorterFilter>("MNOffsetPathDistorterFilter",
                                                            MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("strength", &MNOffsetPathDistorterFilter::strength,
                      &MNOffsetPathDistorterFilter::setStrength)
            .property("pathJoinMode", &MNOffsetPathDistorterFilter::pathJoinMode,
                      &MNOffsetPathDistorterFilter::setPathJoinMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNOffsetPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// The keys must equal the property names in classInfo and the strings the setters pass. The table
// needs static storage because parameters() returns a span over it and not a copy.
constexpr Parameter kParameters[] = {
    {.key = "strength",
     .floatField = &MNPathDistorterValues::strength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Strength",
     .minimum = -100,
     .maximum = 100,
     .length = true},
    // Documents without a join mode were made with round corners.
    {.key = "pathJoinMode",
     .integerField = &MNPathDistorterValues::pathJoinMode,
     .report = Report::AsInteger,
     .editor = Editor::PopUp,
     .textKey = "_PathJoinMode",
     .titles = {"_JoinMode_Square", "_JoinMode_Round", "_JoinMode_Miter"},
     .defaultChoice = 1,
     .missingInteger = 1},
};

} // namespace

MNOffsetPathDistorterFilter::MNOffsetPathDistorterFilter()
{
    storeValues([](Values& v) {
        v.strength = 10.0f;
        v.pathJoinMode = 1;
    });
}

void MNOffsetPathDistorterFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNParametricPathDistorterFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // An object measuring the reference 200 gets the base strength 10, and the result is held
    // between 1 and 100. A new filter therefore always starts by growing the outline, though the
    // editor also allows negative strengths.
    const float sized = float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 1, 100, 0, 200, object.get()));
    storeValues([&](Values& v) { v.strength = sized; });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNOffsetPathDistorterFilter::parameters() const
{
    return kParameters;
}

MNBasePathModifyingFilter::PathPointer MNOffsetPathDistorterFilter::
    alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer&, const platform::Rect&, std::int32_t,
        const MNBaseObject* object) const
{
    if (!path)
        return nullptr;
    const Values values = valuesWithinEditorRanges(*parameterSnapshot());
    // The range applies before the scaling, so the distance itself may pass 100: strength 100 at a
    // scaling of 2 gives 200.
    const float delta = finite(values.strength) * MNFilterParameterSupport::effectsScalingOf(object);
    // If no flattened outline comes back, an empty path is offset instead. Null is returned only
    // when no path was passed in.
    const auto outline = path->createPathRefWithStrockedElementsAsPath();
    return MNPathDescriptor::create(HVPathsHelper::offsetPathByDeltaWithPathJoinMode(
        outline ? *outline : platform::Path(), double(delta), values.pathJoinMode));
}
