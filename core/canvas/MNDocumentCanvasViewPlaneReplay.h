#pragma once

// The draws one plane layer recorded in the last frame, appended again to the next frame's pass
// while nothing they depend on changed, instead of drawing the plane anew: a drag step among a
// thousand shapes redraws the whole canvas, and recording the draws of the shapes that stayed
// put was most of the frame's drawing.
//
// A replay gives the same draws as drawing anew, so only when all of these are as they were:
// the plane's content generation (process-wide, renewed with every new content, shared only by
// copies of the same content), its size, opacity, blend mode and drawing scale, the compositor's
// rendering mode; the context's transform, scale, size, scissor field, edge smoothing, flatness,
// sample count and pixel format, no clip in force; the pass's placement, sub-rectangle and
// depth in the stack; the encoder's scissor and viewport before the plane's draws, and its
// attachment's size, format and samples. Draws are kept only when drawing the plane made nothing
// but draws in the pass it found open: no suspended pass (a backdrop copy, an upload, image work
// on the command buffer) and no pushed one (transparency and blending layers). Only the passes
// of whole frames are kept: a partial frame's passes cover rectangles that move with the damage.

#include "platform/gpu/GpuTypes.h"
#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class MNBaseDrawingContext;
class MNBaseMetalDrawingContextRenderPass;
class MNCompositorObjectRepresentationBasePlane;

namespace platform::gpu {
class RecordedDraws;
class RenderCommandEncoder;
} // namespace platform::gpu

class MNDocumentCanvasViewPlaneReplay
{
public:
    // What a drawing of the plane is being watched for, between beginOrReplay and finish.
    struct Recording;

    MNDocumentCanvasViewPlaneReplay();
    ~MNDocumentCanvasViewPlaneReplay();
    MNDocumentCanvasViewPlaneReplay(const MNDocumentCanvasViewPlaneReplay&) = delete;
    MNDocumentCanvasViewPlaneReplay& operator=(const MNDocumentCanvasViewPlaneReplay&) = delete;

    // True when the kept draws were appended: the plane is drawn. Otherwise the caller draws
    // the plane and then calls finish with `recording`, which keeps its draws when it may.
    bool replayOrBegin(const MNCompositorObjectRepresentationBasePlane& plane, MNBaseDrawingContext& context,
                       Recording& recording);
    void finish(MNBaseDrawingContext& context, Recording& recording);
    void drop();
    bool holdsDraws() const { return m_draws != nullptr; }
    // How many frames took the kept draws.
    std::uint64_t replays() const { return m_replays; }

    // On unless turned off (the tests and the drag benchmark compare with drawing anew).
    static bool enabled();
    static void setEnabled(bool enabled);
    // No draws are kept while all kept runs of the process hold this many bytes: a run is a
    // few kilobytes, and a document of a hundred thousand planes must not double its memory.
    static constexpr std::size_t kDefaultMaximumKeptBytes = 64u << 20;
    static std::size_t maximumKeptBytes();
    static void setMaximumKeptBytes(std::size_t bytes);

    struct Key
    {
        std::uint64_t contentGeneration = 0;
        double width = 0, height = 0, opacity = 0, drawingScale = 0;
        std::int32_t blendMode = 0, renderingMode = 0;
        bool rastersKept = false;
        platform::AffineTransform transform, passTransform;
        double contentsScale = 0;
        std::int64_t contextWidth = 0, contextHeight = 0;
        platform::Rect scissorField, passSubRect;
        bool smoothsEdges = false;
        double flatness = 0;
        std::int64_t sampleCount = 0, passSampleCount = 0;
        std::uint64_t pixelFormat = 0;
        std::size_t passDepth = 0;
        bool operator==(const Key&) const = default;
    };

    struct Recording
    {
        std::optional<Key> key;
        std::shared_ptr<platform::gpu::RenderCommandEncoder> encoder;
        MNBaseMetalDrawingContextRenderPass* pass = nullptr;
        std::size_t firstDraw = 0;
        platform::gpu::EncoderDrawState before;
    };

private:
    std::optional<Key> m_key;
    std::shared_ptr<const platform::gpu::RecordedDraws> m_draws;
    std::uint64_t m_replays = 0;
};
