#pragma once

// Minimal form until the design-suggestions work lands: the question the toolbar asks before
// it offers to combine shapes. No combines are suggested yet, so it answers no.

#include "core/modelbase/MNObjectCollections.h"

#include <memory>

class MNObjectsContainer;

class MNCombineSuggestions {
public:
    static bool canSuggestCombinesWithSelectedObjectsInObjectsContainer(const MNBaseObjectList& objects,
                                                                        const std::shared_ptr<MNObjectsContainer>& container);
};
