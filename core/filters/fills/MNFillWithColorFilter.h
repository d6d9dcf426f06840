#pragma once

// Replaces an object's content with one colour of the canvas's palette. On path planes it draws
// itself as the planes' draw modifier (also in vector output and SVG); on bitmap planes it
// recolours the image, keeping the coverage. Other filters and representations use detached
// colour fills as the paint of planes they make: such a fill belongs to no style and is given
// its colour directly.
//
// Threads: the colour lives in the handle (main thread); what renders and draws read is a copy
// of its components, swapped whole whenever the handle or its colour changes.

#include "core/filters/MNColorFillDrawModifier.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/filters/MNFilterColorSlot.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <memory>

class MNColorHandle;
class MNImageDescriptor;

class MNFillWithColorFilter : public MNBaseFillFilter,
                              public MNColorFillDrawModifier,
                              public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The new fill's colour: single-precision (0.35, 0.45, 1, 1).
    static constexpr float kDefaultRed = 0.35f;
    static constexpr float kDefaultGreen = 0.45f;
    static constexpr float kDefaultBlue = 1.0f;

    // A detached paint for planes of other filters and representations: a new fill (default
    // colour, a free colour without palette), enabled.
    static std::shared_ptr<MNFillWithColorFilter> initForCopyOrDecoder();
    // false: a new fill's handle on a new colour of the style's palette (a free colour without
    // one) set to the default colour; true: nothing, for a copy or the decoder.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    std::string displayNameKey() const override { return "_FillWithColor"; }

    // --- The colour
    const std::shared_ptr<MNColorHandle>& colorHandle() const override { return m_color.handle(); }
    // Undoable by swapping the handle back; not reported to the change manager. The previous
    // handle leaves its colour but keeps pointing at it, so that undo brings it back whole.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    // Sets the handle's colour (through the handle, so that the palette decides whether an equal
    // colour is shared); for detached fills and code that has a platform colour.
    void setColor(const platform::Color& color);
    // The colour (straight components) after the modifiers, each result clamped into 0 ... 1;
    // clear without a colour.
    platform::Color colorAfterModifiers(const MNColorModifierList& modifiers) const;
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Filter answers
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    platform::ValueArray propertyEditDictionaries() const override;
    // A fill per palette colour that is not fully transparent, in order of usage, up to the
    // maximum.
    FilterList configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
        const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const override;
    std::optional<platform::Color> predominantFillColorForXRay() const override;
    void postProcessAfterLoadingFromFile() override;

    // --- Render: path planes get the fill as draw modifier; dirty bitmap planes are recoloured
    // (opaque colour or first fill: clamped to the colour at the coverage times alpha;
    // otherwise laid over with source atop).
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
    // The recolour of one bitmap plane's image, as the render does it.
    void recolorImageDescriptorAsFirstFillWithCompositor(const std::shared_ptr<MNImageDescriptor>& image,
                                                         bool replaceContent, MNCompositor* compositor) const;

    // --- Draw modifier
    void
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<platform::Object>& contextInfo, bool isVector,
        std::int32_t blendMode, const MNColorModifierList& modifiers, MNCompositor* compositor, double alpha) override;
    // The colour is opaque.
    bool willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const override;
    // "fill": the colour after the modifiers as "#rrggbb"; "opacity": its alpha before them.
    std::optional<_xmlNode*>
    alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        _xmlNode* node, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
        const std::shared_ptr<platform::Object>& contextInfo, double zoomFactor,
        const MNColorModifierList& colorModifiers, MNCompositor* compositor, std::vector<_xmlNode*>& defs) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    void installDefaultColorHandle();
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();

    MNFilterColorSlot m_color;
};
