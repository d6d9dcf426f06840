#pragma once

// The sizes of a shaped array's dimensions, batch first: at most kMaximumRank of them, held in
// place (a shaped array allocates nothing but its scalars). Reads like a small vector.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <vector>

namespace platform::ml {

inline constexpr std::size_t kMaximumRank = 8;

class Shape {
public:
    using value_type = std::int64_t;
    using const_iterator = const std::int64_t*;
    using iterator = std::int64_t*;

    Shape() = default;
    Shape(std::initializer_list<std::int64_t> sizes) { assign(sizes.begin(), sizes.end()); }
    // More than kMaximumRank sizes stop the process: callers with outside shapes check first
    // (elementCount refuses them).
    Shape(std::span<const std::int64_t> sizes) { assign(sizes.begin(), sizes.end()); }
    Shape(const std::vector<std::int64_t>& sizes) { assign(sizes.begin(), sizes.end()); }
    template <class Iterator>
    Shape(Iterator first, Iterator last)
    {
        assign(first, last);
    }

    std::size_t size() const { return m_rank; }
    bool empty() const { return m_rank == 0; }
    const std::int64_t* data() const { return m_sizes.data(); }
    std::int64_t* data() { return m_sizes.data(); }
    const_iterator begin() const { return m_sizes.data(); }
    const_iterator end() const { return m_sizes.data() + m_rank; }
    iterator begin() { return m_sizes.data(); }
    iterator end() { return m_sizes.data() + m_rank; }
    std::int64_t operator[](std::size_t axis) const { return m_sizes[axis]; }
    std::int64_t& operator[](std::size_t axis) { return m_sizes[axis]; }
    std::int64_t at(std::size_t axis) const
    {
        if (axis >= m_rank)
            std::abort();
        return m_sizes[axis];
    }
    std::int64_t front() const { return at(0); }
    std::int64_t back() const { return at(m_rank - 1); }

    operator std::span<const std::int64_t>() const { return {m_sizes.data(), m_rank}; }
    std::vector<std::int64_t> toVector() const { return {begin(), end()}; }

    friend bool operator==(const Shape& a, const Shape& b)
    {
        return a.m_rank == b.m_rank && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        m_rank = 0;
        for (; first != last; ++first) {
            if (m_rank == kMaximumRank)
                std::abort();
            m_sizes[m_rank++] = static_cast<std::int64_t>(*first);
        }
    }

    std::array<std::int64_t, kMaximumRank> m_sizes {};
    std::size_t m_rank = 0;
};

} // namespace platform::ml
