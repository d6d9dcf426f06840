#include "platform/gpu/GaussianBlur.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace platform::gpu {

namespace {

// Four channels of one pixel, one SIMD register.
typedef float v4 __attribute__((vector_size(16)));

constexpr int kStripWidth = 16; // pixels per column strip of the vertical pass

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
};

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

inline v4 splat(float f) { return v4{f, f, f, f}; }

// Scratch of one worker: a column strip (input and result), rings of section rows, a row of
// zeros for the outside and a row for the horizontal pass.
struct Scratch {
    std::vector<v4> x, y, ring, zero, row;
    void reserveStrip(int height, int width)
    {
        size_t n = size_t(height) * width;
        if (x.size() < n) {
            x.resize(n);
            y.resize(n);
        }
        if (ring.size() < size_t(6 * width))
            ring.resize(6 * width);
        if (zero.size() < size_t(width))
            zero.assign(width, splat(0));
    }
};

struct SectionVectors {
    v4 n0, n1, m1, m2, d1, d2;
    explicit SectionVectors(const Coefficients::Section& c)
        : n0(splat(c.n0)), n1(splat(c.n1)), m1(splat(c.m1)), m2(splat(c.m2)), d1(splat(c.d1)), d2(splat(c.d2))
    {
    }
};

// Filters R rows of n pixels at once (independent recursions interleave, which hides their
// latency) with both sections; `causal` holds R x n pixels of scratch. out(r, i, v) takes the
// causal plus anti-causal response.
template <int R, class Out>
void recursiveRows(const v4* const* x, v4* causal, int n, const Coefficients& k, Out out)
{
    const SectionVectors s(k.section[0]), t(k.section[1]);
    v4 x1[R], x2[R], p1[R], p2[R], q1[R], q2[R];
    for (int r = 0; r < R; ++r)
        x1[r] = x2[r] = p1[r] = p2[r] = q1[r] = q2[r] = splat(0);
    for (int i = 0; i < n; ++i) {
        for (int r = 0; r < R; ++r) {
            const v4 x0 = x[r][i];
            const v4 p0 = (s.n0 * x0 + s.n1 * x1[r] - s.d2 * p2[r]) - s.d1 * p1[r];
            const v4 q0 = (t.n0 * x0 + t.n1 * x1[r] - t.d2 * q2[r]) - t.d1 * q1[r];
            causal[size_t(i) * R + r] = p0 + q0;
            x1[r] = x0;
            p2[r] = p1[r], p1[r] = p0;
            q2[r] = q1[r], q1[r] = q0;
        }
    }
    for (int r = 0; r < R; ++r)
        x1[r] = x2[r] = p1[r] = p2[r] = q1[r] = q2[r] = splat(0);
    for (int i = n - 1; i >= 0; --i) {
        for (int r = 0; r < R; ++r) {
            const v4 p0 = (s.m1 * x1[r] + s.m2 * x2[r] - s.d2 * p2[r]) - s.d1 * p1[r];
            const v4 q0 = (t.m1 * x1[r] + t.m2 * x2[r] - t.d2 * q2[r]) - t.d1 * q1[r];
            out(r, i, causal[size_t(i) * R + r] + p0 + q0);
            x2[r] = x1[r], x1[r] = x[r][i];
            p2[r] = p1[r], p1[r] = p0;
            q2[r] = q1[r], q1[r] = q0;
        }
    }
}

template <class Out>
void exactRow(const v4* padded, int n, const Coefficients& k, Out out)
{
    // `padded` has radius zero pixels on both sides of the n pixels.
    const int radius = int(k.taps.size()) - 1;
    const v4* x = padded + radius;
    for (int i = 0; i < n; ++i) {
        v4 sum = splat(k.taps[0]) * x[i];
        for (int t = 1; t <= radius; ++t)
            sum += splat(k.taps[t]) * (x[i - t] + x[i + t]);
        out(i, sum);
    }
}

// Vertical pass over one strip of columns: load(y, dst) fills the strip's row y (w pixels),
// store(y, src) takes the result of row y.
template <class Load, class Store>
void verticalStrip(int w, int height, const Coefficients& k, Scratch& s, Load load, Store store)
{
    s.reserveStrip(height, w);
    v4* X = s.x.data();
    v4* Y = s.y.data();
    const v4* zero = s.zero.data();
    for (int y = 0; y < height; ++y)
        load(y, X + size_t(y) * w);
    auto xrow = [&](int y) -> const v4* { return y >= 0 && y < height ? X + size_t(y) * w : zero; };

    if (!k.recursive) {
        const int radius = int(k.taps.size()) - 1;
        for (int y = 0; y < height; ++y) {
            v4* out = Y; // one row of Y is enough: the input stays in X
            const v4* centre = xrow(y);
            const v4 t0 = splat(k.taps[0]);
            for (int i = 0; i < w; ++i)
                out[i] = t0 * centre[i];
            for (int t = 1; t <= radius; ++t) {
                const v4* up = xrow(y - t);
                const v4* down = xrow(y + t);
                const v4 tt = splat(k.taps[t]);
                for (int i = 0; i < w; ++i)
                    out[i] += tt * (up[i] + down[i]);
            }
            store(y, out);
        }
        return;
    }

    // Each section keeps its last three rows in a ring (rows outside the strip are 0).
    const SectionVectors S(k.section[0]), T(k.section[1]);
    v4* ring = s.ring.data();
    auto pRow = [&](int y) { return ring + size_t(((y % 3) + 3) % 3) * w; };
    auto qRow = [&](int y) { return ring + size_t(3 + ((y % 3) + 3) % 3) * w; };
    std::fill(ring, ring + 6 * size_t(w), splat(0));
    for (int y = 0; y < height; ++y) {
        const v4 *x0 = xrow(y), *x1 = xrow(y - 1);
        const v4 *p1 = pRow(y - 1), *p2 = pRow(y - 2), *q1 = qRow(y - 1), *q2 = qRow(y - 2);
        v4 *p0 = pRow(y), *q0 = qRow(y);
        v4* out = Y + size_t(y) * w;
        for (int i = 0; i < w; ++i) {
            p0[i] = S.n0 * x0[i] + S.n1 * x1[i] - S.d1 * p1[i] - S.d2 * p2[i];
            q0[i] = T.n0 * x0[i] + T.n1 * x1[i] - T.d1 * q1[i] - T.d2 * q2[i];
            out[i] = p0[i] + q0[i];
        }
    }
    std::fill(ring, ring + 6 * size_t(w), splat(0));
    for (int y = height - 1; y >= 0; --y) {
        const v4 *x1 = xrow(y + 1), *x2 = xrow(y + 2);
        const v4 *p1 = pRow(y + 1), *p2 = pRow(y + 2), *q1 = qRow(y + 1), *q2 = qRow(y + 2);
        v4 *p0 = pRow(y), *q0 = qRow(y);
        v4* sum = Y + size_t(y) * w;
        for (int i = 0; i < w; ++i) {
            p0[i] = S.m1 * x1[i] + S.m2 * x2[i] - S.d1 * p1[i] - S.d2 * p2[i];
            q0[i] = T.m1 * x1[i] + T.m2 * x2[i] - T.d1 * q1[i] - T.d2 * q2[i];
            sum[i] += p0[i] + q0[i];
        }
        store(y, sum);
    }
}

// Pixel formats: 8-bit (values 0...255 kept as floats) and float.
struct BytePixels {
    using T = std::uint8_t;
    static v4 load(const T* p)
    {
        typedef std::uint8_t u8x4 __attribute__((vector_size(4)));
        u8x4 b;
        std::memcpy(&b, p, 4);
        return __builtin_convertvector(b, v4);
    }
    static void store(T* p, v4 v)
    {
        typedef std::int32_t i32x4 __attribute__((vector_size(16)));
        typedef std::uint8_t u8x4 __attribute__((vector_size(4)));
        v = v + splat(0.5f);
        v = v < splat(0.0f) ? splat(0.0f) : v;
        v = v > splat(255.0f) ? splat(255.0f) : v;
        const float alpha = v[3];
        v = v > splat(alpha) ? splat(alpha) : v; // colour never above alpha
        u8x4 b = __builtin_convertvector(__builtin_convertvector(v, i32x4), u8x4);
        std::memcpy(p, &b, 4);
    }
};

struct FloatPixels {
    using T = float;
    static v4 load(const T* p)
    {
        v4 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(T* p, v4 v) { std::memcpy(p, &v, sizeof v); }
};

// Kept per thread between blurs: fresh buffers of this size would cost page faults every time.
Scratch& threadScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

bool shouldBlur(int width, int height, double sigma)
{
    return width > 0 && height > 0 && std::isfinite(sigma) && sigma > 0;
}

constexpr int kRowGroup = 4; // rows filtered together by the horizontal pass

// Horizontal pass (rows in groups, in place) then vertical pass (column strips, in place).
// Between the two the pixels are stored in their own format: for 8-bit pixels this rounds
// once in the middle, which keeps the blur within one level of the exact float result.
template <class Format>
void runBlur(typename Format::T* pixels, int width, int height, std::size_t stride, double sigma)
{
    using T = typename Format::T;
    const Coefficients k = coefficientsFor(sigma);
    auto row = [&](int y) { return pixels + size_t(y) * stride; };
    const int pad = k.recursive ? 0 : int(k.taps.size()) - 1;
    const int groups = (height + kRowGroup - 1) / kRowGroup;
    tbb::parallel_for(tbb::blocked_range<int>(0, groups), [&](const tbb::blocked_range<int>& range) {
        Scratch& s = threadScratch();
        const size_t lineLength = size_t(width) + 2 * pad;
        if (s.row.size() < lineLength * kRowGroup * 2)
            s.row.assign(lineLength * kRowGroup * 2, splat(0));
        for (int g = range.begin(); g != range.end(); ++g) {
            const int y0 = g * kRowGroup;
            const int rows = std::min(kRowGroup, height - y0);
            const v4* lines[kRowGroup];
            for (int r = 0; r < kRowGroup; ++r) {
                v4* line = s.row.data() + lineLength * r + pad;
                // The scratch is reused between blurs: the margins must be cleared each time.
                std::fill(line - pad, line, splat(0));
                std::fill(line + width, line + width + pad, splat(0));
                if (r < rows) {
                    const T* src = row(y0 + r);
                    for (int i = 0; i < width; ++i)
                        line[i] = Format::load(src + 4 * size_t(i));
                } else {
                    std::fill(line, line + width, splat(0));
                }
                lines[r] = line;
            }
            if (k.recursive) {
                v4* causal = s.row.data() + lineLength * kRowGroup;
                recursiveRows<kRowGroup>(lines, causal, width, k, [&](int r, int i, v4 v) {
                    if (r < rows)
                        Format::store(row(y0 + r) + 4 * size_t(i), v);
                });
            } else {
                for (int r = 0; r < rows; ++r)
                    exactRow(lines[r] - pad, width, k, [&](int i, v4 v) { Format::store(row(y0 + r) + 4 * size_t(i), v); });
            }
        }
    });

    const int strips = (width + kStripWidth - 1) / kStripWidth;
    tbb::parallel_for(tbb::blocked_range<int>(0, strips), [&](const tbb::blocked_range<int>& range) {
        Scratch& s = threadScratch();
        for (int strip = range.begin(); strip != range.end(); ++strip) {
            const int x0 = strip * kStripWidth;
            const int w = std::min(kStripWidth, width - x0);
            verticalStrip(
                w, height, k, s,
                [&](int y, v4* dst) {
                    const T* src = row(y) + 4 * size_t(x0);
                    for (int i = 0; i < w; ++i)
                        dst[i] = Format::load(src + 4 * size_t(i));
                },
                [&](int y, const v4* src) {
                    T* dst = row(y) + 4 * size_t(x0);
                    for (int i = 0; i < w; ++i)
                        Format::store(dst + 4 * size_t(i), src[i]);
                });
        }
    });
}

} // namespace

int GaussianBlur::supportRadius(double sigma)
{
    if (!std::isfinite(sigma) || sigma <= 0)
        return 0;
    return std::max(1, int(std::ceil(4 * std::min(sigma, 1e8))));
}

void GaussianBlur::blurRGBAFloat(float* pixels, int width, int height, std::size_t strideFloats, double sigma)
{
    if (pixels && shouldBlur(width, height, sigma) && strideFloats >= size_t(width) * 4)
        runBlur<FloatPixels>(pixels, width, height, strideFloats, sigma);
}

void GaussianBlur::blurBGRA8(std::uint8_t* pixels, int width, int height, std::size_t strideBytes, double sigma)
{
    if (pixels && shouldBlur(width, height, sigma) && strideBytes >= size_t(width) * 4)
        runBlur<BytePixels>(pixels, width, height, strideBytes, sigma);
}

} // namespace platform::gpu
