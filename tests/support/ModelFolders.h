#pragma once

// A temporary folder for the model folders a test writes (its own, removed afterwards), and the
// small pieces the machine-learning tests describe their models with.

#include "platform/ml/Model.h"
#include "platform/ml/ScriptModelWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace platform {
// Errors in test failures as "domain code: description".
inline void PrintTo(const Error& error, std::ostream* out)
{
    *out << error.description();
}
} // namespace platform

namespace modeltest {

class ModelFolders {
public:
    ModelFolders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mondrel-models-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data()))
            m_root = made;
        EXPECT_FALSE(m_root.empty());
    }
    ~ModelFolders()
    {
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    ModelFolders(const ModelFolders&) = delete;
    ModelFolders& operator=(const ModelFolders&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path path(const std::string& name) const { return m_root / name; }

    // Writes the model into root/name and returns the folder.
    std::filesystem::path write(const std::string& name, const platform::ml::ScriptModel& model) const
    {
        const auto folder = path(name);
        auto written = platform::ml::writeScriptModel(folder, model);
        EXPECT_TRUE(written.ok()) << written.error().description();
        return folder;
    }

    static void writeFile(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_root;
};

inline platform::ml::FeatureDescription array(std::string name, platform::ml::Shape shape,
                                              platform::ml::ElementType type = platform::ml::ElementType::float32)
{
    return {std::move(name), platform::ml::FeatureType::multiArray, type, std::move(shape)};
}

inline platform::ml::FeatureDescription feature(std::string name, platform::ml::FeatureType type)
{
    return {std::move(name), type, platform::ml::ElementType::float32, {}};
}

} // namespace modeltest
