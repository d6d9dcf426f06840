#include "core/filters/shadows/MNShadowFilter.h"

#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/filters/shadows/MNShadowFilterSupport.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColorHandle.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNShadowFilter::classInfo()
{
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

void MNShadowFilter::setFloatParameter(std::string_view key, float Parameters::*field, float value,
                                       void (MNShadowFilter::*setter)(float))
{
    const float old = m_parameters.current().get()->*field;
    if (unchanged(old, value))
        return;
    changeParameter<MNShadowFilter>(
        key, platform::Value(old), platform::Value(value), [old, setter](MNShadowFilter& f) { (f.*setter)(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); });
}

void MNShadowFilter::setRadius(float radius)
{
    setFloatParameter("radius", &Parameters::radius, radius, &MNShadowFilter::setRadius);
}

void MNShadowFilter::setXOffset(float xOffset)
{
    setFloatParameter("xOffset", &Parameters::xOffset, xOffset, &MNShadowFilter::setXOffset);
}

void MNShadowFilter::setYOffset(float yOffset)
{
    setFloatParameter("yOffset", &Parameters::yOffset, yOffset, &MNShadowFilter::setYOffset);
}

void MNShadowFilter::setOpacity(float opacity)
{
    setFloatParameter("opacity", &Parameters::opacity, opacity, &MNShadowFilter::setOpacity);
}

void MNShadowFilter::setBlendMode(std::int32_t blendMode)
{
    const std::int32_t old = this->blendMode();
    if (old == blendMode)
        return;
    changeParameter<MNShadowFilter>(
        "blendMode", platform::Value(old), platform::Value(blendMode),
        [old](MNShadowFilter& f) { f.setBlendMode(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.blendMode = blendMode; }); });
}

// --- The colour ------------------------------------------------------------------------------------

void MNShadowFilter::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    m_color.setHandleOfFilter(*this, handle);
}

void MNShadowFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    m_color.colorDidChangeForFilter(*this);
}

// --- Filter answers ----------------------------------------------------------------------------------

bool MNShadowFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    if (object.objectClass().isSubclassOf(MNBackgroundObject::classInfo()))
        return false;
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

bool MNShadowFilter::canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
    const FilterList&, const MNBaseObject&) const
{
    // A path plane stands in only at radius 0, and only where the class draws one.
    return !supportsPathPlaneWhenRadiusIsZero() || !(radius() <= 0);
}

void MNShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    const auto scaled = [&](double base, double minimum, double maximum) {
        return float(
            initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                base, minimum, maximum, 0, 200, object.get()));
    };
    setRadius(scaled(3, 0.1, 20));
    setXOffset(scaled(20, 0.5, 30));
    setYOffset(scaled(20, 0.5, 30));
    setOpacity(0.6f);
    if (!m_color.handle())
        setColorHandle(MNShadowFilterColor::newHandleForFilter(*this, {0.f, 0.f, 0.f, 1.f}));
}

void MNShadowFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    const auto p = m_parameters.current();
    const float s = effectsScalingOf(&object);
    const double grow = 3.0 * double(s) * double(p->radius);
    platform::Rect rect = platform::rectInset(currentFilterRect, -grow, -grow);
    rect.origin.x += double(p->xOffset * s);
    rect.origin.y -= double(p->yOffset * s);
    newFilterRect = rect;
}

platform::ValueArray MNShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("radius", 0, 50, "_Radius", {.length = true, .order = 1000}));
    rows.push_back(sliderRow("xOffset", -30, 30, "_XOffset", {.length = true, .order = 900}));
    rows.push_back(sliderRow("yOffset", -30, 30, "_YOffset", {.length = true, .order = 800}));
    rows.push_back(sliderRow("opacity", 0, 5, "_Opacity", {.order = 700, .spacingBefore = true}));
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    rows.push_back(colorRow(600));
    return rows;
}

void MNShadowFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFilter::didMoveToObjectsContainer(container);
    m_color.moveToObjectsContainer(container);
}

std::vector<std::shared_ptr<MNColorHandle>> MNShadowFilter::collectAllUsedColorHandles() const
{
    return m_color.usedHandles();
}

void MNShadowFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFilter::postProcessAfterLoadingFromFile();
    m_color.refresh();
}

// --- Render ------------------------------------------------------------------------------------------

std::shared_ptr<MNImageDescriptor> MNShadowFilter::alternateImageDescriptorAfterBlurWithOpacityWithCompositor(
    const std::shared_ptr<MNImageDescriptor>& image, float opacity, MNCompositor& compositor, const Parameters&,
    const MNShadowFilterColor::Components& color) const
{
    if (!image)
        return nullptr;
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
    const auto p = m_parameters.current();
    const auto color = m_color.components();
    // A colour that could not be read has no alpha: nothing to draw.
    if (!representation || !color)
        return {};
    // A value that is not a number reads 0; an endless one leaves no plane.
    const auto finite = [](float v) { return v == v ? v : 0.f; };
    const float s = effectsScalingOf(representation->object().get());
    const float radius = finite(p->radius);
    const float opacity = finite(p->opacity);
    const float effectiveOpacity = float(double(opacity) * double((*color)[3]));
    const platform::Point offset(double(finite(p->xOffset) * s), -double(finite(p->yOffset) * s));

    MNBlurredPlanePipeline::Hooks hooks;
    hooks.effectiveOpacity = effectiveOpacity;
    hooks.pathPlaneAllowed = supportsPathPlaneWhenRadiusIsZero() && radius == 0;
    hooks.pathFillColor = *color;
    hooks.pathOpacity = opacity;
    hooks.planeOffset = offset;
    hooks.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagShadow;
    hooks.blendMode = p->blendMode;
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
    const auto p = m_parameters.current();
    coder.encodeFloat(p->radius, "radius");
    coder.encodeFloat(p->xOffset, "xOffset");
    coder.encodeFloat(p->yOffset, "yOffset");
    coder.encodeFloat(p->opacity, "opacity");
    coder.encodeInt32(p->blendMode, "blendMode");
    m_color.encode(coder, "color");
}

void MNShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    Parameters read;
    read.radius = decodedFloat(coder, "radius");
    read.xOffset = decodedFloat(coder, "xOffset");
    read.yOffset = decodedFloat(coder, "yOffset");
    read.opacity = decodedFloat(coder, "opacity");
    read.blendMode = coder.decodeInt32("blendMode");
    m_parameters.edit([&](Parameters& p) {
        read.seeThroughFactor = p.seeThroughFactor;
        p = read;
    });
    m_color.decodeForFilter(coder, "color", *this);
}

std::shared_ptr<platform::Object> MNShadowFilter::copy() const
{
    auto made = std::static_pointer_cast<MNShadowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    made->setColorHandle(m_color.copiedHandle());
    made->setRadius(radius());
    made->setXOffset(xOffset());
    made->setYOffset(yOffset());
    made->setOpacity(opacity());
    made->setBlendMode(blendMode());
    return made;
}

void MNShadowFilter::teardown()
{
    m_color.teardown();
    MNBaseFilter::teardown();
}
