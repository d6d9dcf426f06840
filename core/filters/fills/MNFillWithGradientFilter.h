#pragma once

// Replaces an object's content with a linear gradient running between a start and an end point
// given relative to the object's mask rectangle ((0, 0) its origin, (1, 1) the opposite corner),
// on the canvas, or in the object's own space laid out along its transform when the fill aligns
// with it. Path planes get the fill as draw modifier with a context record of the pass's
// geometry; bitmap planes are repainted into a copy of their coverage. The gradient is edited on
// the canvas through the gradient editor, for which the fill is the owner.
//
// Threads: renders and draw-modifier calls read a snapshot (a private copy of the gradient and
// the two points) that the main thread swaps whole after every change.

#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"

#include <memory>
#include <mutex>

class MNGradient;

class MNFillWithGradientFilter : public MNBaseFillFilter,
                                 public MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol,
                                 public MNGradientDelegate,
                                 public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: a new gradient and the points (0.5, 1) and (0.5, 0) (direction 90).
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_FillWithGradient"; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // --- Parameters
    const std::shared_ptr<MNGradient>& gradient() const { return m_gradient; }
    // Undoable; reported as a collection change under "gradient".
    void setGradient(const std::shared_ptr<MNGradient>& gradient);
    platform::Point gradientRelativeStartPoint() const { return m_gradientRelativeStartPoint; }
    platform::Point gradientRelativeEndPoint() const { return m_gradientRelativeEndPoint; }
    // Undoable and reported; "direction" is announced with them.
    void setGradientRelativeStartPoint(platform::Point point);
    void setGradientRelativeEndPoint(platform::Point point);
    // Degrees, 0 ... 360, from the two points.
    float direction() const;
    // Rotates both points about their midpoint (two undo steps); the same direction changes
    // nothing.
    void setDirection(float direction);
    bool isInSingleObjectToolMode() const { return m_isInSingleObjectToolMode; }
    void setIsInSingleObjectToolMode(bool yes) { m_isInSingleObjectToolMode = yes; }
    void gradientDidChange(const std::shared_ptr<MNGradient>& gradient) override;

    // Start and end on the canvas for the geometry of a pass (zeros without a record).
    void startAndEndPointForContextInfo(const MNFillWithGradientFilterContextInfo* info, platform::Point& start,
                                        platform::Point& end) const;

    // --- Filter answers
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    platform::ValueArray propertyEditDictionaries() const override;
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const override;
    std::optional<platform::Color> predominantFillColorForXRay() const override;
    // Converts a direction of an older document into points once the object's mask is known
    // (only for a style used by one object).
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
    // Every step opaque; no for no gradient.
    bool willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const override;
    // A linear gradient definition in percent of the plane's rect, referenced by "fill".
    std::optional<_xmlNode*>
    alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        _xmlNode* node, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
        const std::shared_ptr<platform::Object>& contextInfo, double zoomFactor,
        const MNColorModifierList& colorModifiers, MNCompositor* compositor, std::vector<_xmlNode*>& defs) override;
    // "g<fill>-<plane>": the fill's serial and the plane's unique identifier.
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
        return false;
    }
    // Aligned: the object's local mask rect and its alignment transform; otherwise its canvas
    // mask rect and the identity. A zero rect and zero transform without an object.
    std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<std::string> startPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("gradientRelativeStartPoint");
    }
    std::optional<std::string> endPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return std::string("gradientRelativeEndPoint");
    }
    std::shared_ptr<MNBaseObject>
    associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const override;
    std::optional<bool> isStillValidForGradientAdaptor() const override;
    void gradientAdaptorDidChangeIsInSingleObjectToolMode(bool yes) override { m_isInSingleObjectToolMode = yes; }
    std::uint64_t gradientAdaptorIdentityNumber() const override { return serialNumber(); }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    struct Snapshot {
        std::shared_ptr<MNGradient> gradient; // a private copy, never changed
        platform::Point start;
        platform::Point end;
    };
    std::shared_ptr<const Snapshot> snapshot() const;
    void refreshSnapshot();
    void attachGradient(const std::shared_ptr<MNGradient>& gradient, bool joinPalette = true);
    void detachGradient();
    std::shared_ptr<MNGradientDelegate> selfAsGradientDelegate();

    std::shared_ptr<MNGradient> m_gradient;
    platform::Point m_gradientRelativeStartPoint{0, 0};
    platform::Point m_gradientRelativeEndPoint{0, 0};
    bool m_isInSingleObjectToolMode = false;
    mutable std::mutex m_snapshotLock;
    std::shared_ptr<const Snapshot> m_snapshot;
    bool m_snapshotStale = false;
};
