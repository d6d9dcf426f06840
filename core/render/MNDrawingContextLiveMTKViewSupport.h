#pragma once

// Adopted by drawing contexts that draw live frames into a view (the accelerated view context).
// Ask for it with dynamic_cast.

#include <functional>
#include <memory>

namespace platform::gpu {
class CommandBuffer;
class View;
} // namespace platform::gpu

class MNDrawingContextLiveMTKViewSupport
{
public:
    // Receives the frame's command buffer, or null when the frame was skipped.
    using CompletionHandler = std::function<void(platform::gpu::CommandBuffer*)>;

    virtual ~MNDrawingContextLiveMTKViewSupport() = default;

    virtual void beginDrawingToMTKView(std::shared_ptr<platform::gpu::View> view) = 0;
    virtual void endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(CompletionHandler handler,
                                                                                      bool wait) = 0;
};
