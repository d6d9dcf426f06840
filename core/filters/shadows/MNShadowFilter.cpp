/*
 * Supplies a drop shadow's defaults, editor rows, archive entries and compositor plane from one
 * set of parameters and a colour. Setters go through setParameter. A render takes the parameters
 * and the colour components once at its start, cleans the numbers, and fills the hooks of
 * MNBlurredPlanePipeline, which draws either the filled outline or a blurred image. For the image,
 * the pipeline's hook calls back into the virtual colourise step, where a subclass can replace the
 * look and keep the rest of the pass.
 */
#include "core/filters/shadows/MNShadowFilter.h"

#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/filters/shadows/MNShadowFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace MNShadowFilterSupport;

namespace {
// The editor's largest radius, and the largest a render uses.
constexpr float kMaximumRadius = 50;
} // namespace

const platform::ClassInfo& MNShadowFilter::classInfo()
{
    // Built once, on the first call. The property names are the same strings the setters report
    // and the archive uses for its keys, so a rename has to be made in all of these places.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShadowFilter>("MNShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNShadowFilter::radius, &MNShadowFilter::setRadius)
            .property("xOffset", &MNShadowFilter::xOffset, &MNShadowFilter::setXOffset)
            .property("yOffset", &MNShadowFilter::yOffset, &MNShadowFilter::setYOffset)
            .property("opacity", &MNShadowFilter::opacity, &MNShadowFilter::setOpacity)
            .property("blendMode", &MNShadowFilter::blendMode, &MNShadowFilter::setBlendMode)
            .property("colorHandle", &MNShadowFilter::colorHandle, &MNShadowFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNShadowFilter)

// --- Parameters ----------------------------------------------------------------------------------

void MNShadowFilter::setRadius(float radius)
{
    // The value is passed on without a limit here: a radius of 80 is held to 50 only where the
    // render and the rectangle estimate read it.
    setParameter("radius", &Parameters::radius, radius);
}

void MNShadowFilter::setXOffset(float xOffset)
{
    setParameter("xOffset", &Parameters::xOffset, xOffset);
}

void MNShadowFilter::setYOffset(float yOffset)
{
    setParameter("yOffset", &Parameters::yOffset, yOffset);
}

void MNShadowFilter::setOpacity(float opacity)
{
    setParameter("opacity", &Parameters::opacity, opacity);
}

void MNShadowFilter::setBlendMode(std::int32_t blendMode)
{
    setParameter("blendMode", &Parameters::blendMode, blendMode);
}

// --- Filter answers ----------------------------------------------------------------------------------

bool MNShadowFilter::canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
    const FilterList&, const MNBaseObject&) const
{
    // A path plane stands in only at radius 0, and only where the class draws one.
    return !supportsPathPlaneWhenRadiusIsZero() || !(radius() <= 0);
}

void MNShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    // The base defaults come first, so the values set below win.
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    const auto scaled = [&](double base, double minimum, double maximum) {
        return float(
            initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                base, minimum, maximum, 0, 200, object.get()));
    };
    // The base value is meant for a dimension of 200 and scales with the object: at 100 the radius
    // is 3 x 100 / 200 = 1.5, at 2 it would be 0.03 and is raised to 0.1, at 2000 it would be 30
    // and is held to 20.
    setRadius(scaled(3, 0.1, 20));
    setXOffset(scaled(20, 0.5, 30));
    setYOffset(scaled(20, 0.5, 30));
    setOpacity(0.6f);
    // Opaque black, so the effective opacity starts at 0.6 x 1. A colour the filter already has is
    // kept.
    installColorUnlessPresent({0.f, 0.f, 0.f, 1.f});
}

void MNShadowFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    // Works in scaled lengths, as the render does. With radius 10, scaling 2 and offsets 5 and 4,
    // a rectangle at (0, 0) of 100 x 100 grows by 3 x 2 x 10 = 60 per side to (-60, -60) of 220 x
    // 220, then moves to (-50, -68). Only the filter rectangle is written; newMaskRect keeps what
    // the caller put there.
    const auto p = parameters();
    const float s = effectsScalingOf(&object);
    const double grow = 3.0 * double(s) * double(MNShadowFilterSupport::radiusWithinReach(p->radius, kMaximumRadius));
    platform::Rect rect = platform::rectInset(currentFilterRect, -grow, -grow);
    rect.origin.x += double(p->xOffset * s);
    // Subtracted because a positive y offset points down; the sign must match the plane offset in
    // the render, or the estimate would lie on the wrong side of the object.
    rect.origin.y -= double(p->yOffset * s);
    newFilterRect = rect;
}

platform::ValueArray MNShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("radius", 0, kMaximumRadius, "_Radius", {.length = true, .order = 1000}));
    rows.push_back(sliderRow("xOffset", -30, 30, "_XOffset", {.length = true, .order = 900}));
    rows.push_back(sliderRow("yOffset", -30, 30, "_YOffset", {.length = true, .order = 800}));
    // The slider passes 1 on purpose of range: opacity 3 with colour alpha 0.5 gives an effective
    // opacity of 1.5, which strengthens the thin coverage at a blurred edge.
    rows.push_back(sliderRow("opacity", 0, 5, "_Opacity", {.order = 700, .spacingBefore = true}));
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    rows.push_back(colorRow(600));
    return rows;
}

// --- Render ------------------------------------------------------------------------------------------

std::shared_ptr<MNImageDescriptor> MNShadowFilter::alternateImageDescriptorAfterBlurWithOpacityWithCompositor(
    const std::shared_ptr<MNImageDescriptor>& image, float opacity, MNCompositor& compositor, const Parameters&,
    const ColorComponents& color) const
{
    if (!image)
        return nullptr;
    // Equal lower and upper bounds force red, green and blue to the shadow colour whatever the
    // pixel held, while alpha, bounded by 0 and 1, keeps the blurred coverage. Alpha is then
    // multiplied: coverage 0.5 at opacity 0.6 gives 0.3. The colour's own alpha is already part of
    // the opacity passed in, so color[3] is not applied again. The image is changed in place and
    // returned.
    image->useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
        color[0], color[1], color[2], 0, color[0], color[1], color[2], 1, opacity,
        compositor.commandBufferForRebuildRender(), compositor.drawingContextProvider());
    return image;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNShadowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    // Read once and used for the whole pass; the colourise hook captures this same snapshot, so an
    // edit made meanwhile cannot mix old and new values in one shadow.
    const auto p = parameters();
    const auto color = colorComponents();
    // A colour that could not be read has no alpha: nothing to draw.
    if (!representation || !color)
        return {};
    // A value that is not a number reads 0; an endless one leaves no plane.
    const auto finite = [](float v) { return v == v ? v : 0.f; };
    const float s = effectsScalingOf(representation->object().get());
    // The number check has to come first, since radiusWithinReach hands back a NaN unchanged. So
    // 80 becomes 50, NaN becomes 0 and infinity stays infinite.
    const float radius = MNShadowFilterSupport::radiusWithinReach(finite(p->radius), kMaximumRadius);
    const float opacity = finite(p->opacity);
    const float effectiveOpacity = float(double(opacity) * double((*color)[3]));
    const platform::Point offset(double(finite(p->xOffset) * s), -double(finite(p->yOffset) * s));

    MNBlurredPlanePipeline::Hooks hooks;
    hooks.effectiveOpacity = effectiveOpacity;
    // Tests the cleaned radius, so one that was NaN counts as 0 here.
    hooks.pathPlaneAllowed = supportsPathPlaneWhenRadiusIsZero() && radius == 0;
    hooks.pathFillColor = *color;
    // The plain opacity, not the effective one: the fill colour above still carries its alpha,
    // which would otherwise count twice. For opacity 0.6 and alpha 0.5 the wanted strength is 0.3,
    // not 0.15.
    hooks.pathOpacity = opacity;
    hooks.planeOffset = offset;
    hooks.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagShadow;
    hooks.blendMode = p->blendMode;
    // The blur works in scaled units: radius 10 at scaling 2 reaches 20. The limit of 50 applies
    // before scaling.
    const float reach = radius * s;
    MNBlurredPlanePipeline::setBlurredImageHooks(
        hooks, reach, offset, compositor,
        [this, p, color = *color, effectiveOpacity](const std::shared_ptr<MNImageDescriptor>& image, MNCompositor& c) {
            return alternateImageDescriptorAfterBlurWithOpacityWithCompositor(image, effectiveOpacity, c, *p, color);
        });
    return MNBlurredPlanePipeline::
        runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()), representation, contentsScale, compositor,
            dirtyContent, dirtyGeometry, renderingMode, hooks);
}

// --- Archive, copy, teardown ---------------------------------------------------------------------------

void MNShadowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    const auto p = parameters();
    // The table is shared with initWithCoder, so a float added to it is both written and read. The
    // blend mode is an integer and is handled by itself; the see-through factor is not written at
    // this level.
    encodeNumbers(coder, kStoredNumbers);
    coder.encodeInt32(p->blendMode, "blendMode");
    encodeColor(coder);
}

void MNShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    // Decoded into a fresh set and put in place by one assignment, so no half-read set is ever
    // installed.
    Parameters read;
    decodeNumbers(coder, read, kStoredNumbers);
    read.blendMode = coder.decodeInt32("blendMode");
    editParameters([&](Parameters& p) {
        // The fresh set holds factor 0, and this class does not decode the factor; without this
        // line the assignment would wipe the value the filter already has.
        read.seeThroughFactor = p.seeThroughFactor;
        p = read;
    });
    decodeColor(coder);
}

std::shared_ptr<platform::Object> MNShadowFilter::copy() const
{
    // The base makes the new object; the colour and the parameters are added at this level. A base
    // copy that fails ends the copy with null.
    auto made = std::static_pointer_cast<MNShadowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    copyColorTo(*made);
    copyParametersTo(*made);
    return made;
}
