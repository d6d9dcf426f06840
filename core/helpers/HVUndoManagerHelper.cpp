#include "core/helpers/HVUndoManagerHelper.h"

#include "core/helpers/HelperLog.h"

#include "platform/foundation/UndoManager.h"

#include <string>

void HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(
    const std::shared_ptr<platform::UndoManager>& undoManager, std::string_view label)
{
    if (!undoManager) {
        HelperLog::logFromObject("HVUndoManagerHelper", 1,
                                 "Begin Undo Group called without undo manager " + std::string(label));
        return;
    }
    undoManager->beginUndoGrouping();
}

void HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(
    const std::shared_ptr<platform::UndoManager>& undoManager, std::string_view label)
{
    if (!undoManager) {
        HelperLog::logFromObject("HVUndoManagerHelper", 1,
                                 "End Undo Group called without undo manager " + std::string(label));
        return;
    }
    undoManager->endUndoGrouping();
}
