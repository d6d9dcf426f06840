/*
 * Holds one keyframe: a time, a value and the settings for the way to the next value. Each setter
 * returns early when nothing changes, otherwise registers the old value for undo, stores the new
 * one and announces it. Undo manager and delegates are reached through the weak link to the
 * property, then its manager, so an unlinked keyframe can still be changed, without undo or
 * announcement. Archive reading bypasses the setters and accepts foreign values, which the
 * property later removes with isAllowedValue.
 */
#include "core/model/MNObjectsTimelinePropertyChange.h"

#include "core/helpers/HVNormalValue.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/model/MNObjectsTimelineProperty.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>

namespace {
// Turns NaN, infinities and negative times into 0: -3 becomes 0 and 2.5 stays. Both setTime and
// initWithCoder pass through here, which leaves -1 free to mean that a property has no keyframes.
float timeFromOutside(float time)
{
    return std::isfinite(time) && time > 0.0f ? time : 0.0f;
}
} // namespace

const platform::ClassInfo& MNObjectsTimelinePropertyChange::classInfo()
{
    using C = MNObjectsTimelinePropertyChange;
    // isSplineBasedValueInterpolation is registered without a setter; setValueInterpolation
    // announces its changes.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<C>("MNObjectsTimelinePropertyChange", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("time", &C::time, &C::setTime)
            .property("value", &C::value, &C::setValue)
            .property("interpolation", &C::interpolation, &C::setInterpolation)
            .property("valueInterpolation", &C::valueInterpolation, &C::setValueInterpolation)
            .property("valueInterpolationTension", &C::valueInterpolationTension, &C::setValueInterpolationTension)
            .property("isSplineBasedValueInterpolation", &C::isSplineBasedValueInterpolation)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsTimelinePropertyChange)

std::shared_ptr<MNObjectsTimelinePropertyChange>
MNObjectsTimelinePropertyChange::create(const std::shared_ptr<MNObjectsTimelineProperty>& property)
{
    auto change = std::make_shared<MNObjectsTimelinePropertyChange>();
    change->initWithTimelineProperty(property);
    return change;
}

// Writes the fields directly, so setting up a keyframe leaves no undo step. The value stays null
// until setValue, and the curve starts as EaseInOut, unlike a keyframe read from an archive, which
// starts from Linear.
void MNObjectsTimelinePropertyChange::initWithTimelineProperty(const std::shared_ptr<MNObjectsTimelineProperty>& property)
{
    m_timelineProperty = property;
    m_time = 0.0f;
    m_value = platform::Value();
    m_interpolation = EaseInOut;
    m_valueInterpolation = ComponentWise;
    m_valueInterpolationTension = 0.0f;
}

// Null for a keyframe without a living property, such as a fresh copy.
std::shared_ptr<MNObjectsTimelineManager> MNObjectsTimelinePropertyChange::manager() const
{
    auto property = m_timelineProperty.lock();
    return property ? property->timelineManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNObjectsTimelinePropertyChange::undoManager() const
{
    auto timeline = manager();
    auto container = timeline ? timeline->objectsContainer() : nullptr;
    return container ? container->undoManager() : nullptr;
}

void MNObjectsTimelinePropertyChange::announceChanged()
{
    // The manager is looked up first, so a keyframe without one never reaches shared_from_this(),
    // which needs a shared_ptr owner.
    if (auto timeline = manager())
        timeline->callDelegatesForChangedPropertyChanges({std::static_pointer_cast<MNObjectsTimelinePropertyChange>(
            shared_from_this())});
}

// Uses a different delegate call from announceChanged, so listeners can tell a moved keyframe from
// one with a new value or curve.
void MNObjectsTimelinePropertyChange::announceTimeChanged()
{
    if (auto timeline = manager())
        timeline->callDelegatesForChangedTimeOfPropertyChanges(
            {std::static_pointer_cast<MNObjectsTimelinePropertyChange>(shared_from_this())});
}

void MNObjectsTimelinePropertyChange::setTime(float time)
{
    // Corrected before the comparison, so setting -1 on a keyframe at 0 changes nothing, and NaN,
    // which equals nothing, never reaches the test.
    time = timeFromOutside(time);
    if (time == m_time)
        return;
    // Registered before the assignment, while m_time is still the old time. After a move from 1 to
    // 2, undo calls setTime(1), which in turn registers 2 for redo. The other setters work the
    // same way.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_time](MNObjectsTimelinePropertyChange& c) { c.setTime(old); });
    m_time = time;
    announceTimeChanged();
}

void MNObjectsTimelinePropertyChange::setValue(const platform::Value& value)
{
    // Only the very same boxed object counts as unchanged; plain values compare by kind and
    // contents, which is what "the same object" means for a value type.
    if (value.sameKindAndValue(m_value))
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_value](MNObjectsTimelinePropertyChange& c) { c.setValue(old); });
    m_value = value;
    announceChanged();
}

void MNObjectsTimelinePropertyChange::setInterpolation(std::int32_t interpolation)
{
    if (interpolation == m_interpolation)
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_interpolation](MNObjectsTimelinePropertyChange& c) {
            c.setInterpolation(old);
        });
    m_interpolation = interpolation;
    announceChanged();
}

void MNObjectsTimelinePropertyChange::setValueInterpolation(std::int32_t valueInterpolation)
{
    if (valueInterpolation == m_valueInterpolation)
        return;
    // Comes after the early return, so an unchanged setting announces nothing, and before the
    // assignment, so that its lifetime spans the change of the setting.
    platform::ChangeAnnouncement announce(this, "isSplineBasedValueInterpolation");
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_valueInterpolation](MNObjectsTimelinePropertyChange& c) {
            c.setValueInterpolation(old);
        });
    m_valueInterpolation = valueInterpolation;
    announceChanged();
}

void MNObjectsTimelinePropertyChange::setValueInterpolationTension(float tension)
{
    // NaN never equals itself; without the second test, setting NaN over NaN would add an undo
    // step and an announcement each time.
    if (tension == m_valueInterpolationTension || (std::isnan(tension) && std::isnan(m_valueInterpolationTension)))
        return;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_valueInterpolationTension](MNObjectsTimelinePropertyChange& c) {
            c.setValueInterpolationTension(old);
        });
    m_valueInterpolationTension = tension;
    announceChanged();
}

// The copy has no property link, so changing it is neither undoable nor announced until it is
// given one. Adding it to a property's list does not set that link.
std::shared_ptr<platform::Object> MNObjectsTimelinePropertyChange::copy() const
{
    auto made = std::make_shared<MNObjectsTimelinePropertyChange>();
    made->m_time = m_time;
    made->m_value = m_value;
    made->m_interpolation = m_interpolation;
    made->m_valueInterpolation = m_valueInterpolation;
    made->m_valueInterpolationTension = m_valueInterpolationTension;
    return made;
}

bool MNObjectsTimelinePropertyChange::isAllowedValue(const platform::Value& value)
{
    using K = platform::Value::Kind;
    switch (value.kind()) {
    // Null is allowed because a new keyframe holds it until its value is set.
    case K::Null:
    case K::Bool:
    case K::Int32:
    case K::Int64:
    case K::Float:
    case K::Double:
    case K::Point:
    case K::Size:
    case K::Rect:
    case K::AffineTransform:
    case K::Color:
        return true;
    case K::Object: {
        auto object = value.asObject();
        // A value of object kind that holds no object is refused before its class is asked for.
        return object && (object->objectClass().isSubclassOf(HVVectorValue::classInfo().name()) ||
                          // Colour handles are named: their class stands above the timeline.
                          object->objectClass().isSubclassOf("MNColorHandle"));
    }
    // A newly supported kind must be listed above, or dropKeyframesWithForeignValues removes its
    // keyframes.
    default:
        return false;
    }
}

// --- Archiving ---

void MNObjectsTimelinePropertyChange::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // Rects and points go under keys of their own with a valueType tag; other values go under
    // "value" without a tag. initWithCoder chooses its branch by these exact strings, so both
    // sides must change together.
    if (const platform::Rect* rect = m_value.asRect()) {
        coder.encodeRect(*rect, "rectValue");
        coder.encodeString("rect", "valueType");
    } else if (const platform::Point* point = m_value.asPoint()) {
        coder.encodePoint(*point, "pointValue");
        coder.encodeString("point", "valueType");
    } else {
        coder.encodeObject(m_value, "value");
    }
    coder.encodeObject(platform::Value(m_timelineProperty.lock()), "timelineProperty");
    coder.encodeFloat(m_time, "time");
    coder.encodeInt32(m_interpolation, "interpolation");
    coder.encodeInt32(m_valueInterpolation, "valueInterpolation");
    coder.encodeFloat(m_valueInterpolationTension, "valueInterpolationTension");
}

void MNObjectsTimelinePropertyChange::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // A keyframe from a file starts from zero: an absent curve means linear.
    m_interpolation = Linear;
    // A missing tag becomes an empty string, which matches neither name and leads to the "value"
    // key. If that is absent too, m_value is left untouched.
    const std::string valueType = coder.decodeString("valueType").value_or("");
    if (valueType == "rect") {
        m_value = platform::Value(coder.decodeRect("rectValue"));
    } else if (valueType == "point") {
        m_value = platform::Value(coder.decodePoint("pointValue"));
    } else if (coder.containsValueForKey("value")) {
        // Any registered class decodes here; the owner drops a keyframe whose value is not
        // one a timeline may hold, so a foreign value never fails the whole document.
        m_value = coder.decodeObjectOfClasses({platform::ArchiveClass::Root}, "value");
    }
    m_timelineProperty = coder.decodeObjectOfClass<MNObjectsTimelineProperty>("timelineProperty");
    // Assigned directly, because a read must not register undo steps or notify delegates, but with
    // the same correction that setTime makes.
    m_time = timeFromOutside(coder.decodeFloat("time"));
    m_interpolation = coder.decodeInt32("interpolation");
    m_valueInterpolation = coder.decodeInt32("valueInterpolation");
    m_valueInterpolationTension = coder.decodeFloat("valueInterpolationTension");
    // A NaN or infinite tension becomes 0, the tension a new keyframe starts with.
    if (!std::isfinite(m_valueInterpolationTension))
        m_valueInterpolationTension = 0.0f;
}
