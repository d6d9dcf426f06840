/*
 * Renders a perspective shadow into one bitmap plane. A pass unites the source planes into a
 * rectangle U, widens it to the image rectangle R, composites the planes, then warps, tints and
 * blurs the result and sets it on a plane found again by identifier. The geometry helpers depend
 * only on their arguments and work in points, except topCornersForImageRect, which gives pixels.
 * The blur margin of 2.4 radii is worked out separately for the image and for its plane; the two
 * must agree, or the shadow is stretched.
 */
#include "core/filters/shadows/MNPerspectiveShadowPass.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVGradientsHelper.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/render/MNImageDescriptor.h"


#include <algorithm>
#include <atomic>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Representation = MNCompositorBaseObjectRepresentation;

namespace {

std::atomic<bool> worksAtBlurredScale{true};

bool isFinite(const platform::Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

// Pixels of a side at scale c, rounded up as the drawing layer rounds them.
double pixels(double c, double side)
{
    // The cast to float comes before the rounding up, so a tiny excess in the double product adds
    // no pixel: 100.000000002 becomes 100, not 101.
    return double(std::ceil(float(c * side)));
}

// The silhouette drawn into R at scale c: image I1.
platform::Image silhouetteInImageRect(const std::shared_ptr<MNImageDescriptor>& composite, const platform::Rect& u,
                                      const platform::Rect& r, double c)
{
    auto context = HVContextHelper::beginCGContextWithSize(platform::Size(pixels(c, r.size.width), pixels(c, r.size.height)));
    if (!context)
        return {};
    const platform::Image image = composite ? composite->createCGImageRef() : platform::Image();
    // The composite covers U, so it is drawn in its own pixel size at U's place within R: with R
    // starting 10 points left of U and scale 2, it lands 20 pixels in.
    if (image.isNull())
        HelperLog::systemLog("Tried to draw into context and could not recover");
    else
        context->drawImage(platform::Rect(c * (u.origin.x - r.origin.x), c * (u.origin.y - r.origin.y), image.width(),
                                          image.height()),
                           image);
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

// The silhouette warped onto the floor, filled with the fade, turned over for the inverted
// shadow, blurred and given the opacity.
std::shared_ptr<MNImageDescriptor> colouredShadowFromSilhouette(const platform::Image& i1, const platform::Rect& r,
                                                                const MNPerspectiveShadowPass::Values& v, float e,
                                                                double c, float opacity, MNCompositor& compositor)
{
    // The same expression as in topCornersForImageRect, float rounding included, so that the
    // gradient ends where the warp puts the far edge.
    const double h = double(float(c * r.size.height * double(v.height)));
    platform::Image i2;
    if (auto warped = MNImageDescriptor::initWithCGImageRef(i1)) {
        const auto top = MNPerspectiveShadowPass::topCornersForImageRect(r, v, e, c);
        warped->useCIFilterToPerspectiveDistortWithTopLeftAndBottomLeftAndTopRightAndBottomRight(
            top[0], platform::Point(0, 0), top[1], platform::Point(c * r.size.width, 0));
        i2 = warped->createCGImageRef();
        warped->teardown();
    }
    if (i2.isNull())
        return nullptr;

    // Room for the blur in pixels: radius 10 at c = 2 and scaling 1 gives p = 48 and a margin of
    // 96. The silhouette starts p in from the left and the bottom.
    const double p = 2.4 * double(v.radius) * c * double(e);
    const double margin = 2 * double(std::ceil(float(p)));
    const platform::Size size(margin + i2.width(), margin + i2.height());
    auto context = HVContextHelper::beginCGContextWithSize(size);
    if (!context)
        return nullptr;
    // The silhouette serves as a mask only: the gradient supplies the colour, and the object's own
    // colours do not reach the shadow.
    context->clipToMask(platform::Rect(p, p, i2.width(), i2.height()), i2);
    const auto& rgba = v.color;
    HVGradientsHelper::drawGradientFromPointToPointWithPlattformStartColorAndPlattformEndColorInContext(
        platform::Point(0, p), platform::Point(0, p + h), platform::Color::rgb(rgba[0], rgba[1], rgba[2], rgba[3]),
        platform::Color::rgb(rgba[0], rgba[1], rgba[2], v.fading), *context);
    platform::Image i3 = HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
    if (v.inverted && !i3.isNull()) {
        auto flipped = HVContextHelper::beginCGContextWithSize(size);
        if (!flipped)
            return nullptr;
        // Translating before the scale of -1 sends a height y to T - y, T being the translation.
        // With c = 1, R 100 high, radius 10 and height 0.4, T is 148: the base goes from 24 to 124
        // and the far edge from 64 to 84, so the shadow hangs down from its base.
        flipped->translateCTM(0, c * (r.size.height + 4.8 * double(v.radius) * double(e)));
        flipped->scaleCTM(1, -1);
        flipped->drawImage(platform::Rect(0, 0, i3.width(), i3.height()), i3);
        i3 = HVContextHelper::releaseCGContextAndCreateImage(std::move(flipped));
    }
    auto shadow = i3.isNull() ? nullptr : MNImageDescriptor::initWithCGImageRef(i3);
    if (!shadow)
        return nullptr;
    // The device's Gaussian and alpha kernels, as the other shadows use: the named filters
    // would do the same work on the rebuilding thread alone.
    const double sigma = double(e) * double(v.radius) * c;
    if (sigma > 0)
        shadow->useMetalToBlurWithRadiusWithCommandBuffer(sigma, compositor.commandBufferForRebuildRender());
    if (opacity <= 1)
        shadow->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
            opacity, compositor.commandBufferForRebuildRender(), compositor.drawingContextProvider());
    else
        shadow->useCIFilterToSetAlphaValue(double(opacity));
    return shadow;
}

} // namespace

// Gives the scale at which the blur spans kBlurPixelsAtWorkingScale pixels, since a strongly
// blurred image loses little by being rendered small. Doubling the blur halves the scale, within
// the limits 1 and c.
double MNPerspectiveShadowPass::workingScaleForBlur(double c, double blurPoints)
{
    // The first test also keeps std::clamp valid, whose lower bound of 1 must not exceed c. The
    // negated comparisons let a NaN return c unchanged.
    if (!(c > 1) || !(blurPoints > 0) || !std::isfinite(blurPoints) || !worksAtBlurredScale.load(std::memory_order_relaxed))
        return c;
    return std::clamp(kBlurPixelsAtWorkingScale / blurPoints, 1.0, c);
}

// Shows at the next pass with dirty content; until then a plane keeps the image and scale it has.
void MNPerspectiveShadowPass::setWorksAtBlurredScale(bool works)
{
    worksAtBlurredScale.store(works, std::memory_order_relaxed);
}

// Room is added only on the side the slant points to: x 0 and width 100 become x -10 and width 110
// for a slant of -10, but x 0 and width 110 for a slant of 10.
platform::Rect MNPerspectiveShadowPass::rectWidenedBySlant(const platform::Rect& rect, double slant)
{
    platform::Rect r = rect;
    r.size.width += std::abs(slant);
    if (slant < 0)
        r.origin.x += slant;
    return r;
}

platform::Rect MNPerspectiveShadowPass::imageRectForUnionRect(const platform::Rect& u, const Values& v, float e)
{
    platform::Rect r = rectWidenedBySlant(u, double(e) * double(v.xOffset));
    if (!v.inverted) {
        if (v.inset < 0) {
            // The warp stretches the whole of R, of which the silhouette fills only the middle.
            // Without slant, U 100 wide, inset -0.5 and scaling 1 make R 200 wide with far corners
            // at -50 and 250; the silhouette's far edge then goes from 50 ... 150 to 25 ... 175,
            // still inside R.
            const double grow = double(e) * double(-v.inset) * u.size.width;
            r.origin.x -= grow;
            r.size.width += 2 * grow;
        }
        r.size.width = std::max(1.0, r.size.width);
        r.size.height = std::max(1.0, r.size.height);
    } else {
        const double grow = double(e) * double(std::ceil(v.expand));
        r.origin.x -= grow;
        r.size.width += 2 * grow;
    }
    return r;
}

// Corners are in pixels from the start of R's base and may lie outside R. With c = 2, R 100 x 50,
// height 0.4, xOffset 10 and scaling 1, h is 40; an upright shadow with inset 0.2 has its corners
// at x 40 and 200, an inverted one with expansion 20 at -20 and 260.
std::array<platform::Point, 2> MNPerspectiveShadowPass::topCornersForImageRect(const platform::Rect& r, const Values& v,
                                                                               float e, double c)
{
    const double h = double(float(c * r.size.height * double(v.height)));
    const double w = c * r.size.width;
    if (!v.inverted)
        return {platform::Point(0.5 * w * double(v.inset) + c * double(e) * double(v.xOffset), h),
                platform::Point(c * (r.size.width + double(e) * double(v.xOffset)) - 0.5 * w * double(v.inset), h)};
    return {platform::Point(c * double(e) * double(v.xOffset - v.expand), h),
            platform::Point(w + c * double(e) * double(v.xOffset + v.expand), h)};
}

platform::Rect MNPerspectiveShadowPass::planeRectForImageRect(const platform::Rect& r, const Values& v, float e)
{
    // The colour image's margin again, in points. Upright, with R at 0, 0 and 100 x 50, radius 10,
    // yOffset 5 and scaling 1, the plane lies at -24, -29 and is 148 x 98, which puts the base 5
    // points below R's bottom edge.
    const double q = 2.4 * double(v.radius) * double(e);
    const double margin = 2 * double(std::ceil(float(q)));
    const double y = v.inverted ? r.origin.y - r.size.height - double(e) * double(v.yOffset) + q
                                : r.origin.y - double(e) * double(v.yOffset) - q;
    return platform::Rect(r.origin.x - q, y, r.size.width + margin, r.size.height + margin);
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNPerspectiveShadowPass::
    runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNBaseFilter>& filter, const std::shared_ptr<Representation>& representation,
        double contentsScale, MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        const Values& v)
{
    if (!filter || !representation)
        return {};
    // The test below is negated so that a NaN product ends the pass as well.
    const float effectiveOpacity = float(double(v.opacity) * double(v.color[3]));
    if (!(effectiveOpacity > 0))
        return {};
    const auto sources =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            MNBlurredPlanePipeline::kSourcePlaneTypeMask, true, true);
    if (sources.empty())
        return {};
    const float e = [&] {
        const auto object = representation->object();
        const float s = object ? object->effectsScaling() : 1.0f;
        return std::isfinite(s) ? s : 1.0f;
    }();
    const platform::Rect u =
        MNBlurredPlanePipeline::alignedRectForCompositor(Representation::unionRectOfAllPlanes(sources), compositor);
    const platform::Rect r = MNBlurredPlanePipeline::alignedRectForCompositor(imageRectForUnionRect(u, v, e), compositor);
    const platform::Rect planeRect = planeRectForImageRect(r, v, e);
    // A parameter without end leaves no plane (an earlier one goes) rather than an endless one.
    if (!isFinite(u) || !isFinite(r) || !isFinite(planeRect))
        return {};
    double c = contentsScale;
    // At scaling 1, c = 2 drops to 1.33 for radius 1.5 and to 1 for radius 3; a scale of 1 or less
    // is left as it is.
    if (compositor.reduceQualityOfFiltersNotRequiringFullResolution() && c > 1)
        c = std::max(1.0, c / std::max(1.0, double(e) * double(v.radius)));
    c = workingScaleForBlur(c, double(e) * double(v.radius));

    const std::string identifier = Representation::planeIdentifierForFilter(filter.get(), 0, BitmapPlane::classInfo());
    // Null when no plane was made yet. Only dirty content creates one, so a pass with dirty
    // geometry alone then returns an empty list.
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(identifier));

    if (dirtyContent) {
        std::shared_ptr<MNImageDescriptor> shadow;
        // In wireframe mode or with an empty R the shadow stays null; the plane is still kept or
        // created, with its image cleared.
        if (renderingMode != BasePlane::kRenderingModeWireframe && r.size.width > 0 && r.size.height > 0) {
            const std::int32_t contextType = MNBlurredPlanePipeline::drawingContextTypeForCompositor(compositor);
            // Work queued for the source planes must land before they are composited.
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            // R holds U, and the colour image adds the blur's margin: both stay within the
            // largest context of the type.
            const double q = 2.4 * double(v.radius) * double(e);
            const platform::Rect padded = platform::rectInset(r, -q, -q);
            c = MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(
                isFinite(padded) ? padded : r, c, contextType);
            std::shared_ptr<MNImageDescriptor> composite;
            if (c > 0 && std::isfinite(c))
                composite = compositor
                                .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                    sources, u, std::nullopt, c, contextType);
            if (composite) {
                const platform::Image i1 = silhouetteInImageRect(composite, u, r, c);
                composite->teardown();
                shadow = i1.isNull() ? nullptr : colouredShadowFromSilhouette(i1, r, v, e, c, effectiveOpacity, compositor);
            }
        }
        if (!plane) {
            plane = BasePlane::create<BitmapPlane>(representation, identifier, filter);
            // The perspective shadow stands on the floor like the object: a later reflection
            // mirrors it. The inverted one hangs below and is not mirrored.
            plane->setTypeFlags(v.inverted ? BasePlane::kTypeFlagShadow : BasePlane::kTypeFlagGlow);
            representation->addPlane(plane);
        }
        // The plane has to receive the image before the local descriptor is torn down.
        plane->setImageDescriptor(shadow);
        if (shadow)
            shadow->teardown();
    }
    if (plane && (dirtyContent || dirtyGeometry)) {
        plane->setRect(planeRect);
        // Geometry alone moves the old image, whose scale must stay the one it was rendered at.
        // With dirty content, c is already the value limited for the drawing context above.
        if (dirtyContent)
            plane->setContentsScale(c);
        plane->setBlendMode(v.blendMode);
    }
    return plane ? std::vector<std::shared_ptr<BasePlane>>{plane} : std::vector<std::shared_ptr<BasePlane>>{};
}
