#pragma once

// Walks the responder chain for menu items and controls: the first responder that knows an
// action decides whether its item is enabled and carries it out.

#include <string>

class ApplicationResponder;
class QAction;
class QMenu;
class QObject;

class ApplicationResponderChain {
public:
    // Whether an item's action is enabled along the chain (and its title brought up to date).
    static bool validateItem(QAction& item, ApplicationResponder& first);
    static void validateMenu(QMenu& menu, ApplicationResponder& first);
    // Whether any responder along the chain knows the item's action (enabled or not).
    static bool isItemKnown(QAction& item, ApplicationResponder& first);
    // Runs the action of the first responder that knows it and has it enabled; false when none.
    static bool sendAction(const std::string& selector, ApplicationResponder& first, QObject* sender = nullptr);
};
