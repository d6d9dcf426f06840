/*
 * Draws through a stack of render passes and a stack of clip commands, with the pass on top
 * supplying the encoder. A draw starts with beginDraw, which binds the clip and tells whether
 * anything can show, takes a cached or new pipeline, issues its vertices and closes with
 * finishDraw. Blend modes that need custom blending go into a temporary texture pass first; when
 * it closes, a fragment function combines that layer with a copy of the pixels below it. Matrices,
 * scissor rects and pipelines depend on the pass on top, so they must be fetched after a push or
 * pop, not before.
 */
#include "core/render/MNBaseMetalDrawingContext.h"

#include "core/helpers/HelperLog.h"
#include "core/render/MNBaseMetalDrawingContextBaseClipCommand.h"
#include "core/render/MNBaseMetalDrawingContextClearClipCommand.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNMetalDrawingShaders.h"
#include "core/render/MNTextureMetalDrawingContextRenderPass.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/gpu/BlendModeTable.h"
#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"

#include <cmath>

using namespace MNMetalShaderRecords;
using platform::AffineTransform;
using platform::Rect;

namespace {

constexpr const char* kLogOrigin = "MNBaseMetalDrawingContext";
// Copy lets the written value replace the destination. Draws inside a custom blending layer use
// it, and so does the final quad, whose fragment function has already mixed layer and backdrop.
constexpr std::int32_t kBlendModeCopy = 17;
constexpr std::int32_t kBlendModeSourceIn = 18;

void logFromContext(std::string_view message)
{
    HelperLog::logFromObject(kLogOrigin, 0, message);
}

Rect scaledRect(const Rect& r, double s)
{
    return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

// The rect of a layer in context pixels: mapped, scaled, cut to the pass and made integral.
Rect layerRectInPixels(const Rect& rect, const AffineTransform& transform, double scale, const Rect& pass)
{
    // Rounding comes last so that the layer covers each pixel it touches. With an identity
    // transform and scale 2, (10, 10, 20.3, 5) becomes (20, 20, 40.6, 10) and then (20, 20, 41,
    // 10), if the pass is large enough. A rect outside the pass stays null.
    Rect r = platform::rectIntersection(scaledRect(platform::rectApplyTransform(rect, transform), scale), pass);
    if (!r.isNull())
        r = platform::rectIntegral(r);
    return r;
}

} // namespace

const platform::ClassInfo& MNBaseMetalDrawingContext::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseMetalDrawingContext>("MNBaseMetalDrawingContext",
                                                          MNBaseDrawingContext::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseMetalDrawingContext)

MNBaseMetalDrawingContext::MNBaseMetalDrawingContext() = default;

MNBaseMetalDrawingContext::~MNBaseMetalDrawingContext()
{
    // Passes and clip commands are created with a raw pointer to this context, so they are torn
    // down while it still exists. After an explicit teardown both stacks are empty and the loops
    // do nothing.
    for (auto& pass : m_renderPassStack)
        pass->teardown();
    if (m_clipCommandsStack)
        for (auto& command : *m_clipCommandsStack)
            command->teardown();
}

void MNBaseMetalDrawingContext::initWithContextProviderAndWidthAndHeightAndContentsScale(
    std::shared_ptr<MNDrawingContextProvider> provider, std::int64_t width, std::int64_t height,
    double contentsScale)
{
    // The shader functions are looked up by name when a pipeline is built, so they have to be
    // registered before the first draw.
    MNMetalDrawingShaders::registerInDefaultLibrary();
    MNBaseDrawingContext::initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), width, height,
                                                                                  contentsScale);
    m_sampleCount = 4;
    m_flatness = 0.1;
    m_metalCommandQueue = MNDrawingContextProvider::sharedMetalCommandQueue();
    m_renderPassStack.clear();
    m_pixelFormatToUse = platform::gpu::PixelFormat::BGRA8Unorm;
    m_clipCommandsStack.reset();
    // An empty rect stands for no limit: scissorRectForCurrentRenderPass then starts from the
    // whole context.
    m_scissorRectForDrawCalls = Rect();
}

void MNBaseMetalDrawingContext::teardown()
{
    // Passes and clips are torn down while the queue, the command buffer and the provider are
    // still held. Passes left on the stack get no end() here, unlike in popRenderPass.
    for (auto& pass : m_renderPassStack)
        pass->teardown();
    m_renderPassStack.clear();
    if (m_clipCommandsStack)
        for (auto& command : *m_clipCommandsStack)
            command->teardown();
    m_clipCommandsStack.reset();
    m_metalCommandQueue.reset();
    m_metalCommandBuffer.reset();
    m_commandBufferLabelAddition.clear();
    MNBaseDrawingContext::teardown();
}

// --- Pass stack ------------------------------------------------------------------------------

void MNBaseMetalDrawingContext::pushRenderPass(std::shared_ptr<MNBaseMetalDrawingContextRenderPass> pass)
{
    if (!pass)
        return;
    // A command buffer can have just one encoder open at a time, so the pass below is suspended
    // before the new one is set up. During setup() the old pass is still on top of the stack;
    // setupCompleted() runs with the new one there.
    suspendCurrentRenderPass();
    pass->setup();
    m_renderPassStack.push_back(pass);
    pass->setupCompleted();
}

void MNBaseMetalDrawingContext::popRenderPass()
{
    if (m_renderPassStack.empty())
        return;
    // The local pointer keeps the pass alive through its removal. It ends while still on top, and
    // the resume has to follow pop_back, since it acts on whatever pass is then on top.
    auto top = m_renderPassStack.back();
    top->end();
    top->teardown();
    m_renderPassStack.pop_back();
    resumeCurrentRenderPass();
}

void MNBaseMetalDrawingContext::suspendCurrentRenderPass()
{
    if (auto* pass = currentRenderPass())
        pass->suspend();
}

void MNBaseMetalDrawingContext::resumeCurrentRenderPass()
{
    if (auto* pass = currentRenderPass())
        pass->resume();
}

// --- Coordinates -----------------------------------------------------------------------------

Matrix4x4 MNBaseMetalDrawingContext::matrixFromAffineTransform(const AffineTransform& t)
{
    // Each entry of columns holds the factors for one output coordinate: x' = a*x + c*y + tx fills
    // columns[0]. The vertex functions must multiply in the order that fits this layout; read the
    // other way round, tx and ty would end up in w instead of moving the point.
    Matrix4x4 m{};
    m.columns[0][0] = static_cast<float>(t.a);
    m.columns[0][1] = static_cast<float>(t.c);
    m.columns[0][3] = static_cast<float>(t.tx);
    m.columns[1][0] = static_cast<float>(t.b);
    m.columns[1][1] = static_cast<float>(t.d);
    m.columns[1][3] = static_cast<float>(t.ty);
    m.columns[2][2] = 1.f;
    m.columns[3][3] = 1.f;
    return m;
}

Matrix4x4 MNBaseMetalDrawingContext::transformMatrix4x4ForVertexShader() const
{
    // Steps apply in the order written: caller's space to points, points to pixels, the pass's own
    // shift, then pixels to the -1...1 range. With an identity transform, no pass shift, scale 2
    // and width 200, x = 50 becomes 100, then 1, then 0, the middle of the target. Both spaces
    // have y pointing up, so nothing is flipped.
    AffineTransform t = transform();
    t = platform::transformConcat(t, platform::transformMakeScale(contentsScale(), contentsScale()));
    if (auto* pass = currentRenderPass())
        t = platform::transformConcat(t, pass->additionalTransformForRenderPass());
    // A context whose size is not set yet has width and height 0; dividing by 1 instead keeps the
    // matrix finite.
    const double w = width() > 0 ? static_cast<double>(width()) : 1.0;
    const double h = height() > 0 ? static_cast<double>(height()) : 1.0;
    t = platform::transformConcat(t, platform::transformMakeScale(2.0 / w, 2.0 / h));
    t = platform::transformConcat(t, platform::transformMakeTranslation(-1.0, -1.0));
    return matrixFromAffineTransform(t);
}

Rect MNBaseMetalDrawingContext::subRectOfCurrentRenderPassOrFullRect() const
{
    // The cast gives null for an empty stack as well as for another kind of pass, and both take
    // the full rect. A null or all-zero sub rect also counts as not set.
    if (auto* pass = dynamic_cast<MNTextureMetalDrawingContextRenderPass*>(currentRenderPass())) {
        const Rect& sub = pass->subRectOfRenderPass();
        if (!sub.isNull() && !(sub == Rect()))
            return sub;
    }
    return Rect(0, 0, static_cast<double>(width()), static_cast<double>(height()));
}

platform::gpu::ScissorRect MNBaseMetalDrawingContext::scissorRectForCurrentRenderPass() const
{
    const Rect& field = m_scissorRectForDrawCalls;
    // The field is in points and needs the scale, while width and height are already pixels. Both
    // sides must be above zero for the field to count.
    const Rect r = field.size.width > 0 && field.size.height > 0
                       ? scaledRect(field, contentsScale())
                       : Rect(0, 0, static_cast<double>(width()), static_cast<double>(height()));
    const Rect p = subRectOfCurrentRenderPassOrFullRect();
    const Rect i = platform::rectIntersection(r, p);
    if (i.isNull())
        return platform::gpu::ScissorRect{0, 0, 0, 0};
    // Converting a negative double to an unsigned integer is undefined, so negative and
    // not-a-number values become 0 first.
    auto truncated = [](double v) { return v > 0 ? static_cast<std::uint32_t>(v) : 0u; };
    // Each edge on its own: a clip cut by a redraw rectangle on whole pixels keeps the same
    // pixel edges as the whole clip.
    const std::uint32_t left = truncated(i.origin.x - p.origin.x);
    // Truncating the edges, not the width, keeps neighbouring clips in line: x = 10.6 with width
    // 5.8 gives left 10 and right 16, so 6 pixels, where a truncated width would give 5 and end at
    // 15.
    const std::uint32_t right = truncated(i.origin.x - p.origin.x + i.size.width);
    // Scissor rects count from the top left, the context from the bottom left. In a pass 100
    // pixels high, a clip at y = 10 with height 20 gets top 70 and bottom 90.
    const std::uint32_t top = truncated(p.size.height - ((i.origin.y - p.origin.y) + i.size.height));
    const std::uint32_t bottom = truncated(p.size.height - (i.origin.y - p.origin.y));
    return platform::gpu::ScissorRect{left, top, right > left ? right - left : 0u, bottom > top ? bottom - top : 0u};
}

void MNBaseMetalDrawingContext::assignScissorRectToCurrentRenderPass()
{
    // The scissor rect is state of the encoder, so a new encoder does not inherit it and it has to
    // be assigned again before drawing.
    auto* pass = currentRenderPass();
    if (pass && pass->metalRenderEncoder())
        pass->metalRenderEncoder()->setScissorRect(scissorRectForCurrentRenderPass());
}

// --- Pipelines -------------------------------------------------------------------------------

bool MNBaseMetalDrawingContext::blendModeNeedsCustomBlending(std::int32_t blendMode)
{
    return platform::gpu::blendModeNeedsCustomBlending(blendMode);
}

platform::gpu::RenderPipelineDescriptor
MNBaseMetalDrawingContext::defaultPipelineDescriptorWithVertexProgramNameAndFragmentProgramNameAndBlendMode(
    const std::string& vertexName, const std::string& fragmentName, std::int32_t blendMode)
{
    platform::gpu::RenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(vertexName);
    descriptor.fragmentFunction = MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(fragmentName);
    auto* pass = currentRenderPass();
    // A pipeline's sample count has to match the attachments of the pass it is used in, so it
    // comes from the pass on top and is also part of the cache key.
    descriptor.rasterSampleCount = static_cast<std::uint32_t>(pass ? pass->effectiveSampleCount() : 1);
    descriptor.colorAttachment.pixelFormat = m_pixelFormatToUse;
    descriptor.label = fragmentName;
    auto& attachment = descriptor.colorAttachment;
    // These formats have no alpha channel, and a missing destination alpha reads as 1, so the
    // factors below would mask nothing there. Such targets take their blending from the table.
    const bool maskTarget = m_pixelFormatToUse == platform::gpu::PixelFormat::R8Unorm ||
                            m_pixelFormatToUse == platform::gpu::PixelFormat::RG8Unorm;
    if (blendMode == kBlendModeSourceIn && !maskTarget) {
        // Source in on colour targets: the source where the destination is, nothing elsewhere.
        // (Subtracting the destination instead would darken or clear what lies under it.)
        attachment.blendingEnabled = true;
        attachment.rgbBlendOperation = platform::gpu::BlendOperation::Add;
        attachment.alphaBlendOperation = platform::gpu::BlendOperation::Add;
        // Source alpha 0.8 over destination alpha 0.5 gives 0.4, and over an empty destination 0;
        // the zero destination factors drop the old colour itself.
        attachment.sourceRGBBlendFactor = platform::gpu::BlendFactor::DestinationAlpha;
        attachment.sourceAlphaBlendFactor = platform::gpu::BlendFactor::DestinationAlpha;
        attachment.destinationRGBBlendFactor = platform::gpu::BlendFactor::Zero;
        attachment.destinationAlphaBlendFactor = platform::gpu::BlendFactor::Zero;
    } else if (!platform::gpu::applyBlendModeToColorAttachment(blendMode, attachment)) {
        // The descriptor is returned even after this message, so a pipeline is still built with
        // the attachment as the call left it.
        logFromContext("Blend Mode not supported by metal context");
    }
    return descriptor;
}

std::uint64_t MNBaseMetalDrawingContext::pipelineKey(std::uint32_t kind, std::int64_t sampleCount,
                                                     std::int32_t blendMode, platform::gpu::PixelFormat format,
                                                     bool clipBound, bool interpolate, std::uint32_t family)
{
    // Each input has its own byte, from family at bit 0 to interpolate at bit 48: kind 2, 4
    // samples and blend mode 17 with family 0 give 0x11040200 in the low 32 bits. The masks keep a
    // negative mode from spilling into other fields, but values that differ only above 255 share a
    // key.
    return (static_cast<std::uint64_t>(family & 0xFF)) | (static_cast<std::uint64_t>(kind & 0xFF) << 8) |
           (static_cast<std::uint64_t>(sampleCount & 0xFF) << 16) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(blendMode) & 0xFF) << 24) |
           ((static_cast<std::uint64_t>(format) & 0xFF) << 32) | (static_cast<std::uint64_t>(clipBound ? 1 : 0) << 40) |
           (static_cast<std::uint64_t>(interpolate ? 1 : 0) << 48);
}

std::shared_ptr<platform::gpu::RenderPipelineState> MNBaseMetalDrawingContext::pipelineStateForKind(
    std::uint32_t kind, std::int32_t keyBlendMode, std::int32_t descriptorBlendMode, bool clipBound,
    const std::string& vertexName, const std::string& fragmentBaseName, bool interpolate,
    const std::string& fragmentSuffix, std::uint32_t family, bool fragmentHasClipForms)
{
    auto* pass = currentRenderPass();
    const std::int64_t samples = pass ? pass->effectiveSampleCount() : 1;
    // The function names are not in the key, so kind, family, blend mode and the two flags must
    // together tell them apart; otherwise a draw gets another shader's pipeline. Blend layers show
    // why there are two modes: the real mode selects the fragment and goes into the key, while the
    // descriptor uses copy for all of them.
    const std::uint64_t key = pipelineKey(kind, samples, keyBlendMode, m_pixelFormatToUse, clipBound, interpolate, family);
    const std::string fragmentName =
        fragmentHasClipForms ? fragmentBaseName + (clipBound ? kWithClipSuffix : kWithoutClipSuffix) + fragmentSuffix
                             : fragmentBaseName;
    m_statistics.lastFragmentFunction = fragmentName;
    const auto& provider = contextProvider();
    if (provider)
        if (auto cached = provider->cachedObjectForKey<platform::gpu::RenderPipelineState>(key))
            return cached;
    auto device = MNDrawingContextProvider::metalDevice();
    if (!device)
        return nullptr;
    auto state = device->newRenderPipelineState(
        defaultPipelineDescriptorWithVertexProgramNameAndFragmentProgramNameAndBlendMode(vertexName, fragmentName,
                                                                                         descriptorBlendMode));
    // A failed build is not stored, so the next draw tries again; callers have to check for null.
    if (provider && state)
        provider->setCachedObjectForKey(state, key);
    return state;
}

// --- The common preamble of a draw -----------------------------------------------------------

bool MNBaseMetalDrawingContext::clipsLeaveSomethingVisible() const
{
    if (!m_clipCommandsStack || m_clipCommandsStack->empty())
        return true;
    if (m_clipMaskCannotBeBound)
        return false;
    const auto& top = m_clipCommandsStack->back();
    // A missing mask image hides everything unless the top command is a clear command, which lifts
    // the clips beneath it. That is how drawing inside a custom blending layer stays unclipped
    // until the layer is composited.
    return top->cachedClipImageDescriptorOfStack() != nullptr ||
           dynamic_cast<MNBaseMetalDrawingContextClearClipCommand*>(top.get()) != nullptr;
}

MNBaseMetalDrawingContext::Preamble MNBaseMetalDrawingContext::beginDraw(std::int32_t blendMode,
                                                                         const Rect& rectInCallerCoordinates)
{
    Preamble p;
    p.blendMode = blendMode;
    // The layer is opened before the encoder is fetched, so the draw lands in the layer's pass.
    // The rect must cover all that will be drawn, because the layer is cut to it, and the draw
    // must use the preamble's blend mode, not the one it passed in.
    if (blendModeNeedsCustomBlending(blendMode)) {
        beginCustomBlendingLayerWithBlendModeInRect(blendMode, rectInCallerCoordinates);
        p.customLayer = true;
        p.blendMode = kBlendModeCopy;
    }
    auto* pass = currentRenderPass();
    // This raw pointer belongs to the pass, so it must not be kept across a push, pop or suspend.
    p.encoder = pass ? pass->metalRenderEncoder().get() : nullptr;
    if (p.encoder)
        p.clipBound = addClipTextureInformationToRenderCommandEncoderWithTextureParameterIndexAndRectBufferIndex(
            *p.encoder, kTextureClip, kFragmentClipRect);
    p.mayDraw = p.encoder != nullptr && clipsLeaveSomethingVisible();
    return p;
}

void MNBaseMetalDrawingContext::finishDraw(const Preamble& preamble)
{
    // This has to run even when mayDraw is false, or the layer's pass and clear clip stay on their
    // stacks.
    if (preamble.customLayer)
        endCustomBlendingLayer();
}

void MNBaseMetalDrawingContext::drawVerticesInChunks(platform::gpu::RenderCommandEncoder& encoder,
                                                     const std::shared_ptr<platform::gpu::Buffer>& buffer,
                                                     std::size_t vertexBytes, std::uint32_t chunk)
{
    // A null buffer counts as empty, and bytes left after the last whole vertex are ignored. The
    // vertex size must not be 0.
    const std::size_t total = buffer ? buffer->length() / vertexBytes : 0;
    m_statistics.lastChunkSizes.clear();
    if (total == 0)
        return;
    // A chunk of 0 means one draw for everything. Each chunk is a triangle list of its own, so its
    // size must be a multiple of 3: 15 vertices in chunks of 6 are drawn as 6, 6 and 3.
    const std::size_t step = chunk == 0 ? total : chunk;
    for (std::size_t first = 0; first < total; first += step) {
        const auto count = static_cast<std::uint32_t>(std::min(step, total - first));
        encoder.setVertexBuffer(buffer, first * vertexBytes, kVertexData);
        encoder.drawPrimitives(platform::gpu::PrimitiveType::Triangle, 0, count);
        m_statistics.lastChunkSizes.push_back(count);
        ++m_statistics.drawCalls;
        m_statistics.verticesDrawn += count;
    }
}

// --- Custom blending layers ------------------------------------------------------------------

void MNBaseMetalDrawingContext::beginCustomBlendingLayerWithBlendModeInRect(std::int32_t blendMode, const Rect& rect)
{
    auto pass = std::make_shared<MNTextureMetalDrawingContextRenderPass>(this, m_metalCommandBuffer);
    // The rect is worked out before the push, while the pass below still sets the limits. The
    // blend mode travels in the pass's user info, so nested layers each keep their own.
    pass->setSubRectOfRenderPass(
        layerRectInPixels(rect, transform(), contentsScale(), subRectOfCurrentRenderPassOrFullRect()));
    pass->setHeapIdentifierToUse(std::string(MNDrawingContextProvider::kTemporaryTexturesHeapIdentifier));
    pass->userInfo()["blendMode"] = blendMode;
    pushRenderPass(pass);
    addClipCommand(std::make_shared<MNBaseMetalDrawingContextClearClipCommand>(this, transform()));
    ++m_statistics.customBlendingLayers;
}

void MNBaseMetalDrawingContext::endCustomBlendingLayer()
{
    // The clear clip was added after the push, so it goes first, while the layer's pass is still
    // on top.
    removeLastClip();
    auto* layerPass = dynamic_cast<MNTextureMetalDrawingContextRenderPass*>(currentRenderPass());
    if (!layerPass)
        return;
    // Texture, mode and rect are taken out before popRenderPass tears the pass down; the shared
    // pointer keeps the texture for the final quad.
    const std::shared_ptr<platform::gpu::Texture> layer = layerPass->metalTexture();
    const auto found = layerPass->userInfo().find("blendMode");
    const auto mode = static_cast<std::int32_t>(found == layerPass->userInfo().end() ? 0 : found->second);
    const Rect l = layerPass->subRectOfRenderPass();
    popRenderPass();

    auto* below = currentRenderPass();
    const std::shared_ptr<platform::gpu::Texture> target = below ? below->renderTargetTexture() : nullptr;
    if (!layer || !target || !m_metalCommandBuffer)
        return;
    const Rect p = subRectOfCurrentRenderPassOrFullRect();
    const Rect i = platform::rectIntersection(l, p);
    // The negated comparisons also refuse not-a-number, and a side below one pixel would truncate
    // to a texture size of 0.
    if (i.isNull() || !(i.size.width >= 1) || !(i.size.height >= 1))
        return;
    // The copy is needed because a target cannot be sampled by the pass that renders into it.
    // Format and sample count follow the target so that the blit can copy between the two.
    auto backdrop = MNDrawingContextProvider::
        createRetainedMetalTextureForTextureTypeForWidthAndHeightAndPixelFormatAndSampleCountAndStorageModeAndUsageFromHeapWithIdentifierIfPossible(
            target->textureType(), static_cast<std::uint32_t>(i.size.width), static_cast<std::uint32_t>(i.size.height),
            target->pixelFormat(), target->sampleCount(), target->storageMode(), target->usage(), std::nullopt);
    if (!backdrop)
        return;
    // The render encoder must be closed before a blit encoder opens on the same command buffer,
    // and the blit must end before the pass resumes.
    suspendCurrentRenderPass();
    below->resolveForReading();
    if (auto blit = m_metalCommandBuffer->blitCommandEncoder()) {
        // Texture rows count from the top: with a target 100 pixels high, an area at y = 10 with
        // height 20 starts at row 70.
        const double sourceY = static_cast<double>(target->height()) - ((i.origin.y - p.origin.y) + i.size.height);
        blit->copyFromTexture(target,
                              platform::gpu::Origin{static_cast<std::uint32_t>(std::max(0.0, i.origin.x - p.origin.x)),
                                                    static_cast<std::uint32_t>(std::max(0.0, sourceY)), 0},
                              platform::gpu::Extent{backdrop->width(), backdrop->height(), 1}, backdrop,
                              platform::gpu::Origin{0, 0, 0});
        blit->endEncoding();
    }
    resumeCurrentRenderPass();

    const AffineTransform saved = transform();
    // The layer's rect was already mapped by the caller's transform when the layer opened; leaving
    // that transform in place would apply it twice.
    setTransform(AffineTransform());
    Preamble preamble;
    auto* pass = currentRenderPass();
    // The encoder is fetched again after the resume. With the clear clip gone, the outer clips are
    // bound here and cut the finished layer.
    preamble.encoder = pass ? pass->metalRenderEncoder().get() : nullptr;
    if (preamble.encoder) {
        preamble.clipBound = addClipTextureInformationToRenderCommandEncoderWithTextureParameterIndexAndRectBufferIndex(
            *preamble.encoder, kTextureClip, kFragmentClipRect);
        preamble.mayDraw = clipsLeaveSomethingVisible();
    }
    // The index is the blend mode. A mode with a null entry, or one outside the table, draws no
    // quad and its layer is lost, so each mode reported as needing custom blending needs an entry
    // here.
    static const char* const kFragments[16] = {nullptr,
                                               "multiply_fragment_for_blend_layer",
                                               nullptr,
                                               "overlay_fragment_for_blend_layer",
                                               "darken_fragment_for_blend_layer",
                                               "lighten_fragment_for_blend_layer",
                                               "colordodge_fragment_for_blend_layer",
                                               "colorburn_fragment_for_blend_layer",
                                               "softlight_fragment_for_blend_layer",
                                               "hardlight_fragment_for_blend_layer",
                                               "difference_fragment_for_blend_layer",
                                               "exclusion_fragment_for_blend_layer",
                                               "hue_fragment_for_blend_layer",
                                               "saturation_fragment_for_blend_layer",
                                               "color_fragment_for_blend_layer",
                                               "luminosity_fragment_for_blend_layer"};
    const char* fragment = mode >= 0 && mode < 16 ? kFragments[mode] : nullptr;
    if (preamble.mayDraw && fragment) {
        auto pipeline = pipelineStateForKind(kPipelineKindBlendLayer, mode, kBlendModeCopy, preamble.clipBound,
                                             "vertex_for_blend_layer", fragment);
        if (pipeline) {
            auto& encoder = *preamble.encoder;
            encoder.setRenderPipelineState(pipeline);
            const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
            encoder.setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
            encoder.setFragmentTexture(layer, kTextureImage);
            encoder.setFragmentTexture(backdrop, kTextureBackdrop);
            const double s = contentsScale();
            // The matrix multiplies by the contents scale, so the pixel rect is divided by it
            // first: at scale 2, x = 40 is passed as 20 and comes out as 40 again.
            const Rect q(l.origin.x / s, l.origin.y / s, l.size.width / s, l.size.height / s);
            const auto x0 = static_cast<float>(q.origin.x), y0 = static_cast<float>(q.origin.y);
            const auto x1 = static_cast<float>(q.origin.x + q.size.width);
            const auto y1 = static_cast<float>(q.origin.y + q.size.height);
            // Two triangles share the diagonal from (x0, y0) to (x1, y1). The last number is 1 at
            // the bottom edge and 0 at the top, because y points up while texture rows run down.
            const QuadVertex quad[6] = {{x0, y0, 0, 1, 0, 1}, {x1, y0, 0, 1, 1, 1}, {x1, y1, 0, 1, 1, 0},
                                        {x0, y0, 0, 1, 0, 1}, {x1, y1, 0, 1, 1, 0}, {x0, y1, 0, 1, 0, 0}};
            encoder.setVertexBytes(quad, sizeof quad, kVertexData);
            assignScissorRectToCurrentRenderPass();
            encoder.drawPrimitives(platform::gpu::PrimitiveType::Triangle, 0, 6);
            ++m_statistics.drawCalls;
        }
    }
    // No return lies between the switch to the identity and this line; one added there would leave
    // the caller without its transform.
    setTransform(saved);
}
