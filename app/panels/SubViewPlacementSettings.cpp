/*
 * Maps each panel class name to a placement number kept in the user defaults. A fixed table gives
 * the class names and their default placements, and one key builder serves both reading and
 * writing, so the two cannot drift apart. Running setStandardSubViewPlacementValuesInPreferences
 * before the first read makes the table's defaults take effect.
 */
#include "app/panels/SubViewPlacementSettings.h"

#include "platform/foundation/UserDefaults.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// In the order the window reads them.
const std::array<std::pair<const char*, std::int64_t>, 6> kPossibleClasses{{
    {"LayersContentView", 0},
    {"InspectorContentView", 2},
    {"StylesContentView", 6},
    {"SharedFilterCollectionsContentView", 2},
    {"StylePresetsContentView", 2},
    {"ToolsContentView", 4},
}};

// The order in which missing defaults are written.
const std::array<const char*, 6> kStandardValueOrder{{"LayersContentView", "StylePresetsContentView", "InspectorContentView",
                                                      "StylesContentView", "ToolsContentView",
                                                      "SharedFilterCollectionsContentView"}};

} // namespace

std::vector<std::string> SubViewPlacementSettings::subViewPlacementPossibleClassNames()
{
    std::vector<std::string> names;
    for (const auto& [name, placement] : kPossibleClasses)
        names.emplace_back(name);
    return names;
}

std::string SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(const std::string& className)
{
    return "SubViewPlacement_MainWindow_" + className;
}

std::int64_t SubViewPlacementSettings::defaultSubViewPlacementForSubViewClassName(const std::string& className)
{
    for (const auto& [name, placement] : kPossibleClasses)
        if (className == name)
            return placement;
    // An unknown class gets 0, which is also the default of LayersContentView, so the result does
    // not tell the two apart.
    return 0;
}

std::int64_t SubViewPlacementSettings::subViewPlacementForSubViewClassName(const std::string& className)
{
    const platform::Value stored =
        platform::UserDefaults::standard().objectForKey(subViewPlacementKeyForPreferencesForSubViewClassName(className));
    if (stored.isNull())
        return 0;
    // Only a whole number from 0 to 6 is a placement; anything else was not written by us and
    // would leave the panel nowhere.
    if (stored.isNumber() && !stored.asBool()) {
        const auto value = stored.toDouble();
        // A stored 3.0 gives 3, while 2.5, 7 and -1 fall through to the class default, such as 6
        // for StylesContentView. The tests come before the cast because converting a NaN or an
        // out-of-range double to an integer is undefined.
        if (value && std::isfinite(*value) && *value == std::floor(*value) && *value >= 0 && *value <= 6)
            return std::int64_t(*value);
    }
    return defaultSubViewPlacementForSubViewClassName(className);
}

void SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences()
{
    auto& defaults = platform::UserDefaults::standard();
    for (const char* name : kStandardValueOrder) {
        const auto key = subViewPlacementKeyForPreferencesForSubViewClassName(name);
        // Keys that already hold a value are skipped, so the user's choice survives repeated
        // calls.
        if (!defaults.hasStoredValueForKey(key))
            defaults.setIntegerForKey(defaultSubViewPlacementForSubViewClassName(name), key);
    }
}
