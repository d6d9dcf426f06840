#pragma once

// The system clipboard as the model sees it: typed byte payloads. Types are the model's own
// names ("MNBaseObjects"); an implementation that talks to a desktop clipboard carries each
// type under the MIME type registered for it (registerMimeTypeForType), or under a private
// "application/x-mondrel-type-<name>" type when none is registered.
//
// The application installs its desktop implementation with setGeneral(); until then, and in
// tests, general() is an in-memory clipboard. Main thread only, like the desktop clipboard.

#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The bytes stored for the type, or none.
    virtual std::optional<ValueData> dataForType(std::string_view type) const = 0;
    // Replaces the whole contents by one payload of the type; false when the clipboard refused.
    virtual bool setDataForType(const ValueData& data, std::string_view type) = 0;
    virtual void clearContents() = 0;
    // The types currently held, in the order they were written.
    virtual std::vector<std::string> types() const = 0;

    // The shared clipboard of the process.
    static std::shared_ptr<Clipboard> general();
    static void setGeneral(std::shared_ptr<Clipboard> clipboard);

    // Type <-> MIME type mapping; thread-safe.
    static void registerMimeTypeForType(std::string_view type, std::string_view mimeType);
    static std::string mimeTypeForType(std::string_view type);
    // The type for a MIME type written by mimeTypeForType, or none for foreign MIME types.
    static std::optional<std::string> typeForMimeType(std::string_view mimeType);
};

} // namespace platform
