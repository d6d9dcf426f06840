#pragma once

// Replaces an object's fill by a mesh of straight lines: the outline is simplified to a moderate
// number of vertices (more with a larger `precision`), every pair of vertices that see each other
// through the inside of the shape is joined by a chord, and the chords are stroked, optionally
// with the simplified outline itself (the contour lines). Chords and contour lines are spread over
// a handful of planes, each stroked in the mesh or contour colour turned by a random hue shift of
// up to the colour variation. Holes take part in the mesh of the contour around them and block
// chords; an island inside a hole has a mesh of its own.
//
// Numbers are held to their editors' ranges when read and when used: `precision` 0 would drop the
// whole mesh and a huge one explode its cost, which grows with the cube of the vertex count. A
// mesh never has more than kMaximumMeshVertices vertices: beyond, the dropping thresholds rise.
//
// Threads: a pass reads one snapshot of the numbers, the seed and both colours.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/MNTwoColorHandleFilter.h"
#include "core/filters/paths/MNBaseInnerPathDecorationPathGeneratorFilter.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <optional>
#include <vector>

struct MNColorMeshValues {
    double meshLineWidth = 0.5;
    double contourLineWidth = 2.5;
    double precision = 1;
    double meshColorVariation = 0.3;
    double contourColorVariation = 0;
    bool limitLength = false;
    double lengthLimitation = 300;
    std::int64_t colorVariationSizeRandomnessSeed = 0;
};

class MNColorMeshPathGeneratorFilter
    : public MNTwoColorHandleFilter<MNColorMeshPathGeneratorFilter, MNBaseInnerPathDecorationPathGeneratorFilter>
{
public:
    using Values = MNColorMeshValues;
    using Components = MNFilterColorSlot::Components;

    static constexpr std::int64_t kMaximumMeshVertices = 1500;
    static constexpr std::int64_t kSeedSequenceLength = 500;
    static constexpr std::int32_t kFirstContourPlaneIndex = 10010;
    static constexpr std::uint32_t kMeshPlaneTypeFlags = 0x20000;
    static constexpr std::uint32_t kContourPlaneTypeFlags = 4;

    // The mesh of an outline: N mesh paths and N contour paths (some may be empty).
    struct MeshPaths {
        std::vector<platform::MutablePath> meshPaths;
        std::vector<platform::MutablePath> contourPaths;
    };

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string categoryNameKey() const override { return "_Generator_Masking"; }
    std::string displayNameKey() const override { return "_ColorMeshPathGeneratorFilter"; }

    // --- Parameters: undoable and reported (numbers as 32-bit floats, the switch as a boolean);
    // colours are undone by swapping the handle; the seed records nothing.
    double meshLineWidth() const { return values()->meshLineWidth; }
    void setMeshLineWidth(double width);
    double contourLineWidth() const { return values()->contourLineWidth; }
    void setContourLineWidth(double width);
    double precision() const { return values()->precision; }
    void setPrecision(double precision);
    double meshColorVariation() const { return values()->meshColorVariation; }
    void setMeshColorVariation(double variation);
    double contourColorVariation() const { return values()->contourColorVariation; }
    void setContourColorVariation(double variation);
    bool limitLength() const { return values()->limitLength; }
    void setLimitLength(bool limit);
    double lengthLimitation() const { return values()->lengthLimitation; }
    void setLengthLimitation(double length);
    std::int64_t colorVariationSizeRandomnessSeed() const { return values()->colorVariationSizeRandomnessSeed; }
    void setColorVariationSizeRandomnessSeed(std::int64_t seed);
    const std::shared_ptr<MNColorHandle>& meshColorHandle() const { return firstColor().handle(); }
    void setMeshColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& contourColorHandle() const { return secondColor().handle(); }
    void setContourColorHandle(const std::shared_ptr<MNColorHandle>& handle);

    // The numbers as a pass uses them (each within its editor's range; not a number reads the
    // range's low end).
    Values usableValues(const Values& values) const;
    // The filter's own numbers as a pass uses them.
    Values usableCurrentValues() const { return usableValues(*values()); }
    // The mesh of an outline within `bounds` (tests and benchmarks); `useGrid` picks the fast
    // crossing test.
    static MeshPaths meshForOutline(const platform::Path& outline, const platform::Rect& bounds, const Values& values,
                               bool useGrid = true);
    // The colour of plane `index` (contour planes from 10000 on): `base` with its hue turned by the
    // seed's value at the index, scaled by the variation; greys and a variation of 0 keep `base`.
    static platform::Color variedColor(const Components& base, double variation, std::int64_t seed, std::int64_t index);

    // --- Inner decoration answers
    bool needsClipForInnerPlanes() const override { return false; }
    PlaneList
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;

    // --- Filter answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::shared_ptr<const Values> values() const { return m_values.current(); }
    void setNumber(const char* key, double Values::*field, double value);
    void installMissingColors();

    MNFilterParameterSnapshot<Values> m_values;
};
