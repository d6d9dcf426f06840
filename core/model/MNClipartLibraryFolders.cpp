#include "core/model/MNClipartLibraryFolders.h"

#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {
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

std::string MNClipartLibraryFolders::clipartPresetsPath()
{
    auto bundle = platform::Bundle::named("core");
    if (!bundle)
        return {};
    const std::string path = platform::FileSystem::appendingPathComponent(bundle->bundlePath(), "ClipartPresets");
    return platform::FileSystem::isDirectory(path) ? path : std::string();
}

std::string MNClipartLibraryFolders::userClipartPresetsPath()
{
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName()), "Clipart");
}

std::vector<std::string> MNClipartLibraryFolders::clipartLibraryFolders()
{
    std::vector<std::string> folders;
    for (const std::string& folder : {clipartPresetsPath(), userClipartPresetsPath()})
        if (auto path = resolved(folder); path && platform::FileSystem::isDirectory(*path))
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
