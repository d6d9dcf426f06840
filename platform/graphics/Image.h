#pragma once

// Immutable pixel images, cheap to copy (copies share the pixels) and safe to read from any
// thread.
//
// The system's own layout is 8 bits per component, premultiplied alpha first in 32-bit
// little-endian words (bytes blue, green, red, alpha in memory), rows of exactly 4 x width
// bytes, the first row in memory being the top row. Other layouts are accepted (8-bit grey,
// 24-bit RGB, RGBA orders with straight or premultiplied alpha) and `convertedToBGRA()` brings
// them to ours before drawing or pixel work.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Where the alpha lies and whether the colour is premultiplied by it. The numbers are the ones
// stored with bitmaps and tested by the pixel code.
enum class AlphaInfo : std::uint32_t {
    None = 0,               // no alpha (grey masks, 24-bit RGB)
    PremultipliedLast = 1,  // R G B A, colour premultiplied
    PremultipliedFirst = 2, // A R G B (with little-endian words: B G R A in memory)
    Last = 3,               // R G B A, straight colour
    First = 4,              // A R G B, straight colour
    NoneSkipLast = 5,       // R G B x
    NoneSkipFirst = 6,      // x R G B
};

// Byte order of 32-bit pixels, combined with the alpha info into the bitmap info number.
enum class ByteOrder : std::uint32_t { Default = 0, Little32 = 0x2000, Big32 = 0x4000 };

// Bitmap info of the system's own layout: premultiplied first, 32-bit little-endian.
inline constexpr std::uint32_t kBitmapInfoPremultipliedFirstLittle = 8194;

struct ImageFormat {
    int bitsPerComponent = 8;
    int bitsPerPixel = 32;
    AlphaInfo alphaInfo = AlphaInfo::PremultipliedFirst;
    ByteOrder byteOrder = ByteOrder::Little32;
    ColorSpace colorSpace = ColorSpace::GenericRGB;

    std::uint32_t bitmapInfo() const
    {
        return static_cast<std::uint32_t>(alphaInfo) | static_cast<std::uint32_t>(byteOrder);
    }

    // The system layout (8194, generic RGB).
    static ImageFormat bgraPremultiplied() { return ImageFormat{}; }
    // One byte per pixel, grey, no alpha (masks).
    static ImageFormat gray8() { return {8, 8, AlphaInfo::None, ByteOrder::Default, ColorSpace::Gray}; }
    // Three bytes per pixel R G B, no alpha.
    static ImageFormat rgb24() { return {8, 24, AlphaInfo::None, ByteOrder::Default, ColorSpace::GenericRGB}; }

    friend bool operator==(const ImageFormat&, const ImageFormat&) = default;
};

class Image {
public:
    // The null image (what failed creations give).
    Image() = default;

    // Takes over `bytes` (whose deleter is the release callback) without copying. Null when
    // the size is below 1, the layout is not one we read, bytes per row is too small for the
    // width, or bytes is null.
    static Image createWithBytes(int width, int height, std::size_t bytesPerRow, const ImageFormat& format,
                                 std::shared_ptr<const std::uint8_t> bytes);
    // Copies height x bytesPerRow bytes.
    static Image createByCopyingBytes(const void* bytes, int width, int height, std::size_t bytesPerRow,
                                      const ImageFormat& format);
    // Copies pixels of the system layout with rows of exactly 4 x width bytes.
    static Image createBGRAFromBytes(const void* bytes, int width, int height);
    // Copies an 8-bit grey image (masks), rows of bytesPerRow bytes (0: width).
    static Image createGrayFromBytes(const void* bytes, int width, int height, std::size_t bytesPerRow = 0);

    bool isNull() const { return !data_; }
    explicit operator bool() const { return !isNull(); }

    int width() const;
    int height() const;
    Size size() const { return Size(width(), height()); }
    std::size_t bytesPerRow() const;
    int bitsPerComponent() const;
    int bitsPerPixel() const;
    AlphaInfo alphaInfo() const;
    ByteOrder byteOrder() const;
    std::uint32_t bitmapInfo() const;
    ColorSpace colorSpace() const;
    const ImageFormat& format() const;
    // Whether the image is one byte per pixel of grey (a mask).
    bool isGray() const;
    // Whether the pixels are exactly the system layout (8194, 4 x width bytes per row).
    bool isBGRAPremultiplied() const;

    // The pixel bytes: height rows of bytesPerRow bytes, top row first.
    const std::uint8_t* data() const;
    std::size_t dataSize() const { return isNull() ? 0 : bytesPerRow() * static_cast<std::size_t>(height()); }
    std::vector<std::uint8_t> copyBytes() const;
    // Keeps the pixels alive as long as the returned pointer (for wrappers that outlive us).
    std::shared_ptr<const std::uint8_t> sharedBytes() const;

    // The same pixels in the system layout; this very image when already in it. Straight alpha
    // is premultiplied, grey becomes opaque grey, skipped alpha becomes 255.
    Image convertedToBGRA() const;
    // The pixels inside `rect` (pixel units, y down from the top row), clipped to the image;
    // null when nothing is left.
    Image croppedToRect(const Rect& rect) const;
    // The same pixels with another colour-space tag (no conversion: every RGB space computes as
    // sRGB).
    Image withColorSpace(ColorSpace space) const;

    // Whether both share the same pixel storage.
    bool isSameStorage(const Image& other) const { return data_ == other.data_; }

private:
    struct Data;
    explicit Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

// Premultiplication rules shared by every pixel operation: premultiply rounds to nearest
// ((c x a + 127) / 255), un-premultiply truncates (c x 255 / a, clamped to 255; 0 when a = 0).
std::uint8_t premultiplyComponent(std::uint8_t component, std::uint8_t alpha);
std::uint8_t unpremultiplyComponent(std::uint8_t component, std::uint8_t alpha);

} // namespace platform
