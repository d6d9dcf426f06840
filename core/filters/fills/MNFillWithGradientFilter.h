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
#include "core/filters/fills/MNBaseLinearGradientFilter.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"

#include <memory>
#include <mutex>

class MNGradient;

class MNFillWithGradientFilter : public MNBaseLinearGradientFilter<MNFillWithGradientFilter, MNBaseFillFilter>,
    public MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: a new gradient and the points (0.5, 1) and (0.5, 0) (direction 90).
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_FillWithGradient"; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // --- Parameters (the gradient, its two points and direction: see the base)
    // Start and end on the canvas for the geometry of a pass (zeros without a record).
    void startAndEndPointForContextInfo(const MNFillWithGradientFilterContextInfo* info, platform::Point& start,
                                        platform::Point& end) const;

    // --- Filter answers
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
    std::uint64_t gradientAdaptorIdentityNumber() const override { return serialNumber(); }

    void initWithCoder(platform::KeyedUnarchiver& coder) override;
};
