#pragma once

// What a fill filter offers a path plane to draw its path with the filter's paint. Filters
// attach themselves to path planes in every update pass; the plane calls them when it is drawn.

#include "core/render/MNColorModifier.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct _xmlNode;
class MNBaseDrawingContext;
class MNCompositor;
class MNCompositorBaseObjectRepresentation;
class MNCompositorObjectRepresentationPathPlane;
class MNPathDescriptor;

namespace platform {
class Object;
}

class MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol
{
public:
    virtual ~MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol() = default;

    virtual bool isPathPlaneDrawModifier() const { return true; }
    // Draws the path (plane-local coordinates) into the context with the modifier's paint, the
    // blend mode, the colour modifiers that apply to it and the alpha. `contextInfo` is what the
    // modifier handed the plane with itself (may be null); `compositor` may be null.
    virtual void
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<platform::Object>& contextInfo,
        bool isVectorContext, std::int32_t blendMode, const MNColorModifierList& colorModifiers,
        MNCompositor* compositor, double alpha) = 0;
    // True when the modifier covers the whole path opaquely, so that nothing drawn before it
    // shows.
    virtual bool willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const = 0;
    // The plane's SVG "path" element (already holding the path) with the modifier's paint added
    // as attributes; definitions the paint refers to (gradients) are appended to `defs`, which
    // the caller puts into the document's definitions and otherwise frees. The zoom factor is 1
    // for a plane's own writer. Nullopt: the modifier writes no SVG of its own; a null element:
    // the writer keeps its element and logs it.
    virtual std::optional<_xmlNode*>
    alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        _xmlNode* node, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
        const std::shared_ptr<platform::Object>& contextInfo, double zoomFactor,
        const MNColorModifierList& colorModifiers, MNCompositor* compositor, std::vector<_xmlNode*>& defs)
    {
        return std::nullopt;
    }
};
