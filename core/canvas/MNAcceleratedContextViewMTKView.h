#pragma once

// The paused surface every frame of an accelerated view is drawn into: a device view (drawable
// size and sample count set by the accelerated view) that draws only when asked. Drawing asks
// the accelerated view it belongs to for the frame.

#include <memory>

namespace platform::gpu {
class View;
}

class MNAcceleratedContextView;

class MNAcceleratedContextViewMTKView
{
public:
    MNAcceleratedContextViewMTKView(std::shared_ptr<platform::gpu::View> view,
                                    std::weak_ptr<MNAcceleratedContextView> acceleratedContextView);

    const std::shared_ptr<platform::gpu::View>& metalView() const { return m_view; }
    std::shared_ptr<MNAcceleratedContextView> acceleratedContextView() const { return m_acceleratedContextView.lock(); }

    // Draws one frame now through the accelerated view (nothing once torn down).
    void draw();
    void teardown();

private:
    std::shared_ptr<platform::gpu::View> m_view;
    std::weak_ptr<MNAcceleratedContextView> m_acceleratedContextView;
};
