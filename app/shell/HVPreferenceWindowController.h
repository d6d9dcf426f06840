#pragma once

// The preference window: one window for the process with a toolbar of panes. Switching panes
// resizes the window around the new pane, keeping its top edge and horizontal centre.

#include "app/shell/preferences/HVBasePreferencePane.h"

#include <memory>
#include <string>
#include <vector>

class QActionGroup;
class QMainWindow;
class QToolBar;
class QWidget;

class HVPreferenceWindowController {
public:
    static HVPreferenceWindowController& sharedPreferenceWindowController();

    // Appends a pane of the named class and registers its defaults; an unknown or empty name,
    // or a class already added, adds nothing.
    void addPreferencePaneWithClass(const std::string& className);
    HVBasePreferencePane* paneForIdentifier(const QString& identifier) const;
    void showPreferenceWindowWithTitle(const std::string& title);
    void showPaneWithIdentifier(const QString& identifier);

    QMainWindow* preferenceWindow() const { return m_preferenceWindow; }
    QToolBar* toolbar() const { return m_toolbar; }
    const std::vector<std::unique_ptr<HVBasePreferencePane>>& preferencePanes() const { return m_preferencePanes; }
    std::vector<std::string> paneClassNames() const { return m_paneClassNames; }
    HVBasePreferencePane* currentPane() const { return m_currentPane; }

private:
    HVPreferenceWindowController() = default;
    void createWindow(const std::string& title);

    QMainWindow* m_preferenceWindow = nullptr;
    QToolBar* m_toolbar = nullptr;
    QWidget* m_holder = nullptr;
    QActionGroup* m_group = nullptr;
    std::vector<std::unique_ptr<HVBasePreferencePane>> m_preferencePanes;
    std::vector<std::string> m_paneClassNames;
    HVBasePreferencePane* m_currentPane = nullptr;
};
