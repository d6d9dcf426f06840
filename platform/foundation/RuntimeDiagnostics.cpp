/*
 * Hands each reported problem to the installed handler, or to a stderr printer when none is set.
 * Handler and mutex are function-local statics, made on first use.
 */
#include "platform/foundation/RuntimeDiagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex& handlerMutex()
{
    static std::mutex m;
    return m;
}

RuntimeDiagnosticHandler& currentHandler()
{
    static RuntimeDiagnosticHandler handler;
    return handler;
}

void defaultReport(const std::string& message)
{
    // Read once, at the first default report, so later changes to the variable do nothing. Unset,
    // empty and exactly "0" mean off; "false" turns it on.
    static const bool enabled = [] {
        const char* v = std::getenv("MONDREL_DEBUG");
        return v && *v && std::string(v) != "0";
    }();
    if (enabled)
        std::fprintf(stderr, "mondrel: %s\n", message.c_str());
}

} // namespace

RuntimeDiagnosticHandler setRuntimeDiagnosticHandler(RuntimeDiagnosticHandler handler)
{
    std::lock_guard lock(handlerMutex());
    return std::exchange(currentHandler(), std::move(handler));
}

bool reportRuntimeProblem(const std::string& message)
{
    // A copy, so a handler that was just replaced may still be running on another thread.
    RuntimeDiagnosticHandler handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = currentHandler();
    }
    // Called outside the lock so that a handler may itself report or swap handlers.
    if (handler) {
        handler(message);
        return true;
    }
    defaultReport(message);
    return false;
}

} // namespace platform
