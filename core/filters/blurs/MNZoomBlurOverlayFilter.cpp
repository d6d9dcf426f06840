#include "core/filters/blurs/MNZoomBlurOverlayFilter.h"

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

const platform::ClassInfo& MNZoomBlurOverlayFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNZoomBlurOverlayFilter>("MNZoomBlurOverlayFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("amount", &MNZoomBlurOverlayFilter::amount, &MNZoomBlurOverlayFilter::setAmount)
            .property("centerX", &MNZoomBlurOverlayFilter::centerX, &MNZoomBlurOverlayFilter::setCenterX)
            .property("centerY", &MNZoomBlurOverlayFilter::centerY, &MNZoomBlurOverlayFilter::setCenterY)
            .property("opacity", &MNZoomBlurOverlayFilter::opacity, &MNZoomBlurOverlayFilter::setOpacity)
            .property("colorHandle", &MNZoomBlurOverlayFilter::colorHandle, &MNZoomBlurOverlayFilter::setColorHandle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNZoomBlurOverlayFilter)

std::string MNZoomBlurOverlayFilter::categoryNameKey() const
{
    return kCategoryNameKey;
}

// --- Parameters ----------------------------------------------------------------------------------

void MNZoomBlurOverlayFilter::setParameter(std::string_view key, float Parameters::*field, float value,
                                      void (MNZoomBlurOverlayFilter::*setter)(float))
{
    const float old = m_parameters.current().get()->*field;
    if (sameFloat(old, value))
        return;
    changeParameter<MNZoomBlurOverlayFilter>(
        key, platform::Value(old), platform::Value(value), [old, setter](MNZoomBlurOverlayFilter& f) { (f.*setter)(old); },
        [&] { m_parameters.edit([&](Parameters& p) { p.*field = value; }); });
}

void MNZoomBlurOverlayFilter::setAmount(float amount)
{
    setParameter("amount", &Parameters::amount, amount, &MNZoomBlurOverlayFilter::setAmount);
}

void MNZoomBlurOverlayFilter::setCenterX(float centerX)
{
    setParameter("centerX", &Parameters::centerX, centerX, &MNZoomBlurOverlayFilter::setCenterX);
}

void MNZoomBlurOverlayFilter::setCenterY(float centerY)
{
    setParameter("centerY", &Parameters::centerY, centerY, &MNZoomBlurOverlayFilter::setCenterY);
}

void MNZoomBlurOverlayFilter::setOpacity(float opacity)
{
    setParameter("opacity", &Parameters::opacity, opacity, &MNZoomBlurOverlayFilter::setOpacity);
}

// --- The colour ------------------------------------------------------------------------------------

std::shared_ptr<MNColorHandleDelegate> MNZoomBlurOverlayFilter::selfAsHandleDelegate()
{
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

void MNZoomBlurOverlayFilter::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_color.handle())
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_color.handle()](MNZoomBlurOverlayFilter& f) { f.setColorHandle(old); });
    m_color.replaceHandle(handle, selfAsHandleDelegate());
    refreshColor();
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNZoomBlurOverlayFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    refreshColor();
    if (auto collection = filterCollection())
        collection->filterWantsObjectsMarkedAsDirty();
}

void MNZoomBlurOverlayFilter::refreshColor()
{
    const auto components = m_color.components();
    m_parameters.edit([&](Parameters& p) { p.color = components; });
    m_colorStale.store(false, std::memory_order_release);
}

std::shared_ptr<const MNZoomBlurOverlayFilter::Parameters> MNZoomBlurOverlayFilter::parameters() const
{
    // Only right after decoding, before anything else touched the colour.
    if (m_colorStale.load(std::memory_order_acquire))
        const_cast<MNZoomBlurOverlayFilter*>(this)->refreshColor();
    return m_parameters.current();
}

// --- Filter answers ----------------------------------------------------------------------------------

void MNZoomBlurOverlayFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setAmount(10);
    setOpacity(0.7f);
    if (!m_color.handle())
        setColorHandle(MNFilterColorHandleHolder::newHandleWithColor(filterObjectsContainer(), selfAsHandleDelegate(),
                                                                     kDefaultColor));
}

void MNZoomBlurOverlayFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject&) const
{
    const auto p = m_parameters.current();
    newFilterRect = MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
        currentFilterRect, p->amount, p->centerX, p->centerY);
}

platform::ValueArray MNZoomBlurOverlayFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("amount", 0, 30, "_Strength"));
    rows.push_back(sliderRow("centerX", -1, 1, "_CenterX"));
    rows.push_back(sliderRow("centerY", -1, 1, "_CenterY"));
    rows.push_back(colorRow());
    rows.push_back(sliderRow("opacity", 0, 5, "_Opacity"));
    return rows;
}

void MNZoomBlurOverlayFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFilter::didMoveToObjectsContainer(container);
    m_color.moveToObjectsContainer(container);
    refreshColor();
}

std::vector<std::shared_ptr<MNColorHandle>> MNZoomBlurOverlayFilter::collectAllUsedColorHandles() const
{
    if (!m_color.handle())
        return {};
    return {m_color.handle()};
}

void MNZoomBlurOverlayFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFilter::postProcessAfterLoadingFromFile();
    refreshColor();
}

// --- Render ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNZoomBlurOverlayFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    const auto p = parameters();
    // A colour that could not be read leaves nothing to draw.
    if (!representation || !p->color)
        return {};
    MNFilterEffectPass::Variation variation;
    const float amount = finiteOrZero(p->amount), centerX = finiteOrZero(p->centerX), centerY = finiteOrZero(p->centerY);
    variation.margin = [amount, centerX, centerY](const platform::Rect& rect) {
        return MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(rect, amount, centerX, centerY);
    };
    variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagInnerOverContent;
    const auto step = [p, amount, centerX, centerY](const std::shared_ptr<MNImageDescriptor>& image, double, MNCompositor&) {
        const auto& rgba = *p->color;
        // The colour over the object where it has coverage, blended by the colour's alpha.
        image->convertToInternalCIImage();
        auto generator = platform::imaging::Filter::filterWithName("CIConstantColorGenerator");
        platform::Color color = platform::Color::rgb(rgba[0], rgba[1], rgba[2], rgba[3]);
        color.space = MNImageDescriptor::colorSpaceForCIColorCreation();
        generator->setValueForKey(color, "inputColor");
        auto atop = platform::imaging::Filter::filterWithName("CISourceAtopCompositing");
        atop->setValueForKey(generator->outputImage(), "inputImage");
        atop->setValueForKey(image->ciImage(), "inputBackgroundImage");
        image->applyCIFilter(atop);
        image->useCIFilterToZoomBlurImageWithAmountAndCenterXAndCenterY(amount, centerX, centerY);
        image->useCIFilterToSetAlphaValue(finiteOrZero(p->opacity));
    };
    return MNFilterEffectPass::
        runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()), representation, contentsScale, compositor,
            dirtyContent, dirtyGeometry, renderingMode, variation, step);
}

// --- Archive, copy, teardown ---------------------------------------------------------------------------

void MNZoomBlurOverlayFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    m_color.encode(coder, "color");
    coder.encodeFloat(opacity(), "opacity");
    coder.encodeFloat(amount(), "amount");
    coder.encodeFloat(centerX(), "centerX");
    coder.encodeFloat(centerY(), "centerY");
}

void MNZoomBlurOverlayFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    m_color.decode(coder, "color", selfAsHandleDelegate());
    const float opacity = decodedFloat(coder, "opacity");
    const float amount = decodedFloat(coder, "amount");
    const float centerX = decodedFloat(coder, "centerX");
    const float centerY = decodedFloat(coder, "centerY");
    m_parameters.edit([&](Parameters& p) {
        p.opacity = opacity;
        p.amount = amount;
        p.centerX = centerX;
        p.centerY = centerY;
    });
    // The colour read may still be incomplete (read through the palette).
    m_colorStale.store(m_color.handle() != nullptr, std::memory_order_release);
}

std::shared_ptr<platform::Object> MNZoomBlurOverlayFilter::copy() const
{
    auto made = std::static_pointer_cast<MNZoomBlurOverlayFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    made->setColorHandle(m_color.copiedHandle());
    made->setAmount(amount());
    made->setCenterX(centerX());
    made->setCenterY(centerY());
    made->setOpacity(opacity());
    return made;
}

void MNZoomBlurOverlayFilter::teardown()
{
    m_color.teardown();
    m_parameters.edit([](Parameters& p) { p.color.reset(); });
    MNBaseFilter::teardown();
}
