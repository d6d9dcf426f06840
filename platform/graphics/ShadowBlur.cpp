/*
 * Blurs an 8-bit alpha plane in place by running three box averages along each row, then three
 * along each column of that result. One sigma fixes the three box widths, which both directions
 * share. Each line is copied into a scratch buffer, filtered there and copied back, so the passes
 * never read bytes they have already overwritten.
 */
#include "platform/graphics/ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Box sizes of three passes whose combined variance matches sigma.
void boxSizes(double sigma, int sizes[3])
{
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    // Widths must be odd so that a box has a centre sample and (size - 1) / 2 is its exact radius.
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    // How many of the three passes take the smaller width: sigma 2 gives lower 3, upper 5 and m =
    // 2, so the sizes are 3, 3, 5.
    const double m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
    for (int i = 0; i < 3; ++i) {
        sizes[i] = std::max(1, i < m ? lower : upper);
    }
}

// One box pass over `count` samples `step` apart, from src to dst.
void boxPass(const std::uint8_t* src, std::uint8_t* dst, int count, std::ptrdiff_t step, int radius)
{
    if (radius <= 0) {
        for (int i = 0; i < count; ++i) {
            dst[i * step] = src[i * step];
        }
        return;
    }
    const int window = 2 * radius + 1;
    unsigned sum = 0;
    // Samples beyond either end count as zero yet the divisor stays the full window, so values
    // fade towards the edges.
    for (int i = -radius; i <= radius; ++i) {
        if (i >= 0 && i < count) {
            sum += src[i * step];
        }
    }
    for (int i = 0; i < count; ++i) {
        // Adding half the window rounds to nearest: with window 3, a sum of 5 gives 2.
        dst[i * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        if (out >= 0) {
            sum -= src[out * step];
        }
        if (in < count) {
            sum += src[in * step];
        }
    }
}

} // namespace

int ShadowBlur::marginForSigma(double sigma)
{
    // Written as a negation so that NaN also yields 0.
    if (!(sigma > 0)) {
        return 0;
    }
    return static_cast<int>(std::ceil(3.0 * sigma)) + 2;
}

void ShadowBlur::blurAlpha(std::uint8_t* data, int width, int height, std::size_t stride, double sigma)
{
    if (data == nullptr || width < 1 || height < 1 || !(sigma > 0) || !std::isfinite(sigma)) {
        return;
    }
    int sizes[3];
    boxSizes(std::min(sigma, 1000.0), sizes);
    // Sized for the longer side, since rows and columns share both buffers.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(width, height)));
    std::vector<std::uint8_t> tmp(line.size());
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
        std::copy(row, row + width, line.begin());
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(line.data(), tmp.data(), width, 1, (sizes[pass] - 1) / 2);
            // The swap makes this pass's output the next one's input and leaves the final result
            // in `line`.
            line.swap(tmp);
        }
        std::copy(line.begin(), line.begin() + width, row);
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            line[y] = data[static_cast<std::size_t>(y) * stride + x];
        }
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(line.data(), tmp.data(), height, 1, (sizes[pass] - 1) / 2);
            line.swap(tmp);
        }
        for (int y = 0; y < height; ++y) {
            data[static_cast<std::size_t>(y) * stride + x] = line[y];
        }
    }
}

} // namespace platform
