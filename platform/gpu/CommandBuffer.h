#pragma once

// Recorded work for the device. Encoders append their work when they end; commit runs it, in
// order, on the committing thread (using every core inside each pass), then marks the buffer
// completed and calls the completed handlers there. Waiting is therefore only needed across
// threads, but callers wait exactly as they would on a GPU.

#include "platform/gpu/GpuTypes.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::gpu {

class BlitCommandEncoder;
class CommandQueue;
class ComputeCommandEncoder;
class Drawable;
class RenderCommandEncoder;
struct RenderPassDescriptor;
struct RenderPassRecord;

enum class CommandBufferStatus : uint32_t {
    NotEnqueued = 0,
    Enqueued = 1,
    Committed = 2,
    Scheduled = 3,
    Completed = 4,
    Error = 5,
};

class CommandBuffer : public std::enable_shared_from_this<CommandBuffer> {
public:
    using Handler = std::function<void(CommandBuffer&)>;

    explicit CommandBuffer(std::weak_ptr<CommandQueue> queue);
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    std::shared_ptr<CommandQueue> commandQueue() const { return queue_.lock(); }
    CommandBufferStatus status() const;
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    // Null when the descriptor has no usable attachment (see RenderCommandEncoder), when
    // another encoder is still open or when the buffer was committed already.
    std::shared_ptr<RenderCommandEncoder> renderCommandEncoder(const RenderPassDescriptor& descriptor);
    std::shared_ptr<ComputeCommandEncoder> computeCommandEncoder();
    std::shared_ptr<BlitCommandEncoder> blitCommandEncoder();

    void enqueue();
    // Runs the recorded work. A second commit is ignored.
    void commit();
    // Returns once the buffer has completed; returns at once (with a diagnostic) for a
    // buffer that was never committed, which on a GPU would wait forever.
    void waitUntilCompleted();
    void waitUntilScheduled();

    // Called in the order added. A handler added after completion is called at once.
    void addScheduledHandler(Handler handler);
    void addCompletedHandler(Handler handler);
    // Presents the drawable once the work has completed.
    void presentDrawable(std::shared_ptr<Drawable> drawable);

    // For encoders: work to run at commit, and the open-encoder bookkeeping.
    bool beginEncoding();
    void endEncoding(std::function<void()> work);
    // A render pass to run at commit. A pass that only resolves the multisample texture the
    // pass just before it stored is folded into that pass: the samples are averaged while
    // they are still in the cache instead of being read back from the texture.
    void endRenderEncoding(std::shared_ptr<RenderPassRecord> record);

private:
    void waitFor(CommandBufferStatus status);

    std::weak_ptr<CommandQueue> queue_;
    std::string label_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    CommandBufferStatus status_ = CommandBufferStatus::NotEnqueued;
    bool encoderOpen_ = false;
    bool finished_ = false; // completed and every completed handler has returned
    std::thread::id runner_;
    std::vector<std::function<void()>> work_;
    std::shared_ptr<RenderPassRecord> lastRenderPass_; // when it is the last of work_
    std::vector<Handler> scheduledHandlers_;
    std::vector<Handler> completedHandlers_;
    std::vector<std::shared_ptr<Drawable>> drawables_;
};

} // namespace platform::gpu
