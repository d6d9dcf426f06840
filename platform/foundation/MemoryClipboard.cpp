/*
 * Keeps the clipboard's content in memory under one mutex, which the methods take after mapping
 * the caller's type to a MIME type. A write replaces whatever was there, so at most one payload is
 * held.
 */
#include "platform/foundation/MemoryClipboard.h"

namespace platform {

std::optional<ValueData> MemoryClipboard::dataForType(std::string_view type) const
{
    const std::string mime = mimeTypeForType(type);
    std::lock_guard lock(m_mutex);
    for (const auto& [itemMime, bytes] : m_items)
        if (itemMime == mime)
            return bytes;
    return std::nullopt;
}

bool MemoryClipboard::setDataForType(const ValueData& data, std::string_view type)
{
    std::string mime = mimeTypeForType(type);
    std::lock_guard lock(m_mutex);
    m_items.clear();
    m_items.emplace_back(std::move(mime), data);
    ++m_changeCount;
    return true;
}

void MemoryClipboard::clearContents()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
    // Clearing counts as a change even when the clipboard was already empty.
    ++m_changeCount;
}

std::vector<std::string> MemoryClipboard::types() const
{
    // Takes a copy through mimeTypes(), which locks m_mutex itself; holding that non-recursive
    // mutex here would deadlock. MIME types that map back to no type are left out.
    std::vector<std::string> mimes = mimeTypes();
    std::vector<std::string> out;
    for (const auto& mime : mimes)
        if (auto type = typeForMimeType(mime))
            out.push_back(*type);
    return out;
}

std::vector<std::string> MemoryClipboard::mimeTypes() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& item : m_items)
        out.push_back(item.first);
    return out;
}

std::uint64_t MemoryClipboard::changeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_changeCount;
}

} // namespace platform
