#include "core/helpers/HelperLog.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

HelperLog::Sink& currentSink()
{
    static HelperLog::Sink sink;
    return sink;
}

void deliver(HelperLog::Channel channel, std::string_view origin, int type, std::string_view message)
{
    HelperLog::Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(channel, origin, type, message);
        return;
    }
    // The logging entry point writes nothing by default; only system-log lines are printed.
    if (channel == HelperLog::Channel::SystemLog)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace

void HelperLog::logFromObject(std::string_view origin, int type, std::string_view message)
{
    deliver(Channel::LoggingEntryPoint, origin, type, message);
}

void HelperLog::systemLog(std::string_view message)
{
    deliver(Channel::SystemLog, {}, 0, message);
}

HelperLog::Sink HelperLog::setSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}
