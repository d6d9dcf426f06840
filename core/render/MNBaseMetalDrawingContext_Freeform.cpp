// The freeform-gradient rectangle fill: the elements' shader blocks are turned into a colour
// grid by two kernels on command buffers of its own, then the grid is drawn over the rect.

#include "core/render/MNBaseMetalDrawingContext.h"

#include "core/helpers/HelperLog.h"
#include "core/render/MNDrawableFreeformGradient.h"
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNMetalDrawingShaders.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"

#include <cmath>

using namespace MNMetalShaderRecords;
using platform::AffineTransform;
using platform::Rect;

namespace {

// Up to this size the element data goes straight into the encoder with setBytes, which Metal
// limits to 4 KB; larger data gets a buffer.
constexpr std::size_t kLargestInlineBlock = 4096;
// Also the divisor for the group counts, which are rounded up so that the last, partly filled
// group still runs.
constexpr std::uint32_t kThreadsPerGroupSide = 16;

// The cache is searched by key alone, so each kernel needs its own key; two names under one key
// would share the first one's pipeline. Without a provider the pipeline is built on each call. A
// failed build is not cached, so the next call tries again.
std::shared_ptr<platform::gpu::ComputePipelineState> computePipeline(const std::shared_ptr<MNDrawingContextProvider>& provider,
                                                                     std::uint64_t key, const char* name)
{
    if (provider)
        if (auto cached = provider->cachedObjectForKey<platform::gpu::ComputePipelineState>(key))
            return cached;
    auto device = MNDrawingContextProvider::metalDevice();
    if (!device)
        return nullptr;
    auto state = device->newComputePipelineState(MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(name));
    if (provider && state)
        provider->setCachedObjectForKey(state, key);
    return state;
}

} // namespace

// One cell per point, with fractions rounded up, until a side passes the limit; then both sides
// shrink by the same factor and pointsScale records it. A rect twice as wide as the limit gets the
// full limit across, half its height, and pointsScale multiplied by 0.5.
MNBaseMetalDrawingContext::FreeformGrid MNBaseMetalDrawingContext::freeformGradientGridForRect(const Rect& rect)
{
    FreeformGrid grid;
    const float fw = std::ceil(static_cast<float>(rect.size.width));
    const float fh = std::ceil(static_cast<float>(rect.size.height));
    // The comparison turns zero, negative and NaN sizes into 0, since converting a negative or NaN
    // float to unsigned is undefined. A width of 10.2 gives 11 cells.
    grid.width = fw > 0 ? static_cast<std::uint32_t>(fw) : 0;
    grid.height = fh > 0 ? static_cast<std::uint32_t>(fh) : 0;
    if (grid.width > kMaximumFreeformGridSide) {
        // The height and the scale are worked out from the width before it is capped; capping
        // first would make the factor 1.
        grid.height = static_cast<std::uint32_t>(static_cast<float>(grid.height) * kMaximumFreeformGridSide /
                                                 static_cast<float>(grid.width));
        grid.pointsScale *= static_cast<double>(kMaximumFreeformGridSide) / grid.width;
        grid.width = kMaximumFreeformGridSide;
    }
    // Tests the height as already reduced above, so both steps can apply. A rect of 4 by 8 limits
    // first becomes 1 by 2 with a factor of 1/4, then 1/2 by 1 with 1/8 in all, and keeps its
    // proportions.
    if (grid.height > kMaximumFreeformGridSide) {
        grid.width = static_cast<std::uint32_t>(static_cast<float>(grid.width) * kMaximumFreeformGridSide /
                                                static_cast<float>(grid.height));
        grid.pointsScale *= static_cast<double>(kMaximumFreeformGridSide) / grid.height;
        grid.height = kMaximumFreeformGridSide;
    }
    return grid;
}

// Turns the snapshot into one block of bytes, has the first kernel write a distance and a colour
// per cell, and optionally blurs the colours with the second. Blocks the calling thread until the
// GPU is done, so the returned buffer is complete. Null stands for an empty grid, for no element
// data and for the GPU failures checked on the way.
std::shared_ptr<platform::gpu::Buffer> MNBaseMetalDrawingContext::freeformGradientColorBuffer(
    const std::shared_ptr<const MNFreeformGradientDrawingSnapshot>& snapshot, const FreeformGrid& grid,
    const Rect& rectForPoints, const AffineTransform& transformForPoints,
    const std::shared_ptr<MNDrawingContextProvider>& provider, const std::shared_ptr<platform::gpu::CommandQueue>& queue,
    bool smooth)
{
    auto device = MNDrawingContextProvider::metalDevice();
    if (!device || !queue || grid.width == 0 || grid.height == 0)
        return nullptr;
    std::vector<std::uint8_t> block;
    std::vector<std::int32_t> offsets;
    const Rect gridRect(0, 0, grid.width, grid.height);
    if (snapshot) {
        MNFreeformGradientDrawingSnapshot limited;
        // The elements are taken from limited whether or not any were dropped; the return value
        // only decides whether that is logged.
        if (snapshot->limitWorkToBudget(kMaximumFreeformWorkUnits, limited))
            HelperLog::logFromObject("MNBaseMetalDrawingContext", 0,
                                     "FreeformGradients: more elements than one render draws; the rest is left out");
        for (const auto& element : limited.elements) {
            std::vector<std::uint8_t> data = element.shaderBlock(gridRect, rectForPoints, transformForPoints);
            if (data.empty())
                continue;
            // Each offset is the byte position where an element's data starts in the joined block:
            // blocks of 48 and 64 bytes get offsets 0 and 48 in a block of 112. Elements without
            // data are skipped before this line, which keeps the count sent to the kernel equal to
            // the number of blocks.
            offsets.push_back(static_cast<std::int32_t>(block.size()));
            block.insert(block.end(), data.begin(), data.end());
        }
    }
    // With nothing to draw, this returns before any buffer or pipeline is made; the fill then
    // paints its fallback.
    if (block.empty())
        return nullptr;
    // Widened before the product so that it is not formed in 32 bits. A cell takes 4 bytes of
    // distance and 16 of colour, that is four floats: a grid of 10 by 20 has 200 cells, 800 and
    // 3200 bytes.
    const std::size_t cells = static_cast<std::size_t>(grid.width) * grid.height;
    auto distance = device->newBufferWithLength(cells * 4, platform::gpu::StorageMode::Private);
    auto voronoi = device->newBufferWithLength(cells * 16, platform::gpu::StorageMode::Private);
    if (!distance || !voronoi) {
        HelperLog::logFromObject("MNBaseMetalDrawingContext", 0,
                                 "FreefromGradients: Could not create MTLBuffer for distanceBuffer or voronoiBuffer");
        return nullptr;
    }
    // Rounded up to whole groups: 100 cells across need 7 groups, which is 112 threads, so the
    // kernel is also started for positions past the edge of the grid.
    const platform::gpu::GridSize groups{(grid.width + kThreadsPerGroupSide - 1) / kThreadsPerGroupSide,
                                         (grid.height + kThreadsPerGroupSide - 1) / kThreadsPerGroupSide, 1};
    const platform::gpu::GridSize threads{kThreadsPerGroupSide, kThreadsPerGroupSide, 1};
    auto first = queue->commandBuffer();
    auto distancePipeline = computePipeline(provider, kDistanceMapPipelineKey, "distance_map_and_voronoi");
    auto encoder = first->computeCommandEncoder();
    if (!encoder || !distancePipeline)
        return nullptr;
    encoder->setComputePipelineState(distancePipeline);
    encoder->setBuffer(distance, 0, kComputeDistance);
    encoder->setBuffer(voronoi, 0, kComputeVoronoi);
    encoder->setBytes(&grid.width, sizeof grid.width, kComputeWidth);
    encoder->setBytes(&grid.height, sizeof grid.height, kComputeHeight);
    if (block.size() <= kLargestInlineBlock)
        encoder->setBytes(block.data(), block.size(), kComputeData);
    else
        encoder->setBuffer(device->newBufferWithBytes(block.data(), block.size(), platform::gpu::StorageMode::Managed), 0,
                           kComputeData);
    const auto length = static_cast<std::int32_t>(block.size());
    encoder->setBytes(&length, sizeof length, kComputeDataLength);
    encoder->setBytes(offsets.data(), offsets.size() * sizeof(std::int32_t), kComputeOffsets);
    const auto count = static_cast<std::int32_t>(offsets.size());
    encoder->setBytes(&count, sizeof count, kComputeGeometryCount);
    encoder->dispatchThreadgroups(groups, threads);
    encoder->endEncoding();
    first->commit();
    // The blur reads both buffers from another command buffer, and without smoothing the colours
    // go straight to the caller, so the kernel has to be finished here.
    first->waitUntilCompleted();
    if (!smooth)
        return voronoi;

    // The blur needs two buffers of its own to alternate between, because a pass cannot read
    // neighbouring cells from the buffer it is overwriting.
    auto second = queue->commandBuffer();
    auto a = device->newBufferWithLength(cells * 16, platform::gpu::StorageMode::Private);
    auto b = device->newBufferWithLength(cells * 16, platform::gpu::StorageMode::Private);
    auto blurPipeline = computePipeline(provider, kBlurVoronoiPipelineKey, "blur_voronoi");
    auto blur = second->computeCommandEncoder();
    if (!blur || !blurPipeline || !a || !b)
        return nullptr;
    blur->setComputePipelineState(blurPipeline);
    blur->setBuffer(distance, 0, kComputeDistance);
    blur->setBuffer(voronoi, 0, kComputeVoronoi);
    blur->setBytes(&grid.width, sizeof grid.width, kComputeWidth);
    blur->setBytes(&grid.height, sizeof grid.height, kComputeHeight);
    // One thread per row for the passes along x, one per column for those along y.
    const platform::gpu::GridSize rowGroups{1, (grid.height + kThreadsPerGroupSide - 1) / kThreadsPerGroupSide, 1};
    const platform::gpu::GridSize rowThreads{1, kThreadsPerGroupSide, 1};
    const platform::gpu::GridSize columnGroups{(grid.width + kThreadsPerGroupSide - 1) / kThreadsPerGroupSide, 1, 1};
    const platform::gpu::GridSize columnThreads{kThreadsPerGroupSide, 1, 1};
    // The passes run voronoi to a, a to b, b to a, a to b, with even ones along the rows and odd
    // ones along the columns. The last writes b, which is what gets returned, so the number of
    // passes has to stay even. Each reads what the one before wrote and therefore depends on the
    // dispatches running in order.
    for (std::int32_t i = 0; i < 4; ++i) {
        blur->setBuffer(i % 2 == 0 ? a : b, 0, kComputeBlurOutput);
        blur->setBuffer(i == 0 ? voronoi : (i % 2 == 0 ? b : a), 0, kComputeBlurInput);
        blur->setBytes(&i, sizeof i, kComputePassIndex);
        if (i % 2 == 0)
            blur->dispatchThreadgroups(rowGroups, rowThreads);
        else
            blur->dispatchThreadgroups(columnGroups, columnThreads);
    }
    blur->endEncoding();
    second->commit();
    second->waitUntilCompleted();
    return b;
}

// Runs the kernels without a drawing context, on a queue of its own and without a pipeline cache.
// Width and height are used as given, without the limit that freeformGradientGridForRect applies.
// The result has four floats per cell, and when no buffer could be made it has the same length
// filled with zeros.
std::vector<float> MNBaseMetalDrawingContext::freeformGradientColorGrid(const MNFreeformGradientDrawingSnapshot& snapshot,
                                                                        std::uint32_t width, std::uint32_t height,
                                                                        const Rect& rectForPoints,
                                                                        const AffineTransform& pointsTransform, bool smooth)
{
    FreeformGrid grid;
    grid.width = width;
    grid.height = height;
    // The kernels are looked up by name in the library, so they have to be registered before the
    // first pipeline is requested.
    MNMetalDrawingShaders::registerInDefaultLibrary();
    auto device = MNDrawingContextProvider::metalDevice();
    auto queue = device ? device->newCommandQueue() : nullptr;
    const auto buffer = freeformGradientColorBuffer(std::make_shared<MNFreeformGradientDrawingSnapshot>(snapshot), grid,
                                                    rectForPoints, pointsTransform, nullptr, queue, smooth);
    const std::size_t values = static_cast<std::size_t>(width) * height * 4;
    if (!buffer)
        return std::vector<float>(values, 0.f);
    const auto* colors = static_cast<const float*>(buffer->contents());
    return std::vector<float>(colors, colors + values);
}

void MNBaseMetalDrawingContext::
    fillRectWithFreeformGradientWithRectForPointsWithAdditionalMultipliedAlphaWithAdditionalPointsTransformWithBlendModeAndColorModifiers(
        const Rect& rect, const std::shared_ptr<const MNDrawableFreeformGradient>& gradient, const Rect& rectForPoints, double,
        const AffineTransform& pointsTransform, std::int32_t, const MNColorModifierList&)
{
    {
        // Settles first whether anything can be seen, since the kernels make the calling thread
        // wait. The encoder stays inside this block because the suspension below ends it.
        auto* pass = currentRenderPass();
        auto* encoder = pass ? pass->metalRenderEncoder().get() : nullptr;
        if (!encoder)
            return;
        // The result is not needed yet: the call brings the clip mask and its failure flag up to
        // date for the check that follows. The binding is repeated later on the new encoder.
        addClipTextureInformationToRenderCommandEncoderWithTextureParameterIndexAndRectBufferIndex(
            *encoder, kTextureClip, kFragmentClipRect);
        if (!clipsLeaveSomethingVisible())
            return;
    }
    const FreeformGrid grid = freeformGradientGridForRect(rect);
    // Recorded before the test for an empty grid, so the statistics also show a fill that drew
    // nothing.
    m_statistics.lastFreeformGrid = grid;
    if (grid.width == 0 || grid.height == 0)
        return;
    AffineTransform transformForPoints = pointsTransform;
    // When the grid has fewer cells than the rect has points, the gradient's points have to shrink
    // with it. The caller's transform acts first: with a pointsScale of 0.5, a point it puts at
    // 600 ends at 300.
    if (grid.pointsScale != 1.0)
        transformForPoints = platform::transformConcat(transformForPoints,
                                                       platform::transformMakeScale(grid.pointsScale, grid.pointsScale));
    // Ends the open encoder while the kernels run on command buffers of their own. The pass is
    // resumed before the result is looked at, so the fallback fill finds an open encoder too.
    suspendCurrentRenderPass();
    const auto result = freeformGradientColorBuffer(gradient ? gradient->freeformGradientDrawingSnapshot() : nullptr, grid,
                                                    rectForPoints, transformForPoints, contextProvider(),
                                                    metalCommandQueue(), true);
    resumeCurrentRenderPass();

    if (!result) {
        // Taken when there is no gradient, when no element gives data, or when the kernels could
        // not run: the rect becomes opaque black instead of keeping its old content.
        fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(rect, platform::Color::black(), 1.0, 17);
        return;
    }
    // Fetched again because resuming opened a new encoder; the pointer from the first block refers
    // to the one that has ended.
    auto* pass = currentRenderPass();
    auto* encoder = pass ? pass->metalRenderEncoder().get() : nullptr;
    if (!encoder)
        return;
    // A new encoder starts without bindings, so the mask is bound once more. It is cached on the
    // top clip command by now and is not built again.
    const bool clipBound = addClipTextureInformationToRenderCommandEncoderWithTextureParameterIndexAndRectBufferIndex(
        *encoder, kTextureClip, kFragmentClipRect);
    auto pipeline = pipelineStateForKind(kPipelineKindFreeformGradientBuffer, 17, 17, clipBound,
                                         "vertex_for_draw_freeform_gradient_buffer",
                                         "fragment_for_draw_freeform_gradient_buffer", false, std::string(), 1);
    if (!pipeline)
        return;
    encoder->setRenderPipelineState(pipeline);
    const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
    encoder->setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
    encoder->setFragmentBuffer(result, 0, kFragmentFreeformResult);
    // The buffer is a flat run of cells, so the shader needs the grid's size to find a cell from
    // its row and column. The size differs from that of the rect whenever the grid was reduced.
    const std::uint32_t size[2] = {grid.width, grid.height};
    encoder->setFragmentBytes(size, sizeof size, kFragmentFreeformGridSize);
    const float one = 1.f;
    encoder->setFragmentBytes(&one, sizeof one, kFragmentAlpha);
    const auto x0 = static_cast<float>(rect.origin.x), y0 = static_cast<float>(rect.origin.y);
    const auto x1 = static_cast<float>(rect.origin.x + rect.size.width);
    const auto y1 = static_cast<float>(rect.origin.y + rect.size.height);
    // The grid's rows run from the top of the rect (its far side from the origin, y running
    // up), as the mirrored points do.
    const QuadVertex quad[6] = {{x0, y0, 0, 1, 0, 1}, {x1, y0, 0, 1, 1, 1}, {x1, y1, 0, 1, 1, 0},
                                {x0, y0, 0, 1, 0, 1}, {x1, y1, 0, 1, 1, 0}, {x0, y1, 0, 1, 0, 0}};
    // The scissor belongs to the encoder as well and has to be set on the new one before the quad
    // is drawn.
    assignScissorRectToCurrentRenderPass();
    drawQuad(*encoder, quad);
}
