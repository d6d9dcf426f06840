// The clip stack with its coverage masks, images, and transparency layers.

#include "core/render/MNBaseMetalDrawingContext.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseMetalDrawingContextClearClipCommand.h"
#include "core/render/MNBaseMetalDrawingContextImageClipCommand.h"
#include "core/render/MNBaseMetalDrawingContextPathClipCommand.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"
#include "core/render/MNTextureMetalDrawingContext.h"
#include "core/render/MNTextureMetalDrawingContextRenderPass.h"

#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/Texture.h"
#include "platform/graphics/Path.h"

#include <cmath>

using namespace MNMetalShaderRecords;
using platform::AffineTransform;
using platform::Rect;

namespace {

// Used for the first drawing into a fresh mask or intermediate target, where the source has to
// replace the cleared pixels instead of mixing with them.
constexpr std::int32_t kBlendModeCopy = 17;
constexpr std::int32_t kBlendModeSourceIn = 18;
// Compared with width times height of the mask in pixels, limit included: a 256 by 128 mask has
// exactly 32768 and still counts as small.
constexpr double kLargestMaskAreaOnQuirkDevices = 32768;

// Turns points into pixels when s is the contents scale. The origin is scaled along with the size:
// (10, 5, 20, 8) at scale 2 gives (20, 10, 40, 16).
Rect scaledRect(const Rect& r, double s)
{
    return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}

// Has to know each format that maskPixelFormatForArea can return; one added there but not here
// would make image draws into a mask send 0 as their coverage flag.
bool isMaskFormat(platform::gpu::PixelFormat f)
{
    return f == platform::gpu::PixelFormat::R8Unorm || f == platform::gpu::PixelFormat::RG8Unorm;
}

// Two triangles that share the diagonal from (x0, y0) to (x1, y1). The last number of each vertex,
// the vertical texture coordinate, is 1 at y0 and 0 at y1, so it runs against y.
void quadOverRect(const Rect& r, QuadVertex (&quad)[6])
{
    const auto x0 = static_cast<float>(r.origin.x);
    const auto y0 = static_cast<float>(r.origin.y);
    const auto x1 = static_cast<float>(r.origin.x + r.size.width);
    const auto y1 = static_cast<float>(r.origin.y + r.size.height);
    quad[0] = {x0, y0, 0, 1, 0, 1};
    quad[1] = {x1, y0, 0, 1, 1, 1};
    quad[2] = {x1, y1, 0, 1, 1, 0};
    quad[3] = {x0, y0, 0, 1, 0, 1};
    quad[4] = {x1, y1, 0, 1, 1, 0};
    quad[5] = {x0, y1, 0, 1, 0, 0};
}

} // namespace

// --- The clip stack --------------------------------------------------------------------------

void MNBaseMetalDrawingContext::addClipCommand(std::shared_ptr<MNBaseMetalDrawingContextBaseClipCommand> command)
{
    // A null command leaves no entry, so it must not be matched by a remove, which would then take
    // an earlier clip away.
    if (!command)
        return;
    // The optional holds a stack only while there is at least one clip: it is made here on demand
    // and reset again when the last command goes.
    if (!m_clipCommandsStack)
        m_clipCommandsStack.emplace();
    m_clipCommandsStack->push_back(std::move(command));
}

// Does nothing on an empty stack. Masks are cached on the commands themselves, so the command that
// becomes the top again still has the mask built for it and needs no new one.
void MNBaseMetalDrawingContext::removeLastClipCommand()
{
    if (!m_clipCommandsStack || m_clipCommandsStack->empty())
        return;
    m_clipCommandsStack->back()->teardown();
    m_clipCommandsStack->pop_back();
    if (m_clipCommandsStack->empty())
        m_clipCommandsStack.reset();
}

// The current transform is captured with the path because the mask is only built at a later draw,
// when the context's transform may be another one. A null path is stored too and counts as an
// empty outline, so it does not lift the clip and the matching removeLastClip stays in step.
void MNBaseMetalDrawingContext::addClipToPath(const std::shared_ptr<MNPathDescriptor>& path)
{
    auto copy = path ? std::static_pointer_cast<MNPathDescriptor>(path->copy()) : nullptr;
    addClipCommand(std::make_shared<MNBaseMetalDrawingContextPathClipCommand>(this, transform(), std::move(copy)));
}

void MNBaseMetalDrawingContext::addClipToImageWithRect(const std::shared_ptr<MNImageDescriptor>& image,
                                                       const Rect& rect)
{
    // As with path clips, a null image still pushes a command, which keeps adds and removes
    // paired. The rect is stored as given, in the coordinates of the transform captured here.
    auto copy = image ? std::static_pointer_cast<MNImageDescriptor>(image->copy()) : nullptr;
    addClipCommand(
        std::make_shared<MNBaseMetalDrawingContextImageClipCommand>(this, transform(), std::move(copy), rect));
}

// Pops whatever is on top, of any kind. endTransparencyLayer relies on this to take off its clear
// command, so clips added inside a layer have to be removed before the layer ends.
void MNBaseMetalDrawingContext::removeLastClip()
{
    removeLastClipCommand();
}

// The area is in pixels. On the devices concerned, a 200 by 100 mask (20000) with 4 samples gets
// two channels, while the same mask with 1 sample, or a 300 by 200 one (60000), gets one channel.
// Coverage is in red either way.
platform::gpu::PixelFormat MNBaseMetalDrawingContext::maskPixelFormatForArea(double area, std::int64_t samples) const
{
    if (MNDrawingContextProvider::isDeviceThatDoesNotSupportR8TexturesBelow32kbIfSampleCountIsMoreThan1() &&
        area <= kLargestMaskAreaOnQuirkDevices && samples != 1)
        return platform::gpu::PixelFormat::RG8Unorm;
    return platform::gpu::PixelFormat::R8Unorm;
}

// True means that the mask texture and its rectangle are both bound. False has several causes: no
// clips, a clip stack for which no mask was made, or a mask whose texture could not be had. Only
// the last sets m_clipMaskCannotBeBound, so a caller must not read false as "unclipped" without a
// further check, as the freeform fill makes with clipsLeaveSomethingVisible.
bool MNBaseMetalDrawingContext::addClipTextureInformationToRenderCommandEncoderWithTextureParameterIndexAndRectBufferIndex(
    platform::gpu::RenderCommandEncoder& encoder, int textureIndex, int rectBufferIndex)
{
    // Cleared on every call, so that a texture failure in one draw does not suppress the following
    // ones.
    m_clipMaskCannotBeBound = false;
    if (!m_clipCommandsStack || m_clipCommandsStack->empty())
        return false;
    auto& top = m_clipCommandsStack->back();
    // Masks are built lazily, by the first draw under this top command, and then reused by later
    // draws until the command goes or its cache is invalidated.
    if (!top->hasValidCachedClipImageDescriptorOfStack()) {
        buildClipMaskForTopCommand();
        // Set even when the build produced no mask; otherwise a clip that leaves nothing would be
        // worked out again for each draw.
        top->setHasValidCachedClipImageDescriptorOfStack(true);
    }
    const auto& mask = top->cachedClipImageDescriptorOfStack();
    if (!mask)
        return false;
    auto texture =
        mask->createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            m_metalCommandBuffer, this);
    if (!texture) {
        // Drawing without the clip would paint where the clips forbid it: such draws are skipped.
        m_clipMaskCannotBeBound = true;
        return false;
    }
    // Both rectangles are in pixels with y running up, while the record counts from the top of the
    // pass. With p = (0, 0, 100, 100) and k = (10, 20, 30, 40), left is 10, right 40, top 100 - 60
    // = 40 and bottom 100 - 20 = 80.
    const Rect k = top->cachedClipImageDescriptorOfStackRect();
    const Rect p = subRectOfCurrentRenderPassOrFullRect();
    ClipRect record;
    record.left = static_cast<float>(k.origin.x - p.origin.x);
    record.right = record.left + static_cast<float>(k.size.width);
    record.top = static_cast<float>((p.origin.y + p.size.height) - (k.origin.y + k.size.height));
    record.bottom = static_cast<float>((p.origin.y + p.size.height) - k.origin.y);
    encoder.setFragmentTexture(texture, textureIndex);
    encoder.setFragmentBytes(&record, sizeof record, rectBufferIndex);
    return true;
}

// Needs a non-empty stack. The mask stands for the whole stack, not just the top command: the
// commands still in force are gathered, their common bounds give the mask's rectangle, their paths
// are merged into one, and the result is drawn on the device or, failing that, on the processor.
// On an early return the top command gets no mask, and the caller then binds none.
void MNBaseMetalDrawingContext::buildClipMaskForTopCommand()
{
    auto& stack = *m_clipCommandsStack;
    std::vector<MNBaseMetalDrawingContextBaseClipCommand*> applicable;
    for (auto& command : stack) {
        // A clear command cancels those below it without removing them, so they apply again once
        // it is popped. For path A, image B, clear, path C, only C is left here.
        if (dynamic_cast<MNBaseMetalDrawingContextClearClipCommand*>(command.get()))
            applicable.clear();
        else
            applicable.push_back(command.get());
    }
    MNBaseMetalDrawingContextBaseClipCommand* top = stack.back().get();

    // The common bounds of the applicable commands, in points.
    Rect bounds;
    for (auto* command : applicable) {
        const Rect r = command->transformedApproximateOuterRect();
        // The default rectangle stands for "nothing collected yet", so the first command's bounds
        // are taken whole and each later one can only shrink them.
        bounds = bounds == Rect() ? r : platform::rectIntersection(bounds, r);
        if (bounds.isNull())
            break;
    }
    if (bounds.isNull() || bounds == Rect())
        return;
    const double scale = contentsScale();
    const Rect pass = subRectOfCurrentRenderPassOrFullRect();
    // The pass rectangle is in pixels and the bounds are in points, hence the division. Pixels
    // outside the pass cannot be drawn, so the mask need not cover them.
    bounds = platform::rectIntersection(
        bounds, Rect(pass.origin.x / scale, pass.origin.y / scale, pass.size.width / scale, pass.size.height / scale));
    if (bounds.isNull() || !(bounds.size.width > 0) || !(bounds.size.height > 0))
        return;
    // The mask's rectangle in whole pixels, with a margin of one pixel on each side so that soft
    // edges are not cut off. Bounds (10.25, 5, 20, 10) at scale 2 become (20.5, 10, 40, 20), then
    // (19.5, 9, 42, 22) with the margin, and (19, 9, 43, 22) after rounding outwards.
    const Rect k = platform::rectIntegral(platform::rectInset(scaledRect(bounds, scale), -1, -1));

    // Path clips combined into one path: the first one's outline, intersected with the others.
    std::optional<platform::Path> combined;
    // Keeps two cases apart: without path clips the mask starts out fully covered, whereas path
    // clips with an empty intersection cover nothing.
    bool anyPath = false;
    for (auto* command : applicable) {
        auto* pathClip = dynamic_cast<MNBaseMetalDrawingContextPathClipCommand*>(command);
        if (!pathClip)
            continue;
        std::optional<platform::Path> outline;
        if (pathClip->clipPathDescriptor())
            outline = pathClip->clipPathDescriptor()->createPathRefWithStrockedElementsAsPath();
        // Each outline is mapped by the transform of its own capture, which brings paths added
        // under different transforms into one space before they are intersected. A clip without an
        // outline becomes an empty path and so empties the result, rather than being passed over.
        platform::Path mapped = outline ? HVPathsHelper::transformPathWithAffineTransform(
                                              *outline, &pathClip->transformAtTimeOfClipCommandCapture())
                                        : platform::Path();
        if (!anyPath) {
            combined = mapped;
            anyPath = true;
        } else {
            // Both operands are flattened to line segments before the intersection. A single path
            // clip never comes this way and keeps its curves.
            const auto flatness = static_cast<float>(m_flatness);
            combined = HVPathsHelper::pathRefByIntersectingPathWithPath(
                HVPathsHelper::flattenedPathWithFlatness(*combined, flatness),
                HVPathsHelper::flattenedPathWithFlatness(mapped, flatness));
        }
        // An empty intersection cannot grow again, so the remaining paths need not be looked at.
        if (combined->isEmpty())
            break;
    }

    // The device comes first; the processor version is drawn only when that returns null.
    std::shared_ptr<MNImageDescriptor> mask = buildClipMaskOnDevice(k, applicable, combined, anyPath);
    if (!mask)
        mask = buildClipMaskOnProcessor(k, applicable, combined, anyPath);
    if (mask) {
        // The rectangle is stored with the mask because binding has to place the mask relative to
        // whichever pass is current at the time of the draw.
        top->setCachedClipImageDescriptorOfStack(std::move(mask), k);
        ++m_statistics.clipMasksBuilt;
    }
}

std::shared_ptr<MNImageDescriptor> MNBaseMetalDrawingContext::buildClipMaskOnDevice(
    const Rect& k, const std::vector<MNBaseMetalDrawingContextBaseClipCommand*>& applicable,
    const std::optional<platform::Path>& combined, bool anyPath)
{
    // Coverage is built up by multiplication. The mask starts as the merged path, or as full
    // coverage without one; each image clip is drawn into an intermediate target of the same size
    // and then laid over the mask with source-in. A pixel with 0.5 from the path and 0.4 from an
    // image ends at 0.2. Null tells the caller to try the processor instead.
    const auto& provider = contextProvider();
    if (!provider)
        return nullptr;
    const double scale = contentsScale();
    const auto maskWidth = static_cast<std::int64_t>(k.size.width);
    const auto maskHeight = static_cast<std::int64_t>(k.size.height);
    auto made = provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
        maskWidth, maskHeight, scale, std::string(MNDrawingContextProvider::kTemporaryTexturesHeapIdentifier));
    auto maskContext = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(made);
    if (!maskContext)
        return nullptr;
    maskContext->setCommandBufferLabelAddition("Clip Texture Context");
    maskContext->setPixelFormatToUse(maskPixelFormatForArea(k.size.width * k.size.height, m_sampleCount));
    maskContext->setSampleCount(m_sampleCount);
    maskContext->setSmoothsEdgesByCoverage(m_smoothsEdgesByCoverage);
    maskContext->setClearColor(platform::Color::clear());
    // Moves the corner of k to the mask's origin, in points: k at (19, 9) with scale 2 gives a
    // shift of (-9.5, -4.5).
    const AffineTransform toMask = platform::transformMakeTranslation(-k.origin.x / scale, -k.origin.y / scale);
    if (!anyPath) {
        // With no path to fill, the clear itself supplies full coverage in red, which the image
        // clips then cut down.
        maskContext->setClearColor(platform::Color::rgb(1, 0, 0, 1));
        maskContext->beginDrawingToImageDescriptor();
    } else {
        maskContext->beginDrawingToImageDescriptor();
        maskContext->setTransform(toMask);
        maskContext->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            MNPathDescriptor::create(combined), platform::Color::white(), 1.0, kBlendModeCopy);
    }
    for (auto* command : applicable) {
        auto* imageClip = dynamic_cast<MNBaseMetalDrawingContextImageClipCommand*>(command);
        if (!imageClip)
            continue;
        auto madeIntermediate = provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
            maskWidth, maskHeight, scale, std::string(MNDrawingContextProvider::kTemporaryTexturesHeapIdentifier));
        auto intermediate = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(madeIntermediate);
        if (!intermediate)
            continue;
        intermediate->setCommandBufferLabelAddition("Intermediate Context for Image Clip");
        intermediate->setSampleCount(m_sampleCount);
        intermediate->setSmoothsEdgesByCoverage(m_smoothsEdgesByCoverage);
        intermediate->setPixelFormatToUse(
            maskPixelFormatForArea(k.size.width * k.size.height, maskContext->sampleCount()));
        // The captured transform is applied first and the shift into the mask second, so the image
        // lands where it was when the clip was added. The other order would scale or turn the
        // shift as well.
        intermediate->setTransform(
            platform::transformConcat(imageClip->transformAtTimeOfClipCommandCapture(), toMask));
        intermediate->beginDrawingToImageDescriptor();
        intermediate->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
            imageClip->clipImageDescriptor(), imageClip->rect(), kBlendModeCopy, 1.0f, false);
        auto image = intermediate->endDrawingToImageDescriptor();
        intermediate->teardown();
        if (!image)
            continue;
        // The intermediate already has the mask's layout, so it is laid over it one to one with
        // the identity transform. The rectangle is in points, hence the division by the scale: 43
        // pixels at scale 2 are 21.5 points.
        maskContext->setTransform(AffineTransform());
        maskContext->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
            image, Rect(0, 0, static_cast<double>(maskWidth) / scale, static_cast<double>(maskHeight) / scale),
            kBlendModeSourceIn, 1.0f, false);
        image->teardown();
    }
    auto mask = maskContext->endDrawingToImageDescriptor();
    maskContext->teardown();
    // A descriptor without a texture is turned into null, as the caller falls back to the
    // processor only on null.
    if (mask && !mask->metalTexture()) {
        mask->teardown();
        return nullptr;
    }
    return mask;
}

// The same mask drawn by the cairo family (coverage in red), for when the device cannot make
// mask textures: leaving the clip out would let the draw paint outside it.
std::shared_ptr<MNImageDescriptor> MNBaseMetalDrawingContext::buildClipMaskOnProcessor(
    const Rect& k, const std::vector<MNBaseMetalDrawingContextBaseClipCommand*>& applicable,
    const std::optional<platform::Path>& combined, bool anyPath)
{
    // Works the other way round from the device version: the image clips are put on this context
    // as real clips, and one white fill under all of them leaves the product of their coverages.
    const double scale = contentsScale();
    auto context = std::make_shared<MNImageDescriptorCoreGraphicsDrawingContext>();
    context->initWithContextProviderAndWidthAndHeightAndContentsScale(
        contextProvider(), static_cast<std::int64_t>(k.size.width), static_cast<std::int64_t>(k.size.height), scale);
    context->beginDrawingToImageDescriptor();
    const AffineTransform toMask = platform::transformMakeTranslation(-k.origin.x / scale, -k.origin.y / scale);
    // Counts the clips actually pushed, since path commands are skipped and the loop at the end
    // must remove exactly as many.
    int clips = 0;
    for (auto* command : applicable) {
        auto* imageClip = dynamic_cast<MNBaseMetalDrawingContextImageClipCommand*>(command);
        if (!imageClip)
            continue;
        context->setTransform(platform::transformConcat(imageClip->transformAtTimeOfClipCommandCapture(), toMask));
        context->addClipToImageWithRect(imageClip->clipImageDescriptor(), imageClip->rect());
        ++clips;
    }
    // The last image clip left its own transform behind. The merged path and the rectangle of k
    // are both in the context's points and need only the shift.
    context->setTransform(toMask);
    if (anyPath)
        context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            MNPathDescriptor::create(combined), platform::Color::white(), 1.0, 0);
    else
        context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            Rect(k.origin.x / scale, k.origin.y / scale, k.size.width / scale, k.size.height / scale),
            platform::Color::white(), 1.0, 0);
    for (int i = 0; i < clips; ++i)
        context->removeLastClip();
    auto mask = context->endDrawingToImageDescriptor();
    context->teardown();
    return mask;
}

// --- Images ----------------------------------------------------------------------------------

void MNBaseMetalDrawingContext::drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
    const std::shared_ptr<MNImageDescriptor>& image, const Rect& rect, std::int32_t blendMode, float alpha,
    bool interpolate)
{
    if (!image)
        return;
    // Obtained before beginDraw because making the texture may suspend the current pass, which
    // ends its encoder; beginDraw then hands out the encoder that is open afterwards.
    auto texture =
        image->createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            m_metalCommandBuffer, this);
    if (!texture)
        return;
    const Preamble preamble = beginDraw(blendMode, rect);
    if (preamble.mayDraw) {
        auto pipeline = pipelineStateForKind(kPipelineKindImage, preamble.blendMode, preamble.blendMode,
                                             preamble.clipBound, "vertex_for_draw_image", "fragment_for_draw_image",
                                             interpolate, interpolate ? std::string() : std::string("_nearestneighbor"));
        if (pipeline) {
            auto& encoder = *preamble.encoder;
            encoder.setRenderPipelineState(pipeline);
            const Matrix4x4 matrix = transformMatrix4x4ForVertexShader();
            encoder.setVertexBytes(&matrix, sizeof matrix, kVertexMatrix);
            encoder.setFragmentTexture(texture, kTextureImage);
            encoder.setFragmentBytes(&alpha, sizeof alpha, kFragmentImageAlpha);
            // Set when this context itself draws into a mask, as the mask and intermediate
            // contexts of buildClipMaskOnDevice do, because the target then has no full set of
            // colour channels.
            const std::int32_t intoMask = isMaskFormat(m_pixelFormatToUse) ? 1 : 0;
            encoder.setFragmentBytes(&intoMask, sizeof intoMask, kFragmentCoverageIntoMask);
            QuadVertex quad[6];
            quadOverRect(rect, quad);
            assignScissorRectToCurrentRenderPass();
            drawQuad(encoder, quad);
        }
    }
    // Reached even when drawing was not allowed or no pipeline was found, so each beginDraw has
    // its finishDraw. The returns further up come before beginDraw and need none.
    finishDraw(preamble);
}

// --- Transparency layers ---------------------------------------------------------------------

void MNBaseMetalDrawingContext::beginTransparencyLayerWithTransparencyWithBlendModeInRect(double transparency,
                                                                                        std::int32_t blendMode,
                                                                                        const Rect& rect)
{
    // A layer is a texture pass of its own on the pass stack, no larger than what can be seen of
    // it. Drawing goes into that texture until endTransparencyLayer draws it, as one image, onto
    // the pass below with the alpha and blend mode kept here.
    auto pass = std::make_shared<MNTextureMetalDrawingContextRenderPass>(this, m_metalCommandBuffer);
    // From user space to points, then to pixels, then cut to the current pass. At scale 2 with the
    // identity transform, (0, 0, 50, 50) becomes (0, 0, 100, 100), and a pass of 80 by 200 leaves
    // (0, 0, 80, 100).
    Rect r = platform::rectIntersection(scaledRect(platform::rectApplyTransform(rect, transform()), contentsScale()),
                                        subRectOfCurrentRenderPassOrFullRect());
    // The layer is composited through the draw calls' scissor, so its pixels outside it are
    // never seen: a partial frame's layer over a whole canvas stays the size of the redrawn
    // part. (A layer wholly outside keeps its rectangle, which the scissor then empties.)
    const Rect& scissor = m_scissorRectForDrawCalls;
    // A scissor without a size places no limit on the layer.
    if (!r.isNull() && scissor.size.width > 0 && scissor.size.height > 0) {
        const Rect inside = platform::rectIntersection(r, scaledRect(scissor, contentsScale()));
        if (!inside.isNull() && inside.size.width > 0 && inside.size.height > 0)
            r = inside;
    }
    // Whole pixels let the layer be drawn back one texel to one pixel. A null rectangle is handed
    // on unrounded.
    if (!r.isNull())
        r = platform::rectIntegral(r);
    pass->setSubRectOfRenderPass(r);
    pass->setHeapIdentifierToUse(std::string(MNDrawingContextProvider::kTemporaryTexturesHeapIdentifier));
    // The values wait on the pass until the layer ends. The map holds doubles, so the blend mode
    // is cast back to an integer there.
    pass->userInfo()["alpha"] = transparency;
    pass->userInfo()["blendMode"] = blendMode;
    pushRenderPass(pass);
    // The outer clips are set aside inside the layer and act once, when it is composited; applied
    // in both places, a half-covered edge pixel would drop from 0.5 to 0.25.
    addClipCommand(std::make_shared<MNBaseMetalDrawingContextClearClipCommand>(this, transform()));
}

void MNBaseMetalDrawingContext::endTransparencyLayer()
{
    // The clear command goes first, which puts the outer clips back in force for the compositing
    // draw below.
    removeLastClip();
    auto* layerPass = dynamic_cast<MNTextureMetalDrawingContextRenderPass*>(currentRenderPass());
    if (!layerPass)
        return;
    // What compositing needs is read before popRenderPass, which tears the pass down. The shared
    // pointer keeps the texture alive past that, while the info reference must not be used after
    // it.
    const std::shared_ptr<platform::gpu::Texture> texture = layerPass->metalTexture();
    const auto& info = layerPass->userInfo();
    const auto alphaEntry = info.find("alpha");
    const auto modeEntry = info.find("blendMode");
    // Missing entries mean an opaque layer with blend mode 0.
    const double alpha = alphaEntry == info.end() ? 1.0 : alphaEntry->second;
    const auto mode = static_cast<std::int32_t>(modeEntry == info.end() ? 0 : modeEntry->second);
    const Rect l = layerPass->subRectOfRenderPass();
    popRenderPass();
    if (!texture)
        return;
    auto image = MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(texture, nullptr);
    // The layer's rectangle is already in the context's pixels, so the user transform must not act
    // on it a second time. It only goes back to points: (20, 10, 100, 60) at scale 2 is drawn at
    // (10, 5, 50, 30). The saved transform is put back after the draw.
    const AffineTransform saved = transform();
    setTransform(AffineTransform());
    const double s = contentsScale();
    drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(
        image, Rect(l.origin.x / s, l.origin.y / s, l.size.width / s, l.size.height / s), mode,
        static_cast<float>(alpha), false);
    setTransform(saved);
    image->teardown();
}
