#pragma once

// Internal to the object runtime: the observing state of one object, allocated only once
// the object is observed or announces a change while observed.

#include "platform/foundation/KeyValueObserving.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Object;

// One addObserver registration. The observed object owns it; the objects along its key path
// hold weak links to it.
class KeyValueObservation : public std::enable_shared_from_this<KeyValueObservation> {
public:
    std::weak_ptr<void> observer;
    bool hasOwner = false;
    std::string keyPath;
    std::vector<std::string> keys;
    ObservingOptions options = ObservingOptions::None;
    ObservationCallback callback;
    // Valid while active: the observed object deactivates its observations when it dies.
    Object* root = nullptr;
    // attached[i] is the object observed for keys[i], i >= 1 (keys[0] is on root).
    std::vector<std::weak_ptr<Object>> attached;
    bool active = true;

    bool ownerAlive() const { return !hasOwner || !observer.expired(); }
    // Links every level from `level` on, reading each intermediate object afresh.
    void attachFrom(std::size_t level);
    // Follows a change of keys[level]: re-reads the object for the next level and relinks
    // the rest of the path there.
    void reattachAfter(std::size_t level);
    // Unlinks every level from `level` on.
    void detachFrom(std::size_t level);
    void deactivate();
};

class ObservationInfo {
public:
    struct Link {
        std::string key;
        std::weak_ptr<KeyValueObservation> observation;
        std::size_t level = 0;
    };

    // Registrations made on this object (it is their root).
    std::vector<std::shared_ptr<KeyValueObservation>> owned;
    // Every registration that watches a key of this object, at any level of its path.
    std::vector<Link> links;
    // Open will-announcements per key, for nesting.
    std::vector<std::pair<std::string, int>> openChanges;

    void removeLinks(const KeyValueObservation* observation, std::size_t level);
    void removeOwned(const KeyValueObservation* observation);
};

} // namespace platform
