/*
 * Registers the class on the first classInfo() call and sets the layer up for children that reach
 * past its bounds.
 */
#include "core/canvas/MNDocumentCanvasViewHandlesContainerLayer.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewHandlesContainerLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewHandlesContainerLayer>(
            "MNDocumentCanvasViewHandlesContainerLayer", MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewHandlesContainerLayer::initWithView(std::shared_ptr<MNAcceleratedContextView> view)
{
    // The argument is moved on here, so `view` is empty afterwards and later steps must not use
    // it.
    MNAcceleratedContextViewBaseLayer::initWithView(std::move(view));
    setExpectSubLayersToOverlapBounds(true);
    requestRedisplay();
}
