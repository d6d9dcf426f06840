#pragma once

// The representation of a group. A group has no mask of its own: its sub-objects have their own
// representations inside the group's part of the z scale. The group joins their planes by the
// sub-objects' combine modes (add, subtract, intersect, exclude), on paths where both sides are
// plain paths and with clipping combine planes otherwise, and makes copies of the planes of an
// anti-aliasing group. Its own filters' planes go below or above the sub-objects.

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"

#include <cstdint>

class MNCompositorGroupObjectRepresentation : public MNCompositorBaseObjectRepresentation
{
public:
    static constexpr std::uint32_t kCombineTypeFlags = 0x200000;

    MNCompositorGroupObjectRepresentation() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    double belowFromZRange() const { return m_belowFromZRange; }
    double belowToZRange() const { return m_belowToZRange; }
    double aboveFromZRange() const { return m_aboveFromZRange; }
    double aboveToZRange() const { return m_aboveToZRange; }
    void setBelowFromZRange(double z) { m_belowFromZRange = z; }
    void setBelowToZRange(double z) { m_belowToZRange = z; }
    void setAboveFromZRange(double z) { m_aboveFromZRange = z; }
    void setAboveToZRange(double z) { m_aboveToZRange = z; }

    PlaneList combineLeftHandPlanesWithRightHandPlanesWithCombineMode(const PlaneList& left, const PlaneList& right,
                                                                     std::int32_t mode);
    // Null when nothing can be combined (a missing target); the planes it makes live in the target.
    static std::optional<PlaneList>
    combineLeftHandPlanesWithRightHandPlanesWithCombineModeWithCompositorAndObjectRepresentationWithResponsibleCreator(
        const PlaneList& left, const PlaneList& right, std::int32_t mode, const std::shared_ptr<MNCompositor>& compositor,
        const RepresentationPointer& target, const std::shared_ptr<platform::Object>& creator);
    void createUpdateAndRenderGroupPlanesAndVisibleStatePlanesOfSubObjectRepresentations();

    RepresentationSet unfullfilledDependenciesToOtherObjectRepresentations() const override;
    bool waitsOnOtherObjectRepresentations() const override;
    void collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(PlaneList& planes) const override;
    void determineIfGeometryIsCurrentWithAnySubObjectWithDirtyGeometry(bool anySubObjectWithDirtyGeometry) override;
    void markGeometryAsCurrentAsOf(std::int64_t geometryNumber, std::int64_t instancesGeometryNumber) override;
    void createUpdateAndRenderPlanes() override;
    static void assignZOrderToPlanesWithFromZOrderToZOrder(const PlaneList& planes, double from, double to);
    void assignZOrderToPlanes() override;

private:
    double m_belowFromZRange = 0;
    double m_belowToZRange = 0;
    double m_aboveFromZRange = 0;
    double m_aboveToZRange = 0;
    double m_currentGeometryBelowFromZRange = 0;
    double m_currentGeometryBelowToZRange = 0;
    double m_currentGeometryAboveFromZRange = 0;
    double m_currentGeometryAboveToZRange = 0;
};
