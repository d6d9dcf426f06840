/*
 * Holds one picture as a pixel image, a filter image, a bitmap context or a device texture, and
 * moves it between these forms when a consumer asks. A conversion builds its result in a local
 * variable, then calls releaseAllForms, and finally stores the result, because releasing clears
 * the target member too. Size and colour space live beside the forms and are updated where a
 * conversion changes them. Texture bytes are read after waitForCommandBufferIfNeeded, since device
 * work may still be writing them. Copies share a texture through a common store, whose use count
 * tells a writer when to duplicate it.
 */
#include "core/render/MNImageDescriptor.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HelperLog.h"
#include "core/render/MNDrawingCallGuard.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

using platform::Size;

void logLine(const char* message)
{
    HelperLog::logFromObject("MNImageDescriptor", 0, message);
}

// The format must take exactly two doubles, width then height. Text beyond 159 characters is cut
// by snprintf, which very large sizes can reach with %f.
void logSize(const char* format, Size size)
{
    char text[160];
    std::snprintf(text, sizeof text, format, size.width, size.height);
    logLine(text);
}

// Sides rounded up in single precision, as bitmaps of a fractional size are made.
int ceilSide(double side)
{
    // The cast to float drops tiny double errors before rounding: 10.2 becomes 11, but
    // 100.00000001 is 100 as a float and stays 100 instead of gaining a pixel.
    return static_cast<int>(std::ceil(static_cast<float>(side)));
}

// Also guards the later casts to int: a NaN side fails the comparison with 1, and an infinite side
// passes it but fails isfinite. A side of 0.5 counts as no area.
bool hasPixelArea(Size size)
{
    return size.width >= 1 && size.height >= 1 && std::isfinite(size.width) && std::isfinite(size.height);
}

// Whether a bitmap of the size can be made: within the cairo family's largest bitmap and the
// pixel budget of one bitmap.
bool fitsInMemory(Size size)
{
    const double maximum = MNDrawingContextProvider::largestMakeableDrawingContextSizeForType(0).width;
    // The side checks come first, so ceilSide casts only bounded values. The product is taken in
    // double because two int sides can overflow: 50000 x 50000 is 2.5 billion, beyond a 32-bit
    // int.
    return size.width <= maximum && size.height <= maximum &&
           static_cast<double>(ceilSide(size.width)) * ceilSide(size.height) <=
               static_cast<double>(HVImageHelper::kMaximumPixels);
}

// The largest size of the same proportions that fits in memory, sides rounded down.
Size shrunkToFitInMemory(Size size)
{
    const double maximum = MNDrawingContextProvider::largestMakeableDrawingContextSizeForType(0).width;
    Size fitted = size;
    if (fitted.width > maximum || fitted.height > maximum)
        fitted = HVGeometryHelper::proportionallyScaleSizeToFitInSize(fitted, Size(maximum, maximum));
    // Measured after the side limit has been applied, because a picture within the side limit can
    // still exceed the pixel budget.
    const double pixels = fitted.width * fitted.height;
    const double budget = static_cast<double>(HVImageHelper::kMaximumPixels);
    if (pixels > budget) {
        // Area grows with the square of the side, hence the root: with four times the budgeted
        // pixels the factor is sqrt(1/4) = 0.5, and both sides halve.
        const double factor = std::sqrt(budget / pixels);
        fitted = Size(fitted.width * factor, fitted.height * factor);
    }
    // Rounding down keeps the result whole, so ceilSide does not push it back over the limit. A
    // very thin picture can reach 0 here, which is why callers check hasPixelArea again.
    return Size(std::floor(static_cast<float>(fitted.width)), std::floor(static_cast<float>(fitted.height)));
}

// Each axis has its own factor, so the picture fills the rounded target exactly: from 401 x 200 to
// 200 x 100 the factors are 200/401 and 0.5. Both sides of the source size must be non-zero.
platform::imaging::FilterImage scaled(const platform::imaging::FilterImage& image, Size from, Size to)
{
    return image.imageByApplyingTransform(
        platform::transformMakeScale(to.width / from.width, to.height / from.height));
}

// Zeroed memory is transparent in premultiplied BGRA, so pixels a renderer leaves untouched come
// out clear. The deleter calls free to match calloc; null means the allocation failed.
std::shared_ptr<const std::uint8_t> allocateBytes(std::size_t count)
{
    auto* memory = static_cast<std::uint8_t*>(std::calloc(count, 1));
    if (!memory)
        return nullptr;
    return std::shared_ptr<const std::uint8_t>(
        memory, [](const std::uint8_t* p) { std::free(const_cast<std::uint8_t*>(p)); });
}

// The same without clearing, for bytes that are written over whole before anyone reads them
// (a large block reused from the heap would otherwise be cleared for nothing).
std::shared_ptr<const std::uint8_t> allocateBytesToOverwrite(std::size_t count)
{
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // asks for one byte.
    auto* memory = static_cast<std::uint8_t*>(std::malloc(count == 0 ? 1 : count));
    if (!memory)
        return nullptr;
    return std::shared_ptr<const std::uint8_t>(
        memory, [](const std::uint8_t* p) { std::free(const_cast<std::uint8_t*>(p)); });
}

// The pixels of a texture made over handed-over memory, to become an immutable pixel image
// without a copy: only when nothing but this store holds the texture (no copy of the descriptor
// shares the store, no pass or buffer holds the texture), so nobody can write them afterwards.
// Null otherwise, or for a texture of other rows than 4 x width bytes.
template <typename Store>
std::shared_ptr<const std::uint8_t> bytesToTakeBackFrom(const std::shared_ptr<Store>& store)
{
    // The store must arrive by reference: a parameter taken by value would raise the count to 2
    // and the bytes would never be taken back. Both counts matter, since a copied descriptor
    // shares the store while a pointer from metalTexture shares just the texture inside it.
    if (!store || store.use_count() != 1 || !store->texture || store->texture.use_count() != 1)
        return nullptr;
    platform::gpu::Texture& texture = *store->texture;
    if (!texture.handedOverBytes() || texture.pixelFormat() != platform::gpu::PixelFormat::BGRA8Unorm ||
        texture.sampleCount() != 1 || texture.bytesPerRow() != std::size_t(texture.width()) * 4)
        return nullptr;
    // Whatever the texture still owes its memory lands first.
    if (texture.bytes() != texture.handedOverBytes().get())
        return nullptr;
    // The returned pointer shares ownership of the memory, so the pixels outlive the texture when
    // the caller releases it.
    return texture.handedOverBytes();
}

// Textures that could not be freed because the quit had begun; they live as long as the process.
void keepForTheRestOfTheProcess(std::shared_ptr<void> object)
{
    static std::mutex mutex;
    // Allocated with new and never deleted, so no static destructor releases the kept objects at
    // exit. The mutex is there because different descriptors may end on different threads.
    static auto* kept = new std::vector<std::shared_ptr<void>>();
    std::lock_guard lock(mutex);
    kept->push_back(std::move(object));
}

} // namespace

const platform::ClassInfo& MNImageDescriptor::classInfo()
{
    // Built on the first call and reused afterwards; the language makes this initialisation safe
    // when several threads arrive at once. The base class information is obtained as part of it.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNImageDescriptor>("MNImageDescriptor", MNBaseDescriptor::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNImageDescriptor)

MNImageDescriptor::~MNImageDescriptor()
{
    // Whatever teardown kept stays kept; everything else goes with its owner pointers.
    if (m_textureStore && !MNDrawingCallGuard::shared().drawingCallsAreAvailable())
        keepForTheRestOfTheProcess(std::move(m_textureStore));
}

// --- Creation ----------------------------------------------------------------------------------

std::shared_ptr<MNImageDescriptor> MNImageDescriptor::initWithCGImageRef(const platform::Image& image)
{
    // The returned pointer is not null even for a null image. Callers tell the empty result by
    // hasAnyForm, and its size stays 0 x 0.
    auto descriptor = std::make_shared<MNImageDescriptor>();
    if (image.isNull())
        return descriptor;
    descriptor->m_imageRef = image;
    descriptor->m_colorSpace = image.colorSpace();
    descriptor->m_size = image.size();
    return descriptor;
}

std::shared_ptr<MNImageDescriptor>
MNImageDescriptor::initWithCIImageAndSizeAndColorSpace(const platform::imaging::FilterImage& image, Size size,
                                                       std::optional<platform::ColorSpace> colorSpace)
{
    // The size is stored as given, fractions included, and is rounded up only when a bitmap or
    // texture is made. A null filter image leaves a descriptor that has a size but no form.
    auto descriptor = std::make_shared<MNImageDescriptor>();
    descriptor->m_ciImage = image;
    descriptor->m_size = size;
    descriptor->m_colorSpace = colorSpace.value_or(platform::ColorSpace::GenericRGB);
    return descriptor;
}

std::shared_ptr<MNImageDescriptor>
MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(Size size,
                                                             std::optional<platform::ColorSpace> colorSpace)
{
    // The size passed here, not the empty picture, decides how large a bitmap or texture later
    // conversions make.
    return initWithCIImageAndSizeAndColorSpace(platform::imaging::FilterImage::emptyImage(), size,
                                               colorSpace);
}

std::shared_ptr<MNImageDescriptor>
MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
    std::int64_t width, std::int64_t height, void* bytes, std::optional<platform::ColorSpace> space,
    bool flipped)
{
    auto descriptor = std::make_shared<MNImageDescriptor>();
    descriptor->m_colorSpace = space.value_or(platform::ColorSpace::GenericRGB);
    Size size(static_cast<double>(width), static_cast<double>(height));
    // Sizes without a pixel area skip the shrinking, which would have no sensible proportions to
    // work with, and go on to the helper unchanged.
    if (hasPixelArea(size) && !fitsInMemory(size)) {
        logSize("Trying to create a bitmap context of too large size %f %f", size);
        // Rows in the handed-over block are spaced for the requested width, so a smaller bitmap
        // cannot simply be laid over them. The size stays 0 x 0 on this return.
        if (bytes) {
            // The bytes were handed over to the descriptor, which cannot use them.
            std::free(bytes);
            return descriptor;
        }
        size = shrunkToFitInMemory(size);
    }
    descriptor->m_contextRef =
        HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
            size, bytes, descriptor->m_colorSpace, flipped, false, true);
    // Read back from the bitmap actually made, which may be smaller than requested; without a
    // bitmap the size remains 0 x 0.
    if (descriptor->m_contextRef)
        descriptor->m_size = Size(descriptor->m_contextRef->width(), descriptor->m_contextRef->height());
    return descriptor;
}

std::shared_ptr<MNImageDescriptor>
MNImageDescriptor::initWithMetalTextureAndOptionalCommandBufferToWaitBeforeAccessingData(
    TexturePointer texture, CommandBufferPointer commandBuffer)
{
    auto descriptor = std::make_shared<MNImageDescriptor>();
    descriptor->m_colorSpace = platform::ColorSpace::GenericRGB;
    // Without a texture the command buffer is not kept either, as there are no bytes whose readers
    // would have to wait for it.
    if (!texture)
        return descriptor;
    descriptor->m_size = Size(texture->width(), texture->height());
    // The store is a level between descriptor and texture: its use count tells how many owners
    // share the pixels as descriptors, undisturbed by texture pointers handed out to others.
    descriptor->m_textureStore = std::make_shared<TextureStore>(TextureStore{std::move(texture)});
    descriptor->m_commandBufferToWaitFor = std::move(commandBuffer);
    return descriptor;
}

// --- Forms -------------------------------------------------------------------------------------

MNImageDescriptor::TexturePointer MNImageDescriptor::metalTexture() const
{
    // The result is another owner of the texture. While a caller keeps it, conversion to a pixel
    // image copies the bytes instead of taking them over.
    return m_textureStore ? m_textureStore->texture : nullptr;
}

bool MNImageDescriptor::hasAnyForm() const
{
    return !m_imageRef.isNull() || !m_ciImage.isNull() || m_contextRef || m_textureStore;
}

void MNImageDescriptor::dropContext()
{
    // Through the helper, so that caller bytes handed over at creation are freed with it.
    if (m_contextRef)
        HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
            std::move(m_contextRef), false, false, true);
    // Leaves the member null whichever way the helper takes its argument.
    m_contextRef.reset();
}

void MNImageDescriptor::releaseTexture()
{
    // Texture and command buffer go together: a buffer left behind would make readers of a later
    // texture wait for unrelated work.
    m_textureStore.reset();
    m_commandBufferToWaitFor.reset();
}

// Also drops the form a conversion is about to set, so call it before storing the new one and only
// once that result exists. Size, colour space and content magic number are left alone.
void MNImageDescriptor::releaseAllForms()
{
    m_imageRef = platform::Image();
    m_ciImage = platform::imaging::FilterImage();
    dropContext();
    m_accessing = false;
    releaseTexture();
}

void MNImageDescriptor::waitForCommandBufferIfNeeded() const
{
    if (!m_commandBufferToWaitFor)
        return;
    // The buffer stays held after the wait; a later call finds it finished and returns through the
    // default case. An uncommitted buffer has no running work to wait for, so that case logs and
    // goes on.
    switch (m_commandBufferToWaitFor->status()) {
    case platform::gpu::CommandBufferStatus::Committed:
    case platform::gpu::CommandBufferStatus::Scheduled:
        m_commandBufferToWaitFor->waitUntilCompleted();
        break;
    case platform::gpu::CommandBufferStatus::NotEnqueued:
        logLine("WAITING FOR NOT ENCQUED COMMAND BUFFER IN MNImageDescriptor");
        break;
    default:
        break;
    }
}

// Gives up the bitmap context in exchange for its picture. The caller must store the result or the
// pixels are lost, and pointers from beginAccessingCGContext must not be used afterwards.
platform::Image MNImageDescriptor::imageFromContext()
{
    if (!m_contextRef)
        return {};
    m_accessing = false;
    return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
        std::move(m_contextRef), true, false, true);
}

// --- Conversions -------------------------------------------------------------------------------

void MNImageDescriptor::convertToInternalCIImage()
{
    // The sources are tried in the order pixel image, bitmap context, texture. Size and colour
    // space stay as they were.
    if (!m_ciImage.isNull())
        return;
    platform::imaging::FilterImage image;
    if (!m_imageRef.isNull()) {
        image = platform::imaging::FilterImage::imageWithImage(m_imageRef);
    } else if (m_contextRef) {
        image = platform::imaging::FilterImage::imageWithImage(imageFromContext());
    } else if (m_textureStore) {
        waitForCommandBufferIfNeeded();
        logLine("Converting ciimage from metaltexture, avoid");
        // The filter side reads texture row 0 as the bottom row; flipped back upright.
        const double height = m_textureStore->texture->height();
        // The shift by -height applies before the mirroring, so y becomes height - y: in a texture
        // 100 rows high, 0 goes to 100 and 30 goes to 70. Mirroring alone would put the picture
        // below the origin.
        image = platform::imaging::FilterImage::imageWithTexture(*m_textureStore->texture)
                    .imageByApplyingTransform(
                        platform::transformTranslate(platform::transformMakeScale(1, -1), 0, -height));
    } else {
        logLine("NO CONVERSION TO CIIMAGE POSSIBLE MNImageDescriptor");
        return;
    }
    releaseAllForms();
    m_ciImage = std::move(image);
}

void MNImageDescriptor::convertToInternalCGImage()
{
    if (!m_imageRef.isNull())
        return;
    platform::Image image;
    // The filter image is the first choice here, then the bitmap context, then the texture.
    if (!m_ciImage.isNull()) {
        Size size = m_size;
        platform::imaging::FilterImage source = m_ciImage;
        if (hasPixelArea(size) && !fitsInMemory(size)) {
            logSize("Trying to create a CGImage from too large CIImage %f %f", size);
            const Size fitted = shrunkToFitInMemory(size);
            source = scaled(source, size, fitted);
            size = fitted;
        }
        // Checked again because shrinking may have rounded a side down to 0. In that case no
        // picture is made and the filter image stays held.
        if (hasPixelArea(size)) {
            // A size of 10.2 x 5 gives a bitmap of 11 x 5 with 44 bytes per row, 220 bytes in all.
            const int w = ceilSide(size.width);
            const int h = ceilSide(size.height);
            const std::size_t bytesPerRow = std::size_t(w) * 4;
            if (auto bytes = allocateBytes(bytesPerRow * std::size_t(h))) {
                // Writing through the const pointer is allowed here: the block came from calloc
                // and no image refers to it yet.
                renderCIImageToBytesOrToMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImageFromRectWithColorSpaceRef(
                    source, const_cast<std::uint8_t*>(bytes.get()), nullptr, nullptr, nullptr,
                    platform::Rect(0, 0, w, h), m_colorSpace);
                platform::ImageFormat format = platform::ImageFormat::bgraPremultiplied();
                // The buffer has four channels even for a grey descriptor, so the picture is
                // labelled generic RGB, and the descriptor takes over that colour space at the
                // end.
                format.colorSpace = m_colorSpace == platform::ColorSpace::Gray
                                        ? platform::ColorSpace::GenericRGB
                                        : m_colorSpace;
                image = platform::Image::createWithBytes(w, h, bytesPerRow, format, std::move(bytes));
                // Keeps the unrounded size: the descriptor still reports 10.2 when its picture is
                // 11 pixels wide.
                m_size = size;
            }
        }
    } else if (m_contextRef) {
        image = imageFromContext();
    } else if (m_textureStore) {
        // Must come before either way of getting the bytes; otherwise the picture could show
        // half-finished device work, and taken-over memory could still change.
        waitForCommandBufferIfNeeded();
        const auto& texture = m_textureStore->texture;
        const std::size_t bytesPerRow = std::size_t(texture->width()) * 4;
        if (auto bytes = bytesToTakeBackFrom(m_textureStore)) {
            image = platform::Image::createWithBytes(static_cast<int>(texture->width()),
                                                     static_cast<int>(texture->height()), bytesPerRow,
                                                     platform::ImageFormat::bgraPremultiplied(), std::move(bytes));
        } else if (auto bytes = allocateBytesToOverwrite(bytesPerRow * texture->height())) {
            // The copy below fills every byte (rows of exactly the texture's width).
            if (texture->getBytes(const_cast<std::uint8_t*>(bytes.get()), bytesPerRow,
                                  platform::gpu::Region::make2D(0, 0, texture->width(), texture->height())))
                image = platform::Image::createWithBytes(
                    static_cast<int>(texture->width()), static_cast<int>(texture->height()), bytesPerRow,
                    platform::ImageFormat::bgraPremultiplied(), std::move(bytes));
        }
    } else {
        logLine("NO CONVERSION TO CGIMAGE POSSIBLE MNImageDescriptor");
        return;
    }
    // Returning before the release keeps a filter image or texture in place when memory or the
    // read failed, so the conversion can be tried again.
    if (image.isNull())
        return;
    releaseAllForms();
    m_imageRef = std::move(image);
    m_colorSpace = m_imageRef.colorSpace();
}

void MNImageDescriptor::
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        const CommandBufferPointer& commandBuffer, MNBaseDrawingContext* drawingContext)
{
    // A texture already held is kept with its own command buffer, and the arguments are ignored.
    if (m_textureStore)
        return;
    auto device = MNDrawingContextProvider::metalDevice();
    const Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(1);
    if (!m_ciImage.isNull()) {
        logLine("Converting texture from CIImage, avoid");
        Size size = m_size;
        platform::imaging::FilterImage source = m_ciImage;
        if (size.width > maximum.width || size.height > maximum.height) {
            logSize("Trying to create a MetalTexture from too large CIImage %f %f", size);
            const Size fitted = HVGeometryHelper::proportionallyScaleSizeToFitInSize(size, maximum);
            const Size rounded(std::floor(static_cast<float>(fitted.width)),
                               std::floor(static_cast<float>(fitted.height)));
            // The picture is scaled down with the size, not cut off.
            source = scaled(source, size, rounded);
            size = rounded;
        }
        // The new size has not been stored yet, so returning here or after a failed allocation
        // leaves both the filter image and its size unchanged.
        if (!device || !hasPixelArea(size))
            return;
        auto descriptor = platform::gpu::TextureDescriptor::texture2D(
            platform::gpu::PixelFormat::BGRA8Unorm, static_cast<std::uint32_t>(ceilSide(size.width)),
            static_cast<std::uint32_t>(ceilSide(size.height)));
        descriptor.usage = platform::gpu::TextureUsageShaderRead | platform::gpu::TextureUsageShaderWrite |
                           platform::gpu::TextureUsageRenderTarget;
        descriptor.storageMode = platform::gpu::StorageMode::Managed;
        auto texture = device->newTexture(descriptor);
        if (!texture)
            return;
        // The target is the texture's whole area, whose sides were rounded up, not the possibly
        // fractional size.
        renderCIImageToBytesOrToMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImageFromRectWithColorSpaceRef(
            source, nullptr, texture.get(), commandBuffer, drawingContext,
            platform::Rect(0, 0, texture->width(), texture->height()), m_colorSpace);
        releaseAllForms();
        m_size = size;
        m_textureStore = std::make_shared<TextureStore>(TextureStore{std::move(texture)});
        // Set after releaseAllForms, which clears this member. Rendering may only be encoded on
        // the caller's buffer, so readers of the bytes must find it here; with a null buffer they
        // do not wait.
        m_commandBufferToWaitFor = commandBuffer;
        return;
    }
    platform::Image image;
    // Pixels that came out of this descriptor's own bitmap context are held by nobody else: the
    // texture may take them over instead of copying them. A pixel image may be shared (it was
    // handed in, or handed out), so its pixels are always copied.
    const std::uint8_t* ownPixels = nullptr;
    if (!m_imageRef.isNull()) {
        image = m_imageRef;
    } else if (m_contextRef) {
        image = imageFromContext();
        // Remembered as an address only. The steps below may return a picture with other memory,
        // and comparing addresses later shows whether these are still the same pixels.
        ownPixels = image.data();
    }
    if (image.isNull()) {
        if (!m_contextRef)
            logLine("NO CONVERSION TO METALTEXTURE POSSIBLE MNImageDescriptor");
        return;
    }
    // The colour conversion is needed because the texture is declared generic RGB at the end,
    // whatever space the picture came in.
    image = HVImageHelper::convertBytesOfImageToColorSpace(image, platform::ColorSpace::GenericRGB);
    image = resizeCGImageRefIfTooLargeForMetalTextePriorToUploadAndAssignNewSize(image);
    const platform::Image bgra = image.convertedToBGRA();
    if (!device || bgra.isNull()) {
        // Keep what there is rather than losing the picture.
        m_imageRef = image;
        return;
    }
    auto descriptor = platform::gpu::TextureDescriptor::texture2D(platform::gpu::PixelFormat::BGRA8Unorm,
                                                                  static_cast<std::uint32_t>(bgra.width()),
                                                                  static_cast<std::uint32_t>(bgra.height()));
    descriptor.usage = platform::gpu::TextureUsageShaderRead | platform::gpu::TextureUsageShaderWrite |
                       platform::gpu::TextureUsageRenderTarget;
    descriptor.storageMode = platform::gpu::StorageMode::Managed;
    TexturePointer texture;
    // All three must hold: the pixels came from the context, no step replaced them, and the block
    // is exactly as long as the texture needs. Padded rows, for example, make the length differ
    // and lead to the copy.
    if (ownPixels && bgra.data() == ownPixels && bgra.dataSize() == descriptor.byteLength())
        texture = device->newTextureOverBytes(
            descriptor, std::const_pointer_cast<std::uint8_t>(bgra.sharedBytes()));
    // Reached both when the bytes could not be taken over and when the device refused to build a
    // texture on them.
    if (!texture) {
        texture = device->newTexture(descriptor);
        if (!texture ||
            !texture->replaceRegion(platform::gpu::Region::make2D(0, 0, texture->width(), texture->height()), 0,
                                    bgra.data(), bgra.bytesPerRow())) {
            // A bitmap context has already been given up at this point, so this assignment is what
            // keeps its pixels.
            m_imageRef = image;
            return;
        }
    }
    releaseAllForms();
    // No command buffer is recorded, because the pixels were placed from memory and not by encoded
    // device work.
    m_size = bgra.size();
    m_colorSpace = platform::ColorSpace::GenericRGB;
    m_textureStore = std::make_shared<TextureStore>(TextureStore{std::move(texture)});
}

bool MNImageDescriptor::convertToInternalCGContext()
{
    if (m_contextRef)
        return true;
    std::unique_ptr<platform::GraphicsContext> context;
    // Grey is replaced by generic RGB because the context's bytes are filled as four-channel BGRA
    // below. The null argument lets the helper provide the memory.
    const auto begin = [this](Size size) {
        return HVContextHelper::
            beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
                size, nullptr,
                m_colorSpace == platform::ColorSpace::Gray ? platform::ColorSpace::GenericRGB : m_colorSpace,
                false, false, true);
    };
    // The order here is filter image, pixel image, texture; a failure in any branch leaves the
    // source form held.
    if (!m_ciImage.isNull()) {
        Size size = m_size;
        platform::imaging::FilterImage source = m_ciImage;
        if (hasPixelArea(size) && !fitsInMemory(size)) {
            logSize("Trying to create a CGContext from too large CIImage %f %f", size);
            const Size fitted = shrunkToFitInMemory(size);
            source = scaled(source, size, fitted);
            size = fitted;
        }
        if (hasPixelArea(size)) {
            context = begin(Size(ceilSide(size.width), ceilSide(size.height)));
            if (context) {
                renderCIImageToBytesOrToMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImageFromRectWithColorSpaceRef(
                    source, context->data(), nullptr, nullptr, nullptr,
                    platform::Rect(0, 0, context->width(), context->height()), m_colorSpace);
                m_size = size;
            }
        }
    } else if (!m_imageRef.isNull()) {
        context = begin(m_size);
        if (context) {
            const platform::Image bgra = m_imageRef.convertedToBGRA();
            // Rows can be copied in one block only if width, height and stride all agree. They may
            // not, since the context is made from the stored size, which can be fractional while
            // the image has whole sides.
            if (bgra.width() == context->width() && bgra.height() == context->height() &&
                bgra.bytesPerRow() == context->bytesPerRow()) {
                std::memcpy(context->data(), bgra.data(), bgra.dataSize());
            } else {
                // Copy mode replaces the destination pixels, alpha included, instead of blending
                // over them. Normal is restored because the next user draws into this same
                // context.
                context->setBlendMode(platform::BlendMode::Copy);
                context->drawImage(platform::Rect(0, 0, m_size.width, m_size.height), m_imageRef);
                context->setBlendMode(platform::BlendMode::Normal);
            }
        }
    } else if (m_textureStore) {
        waitForCommandBufferIfNeeded();
        const auto& texture = m_textureStore->texture;
        context = begin(Size(texture->width(), texture->height()));
        if (context)
            texture->getBytes(context->data(), context->bytesPerRow(),
                              platform::gpu::Region::make2D(0, 0, texture->width(), texture->height()));
    } else {
        logLine("NO CONVERSION TO CGCONTEXT POSSIBLE MNImageDescriptor");
    }
    if (!context)
        return false;
    releaseAllForms();
    m_contextRef = std::move(context);
    return true;
}

// --- Access ------------------------------------------------------------------------------------

platform::Image MNImageDescriptor::createCGImageRef()
{
    // A failed conversion leaves m_imageRef null, so the caller gets a null image while another
    // form may still be held.
    convertToInternalCGImage();
    return m_imageRef;
}

platform::imaging::FilterImage MNImageDescriptor::createCIImage()
{
    convertToInternalCIImage();
    return m_ciImage;
}

MNImageDescriptor::TexturePointer MNImageDescriptor::
    createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        const CommandBufferPointer& commandBuffer, MNBaseDrawingContext* drawingContext)
{
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        commandBuffer, drawingContext);
    // Null when the conversion could not make a texture, for instance without a device. Otherwise
    // the texture may still be waiting for work on the given buffer.
    return metalTexture();
}

MNImageDescriptor::TexturePointer MNImageDescriptor::metalTextureForWriting()
{
    convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
        nullptr, nullptr);
    if (!m_textureStore)
        return nullptr;
    // The store's count is tested, not the texture's, so only sharing between descriptors causes a
    // duplicate. An unshared texture is returned as it is, with any pending command buffer still
    // recorded.
    if (m_textureStore.use_count() > 1) {
        // A copy still reads these pixels: the writer gets its own.
        waitForCommandBufferIfNeeded();
        // A reference into the current store, so it must not be read once m_textureStore is
        // replaced below.
        const auto& shared = m_textureStore->texture;
        auto device = MNDrawingContextProvider::metalDevice();
        auto own = device ? device->newTexture(shared->descriptor()) : nullptr;
        if (!own)
            return nullptr;
        std::memcpy(own->bytes(), shared->bytes(), std::size_t(shared->bytesPerRow()) * shared->height());
        m_textureStore = std::make_shared<TextureStore>(TextureStore{std::move(own)});
        // The duplicate was filled from finished bytes and has nothing to wait for. The other
        // descriptor keeps its own pointer to the buffer.
        m_commandBufferToWaitFor.reset();
    }
    return m_textureStore->texture;
}

PlatformImage MNImageDescriptor::createPlatformImage()
{
    // Goes through the pixel image, so that is the form held afterwards.
    return HVImageHelper::platformImageFromCGImage(createCGImageRef());
}

platform::GraphicsContext* MNImageDescriptor::beginAccessingCGContext()
{
    if (!convertToInternalCGContext()) {
        HelperLog::systemLog("Tried to access contextRef and could not recover");
        return nullptr;
    }
    // The descriptor keeps ownership of the returned context. Converting to another form or
    // tearing down ends its life, so callers finish drawing first.
    m_accessing = true;
    return m_contextRef.get();
}

void MNImageDescriptor::endAccessingCGContext()
{
    m_accessing = false;
    // Renewed whether or not anything was drawn, since drawing through the raw pointer goes
    // unnoticed here. The bitmap context remains the held form.
    renewContentMagicNumber();
}

// --- Copy and teardown -------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNImageDescriptor::copy() const
{
    std::shared_ptr<MNImageDescriptor> copied;
    if (!m_imageRef.isNull()) {
        // Size and colour space are read from the image again, so an original reporting 10.2 with
        // a picture 11 wide gives a copy reporting 11.
        copied = initWithCGImageRef(m_imageRef);
    } else if (!m_ciImage.isNull()) {
        copied = initWithCIImageAndSizeAndColorSpace(m_ciImage, m_size, m_colorSpace);
    } else if (m_contextRef) {
        // The context can still be drawn into, so the copy gets a picture of its present pixels
        // rather than the context, and the original keeps its form.
        copied = initWithCGImageRef(m_contextRef->makeImageCopy());
    } else if (m_textureStore) {
        copied = std::make_shared<MNImageDescriptor>();
        // The store itself is shared, not just the texture, because metalTextureForWriting
        // recognises a sharing copy by the store's count.
        copied->m_textureStore = m_textureStore;
        copied->m_commandBufferToWaitFor = m_commandBufferToWaitFor;
        copied->m_size = m_size;
        copied->m_colorSpace = m_colorSpace;
    } else {
        return nullptr;
    }
    // Both hold the same content, so caches comparing the number treat them alike until one of
    // them renews it.
    copied->setContentMagicNumber(contentMagicNumber());
    return copied;
}

void MNImageDescriptor::teardown()
{
    dropContext();
    m_accessing = false;
    m_imageRef = platform::Image();
    m_ciImage = platform::imaging::FilterImage();
    if (m_textureStore || m_commandBufferToWaitFor) {
        // The scope object must stay alive while the texture is released, so the release belongs
        // inside this block.
        MNDrawingCallGuard::Scope scope;
        if (scope) {
            releaseTexture();
        } else {
            // Moving leaves both members null, so the destructor finds no texture to keep a second
            // time. If one of them was null already, it just adds an empty entry.
            keepForTheRestOfTheProcess(std::move(m_textureStore));
            keepForTheRestOfTheProcess(std::move(m_commandBufferToWaitFor));
        }
    }
    // The base part comes last, once the forms have been released or set aside.
    MNBaseDescriptor::teardown();
}
