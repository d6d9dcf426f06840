#pragma once

// Pixel memory of the decoders: size checks against the limits, malloc'd buffers (so C
// error paths can free them without destructors) and the conversions between the system
// layout (B G R A premultiplied) and the straight-alpha orders of the codec libraries.

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

class PixelBuffer {
public:
    // An error when a side is below 1 or above kMaxImageDimension, or when 4 x width x height
    // bytes on top of `alreadyUsed` exceed `budget`.
    static std::optional<Error> checkSize(std::int64_t width, std::int64_t height, std::size_t budget,
                                          std::size_t alreadyUsed = 0);
    // Zeroed 4 x width x height bytes, or null.
    static std::uint8_t* allocate(int width, int height);
    // An image of the system layout that frees `bytes` with free() when released.
    static Image adopt(std::uint8_t* bytes, int width, int height);

    // Straight R G B A -> premultiplied B G R A (may work in place).
    static void rgbaToBGRAPremultiplied(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels);
    // Straight B G R A -> premultiplied B G R A in place.
    static void premultiplyBGRA(std::uint8_t* pixels, std::size_t count);
    // Premultiplied B G R A -> straight R G B A (may work in place).
    static void bgraPremultipliedToRGBA(const std::uint8_t* source, std::uint8_t* destination, std::size_t pixels);
    // Whether every alpha byte of premultiplied B G R A pixels is 255.
    static bool isOpaque(const std::uint8_t* bgra, std::size_t pixels);
};

} // namespace platform
