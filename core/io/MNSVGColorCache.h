#pragma once

// The colours the SVG importer has read, shared by every import of the process: SVG files
// repeat a few colour texts very often, and each distinct text is read once. Texts that are
// no colour are remembered too. Safe to use from any thread; it holds at most kMaximumCount
// entries and forgets the oldest first.

#include "platform/graphics/Color.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class MNSVGColorCache {
public:
    static constexpr std::size_t kMaximumCount = 4096;
    // Longer texts are read each time instead of being kept.
    static constexpr std::size_t kMaximumKeyLength = 128;

    static MNSVGColorCache& shared();

    // Outer none: not in the cache; inner none: remembered as no colour.
    std::optional<std::optional<platform::Color>> lookup(const std::string& text);
    void store(const std::string& text, const std::optional<platform::Color>& color);

    std::uint64_t hits() const;
    std::uint64_t misses() const;
    std::size_t count() const;
    void removeAllEntries();

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::optional<platform::Color>> m_entries;
    std::deque<std::string> m_order;
    std::uint64_t m_hits = 0;
    std::uint64_t m_misses = 0;
};
