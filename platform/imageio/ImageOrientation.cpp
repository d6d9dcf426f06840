/*
 * Reads the orientation tag out of raw EXIF bytes and rearranges pixels to match it. The two
 * methods share no state: a decoder can report the parsed value alone, or pass it on to have the
 * picture turned.
 */
#include "platform/imageio/ImageOrientation.h"

#include "platform/imageio/PixelBuffer.h"

#include <cstring>

namespace platform {

int ImageOrientation::orientationFromExif(const std::uint8_t* p, std::size_t n)
{
    if (p == nullptr)
        return 1;
    if (n >= 6 && std::memcmp(p, "Exif\0\0", 6) == 0) {
        p += 6;
        n -= 6;
    }
    // A TIFF header takes 8 bytes: byte order, the number 42 and the offset of the first
    // directory. This check also keeps n - 2 below from wrapping.
    if (n < 8)
        return 1;
    bool little;
    if (p[0] == 'I' && p[1] == 'I')
        little = true;
    else if (p[0] == 'M' && p[1] == 'M')
        little = false;
    else
        return 1;
    // Neither reader checks bounds, so each call must follow a length test. The bytes 01 12 give
    // 0x0112 in big-endian order and 0x1201 in little-endian order.
    auto u16 = [&](std::size_t at) -> unsigned {
        return little ? unsigned(p[at]) | unsigned(p[at + 1]) << 8 : unsigned(p[at]) << 8 | unsigned(p[at + 1]);
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16
                      : std::uint32_t(u16(at)) << 16 | std::uint32_t(u16(at + 2));
    };
    if (u16(2) != 42)
        return 1;
    const std::uint32_t ifd = u32(4);
    // The directory can't overlap the header, and its two-byte entry count must lie inside the
    // block.
    if (ifd < 8 || ifd > n - 2)
        return 1;
    const unsigned count = u16(ifd);
    for (unsigned i = 0; i < count; ++i) {
        // Entries are 12 bytes each after the count: with the directory at 8 they start at 10, 22,
        // 34. The count comes from the file, so each entry is checked against the length before it
        // is read.
        const std::size_t entry = std::size_t(ifd) + 2 + std::size_t(i) * 12;
        if (entry + 12 > n)
            return 1;
        if (u16(entry) != 0x0112)
            continue;
        // SHORT, count 1: the value sits in the first two bytes of the value field.
        if (u16(entry + 2) != 3 || u32(entry + 4) != 1)
            return 1;
        const unsigned value = u16(entry + 8);
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

Image ImageOrientation::applyOrientation(const Image& source, int orientation)
{
    if (orientation < 2 || orientation > 8 || source.isNull())
        return source;
    const Image image = source.convertedToBGRA();
    const int w = image.width(), h = image.height();
    const bool swaps = orientation >= 5;
    const int ow = swaps ? h : w, oh = swaps ? w : h;
    std::uint8_t* out = PixelBuffer::allocate(ow, oh);
    if (out == nullptr)
        return {};
    const auto* in = reinterpret_cast<const std::uint32_t*>(image.data());
    auto* dst = reinterpret_cast<std::uint32_t*>(out);
    // Walks the output and looks up the stored pixel for each place, so each output pixel is
    // written exactly once. For orientation 6 and a 3 x 2 source the output is 2 x 3, and its
    // pixel (0, 0) comes from sx = 0, sy = 2 - 1 - 0 = 1: the stored bottom left becomes the top
    // left.
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = h - 1 - x; break;
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;
            }
            dst[std::size_t(y) * ow + x] = in[std::size_t(sy) * w + sx];
        }
    }
    return PixelBuffer::adopt(out, ow, oh);
}

} // namespace platform
