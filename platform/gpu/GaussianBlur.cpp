#include "platform/gpu/GaussianBlur.h"

#include "platform/gpu/GaussianBlurKernels.h"

#include "platform/foundation/ParallelRange.h"
#include "platform/foundation/ThreadKept.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace platform::gpu {

float* gaussianBlurScratchFloats(std::size_t count)
{
    struct Buffer {
        float* data = nullptr;
        std::size_t size = 0;
        ~Buffer() { std::free(data); }
    };
    Buffer& buffer = ThreadKept<Buffer>::mine();
    if (buffer.size < count) {
        std::free(buffer.data);
        buffer.data = nullptr;
        buffer.size = 0;
        const std::size_t bytes = (count * sizeof(float) + 63) / 64 * 64;
        buffer.data = static_cast<float*>(std::aligned_alloc(64, bytes));
        if (!buffer.data)
            throw std::bad_alloc();
        buffer.size = count;
    }
    return buffer.data;
}

int gaussianBlurBandShift(const void* row0, std::size_t stride)
{
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(row0) % 64;
    if (stride % 64 != 0 || offset % 4 != 0)
        return 0;
    // The first line boundary of a row lies (64 - offset) / 4 pixels in.
    const int firstBoundary = int((64 - offset) % 64 / 4);
    return (kGaussianBlurBandRows - firstBoundary) % kGaussianBlurBandRows;
}

namespace {

// The turned picture between the two walks of an 8-bit blur, kept by the calling thread like
// the scratch. Kept only up to a size that pictures blurred again and again reach (a 4096 x
// 4096 picture: 64 MB); a larger one is given back after its blur.
constexpr std::size_t kKeptTurnedBytes = std::size_t(64) << 20;

struct TurnedBuffer {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ~TurnedBuffer() { std::free(data); }
    std::uint8_t* get(std::size_t bytes)
    {
        if (size < bytes) {
            std::free(data);
            data = nullptr;
            size = 0;
            data = static_cast<std::uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64));
            if (!data)
                throw std::bad_alloc();
            size = bytes;
        }
        return data;
    }
    void giveBackIfLarge()
    {
        if (size > kKeptTurnedBytes) {
            std::free(data);
            data = nullptr;
            size = 0;
        }
    }
};

struct Coefficients {
    bool recursive = false;
    // Exact taps: weight of offsets 0...radius (symmetric).
    std::vector<float> taps;
    // Recursive: two second-order sections, added. Section k: causal
    // y[n] = n0 x[n] + n1 x[n-1] - d1 y[n-1] - d2 y[n-2], anti-causal
    // z[n] = m1 x[n+1] + m2 x[n+2] - d1 z[n+1] - d2 z[n+2].
    struct Section {
        float n0 = 0, n1 = 0, m1 = 0, m2 = 0, d1 = 0, d2 = 0;
    };
    Section section[2];
    // The same sections as cascades (GaussianBlurJob::cascade).
    struct Cascade {
        float g = 0, a1 = 0;
        float edge[4] = {};
    };
    Cascade cascade[2];
};

// One section as a cascade: the symmetric numerator A(z) = a0 + a1 (z + 1/z) of the section's
// causal and anti-causal halves over the common denominator D(z) D(1/z), and the anti-causal
// state at a line's end. The float recursion runs with the float poles, so the numerator is
// scaled for the section's exact gain at zero frequency with those (D(1) is small for large
// sigma and the rounding of d1, d2 would move it by parts per thousand). The numerator is
// applied as g x + a1 (second difference of x) with g = A(1): a0 and a1 are large against
// their sum (thousands of times at sigma 120), so a0 x + a1 (x[n-1] + x[n+1]) would lose that
// many times the rounding of a float, on flat colour too, where the second difference is 0.
Coefficients::Cascade cascadeOf(double n0, double n1, double m1, double m2, double d1, double d2)
{
    using C = std::complex<double>;
    Coefficients::Cascade c;
    const double gain = (n0 + n1 + m1 + m2) / (1 + d1 + d2);
    const double A0 = n0 + n1 * d1 + m1 * d1 + m2 * d2, A1 = n0 * d1 + n1 * d2 + m1 + m2 * d1;
    const double f1 = double(float(d1)), f2 = double(float(d2));
    const double target = gain * (1 + f1 + f2) * (1 + f1 + f2);
    c.g = float(target);
    c.a1 = float(A1 * target / (A0 + 2 * A1));
    // Past the end (n >= L - 1) y[n] = alpha p^(n-L) + beta q^(n-L), p and q the roots of
    // z^2 + d1 z + d2; a mode z^n comes out of the anti-causal all-pole as G(z) z^n.
    const C root = std::sqrt(C(f1 * f1 - 4 * f2, 0.0));
    const C p = (-f1 + root) / 2.0, q = (-f1 - root) / 2.0;
    const auto G = [&](C z) { return 1.0 / (1.0 + f1 * z + f2 * z * z); };
    double e[4];
    for (int i = 0; i < 2; ++i) {
        const double yL = i == 0 ? 1 : 0, yL1 = i == 0 ? 0 : 1;
        const C alpha = (yL1 - yL / q) / (1.0 / p - 1.0 / q), beta = yL - alpha;
        e[i] = (alpha * G(p) + beta * G(q)).real();
        e[2 + i] = (alpha * p * G(p) + beta * q * G(q)).real();
    }
    // From weights of (y[L], y[L-1]) to weights of (y[L], y[L] - y[L-1]).
    for (int r = 0; r < 2; ++r) {
        c.edge[2 * r] = float(e[2 * r] + e[2 * r + 1]);
        c.edge[2 * r + 1] = float(-e[2 * r + 1]);
    }
    return c;
}

// The fourth-order fit of exp(-x^2 / 2) as two damped cosine pairs, per unit sigma:
// h(n) = (a0 cos(w0 n/s) + a1 sin(w0 n/s)) e^(-b0 n/s) + (c0 cos(w1 n/s) + c1 sin(w1 n/s)) e^(-b1 n/s).
// Each pair is r p^n + conj(r p^n) with a complex pole p, which gives one second-order section
// for the causal half (n >= 0) and one for the anti-causal half (n < 0). Two sections side by
// side instead of one fourth-order recursion keep single precision accurate for large sigma,
// where the poles crowd towards 1. The numerators are normalised so the response sums to 1.
Coefficients recursiveCoefficients(double sigma)
{
    using C = std::complex<double>;
    const double a0 = 1.680, a1 = 3.735, b0 = 1.783, w0 = 0.6318;
    const double c0 = -0.6803, c1 = -0.2598, b1 = 1.723, w1 = 1.997;
    const C poles[2] = {std::exp(C(-b0 / sigma, w0 / sigma)), std::exp(C(-b1 / sigma, w1 / sigma))};
    const C residues[2] = {C(a0, -a1) * 0.5, C(c0, -c1) * 0.5};
    double n[2][4], d[2][2], sum = 0;
    for (int k = 0; k < 2; ++k) {
        const C p = poles[k], r = residues[k];
        d[k][0] = -2 * p.real();
        d[k][1] = std::norm(p);
        n[k][0] = 2 * r.real();
        n[k][1] = -2 * (r * std::conj(p)).real();
        n[k][2] = 2 * (r * p).real();
        n[k][3] = -2 * std::norm(p) * r.real();
        sum += (n[k][0] + n[k][1] + n[k][2] + n[k][3]) / (1 + d[k][0] + d[k][1]);
    }
    Coefficients k;
    k.recursive = true;
    for (int i = 0; i < 2; ++i) {
        k.section[i].n0 = float(n[i][0] / sum);
        k.section[i].n1 = float(n[i][1] / sum);
        k.section[i].m1 = float(n[i][2] / sum);
        k.section[i].m2 = float(n[i][3] / sum);
        k.section[i].d1 = float(d[i][0]);
        k.section[i].d2 = float(d[i][1]);
        k.cascade[i] = cascadeOf(n[i][0] / sum, n[i][1] / sum, n[i][2] / sum, n[i][3] / sum, d[i][0], d[i][1]);
    }
    return k;
}

Coefficients exactCoefficients(double sigma)
{
    Coefficients k;
    const int radius = GaussianBlur::supportRadius(sigma);
    std::vector<double> w(radius + 1);
    double sum = 0;
    for (int i = 0; i <= radius; ++i) {
        w[i] = std::exp(-double(i) * i / (2 * sigma * sigma));
        sum += i == 0 ? w[i] : 2 * w[i];
    }
    for (double v : w)
        k.taps.push_back(float(v / sum));
    return k;
}

Coefficients coefficientsFor(double sigma)
{
    return sigma < GaussianBlur::kExactTapsBelowSigma ? exactCoefficients(sigma) : recursiveCoefficients(sigma);
}

bool shouldBlur(int width, int height, double sigma)
{
    return width > 0 && height > 0 && std::isfinite(sigma) && sigma > 0;
}

std::atomic<int> laneLimit{0};
std::atomic<double> cascadeLimit{GaussianBlur::kCascadeUpToSigma};
std::atomic<int> turnedFromHeight{GaussianBlur::kTurnedRowsFromHeight};

const GaussianBlurKernelSet& kernels()
{
#if defined(MONDREL_BLUR_X86_KERNELS)
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const int limit = laneLimit.load(std::memory_order_relaxed);
    if (avx512 && (limit == 0 || limit >= 16))
        return gaussianBlurKernelsAvx512();
    if (avx2 && (limit == 0 || limit >= 8))
        return gaussianBlurKernelsAvx2();
#endif
    return gaussianBlurKernelsPortable();
}

// Horizontal pass (rows in groups, in place) then vertical pass (column strips, in place).
// Between the two the pixels are stored in their own format: for 8-bit pixels this rounds
// once in the middle, which keeps the blur within one level of the exact float result.
void runTurnedBlur(const GaussianBlurJob& job, const GaussianBlurKernelSet& set);

void runBlur(void* pixels, bool bytes, int width, int height, std::size_t stride, double sigma)
{
    const Coefficients k = coefficientsFor(sigma);
    GaussianBlurJob job;
    job.pixels = pixels;
    job.bytes = bytes;
    job.width = width;
    job.height = height;
    job.stride = stride;
    job.recursive = k.recursive;
    job.taps = k.taps.data();
    job.radius = k.recursive ? 0 : int(k.taps.size()) - 1;
    for (int i = 0; i < 2; ++i) {
        job.n0[i] = k.section[i].n0;
        job.n1[i] = k.section[i].n1;
        job.m1[i] = k.section[i].m1;
        job.m2[i] = k.section[i].m2;
        job.d1[i] = k.section[i].d1;
        job.d2[i] = k.section[i].d2;
        job.g[i] = k.cascade[i].g;
        job.a1[i] = k.cascade[i].a1;
        for (int e = 0; e < 4; ++e)
            job.edge[i][e] = k.cascade[i].edge[e];
    }
    job.cascade = k.recursive && sigma <= cascadeLimit.load(std::memory_order_relaxed);
    const GaussianBlurKernelSet& set = kernels();
    if (bytes && job.cascade && height >= turnedFromHeight.load(std::memory_order_relaxed)) {
        runTurnedBlur(job, set);
        return;
    }
    const int groups = (height - 1) / kGaussianBlurRowGroup + 1;
    const int strips = (width - 1) / set.stripPixels + 1;
    // A small picture (a shadow or a glow of one object: a few thousand pixels) is blurred on
    // the calling thread. Its few groups and strips are worth less than waking the workers,
    // which then spin and yield before they sleep again: with a thousand such blurs in a row
    // that cost more processor time than the blurs. Every group and strip is filtered alone,
    // so where it runs changes no result.
    if (std::int64_t(width) * height <= GaussianBlur::kOneThreadUpToPixels) {
        set.rows(job, 0, groups);
        set.strips(job, 0, strips);
        return;
    }
    parallelForRange(0, groups, 1, [&](std::int64_t begin, std::int64_t end) { set.rows(job, int(begin), int(end)); });
    parallelForRange(0, strips, 1, [&](std::int64_t begin, std::int64_t end) { set.strips(job, int(begin), int(end)); });
}

// 8-bit pixels with the cascade: the rows are blurred into a turned copy (its row x is column
// x), whose rows are then blurred back into the picture. The second walk goes along the turned
// rows instead of down the columns, which keeps its reads and its causal outputs close (see
// blurBandTransposed); each line gets exactly the arithmetic of the row groups' and the strips'
// walks, so the bytes are theirs. The copy's
// stride is one line more than its rows need: at a power-of-two stride the lines that a band
// writes would crowd into a few sets of the caches.
void runTurnedBlur(const GaussianBlurJob& job, const GaussianBlurKernelSet& set)
{
    TurnedBuffer& turned = ThreadKept<TurnedBuffer>::mine();
    const std::size_t turnedStride = (std::size_t(job.height) * 4 + 63) / 64 * 64 + 64;
    GaussianBlurJob across = job;
    across.target = turned.get(turnedStride * std::size_t(job.width));
    across.targetStride = turnedStride;
    GaussianBlurJob back = job;
    back.pixels = across.target;
    back.width = job.height;
    back.height = job.width;
    back.stride = turnedStride;
    back.target = job.pixels;
    back.targetStride = job.stride;
    across.bandShift = gaussianBlurBandShift(across.target, across.targetStride);
    back.bandShift = gaussianBlurBandShift(back.target, back.targetStride);
    across.padToChunks = true;
    const int bandsAcross = (job.height + across.bandShift - 1) / kGaussianBlurBandRows + 1;
    const int bandsBack = (job.width + back.bandShift - 1) / kGaussianBlurBandRows + 1;
    if (std::int64_t(job.width) * job.height <= GaussianBlur::kOneThreadUpToPixels) {
        set.rowsTransposed(across, 0, bandsAcross);
        set.rowsTransposed(back, 0, bandsBack);
    } else {
        parallelForRange(0, bandsAcross, 1, [&](std::int64_t begin, std::int64_t end) {
            set.rowsTransposed(across, int(begin), int(end));
        });
        parallelForRange(0, bandsBack, 1, [&](std::int64_t begin, std::int64_t end) {
            set.rowsTransposed(back, int(begin), int(end));
        });
    }
    turned.giveBackIfLarge();
}

} // namespace

int GaussianBlur::supportRadius(double sigma)
{
    if (!std::isfinite(sigma) || sigma <= 0)
        return 0;
    return std::max(1, int(std::ceil(4 * std::min(sigma, 1e8))));
}

double GaussianBlur::cascadeUpToSigma()
{
    return cascadeLimit.load(std::memory_order_relaxed);
}

void GaussianBlur::limitCascadeToSigma(double sigma)
{
    cascadeLimit.store(sigma, std::memory_order_relaxed);
}

int GaussianBlur::turnedRowsFromHeight()
{
    return turnedFromHeight.load(std::memory_order_relaxed);
}

void GaussianBlur::takeTurnedRowsFromHeight(int height)
{
    turnedFromHeight.store(std::max(0, height), std::memory_order_relaxed);
}

int GaussianBlur::vectorLanes()
{
    return kernels().lanes;
}

void GaussianBlur::limitVectorLanes(int lanes)
{
    laneLimit.store(std::max(0, lanes), std::memory_order_relaxed);
}

void GaussianBlur::blurRGBAFloat(float* pixels, int width, int height, std::size_t strideFloats, double sigma)
{
    if (pixels && shouldBlur(width, height, sigma) && strideFloats >= size_t(width) * 4)
        runBlur(pixels, false, width, height, strideFloats, sigma);
}

void GaussianBlur::blurBGRA8(std::uint8_t* pixels, int width, int height, std::size_t strideBytes, double sigma)
{
    if (pixels && shouldBlur(width, height, sigma) && strideBytes >= size_t(width) * 4)
        runBlur(pixels, true, width, height, strideBytes, sigma);
}

} // namespace platform::gpu

