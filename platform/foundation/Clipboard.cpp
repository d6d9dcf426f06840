/*
 * Holds the process's general clipboard and a two-way table between model types and MIME types,
 * all in one state object guarded by one mutex. A type with no registered MIME type gets the
 * private prefix plus its own name, and typeForMimeType strips that prefix again, so such names
 * round-trip without registration.
 */
#include "platform/foundation/Clipboard.h"

#include "platform/foundation/MemoryClipboard.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

constexpr std::string_view kPrivatePrefix = "application/x-mondrel-type-";

struct ClipboardState {
    std::mutex mutex;
    std::shared_ptr<Clipboard> general;
    std::map<std::string, std::string, std::less<>> mimeByType;
    std::map<std::string, std::string, std::less<>> typeByMime;
};

ClipboardState& state()
{
    static ClipboardState s;
    return s;
}

} // namespace

std::shared_ptr<Clipboard> Clipboard::general()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Also applies after setGeneral(nullptr): the next call makes a new MemoryClipboard.
    if (!s.general)
        s.general = std::make_shared<MemoryClipboard>();
    return s.general;
}

void Clipboard::setGeneral(std::shared_ptr<Clipboard> clipboard)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.general = std::move(clipboard);
}

void Clipboard::registerMimeTypeForType(std::string_view type, std::string_view mimeType)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The last registration wins in each direction; a type given a new MIME type is still
    // recognised under its earlier one.
    s.mimeByType[std::string(type)] = std::string(mimeType);
    s.typeByMime[std::string(mimeType)] = std::string(type);
}

std::string Clipboard::mimeTypeForType(std::string_view type)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (auto it = s.mimeByType.find(type); it != s.mimeByType.end())
        return it->second;
    return std::string(kPrivatePrefix) + std::string(type);
}

std::optional<std::string> Clipboard::typeForMimeType(std::string_view mimeType)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (auto it = s.typeByMime.find(mimeType); it != s.typeByMime.end())
        return it->second;
    // The strict > refuses the bare prefix, which would give an empty type name.
    if (mimeType.size() > kPrivatePrefix.size() && mimeType.substr(0, kPrivatePrefix.size()) == kPrivatePrefix)
        return std::string(mimeType.substr(kPrivatePrefix.size()));
    return std::nullopt;
}

} // namespace platform
