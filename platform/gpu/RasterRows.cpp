#include "platform/gpu/RasterRows.h"

#include "platform/gpu/QuotientWalk.h"
#include "platform/gpu/RasterBlending.h"

#include <algorithm>
#include <cstring>

namespace platform::gpu::raster {

namespace {

// Where each row of a triangle starts and ends, walked down its rows. A sloped edge's value at
// pixel x of a row is k + A256 * x for each sample's k, so the first pixel a left edge (A > 0)
// lets in is -floor(k / A256) and the last a right edge lets in is floor(k / -A256): exact, and
// stepped from row to row without dividing. The sample with the largest k decides where a pixel
// starts to be touched, the smallest where it is covered; which sample that is stays the same on
// every row. With one sample the two are the same and every pixel touched is covered.
template <uint32_t S>
class RowWalk {
public:
    RowWalk(const Triangle& tri, const uint8_t* pos, int32_t ys) : x0_(tri.x0), x1_(tri.x1)
    {
        for (int e = 0; e < 3; ++e) {
            A256[e] = tri.A[e] * 256;
            B256_[e] = tri.B[e] * 256;
            for (uint32_t s = 0; s < S; ++s)
                K[e][s] = tri.A[e] * pos[2 * s] + tri.B[e] * (int64_t(ys) * 256 + pos[2 * s + 1]) + tri.C[e];
            for (uint32_t s = S; s < 4; ++s)
                K[e][s] = 0;
        }
        // A triangle has one or two left edges and one or two right ones; a missing one never
        // limits the row.
        for (int i = 0; i < 2; ++i)
            left_[i][0] = left_[i][1] = right_[i][0] = right_[i][1] = QuotientWalk::fixed(kNoLimit);
        int lefts = 0, rights = 0;
        for (int e = 0; e < 3; ++e) {
            if (tri.A[e] == 0) {
                flat_[flatCount_++] = e;
                continue;
            }
            uint32_t most = 0, least = 0;
            for (uint32_t s = 1; s < S; ++s) {
                most = K[e][s] > K[e][most] ? s : most;
                least = K[e][s] < K[e][least] ? s : least;
            }
            QuotientWalk* walks = tri.A[e] > 0 ? left_[lefts++] : right_[rights++];
            const int64_t d = A256[e] > 0 ? A256[e] : -A256[e];
            walks[0] = QuotientWalk(K[e][most], B256_[e], d);
            if (S > 1)
                walks[1] = QuotientWalk(K[e][least], walks[0]);
        }
    }

    // On to the next row.
    void advance()
    {
        if (S > 1 || flatCount_ > 0)
            for (int e = 0; e < 3; ++e)
                for (uint32_t s = 0; s < S; ++s)
                    K[e][s] += B256_[e];
        for (int i = 0; i < 2; ++i)
            for (uint32_t j = 0; j < (S > 1 ? 2 : 1); ++j) {
                left_[i][j].advance();
                right_[i][j].advance();
            }
    }

    // The row's pixels [l, r) that any sample of reaches, [il, ir) those covered whole (il = ir =
    // r when none are); false when no pixel is reached.
    bool span(int32_t& L, int32_t& IL, int32_t& IR, int32_t& R) const
    {
        bool partialRow = false;
        for (int i = 0; i < flatCount_; ++i) {
            uint32_t inside = 0;
            for (uint32_t s = 0; s < S; ++s)
                inside += K[flat_[i]][s] >= 0;
            if (inside == 0)
                return false;
            partialRow = partialRow || inside < S;
        }
        const int all = S > 1 ? 1 : 0;
        int64_t l = std::max<int64_t>(x0_, -std::min(left_[0][0].quotient(), left_[1][0].quotient()));
        int64_t r = std::min<int64_t>(x1_, std::min(right_[0][0].quotient(), right_[1][0].quotient()) + 1);
        if (l >= r)
            return false;
        int64_t il = std::max(l, -std::min(left_[0][all].quotient(), left_[1][all].quotient()));
        int64_t ir = std::min(r, std::min(right_[0][all].quotient(), right_[1][all].quotient()) + 1);
        if (partialRow || il >= ir)
            il = ir = r;
        // Inside the triangle's columns from here on.
        L = int32_t(l);
        R = int32_t(r);
        IL = int32_t(il);
        IR = int32_t(ir);
        return true;
    }

    // Exact per-sample edge values at pixel 0 of the row; the pixels at the span ends get their
    // masks from them.
    int64_t K[3][4];
    int64_t A256[3];

private:
    static constexpr int64_t kNoLimit = kNoEdgeLimit;
    int64_t B256_[3];
    // [edge][0]: the walk of the sample that reaches furthest out, [edge][1]: the one that
    // reaches least (with more than one sample).
    QuotientWalk left_[2][2], right_[2][2];
    int flat_[3];
    int flatCount_ = 0;
    int32_t x0_, x1_;
};

// The rows of a triangle of one colour that the integer kernels blend: nothing but the span
// ends between one row's pixels and the next's.
template <uint32_t S>
[[gnu::noinline]] void blendUniformRows(const Triangle& tri, const Target& t, int32_t ys, int32_t ye, uint32_t word,
                                        uint32_t inv, Scratch& scratch)
{
    RowWalk<S> walk(tri, t.positions, ys);
    int32_t touchedX0 = scratch.touchedX0, touchedX1 = scratch.touchedX1;
    const size_t pixelStride = size_t(4) * S;
    int32_t* rowTouched = scratch.rowTouched.data() + 2 * (ys - t.bandY0);
    const bool overClear = inv != 0 && scratch.clearWord;
    const uint32_t overClearWord = overClear ? sourceOver(word, *scratch.clearWord, inv) : 0;
    // Samples still holding the clear colour (or 0 in a loaded band) take its blend, known here.
    const uint32_t under = scratch.clearWord.value_or(0), overUnder = sourceOver(word, under, inv);
    for (int32_t py = ys; py < ye; ++py, rowTouched += 2) {
        if (py > ys)
            walk.advance();
        int32_t L, IL, IR, R;
        if (!walk.span(L, IL, IR, R))
            continue;
        touchedX0 = std::min(touchedX0, L);
        touchedX1 = std::max(touchedX1, R);
        const int32_t first = rowTouched[0], end = rowTouched[1];
        rowTouched[0] = std::min(first, L);
        rowTouched[1] = std::max(end, R);
        uint8_t* row = t.row(py);
        if (overClear && (IL < first || IR > end) && IL < IR) {
            // Covered pixels no triangle has touched yet take the clear word blended once.
            uint32_t* words = reinterpret_cast<uint32_t*>(row);
            const int32_t a = std::min(IR, std::max(IL, first)), b = std::max(a, std::min(IR, end));
            if (a > IL)
                t.kernels->fill(words + size_t(IL) * S, size_t(a - IL) * S, overClearWord);
            if (IR > b)
                t.kernels->fill(words + size_t(b) * S, size_t(IR - b) * S, overClearWord);
            if (b > a)
                t.kernels->blendRowOver(words, walk.K, walk.A256, S, a, a, b, b, word, inv, under, overUnder);
            if constexpr (S > 1) {
                t.kernels->blendRowOver(words, walk.K, walk.A256, S, L, IL, IL, IL, word, inv, under, overUnder);
                t.kernels->blendRowOver(words, walk.K, walk.A256, S, IR, IR, IR, R, word, inv, under, overUnder);
            }
            continue;
        }
        if (S > 1 && py + 1 < ye) {
            // The next row's edge pixels are a row of the band away (not in the first-level
            // cache) and are read for their samples; ask for them while this row is drawn.
            const uint8_t* next = row + t.rowBytes;
            __builtin_prefetch(next + size_t(L) * pixelStride, 1);
            __builtin_prefetch(next + size_t(R - 1) * pixelStride, 1);
        }
        if constexpr (S == 1) {
            // Every pixel a single sample reaches is covered.
            uint32_t* run = reinterpret_cast<uint32_t*>(row) + L;
            if (inv == 0)
                t.kernels->fill(run, size_t(R - L), word);
            else
                t.kernels->sourceOver(run, size_t(R - L), word, inv);
        } else {
            t.kernels->blendRowOver(reinterpret_cast<uint32_t*>(row), walk.K, walk.A256, S, L, IL, IR, R, word, inv, under,
                                    overUnder);
        }
    }
    scratch.touchedX0 = touchedX0;
    scratch.touchedX1 = touchedX1;
}

template <uint32_t S>
void drawTriangleRowsOf(const Triangle& tri, const PreparedDraw& d, const Target& t, int32_t rowBegin, int32_t rowEnd,
                        Scratch& scratch)
{
    const int32_t ys = std::max(tri.y0, rowBegin), ye = std::min(tri.y1, rowEnd);
    const uint8_t* pos = t.positions;
    const bool fast = d.uniform && d.kind != BlendKind::Generic;
    const Packed packed = fast ? d.packed : Packed{0, 0, false};
    const bool packedFast = fast && packed.valid;
    // Replacing is source over with nothing of the destination kept.
    const uint32_t edgeInv = d.kind == BlendKind::Replace ? 0 : 255 - packed.alpha;
    // A colour with nothing to add leaves the destination as it is.
    if (packedFast && edgeInv == 255 && packed.word == 0)
        return;
    const size_t pixelStride = t.bpp * S;
    if (packedFast) {
        blendUniformRows<S>(tri, t, ys, ye, packed.word, edgeInv, scratch);
        return;
    }
    RowWalk<S> walk(tri, pos, ys);
    const auto& K = walk.K;
    const auto& A256 = walk.A256;
    auto maskAt = [&](int32_t px) {
        uint32_t m = 0;
        for (uint32_t s = 0; s < S; ++s) {
            const int64_t any = (K[0][s] + A256[0] * px) | (K[1][s] + A256[1] * px) | (K[2][s] + A256[2] * px);
            m |= uint32_t(any >= 0) << s;
        }
        return m;
    };
    auto masksOf = [&](int32_t from, int32_t count, uint8_t* out) {
        if (count < 4) {
            for (int32_t i = 0; i < count; ++i)
                out[i] = uint8_t(maskAt(from + i));
        } else {
            t.kernels->edgeMasks(K, A256, S, from, count, out);
        }
    };

    for (int32_t py = ys; py < ye; ++py) {
        if (py > ys)
            walk.advance();
        int32_t L, IL, IR, R;
        if (!walk.span(L, IL, IR, R))
            continue;
        scratch.touchedX0 = std::min(scratch.touchedX0, L);
        scratch.touchedX1 = std::max(scratch.touchedX1, R);
        int32_t* rowTouched = scratch.rowTouched.data() + 2 * (py - t.bandY0);
        rowTouched[0] = std::min(rowTouched[0], L);
        rowTouched[1] = std::max(rowTouched[1], R);
        uint8_t* row = t.row(py);
        if (py + 1 < ye) {
            // The next row's edge pixels are a row of the band away (not in the first-level
            // cache); ask for them while this row is drawn.
            const uint8_t* next = row + t.rowBytes;
            __builtin_prefetch(next + size_t(L) * pixelStride, 1);
            __builtin_prefetch(next + size_t(R > 0 ? R - 1 : 0) * pixelStride, 1);
        }
        uint8_t* masks = scratch.masks.data();
        if (IL > L)
            masksOf(L, IL - L, masks);
        if (R > IR)
            masksOf(IR, R - IR, masks + (IR - L));

        // General path: one fragment call for the covered run, then blend.
        int32_t first = -1, last = -1;
        for (int32_t px = L; px < IL; ++px)
            if (masks[px - L]) {
                if (first < 0)
                    first = px;
                last = px;
            }
        if (IL < IR) {
            std::memset(masks + (IL - L), int(t.fullMask), size_t(IR - IL));
            if (first < 0)
                first = IL;
            last = IR - 1;
        }
        for (int32_t px = IR; px < R; ++px)
            if (masks[px - L]) {
                if (first < 0)
                    first = px;
                last = px;
            }
        if (first < 0)
            continue;
        const float* colors = d.uniformColor;
        if (!d.uniform) {
            FragmentSpan span;
            span.x = first;
            span.y = py;
            span.count = last - first + 1;
            span.varyingCount = d.varyingCount;
            span.sampleCount = S;
            const double cx = first + 0.5, cy = py + 0.5;
            const double* plane = d.planes.data() + tri.plane;
            for (uint32_t k = 0; k < d.varyingCount; ++k) {
                scratch.varyings[k] = float(plane[3 * k] * cx + plane[3 * k + 1] * cy + plane[3 * k + 2]);
                scratch.steps[k] = float(plane[3 * k]);
            }
            span.varyings = scratch.varyings;
            span.varyingStepX = scratch.steps;
            d.fragment->fragmentBody()(span, *d.fragmentBindings, scratch.rgba.data());
            colors = scratch.rgba.data();
        }
        if (!d.uniform && d.kind != BlendKind::Generic) {
            // The span's colours packed in one go; while all are valid premultiplied colours
            // (or are replacing), each pixel is blended from its word as blendPixel would.
            uint32_t* words = scratch.words.data();
            const bool valid = t.kernels->packColors(colors, words, size_t(last - first + 1));
            if (valid || d.kind == BlendKind::Replace) {
                const bool replace = d.kind == BlendKind::Replace;
                uint32_t* span = reinterpret_cast<uint32_t*>(row + size_t(first) * pixelStride);
                if (replace && S == 1 && IL < IR) {
                    // The covered pixels take their words as they are; only the ends are masked.
                    std::memcpy(row + size_t(IL) * pixelStride, words + (IL - first), size_t(IR - IL) * 4);
                    t.kernels->blendPixelWords(span, words, masks + (first - L), size_t(IL - first), S, replace);
                    t.kernels->blendPixelWords(reinterpret_cast<uint32_t*>(row + size_t(IR) * pixelStride),
                                               words + (IR - first), masks + (IR - L), size_t(last + 1 - IR), S, replace);
                } else {
                    t.kernels->blendPixelWords(span, words, masks + (first - L), size_t(last - first + 1), S, replace);
                }
                continue;
            }
        }
        for (int32_t px = first; px <= last; ++px) {
            const uint32_t m = masks[px - L];
            if (m)
                blendPixel(row + px * pixelStride, m, d.uniform ? colors : colors + 4 * (px - first), d, t);
        }
    }
}

} // namespace

void drawTriangleRows(const Triangle& tri, const PreparedDraw& d, const Target& t, int32_t rowBegin, int32_t rowEnd,
                      Scratch& scratch)
{
    switch (t.samples) {
    case 4: return drawTriangleRowsOf<4>(tri, d, t, rowBegin, rowEnd, scratch);
    case 2: return drawTriangleRowsOf<2>(tri, d, t, rowBegin, rowEnd, scratch);
    default: return drawTriangleRowsOf<1>(tri, d, t, rowBegin, rowEnd, scratch);
    }
}

} // namespace platform::gpu::raster
