#pragma once

// Replaces an object's content with a radial gradient growing from a start centre (radius 0) to
// an end circle around an end centre. Relative coordinates are centred on the reference
// rectangle R: a point p stands for centre(R) + p * R.size / 2, so (-1, -1) and (1, 1) are its
// corners. The end centre is the start centre plus an offset; the end radius is the relative
// radius times half the larger side of the object's canvas mask rect. Otherwise the twin of the
// linear gradient fill: the same planes, context record, picture repainting and editor owner.

#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"

#include <memory>
#include <mutex>

class MNGradient;

class MNFillWithRadialGradientFilter : public MNBaseFillFilter,
                                       public MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol,
                                       public MNGradientDelegate,
                                       public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    MNFillWithRadialGradientFilter() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: a new gradient, centred, radius 1.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_FillWithRadialGradient"; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // --- Parameters
    const std::shared_ptr<MNGradient>& gradient() const { return m_gradient; }
    void setGradient(const std::shared_ptr<MNGradient>& gradient);
    platform::Point centerRelativePoint() const { return m_centerRelativePoint; }
    void setCenterRelativePoint(platform::Point point);
    platform::Point endCenterRelativeOffset() const { return m_endCenterRelativeOffset; }
    void setEndCenterRelativeOffset(platform::Point offset);
    double relativeRadius() const { return m_relativeRadius; }
    void setRelativeRadius(double radius);
    void gradientDidChange(const std::shared_ptr<MNGradient>& gradient) override;

    // The start and end centres on the canvas and the end radius for the geometry of a pass
    // (zeros without a record).
    void centersAndRadiusForContextInfo(const MNFillWithGradientFilterContextInfo* info, platform::Point& start,
                                        platform::Point& end, double& radius) const;
    // Half the larger side of the rect, each half rounded to single precision.
    static double halfLargerSideOfRect(const platform::Rect& rect);

    // --- Filter answers
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    platform::ValueArray propertyEditDictionaries() const override;
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const override;
    std::optional<platform::Color> predominantFillColorForXRay() const override;
    void postProcessAfterLoadingFromFile() override;

    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // --- Draw modifier
    void
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<platform::Object>& contextInfo, bool isVector,
        std::int32_t blendMode, const MNColorModifierList& modifiers, MNCompositor* compositor, double alpha) override;
    bool willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const override;
    // A radial gradient definition in whole user-space units: the start centre as circle centre,
    // the end centre as focal point, the radius rounded up.
    std::optional<_xmlNode*>
    alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        _xmlNode* node, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
        const std::shared_ptr<platform::Object>& contextInfo, double zoomFactor,
        const MNColorModifierList& colorModifiers, MNCompositor* compositor, std::vector<_xmlNode*>& defs) override;
    std::string svgGradientIdentifierForPathPlane(const MNCompositorObjectRepresentationPathPlane& plane) const;

    // --- Owner of the gradient editor
    std::shared_ptr<MNGradient> gradientForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return m_gradient;
    }
    std::shared_ptr<MNObjectsContainer> objectsContainerForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return filterObjectsContainer();
    }
    std::optional<bool> isGradientForGradientAdaptorRadial(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return true;
    }
    std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<std::string> centerPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("centerRelativePoint");
    }
    std::optional<std::string> radiusKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("relativeRadius");
    }
    std::shared_ptr<MNBaseObject>
    associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const override;
    std::optional<bool> isStillValidForGradientAdaptor() const override;
    std::uint64_t gradientAdaptorIdentityNumber() const override { return serialNumber(); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    struct Snapshot {
        std::shared_ptr<MNGradient> gradient; // a private copy, never changed
        platform::Point center;
        platform::Point offset;
        double radius = 1.0;
    };
    std::shared_ptr<const Snapshot> snapshot() const;
    void refreshSnapshot();
    void attachGradient(const std::shared_ptr<MNGradient>& gradient, bool joinPalette = true);
    void detachGradient();
    std::shared_ptr<MNGradientDelegate> selfAsGradientDelegate();

    std::shared_ptr<MNGradient> m_gradient;
    platform::Point m_centerRelativePoint{0, 0};
    platform::Point m_endCenterRelativeOffset{0, 0};
    // 1 for every fill, also copies and decoded fills before their values arrive.
    double m_relativeRadius = 1.0;
    mutable std::mutex m_snapshotLock;
    std::shared_ptr<const Snapshot> m_snapshot;
    bool m_snapshotStale = false;
};
