#pragma once

// Settings. Two layers: values the user (or code) stored, persisted as a binary property list,
// and registered defaults, kept in memory only and answered when nothing is stored. A setting
// "counts as stored" when objectForKey answers anything but null.
//
// Thread-safe: any thread may read and write. Every write is saved at once (atomically, the
// newest state wins when threads race). Key observers are called on the main thread: at once
// when the write happened there, else in a later pass of the main run loop.
//
// Only property-list kinds can be stored: bool, the integer and real kinds, string, data,
// date and arrays and dictionaries of them. Integers read back as Int64 and reals as Double.
// Dates beyond 2069 (the file format's 32-bit seconds) are stored as the latest date it holds.

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class UserDefaultsState;

class UserDefaults {
public:
    using KeyObserver = std::function<void(const Value& newValue)>;

    // The settings of the application: <config folder>/UserDefaults.plist (see FileSystem),
    // loaded at first use.
    static UserDefaults& standard();
    static std::string standardFilePath();

    // Settings persisted in filePath; an unreadable or corrupt file starts empty (and is
    // replaced at the first write).
    explicit UserDefaults(std::string filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& filePath() const;
    // Why the file could not be read at start, if it could not (missing files are no error).
    std::optional<Error> loadError() const;

    // Registers defaults for keys that have none registered yet; with overwrite, for every
    // key. Registered values are never written to the file.
    void registerDefaults(const ValueDictionary& defaults, bool overwrite = false);

    // The stored value, else the registered one, else null.
    Value objectForKey(std::string_view key) const;
    bool hasStoredValueForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<Date> dateForKey(std::string_view key) const;
    std::optional<ValueData> dataForKey(std::string_view key) const;
    std::optional<ValueArray> arrayForKey(std::string_view key) const;
    std::optional<ValueDictionary> dictionaryForKey(std::string_view key) const;

    // Stores the value; null removes it. False (and nothing changes) for a kind a property
    // list cannot hold.
    bool setObjectForKey(const Value& value, std::string_view key);
    void setBoolForKey(bool value, std::string_view key) { setObjectForKey(Value(value), key); }
    void setIntegerForKey(std::int64_t value, std::string_view key) { setObjectForKey(Value(value), key); }
    void setDoubleForKey(double value, std::string_view key) { setObjectForKey(Value(value), key); }
    void setFloatForKey(float value, std::string_view key) { setObjectForKey(Value(value), key); }
    void setStringForKey(std::string value, std::string_view key) { setObjectForKey(Value(std::move(value)), key); }
    void setDateForKey(Date value, std::string_view key)
    {
        setObjectForKey(Value::date(value.timeIntervalSinceReferenceDate()), key);
    }
    void setDataForKey(ValueData value, std::string_view key) { setObjectForKey(Value(std::move(value)), key); }
    void removeObjectForKey(std::string_view key);

    // Stored values merged over registered ones / stored values only.
    ValueDictionary dictionaryRepresentation() const;
    ValueDictionary persistentValues() const;

    // Writes the stored values now (every write already does; this reports the outcome).
    Result<void> synchronize();

    // Calls observer on the main thread with the new effective value each time the value for
    // key changes (stored or registered); a write of an equal value is no change.
    [[nodiscard]] ObserverToken addObserverForKey(std::string key, KeyObserver observer);

private:
    std::shared_ptr<UserDefaultsState> m_state;
};

} // namespace platform
