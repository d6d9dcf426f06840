/*
 * Passes a draw request on to the accelerated view, held weakly so that this surface does not keep
 * it alive.
 */
#include "core/canvas/MNAcceleratedContextViewMTKView.h"

#include "core/canvas/MNAcceleratedContextView.h"

MNAcceleratedContextViewMTKView::MNAcceleratedContextViewMTKView(
    std::shared_ptr<platform::gpu::View> view, std::weak_ptr<MNAcceleratedContextView> acceleratedContextView)
    : m_view(std::move(view)), m_acceleratedContextView(std::move(acceleratedContextView))
{
}

void MNAcceleratedContextViewMTKView::draw()
{
    // The locked pointer keeps the view alive until the call returns.
    if (auto owner = m_acceleratedContextView.lock())
        owner->drawToInnerMTKView();
}

void MNAcceleratedContextViewMTKView::teardown()
{
    m_acceleratedContextView.reset();
}
