/*
 * Supplies the settings of the diamond distortion and turns them into the dictionary of numbers
 * that goes with the callback named in the header. Both strengths live in the value set of the
 * parametric base class; the table here describes them, the constructor fills them and
 * distortionInfoWithValuesAndEffectsScaling scales them. No point is moved in this code.
 */
#include "core/filters/paths/MNDiamondPathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using platform::Value;

const platform::ClassInfo& MNDiamondPathDistorterFilter::classInfo()
{
    // The registered parent is MNBasePathDistorterFilter, although the C++ base is
    // MNParametricPathDistorterFilter.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDiamondPathDistorterFilter>("MNDiamondPathDistorterFilter",
                                                             MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("verticalStrength", &MNDiamondPathDistorterFilter::verticalStrength,
                      &MNDiamondPathDistorterFilter::setVerticalStrength)
            .property("horizontalStrength", &MNDiamondPathDistorterFilter::horizontalStrength,
                      &MNDiamondPathDistorterFilter::setHorizontalStrength)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDiamondPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// Each key is also a property name in classInfo and the string the header's setter passes, so the
// three have to stay equal.
constexpr Parameter kParameters[] = {
    {.key = "verticalStrength",
     .floatField = &MNPathDistorterValues::verticalStrength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_VerticalStrength",
     .minimum = 0,
     .maximum = 1},
    {.key = "horizontalStrength",
     .floatField = &MNPathDistorterValues::horizontalStrength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_HorizontalStrength",
     .minimum = 0,
     .maximum = 1},
};

} // namespace

MNDiamondPathDistorterFilter::MNDiamondPathDistorterFilter()
{
    // Written straight into the values rather than through the setters, which are undoable;
    // creating a filter is not an edit.
    storeValues([](Values& v) {
        v.verticalStrength = 0.5f;
        v.horizontalStrength = 0.5f;
    });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNDiamondPathDistorterFilter::parameters() const
{
    return kParameters;
}

platform::ValueDictionary
MNDiamondPathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const
{
    // The cap comes after the scaling, so a large scale cannot push a strength past 1: 0.5 at
    // scale 1.5 gives 0.75, and at scale 3 it gives 1 instead of 1.5.
    return platform::ValueDictionary{
        {"verticalStrength", Value(std::min(finite(values.verticalStrength) * effectsScaling, 1.0f))},
        {"horizontalStrength", Value(std::min(finite(values.horizontalStrength) * effectsScaling, 1.0f))},
    };
}
