#pragma once

// The packing engine of the inner geometry: candidate shapes drawn at random positions over the
// object's bounds are shrunk or rejected against the shapes already placed (found through a
// quadtree over their integer rectangles) until 10,000 are placed or 100 candidates in a row are
// rejected; the placed shapes that lie inside the outline are kept and dealt round ten buckets,
// coloured in ten steps from the primary to the secondary colour. Shapes that do not fit the
// outline are only dropped after packing, so they still keep others away while it runs. The
// shape is the member's: it works on a fixed record of five numbers.
//
// The planes stand unclipped for the object's own fill. Its outline is flattened coarsely
// (flatness 25): the inside test runs five times per kept shape.
//
// Threads: a pass reads one snapshot of the numbers, seeds and both colours.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/MNTwoColorHandleFilter.h"
#include "core/filters/paths/MNBaseInnerGeometryPathGenerationFilter.h"

#include "platform/graphics/Path.h"

#include <cstdint>
#include <optional>
#include <vector>

struct MNInnerGeometryValues {
    std::int64_t normalizedPositionsRandomSeed = 0;
    std::int64_t normalizedSizeRandomSeed = 0;
    // The circles' diameters (despite the names) and the gap between them.
    double minimumRadius = 1.5;
    double maximumRadius = 7;
    double padding = 1;
};

// One shape: the origin and size of its bounding box and its diameter.
struct MNInnerGeometryRecord {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double diameter = 0;
};

class MNInnerRandomGeometryPathGenerationFilter
    : public MNTwoColorHandleFilter<MNInnerRandomGeometryPathGenerationFilter, MNBaseInnerGeometryPathGenerationFilter>
{
public:
    using Values = MNInnerGeometryValues;
    using Record = MNInnerGeometryRecord;
    using Components = MNFilterColorSlot::Components;

    static constexpr std::int64_t kMaximumRecords = 10000;
    static constexpr std::int64_t kMaximumFailures = 99;
    static constexpr std::int64_t kBucketCount = 10;
    static constexpr std::int64_t kPositionsSequenceLength = 100000;
    static constexpr std::int64_t kSizeSequenceLength = 100;
    // Bounds wider or higher than this pack nothing: the quadtree's rectangles are integers.
    static constexpr double kMaximumPackingExtent = 1e7;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // Seeds: no undo, no report, nothing marked; 0 asks for a new seed.
    std::int64_t normalizedPositionsRandomSeed() const { return values()->normalizedPositionsRandomSeed; }
    void setNormalizedPositionsRandomSeed(std::int64_t seed);
    std::int64_t normalizedSizeRandomSeed() const { return values()->normalizedSizeRandomSeed; }
    void setNormalizedSizeRandomSeed(std::int64_t seed);
    // Undone by swapping the handle; not reported.
    const std::shared_ptr<MNColorHandle>& primaryColorHandle() const { return firstColor().handle(); }
    void setPrimaryColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& secondaryColorHandle() const { return secondColor().handle(); }
    void setSecondaryColorHandle(const std::shared_ptr<MNColorHandle>& handle);

    // --- The member's shape
    virtual std::optional<Record> newGeometryStructWithRandomnessCounter(std::int64_t counter, const Values& values) const
    {
        return std::nullopt;
    }
    virtual void randomizePositionInGeometryStructWithGeometryIndexAndRandomnessCounterInBounds(
        Record& record, std::int64_t geometryIndex, std::int64_t counter, const platform::Rect& bounds,
        const Values& values) const
    {
    }
    // Shrinks `record` to keep clear of `other`; false rejects it.
    virtual bool sizeToFitGeometryStructToFitInBetweenOtherGeometryStruct(Record& record, const Record& other,
                                                                          const Values& values) const
    {
        return true;
    }
    virtual bool doesGeometryStructFitInCGPath(const Record& record, const platform::Path& path) const { return true; }
    virtual void addGeometryStructToPathRef(const Record& record, platform::MutablePath& path) const {}

    // The numbers as a pass uses them.
    virtual Values usableValues(const Values& values) const { return values; }
    // The filter's own numbers and seeds as a pass uses them.
    Values usableCurrentValues() const { return usableValues(*values()); }
    // The placed shapes for bounds of the size, in placement order (before the inside test).
    // `useQuadtree` false scans every placed shape with the same integer-rectangle test (the
    // benchmark's reference).
    std::vector<Record> packedGeometryInBoundsOfSize(double width, double height, const Values& values,
                                                     bool useQuadtree = true) const;
    // The buckets of kept shapes for an outline already relative to its bounds' origin.
    std::vector<platform::MutablePath> bucketsForOutlineInBoundsOfSize(const platform::Path& outline, double width,
                                                                       double height, const Values& values) const;

    // --- Inner decoration answers
    bool needsClipForInnerPlanes() const override { return false; }
    double flattenedPathFlattness() const override { return 25; }
    PlaneList
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;

    // --- Filter answers
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    std::shared_ptr<const Values> values() const { return m_values.current(); }
    template <class Edit>
    void storeValues(Edit&& edit)
    {
        m_values.edit(std::forward<Edit>(edit));
    }
    void setNumber(const char* key, double Values::*field, double value);
    // Members' own numbers in archives, after the base's keys.
    virtual void encodeMemberValues(platform::KeyedArchiver&, const Values&) const {}
    virtual void decodeMemberValues(platform::KeyedUnarchiver&, Values&) {}

private:
    static void adoptSeeds(Values& values);
    void installMissingColors();

    MNFilterParameterSnapshot<Values> m_values;
};
