#include "core/model/MNClipartLibraryFolders.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

namespace {

std::mutex& overrideLock()
{
    static std::mutex lock;
    return lock;
}

std::string& overridePath()
{
    static std::string path;
    return path;
}

std::optional<std::string> resolved(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error)
        return std::nullopt;
    return canonical.string();
}
} // namespace

void MNClipartLibraryFolders::setClipartPresetsPath(const std::string& folder)
{
    std::lock_guard lock(overrideLock());
    overridePath() = folder;
}

std::string MNClipartLibraryFolders::clipartPresetsPath()
{
    {
        std::lock_guard lock(overrideLock());
        if (!overridePath().empty())
            return platform::FileSystem::isDirectory(overridePath()) ? overridePath() : std::string();
    }
    auto bundle = platform::Bundle::named("core");
    if (!bundle)
        return {};
    const std::string path = platform::FileSystem::appendingPathComponent(bundle->bundlePath(), "ClipartPresets");
    return platform::FileSystem::isDirectory(path) ? path : std::string();
}

std::vector<std::string> MNClipartLibraryFolders::clipartLibraryFolders()
{
    std::vector<std::string> folders;
    if (auto path = resolved(clipartPresetsPath()); path && platform::FileSystem::isDirectory(*path))
        folders.push_back(*path);
    return folders;
}

bool MNClipartLibraryFolders::isFileInsideClipartLibrary(const std::string& path)
{
    const auto file = resolved(path);
    if (!file)
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error) || error)
        return false;
    for (const std::string& folder : clipartLibraryFolders()) {
        const std::string prefix = folder.back() == '/' ? folder : folder + "/";
        if (file->compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}
