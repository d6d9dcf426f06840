#pragma once

// The one render procedure of the shadow and glow filters: the object's silhouette (what it
// has drawn so far, without other shadows and glows) composited into an image, changed by the
// filter (blurred and recoloured), and kept in one plane behind the object that the filter finds
// again by identifier in every pass. At radius 0 a drop shadow is no image at all: a path plane
// with the exact outline and a colour fill.
//
// The filters differ only in hooks: whether a path plane may stand in at radius 0, what
// switches the plane off, how far the image reaches beyond the planes, where the plane lies,
// what the image step does, the plane's type flags and what a geometry-only pass sets.
//
// Only dirty content makes a new image; dirty geometry alone moves the plane. Rendering modes:
// 0 full, 1 pixel aligned (the pass scale is 1), 2 wireframe (no image is made; the plane keeps
// the one it had). Threads: the compositor's rebuilding thread; the hooks carry the parameter
// snapshot the filter took at the start of the pass.

#include "platform/graphics/Geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseFilter;
class MNCompositor;
class MNCompositorBaseObjectRepresentation;
class MNCompositorObjectRepresentationBasePlane;
class MNImageDescriptor;

class MNBlurredPlanePipeline
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;
    using ImagePointer = std::shared_ptr<MNImageDescriptor>;

    // Every plane type but shadows, glows and unused effects: a shadow never shows another.
    static constexpr std::uint32_t kSourcePlaneTypeMask = 0xfff67fff;

    struct Hooks
    {
        // No plane at all (an earlier one goes) when this is not above 0; none: always a plane.
        std::optional<float> effectiveOpacity;
        // The radius is exactly 0 and the filter may draw a path plane then.
        bool pathPlaneAllowed = false;
        // The path plane's paint (straight components, alpha included), opacity and offset.
        std::array<float, 4> pathFillColor{0, 0, 0, 0};
        double pathOpacity = 1;
        platform::Point planeOffset;
        // The image rectangle R from the union U of the source planes, before it snaps to
        // device pixels.
        std::function<platform::Rect(const platform::Rect& unionRect)> imageMargin;
        // The plane rectangle P from U, the snapped R and the contents scale c.
        std::function<platform::Rect(const platform::Rect& unionRect, const platform::Rect& imageRect, double contentsScale)>
            planeRect;
        // The effective radius (radius x effects scaling) the contents scale is divided by when
        // the compositor lowers the quality of filters that need no full resolution; none:
        // always full scale.
        std::optional<float> qualityReductionRadius;
        // Changes the composited image (of scale c) or returns a new one; null: no image.
        std::function<ImagePointer(const ImagePointer& image, double contentsScale, MNCompositor& compositor)> imageStep;
        std::uint32_t typeFlags = 0;
        std::int32_t blendMode = 0;
        bool geometryPassSetsBlendMode = true;
    };

    // The filter's plane (found or made) in a list, or an empty list.
    static PlaneList runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode, const Hooks& hooks);

    // --- The steps, for the filters and their tests
    // Every coordinate finite; with area: also both sides above 0.
    static bool rectIsFinite(const platform::Rect& rect);
    static bool rectIsFiniteWithArea(const platform::Rect& rect);
    // The rectangle snapped outward to device pixels at the pass scale (1 in pixel-aligned
    // mode; unchanged for a scale not above 0).
    static platform::Rect alignedRectForCompositor(const platform::Rect& rect, const MNCompositor& compositor);
    // `scale` lowered so that neither side of the rectangle exceeds the largest drawing context
    // of the type.
    static double contentsScaleLimitedForRectWithDrawingContextType(const platform::Rect& rect, double scale,
                                                                   std::int32_t contextType);
    // 1 (accelerated) for the canvas's optimisation mode outside pixel-aligned mode, else 0.
    static std::int32_t drawingContextTypeForCompositor(const MNCompositor& compositor);
    // The common hooks of the blurred shadows and glows: R is U grown by three radii on every
    // side; P is R moved by the offset and snapped again (or R itself without an offset); the
    // image is blurred with radius x c pixels before the colourise step.
    static void setBlurredImageHooks(Hooks& hooks, float reach, std::optional<platform::Point> offset,
                                     const MNCompositor& compositor,
                                     std::function<ImagePointer(const ImagePointer&, MNCompositor&)> colourise);
};
