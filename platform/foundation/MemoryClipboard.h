#pragma once

// A clipboard that lives in the process only: the default of Clipboard::general() and what
// tests use. It keeps payloads under their MIME types, as a desktop clipboard would, so the
// type mapping is exercised the same way.

#include "platform/foundation/Clipboard.h"

#include <mutex>
#include <utility>

namespace platform {

class MemoryClipboard : public Clipboard {
public:
    std::optional<ValueData> dataForType(std::string_view type) const override;
    bool setDataForType(const ValueData& data, std::string_view type) override;
    void clearContents() override;
    std::vector<std::string> types() const override;

    // What a desktop clipboard would see: the payloads by MIME type.
    std::vector<std::string> mimeTypes() const;
    // Counts every write, so callers can tell whether anything was written.
    std::uint64_t changeCount() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, ValueData>> m_items; // MIME type, bytes
    std::uint64_t m_changeCount = 0;
};

} // namespace platform
