#pragma once

// The device's Gaussian image kernel, in the manner of a performance-shader object: made once
// with its sigma, then encoded onto command buffers. The work runs when the buffer commits.
//
// Contract: sigma is in pixels; the blur is GaussianBlur's (exact taps for small sigma, a
// fourth-order recursive Gaussian above); everything outside the texture counts as
// transparent, so content fades towards the edges; sigma <= 0 (or not finite) encodes
// nothing and succeeds. Only single-sample BGRA8 textures are accepted; the source and
// destination of the two-texture form must be the same size.

#include <memory>

namespace platform::gpu {

class CommandBuffer;
class Texture;

class ImageGaussianBlur {
public:
    explicit ImageGaussianBlur(float sigma) : sigma_(sigma) {}

    float sigma() const { return sigma_; }

    // In place. False (nothing encoded) for an unusable texture or a buffer that takes no more
    // work (committed, or with another encoder open).
    bool encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> inPlaceTexture) const;
    // Source into destination (which may be the source).
    bool encodeToCommandBuffer(CommandBuffer& commandBuffer, std::shared_ptr<Texture> source,
                               std::shared_ptr<Texture> destination) const;

    // Whether the kernel can work on the texture (single-sample BGRA8).
    static bool acceptsTexture(const Texture& texture);

private:
    float sigma_;
};

} // namespace platform::gpu
