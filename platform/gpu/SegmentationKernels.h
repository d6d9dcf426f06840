#pragma once

// The device's kernels of the picture segmentation, registered by name:
//
// "meanshift": mean-shift filtering of 8-bit Lab pixels (L, a, b, alpha; L byte = 2.55 L*,
// a and b bytes = a* + 128, b* + 128). Buffer 0 is read, buffer 1 written, both width x height
// x 4 bytes; bytes 7 width, 8 height, 9 spatial bandwidth (int), 10 colour bandwidth (float), 11
// and 12 the tile's top-left pixel. Thread (gx, gy) filters pixel (tile x + gx, tile y + gy).
// From the pixel's point the mode is sought with a flat window: the pixels within the spatial
// bandwidth (a disc, in pixels, around the current position rounded to a pixel) whose colour
// on the Lab scale (L x 100 / 255, a - 128, b - 128, alpha) lies within the colour bandwidth
// of the current colour (alpha counting a third). At most 20 steps; the search stops when the
// mode moves by less than 0.01 (squared, position in pixels and colour together). The mode's
// colour is written in the Lab bytes, alpha copied from the input. The sums run in a fixed
// order, so the output is the same on any number of workers.

namespace platform::gpu {

class Library;

inline constexpr int kMeanShiftInput = 0;
inline constexpr int kMeanShiftOutput = 1;
inline constexpr int kMeanShiftWidth = 7;
inline constexpr int kMeanShiftHeight = 8;
inline constexpr int kMeanShiftSpatialBandwidth = 9;
inline constexpr int kMeanShiftColorBandwidth = 10;
inline constexpr int kMeanShiftTileX = 11;
inline constexpr int kMeanShiftTileY = 12;

inline constexpr int kMeanShiftMaximumIterations = 20;
inline constexpr float kMeanShiftConvergence = 0.01f;

void registerSegmentationKernels(Library& library);

// One pixel's mode, as the kernel computes it (the benchmark's reference loop and the tests
// use it too): `lab` is width x height x 4 Lab bytes; writes 4 bytes to `out`.
void meanShiftPixel(const unsigned char* lab, int width, int height, int x, int y, int spatialBandwidth,
                    float colorBandwidth, unsigned char* out);

} // namespace platform::gpu
