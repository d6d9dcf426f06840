#include "core/canvas/MNDocumentCanvasViewCanvasLayer.h"

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewCanvasLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewCanvasLayer>("MNDocumentCanvasViewCanvasLayer",
                                                               MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewCanvasLayer::initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                                          MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    m_objectsContainerLayer = owner;
}

void MNDocumentCanvasViewCanvasLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewCanvasLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context,
                                                                          const platform::Rect&)
{
    if (!context || !m_objectsContainerLayer || !m_objectsContainerLayer->drawCanvasLayerBackground())
        return;
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(platform::Rect({0, 0}, frame().size),
                                                                                 platform::Color::rgb(1, 1, 1, 1), 1.0, 0);
}
