/*
 * Scales a whole bitmap in two separable passes. tapsFor() works out, once per axis, which source
 * pixels feed each output pixel and with what weights; after that the tables are only read. The
 * output is split into bands of rows, and each band filters the source rows it needs horizontally
 * into its own float buffer, then combines those rows vertically into bytes. The only writable
 * memory the bands share is the output block, where each touches just its own rows, so they need
 * no lock.
 */
#include "platform/imaging/LanczosScale.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform::imaging {

double lanczos3Weight(double x)
{
    x = std::abs(x);
    // The formula below is 0 / 0 at zero, where its limit is 1.
    if (x < 1e-9)
        return 1;
    if (x >= 3)
        return 0;
    // sinc(x) times sinc(x / 3), merged into one fraction. At x = 0.5 this is 3 * 1 * 0.5 / 2.467,
    // about 0.608.
    const double px = 3.14159265358979323846 * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

namespace {

// The taps of every output pixel along one axis: source index of the first tap and the
// normalised weights (the sum over every tap, also those beyond the image, is 1).
struct Taps {
    std::vector<std::int64_t> first;
    std::vector<int> count;
    std::vector<std::size_t> offset;
    std::vector<float> weights;
};

Taps tapsFor(int outCount, double scale)
{
    Taps taps;
    // Shrinking widens the kernel, so that source pixels between the output centres still count.
    // With scale 0.5 the stretch is 2 and the support 6; output pixel 0 has its centre at source
    // 1, so its taps run from -5 to 7, 13 in all.
    const double stretch = scale < 1 ? 1 / scale : 1.0;
    const double support = 3 * stretch;
    for (int o = 0; o < outCount; ++o) {
        const double centre = (double(o) + 0.5) / scale;
        const auto s0 = std::int64_t(std::floor(centre - support));
        const auto s1 = std::int64_t(std::ceil(centre + support));
        std::vector<double> values;
        double sum = 0;
        for (std::int64_t s = s0; s <= s1; ++s) {
            values.push_back(lanczos3Weight((double(s) + 0.5 - centre) / stretch));
            sum += values.back();
        }
        taps.first.push_back(s0);
        taps.count.push_back(int(values.size()));
        taps.offset.push_back(taps.weights.size());
        for (double v : values)
            taps.weights.push_back(float(v / sum));
    }
    return taps;
}

constexpr int kBandRows = 32;

} // namespace

Image lanczosScaleImage(const Image& source, double scale, int width, int height)
{
    if (source.isNull() || !(scale > 0) || !std::isfinite(scale) || width < 1 || height < 1)
        return Image();
    const Image in = source.convertedToBGRA();
    const int W = in.width();
    const int H = in.height();
    const Taps tx = tapsFor(width, scale);
    const Taps ty = tapsFor(height, scale);
    const std::size_t outStride = std::size_t(width) * 4;
    std::shared_ptr<std::uint8_t> out(static_cast<std::uint8_t*>(std::calloc(std::size_t(height) * outStride, 1)),
                                      [](std::uint8_t* p) { std::free(p); });
    if (!out)
        return Image();
    const std::uint8_t* pixels = in.data();
    const std::size_t inStride = in.bytesPerRow();

    // Rows are y-up here (row 0 at the bottom) as in the filter; memory rows are top first.
    const int bands = (height + kBandRows - 1) / kBandRows;
    Dispatch::apply(std::size_t(bands), [&](std::size_t band) {
        const int j0 = int(band) * kBandRows;
        const int j1 = std::min(height, j0 + kBandRows);
        // Tap starts and ends never decrease along the axis, so the band's first and last rows
        // bound the source rows of the whole band.
        const std::int64_t y0 = std::max<std::int64_t>(0, ty.first[std::size_t(j0)]);
        const std::int64_t y1 =
            std::min<std::int64_t>(H, ty.first[std::size_t(j1 - 1)] + ty.count[std::size_t(j1 - 1)]);
        // No source row reaches this band; its rows stay transparent, as calloc left them.
        if (y1 <= y0)
            return;
        // Horizontal pass of the source rows this band needs, in 0...255 units.
        std::vector<float> mid(std::size_t(y1 - y0) * std::size_t(width) * 4);
        for (std::int64_t y = y0; y < y1; ++y) {
            const std::uint8_t* row = pixels + std::size_t(H - 1 - y) * inStride;
            float* m = mid.data() + std::size_t(y - y0) * std::size_t(width) * 4;
            for (int i = 0; i < width; ++i) {
                const std::int64_t first = tx.first[std::size_t(i)];
                const float* w = tx.weights.data() + tx.offset[std::size_t(i)];
                const int n = tx.count[std::size_t(i)];
                // Keeps only the taps inside the row. With first = -5, 13 taps and W = 4, k runs
                // from 5 to 8 and reads columns 0 to 3. The weights of dropped taps are not shared
                // out among the others, so edges fade towards transparent.
                const int k0 = int(std::max<std::int64_t>(0, -first));
                const int k1 = int(std::min<std::int64_t>(n, W - first));
                float b = 0, g = 0, r = 0, a = 0;
                for (int k = k0; k < k1; ++k) {
                    const std::uint8_t* p = row + std::size_t(first + k) * 4;
                    b += w[k] * p[0];
                    g += w[k] * p[1];
                    r += w[k] * p[2];
                    a += w[k] * p[3];
                }
                m[4 * i] = b;
                m[4 * i + 1] = g;
                m[4 * i + 2] = r;
                m[4 * i + 3] = a;
            }
        }
        // Vertical pass, then the rings clamped to valid premultiplied colours.
        std::vector<float> acc(std::size_t(width) * 4);
        for (int j = j0; j < j1; ++j) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            const std::int64_t first = ty.first[std::size_t(j)];
            const float* w = ty.weights.data() + ty.offset[std::size_t(j)];
            const int n = ty.count[std::size_t(j)];
            for (int k = 0; k < n; ++k) {
                const std::int64_t y = first + k;
                if (y < y0 || y >= y1)
                    continue;
                const float* m = mid.data() + std::size_t(y - y0) * std::size_t(width) * 4;
                const float weight = w[k];
                for (std::size_t c = 0; c < acc.size(); ++c)
                    acc[c] += weight * m[c];
            }
            std::uint8_t* row = out.get() + std::size_t(height - 1 - j) * outStride;
            for (int i = 0; i < width; ++i) {
                // Alpha is clamped first because it is the ceiling for the colours. With alpha
                // 127.6 a colour of 130 is held to 127.6 and both round to 128, so no colour byte
                // exceeds its alpha.
                const float a = std::clamp(acc[4 * std::size_t(i) + 3], 0.0f, 255.0f);
                row[4 * i + 3] = std::uint8_t(a + 0.5f);
                for (int c = 0; c < 3; ++c)
                    row[4 * i + c] = std::uint8_t(std::clamp(acc[4 * std::size_t(i) + std::size_t(c)], 0.0f, a) + 0.5f);
            }
        }
    });
    return Image::createWithBytes(width, height, outStride, ImageFormat::bgraPremultiplied(), out);
}

} // namespace platform::imaging
