/*
 * Guards, allocates and converts the 4-byte pixels that decoders fill and encoders read. A decoder
 * passes its dimensions through checkSize, fills a block from allocate, brings it to premultiplied
 * B G R A and gives it up to adopt, which ties its lifetime to an Image. The conversions hold no
 * state and rely on the caller for buffers of at least 4 bytes per pixel.
 */
#include "platform/imageio/PixelBuffer.h"

#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Same rules as premultiplyComponent / unpremultiplyComponent, inlined for whole pictures.
inline std::uint8_t premultiply(unsigned c, unsigned a) { return static_cast<std::uint8_t>((c * a + 127) / 255); }
// Rounds down, so a trip through both helpers can lose a step: 200 at alpha 128 premultiplies to
// 100 and comes back as 25500 / 128 = 199.
inline std::uint8_t unpremultiply(unsigned c, unsigned a)
{
    if (a == 0)
        return 0;
    const unsigned v = c * 255 / a;
    // A colour above its alpha is not valid premultiplied data but can still arrive: 200 at alpha
    // 100 gives 510, which the cast alone would wrap to 254.
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

} // namespace

std::optional<Error> PixelBuffer::checkSize(std::int64_t width, std::int64_t height, std::size_t budget,
                                            std::size_t alreadyUsed)
{
    if (width < 1 || height < 1)
        return ImageIOError::make(ImageIOErrorCode::CorruptData, "image has no pixels");
    if (width > kMaxImageDimension || height > kMaxImageDimension)
        return ImageIOError::make(ImageIOErrorCode::TooLarge, "image of " + std::to_string(width) + " x " +
                                                                  std::to_string(height) + " pixels is too large");
    // Both sides are within 1 to kMaxImageDimension here, so neither cast can see a negative
    // value.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Testing alreadyUsed first keeps the unsigned subtraction from wrapping to a huge allowance.
    if (alreadyUsed > budget || bytes > budget - alreadyUsed)
        return ImageIOError::make(ImageIOErrorCode::TooLarge, "image of " + std::to_string(width) + " x " +
                                                                  std::to_string(height) +
                                                                  " pixels exceeds the memory budget");
    return std::nullopt;
}

std::uint8_t* PixelBuffer::allocate(int width, int height)
{
    // The dimensions must have passed checkSize, since a negative int would turn into an enormous
    // count.
    return static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 4));
}

Image PixelBuffer::adopt(std::uint8_t* bytes, int width, int height)
{
    // Ownership passes here: the caller must not free bytes afterwards, and if shared_ptr cannot
    // allocate its control block it runs the deleter itself.
    std::shared_ptr<const std::uint8_t> shared(bytes, [](const std::uint8_t* p) { std::free(const_cast<std::uint8_t*>(p)); });
    return Image::createWithBytes(width, height, 4 * static_cast<std::size_t>(width), ImageFormat::bgraPremultiplied(),
                                  std::move(shared));
}

void PixelBuffer::rgbaToBGRAPremultiplied(const std::uint8_t* s, std::uint8_t* d, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, s += 4, d += 4) {
        // All four bytes are read before any is written, which is what lets source and destination
        // be the same buffer.
        const unsigned r = s[0], g = s[1], b = s[2], a = s[3];
        if (a == 255) {
            d[0] = static_cast<std::uint8_t>(b);
            d[1] = static_cast<std::uint8_t>(g);
            d[2] = static_cast<std::uint8_t>(r);
        } else {
            d[0] = premultiply(b, a);
            d[1] = premultiply(g, a);
            d[2] = premultiply(r, a);
        }
        d[3] = static_cast<std::uint8_t>(a);
    }
}

// Run it once per buffer: a second pass darkens translucent pixels again, 200 at alpha 128 going
// to 100 and then to 50.
void PixelBuffer::premultiplyBGRA(std::uint8_t* p, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const unsigned a = p[3];
        if (a != 255) {
            p[0] = premultiply(p[0], a);
            p[1] = premultiply(p[1], a);
            p[2] = premultiply(p[2], a);
        }
    }
}

void PixelBuffer::bgraPremultipliedToRGBA(const std::uint8_t* s, std::uint8_t* d, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, s += 4, d += 4) {
        const unsigned b = s[0], g = s[1], r = s[2], a = s[3];
        if (a == 255) {
            d[0] = static_cast<std::uint8_t>(r);
            d[1] = static_cast<std::uint8_t>(g);
            d[2] = static_cast<std::uint8_t>(b);
        } else {
            // Alpha 0 yields colour 0, as the colour of a clear pixel cannot be recovered.
            d[0] = unpremultiply(r, a);
            d[1] = unpremultiply(g, a);
            d[2] = unpremultiply(b, a);
        }
        d[3] = static_cast<std::uint8_t>(a);
    }
}

// Stops at the first alpha below 255; an empty range counts as opaque.
bool PixelBuffer::isOpaque(const std::uint8_t* bgra, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i)
        if (bgra[4 * i + 3] != 255)
            return false;
    return true;
}

} // namespace platform
