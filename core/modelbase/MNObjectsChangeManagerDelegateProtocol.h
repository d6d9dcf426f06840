/*
 * Declares the six callbacks by which a change manager hands model changes to a delegate. They
 * form three pairs, for a changed value, an added element and a removed element, each with a call
 * before and a call after the change. There is no callback for replacing a whole collection, so a
 * replacement can reach a delegate only as single adds and removes. The methods are pure virtual,
 * so a delegate has to implement them all, even those it ignores.
 */
#pragma once

// What the change manager tells its delegates (the canvas's timeline manager): every report
// with the reporting object, the manager, and the value or element with its key.

#include "platform/foundation/Value.h"

#include <memory>
#include <string_view>

// Forward declarations are enough because the callbacks take these types only by shared pointer or
// reference. The manager's header includes this one, so including it here would close a circle.
class MNChangeManagerAwareObject;
class MNObjectsChangeManager;

class MNObjectsChangeManagerDelegateProtocol {
public:
    virtual ~MNObjectsChangeManagerDelegateProtocol() = default;

    // Carries only the old value; the new one comes with the matching did call. `key` is a view
    // that owns no text, so a delegate that keeps it beyond the call must copy it.
    virtual void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        std::string_view key, const platform::Value& oldValue) = 0;
    virtual void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) = 0;
    virtual void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) = 0;
    virtual void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        std::string_view key, const platform::Value& newValue) = 0;
    virtual void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) = 0;
    virtual void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>& object, MNObjectsChangeManager& changeManager,
        const platform::Value& element, std::string_view key) = 0;
};
