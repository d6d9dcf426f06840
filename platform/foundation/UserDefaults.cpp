/*
 * Keeps keyed settings in two in-memory layers, values stored by the application and registered
 * fallbacks, and writes only the stored layer to a binary property list. The constructor loads the
 * file into the stored layer, and lookups try that layer first and the fallbacks second. A change
 * is made under the state's mutex, which also yields the serialized bytes, a generation number and
 * the list of observers to call. The file write and the callbacks follow once that mutex is
 * released, so slow disk work does not block readers and a callback may use the settings again.
 * Observers run on the main thread.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileSystem.h"

#include <plist/plist.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Bounds the recursion both when a value is checked before storing and when a file is read, so
// deep nesting cannot exhaust the stack.
constexpr int kMaximumDepth = 64;
// 64 MiB, or 67108864 bytes, which fits the 32-bit length that plist_from_memory takes.
constexpr std::uint64_t kMaximumFileBytes = 64u << 20;

// One registered callback. It is shared between the observer table and any deliveries under way,
// so it stays alive until the last delivery that holds it has finished.
struct KeyObserverEntry {
    std::uint64_t identifier = 0;
    UserDefaults::KeyObserver callback;
    // Atomic because it is set and read without the state's mutex: a delivery collected earlier
    // still sees a removal made in the meantime.
    std::atomic<bool> removed {false};
};

// Accepts a value only if it and everything nested in it has a kind that toPropertyList can write.
// The outermost value is at depth 0, so an element at depth 64 passes and one at depth 65 makes
// the whole value fail. A null inside an array or dictionary is refused too, as it falls to the
// default case.
bool isPropertyListValue(const Value& value, int depth = 0)
{
    if (depth > kMaximumDepth)
        return false;
    switch (value.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Float:
    case Value::Kind::Double:
    case Value::Kind::String:
    case Value::Kind::Data:
    case Value::Kind::Date:
        return true;
    case Value::Kind::Array:
        for (const auto& element : *value.asArray())
            if (!isPropertyListValue(element, depth + 1))
                return false;
        return true;
    case Value::Kind::Dictionary:
        for (const auto& [key, element] : *value.asDictionary())
            if (!isPropertyListValue(element, depth + 1))
                return false;
        return true;
    default:
        return false;
    }
}

// The kinds a value has after a round trip through the file, so that a value reads the same
// before and after the application restarts.
Value normalized(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Int32:
        // Integers come back from the file as 64-bit, so a 32-bit one is widened now. Otherwise
        // its kind would change at the next launch and sameKindAndValue could report a difference
        // nobody made.
        return Value(static_cast<std::int64_t>(*value.asInt32()));
    case Value::Kind::Float:
        return Value(static_cast<double>(*value.asFloat()));
    case Value::Kind::Date: {
        // The file keeps whole seconds in 32 bits and microseconds.
        double seconds = *value.asDate();
        // Clamping cannot repair a NaN. Positive infinity becomes the largest 32-bit second, while
        // negative infinity and NaN become the smallest, since NaN > 0 is false.
        if (!std::isfinite(seconds))
            seconds = seconds > 0 ? INT32_MAX : INT32_MIN;
        seconds = std::clamp(seconds, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
        return Value::date(std::round(seconds * 1e6) / 1e6);
    }
    case Value::Kind::Array: {
        ValueArray array;
        array.reserve(value.count());
        for (const auto& element : *value.asArray())
            array.push_back(normalized(element));
        return Value(std::move(array));
    }
    case Value::Kind::Dictionary: {
        ValueDictionary dictionary;
        for (const auto& [key, element] : *value.asDictionary())
            dictionary.emplace(key, normalized(element));
        return Value(std::move(dictionary));
    }
    default:
        return value;
    }
}

// Builds a new node tree that the caller owns. Appending or setting an item hands it to its
// container, so freeing the outermost node frees the whole tree. A kind without a counterpart
// gives nullptr, which the container branches leave out.
plist_t toPropertyList(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Bool:
        return plist_new_bool(*value.asBool() ? 1 : 0);
    case Value::Kind::Int32:
    case Value::Kind::Int64:
        // libplist has no signed integer: negative numbers travel as their two's complement.
        return plist_new_uint(static_cast<std::uint64_t>(value.int64Value()));
    case Value::Kind::Float:
    case Value::Kind::Double:
        return plist_new_real(value.doubleValue());
    case Value::Kind::String:
        return plist_new_string(value.asString()->c_str());
    case Value::Kind::Data: {
        const ValueData& bytes = *value.asData();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Kind::Date: {
        // Normalizing first guarantees a finite number within the 32-bit range, which the casts
        // below depend on.
        const double seconds = *normalized(value).asDate();
        // Rounding down rather than towards zero keeps the microseconds non-negative: -0.25
        // becomes whole second -1 and 750000 microseconds, which reads back as -1 + 0.75.
        double whole = std::floor(seconds);
        auto micro = static_cast<std::int32_t>(std::lround((seconds - whole) * 1e6));
        // Rounding a fraction just under one can give 1000000 microseconds, which has to carry
        // into the next whole second. The minimum below then keeps that carry from passing the
        // 32-bit limit before the cast.
        if (micro >= 1000000) {
            micro -= 1000000;
            whole += 1;
        }
        whole = std::min(whole, static_cast<double>(INT32_MAX));
        return plist_new_date(static_cast<std::int32_t>(whole), micro);
    }
    case Value::Kind::Array: {
        plist_t array = plist_new_array();
        for (const auto& element : *value.asArray())
            if (plist_t item = toPropertyList(element))
                plist_array_append_item(array, item);
        return array;
    }
    case Value::Kind::Dictionary: {
        plist_t dictionary = plist_new_dict();
        for (const auto& [key, element] : *value.asDictionary())
            if (plist_t item = toPropertyList(element))
                plist_dict_set_item(dictionary, key.c_str(), item);
        return dictionary;
    }
    default:
        return nullptr;
    }
}

// Copies a node tree into a Value without taking ownership, so the caller still frees the root.
// Null answers a missing node, an unsupported type or nesting beyond the limit. The containers
// drop null elements, so one unreadable entry costs only itself, although later array elements
// then move down by one index.
Value fromPropertyList(plist_t node, int depth)
{
    if (!node || depth > kMaximumDepth)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return Value(flag != 0);
    }
    case PLIST_UINT: {
        std::uint64_t number = 0;
        plist_get_uint_val(node, &number);
        // Undoes the unsigned conversion made when writing: -1 is stored as 18446744073709551615
        // and this cast turns it back into -1.
        return Value(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return Value(number);
    }
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        Value result(std::string(text ? text : ""));
        // libplist hands out an allocated copy of the text, which belongs to the caller. The data
        // branch and the dictionary keys follow the same rule.
        std::free(text);
        return result;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        std::uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        Value result = Value::data(bytes, bytes ? static_cast<std::size_t>(length) : 0);
        std::free(bytes);
        return result;
    }
    case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t micro = 0;
        plist_get_date_val(node, &seconds, &micro);
        return Value::date(static_cast<double>(seconds) + static_cast<double>(micro) / 1e6);
    }
    case PLIST_ARRAY: {
        ValueArray array;
        const std::uint32_t count = plist_array_get_size(node);
        array.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The item is borrowed from the array and must not be freed here.
            Value element = fromPropertyList(plist_array_get_item(node, i), depth + 1);
            if (!element.isNull())
                array.push_back(std::move(element));
        }
        return Value(std::move(array));
    }
    case PLIST_DICT: {
        ValueDictionary dictionary;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        if (!iterator)
            return Value(std::move(dictionary));
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            // A null item marks the end of the iteration. The key is freed on this path as well,
            // and freeing a null pointer does nothing.
            if (!item) {
                std::free(key);
                break;
            }
            Value element = fromPropertyList(item, depth + 1);
            if (key && !element.isNull())
                dictionary.insert_or_assign(std::string(key), std::move(element));
            std::free(key);
        }
        std::free(iterator);
        return Value(std::move(dictionary));
    }
    default:
        return {};
    }
}

} // namespace

// Held through a shared pointer so that an observer token can refer to it weakly and find out
// whether the settings object still exists. Methods ending in Locked expect the caller to hold the
// mutex already; it is not recursive, so taking it again inside them would deadlock.
class UserDefaultsState {
public:
    std::string filePath;
    std::optional<Error> loadError;

    // Guards both value layers, the observer table and the two counters that follow.
    mutable std::mutex mutex;
    ValueDictionary stored;
    ValueDictionary registered;
    std::map<std::string, std::vector<std::shared_ptr<KeyObserverEntry>>, std::less<>> observers;
    std::uint64_t nextObserverIdentifier = 1;
    // Number of the latest snapshot. It is raised under the same lock that produces the bytes, so
    // a higher number means a later state.
    std::uint64_t generation = 0;

    // Serializes writers separately from the value lock. The two are not held together: callers
    // release the mutex before save takes this one.
    std::mutex fileMutex;
    std::uint64_t writtenGeneration = 0;
    std::optional<Error> lastSaveError;

    // Finds the value a reader sees: the stored one if present, else the registered one, else
    // null.
    Value effectiveLocked(std::string_view key) const
    {
        if (auto it = stored.find(key); it != stored.end())
            return it->second;
        if (auto it = registered.find(key); it != registered.end())
            return it->second;
        return {};
    }

    // Encodes the stored layer only. Registered fallbacks do not reach the file and have to be
    // registered again after each launch.
    std::vector<std::uint8_t> serializeLocked() const
    {
        plist_t root = plist_new_dict();
        for (const auto& [key, value] : stored)
            if (plist_t item = toPropertyList(value))
                plist_dict_set_item(root, key.c_str(), item);
        char* bytes = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        // With a null buffer both ends of the range are null, which gives an empty vector.
        std::vector<std::uint8_t> result(reinterpret_cast<std::uint8_t*>(bytes),
                                         reinterpret_cast<std::uint8_t*>(bytes) + (bytes ? length : 0));
        plist_to_bin_free(bytes);
        plist_free(root);
        return result;
    }

    // Writes a snapshot unless a later one has already been written. Say two threads take
    // snapshots 5 and 6 and the second gets here first: 6 is written, then 5 is skipped with
    // success. Nothing is lost, because snapshot 6 was taken from the same layer afterwards and
    // already reflects the earlier change.
    Result<void> save(const std::vector<std::uint8_t>& bytes, std::uint64_t ofGeneration)
    {
        std::lock_guard lock(fileMutex);
        if (ofGeneration <= writtenGeneration)
            return {}; // a newer state is already on disk
        const std::string folder = FileSystem::deletingLastPathComponent(filePath);
        Result<void> result;
        if (!folder.empty())
            result = FileSystem::createDirectories(folder);
        if (result)
            result = FileSystem::writeFile(filePath, bytes, true);
        if (!result) {
            lastSaveError = result.error();
            if (std::getenv("MONDREL_PLATFORM_DIAGNOSTICS"))
                std::fprintf(stderr, "UserDefaults: %s\n", result.error().description().c_str());
            return result;
        }
        lastSaveError.reset();
        // Advanced only after a successful write, so a failed generation does not count as being
        // on disk and a later save goes ahead.
        writtenGeneration = ofGeneration;
        return {};
    }

    using Delivery = std::vector<std::pair<std::shared_ptr<KeyObserverEntry>, Value>>;

    // Pairs each observer of the key with the new value while the lock is held. Copying the shared
    // pointers lets the table change freely before the callbacks run.
    void collectObserversLocked(std::string_view key, const Value& newValue, Delivery& delivery) const
    {
        auto it = observers.find(key);
        if (it == observers.end())
            return;
        for (const auto& entry : it->second)
            delivery.emplace_back(entry, newValue);
    }

    // Must be called without the mutex, since a callback may read or change settings. On the main
    // thread the callbacks run before this returns; from another thread they are queued there and
    // run later, with the value captured at the time of the change.
    static void deliver(Delivery& delivery)
    {
        if (delivery.empty())
            return;
        if (isMainThread()) {
            for (auto& [entry, value] : delivery)
                if (!entry->removed.load(std::memory_order_acquire))
                    entry->callback(value);
            return;
        }
        Dispatch::mainQueue().async([delivery = std::move(delivery)] {
            for (const auto& [entry, value] : delivery)
                if (!entry->removed.load(std::memory_order_acquire))
                    entry->callback(value);
        });
    }
};

UserDefaults& UserDefaults::standard()
{
    // Created on first use and not destroyed, so the reference stays valid even for code that runs
    // while other static objects are being torn down.
    static UserDefaults* defaults = new UserDefaults(standardFilePath());
    return *defaults;
}

std::string UserDefaults::standardFilePath()
{
    return FileSystem::appendingPathComponent(FileSystem::configFolder(), "UserDefaults.plist");
}

UserDefaults::UserDefaults(std::string filePath) : m_state(std::make_shared<UserDefaultsState>())
{
    m_state->filePath = std::move(filePath);
    // A missing file is the normal first launch: the stored layer starts empty and no load error
    // is set.
    if (!FileSystem::fileExists(m_state->filePath))
        return;
    auto bytes = FileSystem::readFile(m_state->filePath, kMaximumFileBytes);
    if (!bytes) {
        m_state->loadError = bytes.error();
        return;
    }
    plist_t root = nullptr;
    if (!bytes->empty())
        plist_from_memory(reinterpret_cast<const char*>(bytes->data()), static_cast<std::uint32_t>(bytes->size()),
                          &root);
    // An empty file leaves the root null and so counts as an error, as does a valid property list
    // whose outermost node is not a dictionary.
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        m_state->loadError = Error {"MondrelUserDefaults", 1, "not a settings file: " + m_state->filePath, {}};
        if (root)
            plist_free(root);
        return;
    }
    Value values = fromPropertyList(root, 0);
    plist_free(root);
    if (const ValueDictionary* dictionary = values.asDictionary())
        m_state->stored = *dictionary;
}

UserDefaults::~UserDefaults() = default;

const std::string& UserDefaults::filePath() const
{
    return m_state->filePath;
}

std::optional<Error> UserDefaults::loadError() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->loadError;
}

// Adds fallbacks in memory without writing the file. Unless overwriting is asked for, a key
// registered earlier keeps its fallback.
void UserDefaults::registerDefaults(const ValueDictionary& defaults, bool overwrite)
{
    UserDefaultsState::Delivery delivery;
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto& [key, value] : defaults) {
            auto it = m_state->registered.find(key);
            if (it != m_state->registered.end() && !overwrite)
                continue;
            const Value before = m_state->effectiveLocked(key);
            m_state->registered.insert_or_assign(key, value);
            const Value after = m_state->effectiveLocked(key);
            // Observers follow the effective value. A new fallback hidden behind a stored value
            // changes nothing for readers, so nobody is told.
            if (!before.sameKindAndValue(after))
                m_state->collectObserversLocked(key, after, delivery);
        }
    }
    UserDefaultsState::deliver(delivery);
}

Value UserDefaults::objectForKey(std::string_view key) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->effectiveLocked(key);
}

bool UserDefaults::hasStoredValueForKey(std::string_view key) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->stored.find(key) != m_state->stored.end();
}

bool UserDefaults::boolForKey(std::string_view key) const
{
    return objectForKey(key).boolValue();
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const
{
    return objectForKey(key).int64Value();
}

double UserDefaults::doubleForKey(std::string_view key) const
{
    return objectForKey(key).doubleValue();
}

float UserDefaults::floatForKey(std::string_view key) const
{
    return objectForKey(key).floatValue();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const
{
    // Kept in a local because asString returns a pointer into the value; the other typed getters
    // below do the same.
    const Value value = objectForKey(key);
    if (const std::string* text = value.asString())
        return *text;
    if (value.isNumber()) {
        // The platform answers numbers as their text.
        if (const bool* flag = value.asBool())
            return std::string(*flag ? "1" : "0");
        if (value.kind() == Value::Kind::Int32 || value.kind() == Value::Kind::Int64)
            return std::to_string(value.int64Value());
        std::string text = value.description();
        // A fallback registered as a float keeps its kind, as only stored values are normalized.
        // Its text may carry a suffix, so "1.5f" is answered as "1.5".
        if (!text.empty() && text.back() == 'f')
            text.pop_back();
        return text;
    }
    return std::nullopt;
}

std::optional<Date> UserDefaults::dateForKey(std::string_view key) const
{
    const Value value = objectForKey(key);
    if (const double* seconds = value.asDate())
        return Date(*seconds);
    return std::nullopt;
}

std::optional<ValueData> UserDefaults::dataForKey(std::string_view key) const
{
    const Value value = objectForKey(key);
    if (const ValueData* bytes = value.asData())
        return *bytes;
    return std::nullopt;
}

std::optional<ValueArray> UserDefaults::arrayForKey(std::string_view key) const
{
    const Value value = objectForKey(key);
    if (const ValueArray* array = value.asArray())
        return *array;
    return std::nullopt;
}

std::optional<ValueDictionary> UserDefaults::dictionaryForKey(std::string_view key) const
{
    const Value value = objectForKey(key);
    if (const ValueDictionary* dictionary = value.asDictionary())
        return *dictionary;
    return std::nullopt;
}

// Stores a value, or removes the stored one when given null. The result is false only if the value
// cannot be written to a property list, in which case nothing changes.
bool UserDefaults::setObjectForKey(const Value& value, std::string_view key)
{
    if (!value.isNull() && !isPropertyListValue(value))
        return false;
    UserDefaultsState::Delivery delivery;
    std::vector<std::uint8_t> bytes;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_state->mutex);
        const Value before = m_state->effectiveLocked(key);
        auto it = m_state->stored.find(key);
        // Copied before the change, because the erase or assignment below would invalidate or
        // overwrite what the iterator refers to.
        const Value storedBefore = it == m_state->stored.end() ? Value() : it->second;
        if (value.isNull()) {
            if (it != m_state->stored.end())
                m_state->stored.erase(it);
        } else {
            m_state->stored.insert_or_assign(std::string(key), normalized(value));
        }
        const Value after = m_state->effectiveLocked(key);
        auto now = m_state->stored.find(key);
        const Value storedAfter = now == m_state->stored.end() ? Value() : now->second;
        // Notification and saving are decided separately. With a fallback of 1 and nothing stored,
        // storing an equal 1 is saved but leaves the effective value alone, so observers stay
        // quiet. With a fallback of 1 and 2 stored, removing the key saves and also tells
        // observers the value is now 1.
        if (!before.sameKindAndValue(after))
            m_state->collectObserversLocked(key, after, delivery);
        if (!storedBefore.sameKindAndValue(storedAfter)) {
            bytes = m_state->serializeLocked();
            generation = ++m_state->generation;
        }
    }
    // Zero means the stored layer did not change; real generations start at 1 because the counter
    // is raised before use.
    if (generation)
        m_state->save(bytes, generation);
    UserDefaultsState::deliver(delivery);
    return true;
}

void UserDefaults::removeObjectForKey(std::string_view key)
{
    setObjectForKey(Value(), key);
}

ValueDictionary UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_state->mutex);
    // Starting from the fallbacks and overwriting with stored values gives the same precedence as
    // a single lookup.
    ValueDictionary merged = m_state->registered;
    for (const auto& [key, value] : m_state->stored)
        merged.insert_or_assign(key, value);
    return merged;
}

ValueDictionary UserDefaults::persistentValues() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->stored;
}

Result<void> UserDefaults::synchronize()
{
    std::vector<std::uint8_t> bytes;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_state->mutex);
        bytes = m_state->serializeLocked();
        // Taking a fresh number even when nothing changed makes save write the file again instead
        // of treating the snapshot as already written.
        generation = ++m_state->generation;
    }
    return m_state->save(bytes, generation);
}

// Registers a callback and returns a token whose action removes it. Identifiers are handed out in
// increasing order under the lock, which lets the removal find exactly this entry among several
// for the same key.
ObserverToken UserDefaults::addObserverForKey(std::string key, KeyObserver observer)
{
    auto entry = std::make_shared<KeyObserverEntry>();
    entry->callback = std::move(observer);
    std::uint64_t identifier = 0;
    {
        std::lock_guard lock(m_state->mutex);
        identifier = m_state->nextObserverIdentifier++;
        entry->identifier = identifier;
        m_state->observers[key].push_back(entry);
    }
    // Weak references keep the token from prolonging the life of the settings state or the
    // callback, and make its action harmless after the settings object is gone.
    std::weak_ptr<UserDefaultsState> weakState = m_state;
    std::weak_ptr<KeyObserverEntry> weakEntry = entry;
    return ObserverToken([weakState, weakEntry, key = std::move(key), identifier] {
        if (auto entry = weakEntry.lock())
            entry->removed.store(true, std::memory_order_release);
        auto state = weakState.lock();
        if (!state)
            return;
        std::lock_guard lock(state->mutex);
        auto it = state->observers.find(key);
        if (it == state->observers.end())
            return;
        auto& list = it->second;
        std::erase_if(list, [&](const auto& e) { return e->identifier == identifier; });
        // Dropping the empty list keeps the table from collecting keys that nobody observes.
        if (list.empty())
            state->observers.erase(it);
    });
}

} // namespace platform
