#include "core/canvas/MNDocumentCanvasViewHandleLayer.h"

#include "core/canvas/MNDocumentCanvasViewHandle.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNDocumentCanvasViewHandleLayer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDocumentCanvasViewHandleLayer>("MNDocumentCanvasViewHandleLayer",
                                                                MNAcceleratedContextViewBaseLayer::classInfo())
            .registerClass();
    return info;
}

void MNDocumentCanvasViewHandleLayer::teardown()
{
    m_handle = nullptr;
    MNAcceleratedContextViewBaseLayer::teardown();
}
