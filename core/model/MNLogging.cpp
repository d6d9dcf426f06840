#include "core/model/MNLogging.h"

#include "core/helpers/HelperLog.h"

void MNLogging::logFromObjectTypeMessage(std::string_view origin, std::int64_t type, std::string_view message)
{
    HelperLog::logFromObject(origin, static_cast<int>(type), message);
}
