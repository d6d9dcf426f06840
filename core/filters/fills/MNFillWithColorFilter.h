#pragma once

// Minimal form until the fill filters land: a filter that fills the object's path with one
// colour, drawn as a path draw modifier. Only what the compositor's embedded-document
// background needs (a colour handle, and the drawing), and painting an object's mask paths
// when it sits on an object's style.

#include "core/filters/MNBaseFilter.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"

#include <memory>

class MNColorHandle;

class MNFillWithColorFilter : public MNBaseFilter, public MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // A filter whose handle shows a new colour (0.35, 0.45, 1.0, 1.0), set up without change
    // recording.
    static std::shared_ptr<MNFillWithColorFilter> initForCopyOrDecoder();

    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    // The handle's colour after the modifiers; clear without a colour.
    platform::Color colorAfterModifiers(const MNColorModifierList& modifiers) const;

    std::int32_t filterType() const override { return 2; }
    // On an object's style: paints the object's mask paths, as their draw modifier.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
    void setColor(const platform::Color& color);
    void
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<platform::Object>& contextInfo, bool isVector,
        std::int32_t blendMode, const MNColorModifierList& modifiers, MNCompositor* compositor, double alpha) override;
    bool willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const override;

    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    std::shared_ptr<MNColorHandle> m_colorHandle;
};
