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

struct HeightmapNormal {
    float x = 0;
    float y = 0;
    float z = 0;
};

// The surface normal at (x, y) from the raw map `raw` and its smoothed copy `smoothed`: away
// from the edges (2(Sl - Sr), 2(Su - Sd), 4) normalised, "up" being the previous row in memory;
// on the outermost rows and columns only the quadrants inside the map count. Inline: the lit
// reliefs ask it for every pixel.
inline HeightmapNormal heightmapSurfaceNormal(const float* raw, const float* smoothed, int width, int height, int x, int y)
{
    HeightmapNormal n;
    if (!raw || !smoothed || x < 0 || y < 0 || x >= width || y >= height)
        return n;
    const std::size_t w = std::size_t(width);
    const std::size_t i = std::size_t(y) * w + std::size_t(x);
    const float c = raw[i];
    const bool left = x > 0;
    const bool right = x + 1 < width;
    const bool up = y > 0;
    const bool down = y + 1 < height;
    const float sl = left ? smoothed[i - 1] : 0;
    const float sr = right ? smoothed[i + 1] : 0;
    const float su = up ? smoothed[i - w] : 0;
    const float sd = down ? smoothed[i + w] : 0;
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
