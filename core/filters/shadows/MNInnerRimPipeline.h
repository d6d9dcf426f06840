#pragma once

// The render procedure of the filters that lay a soft rim over an object's own content, inside
// its outline (inner shadows and glows): the object's silhouette, composited from a source
// rectangle that may be moved against the image rectangle (the shadow's offset), turned by the
// filter into the rim image, which a clip plane draws clipped to the object's planes with the
// filter's blend mode. Two planes, found again in every pass by identifier: the rim (a bitmap
// plane, index 0) and the clip (a combine plane, index 1), both of type "inner over content".
//
// Only dirty content makes a new image; dirty geometry alone moves both planes. Rendering modes:
// 0 full, 1 pixel aligned (pass scale 1), 2 wireframe (the planes stay, the rim without an
// image). Threads: the compositor's rebuilding thread; the hooks carry the parameter snapshot
// the filter took at the start of the pass.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MNBaseFilter;
class MNCompositor;
class MNCompositorBaseObjectRepresentation;
class MNCompositorObjectRepresentationBasePlane;
class MNImageDescriptor;

class MNInnerRimPipeline
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;
    using ImagePointer = std::shared_ptr<MNImageDescriptor>;

    struct Hooks
    {
        // No planes at all (earlier ones go) when this is not above 0; none: always planes.
        std::optional<float> effectiveOpacity;
        // The image rectangle R is the union of the source planes grown by this, in points.
        double margin = 0;
        // The silhouette is composited from R moved by this (points): the rim image then shows
        // the object displaced the other way.
        platform::Point sourceOffset;
        // The effective radius the contents scale is divided by when the compositor lowers the
        // quality of filters that need no full resolution.
        float qualityReductionRadius = 0;
        // The rim from the silhouette image of scale c (changed in place or a new one); null:
        // no image.
        std::function<ImagePointer(const ImagePointer& silhouette, double contentsScale, MNCompositor& compositor,
                                   const platform::Rect& imageRect)>
            rimStep;
        std::int32_t blendMode = 0;
        bool geometryPassSetsBlendMode = true;
    };

    // The rim plane, then the clip plane (each when there is one).
    static PlaneList runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode, const Hooks& hooks);
};
