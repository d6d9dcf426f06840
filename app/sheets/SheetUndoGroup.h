#pragma once

// The undo group a sheet holds open while it shows, so that all it changes undoes as one named
// step, and a cancelled sheet can take that step back.

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {
class UndoManager;
}

class SheetUndoGroup {
public:
    explicit SheetUndoGroup(std::string_view contextLabel) : m_contextLabel(contextLabel) {}

    // Opens the group; without a manager nothing is open afterwards.
    void open(const std::shared_ptr<platform::UndoManager>& undoManager);
    bool isOpen() const { return m_isOpen; }
    // Names the step and ends the group; nothing when it is not open.
    void close(const std::shared_ptr<platform::UndoManager>& undoManager, std::string_view stepName);
    // Whether anything was recorded since the group opened: an empty group leaves no step behind,
    // and undoing then would take back the person's previous edit.
    bool recordedSinceOpening(const std::shared_ptr<platform::UndoManager>& undoManager) const;
    // Takes back the step the group recorded.
    static void takeBack(const std::shared_ptr<platform::UndoManager>& undoManager);

private:
    std::string_view m_contextLabel;
    bool m_isOpen = false;
    std::uint64_t m_registrationSerialAtOpening = 0;
};
