#pragma once

// The clipart library: category folders of clipart files ("mondrelClipart", one outline as
// path text each) in the core bundle's "ClipartPresets" folder; clipart ships with the
// application and is read from nowhere else. Class operations only; no state between calls.
//
// Listings are sorted by name (the folder listing order of the file system means nothing), so
// category order and random picks are the same on every machine for the same random numbers.
// Random picks draw from the process-wide random source.

#include "platform/graphics/Image.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNPathClipartObject;

// One category as the clipart browser shows it.
struct MNClipartCategory {
    std::string name;     // localised
    std::string nameKey;  // "_ClipartCategoryName_<folder name>"
    std::vector<std::shared_ptr<MNPathClipartObject>> clipartPresets;
    // The first clipart's thumbnail, a template image; none for an empty category.
    std::optional<platform::Image> thumbnail;
};

class MNClipartManager {
public:
    static constexpr const char* kClipartFileExtension = "mondrelClipart";
    static constexpr const char* kCategoryNameKeyPrefix = "_ClipartCategoryName_";

    // The bundle folder; empty when the resource is missing.
    static std::string clipartPresetsPath();
    // The existing library folder, resolved (no links). Clipart outlines are read only from
    // files inside it.
    static std::vector<std::string> clipartLibraryFolders();
    // Whether the file lies inside the library folder (links resolved) and is a regular file.
    static bool isFileInsideClipartLibrary(const std::string& path);

    // Every category folder of the library, sorted by name (hidden ones left out).
    static std::vector<std::string> allClipartPresetCategoryPaths();
    // Full paths of every visible entry of the folder, sorted ascending.
    static std::vector<std::string> allClipartPathsInCategoryPath(const std::string& categoryPath);
    // One path clipart (no canvas, the file's path) for a "mondrelClipart" file; else empty.
    static std::vector<std::shared_ptr<MNPathClipartObject>> objectsForClipartFile(const std::string& path);
    // The clipart of the file `fileName` (".mondrelClipart" added when it lacks it) of the
    // category folder `categoryName`; none when that file yields no clipart. Both must be bare
    // names: one with "/" or "..", or empty, names no file.
    static std::shared_ptr<MNPathClipartObject> clipartObjectWithFileNameInCategoryName(const std::string& fileName,
                                                                                       const std::string& categoryName);
    // One category per category folder, every clipart of the library loaded.
    static std::vector<MNClipartCategory> allAvailableClipartsAsMNObjects();
    // "_ClipartCategoryName_<folder name>".
    static std::string nameKeyForCategoryPath(const std::string& categoryPath);

    // --- Random picks
    // A random clipart file of the category whose name key is given, else (no key, or the key
    // of a category that is gone) of a random category that holds clipart; empty when there is
    // none. Only clipart files are picked, so a stray file never makes a pick come out empty.
    static std::string randomClipartPresetPathInCategoryWithNameKey(const std::optional<std::string>& nameKey);
    static std::string randomClipartPresetPath() { return randomClipartPresetPathInCategoryWithNameKey(std::nullopt); }
    // The clipart of such a pick; none when the pick is empty.
    static std::shared_ptr<MNPathClipartObject> randomClipartMNObjectInCategoryWithNameKey(
        const std::optional<std::string>& nameKey);
    static std::shared_ptr<MNPathClipartObject> randomClipartMNObject()
    {
        return randomClipartMNObjectInCategoryWithNameKey(std::nullopt);
    }
};
