/*
 * Draws a soft coloured band along the lower edge of an object and keeps it in one bitmap plane
 * that later passes find again by identifier. The setters store parameters on the main thread, and
 * a render pass works from one snapshot of them. The pass unites the visible source planes, lets
 * bandFor place the band, composites the planes into a temporary image and has that image turned
 * into the band. Only a pass with dirty content makes an image or a plane; a geometry pass just
 * moves the plane it finds. The archive and copy methods let the base class go first, then add
 * parameters and colour.
 */
#include "core/filters/shadows/MNBottomShadowFilter.h"

#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/filters/shadows/MNShadowFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>

using namespace MNShadowFilterSupport;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Representation = MNCompositorBaseObjectRepresentation;

const platform::ClassInfo& MNBottomShadowFilter::classInfo()
{
    // Built on the first call and kept for the life of the program. The property names are the
    // same strings the setters hand to setParameter, so a rename has to be made in both places.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBottomShadowFilter>("MNBottomShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("xBlurRadius", &MNBottomShadowFilter::xBlurRadius, &MNBottomShadowFilter::setXBlurRadius)
            .property("yBlurRadius", &MNBottomShadowFilter::yBlurRadius, &MNBottomShadowFilter::setYBlurRadius)
            .property("xOffset", &MNBottomShadowFilter::xOffset, &MNBottomShadowFilter::setXOffset)
            .property("yOffset", &MNBottomShadowFilter::yOffset, &MNBottomShadowFilter::setYOffset)
            .property("heightFactor", &MNBottomShadowFilter::heightFactor, &MNBottomShadowFilter::setHeightFactor)
            .property("opacity", &MNBottomShadowFilter::opacity, &MNBottomShadowFilter::setOpacity)
            .property("blendMode", &MNBottomShadowFilter::blendMode, &MNBottomShadowFilter::setBlendMode)
            .property("colorHandle", &MNBottomShadowFilter::colorHandle, &MNBottomShadowFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBottomShadowFilter)

// --- Parameters ----------------------------------------------------------------------------------

// The blur radii make no keyframe: they are not told to the change manager.
void MNBottomShadowFilter::setXBlurRadius(double radius)
{
    // The key and the member pointer must name the same parameter. Nearly all fields are doubles,
    // so a mismatched pair would still compile.
    setParameter("xBlurRadius", &Parameters::xBlurRadius, radius, Report::undoOnly);
}

void MNBottomShadowFilter::setYBlurRadius(double radius)
{
    setParameter("yBlurRadius", &Parameters::yBlurRadius, radius, Report::undoOnly);
}

void MNBottomShadowFilter::setXOffset(double xOffset)
{
    setParameter("xOffset", &Parameters::xOffset, xOffset);
}

void MNBottomShadowFilter::setYOffset(double yOffset)
{
    setParameter("yOffset", &Parameters::yOffset, yOffset);
}

void MNBottomShadowFilter::setHeightFactor(double factor)
{
    setParameter("heightFactor", &Parameters::heightFactor, factor);
}

void MNBottomShadowFilter::setOpacity(double opacity)
{
    setParameter("opacity", &Parameters::opacity, opacity);
}

void MNBottomShadowFilter::setBlendMode(std::int32_t blendMode)
{
    setParameter("blendMode", &Parameters::blendMode, blendMode);
}

// --- Filter answers ----------------------------------------------------------------------------------

void MNBottomShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The limits 0.1 and 50 are also those of the two radius sliders in propertyEditDictionaries,
    // so a new filter starts inside their range.
    const auto scaled = [&](double base) {
        return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            base, 0.1, 50, 0, 200, object.get());
    };
    setXBlurRadius(scaled(5));
    setYBlurRadius(scaled(3));
    setXOffset(0);
    setYOffset(0);
    // The archive keeps this number as a 32-bit float. Starting from 0.3f means that saving and
    // loading give back the identical double, where a plain 0.3 would return as about 0.300000012.
    setHeightFactor(double(0.3f));
    setOpacity(double(0.7f));
    installColorUnlessPresent({0.f, 0.f, 0.f, 1.f});
}

void MNBottomShadowFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    // Example with s = 1, radii 5 and 3 and a y offset of 10: the rectangle (0, 0, 200, 100) moves
    // to (0, -10) and grows to (-15, -19, 230, 118). It keeps the object's full height, so it is a
    // generous bound for the much flatter band. The mask rectangle is left as the caller passed
    // it.
    const auto p = parameters();
    const double s = effectsScalingOf(&object);
    platform::Rect rect = currentFilterRect;
    rect.origin.x += p->xOffset * s;
    rect.origin.y -= p->yOffset * s;
    newFilterRect = platform::rectInset(rect, -3 * p->xBlurRadius * s, -3 * p->yBlurRadius * s);
}

platform::ValueArray MNBottomShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("xBlurRadius", 0.1f, 50, "_XBlurRadius", {.length = true, .order = 800}));
    rows.push_back(sliderRow("yBlurRadius", 0.1f, 50, "_YBlurRadius", {.length = true, .order = 700}));
    rows.push_back(sliderRow("xOffset", -25, 25, "_XOffset", {.length = true, .order = 600, .spacingBefore = true}));
    rows.push_back(sliderRow("yOffset", -50, 50, "_YOffset", {.length = true, .order = 500}));
    rows.push_back(sliderRow("heightFactor", 0.05f, 1, "_Height", {.order = 400}));
    // The range passes 1 because opacity multiplies the colour's alpha: 5 lifts an alpha of 0.2 to
    // a full 1.
    rows.push_back(sliderRow("opacity", 0, 5, "_Opacity", {.order = 300, .spacingBefore = true}));
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    rows.push_back(colorRow(200));
    return rows;
}

// --- Render ------------------------------------------------------------------------------------------

namespace {

// A value that is not a number reads 0; an endless one leaves no band.
double finiteOrZero(double value)
{
    // Only NaN differs from itself. An infinite radius or offset passes through and makes the band
    // rectangle infinite, which the render method's finite check turns into no plane.
    return value == value ? value : 0.0;
}

// The height and width are the sizes given to rect; the render method multiplies them by the
// contents scale to get the image size in pixels.
struct Band {
    platform::Rect rect;
    double height = 0;
    double width = 0;
};

// Takes the union u of the source planes, the contents scale c and the effects scaling s. With u =
// (0, 0, 200, 100), s = 1, radii 5 and 3 and no offsets, the band is 18 tall and 230 wide and lies
// at (-15, -9), half above and half below the lower edge.
Band bandFor(const platform::Rect& u, double c, double s, double xBlur, double yBlur, double xOffset, double yOffset)
{
    Band band;
    // Three radii on each side of the edge. A radius of 0.1 at c = 2 gives 0.6 units or 1.2
    // pixels, so the height is raised to 4 / 2 = 2 units. This must come before the origin is
    // worked out, which takes half the final height.
    band.height = 6 * yBlur * s;
    // At least four device pixels tall.
    if (c > 0 && band.height * c < 4)
        band.height = 4 / c;
    band.width = u.size.width + 6 * xBlur * s;
    band.rect = platform::Rect(u.origin.x - 3 * xBlur * s + xOffset * s, u.origin.y - band.height / 2 - yOffset * s,
                               band.width, band.height);
    return band;
}

} // namespace

platform::Rect MNBottomShadowFilter::bandRectForUnionRectWithContentsScaleAndEffectsScaling(const platform::Rect& unionRect,
                                                                                           double contentsScale,
                                                                                           float effectsScaling) const
{
    // Shares bandFor with the render method, so both place the band alike. The contents scale
    // matters only for the four-pixel minimum; to match a render, pass the scale after it was
    // limited to the context size.
    const auto p = parameters();
    return bandFor(unionRect, contentsScale, effectsScaling, finiteOrZero(p->xBlurRadius), finiteOrZero(p->yBlurRadius),
                   finiteOrZero(p->xOffset), finiteOrZero(p->yOffset))
        .rect;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNBottomShadowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    // Taken once, so that the radii, offsets and factors of one band belong to the same state even
    // if a setter runs meanwhile.
    const auto p = parameters();
    const auto color = colorComponents();
    // Without a colour there is no alpha: nothing to draw.
    if (!representation || !color)
        return {};
    const float effectiveOpacity = float(finiteOrZero(p->opacity) * double((*color)[3]));
    // Written as a negated comparison so that NaN ends here too, for instance an infinite opacity
    // times an alpha of 0. There is no upper clamp: opacity 5 with alpha 0.5 goes on as 2.5.
    if (!(effectiveOpacity > 0))
        return {};
    // The silhouette: no other shadow or glow. With nothing visible there is no band, and an
    // earlier one goes.
    const auto sources =
        representation
            ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                MNBlurredPlanePipeline::kSourcePlaneTypeMask, true, true);
    if (sources.empty())
        return {};

    const float s = effectsScalingOf(representation->object().get());
    // The band is placed from the exact union u, while the snapped r is only the area to
    // composite, so the snapping does not shift the band.
    const platform::Rect u = Representation::unionRectOfAllPlanes(sources);
    const platform::Rect r = MNBlurredPlanePipeline::alignedRectForCompositor(u, compositor);
    // Limited for context type 1 in every pass, whichever type the image uses later. The band
    // therefore gets the same rectangle in content and geometry passes.
    double c = MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(r, contentsScale, 1);
    const double xBlur = finiteOrZero(p->xBlurRadius), yBlur = finiteOrZero(p->yBlurRadius);
    const Band band = bandFor(u, c, s, xBlur, yBlur, finiteOrZero(p->xOffset), finiteOrZero(p->yOffset));
    const auto finiteRect = [](const platform::Rect& rect) {
        return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
               std::isfinite(rect.size.height);
    };
    if (!finiteRect(r) || !finiteRect(band.rect))
        return {};
    // The early returns stand before this lookup, which marks the plane as used. A pass that ends
    // earlier must not keep an old band alive.
    const std::string identifier = Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo());
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(identifier));

    if (dirtyContent) {
        std::shared_ptr<MNImageDescriptor> bandImage;
        if (renderingMode != BasePlane::kRenderingModeWireframe) {
            const std::int32_t contextType = MNBlurredPlanePipeline::drawingContextTypeForCompositor(compositor);
            // Work queued for the source planes must land before they are composited.
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            // The context type in use may allow less, so c can only drop here. The band rectangle
            // stays as computed, and c now fixes the pixel size and the radii.
            c = MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(r, c, contextType);
            std::shared_ptr<MNImageDescriptor> image;
            if (c > 0 && std::isfinite(c))
                image = compositor
                            .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                sources, r, std::nullopt, c, contextType);
            // The result's size in whole pixels; one past the largest context is refused below.
            const double maximum = MNDrawingContextProvider::kMaximumAcceleratedContextSide + 1;
            // Rounding to float before ceil drops noise from the double product: 460.000001
            // becomes 460 and not 461. The cap also keeps the later conversion to a 32-bit integer
            // in range.
            const double width = std::min(maximum, double(std::ceil(float(c * band.width))));
            const double height = std::min(maximum, double(std::ceil(float(c * band.height))));
            if (image && width >= 1 && height >= 1) {
                // The radii are given in pixels of the composite: 5 units at c = 2 and s = 1 make
                // 10. The colour goes in without its alpha, which effectiveOpacity already
                // contains.
                bandImage = image->
                    useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
                        float(xBlur * c * s), float(yBlur * c * s), effectiveOpacity, float(finiteOrZero(p->heightFactor)),
                        (*color)[0], (*color)[1], (*color)[2], float(finiteOrZero(p->seeThroughFactor)),
                        std::int32_t(width), std::int32_t(height), compositor.commandBufferForRebuildRender(),
                        compositor.drawingContextProvider());
            }
            // The composite was only an intermediate step, so it is torn down whether or not a
            // band came out of it.
            if (image)
                image->teardown();
        }
        // Reached in wireframe passes as well, where the new plane starts without an image. A
        // geometry pass that finds no plane makes none and returns an empty list.
        if (!plane) {
            plane = BasePlane::create<BitmapPlane>(representation, identifier,
                                                   std::static_pointer_cast<MNBaseFilter>(shared_from_this()));
            plane->setTypeFlags(BasePlane::kTypeFlagShadow);
            representation->addPlane(plane);
        }
        // Without a new band, as in a wireframe pass or when a side is under one pixel, the plane
        // keeps the image it had.
        if (bandImage) {
            plane->setImageDescriptor(bandImage);
            bandImage->teardown();
        }
    }
    if (plane && (dirtyContent || dirtyGeometry)) {
        plane->setRect(band.rect);
        // The scale belongs to the image content, so a geometry pass leaves it alone and changes
        // only the rectangle and blend mode.
        if (dirtyContent)
            plane->setContentsScale(c);
        plane->setBlendMode(p->blendMode);
    }
    return plane ? std::vector<std::shared_ptr<BasePlane>>{plane} : std::vector<std::shared_ptr<BasePlane>>{};
}

// --- Archive, copy, teardown ---------------------------------------------------------------------------

void MNBottomShadowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    const auto p = parameters();
    encodeNumbers(coder, kStoredRadii);
    encodeNumbers(coder, kStoredPlacement);
    coder.encodeInt32(p->blendMode, "blendMode");
    encodeColor(coder);
}

void MNBottomShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // Everything is read into a local value first and stored in one step, so no half-read set of
    // parameters is ever published.
    Parameters read;
    // Older files kept one radius for both directions.
    if (coder.containsValueForKey("blurRadius")) {
        // The old single key wins when present. encodeWithCoder writes only the two separate
        // radii, so saving again moves the data to the new form.
        read.xBlurRadius = read.yBlurRadius = double(decodedFloat(coder, "blurRadius"));
    } else {
        decodeNumbers(coder, read, kStoredRadii);
    }
    decodeNumbers(coder, read, kStoredPlacement);
    read.blendMode = coder.decodeInt32("blendMode");
    // The see-through factor is not in this archive. It is carried over from the current
    // parameters, since assigning read alone would reset it to 0.
    storeParameters([&](Parameters& p) {
        read.seeThroughFactor = p.seeThroughFactor;
        p = read;
    });
    // Without a colour the filter has no handle and draws nothing.
    if (coder.containsValueForKey("color"))
        decodeColor(coder);
}

std::shared_ptr<platform::Object> MNBottomShadowFilter::copy() const
{
    // The cast is unchecked and relies on the base copy making an object of this same class. The
    // parameters and the colour are then copied separately.
    auto made = std::static_pointer_cast<MNBottomShadowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    copyParametersTo(*made);
    copyColorTo(*made);
    return made;
}
