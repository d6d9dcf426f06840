#pragma once

// The one way this application unpacks a downloaded archive. Everything in an archive is outside
// input: entry names that climb out of the destination ("..", absolute names, backslashes),
// symbolic links, too many entries and too many bytes are refused, and the archive is unpacked
// into a hidden temporary folder beside the destination that is renamed into place only when every
// entry has been written. A refused or broken archive leaves no destination behind.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::zip {

inline constexpr const char* kZipErrorDomain = "MondrelZip";

enum class ZipErrorCode : std::int64_t {
    CannotOpen = 1,        // not a zip archive, or unreadable
    UnsafeEntryName = 2,   // "..", an absolute name, a backslash or an empty name
    SymbolicLink = 3,
    TooManyEntries = 4,
    TooLarge = 5,          // the entries together are larger than allowed
    CorruptEntry = 6,      // an entry's data cannot be read back whole
    DestinationExists = 7,
    WriteFailed = 8,
    MissingRequiredEntry = 9,
};

struct ZipLimits {
    std::uint64_t maximumTotalBytes = std::uint64_t(500) * 1000 * 1000;
    std::size_t maximumEntries = 1000;
    // Files that must be in the archive (names relative to its root); without one it is refused.
    std::vector<std::string> requiredEntries;
};

struct UnpackedArchive {
    std::string folder;
    std::vector<std::string> files;  // relative names, in the archive's order
    std::uint64_t totalBytes = 0;
};

class ZipUnpacker {
public:
    // Unpacks `archivePath` into `destinationFolder`, which must not exist yet; its parent must.
    static Result<UnpackedArchive> unpack(const std::string& archivePath, const std::string& destinationFolder,
                                          const ZipLimits& limits = {});
    // Whether an entry name stays inside the folder it is unpacked into.
    static bool isSafeEntryName(const std::string& name);
};

} // namespace platform::zip
