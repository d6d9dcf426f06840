#pragma once

// Where each panel class goes in a document window, a user setting per class kept in the user
// defaults under "SubViewPlacement_MainWindow_<class>": 0 and 1 the top and bottom of the left
// column, 2 and 3 of the right column, 4 the tools column, 5 a floating panel, 6 inside the
// inspector. The window observes the keys and rebuilds its columns; the panel containers and
// the inspector read them to know where a panel stands.

#include <cstdint>
#include <string>
#include <vector>

class SubViewPlacementSettings {
public:
    static std::vector<std::string> subViewPlacementPossibleClassNames();
    static std::string subViewPlacementKeyForPreferencesForSubViewClassName(const std::string& className);
    // 0 when nothing is stored; a stored value of the wrong kind or outside 0..6 reads as the
    // class's default.
    static std::int64_t subViewPlacementForSubViewClassName(const std::string& className);
    static std::int64_t defaultSubViewPlacementForSubViewClassName(const std::string& className);
    // Writes the default placement of every placeable class whose key holds no value.
    static void setStandardSubViewPlacementValuesInPreferences();
};
