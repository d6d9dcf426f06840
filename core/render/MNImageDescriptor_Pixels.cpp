// Byte access, masks and resizing of the image descriptor.

#include "core/render/MNImageDescriptor.h"

#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HelperLog.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/foundation/Dispatch.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Moves the descriptor's pixels between its texture, its image and plain byte buffers, and
// replaces the image when its layout or size must change. The byte and mask readers first obtain
// an image, then work through it row by row in parallel, each row writing only its own slice of
// the output. m_imageRef, m_size and m_colorSpace are shared state, reassigned only once a
// conversion or resize has given a non-null image, so a failure leaves them as they were.
bool MNImageDescriptor::getBytesFromMetalTexture(std::uint8_t* buffer)
{
    auto texture = metalTexture();
    if (!texture || !buffer)
        return false;
    // Pending GPU work may still be writing the texture, so the wait has to come before the copy.
    waitForCommandBufferIfNeeded();
    // Device memory is main memory here, so private textures read as directly as managed ones.
    return texture->getBytes(buffer, std::size_t(texture->width()) * 4,
                             platform::gpu::Region::make2D(0, 0, texture->width(), texture->height()));
}

// Returns tightly packed rows of width * 4 bytes, without the source's row padding, or an empty
// vector when there is no image.
std::vector<std::uint8_t> MNImageDescriptor::getUnpremultipliedBGRABytesFromCGImageRef()
{
    convertToInternalCGImage();
    // The loop below takes alpha from byte 3 of every four, so the layout must be settled before
    // any pixel is read.
    convertCGImageRefToBGRAByteOrder();
    const platform::Image& image = m_imageRef;
    if (image.isNull())
        return {};
    const std::size_t width = static_cast<std::size_t>(image.width());
    const std::size_t rowLength = width * 4;
    std::vector<std::uint8_t> bytes(rowLength * static_cast<std::size_t>(image.height()));
    platform::Dispatch::apply(static_cast<std::size_t>(image.height()), [&](std::size_t y) {
        const std::uint8_t* source = image.data() + y * image.bytesPerRow();
        std::uint8_t* row = bytes.data() + y * rowLength;
        std::memcpy(row, source, rowLength);
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = row + x * 4;
            const std::uint8_t alpha = pixel[3];
            // Alpha 0 has no straight colour to recover, so the copied bytes stay as they are.
            if (alpha == 0)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = platform::unpremultiplyComponent(pixel[c], alpha);
        }
    });
    return bytes;
}

// Changes m_imageRef in place; an image that already passes the three layout tests is kept without
// a copy.
void MNImageDescriptor::convertCGImageRefToBGRAByteOrder()
{
    if (m_imageRef.isNull())
        return;
    const auto alphaInfo = static_cast<std::uint32_t>(m_imageRef.alphaInfo());
    const auto byteOrder = static_cast<std::uint32_t>(m_imageRef.byteOrder());
    if ((alphaInfo & 2) && (byteOrder & 0x2000) && m_imageRef.bitsPerPixel() == 32)
        return;
    platform::Image converted = m_imageRef.convertedToBGRA();
    if (converted.isNull())
        return;
    // The converted pixels carry colour channels, so a gray tag would no longer describe them;
    // m_colorSpace then takes the corrected value.
    if (converted.colorSpace() == platform::ColorSpace::Gray)
        converted = converted.withColorSpace(platform::ColorSpace::GenericRGB);
    m_imageRef = converted;
    m_colorSpace = converted.colorSpace();
}

// Builds a mask of one byte per pixel from the first byte of each source pixel; the other channels
// have no influence.
platform::Image MNImageDescriptor::createMaskImageWithMaximumOpacityAndInvert(double maximumOpacity,
                                                                              bool invert)
{
    const platform::Image image = createCGImageRef();
    if (image.isNull()) {
        HelperLog::systemLog("NO IMAGE REF FOR MASK FROM MNImageDescriptor");
        return {};
    }
    const std::size_t width = static_cast<std::size_t>(image.width());
    const std::size_t height = static_cast<std::size_t>(image.height());
    const std::size_t bytesPerPixel = static_cast<std::size_t>(std::max(image.bitsPerPixel() / 8, 1));
    std::vector<std::uint8_t> mask(width * height);
    platform::Dispatch::apply(height, [&](std::size_t y) {
        const std::uint8_t* source = image.data() + y * image.bytesPerRow();
        std::uint8_t* row = mask.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            double value = source[x * bytesPerPixel] * maximumOpacity;
            // Inversion follows the scaling: byte 200 at opacity 0.5 gives 100, inverted 155. At
            // opacity 1.5 it gives 300, inverted -45, which the clamp turns into 0.
            if (invert)
                value = 255.0 - value;
            // Factors above 1 saturate instead of wrapping around a byte.
            row[x] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
        }
    });
    return platform::Image::createGrayFromBytes(mask.data(), static_cast<int>(width),
                                                static_cast<int>(height));
}

void MNImageDescriptor::resizeImageUsingVImageToSize(platform::Size size)
{
    // An unchanged size returns before the magic number is renewed, so caches stay valid.
    if (size == m_size)
        return;
    // Fractions are dropped, so 100.7 becomes 100, and m_size later records this whole size rather
    // than the requested one.
    const platform::Size whole(std::trunc(size.width), std::trunc(size.height));
    const platform::Image image = createCGImageRef();
    const platform::Image resized = HVImageHelper::resizeCGImageRefToSize(image, whole);
    if (resized.isNull())
        return;
    m_imageRef = resized;
    m_size = whole;
    // The pixels changed: caches keyed by the number must see it.
    renewContentMagicNumber();
}

// Leaves m_imageRef alone: the caller must go on with the returned image, whose size m_size
// matches after a successful shrink.
platform::Image MNImageDescriptor::resizeCGImageRefIfTooLargeForMetalTextePriorToUploadAndAssignNewSize(
    const platform::Image& image)
{
    const platform::Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(1);
    // One side over the limit is enough to cause a resize.
    if (image.isNull() || (image.width() <= maximum.width && image.height() <= maximum.height))
        return image;
    const platform::Size fitted = HVGeometryHelper::proportionallyScaleSizeToFitInSize(image.size(), maximum);
    // Rounding down gives whole pixels: a fitted side of 1365.33 becomes 1365.
    const platform::Size rounded(std::floor(static_cast<float>(fitted.width)),
                                 std::floor(static_cast<float>(fitted.height)));
    const platform::Image shrunk = HVImageHelper::resizeCGImageRefToSize(image, rounded);
    char text[128];
    std::snprintf(text, sizeof text, "Trying to create a MetalTexture from too large CGImageRef %f %f",
                  static_cast<double>(image.width()), static_cast<double>(image.height()));
    HelperLog::logFromObject("MNImageDescriptor", 0, text);
    // If the resize fails, the caller gets the original oversized image back and m_size is
    // unchanged.
    if (shrunk.isNull())
        return image;
    m_size = rounded;
    return shrunk;
}
