#include "core/canvas/MNDocumentCanvasViewSmartGridLayer.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewSmartGridLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewSmartGridLayer>("MNDocumentCanvasViewSmartGridLayer",
                                                                  MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewSmartGridLayer::initWithViewAndObjectsContainerLayer(const std::shared_ptr<MNAcceleratedContextView>& view,
                                                                             MNDocumentCanvasViewObjectsContainerLayer* owner)
{
    initWithView(view);
    m_objectsContainerLayer = owner;
}

void MNDocumentCanvasViewSmartGridLayer::teardown()
{
    m_objectsContainerLayer = nullptr;
    MNAcceleratedContextViewBaseLayer::teardown();
}

void MNDocumentCanvasViewSmartGridLayer::drawInContextWithVisibleRectInBounds(MNBaseDrawingContext* context, const platform::Rect&)
{
    if (!context || !m_objectsContainerLayer || !m_objectsContainerLayer->objectsContainer() || !m_objectsContainerLayer->canvasView())
        return;
    const auto grid = m_objectsContainerLayer->objectsContainer()->grid();
    if (!grid)
        return;
    const double zoom = m_objectsContainerLayer->canvasView()->zoomFactor();
    const auto saved = context->transform();
    context->setTransform(platform::transformConcat(platform::transformMakeScale(zoom, zoom), saved));
    MNBaseSmartGrid::drawSnappingGeometryInDrawingContextWithZoomFactor(grid->snappingGeometry(), *context,
                                                                         static_cast<float>(zoom));
    context->setTransform(saved);
}
