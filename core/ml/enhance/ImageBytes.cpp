/*
 * Converts a descriptor's image to BGRA and copies it into a tightly packed buffer, or returns an
 * empty one when the image does not fit the request.
 */
#include "core/ml/enhance/ImageBytes.h"

#include "core/render/MNImageDescriptor.h"

#include <cstring>

namespace enhance {

std::vector<std::uint8_t> bgraBytesOfImageDescriptor(MNImageDescriptor& descriptor, int width, int height)
{
    descriptor.convertToInternalCGImage();
    descriptor.convertCGImageRefToBGRAByteOrder();
    platform::Image image = descriptor.imageRef();
    if (!image.isNull() && !image.isBGRAPremultiplied())
        image = image.convertedToBGRA();
    if (image.isNull() || image.width() != width || image.height() != height || !image.data())
        return {};
    const std::size_t row = std::size_t(width) * 4;
    if (image.bytesPerRow() < row)
        return {};
    std::vector<std::uint8_t> bytes(row * std::size_t(height));
    // Source rows may be padded, so each is copied alone: at width 3, 12 bytes are taken even from
    // a 16-byte row.
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes.data() + std::size_t(y) * row, image.data() + std::size_t(y) * image.bytesPerRow(), row);
    return bytes;
}

} // namespace enhance
