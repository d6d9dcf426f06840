#pragma once

// The layers panel's previews: a queue of objects and canvases waiting for one (oldest first,
// no duplicates) and a cache of finished previews by identifier, valid while the object's
// content magic number and the requested size are unchanged. The panel drives it: one render
// at a time on a worker, the next 0.05 s after the last finished. Main thread only; Qt-free.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform {
class Object;
}

class LayersPreviewQueue {
public:
    struct CacheEntry {
        platform::Image image;
        std::int64_t contentMagicNumber = 0;
        platform::Size previewSize;
    };

    // An object's identifier and content magic number; false for anything without an identifier.
    static bool identityOf(const platform::Object& object, std::string& identifier, std::int64_t& magicNumber);

    // A cached, still valid image of the object at that size; a stale entry is dropped and
    // none is answered, so the caller queues the object (request()).
    std::optional<platform::Image> validCachedImage(const platform::Object& object, platform::Size size);
    // Queues the object unless it waits already (it keeps its place). Answers whether it was added.
    bool enqueue(const std::shared_ptr<platform::Object>& object);
    bool isQueued(const platform::Object& object) const { return m_positions.count(&object) != 0; }
    std::size_t queuedCount() const { return m_queue.size(); }
    bool empty() const { return m_queue.empty(); }
    // The first queued object that passes the test (visible rows first), else the first one;
    // taken out of the queue. None when empty.
    std::shared_ptr<platform::Object> takeNext(const std::function<bool(const platform::Object&)>& preferred);
    // Drops every queued object that fails the test (objects whose row has gone).
    void removeQueuedObjectsIf(const std::function<bool(const platform::Object&)>& drop);
    void clearQueue();

    void store(const platform::Object& object, const platform::Image& image, platform::Size size);
    void invalidate(const platform::Object& object);
    void invalidateAll() { m_cache.clear(); }
    const CacheEntry* cachedEntry(const platform::Object& object) const;
    std::size_t cacheCount() const { return m_cache.size(); }

    // Records the window's backing scale; answers whether every preview must be made again
    // (a change after the first report, which only records it).
    bool backingStoreScaleDidChange(double scale);
    double lastKnownBackingStoreScale() const { return m_lastKnownBackingStoreScale; }

private:
    std::list<std::shared_ptr<platform::Object>> m_queue;
    std::unordered_map<const platform::Object*, std::list<std::shared_ptr<platform::Object>>::iterator> m_positions;
    std::unordered_map<std::string, CacheEntry> m_cache;
    double m_lastKnownBackingStoreScale = 0;
};
