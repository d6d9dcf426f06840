#pragma once

// Something that draws over a canvas while it is edited: a background (typically a fade of
// the canvas) and the overlay itself, both in canvas coordinates through the drawing context.

#include "platform/graphics/Geometry.h"

#include <memory>

class MNBaseDrawingContext;
class MNDocumentCanvasView;
class MNObjectsContainer;

class MNDocumentCanvasViewCanvasOverlayProvider {
public:
    virtual ~MNDocumentCanvasViewCanvasOverlayProvider() = default;

    virtual bool needsCanvasOverlayInCanvasView(MNDocumentCanvasView& canvas) = 0;
    virtual void drawOverlayInContextInCanvasView(MNBaseDrawingContext& context, MNDocumentCanvasView& canvas) = 0;
    virtual void drawOverlayBackgroundInContextInCanvasViewWithContextBounds(MNBaseDrawingContext& context,
                                                                              MNDocumentCanvasView& canvas,
                                                                              const platform::Rect& bounds) = 0;
};
