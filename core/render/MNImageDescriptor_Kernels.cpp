// The image descriptor's pixel operations on the device: the compute pass the kernels share
// (pipeline cache per provider, the pass's command buffer, the output texture), the one-pass
// kernels, the HDR glow overlay, the bottom shadow band, and the device's Gaussian and Sobel.

#include "core/render/MNImageDescriptor.h"

#include "core/helpers/HelperLog.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageKernels.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/ImageGaussianBlur.h"
#include "platform/gpu/ImageSobel.h"
#include "platform/gpu/Texture.h"

#include <cmath>
#include <cstdint>

namespace {

using platform::gpu::CommandBuffer;
using platform::gpu::ComputeCommandEncoder;
using platform::gpu::ComputePipelineState;
using platform::gpu::GridSize;
using platform::gpu::Texture;

void logLine(const std::string& message)
{
    HelperLog::logFromObject("MNImageDescriptor", 0, message);
}

// The kernel's pipeline: from the provider's cache under the key, or built on the shared device
// and stored there (only when a provider is given and the build worked). The cache's lock is
// held for the look-up and the insertion only; two threads may build the same pipeline, and the
// later insertion wins.
std::shared_ptr<ComputePipelineState> pipelineForKernel(const std::string& name, std::uint64_t key,
                                                        const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    if (provider)
        if (auto cached = provider->cachedObjectForKey<ComputePipelineState>(key))
            return cached;
    // Runs on a cache miss only, and before the look-up by name, so that the kernels are
    // registered by the time one is asked for.
    MNImageKernels::registerInDefaultLibrary();
    auto function = MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(name);
    auto device = MNDrawingContextProvider::metalDevice();
    if (!function || !device)
        return nullptr;
    auto pipeline = device->newComputePipelineState(function);
    if (pipeline && provider)
        provider->setCachedObjectForKey(pipeline, key);
    return pipeline;
}

// Blocks the calling thread until the device has finished the buffer. It is meant for buffers made
// in this code; one that belongs to a caller is left for the caller to commit.
void commitAndWait(const std::shared_ptr<CommandBuffer>& buffer)
{
    buffer->commit();
    buffer->waitUntilCompleted();
}

// A texture of the source's kind with another size or pixel format.
platform::gpu::TextureDescriptor descriptorLike(const Texture& source, std::uint32_t width, std::uint32_t height,
                                                platform::gpu::PixelFormat format)
{
    // Starting from the source's own descriptor carries over usage, storage mode, sample count and
    // texture type. A caller that needs other values overrides them afterwards, as the HDR glow
    // does.
    platform::gpu::TextureDescriptor descriptor = source.descriptor();
    descriptor.width = width;
    descriptor.height = height;
    descriptor.pixelFormat = format;
    return descriptor;
}

// Textures and bytes have to be bound before this call, because it ends the encoder. Ending it is
// also what allows the next encoder to be opened on the same command buffer.
void dispatchOnePass(ComputeCommandEncoder& encoder, const std::shared_ptr<ComputePipelineState>& pipeline,
                     GridSize threadgroups, GridSize threadsPerThreadgroup)
{
    encoder.setComputePipelineState(pipeline);
    encoder.dispatchThreadgroups(threadgroups, threadsPerThreadgroup);
    encoder.endEncoding();
}

} // namespace

// --- The shared compute pass -------------------------------------------------------------------

MNImageDescriptor::CommandBufferPointer MNImageDescriptor::passCommandBuffer(const CommandBufferPointer& given,
                                                                             bool& external)
{
    // A caller's buffer that was committed already takes no more work: the pass gets its own
    // instead of being lost.
    if (given && given->status() == platform::gpu::CommandBufferStatus::NotEnqueued) {
        // The flag settles who commits: a buffer marked external stays open for its owner, while
        // one made here has to be committed by the pass that asked for it.
        external = true;
        return given;
    }
    if (given)
        logLine("Command buffer given for a kernel was committed already, using a new one");
    external = false;
    auto queue = MNDrawingContextProvider::sharedMetalCommandQueue();
    // Without a queue the result is null, and the passes that call this give up before they encode
    // anything.
    return queue ? queue->commandBuffer() : nullptr;
}

// Makes sure that earlier writes to this texture are finished before a pass on another buffer
// reads or changes it. Passing null settles whatever is pending, since a null buffer matches none.
void MNImageDescriptor::settlePendingWritesBeforePassOnCommandBuffer(const CommandBufferPointer& passBuffer)
{
    // Writes pending on the pass's own buffer need no wait, as they were encoded earlier and so
    // come before the new pass. Waiting for that buffer would also mean committing it before the
    // pass is in it.
    if (!m_commandBufferToWaitFor || m_commandBufferToWaitFor == passBuffer)
        return;
    // On a device, work committed later runs later: what still writes this texture on another
    // buffer goes first.
    if (m_commandBufferToWaitFor->status() == platform::gpu::CommandBufferStatus::NotEnqueued)
        m_commandBufferToWaitFor->commit();
    waitForCommandBufferIfNeeded();
}

// Opens a compute pass and returns its encoder, on which the caller binds textures and values
// before handing it to one of the commit methods below. Between the two calls the pass lives in
// three members: the command buffer, whether it belongs to the caller, and the output texture. A
// null result means that no pass was opened and those members are unchanged.
std::shared_ptr<ComputeCommandEncoder> MNImageDescriptor::
    prepareMetalComputeEncoderWithFunctionNameAndPackKeyForFunctionNameCacheAndAllocateOutTextureWithCommandBufferAndDrawingContextProviderWithOutTexturePixelFormat(
        const std::string& functionName, std::uint64_t packKey, bool allocateOutTexture,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider,
        std::uint64_t outTexturePixelFormat)
{
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        commandBuffer, nullptr);
    // Read after the conversion, which may have just created the texture. Holding the pointer
    // keeps the source alive while the output is described from it.
    const TexturePointer source = metalTexture();
    if (!source)
        return nullptr;
    bool external = false;
    CommandBufferPointer buffer = passCommandBuffer(commandBuffer, external);
    if (!buffer)
        return nullptr;
    auto pipeline = pipelineForKernel(functionName, packKey, provider);
    if (!pipeline) {
        logLine("No compute pipeline for " + functionName);
        return nullptr;
    }
    TexturePointer out;
    if (allocateOutTexture) {
        // A format of zero means the output takes the source's format.
        const auto format = outTexturePixelFormat ? platform::gpu::PixelFormat(outTexturePixelFormat)
                                                  : source->pixelFormat();
        auto device = MNDrawingContextProvider::metalDevice();
        out = device ? device->newTexture(descriptorLike(*source, source->width(), source->height(), format)) : nullptr;
        if (!out)
            return nullptr;
    }
    // Left until the pipeline and the output texture exist, so a pass that fails on either does
    // not force earlier work to be committed and waited for.
    settlePendingWritesBeforePassOnCommandBuffer(buffer);
    auto encoder = buffer->computeCommandEncoder();
    if (!encoder)
        return nullptr;
    encoder->setComputePipelineState(pipeline);
    // The members are set last, after every early return, so a failed preparation leaves no
    // half-open pass for a later commit to pick up.
    m_currentTemporaryCommandBuffer = std::move(buffer);
    m_isTemporaryCommandBufferAnExternalProvidedOne = external;
    m_outTextureDuringCompute = std::move(out);
    return encoder;
}

void MNImageDescriptor::
    commitComputeEncoderWithTextureSizeAndCommandBufferAndDrawingContextProviderAndExchangeOutTextureDuringComputeWithMetalTexture(
        const std::shared_ptr<ComputeCommandEncoder>& encoder, platform::Size textureSize,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider,
        bool exchange)
{
    // Works out how many default-sized groups cover the texture and leaves the rest to the general
    // form, so both ways of committing end a pass alike.
    commitComputeEncoderWithTextureSizeAndCommandBufferAndDrawingContextProviderAndExchangeOutTextureDuringComputeWithMetalTextureWithThreadgroupSizeAndThreadgroups(
        encoder, textureSize, commandBuffer, provider, exchange, MNImageKernels::kThreadsPerThreadgroup,
        MNImageKernels::threadgroupsCoveringSize(textureSize.width, textureSize.height));
}

// Dispatches the kernel, ends the encoder and closes the pass that the prepare method opened.
// Size, command buffer and provider are not read here: the buffer and its ownership come from the
// members, so a buffer that was replaced during preparation is still the one that gets committed.
void MNImageDescriptor::
    commitComputeEncoderWithTextureSizeAndCommandBufferAndDrawingContextProviderAndExchangeOutTextureDuringComputeWithMetalTextureWithThreadgroupSizeAndThreadgroups(
        const std::shared_ptr<ComputeCommandEncoder>& encoder, platform::Size, const CommandBufferPointer&,
        const std::shared_ptr<MNDrawingContextProvider>&, bool exchange, GridSize threadgroupSize,
        GridSize threadgroups)
{
    // Without a buffer in the member no pass is open, so there is nothing to dispatch or close.
    if (!encoder || !m_currentTemporaryCommandBuffer)
        return;
    encoder->dispatchThreadgroups(threadgroups, threadgroupSize);
    encoder->endEncoding();
    const CommandBufferPointer buffer = m_currentTemporaryCommandBuffer;
    const bool external = m_isTemporaryCommandBufferAnExternalProvidedOne;
    // A pass prepared without an output texture has nothing to synchronise or exchange; it only
    // needs its buffer committed, if that is its own.
    if (!m_outTextureDuringCompute) {
        if (!external)
            commitAndWait(buffer);
        endComputePass();
        return;
    }
    // Every texture of this device can be read by the processor, so readers of the bytes always
    // wait for the pass's buffer (on a device only shared and managed storage would need it).
    if (auto blit = buffer->blitCommandEncoder()) {
        // Encoded after the compute work and before the commit, so the copy for the processor is
        // part of the same buffer and sees the kernel's finished pixels.
        blit->synchronizeResource(m_outTextureDuringCompute);
        blit->endEncoding();
    }
    // An external buffer stays uncommitted, so the new pixels do not exist yet when this method
    // returns. The caller can add more passes to it and commit them together.
    if (!external)
        commitAndWait(buffer);
    // With exchange the output becomes the descriptor's texture, and the buffer is remembered so
    // that later users know what to wait for, which matters most when it is external and still
    // open. Without it, the pass lets go of the output below.
    if (exchange) {
        replaceTextureKeepingSize(std::move(m_outTextureDuringCompute));
        m_commandBufferToWaitFor = buffer;
    }
    endComputePass();
}

// Clears the pass's state. A second commit without a new preparation then finds no buffer and
// returns at once.
void MNImageDescriptor::endComputePass()
{
    m_currentTemporaryCommandBuffer.reset();
    m_isTemporaryCommandBufferAnExternalProvidedOne = false;
    m_outTextureDuringCompute.reset();
}

// Swaps the texture only; m_size keeps its value even if the new texture were to have other
// dimensions.
void MNImageDescriptor::replaceTextureKeepingSize(TexturePointer texture)
{
    // A new store: copies of this descriptor keep the old one and its pixels.
    m_textureStore = std::make_shared<TextureStore>(TextureStore{std::move(texture)});
}

// --- The one-pass kernels ----------------------------------------------------------------------

void MNImageDescriptor::runOnePassKernel(const char* name, std::uint64_t packKey, const std::vector<float>& slots,
                                         int firstSlot, const CommandBufferPointer& commandBuffer,
                                         const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    // Runs a kernel that reads the current texture and writes a new one of the same size and
    // format, then makes the new one current. If the pass can't be opened, the descriptor keeps
    // its old texture.
    auto encoder =
        prepareMetalComputeEncoderWithFunctionNameAndPackKeyForFunctionNameCacheAndAllocateOutTextureWithCommandBufferAndDrawingContextProvider(
            name, packKey, true, commandBuffer, provider);
    if (!encoder)
        return;
    // The kernel writes every pixel, so the new texture need not be cleared first.
    m_outTextureDuringCompute->willWriteEveryPixel();
    // Source and output are separate textures, so the kernel reads unchanged pixels whatever order
    // its threads run in.
    encoder->setTexture(metalTexture(), MNImageKernels::kTextureSource);
    encoder->setTexture(m_outTextureDuringCompute, MNImageKernels::kTextureOutput);
    // The values go to consecutive slots, one float each: nine values starting at slot n fill n to
    // n + 8. Their order in the vector therefore has to follow the kernel's slot numbers.
    for (std::size_t i = 0; i < slots.size(); ++i)
        encoder->setBytes(&slots[i], sizeof(float), firstSlot + int(i));
    // metalTexture() is still the source at this point, as the exchange happens inside the commit.
    const std::uint32_t width = metalTexture()->width(), height = metalTexture()->height();
    commitComputeEncoderWithTextureSizeAndCommandBufferAndDrawingContextProviderAndExchangeOutTextureDuringComputeWithMetalTextureWithThreadgroupSizeAndThreadgroups(
        encoder, platform::Size(width, height), commandBuffer, provider, true,
        MNImageKernels::onePassThreadsPerThreadgroup(width), MNImageKernels::onePassThreadgroups(width, height));
}

void MNImageDescriptor::
    useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
        float minR, float minG, float minB, float minA, float maxR, float maxG, float maxB, float maxA,
        float multiplyAlphaBy, const CommandBufferPointer& commandBuffer,
        const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    // The list order is the slot order: four minimums, four maximums, then the alpha factor.
    // Moving an entry would silently hand it to the kernel as another parameter.
    runOnePassKernel(MNImageKernels::kClampAndMultiply, MNImageKernels::kPackKeyClampAndMultiply,
                     {minR, minG, minB, minA, maxR, maxG, maxB, maxA, multiplyAlphaBy}, MNImageKernels::kSlotMinimumRed,
                     commandBuffer, provider);
}

void MNImageDescriptor::
    useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
        float red, float green, float blue, float alpha, float multiplyAlphaBy, const CommandBufferPointer& commandBuffer,
        const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    // The alpha factor takes the slot directly after the four colour values, counted from the red
    // one.
    runOnePassKernel(MNImageKernels::kSourceOutCompositeColor, MNImageKernels::kPackKeySourceOutCompositeColor,
                     {red, green, blue, alpha, multiplyAlphaBy}, MNImageKernels::kSlotColorRed, commandBuffer, provider);
}

void MNImageDescriptor::useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(
    float red, float green, float blue, float alpha, const CommandBufferPointer& commandBuffer,
    const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    // Starts at the same red slot as the source-out kernel but stops after alpha, with no factor
    // behind it.
    runOnePassKernel(MNImageKernels::kSourceAtopCompositeColor, MNImageKernels::kPackKeySourceAtopCompositeColor,
                     {red, green, blue, alpha}, MNImageKernels::kSlotColorRed, commandBuffer, provider);
}

void MNImageDescriptor::useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
    float factor, const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    // A single value in its own slot. The factor is passed on as given, with no range check here.
    runOnePassKernel(MNImageKernels::kMultiplyAlpha, MNImageKernels::kPackKeyMultiplyAlpha, {factor},
                     MNImageKernels::kSlotMultiplyFactor, commandBuffer, provider);
}

// --- The device's image kernels ----------------------------------------------------------------

void MNImageDescriptor::useMetalToBlurWithRadiusWithCommandBuffer(double radius, const CommandBufferPointer& commandBuffer)
{
    // The negated comparison catches zero, negative and NaN radii, the second test infinity. In
    // those cases the image is not even converted to a texture.
    if (!(radius > 0) || !std::isfinite(radius))
        return;
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        commandBuffer, nullptr);
    if (!m_textureStore)
        return;
    bool external = false;
    CommandBufferPointer buffer = passCommandBuffer(commandBuffer, external);
    if (!buffer)
        return;
    // Has to come before the blur is encoded: it changes the texture in place, so a write still
    // open on another buffer could otherwise land on top of the blurred pixels.
    settlePendingWritesBeforePassOnCommandBuffer(buffer);
    // In place: a copy of this descriptor that shares the texture gets to keep its pixels.
    TexturePointer texture = metalTextureForWriting();
    if (!texture)
        return;
    // If the filter can't be encoded, the method returns with nothing recorded to wait for and
    // without committing the buffer.
    if (!platform::gpu::ImageGaussianBlur(float(radius)).encodeToCommandBuffer(*buffer, texture))
        return;
    // Recorded for both kinds of buffer. An external one is still open on return, so the blurred
    // pixels arrive only once it has been committed and completed.
    m_commandBufferToWaitFor = buffer;
    if (!external)
        commitAndWait(buffer);
}

// Follows the same steps as the blur: convert, choose a buffer, settle, write in place. The
// provider is not used, since the device's own filter needs no pipeline from the cache.
void MNImageDescriptor::useMetalFilterToCreateEdgeSobelRepresentationWithCommandBufferAndDrawingContextProvider(
    const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>&)
{
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        commandBuffer, nullptr);
    if (!m_textureStore)
        return;
    bool external = false;
    CommandBufferPointer buffer = passCommandBuffer(commandBuffer, external);
    if (!buffer)
        return;
    settlePendingWritesBeforePassOnCommandBuffer(buffer);
    TexturePointer texture = metalTextureForWriting();
    if (!texture)
        return;
    // The three weights turn a colour into the grey value whose edges are measured. They add up to
    // 1, so white stays at 1 while pure green counts as 0.587.
    if (!platform::gpu::ImageSobel({0.299f, 0.587f, 0.114f}).encodeToCommandBuffer(*buffer, texture))
        return;
    m_commandBufferToWaitFor = buffer;
    if (!external)
        commitAndWait(buffer);
}

// --- HDR glow overlay --------------------------------------------------------------------------

void MNImageDescriptor::
    useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
        float xRadius, float yRadius, float focus, float bias, float strength, const CommandBufferPointer& commandBuffer,
        const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    // The caller's buffer serves this conversion only. The three passes below run on a buffer of
    // their own and are finished when the method returns.
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        commandBuffer, nullptr);
    const TexturePointer source = metalTexture();
    auto device = MNDrawingContextProvider::metalDevice();
    auto queue = MNDrawingContextProvider::sharedMetalCommandQueue();
    if (!source || !device || !queue || source->width() == 0 || source->height() == 0)
        return;
    // All three pipelines are fetched before a texture is made or a pass encoded, so a missing one
    // leaves the image untouched and no partial glow behind.
    const auto focusPass = pipelineForKernel(MNImageKernels::kHDRGlowImageToBlur,
                                             MNImageKernels::kPackKeyHDRGlowImageToBlur, provider);
    const auto xPass = pipelineForKernel(MNImageKernels::kHDRGlowBlurX, MNImageKernels::kPackKeyHDRGlowBlurX, provider);
    const auto yPass = pipelineForKernel(MNImageKernels::kHDRGlowBlurYAndCombine,
                                         MNImageKernels::kPackKeyHDRGlowBlurYAndCombine, provider);
    if (!focusPass || !xPass || !yPass)
        return;
    auto work = descriptorLike(*source, source->width(), source->height(), source->pixelFormat());
    // Each work texture is written by one pass and read by another, so both usages are set
    // whatever the source allows. Sample count and type are likewise reset, so a multisampled
    // source still gets plain 2D targets.
    work.usage = platform::gpu::TextureUsageShaderRead | platform::gpu::TextureUsageShaderWrite;
    work.storageMode = platform::gpu::StorageMode::Private;
    work.sampleCount = 1;
    work.textureType = platform::gpu::TextureType::Type2D;
    TexturePointer first = device->newTexture(work);
    TexturePointer second = device->newTexture(work);
    if (!first || !second)
        return;
    // Every pass writes every pixel of its target.
    first->willWriteEveryPixel();
    second->willWriteEveryPixel();
    const CommandBufferPointer buffer = queue->commandBuffer();
    // As the buffer is new, anything pending is on another one and gets settled, even if that is
    // the caller's still open buffer. It may therefore be committed when this returns;
    // passCommandBuffer() replaces such a buffer if it is given again.
    settlePendingWritesBeforePassOnCommandBuffer(buffer);

    const std::uint32_t width = source->width(), height = source->height();
    // The focus and the horizontal pass by whole rows (the horizontal one reads each row once,
    // with its reach on both ends), the vertical pass by tall groups of 16 columns.
    const GridSize rowGroup = MNImageKernels::onePassThreadsPerThreadgroup(width);
    const GridSize rows = MNImageKernels::onePassThreadgroups(width, height);
    // The focus pass fills the first texture from the source, the horizontal pass takes the first
    // into the second, and the vertical pass combines the second with the source. Each has its own
    // encoder, and their order on the buffer is the order in which the results are needed.
    if (auto encoder = buffer->computeCommandEncoder()) {
        encoder->setTexture(source, MNImageKernels::kTextureSource);
        encoder->setTexture(first, MNImageKernels::kTextureOutput);
        encoder->setBytes(&focus, sizeof focus, MNImageKernels::kSlotHDRFocus);
        dispatchOnePass(*encoder, focusPass, rows, rowGroup);
    }
    const auto bindWeights = [](ComputeCommandEncoder& encoder, const std::vector<float>& weights) {
        // The count is bound as a 16-bit integer, so its size here has to agree with what the
        // kernel reads from that slot. For an empty list only the count of 0 is bound, as there
        // are no bytes to point at.
        const std::int16_t count = std::int16_t(weights.size());
        if (!weights.empty())
            encoder.setBytes(weights.data(), weights.size() * sizeof(float), MNImageKernels::kSlotHDRWeights);
        encoder.setBytes(&count, sizeof count, MNImageKernels::kSlotHDRWeightCount);
    };
    if (auto encoder = buffer->computeCommandEncoder()) {
        encoder->setTexture(first, MNImageKernels::kTextureHDRRead);
        encoder->setTexture(second, MNImageKernels::kTextureHDRWrite);
        // Each direction gets weights for its own radius, so the glow can reach further one way
        // than the other.
        bindWeights(*encoder, MNImageKernels::hdrGlowWeightsForRadius(xRadius));
        dispatchOnePass(*encoder, xPass, rows, rowGroup);
    }
    if (auto encoder = buffer->computeCommandEncoder()) {
        encoder->setTexture(source, MNImageKernels::kTextureSource);
        encoder->setTexture(second, MNImageKernels::kTextureHDRRead);
        // The first texture is written again here. Its focus image was last read by the horizontal
        // pass, so two work textures are enough for three passes.
        encoder->setTexture(first, MNImageKernels::kTextureHDRWrite);
        encoder->setBytes(&bias, sizeof bias, MNImageKernels::kSlotHDRBias);
        encoder->setBytes(&strength, sizeof strength, MNImageKernels::kSlotHDRStrength);
        // The vertical kernel receives the radius itself as well as the weights made from it.
        encoder->setBytes(&yRadius, sizeof yRadius, MNImageKernels::kSlotHDRYRadius);
        bindWeights(*encoder, MNImageKernels::hdrGlowWeightsForRadius(yRadius));
        dispatchOnePass(*encoder, yPass, MNImageKernels::hdrGlowVerticalThreadgroups(width, height),
                        MNImageKernels::kHDRGlowVerticalThreadsPerThreadgroup);
    }
    // The source is swapped out only once the device is done, and the new texture holds finished
    // pixels from the start.
    commitAndWait(buffer);
    replaceTextureKeepingSize(std::move(first));
    // Nothing is pending any more: older writes were settled above and the glow has completed.
    m_commandBufferToWaitFor.reset();
}

// --- Bottom shadow -----------------------------------------------------------------------------

std::shared_ptr<MNImageDescriptor> MNImageDescriptor::
    useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
        float xRadius, float yRadius, float opacity, float yHeightFactor, float red, float green, float blue,
        float seeThroughFactor, std::int32_t resultWidth, std::int32_t resultHeight,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider)
{
    const double maximum = MNDrawingContextProvider::kMaximumAcceleratedContextSide;
    // Both sides have to lie between 1 and the maximum, which is itself allowed. Checking before
    // the conversion means a bad size costs no work on the device.
    if (resultWidth < 1 || resultHeight < 1 || resultWidth > maximum || resultHeight > maximum)
        return nullptr;
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        commandBuffer, nullptr);
    const TexturePointer source = metalTexture();
    auto device = MNDrawingContextProvider::metalDevice();
    auto queue = MNDrawingContextProvider::sharedMetalCommandQueue();
    if (!source || !device || !queue || source->width() == 0 || source->height() == 0)
        return nullptr;
    const auto columnsPass = pipelineForKernel(MNImageKernels::kBottomShadowColumns,
                                               MNImageKernels::kPackKeyBottomShadowColumns, provider);
    const auto bandPass =
        pipelineForKernel(MNImageKernels::kBottomShadowBand, MNImageKernels::kPackKeyBottomShadowBand, provider);
    if (!columnsPass || !bandPass)
        return nullptr;
    // One record per column of the image.
    const std::uint32_t columns = source->width();
    // The column count is widened before the multiplication, so the byte length is not computed in
    // 32 bits.
    auto records = device->newBufferWithLength(std::size_t(columns) * MNImageKernels::kBottomShadowColumnRecordBytes,
                                               platform::gpu::StorageMode::Managed);
    if (!records)
        return nullptr;
    // Null settles any pending buffer, the caller's included, because both passes below run on
    // buffers of their own and read the source.
    settlePendingWritesBeforePassOnCommandBuffer(nullptr);

    const float sourceHeight = float(source->height());
    CommandBufferPointer first = queue->commandBuffer();
    // The first pass reads the source and leaves one record per column in the buffer; the second
    // turns those records, together with the source, into the band. The records never need to be
    // read on the processor in between.
    if (auto encoder = first->computeCommandEncoder()) {
        encoder->setComputePipelineState(columnsPass);
        encoder->setTexture(source, MNImageKernels::kTextureSource);
        encoder->setBuffer(records, 0, MNImageKernels::kBufferBottomShadowColumns);
        encoder->setBytes(&yHeightFactor, sizeof(float), MNImageKernels::kSlotBottomShadowHeightFactor);
        encoder->setBytes(&sourceHeight, sizeof(float), MNImageKernels::kSlotBottomShadowSourceHeight);
        encoder->dispatchThreadgroups(MNImageKernels::bottomShadowColumnThreadgroupsForWidth(columns),
                                      MNImageKernels::kBottomShadowColumnThreadsPerThreadgroup);
        encoder->endEncoding();
    }
    // The band pass reads the records, so they have to be complete before it starts.
    commitAndWait(first);

    platform::gpu::TextureDescriptor band = platform::gpu::TextureDescriptor::texture2D(
        platform::gpu::PixelFormat::BGRA8Unorm, std::uint32_t(resultWidth), std::uint32_t(resultHeight));
    // Besides being written here and read later, the result may also be drawn into, which is why
    // it has the render target usage too.
    band.usage = platform::gpu::TextureUsageShaderRead | platform::gpu::TextureUsageShaderWrite |
                 platform::gpu::TextureUsageRenderTarget;
    band.storageMode = platform::gpu::StorageMode::Managed;
    TexturePointer result = device->newTexture(band);
    if (!result)
        return nullptr;
    result->willWriteEveryPixel();
    const float bandWidth = float(resultWidth), bandHeight = float(resultHeight);
    CommandBufferPointer second = queue->commandBuffer();
    if (auto encoder = second->computeCommandEncoder()) {
        encoder->setComputePipelineState(bandPass);
        encoder->setTexture(source, MNImageKernels::kTextureSource);
        encoder->setTexture(result, MNImageKernels::kTextureOutput);
        encoder->setBuffer(records, 0, MNImageKernels::kBufferBottomShadowColumns);
        // Pairing each value with its named slot makes the order of this list irrelevant, unlike
        // the vectors given to runOnePassKernel().
        const std::pair<int, float> values[] = {
            {MNImageKernels::kSlotBottomShadowXRadius, xRadius},
            {MNImageKernels::kSlotBottomShadowYRadius, yRadius},
            {MNImageKernels::kSlotBottomShadowOpacity, opacity},
            {MNImageKernels::kSlotBottomShadowResultWidth, bandWidth},
            {MNImageKernels::kSlotBottomShadowResultHeight, bandHeight},
            {MNImageKernels::kSlotBottomShadowRed, red},
            {MNImageKernels::kSlotBottomShadowGreen, green},
            {MNImageKernels::kSlotBottomShadowBlue, blue},
            {MNImageKernels::kSlotBottomShadowSeeThrough, seeThroughFactor},
        };
        for (const auto& [slot, value] : values)
            encoder->setBytes(&value, sizeof(float), slot);
        // Rounds up so that partly filled groups at the right and bottom edges still run: a width
        // of 100 gives 115 / 16 = 7 groups, which cover 112 columns. The 16 has to agree with the
        // group size passed along with it.
        encoder->dispatchThreadgroups(
            GridSize{(std::uint32_t(resultWidth) + 15) / 16, (std::uint32_t(resultHeight) + 15) / 16, 1},
            MNImageKernels::kThreadsPerThreadgroup);
        encoder->endEncoding();
    }
    commitAndWait(second);
    // A managed texture keeps a copy for the processor, which is brought up to date only after the
    // band has been written.
    CommandBufferPointer synchronise = queue->commandBuffer();
    if (auto blit = synchronise->blitCommandEncoder()) {
        blit->synchronizeResource(result);
        blit->endEncoding();
    }
    commitAndWait(synchronise);
    // The null buffer tells the new descriptor that there is nothing to wait for, as all three
    // buffers have completed. The source image keeps its own texture.
    return initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(std::move(result), nullptr);
}

// --- Filter-image colours ----------------------------------------------------------------------

const platform::ColorSpace& MNImageDescriptor::colorSpaceForCIColorCreation()
{
    // Made once and kept for the process; a constant needs no lock.
    static const platform::ColorSpace space = platform::ColorSpace::GenericRGB;
    // The reference points to a static object, so callers may hold on to it without copying. C++
    // runs the initialisation once even if several threads arrive together.
    return space;
}
