#pragma once

// What Edit > Undo and Redo call the step a command records: "Undo Align Left", "Redo Add
// Rectangle". Commands reached from the menu, the toolbar and the palette share one name.

#include <string>

class UndoStepNames {
public:
    // The step name of the action named by its selector; for an action the table does not
    // know, the title of the item that sent it (without a trailing ellipsis), else empty.
    static std::string nameForAction(const std::string& selector, const std::string& senderTitle = {});
};
