#pragma once

// The per-pixel work of the image kernels over one row of premultiplied BGRA8 pixels (`count`
// pixels from `in` to `out`), eight pixels at a time with AVX2 where the processor has it and
// one at a time otherwise. Both forms evaluate the kernels' expressions in the same order of
// operations (no multiply fused with an add, every minimum and maximum keeping the scalar form's
// way with a value that is not a number; the wide form leaves out only holds that cannot change
// a value), so every processor gives the same bytes. The wide form keeps eight pixels' channels
// in a vector each where the channels share their alpha's terms. The kernels' contracts are
// written at their bodies (MNImageKernels.cpp, MNImageKernels_HDRGlow.cpp).

#include <cstdint>

namespace MNImageKernelRows {

// clamp_and_multiply: colour bounds per B, G, R, alpha bounds in 0 ... 255, the alpha factor.
struct Clamp
{
    float lo[3], hi[3];
    float minimumAlpha255, maximumAlpha255, factor;
};
void clamp(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count);
// Every colour minimum equal to its maximum: that colour (lo) at each pixel's resulting alpha.
void recolour(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count);

// sourceout_composite_color: the colour's B, G, R and the alpha scale (colour alpha x factor).
void sourceOut(const float bgrAndScale[4], const std::uint8_t* in, std::uint8_t* out, std::uint32_t count);
// sourceatop_composite_color: the colour's B, G, R times its alpha, and 1 - its alpha.
void sourceAtop(const float sharesAndKeep[4], const std::uint8_t* in, std::uint8_t* out, std::uint32_t count);
// multiply_alpha: every byte times the factor (at least 0); `count` counts bytes.
void multiply(float factor, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count);

// The HDR glow's focus pass: every byte times (1 - f) + f V^2, V = max(B, G, R) x (1 / A).
void focus(float focus, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count);
// The HDR glow's alphas from the vertical sums g (4 floats a pixel): the curve's values
// (steps + 2 of them, the last repeated) at clamp01(alpha sum / 255) x steps, interpolated
// linearly between the two about it.
void glowAlphas(const float* curve, int steps, const float* g, float* glowAlpha, std::uint32_t count);
// The HDR glow's overlay from the vertical sums g (4 floats a pixel), the glow alphas already
// looked up, the bias, and the source pixels under it.
void glowOverlay(const float* g, const float* glowAlpha, float bias, const std::uint8_t* in, std::uint8_t* out,
                 std::uint32_t count);

// Eight pixels at a time only when `wide`: lets tests compare both forms on one processor.
void useWideRows(bool wide);
bool wideRowsAvailable();

} // namespace MNImageKernelRows
