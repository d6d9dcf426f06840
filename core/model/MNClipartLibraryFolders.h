#pragma once

// Where the clipart library lies: the core bundle's "ClipartPresets" folder (there is no user
// folder: clipart ships with the application). Clipart objects read outlines only from files
// inside it, so the answer sits below both the objects and the library that lists them.

#include <string>
#include <vector>

class MNClipartLibraryFolders {
public:
    // The bundle folder (or the folder set with setClipartPresetsPath); empty when it is missing.
    static std::string clipartPresetsPath();
    // The library folder, resolved (no links), when it exists.
    static std::vector<std::string> clipartLibraryFolders();
    // Whether the file lies inside the library folder (links resolved) and is a regular file.
    static bool isFileInsideClipartLibrary(const std::string& path);

    // Reads the library from another folder from now on (tests, the tools that write clipart);
    // an empty path goes back to the bundle's.
    static void setClipartPresetsPath(const std::string& folder);
};
