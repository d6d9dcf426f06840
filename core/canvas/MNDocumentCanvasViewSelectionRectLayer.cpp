/*
 * Paints a box sized from the layer's frame in two passes, skipping a pass when the layer is too
 * small for it.
 */
#include "core/canvas/MNDocumentCanvasViewSelectionRectLayer.h"

#include "core/render/MNBaseDrawingContext.h"

void MNDocumentCanvasViewSelectionRectLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                                 const platform::Rect&)
{
    if (!context)
        return;
    const double w = frame().size.width;
    const double h = frame().size.height;
    if (w > 2 && h > 2)
        context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect(1, 1, w - 2, h - 2), platform::Color::rgb(0, 0, 0, 1), 0.3, 0);
    // The half-point inset keeps the 1-point line inside the bounds, around the fill: a 10 by 10
    // layer strokes a 9 by 9 path around an 8 by 8 fill.
    if (w > 1 && h > 1)
        context->strokeOutlineOfRectWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect(0.5, 0.5, w - 1, h - 1), 1, platform::Color::rgb(1, 1, 1, 1), 0.3, 0);
}
