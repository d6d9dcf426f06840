#pragma once

// What a doodle does with a layer file it opens: read it into a controller (which keeps its
// layers when the file is refused), then draw thumbnails, walk the selection and save again.
// Shared by the seed test and the fuzz target.

#include "core/doodle/MNDoodleController.h"

namespace doodleexercise {

// True when the file was read.
inline bool exerciseLayersFile(const platform::ValueData& bytes)
{
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    const auto before = controller->layers();
    const bool read = controller->restoreLayersAndRecalculateLiveUpdatesWithData(bytes).ok();
    if (!read && controller->layers() != before)
        __builtin_trap(); // a refused file must leave the layers as they were
    for (const auto& layer : controller->layers()) {
        (void)layer->previewImageRefWithSizeContentsScale({70, 70}, 2);
        (void)layer->localizedDisplayName();
        layer->setEnabled(!layer->enabled());
    }
    controller->validateSelectedLayerForChangedLayers();
    (void)controller->anyLayerHasAnyContent();
    (void)controller->dataForLayers();
    controller->teardown();
    return read;
}

} // namespace doodleexercise
