#pragma once

// The clipart library: category folders of clipart files ("mondrelClipart", one outline as
// path text each) in the core bundle's "ClipartPresets" folder and in the user's
// "<application support>/Clipart" folder. Class operations only; no state between calls.
//
// Minimal form: listing, loading single files and the browser's category list. Random picks
// and the category preference come with the content libraries.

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

    // The bundle folder; empty when the resource is missing.
    static std::string clipartPresetsPath();
    // The user's folder (it may not exist).
    static std::string userClipartPresetsPath();
    // The existing library folders, resolved (no links), bundle first. Clipart outlines are
    // read only from files inside these.
    static std::vector<std::string> clipartLibraryFolders();
    // Whether the file lies inside a library folder (links resolved) and is a regular file.
    static bool isFileInsideClipartLibrary(const std::string& path);

    // Every category folder of the library folders, each root sorted by name.
    static std::vector<std::string> allClipartPresetCategoryPaths();
    // Full paths of every entry of the folder, sorted ascending.
    static std::vector<std::string> allClipartPathsInCategoryPath(const std::string& categoryPath);
    // One path clipart (no canvas, the file's path) for a "mondrelClipart" file; else empty.
    static std::vector<std::shared_ptr<MNPathClipartObject>> objectsForClipartFile(const std::string& path);
    // One category per category folder, every clipart of the library loaded.
    static std::vector<MNClipartCategory> allAvailableClipartsAsMNObjects();
};
