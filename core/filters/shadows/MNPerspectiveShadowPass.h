#pragma once

// The render pass of the perspective shadows: the object's silhouette (without other shadows and
// glows) composited over its aligned union rect U into a wider image R, warped onto a floor by
// a projective transform (the base stays on the image's bottom edge, the far edge rises to a
// fraction of the height, narrowed or widened and slanted sideways), clipped to a vertical fade
// from the colour at the base to the fading alpha at the far edge, turned upside down for the
// inverted shadow, blurred and given the opacity. One bitmap plane, found again by identifier.
//
// Only dirty content makes a new image; dirty geometry alone moves the plane. Wireframe mode
// (2) leaves the plane without image. Threads: the compositor's rebuilding thread, with the
// values the filter took at the start of the pass.

#include "platform/graphics/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MNBaseFilter;
class MNCompositor;
class MNCompositorBaseObjectRepresentation;
class MNCompositorObjectRepresentationBasePlane;

class MNPerspectiveShadowPass
{
public:
    struct Values {
        float radius = 0;
        float xOffset = 0;
        float yOffset = 0;
        float height = 0;
        float inset = 0;   // the perspective shadow's
        float expand = 0;  // the inverted shadow's
        float opacity = 0;
        float fading = 1;
        std::int32_t blendMode = 0;
        std::array<float, 4> color{0, 0, 0, 0};
        bool inverted = false;
    };

    // The rectangle widened by a slant of `slant` points: to the right for a positive one, to the
    // left for a negative one.
    static platform::Rect rectWidenedBySlant(const platform::Rect& rect, double slant);
    // R from the aligned union U at effects scaling e, before it is aligned again.
    static platform::Rect imageRectForUnionRect(const platform::Rect& u, const Values& values, float e);
    // The corners of the warp in R's pixels at scale c (y up): top left, top right.
    static std::array<platform::Point, 2> topCornersForImageRect(const platform::Rect& r, const Values& values, float e,
                                                                 double c);
    // The plane rect for R.
    static platform::Rect planeRectForImageRect(const platform::Rect& r, const Values& values, float e);

    // The scale the shadow's pixels are made at for a wanted scale c and a blur of `blurPoints`
    // (radius times effects scaling): pixels finer than the blur carry nothing it keeps, while
    // the silhouette, warp, fade and blur each cost by the pixel. Above one pixel per point the
    // shadow is made where its blur spans kBlurPixelsAtWorkingScale pixels, never below one
    // pixel per point nor above c; the plane's contents scale has the compositor draw it
    // enlarged, within a few levels of making it at c (the tests hold the bound).
    static constexpr double kBlurPixelsAtWorkingScale = 3;
    static double workingScaleForBlur(double c, double blurPoints);
    // Makes every shadow at the scale asked for, as a reference to compare the working scale
    // with (tests and benchmarks); on by default.
    static void setWorksAtBlurredScale(bool works);

    static std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode, const Values& values);
};
