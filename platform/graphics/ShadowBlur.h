#pragma once

// The blur of shadows: three box passes per direction approximating a Gaussian of the given
// standard deviation, over one byte per pixel.

#include <cstddef>
#include <cstdint>

namespace platform {

class ShadowBlur {
public:
    // Blurs width x height bytes (rows of `stride` bytes) in place. Sigma <= 0 does nothing.
    static void blurAlpha(std::uint8_t* data, int width, int height, std::size_t stride, double sigma);
    // The extra margin a blur of `sigma` needs around a shape, in pixels.
    static int marginForSigma(double sigma);
    // Shadow blur amounts are the Gaussian's diameter-like "blur" value: sigma = blur / 2.
    static double sigmaForBlur(double blur) { return blur > 0 ? blur / 2.0 : 0.0; }
};

} // namespace platform
