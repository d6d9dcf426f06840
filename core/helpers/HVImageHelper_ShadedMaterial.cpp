// A shaded material laid on a relief: every covered pixel of a heightmap takes the colour of the
// sphere-map pixel that stands for its surface orientation, mixed with a sample that spreads the
// map over the whole shape, and composited over the destination.

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVImageHelperHeightmap.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// 1 / 255 as coverage is read.
constexpr float kOneOver255 = 0.003921569f;
// Work items are bands of whole rows, as for the bevel painter: a band smooths the rows it
// lights just before, walks its memory in order and shares no cache line with another band.
constexpr int kBandRows = 50;

// A factor of 0 ... 1; one that is not a number counts as 0.
float unitFactor(float value)
{
    return value > 0 ? std::min(value, 1.0f) : 0.0f;
}

} // namespace

void HVImageHelper::
    applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
        const void*, std::uint8_t* bytes, const Heightmap& heightmap, float, const platform::Image& mask,
        bool useAlphaValueFromMask, const platform::Image& shadedImage, std::int32_t bevelType, float radius,
        float smoothFactor, float furtherRoundingFactor, float distributionFactor, const platform::Rect& distributionRect)
{
    if (!bytes || mask.isNull() || shadedImage.isNull())
        return;
    const int w = mask.width();
    const int h = mask.height();
    if (w < 1 || h < 1 || heightmap.size() != std::size_t(w) * std::size_t(h))
        return;
    const float rx = float(distributionRect.origin.x);
    const float ry = float(distributionRect.origin.y);
    const float rw = float(distributionRect.size.width);
    const float rh = float(distributionRect.size.height);
    // Outside this the position sample would leave the sphere map.
    if (!(rw > 0) || !(rh > 0) || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rw) || !std::isfinite(rh))
        return;
    platform::Image coverage;
    if (useAlphaValueFromMask) {
        coverage = mask.convertedToBGRA();
        if (coverage.isNull() || !coverage.data())
            return;
    }
    const platform::Image sphere = shadedImage.convertedToBGRA();
    if (sphere.isNull() || !sphere.data())
        return;
    const int sw = sphere.width();
    const int sh = sphere.height();
    const std::uint8_t* spherePixels = sphere.data();
    const std::size_t sphereRow = sphere.bytesPerRow();
    const std::uint8_t* maskPixels = coverage.isNull() ? nullptr : coverage.data();
    const std::size_t maskRow = coverage.isNull() ? 0 : coverage.bytesPerRow();

    const HeightmapSmoother smoother(heightmap.data(), w, h, smoothFactor);
    const float* raw = heightmap.data();
    const float r = std::isfinite(radius) ? radius : 0.0f;
    const float rounding = unitFactor(furtherRoundingFactor);
    const float spread = unitFactor(distributionFactor);
    const float keep = 1.0f - spread;
    const float halfColumns = float((sw - 1) / 2);
    const float centreColumn = float(sw / 2);
    const float halfRows = float((sh - 1) / 2);
    const float centreRow = float(sh / 2);
    const float halfW = rw * 0.5f;
    const float halfH = rh * 0.5f;

    const std::size_t bands = std::size_t((h + kBandRows - 1) / kBandRows);
    platform::Dispatch::apply(bands, [&](std::size_t band) {
        const int y0 = int(band) * kBandRows;
        const int y1 = std::min(h, y0 + kBandRows);
        // Only a relief with a bevel radius reads normals.
        const std::optional<SmoothedBand> smoothed =
            r > 0 ? std::optional<SmoothedBand>(std::in_place, smoother, w, h, y0, y1) : std::nullopt;
        for (int y = y0; y < y1; ++y) {
            const std::size_t rowStart = std::size_t(y) * std::size_t(w);
            std::uint8_t* destinationRow = bytes + rowStart * 4;
            const float dyRaw = (float(h - y) - ry - halfH) / halfH;
            for (int x = 0; x < w; ++x) {
                const float a = maskPixels ? float(maskPixels[std::size_t(y) * maskRow + std::size_t(x) * 4 + 3]) * kOneOver255
                                           : 1.0f;
                if (!(a > 0))
                    continue;
                // Orientation of the surface, flat beyond the bevel.
                float nx = 0;
                float ny = 0;
                if (r > 0) {
                    const float c = raw[rowStart + std::size_t(x)];
                    const bool profiled = bevelType == 0 || bevelType == 1;
                    if (!(profiled && rounding == 0 && c > r)) {
                        const HeightmapNormal n = heightmapSurfaceNormalFromRows(
                            c, smoothed->row(y - 1), smoothed->row(y), smoothed->row(y + 1), w, x);
                        float k = 1;
                        if (bevelType == 0)
                            k = std::max(rounding, (r - c) / r);
                        else if (bevelType == 1)
                            k = std::max(rounding, *bevelProfileFactor(1, r, c));
                        nx = std::clamp(n.x * k, -1.0f, 1.0f);
                        ny = std::clamp(n.y * k, -1.0f, 1.0f);
                    }
                }
                // Place in the distribution rect, pulled strictly inside the unit disc.
                float dx = (float(x) - rx - halfW) / halfW;
                float dy = dyRaw;
                const float q = dx * dx + dy * dy;
                if (q >= 0.95f) {
                    const float pull = 1.0f / std::sqrt(q + 0.05f);
                    dx *= pull;
                    dy *= pull;
                }
                const int normalColumn = int(nx * halfColumns + centreColumn);
                const int normalRow = int(ny * halfRows + centreRow);
                int column = int(float(sw) * spread * (0.5f * dx + 0.5f) + float(normalColumn) * keep);
                int row = int((float(sh) - (0.5f * dy + 0.5f) * float(sh)) * spread + float(normalRow) * keep);
                column = std::clamp(column, 0, sw - 1);
                row = std::clamp(row, 0, sh - 1);
                const std::uint8_t* p = spherePixels + std::size_t(row) * sphereRow + std::size_t(column) * 4;
                std::uint8_t* d = destinationRow + std::size_t(x) * 4;
                // Premultiplied source-over of the sphere pixel at coverage a.
                const float rest = 1.0f - float(p[3]) / 255.0f * a;
                for (int channel = 0; channel < 4; ++channel)
                    d[channel] = std::uint8_t(std::min(255.0f, float(p[channel]) * a + float(d[channel]) * rest));
            }
        }
    });
}
