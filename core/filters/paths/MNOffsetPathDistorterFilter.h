#pragma once

// Grows the outline by `strength` points (shrinks it for a negative strength), with square,
// round or miter corners (`pathJoinMode` 0, 1, 2). The outline arrives flattened but not cut
// into short lines: the offset needs no dense points. An outline that shrinks away leaves an
// empty plane, and so does an offset the integer grid of the offset cannot hold.

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNOffsetPathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (the offset as for an object of the reference size).
    MNOffsetPathDistorterFilter();

    std::string displayNameKey() const override { return "_OffsetDisplayName"; }

    // Undoable and animated.
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }
    std::int32_t pathJoinMode() const { return integerValue(&Values::pathJoinMode); }
    void setPathJoinMode(std::int32_t mode) { setIntegerParameter("pathJoinMode", mode); }

    // The offset suited to the object's size.
    void
    assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override { return {}; }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values&, float) const override
    {
        return {};
    }
    double subdivisionLengthThreshold() const override { return -1; }
    // The outline offset by strength x effects scaling.
    PathPointer alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer& plane, const platform::Rect& bounds,
        std::int32_t renderingMode, const MNBaseObject* object) const override;
};
