#pragma once

// Hides the clipart that ships with the application, so that a test sees only the library it
// builds in the user's folder: while alive, the resources are a mirror of the real ones (links
// to every entry) whose core bundle lacks the "ClipartPresets" folder.

#include "platform/foundation/Bundle.h"
#include "tests/platform/foundation/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cliparttest {

class ClipartLibraryOfItsOwn {
public:
    ClipartLibraryOfItsOwn() : m_realRoot(platform::Bundle::resourcesRoot())
    {
        namespace fs = std::filesystem;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_realRoot, error)) {
            const fs::path mirrored = fs::path(m_mirror.path()) / entry.path().filename();
            if (entry.path().filename() != "core") {
                fs::create_directory_symlink(entry.path(), mirrored, error);
                continue;
            }
            fs::create_directory(mirrored, error);
            for (const auto& resource : fs::directory_iterator(entry.path(), error))
                if (resource.path().filename() != "ClipartPresets")
                    fs::create_symlink(resource.path(), mirrored / resource.path().filename(), error);
        }
        EXPECT_FALSE(error) << error.message();
        platform::Bundle::setResourcesRoot(m_mirror.path());
    }
    ~ClipartLibraryOfItsOwn() { platform::Bundle::setResourcesRoot(m_realRoot); }
    ClipartLibraryOfItsOwn(const ClipartLibraryOfItsOwn&) = delete;
    ClipartLibraryOfItsOwn& operator=(const ClipartLibraryOfItsOwn&) = delete;

private:
    std::string m_realRoot;
    TemporaryFolder m_mirror;
};

} // namespace cliparttest
