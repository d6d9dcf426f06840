#pragma once

// The accelerated drawing context (type 1): draws through render pipelines of the CPU device
// and never rasterises paths itself. Fills draw the triangles their path descriptor tessellates,
// strokes draw one band per flattened segment widened to a constant width in pixels, clips
// become one-channel coverage textures the fragment functions sample, blend modes the
// fixed-function blender cannot express go through a custom blending layer (a copy of the
// destination read by a shader), and transparency layers are offscreen passes on a stack.
//
// Units: caller coordinates -> `transform` -> points -> `contentsScale` -> context pixels
// (origin bottom-left, y up) -> the current pass's target in framebuffer pixels (top-left).
//
// The concrete contexts (texture and live view) make the command buffer and push the first
// pass at their begin; every draw encodes into the pass on top of the stack. Every operation
// leaves the pass stack, the clip stack and the transform as it found them.
//
// One thread at a time.

#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNMetalShaderRecords.h"

#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseMetalDrawingContextBaseClipCommand;
class MNBaseMetalDrawingContextRenderPass;
class MNDrawableFreeformGradient;
struct MNFreeformGradientDrawingSnapshot;

namespace platform {
class Path;
}

namespace platform::gpu {
class Buffer;
class CommandQueue;
class RenderCommandEncoder;
class RenderPipelineState;
class Texture;
class View;
struct RenderPipelineDescriptor;
} // namespace platform::gpu

class MNBaseMetalDrawingContext : public MNBaseDrawingContext
{
public:
    // Pipeline kinds (bits 8...15 of a pipeline key).
    static constexpr std::uint32_t kPipelineKindImage = 1;
    static constexpr std::uint32_t kPipelineKindFreeformGradientBuffer = 3;
    static constexpr std::uint32_t kPipelineKindPathFillWithColor = 10;
    static constexpr std::uint32_t kPipelineKindLinearGradient = 11;
    static constexpr std::uint32_t kPipelineKindRadialGradient = 12;
    // The same three by coverage, through "vertex_for_outline_edges".
    static constexpr std::uint32_t kPipelineKindOutlineWithColor = 13;
    static constexpr std::uint32_t kPipelineKindOutlineLinearGradient = 14;
    static constexpr std::uint32_t kPipelineKindOutlineRadialGradient = 15;
    static constexpr std::uint32_t kPipelineKindStroke = 20;
    static constexpr std::uint32_t kPipelineKindBlendLayer = 50;
    static constexpr std::uint32_t kPipelineKindAntiAliasing = 150;
    static constexpr std::uint64_t kDistanceMapPipelineKey = 257;
    static constexpr std::uint64_t kBlurVoronoiPipelineKey = 513;
    // The colours of a freeform fill are smooth (spread over an eighth of the longer side), so
    // a grid finer than this many cells a side shows nothing more; the drawing interpolates
    // between cells.
    static constexpr std::uint32_t kMaximumFreeformGridSide = 256;
    // What one freeform render spends per grid cell at most (points, segments, Bezier pieces);
    // elements past it are left out of that render, never out of the document.
    static constexpr std::size_t kMaximumFreeformWorkUnits = 2048;

    MNBaseMetalDrawingContext();
    ~MNBaseMetalDrawingContext() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The base initialiser, then 4 samples, flatness 0.1, format 80 and the shared queue.
    void initWithContextProviderAndWidthAndHeightAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height,
        double contentsScale) override;
    void teardown() override;
    std::int32_t type() const override { return kTypeAccelerated; }
    std::shared_ptr<platform::gpu::CommandBuffer> commandBufferToUseForImageFilterOperations() const override
    {
        return m_metalCommandBuffer;
    }

    std::int64_t sampleCount() const { return m_sampleCount; }
    // At one sample per pixel, fills, strokes and images are drawn by the exact share of each
    // pixel they cover: smooth edges, or, turned off, each pixel all in or all out (for a canvas
    // without smoothing, or before a post-process smoothing). Passes of more samples draw
    // triangles sample by sample instead.
    bool smoothsEdgesByCoverage() const { return m_smoothsEdgesByCoverage; }
    void setSmoothsEdgesByCoverage(bool smooth) { m_smoothsEdgesByCoverage = smooth; }
    // Whether the current pass draws by coverage: its target has one sample.
    bool drawsByCoverage() const;
    // Caller coordinates to the current pass target's framebuffer pixels (origin top-left): what
    // the vertex matrix and the viewport do together, in double precision. Coverage draws map
    // their points so, because an outline's area shows every rounding of its corners: a partial
    // frame (whose layers are smaller passes) must lay them where a whole frame does.
    platform::AffineTransform transformToFramebufferPixels() const;
    platform::gpu::PixelFormat pixelFormatToUse() const { return m_pixelFormatToUse; }
    double flatnessForPathTriangulation() const { return m_flatness; }
    void setFlatnessForPathTriangulation(double flatness) { m_flatness = flatness; }
    // In points; while its width and height are both positive every draw is limited to it.
    const platform::Rect& scissorRectForDrawCalls() const { return m_scissorRectForDrawCalls; }
    void setScissorRectForDrawCalls(const platform::Rect& rect) { m_scissorRectForDrawCalls = rect; }
    const std::string& commandBufferLabelAddition() const { return m_commandBufferLabelAddition; }
    void setCommandBufferLabelAddition(std::string label) { m_commandBufferLabelAddition = std::move(label); }
    const std::shared_ptr<platform::gpu::CommandQueue>& metalCommandQueue() const { return m_metalCommandQueue; }
    const std::shared_ptr<platform::gpu::CommandBuffer>& metalCommandBuffer() const { return m_metalCommandBuffer; }
    const std::vector<std::shared_ptr<MNBaseMetalDrawingContextRenderPass>>& renderPassStack() const
    {
        return m_renderPassStack;
    }
    MNBaseMetalDrawingContextRenderPass* currentRenderPass() const
    {
        return m_renderPassStack.empty() ? nullptr : m_renderPassStack.back().get();
    }
    // Null while no clip is set.
    const std::optional<std::vector<std::shared_ptr<MNBaseMetalDrawingContextBaseClipCommand>>>&
    clipCommandsStack() const
    {
        return m_clipCommandsStack;
    }

    // --- The pass stack protocol
    void pushRenderPass(std::shared_ptr<MNBaseMetalDrawingContextRenderPass> pass);
    void popRenderPass();
    void suspendCurrentRenderPass();
    void resumeCurrentRenderPass();

    // --- Shared machinery
    MNMetalShaderRecords::Matrix4x4 transformMatrix4x4ForVertexShader() const;
    static MNMetalShaderRecords::Matrix4x4 matrixFromAffineTransform(const platform::AffineTransform& transform);
    // In context pixels.
    platform::Rect subRectOfCurrentRenderPassOrFullRect() const;
    // What assignScissorRectToCurrentRenderPass sets, in the pass target's framebuffer pixels.
    platform::gpu::ScissorRect scissorRectForCurrentRenderPass() const;
    void assignScissorRectToCurrentRenderPass();
    platform::gpu::RenderPipelineDescriptor
    defaultPipelineDescriptorWithVertexProgramNameAndFragmentProgramNameAndBlendMode(const std::string& vertexName,
                                                                                   const std::string& fragmentName,
                                                                                   std::int32_t blendMode);
    static std::uint64_t pipelineKey(std::uint32_t kind, std::int64_t sampleCount, std::int32_t blendMode,
                                     platform::gpu::PixelFormat format, bool clipBound, bool interpolate = false,
                                     std::uint32_t family = 0);
    // Cached per provider and key; null (not cached) when it cannot be made.
    std::shared_ptr<platform::gpu::RenderPipelineState>
    pipelineStateForKind(std::uint32_t kind, std::int32_t keyBlendMode, std::int32_t descriptorBlendMode,
                         bool clipBound, const std::string& vertexName, const std::string& fragmentBaseName,
                         bool interpolate = false, const std::string& fragmentSuffix = std::string(),
                         std::uint32_t family = 0, bool fragmentHasClipForms = true);
    static bool blendModeNeedsCustomBlending(std::int32_t blendMode);

    void beginCustomBlendingLayerWithBlendModeInRect(std::int32_t blendMode, const platform::Rect& rect);
    void endCustomBlendingLayer();

    // --- Drawing operations
    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, const platform::Color& color, double alpha,
        std::int32_t blendMode) override;
    void
    fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startPoint, platform::Point endPoint, double alpha,
        std::int32_t blendMode, const MNColorModifierList& colorModifiers) override;
    void
    fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<MNDrawableGradient>& gradient,
        const platform::Rect& gradientRect, platform::Point startCenter, platform::Point endCenter,
        double startRadius, double endRadius, double alpha, std::int32_t blendMode,
        const MNColorModifierList& colorModifiers) override;
    void strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>& path, double strokeWidth, const platform::Color& color,
        double alpha, std::int32_t blendMode) override;
    void strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        platform::Point from, platform::Point to, double strokeWidth, const platform::Color& color, double alpha,
        std::int32_t blendMode) override;
    void drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(const std::shared_ptr<MNImageDescriptor>& image,
                                                                       const platform::Rect& rect,
                                                                       std::int32_t blendMode, float alpha,
                                                                       bool interpolate) override;
    void beginTransparencyLayerWithTransparencyWithBlendModeInRect(double transparency, std::int32_t blendMode,
                                                                   const platform::Rect& rect) override;
    void endTransparencyLayer() override;
    void addClipToPath(const std::shared_ptr<MNPathDescriptor>& path) override;
    void addClipToImageWithRect(const std::shared_ptr<MNImageDescriptor>& image, const platform::Rect& rect) override;
    void removeLastClip() override;

    void addClipCommand(std::shared_ptr<MNBaseMetalDrawingContextBaseClipCommand> command);
    void removeLastClipCommand();
    // Builds the mask when needed and binds it at the given indices; true when one was bound.
    bool addClipTextureInformationToRenderCommandEncoderWithTextureParameterIndexAndRectBufferIndex(
        platform::gpu::RenderCommandEncoder& encoder, int textureIndex, int rectBufferIndex);

    // Alpha, blend mode and colour modifiers are accepted and not applied: the fill replaces the
    // destination inside the rect.
    void fillRectWithFreeformGradientWithRectForPointsWithAdditionalMultipliedAlphaWithAdditionalPointsTransformWithBlendModeAndColorModifiers(
        const platform::Rect& rect, const std::shared_ptr<const MNDrawableFreeformGradient>& gradient,
        const platform::Rect& rectForPoints, double alpha, const platform::AffineTransform& pointsTransform,
        std::int32_t blendMode, const MNColorModifierList& colorModifiers);
    // The grid of a freeform fill over a rect (at most kMaximumFreeformGridSide cells a side) and the scale that
    // follows the points transform when the rect was larger.
    struct FreeformGrid
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        double pointsScale = 1.0;
    };
    static FreeformGrid freeformGradientGridForRect(const platform::Rect& rect);
    // The colours the freeform fill paints for the elements over a grid of width × height cells
    // (premultiplied r, g, b, a floats, top row first): the nearest-element pass, then the
    // smoothing passes when `smooth`. A grid without elements is all zeros (the fill paints it
    // opaque black).
    static std::vector<float> freeformGradientColorGrid(const MNFreeformGradientDrawingSnapshot& snapshot,
                                                        std::uint32_t width, std::uint32_t height,
                                                        const platform::Rect& rectForPoints,
                                                        const platform::AffineTransform& pointsTransform, bool smooth);

    // The radii and start centre a radial fill hands to its shader.
    struct RadialInputs
    {
        platform::Point startCenter;
        platform::Point endCenter;
        float startRadius = 0;
        float endRadius = 1;
    };
    static RadialInputs radialGradientInputs(platform::Point startCenter, platform::Point endCenter,
                                             double startRadius, double endRadius);
    // The direction of a line in degrees, rounded to tenths.
    static double lineAngleInDegrees(platform::Point delta);

    // Counters of what was encoded, for diagnostics and tests.
    struct DrawStatistics
    {
        std::uint64_t drawCalls = 0;
        std::uint64_t verticesDrawn = 0;
        std::uint64_t clipMasksBuilt = 0;
        std::uint64_t customBlendingLayers = 0;
        std::vector<std::uint32_t> lastChunkSizes;
        std::string lastFragmentFunction;
        RadialInputs lastRadialInputs;
        FreeformGrid lastFreeformGrid;
        double lastLineAngleDegrees = 0;
    };
    const DrawStatistics& drawStatistics() const { return m_statistics; }

    // Vertices per draw call under the device's vertex-buffer limit, for primitives of the given
    // size (48 bytes a fill triangle, 96 a stroke band half); 0 when there is no limit.
    static std::uint32_t vertexChunkCountForPrimitiveBytes(std::size_t bytesPerPrimitive);

protected:
    // Encodes the vertices in chunks of at most `chunk` vertices (0: one call).
    void drawVerticesInChunks(platform::gpu::RenderCommandEncoder& encoder,
                              const std::shared_ptr<platform::gpu::Buffer>& buffer, std::size_t vertexBytes,
                              std::uint32_t chunk);
    void setSampleCountValue(std::int64_t count) { m_sampleCount = count; }
    // A quad's six corners (two triangles, the first three and corners 0, 2, 5) drawn as its
    // triangles, or by coverage as its outline (the bound pipeline's vertex function must take
    // QuadVertex records through the vertex matrix, which this rebinds).
    void drawQuad(platform::gpu::RenderCommandEncoder& encoder, const MNMetalShaderRecords::QuadVertex (&quad)[6]);
    // The descriptor's outline filled by coverage through the bound pipeline, whose vertex
    // function must be "vertex_for_outline_edges" (one draw); false when it has no edge.
    bool drawOutlineOfPath(platform::gpu::RenderCommandEncoder& encoder, MNPathDescriptor& path);
    // `endCount` ends of edges (two an edge), `endBytes` apart, whose first two floats are
    // framebuffer pixels, drawn by coverage with a viewport that passes them through unchanged.
    void drawOutlineInFramebufferPixels(platform::gpu::RenderCommandEncoder& encoder, const void* ends,
                                        std::size_t endCount, std::size_t endBytes);
    void setPixelFormatValue(platform::gpu::PixelFormat format) { m_pixelFormatToUse = format; }
    void setMetalCommandBuffer(std::shared_ptr<platform::gpu::CommandBuffer> buffer)
    {
        m_metalCommandBuffer = std::move(buffer);
    }

private:
    // The common preamble: opens a custom blending layer when the mode needs one (the draw
    // then uses copy), binds the clip, and says whether the draw may happen.
    struct Preamble
    {
        platform::gpu::RenderCommandEncoder* encoder = nullptr;
        bool clipBound = false;
        bool mayDraw = false;
        bool customLayer = false;
        std::int32_t blendMode = 0;
    };
    Preamble beginDraw(std::int32_t blendMode, const platform::Rect& rectInCallerCoordinates);
    void finishDraw(const Preamble& preamble);
    bool clipsLeaveSomethingVisible() const;
    std::shared_ptr<platform::gpu::Buffer> strokeVerticesForPath(MNPathDescriptor& path);
    // The stroke's bands in framebuffer pixels as the ends of one outline's edges (every segment a
    // rectangle of the width, x and y twice an end); empty without a segment.
    std::vector<float> strokeOutlineEdgesForPath(MNPathDescriptor& path, double strokeWidth);
    void strokeTranslucentPathThroughLayer(const std::shared_ptr<MNPathDescriptor>& path, double strokeWidth,
                                           const platform::Color& color, float alpha, std::int32_t blendMode);
    void buildClipMaskForTopCommand();
    std::shared_ptr<MNImageDescriptor>
    buildClipMaskOnDevice(const platform::Rect& maskRect,
                          const std::vector<MNBaseMetalDrawingContextBaseClipCommand*>& commands,
                          const std::optional<platform::Path>& combinedPath, bool anyPath);
    std::shared_ptr<MNImageDescriptor>
    buildClipMaskOnProcessor(const platform::Rect& maskRect,
                             const std::vector<MNBaseMetalDrawingContextBaseClipCommand*>& commands,
                             const std::optional<platform::Path>& combinedPath, bool anyPath);
    platform::gpu::PixelFormat maskPixelFormatForArea(double area, std::int64_t sampleCount) const;
    void fillGradient(std::uint32_t kind, const std::shared_ptr<MNPathDescriptor>& path,
                      const std::shared_ptr<MNDrawableGradient>& gradient, std::int32_t blendMode,
                      const MNColorModifierList& colorModifiers, double alpha,
                      const std::function<void(platform::gpu::RenderCommandEncoder&)>& bindInputs);

    std::int64_t m_sampleCount = 4;
    bool m_smoothsEdgesByCoverage = true;
    double m_flatness = 0.1;
    // Both kernels over the grid on the queue; null without elements or device.
    static std::shared_ptr<platform::gpu::Buffer> freeformGradientColorBuffer(
        const std::shared_ptr<const MNFreeformGradientDrawingSnapshot>& snapshot, const FreeformGrid& grid,
        const platform::Rect& rectForPoints, const platform::AffineTransform& transformForPoints,
        const std::shared_ptr<MNDrawingContextProvider>& provider,
        const std::shared_ptr<platform::gpu::CommandQueue>& queue, bool smooth);
    std::shared_ptr<platform::gpu::CommandQueue> m_metalCommandQueue;
    std::shared_ptr<platform::gpu::CommandBuffer> m_metalCommandBuffer;
    std::vector<std::shared_ptr<MNBaseMetalDrawingContextRenderPass>> m_renderPassStack;
    platform::gpu::PixelFormat m_pixelFormatToUse = platform::gpu::PixelFormat::BGRA8Unorm;
    std::optional<std::vector<std::shared_ptr<MNBaseMetalDrawingContextBaseClipCommand>>> m_clipCommandsStack;
    platform::Rect m_scissorRectForDrawCalls;
    std::string m_commandBufferLabelAddition;
    DrawStatistics m_statistics;
    bool m_clipMaskCannotBeBound = false;
};
