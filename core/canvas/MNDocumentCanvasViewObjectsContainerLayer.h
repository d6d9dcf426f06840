#pragma once

// Minimal form until the canvas view work lands.
// The layer that shows one canvas; as a delegate of that canvas it is told first.

#include "core/model/MNObjectsContainerDelegate.h"

class MNDocumentCanvasViewObjectsContainerLayer : public MNObjectsContainerDelegate {
public:
    std::optional<std::int64_t> priorityOfObjectsContainerDelegateForObjectsContainer(MNObjectsContainer&) override
    {
        return 1000;
    }
};
