#include "core/helpers/MNTessellationCache.h"

#include <bit>
#include <list>
#include <mutex>
#include <unordered_map>

namespace {

struct Entry {
    platform::Path outline;
    double flatness = 0;
    FloatDataPointer triangles;
    std::size_t bytes = 0;
};

struct Table {
    std::mutex lock;
    // Most recently asked first.
    std::list<Entry> entries;
    std::unordered_multimap<std::uint64_t, std::list<Entry>::iterator> byKey;
    std::size_t bytes = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

Table& table()
{
    static Table* shared = new Table; // never destroyed: rendering threads may ask at exit
    return *shared;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t keyOf(const platform::Path& outline, double flatness)
{
    std::uint64_t h = mix(0, std::bit_cast<std::uint64_t>(flatness));
    for (const platform::PathElement& e : outline.elements()) {
        h = mix(h, static_cast<std::uint64_t>(e.type));
        for (int i = 0; i < e.pointCount(); ++i) {
            h = mix(h, std::bit_cast<std::uint64_t>(e.points[i].x));
            h = mix(h, std::bit_cast<std::uint64_t>(e.points[i].y));
        }
    }
    return h;
}

std::size_t bytesOf(const platform::Path& outline, const FloatDataPointer& triangles)
{
    return outline.elementCount() * sizeof(platform::PathElement) + (triangles ? triangles->size() * sizeof(float) : 0) +
           128;
}

} // namespace

FloatDataPointer MNTessellationCache::trianglesForOutline(const platform::Path& outline, double flatness,
                                                           const std::function<FloatDataPointer()>& make)
{
    Table& t = table();
    const std::uint64_t key = keyOf(outline, flatness);
    {
        std::lock_guard guard(t.lock);
        auto [first, last] = t.byKey.equal_range(key);
        for (auto it = first; it != last; ++it) {
            Entry& e = *it->second;
            if (e.flatness == flatness && (e.outline.isSameStorage(outline) || e.outline == outline)) {
                t.entries.splice(t.entries.begin(), t.entries, it->second);
                ++t.hits;
                return e.triangles;
            }
        }
        ++t.misses;
    }
    FloatDataPointer triangles = make();
    if (!triangles)
        return triangles;
    const std::size_t bytes = bytesOf(outline, triangles);
    // An outline bigger than a quarter of the budget would push out everything else.
    if (bytes > kByteBudget / 4)
        return triangles;
    std::lock_guard guard(t.lock);
    t.entries.push_front(Entry{outline, flatness, triangles, bytes});
    t.byKey.emplace(key, t.entries.begin());
    t.bytes += bytes;
    while (t.bytes > kByteBudget && !t.entries.empty()) {
        auto oldest = std::prev(t.entries.end());
        const std::uint64_t oldKey = keyOf(oldest->outline, oldest->flatness);
        auto [first, last] = t.byKey.equal_range(oldKey);
        for (auto it = first; it != last; ++it)
            if (it->second == oldest) {
                t.byKey.erase(it);
                break;
            }
        t.bytes -= oldest->bytes;
        t.entries.erase(oldest);
    }
    return triangles;
}

MNTessellationCache::Statistics MNTessellationCache::statistics()
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    return Statistics{t.hits, t.misses, t.entries.size(), t.bytes};
}

void MNTessellationCache::removeAll()
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    t.entries.clear();
    t.byKey.clear();
    t.bytes = 0;
}
