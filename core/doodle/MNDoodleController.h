#pragma once

// Minimal form until the doodle work lands: the question the commands ask before they start a
// doodle from the selection. Doodles cannot start from objects yet, so it answers no.

#include "core/modelbase/MNObjectCollections.h"

class MNDoodleController {
public:
    static bool canStartDoodleFromObjects(const MNBaseObjectList& objects);
};
