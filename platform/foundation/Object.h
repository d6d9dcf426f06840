#pragma once

// The root of every model and platform object: shared ownership, a registered class,
// key-value coding, named actions and change observing.
//
// Creation: constructors only set initial field values; initialisers are ordinary member
// functions called right after std::make_shared, because they call overridable methods and
// hand shared_from_this() to others. Each class offers a static create(...) for its common
// initialisers.
//
// Each subclass registers itself and reports its class (see ClassBuilder.h):
//     static const platform::ClassInfo& classInfo();
//     const platform::ClassInfo& objectClass() const override { return classInfo(); }
//
// Key-value observing is single-threaded by contract: announce changes and add or remove
// observers on the thread that owns the model (the main thread).

#include "platform/foundation/ClassInfo.h"
#include "platform/foundation/KeyValueObserving.h"
#include "platform/foundation/Value.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;
class ObservationInfo;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    // A copy is a new object: a new serial number, no observers, not torn down.
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    static const ClassInfo& classInfo();
    virtual const ClassInfo& objectClass() const { return classInfo(); }
    virtual const std::string& className() const { return objectClass().name(); }
    bool isKindOfClass(std::string_view className) const { return objectClass().isSubclassOf(className); }
    bool isMemberOfClass(std::string_view className) const { return objectClass().name() == className; }

    // Unique in the process and increasing in creation order on each thread (threads draw from blocks
    // of their own, so objects of different threads are not ordered by it); stands in for an address in
    // identifiers such as "%ld-controlPoint1". Thread-safe.
    std::int64_t serialNumber() const { return m_serialNumber; }

    // Breaks links and back references before the owner drops the object. Idempotent; each
    // override calls the inherited one last.
    virtual void teardown() { m_tornDown = true; }
    bool isTornDown() const { return m_tornDown; }

    // The class's copy; the base class cannot copy and reports it, answering null.
    virtual std::shared_ptr<Object> copy() const;
    // Identity unless a class defines value equality.
    virtual bool isEqual(const Object& other) const { return this == &other; }
    // "<ClassName #serial>"
    virtual std::string description() const;

    // --- Keyed archiving ---
    // Writes the object's keys; each override calls the inherited one first. The default
    // writes nothing.
    virtual void encodeWithCoder(KeyedArchiver& coder) const {}
    // Reads the keys back into an object made by its class factory (constructor values in
    // place). Every key is optional: a missing key keeps the constructor's value. Calls the
    // inherited one first; a fatal problem goes to coder.failWithError().
    virtual void initWithCoder(KeyedUnarchiver& coder) {}

    // --- Key-value coding ---
    // An unknown key is a programming error: it is reported and answers null.
    virtual Value valueForKey(std::string_view key) const;
    // Converts between number kinds as the platform does; a value that cannot be converted is
    // reported and ignored. Answers whether the value was stored.
    virtual bool setValueForKey(const Value& value, std::string_view key);
    // "a.b.c": through object values, into dictionary entries, and over arrays (each element
    // answers). A null on the way answers null without a report.
    virtual Value valueForKeyPath(std::string_view keyPath) const;
    // Sets the last key on the object the path reaches. Through a dictionary entry the
    // dictionary is copied with the new entry and set back on its owner.
    virtual bool setValueForKeyPath(const Value& value, std::string_view keyPath);
    bool respondsToKey(std::string_view key) const { return objectClass().property(key) != nullptr; }

    // Named actions ("newRandomSeed:", "simplifyPath"). An unknown action is reported and
    // answers false.
    bool performAction(std::string_view name, const Value& sender = Value());
    bool respondsToAction(std::string_view name) const { return objectClass().action(name) != nullptr; }

    // --- Change announcements and observing ---
    // Setters bracket every change with will/did (see ChangeAnnouncement). Pairs of the same
    // key may nest: observers hear once, when the outermost pair closes. Changing a key also
    // announces the keys the class declares dependent on it.
    virtual void willChangeValueForKey(std::string_view key);
    virtual void didChangeValueForKey(std::string_view key);

    // Observes a key path of this object. `observer` is held weakly: once it has died the
    // callback is never called again. An empty observer means "no owner": such a registration
    // lives until it is removed by its token or this object dies. Intermediate objects of the
    // path are followed as they are replaced. Callbacks may add and remove observers.
    ObservationToken addObserver(std::weak_ptr<void> observer, std::string keyPath, ObservingOptions options,
                                 ObservationCallback callback);
    void removeObserver(const ObservationToken& token);
    void removeObserver(const std::weak_ptr<void>& observer, std::string_view keyPath);
    void removeObserver(const std::weak_ptr<void>& observer); // every key path
    bool hasObservers() const;
    // How many objects alive have ever been observed (and so hold observation state). While
    // none has, announcing a change has nothing to look up, and announcements made for every
    // object of a large canvas read no more of each object than its class.
    static std::int64_t numberOfObjectsWithObservationState()
    {
        return s_objectsWithObservationState.load(std::memory_order_relaxed);
    }

protected:
    // Hooks for unknown keys: the defaults report and answer null / false.
    virtual Value valueForUndefinedKey(std::string_view key) const;
    virtual bool setValueForUndefinedKey(const Value& value, std::string_view key);

private:
    friend class KeyValueObservation;
    friend class ObservationInfo;
    ObservationInfo& observationInfo();

    std::int64_t m_serialNumber;
    bool m_tornDown = false;
    std::unique_ptr<ObservationInfo> m_observation; // only for objects that are observed
    // Counts the objects whose m_observation is set: it is made once, in observationInfo, and
    // goes with the object.
    inline static std::atomic<std::int64_t> s_objectsWithObservationState{0};
};

// The typed copy of an object; null when obj is null or its copy is not a T.
template <class T, class U>
std::shared_ptr<T> copyAs(const std::shared_ptr<U>& obj)
{
    return obj ? std::dynamic_pointer_cast<T>(obj->copy()) : nullptr;
}
template <class T>
std::shared_ptr<T> copyAs(const Object& obj)
{
    return std::dynamic_pointer_cast<T>(obj.copy());
}

} // namespace platform
