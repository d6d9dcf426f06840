#include "core/helpers/HVRandomHelper.h"

#include "core/helpers/HelperLog.h"
#include "core/helpers/ProcessRandom.h"

#include <atomic>
#include <cmath>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct Record {
    std::int64_t length;
    HVRandomRange range;
    bool onlyIntegers;
    std::shared_ptr<const HVRandomHelperSequence> values; // may be dropped; rebuilt on demand
    // Places in the two use orders (most recent first): every record, and the records holding values.
    std::list<std::int64_t>::iterator inUseOrder;
    std::list<std::int64_t>::iterator inValuesUseOrder; // valid while values are held
};

// Counts the removals of records (over the limit, or all for a test), under the mutex: a
// thread's remembered sequence is good while the count it was read with stands. Tables dropped
// over the value budget are rebuilt identical, so a remembered one stays right after that.
std::atomic<std::uint64_t> g_removals{0};

// Least recently used first out, in constant time a use: a long session (or a benchmark) makes
// hundreds of thousands of seeds, and walking them all on every new one made each slower.
struct Table {
    std::mutex mutex;
    std::unordered_map<std::int64_t, Record> records;
    std::list<std::int64_t> useOrder;
    std::list<std::int64_t> valuesUseOrder;
    std::size_t valueBytes = 0;

    Table() { records.reserve(100); }

    void touch(Record& record)
    {
        useOrder.splice(useOrder.begin(), useOrder, record.inUseOrder);
        if (record.values)
            valuesUseOrder.splice(valuesUseOrder.begin(), valuesUseOrder, record.inValuesUseOrder);
    }

    void holdValues(std::int64_t seed, Record& record, std::shared_ptr<const HVRandomHelperSequence> values)
    {
        record.values = std::move(values);
        valueBytes += record.values->byteSize();
        valuesUseOrder.push_front(seed);
        record.inValuesUseOrder = valuesUseOrder.begin();
    }

    void dropValues(Record& record)
    {
        valueBytes -= record.values->byteSize();
        record.values.reset();
        valuesUseOrder.erase(record.inValuesUseOrder);
    }

    void dropValuesOverBudget(std::int64_t keep)
    {
        while (valueBytes > HVRandomHelper::kValueBudgetBytes && !valuesUseOrder.empty()) {
            auto oldest = std::prev(valuesUseOrder.end());
            if (*oldest == keep) {
                if (oldest == valuesUseOrder.begin())
                    return;
                --oldest;
            }
            dropValues(records.at(*oldest));
        }
    }

    void dropRecordsOverLimit(std::int64_t keep)
    {
        while (records.size() > HVRandomHelper::kMaximumSeeds && !useOrder.empty()) {
            auto oldest = std::prev(useOrder.end());
            if (*oldest == keep) {
                if (oldest == useOrder.begin())
                    return;
                --oldest;
            }
            auto it = records.find(*oldest);
            if (it->second.values)
                dropValues(it->second);
            useOrder.erase(it->second.inUseOrder);
            records.erase(it);
            g_removals.fetch_add(1, std::memory_order_release);
        }
    }

    void clear()
    {
        g_removals.fetch_add(1, std::memory_order_release);
        records.clear();
        useOrder.clear();
        valuesUseOrder.clear();
        valueBytes = 0;
    }

    // Under the mutex.
    std::shared_ptr<const HVRandomHelperSequence> valuesFor(std::int64_t seed)
    {
        auto it = records.find(seed);
        if (it == records.end())
            return nullptr;
        Record& record = it->second;
        touch(record);
        if (!record.values) {
            holdValues(seed, record,
                       std::make_shared<const HVRandomHelperSequence>(seed, record.length, record.range, record.onlyIntegers));
            dropValuesOverBudget(seed);
        }
        return record.values;
    }
};

Table& table()
{
    static Table instance;
    return instance;
}


// The sequences this thread read last. Decorations read thousands of values of a few seeds
// (their spacing's and their shapes') in turn, on every worker at once: taking the table's
// mutex for each value made the workers queue on it, and rendering on more threads took more
// processor time for the same wall time.
struct LastSequence {
    std::int64_t seed = 0;
    std::uint64_t removals = 0;
    std::shared_ptr<const HVRandomHelperSequence> values;
};
constexpr std::size_t kRemembered = 4;
thread_local LastSequence t_lastSequences[kRemembered];
thread_local std::size_t t_nextToReplace = 0;

// Valid until this thread's next call.
const HVRandomHelperSequence* sequenceFor(std::int64_t seed)
{
    const std::uint64_t now = g_removals.load(std::memory_order_acquire);
    for (const LastSequence& last : t_lastSequences)
        if (last.values && last.seed == seed && last.removals == now)
            return last.values.get();
    Table& t = table();
    std::shared_ptr<const HVRandomHelperSequence> values;
    std::uint64_t removals = 0;
    {
        std::lock_guard lock(t.mutex);
        values = t.valuesFor(seed);
        removals = g_removals.load(std::memory_order_relaxed);
    }
    if (!values) {
        HelperLog::logFromObject("HVRandomHelper", 1, "Random Sequence not found!");
        return nullptr;
    }
    LastSequence& slot = t_lastSequences[t_nextToReplace];
    t_nextToReplace = (t_nextToReplace + 1) % kRemembered;
    slot = {seed, removals, std::move(values)};
    return slot.values.get();
}

} // namespace

void HVRandomHelper::initRandomHelper()
{
    table();
}

std::int64_t HVRandomHelper::newRandomNumberSequenceSeed()
{
    std::int64_t seed = 0;
    // Seed 0 means "give me a new one": never hand it out.
    while (seed == 0)
        seed = static_cast<std::int64_t>(ProcessRandom::next()) * static_cast<std::int64_t>(ProcessRandom::next());
    return seed;
}

std::int64_t HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
    std::int64_t seed, std::int64_t length, HVRandomRange range, bool onlyIntegerValues)
{
    if (seed == 0)
        seed = newRandomNumberSequenceSeed();
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto [it, inserted] = t.records.try_emplace(seed);
    Record& record = it->second;
    if (!inserted) {
        t.touch(record);
        return seed;
    }
    record.length = length;
    record.range = range;
    record.onlyIntegers = onlyIntegerValues;
    t.useOrder.push_front(seed);
    record.inUseOrder = t.useOrder.begin();
    t.holdValues(seed, record, std::make_shared<const HVRandomHelperSequence>(seed, length, range, onlyIntegerValues));
    t.dropValuesOverBudget(seed);
    t.dropRecordsOverLimit(seed);
    return seed;
}

double HVRandomHelper::randomFloatValueFromSeedAtIndex(std::int64_t seed, std::int64_t index)
{
    auto values = sequenceFor(seed);
    return values ? values->floatValueAtIndex(index) : 0.0;
}

std::int64_t HVRandomHelper::randomIntegerValueFromSeedAtIndex(std::int64_t seed, std::int64_t index)
{
    auto values = sequenceFor(seed);
    return values ? values->integerValueAtIndex(index) : 0;
}

double HVRandomHelper::interpolatedRandomFloatValueFromSeedAtIndex(std::int64_t seed, double index)
{
    auto values = sequenceFor(seed);
    if (!values || !std::isfinite(index))
        return 0.0;
    const double floorIndex = std::floor(index);
    const double ceilIndex = std::ceil(index);
    const double weight = index - floorIndex;
    const auto f = static_cast<std::int64_t>(std::fmod(floorIndex, 9.0e18));
    const auto c = static_cast<std::int64_t>(std::fmod(ceilIndex, 9.0e18));
    const bool integers = values->onlyIntegers();
    const double low = integers ? double(values->integerValueAtIndex(f)) : values->floatValueAtIndex(f);
    const double high = integers ? double(values->integerValueAtIndex(c)) : values->floatValueAtIndex(c);
    return low + (high - low) * weight;
}

bool HVRandomHelper::hasSequenceForSeed(std::int64_t seed)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.records.count(seed) != 0;
}

std::size_t HVRandomHelper::valueBytesInUse()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.valueBytes;
}

void HVRandomHelper::resetForTesting()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.clear();
}
