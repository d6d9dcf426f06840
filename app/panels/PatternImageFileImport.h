#pragma once

// Turns a picture file the user chose into a new image pattern. The file is decoded here, once,
// so that a damaged file or one too large to tile is refused before anything changes; the
// pattern then holds the decoded pixels (saved with the document) and never reads the file
// again, so documents do not depend on where the picture lay.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <memory>
#include <string>

class MNPattern;

class PatternImageFileImport {
public:
    static constexpr const char* kErrorDomain = "PatternImageFileImport";
    static constexpr std::int64_t kErrorCodeUnreadable = 1;
    static constexpr std::int64_t kErrorCodeTooLarge = 2;
    // A tile is drawn again and again: a picture beyond this is refused.
    static constexpr std::uint64_t kMaximumPixelCount = 100'000'000;

    // PNG, JPEG, TIFF, HEIF and the other formats the decoders read, told by the bytes.
    static platform::Result<std::shared_ptr<MNPattern>> patternFromImageFile(const std::string& path);
};
