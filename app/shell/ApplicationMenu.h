#pragma once

// The main menu, built in code. Every item is named by its action's selector (objectName)
// and goes along the responder chain from the window's first responder
// (ApplicationResponderChain); items are validated when their menu is about to show and again
// before a shortcut runs them.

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

    // The item named by the selector in the bar's menus, or null.
    static QAction* findItem(QMenuBar& bar, const std::string& selector);
    static QMenu* findMenu(QMenuBar& bar, const std::string& name);
};
