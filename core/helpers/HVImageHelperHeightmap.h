#pragma once

// The per-pixel pieces of the heightmaps that bevels, borders and materials share: the distance
// transform behind HVImageHelper's heightmaps, the smoothing of a map, its surface normal and the
// bevel profile.
//
// Maps are width x height floats, row by row. Nothing here keeps state.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// "No distance yet": the value of pixels that have no object pixel to measure to.
inline constexpr float kHeightmapNoDistance = 1000000.0f;

// The anti-aliased Euclidean distance transform (eight-neighbour sweeps in single precision).
// `coverage` holds 1 for pixels distances are measured to, 0 for free pixels and partial
// coverage between; the offsets are working memory of width x height each, `distance` receives
// the map. Offsets are 16-bit: sides above 32,767 are refused (nothing written). Sides under 2
// leave everything untouched. Returns the number of sweeps made (0 when nothing was done).
int heightmapfunc(const float* coverage, int width, int height, std::int16_t* xOffsets, std::int16_t* yOffsets,
                  float* distance);

// The map averaged over a window of (2r + 1)^2 pixels, r the smooth factor truncated (negative
// and not-a-number factors are 0, so that the result is a copy), each neighbour weighted
// 1 / (1 + |dx| / 2 + |dy| / 2); pixels outside the map are left out. Rows in parallel.
std::vector<float> smoothedHeightmap(const float* heightmap, int width, int height, float smoothFactor);

// The same smoothing one row at a time, for painters that smooth a band of rows just before
// they light it (a whole smoothed copy of a large map is written once and read back from
// memory). Every row equals smoothedHeightmap's to the bit. The map is not copied: it must
// outlive the smoother. Safe to use from several threads at once.
class HeightmapSmoother {
public:
    HeightmapSmoother(const float* heightmap, int width, int height, float smoothFactor);

    // Row y (0 <= y < height) of the smoothed map into `out`, width floats.
    void smoothRow(int y, float* out) const;

private:
    void smoothPixels(int y, int x0, int x1, float* out) const;

    const float* m_heightmap = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_radius = 0;
    std::vector<float> m_weights;
    // The weights of a whole window added in the order a pixel adds them, for pixels whose
    // window lies wholly inside the map.
    double m_wholeWindowWeight = 0;
};

// The smoothed rows one band of rows [y0, y1) of a painter reads: its own and one on either side,
// smoothed when the band is made, in memory of the band's own.
class SmoothedBand {
public:
    SmoothedBand(const HeightmapSmoother& smoother, int width, int height, int y0, int y1);

    // Row y of the smoothed map for y0 - 1 <= y <= y1; null outside the map, as the normal's
    // edge rule wants.
    const float* row(int y) const
    {
        return y >= m_first && y < m_end ? m_rows.get() + std::size_t(y - m_first) * std::size_t(m_width) : nullptr;
    }

private:
    int m_width = 0;
    int m_first = 0;
    int m_end = 0;
    std::unique_ptr<float[]> m_rows;
};

struct HeightmapNormal {
    float x = 0;
    float y = 0;
    float z = 0;
};

// The surface normal at column x of a row from the raw height c there and the smoothed rows
// above, at and below it (`smoothedUp` / `smoothedDown` null on the map's first / last row), as
// heightmapSurfaceNormal gives it. For painters that keep only a band of smoothed rows.
inline HeightmapNormal heightmapSurfaceNormalFromRows(float c, const float* smoothedUp, const float* smoothedRow,
                                                      const float* smoothedDown, int width, int x)
{
    HeightmapNormal n;
    const bool left = x > 0;
    const bool right = x + 1 < width;
    const bool up = smoothedUp != nullptr;
    const bool down = smoothedDown != nullptr;
    const float sl = left ? smoothedRow[x - 1] : 0;
    const float sr = right ? smoothedRow[x + 1] : 0;
    const float su = up ? smoothedUp[x] : 0;
    const float sd = down ? smoothedDown[x] : 0;
    if (left && up) {
        n.x += sl - 2 * c, n.y += su - 2 * c, n.z += 1;
    }
    if (right && up) {
        n.x += 2 * c - sr, n.y += su - 2 * c, n.z += 1;
    }
    if (left && down) {
        n.x += sl - 2 * c, n.y += 2 * c - sd, n.z += 1;
    }
    if (right && down) {
        n.x += 2 * c - sr, n.y += 2 * c - sd, n.z += 1;
    }
    const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
    if (squared >= 1.1754944e-38f) {
        const float length = std::sqrt(squared);
        n.x /= length, n.y /= length, n.z /= length;
    }
    return n;
}

// The surface normal at (x, y) from the raw map `raw` and its smoothed copy `smoothed`: away
// from the edges (2(Sl - Sr), 2(Su - Sd), 4) normalised, "up" being the previous row in memory;
// on the outermost rows and columns only the quadrants inside the map count. Inline: the lit
// reliefs ask it for every pixel.
inline HeightmapNormal heightmapSurfaceNormal(const float* raw, const float* smoothed, int width, int height, int x, int y)
{
    if (!raw || !smoothed || x < 0 || y < 0 || x >= width || y >= height)
        return {};
    const std::size_t w = std::size_t(width);
    const float* row = smoothed + std::size_t(y) * w;
    return heightmapSurfaceNormalFromRows(raw[std::size_t(y) * w + std::size_t(x)], y > 0 ? row - w : nullptr, row,
                                          y + 1 < height ? row + w : nullptr, width, x);
}

// The bevel profile for a raw height c under a bevel of radius R pixels: round (type 0)
// (R - c) / R; flat (type 1) the same ramped up fivefold and clamped to 0 ... 1, so that it
// fades out between 0.8 R and R. Other types have no profile (none). A radius that is not above
// 0 has no bevel: the factor is 0.
inline std::optional<float> bevelProfileFactor(std::int32_t type, float radius, float height)
{
    if (type != 0 && type != 1)
        return std::nullopt;
    if (!(radius > 0))
        return 0.0f;
    const float f = (radius - height) / radius;
    if (type == 0)
        return f;
    if (f > 0.2f)
        return 1.0f;
    if (f < 0)
        return 0.0f;
    return std::min(5 * f, 1.0f);
}
