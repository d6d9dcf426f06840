#pragma once
// Turning a doodle into document objects: each enabled layer's top-level regions become smoothed,
// filled path objects (a group where the region has holes: holes subtract, holes carrying a fill
// marker become shapes in the marker's colour), added to the doodle's canvas through the
// document's undo and selected. This floor stands above the doodle because path objects, groups,
// fills and style presets do; it registers itself as the controller's object maker on load.
#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerLayer.h"
#include "core/doodle/MNDoodleControllerPathRun.h"

#include <memory>
#include <optional>

class MNPathObject;

namespace MNDoodleControllerLayerObjects {

// One filled path for a run (and its descendants when asked): null for a disabled layer, a run
// without area, or a smoothed outline not larger than 1 x 1. Without a colour no fill filter.
std::shared_ptr<MNPathObject> createPathObjectForRunWithFillColorIncludingChildren(
    const MNDoodleControllerLayer& layer, const MNDoodleControllerPathRunPointer& run,
    const std::optional<platform::Color>& fillColor, bool includingChildren);

// The layer's objects, in no container yet. Densifies the layer's path (no segment longer than 1
// before smoothing).
MNBaseObjectList createMondrelObjects(MNDoodleControllerLayer& layer);

// The whole finishing: per layer one object or one group, styles passed on from a single source
// object (without its path distorters), added, selected, and the source objects removed when
// asked. Answers the new top-level objects.
MNBaseObjectList createMondrelObjectsFromLayers(MNDoodleController& controller, bool transferStyles,
                                               bool deleteObjectsUsed);

} // namespace MNDoodleControllerLayerObjects
