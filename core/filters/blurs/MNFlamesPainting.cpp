#include "core/filters/blurs/MNFlamesPainting.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>

namespace MNFlamesPainting {

namespace {

// 1 / 255 in single precision, as the painting has always used it.
constexpr float kOneOver255 = 0.003921569f;
// Rows a task paints: enough work per task to outweigh handing it out.
constexpr std::int64_t kRowsPerTask = 8;

std::uint8_t toByte(float value)
{
    // Truncation; a value that is not a number reads 0.
    return std::uint8_t(value > 0.f ? (value < 255.f ? value : 255.f) : 0.f);
}

inline float distanceFactor(float distance, double bandWidth)
{
    return float((bandWidth - double(std::max(distance, 0.f))) / bandWidth);
}

// The pixel formula, inlined into the painting loop.
inline void layNoiseOverPixel(std::uint8_t* output, const std::uint8_t* noise, float strength)
{
    // Evaluated left to right as written, so that every build gives the same bytes.
    const float s = strength * kOneOver255 * float(noise[3]);
    const float keep = 1.f - s;
    output[3] = toByte((float(output[3]) * kOneOver255 * keep + s * s) * 255.f);
    output[2] = toByte(float(output[2]) * keep + float(noise[2]) * strength * s);
    output[1] = toByte(float(output[1]) * keep + float(noise[1]) * strength * s);
    output[0] = toByte(float(output[0]) * keep + float(noise[0]) * strength * s);
}

} // namespace

bool verticalFactorForRowOfHeightWithBandWidth(std::int64_t row, std::int64_t height, double bandWidth, float* factor)
{
    const double i = double(row);
    if (i < bandWidth) {
        *factor = 1.f;
        return true;
    }
    if (i > double(height) - bandWidth) {
        *factor = 0.f;
        return true;
    }
    const double between = double(height) - 2.0 * bandWidth;
    // The two bands meet on this row: 0 / 0, no strength.
    if (!(between > 0))
        return false;
    *factor = float(1.0 - (i - bandWidth) / between);
    return true;
}

float distanceFactorForDistanceWithBandWidth(float distance, double bandWidth)
{
    return distanceFactor(distance, bandWidth);
}

float strengthForPixel(float distance, std::int64_t row, std::int64_t height, const Parameters& parameters)
{
    float v = 0;
    if (!verticalFactorForRowOfHeightWithBandWidth(row, height, parameters.bandWidth, &v))
        return 0.f;
    const float a = distanceFactorForDistanceWithBandWidth(distance, parameters.bandWidth);
    const float strength = a * parameters.opacity * (1.f - parameters.fading + v * parameters.fading);
    // NaN fails both tests and reads 0.
    return strength > 0.f ? (strength < 1.f ? strength : 1.f) : 0.f;
}

void paintPixelWithNoiseAtStrength(std::uint8_t* output, const std::uint8_t* noise, float strength)
{
    layNoiseOverPixel(output, noise, strength);
}

void paint(std::uint8_t* picture, const float* distances, const std::uint8_t* noise, std::int64_t width,
           std::int64_t height, const Parameters& parameters)
{
    const double band = parameters.bandWidth;
    if (!picture || !distances || !noise || width <= 0 || height <= 0 || !(band > 0))
        return;
    // Whole rows per task: each task walks its rows from left to right through memory (a task
    // per column stepped a page of each buffer per pixel). The bytes do not depend on the split.
    const std::int64_t tasks = (height + kRowsPerTask - 1) / kRowsPerTask;
    platform::Dispatch::apply(std::size_t(tasks), [&](std::size_t task) {
        const std::int64_t first = std::int64_t(task) * kRowsPerTask;
        const std::int64_t end = std::min(height, first + kRowsPerTask);
        for (std::int64_t row = first; row < end; ++row) {
            // The row's vertical term once for all its pixels; a row where the two bands meet
            // paints at strength 0.
            float v = 0;
            const bool between = verticalFactorForRowOfHeightWithBandWidth(row, height, band, &v);
            const float rowTerm = 1.f - parameters.fading + v * parameters.fading;
            const std::size_t rowStart = std::size_t(row * width);
            for (std::int64_t x = 0; x < width; ++x) {
                const std::size_t n = rowStart + std::size_t(x);
                const float d = distances[n];
                if (d > band)
                    continue;
                float strength = 0.f;
                if (between) {
                    strength = distanceFactor(d, band) * parameters.opacity * rowTerm;
                    strength = strength > 0.f ? (strength < 1.f ? strength : 1.f) : 0.f;
                }
                layNoiseOverPixel(picture + 4 * n, noise + 4 * n, strength);
            }
        }
    });
}

} // namespace MNFlamesPainting
