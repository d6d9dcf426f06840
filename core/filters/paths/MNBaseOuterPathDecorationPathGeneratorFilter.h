#pragma once

// The base of the generators that place small shapes, decorations, along an object's combined
// outline at regular, optionally random distances: it walks the outline (subdivided to segments
// of at most one point) contour by contour, lets the member append one decoration per placement
// to a single path, and returns that path as one path plane. Combine mode 1 draws the plane
// beside the object (behind it, in a colour of its own, convertible to a path object); mode 2
// cuts it out of the object through the group subtract. No member uses mode 0 (decorations
// inside the object).
//
// A member lists its numbers once in a table (key, kind, editor range); the table drives the
// undoable setters, the archive, decoding, copying, the editors and the ranges every number is
// held to. Numbers are held to their editor ranges when decoded and again when a pass reads them,
// so a crafted document cannot make a pass loop or allocate without bound: a contour window never
// travels farther than its contour is long, and a pass places at most one decoration per segment.
//
// Threads: a pass runs on the compositor's thread and reads one immutable snapshot of the numbers
// with the colour copied in, taken at its start; setters run on the main thread.

#include "core/filters/MNColorHandleFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/paths/MNBasePathGeneratorFilter.h"
#include "core/filters/paths/MNOuterPathDecorationValues.h"
#include "core/helpers/StructArray.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class MNPathDescriptorStructuredIterator;
class MNPathDescriptorStructuredIteratorRun;

class MNBaseOuterPathDecorationPathGeneratorFilter
    : public MNColorHandleFilter<MNBaseOuterPathDecorationPathGeneratorFilter, MNBasePathGeneratorFilter>
{
public:
    using Values = MNOuterPathDecorationValues;
    using Run = MNPathDescriptorStructuredIteratorRun;
    using Components = std::array<float, 4>;

    // Type flags of the decoration plane.
    static constexpr std::uint32_t kTypeFlagInside = 0x40000;
    static constexpr std::uint32_t kTypeFlagOutside = 0x20000;
    // The random sequences' length.
    static constexpr std::int64_t kRandomSequenceLength = 1000;

    enum class Kind
    {
        Number,
        Count,
        Choice,
        Seed
    };
    // One number of the filter: archive, property and change-report key, its field and the
    // range its editor offers (and every value is held to).
    struct Parameter
    {
        const char* key;
        Kind kind = Kind::Number;
        double Values::*number = nullptr;
        std::int64_t Values::*integer = nullptr; // counts and seeds
        std::int32_t Values::*choice = nullptr;
        const char* textKey = nullptr;
        double minimum = 0;
        double maximum = 1;
        bool length = false;
        bool spacing = false;
    };

    // What the decoration hook gets besides its placement: the pass's numbers (held to their
    // ranges), the object's effects scaling, and what the pass received.
    struct DecorationPass
    {
        const Values& values;
        float effectsScaling = 0;
        const PlaneList& pathPlanes;
        const RepresentationPointer& representation;
        platform::Rect bounds;
        // Length of the contour being walked: no window travels farther.
        double runLength = 0;
    };

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // --- Common properties
    std::int32_t pathTraverseMode() const { return m_values.current()->pathTraverseMode; }
    void setPathTraverseMode(std::int32_t mode) { setChoiceParameter("pathTraverseMode", mode); }
    double distanceOnPath() const { return m_values.current()->distanceOnPath; }
    void setDistanceOnPath(double distance) { setNumberParameter("distanceOnPath", distance); }
    double distanceOnPathRandomnessFactor() const { return m_values.current()->distanceOnPathRandomnessFactor; }
    void setDistanceOnPathRandomnessFactor(double factor) { setNumberParameter("distanceOnPathRandomnessFactor", factor); }
    std::int64_t distanceRandomizeSeed() const { return m_values.current()->distanceRandomizeSeed; }
    void setDistanceRandomizeSeed(std::int64_t seed) { setSeedParameter("distanceRandomizeSeed", seed); }

    // --- Every number by key (the typed accessors of the members go through these)
    double numberParameter(std::string_view key) const;
    std::int64_t integerParameter(std::string_view key) const;
    // Undoable, reported under the key; an equal value does nothing.
    void setNumberParameter(std::string_view key, double value);
    void setCountParameter(std::string_view key, std::int64_t value);
    // Undoable, reported as an integer; a choice outside the titles stores the class's default.
    void setChoiceParameter(std::string_view key, std::int32_t value);
    // Registers the seed's sequence (a new seed for 0) and stores the seed; no undo, no report.
    void setSeedParameter(std::string_view key, std::int64_t seed);

    // The numbers as stored, and as a pass reads them (every one held to its range).
    std::shared_ptr<const Values> parameterSnapshot() const { return m_values.current(); }
    Values heldValues(const Values& values) const;

    // --- Hooks of the family, with the base's answers
    virtual double pathLengthUntilNextCreateDecorationCallWithAlreadyMadeCallCount(std::int64_t count,
                                                                                   const Values& values) const
    {
        return values.distanceOnPath;
    }
    // How far decorations reach outside the outline, in canvas points (the numbers held to
    // their ranges).
    virtual double maximumOutsetOfDecorationForValuesAndEffectsScaling(const Values& values, float scaling) const
    {
        return 0;
    }
    double maximumOutsetOfDecorationForObject(const MNBaseObject* object) const;
    // Appends the decoration for one placement: `point` starts the segment from the run's point
    // `previousIndex` to `nextIndex`, `up` is the segment's unit normal away from the filled area,
    // `count` is 1 for the pass's first decoration and runs on across contours.
    virtual void
    addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        platform::MutablePath& path, platform::Point point, std::int64_t previousIndex, std::int64_t nextIndex,
        double lengthFromPreviousPoint, double lengthFromPreviousPointToNextPoint, platform::Point up, const Run& run,
        std::int64_t count, const DecorationPass& pass) const
    {
    }
    // The outline the walk follows (the base: the combined outline itself).
    virtual PathPointer alternatePathDescriptorBeforeDecorationsAreTraversedWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        const PathPointer& outline, const PlaneList& pathPlanes, const RepresentationPointer& representation,
        const platform::Rect& bounds, const Values& values, float scaling) const
    {
        return outline;
    }
    virtual void configurePathIteratorBeforeIterateWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
        MNPathDescriptorStructuredIterator& iterator) const
    {
    }
    virtual std::int32_t combineModeForDecoration() const { return 1; }
    virtual bool supportsFillColorForResultPlanes() const
    {
        const std::int32_t mode = combineModeForDecoration();
        return mode == 0 || mode == 1;
    }
    virtual std::int32_t defaultPathTraverseMode() const { return 0; }
    virtual double minimumDistanceOnPath() const { return 4; }
    virtual double defaultDistanceOnPathInObject(const MNBaseObject* object) const;
    virtual double defaultDistanceOnPathRandomnessFactor() const { return 0.5; }
    // The member's own numbers, in archive and editor order.
    virtual std::span<const Parameter> memberParameters() const { return {}; }

    // --- Filter answers
    std::string categoryNameKey() const override { return "_Generator_PathDecoration"; }
    bool planesShouldBeOrderedBehindMask() const override { return combineModeForDecoration() == 1; }
    bool filterCanBeConvertedToPathObjectWithPlanesFromCompositor() const override
    {
        return supportsFillColorForResultPlanes();
    }
    void postProcessFromFilterConvertedPathObject(const std::shared_ptr<MNPathObject>& pathObject) override;
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // --- The pass
    bool combinedOutlineIsNeededForRepresentationWithCleanContent(const RepresentationPointer& representation) const override;
    PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;
    // The decorations along the outline (in the outline's coordinates) for the numbers; how many
    // were placed in `placed`.
    platform::Path decorationPathForOutline(const PathPointer& outline, const DecorationPass& pass,
                                            std::int64_t* placed = nullptr) const;
    // The decoration plane (and, cutting out, the subtract's planes after it).
    PlaneList
    createPathPlanesWithDecorationPathDescriptorWithCombinedOriginPathDescriptorAndOriginPathPlanesAndUnalteredTopLevelPlanesInObjectReprepresentationAndGeometryIsDirtyAndContentIsDirtyWithResultPathPlaneRect(
        const PathPointer& decorations, const PathPointer& outline, const PlaneList& pathPlanes,
        const PlaneList& topLevelPlanes, const RepresentationPointer& representation, bool geometryIsDirty,
        bool contentIsDirty, const platform::Rect& rect, const std::optional<Components>& color);

    // The bounds grown by the outset and aligned outward to device pixels: at scale 1 in
    // pixel-aligned rendering (mode 1), else at the pass's scale; unaligned for a scale not
    // above 0.
    static platform::Rect resultRectForBoundsWithOutsetRenderingModeAndContentsScale(const platform::Rect& bounds,
                                                                                     double outset,
                                                                                     std::int32_t renderingMode,
                                                                                     double contentsScale);

    // --- Utilities on point arrays
    // The contour around point `index`: forward for length - adjust, backward for length +
    // adjust, each walk no farther than `maximumTravel`; from the forward end through the point
    // to the backward end. A length of 0 gives an empty array.
    static std::shared_ptr<StructArray>
    transformedPointsForContourWithStartingPointIndexInRunWithLengthInBothDirectionsAndLengthMidPointAdjustForPointIndex(
        std::int64_t index, const Run& run, double length, double adjust, double maximumTravel);
    // The points up to the first where the summed turning reaches `degrees`; the same array when
    // it never does.
    static std::shared_ptr<StructArray> cutOfPointsInStructArrayIfAngleChangesMoreThan(
        const std::shared_ptr<StructArray>& points, double degrees);
    static void transformPointsInStructArrayByFactor(StructArray& points, double factor);
    // v turned by `degrees` (positive turns clockwise in a y-up frame); 0 returns v itself.
    static platform::Point rotatedVector(platform::Point v, double degrees);
    // Value `index` of the seed's sequence.
    static double randomValue(std::int64_t seed, std::int64_t index);
    // The seed's sequence of 1000 values in 0 ... 1 (a new seed for 0); the seed naming it.
    static std::int64_t registeredSeed(std::int64_t seed);

    // Registers a member's numbers as properties of its class (for the inspector and the
    // timeline), through the setters by key.
    template <class T>
    static void addParameterProperties(platform::ClassBuilder<T>& builder, std::span<const Parameter> table)
    {
        for (const Parameter& parameter : table) {
            const std::string key = parameter.key;
            switch (parameter.kind) {
            case Kind::Number:
                builder.property(
                    key, [key](const T& f) { return f.numberParameter(key); },
                    [key](T& f, double v) { f.setNumberParameter(key, v); });
                break;
            case Kind::Count:
                builder.property(
                    key, [key](const T& f) { return f.integerParameter(key); },
                    [key](T& f, std::int64_t v) { f.setCountParameter(key, v); });
                break;
            case Kind::Seed:
                builder.property(
                    key, [key](const T& f) { return f.integerParameter(key); },
                    [key](T& f, std::int64_t v) { f.setSeedParameter(key, v); });
                break;
            case Kind::Choice:
                builder.property(
                    key, [key](const T& f) { return std::int32_t(f.integerParameter(key)); },
                    [key](T& f, std::int32_t v) { f.setChoiceParameter(key, v); });
                break;
            }
        }
    }
    // Registers a member class under `name`, archivable, with the table's numbers as properties.
    template <class T>
    static const platform::ClassInfo& registerMemberClass(const char* name, const platform::ClassInfo& superclass,
                                                          std::span<const Parameter> table)
    {
        platform::ClassBuilder<T> builder(name, superclass);
        builder.supportsSecureCoding();
        addParameterProperties(builder, table);
        return builder.registerClass();
    }

protected:
    // A member's own numbers for a new filter (the object: none for the unsized defaults), stored
    // after the shared ones; a copy or a decoded filter keeps what it carries.
    virtual void storeMemberDefaultsForObject(const MNBaseObject* object) {}
    // A default suited to the object's size: `base` for an object of 200, within the range.
    static double sizedDefault(double base, double minimum, double maximum, const MNBaseObject* object);
    // Stores without undo or report (a new filter's defaults).
    template <class Edit>
    void storeValues(Edit&& edit)
    {
        m_values.edit(std::forward<Edit>(edit));
    }
    // A window of half length `halfLength` around the placement's start point.
    static std::shared_ptr<StructArray> windowAround(std::int64_t index, const Run& run, double halfLength,
                                                     const DecorationPass& pass);

private:
    std::span<const Parameter> commonParameters() const;
    const Parameter* parameterNamed(std::string_view key) const;
    void giveEverySeedASequence();
    void changeStoredValue(const Parameter& parameter, const platform::Value& reportedOld,
                           const platform::Value& reportedNew, std::function<void(MNBaseOuterPathDecorationPathGeneratorFilter&)> undo,
                           const std::function<void(Values&)>& store);

    MNFilterParameterSnapshot<Values> m_values;
};
