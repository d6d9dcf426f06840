#pragma once

// Minimal form until the colour-adjustment work lands: the controller the colour-adjust widget
// works through. It cannot adjust colours yet, so it answers no for every selection.

#include "core/modelbase/MNObjectCollections.h"

#include <memory>

namespace platform {
class UndoManager;
}

class MNColorAdjustController {
public:
    static bool canAdjustColorsOfObjects(const MNBaseObjectList& objects);
    void initWithObjectsAndUndoManager(const MNBaseObjectList& objects,
                                       const std::shared_ptr<platform::UndoManager>& undoManager);
    const MNBaseObjectList& objects() const { return m_objects; }

private:
    MNBaseObjectList m_objects;
    std::weak_ptr<platform::UndoManager> m_undoManager;
};
