#pragma once

// The render procedure of the see-through filters, which show a processed picture of what lies
// behind the object instead of the object itself (a pane of frosted or patterned glass).
//
// Each pass that changes the object's content composites the planes of everything below the
// object on its canvas over a work rectangle a little larger than the object (with the canvas's
// background colour), lets the filter process that picture, and cuts it to the object's extent.
// Two planes hold the result, found again by identifier in every pass: a picture plane with the
// cut picture, and a window plane that clips to the object's planes and draws the picture, and
// which stands in for both (the object shows as the picture seen through its shape).
//
// Rendering modes: 0 full, 1 pixel aligned, 2 wireframe (no picture is made; the planes stay).
// Only dirty content makes a new picture; dirty geometry alone moves the planes. Threads: the
// compositor's rebuilding thread, after every out-of-date object below has rendered; the
// variation and the picture step carry the parameter snapshot the filter took for the pass.

#include "platform/graphics/Geometry.h"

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

class MNBackgroundBlurPass
{
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;
    using PlaneList = std::vector<PlanePointer>;

    struct Variation
    {
        // How far the picture reaches beyond the object: three times this many points (before
        // effects scaling) on every side, so that the processing near the object's edge sees
        // what lies around it.
        float padding = 0;
        // The effective blur radius (effects scaling x radius, single precision) by which the
        // image scale is divided, never below 1, when the compositor lowers the quality of
        // filters that do not need full resolution; none: always full scale.
        std::optional<float> qualityReductionRadius;
    };

    // Processes the composited picture (of `imageScale` pixels per point) in place, with the
    // compositor's command buffer at hand; never called without a picture.
    using PictureStep = std::function<void(const std::shared_ptr<MNImageDescriptor>& picture, double imageScale,
                                           MNCompositor& compositor)>;

    // The picture plane and the window plane, in this order, or an empty list when the object
    // shows nothing.
    static PlaneList runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        const Variation& variation, const PictureStep& pictureStep);

    static std::string picturePlaneIdentifierForFilter(const MNBaseFilter& filter);
    static std::string windowPlaneIdentifierForFilter(const MNBaseFilter& filter);

    // The union grown by three paddings and made integral (outward to whole points); none when
    // it is not finite.
    static std::optional<platform::Rect> workRectForUnionRectWithPadding(const platform::Rect& unionRect, float padding);
    // The part of the picture of `workRect` at `imageScale` that covers `unionRect`, in pixels
    // from the picture's origin.
    static platform::Rect cropRectForUnionRectInWorkRectAtImageScale(const platform::Rect& unionRect,
                                                                     const platform::Rect& workRect, double imageScale);
    // `contentsScale` lowered by the quality reduction (where the variation has it and the
    // compositor asks for it) and then by the drawing context's own limit.
    static double imageScaleForWorkRectWithVariationWithContentsScaleWithCompositor(const platform::Rect& workRect,
                                                                                  const Variation& variation,
                                                                                  double contentsScale,
                                                                                  const MNCompositor& compositor);
};
