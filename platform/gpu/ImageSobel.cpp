#include "platform/gpu/ImageSobel.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Diagnostics.h"
#include "platform/gpu/Texture.h"

#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::gpu {

namespace {

bool usable(const std::shared_ptr<Texture>& t)
{
    return t && t->pixelFormat() == PixelFormat::BGRA8Unorm && t->sampleCount() == 1 && t->bytes();
}

} // namespace

void ImageSobel::apply(const unsigned char* source, std::size_t sourceStride, unsigned char* destination,
                       std::size_t destinationStride, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return;
    // Grey of every pixel with a one-pixel border of zeros.
    const int gw = width + 2;
    std::vector<float> grey(size_t(gw) * (height + 2), 0.0f);
    const float wr = colorTransform_[0] / 255.0f, wg = colorTransform_[1] / 255.0f, wb = colorTransform_[2] / 255.0f;
    parallelForRange(0, height, 1, [&](std::int64_t begin, std::int64_t end) {
        for (int y = int(begin); y != int(end); ++y) {
            const unsigned char* p = source + size_t(y) * sourceStride;
            float* g = grey.data() + size_t(y + 1) * gw + 1;
            for (int x = 0; x < width; ++x, p += 4)
                g[x] = wb * p[0] + wg * p[1] + wr * p[2];
        }
    });
    parallelForRange(0, height, 1, [&](std::int64_t begin, std::int64_t end) {
        for (int y = int(begin); y != int(end); ++y) {
            const float* up = grey.data() + size_t(y) * gw + 1;
            const float* mid = up + gw;
            const float* down = mid + gw;
            unsigned char* out = destination + size_t(y) * destinationStride;
            for (int x = 0; x < width; ++x, out += 4) {
                float gx = (up[x + 1] + 2 * mid[x + 1] + down[x + 1]) - (up[x - 1] + 2 * mid[x - 1] + down[x - 1]);
                float gy = (down[x - 1] + 2 * down[x] + down[x + 1]) - (up[x - 1] + 2 * up[x] + up[x + 1]);
                float m = std::min(1.0f, std::sqrt(gx * gx + gy * gy));
                unsigned char v = (unsigned char)(m * 255.0f + 0.5f);
                out[0] = out[1] = out[2] = v;
                out[3] = 255;
            }
        }
    });
}

bool ImageSobel::encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> inPlaceTexture) const
{
    if (!usable(inPlaceTexture)) {
        logDiagnostic("Sobel: unusable texture");
        return false;
    }
    if (!commandBuffer.beginEncoding())
        return false;
    ImageSobel kernel = *this;
    commandBuffer.endEncoding([kernel, inPlaceTexture] {
        // The kernel reads neighbours, so it works from a copy of the pixels.
        Texture& t = *inPlaceTexture;
        std::vector<unsigned char> copy(t.bytes(), t.bytes() + t.bytesPerRow() * t.height());
        kernel.apply(copy.data(), t.bytesPerRow(), t.bytes(), t.bytesPerRow(), int(t.width()), int(t.height()));
    });
    return true;
}

bool ImageSobel::encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> source,
                                       std::shared_ptr<Texture> destination) const
{
    if (source == destination)
        return encodeToCommandBuffer(commandBuffer, source);
    if (!usable(source) || !usable(destination) || source->width() != destination->width() ||
        source->height() != destination->height()) {
        logDiagnostic("Sobel: unusable textures");
        return false;
    }
    if (!commandBuffer.beginEncoding())
        return false;
    ImageSobel kernel = *this;
    commandBuffer.endEncoding([kernel, source, destination] {
        kernel.apply(source->bytes(), source->bytesPerRow(), destination->bytes(), destination->bytesPerRow(),
                     int(source->width()), int(source->height()));
    });
    return true;
}

} // namespace platform::gpu
