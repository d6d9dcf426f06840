#include "core/canvas/MNDocumentCanvasViewBackgroundLayer.h"

#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewBackgroundLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewBackgroundLayer>("MNDocumentCanvasViewBackgroundLayer",
                                                                   MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewBackgroundLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                              const platform::Rect&)
{
    if (context)
        context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            platform::Rect({0, 0}, frame().size), platform::Color::rgb(0.36, 0.37, 0.39, 1), 1.0, 0);
}
