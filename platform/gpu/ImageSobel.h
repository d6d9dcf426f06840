#pragma once

// The device's Sobel edge kernel, in the manner of a performance-shader object.
//
// Contract: grey g = 0.299 R + 0.587 G + 0.114 B of the stored (premultiplied) bytes, scaled
// to 0...1; everything outside the texture has g = 0; the 3 x 3 Sobel pair
// gx = [-1 0 1; -2 0 2; -1 0 1], gy = its transpose (y down the rows) gives the magnitude
// m = min(1, sqrt(gx^2 + gy^2)), written to blue, green and red as round(255 m) with alpha 255,
// so every colour channel carries the edge strength and the result is opaque. Only
// single-sample BGRA8 textures of equal size are accepted.

#include <array>
#include <cstddef>
#include <memory>

namespace platform::gpu {

class CommandBuffer;
class Texture;

class ImageSobel {
public:
    // Grey weights of red, green and blue.
    explicit ImageSobel(std::array<float, 3> colorTransform = {0.299f, 0.587f, 0.114f})
        : colorTransform_(colorTransform)
    {
    }

    const std::array<float, 3>& colorTransform() const { return colorTransform_; }

    // Replaces the texture's pixels with their edge image.
    bool encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> inPlaceTexture) const;
    // Writes the edge image of source into destination (which must not be the source).
    bool encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> source,
                               std::shared_ptr<Texture> destination) const;

    // Runs the kernel at once on raw pixels (rows of `stride` bytes); used by the encoded work.
    void apply(const unsigned char* source, std::size_t sourceStride, unsigned char* destination,
               std::size_t destinationStride, int width, int height) const;

private:
    std::array<float, 3> colorTransform_;
};

} // namespace platform::gpu
