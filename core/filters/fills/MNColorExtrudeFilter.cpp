/*
 * Colours the faces of an extrusion by mixing a shadow and a highlight colour according to how
 * each face is turned towards a light. The two colours live in their own slots, while angle and
 * focus share one snapshot that is changed through m_light.edit. For a pass, faceColoringForPass
 * reads all of this once and returns a closure over plain values, so later edits do not reach a
 * pass under way. The setters store numbers as given; the ranges are applied when drawing and when
 * decoding.
 */
#include "core/filters/fills/MNColorExtrudeFilter.h"

#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>

using Support = MNGradientEffectSupport;

const platform::ClassInfo& MNColorExtrudeFilter::classInfo()
{
    // The accessors of inset, xOffset and yOffset are inherited, but the properties are registered
    // here, with MNBaseFilter as the registered parent.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorExtrudeFilter>("MNColorExtrudeFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("inset", &MNColorExtrudeFilter::inset, &MNColorExtrudeFilter::setInset)
            .property("xOffset", &MNColorExtrudeFilter::xOffset, &MNColorExtrudeFilter::setXOffset)
            .property("yOffset", &MNColorExtrudeFilter::yOffset, &MNColorExtrudeFilter::setYOffset)
            .property("highlightColorHandle", &MNColorExtrudeFilter::highlightColorHandle,
                      &MNColorExtrudeFilter::setHighlightColorHandle)
            .property("shadowColorHandle", &MNColorExtrudeFilter::shadowColorHandle, &MNColorExtrudeFilter::setShadowColorHandle)
            .property("angle", &MNColorExtrudeFilter::angle, &MNColorExtrudeFilter::setAngle)
            .property("focus", &MNColorExtrudeFilter::focus, &MNColorExtrudeFilter::setFocus)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorExtrudeFilter)

// --- Parameters ------------------------------------------------------------------------------------

std::shared_ptr<MNColorHandleDelegate> MNColorExtrudeFilter::selfAsHandleDelegate()
{
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

// Shared by both handle setters. The slot is passed as a member pointer, and the public setter
// comes along so that an undo runs through the same path and registers its own reverse step.
void MNColorExtrudeFilter::setHandle(MNFilterColorSlot MNColorExtrudeFilter::*slot, const std::shared_ptr<MNColorHandle>& handle,
                                     void (MNColorExtrudeFilter::*setter)(const std::shared_ptr<MNColorHandle>&))
{
    if (handle == (this->*slot).handle())
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = (this->*slot).handle(), setter](MNColorExtrudeFilter& f) { (f.*setter)(old); });
    // The old handle keeps its colour, so that an undo brings it back whole.
    (this->*slot).replaceHandle(handle, selfAsHandleDelegate());
    markUsersDirty();
}

void MNColorExtrudeFilter::setHighlightColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    setHandle(&MNColorExtrudeFilter::m_highlight, handle, &MNColorExtrudeFilter::setHighlightColorHandle);
}

void MNColorExtrudeFilter::setShadowColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    setHandle(&MNColorExtrudeFilter::m_shadow, handle, &MNColorExtrudeFilter::setShadowColorHandle);
}

void MNColorExtrudeFilter::setLightNumber(const char* key, float Light::*field, float value)
{
    // The number is copied out before the temporary snapshot pointer is released at the end of
    // this statement.
    const float old = numbers().get()->*field;
    // Written as two comparisons so that a NaN is dropped as well as an equal value: neither test
    // is true for it.
    if (!(value < old || value > old))
        return;
    // The undo closure outlives this call, so it captures by value; it keeps key as a bare
    // pointer, which is why callers pass string literals. The edit closure captures by reference
    // and is valid only during the call.
    changeParameter<MNColorExtrudeFilter>(
        key, platform::Value(old), platform::Value(value),
        [key, field, old](MNColorExtrudeFilter& f) { f.setLightNumber(key, field, old); },
        [&] { m_light.edit([&](Light& l) { l.*field = value; }); });
}

void MNColorExtrudeFilter::setAngle(float angle)
{
    setLightNumber("angle", &Light::angle, angle);
}

void MNColorExtrudeFilter::setFocus(float focus)
{
    setLightNumber("focus", &Light::focus, focus);
}

void MNColorExtrudeFilter::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    // Either slot may hold the changed handle, so both are refreshed without checking which one it
    // was.
    m_highlight.refresh();
    m_shadow.refresh();
    markUsersDirty();
}

// Expects lightAngle within 0 to 360, as faceColoringForPass supplies it; only the face angle is
// wrapped here. An infinite or NaN angle gives 0, which means full shadow.
float MNColorExtrudeFilter::lightFactorForFaceAngleAndLightAngle(float faceAngle, float lightAngle)
{
    float a = faceAngle;
    if (!std::isfinite(a) || !std::isfinite(lightAngle))
        return 0;
    // fmod keeps the sign of its input, so a negative angle needs another turn: -90 becomes 270.
    a = std::fmod(a, 360.0f);
    if (a < 0)
        a += 360;
    // One minus the shorter angular distance divided by 180. With light at 45, a face at 45 gives
    // 1, at 135 gives 0.5 and at 225 gives 0. The distance wraps at the full turn: light 10 and
    // face 350 are 20 degrees apart and give about 0.89.
    const float t = (std::fabs(std::fabs(lightAngle - a) - 180.0f) - 180.0f) * (1.0f / 180.0f) + 1.0f;
    // Rounding can push the result just below 0, and pow would turn a negative base with a
    // fractional focus into NaN.
    return t > 0 ? t : 0;
}

// --- Filter answers --------------------------------------------------------------------------------

void MNColorExtrudeFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseExtrudeFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    const auto container = filterObjectsContainer();
    const auto colors = container ? container->colorsContainer() : nullptr;
    // Only empty slots get a default colour, so handles set earlier survive. Angle and focus below
    // are overwritten in any case.
    if (!m_highlight.handle())
        m_highlight.installNewColor(colors, selfAsHandleDelegate(), {0.95f, 0.95f, 1, 1});
    if (!m_shadow.handle())
        m_shadow.installNewColor(colors, selfAsHandleDelegate(), {0.1f, 0.1f, 0.3f, 1});
    m_light.edit([](Light& l) {
        l.angle = 45;
        l.focus = 1;
    });
}

platform::ValueArray MNColorExtrudeFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseExtrudeFilter::propertyEditDictionaries();
    rows.push_back(Support::colorHandleRow("highlightColorHandle", "_HighlightColor", true));
    rows.push_back(Support::colorHandleRow("shadowColorHandle", "_ShadowColor", false));
    // The slider limits repeat the ranges used in faceColoringForPass and initWithCoder; change
    // them together.
    rows.push_back(Support::sliderRow("angle", 0, 360, "_Angle", false, true));
    rows.push_back(Support::sliderRow("focus", 1, 5, "_Focus"));
    return rows;
}

MNBaseExtrudeFilter::FaceColoring MNColorExtrudeFilter::faceColoringForPass() const
{
    const auto highlight = m_highlight.components();
    const auto shadow = m_shadow.components();
    const auto light = numbers();
    // The setters do not limit their values, so this keeps an out-of-range number from reaching
    // the closure.
    const float lightAngle = Support::clamped(light->angle, 0, 360);
    const float focus = Support::clamped(light->focus, 1, 5, 1);
    // A slot without a colour counts as black.
    const MNFilterColorSlot::Components none{0, 0, 0, 1};
    const MNFilterColorSlot::Components h = highlight ? *highlight : none;
    const MNFilterColorSlot::Components s = shadow ? *shadow : none;
    // Everything is captured by value, so the closure does not depend on the filter staying alive.
    // The point is ignored: a face has one colour throughout.
    return [h, s, lightAngle, focus](platform::Point, float faceAngle) -> std::optional<platform::Color> {
        // Focus is an exponent on the light factor. A factor of 0.5 with focus 2 becomes 0.25, so
        // with the default colours red is 0.1 * 0.75 + 0.95 * 0.25 = 0.3125; focus 1 keeps the
        // linear mix.
        const float c = std::pow(lightFactorForFaceAngleAndLightAngle(faceAngle, lightAngle), focus);
        const auto mix = [c](double shade, double lit) { return shade * (1.0 - c) + lit * c; };
        // The colours' alphas are not used: faces are opaque.
        return platform::Color::rgb(mix(s[0], h[0]), mix(s[1], h[1]), mix(s[2], h[2]), 1.0);
    };
}

void MNColorExtrudeFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseExtrudeFilter::didMoveToObjectsContainer(container);
    const auto colors = container ? container->colorsContainer() : nullptr;
    m_highlight.moveToColorsContainer(colors);
    m_shadow.moveToColorsContainer(colors);
}

std::vector<std::shared_ptr<MNColorHandle>> MNColorExtrudeFilter::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    // Highlight comes first and empty slots are skipped. A handle used in both slots is listed
    // twice.
    for (const auto* slot : {&m_highlight, &m_shadow})
        if (slot->handle())
            handles.push_back(slot->handle());
    return handles;
}

void MNColorExtrudeFilter::postProcessAfterLoadingFromFile()
{
    MNBaseExtrudeFilter::postProcessAfterLoadingFromFile();
    m_highlight.refresh();
    m_shadow.refresh();
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

std::shared_ptr<platform::Object> MNColorExtrudeFilter::copy() const
{
    auto made = std::static_pointer_cast<MNColorExtrudeFilter>(MNBaseExtrudeFilter::copy());
    if (!made)
        return nullptr;
    const auto light = numbers();
    // The numbers go over as one edit, and each colour slot is then copied with the new filter as
    // its delegate.
    made->m_light.edit([&](Light& l) { l = *light; });
    made->m_highlight.copyFrom(m_highlight, made->selfAsHandleDelegate());
    made->m_shadow.copyFrom(m_shadow, made->selfAsHandleDelegate());
    return made;
}

void MNColorExtrudeFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    const auto light = numbers();
    coder.encodeFloat(light->focus, "focus");
    coder.encodeFloat(light->angle, "angle");
    // An empty slot writes no key at all.
    if (m_highlight.handle())
        m_highlight.encode(coder, "highlightColor");
    if (m_shadow.handle())
        m_shadow.encode(coder, "shadowColor");
    MNBaseExtrudeFilter::encodeWithCoder(coder);
}

void MNColorExtrudeFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseExtrudeFilter::initWithCoder(coder);
    // Both numbers are read into a local value first, so the snapshot changes in a single edit.
    Light read;
    read.focus = Support::decodedFloat(coder, "focus", 1, 5, 1);
    read.angle = Support::decodedFloat(coder, "angle", 0, 360);
    m_light.edit([&](Light& l) { l = read; });
    // No default is installed when a colour cannot be read, unlike in the colour border; a slot
    // left empty is drawn as black.
    m_highlight.decode(coder, "highlightColor", selfAsHandleDelegate());
    m_shadow.decode(coder, "shadowColor", selfAsHandleDelegate());
}

void MNColorExtrudeFilter::teardown()
{
    m_highlight.teardown();
    m_shadow.teardown();
    MNBaseExtrudeFilter::teardown();
}
