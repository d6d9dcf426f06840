/*
 * Builds and converts pixel pictures along two routes. Work that goes row by row runs through
 * mapBGRARows, which converts the input to B G R A, hands its rows to a lambda in parallel and
 * lets makeBGRA wrap the finished bytes as an image. Work that needs clipping, blending or
 * placement opens a context with plainContext, draws, and ends in releaseContext. Mask
 * combinations try plain byte compositing first and fall back to the second route. Failure shows
 * as a null image, so callers have to test the result. The alpha-first conversions stand apart and
 * write into a buffer the caller supplies.
 */
#include "core/helpers/HVImageHelper.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVImageHelperMaskPixels.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kBytesPerPixel = 4;

// A new image in the system layout whose bytes `fill` writes completely.
template <class Fill>
platform::Image makeBGRA(int width, int height, Fill&& fill)
{
    // Widened before multiplying, since a large picture's byte count does not fit an int: 30000 by
    // 30000 pixels take 3.6 billion bytes.
    const std::size_t bytesPerRow = std::size_t(width) * kBytesPerPixel;
    std::shared_ptr<std::uint8_t> bytes = hvimagepixels::allocatePixelBytes(bytesPerRow * std::size_t(height));
    if (!bytes)
        return {};
    fill(bytes.get(), bytesPerRow);
    return platform::Image::createWithBytes(width, height, bytesPerRow, platform::ImageFormat::bgraPremultiplied(),
                                            std::shared_ptr<const std::uint8_t>(std::move(bytes)));
}

// A copy of `image` in the system layout, row by row in parallel: `row(source, y, out)` writes
// row y of the result into `out`, reading `source` (the image converted to the system layout,
// whose row y is source.row(y)). Rows rather than columns, so that each item walks memory in
// order. Null for an image that does not convert. A row function copies what it reads of
// `source` into locals first: its byte writes may alias `source` as far as the compiler knows.
struct BGRASource {
    // Borrowed from the converted image, so it is valid only while that image lives.
    const std::uint8_t* data;
    // Distance between row starts as the image reports it; it need not equal width * 4, whereas
    // the rows makeBGRA lays out are packed.
    std::size_t bytesPerRow;
    int width;
    int height;
    const std::uint8_t* row(std::size_t y) const { return data + y * bytesPerRow; }
};
template <class Row>
platform::Image mapBGRARows(const platform::Image& image, Row&& row)
{
    // Held in a local so that the pointer borrowed by `source` stays valid while rows are read;
    // this relies on apply returning after the last row is done.
    const platform::Image converted = image.convertedToBGRA();
    if (converted.isNull())
        return {};
    const BGRASource source{converted.data(), converted.bytesPerRow(), converted.width(), converted.height()};
    return makeBGRA(source.width, source.height, [&](std::uint8_t* out, std::size_t outRow) {
        // Each item gets its own output row, so the parallel writes need no lock. A row function
        // may read other source rows too, but has to write all width * 4 bytes of its own.
        platform::Dispatch::apply(std::size_t(source.height),
                                  [&](std::size_t y) { row(source, y, out + y * outRow); });
    });
}

// Takes the context by value: callers move theirs in and cannot draw to it afterwards.
platform::Image releaseContext(HVContextHelper::Context context)
{
    return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
        std::move(context), true, false, true);
}

HVContextHelper::Context plainContext(platform::Size size)
{
    return HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        size, nullptr, std::nullopt, false, false, true);
}

// Packs four characters with the first in the highest byte: "norm" becomes 0x6E6F726D. The array
// reference accepts exactly four characters plus the terminator, and the casts to unsigned bytes
// keep a negative char from spilling into the higher bytes.
std::uint32_t fourCharacters(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

} // namespace

// --- Premultiplication

namespace {

// Alpha-first pixels: byte 0 is alpha and passes through; the three colour bytes go through
// `component`. Rows run in parallel.
template <class Component>
void convertAlphaFirstPixels(const std::uint8_t* source, std::uint32_t width, std::uint32_t height,
                             std::uint8_t* destination, Component component)
{
    if (!source || !destination || width == 0 || height == 0)
        return;
    // Both buffers are taken as packed, without padding between rows, and must hold width * height
    // * 4 bytes.
    const std::size_t bytesPerRow = std::size_t(width) * kBytesPerPixel;
    platform::Dispatch::apply(height, [&](std::size_t y) {
        const std::uint8_t* in = source + y * bytesPerRow;
        std::uint8_t* out = destination + y * bytesPerRow;
        for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
            // Alpha is kept in a local and each byte is read before its place is written, so
            // source and destination may be the same buffer. Buffers that overlap at an offset
            // would break this.
            const std::uint8_t a = in[0];
            out[0] = a;
            out[1] = component(in[1], a);
            out[2] = component(in[2], a);
            out[3] = component(in[3], a);
        }
    });
}

} // namespace

void HVImageHelper::premultiplyARGBImageWidthHeightInto(const std::uint8_t* source, std::uint32_t width,
                                                        std::uint32_t height, std::uint8_t* destination)
{
    convertAlphaFirstPixels(source, width, height, destination,
                            [](std::uint8_t c, std::uint8_t a) { return platform::premultiplyComponent(c, a); });
}

// Not an exact inverse of the premultiplication: at alpha 1 a premultiplied component can hold
// just 0 or 1, so the finer shades are already gone.
void HVImageHelper::unpremultiplyARGBImageWidthHeightInto(const std::uint8_t* source, std::uint32_t width,
                                                          std::uint32_t height, std::uint8_t* destination)
{
    convertAlphaFirstPixels(source, width, height, destination,
                            [](std::uint8_t c, std::uint8_t a) { return platform::unpremultiplyComponent(c, a); });
}

// --- Masks

platform::Image HVImageHelper::combineMasks(const platform::Image& maskA, const platform::Image& maskB,
                                            const platform::AffineTransform& transform, platform::BlendMode mode)
{
    // B is the canvas: the result takes B's size, and what the transform moves beyond it is cut
    // off. Without B there is nothing to combine.
    if (maskB.isNull())
        return {};
    // Whole-pixel placements (the usual case) are composited straight on the bytes; anything
    // that resamples A goes through a drawing context.
    if (platform::Image fast = hvimagepixels::compositeMaskOnPixels(maskA, maskB, transform, mode); !fast.isNull())
        return fast;
    auto context = plainContext(maskB.size());
    if (!context)
        return {};
    // Copy puts B's pixels down as they are, alpha included, so that the next blend sees B itself
    // as its destination.
    context->setBlendMode(platform::BlendMode::Copy);
    context->drawImage(platform::Rect(0, 0, maskB.width(), maskB.height()), maskB);
    if (!maskA.isNull()) {
        context->setBlendMode(mode);
        // Set after B is drawn, so the transform moves A alone. A null A skips this block and
        // leaves B unchanged.
        context->concatCTM(transform);
        context->drawImage(platform::Rect(0, 0, maskA.width(), maskA.height()), maskA);
    }
    return releaseContext(std::move(context));
}

// Source-over of A on B: two half-covered pixels give about three quarters, 0.5 + 0.5 * 0.5.
platform::Image HVImageHelper::addMaskToMaskWithAddMaskTransform(const platform::Image& maskA,
                                                                 const platform::Image& maskB,
                                                                 const platform::AffineTransform& transform)
{
    return combineMasks(maskA, maskB, transform, platform::BlendMode::Normal);
}

// A is what gets taken away: B is scaled by one minus A's alpha, so opaque A clears B and clear A
// leaves it alone.
platform::Image HVImageHelper::substractMaskFromMaskWithSubstractMaskTransform(const platform::Image& maskA,
                                                                               const platform::Image& maskB,
                                                                               const platform::AffineTransform& transform)
{
    return combineMasks(maskA, maskB, transform, platform::BlendMode::DestinationOut);
}

// A scaled by B's alpha, so the colour comes from A and two half coverages give a quarter.
platform::Image HVImageHelper::intersectMaskWithMaskWithIntersectMaskTransform(const platform::Image& maskA,
                                                                               const platform::Image& maskB,
                                                                               const platform::AffineTransform& transform)
{
    return combineMasks(maskA, maskB, transform, platform::BlendMode::SourceIn);
}

// Keeps each mask where the other is clear; where both are opaque the result is empty.
platform::Image HVImageHelper::xorMaskWithMaskWithxorMaskTransform(const platform::Image& maskA,
                                                                   const platform::Image& maskB,
                                                                   const platform::AffineTransform& transform)
{
    return combineMasks(maskA, maskB, transform, platform::BlendMode::XOR);
}

platform::Image HVImageHelper::deantialiasMask(const platform::Image& mask)
{
    return mapBGRARows(mask, [](const BGRASource& source, std::size_t y, std::uint8_t* q) {
        const std::uint8_t* p = source.row(y);
        const int width = source.width;
        for (int x = 0; x < width; ++x, p += 4, q += 4) {
            // The coverage is the alpha byte (byte 3 of B G R A), not blue.
            q[0] = q[1] = q[2] = 0;
            // The threshold sits at the first non-zero step: alpha 1 already becomes 255, so soft
            // edges grow outwards to the full width of their fringe.
            q[3] = p[3] != 0 ? 255 : 0;
        }
    });
}

platform::Image HVImageHelper::invertMask(const platform::Image& mask)
{
    return mapBGRARows(mask, [](const BGRASource& source, std::size_t y, std::uint8_t* q) {
        const std::uint8_t* p = source.row(y);
        const std::size_t bytes = std::size_t(source.width) * 4;
        // All four bytes flip, 200 becoming 55. A white premultiplied mask has four equal bytes
        // per pixel, so it stays a white mask with the opposite coverage.
        for (std::size_t i = 0; i < bytes; ++i)
            q[i] = static_cast<std::uint8_t>(~p[i]);
    });
}

// --- Other pixel operations

platform::Image HVImageHelper::pinchSideOfImageWithStrength(std::int64_t, const platform::Image& image, float)
{
    return mapBGRARows(image, [](const BGRASource& source, std::size_t yIndex, std::uint8_t* q) {
        // Locals, not reads through `source`: the byte writes below may alias it.
        const int width = source.width, height = source.height;
        const std::uint8_t* in = source.data;
        const std::size_t inRow = source.bytesPerRow;
        const int y = static_cast<int>(yIndex);
        // Rows up to and including height / 2 are drawn towards row 0, the ones below towards the
        // last row.
        const float edge = y > height / 2 ? static_cast<float>(height - 1) : 0.0f;
        for (int x = 0; x < width; ++x, q += 4) {
            const float fraction = static_cast<float>(x) / static_cast<float>(width);
            // The left column keeps its row and the pull grows to the right. In a 100 by 100
            // picture, row 20 at x 50 reads row 10, while row 80 there reads 89.5, cut to 89.
            const float row = static_cast<float>(y) + (edge - static_cast<float>(y)) * fraction;
            int sourceRow = static_cast<int>(row);
            sourceRow = sourceRow < 0 ? 0 : (sourceRow > height - 1 ? height - 1 : sourceRow);
            std::memcpy(q, in + std::size_t(sourceRow) * inRow + std::size_t(x) * 4, 4);
        }
    });
}

platform::Image HVImageHelper::colorizeMaskWithPlattformColor(const platform::Image& mask, const platform::Color& color)
{
    if (mask.isNull())
        return {};
    auto context = plainContext(mask.size());
    if (!context)
        return {};
    const platform::Rect all(0, 0, mask.width(), mask.height());
    // The clip has to be in place before the fill: it is what confines the colour to the mask's
    // shape.
    context->clipToMask(all, mask);
    context->setFillColor(color);
    context->fillRect(all);
    return releaseContext(std::move(context));
}

platform::Image HVImageHelper::outsetImageRefByXByY(const platform::Image& image, std::int64_t x, std::int64_t y)
{
    // Bounding the margins before any arithmetic keeps the sums below small; a negative margin is
    // refused, not treated as a crop.
    if (image.isNull() || x < 0 || y < 0 || x > kMaximumSide || y > kMaximumSide)
        return {};
    // The margin goes on both sides: 100 by 50 with x 10 and y 5 becomes 120 by 60, the picture
    // starting at (10, 5). Doubles let the area test run without integer overflow.
    const double width = double(image.width()) + 2.0 * double(x);
    const double height = double(image.height()) + 2.0 * double(y);
    if (width > kMaximumSide || height > kMaximumSide || width * height > double(kMaximumPixels))
        return {};
    auto context = plainContext(platform::Size(width, height));
    if (!context)
        return {};
    context->setInterpolationQuality(platform::InterpolationQuality::None);
    context->drawImage(platform::Rect(double(x), double(y), image.width(), image.height()), image);
    return releaseContext(std::move(context));
}

// The trailing spaces in the three-letter codes belong to the code: "mul " is 0x6D756C20. Values
// outside 1 to 15, 0 included, fall back to "norm".
std::uint32_t HVImageHelper::photoshopPSDBlendModeForBlendingMode(std::int64_t blendMode)
{
    switch (blendMode) {
    case 1: return fourCharacters("mul ");
    case 2: return fourCharacters("scrn");
    case 3: return fourCharacters("over");
    case 4: return fourCharacters("dark");
    case 5: return fourCharacters("lite");
    case 6: return fourCharacters("div ");
    case 7: return fourCharacters("idiv");
    case 8: return fourCharacters("sLit");
    case 9: return fourCharacters("hLit");
    case 10: return fourCharacters("diff");
    case 11: return fourCharacters("smud");
    case 12: return fourCharacters("hue ");
    case 13: return fourCharacters("sat ");
    case 14: return fourCharacters("colr");
    case 15: return fourCharacters("lum ");
    default: return fourCharacters("norm");
    }
}

platform::Image HVImageHelper::repairPremultiplied(const platform::Image& image)
{
    return mapBGRARows(image, [](const BGRASource& source, std::size_t y, std::uint8_t* q) {
        const std::uint8_t* p = source.row(y);
        const int width = source.width;
        for (int x = 0; x < width; ++x, p += 4, q += 4) {
            // Alpha is byte 3 of B G R A; bytes 0 to 2 are the colour.
            const std::uint8_t alpha = p[3];
            // Clear pixels lose any leftover colour here, which also keeps the division by `a`
            // below away from zero.
            if (alpha == 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            const float a = static_cast<float>(alpha) * 0.003921569f;
            for (int i = 0; i < 3; ++i) {
                const float v = static_cast<float>(p[i]) * 0.003921569f;
                // Holds the colour below its alpha. With bytes the ratio passes 0.999 as soon as
                // the component reaches alpha, and truncation then gives alpha - 1: colour 230 at
                // alpha 200 becomes 199. Opaque white therefore comes out as 254, with its alpha
                // still 255.
                q[i] = v / a > 0.999f ? static_cast<std::uint8_t>(static_cast<float>(alpha) * 0.0039176475f * 255.0f)
                                      : static_cast<std::uint8_t>(v * 255.0f);
            }
            q[3] = alpha;
        }
    });
}
