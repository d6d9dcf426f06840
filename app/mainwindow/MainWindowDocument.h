#pragma once

// The document a window shows, as the window asks it: its name and edited state for the title,
// the toolbar's rule, the close decision and the application's menus. It is the next link of
// the responder chain after the window. The shell's document implements it.

#include "app/mainwindow/ApplicationResponder.h"

#include <functional>
#include <string>

class QMenuBar;

class MainWindowDocument : public ApplicationResponder {
public:
    using FirstResponder = std::function<ApplicationResponder&()>;

    // The file's name, or the untitled name given when the document was shown.
    virtual std::string displayName() const = 0;
    virtual bool isDocumentEdited() const = 0;
    virtual bool isInViewingMode() const = 0;
    // Whether the toolbar item of that identifier is enabled.
    virtual bool validateToolbarItem(const std::string& identifier) = 0;
    // Asks to close (and perhaps to save); the document closes the window itself when it may.
    virtual void performClose() = 0;
    // Fills the window's menu bar with the application's menus, whose items go along the
    // chain from firstResponder.
    virtual void buildMenuBarForWindow(QMenuBar& bar, FirstResponder firstResponder) = 0;
    // The window has become the active one (a document looks whether its file changed).
    virtual void windowDidBecomeActive() {}

    // Commands whose rule is known but whose work the canvas view cannot do yet: kept off.
    static bool waitsForCanvasViewCommands(const std::string& selector);
};
