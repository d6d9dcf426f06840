#pragma once

// The programs of other projects the tests read our files back with (Pillow, ImageMagick,
// poppler, Ghostscript, the desktop file and MIME tools), called by their Debian paths: a
// python3 earlier on PATH (a virtual environment, a version manager) may lack Pillow, and a
// tool of another build may read files differently. scripts/setup installs every one of them
// (scripts/packages.txt).
//
// A test that needs a missing tool skips on a developer's machine and fails in CI (CI=true),
// where a skipped check would let a regression land unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace mondrel::test {

inline constexpr const char* kPython3 = "/usr/bin/python3";
inline constexpr const char* kIdentify = "/usr/bin/identify";
inline constexpr const char* kPdfToPpm = "/usr/bin/pdftoppm";
inline constexpr const char* kPdfInfo = "/usr/bin/pdfinfo";
inline constexpr const char* kGhostscript = "/usr/bin/gs";
inline constexpr const char* kDesktopFileValidate = "/usr/bin/desktop-file-validate";
inline constexpr const char* kUpdateMimeDatabase = "/usr/bin/update-mime-database";

inline bool runsInCI()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

inline bool toolIsInstalled(const char* path)
{
    return ::access(path, X_OK) == 0;
}

// Whether Debian's python3 imports the module (plistlib, PIL).
inline bool pythonModuleIsInstalled(const std::string& module)
{
    if (!toolIsInstalled(kPython3))
        return false;
    const std::string command = std::string(kPython3) + " -c 'import " + module + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace mondrel::test

// Skips the test when `installed` is false, or fails it under CI=true; `what` names the tool and
// its Debian package.
#define MONDREL_REQUIRE_TOOL(installed, what)                                                                      \
    do {                                                                                                           \
        if (!(installed)) {                                                                                        \
            if (::mondrel::test::runsInCI())                                                                       \
                FAIL() << what << " is missing; scripts/setup installs it";                                       \
            else                                                                                                   \
                GTEST_SKIP() << what << " is missing; scripts/setup installs it";                                 \
        }                                                                                                          \
    } while (false)
