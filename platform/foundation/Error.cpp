#include "platform/foundation/Error.h"

#include <cstring>

#include <fmt/format.h>

namespace platform {

std::string Error::description() const
{
    std::string text = fmt::format("{} {}: {}", domain, code, localizedDescription);
    if (!recoverySuggestion.empty())
        text += fmt::format(" ({})", recoverySuggestion);
    return text;
}

Error Error::fromErrno(int errnoValue, const std::string& what)
{
    char buffer[256];
    // The GNU variant returns the message, which may or may not live in the buffer.
    const char* message = strerror_r(errnoValue, buffer, sizeof buffer);
    return Error {kPOSIXErrorDomain, errnoValue, fmt::format("{}: {}", what, message), {}};
}

} // namespace platform
