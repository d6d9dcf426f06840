#include "core/doodle/MNDoodleController.h"

bool MNDoodleController::canStartDoodleFromObjects(const MNBaseObjectList&)
{
    return false;
}
