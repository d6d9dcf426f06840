// Change announcements and observing on Object.
//
// Each registration (KeyValueObservation) is owned by the object it was added to and linked
// weakly from every object along its key path. A change of an intermediate key re-reads the
// rest of the path, so observers follow replaced objects. Delivery works on a snapshot of
// strong references, which lets callbacks add and remove observers, or drop the last
// reference to a registration, while a change is being delivered.

#include "platform/foundation/ObservationInfo.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/RuntimeDiagnostics.h"

#include <algorithm>

namespace platform {

namespace {

// Compares control blocks, not pointers, so an expired observer still matches its own
// registrations. Two empty weak_ptrs are equal too, which addObserver uses to tell whether an
// owner was given.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// "a.b" gives {"a", "b"}. An empty component anywhere, as in "", "a..b" or "a.", gives an empty
// list, which addObserver rejects.
std::vector<std::string> splitKeyPath(std::string_view path)
{
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        std::string_view key = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (key.empty())
            return {};
        keys.emplace_back(key);
        if (dot == std::string_view::npos)
            return keys;
        start = dot + 1;
    }
}

} // namespace

bool ObservationToken::isActive() const
{
    auto observation = m_observation.lock();
    return observation && observation->active;
}

// --- KeyValueObservation ---

void KeyValueObservation::attachFrom(std::size_t level)
{
    if (!active || !root)
        return;
    std::shared_ptr<Object> keepAlive;
    // Level 0 is the root, held as a raw pointer; attached[i] weakly holds the object reached at
    // level i, and `keepAlive` holds it while it is worked on.
    Object* object = level == 0 ? root : (keepAlive = attached[level].lock()).get();
    for (std::size_t i = level; object && i < keys.size(); ++i) {
        // For the path "a.b" the root gets a link for "a" at level 0, and the object under "a"
        // gets one for "b" at level 1.
        object->observationInfo().links.push_back(ObservationInfo::Link{keys[i], weak_from_this(), i});
        if (i + 1 == keys.size())
            break;
        // A null here ends the loop and leaves the later levels unlinked until this key is
        // announced and reattachAfter runs.
        keepAlive = object->valueForKey(keys[i]).asObject();
        attached[i + 1] = keepAlive;
        object = keepAlive.get();
    }
}

void KeyValueObservation::reattachAfter(std::size_t level)
{
    // The last key leads to no further object, so its change moves no links.
    if (level + 1 >= keys.size())
        return;
    // Has to precede the new read: `attached` still names the old objects, and it is the only way
    // to find their links.
    detachFrom(level + 1);
    std::shared_ptr<Object> keepAlive;
    Object* object = level == 0 ? root : (keepAlive = attached[level].lock()).get();
    if (!active || !object)
        return;
    // Stored first because attachFrom takes its starting object from this slot.
    attached[level + 1] = object->valueForKey(keys[level]).asObject();
    attachFrom(level + 1);
}

void KeyValueObservation::detachFrom(std::size_t level)
{
    for (std::size_t i = level; i < keys.size(); ++i) {
        std::shared_ptr<Object> keepAlive;
        Object* object = i == 0 ? root : (keepAlive = attached[i].lock()).get();
        // An object without observation state holds no links.
        if (object && object->m_observation)
            object->m_observation->removeLinks(this, i);
        if (i > 0)
            attached[i].reset();
    }
}

void KeyValueObservation::deactivate()
{
    if (!active)
        return;
    // Runs while `root` is still set, since level 0 is reached through it.
    detachFrom(0);
    active = false;
    root = nullptr;
}

// --- ObservationInfo ---

void ObservationInfo::removeLinks(const KeyValueObservation* observation, std::size_t level)
{
    std::erase_if(links, [&](const Link& link) {
        auto o = link.observation.lock();
        // The level is compared as well because one object can occur at several levels of the same
        // path. Links to registrations that are gone are swept along.
        return !o || (o.get() == observation && link.level == level);
    });
}

void ObservationInfo::removeOwned(const KeyValueObservation* observation)
{
    std::erase_if(owned, [&](const auto& o) { return o.get() == observation; });
}

// --- Object ---

ObservationToken Object::addObserver(std::weak_ptr<void> observer, std::string keyPath, ObservingOptions options,
                                     ObservationCallback callback)
{
    std::vector<std::string> keys = splitKeyPath(keyPath);
    if (keys.empty() || !callback) {
        reportRuntimeProblem("addObserver: invalid key path \"" + keyPath + "\" or no callback on class " +
                             className());
        return ObservationToken();
    }
    auto observation = std::make_shared<KeyValueObservation>();
    // An expired observer still counts as an owner here; only an empty weak_ptr means none was
    // given.
    observation->hasOwner = !sameOwner(observer, std::weak_ptr<void>());
    observation->observer = std::move(observer);
    observation->keyPath = std::move(keyPath);
    observation->keys = std::move(keys);
    observation->options = options;
    observation->callback = std::move(callback);
    observation->root = this;
    observation->attached.resize(observation->keys.size());

    ObservationInfo& info = observationInfo();
    // Registrations whose owner died are dropped here and during delivery.
    for (auto& o : std::vector(info.owned))
        if (!o->ownerAlive()) {
            // The loop walks a copy, as removeOwned erases from info.owned; the copy also keeps
            // `o` alive until the loop ends.
            o->deactivate();
            info.removeOwned(o.get());
        }
    // This is the lasting strong reference; links and tokens are weak, so dropping it from `owned`
    // ends the registration.
    info.owned.push_back(observation);
    observation->attachFrom(0);

    ObservationToken token(observation);
    if (hasOption(options, ObservingOptions::Initial)) {
        // Holds this object and, below, the owner through the callback, which may release other
        // references to them.
        auto self = weak_from_this().lock();
        std::shared_ptr<void> owner = observation->observer.lock();
        if (observation->ownerAlive())
            observation->callback(
                ObservedChange{*this, observation->keyPath, {}, valueForKeyPath(observation->keyPath), true});
    }
    return token;
}

void Object::removeObserver(const ObservationToken& token)
{
    auto observation = token.m_observation.lock();
    if (!observation || !observation->active)
        return;
    // Read before deactivate, which clears it. The registration's own root is used, so the token
    // works whichever object this is called on.
    Object* root = observation->root;
    observation->deactivate();
    if (root && root->m_observation)
        root->m_observation->removeOwned(observation.get());
}

void Object::removeObserver(const std::weak_ptr<void>& observer, std::string_view keyPath)
{
    if (!m_observation)
        return;
    // Iterates over a copy because the body erases from `owned`.
    for (auto& o : std::vector(m_observation->owned))
        if (sameOwner(o->observer, observer) && o->keyPath == keyPath) {
            o->deactivate();
            m_observation->removeOwned(o.get());
        }
}

void Object::removeObserver(const std::weak_ptr<void>& observer)
{
    if (!m_observation)
        return;
    for (auto& o : std::vector(m_observation->owned))
        if (sameOwner(o->observer, observer)) {
            o->deactivate();
            m_observation->removeOwned(o.get());
        }
}

bool Object::hasObservers() const
{
    if (!m_observation)
        return false;
    // Counts registrations made on this object, not links that pass through it from paths rooted
    // elsewhere.
    return std::any_of(m_observation->owned.begin(), m_observation->owned.end(),
                       [](const auto& o) { return o->active && o->ownerAlive(); });
}

void Object::willChangeValueForKey(std::string_view key)
{
    // No object observed anywhere: this one has no state to look at either.
    if (numberOfObjectsWithObservationState() == 0)
        return;
    // Without links no pair is opened; didChangeValueForKey copes with a missing entry.
    if (!m_observation || m_observation->links.empty())
        return;
    auto& open = m_observation->openChanges;
    // Counts nested pairs per key: two calls for one key raise the count to 2, the first
    // didChangeValueForKey lowers it to 1 and returns, the second reaches 0 and delivers.
    auto it = std::find_if(open.begin(), open.end(), [&](const auto& e) { return e.first == key; });
    if (it != open.end())
        ++it->second;
    else
        open.emplace_back(std::string(key), 1);
}

void Object::didChangeValueForKey(std::string_view key)
{
    if (numberOfObjectsWithObservationState() == 0)
        return;
    if (!m_observation)
        return;
    auto& open = m_observation->openChanges;
    auto it = std::find_if(open.begin(), open.end(), [&](const auto& e) { return e.first == key; });
    // An announcement with no open pair skips the count and is delivered directly.
    if (it != open.end()) {
        if (--it->second > 0)
            return; // an inner pair of a nested announcement: observers hear the outermost one
        open.erase(it);
    }
    if (m_observation->links.empty())
        return;

    // If "b" is listed as affected by "a", announcing "a" also reaches links for "b", and those
    // callbacks get "a" as the changed key.
    const std::vector<std::string>& dependents = objectClass().keysAffectedBy(key);
    auto affects = [&](const std::string& linkKey) {
        return linkKey == key || std::find(dependents.begin(), dependents.end(), linkKey) != dependents.end();
    };

    struct Pending {
        std::shared_ptr<KeyValueObservation> observation;
        std::size_t level;
    };
    std::vector<Pending> pending;
    // Collected in full before a callback runs, since callbacks and reattachAfter change `links`.
    // Dead or inactive registrations are dropped in the same sweep.
    std::erase_if(m_observation->links, [&](const ObservationInfo::Link& link) {
        auto observation = link.observation.lock();
        if (!observation || !observation->active)
            return true;
        if (affects(link.key))
            pending.push_back({std::move(observation), link.level});
        return false;
    });
    if (pending.empty())
        return;

    // Callbacks may drop the last outside reference to this object.
    auto self = weak_from_this().lock();
    for (auto& [observation, level] : pending) {
        if (!observation->active)
            continue; // removed by an earlier callback of this delivery
        if (!observation->ownerAlive()) {
            // Saved first, because deactivate sets the registration's root to null.
            Object* root = observation->root;
            observation->deactivate();
            if (root && root->m_observation)
                root->m_observation->removeOwned(observation.get());
            continue;
        }
        // Relinks before the callback, so changes the callback makes to a newly reached object are
        // already observed.
        observation->reattachAfter(level);
        std::shared_ptr<void> owner = observation->observer.lock(); // alive for the call
        // Checked again because relinking calls getters, and the owner may have gone before the
        // lock above.
        if (!observation->active || !observation->ownerAlive())
            continue;
        Object& root = *observation->root;
        // The root can differ from this object when an intermediate key changed, so `self` does
        // not keep it alive.
        auto rootAlive = root.weak_from_this().lock();
        Value newValue = hasOption(observation->options, ObservingOptions::New) ? root.valueForKeyPath(observation->keyPath)
                                                                                : Value();
        observation->callback(ObservedChange{root, observation->keyPath, key, std::move(newValue), false});
    }
}

} // namespace platform
