/*
 * Brackets a sheet's changes in one undo group and compares registration serials to tell whether
 * anything was recorded. open and close must get the same manager.
 */
#include "app/sheets/SheetUndoGroup.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "platform/foundation/UndoManager.h"

void SheetUndoGroup::open(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    // Read before the group begins, as the baseline for recordedSinceOpening.
    m_registrationSerialAtOpening = HVUndoManagerHelper::registrationSerialOf(undoManager);
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager, m_contextLabel);
    m_isOpen = undoManager != nullptr;
}

void SheetUndoGroup::close(const std::shared_ptr<platform::UndoManager>& undoManager, std::string_view stepName)
{
    if (!m_isOpen)
        return;
    m_isOpen = false;
    // The name goes to the step that is still open, so it must precede the end of the group.
    HVUndoManagerHelper::nameOpenUndoStepInUndoManager(undoManager, stepName);
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, m_contextLabel);
}

bool SheetUndoGroup::recordedSinceOpening(const std::shared_ptr<platform::UndoManager>& undoManager) const
{
    return HVUndoManagerHelper::registrationSerialOf(undoManager) != m_registrationSerialAtOpening;
}

void SheetUndoGroup::takeBack(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    // Undoes whichever step is on top, so it fits only after recordedSinceOpening was true and the
    // group was closed.
    if (undoManager && undoManager->canUndo())
        undoManager->undo();
}
