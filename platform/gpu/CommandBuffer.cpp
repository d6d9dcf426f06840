#include "platform/gpu/CommandBuffer.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/Diagnostics.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPassRecord.h"
#include "platform/gpu/Rasterizer.h"

namespace platform::gpu {

CommandBuffer::CommandBuffer(std::weak_ptr<CommandQueue> queue) : queue_(std::move(queue)) {}

CommandBufferStatus CommandBuffer::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

bool CommandBuffer::beginEncoding()
{
    std::lock_guard lock(mutex_);
    if (status_ >= CommandBufferStatus::Committed) {
        logDiagnostic("encoder requested on committed command buffer %s", label_.c_str());
        return false;
    }
    if (encoderOpen_) {
        logDiagnostic("encoder requested while another is open on %s", label_.c_str());
        return false;
    }
    encoderOpen_ = true;
    return true;
}

void CommandBuffer::endEncoding(std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    encoderOpen_ = false;
    if (status_ >= CommandBufferStatus::Committed) {
        logDiagnostic("encoder ended after its command buffer %s was committed; its work is dropped", label_.c_str());
        return;
    }
    if (work)
        work_.push_back(std::move(work));
    lastRenderPass_.reset();
}

namespace {

bool resolvesOnly(StoreAction action)
{
    return action == StoreAction::MultisampleResolve || action == StoreAction::StoreAndMultisampleResolve;
}

// Whether `next` only resolves what `previous` stored: the same multisample texture, loaded,
// nothing drawn. Running `previous` with the resolve gives the same bytes in both textures.
bool foldsInto(const RenderPassRecord& next, const RenderPassRecord& previous)
{
    const auto& n = next.descriptor.colorAttachment;
    const auto& p = previous.descriptor.colorAttachment;
    return next.draws.empty() && n.loadAction == LoadAction::Load && resolvesOnly(n.storeAction) && n.texture &&
           n.texture == p.texture && n.resolveTexture && p.storeAction == StoreAction::Store;
}

} // namespace

void CommandBuffer::endRenderEncoding(std::shared_ptr<RenderPassRecord> record)
{
    std::lock_guard lock(mutex_);
    encoderOpen_ = false;
    if (status_ >= CommandBufferStatus::Committed) {
        logDiagnostic("encoder ended after its command buffer %s was committed; its work is dropped", label_.c_str());
        return;
    }
    if (!record)
        return;
    if (lastRenderPass_ && foldsInto(*record, *lastRenderPass_)) {
        auto& attachment = lastRenderPass_->descriptor.colorAttachment;
        attachment.resolveTexture = record->descriptor.colorAttachment.resolveTexture;
        attachment.resolveRegion = record->descriptor.colorAttachment.resolveRegion;
        attachment.storeAction = StoreAction::StoreAndMultisampleResolve;
        return;
    }
    work_.push_back([record] {
        Rasterizer::executePass(*record);
        record->releaseDraws();
    });
    lastRenderPass_ = std::move(record);
}

std::shared_ptr<RenderCommandEncoder> CommandBuffer::renderCommandEncoder(const RenderPassDescriptor& descriptor)
{
    if (!RenderCommandEncoder::validate(descriptor))
        return nullptr;
    if (!beginEncoding())
        return nullptr;
    return std::make_shared<RenderCommandEncoder>(shared_from_this(), descriptor);
}

std::shared_ptr<ComputeCommandEncoder> CommandBuffer::computeCommandEncoder()
{
    if (!beginEncoding())
        return nullptr;
    return std::make_shared<ComputeCommandEncoder>(shared_from_this());
}

std::shared_ptr<BlitCommandEncoder> CommandBuffer::blitCommandEncoder()
{
    if (!beginEncoding())
        return nullptr;
    return std::make_shared<BlitCommandEncoder>(shared_from_this());
}

void CommandBuffer::enqueue()
{
    std::lock_guard lock(mutex_);
    if (status_ == CommandBufferStatus::NotEnqueued)
        status_ = CommandBufferStatus::Enqueued;
}

void CommandBuffer::commit()
{
    std::vector<std::function<void()>> work;
    std::vector<Handler> scheduled;
    {
        std::lock_guard lock(mutex_);
        if (status_ >= CommandBufferStatus::Committed) {
            logDiagnostic("command buffer %s committed twice", label_.c_str());
            return;
        }
        if (encoderOpen_)
            logDiagnostic("command buffer %s committed with an open encoder; its work is dropped", label_.c_str());
        status_ = CommandBufferStatus::Committed;
        runner_ = std::this_thread::get_id();
        work.swap(work_);
        lastRenderPass_.reset();
        changed_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        status_ = CommandBufferStatus::Scheduled;
        scheduled.swap(scheduledHandlers_);
        changed_.notify_all();
    }
    for (auto& handler : scheduled)
        handler(*this);

    for (auto& item : work)
        item();
    work.clear();

    std::vector<Handler> completed;
    std::vector<std::shared_ptr<Drawable>> drawables;
    {
        std::lock_guard lock(mutex_);
        drawables.swap(drawables_);
    }
    for (auto& drawable : drawables)
        drawable->present();
    {
        std::lock_guard lock(mutex_);
        status_ = CommandBufferStatus::Completed;
        completed.swap(completedHandlers_);
    }
    for (auto& handler : completed)
        handler(*this);
    // Waiters are released after the handlers, so a waiter sees their effects.
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }
}

void CommandBuffer::waitFor(CommandBufferStatus wanted)
{
    std::unique_lock lock(mutex_);
    if (status_ < CommandBufferStatus::Committed) {
        logDiagnostic("waiting for command buffer %s that was never committed", label_.c_str());
        return;
    }
    // A handler of this buffer that waits for it would wait for itself.
    if (runner_ == std::this_thread::get_id())
        return;
    changed_.wait(lock, [&] { return status_ >= wanted && (wanted != CommandBufferStatus::Completed || finished_); });
}

void CommandBuffer::waitUntilCompleted()
{
    waitFor(CommandBufferStatus::Completed);
}

void CommandBuffer::waitUntilScheduled()
{
    waitFor(CommandBufferStatus::Scheduled);
}

void CommandBuffer::addScheduledHandler(Handler handler)
{
    if (!handler)
        return;
    {
        std::lock_guard lock(mutex_);
        if (status_ < CommandBufferStatus::Scheduled) {
            scheduledHandlers_.push_back(std::move(handler));
            return;
        }
    }
    handler(*this);
}

void CommandBuffer::addCompletedHandler(Handler handler)
{
    if (!handler)
        return;
    {
        std::lock_guard lock(mutex_);
        if (status_ < CommandBufferStatus::Completed) {
            completedHandlers_.push_back(std::move(handler));
            return;
        }
    }
    handler(*this);
}

void CommandBuffer::presentDrawable(std::shared_ptr<Drawable> drawable)
{
    if (!drawable)
        return;
    {
        std::lock_guard lock(mutex_);
        if (status_ < CommandBufferStatus::Committed) {
            drawables_.push_back(std::move(drawable));
            return;
        }
    }
    logDiagnostic("present requested on committed command buffer %s", label_.c_str());
}

} // namespace platform::gpu
