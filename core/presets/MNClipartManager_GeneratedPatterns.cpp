// The clipart library as new clipart patterns see it (the patterns stand below the library, so
// the library hands itself to them when the program loads).

#include "core/paint/MNClipartGeneratedPattern.h"
#include "core/presets/MNClipartManager.h"

#include "platform/foundation/FileSystem.h"

namespace {

std::vector<std::string> clipartFilesInCategory(const std::string& category)
{
    std::vector<std::string> files;
    for (auto& path : MNClipartManager::allClipartPathsInCategoryPath(category))
        if (platform::FileSystem::pathExtension(path) == MNClipartManager::kClipartFileExtension &&
            MNClipartManager::isFileInsideClipartLibrary(path))
            files.push_back(std::move(path));
    return files;
}

[[maybe_unused]] const bool installedAtLoad = [] {
    MNClipartGeneratedPattern::setClipartLibrary({&MNClipartManager::allClipartPresetCategoryPaths, &clipartFilesInCategory});
    return true;
}();

} // namespace
