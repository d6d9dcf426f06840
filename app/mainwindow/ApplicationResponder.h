#pragma once

// One link of the chain that menu actions travel along: the canvas view, its window, the
// document, the document controller. Actions are named by selector ("saveDocument:"); the
// first responder that knows an action performs it and decides whether its item is enabled.

#include <memory>
#include <optional>
#include <string>

class QAction;
class QObject;

namespace platform {
class UndoManager;
}

class ApplicationResponder {
public:
    virtual ~ApplicationResponder() = default;

    // Whether the item is enabled; none when this responder does not know the action. May
    // change the item's title (the undo items name their step).
    virtual std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) = 0;
    // Runs the action; false when this responder does not know it.
    virtual bool performMenuAction(const std::string& selector) = 0;
    // The same with the item or control that sent it, for the few actions that read their
    // sender (the render mode reads the chosen entry's value); the sender may be null.
    virtual bool performMenuActionWithSender(const std::string& selector, QObject* sender)
    {
        (void)sender;
        return performMenuAction(selector);
    }
    virtual ApplicationResponder* nextResponder() const = 0;
    // The undo manager that records what this responder's actions change (the document's);
    // none by default, so the chain is asked further along.
    virtual std::shared_ptr<platform::UndoManager> undoManagerForActions() const { return nullptr; }
};
