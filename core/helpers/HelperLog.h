#pragma once

// Where the helper classes report what they skip or cannot do. Two channels: the model's
// logging entry point (silent by default, a sink may be installed) and the system log
// (standard error unless a sink is installed). Tests install a sink to see the messages.

#include <functional>
#include <string>
#include <string_view>

class HelperLog {
public:
    enum class Channel { LoggingEntryPoint, SystemLog };
    // origin: the reporting class ("HVPathsHelper"); type: the entry point's message type.
    using Sink = std::function<void(Channel channel, std::string_view origin, int type, std::string_view message)>;

    static void logFromObject(std::string_view origin, int type, std::string_view message);
    static void systemLog(std::string_view message);

    // Replaces the sink for every thread; an empty function restores the default. Returns the
    // previous sink.
    static Sink setSink(Sink sink);
};
