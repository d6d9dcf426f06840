/*
 * Packs keyed-archive failures into the general Error type.
 */
#include "platform/foundation/KeyedArchiveFormat.h"

namespace platform {

Error keyedArchiveError(KeyedArchiveError code, std::string reason)
{
    // TooDeep, for example, is stored as 5.
    return Error{kKeyedArchiveErrorDomain, static_cast<std::int64_t>(code), std::move(reason), {}};
}

} // namespace platform
