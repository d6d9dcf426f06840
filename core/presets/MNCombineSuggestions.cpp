#include "core/presets/MNCombineSuggestions.h"

bool MNCombineSuggestions::canSuggestCombinesWithSelectedObjectsInObjectsContainer(
    const MNBaseObjectList&, const std::shared_ptr<MNObjectsContainer>&)
{
    return false;
}
