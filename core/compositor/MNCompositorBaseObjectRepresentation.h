#pragma once

// What a compositor keeps for one canvas object: the object's planes, the record of the state
// in which they were last made, and the object's part of the compositor's z scale.
//
// The plane store is shared by every producer of planes (the representation itself, its
// subclasses and the filters of the object's style). A plane survives a pass only when some
// producer asks for it again during that pass; planes are kept by identifier so that a
// producer can update an expensive path or image in place instead of remaking it.
//
// Threads: used on the compositor's rebuilding thread while the compositor's exclusive lock
// is held; only the recorded plane changes are shared, under the compositor's
// changesRecordingLock.

#include "core/model/MNLoggingSubject.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class MNBaseObject;
class MNBaseFilter;
class MNCompositor;
class MNCompositorObjectRepresentationBasePlane;
class MNPathDescriptor;

class MNCompositorBaseObjectRepresentation : public platform::Object, public MNLoggingSubject
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;
    using PlaneSet = std::unordered_set<PlanePointer>;
    using RepresentationPointer = std::shared_ptr<MNCompositorBaseObjectRepresentation>;
    using RepresentationList = std::vector<RepresentationPointer>;
    using RepresentationSet = std::unordered_set<RepresentationPointer>;

    // Outline marking leaves these planes out (pixel-aligned copy, unused effect, shadow) and,
    // in its first sweep, these as well (glow, outer, inner).
    static constexpr std::uint32_t kOutlineExclusionMask = 0x40088000;
    static constexpr std::uint32_t kOutlineFirstSweepExclusionMask = 0x70000;

    MNCompositorBaseObjectRepresentation() = default;
    ~MNCompositorBaseObjectRepresentation() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Logged as "<OBJECT REP address name>", while the canvas of its object logs.
    bool loggingShouldBeActive() const override;
    std::string logDescription() const override;

    // make_shared + initWithObjectAndCompositor.
    static RepresentationPointer create(const std::shared_ptr<MNCompositor>& compositor,
                                        std::shared_ptr<MNBaseObject> object);
    virtual void initWithObjectAndCompositor(std::shared_ptr<MNBaseObject> object,
                                             const std::shared_ptr<MNCompositor>& compositor);

    // --- Fields set by the compositor
    std::shared_ptr<MNCompositor> compositor() const { return m_compositor.lock(); }
    const std::shared_ptr<MNBaseObject>& object() const { return m_object; }
    RepresentationPointer superObjectRepresentation() const { return m_superObjectRepresentation.lock(); }
    void setSuperObjectRepresentation(const RepresentationPointer& representation)
    {
        m_superObjectRepresentation = representation;
    }
    bool objectShouldBeTreatedAsEnabled() const { return m_objectShouldBeTreatedAsEnabled; }
    void setObjectShouldBeTreatedAsEnabled(bool enabled) { m_objectShouldBeTreatedAsEnabled = enabled; }
    double fromZRange() const { return m_fromZRange; }
    double toZRange() const { return m_toZRange; }
    void setFromZRange(double z) { m_fromZRange = z; }
    void setToZRange(double z) { m_toZRange = z; }
    const RepresentationList& instantiatedFromInstanceObjectRepresentations() const { return m_instanceChain; }
    void setInstantiatedFromInstanceObjectRepresentations(const RepresentationList& chain) { m_instanceChain = chain; }

    // --- Currency
    bool isContentCurrent() const { return m_isContentCurrent; }
    void setIsContentCurrent(bool current) { m_isContentCurrent = current; }
    bool isGeometryCurrent() const { return m_isGeometryCurrent; }
    void setIsGeometryCurrent(bool current) { m_isGeometryCurrent = current; }
    std::int64_t currentObjectContentMagicNumber() const { return m_currentObjectContentMagicNumber; }
    void setCurrentObjectContentMagicNumber(std::int64_t n) { m_currentObjectContentMagicNumber = n; }
    double currentContentsScale() const { return m_currentContentsScale; }
    void setCurrentContentsScale(double scale) { m_currentContentsScale = scale; }
    std::int32_t currentContentRenderingMode() const { return m_currentContentRenderingMode; }
    void setCurrentContentRenderingMode(std::int32_t mode) { m_currentContentRenderingMode = mode; }
    std::int32_t currentAppearanceGeneralTint() const { return m_currentAppearanceGeneralTint; }
    void setCurrentAppearanceGeneralTint(std::int32_t tint) { m_currentAppearanceGeneralTint = tint; }
    std::int64_t combinedContentMagicNumberForAllInstances() const { return m_combinedContentMagicNumberForAllInstances; }
    void setCombinedContentMagicNumberForAllInstances(std::int64_t n) { m_combinedContentMagicNumberForAllInstances = n; }
    bool isCurrentlyUpdating() const { return m_isCurrentlyUpdating; }

    // Sums over the instance chain, wrapping in 64 bits; 0 for an empty chain.
    std::int64_t combinedContentMagicNumberForInstances() const;
    std::int64_t combinedGeometryMagicNumberForInstances() const;
    void markGeometryAsCurrent();
    // Current with the numbers a pass read when it began (an edit made since stays dirty).
    virtual void markGeometryAsCurrentAsOf(std::int64_t geometryNumber, std::int64_t instancesGeometryNumber);
    void determineIfContentIsCurrentWithAnySubObjectWithDirtyContent(bool anySubObjectWithDirtyContent);
    virtual void determineIfGeometryIsCurrentWithAnySubObjectWithDirtyGeometry(bool anySubObjectWithDirtyGeometry);
    void forceMarkContentAndGeometryAsDirty();
    virtual std::int64_t contentIsDirtyMagicNumber() const;
    virtual std::int64_t geometryIsDirtyMagicNumber() const;

    // The resolution planes and filters are made for: 0 without a compositor, 1 in pixel-aligned
    // mode, else the pass scale, cut to a third or a sixth for objects changed during a slow
    // user gesture.
    double effectiveContentsScale() const;
    // The object's opacity, halved for objects the compositor draws with reduced transparency.
    double objectOpacityToUse() const;

    // --- Lifecycle
    // Tears every plane down (without reporting removals) and drops the links.
    void teardown() override;
    // Removes every plane so that the compositor reports them removed.
    void willBeRemoved();
    void updateWillBegin();
    void updateDidEnd();
    virtual void createUpdateAndRenderPlanes() {}
    void postProcessAfterRender();

    // --- Plane store
    const PlaneList& planes() const { return m_planes; }
    PlanePointer planeForIdentifier(const std::string& identifier) const;
    // Exists only between updateWillBegin and updateDidEnd.
    const std::optional<PlaneSet>& usedPlanesInCurrentPass() const { return m_usedPlanes; }
    void markPlaneAsUsed(const PlanePointer& plane);
    bool containsPlane(const PlanePointer& plane) const { return m_planesHashTable.count(plane) != 0; }
    void addPlane(const PlanePointer& plane);
    void removePlane(const PlanePointer& plane);
    // Removes the planes of the creator (any creator for null) that nobody asked for in the pass.
    void removeUnusedPlanesForResponsibleCreator(const platform::Object* creator);
    // The lookup idiom of producers: the plane under the identifier, marked used (its outline
    // marks cleared when newly used), or null.
    PlanePointer findPlaneAndMarkUsed(const std::string& identifier);
    // Removes the plane under the identifier if present (marking it used first).
    void removePlaneForIdentifierIfPresent(const std::string& identifier);
    PlanePointer findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
        const std::string& identifier, const PlanePointer& templatePlane,
        const std::shared_ptr<platform::Object>& responsibleCreator, bool resetDescriptors,
        bool replaceCombinePlaneWithBitmapPlane);
    // Planes a filter names: "Filter <filter> Index <index> <plane class>". Never truncated.
    static std::string planeIdentifierForFilter(const platform::Object* filter, std::int32_t index,
                                                const platform::ClassInfo& planeClass);

    // --- Queries
    void filterOutAlreadyPresentedPlanesInArrayOfPlanes(PlaneList& planes) const;
    PlaneList allOrderedPlanesAndReturnOnlyVisible(bool onlyVisible) const;
    PlaneList allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
        std::uint32_t typeFlags, bool onlyVisible, bool onlyUsedInCurrentPass) const;
    virtual void collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(PlaneList& planes) const;
    PlaneList allOrderedPlanesForBackgroundCompositionFilters() const;
    virtual RepresentationSet unfullfilledDependenciesToOtherObjectRepresentations() const;
    // Whether that set is not empty; a kind that can tell sooner (at the first dependency found)
    // answers without making the set. The render pass asks it of every out-of-date
    // representation in every wave.
    virtual bool waitsOnOtherObjectRepresentations() const { return !unfullfilledDependenciesToOtherObjectRepresentations().empty(); }

    // --- Z order and optimisation
    virtual void assignZOrderToPlanes();
    PlaneList planesToOptimizeInNormalRenderModes() const;
    bool needsToOptimizeForOptimizationMode(std::int32_t mode) const;
    void prepareForOptimizationMode(std::int32_t mode);
    void optimizeForOptimizationMode(std::int32_t mode);

    // --- Geometry, outline and pixel alignment
    platform::AffineTransform additionalTransformFromSuperInstances() const;
    // What this representation contributes when it is an entry of another one's instance chain
    // (identity for representations of objects that show nothing of others). Worked out again
    // by the rebuild for instance and embedded-document representations, before their nested
    // representations are rebuilt, and kept for the pass: every nested representation asks.
    platform::AffineTransform placementAsInstanceChainEntry() const;
    void updatePlacementAsInstanceChainEntry();
    // The mask plane rect: the object's canvas rect (through the instance chain) grown by 1 pt.
    platform::Rect maskPlaneRect() const;
    std::shared_ptr<MNPathDescriptor> tranformPathDescriptorFromObjectMaskPathDescriptorToPlaneSpaceWithAdditionalTransform(
        const std::shared_ptr<MNPathDescriptor>& path, const platform::AffineTransform* additionalTransform) const;
    bool areAllPlanesPathPlanes(const PlaneList& planes) const;
    std::optional<PlaneList> findBestRepresentingPlanesForPlane(const PlanePointer& plane) const;
    static std::string pixelAlignCollapsedPlaneIdentifierForPlane(const MNCompositorObjectRepresentationBasePlane& plane);
    void postProcessForPixelAlignedMode();

    static platform::Rect unionRectOfAllPlanes(const PlaneList& planes);
    // Outward snapping to device pixels at the scale; unchanged for a scale not above 0.
    static platform::Rect snapRectOutwardToPixelsAtScale(const platform::Rect& rect, double scale);
    static std::shared_ptr<MNPathDescriptor>
    outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
        const PlaneList& planes, bool substitutePlanesWithoutPath, bool traverseRepresentedPlanes,
        bool onlyUseFullyOpaquePlanes, double flatness, platform::Rect* rectOfAllPlanes);
    static bool canCreateOutlineDescriptorToBeUsedForFiltersFromPlanesWithoutSubstitutingWithRectButSubstitutingWithRepresentingPlanes(
        const PlaneList& planes, bool substitute);

protected:
    // This representation as a shared pointer.
    RepresentationPointer sharedRepresentation()
    {
        return std::static_pointer_cast<MNCompositorBaseObjectRepresentation>(shared_from_this());
    }
    // Orders the plane list by the planes' sorting, ascending (stable).
    void sortPlanesBySorting();
    // Records the plane as contents-changed in the compositor.
    void recordContentsChangeOfPlane(const PlanePointer& plane) const;

private:
    void markOutlinePlanes();

    std::weak_ptr<MNCompositor> m_compositor;
    std::shared_ptr<MNBaseObject> m_object;
    std::weak_ptr<MNCompositorBaseObjectRepresentation> m_superObjectRepresentation;
    bool m_objectShouldBeTreatedAsEnabled = false;
    PlaneList m_planes;
    PlaneSet m_planesHashTable;
    std::unordered_map<std::string, PlanePointer> m_identifierToPlaneMap;
    std::optional<PlaneSet> m_usedPlanes;
    double m_fromZRange = 0;
    double m_toZRange = 0;
    RepresentationList m_instanceChain;
    std::optional<platform::AffineTransform> m_placementAsInstanceChainEntry;
    bool m_isContentCurrent = false;
    bool m_isGeometryCurrent = false;
    std::int64_t m_currentObjectContentMagicNumber = 0;
    double m_currentContentsScale = 0;
    std::int32_t m_currentContentRenderingMode = 0;
    std::int64_t m_currentObjectGeomeryMagicNumber = 0;
    double m_currentGeometryFromZRange = 0;
    double m_currentGeometryToZRange = 0;
    std::int32_t m_currentAppearanceGeneralTint = 0;
    bool m_isCurrentlyUpdating = false;
    std::int64_t m_combinedContentMagicNumberForAllInstances = 0;
    std::int64_t m_combinedGeometryMagicNumberForAllInstances = 0;
};
