#include "core/presets/MNClipartManager.h"

#include "core/model/MNClipartLibraryFolders.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>

namespace {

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
    return MNClipartLibraryFolders::clipartPresetsPath();
}

std::string MNClipartManager::userClipartPresetsPath()
{
    return MNClipartLibraryFolders::userClipartPresetsPath();
}

std::vector<std::string> MNClipartManager::clipartLibraryFolders()
{
    return MNClipartLibraryFolders::clipartLibraryFolders();
}

bool MNClipartManager::isFileInsideClipartLibrary(const std::string& path)
{
    return MNClipartLibraryFolders::isFileInsideClipartLibrary(path);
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
        // A folder the user made has no text of its own: its name is the best title there is.
        if (category.name == category.nameKey)
            category.name = platform::FileSystem::lastPathComponent(folder);
        for (const std::string& file : allClipartPathsInCategoryPath(folder))
            for (auto& clipart : objectsForClipartFile(file))
                category.clipartPresets.push_back(std::move(clipart));
        if (!category.clipartPresets.empty())
            category.thumbnail = category.clipartPresets.front()->thumbnail();
        categories.push_back(std::move(category));
    }
    return categories;
}
