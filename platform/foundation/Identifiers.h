#pragma once

// Identifiers for objects, canvases, colours, files and multipart boundaries.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Identifiers {
public:
    // A random (version 4) UUID in its 36-character upper-case text form,
    // e.g. "1B4E28BA-2FA1-4D2B-883F-0016D3CCA427".
    static std::string makeUUIDString();
    // The 16 bytes of a random (version 4) UUID.
    static std::array<std::uint8_t, 16> makeUUIDBytes();
    static std::string uuidStringFromBytes(const std::array<std::uint8_t, 16>& bytes);
    // Parses a UUID text in either case; nullopt for anything else.
    static std::optional<std::array<std::uint8_t, 16>> uuidBytesFromString(std::string_view text);

    // A string unique across processes and time: a random UUID, the process id and a per-process
    // counter, e.g. "1B4E28BA-2FA1-4D2B-883F-0016D3CCA427-4711-0000000000000003". Never reused
    // within a process, even if the random source repeats.
    static std::string globallyUniqueString();
};

} // namespace platform
