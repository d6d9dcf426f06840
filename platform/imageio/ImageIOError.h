#pragma once

// Errors of the image decoders and encoders: platform::Error values in one domain.

#include "platform/foundation/Error.h"

#include <string>

namespace platform {

inline constexpr const char* kImageIOErrorDomain = "MondrelImageIO";

enum class ImageIOErrorCode : int {
    UnsupportedFormat = 1, // not a format we read, or an encoder that is not present
    CorruptData = 2,       // truncated or malformed bytes
    TooLarge = 3,          // a side above kMaxImageDimension or pixels above the memory budget
    InvalidArgument = 4,   // null image, frames of different sizes, calls out of order
    EncodeFailed = 5,      // the library refused to encode
};

class ImageIOError {
public:
    static Error make(ImageIOErrorCode code, const std::string& message);
};

} // namespace platform
