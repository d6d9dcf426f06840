/*
 * Keeps parsed colours by their text in a map, with a queue of the same keys in order of arrival,
 * both guarded by one mutex.
 */
#include "core/io/MNSVGColorCache.h"

MNSVGColorCache& MNSVGColorCache::shared()
{
    static MNSVGColorCache cache;
    return cache;
}

std::optional<std::optional<platform::Color>> MNSVGColorCache::lookup(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    auto found = m_entries.find(text);
    if (found == m_entries.end()) {
        ++m_misses;
        return std::nullopt;
    }
    ++m_hits;
    return found->second;
}

void MNSVGColorCache::store(const std::string& text, const std::optional<platform::Color>& color)
{
    if (text.size() > kMaximumKeyLength)
        return;
    std::lock_guard lock(m_mutex);
    // Storing a known text again replaces its colour but not its place in the queue, so each key
    // is queued once and the two containers stay the same size.
    auto [at, inserted] = m_entries.insert_or_assign(text, color);
    if (!inserted)
        return;
    m_order.push_back(text);
    // With 4096 entries held, one new text pushes out the oldest.
    while (m_order.size() > kMaximumCount) {
        m_entries.erase(m_order.front());
        m_order.pop_front();
    }
}

std::uint64_t MNSVGColorCache::hits() const
{
    std::lock_guard lock(m_mutex);
    return m_hits;
}

std::uint64_t MNSVGColorCache::misses() const
{
    std::lock_guard lock(m_mutex);
    return m_misses;
}

std::size_t MNSVGColorCache::count() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

void MNSVGColorCache::removeAllEntries()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_order.clear();
    m_hits = m_misses = 0;
}
