#pragma once

// The main menu, built in code. Every item is named by its action's selector (objectName)
// and goes along the responder chain from the window's first responder; items are validated
// when their menu is about to show and again before a shortcut runs them.

#include <QKeySequence>

#include <functional>
#include <string>

class ApplicationResponder;
class QAction;
class QMenu;
class QMenuBar;
class QObject;

class ApplicationMenu {
public:
    using FirstResponder = std::function<ApplicationResponder&()>;

    static void buildMenuBar(QMenuBar& bar, FirstResponder firstResponder);

    // Whether an item's action is enabled along the chain (and its title brought up to date).
    static bool validateItem(QAction& item, ApplicationResponder& first);
    static void validateMenu(QMenu& menu, ApplicationResponder& first);
    // Whether any responder along the chain knows the item's action (enabled or not).
    static bool isItemKnown(QAction& item, ApplicationResponder& first);
    // Runs the action of the first responder that knows it and has it enabled; false when none.
    static bool sendAction(const std::string& selector, ApplicationResponder& first, QObject* sender = nullptr);

    // The item named by the selector in the bar's menus, or null.
    static QAction* findItem(QMenuBar& bar, const std::string& selector);
    static QMenu* findMenu(QMenuBar& bar, const std::string& name);
};
