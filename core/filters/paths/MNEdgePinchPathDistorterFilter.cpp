/*
 * Describes a pinch of one chosen corner by a corner choice and a strength, and packs both for the
 * callback named in the header. The parametric base class stores the values; the table, the
 * constructor and the info dictionary here all work on those same two fields.
 */
#include "core/filters/paths/MNEdgePinchPathDistorterFilter.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using platform::Value;

const platform::ClassInfo& MNEdgePinchPathDistorterFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNEdgePinchPathDistorterFilter>("MNEdgePinchPathDistorterFilter",
                                                               MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("edge", &MNEdgePinchPathDistorterFilter::edge, &MNEdgePinchPathDistorterFilter::setEdge)
            .property("strength", &MNEdgePinchPathDistorterFilter::strength,
                      &MNEdgePinchPathDistorterFilter::setStrength)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNEdgePinchPathDistorterFilter)

namespace {

using Parameter = MNParametricPathDistorterFilter::Parameter;
using Report = MNParametricPathDistorterFilter::Report;
using Editor = MNParametricPathDistorterFilter::Editor;

// The corner is a pop-up choice held as an integer, so it has titles and a default choice in place
// of a minimum and maximum.
constexpr Parameter kParameters[] = {
    {.key = "edge",
     .integerField = &MNPathDistorterValues::edge,
     .report = Report::NotReported,
     .editor = Editor::PopUp,
     .textKey = "_Edge",
     .titles = {"_TopLeftEdge", "_TopRightEdge", "_BottomLeftEdge", "_BottomRightEdge"},
     .defaultChoice = 1},
    {.key = "strength",
     .floatField = &MNPathDistorterValues::strength,
     .report = Report::AsFloat,
     .editor = Editor::Slider,
     .textKey = "_Strength",
     .minimum = 0,
     .maximum = 1},
};

} // namespace

MNEdgePinchPathDistorterFilter::MNEdgePinchPathDistorterFilter()
{
    // The edge repeats defaultChoice from the table, so a new default has to be set in both
    // places. Storing directly avoids the undoable setters.
    storeValues([](Values& v) {
        v.edge = 1;
        v.strength = 0.6f;
    });
}

std::span<const MNParametricPathDistorterFilter::Parameter> MNEdgePinchPathDistorterFilter::parameters() const
{
    return kParameters;
}

platform::ValueDictionary
MNEdgePinchPathDistorterFilter::distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                          float effectsScaling) const
{
    // The corner is a choice and passes through unscaled. Only the strength follows the effects
    // scale, and it is capped afterwards: 0.6 at scale 1.5 gives 0.9, while at scale 2 the 1.2
    // becomes 1.
    return platform::ValueDictionary{
        {"edge", Value(values.edge)},
        {"strength", Value(std::min(finite(values.strength) * effectsScaling, 1.0f))},
    };
}
