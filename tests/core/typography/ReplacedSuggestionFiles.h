#pragma once

// Documents the layouts insert, replaced for one test: while alive, the core bundle is the
// shipped one except for its folder "TypographySuggestionFiles", which starts empty and holds
// what the test writes there.

#include "core/model/MNDocument.h"
#include "platform/foundation/Bundle.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace typographytest {

// A resource root for one test whose core bundle is the shipped one except for its folder of
// typography files, which the test fills.
class ReplacedSuggestionFiles {
public:
    ReplacedSuggestionFiles()
    {
        const std::filesystem::path shipped = platform::Bundle::named("core")->bundlePath();
        m_root = std::filesystem::path(testing::TempDir()) / ("typography-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "core" / "TypographySuggestionFiles");
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            if (entry.path().filename() != "TypographySuggestionFiles")
                std::filesystem::create_symlink(entry.path(), m_root / "core" / entry.path().filename());
        m_previous = platform::Bundle::resourcesRoot();
        platform::Bundle::setResourcesRoot(m_root.string());
    }
    ~ReplacedSuggestionFiles()
    {
        platform::Bundle::setResourcesRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string path(const std::string& fileName) const { return (m_root / "core" / "TypographySuggestionFiles" / fileName).string(); }
    void write(const std::string& fileName, const std::shared_ptr<MNDocument>& document) const
    {
        ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path(fileName)));
    }

private:
    std::filesystem::path m_root;
    std::string m_previous;
};

} // namespace typographytest
