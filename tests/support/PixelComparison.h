#pragma once

// Comparisons of drawn pictures that the tests of every drawing floor share.

#include "platform/graphics/Image.h"

#include <cstdlib>
#include <cstring>

namespace picturetest {

// Byte-equal pictures of one size, compared as BGRA (both must be drawn).
inline bool samePixels(const platform::Image& first, const platform::Image& second)
{
    if (first.isNull() || second.isNull() || first.width() != second.width() || first.height() != second.height())
        return false;
    const platform::Image a = first.convertedToBGRA();
    const platform::Image b = second.convertedToBGRA();
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.data() + std::size_t(y) * a.bytesPerRow(), b.data() + std::size_t(y) * b.bytesPerRow(),
                        std::size_t(a.width()) * 4)) {
            return false;
        }
    }
    return true;
}

// How many pixels of two same-sized BGRA pictures differ by more than the tolerance in a channel.
inline int differingPixels(const platform::Image& a, const platform::Image& b, int tolerance)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        for (int x = 0; x < a.width() * 4; x += 4) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(int(p[x + c]) - int(q[x + c])) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

// The mean difference of two same-sized BGRA pictures per byte, 0 to 255.
inline double meanByteDifference(const platform::Image& a, const platform::Image& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        for (int x = 0; x < a.width() * 4; ++x)
            sum += std::abs(int(p[x]) - int(q[x]));
    }
    return sum / (double(a.width()) * a.height() * 4);
}

} // namespace picturetest
