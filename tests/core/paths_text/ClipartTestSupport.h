#pragma once

// A clipart library of small path-text files in a fresh MONDREL_HOME, for the clipart tests; the
// clipart that ships with the application is hidden so that listings hold only these files.

#include "core/presets/MNClipartManager.h"
#include "platform/foundation/FileSystem.h"
#include "tests/support/ClipartLibraryOfItsOwn.h"
#include "tests/core/objects/ObjectsTestSupport.h"
#include "tests/platform/foundation/TemporaryFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace cliparttest {

// Path text of a closed rectangle (x, y, w, h).
inline std::string rectangleText(double x, double y, double w, double h)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "MOVE:%f;%f\rLINE:%f;%f\rLINE:%f;%f\rLINE:%f;%f\rCLOS:\r", x, y, x + w, y, x + w, y + h, x, y + h);
    return buffer;
}

class Library : public objectstest::Canvas {
protected:
    void SetUp() override
    {
        if (const char* home = std::getenv("MONDREL_HOME"))
            savedHome = home;
        setenv("MONDREL_HOME", home.path().c_str(), 1);
        objectstest::Canvas::SetUp();
    }
    void TearDown() override
    {
        objectstest::Canvas::TearDown();
        if (savedHome)
            setenv("MONDREL_HOME", savedHome->c_str(), 1);
        else
            unsetenv("MONDREL_HOME");
    }
    // Writes a clipart file into a category folder of the user's library; answers its path.
    std::string addClipart(const std::string& category, const std::string& name, const std::string& text)
    {
        const std::string folder =
            platform::FileSystem::appendingPathComponent(MNClipartManager::clipartPresetsPath(), category);
        EXPECT_TRUE(platform::FileSystem::createDirectories(folder).ok());
        const std::string path = platform::FileSystem::appendingPathComponent(folder, name);
        EXPECT_TRUE(platform::FileSystem::writeFile(path, text.data(), text.size()).ok());
        return path;
    }

    ClipartLibraryOfItsOwn ownLibrary;
    TemporaryFolder home;
    std::optional<std::string> savedHome;
};

} // namespace cliparttest
