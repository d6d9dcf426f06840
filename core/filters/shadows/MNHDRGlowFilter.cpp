/*
 * Makes a glow out of the object's own pixels: the visible source planes are composited into one
 * image, a Metal pass turns it into a blurred overlay, and a bitmap plane shows the result. The
 * image is rebuilt only when content is dirty; a geometry pass just moves the existing plane, and
 * opacity is applied to the plane on each pass that has one. Decoded numbers are held to the
 * editor's ranges before they are stored, and the radii are bounded again whenever a rectangle or
 * blur is computed. The estimated filter rectangle and the rendered one grow by the same helper,
 * so they have to change together.
 */
#include "core/filters/shadows/MNHDRGlowFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using namespace MNShadowFilterSupport;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Representation = MNCompositorBaseObjectRepresentation;

const platform::ClassInfo& MNHDRGlowFilter::classInfo()
{
    using F = MNHDRGlowFilter;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNHDRGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("xRadius", &F::xRadius, &F::setXRadius)
            .property("yRadius", &F::yRadius, &F::setYRadius)
            .property("radius", &F::radius, &F::setRadius)
            .property("bias", &F::bias, &F::setBias)
            .property("focusPercentage", &F::focusPercentage, &F::setFocusPercentage)
            .property("strength", &F::strength, &F::setStrength)
            .property("opacity", &F::opacity, &F::setOpacity)
            .property("blendMode", &F::blendMode, &F::setBlendMode)
            .property("placement", &F::placement, &F::setPlacement)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNHDRGlowFilter)

namespace {

// The editors' ranges. A decoded file and a render keep to them: a radius from a crafted file
// otherwise blurs for minutes over a picture as large as the size limits allow.
struct EditorRange {
    float minimum;
    float maximum;
};
constexpr EditorRange kFocusRange{0, 1};
constexpr EditorRange kBiasRange{0.25f, 5};
constexpr EditorRange kRadiusRange{1, 100};
constexpr EditorRange kStrengthRange{0, 20};
constexpr EditorRange kOpacityRange{0, 1};

// Takes the parameters by value and returns the changed copy. Only the six numbers are held;
// placement and blend mode pass through as they are.
MNHDRGlowFilterParameters heldToEditorRanges(MNHDRGlowFilterParameters p)
{
    const auto held = [](float& value, EditorRange range) {
        value = MNFilterParameterSupport::numberWithinEditorRange(value, range.minimum, range.maximum);
    };
    held(p.focusPercentage, kFocusRange);
    held(p.bias, kBiasRange);
    held(p.xRadius, kRadiusRange);
    held(p.yRadius, kRadiusRange);
    held(p.strength, kStrengthRange);
    held(p.opacity, kOpacityRange);
    return p;
}

// The radii as a render uses them: what it spends grows with them, so they are held to the
// editor's largest; one not above 0 (or not a number) blurs nothing.
MNHDRGlowFilterParameters radiiWithinReach(MNHDRGlowFilterParameters p)
{
    // Only the upper end of the range is applied here, so a radius of 250 renders as 100, while
    // the editor's minimum of 1 is not imposed.
    p.xRadius = MNFilterParameterSupport::boundedBlurReach(p.xRadius, kRadiusRange.maximum);
    p.yRadius = MNFilterParameterSupport::boundedBlurReach(p.yRadius, kRadiusRange.maximum);
    return p;
}

// Only a value that is not a number becomes 0, since it alone differs from itself; an infinity
// passes through unchanged.
float finiteOrZero(float v)
{
    return v == v ? v : 0.f;
}

// The rectangle grown by two scaled radii across and two up and down (products in single
// precision, as the filter's numbers are).
platform::Rect grownByRadii(const platform::Rect& rect, float xRadius, float yRadius, float s)
{
    const double dx = double(2.f * finiteOrZero(xRadius) * s);
    const double dy = double(2.f * finiteOrZero(yRadius) * s);
    // A negative inset grows the rectangle on all four sides. With both radii 10 and a scale of 1
    // the inset is -20, so 100 by 50 becomes 140 by 90.
    return platform::rectInset(rect, -dx, -dy);
}

} // namespace

void MNHDRGlowFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    // Uses the same bounded radii as the render, so the estimate does not grow past what can be
    // drawn. Strength and opacity play no part, and the new mask rectangle is not written.
    const auto held = radiiWithinReach(*parameters());
    const auto* p = &held;
    newFilterRect = grownByRadii(currentFilterRect, p->xRadius, p->yRadius, effectsScalingOf(&object));
}

void MNHDRGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // One radius, derived from the object's size and limited to 3 to 100, goes to both axes, so a
    // new glow spreads evenly across and up and down.
    const float radius = float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 3, 100, 0, 200, object.get()));
    setFocusPercentage(0.5f);
    setXRadius(radius);
    setYRadius(radius);
    setStrength(1.5f);
    setBias(1);
    setOpacity(1);
    setPlacement(kPlacementFront);
    setBlendMode(0);
}

platform::ValueArray MNHDRGlowFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    // The sliders take their limits from the constants that decoding uses, so a range changed
    // there moves the editor and the loading of files together.
    rows.push_back(sliderRow("focusPercentage", kFocusRange.minimum, kFocusRange.maximum, "_Focus"));
    rows.push_back(sliderRow("bias", kBiasRange.minimum, kBiasRange.maximum, "_ColorBias"));
    rows.push_back(sliderRow("xRadius", kRadiusRange.minimum, kRadiusRange.maximum, "_XRadius",
                             {.length = true, .spacingBefore = true}));
    rows.push_back(sliderRow("yRadius", kRadiusRange.minimum, kRadiusRange.maximum, "_YRadius", {.length = true}));
    rows.push_back(sliderRow("strength", kStrengthRange.minimum, kStrengthRange.maximum, "_Strength",
                             {.spacingBefore = true}));
    rows.push_back(sliderRow("opacity", kOpacityRange.minimum, kOpacityRange.maximum, "_Opacity"));
    // The entry's index is the stored placement.
    auto placementRow = baseRow(MNPropertyEditorClassNames::kPopUpValueEditor, "placement", "_Placement", {});
    // The order of the titles is part of the file format: Front is 0 and Back is 1, so a title
    // inserted before them would change the meaning of stored filters.
    placementRow.emplace(Keys::kPopUpMenuTitles,
                         platform::Value(platform::ValueArray{platform::Value(localized("_Placement_Front")),
                                                              platform::Value(localized("_Placement_Back"))}));
    rows.emplace_back(std::move(placementRow));
    // Unlike the placement menu, each entry names its stored value, so these can be reordered
    // freely.
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Screen", 2}, {"_BlendMode_Add", 27}}));
    return rows;
}

double MNHDRGlowFilter::contentsScaleForImageRectWithContentsScaleReducedQuality(const platform::Rect& imageRect,
                                                                                 double scale, bool reducedQuality)
{
    platform::Size limit = MNDrawingContextProvider::maximumDrawingContextSizeForType(1);
    // Reduced quality shrinks the size limit, not the scale itself, so an image that fits the
    // smaller limit keeps its full resolution.
    if (reducedQuality) {
        limit.width *= kReducedQualitySizeFactor;
        limit.height *= kReducedQualitySizeFactor;
    }
    const double width = imageRect.size.width * scale;
    const double height = imageRect.size.height * scale;
    // The smaller ratio serves both axes, which keeps the proportions. With a limit of 4000 by
    // 4000, a 1000 by 500 rectangle at scale 8 would need 8000 by 4000 pixels; the ratios are 0.5
    // and 1, so the scale becomes 4. A side of length 0 divides to infinity and the other ratio
    // wins.
    if (width > limit.width || height > limit.height)
        scale *= std::min(limit.width / width, limit.height / height);
    return scale;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNHDRGlowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    // A local copy with bounded radii; p points into it for the rest of the pass, so later
    // parameter changes do not reach this render.
    const auto held = radiiWithinReach(*parameters());
    const auto* p = &held;
    // Written as a negated comparison so that a strength that is not a number also ends here. That
    // is why strength is passed on below without the check the other numbers get.
    if (!representation || !(p->strength > 0.f))
        return {};
    // Glows drawn so far count (unlike for the other glows); shadows do not.
    const auto sources =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kSourcePlaneTypeMask, true, true);
    if (sources.empty())
        return {};
    const float s = effectsScalingOf(representation->object().get());
    const platform::Rect imageRect = MNBlurredPlanePipeline::alignedRectForCompositor(
        grownByRadii(Representation::unionRectOfAllPlanes(sources), p->xRadius, p->yRadius, s), compositor);
    // A radius without end leaves no plane (an earlier one goes) rather than an endless one.
    if (!MNBlurredPlanePipeline::rectIsFinite(imageRect))
        return {};
    double c = contentsScaleForImageRectWithContentsScaleReducedQuality(
        imageRect, contentsScale, compositor.reduceQualityOfFiltersNotRequiringFullResolution());
    const std::string identifier = Representation::planeIdentifierForFilter(this, 0, BitmapPlane::classInfo());
    // The lookup also marks the plane as used in this pass. The early returns above come before
    // it, so a glow with nothing to draw does not keep its earlier plane marked.
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(representation->findPlaneAndMarkUsed(identifier));

    if (dirtyContent) {
        std::shared_ptr<MNImageDescriptor> image;
        // In wireframe mode, or with an empty rectangle, the image stays null; the plane is still
        // made or updated, and an earlier image is replaced by none.
        if (renderingMode != BasePlane::kRenderingModeWireframe && imageRect.size.width > 0 &&
            imageRect.size.height > 0) {
            const std::int32_t contextType = MNBlurredPlanePipeline::drawingContextTypeForCompositor(compositor);
            // Work queued for the source planes must land before they are composited.
            compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            // May lower the scale again for the chosen context type. It has to come before the
            // blur, because the blur radii and the plane's contents scale both use the final
            // value.
            c = MNBlurredPlanePipeline::contentsScaleLimitedForRectWithDrawingContextType(imageRect, c, contextType);
            if (c > 0 && std::isfinite(c))
                image = compositor
                            .compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                                sources, imageRect, std::nullopt, c, contextType);
            // The blur works in pixels, so radii are multiplied by the effects scale and then the
            // contents scale: a radius of 10 at scales 1 and 2 becomes 20 pixels.
            if (image)
                image->useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
                    float(double(finiteOrZero(p->xRadius) * s) * c), float(double(finiteOrZero(p->yRadius) * s) * c),
                    finiteOrZero(p->focusPercentage), finiteOrZero(p->bias), p->strength,
                    compositor.commandBufferForRebuildRender(), compositor.drawingContextProvider());
        }
        // Planes are created only in a content pass; a geometry pass that finds none returns
        // nothing.
        if (!plane) {
            plane = BasePlane::create<BitmapPlane>(representation, identifier,
                                                   std::static_pointer_cast<MNBaseFilter>(shared_from_this()));
            plane->setTypeFlags(BasePlane::kTypeFlagInnerOverContent);
            representation->addPlane(plane);
        }
        plane->setImageDescriptor(image);
        // Has to stay after the image is handed to the plane, and is the last use of it here.
        if (image)
            image->teardown();
        plane->setBlendMode(p->blendMode);
        plane->setRect(imageRect);
        plane->setContentsScale(c);
    } else if (dirtyGeometry && plane) {
        plane->setRect(imageRect);
    }
    if (!plane)
        return {};
    // Opacity sits on the plane and not in the pixels, so changing it needs no new blur.
    plane->setOpacity(double(finiteOrZero(p->opacity)));
    return {plane};
}

void MNHDRGlowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    encodeNumbers(coder, kStoredNumbers);
    coder.encodeInt32(placement(), "placement");
    coder.encodeInt32(blendMode(), "blendMode");
    // Entries are found by key, so the base class can write last here and still be read first when
    // decoding.
    MNBaseFilter::encodeWithCoder(coder);
}

void MNHDRGlowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // Values are gathered here and stored in one step at the end, so the filter's parameters never
    // hold a half-read mixture.
    Parameters read;
    // A number present and readable; none otherwise.
    const auto stored = [&](std::string_view key) -> std::optional<float> {
        if (!coder.containsValueForKey(key))
            return std::nullopt;
        const float value = coder.decodeFloat(key);
        return value == value ? std::optional(value) : std::nullopt;
    };
    // A "focus" entry uses another scale and wins over "focusPercentage". A focus of 50 becomes 50
    // x 0.004 + 0.748 = 0.948; 100 gives 1.148, which the range check below brings down to 1.
    if (const auto focus = stored("focus"))
        read.focusPercentage = float(double(*focus) * 0.004 + 0.748);
    else
        read.focusPercentage = stored("focusPercentage").value_or(0.f);
    // Bias and opacity fall back to the defaults of the parameter struct when absent or
    // unreadable, while focus, radii and strength fall back to 0.
    read.bias = stored("bias").value_or(read.bias);
    // A single "radius" sets both axes, and the separate entries are then not looked at.
    if (const auto radius = stored("radius")) {
        read.xRadius = read.yRadius = *radius;
    } else {
        read.xRadius = stored("xRadius").value_or(0.f);
        read.yRadius = stored("yRadius").value_or(0.f);
    }
    // Without a readable strength the filter loads with 0, and the render then draws nothing.
    read.strength = stored("strength").value_or(0.f);
    read.opacity = stored("opacity").value_or(read.opacity);
    read.placement = coder.decodeInt32("placement");
    read.blendMode = coder.decodeInt32("blendMode");
    // Must come before the store, so that out-of-range numbers from a file do not reach the
    // parameters. Radii that fell back to 0 are raised to 1 here.
    read = heldToEditorRanges(read);
    storeParameters([&](Parameters& q) { q = read; });
}

std::shared_ptr<platform::Object> MNHDRGlowFilter::copy() const
{
    auto made = std::static_pointer_cast<MNHDRGlowFilter>(MNBaseFilter::copy());
    // The parameters are carried over only if the base class produced a copy; otherwise null is
    // returned.
    if (made)
        copyParametersTo(*made);
    return made;
}
