#pragma once

// Heaps a granular material (snow, sand) on the upward-facing edges of an object's outline. The
// outline is cut into planks (runs of edges heading within about 84 degrees of +x; with +y up
// those are the tops of outer contours and the floors of holes), each plank is sampled into
// slots of width d, every slot gets a column of material, a few simulation ticks let the
// material flow and slide off open ends, and the pile fades out where it meets a wall. The
// settled slots become one closed outline per plank: a rippled top, curls over open ends and a
// lower boundary hanging a little below the edge (MNBaseSlotBasedPathGeneratorFilter_Path.cpp).
// Three planes show it over the object: the filled pile, its soft inner shadow, and a combine
// plane clipping the shadow to the pile (MNBaseSlotBasedPathGeneratorFilter_Planes.cpp).
//
// Members (snow, sand) only change defaults, simulation constants and colours.
//
// Values from outside: numbers are held to their sliders' ranges at decoding and at use
// (smoothness 0 ... 1000, height up to 50 and at least the minimum target height when used,
// overhangs 0 ... 1, ripples 0 ... 10), a value that is not a number reads 0. The slot width grows
// when the upward edges are longer than kMaximumSlottedLength, so a pass never has more than
// about kMaximumSlottedLength / 2 slots.
//
// Threads: the render reads one snapshot of the numbers and copies of the two colours taken at
// its start.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/MNParameterSnapshotFilter.h"
#include "core/filters/paths/MNBasePathGeneratorFilter.h"
#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilterSlotPlank.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct MNPileValues
{
    std::int32_t plankMode = 2;
    double height = 10;
    double smoothness = 10;
    double overhangWidth = 0.5;
    double overhangHeight = 0.3;
    double randomGrainLength = 5;
    double randomHeight = 2;
    double bottomOverhangHeight = 0.5;
    double bottomOverhangGrainLength = 3.5;
    double bottomOverhangRandomHeight = 5;
    std::int64_t pathRandomizeSeed = 0;
};

class MNBaseSlotBasedPathGeneratorFilter
    : public MNParameterSnapshotFilter<MNBaseSlotBasedPathGeneratorFilter, MNPileValues, MNBasePathGeneratorFilter>,
      public MNColorHandleDelegate
{
public:
    using Values = MNPileValues;
    using Plank = MNBaseSlotBasedPathGeneratorFilterSlotPlank;
    using PlankPointer = std::shared_ptr<Plank>;
    using PlankList = std::vector<PlankPointer>;
    using Components = MNFilterColorSlot::Components;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::int32_t kPlankModeEvery = 0;
    static constexpr std::int32_t kPlankModeContours = 1;
    static constexpr std::int32_t kPlankModeTopmost = 2;
    static constexpr double kSlotWidth = 2.0;
    static constexpr double kMaximumSlottedLength = 200000;
    static constexpr double kMaximumSmoothness = 1000;
    static constexpr double kMaximumHeight = 50;
    // The plane flag of all three planes.
    static constexpr std::uint32_t kPileTypeFlags = 0x40000;
    // The placeholder side of a pile without planks.
    static constexpr double kPlaceholderSide = 0.00001;

    // What one render works with: the numbers (held to their ranges), the member's simulation
    // constants and the slot width.
    struct Settings
    {
        Values values;
        double minimumTargetHeight = 1;
        double timeFactor = 0.2;
        double stickingRate = 0.25;
        double slotWidth = kSlotWidth;
        // The target height T: the height, at least the minimum.
        double targetHeight() const;
    };

    // --- Member hooks (the base's answers)
    virtual std::int32_t defaultPlankMode() const { return 2; }
    virtual double defaultHeight() const { return 10; }
    virtual double defaultSmoothness() const { return 10; }
    virtual double defaultOverhangWidth() const { return 0.5; }
    virtual double defaultOverhangHeight() const { return 0.3; }
    virtual double defaultRandomGrainLength() const { return 5; }
    virtual double defaultRandomHeight() const { return 2; }
    virtual double defaultBottomOverhangHeight() const { return 0.5; }
    virtual double defaultBottomOverhangGrainLength() const { return 3.5; }
    virtual double defaultBottomOverhangRandomHeight() const { return 5; }
    virtual double simulateTimeFactor() const { return 0.2; }
    virtual double sumulateStickingRate() const { return 0.25; }
    virtual double simulateMinimumTargetHeight() const { return 1; }
    // The colours a new filter gets (pile, inner shadow).
    virtual Components standardBackgroundColor() const { return {1, 0, 0, 1}; }
    virtual Components standardInnerShadowColor() const { return {0, 1, 0, 1}; }

    // --- Class answers
    std::int32_t filterType() const override { return 3; }
    std::string displayNameKey() const override { return "_SnowPathGeneratorFilter"; }
    std::string categoryNameKey() const override { return "_Generator_Particles"; }
    double flattenedPathFlattness() const override { return 1.0; }
    double subdivisionLengthThreshold() const override { return -1; }
    bool filterCanBeConvertedToPathObjectWithPlanesFromCompositor() const override { return true; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;

    // --- Parameters: undoable, reported under their names (doubles as 32-bit floats).
    std::int32_t plankMode() const { return parameterValue(&Values::plankMode); }
    void setPlankMode(std::int32_t value) { setParameter("plankMode", &Values::plankMode, value); }
    float height() const { return float(parameterValue(&Values::height)); }
    void setHeight(float value) { setParameter("height", &Values::height, double(value)); }
    float smoothness() const { return float(parameterValue(&Values::smoothness)); }
    void setSmoothness(float value) { setParameter("smoothness", &Values::smoothness, double(value)); }
    float overhangWidth() const { return float(parameterValue(&Values::overhangWidth)); }
    void setOverhangWidth(float value) { setParameter("overhangWidth", &Values::overhangWidth, double(value)); }
    float overhangHeight() const { return float(parameterValue(&Values::overhangHeight)); }
    void setOverhangHeight(float value) { setParameter("overhangHeight", &Values::overhangHeight, double(value)); }
    float randomGrainLength() const { return float(parameterValue(&Values::randomGrainLength)); }
    void setRandomGrainLength(float value) { setParameter("randomGrainLength", &Values::randomGrainLength, double(value)); }
    float randomHeight() const { return float(parameterValue(&Values::randomHeight)); }
    void setRandomHeight(float value) { setParameter("randomHeight", &Values::randomHeight, double(value)); }
    float bottomOverhangHeight() const { return float(parameterValue(&Values::bottomOverhangHeight)); }
    void setBottomOverhangHeight(float value)
    {
        setParameter("bottomOverhangHeight", &Values::bottomOverhangHeight, double(value));
    }
    float bottomOverhangGrainLength() const { return float(parameterValue(&Values::bottomOverhangGrainLength)); }
    void setBottomOverhangGrainLength(float value)
    {
        setParameter("bottomOverhangGrainLength", &Values::bottomOverhangGrainLength, double(value));
    }
    float bottomOverhangRandomHeight() const { return float(parameterValue(&Values::bottomOverhangRandomHeight)); }
    void setBottomOverhangRandomHeight(float value)
    {
        setParameter("bottomOverhangRandomHeight", &Values::bottomOverhangRandomHeight, double(value));
    }
    std::int64_t pathRandomizeSeed() const { return parameterValue(&Values::pathRandomizeSeed); }
    // A copy ripples as its original: it takes the same seed.
    void setPathRandomizeSeedDuringCopy(std::int64_t seed);

    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; neither reported nor marking the users dirty.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& shadowColorHandle() const { return m_shadowColor.handle(); }
    void setShadowColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Filter answers
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;

    // --- The pile (static, so that a render works only on what it took at its start)
    // The settings of a render: the snapshot held to its ranges and this member's constants.
    Settings renderSettings() const;
    // Planks and slots of the outline (GenerateSlots): their bottom points resampled, slots
    // made, occlusion and blocking heights set. The slot width of `settings` grows for very long
    // upward edges.
    static PlankList generateSlotPlanksFromPathDescriptor(const PathPointer& outline, Settings& settings);
    static std::shared_ptr<StructArray> createFixedWidthPointsArrayFromPointsArrayWithDistance(const StructArray& points,
                                                                                               double distance);
    // The simulation (Simulate): initial heights, ticks, wall fade.
    static void simulateSlotPlanks(const PlankList& planks, const Settings& settings);
    // The settled planks as one path, every point minus the origin; none when fewer than four
    // points were emitted (GeneratePath).
    static PathPointer generatePathDescriptorFromSlotPlanksWithRectForPlane(const PlankList& planks,
                                                                            const Settings& settings,
                                                                            platform::Point origin);
    static platform::Point topPositionForSlot(const MNPileSlot& slot) { return {slot.x, slot.y + slot.height}; }
    // The three planes' rect for the bounds of the object's planes (grown by the height, and
    // upwards by the ripple) on the compositor's pixel grid.
    static platform::Rect planeRectForBoundsWithSettings(const platform::Rect& bounds, const Settings& settings,
                                                         const MNCompositor* compositor);

    // The render entry: the path plane, the shadow's bitmap plane and the combine plane.
    PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;
    PlaneList createPlanesForPathDescriptorWithRectForPlanesAndContentsScaleAndObjectRepresentation(
        const PathPointer& path, const platform::Rect& rect, double contentsScale,
        const RepresentationPointer& representation, bool geometryIsDirty, bool contentIsDirty,
        std::int32_t renderingMode);

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

    // A number as a render uses it: within the range, a value that is not a number reads 0.
    static double bounded(double value, double minimum, double maximum);
    // The values held to their ranges (the height to 0 ... 50; the minimum target height is
    // applied where T is formed).
    static Values boundedValues(const Values& values);

private:
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();
    void markUsersDirty() const;
    static std::int64_t registeredSeed(std::int64_t seed);

    MNFilterColorSlot m_color;
    MNFilterColorSlot m_shadowColor;
};
