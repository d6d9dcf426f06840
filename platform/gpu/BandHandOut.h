#pragma once

// Hands the bands of a pass to threads one at a time, each band exactly once. The bands are
// split beforehand into ranges of neighbours, one per thread expected: a thread opening a
// range takes its bands from the front, so it draws neighbours (and reads the triangles they
// share once); a thread whose range is done takes bands from the back of the range with the
// most left. One band at a time keeps the end of a pass short when a thread is held up (by
// a slow band, or by the system taking its core away), where runs of several bands left the
// rest waiting for a whole run.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace platform::gpu {

class BandHandOut {
public:
    // Ranges of indices: range r is [starts[r], starts[r + 1]).
    void reset(std::span<const uint32_t> starts);
    uint32_t rangeCount() const { return count_; }
    // The next index from the front of range `range`; false when it has none left.
    bool takeFront(uint32_t range, uint32_t& index);
    // The next index from the back of the range with the most left; false when none is left
    // anywhere.
    bool steal(uint32_t& index);

private:
    // front in the high half, end in the low: one word, so a take from either side is one
    // compare-and-swap. On lines of their own, as every thread updates one.
    struct alignas(64) Range {
        std::atomic<uint64_t> frontEnd{0};
    };
    static bool takeBack(Range& range, uint32_t& index);

    std::unique_ptr<Range[]> ranges_;
    uint32_t capacity_ = 0, count_ = 0;
};

} // namespace platform::gpu
