#pragma once

// The render procedure every raster effect filter with one bitmap plane follows: it composites
// what the object has rendered so far (its mask planes and the planes of the filters before this
// one) into one image over an effect rectangle, lets the filter change that image, and keeps the
// result in one bitmap plane the filter owns and finds again by identifier in every pass.
//
// The filters differ only in a row of variations (what switches them off, how far the effect
// reaches beyond the planes, which size limits and quality reduction apply, the plane's type
// flags, whether the plane stands in for the planes it was made from) and in the image step.
//
// Rendering modes: 0 full, 1 pixel aligned (the effect rectangle snaps to whole points), 2
// wireframe (no image is made; the plane stays with its rectangle). Only dirty content makes a
// new image; dirty geometry alone moves the plane. Threads: the compositor's rebuilding thread;
// the variation and the image step carry the parameter snapshot the filter took for the pass.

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
class MNCompositorObjectRepresentationBitmapPlane;
class MNImageDescriptor;

class MNFilterEffectPass
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;

    struct Variation
    {
        // No plane at all (an earlier one goes) when the guard is not above 0 or not a number;
        // none: the filter always makes its plane.
        std::optional<float> guard;
        // The effect rectangle from the union of the source planes' rectangles, before it snaps
        // to whole device pixels; none: the union itself.
        std::function<platform::Rect(const platform::Rect& unionRect)> margin;
        // The first composite stays within this part of the accelerated maximum per side;
        // none: only the context's own limit applies.
        std::optional<double> firstSizeLimitFactor;
        // The effective radius (effects scaling x radius, single precision) by which the image
        // scale is divided, never below 1, when the compositor lowers the quality of filters
        // that do not need full resolution; none: the filter always renders at full scale.
        std::optional<float> qualityReductionRadius;
        std::uint32_t typeFlags = 0;
        // The plane is drawn in place of the planes it was made from.
        bool representsSourcePlanes = false;
    };

    // Changes the composited image (of scale `imageScale` pixels per point) in place; never
    // called without an image.
    using ImageStep = std::function<void(const std::shared_ptr<MNImageDescriptor>& image, double imageScale,
                                         MNCompositor& compositor)>;

    // The filter's plane (found or made) in a list, or an empty list.
    static PlaneList runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        const Variation& variation, const ImageStep& imageStep);

    // The identifier of the filter's plane: index 0 with the bitmap plane's class.
    static std::string planeIdentifierForFilter(const MNBaseFilter& filter);
    // The effect rectangle for a union and a variation, snapped outward to device pixels at the
    // compositor's scale for the pass (1 in pixel-aligned mode); nullopt when it is not finite or
    // has no area.
    static std::optional<platform::Rect> effectRectForUnionRectWithVariationWithCompositor(
        const platform::Rect& unionRect, const Variation& variation, const MNCompositor& compositor);
    // The image scale before the context's own limit: `contentsScale` lowered by the first size
    // limit and, where the variation has it, the quality reduction.
    static double imageScaleForEffectRectWithVariationWithContentsScaleWithCompositor(
        const platform::Rect& effectRect, const Variation& variation, double contentsScale,
        const MNCompositor& compositor);
    // The drawing-context family an effect's composite uses: accelerated (1) for an accelerated
    // compositor outside pixel-aligned rendering, otherwise the cairo family (0).
    static std::int32_t contextTypeForCompositor(const MNCompositor& compositor);
    // `scale` lowered so that neither side of the rectangle exceeds `maximum` pixels.
    static double scaleLimitedToMaximumSize(const platform::Rect& rect, double scale, platform::Size maximum);
};
