#include "core/presets/MNClipartManager.h"

#include "core/model/MNPreferenceController.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>
#include <filesystem>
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

bool hasSuffix(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> sortedEntries(const std::string& folder)
{
    std::vector<std::string> paths;
    auto names = platform::FileSystem::contentsOfDirectory(folder);
    if (!names)
        return paths;
    std::vector<std::string> sorted = *names;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted)
        paths.push_back(platform::FileSystem::appendingPathComponent(folder, name));
    return paths;
}

} // namespace

std::string MNClipartManager::clipartPresetsPath()
{
    auto bundle = platform::Bundle::named("core");
    if (!bundle)
        return {};
    const std::string path = platform::FileSystem::appendingPathComponent(bundle->bundlePath(), "ClipartPresets");
    return platform::FileSystem::isDirectory(path) ? path : std::string();
}

std::string MNClipartManager::userClipartPresetsPath()
{
    return platform::FileSystem::appendingPathComponent(
        platform::FileSystem::applicationSupportFolder(MNPreferenceController::applicationBundleName()), "Clipart");
}

std::vector<std::string> MNClipartManager::clipartLibraryFolders()
{
    std::vector<std::string> folders;
    for (const std::string& folder : {clipartPresetsPath(), userClipartPresetsPath()})
        if (auto path = resolved(folder); path && platform::FileSystem::isDirectory(*path))
            folders.push_back(*path);
    return folders;
}

bool MNClipartManager::isFileInsideClipartLibrary(const std::string& path)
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

std::vector<std::string> MNClipartManager::allClipartPresetCategoryPaths()
{
    std::vector<std::string> categories;
    for (const std::string& root : clipartLibraryFolders())
        for (const std::string& entry : sortedEntries(root))
            if (platform::FileSystem::isDirectory(entry))
                categories.push_back(entry);
    return categories;
}

std::vector<std::string> MNClipartManager::allClipartPathsInCategoryPath(const std::string& categoryPath)
{
    return sortedEntries(categoryPath);
}

std::vector<std::shared_ptr<MNPathClipartObject>> MNClipartManager::objectsForClipartFile(const std::string& path)
{
    if (!hasSuffix(path, kClipartFileExtension))
        return {};
    auto clipart = std::make_shared<MNPathClipartObject>();
    clipart->initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(nullptr, path, std::nullopt);
    return {clipart};
}

std::vector<MNClipartCategory> MNClipartManager::allAvailableClipartsAsMNObjects()
{
    std::vector<MNClipartCategory> categories;
    for (const std::string& folder : allClipartPresetCategoryPaths()) {
        MNClipartCategory category;
        category.nameKey = "_ClipartCategoryName_" + platform::FileSystem::lastPathComponent(folder);
        category.name = MNPropertyDescriptionBuilder::localized(category.nameKey.c_str());
        for (const std::string& file : allClipartPathsInCategoryPath(folder))
            for (auto& clipart : objectsForClipartFile(file))
                category.clipartPresets.push_back(std::move(clipart));
        if (!category.clipartPresets.empty())
            category.thumbnail = category.clipartPresets.front()->thumbnail();
        categories.push_back(std::move(category));
    }
    return categories;
}
