#pragma once

// The one Gaussian blur of the system: the image kernel of the device and the named blur
// filter of platform::imaging both call it.
//
// Contract: a separable Gaussian of standard deviation sigma (pixels), everything outside the
// buffer being transparent (zero). Small sigma (below kExactTapsBelowSigma) uses the exact
// sampled Gaussian truncated at ceil(4 sigma) and renormalised; larger sigma uses a fourth-order
// recursive approximation (a causal plus an anti-causal pass per direction, so the cost per
// pixel does not depend on sigma). Measured against the analytic Gaussian, the response to a
// single point stays within 0.2 % of the analytic peak for sigma >= 0.8 (measured: under
// 0.1 % from sigma 0.8 to 120; below 0.8 sampling itself departs from the analytic curve).
// Sigma <= 0 or not finite leaves the pixels unchanged.
//
// Work is spread over the cores with oneTBB: columns in strips for the vertical direction,
// rows in groups of four for the horizontal one (a small picture stays on the calling thread);
// tall 8-bit pictures blurred with the cascade walk the columns as the rows of a turned copy
// instead (see kTurnedRowsFromHeight). The 4 channels of a pixel times 4 columns or
// rows are filtered as one vector; the kernel is picked at run time from the widest the
// processor has (AVX-512, AVX2, or 4-float vectors anywhere), so the build itself needs
// no particular processor.

#include <cstddef>
#include <cstdint>

namespace platform::gpu {

class GaussianBlur {
public:
    static constexpr double kExactTapsBelowSigma = 3.0;
    // The recursion runs each of its two sections as a cascade up to this sigma: the section's
    // symmetric numerator, then a causal and an anti-causal all-pole pass (12 multiplies a
    // sample where the causal and anti-causal halves side by side take 16, and the way back
    // reads only the causal output). Its rounding grows as sigma squared where the halves' grows
    // as sigma, yet up to 120 it stays below theirs (which drift from the exact filter's level
    // at zero frequency): against the same filter in double precision, a 2048 x 2048 picture at
    // sigma 120 is off by 0.002 levels on average, where the halves are off by 0.016. Above
    // 128, the halves side by side.
    static constexpr double kCascadeUpToSigma = 128.0;
    // Pictures of at most this many pixels (about a tenth of a millisecond of blurring on one
    // core) are blurred on the calling thread alone.
    static constexpr std::int64_t kOneThreadUpToPixels = 128 * 128;

    // Premultiplied float RGBA (4 floats per pixel), rows of strideFloats floats, in place.
    static void blurRGBAFloat(float* pixels, int width, int height, std::size_t strideFloats, double sigma);
    // Premultiplied 8-bit pixels, 4 bytes per pixel in any channel order (every channel is
    // blurred alike), rows of strideBytes bytes, in place. Results are rounded to nearest and
    // keep colour <= alpha.
    static void blurBGRA8(std::uint8_t* pixels, int width, int height, std::size_t strideBytes, double sigma);

    // Floats per vector of the kernel the blurs use now (16, 8 or 4).
    static int vectorLanes();
    // Caps the vector width used from now on, for every thread (0 lifts the cap; below 4 means
    // 4): lets tests and benchmarks run the narrower kernels on a processor that has the wider
    // ones. Every width gives the same values, bit for bit: no kernel fuses a multiply and an
    // add.
    static void limitVectorLanes(int lanes);

    // The sigma up to which the recursion runs as cascades (kCascadeUpToSigma unless set; 0
    // never): lets tests compare the two forms of the same filter.
    static double cascadeUpToSigma();
    static void limitCascadeToSigma(double sigma);

    // 8-bit pictures blurred with the cascade, at least this tall, walk their columns as the
    // rows of a turned copy; shorter ones walk down strips of columns. A strip keeps the causal
    // outputs of its whole height, 512 bytes a row, until the way back: from 1024 rows on that
    // is more than a core's second-level cache, and the turned walk, whose reads and causal
    // outputs stay close, is as fast (measured: even at 1024 to 1536, 5 to 11 % faster at 2000
    // to 2560) where below the strips are faster (by 3 % at 800, 10 % at 400). Every line gets
    // the same arithmetic either way, so the bytes are the same.
    static constexpr int kTurnedRowsFromHeight = 1024;
    // The height from which the turned walk is taken (kTurnedRowsFromHeight unless set; 0
    // always): lets tests compare the two walks.
    static int turnedRowsFromHeight();
    static void takeTurnedRowsFromHeight(int height);

    // How far the blur reaches, in pixels, for the accuracy above: ceil(4 sigma), 0 for no blur.
    static int supportRadius(double sigma);
};

} // namespace platform::gpu
