/*
 * Holds one layer of a lens flare, its type, numbers and three colour handles, and reports its
 * changes to the flare that owns it. The layer reaches the undo manager, change manager and
 * palette through a weak link to that flare, so without one the setters still store values but
 * record nothing. Numbers pass through one shared routine and handles through another; both
 * register the undo step, store the value and mark the flare's content dirty. Copying runs through
 * the same setters on a layer without a flare, while decoding fills the fields directly. The type
 * also decides whether the colours belong to the flare's palette.
 */
#include "core/objects/MNLenseFlareStreakLayer.h"

#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Null when the flare or its container is missing; callers pass that on as having no palette.
std::shared_ptr<MNColorsContainer> colorsContainerOf(const std::shared_ptr<MNLenseFlareObject>& flare)
{
    auto container = flare ? flare->objectsContainer() : nullptr;
    return container ? container->colorsContainer() : nullptr;
}

// Shared by the setter and the decoder, so a stored count keeps to the same range whichever way it
// arrives; a negative count becomes 0.
std::int64_t clampedStreakCount(std::int64_t count)
{
    return std::clamp<std::int64_t>(count, 0, MNLenseFlareStreakLayer::kMaximumStreakCount);
}

// Decoded doubles: anything not finite reads 0 (the value of an absent key).
double finiteOrZero(double value)
{
    // Decoding bypasses changeValue, which refuses such numbers, so they are stopped here instead.
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

// The table through which the layer's values are read and written by key. Writes go through the
// public setters, so a change made by key gets the same undo step, notices and dirty mark as a
// direct call. The static reference makes registration happen on the first call; later calls
// return the same info.
const platform::ClassInfo& MNLenseFlareStreakLayer::classInfo()
{
    using L = MNLenseFlareStreakLayer;
    // Pairs a getter and a setter for one numeric key. A value that does not convert to a double
    // is written as 0.
    const auto number = [](double (L::*get)() const, void (L::*set)(double)) {
        return std::make_pair([get](const L& l) { return platform::Value((l.*get)()); },
                              [set](L& l, const platform::Value& v) { (l.*set)(v.toDouble().value_or(0)); });
    };
    const auto radius = number(&L::radius, &L::setRadius);
    const auto glowAlpha = number(&L::glowAlpha, &L::setGlowAlpha);
    const auto glowSize = number(&L::glowSize, &L::setGlowSize);
    const auto streakAlpha = number(&L::streakAlpha, &L::setStreakAlpha);
    const auto thickness = number(&L::streakThickness, &L::setStreakThickness);
    const auto rotation = number(&L::streakRotation, &L::setStreakRotation);
    const auto angle = number(&L::streakAngleRandomisation, &L::setStreakAngleRandomisation);
    const auto thicknessRandom = number(&L::streakThicknessRandomisation, &L::setStreakThicknessRandomisation);
    const auto length = number(&L::streakLengthRandomisation, &L::setStreakLengthRandomisation);
    // A colour key takes two kinds of value: text recolours the handle already in the slot, while
    // a handle replaces it. A value that is neither leaves the slot as it was.
    const auto handle = [](const std::shared_ptr<MNColorHandle>& (L::*get)() const,
                           void (L::*set)(const std::shared_ptr<MNColorHandle>&), void (L::*setText)(std::string_view)) {
        return std::make_pair(
            [get](const L& l) {
                const auto& h = (l.*get)();
                return h ? platform::Value(std::static_pointer_cast<platform::Object>(h)) : platform::Value();
            },
            [set, setText](L& l, const platform::Value& v) {
                if (const std::string* text = v.asString())
                    (l.*setText)(*text);
                else if (auto h = v.objectAs<MNColorHandle>())
                    (l.*set)(h);
            });
    };
    const auto inner = handle(&L::innerColorHandle, &L::setInnerColorHandle, &L::setInnerColorString);
    const auto middle = handle(&L::middleColorHandle, &L::setMiddleColorHandle, &L::setMiddleColorString);
    const auto outer = handle(&L::outerColorHandle, &L::setOuterColorHandle, &L::setOuterColorString);
    static const platform::ClassInfo& info =
        platform::ClassBuilder<L>("MNLenseFlareStreakLayer", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("type", [](const L& l) { return platform::Value(std::int64_t(l.m_type)); },
                      [](L& l, const platform::Value& v) { l.setType(std::int32_t(v.toInt64().value_or(0))); })
            .property("streakCount", [](const L& l) { return platform::Value(l.m_streakCount); },
                      [](L& l, const platform::Value& v) { l.setStreakCount(v.toInt64().value_or(0)); })
            .property("radius", radius.first, radius.second)
            .property("glowAlpha", glowAlpha.first, glowAlpha.second)
            .property("glowSize", glowSize.first, glowSize.second)
            .property("streakAlpha", streakAlpha.first, streakAlpha.second)
            .property("streakThickness", thickness.first, thickness.second)
            .property("streakRotation", rotation.first, rotation.second)
            .property("streakAngleRandomisation", angle.first, angle.second)
            .property("streakThicknessRandomisation", thicknessRandom.first, thicknessRandom.second)
            .property("streakLengthRandomisation", length.first, length.second)
            .property("innerColorHandle", inner.first, inner.second)
            .property("middleColorHandle", middle.first, middle.second)
            .property("outerColorHandle", outer.first, outer.second)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLenseFlareStreakLayer)

std::shared_ptr<MNColorHandleDelegate> MNLenseFlareStreakLayer::sharedDelegate()
{
    // Relies on shared_from_this, so the layer must already be owned by a shared_ptr; it cannot be
    // called from a constructor.
    return std::dynamic_pointer_cast<MNColorHandleDelegate>(shared_from_this());
}

// Makes a layer linked to the flare. For a copy or a decoder it stops there and leaves the colour
// handles empty for the caller to fill; otherwise it creates white, orange and red-orange as the
// inner, middle and outer colours.
std::shared_ptr<MNLenseFlareStreakLayer> MNLenseFlareStreakLayer::initWithLenseFlareObjectForCopyOrDecoder(
    const std::shared_ptr<MNLenseFlareObject>& flare, bool forCopyOrDecoder)
{
    auto layer = std::make_shared<MNLenseFlareStreakLayer>();
    layer->m_lenseFlareObject = flare;
    if (forCopyOrDecoder)
        return layer;
    auto manager = layer->changeManager();
    // Filling in the defaults is not an edit, so recording pauses here. Nothing may return before
    // the matching call below, or the manager would stay paused.
    if (manager)
        manager->disableRecordingChanges();
    const auto container = colorsContainerOf(flare);
    // The float literals are deliberate in effect: 0.6f widened to double is about 0.60000002, so
    // a plain 0.6 would give a slightly different component.
    const platform::Color defaults[3] = {platform::Color::rgb(1, 1, 1, 1), platform::Color::rgb(1, double(0.6f), 0, 1),
                                         platform::Color::rgb(1, double(0.2f), 0, 1)};
    // Matched to the defaults by index, so both arrays must stay in the order inner, middle,
    // outer.
    std::shared_ptr<MNColorHandle>* slots[3] = {&layer->m_innerColorHandle, &layer->m_middleColorHandle,
                                                &layer->m_outerColorHandle};
    for (int i = 0; i < 3; ++i) {
        auto handle = MNColorHandle::create(container, layer->sharedDelegate());
        const auto rgb = defaults[i].toGenericRGB();
        handle->setNewOrEqualColorWithRAndGAndBAndA(rgb.components[0], rgb.components[1], rgb.components[2],
                                                    rgb.components[3]);
        *slots[i] = handle;
    }
    // The handles were created with the flare's palette; this takes it away again when the layer
    // is inactive.
    layer->updateColorsContainerInColorsHandles();
    if (manager)
        manager->enableRecordingChanges();
    return layer;
}

// The link to the flare goes first, so a colour notice raised while the handles are torn down
// finds no flare to mark dirty. The base class comes last, once the slots are empty.
void MNLenseFlareStreakLayer::teardown()
{
    m_lenseFlareObject.reset();
    for (auto* slot : {&m_innerColorHandle, &m_middleColorHandle, &m_outerColorHandle}) {
        if (*slot)
            (*slot)->teardown();
        slot->reset();
    }
    MNTimelineAnimateableObject::teardown();
}

// --- Owner, managers ---------------------------------------------------------------------------

void MNLenseFlareStreakLayer::setLenseFlareObject(const std::shared_ptr<MNLenseFlareObject>& flare)
{
    // Compares with the locked link, so a flare that no longer exists counts as null. Moving to
    // another flare moves the colours to that flare's palette, and a null flare leaves them
    // without one.
    if (flare == m_lenseFlareObject.lock())
        return;
    m_lenseFlareObject = flare;
    updateColorsContainerInColorsHandles();
}

// Looked up on each call instead of being stored, so the layer follows when its flare moves to
// another container. Null when any link of the chain is missing, which callers take as nothing to
// record to.
std::shared_ptr<MNObjectsChangeManager> MNLenseFlareStreakLayer::changeManager() const
{
    auto flare = lenseFlareObject();
    auto container = flare ? flare->objectsContainer() : nullptr;
    return container ? container->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNLenseFlareStreakLayer::undoManager() const
{
    // Asked of the flare directly; a layer without a flare changes without an undo step.
    auto flare = lenseFlareObject();
    return flare ? flare->undoManager() : nullptr;
}

std::shared_ptr<MNTimelineAnimateableObject> MNLenseFlareStreakLayer::objectToGroupByInTimeline()
{
    // The layer's animated values are grouped under its flare; null once the flare is gone.
    return lenseFlareObject();
}

void MNLenseFlareStreakLayer::markFlareContentAsDirty() const
{
    // The picture belongs to the flare, whose mask is drawn from all its layers together, so the
    // flare is what must be drawn again.
    if (auto flare = lenseFlareObject())
        flare->markContentAsDirty();
}

// --- Setters -----------------------------------------------------------------------------------

template <class V>
void MNLenseFlareStreakLayer::changeValue(V& field, V value, const char* key, void (MNLenseFlareStreakLayer::*setter)(V))
{
    // An unchanged value ends here, before any undo step or notice. NaN and infinity are refused.
    // A NaN already in the field would compare as neither smaller nor larger and could never be
    // replaced, so every path that writes the fields directly has to keep it out.
    if constexpr (std::is_floating_point_v<V>) {
        if (!std::isfinite(value) || !(field < value || field > value))
            return;
    } else if (field == value) {
        return;
    }
    const V old = field;
    // The step calls the public setter with the old value, so undoing takes this same route,
    // registers its own reverse step and repeats whatever else that setter does.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old, setter](MNLenseFlareStreakLayer& l) { (l.*setter)(old); });
    // The change manager receives floating-point values in single precision, so a recorded 0.1 is
    // slightly off the field's value; undo keeps the full double. Integers are widened to 64 bits.
    const auto box = [](V v) {
        if constexpr (std::is_floating_point_v<V>)
            return platform::Value(static_cast<float>(v));
        else
            return platform::Value(static_cast<std::int64_t>(v));
    };
    // The order matters: the manager hears the old value before the store and the new one after
    // it. The shared pointer also keeps the layer alive until both calls are done.
    auto manager = changeManager();
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(shared_from_this());
    if (manager)
        manager->objectWillChangeValueForKeyFromValue(self, key, box(old));
    {
        // The braces end the announcement straight after the store, before the manager is told of
        // the new value.
        platform::ChangeAnnouncement announce(this, key);
        field = value;
    }
    if (manager)
        manager->objectDidChangeValueForKeyToValue(self, key, box(value));
    markFlareContentAsDirty();
}

void MNLenseFlareStreakLayer::setType(std::int32_t type)
{
    // Checked here as well as in changeValue, because the palette update and the row announcement
    // below would otherwise run for an unchanged type.
    if (type == m_type)
        return;
    changeValue(m_type, type, "type", &MNLenseFlareStreakLayer::setType);
    // Must follow the store, since it reads the new type: turning inactive takes the colours out
    // of the palette, turning active again puts them back.
    updateColorsContainerInColorsHandles();
    if (auto flare = lenseFlareObject()) {
        // Nothing is assigned inside the braces; the announcement alone tells observers that the
        // flare's property rows may differ for the new type. Undo comes through this setter too,
        // so the rows follow it.
        platform::ChangeAnnouncement rows(flare.get(), "propertyEditDictionaries");
    }
}

// This and the other floating-point setters set no range: a negative radius is stored as given,
// and the shader code applies its own floor.
void MNLenseFlareStreakLayer::setRadius(double v) { changeValue(m_radius, v, "radius", &MNLenseFlareStreakLayer::setRadius); }
void MNLenseFlareStreakLayer::setGlowAlpha(double v)
{
    changeValue(m_glowAlpha, v, "glowAlpha", &MNLenseFlareStreakLayer::setGlowAlpha);
}
void MNLenseFlareStreakLayer::setGlowSize(double v)
{
    changeValue(m_glowSize, v, "glowSize", &MNLenseFlareStreakLayer::setGlowSize);
}
void MNLenseFlareStreakLayer::setStreakCount(std::int64_t v)
{
    // Clamped before the comparison, so -5 on a layer with no streaks becomes 0, equals the field
    // and leaves no undo step.
    changeValue(m_streakCount, clampedStreakCount(v), "streakCount", &MNLenseFlareStreakLayer::setStreakCount);
}
void MNLenseFlareStreakLayer::setStreakAlpha(double v)
{
    changeValue(m_streakAlpha, v, "streakAlpha", &MNLenseFlareStreakLayer::setStreakAlpha);
}
void MNLenseFlareStreakLayer::setStreakThickness(double v)
{
    changeValue(m_streakThickness, v, "streakThickness", &MNLenseFlareStreakLayer::setStreakThickness);
}
void MNLenseFlareStreakLayer::setStreakRotation(double v)
{
    changeValue(m_streakRotation, v, "streakRotation", &MNLenseFlareStreakLayer::setStreakRotation);
}
void MNLenseFlareStreakLayer::setStreakAngleRandomisation(double v)
{
    changeValue(m_streakAngleRandomisation, v, "streakAngleRandomisation", &MNLenseFlareStreakLayer::setStreakAngleRandomisation);
}
void MNLenseFlareStreakLayer::setStreakThicknessRandomisation(double v)
{
    changeValue(m_streakThicknessRandomisation, v, "streakThicknessRandomisation",
                &MNLenseFlareStreakLayer::setStreakThicknessRandomisation);
}
void MNLenseFlareStreakLayer::setStreakLengthRandomisation(double v)
{
    changeValue(m_streakLengthRandomisation, v, "streakLengthRandomisation",
                &MNLenseFlareStreakLayer::setStreakLengthRandomisation);
}

// --- Colours -----------------------------------------------------------------------------------

void MNLenseFlareStreakLayer::installHandle(std::shared_ptr<MNColorHandle>& slot, const std::shared_ptr<MNColorHandle>& handle,
                                            void (MNLenseFlareStreakLayer::*setter)(const std::shared_ptr<MNColorHandle>&))
{
    // Compares handles, not colours: a different handle with the same colour is still installed.
    if (handle == slot)
        return;
    // A copy, not a reference, because the slot is overwritten below while the undo step still
    // needs the previous handle. The step's capture keeps that handle alive.
    const auto old = slot;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old, setter](MNLenseFlareStreakLayer& l) { (l.*setter)(old); });
    // The old handle stays usable for the undo step: only detached, not torn down, while an
    // undo manager may bring it back.
    if (old && !undoManager())
        old->teardown();
    else if (old)
        old->setDelegate(nullptr);
    // Null is accepted and empties the slot. The delegate is set on the new handle so that later
    // edits of its colour reach this layer.
    slot = handle;
    if (slot)
        slot->setDelegate(sharedDelegate());
    // Runs after the store so that the new handle joins the palette the layer currently uses, or
    // leaves its own if the layer is inactive.
    updateColorsContainerInColorsHandles();
    markFlareContentAsDirty();
}

void MNLenseFlareStreakLayer::setInnerColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    installHandle(m_innerColorHandle, handle, &MNLenseFlareStreakLayer::setInnerColorHandle);
}
void MNLenseFlareStreakLayer::setMiddleColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    installHandle(m_middleColorHandle, handle, &MNLenseFlareStreakLayer::setMiddleColorHandle);
}
void MNLenseFlareStreakLayer::setOuterColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    installHandle(m_outerColorHandle, handle, &MNLenseFlareStreakLayer::setOuterColorHandle);
}

// Recolours the handle in place, so its identity, delegate and palette link stay with the slot.
// With an empty slot the text is dropped, yet the flare is still marked dirty. The middle and
// outer versions work alike.
void MNLenseFlareStreakLayer::setInnerColorString(std::string_view text)
{
    if (m_innerColorHandle)
        m_innerColorHandle->setColorString(text);
    markFlareContentAsDirty();
}
void MNLenseFlareStreakLayer::setMiddleColorString(std::string_view text)
{
    if (m_middleColorHandle)
        m_middleColorHandle->setColorString(text);
    markFlareContentAsDirty();
}
void MNLenseFlareStreakLayer::setOuterColorString(std::string_view text)
{
    if (m_outerColorHandle)
        m_outerColorHandle->setColorString(text);
    markFlareContentAsDirty();
}

// Always in the order inner, middle, outer. An empty slot reads as the clear colour, so callers
// need no null check.
std::array<platform::Color, 3> MNLenseFlareStreakLayer::colors() const
{
    const auto colorOf = [](const std::shared_ptr<MNColorHandle>& handle) {
        return handle ? handle->platformColor() : platform::Color::clear();
    };
    return {colorOf(m_innerColorHandle), colorOf(m_middleColorHandle), colorOf(m_outerColorHandle)};
}

// Brings the handles' palette in line with the type and the flare. An inactive layer gets none,
// which keeps its colours out of the flare's palette. It has to run after a change of type, flare
// or handle, and handles already in the right place are left alone.
void MNLenseFlareStreakLayer::updateColorsContainerInColorsHandles()
{
    const auto container = m_type != Inactive ? colorsContainerOf(lenseFlareObject()) : nullptr;
    // The braced list holds copies of the pointers, so each handle stays alive through the loop
    // even if a slot changes meanwhile.
    for (const auto& handle : {m_innerColorHandle, m_middleColorHandle, m_outerColorHandle})
        if (handle && handle->colorsContainer() != container)
            handle->setColorsContainer(container);
}

// Does not look at the type, so an inactive layer lists its handles too; empty slots are left out.
std::vector<std::shared_ptr<MNColorHandle>> MNLenseFlareStreakLayer::collectAllUsedColorHandles() const
{
    std::vector<std::shared_ptr<MNColorHandle>> handles;
    for (const auto& handle : {m_innerColorHandle, m_middleColorHandle, m_outerColorHandle})
        if (handle)
            handles.push_back(handle);
    return handles;
}

// Called by a handle when its colour is edited in place, a change that passes through none of the
// layer's own setters.
void MNLenseFlareStreakLayer::colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>&)
{
    markFlareContentAsDirty();
}

// --- Copy and archive --------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNLenseFlareStreakLayer::copy() const
{
    // The copy has no flare, so the setters below find no undo or change manager and leave no
    // trace in the document's history. Its colours have no palette from a flare until
    // setLenseFlareObject links it to one.
    auto made = initWithLenseFlareObjectForCopyOrDecoder(nullptr, true);
    made->setType(m_type);
    made->setRadius(m_radius);
    made->setStreakAlpha(m_streakAlpha);
    made->setGlowAlpha(m_glowAlpha);
    made->setGlowSize(m_glowSize);
    made->setStreakCount(m_streakCount);
    made->setStreakThickness(m_streakThickness);
    made->setStreakRotation(m_streakRotation);
    made->setStreakAngleRandomisation(m_streakAngleRandomisation);
    made->setStreakThicknessRandomisation(m_streakThicknessRandomisation);
    made->setStreakLengthRandomisation(m_streakLengthRandomisation);
    // Handles are duplicated, not shared; otherwise editing a colour in the copy would recolour
    // the original, and one handle would have to serve two delegates.
    const auto copyOf = [](const std::shared_ptr<MNColorHandle>& handle) {
        return handle ? std::dynamic_pointer_cast<MNColorHandle>(handle->copy()) : nullptr;
    };
    made->setInnerColorHandle(copyOf(m_innerColorHandle));
    made->setMiddleColorHandle(copyOf(m_middleColorHandle));
    made->setOuterColorHandle(copyOf(m_outerColorHandle));
    return made;
}

void MNLenseFlareStreakLayer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The link back to the flare is written as well, because decoding starts from it to find the
    // change manager and the palette. A layer whose flare is gone writes an empty value.
    auto flare = lenseFlareObject();
    coder.encodeObject(flare ? platform::Value(std::static_pointer_cast<platform::Object>(flare)) : platform::Value(),
                       "lenseFlareObject");
    // The keys and number types from here on must match those read in initWithCoder. The doubles
    // are written in full precision, unlike the values handed to the change manager.
    coder.encodeInt32(m_type, "type");
    coder.encodeDouble(m_radius, "radius");
    coder.encodeDouble(m_streakAlpha, "streakAlpha");
    coder.encodeDouble(m_glowAlpha, "glowAlpha");
    coder.encodeDouble(m_glowSize, "glowSize");
    coder.encodeInt64(m_streakCount, "streakCount");
    coder.encodeDouble(m_streakThickness, "streakThickness");
    coder.encodeDouble(m_streakRotation, "streakRotation");
    coder.encodeDouble(m_streakAngleRandomisation, "streakAngleRandomisation");
    coder.encodeDouble(m_streakThicknessRandomisation, "streakThicknessRandomisation");
    coder.encodeDouble(m_streakLengthRandomisation, "streakLengthRandomisation");
    // An empty slot still writes its key, with an empty value.
    const auto encodeHandle = [&coder](const std::shared_ptr<MNColorHandle>& handle, const char* key) {
        coder.encodeObject(handle ? platform::Value(std::static_pointer_cast<platform::Object>(handle)) : platform::Value(), key);
    };
    encodeHandle(m_innerColorHandle, "innerColorHandle");
    encodeHandle(m_middleColorHandle, "middleColorHandle");
    encodeHandle(m_outerColorHandle, "outerColorHandle");
}

// Reads the flare first, since the change manager and palette are reached through it. The fields
// are then filled without the setters, so loading leaves no undo steps, sends no announcements and
// does not mark the flare dirty.
void MNLenseFlareStreakLayer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    auto flare = coder.decodeObjectOfClass<MNLenseFlareObject>("lenseFlareObject");
    m_lenseFlareObject = flare;
    // Kept in a local so that the manager paused here is the same one resumed below, even if the
    // flare's container changes during decoding.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    // Stored directly: absent keys read 0, and counts stay within the editor's range.
    m_type = coder.decodeInt32("type");
    m_radius = finiteOrZero(coder.decodeDouble("radius"));
    m_streakAlpha = finiteOrZero(coder.decodeDouble("streakAlpha"));
    m_glowAlpha = finiteOrZero(coder.decodeDouble("glowAlpha"));
    m_glowSize = finiteOrZero(coder.decodeDouble("glowSize"));
    // The same limit as in the setter, so a count from a file cannot exceed what editing allows.
    m_streakCount = clampedStreakCount(coder.decodeInt64("streakCount"));
    m_streakThickness = finiteOrZero(coder.decodeDouble("streakThickness"));
    m_streakRotation = finiteOrZero(coder.decodeDouble("streakRotation"));
    m_streakAngleRandomisation = finiteOrZero(coder.decodeDouble("streakAngleRandomisation"));
    m_streakThicknessRandomisation = finiteOrZero(coder.decodeDouble("streakThicknessRandomisation"));
    m_streakLengthRandomisation = finiteOrZero(coder.decodeDouble("streakLengthRandomisation"));
    const auto container = colorsContainerOf(flare);
    // Each decoded handle gets this layer as its delegate, so later colour edits are reported
    // without a further step.
    const auto self = sharedDelegate();
    m_innerColorHandle =
        MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(coder, "innerColorHandle", container, self);
    m_middleColorHandle =
        MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(coder, "middleColorHandle", container, self);
    m_outerColorHandle =
        MNColorHandle::colorHandleWithCoderForPlatformColorWithColorKeyAndColorsContainerAndDelegate(coder, "outerColorHandle", container, self);
    if (manager)
        manager->enableRecordingChanges();
    // A handle read with its palette keeps it. The canvas reading this layer has not read its
    // own palette yet and answers the empty one it started with: moved there, the colours would
    // be dropped with it and the flare would lose its place in the canvas's colours. The flare
    // points its layers at the canvas's palette again once the document is read.
    const auto target = m_type != Inactive ? container : nullptr;
    // Fills a gap only: a handle that has a palette is skipped, as is every handle when the layer
    // is inactive or no palette was found. updateColorsContainerInColorsHandles is no substitute
    // here, because it replaces any palette that differs.
    for (const auto& handle : {m_innerColorHandle, m_middleColorHandle, m_outerColorHandle})
        if (handle && !handle->colorsContainer() && target)
            handle->setColorsContainer(target);
}
