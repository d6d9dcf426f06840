/*
 * Keeps one grid per canvas and class name in a process-wide map and hands the same shared object
 * back on later requests. gridOfClassForObjectsContainer asks keptGridOfClassForObjectsContainer
 * first and creates and stores a grid only when that finds none. Entries of vanished canvases are
 * swept out during lookups, counting and forgetting, so a canvas need not report its own end.
 */
#include "app/inspector/PreviouslyUsedSmartGrids.h"

#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <map>
#include <utility>

namespace {

// The grid is held strongly, so it outlives its use on the canvas until its entry is erased or
// replaced.
struct Entry {
    std::weak_ptr<MNObjectsContainer> container;
    std::shared_ptr<MNBaseSmartGrid> grid;
};

// Key: (canvas identifier, class name); a pair, so no separator can make two keys collide.
using Map = std::map<std::pair<std::string, std::string>, Entry>;

Map& map()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static Map entries;
    return entries;
}

void dropGoneCanvases()
{
    // erase returns the following iterator; advancing an erased one would be undefined.
    for (auto it = map().begin(); it != map().end();)
        it = it->second.container.expired() ? map().erase(it) : std::next(it);
}

} // namespace

std::shared_ptr<MNBaseSmartGrid> PreviouslyUsedSmartGrids::keptGridOfClassForObjectsContainer(
    const std::string& className, const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!container)
        return nullptr;
    dropGoneCanvases();
    const auto found = map().find({container->uniqueIdentifier(), className});
    // After the sweep, a mismatch means that another live canvas has the same identifier.
    if (found == map().end() || found->second.container.lock() != container)
        return nullptr;
    return found->second.grid;
}

std::shared_ptr<MNBaseSmartGrid> PreviouslyUsedSmartGrids::gridOfClassForObjectsContainer(
    const std::string& className, const std::shared_ptr<MNObjectsContainer>& container)
{
    if (!container)
        return nullptr;
    if (auto kept = keptGridOfClassForObjectsContainer(className, container))
        return kept;
    // A failed creation is not stored, so a later request tries again.
    auto grid = MNBaseSmartGrid::createGridOfClassNamed(className);
    if (!grid)
        return nullptr;
    // Replaces an entry of another canvas that had the same identifier.
    map()[{container->uniqueIdentifier(), className}] = Entry{container, grid};
    return grid;
}

void PreviouslyUsedSmartGrids::forgetGridsOfObjectsContainer(const MNObjectsContainer& container)
{
    for (auto it = map().begin(); it != map().end();) {
        const auto owner = it->second.container.lock();
        it = !owner || owner.get() == &container ? map().erase(it) : std::next(it);
    }
}

void PreviouslyUsedSmartGrids::forgetGridsOfDocument(const MNDocument& document)
{
    for (const auto& container : document.objectsContainers())
        if (container)
            forgetGridsOfObjectsContainer(*container);
    dropGoneCanvases();
}

std::size_t PreviouslyUsedSmartGrids::count()
{
    dropGoneCanvases();
    return map().size();
}

void PreviouslyUsedSmartGrids::removeAll()
{
    map().clear();
}
