#include "core/filters/shadows/MNBlurGlowFilter.h"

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

const platform::ClassInfo& MNBlurGlowFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBlurGlowFilter>("MNBlurGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNBlurGlowFilter::radius, &MNBlurGlowFilter::setRadius)
            .property("opacity", &MNBlurGlowFilter::opacity, &MNBlurGlowFilter::setOpacity)
            .property("blendMode", &MNBlurGlowFilter::blendMode, &MNBlurGlowFilter::setBlendMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBlurGlowFilter)

void MNBlurGlowFilter::setFloatParameter(std::string_view key, float Parameters::*field, float value,
                                         void (MNBlurGlowFilter::*setter)(float))
{
    const float old = m_parameters.current().get()->*field;
    if (unchanged(old, value))
        return;
    changeParameter<MNBlurGlowFilter>(
        key, platform::Value(old), platform::Value(value), [old, setter](MNBlurGlowFilter& f) { (f.*setter)(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); });
}

void MNBlurGlowFilter::setRadius(float radius)
{
    setFloatParameter("radius", &Parameters::radius, radius, &MNBlurGlowFilter::setRadius);
}

void MNBlurGlowFilter::setOpacity(float opacity)
{
    setFloatParameter("opacity", &Parameters::opacity, opacity, &MNBlurGlowFilter::setOpacity);
}

void MNBlurGlowFilter::setBlendMode(std::int32_t blendMode)
{
    const std::int32_t old = this->blendMode();
    if (old == blendMode)
        return;
    changeParameter<MNBlurGlowFilter>(
        "blendMode", platform::Value(old), platform::Value(blendMode), [old](MNBlurGlowFilter& f) { f.setBlendMode(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.blendMode = blendMode; }); });
}

void MNBlurGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setRadius(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 0.5, 100, 0, 200, object.get())));
    setOpacity(1);
    setBlendMode(0);
}

void MNBlurGlowFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    const double grow = 3.0 * double(effectsScalingOf(&object)) * double(radius());
    newFilterRect = platform::rectInset(currentFilterRect, -grow, -grow);
}

platform::ValueArray MNBlurGlowFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("radius", 0, 100, "_Radius", {.length = true, .order = std::nullopt, .spacingBefore = false}));
    rows.push_back(sliderRow("opacity", 0, 10, "_Opacity"));
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Screen", 2}, {"_BlendMode_Add", 27}}));
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNBlurGlowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto p = m_parameters.current();
    // A value that is not a number reads 0; an endless one leaves no plane.
    const auto finite = [](float v) { return v == v ? v : 0.f; };
    const float reach = finite(p->radius) * effectsScalingOf(representation->object().get());
    const float opacity = finite(p->opacity);
    MNBlurredPlanePipeline::Hooks hooks;
    hooks.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagGlow;
    hooks.blendMode = p->blendMode;
    hooks.geometryPassSetsBlendMode = false;
    MNBlurredPlanePipeline::setBlurredImageHooks(
        hooks, reach, std::nullopt, compositor,
        [opacity](const std::shared_ptr<MNImageDescriptor>& image, MNCompositor& c) {
            image->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
                opacity, c.commandBufferForRebuildRender(), c.drawingContextProvider());
            return image;
        });
    return MNBlurredPlanePipeline::
        runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()), representation, contentsScale, compositor,
            dirtyContent, dirtyGeometry, renderingMode, hooks);
}

void MNBlurGlowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    const auto p = m_parameters.current();
    coder.encodeFloat(p->radius, "radius");
    coder.encodeFloat(p->opacity, "opacity");
    coder.encodeInt32(p->blendMode, "blendMode");
}

void MNBlurGlowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    Parameters read;
    read.radius = decodedFloat(coder, "radius");
    read.opacity = decodedFloat(coder, "opacity");
    read.blendMode = coder.decodeInt32("blendMode");
    m_parameters.edit([&](Parameters& p) { p = read; });
}

std::shared_ptr<platform::Object> MNBlurGlowFilter::copy() const
{
    auto made = std::static_pointer_cast<MNBlurGlowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    made->setRadius(radius());
    made->setOpacity(opacity());
    made->setBlendMode(blendMode());
    return made;
}
