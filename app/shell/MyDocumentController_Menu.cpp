// The controller's place in the menus: the end of the responder chain and the menu clean-up.

#include "app/shell/MyDocumentController.h"

#include "app/shell/QNHelp.h"
#include "app/shell/StartupWindowController.h"

#include "app/shell/ApplicationMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Removes the rename item from the File menu, tells the menus which application actions are
// available, and runs the chosen one. Actions are named by selector strings with a trailing colon.
// validateMenuAction and performMenuAction compare against the same set of strings, so a new
// action must be added to both. A selector unknown here is answered with no value by the first and
// false by the second, which tells the caller that it was not handled.
void MyDocumentController::updateMenuItems(QMenuBar& bar)
{
    // The File menu never offers renaming in place, whoever built it.
    if (QMenu* file = ApplicationMenu::findMenu(bar, "File")) {
        // The list is taken before the loop, so removing an item does not disturb the iteration.
        const auto items = file->actions();
        for (QAction* item : items)
            if (item->objectName() == "renameDocument:")
                file->removeAction(item);
    }
}

// True or false is a decision to enable or disable; an empty result means that the selector is not
// one of the controller's. Clearing the recent list needs at least one entry, and the user guide
// needs a manual that can be opened.
std::optional<bool> MyDocumentController::validateMenuAction(const std::string& selector, QAction&)
{
    if (selector == "clearRecentDocuments:")
        return !recentDocumentURLs().empty();
    if (selector == "newDocument:" || selector == "openDocument:" || selector == "newDocumentFromTemplate:" ||
        selector == "showStartupWindow:" || selector == "openPreferenceWindow:" || selector == "contactSupport:" ||
        selector == "showNewsletterSheet:" || selector == "terminate:" || selector == "vectorize:" ||
        selector == "mlContentGeneration:")
        return true;
    if (selector == "openUserGuide:")
        return QNHelp::sharedHelp().canOpenManual();
    return std::nullopt;
}

// Does not ask validateMenuAction first, so a caller that wants a disabled action left alone must
// check beforehand. True means that the selector was recognised, not that the action succeeded.
bool MyDocumentController::performMenuAction(const std::string& selector)
{
    if (selector == "newDocument:")
        newDocument();
    else if (selector == "openDocument:")
        openDocument();
    else if (selector == "newDocumentFromTemplate:")
        newDocumentFromTemplate();
    else if (selector == "showStartupWindow:")
        showStartupWindow();
    else if (selector == "openPreferenceWindow:")
        openPreferenceWindow();
    else if (selector == "openUserGuide:")
        openUserGuide();
    else if (selector == "contactSupport:")
        contactSupport();
    else if (selector == "showNewsletterSheet:") {
        // The sign-up opens over the start-up window, which comes to the front for it.
        StartupWindowController::sharedStartupWindowController().show();
        StartupWindowController::sharedStartupWindowController().showNewsletterSheet();
    }
    else if (selector == "vectorize:")
        vectorize();
    else if (selector == "mlContentGeneration:")
        mlContentGeneration();
    else if (selector == "terminate:")
        terminate();
    else if (selector == "clearRecentDocuments:")
        clearRecentDocuments();
    else
        return false;
    return true;
}
