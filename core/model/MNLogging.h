#pragma once

// Minimal form until the document model's logging work lands.
// The single logging entry point of the model and the helpers. It writes nothing; callers rely
// on no side effect. Tests see the messages through HelperLog's sink.

#include <cstdint>
#include <string_view>

class MNLogging {
public:
    // origin: the reporting class ("HVPathsHelper"); type: 0 or 1 by the callers' convention.
    static void logFromObjectTypeMessage(std::string_view origin, std::int64_t type, std::string_view message);
};
