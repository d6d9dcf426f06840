#pragma once

// Whatever draws an overlay over its canvas while it is selected or edited with its own tools
// (paths, text editing, symmetry and gradient tools, doodling). The overlay layer of the canvas
// first lets it draw a background over the whole visible area, then its overlay in its own
// object space.

#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

class MNBaseDrawingContext;
class MNBaseObject;
class MNDocumentCanvasViewServices;
class MNObjectsContainer;

class MNDocumentCanvasViewCanvasOverlayProvider
{
public:
    virtual ~MNDocumentCanvasViewCanvasOverlayProvider() = default;

    virtual bool needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices& view) = 0;
    virtual void drawOverlayBackgroundInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& view,
                                                const platform::Rect& contextBounds) = 0;
    virtual void drawOverlayInContext(MNBaseDrawingContext& context, MNDocumentCanvasViewServices& view) = 0;
    virtual std::shared_ptr<MNObjectsContainer> canvasOverlayObjectsContainer() const = 0;
    // The object whose mask transform places the overlay; none draws in canvas space.
    virtual const MNBaseObject* canvasOverlayObject() const { return nullptr; }
};

using MNCanvasOverlayProviderList = std::vector<std::shared_ptr<MNDocumentCanvasViewCanvasOverlayProvider>>;
