#pragma once

// The logging entry point of the model and the compositor; the floors below log through
// HelperLog, where this forwards. It writes nothing; callers rely on no side effect. Tests see
// the messages through HelperLog's sink.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Object;
}

class MNLogging {
public:
    // origin: the reporting class ("HVPathsHelper"); type: 0 or 1 by the callers' convention.
    static void logFromObjectTypeMessage(std::string_view origin, std::int64_t type, std::string_view message);
    // The same with the reporting object itself (none allowed); its short description is the
    // origin.
    static void logFromObjectTypeMessage(const platform::Object* object, std::int64_t type, std::string_view message);

    // Whether messages about the object are wanted: a canvas object, a representation or a
    // plane asks the canvas its object lives in; a canvas or a compositor its own flag;
    // anything else (and nothing) yes.
    static bool checkIfLoggingShouldBeActiveForObject(const platform::Object* object);
    // "<OBJECT %x %@>" for a canvas object, "<OBJECT REP %x %@>" for a representation,
    // "<PLANE %@ of %@>" for a plane, "<Compositor>", "<Container>", or the class name.
    static std::string logFromObjectStringForObject(const platform::Object* object);
    // An address as the log lines write it (lower-case hexadecimal, no prefix).
    static std::string addressText(const void* address);
};
