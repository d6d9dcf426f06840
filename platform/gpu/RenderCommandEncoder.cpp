#include "platform/gpu/RenderCommandEncoder.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Diagnostics.h"
#include "platform/gpu/Rasterizer.h"
#include "platform/gpu/RecordedDraws.h"
#include "platform/gpu/RenderPassRecord.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

#include <algorithm>

namespace platform::gpu {

namespace {

bool isResolve(StoreAction a)
{
    return a == StoreAction::MultisampleResolve || a == StoreAction::StoreAndMultisampleResolve;
}

StageBindings& writable(RenderPassRecord& record, StageBindings*& stage, bool& recorded)
{
    // Recorded draws hold the current bindings; copy before changing them.
    if (recorded) {
        stage = &record.bindings.add(stage);
        recorded = false;
    }
    return *stage;
}

bool validIndex(int index, int limit)
{
    if (index >= 0 && index < limit)
        return true;
    logDiagnostic("binding index %d out of range", index);
    return false;
}

} // namespace

bool RenderCommandEncoder::validate(const RenderPassDescriptor& descriptor)
{
    const auto& a = descriptor.colorAttachment;
    if (!a.texture) {
        logDiagnostic("render pass without an attachment texture");
        return false;
    }
    if (a.texture->sampleCount() > 1 && isResolve(a.storeAction)) {
        const auto& r = a.resolveTexture;
        if (!r || r->sampleCount() != 1 || r->width() != a.texture->width() || r->height() != a.texture->height() ||
            r->pixelFormat() != a.texture->pixelFormat()) {
            logDiagnostic("render pass resolve texture missing or unlike its attachment");
            return false;
        }
    }
    return true;
}

RenderCommandEncoder::RenderCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer,
                                           const RenderPassDescriptor& descriptor)
    : commandBuffer_(std::move(commandBuffer)), record_(std::make_shared<RenderPassRecord>())
{
    vertex_ = &record_->bindings.add(nullptr);
    fragment_ = &record_->bindings.add(nullptr);
    record_->descriptor = descriptor;
    const auto& texture = *descriptor.colorAttachment.texture;
    scissor_ = {0, 0, texture.width(), texture.height()};
    viewport_ = {0, 0, double(texture.width()), double(texture.height()), 0, 1};
}

RenderCommandEncoder::~RenderCommandEncoder()
{
    if (!ended_) {
        logDiagnostic("render encoder %s dropped without endEncoding", label_.c_str());
        endEncoding();
    }
}

StageBindings& RenderCommandEncoder::writableVertex()
{
    return writable(*record_, vertex_, vertexRecorded_);
}

StageBindings& RenderCommandEncoder::writableFragment()
{
    return writable(*record_, fragment_, fragmentRecorded_);
}

void RenderCommandEncoder::setRenderPipelineState(std::shared_ptr<RenderPipelineState> pipeline)
{
    pipeline_ = std::move(pipeline);
}

void RenderCommandEncoder::setVertexBytes(const void* bytes, size_t length, int index)
{
    if (ended_ || !validIndex(index, kMaxBufferBindings))
        return;
    DataSlot& slot = writableVertex().dataAt(index);
    slot = DataSlot{};
    slot.bytes = bytes ? record_->arena.copy(bytes, length) : nullptr;
    slot.length = bytes ? length : 0;
}

void RenderCommandEncoder::setVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index)
{
    if (ended_ || !validIndex(index, kMaxBufferBindings))
        return;
    DataSlot& slot = writableVertex().dataAt(index);
    slot = DataSlot{};
    slot.buffer = std::move(buffer);
    slot.offset = offset;
}

void RenderCommandEncoder::setVertexBufferOffset(size_t offset, int index)
{
    if (ended_ || !validIndex(index, kMaxBufferBindings))
        return;
    writableVertex().dataAt(index).offset = offset;
}

void RenderCommandEncoder::setVertexTexture(std::shared_ptr<Texture> texture, int index)
{
    if (ended_ || !validIndex(index, kMaxTextureBindings))
        return;
    writableVertex().textureAt(index) = std::move(texture);
}

void RenderCommandEncoder::setFragmentBytes(const void* bytes, size_t length, int index)
{
    if (ended_ || !validIndex(index, kMaxBufferBindings))
        return;
    DataSlot& slot = writableFragment().dataAt(index);
    slot = DataSlot{};
    slot.bytes = bytes ? record_->arena.copy(bytes, length) : nullptr;
    slot.length = bytes ? length : 0;
}

void RenderCommandEncoder::setFragmentBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index)
{
    if (ended_ || !validIndex(index, kMaxBufferBindings))
        return;
    DataSlot& slot = writableFragment().dataAt(index);
    slot = DataSlot{};
    slot.buffer = std::move(buffer);
    slot.offset = offset;
}

void RenderCommandEncoder::setFragmentTexture(std::shared_ptr<Texture> texture, int index)
{
    if (ended_ || !validIndex(index, kMaxTextureBindings))
        return;
    writableFragment().textureAt(index) = std::move(texture);
}

void RenderCommandEncoder::setScissorRect(const ScissorRect& rect)
{
    if (ended_)
        return;
    const auto& texture = *record_->descriptor.colorAttachment.texture;
    // Clamped to the attachment here, in 64 bits, so that x + width cannot wrap.
    const uint64_t x0 = std::min<uint64_t>(rect.x, texture.width());
    const uint64_t y0 = std::min<uint64_t>(rect.y, texture.height());
    const uint64_t x1 = std::min<uint64_t>(uint64_t(rect.x) + rect.width, texture.width());
    const uint64_t y1 = std::min<uint64_t>(uint64_t(rect.y) + rect.height, texture.height());
    scissor_ = {uint32_t(x0), uint32_t(y0), uint32_t(x1 - x0), uint32_t(y1 - y0)};
}

void RenderCommandEncoder::setViewport(const Viewport& viewport)
{
    viewport_ = viewport;
}

bool RenderCommandEncoder::pipelineMatchesAttachment() const
{
    const auto& texture = *record_->descriptor.colorAttachment.texture;
    if (!pipeline_) {
        logDiagnostic("draw without a pipeline state");
        return false;
    }
    if (pipeline_->sampleCount() != texture.sampleCount() || pipeline_->pixelFormat() != texture.pixelFormat()) {
        logDiagnostic("pipeline %s does not match the attachment (samples %u/%u, format %llu/%llu)",
                      pipeline_->label().c_str(), pipeline_->sampleCount(), texture.sampleCount(),
                      (unsigned long long)pipeline_->pixelFormat(), (unsigned long long)texture.pixelFormat());
        return false;
    }
    return true;
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount)
{
    if (ended_)
        return;
    if (type != PrimitiveType::Triangle && type != PrimitiveType::TriangleStrip) {
        logDiagnostic("primitive type %u is not drawn by this device", unsigned(type));
        return;
    }
    if (!pipelineMatchesAttachment())
        return;
    if (vertexCount < 3 || scissor_.width == 0 || scissor_.height == 0)
        return;
    DrawRecord draw;
    draw.pipeline = pipeline_;
    draw.vertexBindings = vertex_;
    draw.fragmentBindings = fragment_;
    vertexRecorded_ = fragmentRecorded_ = true;
    draw.primitiveType = type;
    draw.vertexStart = vertexStart;
    draw.vertexCount = vertexCount;
    draw.scissor = scissor_;
    draw.viewport = viewport_;
    record_->draws.push_back(std::move(draw));
}

void RenderCommandEncoder::drawOutlineCoverage(FillRule rule, bool antialiased, uint32_t vertexStart, uint32_t vertexCount,
                                               const PositionMap* map)
{
    if (ended_ || !pipelineMatchesAttachment())
        return;
    // An outline of fewer than two edges encloses nothing.
    if (vertexCount < 4 || scissor_.width == 0 || scissor_.height == 0)
        return;
    DrawRecord draw;
    draw.pipeline = pipeline_;
    draw.vertexBindings = vertex_;
    draw.fragmentBindings = fragment_;
    vertexRecorded_ = fragmentRecorded_ = true;
    draw.primitiveType = PrimitiveType::Line;
    draw.fillRule = rule;
    draw.antialiased = antialiased;
    if (map) {
        draw.mapsPositions = true;
        draw.positionMap = *map;
    }
    draw.vertexStart = vertexStart;
    draw.vertexCount = vertexCount & ~1u;
    draw.scissor = scissor_;
    draw.viewport = viewport_;
    record_->draws.push_back(std::move(draw));
}

size_t RenderCommandEncoder::drawCount() const
{
    return record_ ? record_->draws.size() : 0;
}

EncoderDrawState RenderCommandEncoder::drawState() const
{
    return EncoderDrawState{scissor_, viewport_};
}

std::shared_ptr<const RecordedDraws> RenderCommandEncoder::copyDrawsSince(size_t firstDraw,
                                                                          const EncoderDrawState& before) const
{
    if (ended_ || !record_)
        return nullptr;
    return std::make_shared<const RecordedDraws>(*record_, firstDraw, before, drawState(), pipeline_, *vertex_,
                                                 *fragment_);
}

bool RenderCommandEncoder::replay(const std::shared_ptr<const RecordedDraws>& run)
{
    if (ended_ || !record_ || !run || !run->fits(*record_->descriptor.colorAttachment.texture, drawState()))
        return false;
    record_->draws.insert(record_->draws.end(), run->draws().begin(), run->draws().end());
    record_->replayed.push_back(run);
    // The state the run left. Its tables are taken as they are, marked recorded, so the next
    // change copies them into this pass first and the run stays unchanged: copying two tables
    // for every replayed run cost more than appending its draws.
    pipeline_ = run->pipelineAfter();
    scissor_ = run->stateAfter().scissor;
    viewport_ = run->stateAfter().viewport;
    vertex_ = const_cast<StageBindings*>(&run->vertexAfter());
    fragment_ = const_cast<StageBindings*>(&run->fragmentAfter());
    vertexRecorded_ = fragmentRecorded_ = true;
    return true;
}

void RenderCommandEncoder::endEncoding()
{
    if (ended_)
        return;
    ended_ = true;
    auto record = std::move(record_);
    record_ = nullptr;
    commandBuffer_->endRenderEncoding(std::move(record));
    vertex_ = fragment_ = nullptr;
    pipeline_.reset();
}

} // namespace platform::gpu
