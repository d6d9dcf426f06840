#include "platform/gpu/ImageGaussianBlur.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Diagnostics.h"
#include "platform/gpu/GaussianBlur.h"
#include "platform/gpu/Texture.h"

#include <cmath>
#include <cstring>

namespace platform::gpu {

bool ImageGaussianBlur::acceptsTexture(const Texture& texture)
{
    return texture.pixelFormat() == PixelFormat::BGRA8Unorm && texture.sampleCount() == 1 && texture.bytes();
}

bool ImageGaussianBlur::encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> inPlaceTexture) const
{
    return encodeToCommandBuffer(commandBuffer, inPlaceTexture, inPlaceTexture);
}

bool ImageGaussianBlur::encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> source,
                                              std::shared_ptr<Texture> destination) const
{
    if (!source || !destination || !acceptsTexture(*source) || !acceptsTexture(*destination) ||
        source->width() != destination->width() || source->height() != destination->height()) {
        logDiagnostic("Gaussian blur: unusable textures");
        return false;
    }
    if (!commandBuffer.beginEncoding())
        return false;
    const double sigma = sigma_;
    commandBuffer.endEncoding([source, destination, sigma] {
        if (source != destination)
            std::memcpy(destination->bytes(), source->bytes(), source->bytesPerRow() * source->height());
        if (std::isfinite(sigma) && sigma > 0)
            GaussianBlur::blurBGRA8(destination->bytes(), int(destination->width()), int(destination->height()),
                                    destination->bytesPerRow(), sigma);
    });
    return true;
}

} // namespace platform::gpu
