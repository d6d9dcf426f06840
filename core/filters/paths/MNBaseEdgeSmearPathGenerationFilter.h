#pragma once

// The base of the edge smears and border dots: the filter walks the object's outline, stops at
// regular distances along it, and at each stop lets the member add small pieces of geometry
// (streaks, dots, squares) to one of a fixed number of buckets. Every bucket that received
// something becomes one path plane filled with a colour blended from the primary to the
// secondary colour by the bucket's place; the planes are the inner planes of the inner decoration
// base, clipped to the outline (or to its outside) when the filter asks for it.
//
// Numbers come from documents and are held to their editors' ranges when read and again when a
// pass uses them: a size of 0 would make endless buckets, a spacing of 0 a stop at every one of
// millions of points. The walk never subdivides finer than the outline's length / 1,000,000 and a
// pass makes at most kMaximumStops stops.
//
// Threads: a pass reads one snapshot of the numbers, seeds and both colours, taken at its start;
// setters swap a new snapshot in whole on the main thread.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/MNTwoColorHandleFilter.h"
#include "core/filters/paths/MNBaseInnerPathDecorationPathGeneratorFilter.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The stored numbers of every edge smear; members use the fields they name.
struct MNEdgeSmearValues {
    double angle = 45;
    double distanceBetweenPoints = 0.5;
    double smearLength = 150;
    double smearSize = 13;
    bool clipInnerPlanesToOuterPath = false;
    bool invertClipToInnerPlanesToOuterPath = false;
    // Rows of dots and squares: how far from facing the direction an edge may turn, in degrees.
    double angleSize = 90;
    // Which bucket a piece goes to (splatter, border dots).
    std::int64_t pathRefIndexRandomnessSeed = 0;
    // The splatter's streak shapes, or the border dots' offsets.
    std::int64_t shapeRandomnessSeed = 0;
};

class MNBaseEdgeSmearPathGenerationFilter
    : public MNTwoColorHandleFilter<MNBaseEdgeSmearPathGenerationFilter, MNBaseInnerPathDecorationPathGeneratorFilter>
{
public:
    using Values = MNEdgeSmearValues;
    using Components = MNFilterColorSlot::Components;
    using Buckets = std::vector<platform::MutablePath>;

    static constexpr std::int64_t kMaximumBuckets = 400;
    static constexpr std::int64_t kMaximumStops = 200000;
    static constexpr double kMaximumSmearSize = 30;
    static constexpr double kMaximumDistanceBetweenPoints = 30;
    static constexpr double kMaximumEffectsScaling = 100;

    // What one pass reads: the numbers held to their ranges, the effects scaling and the colours.
    struct Pass {
        Values values;
        float effectsScaling = 1;
        std::optional<Components> primary;
        std::optional<Components> secondary;
        // The smear direction u and its perpendicular v.
        platform::Point u{1, 0};
        platform::Point v{0, 1};
    };

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // --- Parameters: undoable; numbers and switches are reported (numbers as 32-bit floats, the
    // switches as booleans); colours are undone by swapping the handle.
    double angle() const { return values()->angle; }
    void setAngle(double angle);
    double distanceBetweenPoints() const { return values()->distanceBetweenPoints; }
    void setDistanceBetweenPoints(double distance);
    double smearLength() const { return values()->smearLength; }
    void setSmearLength(double length);
    double smearSize() const { return values()->smearSize; }
    void setSmearSize(double size);
    bool clipInnerPlanesToOuterPath() const { return values()->clipInnerPlanesToOuterPath; }
    void setClipInnerPlanesToOuterPath(bool clip);
    void setInvertClipToInnerPlanesToOuterPath(bool invert);
    const std::shared_ptr<MNColorHandle>& primaryColorHandle() const { return firstColor().handle(); }
    void setPrimaryColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& secondaryColorHandle() const { return secondColor().handle(); }
    void setSecondaryColorHandle(const std::shared_ptr<MNColorHandle>& handle);

    // --- Member hooks
    // Number of buckets for the numbers (within 1 ... kMaximumBuckets).
    virtual std::int64_t countOfPathRefs(const Values& values) const;
    virtual bool smearSizeAffectsDistanceBetweenPoints() const { return true; }
    virtual double minimumSmearSize() const { return 5; }
    virtual double maximumSmearLength() const { return 200; }
    virtual double minimumDistanceBetweenPoints() const { return smearSizeAffectsDistanceBetweenPoints() ? 0 : 0.5; }
    // The spacing of the stops along the outline.
    virtual double distanceBetweenPointsToUse(const Values& values, float effectsScaling) const;
    virtual bool hasAnglePropertyConfiguration() const { return true; }
    virtual bool canInvertClipToInnerPath() const { return false; }
    virtual std::string distanceBetweenPointsLabel() const;
    virtual std::string smearLengthLabel() const;
    virtual platform::Rect rectForPathPlanesForRectOfSourcePlanes(const platform::Rect& rect, const Pass& pass) const
    {
        return rect;
    }
    // Appends closed subpaths to any of the buckets for the stop at `point`; `tangentDelta` is the
    // next outline point minus the previous one, `geometryIndex` counts the stops of the pass.
    virtual void addGeometryToPathRefValuesAtPointTangentDeltaGeometryIndex(Buckets& buckets, platform::Point point,
                                                                          platform::Point tangentDelta,
                                                                          std::int64_t geometryIndex,
                                                                          const Pass& pass) const
    {
    }
    // A last change to a bucket plane's path before the plane takes it.
    virtual void configurePathDescriptorBeforeAssignmentToPlane(MNPathDescriptor&) const {}

    // The numbers as a pass uses them: every one within its editor's range (a value that is not
    // a number reads the range's low end), seeds as stored.
    Values usableValues(const Values& values) const;
    // The snapshot a pass reads, for the object's effects scaling.
    Pass passForEffectsScaling(float effectsScaling) const;
    // The facing angle of `pass`'s direction at an outline point with the tangent delta, degrees
    // in (-180, 180]: 90 where the direction points from the edge into the filled side.
    static double facingAngle(const Pass& pass, platform::Point point, platform::Point tangentDelta);
    // The stops of a walk along the outline, with their tangent deltas, as a pass makes them
    // (benchmarks and tests compare walks with it); the outline's length when the caller knows it.
    static void walkOutlineWithSpacing(const platform::Path& outline, double spacing,
                                       const std::function<void(platform::Point, platform::Point, std::int64_t)>& stop,
                                       double outlineLength = -1);

    // --- Inner decoration answers
    bool needsClipForInnerPlanes() const override { return values()->clipInnerPlanesToOuterPath; }
    bool invertClipToInnerPlanesToOuterPath() const override { return values()->invertClipToInnerPlanesToOuterPath; }
    PlaneList
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;
    // The buckets a pass fills for the outline (tests and benchmarks).
    Buckets bucketsForOutline(const platform::Path& outline, const Pass& pass) const;

    // --- Filter answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    std::shared_ptr<const Values> values() const { return m_values.current(); }
    // Stores without undo or report (defaults, copies, decoding).
    template <class Edit>
    void storeValues(Edit&& edit)
    {
        m_values.edit(std::forward<Edit>(edit));
    }
    // The common setter: nothing for an equal value (or one that is not a number); else undo,
    // report under `key`, store, mark the users dirty.
    void setNumber(const char* key, double Values::*field, double value);
    void setSwitch(const char* key, bool Values::*field, bool value);
    // Seeds: no undo, no report, nothing marked. 0 asks for a new seed. The sequence (length,
    // values in [0, rangeLength), integers or not) is registered and the seed naming it stored.
    static std::int64_t registeredSeed(std::int64_t seed, std::int64_t length, std::uint64_t rangeLength, bool integers);
    void storeSeed(std::int64_t Values::*field, std::int64_t seed, std::int64_t length, std::uint64_t rangeLength,
                   bool integers);
    // A size-suited default for the object: base, minimum, maximum, dimension mode, reference 200.
    static double scaledDefault(double base, double minimum, double maximum, std::int32_t mode,
                                const MNBaseObject* object);
    // A new filter's numbers for the object (none: the base values); members set theirs after
    // calling the base.
    virtual void defaultValuesForObject(Values& values, const MNBaseObject* object) const;
    // The primary and secondary colour of a new filter.
    virtual std::pair<Components, Components> defaultColors() const { return {{1, 0, 1, 1}, {1, 1, 0, 1}}; }
    // Registers the member's seeds in the values, replacing 0 by new seeds.
    virtual void adoptSeeds(Values&) const {}
    // Members' own archive keys and copies, after the base's.
    virtual void encodeMemberValues(platform::KeyedArchiver&, const Values&) const {}
    virtual void decodeMemberValues(platform::KeyedUnarchiver&, Values&) {}
    virtual void copyMemberValuesTo(MNBaseEdgeSmearPathGenerationFilter&) const {}

private:
    void applyDefaultsForObject(const MNBaseObject* object);
    void installMissingColors();

    MNFilterParameterSnapshot<Values> m_values;
};
