#pragma once

// A parallel loop over a range of integers in chunks, for loops whose chunks are too small to be
// worth a call each through Dispatch::apply (rows of a picture, tiles of a render).
//
// ThreadSanitizer cannot see the hand-over inside oneTBB (the library is not instrumented): every
// value the caller wrote before the loop and a worker reads looks like a race to it, which buries
// real races in the loop bodies. Under it the chunks run through Dispatch::apply, which then runs
// on plain threads whose start and join it sees; the loop bodies are the same code either way.

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_THREAD__)
#define MONDREL_PARALLEL_RANGE_ON_PLAIN_THREADS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MONDREL_PARALLEL_RANGE_ON_PLAIN_THREADS 1
#endif
#endif

#if !defined(MONDREL_PARALLEL_RANGE_ON_PLAIN_THREADS)
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#endif

namespace platform {

// Calls body(begin, end) for non-empty sub-ranges that together cover [first, last) once, in
// parallel, and returns when every call has returned. `grain` is a hint: a sub-range that long is
// worth a call of its own; the scheduler may hand out longer or shorter ones. An empty or
// reversed range calls nothing.
template <class Body> void parallelForRange(std::int64_t first, std::int64_t last, std::int64_t grain, const Body& body)
{
    if (last <= first)
        return;
    grain = std::max<std::int64_t>(grain, 1);
#if defined(MONDREL_PARALLEL_RANGE_ON_PLAIN_THREADS)
    const std::int64_t chunks = (last - first - 1) / grain + 1;
    Dispatch::apply(std::size_t(chunks), [&](std::size_t chunk) {
        const std::int64_t begin = first + std::int64_t(chunk) * grain;
        body(begin, std::min(last, begin + grain));
    });
#else
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(first, last, std::size_t(grain)),
                      [&](const tbb::blocked_range<std::int64_t>& range) { body(range.begin(), range.end()); });
#endif
}

// Calls work(i) for every i in [0, count) on at most `lanes` workers (at least one), each taking
// the next index as it becomes free, until `stop` (when given) answers true; one lane runs the
// indices in order on the calling thread. For work whose thread count is a setting (a
// benchmark's one-thread side, a task's bound on parallel model runs).
template <class Work, class Stop>
void parallelForIndexOnLanes(std::size_t count, std::size_t lanes, const Work& work, const Stop& stop)
{
    lanes = std::min(count, std::max<std::size_t>(lanes, 1));
    std::atomic<std::size_t> next {0};
    auto lane = [&](std::size_t) {
        for (;;) {
            if (stop())
                return;
            const std::size_t index = next.fetch_add(1);
            if (index >= count)
                return;
            work(index);
        }
    };
    if (lanes <= 1)
        lane(0);
    else
        Dispatch::apply(lanes, lane);
}
template <class Work> void parallelForIndexOnLanes(std::size_t count, std::size_t lanes, const Work& work)
{
    parallelForIndexOnLanes(count, lanes, work, [] { return false; });
}

} // namespace platform
