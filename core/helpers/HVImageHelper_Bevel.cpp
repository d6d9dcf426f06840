// The bevel painter: one directional light over a heightmap's relief, surfaces facing the light
// painted in the light colour and surfaces facing away in the shadow colour.

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVImageHelperHeightmap.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace {

constexpr float kOneOver255 = 0.003921569f;
// Work items are bands of whole rows: each worker then walks its memory in order and writes no
// cache line a neighbouring band writes (bands of columns share a line at every row's seam).
constexpr int kBandRows = 50;

// A paint colour as the painter uses it: straight components times 255, and its alpha.
struct Paint {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};

// A missing colour becomes a paint with alpha 0, which the pixel loop skips. Components are
// clamped to 0 ... 1, with not-a-number taken as 0, and stay fractional: 0.5 becomes 127.5.
Paint paintOf(const std::optional<platform::Color>& color)
{
    if (!color)
        return {};
    const platform::Color rgb = color->toGenericRGB();
    const auto unit = [](double v) { return v > 0 ? float(std::min(v, 1.0)) : 0.0f; };
    return {unit(rgb.components[0]) * 255.0f, unit(rgb.components[1]) * 255.0f, unit(rgb.components[2]) * 255.0f,
            unit(rgb.components[3])};
}

} // namespace

// Returns a unit vector. A zAngle of 0 gives a light along the surface and 90 one straight from
// above. The vertical part is 1 - cos, not sin: for zAngle 60 and lightAngle 0 the raw vector
// (0.5, 0, 0.5) normalises to about (0.707, 0, 0.707).
std::array<float, 3> HVImageHelper::bevelLightDirectionForLightAngleAndZAngle(float lightAngle, float zAngle)
{
    const float z = zAngle / 90.0f * std::numbers::pi_v<float> / 2.0f;
    const float g = std::cos(z);
    const float a = lightAngle / 360.0f * 2.0f * std::numbers::pi_v<float>;
    const std::array<float, 3> l{std::cos(a) * g, std::sin(a) * g, 1.0f - g};
    // An exact length: a light straight from above must paint flat ground fully.
    const float length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    // For finite angles the length stays at about 0.707 or more. Not-a-number fails this
    // comparison and falls back to the overhead light.
    if (!(length > 0))
        return {0, 0, 1};
    return {l[0] / length, l[1] / length, l[2] / length};
}

// Paints in place over `bytes`, which must hold BGRA rows of the mask's size without padding. An
// inner bevel paints where the mask has coverage and scales by it; an outer one paints wherever
// the surface is tilted, whatever the mask says. The two unnamed arguments are not read.
void HVImageHelper::
    applyBevelInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndRadiusAndLightAngleAndZAngleAndBevelTypeAndLightColorAndShadowColorAndSmoothFactorAndIsInnerBevel(
        const void*, std::uint8_t* bytes, const Heightmap& heightmap, float, const platform::Image& mask, float radius,
        float lightAngle, float zAngle, std::int32_t bevelType, const std::optional<platform::Color>& lightColor,
        const std::optional<platform::Color>& shadowColor, float smoothFactor, bool isInnerBevel)
{
    if (!bytes || mask.isNull())
        return;
    const int w = mask.width();
    const int h = mask.height();
    // The pixel loop indexes the heightmap by the mask's dimensions without further checks, so the
    // sizes must agree exactly.
    if (w < 1 || h < 1 || heightmap.size() != std::size_t(w) * std::size_t(h))
        return;
    const platform::Image coverage = mask.convertedToBGRA();
    if (coverage.isNull() || !coverage.data())
        return;
    const std::array<float, 3> l = bevelLightDirectionForLightAngleAndZAngle(lightAngle, zAngle);
    if (!std::isfinite(l[0]) || !std::isfinite(l[1]) || !std::isfinite(l[2]))
        return;
    const Paint light = paintOf(lightColor);
    const Paint shadow = paintOf(shadowColor);
    if (!(light.alpha > 0) && !(shadow.alpha > 0))
        return;

    const HeightmapSmoother smoother(heightmap.data(), w, h, smoothFactor);
    const float* raw = heightmap.data();
    // A radius that is not above 0 has no slope: every pixel is flat ground.
    const float r = radius > 0 && std::isfinite(radius) ? radius : 0.0f;
    const bool profiled = bevelType == 0 || bevelType == 1;
    const std::uint8_t* maskPixels = coverage.data();
    const std::size_t maskRow = coverage.bytesPerRow();

    // Rounded up so the remainder gets a band: 120 rows make 3 bands, the last with 20 rows.
    const std::size_t bands = std::size_t((h + kBandRows - 1) / kBandRows);
    platform::Dispatch::apply(bands, [&](std::size_t band) {
        const int y0 = int(band) * kBandRows;
        const int y1 = std::min(h, y0 + kBandRows);
        // Holds one extra row on each side, because the normal at a band's first and last rows
        // reads the neighbouring smoothed rows.
        const SmoothedBand smoothed(smoother, w, h, y0, y1);
        for (int y = y0; y < y1; ++y) {
            const std::size_t rowStart = std::size_t(y) * std::size_t(w);
            std::uint8_t* destinationRow = bytes + rowStart * 4;
            const std::uint8_t* maskAlpha = maskPixels + std::size_t(y) * maskRow + 3;
            for (int x = 0; x < w; ++x) {
                const float a = float(maskAlpha[std::size_t(x) * 4]) * kOneOver255;
                if (isInnerBevel && !(a > 0))
                    continue;
                const float c = raw[rowStart + std::size_t(x)];
                // Flat ground facing straight up, kept when there is no radius or when a profiled
                // bevel has already ended at this height.
                float nx = 0;
                float ny = 0;
                float nz = 1;
                if (r > 0 && !(profiled && c > r)) {
                    const HeightmapNormal n = heightmapSurfaceNormalFromRows(c, smoothed.row(y - 1), smoothed.row(y),
                                                                              smoothed.row(y + 1), w, x);
                    if (profiled) {
                        // Dereferenced without a test because `profiled` admits only the two types
                        // that have a profile. With radius 10, type 0 at height 4 gives 0.6; type
                        // 1 gives 1 at height 5 and 0.5 at height 9.
                        float s = *bevelProfileFactor(bevelType, r, c);
                        if (bevelType == 0)
                            s = std::max(s, 0.0f);
                        nx = n.x * s;
                        ny = n.y * s;
                        // Blends the normal towards (0, 0, 1) as the profile fades, so the relief
                        // meets the flat ground without a step. At s = 0 the result is exactly
                        // flat.
                        nz = n.z * s + (1.0f - s);
                    } else {
                        nx = n.x, ny = n.y, nz = n.z;
                    }
                }
                // Without this an outer bevel would tint all the flat ground around the shape
                // whenever the light has a vertical part.
                if (!isInnerBevel && !(nz < 1))
                    continue;
                // The cosine between surface and light: its sign picks the paint and its size the
                // strength. The cap at 1 below absorbs rounding in the two unit vectors.
                const float d = nx * l[0] + ny * l[1] + nz * l[2];
                const bool lit = d >= 0;
                const Paint& paint = lit ? light : shadow;
                const float intensity = std::min(lit ? d : -d, 1.0f);
                float k = intensity * paint.alpha;
                if (isInnerBevel)
                    k *= a;
                if (!(k > 0))
                    continue;
                const float rest = 1.0f - k;
                std::uint8_t* p = destinationRow + std::size_t(x) * 4;
                // Source-over with a straight paint colour, bytes in blue, green, red, alpha
                // order. With k = 0.25, a component of 255 over 100 gives 63.75 + 75 = 138.75,
                // truncated to 138.
                p[0] = std::uint8_t(std::min(255.0f, paint.blue * k + float(p[0]) * rest));
                p[1] = std::uint8_t(std::min(255.0f, paint.green * k + float(p[1]) * rest));
                p[2] = std::uint8_t(std::min(255.0f, paint.red * k + float(p[2]) * rest));
                p[3] = std::uint8_t(std::min(255.0f, 255.0f * k + float(p[3]) * rest));
            }
        }
    });
}
