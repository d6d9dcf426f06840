#pragma once

// The base of the borders: filters that add one ring round what the object shows so far,
// centred on its outline (type 0), inside it (1) or outside it (2), `radius` points wide (half
// wide when centred) and leaving out the band closer to the outline than `innerRadius`. The base
// owns the ring; a concrete border only paints it.
//
// Where every plane of the object can give its outline, the ring is a vector path plane (sharp
// at any zoom, vectors in PDF) that the concrete border paints through a draw modifier;
// otherwise it is a bitmap plane, drawn through a ring mask computed from distance maps of the
// object's picture. The ring's plane carries the border flag, and borders collect only the
// object's own, fill and effect planes, so two borders of one style never surround each other.
//
// Threads: the render hook runs on the compositor's thread and reads the parameters through a
// snapshot that the main thread swaps whole on every change.

#include "core/model/MNBaseFilter.h"

#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class MNCompositorObjectRepresentationBitmapPlane;
class MNCompositorObjectRepresentationPathPlane;
class MNImageDescriptor;
class MNPathDescriptor;

class MNBaseBorderFilter : public MNBaseFilter {
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;
    using PathPlanePointer = std::shared_ptr<MNCompositorObjectRepresentationPathPlane>;
    using BitmapPlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBitmapPlane>;
    using RepresentationPointer = std::shared_ptr<MNCompositorBaseObjectRepresentation>;

    // The flag of a border's plane, and the planes a border rings: the object's mask, fills,
    // inner path planes, whole-image effects and combined planes.
    static constexpr std::uint32_t kTypeFlagBorder = 0x400;
    static constexpr std::uint32_t kTypeFlagsRinged = 0x300007;
    // Border types; other values draw nothing.
    static constexpr std::int32_t kTypeMiddle = 0;
    static constexpr std::int32_t kTypeInner = 1;
    static constexpr std::int32_t kTypeOuter = 2;
    // Radii are kept within 0 ... this many points.
    static constexpr float kLargestRadius = 1000.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: an outer ring of 10 points at full opacity (the style's defaults for the object
    // follow); true: nothing, for a copy or the decoder.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // --- Class answers
    std::int32_t filterType() const override { return 3; }
    std::int32_t principalCategory() const override { return 1; }
    std::int32_t defaultFilterPlacement() const override { return 5; }
    // Not for backgrounds.
    bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const override;

    // --- What concrete borders answer
    // Whether `opacity` acts on the ring's plane (and is offered in the inspector).
    virtual bool hasOpacitySetting() const { return false; }
    // No: every pass takes the raster route.
    virtual bool supportsBorderPathPlane() const { return true; }
    // The vector route's paint, in every pass after the plane has its rect, opacity and path:
    // attaches a draw modifier to the plane.
    virtual void alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(
        const PathPlanePointer& plane, const RepresentationPointer& representation, MNCompositor& compositor,
        const std::shared_ptr<MNBaseObject>& object)
    {
    }
    // The raster route's paint, on dirty content outside X-ray rendering: draws into the open
    // context of `image` (y up, pixels), limited to `ringMask` (of the context's size whenever
    // the plane is at least a point wide and high); `contentsScale` pixels per point.
    virtual void
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object)
    {
    }

    // --- Parameters (points before the object's effects scaling). Radii read NaN as 0 and are
    // kept within 0 ... kLargestRadius, opacity within 0 ... 1. Undoable; all but the type are
    // reported to the change manager.
    float radius() const { return m_radius; }
    void setRadius(float radius);
    float innerRadius() const { return m_innerRadius; }
    void setInnerRadius(float radius);
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    std::int32_t type() const { return m_type; }
    void setType(std::int32_t type);

    // --- Filter answers
    // Outer type on most objects (inner on backgrounds), a radius of a twentieth of the shorter
    // side within 1 ... 30 points (10 without an object).
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;
    // A bitmap exactly when the object without this border would not be pure path planes.
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList& ignored, const MNBaseObject& object) const override;
    float hitTestOffsetForPathForObject(const MNBaseObject& object) const override;
    // The filter rect grown by the padding.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;

    // --- Render: the one ring plane ("Filter <border> Index 0 <plane class>"). Path and ring
    // mask are remade only on dirty content; rect and opacity also on dirty geometry.
    std::vector<PlanePointer>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const RepresentationPointer& representation, double contentsScale, MNCompositor& compositor, bool dirtyContent,
        bool dirtyGeometry, std::int32_t renderingMode) override;

    // --- Ring geometry (MNBaseBorderFilter_BorderPath.cpp)
    // How far the ring reaches beyond the object: the larger radius for middle and outer rings,
    // 0 for inner rings and other types.
    static double borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(std::int32_t type, float innerRadius,
                                                                         float outerRadius);
    // The vector ring round the planes' outline, on the canvas; none when there is no outline,
    // no ring, or a polygon operation fails.
    std::shared_ptr<MNPathDescriptor> borderPathDescriptorFromPlanesWithCompositorWithObjectRepresentation(
        const PlaneList& planes, const MNCompositor* compositor,
        const MNCompositorBaseObjectRepresentation* representation) const;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

protected:
    // What a pass reads.
    struct Parameters {
        float radius = 0;
        float innerRadius = 0;
        float opacity = 0;
        std::int32_t type = 0;
    };
    std::shared_ptr<const Parameters> parameters() const;
    // Tells the style that its users must render again.
    void markUsersDirty() const;
    // This border as the owner of the planes it makes.
    std::shared_ptr<platform::Object> selfAsCreator() const
    {
        return std::const_pointer_cast<platform::Object>(shared_from_this());
    }

private:
    // The ring with `origin` moved to (0, 0).
    static std::shared_ptr<MNPathDescriptor> ringPath(const Parameters& parameters, float effectsScaling,
                                                      const PlaneList& planes, const MNCompositor* compositor,
                                                      platform::Point origin);
    PlanePointer vectorRing(const RepresentationPointer& representation, const PlaneList& planes,
                            const platform::Rect& rect, const Parameters& parameters, MNCompositor& compositor,
                            bool dirtyContent, bool dirtyGeometry);
    PlanePointer rasterRing(const RepresentationPointer& representation, const PlaneList& planes,
                            const platform::Rect& rect, const Parameters& parameters, MNCompositor& compositor,
                            double contentsScale, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode);
    void refreshParameters();

    float m_radius = 0;
    float m_innerRadius = 0;
    float m_opacity = 0;
    std::int32_t m_type = 0;
    mutable std::mutex m_parametersLock;
    std::shared_ptr<const Parameters> m_parameters = std::make_shared<const Parameters>();
};
