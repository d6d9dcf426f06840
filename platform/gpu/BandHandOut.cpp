#include "platform/gpu/BandHandOut.h"

namespace platform::gpu {

namespace {

constexpr uint64_t pack(uint32_t front, uint32_t end) { return uint64_t(front) << 32 | end; }
constexpr uint32_t frontOf(uint64_t word) { return uint32_t(word >> 32); }
constexpr uint32_t endOf(uint64_t word) { return uint32_t(word); }

} // namespace

void BandHandOut::reset(std::span<const uint32_t> starts)
{
    count_ = starts.empty() ? 0 : uint32_t(starts.size() - 1);
    if (count_ > capacity_) {
        ranges_ = std::make_unique<Range[]>(count_);
        capacity_ = count_;
    }
    for (uint32_t r = 0; r < count_; ++r)
        ranges_[r].frontEnd.store(pack(starts[r], starts[r + 1]), std::memory_order_relaxed);
}

bool BandHandOut::takeFront(uint32_t r, uint32_t& index)
{
    if (r >= count_)
        return false;
    Range& range = ranges_[r];
    uint64_t word = range.frontEnd.load(std::memory_order_relaxed);
    while (frontOf(word) < endOf(word))
        if (range.frontEnd.compare_exchange_weak(word, pack(frontOf(word) + 1, endOf(word)), std::memory_order_relaxed)) {
            index = frontOf(word);
            return true;
        }
    return false;
}

bool BandHandOut::takeBack(Range& range, uint32_t& index)
{
    uint64_t word = range.frontEnd.load(std::memory_order_relaxed);
    while (frontOf(word) < endOf(word))
        if (range.frontEnd.compare_exchange_weak(word, pack(frontOf(word), endOf(word) - 1), std::memory_order_relaxed)) {
            index = endOf(word) - 1;
            return true;
        }
    return false;
}

bool BandHandOut::steal(uint32_t& index)
{
    // From the back of the range with the most left, away from the thread at its front.
    for (;;) {
        uint32_t most = 0, best = count_;
        for (uint32_t r = 0; r < count_; ++r) {
            const uint64_t word = ranges_[r].frontEnd.load(std::memory_order_relaxed);
            if (frontOf(word) < endOf(word) && endOf(word) - frontOf(word) > most) {
                most = endOf(word) - frontOf(word);
                best = r;
            }
        }
        if (best == count_)
            return false;
        if (takeBack(ranges_[best], index))
            return true;
    }
}

} // namespace platform::gpu
