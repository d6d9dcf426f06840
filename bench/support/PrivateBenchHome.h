#pragma once

// A benchmark reads and writes preferences like the application does: unless the caller named
// a home, each benchmark program gets a fresh one, so it never touches the user's settings and
// two programs never see each other's.

#include "tests/support/TestOutput.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace benchsupport {

inline bool usePrivateHome(const char* name)
{
    if (!std::getenv("MONDREL_HOME")) {
        // In the process's own scratch folder, removed when the benchmark ends.
        const std::string home = mondrel::test::scratchPath(std::string("home-") + name);
        std::error_code ignored;
        std::filesystem::create_directories(home, ignored);
        ::setenv("MONDREL_HOME", home.c_str(), 1);
    }
    return true;
}

} // namespace benchsupport
