/*
 * Turns a filter image into 8-bit BGRA pixels for a caller's buffer, an Image or a texture. Each
 * entry point rounds the rectangle to whole pixels, then renderRows evaluates the recipe in
 * parallel tiles that share one failure flag. Image rows count upwards while the scratch rows run
 * from the top down, so writing flips them. Pixels are handed on only after the whole render has
 * succeeded.
 */
#include "platform/imaging/ImageRenderer.h"

#include "platform/gpu/Texture.h"

#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform::imaging {

namespace {

constexpr std::int64_t kTileWidth = 1024;
constexpr std::int64_t kTileHeight = 512;

// Refuses values that are not finite or exceed 1e9 in size, which keeps the integer conversions
// and the later width x 4 x height products within 64 bits.
bool pixelRectFor(const Rect& rect, PixelRect& out)
{
    const double values[4] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    for (double v : values)
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            return false;
    // Origin and size are rounded separately: x 0.6 with width 10.4 becomes x 1, width 10.
    out = PixelRect{std::int64_t(std::round(rect.origin.x)), std::int64_t(std::round(rect.origin.y)),
                    std::int64_t(std::round(rect.size.width)), std::int64_t(std::round(rect.size.height))};
    return out.width >= 1 && out.height >= 1;
}

// Renders into rows where row(k) is the memory row of the rect's k-th row from the top.
template <class RowAt>
bool renderRows(const FilterImage& image, const PixelRect& r, RowAt rowAt)
{
    std::atomic<bool> failed{false};
    // Rounds up: a width of 2500 needs 3 tiles, the last cut to 452 pixels by the intersection
    // below.
    const std::int64_t tilesX = (r.width + kTileWidth - 1) / kTileWidth, tilesY = (r.height + kTileHeight - 1) / kTileHeight;
    const RecipePointer recipe = image.recipe();
    // Tiles numbered row by row, so that a chunk of neighbouring numbers shares source rows.
    parallelForRange(0, tilesY * tilesX, 1, [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t t = begin; t != end; ++t) {
            const std::int64_t ty = t / tilesX, tx = t % tilesX;
            if (failed)
                return;
            const PixelRect tile = PixelRect{r.x + tx * kTileWidth, r.y + ty * kTileHeight, kTileWidth, kTileHeight}.intersection(r);
            try {
                const PixelBuffer b = recipe->evaluate(tile);
                for (std::int64_t y = tile.y; y < tile.maxY(); ++y) {
                    // For a rect at y = 0 of height 100, y = 99 goes to memory row 0 and y = 0 to
                    // row 99.
                    std::uint8_t* row = rowAt(r.maxY() - 1 - y) + (tile.x - r.x) * 4;
                    const float* p = b.pixel(tile.x, y);
                    for (std::int64_t x = 0; x < tile.width; ++x, p += 4, row += 4) {
                        // Colours are premultiplied, so they are capped at alpha. Adding 0.5
                        // before the cast rounds to nearest: 0.5 becomes 128.
                        const float a = std::clamp(p[3], 0.0f, 1.0f);
                        row[3] = std::uint8_t(a * 255.0f + 0.5f);
                        row[2] = std::uint8_t(std::clamp(p[0], 0.0f, a) * 255.0f + 0.5f);
                        row[1] = std::uint8_t(std::clamp(p[1], 0.0f, a) * 255.0f + 0.5f);
                        row[0] = std::uint8_t(std::clamp(p[2], 0.0f, a) * 255.0f + 0.5f);
                    }
                }
            } catch (const std::length_error&) {
                // Running out of memory or size in one tile becomes a flag, which makes tiles not
                // yet started return early.
                failed = true;
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        }
    });
    return !failed;
}

} // namespace

bool ImageRenderer::render(const FilterImage& image, std::uint8_t* bytes, std::size_t bytesPerRow, const Rect& rect)
{
    PixelRect r;
    // The bytesPerRow test reads r, so it has to follow pixelRectFor.
    if (image.isNull() || !bytes || !pixelRectFor(rect, r) || bytesPerRow < std::size_t(r.width) * 4)
        return false;
    // Render into scratch first so that a failure leaves the caller's bytes untouched.
    std::vector<std::uint8_t> scratch(std::size_t(r.width) * 4 * std::size_t(r.height));
    const std::size_t stride = std::size_t(r.width) * 4;
    if (!renderRows(image, r, [&](std::int64_t k) { return scratch.data() + std::size_t(k) * stride; }))
        return false;
    // Copies only the pixels of each row; padding up to bytesPerRow keeps its contents.
    for (std::int64_t k = 0; k < r.height; ++k)
        std::copy_n(scratch.data() + std::size_t(k) * stride, stride, bytes + std::size_t(k) * bytesPerRow);
    return true;
}

Image ImageRenderer::createImage(const FilterImage& image, const Rect& rect)
{
    PixelRect r;
    if (image.isNull() || !pixelRectFor(rect, r))
        return Image();
    std::vector<std::uint8_t> bytes(std::size_t(r.width) * 4 * std::size_t(r.height));
    if (!render(image, bytes.data(), std::size_t(r.width) * 4, rect))
        return Image();
    return Image::createBGRAFromBytes(bytes.data(), int(r.width), int(r.height));
}

bool ImageRenderer::renderToTexture(const FilterImage& image, gpu::Texture& texture, const Rect& rect, bool flipped)
{
    PixelRect r;
    // The texture may be larger than the rectangle; only its first r.height rows and r.width
    // columns are written.
    if (image.isNull() || !pixelRectFor(rect, r) || texture.pixelFormat() != gpu::PixelFormat::BGRA8Unorm ||
        texture.sampleCount() != 1 || std::int64_t(texture.width()) < r.width || std::int64_t(texture.height()) < r.height)
        return false;
    std::vector<std::uint8_t> scratch(std::size_t(r.width) * 4 * std::size_t(r.height));
    const std::size_t stride = std::size_t(r.width) * 4;
    if (!renderRows(image, r, [&](std::int64_t k) { return scratch.data() + std::size_t(k) * stride; }))
        return false;
    for (std::int64_t k = 0; k < r.height; ++k) {
        // Scratch row 0 is the top of the image. With height 4 it goes to texture row 3, or to row
        // 0 when flipped.
        const std::int64_t textureRow = flipped ? k : r.height - 1 - k;
        std::copy_n(scratch.data() + std::size_t(k) * stride, stride, texture.row(uint32_t(textureRow)));
    }
    return true;
}

} // namespace platform::imaging
