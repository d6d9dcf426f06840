#pragma once

// A stopwatch that gathers elapsed-time samples and their statistics, kept in keyed archives.
// Offered as a utility for timing the generation stages; nothing in the system calls it.

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <vector>

class SampleTimer : public platform::Object {
public:
    // The current absolute time in seconds (since the platform's reference date).
    using Clock = std::function<double()>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<SampleTimer> create(Clock clock = {});
    // The timer an archive holds: "sum", "sumOfSquares", "count" and "samples" are required,
    // "startTime" read when present; anything missing or of another kind is the archive's error.
    static platform::Result<std::shared_ptr<SampleTimer>> fromArchive(const platform::ValueData& bytes);
    platform::Result<platform::ValueData> archivedData() const;

    void setClock(Clock clock) { m_clock = std::move(clock); }

    void start();
    // The seconds since the last start, recorded as a sample; 0 (nothing recorded) before any
    // start. The start stays, so a second stop measures from it again.
    double stop();

    const std::optional<double>& startTime() const { return m_startTime; }
    std::int64_t count() const { return m_count; }
    double mean() const;
    double variance() const;
    double stdev() const;
    // The middle sample, or the mean of the two middle ones; 0 without samples.
    double median() const;
    const std::vector<double>& allSamples() const { return m_samples; }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    Clock m_clock;
    std::optional<double> m_startTime;
    double m_sum = 0;
    double m_sumOfSquares = 0;
    std::int64_t m_count = 0;
    std::vector<double> m_samples;
};
