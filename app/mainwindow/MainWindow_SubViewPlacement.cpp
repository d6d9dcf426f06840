/*
 * Watches one user defaults key for each possible sub view class and rebuilds the content views
 * when a placement differs from the one last used. One flag pairs setup with teardown, so
 * repeating either call does nothing.
 */
#include "app/mainwindow/MainWindow.h"

#include "app/panels/SubViewPlacementSettings.h"

#include "platform/foundation/UserDefaults.h"


void MainWindow::initSubViewPlacementObserving()
{
    if (m_observeresHaveBeenAddedToNSUserDefaultsForPlacement)
        return;
    m_observeresHaveBeenAddedToNSUserDefaultsForPlacement = true;
    for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames()) {
        const auto key = SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name);
        m_placementObservers.push_back(platform::UserDefaults::standard().addObserverForKey(
            key, [this, key](const platform::Value&) { subViewPlacementKeyDidChange(key); }));
    }
}

void MainWindow::teardownsSubViewPlacementObserving()
{
    if (!m_observeresHaveBeenAddedToNSUserDefaultsForPlacement)
        return;
    m_placementObservers.clear();
    m_observeresHaveBeenAddedToNSUserDefaultsForPlacement = false;
    // With the remembered placements gone, a later change finds no entry and leads to a rebuild.
    m_lastUsedContainerContentClassPlacements.clear();
}

void MainWindow::subViewPlacementKeyDidChange(const std::string& key)
{
    const std::string prefix = "SubViewPlacement_MainWindow_";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (key.rfind(prefix, 0) != 0)
        return;
    const auto placement = platform::Value(SubViewPlacementSettings::subViewPlacementForSubViewClassName(key.substr(prefix.size())));
    const auto last = m_lastUsedContainerContentClassPlacements.find(key);
    if (last != m_lastUsedContainerContentClassPlacements.end() && last->second == placement)
        return;
    updateContentViewStructure();
}
