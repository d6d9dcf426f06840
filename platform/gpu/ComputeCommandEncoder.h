#pragma once

// Records kernel dispatches. At commit each dispatch runs its threadgroups in parallel on the
// worker pool; dispatches of one encoder run one after another, as serial dispatches do.

#include "platform/gpu/GpuTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::gpu {

class Buffer;
class ByteArena;
class CommandBuffer;
class ComputePipelineState;
class Texture;
struct StageBindings;

class ComputeCommandEncoder {
public:
    explicit ComputeCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer);
    ~ComputeCommandEncoder();
    ComputeCommandEncoder(const ComputeCommandEncoder&) = delete;
    ComputeCommandEncoder& operator=(const ComputeCommandEncoder&) = delete;

    void setComputePipelineState(std::shared_ptr<ComputePipelineState> pipeline);
    void setBytes(const void* bytes, size_t length, int index);
    void setBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index);
    void setBufferOffset(size_t offset, int index);
    void setTexture(std::shared_ptr<Texture> texture, int index);

    // `threadgroups` groups of `threadsPerThreadgroup` threads; kernels test their own bounds.
    void dispatchThreadgroups(const GridSize& threadgroups, const GridSize& threadsPerThreadgroup);
    // Exactly `threads` threads: the last groups along each axis are partial.
    void dispatchThreads(const GridSize& threads, const GridSize& threadsPerThreadgroup);

    void endEncoding();
    bool isEnded() const { return ended_; }
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    struct Dispatch;
    struct Record;

private:
    void record(const GridSize& groups, const GridSize& threadsPerGroup, const GridSize& threads);
    StageBindings& writable();

    std::shared_ptr<CommandBuffer> commandBuffer_;
    std::shared_ptr<Record> record_;
    std::shared_ptr<StageBindings> bindings_;
    std::shared_ptr<ComputePipelineState> pipeline_;
    bool ended_ = false;
    std::string label_;
};

} // namespace platform::gpu
