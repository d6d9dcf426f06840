/*
 * Holds the animated properties of one canvas and turns a move of the current time into values
 * written onto its objects. setCurrentTime stores the time, has the properties write their values
 * with undo registration off, then tells the delegates and last the canvas's objects. Adding,
 * removing, setting or flushing properties saves the previous list for undo and reports to the
 * delegates; keyframe reports end in another write-back at the unchanged time. Objects added to
 * the canvas are remembered until the time moves. The manager must be owned by a shared_ptr before
 * a canvas is attached, because the wiring goes through shared_from_this.
 */
#include "core/model/MNObjectsTimelineManager.h"

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

namespace {
// Brings a time from a caller or an archive into range: 2.5 stays 2.5, while -0.5, NaN and
// infinity all become 0. m_currentTime therefore stays finite and not negative, and the equality
// test in setCurrentTime works, which it would not with NaN.
float timeFromOutside(float time)
{
    return std::isfinite(time) && time > 0.0f ? time : 0.0f;
}
} // namespace

const platform::ClassInfo& MNObjectsTimelineManager::classInfo()
{
    using M = MNObjectsTimelineManager;
    // The function-local static makes the registration run once, on the first call; later calls
    // return the same reference. isPlaying has no setter here, so it is readable by name but not
    // writable.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<M>("MNObjectsTimelineManager", platform::Object::classInfo())
            .supportsSecureCoding()
            .property("currentTime", &M::currentTime, &M::setCurrentTime)
            .property("isPlaying", &M::isPlaying)
            .property("changeSelectionThreshold", &M::changeSelectionThreshold, &M::setChangeSelectionThreshold)
            .property("automaticallyAddNewPropertiesForChangedObjects",
                      &M::automaticallyAddNewPropertiesForChangedObjects,
                      &M::setAutomaticallyAddNewPropertiesForChangedObjects)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsTimelineManager)

std::shared_ptr<MNObjectsTimelineManager> MNObjectsTimelineManager::create()
{
    // A shared_ptr owner is required, not just convenient: sharedManager() calls shared_from_this,
    // which throws for an object on the stack or held by a plain pointer.
    return std::make_shared<MNObjectsTimelineManager>();
}

// --- Wiring ---

void MNObjectsTimelineManager::setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto old = m_objectsContainer.lock();
    // The same live canvas again, or null when none is attached, changes nothing. Without this
    // return, setting the same canvas twice would remove and re-add both delegate registrations.
    if (old == container && (container || m_objectsContainer.expired()))
        return;
    auto self = sharedManager();
    // A canvas that has already been destroyed locks to null, so there is nothing to unregister
    // from and only the new one is wired.
    if (old) {
        if (auto changes = old->changeManager())
            changes->removeDelegate(std::static_pointer_cast<MNObjectsChangeManagerDelegateProtocol>(self));
        old->removeDelegate(std::static_pointer_cast<MNObjectsContainerDelegate>(self));
    }
    m_objectsContainer = container;
    if (container) {
        if (auto changes = container->changeManager())
            changes->addDelegate(std::static_pointer_cast<MNObjectsChangeManagerDelegateProtocol>(self));
        container->addDelegate(std::static_pointer_cast<MNObjectsContainerDelegate>(self));
    }
}

void MNObjectsTimelineManager::addDelegate(const std::shared_ptr<MNObjectsTimelineManagerDelegate>& delegate)
{
    // Null and already listed delegates are ignored, so forEachDelegate can dereference without a
    // check and each delegate hears a message once. The list holds strong references: a delegate
    // stays alive until removeDelegate or teardown.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void MNObjectsTimelineManager::removeDelegate(const std::shared_ptr<MNObjectsTimelineManagerDelegate>& delegate)
{
    std::erase(m_delegates, delegate);
}

std::shared_ptr<platform::UndoManager> MNObjectsTimelineManager::undoManager() const
{
    auto container = m_objectsContainer.lock();
    // The undo manager belongs to the canvas. With no canvas attached this is null, and property
    // edits still happen but leave no undo step.
    return container ? container->undoManager() : nullptr;
}

// --- Time ---

void MNObjectsTimelineManager::setCurrentTime(float time)
{
    // Compared after bringing it into range: asking for -1 while at 0 writes nothing back.
    time = timeFromOutside(time);
    if (time == m_currentTime)
        return;
    // Objects count as recently added only while the time they were added at is still showing, so
    // this set is emptied on a real time change, after the early return above.
    m_recentlyAddedObjectsToContainerWithoutTimeChange.clear();
    {
        // The inner block ends the announcement as soon as the new time is stored, before
        // write-backs and delegates run.
        platform::ChangeAnnouncement announce(this, "currentTime");
        m_currentTime = time;
    }
    reapplyChangesForCurrentTimeAndCallDelegates(true);
    if (auto container = m_objectsContainer.lock()) {
        // Iterates over a copy, so an object that changes the canvas's list in its callback can't
        // invalidate the loop.
        const MNBaseObjectList objects = container->objects();
        for (const auto& object : objects)
            object->globalTimeDidChange();
    }
}

void MNObjectsTimelineManager::reapplyChangesForCurrentTimeAndCallDelegates(bool callDelegates)
{
    // Nested write-backs (a keyframe edited by a write-back) leave the flag to the outer one.
    const bool wasChanging = m_isCurrentlyChangingTime;
    m_isCurrentlyChangingTime = true;
    applyChangesForTime(m_currentTime);
    if (callDelegates)
        forEachDelegate([&](MNObjectsTimelineManagerDelegate& d) { d.timeLineManagerDidChangeCurrentTimeTo(*this, m_currentTime); });
    m_isCurrentlyChangingTime = wasChanging;
}

void MNObjectsTimelineManager::applyChangesForTime(float time)
{
    auto undo = undoManager();
    // Undo registration is switched back on only if it was on at entry. A nested call, or a caller
    // that had already disabled it, therefore finds it still off afterwards.
    const bool wasEnabled = undo && undo->isUndoRegistrationEnabled();
    if (wasEnabled)
        undo->disableUndoRegistration();
    // Copied because a write-back may add or remove properties; the copy also keeps each property
    // alive until the loop ends.
    const PropertyList properties = m_properties;
    for (const auto& property : properties)
        property->applyChangesForTime(time);
    if (wasEnabled)
        undo->enableUndoRegistration();
}

float MNObjectsTimelineManager::earliestPropertyChangeTime() const
{
    // Properties without keyframes are skipped so they can't pull the result down. With one empty
    // property and others starting at 1.5 and 0.75, the answer is 0.75; with no keyframes at all
    // it is 0.
    std::optional<float> earliest;
    for (const auto& property : m_properties)
        if (!property->changes().empty())
            earliest = std::min(earliest.value_or(property->earliestPropertyChangeTime()),
                                property->earliestPropertyChangeTime());
    return earliest.value_or(0.0f);
}

float MNObjectsTimelineManager::latestPropertyChangeTime() const
{
    float latest = 0.0f;
    for (const auto& property : m_properties)
        latest = std::max(latest, property->latestPropertyChangeTime());
    return latest;
}

// --- Properties ---

void MNObjectsTimelineManager::addProperty(const std::shared_ptr<MNObjectsTimelineProperty>& property)
{
    if (!property)
        return;
    // The lambda holds a copy of the whole list from before the change. Undoing calls
    // setProperties, which registers the list it replaces, and that gives redo. The registration
    // must come before push_back, or the saved list would already contain the new property.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_properties](MNObjectsTimelineManager& m) { m.setProperties(old); });
    m_properties.push_back(property);
    callDelegatesForChangedProperties({property});
}

void MNObjectsTimelineManager::removeProperty(const std::shared_ptr<MNObjectsTimelineProperty>& property)
{
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_properties](MNObjectsTimelineManager& m) { m.setProperties(old); });
    // Erases every occurrence of the property. One that isn't in the list still produces an undo
    // step and a delegate call.
    std::erase(m_properties, property);
    callDelegatesForChangedProperties({property});
}

void MNObjectsTimelineManager::setProperties(const PropertyList& properties)
{
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_properties](MNObjectsTimelineManager& m) { m.setProperties(old); });
    m_properties = properties;
    callDelegatesForChangedProperties(m_properties);
}

void MNObjectsTimelineManager::flushAllProperties()
{
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_properties](MNObjectsTimelineManager& m) { m.setProperties(old); });
    PropertyList removed;
    // Swapping empties the member first, so delegates that read properties() see an empty list
    // while the argument still tells them what went away.
    removed.swap(m_properties);
    callDelegatesForChangedProperties(removed);
}

std::shared_ptr<MNObjectsTimelineProperty> MNObjectsTimelineManager::findPropertyForObjectAndPropertyName(
    const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name) const
{
    // Objects are compared by identity, not by content, and the first match wins.
    for (const auto& property : m_properties)
        if (property->object() == object && property->propertyName() == name)
            return property;
    return nullptr;
}

std::shared_ptr<MNObjectsTimelineProperty> MNObjectsTimelineManager::findOrCreatePropertyForObjectAndPropertyName(
    const std::shared_ptr<MNTimelineAnimateableObject>& object, std::string_view name)
{
    if (auto existing = findPropertyForObjectAndPropertyName(object, name))
        return existing;
    // Creating goes through addProperty, so a lookup that finds nothing is itself an undoable edit
    // that delegates hear about.
    auto property = MNObjectsTimelineProperty::create(object, name, sharedManager());
    addProperty(property);
    return property;
}

void MNObjectsTimelineManager::setAutomaticallyAddNewPropertiesForChangedObjects(bool yes)
{
    platform::ChangeAnnouncement announce(this, "automaticallyAddNewPropertiesForChangedObjects");
    m_automaticallyAddNewPropertiesForChangedObjects = yes;
}

platform::ValueArray MNObjectsTimelineManager::propertiesGroupedByObject() const
{
    // A vector of pairs instead of a map keeps groups in the order they first appear. Properties
    // p1, p2, p3 with group objects A, B, A give A with p1 and p3, then B with p2.
    std::vector<std::pair<std::shared_ptr<MNTimelineAnimateableObject>, platform::ValueArray>> groups;
    for (const auto& property : m_properties) {
        if (!property->object())
            continue;
        auto group = property->object()->objectToGroupByInTimeline();
        if (!group)
            continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
        if (it == groups.end()) {
            groups.emplace_back(group, platform::ValueArray{});
            // Looked up again because emplace_back may reallocate and invalidate the old iterator.
            it = groups.end() - 1;
        }
        it->second.emplace_back(property);
    }
    platform::ValueArray result;
    for (auto& [object, properties] : groups)
        result.emplace_back(platform::ValueDictionary{{"object", platform::Value(object)},
                                                      {"properties", platform::Value(std::move(properties))}});
    return result;
}

MNObjectsTimelineManager::ChangeList MNObjectsTimelineManager::allPropertyChanges() const
{
    // Keyframes come out property by property, not sorted by time across the timeline.
    ChangeList all;
    for (const auto& property : m_properties)
        all.insert(all.end(), property->changes().begin(), property->changes().end());
    return all;
}

MNObjectsTimelineManager::ChangeList MNObjectsTimelineManager::allPropertyChangesForTimeWithThreshold(double time,
                                                                                                      double threshold) const
{
    ChangeList found;
    // Each property contributes at most its closest keyframe, so two keyframes of one property
    // inside the threshold yield a single entry.
    for (const auto& property : m_properties)
        if (auto change = property->findClosestTimelinePropertyChangeForTimeWithThreshold(static_cast<float>(time),
                                                                                          static_cast<float>(threshold)))
            found.push_back(change);
    return found;
}

MNObjectsTimelineManager::ChangeList MNObjectsTimelineManager::allPropertyChangesWithDefaultThresholdForTime(double time) const
{
    return allPropertyChangesForTimeWithThreshold(time, m_changeSelectionThreshold);
}

double MNObjectsTimelineManager::nearestSnappingTimeIntervalForTimeExcludingChangesFoundSnappingTimeDistance(
    double time, const ChangeList& excluded, double* distance) const
{
    double best = -1;
    double bestDistance = 1000;
    bool found = false;
    for (const auto& change : allPropertyChanges()) {
        if (std::find(excluded.begin(), excluded.end(), change) != excluded.end())
            continue;
        const double d = std::fabs(static_cast<double>(change->time()) - time);
        // The found flag lets the first candidate in even when it lies more than 1000 away. With
        // keyframes at 1.0, 2.0 and 2.5, time 2.2 and the one at 2.0 excluded, the distances are
        // 1.2 and 0.3, so 2.5 is returned. On a tie the earlier one in the list stays.
        if (!found || d < bestDistance) {
            found = true;
            best = change->time();
            bestDistance = d;
        }
    }
    if (distance)
        *distance = bestDistance;
    return best;
}

void MNObjectsTimelineManager::dropPropertiesNotBelongingToObjectsContainer()
{
    auto container = m_objectsContainer.lock();
    // Without a canvas this list is empty, so every property whose owner chain reaches an
    // MNBaseObject is dropped.
    const MNBaseObjectList inCanvas = container ? container->allObjectsIncludingSubObjects() : MNBaseObjectList{};
    auto belongs = [&](const std::shared_ptr<MNTimelineAnimateableObject>& object) {
        // Parts of an object (filters, colours, path points) belong where their owner does.
        auto current = object;
        // The limit of 64 steps ends the walk even if the owners form a cycle. The first
        // MNBaseObject met decides the answer.
        for (int depth = 0; current && depth < 64; ++depth) {
            if (auto base = std::dynamic_pointer_cast<MNBaseObject>(current))
                return std::find(inCanvas.begin(), inCanvas.end(), base) != inCanvas.end();
            current = current->superObjectForAnimation();
        }
        // A chain that reaches no MNBaseObject gives no evidence against the property, so it is
        // kept.
        return true;
    };
    auto self = sharedManager();
    // Works on the list directly: unlike removeProperty, this registers no undo step and calls no
    // delegate.
    std::erase_if(m_properties, [&](const std::shared_ptr<MNObjectsTimelineProperty>& property) {
        if (!property || !property->object() || property->propertyName().empty() || !belongs(property->object()))
            return true;
        // One missing keyframe or disallowed value discards the whole property, not just that
        // keyframe.
        for (const auto& change : property->changes())
            if (!change || !MNObjectsTimelinePropertyChange::isAllowedValue(change->value()))
                return true;
        property->setTimelineManager(self);
        property->dropKeyframesWithForeignValues();
        return false;
    });
}

// --- Delegate calls ---

void MNObjectsTimelineManager::callDelegatesForChangedProperties(const PropertyList& properties)
{
    forEachDelegate([&](MNObjectsTimelineManagerDelegate& d) { d.timeLineManagerDidChangeProperties(*this, properties); });
}

void MNObjectsTimelineManager::callDelegatesForChangedPropertyChanges(const ChangeList& changes)
{
    // Delegates hear about the edit first, then the values for the current time are written again,
    // since the edited keyframe may affect what is showing. Passing false leaves out the time
    // message because the time hasn't moved.
    forEachDelegate([&](MNObjectsTimelineManagerDelegate& d) { d.timeLineManagerDidChangePropertyChanges(*this, changes); });
    reapplyChangesForCurrentTimeAndCallDelegates(false);
}

void MNObjectsTimelineManager::callDelegatesForChangedTimeOfPropertyChanges(const ChangeList& changes)
{
    forEachDelegate(
        [&](MNObjectsTimelineManagerDelegate& d) { d.timeLineManagerDidChangeTimeOfPropertyChanges(*this, changes); });
    reapplyChangesForCurrentTimeAndCallDelegates(false);
}

// --- Canvas delegate ---

void MNObjectsTimelineManager::objectsContainerDidAddObjects(MNObjectsContainer&, const MNBaseObjectSet& objects)
{
    m_recentlyAddedObjectsToContainerWithoutTimeChange.insert(objects.begin(), objects.end());
}

void MNObjectsTimelineManager::objectsContainerDidRemoveObjects(MNObjectsContainer&, const MNBaseObjectSet& objects)
{
    for (const auto& object : objects)
        m_recentlyAddedObjectsToContainerWithoutTimeChange.erase(object);
}

void MNObjectsTimelineManager::objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer&,
                                                                               const MNBaseObjectList&)
{
    m_recentlyAddedObjectsToContainerWithoutTimeChange.clear();
}

bool MNObjectsTimelineManager::isRecentlyAddedObject(const std::shared_ptr<MNTimelineAnimateableObject>& object) const
{
    // Only canvas objects can be in the set; a filter or other part that isn't an MNBaseObject
    // gives false even if its owner was just added.
    auto base = std::dynamic_pointer_cast<MNBaseObject>(object);
    return base && m_recentlyAddedObjectsToContainerWithoutTimeChange.contains(base);
}

// --- Archiving ---

void MNObjectsTimelineManager::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // Playback state, delegates and the automatic-add switch are not written, so a freshly read
    // manager keeps that switch at its default of true.
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(m_objectsContainer.lock())), "objectsContainer");
    coder.encodeObjects(m_properties, "properties");
    coder.encodeFloat(m_currentTime, "currentTime");
    coder.encodeFloat(m_changeSelectionThreshold, "changeSelectionThreshold");
}

void MNObjectsTimelineManager::initWithCoder(platform::KeyedUnarchiver& coder)
{
    if (coder.containsValueForKey("objectsContainer"))
        if (auto container = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer"))
            setObjectsContainer(container);
    m_properties = coder.decodeObjectsOfClass<MNObjectsTimelineProperty>("properties",
                                                                         {platform::ArchiveClass::MutableArray});
    // Null entries have to go before the loop below, which dereferences each property.
    std::erase(m_properties, nullptr);
    for (const auto& property : m_properties)
        property->setTimelineManager(sharedManager());
    // Assigned directly instead of through setCurrentTime, so reading an archive writes no values
    // to objects and calls no delegates.
    m_currentTime = timeFromOutside(coder.decodeFloat("currentTime"));
    // An archive without a threshold gets 0: every later edit then makes a new keyframe.
    m_changeSelectionThreshold = timeFromOutside(coder.decodeFloat("changeSelectionThreshold"));
}

void MNObjectsTimelineManager::teardown()
{
    // The timer goes first so that no tick arrives while the rest is taken apart. Resetting it
    // also makes isPlaying() false; delegates get no stop message.
    if (m_playTimer) {
        m_playTimer->invalidate();
        m_playTimer.reset();
    }
    m_lastPlayTimerFireDate.reset();
    m_recentlyAddedObjectsToContainerWithoutTimeChange.clear();
    // Detaching calls shared_from_this, so with a live canvas teardown must run while a shared_ptr
    // still owns the manager, not from its destructor.
    if (!m_objectsContainer.expired())
        setObjectsContainer(nullptr);
    m_objectsContainer.reset();
    // Properties are torn down while still listed; clearing first would leave nothing to iterate
    // over. The base class teardown comes last.
    for (const auto& property : m_properties)
        property->teardown();
    m_properties.clear();
    m_delegates.clear();
    platform::Object::teardown();
}
