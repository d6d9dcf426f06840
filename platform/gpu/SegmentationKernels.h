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
// of the current colour (alpha counting a third); the next mode is their mean position and
// colour (sums of whole pixel positions and bytes, exact). At most 20 steps; the search stops
// when the mode moves by less than 0.01 (squared, position in pixels and colour together). The
// mode's colour is written in the Lab bytes, alpha copied from the input. Each pixel's search
// is its own, so the output is the same on any number of workers.

//
// "rgbToLabImage": texture 0 (B, G, R, A bytes) to texture 1 (L, a, b, alpha bytes), width and
// height (unsigned) at 7 and 8; the formulas of labFromBGRA below.
//
// "dVxDVyDVFromImage": from the Lab texture 0, the colour distance on the Lab scale of every
// pixel to its right neighbour into buffer 1 ((w - 1) x h floats), to the one below into buffer 2
// (w x (h - 1)), and the larger of the two at every pixel into buffer 3 (w x h); texture 4 gets
// that per-pixel value as grey (clamped to a byte). Width and height at 7 and 8.
//
// "intensityBufferToNormalizedTexture": buffer 0 of width x height floats (7, 8) into texture 1:
// the value v is first brought to 0 ... 1 over the buffer's own range, given at 13 (lowest) and
// 14 (highest), then mapped from the input range at 9 ... 10 to the output range at 11 ... 12,
// and written as round(255 x result) into blue, green and red, alpha 255. A flat buffer gives 0.

namespace platform::gpu {

class Library;

inline constexpr int kEdgeWidth = 7;
inline constexpr int kEdgeHeight = 8;
inline constexpr int kEdgeInputMinimum = 9;
inline constexpr int kEdgeInputMaximum = 10;
inline constexpr int kEdgeOutputMinimum = 11;
inline constexpr int kEdgeOutputMaximum = 12;
inline constexpr int kEdgeBufferLowest = 13;
inline constexpr int kEdgeBufferHighest = 14;

// One pixel from B, G, R, A bytes to Lab bytes (L = 2.55 L*, a* + 128, b* + 128, alpha; D65
// white, sRGB transfer) and back; rounding halves away from zero.
void labFromBGRA(const unsigned char* bgra, unsigned char* lab);
void bgraFromLab(const unsigned char* lab, unsigned char* bgra);
// The colour distance of two Lab pixels on the Lab scale (L x 100 / 255, a - 128, b - 128,
// alpha / 3).
float labPixelDistance(const unsigned char* p, const unsigned char* q);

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
