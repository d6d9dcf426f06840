#include "core/filters/shadows/MNGlowFilter.h"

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

const platform::ClassInfo& MNGlowFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGlowFilter>("MNGlowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNGlowFilter::radius, &MNGlowFilter::setRadius)
            .property("opacity", &MNGlowFilter::opacity, &MNGlowFilter::setOpacity)
            .property("blendMode", &MNGlowFilter::blendMode, &MNGlowFilter::setBlendMode)
            .property("colorHandle", &MNGlowFilter::colorHandle, &MNGlowFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGlowFilter)

// --- Parameters ----------------------------------------------------------------------------------

void MNGlowFilter::setFloatParameter(std::string_view key, float Parameters::*field, float value,
                                     void (MNGlowFilter::*setter)(float))
{
    const float old = m_parameters.current().get()->*field;
    if (unchanged(old, value))
        return;
    changeParameter<MNGlowFilter>(
        key, platform::Value(old), platform::Value(value), [old, setter](MNGlowFilter& f) { (f.*setter)(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); });
}

void MNGlowFilter::setRadius(float radius)
{
    setFloatParameter("radius", &Parameters::radius, radius, &MNGlowFilter::setRadius);
}

void MNGlowFilter::setOpacity(float opacity)
{
    setFloatParameter("opacity", &Parameters::opacity, opacity, &MNGlowFilter::setOpacity);
}

void MNGlowFilter::setBlendMode(std::int32_t blendMode)
{
    const std::int32_t old = this->blendMode();
    if (old == blendMode)
        return;
    changeParameter<MNGlowFilter>(
        "blendMode", platform::Value(old), platform::Value(blendMode), [old](MNGlowFilter& f) { f.setBlendMode(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.blendMode = blendMode; }); });
}

// --- The colour ------------------------------------------------------------------------------------

void MNGlowFilter::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    m_color.setHandleOfFilter(*this, handle);
}

void MNGlowFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    m_color.colorDidChangeForFilter(*this);
}

// --- Filter answers ----------------------------------------------------------------------------------

bool MNGlowFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    if (object.objectClass().isSubclassOf(MNBackgroundObject::classInfo()))
        return false;
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

void MNGlowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setRadius(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 0.5, 100, 0, 200, object.get())));
    setOpacity(1);
    setBlendMode(0);
    if (!m_color.handle())
        setColorHandle(MNShadowFilterColor::newHandleForFilter(*this, kDefaultColor));
}

void MNGlowFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject& object) const
{
    const double grow = 3.0 * double(effectsScalingOf(&object)) * double(radius());
    newFilterRect = platform::rectInset(currentFilterRect, -grow, -grow);
}

platform::ValueArray MNGlowFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("radius", 0, 100, "_Radius", {.length = true, .order = std::nullopt, .spacingBefore = false}));
    rows.push_back(sliderRow("opacity", 0, 10, "_Opacity", {.length = false, .order = std::nullopt, .spacingBefore = true}));
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Screen", 2}, {"_BlendMode_Add", 27}}));
    rows.push_back(colorRow(std::nullopt));
    return rows;
}

void MNGlowFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFilter::didMoveToObjectsContainer(container);
    m_color.moveToObjectsContainer(container);
}

std::vector<std::shared_ptr<MNColorHandle>> MNGlowFilter::collectAllUsedColorHandles() const
{
    return m_color.usedHandles();
}

void MNGlowFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFilter::postProcessAfterLoadingFromFile();
    m_color.refresh();
}

// --- Render ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNGlowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = m_parameters.current();
    const auto color = m_color.components();
    // A colour that could not be read leaves nothing to draw.
    if (!representation || !color)
        return {};
    // A value that is not a number reads 0; an endless one leaves no plane.
    const auto finite = [](float v) { return v == v ? v : 0.f; };
    const float reach = finite(p->radius) * effectsScalingOf(representation->object().get());
    const float multiplier = float(double(finite(p->opacity)) * double((*color)[3]));
    MNBlurredPlanePipeline::Hooks hooks;
    hooks.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagGlow;
    hooks.blendMode = p->blendMode;
    hooks.geometryPassSetsBlendMode = false;
    MNBlurredPlanePipeline::setBlurredImageHooks(
        hooks, reach, std::nullopt, compositor,
        [rgba = *color, multiplier](const std::shared_ptr<MNImageDescriptor>& image, MNCompositor& c) {
            image->useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                rgba[0], rgba[1], rgba[2], 0, rgba[0], rgba[1], rgba[2], 1, multiplier, c.commandBufferForRebuildRender(),
                c.drawingContextProvider());
            return image;
        });
    return MNBlurredPlanePipeline::
        runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()), representation, contentsScale, compositor,
            dirtyContent, dirtyGeometry, renderingMode, hooks);
}

// --- Archive, copy, teardown ---------------------------------------------------------------------------

void MNGlowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    const auto p = m_parameters.current();
    coder.encodeFloat(p->radius, "radius");
    coder.encodeFloat(p->opacity, "opacity");
    coder.encodeInt32(p->blendMode, "blendMode");
    m_color.encode(coder, "color");
}

void MNGlowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    Parameters read;
    read.radius = decodedFloat(coder, "radius");
    read.opacity = decodedFloat(coder, "opacity");
    read.blendMode = coder.decodeInt32("blendMode");
    m_parameters.edit([&](Parameters& p) { p = read; });
    m_color.decodeForFilter(coder, "color", *this);
}

std::shared_ptr<platform::Object> MNGlowFilter::copy() const
{
    auto made = std::static_pointer_cast<MNGlowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    made->setRadius(radius());
    made->setOpacity(opacity());
    made->setBlendMode(blendMode());
    made->setColorHandle(m_color.copiedHandle());
    return made;
}

void MNGlowFilter::teardown()
{
    m_color.teardown();
    MNBaseFilter::teardown();
}
