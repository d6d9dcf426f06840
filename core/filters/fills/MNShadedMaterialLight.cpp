/*
 * Keeps one light of a shaded material, with its direction, colour, mode and four numbers, and
 * hands them out as plain values for rendering. An edit passes through a setter that drops a value
 * equal to the current one, registers its undo, announces the change under its key and has the
 * material post its changed notification. The undo manager and the change manager are both reached
 * through the material, so a light without one still takes new values, but nothing is recorded or
 * reported. The colour sits in a handle that calls back into the light when it is edited
 * elsewhere. The light must be owned by a shared_ptr before it is initialised or edited, because
 * it passes itself on as handle delegate and change source.
 */
#include "core/filters/fills/MNShadedMaterialLight.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/helpers/HVNormalValue.h"
#include "core/helpers/ProcessRandom.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

// The static local registers the class once, on first use. The property names are the same strings
// the setters announce and use as report keys, so a rename has to be made in both places.
// "shadedMaterial" is given no setter here.
const platform::ClassInfo& MNShadedMaterialLight::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShadedMaterialLight>("MNShadedMaterialLight", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("normal", &MNShadedMaterialLight::normal, &MNShadedMaterialLight::setNormal)
            .property("brightness", &MNShadedMaterialLight::brightness, &MNShadedMaterialLight::setBrightness)
            .property("focus", &MNShadedMaterialLight::focus, &MNShadedMaterialLight::setFocus)
            .property("clamp", &MNShadedMaterialLight::clamp, &MNShadedMaterialLight::setClamp)
            .property("transmittance", &MNShadedMaterialLight::transmittance, &MNShadedMaterialLight::setTransmittance)
            .property("mode", &MNShadedMaterialLight::mode, &MNShadedMaterialLight::setMode)
            .property("colorHandle", &MNShadedMaterialLight::colorHandle, &MNShadedMaterialLight::setColorHandle)
            .property("shadedMaterial", &MNShadedMaterialLight::shadedMaterial)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNShadedMaterialLight)

namespace {

using MNFilterParameterSupport::localized;

// Each number within its editor range; a value that is not a number stays one (and is ignored).
float brightnessInRange(float v)
{
    return std::isnan(v) ? v : std::clamp(v, 0.0f, MNShadedMaterialLight::kLargestBrightness);
}
float focusInRange(float v)
{
    return std::isnan(v) ? v : std::clamp(v, MNShadedMaterialLight::kSmallestFocus, MNShadedMaterialLight::kLargestFocus);
}
float unitInRange(float v)
{
    return std::isnan(v) ? v : std::clamp(v, 0.0f, 1.0f);
}

// A stored number: absent or not a number reads 0, then kept in range.
float decoded(platform::KeyedUnarchiver& coder, std::string_view key, float (*inRange)(float))
{
    return inRange(MNFilterParameterSupport::decodedFloat(coder, key));
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

std::shared_ptr<MNShadedMaterialLight> MNShadedMaterialLight::create(const std::shared_ptr<MNShadedMaterial>& material)
{
    // Two steps, because initWithShadedMaterial needs weak_from_this to find an owner for the
    // colour's delegate, and there is none until make_shared has returned.
    auto light = std::make_shared<MNShadedMaterialLight>();
    light->initWithShadedMaterial(material);
    return light;
}

void MNShadedMaterialLight::initWithShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material)
{
    // Fetched first, since the new colour is installed into this container further down. Without a
    // material it is null.
    m_colorsContainer = material ? material->colorsContainer() : nullptr;
    // A direction from the upper half of the dome, tilted up to half way in x and y.
    const float x = float(ProcessRandom::next() % 100) * 0.01f - 0.5f;
    const float y = float(ProcessRandom::next() % 100) * 0.01f - 0.5f;
    // With remainders of 0 to 99, x and y run from -0.5 to 0.49, so z is at least 1 - (0.25 +
    // 0.25) = 0.5. The light therefore faces the viewer, and normalize never meets a zero length.
    // For x = -0.5 and y = 0, z is 0.75 and the normalized direction is about (-0.55, 0, 0.83).
    m_normal = HVNormalValue::create(x, y, 1.0f - (x * x + y * y));
    m_normal->normalize();
    m_focus = 0.3f;
    m_clamp = 0;
    m_brightness = 1;
    m_transmittance = 0;
    m_mode = kModeAdd;
    m_color.installNewColor(m_colorsContainer, selfAsHandleDelegate(), {1, 1, 1, 1});
    // Only now: the light is not in the material's list yet, and its colour changes nothing.
    m_shadedMaterial = material;
}

// Gives null while no shared_ptr owns the light. The pointer is first cast down to the light and
// then across to the delegate interface.
std::shared_ptr<MNColorHandleDelegate> MNShadedMaterialLight::selfAsHandleDelegate()
{
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNColorHandleDelegate>(std::static_pointer_cast<MNShadedMaterialLight>(self))
                : nullptr;
}

// --- Parameters ------------------------------------------------------------------------------------

void MNShadedMaterialLight::materialDidChange() const
{
    if (auto material = shadedMaterial())
        material->postShadedMaterialChangedNotification();
}

// Shared path of the four number setters. The caller has already brought the value into range, and
// passes its own setter so that undo runs the same path again and registers the opposite step.
// Going from 0.3 to 0.5 stores 0.3 for undo, and undoing it stores 0.5.
void MNShadedMaterialLight::changeNumber(const char* key, float& field, float value, void (MNShadedMaterialLight::*setter)(float))
{
    // Both comparisons are false for a value that is not a number, so this one test drops it along
    // with an unchanged value. A plain "value == field" test would let it through.
    if (!(value < field || value > field))
        return;
    // Copied out because field is a reference to the member, and both the undo step and the report
    // need the value from before the assignment.
    const float old = field;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old, setter](MNShadedMaterialLight& l) { (l.*setter)(old); });
    auto manager = changeManager();
    // Runs even when there is no change manager, so calling a setter on a light that no shared_ptr
    // owns throws.
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, key, platform::Value(old));
    {
        // The braces end the announcement right after the assignment, before the material is told.
        platform::ChangeAnnouncement announce(this, key);
        field = value;
    }
    materialDidChange();
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, key, platform::Value(value));
}

void MNShadedMaterialLight::setBrightness(float brightness)
{
    // The value is clamped before it is compared, so a second request above kLargestBrightness
    // finds the field already at the limit and adds no undo step.
    changeNumber("brightness", m_brightness, brightnessInRange(brightness), &MNShadedMaterialLight::setBrightness);
}

void MNShadedMaterialLight::setFocus(float focus)
{
    changeNumber("focus", m_focus, focusInRange(focus), &MNShadedMaterialLight::setFocus);
}

void MNShadedMaterialLight::setClamp(float clamp)
{
    changeNumber("clamp", m_clamp, unitInRange(clamp), &MNShadedMaterialLight::setClamp);
}

void MNShadedMaterialLight::setTransmittance(float transmittance)
{
    changeNumber("transmittance", m_transmittance, unitInRange(transmittance), &MNShadedMaterialLight::setTransmittance);
}

// Compares pointers, not directions: another object with the same x, y and z counts as a change,
// while altering the held object in place reaches neither undo nor the material. The object is
// kept as passed, without a copy or a range check. Null is accepted and makes renderValues leave
// hasNormal unset.
void MNShadedMaterialLight::setNormal(const std::shared_ptr<HVNormalValue>& normal)
{
    if (normal == m_normal)
        return;
    const auto old = m_normal;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNShadedMaterialLight& l) { l.setNormal(old); });
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, "normal", platform::Value(std::static_pointer_cast<platform::Object>(old)));
    {
        platform::ChangeAnnouncement announce(this, "normal");
        m_normal = normal;
    }
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, "normal", platform::Value(std::static_pointer_cast<platform::Object>(normal)));
    materialDidChange();
}

// The number is stored as given, without a range check, and renderValues passes it on unchanged.
void MNShadedMaterialLight::setMode(std::int32_t mode)
{
    if (mode == m_mode)
        return;
    // A pop-up choice: undoable, not reported, so it is not animated.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_mode](MNShadedMaterialLight& l) { l.setMode(old); });
    {
        platform::ChangeAnnouncement announce(this, "mode");
        m_mode = mode;
    }
    materialDidChange();
}

void MNShadedMaterialLight::setColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    if (handle == m_color.handle())
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_color.handle()](MNShadedMaterialLight& l) { l.setColorHandle(old); });
    {
        // Both pictures are drawn from the handle's colour, so their observers have to hear of a
        // new handle too. All three announcements span the replacement and end together before the
        // material is told.
        platform::ChangeAnnouncement icon(this, "icon");
        platform::ChangeAnnouncement platformIcon(this, "platformIcon");
        platform::ChangeAnnouncement announce(this, "colorHandle");
        m_color.replaceHandle(handle, selfAsHandleDelegate());
    }
    materialDidChange();
}

// Reached when the colour inside the handle changes while the handle itself stays the same, so
// setColorHandle is not involved and the light registers no undo. The refresh comes first, so that
// whoever renders on the material's notification reads the new components.
void MNShadedMaterialLight::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    m_color.refresh();
    materialDidChange();
}

// Moves the light to another palette without undo, announcement or notification. The container is
// also remembered here because it is archived with the light.
void MNShadedMaterialLight::setColorsContainer(const std::shared_ptr<MNColorsContainer>& container)
{
    m_colorsContainer = container;
    m_color.moveToColorsContainer(container);
}

std::optional<std::array<double, 4>> MNShadedMaterialLight::cachedComponents() const
{
    const auto components = m_color.components();
    if (!components)
        return std::nullopt;
    return *components;
}

// Copies everything into a struct that holds no pointers to the light's objects, so later edits do
// not alter values already taken. A missing or non-finite normal leaves hasNormal unset, and a
// missing colour leaves components empty. A finite normal is passed on at whatever length it has.
MNShadedMaterialLight::RenderValues MNShadedMaterialLight::renderValues() const
{
    RenderValues values;
    if (m_normal && std::isfinite(m_normal->x()) && std::isfinite(m_normal->y()) && std::isfinite(m_normal->z())) {
        values.hasNormal = true;
        values.x = m_normal->x();
        values.y = m_normal->y();
        values.z = m_normal->z();
    }
    if (const auto c = cachedComponents()) {
        std::array<float, 4> rgba{};
        // Components outside the unit range are cut off, so 1.2 becomes 1 and -0.1 becomes 0.
        for (std::size_t i = 0; i < 4; ++i)
            rgba[i] = std::clamp(MNFilterParameterSupport::finiteOrZero(float((*c)[i])), 0.0f, 1.0f);
        values.components = rgba;
    }
    // The setters and the decoder keep the numbers in range; a snapshot never holds anything else.
    values.brightness = std::clamp(MNFilterParameterSupport::finiteOrZero(m_brightness), 0.0f, kLargestBrightness);
    // Something that is not a number falls back to the smallest focus instead of 0, which keeps
    // the result inside the range whatever its lower end is.
    values.focus = std::clamp(std::isnan(m_focus) ? kSmallestFocus : m_focus, kSmallestFocus, kLargestFocus);
    values.clamp = std::clamp(MNFilterParameterSupport::finiteOrZero(m_clamp), 0.0f, 1.0f);
    values.transmittance = std::clamp(MNFilterParameterSupport::finiteOrZero(m_transmittance), 0.0f, 1.0f);
    values.mode = m_mode;
    return values;
}

// --- Names and pictures ----------------------------------------------------------------------------

std::int64_t MNShadedMaterialLight::positionInMaterial() const
{
    // Counts from 1, so the third light gives 3. A light without a material, or one not yet in its
    // list, gives 0. Lights are matched by identity, not by equal values.
    auto material = shadedMaterial();
    if (!material)
        return 0;
    const auto& lights = material->lights();
    const auto found = std::find_if(lights.begin(), lights.end(), [this](const auto& light) { return light.get() == this; });
    return found == lights.end() ? 0 : std::int64_t(found - lights.begin()) + 1;
}

std::string MNShadedMaterialLight::displayName() const
{
    std::string format = localized("_ShadedMaterial_LightNumber");
    const std::string number = std::to_string(positionInMaterial());
    // Translations may use any of these placeholders. The first one found in this order is
    // replaced, once: "Light %d" at position 2 becomes "Light 2". A text without a placeholder is
    // returned unchanged.
    for (const char* placeholder : {"%ld", "%d", "%@"}) {
        const auto at = format.find(placeholder);
        if (at != std::string::npos)
            return format.replace(at, std::string(placeholder).size(), number);
    }
    return format;
}

std::string MNShadedMaterialLight::displayNameInTimeline() const
{
    return localized("_Light") + " " + std::to_string(positionInMaterial());
}

std::string MNShadedMaterialLight::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    // The editor row's text is preferred, so the timeline and the inspector show the same name for
    // a property.
    if (const auto row = propertyEditDictionaryForPropertyKey(key)) {
        const auto text = row->find(MNPropertyDescriptionKeys::kTextDescription);
        if (text != row->end() && text->second.asString())
            return *text->second.asString();
    }
    if (key == "normal")
        return localized("_Normal");
    return MNTimelineAnimateableObject::displayNameInTimelineForPropertyKey(key);
}

platform::Image MNShadedMaterialLight::icon() const
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(32, 32));
    if (!context)
        return {};
    const auto& handle = m_color.handle();
    // Set before the fill, as a shadow applies only to what is drawn after it. The circle is inset
    // by 4 points, which leaves room for the offset of 1 plus the blur of 3.
    context->setShadow(platform::Size(1, -1), 3);
    context->setFillColor(handle ? handle->platformColor() : platform::Color::clear());
    context->fillEllipseInRect(platform::Rect(4, 4, 24, 24));
    return context->takeImage();
}

PlatformImage MNShadedMaterialLight::platformIcon() const
{
    return PlatformImage::withImage(icon());
}

// --- Timeline and reports --------------------------------------------------------------------------

std::shared_ptr<MNObjectsChangeManager> MNShadedMaterialLight::changeManager() const
{
    // Looked up through the material on each call, so a light moved to or cut off from a material
    // needs no update of its own.
    auto material = shadedMaterial();
    return material ? material->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNShadedMaterialLight::undoManager() const
{
    auto material = shadedMaterial();
    return material ? material->undoManager() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNShadedMaterialLight::objectToGroupByInTimeline()
{
    auto material = shadedMaterial();
    return material ? material->objectToGroupByInTimeline() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNShadedMaterialLight::superObjectForAnimation() const
{
    return shadedMaterial();
}

platform::ValueArray MNShadedMaterialLight::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using MNFilterParameterSupport::sliderRow;
    // The slider limits are the same bounds the setters clamp to and must change together with
    // them, or a slider could offer values the setter cuts back. The mode is marked as not
    // animateable to match setMode, which makes no report to the change manager. Its menu tags are
    // the stored mode numbers, in the order of the titles.
    return {
        platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
            {Keys::kValueTargetKey, "colorHandle"},
            {Keys::kTextDescription, localized("_Color")},
        },
        sliderRow("brightness", 0, kLargestBrightness, "_Brightness"),
        sliderRow("focus", kSmallestFocus, kLargestFocus, "_Focus"),
        sliderRow("clamp", 0, 1, "_Clamp"),
        sliderRow("transmittance", 0, 1, "_Transmittance"),
        platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kVectorValueEditor},
            {Keys::kValueTargetKey, "normal"},
            {Keys::kTextDescription, localized("_NormalVector")},
            {Keys::kGroupKeys, platform::ValueArray{platform::Value("AnimationGroup")}},
        },
        platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
            {Keys::kValueTargetKey, "mode"},
            {Keys::kTextDescription, localized("_Mode")},
            {Keys::kPopUpMenuTitles, platform::ValueArray{platform::Value(localized("_Add")), platform::Value(localized("_Replace"))}},
            {Keys::kPopUpMenuTags, platform::ValueArray{platform::Value(std::int32_t(kModeAdd)), platform::Value(std::int32_t(kModeReplace))}},
            {Keys::kIsAnimateable, false},
        },
    };
}

// --- Archive and copy ------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNShadedMaterialLight::copy() const
{
    // Fields are written directly, so copying registers no undo and notifies nobody. The normal is
    // duplicated so the two lights do not share one object. The copy has no material and no
    // colours container until its new owner sets them.
    auto made = std::make_shared<MNShadedMaterialLight>();
    made->m_normal = m_normal ? platform::copyAs<HVNormalValue>(m_normal) : nullptr;
    made->m_brightness = m_brightness;
    made->m_focus = m_focus;
    made->m_clamp = m_clamp;
    made->m_transmittance = m_transmittance;
    made->m_mode = m_mode;
    made->m_color.copyFrom(m_color, made->selfAsHandleDelegate());
    return made;
}

void MNShadedMaterialLight::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    if (auto material = shadedMaterial())
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(material)), "shadedMaterial");
    // Missing objects are left out instead of written as null, which lets the decoder tell by the
    // key whether a normal was stored.
    if (m_normal)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_normal)), "normal");
    if (m_color.handle())
        m_color.encode(coder, "color");
    if (m_colorsContainer)
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_colorsContainer)), "colorsContainer");
    coder.encodeFloat(m_brightness, "brightness");
    coder.encodeFloat(m_focus, "focus");
    coder.encodeFloat(m_clamp, "clamp");
    coder.encodeFloat(m_transmittance, "transmittance");
    coder.encodeInt32(m_mode, "mode");
}

void MNShadedMaterialLight::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    // A back reference: the material may still be being read, so it is only kept.
    m_shadedMaterial = coder.decodeObjectOfClass<MNShadedMaterial>("shadedMaterial");
    m_colorsContainer = coder.decodeObjectOfClass<MNColorsContainer>("colorsContainer");
    // A direction is read either as one object or as three separate numbers. The object wins when
    // both are there, and with neither the normal is left as it was.
    if (coder.containsValueForKey("normal")) {
        m_normal = coder.decodeObjectOfClass<HVNormalValue>("normal");
    } else if (coder.containsValueForKey("normalX")) {
        m_normal = HVNormalValue::create(MNFilterParameterSupport::decodedFloat(coder, "normalX"),
                                         MNFilterParameterSupport::decodedFloat(coder, "normalY"),
                                         MNFilterParameterSupport::decodedFloat(coder, "normalZ"));
    }
    // A direction that cannot light anything (zero, not a number, infinite) reads as facing the
    // viewer, so the light stays visible and can be dragged where it belongs.
    if (m_normal) {
        const float x = m_normal->x(), y = m_normal->y(), z = m_normal->z();
        // A stored (0, 0, 0) becomes (0, 0, 1), while a usable direction keeps its stored length.
        // A light with no normal at all skips this and stays without one.
        const bool usable = std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && (x != 0 || y != 0 || z != 0);
        if (!usable)
            m_normal = HVNormalValue::create(0, 0, 1);
    }
    m_color.decode(coder, "color", selfAsHandleDelegate());
    // Absent numbers read 0 (as files were written), then within the editors' ranges.
    m_brightness = decoded(coder, "brightness", brightnessInRange);
    // An absent focus takes its 0 through the clamp as well, so it ends inside the focus range and
    // does not get the 0.3 of a new light.
    m_focus = decoded(coder, "focus", focusInRange);
    m_clamp = decoded(coder, "clamp", unitInRange);
    m_transmittance = decoded(coder, "transmittance", unitInRange);
    m_mode = coder.decodeInt32("mode");
}

void MNShadedMaterialLight::teardown()
{
    // The colour is shut down while the light's other members are still in place, and the base
    // class comes last. With the material gone, later setter calls would find no undo or change
    // manager.
    m_color.teardown();
    m_shadedMaterial.reset();
    m_colorsContainer.reset();
    m_normal.reset();
    MNTimelineAnimateableObject::teardown();
}
