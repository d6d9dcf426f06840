#pragma once

// Cuts evenly spaced parallel stripes out of an object, leaving it as a stack of bars: from the
// minimum edge of the object's bounds, every period is a bar of `scanlineHeight` that stays and
// a stripe of `scanlineDistance` that is cut away (both times the object's effects scaling).
// `direction` 0 gives vertical bars, 1 horizontal ones; any other value (from a document) cuts
// nothing.
//
// Values from outside: both numbers are held to 0 ... 50 (a value that is not a number reads 0)
// at decoding and when cutting; a period that is not above 0 cuts nothing, and so does one that
// would need more than kMaximumStripes stripes.

#include "core/filters/MNParameterSnapshotFilter.h"
#include "core/filters/paths/MNBaseSubstractPathGeneratorFilter.h"

#include <array>
#include <optional>

struct MNScanlineValues
{
    std::int32_t direction = 1;
    float scanlineHeight = 5;
    float scanlineDistance = 3;
};

class MNScanlinePathGeneratorFilter
    : public MNParameterSnapshotFilter<MNScanlinePathGeneratorFilter, MNScanlineValues, MNBaseSubstractPathGeneratorFilter>
{
    using Shared = MNParameterSnapshotFilter<MNScanlinePathGeneratorFilter, MNScanlineValues, MNBaseSubstractPathGeneratorFilter>;

public:
    using Values = MNScanlineValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::int32_t kDirectionVertical = 0;
    static constexpr std::int32_t kDirectionHorizontal = 1;
    static constexpr std::int64_t kMaximumStripes = 100000;
    static constexpr float kMaximumNumber = 50;

    std::string displayNameKey() const override { return "_ScanlinePathGeneratorFilter"; }

    std::int32_t direction() const { return parameterValue(&Values::direction); }
    float scanlineHeight() const { return parameterValue(&Values::scanlineHeight); }
    float scanlineDistance() const { return parameterValue(&Values::scanlineDistance); }
    // Undoable and announced, but not animated: the change manager hears nothing.
    void setDirection(std::int32_t value) { setParameter("direction", &Values::direction, value, Report::undoOnly); }
    // Undoable, reported under their names.
    void setScanlineHeight(float value) { setParameter("scanlineHeight", &Values::scanlineHeight, value); }
    void setScanlineDistance(float value) { setParameter("scanlineDistance", &Values::scanlineDistance, value); }

    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The stripes to cut for the values within the bounds; none for an unknown direction, a
    // period not above 0 or too many stripes.
    static std::optional<platform::Path> stripesForValuesWithEffectsScalingInBounds(const Values& values, float effectsScaling,
                                                                                    const platform::Rect& bounds);
    PathPointer
    pathDescriptorToSubstractWithCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingMode(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& bounds, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode) const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    static float bounded(float value);
};
