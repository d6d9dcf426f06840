#pragma once

// Decorates an object's outline with copies of a small design, set one after another along the
// outer contours, the holes or both at a spacing that may vary at random, in front of the object
// or behind it, optionally shifted off the outline along its normal. Each copy may vary in size,
// rotation and hue. The copies are embedded-document objects on a private canvas rendered by the
// private compositor; they are found again by index from pass to pass.
//
// The walk measures along the outline subdivided to a thirtieth of the spacing; a copy stands on
// the first subdivision point at or beyond its distance, and the spacing runs on from one run of
// the outline into the next.
//
// Threads: parameters live in one snapshot the main thread swaps whole; a pass reads it once.

#include "core/filters/fills/MNEmbeddedDocumentCopiesFilter.h"

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNPathDescriptor;

struct MNEmbeddedDocumentBorderFilterValues {
    double distance = 20;
    double distanceRandomness = 0;
    double size = 15;
    double offset = 0;
    double opacity = 1;
    double sizeRandomness = 0.5;
    double rotationRandomness = 0;
    double hueRandomness = 0.15;
    bool completelyReplaceMask = false;
    std::int32_t placement = 0;
    std::int32_t pathTraverseMode = 2;
    std::int32_t blendMode = 0;
    std::int64_t rotationRandomSeed = 0;
    std::int64_t sizeRandomSeed = 0;
    std::int64_t hueRandomSeed = 0;
    std::int64_t distanceRandomSeed = 0;
};

class MNEmbeddedDocumentBorderFilter
    : public MNEmbeddedDocumentCopiesFilter<MNEmbeddedDocumentBorderFilter, MNEmbeddedDocumentBorderFilterValues> {
public:
    using Values = MNEmbeddedDocumentBorderFilterValues;

    static constexpr std::int32_t kPlacementFront = 0;
    static constexpr std::int32_t kPlacementBack = 1;
    static constexpr std::int32_t kTraverseOnlyContours = 0;
    static constexpr std::int32_t kTraverseOnlyHoles = 1;
    static constexpr std::int32_t kTraverseAll = 2;
    static constexpr std::int64_t kShortSequenceLength = 100;
    static constexpr std::int64_t kDistanceSequenceLength = 1000;
    // Segments walked in one pass at most: a long outline is subdivided more coarsely.
    static constexpr double kMaximumWalkedSegments = 2000000;
    // A copy this narrow or low, or less, is left out (its index is still used up).
    static constexpr double kSmallestCopy = 0.1;
    // The ranges stored values are held to.
    static constexpr double kMinimumDistance = 1;
    static constexpr double kMaximumDistance = 100;
    static constexpr double kMinimumSize = 1;
    static constexpr double kMaximumSize = 100;
    static constexpr double kMaximumOffset = 10;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initForCopyOrDecoder(bool forCopyOrDecoder) override;
    std::string preferredTemplateFileName() const override { return "Star.mondrel"; }

    // --- Class answers
    std::int32_t filterType() const override { return 3; }
    std::int32_t principalCategory() const override { return 1; }
    std::string displayNameKey() const override { return "_EmbeddedDocumentBorderFilter"; }
    std::int32_t defaultFilterPlacement() const override { return 5; }

    // --- Parameters (undoable, reported), besides those of every copy
    double distance() const { return m_values.current()->distance; }
    void setDistance(double value);
    double distanceRandomness() const { return m_values.current()->distanceRandomness; }
    void setDistanceRandomness(double value);
    double size() const { return m_values.current()->size; }
    void setSize(double value);
    double offset() const { return m_values.current()->offset; }
    void setOffset(double value);
    std::int32_t placement() const { return m_values.current()->placement; }
    void setPlacement(std::int32_t value);
    std::int32_t pathTraverseMode() const { return m_values.current()->pathTraverseMode; }
    void setPathTraverseMode(std::int32_t value);
    std::int64_t distanceRandomSeed() const { return m_values.current()->distanceRandomSeed; }
    void setDistanceRandomSeed(std::int64_t seed);

    // --- Filter answers
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    bool planesShouldBeOrderedBehindMask() const override { return placement() == kPlacementBack; }
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The copies along the outline: a pure function of the values, the outline and the design.
    static std::vector<CopyPlacement> walkPlacements(const Values& values, const std::shared_ptr<MNPathDescriptor>& outline,
                                                     platform::Size design, double effectsScaling);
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
        return placement() == kPlacementFront ? 0x40000 : 0x20000;
    }
    bool shouldUsePlaneFromSecondaryCompositorForOutline(const MNCompositorObjectRepresentationBasePlane&) const override
    {
        return completelyReplaceMask();
    }

private:
    static void registerSequences(const Values& values);
    void newSeedsWhereMissing();
};
