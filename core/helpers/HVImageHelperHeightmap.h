#pragma once

// The per-pixel pieces of the heightmaps that bevels, borders and materials share: the distance
// transform behind HVImageHelper's heightmaps, the smoothing of a map, its surface normal and the
// bevel profile.
//
// Maps are width x height floats, row by row. Nothing here keeps state.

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
// on the outermost rows and columns only the quadrants inside the map count.
HeightmapNormal heightmapSurfaceNormal(const float* raw, const float* smoothed, int width, int height, int x, int y);

// The bevel profile for a raw height c under a bevel of radius R pixels: round (type 0)
// (R - c) / R; flat (type 1) the same ramped up fivefold and clamped to 0 ... 1, so that it
// fades out between 0.8 R and R. Other types have no profile (none). A radius that is not above
// 0 has no bevel: the factor is 0.
std::optional<float> bevelProfileFactor(std::int32_t type, float radius, float height);
