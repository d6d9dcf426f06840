#pragma once

// The model side of a drop in the layers panel: objects move into a canvas or a group at a
// place counted from the bottom (-1: on top), crossing to another canvas by migration. Every
// model operation registers its own undo. Qt-free.

#include "app/panels/LayersDropTargetRules.h"
#include "core/modelbase/MNObjectCollections.h"

#include <cstdint>
#include <memory>

class MNBaseObject;
class MNDocumentCanvasView;

class LayersObjectMover {
public:
    // Moves one object; answers whether it ended at a lower place than it had. `used` is the
    // object that moved (a copy when it came from another canvas); none when it could not move,
    // which leaves the model unchanged.
    static bool reorderObject(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<platform::Object>& target,
                              std::int64_t index, std::shared_ptr<MNBaseObject>& used, MNDocumentCanvasView* canvasView);
    // The objects a drop moves: the selection plus the pressed row's object, without those that
    // lie inside another of them, ordered by their rows, bottom-most first.
    static MNBaseObjectList orderedObjectsToMove(const std::vector<LayersDropRow>& rows, const MNBaseObjectList& selection,
                                                 const std::shared_ptr<MNBaseObject>& pressed);
    // Moves them in turn keeping their order; answers the objects that moved.
    static MNBaseObjectList moveObjects(const MNBaseObjectList& orderedBottomFirst, const std::shared_ptr<platform::Object>& target,
                                        std::int64_t index, MNDocumentCanvasView* canvasView);
};
