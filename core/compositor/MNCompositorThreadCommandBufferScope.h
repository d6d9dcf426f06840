#pragma once

// While one lives, a compositor's pass command buffer (commandBufferForRebuildRender and the
// calls that take or renew it) is one of the current thread's own for that compositor:
// representations rendered side by side on workers each record and commit their own GPU work
// instead of sharing the pass's one buffer. Scopes nest, and only the innermost counts: a
// scope of another compositor (a filter that renders a second container inside a
// representation) leaves that compositor's own pass buffer to it, as on one thread.

#include <memory>

class MNCompositor;

namespace platform::gpu {
class CommandBuffer;
}

class MNCompositorThreadCommandBufferScope {
public:
    explicit MNCompositorThreadCommandBufferScope(const MNCompositor& compositor);
    // Commits what was recorded and never taken: work dropped without a word otherwise (the
    // pass takes and commits each representation's buffer, so this only catches an early exit).
    ~MNCompositorThreadCommandBufferScope();
    MNCompositorThreadCommandBufferScope(const MNCompositorThreadCommandBufferScope&) = delete;
    MNCompositorThreadCommandBufferScope& operator=(const MNCompositorThreadCommandBufferScope&) = delete;

    // The buffer slot of the innermost scope of `compositor` on this thread, null when the
    // innermost scope is another compositor's or none is open.
    static std::shared_ptr<platform::gpu::CommandBuffer>* slotOnThisThreadFor(const MNCompositor& compositor);

private:
    const MNCompositor* m_owner;
    std::shared_ptr<platform::gpu::CommandBuffer> m_buffer;
    MNCompositorThreadCommandBufferScope* m_outer;
};
