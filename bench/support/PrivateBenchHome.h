#pragma once

// A benchmark reads and writes preferences like the application does: unless the caller named
// a home, each benchmark program gets a fresh one, so it never touches the user's settings and
// two programs never see each other's.

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace benchsupport {

inline bool usePrivateHome(const char* name)
{
    if (!std::getenv("MONDREL_HOME")) {
        std::string pattern = std::string("/tmp/mondrel-bench-") + name + "-XXXXXX";
        if (const char* dir = ::mkdtemp(pattern.data()))
            ::setenv("MONDREL_HOME", dir, 1);
    }
    return true;
}

} // namespace benchsupport
