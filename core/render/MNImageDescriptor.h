#pragma once

// The one image type that planes, drawing contexts, filters and exports exchange. It holds one
// image in whichever of four forms its producer made it, and converts it on demand into the
// form a consumer asks for, so that device results stay on the device and bitmap results stay
// in memory until someone needs them elsewhere:
// - an immutable pixel image (`imageRef`, platform::Image);
// - a filter image with an extent (`ciImage`, platform::imaging::FilterImage), a recipe that
//   is evaluated only when rendered;
// - a bitmap drawing context (`contextRef`), for drawing into it;
// - a device texture (`metalTexture`) with the command buffer whose work must finish before
//   its bytes are read.
// After a conversion only the target form is held. Pixels in memory are the system layout
// (premultiplied B, G, R, A; rows of exactly 4 x width bytes, top row first).
//
// Copies never see in-place changes of the original: pixel images and filter images are
// immutable; a bitmap context belongs to one descriptor; a texture shared by copies is
// duplicated by the first writer (metalTextureForWriting).
//
// The bitmap context's own bytes become the texture without a copy (nobody else holds them),
// and such a texture's bytes become the pixel image without a copy once nothing but this
// descriptor holds the texture; a pixel image converted to a texture is always copied, since
// others may hold it.
//
// Sizes: conversions to a texture shrink what exceeds the accelerated context's maximum, and
// conversions into memory shrink what exceeds the cairo family's maximum or the pixel budget
// of one bitmap; both are logged and the descriptor's size follows. A descriptor with no form
// answers null results.
//
// Writers change pixels through the bitmap context (between beginAccessingCGContext and
// endAccessingCGContext), through the filter wrappers or by resizing; each renews the content
// magic number, which caches compare instead of the pixels. Device kernels writing the texture
// leave the number to their caller.
//
// A descriptor is used by one thread at a time.

#include "core/helpers/MNBaseDescriptor.h"
#include "core/helpers/PlatformImage.h"

#include "platform/gpu/GpuTypes.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/FilterImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseDrawingContext;
class MNDrawingContextProvider;

namespace platform {
namespace gpu {
class CommandBuffer;
class ComputeCommandEncoder;
class Texture;
} // namespace gpu
namespace imaging {
class Filter;
}
} // namespace platform

class MNImageDescriptor : public MNBaseDescriptor
{
public:
    using TexturePointer = std::shared_ptr<platform::gpu::Texture>;
    using CommandBufferPointer = std::shared_ptr<platform::gpu::CommandBuffer>;

    MNImageDescriptor() = default;
    ~MNImageDescriptor() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- Creation. A missing colour space is generic RGB; sizes are in pixels.
    // Keeps the image (no copy); the size is its pixel size. A null image gives no form.
    static std::shared_ptr<MNImageDescriptor> initWithCGImageRef(const platform::Image& image);
    static std::shared_ptr<MNImageDescriptor>
    initWithCIImageAndSizeAndColorSpace(const platform::imaging::FilterImage& image, platform::Size size,
                                        std::optional<platform::ColorSpace> colorSpace);
    static std::shared_ptr<MNImageDescriptor>
    initWithBlankCIImageWithSizeAndColorSpace(platform::Size size,
                                              std::optional<platform::ColorSpace> colorSpace);
    // A bitmap of the size (zeroed, or over `bytes`: 4 x width x height bytes from std::malloc,
    // which the descriptor then frees). A side below 1 gives no form; a bitmap beyond the
    // maximum is made smaller (without bytes) or refused (with bytes, which are freed).
    static std::shared_ptr<MNImageDescriptor>
    initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        std::int64_t width, std::int64_t height, void* bytes, std::optional<platform::ColorSpace> space,
        bool flipped);
    // Generic RGB; the size is the texture's.
    static std::shared_ptr<MNImageDescriptor>
    initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(TexturePointer texture,
                                                                          CommandBufferPointer commandBuffer);

    // --- The forms as held (nothing is converted)
    const platform::Image& imageRef() const { return m_imageRef; }
    const platform::imaging::FilterImage& ciImage() const { return m_ciImage; }
    platform::GraphicsContext* contextRef() const { return m_contextRef.get(); }
    TexturePointer metalTexture() const;
    const CommandBufferPointer& metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes() const
    {
        return m_commandBufferToWaitFor;
    }
    bool hasAnyForm() const;

    platform::Size size() const { return m_size; }
    platform::ColorSpace colorSpaceRef() const { return m_colorSpace; }

    // --- Conversions: each does nothing when the target form is held, takes the first source
    // form present (each conversion has its own order of preference: see the source), and logs
    // and leaves the descriptor unchanged when there is none.
    void convertToInternalCIImage();
    void convertToInternalCGImage();
    void
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        const CommandBufferPointer& commandBuffer, MNBaseDrawingContext* drawingContext);

    // --- Access (each converts first)
    // The pixel image (shared, immutable); null when there is no form.
    platform::Image createCGImageRef();
    platform::imaging::FilterImage createCIImage();
    TexturePointer
    createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        const CommandBufferPointer& commandBuffer, MNBaseDrawingContext* drawingContext);
    // The texture for a kernel that writes it in place: converted first, waited for, and
    // duplicated when a copy of this descriptor still shares it.
    TexturePointer metalTextureForWriting();
    PlatformImage createPlatformImage();
    // The bitmap context for drawing; null (after "Tried to access contextRef and could not
    // recover" in the system log) when there is no form.
    platform::GraphicsContext* beginAccessingCGContext();
    platform::GraphicsContext* contextRefDuringBeginEndCalls() const
    {
        return m_accessing ? m_contextRef.get() : nullptr;
    }
    // Renews the content magic number.
    void endAccessingCGContext();

    // A descriptor of the same content from the first form present (pixel image shared, filter
    // image with size and colour space, bitmap through a new image of it, texture shared with
    // the same command buffer) and the same content magic number; null when there is no form.
    std::shared_ptr<platform::Object> copy() const override;
    // Releases every form. The texture and its command buffer are released only while drawing
    // calls are available (the device may be gone once the quit has begun); otherwise they
    // are kept for the rest of the process.
    void teardown() override;

    // --- Bytes and derived images
    // 4 x width x height bytes of the texture (waited for). False without a texture.
    bool getBytesFromMetalTexture(std::uint8_t* buffer);
    // The pixels unpremultiplied, B G R A, rows top first; empty without a form.
    std::vector<std::uint8_t> getUnpremultipliedBGRABytesFromCGImageRef();
    void convertCGImageRefToBGRAByteOrder();
    // An 8-bit grey mask (width bytes per row) whose value per pixel is the pixel's first byte
    // times the factor (clamped to a byte), or 255 minus that when inverting; null without a
    // form.
    platform::Image createMaskImageWithMaximumOpacityAndInvert(double maximumOpacity, bool invert);
    platform::Image createMaskImage() { return createMaskImageWithMaximumOpacityAndInvert(1.0, false); }
    // Resamples in place (high quality); the size becomes the truncated new size.
    void resizeImageUsingVImageToSize(platform::Size size);
    // The image itself when both sides fit the accelerated maximum, else a proportionally
    // shrunk copy (the sides rounded down), with the descriptor's size set to it.
    platform::Image
    resizeCGImageRefIfTooLargeForMetalTextePriorToUploadAndAssignNewSize(const platform::Image& image);

    // --- Named filters on the filter-image form; each renews the content magic number.
    // The filter's output replaces the image (a filter without output leaves no form, logged).
    void applyCIFilter(const std::shared_ptr<platform::imaging::Filter>& filter);
    // Centre from -1 to 1 across the image.
    void useCIFilterToZoomBlurImageWithAmountAndCenterXAndCenterY(float amount, float centerX, float centerY);
    static platform::Rect
    extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(const platform::Rect& rect, float amount,
                                                               float centerX, float centerY);
    // Corners in pixels. The bottom corners are laid on the bottom edge: the bottom-left one
    // at the origin, the bottom-right one at its own x.
    void useCIFilterToPerspectiveDistortWithTopLeftAndBottomLeftAndTopRightAndBottomRight(
        platform::Point topLeft, platform::Point bottomLeft, platform::Point topRight,
        platform::Point bottomRight);
    // The cut-out moves to the origin; the size is left to the caller.
    void useCIFilterToCropToRect(const platform::Rect& rect);
    // The image over an opaque background of the colour.
    void useCIFilterToFillBackgroundWithRGBA(double red, double green, double blue, double alpha);
    // 0 clears, below 1 multiplies, 1 changes nothing (not even the magic number), above 1
    // composites the image over itself once per whole unit above 1 and once more for the rest.
    void useCIFilterToSetAlphaValue(double alpha);

    // --- Pixel operations on the device (MNImageDescriptor_Kernels.cpp). Each first brings the
    // image into its texture form. With a caller's command buffer the work is only encoded (the
    // caller commits it, and readers of the bytes wait for it); without one it has completed
    // when the operation returns. The provider's object cache keeps the kernels' pipelines, one
    // per provider and kernel; without a provider a pipeline is built for the call. A descriptor
    // without any form stays as it is. Results are premultiplied (each kernel's contract is
    // written at its body, MNImageKernels*.cpp); they replace the texture in a new store, so a
    // copy of this descriptor handed out earlier keeps the pixels it had. The content magic
    // number is left to the caller.
    //
    // Gaussian blur with sigma = radius pixels, in place; nothing for a radius not above 0.
    void useMetalToBlurWithRadiusWithCommandBuffer(double radius, const CommandBufferPointer& commandBuffer);
    // Every channel of the straight pixel held between the minimum and the maximum, the alpha
    // then multiplied by the factor; with equal colour bounds every pixel takes that colour at
    // its own alpha times the factor.
    void useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
        float minR, float minG, float minB, float minA, float maxR, float maxG, float maxB, float maxA,
        float multiplyAlphaBy, const CommandBufferPointer& commandBuffer,
        const std::shared_ptr<MNDrawingContextProvider>& provider);
    // The colour where the image has no coverage, at the inverse coverage times the colour's
    // alpha and the factor.
    void useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
        float red, float green, float blue, float alpha, float multiplyAlphaBy, const CommandBufferPointer& commandBuffer,
        const std::shared_ptr<MNDrawingContextProvider>& provider);
    // The colour laid over the image where it has coverage; the image's alpha is kept.
    void useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(
        float red, float green, float blue, float alpha, const CommandBufferPointer& commandBuffer,
        const std::shared_ptr<MNDrawingContextProvider>& provider);
    // All four premultiplied channels times the factor, clamped.
    void useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
        float factor, const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider);
    // Replaces the image by its HDR glow overlay: an image of the same size that, laid over the
    // original, lights up its surroundings and brightens it (radii in pixels; focus 0 ... 1 picks
    // how much the glow prefers bright colours; strength 0 gives a clear overlay). Runs on a
    // command buffer of its own and has completed on return; the given one only brings the
    // image into its texture form. A radius not above 0 leaves that direction unblurred; an
    // image without pixels is left alone.
    void useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
        float xRadius, float yRadius, float focus, float bias, float strength, const CommandBufferPointer& commandBuffer,
        const std::shared_ptr<MNDrawingContextProvider>& provider);
    // A new image of the given size holding a soft shadow band drawn from this image's
    // silhouette base (this image is unchanged): radii in pixels of this image, the height
    // factor picks how much of the silhouette's bottom counts as its base, the see-through
    // factor mixes the object's base colours into the colour. Runs on command buffers of its
    // own and has completed on return. Null for a result size below one pixel or beyond the
    // accelerated maximum, or without pixels.
    std::shared_ptr<MNImageDescriptor>
    useMetalFilterToCreateBottomShadowImageWithXRadiusAndYRadiusAndOpacityAndYHeightFactorWithRAndGAndBSeeThroughFactorWithResultingImageWidthAndResultingImageHeightWithCommandBufferAndDrawingContextProvider(
        float xRadius, float yRadius, float opacity, float yHeightFactor, float red, float green, float blue,
        float seeThroughFactor, std::int32_t resultWidth, std::int32_t resultHeight,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider);
    // The Sobel edge image in place: the edge strength of the grey (0.299 R + 0.587 G + 0.114 B)
    // in every colour channel, opaque.
    void useMetalFilterToCreateEdgeSobelRepresentationWithCommandBufferAndDrawingContextProvider(
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider);

    // --- The compute pass shared by the kernels above, for callers with kernels of their own.
    // Prepares a pass of the named kernel on the texture: the pass's command buffer is the
    // caller's (then only encoded) or a new one of the shared queue (then committed and waited
    // for by the commit below); with `allocateOutTexture` an output texture of the image's size
    // (the given pixel format, or the image's for 0) waits in outTextureDuringCompute. The
    // pipeline comes from the provider's cache under the key, or is built and stored there.
    // Null (nothing prepared) without a texture or when the kernel cannot be had.
    std::shared_ptr<platform::gpu::ComputeCommandEncoder>
    prepareMetalComputeEncoderWithFunctionNameAndPackKeyForFunctionNameCacheAndAllocateOutTextureWithCommandBufferAndDrawingContextProviderWithOutTexturePixelFormat(
        const std::string& functionName, std::uint64_t packKey, bool allocateOutTexture,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider,
        std::uint64_t outTexturePixelFormat);
    std::shared_ptr<platform::gpu::ComputeCommandEncoder>
    prepareMetalComputeEncoderWithFunctionNameAndPackKeyForFunctionNameCacheAndAllocateOutTextureWithCommandBufferAndDrawingContextProvider(
        const std::string& functionName, std::uint64_t packKey, bool allocateOutTexture,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider)
    {
        return prepareMetalComputeEncoderWithFunctionNameAndPackKeyForFunctionNameCacheAndAllocateOutTextureWithCommandBufferAndDrawingContextProviderWithOutTexturePixelFormat(
            functionName, packKey, allocateOutTexture, commandBuffer, provider, 0);
    }
    // Dispatches the groups (16 x 16 threads over the texture size when not given), ends the
    // encoding, commits and waits unless the caller gave the buffer, and with `exchange` puts the
    // output texture in place of the image's texture; without it the output stays in
    // outTextureDuringCompute for the caller.
    void commitComputeEncoderWithTextureSizeAndCommandBufferAndDrawingContextProviderAndExchangeOutTextureDuringComputeWithMetalTextureWithThreadgroupSizeAndThreadgroups(
        const std::shared_ptr<platform::gpu::ComputeCommandEncoder>& encoder, platform::Size textureSize,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider,
        bool exchange, platform::gpu::GridSize threadgroupSize, platform::gpu::GridSize threadgroups);
    void commitComputeEncoderWithTextureSizeAndCommandBufferAndDrawingContextProviderAndExchangeOutTextureDuringComputeWithMetalTexture(
        const std::shared_ptr<platform::gpu::ComputeCommandEncoder>& encoder, platform::Size textureSize,
        const CommandBufferPointer& commandBuffer, const std::shared_ptr<MNDrawingContextProvider>& provider,
        bool exchange);
    // The pass in progress (both empty outside a prepare and its commit).
    const TexturePointer& outTextureDuringCompute() const { return m_outTextureDuringCompute; }
    const CommandBufferPointer& currentTemporaryCommandBuffer() const { return m_currentTemporaryCommandBuffer; }
    bool isTemporaryCommandBufferAnExternalProvidedOne() const { return m_isTemporaryCommandBufferAnExternalProvidedOne; }

    // The colour space named filter colours are made in: generic RGB, one object for the
    // process.
    static const platform::ColorSpace& colorSpaceForCIColorCreation();

    // A new content magic number, for callers of the device kernels and composites above once
    // they have changed the pixels.
    void markContentAsChanged() { renewContentMagicNumber(); }

    // --- Rendering of filter images
    // Prepares filter-image rendering for the process. The renderer keeps no per-context state,
    // so there is nothing to pool; kept for the callers that announce their first use.
    static void initCIImageDrawing();
    // Into bytes (4 x width per row) or into a texture of at least the rect's size (upright,
    // as bitmaps hold it); nothing when the rect is below one pixel or not a number, or when
    // neither destination is given. Without a colour space, generic RGB.
    static bool
    renderCIImageToBytesOrToMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImageFromRectWithColorSpaceRef(
        const platform::imaging::FilterImage& image, std::uint8_t* bytes, platform::gpu::Texture* texture,
        const CommandBufferPointer& commandBuffer, MNBaseDrawingContext* drawingContext,
        const platform::Rect& rect, std::optional<platform::ColorSpace> colorSpace);

private:
    struct TextureStore
    {
        TexturePointer texture;
    };

    void releaseAllForms();
    void dropContext();
    void releaseTexture();
    void waitForCommandBufferIfNeeded() const;
    // The first form present as a pixel image, without changing the forms; null for none.
    platform::Image imageFromContext();
    bool convertToInternalCGContext();
    void replaceCIImage(platform::imaging::FilterImage image);
    // Before a pass on `passBuffer` reads the texture: work still pending on another buffer
    // that writes it is committed (when nobody has yet) and waited for, so it lands first.
    void settlePendingWritesBeforePassOnCommandBuffer(const CommandBufferPointer& passBuffer);
    // The caller's buffer when it still takes work, else a new one of the shared queue; says
    // which in `external`.
    static CommandBufferPointer passCommandBuffer(const CommandBufferPointer& given, bool& external);
    // A one-pass kernel from the image to a new texture of its size that takes its place.
    void runOnePassKernel(const char* name, std::uint64_t packKey, const std::vector<float>& slots, int firstSlot,
                          const CommandBufferPointer& commandBuffer,
                          const std::shared_ptr<MNDrawingContextProvider>& provider);
    void replaceTextureKeepingSize(TexturePointer texture);
    void endComputePass();

    platform::Image m_imageRef;
    platform::imaging::FilterImage m_ciImage;
    std::unique_ptr<platform::GraphicsContext> m_contextRef;
    std::shared_ptr<TextureStore> m_textureStore;
    CommandBufferPointer m_commandBufferToWaitFor;
    platform::ColorSpace m_colorSpace = platform::ColorSpace::GenericRGB;
    platform::Size m_size{0, 0};
    bool m_accessing = false;
    TexturePointer m_outTextureDuringCompute;
    CommandBufferPointer m_currentTemporaryCommandBuffer;
    bool m_isTemporaryCommandBufferAnExternalProvidedOne = false;
};
