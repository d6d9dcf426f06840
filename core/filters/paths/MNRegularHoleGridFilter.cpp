/*
 * Turns the numbers of a hole grid into the path that the hole filters subtract.
 * holePathDescriptor takes the outline and the object's effects scaling, holePathForValues scales
 * the numbers into a layout, and MNRegularHoleGrid picks the cells and draws the holes. The
 * functions keep no state of their own, so the round and the square filter share them and differ
 * only in the `round` argument.
 */
#include "core/filters/paths/MNRegularHoleGridFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLogging.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <cmath>

namespace MNRegularHoleGridSupport {

std::optional<platform::Path> holePathForValues(const MNRegularHoleGridValues& values, float effectsScaling,
                                                const platform::Path& outline, const platform::Rect& bounds,
                                                bool round)
{
    // An effects scaling of 0 (or one that is not a number) leaves no grid to lay out.
    if (!(effectsScaling > 0) || !std::isfinite(effectsScaling))
        return std::nullopt;
    const float size = bounded(values.dotSize);
    MNRegularHoleGrid::Layout layout;
    layout.bounds = bounds;
    layout.side = effectsScaling * size;
    // A step is hole plus gap, so the distance is the clear space between neighbours: size 10,
    // distance 5 and scaling 2 give side 20 and step 30.
    layout.columnStep = effectsScaling * (size + bounded(values.xDotDistance));
    layout.rowStep = effectsScaling * (size + bounded(values.yDotDistance));
    layout.onlyFullyInside = values.useOnlyFullyInsideHoles;
    layout.round = round;
    const auto cells = MNRegularHoleGrid::cellsForOutline(outline, layout);
    // None means the grid could not be laid out; a grid in which no cell qualifies still goes on
    // to the path.
    if (!cells)
        return std::nullopt;
    return MNRegularHoleGrid::holePathForCells(*cells, layout);
}

platform::ValueArray editorRows(platform::ValueArray rows)
{
    using MNFilterParameterSupport::localized;
    using MNFilterParameterSupport::sliderRow;
    namespace Keys = MNPropertyDescriptionKeys;
    rows.push_back(sliderRow("xDotDistance", 1, 50, "_XDistance", true));
    rows.push_back(sliderRow("yDotDistance", 1, 50, "_YDistance", true));
    // The size slider starts at 2 while bounded() accepts 1, so a decoded size of 1 stays 1.
    rows.push_back(sliderRow("dotSize", 2, 50, "_Size", true));
    rows.push_back(platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kBoolValueEditor},
        {Keys::kValueTargetKey, "useOnlyFullyInsideHoles"},
        {Keys::kTextDescription, localized("_HolesOnlyFullyInside")},
    }));
    return rows;
}

MNRegularHoleGridValues defaultValuesForObject(const MNBaseObject* object)
{
    // The limits match the sliders: at most 50, and at least the minimum passed in. The switch is
    // not sized and keeps its default, off.
    const auto sized = [&](double base, double minimum) {
        return float(MNBaseFilter::
                         initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                             base, minimum, 50, 0, 200, object));
    };
    MNRegularHoleGridValues values;
    values.dotSize = sized(10, 2);
    values.xDotDistance = sized(5, 1);
    values.yDotDistance = sized(5, 1);
    return values;
}

std::shared_ptr<MNPathDescriptor> holePathDescriptor(const platform::Object* filter, const MNRegularHoleGridValues& values,
                                                     const std::shared_ptr<MNPathDescriptor>& outline,
                                                     const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
                                                     const platform::Rect& bounds, bool round)
{
    const auto path = outline ? outline->pathRef() : std::nullopt;
    // An object without an outline is skipped without a log entry, unlike a grid that cannot be
    // laid out.
    if (!path)
        return nullptr;
    const float scaling = MNFilterParameterSupport::effectsScalingOf(representation ? representation->object().get() : nullptr);
    const auto holes = holePathForValues(values, scaling, *path, bounds, round);
    if (!holes) {
        MNLogging::logFromObjectTypeMessage(filter, 1, "Hole grid too fine or without extent: nothing is cut");
        return nullptr;
    }
    auto descriptor = MNPathDescriptor::create(*holes);
    // Only circles have curves to flatten; square holes already consist of straight edges. Without
    // a compositor the flatness passed is 0.
    if (round) {
        const auto compositor = representation ? representation->compositor() : nullptr;
        descriptor->flattenWithFlatness(compositor ? compositor->flatnessToUseWhenFlatteningPaths() : 0);
    }
    return descriptor;
}

} // namespace MNRegularHoleGridSupport
