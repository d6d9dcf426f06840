#pragma once

// The grid last chosen of each kind on each canvas, so that switching back to a kind brings
// back its settings. Entries are keyed by the canvas's unique identifier and the grid class
// name and hold the canvas weakly: a grid kept here never keeps a closed document alive, and a
// canvas that merely shares an identifier with a gone one (a document opened again, a copy)
// never receives the old canvas's grid. Closing a document forgets its canvases' grids.
// Main thread.

#include <memory>
#include <string>

class MNBaseSmartGrid;
class MNDocument;
class MNObjectsContainer;

class PreviouslyUsedSmartGrids {
public:
    // The grid of that class kept for the canvas, or a new one with its defaults (kept from
    // now on); none for a class name that makes no grid.
    static std::shared_ptr<MNBaseSmartGrid> gridOfClassForObjectsContainer(const std::string& className,
                                                                           const std::shared_ptr<MNObjectsContainer>& container);
    // The kept grid without making one.
    static std::shared_ptr<MNBaseSmartGrid> keptGridOfClassForObjectsContainer(const std::string& className,
                                                                               const std::shared_ptr<MNObjectsContainer>& container);
    static void forgetGridsOfDocument(const MNDocument& document);
    static void forgetGridsOfObjectsContainer(const MNObjectsContainer& container);
    // Entries alive (those of gone canvases are dropped first).
    static std::size_t count();
    static void removeAll();
};
