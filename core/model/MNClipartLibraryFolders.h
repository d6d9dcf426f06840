#pragma once

// Where the clipart library lies: the core bundle's "ClipartPresets" folder and the user's
// "<application support>/Clipart" folder. Clipart objects read outlines only from files inside
// them, so the answer sits below both the objects and the library that lists them.

#include <string>
#include <vector>

class MNClipartLibraryFolders {
public:
    // The bundle folder; empty when the resource is missing.
    static std::string clipartPresetsPath();
    // The user's folder (it may not exist).
    static std::string userClipartPresetsPath();
    // The existing library folders, resolved (no links), bundle first.
    static std::vector<std::string> clipartLibraryFolders();
    // Whether the file lies inside a library folder (links resolved) and is a regular file.
    static bool isFileInsideClipartLibrary(const std::string& path);
};
