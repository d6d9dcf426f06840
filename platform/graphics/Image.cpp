/*
 * Keeps pixel buffers together with a description of their layout, and derives new images from
 * them by copying, cropping, converting to premultiplied BGRA or relabelling the colour space. The
 * copying creators, the crop and the conversion fill a fresh buffer through allocateBytes and hand
 * it to createWithBytes, which checks size and layout before building the record. An image without
 * a record is the null image: it answers zeros or defaults, and a failed operation returns it.
 * Pixels are held as const and may be shared by several images, so changes go into new buffers or
 * new records.
 */
#include "platform/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform {

// createWithBytes admits only positive sizes, a non-null buffer, a readable layout and rows at
// least as long as their pixels; the reading loops below rely on that. The buffer's length is not
// stored, so whoever supplies it must make it long enough for the rows described.
struct Image::Data {
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
    ImageFormat format;
    std::shared_ptr<const std::uint8_t> bytes;
};

namespace {

bool isAlphaFirst(AlphaInfo info)
{
    return info == AlphaInfo::PremultipliedFirst || info == AlphaInfo::First || info == AlphaInfo::NoneSkipFirst;
}

// Ties pixel size to alpha and colour space, so that convertedToBGRA can choose its branch from
// bitsPerPixel alone. A 32-bit pixel without alpha must say so with one of the NoneSkip values,
// since plain None does not tell which byte is the filler.
bool layoutIsReadable(const ImageFormat& f)
{
    if (f.bitsPerComponent != 8) {
        return false;
    }
    switch (f.bitsPerPixel) {
    case 8:
        return f.alphaInfo == AlphaInfo::None && f.colorSpace == ColorSpace::Gray;
    case 24:
        return f.alphaInfo == AlphaInfo::None && f.colorSpace != ColorSpace::Gray;
    case 32:
        return f.alphaInfo != AlphaInfo::None && f.colorSpace != ColorSpace::Gray;
    default:
        return false;
    }
}

// Byte offsets of R, G, B, A inside a 32-bit pixel of the given layout.
struct ChannelOffsets {
    int r, g, b, a;
};

ChannelOffsets offsetsFor(const ImageFormat& f)
{
    const bool first = isAlphaFirst(f.alphaInfo);
    // Memory order for the default (big-endian) words.
    ChannelOffsets o = first ? ChannelOffsets{1, 2, 3, 0} : ChannelOffsets{0, 1, 2, 3};
    // A little-endian word reverses its four bytes, so offset i becomes 3 - i. Alpha first, {1, 2,
    // 3, 0}, turns into {2, 1, 0, 3}: blue, green, red, alpha in memory.
    if (f.byteOrder == ByteOrder::Little32) {
        o = {3 - o.r, 3 - o.g, 3 - o.b, 3 - o.a};
    }
    return o;
}

// The returned pointer owns the zeroed buffer and exposes it as const; `out` is the writable view
// for filling it before it is shared, valid only while an owner lives.
std::shared_ptr<const std::uint8_t> allocateBytes(std::size_t size, std::uint8_t** out)
{
    // calloc may return null for zero bytes, which would look like a failed allocation, so at
    // least one byte is requested.
    auto* p = static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
    if (p == nullptr) {
        *out = nullptr;
        return {};
    }
    *out = p;
    return std::shared_ptr<const std::uint8_t>(p, [](const std::uint8_t* q) { std::free(const_cast<std::uint8_t*>(q)); });
}

} // namespace

// Adding 127 rounds to the nearest value instead of down: 100 at alpha 130 gives 13127 / 255 = 51,
// where plain division gives 50. The result never exceeds alpha.
std::uint8_t premultiplyComponent(std::uint8_t component, std::uint8_t alpha)
{
    return static_cast<std::uint8_t>((unsigned(component) * alpha + 127u) / 255u);
}

// Rounds down, and caps colours above their alpha: 200 at alpha 100 would be 510 and becomes 255.
// Zero alpha has no colour to recover and would divide by zero.
std::uint8_t unpremultiplyComponent(std::uint8_t component, std::uint8_t alpha)
{
    if (alpha == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(255u, unsigned(component) * 255u / alpha));
}

// Takes a share in the buffer without copying it, so the bytes must stay unchanged while an image
// uses them.
Image Image::createWithBytes(int width, int height, std::size_t bytesPerRow, const ImageFormat& format,
                             std::shared_ptr<const std::uint8_t> bytes)
{
    if (width < 1 || height < 1 || !bytes || !layoutIsReadable(format)) {
        return {};
    }
    // Ten pixels of 24 bits need 30 bytes; a longer row is accepted as padding, a shorter one
    // would make rows overlap.
    const std::size_t minRow = static_cast<std::size_t>(width) * static_cast<std::size_t>(format.bitsPerPixel / 8);
    if (bytesPerRow < minRow) {
        return {};
    }
    auto data = std::make_shared<Data>();
    data->width = width;
    data->height = height;
    data->bytesPerRow = bytesPerRow;
    data->format = format;
    data->bytes = std::move(bytes);
    return Image(std::move(data));
}

Image Image::createByCopyingBytes(const void* bytes, int width, int height, std::size_t bytesPerRow,
                                  const ImageFormat& format)
{
    if (bytes == nullptr || width < 1 || height < 1 || !layoutIsReadable(format)) {
        return {};
    }
    // Row padding is copied too, the last row's included, so the source must hold bytesPerRow *
    // height bytes.
    const std::size_t size = bytesPerRow * static_cast<std::size_t>(height);
    std::uint8_t* p = nullptr;
    auto shared = allocateBytes(size, &p);
    if (!shared) {
        return {};
    }
    std::memcpy(p, bytes, size);
    return createWithBytes(width, height, bytesPerRow, format, std::move(shared));
}

Image Image::createBGRAFromBytes(const void* bytes, int width, int height)
{
    // Tested before the cast below, which would turn a negative width into a huge row length.
    if (width < 1) {
        return {};
    }
    return createByCopyingBytes(bytes, width, height, 4 * static_cast<std::size_t>(width),
                                ImageFormat::bgraPremultiplied());
}

Image Image::createGrayFromBytes(const void* bytes, int width, int height, std::size_t bytesPerRow)
{
    if (width < 1) {
        return {};
    }
    // Zero stands for rows without padding, one byte per pixel.
    return createByCopyingBytes(bytes, width, height, bytesPerRow == 0 ? std::size_t(width) : bytesPerRow,
                                ImageFormat::gray8());
}

int Image::width() const { return data_ ? data_->width : 0; }
int Image::height() const { return data_ ? data_->height : 0; }
std::size_t Image::bytesPerRow() const { return data_ ? data_->bytesPerRow : 0; }
int Image::bitsPerComponent() const { return data_ ? data_->format.bitsPerComponent : 0; }
int Image::bitsPerPixel() const { return data_ ? data_->format.bitsPerPixel : 0; }
AlphaInfo Image::alphaInfo() const { return data_ ? data_->format.alphaInfo : AlphaInfo::None; }
ByteOrder Image::byteOrder() const { return data_ ? data_->format.byteOrder : ByteOrder::Default; }
std::uint32_t Image::bitmapInfo() const { return data_ ? data_->format.bitmapInfo() : 0; }
ColorSpace Image::colorSpace() const { return data_ ? data_->format.colorSpace : ColorSpace::GenericRGB; }

const ImageFormat& Image::format() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const ImageFormat none{};
    return data_ ? data_->format : none;
}

bool Image::isGray() const { return data_ && data_->format.bitsPerPixel == 8; }

// Rows must also be free of padding, so a padded BGRA image is repacked by convertedToBGRA rather
// than returned as it is.
bool Image::isBGRAPremultiplied() const
{
    return data_ && data_->format.bitsPerPixel == 32 && data_->format.alphaInfo == AlphaInfo::PremultipliedFirst &&
           data_->format.byteOrder == ByteOrder::Little32 &&
           data_->bytesPerRow == 4 * static_cast<std::size_t>(data_->width);
}

const std::uint8_t* Image::data() const { return data_ ? data_->bytes.get() : nullptr; }

// Images made by withColorSpace keep the same owner, while crops and conversions get a new one;
// maskCoverage compares owners to recognise pixels it has already converted.
std::shared_ptr<const std::uint8_t> Image::sharedBytes() const { return data_ ? data_->bytes : nullptr; }

std::vector<std::uint8_t> Image::copyBytes() const
{
    if (!data_) {
        return {};
    }
    return std::vector<std::uint8_t>(data(), data() + dataSize());
}

Image Image::convertedToBGRA() const
{
    if (!data_ || isBGRAPremultiplied()) {
        return *this;
    }
    const int w = width();
    const int h = height();
    const std::size_t outRow = 4 * static_cast<std::size_t>(w);
    std::uint8_t* out = nullptr;
    auto shared = allocateBytes(outRow * h, &out);
    if (!shared) {
        return {};
    }
    const ImageFormat& f = data_->format;
    const ChannelOffsets o = offsetsFor(f);
    const bool premultiplied = f.alphaInfo == AlphaInfo::PremultipliedFirst || f.alphaInfo == AlphaInfo::PremultipliedLast;
    const bool skip = f.alphaInfo == AlphaInfo::NoneSkipFirst || f.alphaInfo == AlphaInfo::NoneSkipLast;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = data() + static_cast<std::size_t>(y) * bytesPerRow();
        std::uint8_t* dst = out + static_cast<std::size_t>(y) * outRow;
        for (int x = 0; x < w; ++x, dst += 4) {
            std::uint8_t r, g, b, a;
            if (f.bitsPerPixel == 8) {
                r = g = b = src[x];
                a = 255;
            } else if (f.bitsPerPixel == 24) {
                r = src[3 * x];
                g = src[3 * x + 1];
                b = src[3 * x + 2];
                a = 255;
            } else {
                const std::uint8_t* p = src + 4 * static_cast<std::size_t>(x);
                r = p[o.r];
                g = p[o.g];
                b = p[o.b];
                // The filler byte of a skip layout may hold anything, so the pixel is taken as
                // opaque and needs no multiplying.
                a = skip ? 255 : p[o.a];
                if (premultiplied) {
                    // Damaged premultiplied pixels (colour above alpha) are clamped.
                    r = std::min(r, a);
                    g = std::min(g, a);
                    b = std::min(b, a);
                } else if (!skip) {
                    r = premultiplyComponent(r, a);
                    g = premultiplyComponent(g, a);
                    b = premultiplyComponent(b, a);
                }
            }
            dst[0] = b;
            dst[1] = g;
            dst[2] = r;
            dst[3] = a;
        }
    }
    ImageFormat format = ImageFormat::bgraPremultiplied();
    // Colour values are not converted between spaces, only the label is carried over. Gray cannot
    // label a 32-bit image, as layoutIsReadable would refuse it.
    format.colorSpace = f.colorSpace == ColorSpace::Gray ? ColorSpace::GenericRGB : f.colorSpace;
    return createWithBytes(w, h, outRow, format, std::move(shared));
}

Image Image::croppedToRect(const Rect& rect) const
{
    if (!data_ || rect.isNull() || !std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y)) {
        return {};
    }
    // Edges move outward to whole pixels and are then held within the image: x 1.2 with width 2.5
    // spans 1.2 to 3.7 and takes columns 1 to 3. Taking the smaller and larger edge also handles
    // negative sizes.
    const double x0 = std::max(0.0, std::floor(std::min(rect.origin.x, rect.origin.x + rect.size.width)));
    const double y0 = std::max(0.0, std::floor(std::min(rect.origin.y, rect.origin.y + rect.size.height)));
    const double x1 = std::min(double(width()), std::ceil(std::max(rect.origin.x, rect.origin.x + rect.size.width)));
    const double y1 = std::min(double(height()), std::ceil(std::max(rect.origin.y, rect.origin.y + rect.size.height)));
    if (!(x1 > x0) || !(y1 > y0)) {
        return {};
    }
    const int bpp = bitsPerPixel() / 8;
    const int w = int(x1 - x0);
    const int h = int(y1 - y0);
    const std::size_t row = static_cast<std::size_t>(w) * bpp;
    std::uint8_t* out = nullptr;
    auto shared = allocateBytes(row * h, &out);
    if (!shared) {
        return {};
    }
    for (int y = 0; y < h; ++y) {
        // Rows are packed without padding into a buffer of their own, so the crop does not keep
        // the larger image's pixels alive.
        std::memcpy(out + y * row, data() + (static_cast<std::size_t>(y0) + y) * bytesPerRow() + std::size_t(x0) * bpp, row);
    }
    return createWithBytes(w, h, row, data_->format, std::move(shared));
}

Image Image::withColorSpace(ColorSpace space) const
{
    if (!data_ || space == data_->format.colorSpace) {
        return *this;
    }
    ImageFormat format = data_->format;
    format.colorSpace = space;
    // Refuses a change between gray and colour, which would need a different pixel size.
    if (!layoutIsReadable(format)) {
        return {};
    }
    // The record is copied because other images may share it; the pixel buffer itself stays
    // shared.
    auto data = std::make_shared<Data>(*data_);
    data->format = format;
    return Image(std::move(data));
}

} // namespace platform
