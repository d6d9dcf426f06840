#include "app/mainwindow/MainWindowDocument.h"

#include <set>

bool MainWindowDocument::waitsForCanvasViewCommands(const std::string& selector)
{
    // Every command the canvas view runs now exists.
    static const std::set<std::string> commands;
    return commands.count(selector) != 0;
}
