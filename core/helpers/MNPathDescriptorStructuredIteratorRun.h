#pragma once

// One closed contour of a structured iterator's tree: its points (as built, the last point
// repeats the first), its kind (0 an outer contour or island, 1 a hole), its child contours
// and a walk along it by length.

#include "core/helpers/StructArray.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ClipperLib {
class PolyNode;
}

class MNPathDescriptorStructuredIterator;

class MNPathDescriptorStructuredIteratorRun : public platform::Object {
public:
    using RunPointer = std::shared_ptr<MNPathDescriptorStructuredIteratorRun>;

    // Capacity reserved up front for a walk, whatever length it asks for; the array grows on.
    static constexpr std::int64_t kMaximumWalkPrealloc = 1 << 16;
    // One resampled segment never gets more points than this.
    static constexpr std::int64_t kMaximumSubdivisionsPerSegment = 1 << 20;

    MNPathDescriptorStructuredIteratorRun() = default;
    ~MNPathDescriptorStructuredIteratorRun() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Neither link is owning.
    static RunPointer create(const RunPointer& parentRun, const std::shared_ptr<MNPathDescriptorStructuredIterator>& iterator);
    void initWithParentRunAndIterator(const RunPointer& parentRun,
                                      const std::shared_ptr<MNPathDescriptorStructuredIterator>& iterator);

    std::shared_ptr<MNPathDescriptorStructuredIterator> iterator() const { return m_iterator.lock(); }
    std::int32_t type() const { return m_type; }
    const std::vector<RunPointer>& childRuns() const { return m_childRuns; }
    RunPointer parentRun() const { return m_parentRun.lock(); }
    // Points (platform::Point records); null before the run is built.
    const std::shared_ptr<StructArray>& pointsArray() const { return m_pointsArray; }
    // Replaces the points (for callers that build contours themselves).
    void setPointsArray(std::shared_ptr<StructArray> points) { m_pointsArray = std::move(points); }
    std::int64_t pointCount() const { return m_pointsArray ? m_pointsArray->count() : 0; }
    const platform::Point* points() const
    {
        return m_pointsArray ? m_pointsArray->itemsAs<platform::Point>() : nullptr;
    }

    // Fills the run from the node (points reversed, scaled to canvas units, closed, then
    // simplified) and builds its children.
    void buildAndBuildChildsFromPolyNode(const ClipperLib::PolyNode* node);
    // All descendants depth first (each child followed by its own descendants).
    std::vector<RunPointer> recursivelyCollectAllChildRuns() const;

    // --- Simplification (MNPathDescriptorStructuredIteratorRun_Simplify.cpp); each does nothing
    // when its threshold is 0 or less, else replaces the points by a new array.
    void removePointsBasedOnDeltaDifference();
    void removePointsBasedOnLengthDifference();
    void subdividePointsBasedOndSubdivisionLength();

    // The points met walking |length| along the closed contour from the point at index
    // (backwards for a negative length), the last one interpolated. A length of 0 (or one that
    // is not finite) gives an empty array; a contour of no length ends after one round.
    std::shared_ptr<StructArray> contourPathFromPointAtIndexLengthToTravel(std::int64_t index, double length) const;

    void teardown() override;

private:
    std::weak_ptr<MNPathDescriptorStructuredIterator> m_iterator;
    std::int32_t m_type = 0;
    std::vector<RunPointer> m_childRuns;
    std::weak_ptr<MNPathDescriptorStructuredIteratorRun> m_parentRun;
    std::shared_ptr<StructArray> m_pointsArray;
};
