#pragma once

// Fills an object with copies of a small design: at random places (`count` of them) or on a
// grid of cells `size` wide with `margins` between them, each copy varied in size, rotation and
// hue, optionally only where its rectangle lies wholly inside the object's outline. The copies
// are embedded-document objects on a private canvas that the private compositor renders; they
// are found again by index, so a pass renders only what changed. Optionally the copies replace
// the object's own planes.
//
// Random placement is the same for any number of workers: candidates are tested in parallel,
// then handed to the slots in the order a slot-by-slot fill takes them.
//
// Threads: parameters live in one snapshot the main thread swaps whole; a pass reads it once.

#include "core/filters/fills/MNEmbeddedDocumentCopiesFilter.h"

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <vector>

struct MNFillWithEmbeddedDocumentFilterValues {
    std::int32_t mode = 0;
    std::int64_t count = 500;
    double size = 25;
    double margins = 0.5;
    double opacity = 1;
    double rotationRandomness = 0;
    double sizeRandomness = 0.4;
    double hueRandomness = 0.25;
    bool placeOnlyIfCompletelyContainedWithinMask = false;
    bool completelyReplaceMask = false;
    std::int32_t blendMode = 0;
    std::int64_t positionRandomSeed = 0;
    std::int64_t rotationRandomSeed = 0;
    std::int64_t sizeRandomSeed = 0;
    std::int64_t hueRandomSeed = 0;
};

class MNFillWithEmbeddedDocumentFilter
    : public MNEmbeddedDocumentCopiesFilter<MNFillWithEmbeddedDocumentFilter, MNFillWithEmbeddedDocumentFilterValues> {
public:
    using Values = MNFillWithEmbeddedDocumentFilterValues;

    static constexpr std::int32_t kModeRandomPositions = 0;
    static constexpr std::int32_t kModeGrid = 1;
    static constexpr std::int64_t kMaximumCount = 2000;
    // Candidates one slot tries before it gives up.
    static constexpr std::int64_t kCandidatesPerSlot = 1000;
    static constexpr std::int64_t kPositionSequenceLength = 500000;
    static constexpr std::int64_t kShortSequenceLength = 100;
    // Grid cells tested in one pass at most.
    static constexpr std::int64_t kMaximumGridCells = 4000000;
    // The ranges stored values are held to.
    static constexpr double kMinimumSize = 1;
    static constexpr double kMaximumSize = 200;
    static constexpr double kMaximumMargins = 10;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string preferredTemplateFileName() const override { return "Bubble.mondrel"; }

    // --- Class answers
    std::int32_t filterType() const override { return 2; }
    std::int32_t principalCategory() const override { return 0; }
    std::string categoryNameKey() const override { return "_Fill"; }
    std::string displayNameKey() const override { return "_FillWithEmbeddedDocumentFilter"; }
    std::int32_t defaultFilterPlacement() const override { return 4; }

    // --- Parameters (undoable, reported), besides those of every copy
    std::int32_t mode() const { return m_values.current()->mode; }
    void setMode(std::int32_t mode);
    bool isInRamdomPositionsMode() const { return mode() == kModeRandomPositions; }
    bool isNotInRamdomPositionsMode() const { return !isInRamdomPositionsMode(); }
    std::int64_t count() const { return m_values.current()->count; }
    void setCount(std::int64_t count);
    double size() const { return m_values.current()->size; }
    void setSize(double size);
    double margins() const { return m_values.current()->margins; }
    void setMargins(double margins);
    bool placeOnlyIfCompletelyContainedWithinMask() const { return m_values.current()->placeOnlyIfCompletelyContainedWithinMask; }
    void setPlaceOnlyIfCompletelyContainedWithinMask(bool value);
    std::int64_t positionRandomSeed() const { return m_values.current()->positionRandomSeed; }
    void setPositionRandomSeed(std::int64_t seed);

    // Draws new seeds (all with `force`, else only those still 0); no undo, no report.
    void resetRandomization(bool force);
    // The button's action: new seeds, then the users of the style re-render.
    void resetRandomizationAction(const platform::Value& sender);

    // --- Filter answers
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    bool shouldUseEffectsScalingForPreviews() const override { return placeOnlyIfCompletelyContainedWithinMask(); }
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // --- Placement (MNFillWithEmbeddedDocumentFilter_Placement.cpp): pure functions of the
    // values, the outline (even-odd), its bounds and the design's size.
    static std::vector<CopyPlacement> gridPlacements(const Values& values, const platform::Path& outline,
                                                     const platform::Rect& bounds, platform::Size design);
    static std::vector<CopyPlacement> randomPlacements(const Values& values, const platform::Path& outline,
                                                       const platform::Rect& bounds, platform::Size design,
                                                       double effectsScaling);
    // The values as a pass uses them: numbers held to their ranges, sequences registered.
    static Values sanitized(Values values);

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    void prepareObjectsContainerToUseForSecondaryCompositorForObjectRepresentationInPrimaryCompositor(
        SecondaryRendering& rendering, const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
        double contentsScale, MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        PlaneList& planesToRepresent) override;
    std::uint32_t typeFlagsToAssignToPlaneFromSecondaryCompositor(const MNCompositorObjectRepresentationBasePlane&) const override
    {
        return 0x40000;
    }

private:
    static void registerSequences(const Values& values);
};
