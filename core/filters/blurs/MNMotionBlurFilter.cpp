#include "core/filters/blurs/MNMotionBlurFilter.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorHandle.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/Filter.h"

using namespace MNBlurFilterSupport;

const platform::ClassInfo& MNMotionBlurFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNMotionBlurFilter>("MNMotionBlurFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("size", &MNMotionBlurFilter::size, &MNMotionBlurFilter::setSize)
            .property("direction", &MNMotionBlurFilter::direction, &MNMotionBlurFilter::setDirection)
            .property("opacity", &MNMotionBlurFilter::opacity, &MNMotionBlurFilter::setOpacity)
            .property("colorHandle", &MNMotionBlurFilter::colorHandle, &MNMotionBlurFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNMotionBlurFilter)

std::string MNMotionBlurFilter::categoryNameKey() const
{
    return kCategoryNameKey;
}

// --- Parameters ----------------------------------------------------------------------------------

void MNMotionBlurFilter::setParameter(std::string_view key, float Parameters::*field, float value,
                                      void (MNMotionBlurFilter::*setter)(float))
{
    const float old = m_parameters.current().get()->*field;
    if (sameFloat(old, value))
        return;
    changeParameter<MNMotionBlurFilter>(
        key, platform::Value(old), platform::Value(value), [old, setter](MNMotionBlurFilter& f) { (f.*setter)(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); });
}

void MNMotionBlurFilter::setSize(float size)
{
    setParameter("size", &Parameters::size, size, &MNMotionBlurFilter::setSize);
}

void MNMotionBlurFilter::setDirection(float direction)
{
    setParameter("direction", &Parameters::direction, direction, &MNMotionBlurFilter::setDirection);
}

void MNMotionBlurFilter::setOpacity(float opacity)
{
    setParameter("opacity", &Parameters::opacity, opacity, &MNMotionBlurFilter::setOpacity);
}

// --- The colour ------------------------------------------------------------------------------------

std::shared_ptr<MNColorHandleDelegate> MNMotionBlurFilter::selfAsHandleDelegate()
{
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

void MNMotionBlurFilter::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_color.handle())
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_color.handle()](MNMotionBlurFilter& f) { f.setColorHandle(old); });
    m_color.replaceHandle(handle, selfAsHandleDelegate());
    refreshColor();
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNMotionBlurFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    refreshColor();
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNMotionBlurFilter::refreshColor()
{
    const auto components = m_color.components();
    m_parameters.edit([&](Parameters& p) { p.color = components; });
    m_colorStale.store(false, std::memory_order_release);
}

std::shared_ptr<const MNMotionBlurFilter::Parameters> MNMotionBlurFilter::parameters() const
{
    // Only right after decoding, before anything else touched the colour.
    if (m_colorStale.load(std::memory_order_acquire))
        const_cast<MNMotionBlurFilter*>(this)->refreshColor();
    return m_parameters.current();
}

// --- Filter answers ----------------------------------------------------------------------------------

void MNMotionBlurFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setSize(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            20, 1, 100, 3, 200, object.get())));
    setOpacity(1);
    if (!m_color.handle())
        setColorHandle(MNFilterColorHandleHolder::newHandleWithColor(filterObjectsContainer(), selfAsHandleDelegate(),
                                                                     kDefaultColor));
}

void MNMotionBlurFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    const float grow = 3.0f * size() * object.effectsScaling();
    newFilterRect = grownBy(currentFilterRect, double(grow));
}

platform::ValueArray MNMotionBlurFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("size", 0, 100, "_Size", true));
    rows.push_back(sliderRow("direction", 0, 360, "_Direction"));
    rows.push_back(colorRow());
    rows.push_back(sliderRow("opacity", 0, 5, "_Opacity"));
    return rows;
}

void MNMotionBlurFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFilter::didMoveToObjectsContainer(container);
    m_color.moveToObjectsContainer(container);
    refreshColor();
}

std::vector<std::shared_ptr<MNColorHandle>> MNMotionBlurFilter::collectAllUsedColorHandles() const
{
    if (!m_color.handle())
        return {};
    return {m_color.handle()};
}

void MNMotionBlurFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFilter::postProcessAfterLoadingFromFile();
    refreshColor();
}

// --- Render ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNMotionBlurFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = parameters();
    // A colour that could not be read leaves nothing to draw.
    if (!representation || !p->color)
        return {};
    const float e = effectsScalingOf(representation->object().get());
    const float length = p->size * e;
    MNFilterEffectPass::Variation variation;
    variation.guard = p->size;
    variation.margin = [grow = 3.0f * length](const platform::Rect& rect) { return grownBy(rect, double(grow)); };
    variation.firstSizeLimitFactor = 0.25;
    variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagGlow;
    const auto step = [p, length](const std::shared_ptr<MNImageDescriptor>& image, double k, MNCompositor&) {
        const auto& rgba = *p->color;
        // Every pixel takes the colour at its own coverage (the colour's alpha is not used).
        auto clamp = platform::imaging::Filter::filterWithName("CIColorClamp");
        clamp->setValueForKey(platform::imaging::FilterVector{rgba[0], rgba[1], rgba[2], 0}, "inputMinComponents");
        clamp->setValueForKey(platform::imaging::FilterVector{rgba[0], rgba[1], rgba[2], 1}, "inputMaxComponents");
        image->applyCIFilter(clamp);
        motionBlurImage(*image, double(length) * k, finiteOrZero(p->direction));
        image->useCIFilterToSetAlphaValue(finiteOrZero(p->opacity));
    };
    return MNFilterEffectPass::
        runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()), representation, contentsScale, compositor,
            dirtyContent, dirtyGeometry, renderingMode, variation, step);
}

// --- Archive, copy, teardown ---------------------------------------------------------------------------

void MNMotionBlurFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    m_color.encode(coder, "color");
    coder.encodeFloat(opacity(), "opacity");
    coder.encodeFloat(size(), "size");
    coder.encodeFloat(direction(), "direction");
}

void MNMotionBlurFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    m_color.decode(coder, "color", selfAsHandleDelegate());
    const float opacity = decodedFloat(coder, "opacity");
    const float size = decodedFloat(coder, "size");
    const float direction = decodedFloat(coder, "direction");
    m_parameters.edit([&](Parameters& p) {
        p.opacity = opacity;
        p.size = size;
        p.direction = direction;
    });
    // The colour read may still be incomplete (read through the palette).
    m_colorStale.store(m_color.handle() != nullptr, std::memory_order_release);
}

std::shared_ptr<platform::Object> MNMotionBlurFilter::copy() const
{
    auto made = std::static_pointer_cast<MNMotionBlurFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    made->setColorHandle(m_color.copiedHandle());
    made->setSize(size());
    made->setDirection(direction());
    made->setOpacity(opacity());
    return made;
}

void MNMotionBlurFilter::teardown()
{
    m_color.teardown();
    m_parameters.edit([](Parameters& p) { p.color.reset(); });
    MNBaseFilter::teardown();
}
