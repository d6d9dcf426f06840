#pragma once

// Reduces a picture to at most 256 palette entries for GIF: the exact colours when there are
// few enough (flat artwork stays lossless), otherwise median cut over a 5-bit-per-channel
// histogram with box means as palette colours. Pixels whose alpha is below 128 share one
// transparent entry (GIF transparency is on or off).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct QuantizedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width x height, top row first
    std::vector<std::uint8_t> palette;  // R G B triples
    int transparentIndex = -1;          // -1: none
    int colorCount() const { return int(palette.size() / 3); }
};

class ColorQuantizer {
public:
    // `pixels`: premultiplied B G R A rows of bytesPerRow bytes. maxColors 2..256 includes the
    // transparent entry when one is needed.
    static QuantizedImage quantize(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow,
                                   int maxColors = 256);
    // The same into `out`, whose memory is reused: a writer that keeps one QuantizedImage for
    // the frames of an animation pays for their indices once.
    static void quantizeInto(QuantizedImage& out, const std::uint8_t* pixels, int width, int height,
                             std::size_t bytesPerRow, int maxColors = 256);
};

} // namespace platform
