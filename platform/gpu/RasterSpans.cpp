#include "platform/gpu/RasterSpans.h"

#include "platform/gpu/QuotientWalk.h"
#include "platform/gpu/RasterStores.h"

#include <algorithm>

namespace platform::gpu::raster {

namespace {

// Rows [ys, ye) of a triangle as a walk from row ys (at one sample, the pixel centre); false when
// none of them is drawn. An edge along the rows (A = 0) only limits which rows are: row ys + i is
// inside it while k + i * B256 >= 0, which holds from a first row on or up to a last one.
bool spanWalkFor(const Triangle& tri, int32_t ys, int32_t ye, uint32_t word, uint32_t inv, uint32_t under, SpanWalk& w)
{
    int64_t first = ys, end = ye;
    for (int e = 0; e < 3; ++e) {
        if (tri.A[e] != 0)
            continue;
        const int64_t k = tri.B[e] * (int64_t(ys) * 256 + 128) + tri.C[e], step = tri.B[e] * 256;
        if (step > 0)
            first = std::max(first, ys - floorDiv(k, step));
        else
            end = std::min(end, ys + floorDiv(k, -step) + 1);
    }
    if (first >= end)
        return false;
    for (int j = 0; j < 4; ++j) {
        w.u[j] = -kNoEdgeLimit;
        w.r[j] = w.du[j] = w.dr[j] = 0;
        w.d[j] = 1;
    }
    // A triangle's A values sum to zero, so it has at most two left and two right edges.
    int lefts = 0, rights = 2;
    const int64_t sampleY = first * 256 + 128;
    for (int e = 0; e < 3; ++e) {
        if (tri.A[e] == 0)
            continue;
        const int lane = tri.A[e] > 0 ? lefts++ : rights++;
        const int64_t k = tri.A[e] * 128 + tri.B[e] * sampleY + tri.C[e], a = tri.A[e] * 256;
        int64_t q, dq;
        QuotientWalk(k, tri.B[e] * 256, a > 0 ? a : -a).state(q, w.r[lane], dq, w.dr[lane], w.d[lane]);
        w.u[lane] = lane < 2 ? -q : -q - 1;
        w.du[lane] = -dq;
    }
    w.x0 = tri.x0;
    w.x1 = tri.x1;
    w.y0 = int32_t(first);
    w.y1 = int32_t(end);
    w.word = word;
    w.inv = inv;
    w.under = under;
    w.overUnder = sourceOver(word, under, inv);
    return true;
}

} // namespace

// Whether every draw of the pass blends one packed colour into one sample per BGRA8 pixel: its
// bands are drawn a row at a time (drawBandSpans).
bool drawsSpansByRow(const Target& t, const std::vector<PreparedDraw>& draws, size_t count)
{
    if (t.samples != 1 || t.format != PixelFormat::BGRA8Unorm || t.bpp != 4)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (draws[i].isOutline || !draws[i].uniform || draws[i].kind == BlendKind::Generic || !draws[i].packed.valid)
            return false;
    return true;
}


// Rows [y0, y1) of a texture whose pass draws only one-colour triangles at one sample. Every
// triangle reaching the band walks down it beside the others, so each row of the texture is
// cleared and blended with its spans in submission order while it is in the first-level cache:
// drawn in place, without a band of its own to copy out (a row is all the cache has to hold).
void drawBandSpans(std::span<const uint32_t> list, const std::vector<Triangle>& triangles,
                   const std::vector<PreparedDraw>& draws, const Target& t, Texture& texture, int32_t y0, int32_t y1,
                   std::optional<uint32_t> clearWord, Scratch& scratch)
{
    // Walks run to their triangle's last row, not the band's: those the band before left going on
    // are where this band starts (both lists are in submission order), the rest are set up here.
    std::vector<SpanWalk>& carried = scratch.walks;
    std::vector<uint32_t>& carriedTriangles = scratch.walkTriangles;
    if (scratch.walksAtRow != y0) {
        carried.clear();
        carriedTriangles.clear();
    }
    std::vector<SpanWalk>& walks = scratch.nextWalks;
    std::vector<uint32_t>& walkTriangles = scratch.nextWalkTriangles;
    walks.clear();
    walkTriangles.clear();
    size_t c = 0;
    int32_t x0 = int32_t(t.width), x1 = 0;
    for (uint32_t i : list) {
        while (c < carried.size() && carriedTriangles[c] < i)
            ++c;
        if (c < carried.size() && carriedTriangles[c] == i) {
            if (carried[c].y1 > y0) {
                walks.push_back(carried[c]);
                walkTriangles.push_back(i);
                x0 = std::min(x0, carried[c].x0);
                x1 = std::max(x1, carried[c].x1);
            }
            continue;
        }
        const Triangle& tri = triangles[i];
        const PreparedDraw& d = draws[tri.draw];
        // Replacing is source over with nothing of the destination kept.
        const uint32_t inv = d.kind == BlendKind::Replace ? 0 : 255 - d.packed.alpha;
        // A colour with nothing to add leaves the destination as it is.
        if (inv == 255 && d.packed.word == 0)
            continue;
        SpanWalk w;
        // Most pixels a translucent colour lands on in a clearing pass still hold the clear colour.
        if (!spanWalkFor(tri, std::max(tri.y0, y0), tri.y1, d.packed.word, inv, clearWord.value_or(0), w))
            continue;
        walks.push_back(w);
        walkTriangles.push_back(i);
        x0 = std::min(x0, tri.x0);
        x1 = std::max(x1, tri.x1);
    }
    std::swap(carried, walks);
    std::swap(carriedTriangles, walkTriangles);
    scratch.walksAtRow = y1;
    std::vector<SpanWalk>& bandWalks = carried;
    const RasterKernelSet& k = *t.kernels;
    if (x0 >= x1) {
        if (clearWord)
            storeClear(k, texture, false, nullptr, *clearWord, y0, y1, 0, t.width);
        return;
    }
    // Walks [first, end) are all that can draw row y: every walk before `first` has ended and
    // every one from `end` on starts below y. Both move down as y does (the walks are in
    // submission order, mostly also the order of their rows).
    std::vector<int32_t>& endsUpTo = scratch.walkRows;
    endsUpTo.resize(2 * bandWalks.size());
    int32_t* startsFrom = endsUpTo.data() + bandWalks.size();
    for (size_t i = 0, n = bandWalks.size(); i < n; ++i) {
        endsUpTo[i] = std::max(bandWalks[i].y1, i ? endsUpTo[i - 1] : bandWalks[i].y1);
        startsFrom[n - 1 - i] = std::min(bandWalks[n - 1 - i].y0, i ? startsFrom[n - i] : bandWalks[n - 1 - i].y0);
    }
    size_t first = 0, end = 0;
    for (int32_t y = y0; y < y1; ++y) {
        while (first < bandWalks.size() && endsUpTo[first] <= y)
            ++first;
        while (end < bandWalks.size() && startsFrom[end] <= y)
            ++end;
        uint32_t* row = reinterpret_cast<uint32_t*>(texture.row(uint32_t(y)));
        if (clearWord)
            k.fill(row + x0, size_t(x1 - x0), *clearWord);
        // The next row's columns are asked for while this one is drawn, a line at a time between
        // its spans: cleared at once, the row would wait for every line to come in.
        const uint8_t* next = uint32_t(y + 1) < t.height ? texture.row(uint32_t(y + 1)) + size_t(x0) * 4 : nullptr;
        k.blendSpanRow(row, bandWalks.data() + first, end > first ? end - first : 0, y, next, next ? size_t(x1 - x0) * 4 : 0);
    }
    // Columns no triangle reaches hold the clear colour.
    if (clearWord) {
        storeClear(k, texture, false, nullptr, *clearWord, y0, y1, 0, uint32_t(x0));
        storeClear(k, texture, false, nullptr, *clearWord, y0, y1, uint32_t(x1), t.width);
    }
}

} // namespace platform::gpu::raster
