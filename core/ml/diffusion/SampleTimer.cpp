/*
 * Collects the elapsed times between start and stop and derives statistics from them. A stop adds
 * its time to the running totals and to the sample list together; mean reads the totals, while
 * median sorts the list. The same fields go to a keyed archive and back through encodeWithCoder
 * and initWithCoder, with archivedData and fromArchive as the entry points. The clock is not
 * archived, so a restored timer reads the platform date until setClock is called.
 */
#include "core/ml/diffusion/SampleTimer.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

const platform::ClassInfo& SampleTimer::classInfo()
{
    // Built and registered on the first call and shared from then on. The name has to stay equal
    // to the one fromArchive asks the unarchiver for.
    static const platform::ClassInfo& info = platform::ClassBuilder<SampleTimer>("SampleTimer", platform::Object::classInfo())
                                                 .supportsSecureCoding()
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(SampleTimer)

std::shared_ptr<SampleTimer> SampleTimer::create(Clock clock)
{
    auto timer = std::make_shared<SampleTimer>();
    timer->m_clock = std::move(clock);
    return timer;
}

void SampleTimer::start()
{
    m_startTime = m_clock ? m_clock() : platform::Date::now().timeIntervalSinceReferenceDate();
}

double SampleTimer::stop()
{
    if (!m_startTime)
        return 0;
    const double now = m_clock ? m_clock() : platform::Date::now().timeIntervalSinceReferenceDate();
    const double elapsed = now - *m_startTime;
    // The totals, the count and the list move together. Started at 10 and stopped at 12.5 and
    // again at 14, the samples are 2.5 and 4, the sum 6.5 and the sum of squares 22.25.
    m_sum += elapsed;
    m_sumOfSquares += elapsed * elapsed;
    ++m_count;
    m_samples.push_back(elapsed);
    return elapsed;
}

double SampleTimer::mean() const
{
    // Without samples this is 0 / 0 in floating point, which is NaN.
    return m_sum / static_cast<double>(m_count);
}

double SampleTimer::variance() const
{
    if (m_count < 2)
        return 0;
    const double average = m_sum / static_cast<double>(m_count);
    return m_sumOfSquares / static_cast<double>(m_count - 1) - average * average;
}

double SampleTimer::stdev() const
{
    return m_count < 2 ? 0 : std::sqrt(variance());
}

double SampleTimer::median() const
{
    if (m_samples.empty())
        return 0;
    // Sorting a copy keeps allSamples in recording order. For 4, 1, 2, 3 the middle index is 2, so
    // the result is (3 + 2) * 0.5 = 2.5.
    std::vector<double> sorted = m_samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1)
        return sorted[middle];
    return (sorted[middle] + sorted[middle - 1]) * 0.5;
}

void SampleTimer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // A timer never started writes no startTime; the missing key tells the reader to leave it
    // empty.
    if (m_startTime)
        coder.encodeDouble(*m_startTime, "startTime");
    coder.encodeDouble(m_sum, "sum");
    coder.encodeDouble(m_sumOfSquares, "sumOfSquares");
    coder.encodeInt64(m_count, "count");
    platform::ValueArray samples;
    samples.reserve(m_samples.size());
    for (double sample : m_samples)
        samples.emplace_back(sample);
    coder.encodeObject(platform::Value(std::move(samples)), "samples");
}

void SampleTimer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    const auto fail = [&](const char* key) {
        coder.failWithError(platform::Error {platform::kKeyedArchiveErrorDomain,
            static_cast<std::int64_t>(platform::KeyedArchiveError::Damaged),
            std::string("The sample timer's \"") + key + "\" is missing or not a number.", {}});
    };
    // Presence is checked for the four keys before a field is assigned, so a missing key leaves
    // the timer as it was.
    for (const char* key : {"sum", "sumOfSquares", "count", "samples"})
        if (!coder.containsValueForKey(key)) {
            fail(key);
            return;
        }
    if (coder.containsValueForKey("startTime"))
        m_startTime = coder.decodeDouble("startTime");
    m_sum = coder.decodeDouble("sum");
    m_sumOfSquares = coder.decodeDouble("sumOfSquares");
    m_count = coder.decodeInt64("count");
    const platform::Value samples
        = coder.decodeObjectOfClasses({platform::ArchiveClass::Array, platform::ArchiveClass::Number}, "samples");
    const platform::ValueArray* list = samples.asArray();
    if (!list) {
        fail("samples");
        return;
    }
    m_samples.clear();
    for (const platform::Value& sample : *list) {
        const std::optional<double> value = sample.isNumber() ? sample.toDouble() : std::nullopt;
        if (!value) {
            fail("samples");
            return;
        }
        m_samples.push_back(*value);
    }
}

platform::Result<platform::ValueData> SampleTimer::archivedData() const
{
    // shared_from_this needs a timer already owned by a shared_ptr, as create makes it. The const
    // is cast away to fit the pointer type; encodeWithCoder itself is const.
    return platform::KeyedArchiver::archivedData(platform::Value(std::const_pointer_cast<platform::Object>(
        std::static_pointer_cast<const platform::Object>(shared_from_this()))));
}

platform::Result<std::shared_ptr<SampleTimer>> SampleTimer::fromArchive(const platform::ValueData& bytes)
{
    auto root = platform::KeyedUnarchiver::unarchivedObject(bytes, {"SampleTimer"});
    if (!root)
        return root.error();
    auto timer = root->objectAs<SampleTimer>();
    if (!timer)
        return platform::Error {platform::kKeyedArchiveErrorDomain,
            static_cast<std::int64_t>(platform::KeyedArchiveError::Damaged), "The archive holds no sample timer.", {}};
    return timer;
}
