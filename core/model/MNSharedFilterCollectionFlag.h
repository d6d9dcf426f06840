#pragma once

// Whether a style is shared between objects. Removing an object from its canvas asks its style
// this, and in a pass over every object of a large canvas that read waited for a line of each
// style that nothing else of the pass had brought in yet. Every style marked shared is counted,
// however it became so (marked, made shared, copied, read from a file) and however it stopped
// (unmarked, destroyed): while the count is zero no style is shared, and the question need not
// reach the style at all.

#include <atomic>
#include <cstdint>

class MNSharedFilterCollectionFlag {
public:
    MNSharedFilterCollectionFlag() = default;
    MNSharedFilterCollectionFlag(const MNSharedFilterCollectionFlag& other) { *this = other.m_shared; }
    MNSharedFilterCollectionFlag& operator=(const MNSharedFilterCollectionFlag& other)
    {
        *this = other.m_shared;
        return *this;
    }
    MNSharedFilterCollectionFlag& operator=(bool shared)
    {
        if (shared != m_shared) {
            s_sharedCount.fetch_add(shared ? 1 : -1, std::memory_order_relaxed);
            m_shared = shared;
        }
        return *this;
    }
    ~MNSharedFilterCollectionFlag() { *this = false; }

    operator bool() const { return m_shared; }

    // How many styles alive are shared.
    static std::int64_t sharedCount() { return s_sharedCount.load(std::memory_order_relaxed); }

private:
    bool m_shared = false;
    static std::atomic<std::int64_t> s_sharedCount;
};
