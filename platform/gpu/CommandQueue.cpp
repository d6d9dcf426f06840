#include "platform/gpu/CommandQueue.h"

#include "platform/gpu/CommandBuffer.h"

namespace platform::gpu {

std::shared_ptr<CommandBuffer> CommandQueue::commandBuffer()
{
    return std::make_shared<CommandBuffer>(weak_from_this());
}

} // namespace platform::gpu
