#pragma once

// Undo groups that tolerate a missing undo manager: sheets and editors that group several
// changes into one undo step call these in pairs whether or not their object has a manager.

#include <memory>
#include <string_view>

namespace platform {
class UndoManager;
}

class HVUndoManagerHelper {
public:
    // Without an undo manager each logs the label through the logging entry point and does
    // nothing else.
    static void beginUndoGroupInUndoManagerWithContextLabel(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                            std::string_view label);
    static void endUndoGroupInUndoManagerWithContextLabel(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                          std::string_view label);
};
