#include "platform/gpu/RasterStores.h"

#include <cstring>

namespace platform::gpu::raster {

namespace {

uint8_t clearUnorm8(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return uint8_t(v * 255.0 + 0.5);
}

} // namespace

ClearPixel clearPixelFor(PixelFormat format, const ClearColor& color)
{
    ClearPixel p;
    switch (format) {
    case PixelFormat::BGRA8Unorm:
        p.bytes[0] = clearUnorm8(color.blue);
        p.bytes[1] = clearUnorm8(color.green);
        p.bytes[2] = clearUnorm8(color.red);
        p.bytes[3] = clearUnorm8(color.alpha);
        uint32_t word;
        std::memcpy(&word, p.bytes, 4);
        p.word = word;
        break;
    case PixelFormat::RG8Unorm:
        p.bytes[1] = clearUnorm8(color.green);
        [[fallthrough]];
    case PixelFormat::R8Unorm:
        p.bytes[0] = clearUnorm8(color.red);
        break;
    default:
        break;
    }
    return p;
}

void fillPixels(const RasterKernelSet& k, uint8_t* bytes, size_t count, size_t bpp, const ClearPixel& p)
{
    if (p.word) {
        k.fill(reinterpret_cast<uint32_t*>(bytes), count, *p.word);
    } else if (bpp == 1) {
        std::memset(bytes, p.bytes[0], count);
    } else {
        for (size_t i = 0; i < count; ++i)
            std::memcpy(bytes + i * bpp, p.bytes, bpp);
    }
}

bool resolveTargetMatches(const Texture& multisample, const Texture& target)
{
    return target.width() == multisample.width() && target.height() == multisample.height() &&
           target.pixelFormat() == multisample.pixelFormat() && target.sampleCount() == 1;
}

// Columns [x0, x1) of rows [y0, y1) of a 4-byte texture (unless it holds its runs in a table,
// which the caller keeps) and its resolve target set to the clear colour (the average of equal
// samples is the sample).
void storeClear(const RasterKernelSet& k, Texture& texture, bool runs, Texture* resolveTexture, uint32_t word, int32_t y0,
                int32_t y1, uint32_t x0, uint32_t x1)
{
    if (x0 >= x1)
        return;
    const uint32_t S = texture.sampleCount();
    for (int32_t y = y0; y < y1; ++y) {
        if (!runs)
            k.storeFill(reinterpret_cast<uint32_t*>(texture.row(uint32_t(y))) + size_t(x0) * S, size_t(x1 - x0) * S, word);
        if (resolveTexture)
            k.storeFill(reinterpret_cast<uint32_t*>(resolveTexture->row(uint32_t(y))) + x0, x1 - x0, word);
    }
}

// Averages the samples of one row of `width` pixels (rounded to nearest) into `out`.
void resolveRow(const RasterKernelSet& k, const uint8_t* in, uint8_t* out, uint32_t width, uint32_t S, size_t bpp,
                std::vector<uint32_t>& staging)
{
    if (S == 1) {
        k.store(out, in, width * bpp);
    } else if (bpp == 4 && (S == 4 || S == 2)) {
        staging.resize(width);
        k.resolve(reinterpret_cast<const uint32_t*>(in), staging.data(), width, S);
        k.store(out, staging.data(), size_t(width) * 4);
    } else {
        for (uint32_t x = 0; x < width; ++x)
            for (size_t c = 0; c < bpp; ++c) {
                uint32_t sum = S / 2;
                for (uint32_t s = 0; s < S; ++s)
                    sum += in[(size_t(x) * S + s) * bpp + c];
                out[size_t(x) * bpp + c] = uint8_t(sum / S);
            }
    }
}

} // namespace platform::gpu::raster
