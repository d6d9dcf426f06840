/*
 * Composites one 8-bit premultiplied mask onto a copy of another without a drawing context. The
 * blend mode is turned into a row function once, the transform is reduced to a whole-pixel offset,
 * and both images are converted to BGRA. Each result row then starts as a copy of B's row, and the
 * row function runs over just the stretch that A covers. A null image tells the caller to take the
 * drawing route, so each precondition is tested before any pixel is written.
 */
#include "core/helpers/HVImageHelperMaskPixels.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/mman.h>

namespace hvimagepixels {

namespace {

// Offsets beyond this cannot reach any pixel of an image we draw into; leaving them to the
// drawing route keeps the integer arithmetic below far from overflow.
constexpr double kLargestOffset = 1073741824.0;
// The largest side a bitmap context accepts; larger results are left to the drawing route,
// which reports them.
constexpr int kLargestSide = 1048576;

// Accepts only an exact identity matrix plus an integral translation. Both outputs are written on
// success alone; on false they keep the caller's values.
bool wholePixelOffset(const platform::AffineTransform& t, std::int64_t& dx, std::int64_t& dy)
{
    if (t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1)
        return false;
    // NaN fails the comparisons.
    if (!(std::fabs(t.tx) <= kLargestOffset) || !(std::fabs(t.ty) <= kLargestOffset))
        return false;
    // A shift of 3.0 passes, while 2.5 would need resampling and is refused.
    if (t.tx != std::trunc(t.tx) || t.ty != std::trunc(t.ty))
        return false;
    dx = static_cast<std::int64_t>(t.tx);
    dy = static_cast<std::int64_t>(t.ty);
    return true;
}

// Computes x * a / 255 rounded to nearest, without a division, for x and a in 0 ... 255. For x =
// 200 and a = 128, t is 25728, t >> 8 is 100, and 25828 >> 8 gives 100 (exactly 100.39).
inline std::uint32_t multiply(std::uint32_t x, std::uint32_t a)
{
    const std::uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Separate rounding of two products, or a colour byte larger than its alpha, can push a sum past
// 255; without the cap the later cast to a byte would wrap.
inline std::uint32_t addSaturated(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t sum = x + y;
    return sum > 255 ? 255 : sum;
}

// Each operator gets one component of source and destination and both alphas; all four bytes
// of a pixel, alpha included, go through the same formula.
struct Over {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d, std::uint32_t sa, std::uint32_t) const
    {
        // With s = 100, d = 200 and sa = 128 the destination keeps 200 * 127 / 255, rounded to
        // 100, and the result is 200.
        return addSaturated(s, multiply(d, 255 - sa));
    }
};

struct DestinationOut {
    std::uint32_t operator()(std::uint32_t, std::uint32_t d, std::uint32_t sa, std::uint32_t) const
    {
        return multiply(d, 255 - sa);
    }
};

struct SourceIn {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t, std::uint32_t, std::uint32_t da) const
    {
        return multiply(s, da);
    }
};

struct Xor {
    std::uint32_t operator()(std::uint32_t s, std::uint32_t d, std::uint32_t sa, std::uint32_t da) const
    {
        // Two opaque pixels cancel to 0; two pixels with alpha 128 each keep 64, which gives alpha
        // 128.
        return addSaturated(multiply(s, 255 - da), multiply(d, 255 - sa));
    }
};

using RowFunction = void (*)(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels);

template <class Operator>
void compositeRow(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels)
{
    const Operator op;
    for (std::size_t i = 0; i < pixels; ++i, source += 4, destination += 4) {
        // Both alphas are read before the pixel is written, because all four results depend on the
        // old destination alpha and byte 3 is itself replaced.
        const std::uint32_t sa = source[3];
        const std::uint32_t da = destination[3];
        std::uint8_t out[4];
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<std::uint8_t>(op(source[c], destination[c], sa, da));
        std::memcpy(destination, out, 4);
    }
}

// Choosing the operator here, once per image, keeps the mode switch out of the pixel loop. Null
// marks a mode without a row function.
RowFunction rowFunctionFor(platform::BlendMode mode)
{
    switch (mode) {
    case platform::BlendMode::Normal: return compositeRow<Over>;
    case platform::BlendMode::DestinationOut: return compositeRow<DestinationOut>;
    case platform::BlendMode::SourceIn: return compositeRow<SourceIn>;
    case platform::BlendMode::XOR: return compositeRow<Xor>;
    default: return nullptr;
    }
}

} // namespace

// The bytes are uninitialised, so a caller has to write every one of them. A size of 0 still
// allocates one byte, which leaves null to mean failure alone.
std::shared_ptr<std::uint8_t> allocatePixelBytes(std::size_t size)
{
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    void* memory = nullptr;
    if (size >= 2 * kHugePage) {
        // aligned_alloc wants a size that is a multiple of the alignment, so 5 MiB is rounded up
        // to 6 MiB. Smaller requests, under 4 MiB, use plain malloc; free releases both kinds.
        const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        memory = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
        if (memory)
            ::madvise(memory, rounded, MADV_HUGEPAGE); // only advice: failure leaves normal pages
#endif
    } else {
        memory = std::malloc(size == 0 ? 1 : size);
    }
    if (!memory)
        return nullptr;
    return std::shared_ptr<std::uint8_t>(static_cast<std::uint8_t*>(memory), [](std::uint8_t* p) { std::free(p); });
}

platform::Image compositeMaskOnPixels(const platform::Image& maskA, const platform::Image& maskB,
                                      const platform::AffineTransform& transform, platform::BlendMode mode)
{
    const RowFunction composite = rowFunctionFor(mode);
    std::int64_t dx = 0, dy = 0;
    // A null A skips the transform test and yields a plain copy of B, but the mode must still be a
    // supported one.
    if (!composite || maskB.isNull() || (!maskA.isNull() && !wholePixelOffset(transform, dx, dy)))
        return {};
    const platform::Image b = maskB.convertedToBGRA();
    const platform::Image a = maskA.isNull() ? platform::Image() : maskA.convertedToBGRA();
    if (b.isNull() || (!maskA.isNull() && a.isNull()))
        return {};
    const int width = b.width(), height = b.height();
    if (width > kLargestSide || height > kLargestSide)
        return {};

    const std::size_t outRow = std::size_t(width) * 4;
    std::shared_ptr<std::uint8_t> bytes = allocatePixelBytes(outRow * std::size_t(height));
    if (!bytes)
        return {};
    std::uint8_t* memory = bytes.get();

    // B's frame is y-up, so A's row r (top first) lands on row r + top of the result and its
    // column i on column i + dx.
    const std::int64_t top = a.isNull() ? 0 : std::int64_t(height) - a.height() - dy;
    // The column range is A's extent clipped to B. For dx = -3 it starts at column 0, and the
    // source pointer below skips A's first 3 pixels.
    const std::int64_t firstColumn = a.isNull() ? 0 : std::max<std::int64_t>(0, dx);
    const std::int64_t endColumn = a.isNull() ? 0 : std::min<std::int64_t>(width, dx + a.width());
    const std::uint8_t* bBytes = b.data();
    const std::size_t bRow = b.bytesPerRow();
    const std::uint8_t* aBytes = a.isNull() ? nullptr : a.data();
    const std::size_t aRow = a.isNull() ? 0 : a.bytesPerRow();
    const std::int64_t aHeight = a.isNull() ? 0 : a.height();

    // Each row writes only its own part of the result, so rows need no locking. The body refers to
    // locals and the image is built right afterwards, so this relies on apply returning once all
    // rows are done.
    platform::Dispatch::apply(std::size_t(height), [&](std::size_t y) {
        std::uint8_t* out = memory + y * outRow;
        // B's rows may carry padding, the result's do not, so the copy goes row by row. Pixels
        // outside A keep B's value in every mode, SourceIn included.
        std::memcpy(out, bBytes + y * bRow, outRow);
        const std::int64_t r = std::int64_t(y) - top;
        if (!aBytes || r < 0 || r >= aHeight || endColumn <= firstColumn)
            return;
        composite(aBytes + std::size_t(r) * aRow + std::size_t(firstColumn - dx) * 4, out + std::size_t(firstColumn) * 4,
                  std::size_t(endColumn - firstColumn));
    });
    return platform::Image::createWithBytes(width, height, outRow, platform::ImageFormat::bgraPremultiplied(),
                                            std::shared_ptr<const std::uint8_t>(std::move(bytes)));
}

} // namespace hvimagepixels
