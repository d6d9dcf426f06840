#include "app/panels/LayersPreviewQueue.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

bool LayersPreviewQueue::identityOf(const platform::Object& object, std::string& identifier, std::int64_t& magicNumber)
{
    if (const auto* base = dynamic_cast<const MNBaseObject*>(&object)) {
        identifier = base->uniqueIdentifier();
        magicNumber = base->contentIsDirtyMagicNumber();
    } else if (const auto* canvas = dynamic_cast<const MNObjectsContainer*>(&object)) {
        identifier = canvas->uniqueIdentifier();
        magicNumber = canvas->contentIsDirtyMagicNumber();
    } else {
        return false;
    }
    return !identifier.empty();
}

std::optional<platform::Image> LayersPreviewQueue::validCachedImage(const platform::Object& object, platform::Size size)
{
    std::string identifier;
    std::int64_t magic = 0;
    if (!identityOf(object, identifier, magic))
        return std::nullopt;
    const auto it = m_cache.find(identifier);
    if (it == m_cache.end())
        return std::nullopt;
    if (it->second.contentMagicNumber != magic || it->second.previewSize.width != size.width ||
        it->second.previewSize.height != size.height) {
        m_cache.erase(it);
        return std::nullopt;
    }
    return it->second.image;
}

bool LayersPreviewQueue::enqueue(const std::shared_ptr<platform::Object>& object)
{
    if (!object || m_positions.count(object.get()))
        return false;
    m_queue.push_back(object);
    m_positions.emplace(object.get(), std::prev(m_queue.end()));
    return true;
}

std::shared_ptr<platform::Object> LayersPreviewQueue::takeNext(const std::function<bool(const platform::Object&)>& preferred)
{
    if (m_queue.empty())
        return nullptr;
    auto chosen = m_queue.begin();
    if (preferred)
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (preferred(**it)) {
                chosen = it;
                break;
            }
    auto object = *chosen;
    m_positions.erase(object.get());
    m_queue.erase(chosen);
    return object;
}

void LayersPreviewQueue::removeQueuedObjectsIf(const std::function<bool(const platform::Object&)>& drop)
{
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (drop(**it)) {
            m_positions.erase(it->get());
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

void LayersPreviewQueue::clearQueue()
{
    m_queue.clear();
    m_positions.clear();
}

void LayersPreviewQueue::store(const platform::Object& object, const platform::Image& image, platform::Size size)
{
    std::string identifier;
    std::int64_t magic = 0;
    if (image.isNull() || !identityOf(object, identifier, magic))
        return;
    m_cache[identifier] = CacheEntry{image, magic, size};
}

void LayersPreviewQueue::invalidate(const platform::Object& object)
{
    // A whole document's rows are invalidated when it opens, before any preview is made.
    if (m_cache.empty())
        return;
    std::string identifier;
    std::int64_t magic = 0;
    if (identityOf(object, identifier, magic))
        m_cache.erase(identifier);
}

const LayersPreviewQueue::CacheEntry* LayersPreviewQueue::cachedEntry(const platform::Object& object) const
{
    std::string identifier;
    std::int64_t magic = 0;
    if (!identityOf(object, identifier, magic))
        return nullptr;
    const auto it = m_cache.find(identifier);
    return it == m_cache.end() ? nullptr : &it->second;
}

bool LayersPreviewQueue::backingStoreScaleDidChange(double scale)
{
    if (scale == m_lastKnownBackingStoreScale)
        return false;
    const double previous = m_lastKnownBackingStoreScale;
    m_lastKnownBackingStoreScale = scale;
    m_cache.clear();
    return previous != 0;
}
