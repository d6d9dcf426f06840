#include "core/helpers/ProcessRandom.h"

#include <chrono>
#include <mutex>
#include <random>

namespace {

struct Generator {
    std::mutex mutex;
    std::mt19937_64 engine;
    Generator()
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        engine.seed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    }
};

Generator& generator()
{
    static Generator instance;
    return instance;
}

} // namespace

std::int32_t ProcessRandom::next()
{
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    return static_cast<std::int32_t>(g.engine() >> 33);
}

std::int64_t ProcessRandom::newMagicNumber(std::int64_t previous)
{
    std::int64_t value = previous;
    for (int draw = 0; draw < 10 && value == previous; ++draw)
        value = static_cast<std::int64_t>(next()) * static_cast<std::int64_t>(next());
    return value;
}

void ProcessRandom::seed(std::uint64_t value)
{
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    g.engine.seed(value);
}
