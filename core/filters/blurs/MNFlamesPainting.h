#pragma once

// The painting of the flames filter: two-colour noise laid over a picture in the band of pixels
// closer to the object than the band width, strongest on the object and at the top of the
// picture, fading out across the band and (by the fading) towards the bottom.
//
// Pictures are 4 bytes per pixel, rows of 4 x width bytes without padding, the first row at the
// top, premultiplied blue, green, red, alpha. Distances are one float per pixel in the same
// order: pixels from the object, 0 on it, 0.5 - coverage on its anti-aliased edge.
//
// Threads: `paint` runs groups of whole rows as parallel tasks; each task writes only its own
// rows and reads the distances and the noise.

#include <cstddef>
#include <cstdint>

namespace MNFlamesPainting {

struct Parameters {
    // The band width in pixels (effects scaling x size, single precision, times the image scale).
    double bandWidth = 0;
    float opacity = 1;
    float fading = 0;
};

// How much of the flames the row keeps: 1 in the top band, 0 in the bottom band, falling
// linearly between; none where the two bands meet exactly (the pixel is left unpainted).
bool verticalFactorForRowOfHeightWithBandWidth(std::int64_t row, std::int64_t height, double bandWidth, float* factor);
// 1 on and inside the object, falling to 0 at the edge of the band.
float distanceFactorForDistanceWithBandWidth(float distance, double bandWidth);
// The strength of the pixel, 0 ... 1 (0 for a value that is not a number).
float strengthForPixel(float distance, std::int64_t row, std::int64_t height, const Parameters& parameters);
// Lays the noise pixel over the output pixel at strength L.
void paintPixelWithNoiseAtStrength(std::uint8_t* output, const std::uint8_t* noise, float strength);

// Paints every pixel of the picture of width x height closer than the band width; the others
// are left as they are. A band width not above 0 (or not a number) paints nothing.
void paint(std::uint8_t* picture, const float* distances, const std::uint8_t* noise, std::int64_t width,
           std::int64_t height, const Parameters& parameters);

} // namespace MNFlamesPainting
