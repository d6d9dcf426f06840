#pragma once

// Premultiplied B G R A rows turned into the straight RGBA or RGB rows a PNG file holds; both
// PNG writers use them so their pixels cannot drift apart.

#include <cstdint>

namespace platform::pngrows {

// floor(c * 255 / a), clamped to 255, is the unpremultiply rule used everywhere else. A 16.16
// reciprocal gives exactly the same byte for every c and a up to 255, without a divide per
// channel; factor[255] is 1.0 and factor[0] is 0, so opaque and clear pixels need no branch.
struct UnpremultiplyFactors {
    std::uint32_t factor[256];
    UnpremultiplyFactors()
    {
        factor[0] = 0;
        for (std::uint32_t a = 1; a < 256; ++a)
            factor[a] = (255u * 65536u + a - 1) / a;
    }
};

inline const std::uint32_t* unpremultiplyFactors()
{
    static const UnpremultiplyFactors factors;
    return factors.factor;
}

inline std::uint8_t straight(std::uint32_t c, std::uint32_t factor)
{
    const std::uint32_t v = (c * factor) >> 16;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

inline void bgraPremultipliedToStraightRGBA(const std::uint8_t* s, std::uint8_t* d, int width, const std::uint32_t* factor)
{
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
        const std::uint32_t f = factor[s[3]];
        d[0] = straight(s[2], f);
        d[1] = straight(s[1], f);
        d[2] = straight(s[0], f);
        d[3] = s[3];
    }
}

inline void opaqueBGRAToRGB(const std::uint8_t* s, std::uint8_t* d, int width)
{
    for (int x = 0; x < width; ++x, s += 4, d += 3) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
    }
}

} // namespace platform::pngrows
