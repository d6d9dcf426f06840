#include "core/presets/MNColorAdjustController.h"

bool MNColorAdjustController::canAdjustColorsOfObjects(const MNBaseObjectList&)
{
    return false;
}

void MNColorAdjustController::initWithObjectsAndUndoManager(const MNBaseObjectList& objects,
                                                            const std::shared_ptr<platform::UndoManager>& undoManager)
{
    m_objects = objects;
    m_undoManager = undoManager;
}
