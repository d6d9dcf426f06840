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

void HVUndoManagerHelper::nameOpenUndoStepInUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                        std::string_view name)
{
    if (undoManager && undoManager->groupingLevel() > 0 && !undoManager->isUndoing() && !undoManager->isRedoing())
        undoManager->setActionName(std::string(name));
}

void HVUndoManagerHelper::nameUndoStepRecordedSince(const std::shared_ptr<platform::UndoManager>& undoManager,
                                                    std::uint64_t serialBefore, std::string_view name)
{
    if (undoManager && undoManager->registrationSerial() != serialBefore)
        undoManager->setActionName(std::string(name));
}

std::uint64_t HVUndoManagerHelper::registrationSerialOf(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    return undoManager ? undoManager->registrationSerial() : 0;
}
