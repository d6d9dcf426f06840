#pragma once

// Redraws the object as a stack of outline strokes: copies of its combined outline, each shifted
// by its own repeatable random offset and coloured along a ramp from the primary to the secondary
// colour; the first copy, in the primary colour, is drawn on top and stands for the object's own
// path planes. A count of 0 (only from a document) makes no copies and leaves the object as it is.
//
// Threads: a pass reads one snapshot of the numbers and copies of both colours, taken at its
// start; the colour handles live on the main thread.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/filters/paths/MNBasePathGeneratorFilter.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

struct MNSeparateOutlinesValues
{
    double offset = 0;
    double strokeLineWidth = 0;
    std::int64_t replicationCount = 0;
    std::int64_t pathPositionRandomnessSeed = 0;
};

class MNSeparateOutlinesPathGeneratorFilter : public MNBasePathGeneratorFilter, public MNColorHandleDelegate
{
public:
    using Values = MNSeparateOutlinesValues;
    using Components = std::array<float, 4>;

    static constexpr std::int64_t kMaximumReplicationCount = 20;
    static constexpr double kMaximumOffset = 100;
    static constexpr double kMinimumStrokeLineWidth = 0.01;
    static constexpr double kMaximumStrokeLineWidth = 20;
    // The position sequence's length: copy 25 shifts as copy 0 does.
    static constexpr std::int64_t kRandomSequenceLength = 50;
    // Copy i's plane is found again under index i + this.
    static constexpr std::int32_t kFirstPlaneIndex = 10;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string displayNameKey() const override { return "_SeparateOutlinesPathGeneratorFilter"; }
    std::string categoryNameKey() const override { return "_Generator_Masking"; }

    // Undoable, reported under their names (the count as an integer).
    double offset() const { return m_values.current()->offset; }
    void setOffset(double offset);
    double strokeLineWidth() const { return m_values.current()->strokeLineWidth; }
    void setStrokeLineWidth(double width);
    std::int64_t replicationCount() const { return m_values.current()->replicationCount; }
    void setReplicationCount(std::int64_t count);
    // Registers the seed's sequence (a new seed for 0); no undo, no report.
    std::int64_t pathPositionRandomnessSeed() const { return m_values.current()->pathPositionRandomnessSeed; }
    void setPathPositionRandomnessSeed(std::int64_t seed);
    // Undoable by swapping the handle back; not reported.
    const std::shared_ptr<MNColorHandle>& primaryColorHandle() const { return m_primary.handle(); }
    void setPrimaryColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& secondaryColorHandle() const { return m_secondary.handle(); }
    void setSecondaryColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // The numbers a pass reads: each held to its editor's range.
    Values heldValues() const;
    // Copy `index` of `count`: its colour on the ramp and its rect shifted from the bounds.
    static Components rampColor(const Components& primary, const Components& secondary, std::int64_t index,
                                std::int64_t count);
    static platform::Rect shiftedRect(const platform::Rect& bounds, std::int64_t seed, std::int64_t index, double offset);

    // --- Filter answers
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;
    void teardown() override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    bool combinedOutlineIsNeededForRepresentationWithCleanContent(const RepresentationPointer& representation) const override;
    PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const platform::Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double contentsScale) override;

private:
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();
    void setColorHandleOfSlot(MNFilterColorSlot& slot, const std::shared_ptr<MNColorHandle>& handle, bool primary);
    void markUsersDirty();
    static std::optional<Components> componentsOf(const MNFilterColorSlot& slot);
    std::string planeIdentifierForCopy(std::int64_t index) const;

    MNFilterParameterSnapshot<Values> m_values;
    MNFilterColorSlot m_primary;
    MNFilterColorSlot m_secondary;
};
