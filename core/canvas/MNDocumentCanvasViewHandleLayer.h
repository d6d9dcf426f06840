#pragma once

// The layer that shows one handle on the canvas. Hit tests report it as the layer under the
// pointer, so the tools of a tools-mode object can tell a press on a handle from one beside.

#include "core/canvas/MNAcceleratedContextViewBaseLayer.h"

#include <memory>

class MNDocumentCanvasViewHandle;

class MNDocumentCanvasViewHandleLayer : public MNAcceleratedContextViewBaseLayer {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Not owned: the handle owns the layer and clears this when it lets the layer go.
    MNDocumentCanvasViewHandle* handle() const { return m_handle; }
    void setHandle(MNDocumentCanvasViewHandle* handle) { m_handle = handle; }

    void teardown() override;

private:
    MNDocumentCanvasViewHandle* m_handle = nullptr;
};
