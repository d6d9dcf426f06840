#pragma once

// Records the draws of one render pass. The pass starts with its load action (clear, load, or
// don't care: the contents are kept) and ends with its store action: a multisample
// attachment keeps its samples and, for a resolve action, is averaged into the resolve texture.
//
// The scissor rect is in the attachment's pixels (top-left origin) and defaults to the whole
// attachment; a zero-sized scissor draws nothing. The viewport maps clip space (-1...1, y up)
// onto the attachment and defaults to the whole attachment.

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/RenderPassDescriptor.h"

#include <memory>
#include <string>

namespace platform::gpu {

class Buffer;
class CommandBuffer;
class RecordedDraws;
class RenderPipelineState;
class Texture;
struct RenderPassRecord;
struct StageBindings;

class RenderCommandEncoder {
public:
    // An attachment texture is required; a multisample one with a resolve store action needs
    // a single-sample resolve texture of the same size and format.
    static bool validate(const RenderPassDescriptor& descriptor);

    RenderCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer, const RenderPassDescriptor& descriptor);
    // An encoder dropped without endEncoding ends itself, so its command buffer is not left
    // with an open encoder.
    ~RenderCommandEncoder();
    RenderCommandEncoder(const RenderCommandEncoder&) = delete;
    RenderCommandEncoder& operator=(const RenderCommandEncoder&) = delete;

    void setRenderPipelineState(std::shared_ptr<RenderPipelineState> pipeline);

    void setVertexBytes(const void* bytes, size_t length, int index);
    void setVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index);
    void setVertexBufferOffset(size_t offset, int index);
    void setVertexTexture(std::shared_ptr<Texture> texture, int index);
    void setFragmentBytes(const void* bytes, size_t length, int index);
    void setFragmentBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index);
    void setFragmentTexture(std::shared_ptr<Texture> texture, int index);

    void setScissorRect(const ScissorRect& rect);
    void setViewport(const Viewport& viewport);
    const Viewport& viewport() const { return viewport_; }

    // Triangles and triangle strips; other primitive types are refused. A draw whose pipeline
    // does not match the attachment (sample count, pixel format) is refused.
    void drawPrimitives(PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount);
    // Fills an outline by the exact share of each pixel's area it covers under the rule, in one
    // pass over its edges: vertices 2i and 2i + 1 (after the vertex function) are the ends of
    // edge i, and the edges must form closed loops (every point entered as often as left), as
    // a flattened path's contours do. Edges shared by two parts of the outline and run in
    // opposite directions cancel exactly, so parts that meet leave neither seam nor doubled
    // coverage. Without anti-aliasing a pixel is in or out by whether more than half of it is
    // covered. Each pixel's colour is blended once, weighted by its coverage (into every sample
    // alike on a multisample attachment). The varyings must be an affine function of the
    // position (as positions and texture coordinates mapped by one matrix are): the fragment
    // stage reads them from the plane through the first three vertices that span a triangle.
    // With a map, the vertex function's positions (x / w, y / w) are taken to framebuffer pixels
    // by the map, in double precision, instead of by the viewport: a caller that keeps its edges
    // in its own coordinates hands over the mapping, and the device does it on its workers.
    void drawOutlineCoverage(FillRule rule, bool antialiased, uint32_t vertexStart, uint32_t vertexCount,
                             const PositionMap* map = nullptr);

    // How many draws the pass holds so far: where a run copied by copyDrawsSince begins.
    size_t drawCount() const;
    // The scissor and viewport draws take now; a run is replayed only where they are the same.
    EncoderDrawState drawState() const;
    // The draws from `firstDraw` on, copied with what they bind, and the state they began in
    // (`before`, taken at the mark) and left behind. Null once ended.
    std::shared_ptr<const RecordedDraws> copyDrawsSince(size_t firstDraw, const EncoderDrawState& before) const;
    // Appends a copied run as if its draws were recorded here again, and leaves the pipeline,
    // bindings, scissor and viewport as the run left them. Refused (false, nothing changed) once
    // ended, or unless the attachment's size, format and samples and the current scissor and
    // viewport are those the run was recorded with. The run must have been all its recorder did
    // meanwhile (no other pass, no other encoder): that is the caller's to know.
    bool replay(const std::shared_ptr<const RecordedDraws>& run);

    void endEncoding();
    bool isEnded() const { return ended_; }

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

private:
    // Checks the pipeline against the attachment; false (and a diagnostic) when it cannot draw.
    bool pipelineMatchesAttachment() const;
    StageBindings& writableVertex();
    StageBindings& writableFragment();

    std::shared_ptr<CommandBuffer> commandBuffer_;
    std::shared_ptr<RenderPassRecord> record_;
    // The current tables, in the record's store or in a replayed run. Once a draw has recorded
    // one (or it is a run's) it is shared, and the next change is made to a copy.
    StageBindings* vertex_ = nullptr;
    StageBindings* fragment_ = nullptr;
    bool vertexRecorded_ = false;
    bool fragmentRecorded_ = false;
    std::shared_ptr<RenderPipelineState> pipeline_;
    ScissorRect scissor_;
    Viewport viewport_;
    bool ended_ = false;
    std::string label_;
};

} // namespace platform::gpu
