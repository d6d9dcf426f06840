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

namespace {

// Magic numbers are drawn on every change of a plane or descriptor, by every worker of a render
// pass at once: through the one locked generator the workers spent more time waiting for each
// other than drawing. Each thread draws them from its own generator instead, seeded once from
// the process's source.
std::uint64_t nextOnThisThread()
{
    thread_local std::uint64_t state = [] {
        const std::uint64_t high = static_cast<std::uint64_t>(ProcessRandom::next());
        const std::uint64_t low = static_cast<std::uint64_t>(ProcessRandom::next());
        return (high << 31) ^ low ^ reinterpret_cast<std::uintptr_t>(&state);
    }();
    // splitmix64: every state a thread passes through is distinct, and its outputs are well mixed.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

std::int64_t ProcessRandom::newMagicNumber(std::int64_t previous)
{
    std::int64_t value = previous;
    // The same range as a product of two draws of next(): 0 ... 2^62.
    for (int draw = 0; draw < 10 && value == previous; ++draw)
        value = static_cast<std::int64_t>(nextOnThisThread() >> 2);
    return value;
}

void ProcessRandom::seed(std::uint64_t value)
{
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    g.engine.seed(value);
}
