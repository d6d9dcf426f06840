// Which selected objects (and which tools-mode object) draw an overlay over their canvas, handed
// to the overlay layer of each canvas.

#include "core/canvas/MNDocumentCanvasView.h"

#include "core/modelbase/MNDocumentCanvasViewCanvasOverlayProvider.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include <algorithm>
#include <map>

// Selected objects come first, then the tool object, and the result keeps that order. A failed
// cast leaves a null entry, which the loop below drops.
std::vector<std::shared_ptr<MNDocumentCanvasViewCanvasOverlayProvider>> MNDocumentCanvasView::objectsPresentingCanvasOverlay() const
{
    std::vector<std::shared_ptr<MNDocumentCanvasViewCanvasOverlayProvider>> candidates;
    for (const auto& object : selectedObjects())
        candidates.push_back(std::dynamic_pointer_cast<MNDocumentCanvasViewCanvasOverlayProvider>(object));
    if (auto toolObject = objectForSingleObjectToolMode())
        candidates.push_back(std::dynamic_pointer_cast<MNDocumentCanvasViewCanvasOverlayProvider>(toolObject));
    std::vector<std::shared_ptr<MNDocumentCanvasViewCanvasOverlayProvider>> providers;
    // needsCanvasOverlayInCanvasView is given a non-const view, hence the cast in this const
    // method.
    auto& self = const_cast<MNDocumentCanvasView&>(*this);
    for (const auto& provider : candidates) {
        // The tool object may also be selected; without the search it would then be listed twice.
        if (!provider || std::find(providers.begin(), providers.end(), provider) != providers.end())
            continue;
        if (provider->needsCanvasOverlayInCanvasView(self))
            providers.push_back(provider);
    }
    return providers;
}

// Splits the presenting objects by the canvas they name and hands each canvas's layer its own
// list. Objects that name no canvas are left out.
void MNDocumentCanvasView::updateCanvasOverlayLayer()
{
    if (!document())
        return;
    std::map<const MNObjectsContainer*, MNCanvasOverlayProviderList> byCanvas;
    for (const auto& provider : objectsPresentingCanvasOverlay()) {
        if (const auto container = provider->canvasOverlayObjectsContainer())
            byCanvas[container.get()].push_back(provider);
    }
    for (const auto& container : document()->objectsContainers()) {
        const auto layer = objectsContainerLayerForObjectsContainer(container);
        if (!layer)
            continue;
        auto found = byCanvas.find(container.get());
        // A canvas without an entry is given an empty list rather than skipped, so its layer also
        // hears when its last presenting object has been deselected.
        layer->updateCanvasOverlayLayerWithObjectsPresentingCanvasOverlay(found == byCanvas.end() ? MNCanvasOverlayProviderList{}
                                                                                                  : found->second);
    }
}
