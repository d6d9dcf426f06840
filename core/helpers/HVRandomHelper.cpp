#include "core/helpers/HVRandomHelper.h"

#include "core/helpers/HelperLog.h"
#include "core/helpers/ProcessRandom.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct Record {
    std::int64_t length;
    HVRandomRange range;
    bool onlyIntegers;
    std::shared_ptr<const HVRandomHelperSequence> values; // may be dropped; rebuilt on demand
    std::uint64_t lastUse = 0;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<std::int64_t, Record> records;
    std::size_t valueBytes = 0;
    std::uint64_t clock = 0;

    Table() { records.reserve(100); }

    void dropValuesOverBudget(std::int64_t keep)
    {
        while (valueBytes > HVRandomHelper::kValueBudgetBytes) {
            Record* oldest = nullptr;
            for (auto& [seed, record] : records)
                if (seed != keep && record.values && (!oldest || record.lastUse < oldest->lastUse))
                    oldest = &record;
            if (!oldest)
                return;
            valueBytes -= oldest->values->byteSize();
            oldest->values.reset();
        }
    }

    void dropRecordsOverLimit(std::int64_t keep)
    {
        while (records.size() > HVRandomHelper::kMaximumSeeds) {
            auto oldest = records.end();
            for (auto it = records.begin(); it != records.end(); ++it)
                if (it->first != keep && (oldest == records.end() || it->second.lastUse < oldest->second.lastUse))
                    oldest = it;
            if (oldest == records.end())
                return;
            if (oldest->second.values)
                valueBytes -= oldest->second.values->byteSize();
            records.erase(oldest);
        }
    }

    // Under the mutex.
    std::shared_ptr<const HVRandomHelperSequence> valuesFor(std::int64_t seed)
    {
        auto it = records.find(seed);
        if (it == records.end())
            return nullptr;
        Record& record = it->second;
        record.lastUse = ++clock;
        if (!record.values) {
            record.values = std::make_shared<const HVRandomHelperSequence>(seed, record.length, record.range,
                                                                           record.onlyIntegers);
            valueBytes += record.values->byteSize();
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

std::shared_ptr<const HVRandomHelperSequence> sequenceFor(std::int64_t seed)
{
    Table& t = table();
    std::shared_ptr<const HVRandomHelperSequence> values;
    {
        std::lock_guard lock(t.mutex);
        values = t.valuesFor(seed);
    }
    if (!values)
        HelperLog::logFromObject("HVRandomHelper", 1, "Random Sequence not found!");
    return values;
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
    record.lastUse = ++t.clock;
    if (!inserted)
        return seed;
    record.length = length;
    record.range = range;
    record.onlyIntegers = onlyIntegerValues;
    record.values = std::make_shared<const HVRandomHelperSequence>(seed, length, range, onlyIntegerValues);
    t.valueBytes += record.values->byteSize();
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
    t.records.clear();
    t.valueBytes = 0;
}
