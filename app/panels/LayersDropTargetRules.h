#pragma once

// Where a dragged row of the layers panel would land: the container (a canvas or a group), the
// place in its list and the row the marker is drawn at. Rows are given in display order (top
// first) with their home frames from the last layout; only the dragged row's vertical centre
// moves. Qt-free, so the rules are tested as tables.

#include "app/panels/LayersRowTree.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNDocument;
class MNObjectsContainer;

struct LayersDropRow {
    std::shared_ptr<platform::Object> object;
    LayersRowKind kind = LayersRowKind::Object;
    std::int64_t level = 0;
    std::int64_t superIndex = -1;
    double y = 0;
    double height = 0;
};

struct LayersDropTarget {
    enum Mode { Above = 0, Below = 1, Into = 2 };
    bool allowed = false;
    // A canvas or a group; none when refused.
    std::shared_ptr<platform::Object> container;
    // Place in the container's list counted from the bottom (0 = back-most); -1 = on top.
    std::int64_t indexInContainer = -1;
    std::int64_t dropTargetRow = -1;
    int mode = Above;
    std::int64_t level = 0;
};

class LayersDropTargetRules {
public:
    struct Input {
        const std::vector<LayersDropRow>* rows = nullptr;
        std::int64_t draggedRow = -1;
        std::vector<std::int64_t> travellingRows;
        // The vertical centre of the dragged row where the pointer holds it.
        double draggedCentreY = 0;
        bool inFocusMode = false;
        const MNDocument* document = nullptr;
    };

    static LayersDropTarget compute(const Input& input);

    // Rows whose super row is the given one (-1: the top-level rows), in display order.
    static std::vector<std::int64_t> directSubRows(const std::vector<LayersDropRow>& rows, std::int64_t superIndex);
    // Every row below the given one, depth first.
    static std::vector<std::int64_t> allSubRows(const std::vector<LayersDropRow>& rows, std::int64_t index);
    // Whether all of these objects may join the group, with everything inside them.
    static bool canMoveObjectsIntoGroup(const std::vector<std::shared_ptr<platform::Object>>& objects,
                                        const std::shared_ptr<platform::Object>& group);
};
