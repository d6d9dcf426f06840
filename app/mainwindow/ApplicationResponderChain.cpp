/*
 * Finds who handles a menu action by walking from the first responder along nextResponder until
 * one gives an answer to validateMenuAction. That answer is final, even when it is "disabled":
 * later responders are not asked. A focused letter field comes before the chain for the four
 * editing commands. Sending an action also names the undo step it records.
 */
#include "app/mainwindow/ApplicationResponderChain.h"

#include "app/mainwindow/ApplicationResponder.h"
#include "app/mainwindow/UndoStepNames.h"
#include "app/sheets/TypographySuggestionsInputComponentControl.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <memory>

namespace {

// Edit > Copy, Cut, Paste and Select All act on a focused letter field (the typography
// assistant's) before the chain: its text is the letters, not the canvas's objects.
TypographySuggestionsInputComponentControl* focusedLetterFieldFor(const std::string& selector)
{
    if (selector != "copy:" && selector != "cut:" && selector != "paste:" && selector != "selectAll:")
        return nullptr;
    // Without a focused widget, or with one of another kind, the cast gives null and the chain
    // decides.
    return dynamic_cast<TypographySuggestionsInputComponentControl*>(QApplication::focusWidget());
}

} // namespace

bool ApplicationResponderChain::isItemKnown(QAction& item, ApplicationResponder& first)
{
    const std::string selector = item.objectName().toStdString();
    if (focusedLetterFieldFor(selector))
        return true;
    // Validation may change an item's title, so the question is put with a throwaway action and
    // the real item stays untouched.
    QAction probe;
    probe.setObjectName(item.objectName());
    for (ApplicationResponder* responder = &first; responder; responder = responder->nextResponder())
        if (responder->validateMenuAction(selector, probe).has_value())
            return true;
    return false;
}

bool ApplicationResponderChain::validateItem(QAction& item, ApplicationResponder& first)
{
    const std::string selector = item.objectName().toStdString();
    // A field that refuses the command disables the item; the canvas does not take over while the
    // field has focus.
    if (auto* field = focusedLetterFieldFor(selector)) {
        const bool enabled = field->validateCommand(selector);
        item.setEnabled(enabled);
        return enabled;
    }
    for (ApplicationResponder* responder = &first; responder; responder = responder->nextResponder()) {
        if (auto enabled = responder->validateMenuAction(selector, item)) {
            item.setEnabled(*enabled);
            return *enabled;
        }
    }
    // No responder knows the action.
    item.setEnabled(false);
    return false;
}

void ApplicationResponderChain::validateMenu(QMenu& menu, ApplicationResponder& first)
{
    for (QAction* item : menu.actions()) {
        // Separators, submenu entries and items without a selector have nothing to look up.
        if (item->isSeparator() || item->menu() || item->objectName().isEmpty())
            continue;
        if (item->objectName() == "openRecentDocument:")
            continue; // always enabled: opening tells when the file is gone
        validateItem(*item, first);
    }
}

bool ApplicationResponderChain::sendAction(const std::string& selector, ApplicationResponder& first, QObject* sender)
{
    if (auto* field = focusedLetterFieldFor(selector))
        return field->validateCommand(selector) && field->performCommand(selector);
    // Validated again at sending time, so an action that is disabled by now does not run, whatever
    // the menu last showed.
    QAction probe;
    probe.setObjectName(QString::fromStdString(selector));
    for (ApplicationResponder* responder = &first; responder; responder = responder->nextResponder()) {
        if (auto enabled = responder->validateMenuAction(selector, probe)) {
            if (!*enabled)
                return false;
            // Undo and Redo name the step an action records after the command a person chose.
            std::shared_ptr<platform::UndoManager> undoManager;
            // The search starts at the first responder, not at the one performing the action, and
            // takes the first undo manager offered. The shared pointer keeps it alive while the
            // action runs.
            for (ApplicationResponder* r = &first; r && !undoManager; r = r->nextResponder())
                undoManager = r->undoManagerForActions();
            const auto serial = undoManager ? undoManager->registrationSerial() : 0;
            const bool performed = responder->performMenuActionWithSender(selector, sender);
            // An unchanged serial means the action recorded nothing; naming then would relabel an
            // earlier, unrelated step.
            if (undoManager && undoManager->registrationSerial() != serial) {
                // A null sender or one that is not a QAction gives an empty title.
                const auto* item = qobject_cast<const QAction*>(sender);
                const std::string name =
                    UndoStepNames::nameForAction(selector, item ? item->text().toStdString() : std::string());
                // An empty name leaves the step's present name alone.
                if (!name.empty())
                    undoManager->setActionName(name);
            }
            return performed;
        }
    }
    return false;
}
