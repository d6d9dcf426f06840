/*
 * Builds mirrored, fading reflections directly from packed B G R A rows. One function returns a
 * picture of just the reflection, as tall as asked for; the other returns one of the source's
 * size, mirrored about a base line, blurred with distance and present only where the source is
 * transparent. Both check the size, bring opacities and tint into 0 to 1, write their rows in
 * parallel jobs and then let rippleRows shift the finished rows sideways. The ripple works in
 * place, so it must come after the fill has ended.
 */
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kRowsPerJob = 50;

// Pictures beyond the helpers' largest side, or of no finite size, are not read.
bool usableSize(platform::Size size, std::int64_t& width, std::int64_t& height)
{
    // Written as negated comparisons so that NaN, which fails every comparison, is refused as
    // well.
    if (!(size.width >= 1 && size.height >= 1) || !(size.width <= HVImageHelper::kMaximumSide) ||
        !(size.height <= HVImageHelper::kMaximumSide))
        return false;
    // Fractions are dropped, 100.7 becoming 100; the check above ensures at least 1.
    width = std::int64_t(size.width);
    height = std::int64_t(size.height);
    return true;
}

float unitOpacity(float value)
{
    // Only NaN differs from itself; it counts as 0, since clamp would let it through.
    return value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

struct Tint {
    bool present = false;
    // Ones are neutral factors, so code that multiplies without testing `present` leaves the
    // colour as it is.
    float r = 1, g = 1, b = 1;
};

Tint tintOf(const std::optional<platform::Color>& color)
{
    Tint tint;
    if (!color)
        return tint;
    const platform::Color rgb = color->toGenericRGB();
    // Only the three colour components are read; an alpha in the tint has no effect.
    const auto unit = [](double v) { return v == v ? float(std::clamp(v, 0.0, 1.0)) : 0.0f; };
    tint.present = true;
    tint.r = unit(rgb.components[0]);
    tint.g = unit(rgb.components[1]);
    tint.b = unit(rgb.components[2]);
    return tint;
}

// One pixel times the opacity, its colour also times the tint (B, G, R, A bytes).
inline void fadePixel(const std::uint8_t* in, std::uint8_t* out, float o, const Tint& tint)
{
    if (tint.present) {
        // The opacity and tint must lie in 0 to 1: the product then fits a byte without clamping,
        // and premultiplied colour stays within its alpha. Byte 0 is blue, hence tint.b first.
        out[0] = std::uint8_t(float(in[0]) * o * tint.b);
        out[1] = std::uint8_t(float(in[1]) * o * tint.g);
        out[2] = std::uint8_t(float(in[2]) * o * tint.r);
    } else {
        out[0] = std::uint8_t(float(in[0]) * o);
        out[1] = std::uint8_t(float(in[1]) * o);
        out[2] = std::uint8_t(float(in[2]) * o);
    }
    out[3] = std::uint8_t(float(in[3]) * o);
}

// Shifts one row of `width` pixels sideways, in place, by the ripple of row `a`.
void rippleRow(std::uint8_t* row, std::int64_t width, std::int64_t a, std::int64_t n, float strength, float frequency,
               float offset, Bytes& copy)
{
    // The row is overwritten while it is being sampled, so reads come from this copy. The caller's
    // vector is reused from row to row to save allocations.
    copy.assign(row, row + width * 4);
    // The offset counts in reflection heights: with n 200, offset 0.5, frequency 1 and row 10 the
    // angle is (100 + 10) * 0.1 = 11 radians.
    const float argument = (offset * float(n) + float(a)) * frequency * 0.1f;
    const double shift = double(strength) * std::sin(double(argument));
    for (std::int64_t x = 0; x < width; ++x) {
        // A positive shift samples further right, which moves the content left; places that would
        // read beyond the row turn clear.
        const float xs = float(double(x) + shift);
        std::uint8_t* out = row + x * 4;
        if (!(xs >= 0 && xs < float(width))) {
            std::memset(out, 0, 4);
            continue;
        }
        const std::int64_t f = std::int64_t(std::floor(xs));
        const std::uint8_t* left = copy.data() + f * 4;
        // Mixes the two neighbours: a position of 10.25 takes three quarters of pixel 10 and one
        // quarter of pixel 11. The last column has no right neighbour and is copied.
        if (f + 1 < width) {
            const float t = xs - float(f);
            const std::uint8_t* right = left + 4;
            for (int k = 0; k < 4; ++k)
                out[k] = std::uint8_t(float(left[k]) * (1 - t) + float(right[k]) * t);
        } else {
            std::memcpy(out, left, 4);
        }
    }
}

void rippleRows(std::uint8_t* pixels, std::int64_t width, std::int64_t rows, std::int64_t n, float strength,
                float frequency, float offset, const std::function<std::int64_t(std::int64_t)>& outputRow,
                std::int64_t height)
{
    // Zero, negative or NaN strength or frequency means no ripple.
    if (!(strength > 0 && frequency > 0))
        return;
    platform::parallelForRange(0, rows, 1, [&](std::int64_t begin, std::int64_t end) {
        Bytes copy;
        for (std::int64_t a = begin; a < end; ++a) {
            // The mapping must give different rows for different `a`, because the jobs change rows
            // in place at the same time.
            const std::int64_t y = outputRow(a);
            if (y < 0 || y >= height)
                continue;
            rippleRow(pixels + y * width * 4, width, a, n, strength, frequency, offset, copy);
        }
    });
}

} // namespace

platform::Image HVImageHelper::
    reflectionImageForImageInContextWithBytesWithContextSizeAndReflectionHeightAndStartOpacityAndEndOpacityAndOpacityStartDistanceAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
        const void*, const std::uint8_t* bytes, platform::Size size, std::int64_t n, float startOpacity,
        float endOpacity, std::int64_t osd, const std::optional<platform::Color>& tintColor, float waveStrength,
        float waveFrequency, float waveOffset)
{
    std::int64_t width = 0, height = 0;
    if (n <= 0 || !bytes || !usableSize(size, width, height) || n > kMaximumSide)
        return {};
    const Tint tint = tintOf(tintColor);
    const float a0 = unitOpacity(startOpacity), a1 = unitOpacity(endOpacity);
    // Every row is written once (the rows beyond the source cleared), so the buffer starts
    // uninitialised and becomes the picture's own memory without a copy.
    const std::size_t rowBytes = std::size_t(width) * 4;
    // nothrow turns a failed allocation into the null test below, and the array deleter matches
    // new[].
    std::shared_ptr<std::uint8_t> buffer(new (std::nothrow) std::uint8_t[rowBytes * std::size_t(n)],
                                         std::default_delete<std::uint8_t[]>());
    if (!buffer)
        return {};
    std::uint8_t* const pixels = buffer.get();
    platform::parallelForRange(0, n, kRowsPerJob, [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t i = begin; i < end; ++i) {
            if (i >= height) {
                std::memset(pixels + std::size_t(i) * rowBytes, 0, rowBytes);
                continue;
            }
            // The first osd rows keep the start opacity, then it runs linearly. With n 100, osd 20
            // and opacities 1 to 0, row 10 has 1 and row 60 has 0.5. When osd reaches n, the start
            // opacity holds throughout.
            const double span = double(n - osd);
            const double d = span > 0 ? std::clamp(double(i - osd) / span, 0.0, 1.0) : 0.0;
            const float o = float(a0 + (a1 - a0) * d);
            // Mirrors top to bottom: row 0 of the result reads the last source row.
            const std::uint8_t* in = bytes + (height - 1 - i) * width * 4;
            std::uint8_t* row = pixels + std::size_t(i) * rowBytes;
            if (tint.present)
                for (std::int64_t x = 0; x < width; ++x)
                    fadePixel(in + x * 4, row + x * 4, o, tint);
            else
                for (std::int64_t x = 0; x < width; ++x)
                    fadePixel(in + x * 4, row + x * 4, o, Tint{});
        }
    });
    // Rows beyond the source are clear and need no ripple, but the wave's phase still uses the
    // full n.
    rippleRows(pixels, width, std::min(n, height), n, waveStrength, waveFrequency, waveOffset,
               [](std::int64_t a) { return a; }, n);
    return platform::Image::createWithBytes(int(width), int(n), rowBytes, platform::ImageFormat::bgraPremultiplied(),
                                            std::shared_ptr<const std::uint8_t>(buffer));
}

platform::Image HVImageHelper::
    reflectionImageForImageInContextWithBytesWithContextSizeWithYBaseLineAndReflectionHeightAndYOffsetAndStartOpacityAndEndOpacityAndEndBlurAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
        const void*, const std::uint8_t* bytes, platform::Size size, std::int64_t y0, std::int64_t n, std::int64_t yo,
        float startOpacity, float endOpacity, float endBlur, const std::optional<platform::Color>& tintColor,
        float waveStrength, float waveFrequency, float waveOffset)
{
    std::int64_t width = 0, height = 0;
    if (!bytes || !usableSize(size, width, height))
        return {};
    // A positive offset is split in two: with n 100 and yo 20, reading starts 10 rows below the
    // base line and writing does too, for 110 rows. A negative offset just moves the output up.
    const std::int64_t half = yo > 0 ? yo / 2 : 0;
    const std::int64_t rows = n + half;
    if (rows <= 0 || n > kMaximumSide)
        return {};
    const std::int64_t shift = yo > 0 ? yo / 2 : yo;
    const Tint tint = tintOf(tintColor);
    const float a0 = unitOpacity(startOpacity), a1 = unitOpacity(endOpacity);
    // A blur wider than the picture reads nothing more.
    const float eb = endBlur == endBlur ? std::clamp(endBlur, 0.0f, float(std::max(width, height))) : 0.0f;
    // Starts cleared, because rows the reflection does not reach are never written.
    Bytes out(std::size_t(width) * std::size_t(height) * 4, 0);
    platform::parallelForRange(0, rows, kRowsPerJob, [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t i = begin; i < end; ++i) {
            const std::int64_t sourceRow = y0 - i + half;
            const std::int64_t outputRow = y0 + i + shift;
            if (sourceRow < 0 || sourceRow >= height || outputRow < 0 || outputRow >= height)
                continue;
            const double t = double(i) / double(rows);
            const double o = a0 * (1 - t) + a1 * t;
            // The blur radius goes from 1 at the start to eb at the end: with eb 9, halfway gives
            // 5.
            const double rho = eb * t + (1 - t);
            const std::int64_t m = std::int64_t(std::ceil(rho));
            std::uint8_t* row = out.data() + outputRow * width * 4;
            for (std::int64_t x = 0; x < width; ++x) {
                std::array<double, 4> sum{0, 0, 0, 0};
                if (rho == 0) {
                    const std::uint8_t* p = bytes + (sourceRow * width + x) * 4;
                    for (int k = 0; k < 4; ++k)
                        sum[k] = p[k];
                } else {
                    double weights = 0;
                    for (std::int64_t dy = -m; dy <= m; ++dy) {
                        // A positive dy reads a higher source row, which lies further along the
                        // reflection; the far test on i + dy depends on this sign.
                        const std::int64_t sy = sourceRow - dy;
                        if (sy < 0 || sy >= height)
                            continue;
                        for (std::int64_t dx = -m; dx <= m; ++dx) {
                            const std::int64_t sx = x + dx;
                            if (sx < 0 || sx >= width)
                                continue;
                            // Weight falls linearly with the diamond distance: at radius 5 it is 1
                            // in the centre, 0.5 at distance 3 and 0 at 6.
                            const double w = (rho + 1 - double(std::abs(dx) + std::abs(dy))) / (rho + 1);
                            if (w <= 0)
                                continue;
                            // Counted before the far test, so skipped samples still dilute the
                            // average. With 110 rows, i 105 and m 9, only dy of -4 or less adds
                            // colour. Samples outside the picture were left out earlier and do not
                            // darken its edges.
                            weights += w;
                            // Far samples fade the end out: weight without colour.
                            if (i + dy > rows - m)
                                continue;
                            const std::uint8_t* p = bytes + (sy * width + sx) * 4;
                            for (int k = 0; k < 4; ++k)
                                sum[k] += w * p[k];
                        }
                    }
                    if (weights > 0)
                        for (auto& v : sum)
                            v /= weights;
                }
                // Only where the picture itself is clear.
                const double own = bytes[(outputRow * width + x) * 4 + 3];
                // An opaque source pixel gives 0 and one of alpha 51 leaves 0.8 of the opacity.
                // The source itself is not drawn into the result.
                const double f = o * (1 - own / 255.0);
                std::uint8_t* px = row + x * 4;
                px[0] = std::uint8_t(std::clamp(sum[0] * f * tint.b, 0.0, 255.0));
                px[1] = std::uint8_t(std::clamp(sum[1] * f * tint.g, 0.0, 255.0));
                px[2] = std::uint8_t(std::clamp(sum[2] * f * tint.r, 0.0, 255.0));
                px[3] = std::uint8_t(std::clamp(sum[3] * f, 0.0, 255.0));
            }
        }
    });
    // The mapping repeats outputRow from the loop above and must stay in step with it; rows that
    // fall outside the picture are skipped there too.
    rippleRows(out.data(), width, rows, rows, waveStrength, waveFrequency, waveOffset,
               [&](std::int64_t a) { return y0 + a + shift; }, height);
    return platform::Image::createBGRAFromBytes(out.data(), int(width), int(height));
}
