/*
 * Keeps the keyframes of one key of one object and turns them into a value for a given time. Edits
 * to the list save the whole old list for undo, store the new one and then announce through the
 * manager, which is held weakly, so without it they still work but are neither undoable nor
 * announced. For playback, applyChangesForTime asks valueForTime for the value between the
 * neighbouring keyframes and writes it to the object. Reading an archive fills the fields
 * directly, and dropKeyframesWithForeignValues then filters the values and links the keyframes
 * back to this property.
 */
#include "core/model/MNObjectsTimelineProperty.h"

#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNObjectsTimelineProperty::classInfo()
{
    using P = MNObjectsTimelineProperty;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<P>("MNObjectsTimelineProperty", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("propertyName", &P::propertyName)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsTimelineProperty)

std::shared_ptr<MNObjectsTimelineProperty>
MNObjectsTimelineProperty::create(const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name,
                                  const std::shared_ptr<MNObjectsTimelineManager>& manager)
{
    // Has to be owned by a shared_ptr, since creating keyframes and relinking them call
    // shared_from_this().
    auto property = std::make_shared<MNObjectsTimelineProperty>();
    property->initWithObjectAndPropertyNameAndTimelinePropertyManager(object, name, manager);
    return property;
}

void MNObjectsTimelineProperty::initWithObjectAndPropertyNameAndTimelinePropertyManager(
    const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name,
    const std::shared_ptr<MNObjectsTimelineManager>& manager)
{
    m_object = object;
    m_propertyName = std::string(name);
    m_timelineManager = manager;
    m_changes.clear();
}

// Null as soon as the manager, its container or the container's undo manager is absent; callers
// then skip the undo step and still make the change.
std::shared_ptr<platform::UndoManager> MNObjectsTimelineProperty::undoManager() const
{
    auto manager = m_timelineManager.lock();
    auto container = manager ? manager->objectsContainer() : nullptr;
    return container ? container->undoManager() : nullptr;
}

void MNObjectsTimelineProperty::announce(const ChangeList& changes)
{
    if (auto manager = m_timelineManager.lock())
        manager->callDelegatesForChangedPropertyChanges(changes);
}

MNObjectsTimelineProperty::ChangeList MNObjectsTimelineProperty::sortedChanges() const
{
    ChangeList sorted = m_changes;
    // Stable, so keyframes with equal times stay in stored order and valueForTime lets the last
    // stored of them win at that time.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->time() < b->time(); });
    return sorted;
}

void MNObjectsTimelineProperty::setChanges(const ChangeList& changes)
{
    // Passing the property its own list is no change, so it leaves no undo step and no
    // announcement.
    if (&changes == &m_changes)
        return;
    // Captures the old list before it is overwritten. Undo calls setChanges again, which registers
    // the list of that moment and so provides redo. The saved list shares its keyframes with the
    // current one: it restores membership and order, while each keyframe registers its own time
    // and value edits.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_changes](MNObjectsTimelineProperty& p) { p.setChanges(old); });
    m_changes = changes;
    announce(m_changes);
}

void MNObjectsTimelineProperty::addChange(const std::shared_ptr<MNObjectsTimelinePropertyChange>& change)
{
    if (!change)
        return;
    // Saves the whole list instead of registering a removal, so undo also brings back the exact
    // stored order.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_changes](MNObjectsTimelineProperty& p) { p.setChanges(old); });
    m_changes.push_back(change);
    announce({change});
}

void MNObjectsTimelineProperty::removeChange(const std::shared_ptr<MNObjectsTimelinePropertyChange>& change)
{
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_changes](MNObjectsTimelineProperty& p) { p.setChanges(old); });
    // Compares pointers, so another keyframe with the same time and value stays.
    std::erase(m_changes, change);
    announce({change});
}

MNObjectsTimelineProperty::ChangeList MNObjectsTimelineProperty::findTimelinePropertyChangesForTimeWithTimeThreshold(
    float time, float threshold) const
{
    ChangeList found;
    // Both bounds are exclusive: for time 2 and threshold 0.25, a keyframe at 1.9 matches and one
    // at 2.25 does not. A threshold of 0 finds nothing, not even a keyframe exactly at the time.
    for (const auto& change : m_changes)
        if (time - threshold < change->time() && change->time() < time + threshold)
            found.push_back(change);
    return found;
}

std::shared_ptr<MNObjectsTimelinePropertyChange>
MNObjectsTimelineProperty::findClosestTimelinePropertyChangeForTimeWithThreshold(float time, float threshold) const
{
    std::shared_ptr<MNObjectsTimelinePropertyChange> best;
    float bestDistance = 0.0f;
    for (const auto& change : findTimelinePropertyChangesForTimeWithTimeThreshold(time, threshold)) {
        const float distance = std::fabs(change->time() - time);
        // The test for an empty best lets the first candidate in; bestDistance starts at 0 and no
        // distance is smaller than that.
        if (!best || distance < bestDistance) {
            best = change;
            bestDistance = distance;
        }
    }
    return best;
}

std::shared_ptr<MNObjectsTimelinePropertyChange>
MNObjectsTimelineProperty::findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(float time, float threshold)
{
    // A found keyframe keeps its own time, which may differ from the one asked for; a caller that
    // needs the exact time sets it afterwards.
    if (auto found = findClosestTimelinePropertyChangeForTimeWithThreshold(time, threshold))
        return found;
    auto change = MNObjectsTimelinePropertyChange::create(
        std::static_pointer_cast<MNObjectsTimelineProperty>(shared_from_this()));
    // Set before addChange, so delegates told of the new keyframe already see its final time.
    change->setTime(time);
    addChange(change);
    return change;
}

namespace {
float defaultThresholdOf(const std::shared_ptr<MNObjectsTimelineManager>& manager)
{
    // The manager is held weakly and may be gone; lookups then use 0.25.
    return manager ? manager->changeSelectionThreshold() : 0.25f;
}
} // namespace

MNObjectsTimelineProperty::ChangeList
MNObjectsTimelineProperty::findTimelinePropertyChangesForTimeWithDefaultThreshold(float time) const
{
    return findTimelinePropertyChangesForTimeWithTimeThreshold(time, defaultThresholdOf(timelineManager()));
}

std::shared_ptr<MNObjectsTimelinePropertyChange>
MNObjectsTimelineProperty::findClosestTimelinePropertyChangeForTimeWithDefaultThreshold(float time) const
{
    return findClosestTimelinePropertyChangeForTimeWithThreshold(time, defaultThresholdOf(timelineManager()));
}

std::shared_ptr<MNObjectsTimelinePropertyChange>
MNObjectsTimelineProperty::findOrCreateTimelinePropertyChangeForTimeWithDefaultThreshold(float time)
{
    return findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(time, defaultThresholdOf(timelineManager()));
}

float MNObjectsTimelineProperty::earliestPropertyChangeTime() const
{
    // Cannot be mistaken for a real time, because keyframe times are kept at 0 or above.
    if (m_changes.empty())
        return -1.0f;
    float earliest = m_changes.front()->time();
    for (const auto& change : m_changes)
        earliest = std::min(earliest, change->time());
    return earliest;
}

float MNObjectsTimelineProperty::latestPropertyChangeTime() const
{
    if (m_changes.empty())
        return -1.0f;
    float latest = m_changes.front()->time();
    for (const auto& change : m_changes)
        latest = std::max(latest, change->time());
    return latest;
}

platform::Value MNObjectsTimelineProperty::valueForTime(float time) const
{
    // Keyframes are mostly stored in time order already; only an unsorted list is copied.
    const auto earlier = [](const auto& a, const auto& b) { return a->time() < b->time(); };
    ChangeList copy;
    if (!std::is_sorted(m_changes.begin(), m_changes.end(), earlier))
        copy = sortedChanges();
    // An empty copy means the stored list was already in order: an unsorted list has at least two
    // entries, so its copy is never empty.
    const ChangeList& sorted = copy.empty() ? m_changes : copy;
    // Without keyframes the object's current value is the answer, or null if there is no object
    // either.
    if (sorted.empty())
        return m_object ? m_object->valueForKey(m_propertyName) : platform::Value();
    // Looks for the first keyframe strictly later than the time, so a keyframe exactly at the time
    // becomes the left neighbour with strength 0. Before the first keyframe its value holds, and
    // from the last one on the last value holds.
    const auto after = std::find_if(sorted.begin(), sorted.end(), [time](const auto& c) { return c->time() > time; });
    if (after == sorted.begin())
        return sorted.front()->value();
    if (after == sorted.end())
        return sorted.back()->value();
    const auto& a = *(after - 1);
    const auto& b = *after;
    // For keyframes at 1 and 3, time 1.5 gives 0.5 / 2 = 0.25. The divisor is above 0, because a
    // is not later than the time and b is.
    const float strength = (time - a->time()) / (b->time() - a->time());
    return a->interpolateOtherChangeWithStrengthAndAllChanges(*b, strength, sorted);
}

void MNObjectsTimelineProperty::applyChangesForTime(float time)
{
    if (!m_object)
        return;
    const platform::Value value = valueForTime(time);
    // A null value, such as that of a keyframe not yet given one, leaves the object as it is.
    if (!value.isNull())
        m_object->setValueForKey(value, m_propertyName);
}

void MNObjectsTimelineProperty::dropKeyframesWithForeignValues()
{
    // The null test comes first because the value test dereferences the keyframe. This edits the
    // list directly, so cleaning up after a read is neither undoable nor announced.
    std::erase_if(m_changes, [](const auto& change) {
        return !change || !MNObjectsTimelinePropertyChange::isAllowedValue(change->value());
    });
    for (const auto& change : m_changes)
        change->setTimelineProperty(std::static_pointer_cast<MNObjectsTimelineProperty>(shared_from_this()));
}

void MNObjectsTimelineProperty::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(platform::Value(m_timelineManager.lock()), "timelineManager");
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_object)), "object");
    coder.encodeObjects(m_changes, "changes");
    coder.encodeString(m_propertyName, "propertyName");
}

void MNObjectsTimelineProperty::initWithCoder(platform::KeyedUnarchiver& coder)
{
    m_timelineManager = coder.decodeObjectOfClass<MNObjectsTimelineManager>("timelineManager");
    m_object = coder.decodeObjectOfClass<MNTimelineAnimateableObject>("object");
    // Checks the class of the keyframes, not the values inside them; those are left to
    // dropKeyframesWithForeignValues.
    m_changes = coder.decodeObjectsOfClass<MNObjectsTimelinePropertyChange>("changes", {platform::ArchiveClass::MutableArray});
    m_propertyName = coder.decodeString("propertyName").value_or("");
}

void MNObjectsTimelineProperty::teardown()
{
    // Cleared directly and not through setChanges, so teardown registers no undo step that would
    // hold the old keyframes.
    m_changes.clear();
    m_object.reset();
    m_timelineManager.reset();
    platform::Object::teardown();
}
