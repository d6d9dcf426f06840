/*
 * Builds image errors in one shared domain, widening the enum code to 64 bits.
 */
#include "platform/imageio/ImageIOError.h"

namespace platform {

Error ImageIOError::make(ImageIOErrorCode code, const std::string& message)
{
    return Error {kImageIOErrorDomain, static_cast<std::int64_t>(code), message, {}};
}

} // namespace platform
