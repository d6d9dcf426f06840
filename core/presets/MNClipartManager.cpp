/*
 * Turns the clipart folders on disk into categories, objects and random picks. Listing goes in
 * steps, from library roots to category folders to files to objects, and both the full listing and
 * the random picks walk that path. Lookup by file and category name goes its own way: it builds
 * one path, checks it against the library and looks at the outline before it hands the object out.
 * No object is kept here between calls, so asking twice for one file builds two separate objects.
 */
#include "core/presets/MNClipartManager.h"

#include "core/helpers/ProcessRandom.h"
#include "core/model/MNClipartLibraryFolders.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "platform/foundation/FileSystem.h"

namespace {

using platform::FileSystem;

// A folder that can't be listed gives the same empty list as an empty folder. Entries keep the
// order the directory listing returns; category order, file order and random picks all rest on it.
std::vector<std::string> sortedEntries(const std::string& folder)
{
    std::vector<std::string> paths;
    auto names = FileSystem::visibleContentsOfDirectory(folder);
    if (!names)
        return paths;
    for (const std::string& name : *names)
        paths.push_back(FileSystem::appendingPathComponent(folder, name));
    return paths;
}

std::vector<std::string> clipartFilesOfCategory(const std::string& category)
{
    std::vector<std::string> files;
    for (auto& path : MNClipartManager::allClipartPathsInCategoryPath(category))
        if (FileSystem::pathExtension(path) == MNClipartManager::kClipartFileExtension)
            files.push_back(std::move(path));
    return files;
}

// The list must not be empty, since a remainder by 0 is undefined. A draw of 7 on a list of 3
// picks index 1. The result refers into the list, so callers copy it before the list goes away.
template <class T>
const T& randomObject(const std::vector<T>& list)
{
    return list[std::size_t(ProcessRandom::next()) % list.size()];
}

bool isBareName(const std::string& name)
{
    // A NUL is turned down too, because C file calls would end the path there and reach a
    // different file.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::string MNClipartManager::clipartPresetsPath()
{
    return MNClipartLibraryFolders::clipartPresetsPath();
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
            if (FileSystem::isDirectory(entry))
                categories.push_back(entry);
    return categories;
}

std::vector<std::string> MNClipartManager::allClipartPathsInCategoryPath(const std::string& categoryPath)
{
    return sortedEntries(categoryPath);
}

std::vector<std::shared_ptr<MNPathClipartObject>> MNClipartManager::objectsForClipartFile(const std::string& path)
{
    if (FileSystem::pathExtension(path) != kClipartFileExtension)
        return {};
    // Only the extension has been checked, not whether the file exists or holds an outline. A
    // caller that needs something drawable must look at the path itself, as the lookup by name
    // does.
    auto clipart = std::make_shared<MNPathClipartObject>();
    clipart->initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(nullptr, path, std::nullopt);
    return {clipart};
}

std::shared_ptr<MNPathClipartObject> MNClipartManager::clipartObjectWithFileNameInCategoryName(const std::string& fileName,
                                                                                              const std::string& categoryName)
{
    // Names come from recipes and documents: only a file directly inside a category folder of
    // the library can be meant.
    if (!isBareName(fileName) || !isBareName(categoryName))
        return nullptr;
    const std::string root = clipartPresetsPath();
    if (root.empty())
        return nullptr;
    const std::string suffix = std::string(".") + kClipartFileExtension;
    // The strict size comparison means a name that is only the extension doesn't count as having
    // one. "star" becomes "star.mondrelClipart", while "star.mondrelClipart" stays as it is.
    const bool hasExtension = fileName.size() > suffix.size() && fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string path = FileSystem::appendingPathComponent(FileSystem::appendingPathComponent(root, categoryName),
                                                                hasExtension ? fileName : fileName + suffix);
    if (!isFileInsideClipartLibrary(path))
        return nullptr;
    const auto objects = objectsForClipartFile(path);
    // A file whose text gives no outline (only moves, or nothing it can read) yields none.
    const auto outline = objects.empty() ? std::nullopt : objects.front()->pathRef();
    if (!outline || outline->isEmpty())
        return nullptr;
    // One side may be flat: a level line of width 10 and height 0 passes. Only an outline without
    // extent in both directions is turned down, and the negated comparisons count a NaN size as
    // none.
    const platform::Rect box = outline->pathBoundingBox();
    if (!(box.size.width > 0) && !(box.size.height > 0))
        return nullptr;
    return objects.front();
}

std::string MNClipartManager::nameKeyForCategoryPath(const std::string& categoryPath)
{
    return kCategoryNameKeyPrefix + FileSystem::lastPathComponent(categoryPath);
}

std::vector<MNClipartCategory> MNClipartManager::allAvailableClipartsAsMNObjects()
{
    std::vector<MNClipartCategory> categories;
    for (const std::string& folder : allClipartPresetCategoryPaths()) {
        MNClipartCategory category;
        category.nameKey = nameKeyForCategoryPath(folder);
        category.name = MNPropertyDescriptionBuilder::localized(category.nameKey.c_str());
        // A folder without a text of its own: its name is the best title there is.
        if (category.name == category.nameKey)
            category.name = FileSystem::lastPathComponent(folder);
        for (const std::string& file : allClipartPathsInCategoryPath(folder))
            for (auto& clipart : objectsForClipartFile(file))
                category.clipartPresets.push_back(std::move(clipart));
        if (!category.clipartPresets.empty())
            category.thumbnail = category.clipartPresets.front()->thumbnail();
        categories.push_back(std::move(category));
    }
    return categories;
}

std::string MNClipartManager::randomClipartPresetPathInCategoryWithNameKey(const std::optional<std::string>& nameKey)
{
    const auto categories = allClipartPresetCategoryPaths();
    if (categories.empty())
        return {};
    if (nameKey)
        for (const std::string& category : categories)
            if (nameKeyForCategoryPath(category) == *nameKey) {
                // The first category with this key decides: if it holds no clipart files the pick
                // is empty, with no move to another category.
                const auto files = clipartFilesOfCategory(category);
                return files.empty() ? std::string() : randomObject(files);
            }
    // No key, or one of a category that is gone: a random category that has something to give.
    std::vector<std::vector<std::string>> filled;
    for (const std::string& category : categories)
        if (auto files = clipartFilesOfCategory(category); !files.empty())
            filled.push_back(std::move(files));
    if (filled.empty())
        return {};
    // Two draws, the category first and then the file, so a category's chance doesn't grow with
    // its size: with 2 files in one and 8 in another, each category comes up about half the time.
    return randomObject(randomObject(filled));
}

std::shared_ptr<MNPathClipartObject> MNClipartManager::randomClipartMNObjectInCategoryWithNameKey(
    const std::optional<std::string>& nameKey)
{
    const std::string path = randomClipartPresetPathInCategoryWithNameKey(nameKey);
    if (path.empty())
        return nullptr;
    const auto objects = objectsForClipartFile(path);
    return objects.empty() ? nullptr : objects.front();
}
