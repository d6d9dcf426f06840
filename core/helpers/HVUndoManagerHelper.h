#pragma once

// Undo groups that tolerate a missing undo manager: sheets and editors that group several
// changes into one undo step call these in pairs whether or not their object has a manager.

#include <cstdint>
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

    // The name Undo and Redo show for the step being recorded, given while its group is still
    // open (an interaction spanning several events names it before closing its group). With no
    // group open nothing is named, so an interaction that recorded nothing never renames the
    // user's previous step.
    static void nameOpenUndoStepInUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager,
                                              std::string_view name);
    // The name for whatever was recorded since the manager's registration serial read
    // `serialBefore`; nothing when nothing was recorded.
    static void nameUndoStepRecordedSince(const std::shared_ptr<platform::UndoManager>& undoManager,
                                          std::uint64_t serialBefore, std::string_view name);
    static std::uint64_t registrationSerialOf(const std::shared_ptr<platform::UndoManager>& undoManager);
};
