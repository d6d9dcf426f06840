#pragma once

// The colour quantiser as it first worked, pixel by pixel and in the plainest way: one straight
// colour a pixel, the exact colours or a histogram of every pixel, then every pixel mapped
// through its bin and a full search of the palette. The quantiser the writer uses works run by
// run and searches the palette from the nearest green outwards, and must give exactly these
// indices and this palette (files written before and after read back the same).

#include "platform/imageio/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace imageiotest::perpixel {


inline constexpr std::uint32_t kTransparent = 0xffffffffu;
inline constexpr int kBins = 32 * 32 * 32;

struct Bin {
    std::uint32_t count = 0;
    std::uint64_t r = 0, g = 0, b = 0;
};

inline int binOf(std::uint32_t rgb)
{
    return int(((rgb >> 19) & 31) << 10 | ((rgb >> 11) & 31) << 5 | ((rgb >> 3) & 31));
}

// Straight 0xRRGGBB of a premultiplied pixel, or kTransparent.
inline std::uint32_t straightColor(const std::uint8_t* p)
{
    const unsigned a = p[3];
    if (a < 128)
        return kTransparent;
    unsigned b = p[0], g = p[1], r = p[2];
    if (a != 255) {
        b = std::min(255u, b * 255 / a);
        g = std::min(255u, g * 255 / a);
        r = std::min(255u, r * 255 / a);
    }
    return r << 16 | g << 8 | b;
}

// Open addressing over a small table: 1024 slots for at most 256 colours.
struct ExactColors {
    static std::uint32_t slotOf(std::uint32_t c) { return (c * 2654435761u) >> 22; }
    std::uint32_t find(std::uint32_t c) const
    {
        std::uint32_t slot = slotOf(c);
        while (table[slot] != kTransparent && table[slot] != c)
            slot = (slot + 1) & 1023;
        return slot;
    }
    std::array<std::uint32_t, 1024> table;
    std::array<std::uint8_t, 1024> index;
};

// Exact colours when they fit in `limit`; false otherwise. Runs of one colour (most of flat
// artwork) cost one comparison a pixel.
inline bool collectExact(const std::vector<std::uint32_t>& colors, int limit, std::vector<std::uint32_t>& out, ExactColors& exact)
{
    exact.table.fill(kTransparent);
    std::uint32_t last = kTransparent;
    for (std::uint32_t c : colors) {
        if (c == kTransparent || c == last)
            continue;
        last = c;
        const std::uint32_t slot = exact.find(c);
        if (exact.table[slot] == c)
            continue;
        if (int(out.size()) == limit)
            return false;
        exact.table[slot] = c;
        out.push_back(c);
    }
    return true;
}

// A box of the colour cube: its bounds (inclusive, 0..31) and the occupied bins inside it,
// kept as the range [begin, end) of one shared list of bin numbers. Boxes partition that list,
// so a split and a shrink walk only the bins that hold pixels, never the empty cells of the
// cube (a frame of flat artwork fills a few thousand of the 32,768).
struct Box {
    int lo[3];
    int hi[3];
    std::uint64_t count;
    std::size_t begin;
    std::size_t end;
};

inline int channelOf(int bin, int axis) { return (bin >> (10 - 5 * axis)) & 31; }

inline void shrink(Box& box, const std::vector<Bin>& bins, const std::vector<int>& members)
{
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    std::uint64_t count = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const int bin = members[i];
        count += bins[std::size_t(bin)].count;
        for (int axis = 0; axis < 3; ++axis) {
            const int v = channelOf(bin, axis);
            lo[axis] = std::min(lo[axis], v), hi[axis] = std::max(hi[axis], v);
        }
    }
    box.count = count;
    if (count == 0)
        return;
    std::memcpy(box.lo, lo, sizeof lo);
    std::memcpy(box.hi, hi, sizeof hi);
}

// `members`: the occupied bins, in any order.
inline std::vector<std::uint32_t> medianCut(const std::vector<Bin>& bins, std::vector<int>& members, int limit)
{
    std::vector<Box> boxes;
    boxes.push_back(Box {{0, 0, 0}, {31, 31, 31}, 0, 0, members.size()});
    shrink(boxes.back(), bins, members);
    while (int(boxes.size()) < limit) {
        // Split the box with the most pixels times its longest side (green weighted highest,
        // as the eye is most sensitive to it).
        static const int weight[3] = {3, 4, 2};
        int best = -1;
        std::uint64_t bestScore = 0;
        int bestAxis = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                const int side = boxes[i].hi[axis] - boxes[i].lo[axis];
                const std::uint64_t score = boxes[i].count * std::uint64_t(side * weight[axis]);
                if (side > 0 && score > bestScore) {
                    bestScore = score;
                    best = int(i);
                    bestAxis = axis;
                }
            }
        }
        if (best < 0)
            break;
        Box& box = boxes[std::size_t(best)];
        // Counts along the axis, then the median plane.
        std::uint64_t along[32] = {};
        for (std::size_t i = box.begin; i < box.end; ++i)
            along[channelOf(members[i], bestAxis)] += bins[std::size_t(members[i])].count;
        std::uint64_t running = 0;
        int split = box.lo[bestAxis];
        for (int v = box.lo[bestAxis]; v < box.hi[bestAxis]; ++v) {
            running += along[v];
            split = v;
            if (running * 2 >= box.count)
                break;
        }
        const auto middle = std::partition(members.begin() + std::ptrdiff_t(box.begin), members.begin() + std::ptrdiff_t(box.end),
                                           [&](int bin) { return channelOf(bin, bestAxis) <= split; });
        Box upper = box;
        box.hi[bestAxis] = split;
        box.end = std::size_t(middle - members.begin());
        upper.lo[bestAxis] = split + 1;
        upper.begin = box.end;
        shrink(box, bins, members);
        shrink(upper, bins, members);
        if (upper.count > 0)
            boxes.push_back(upper);
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes) {
        std::uint64_t n = 0, r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const Bin& bin = bins[std::size_t(members[i])];
            n += bin.count, r += bin.r, g += bin.g, b += bin.b;
        }
        if (n > 0)
            palette.push_back(std::uint32_t((r + n / 2) / n) << 16 | std::uint32_t((g + n / 2) / n) << 8 |
                              std::uint32_t((b + n / 2) / n));
    }
    return palette;
}

// The palette split into channels, so that the distances to every entry are computed side by
// side; the first entry at the smallest distance wins.
struct PaletteChannels {
    explicit PaletteChannels(const std::vector<std::uint32_t>& palette)
    {
        size = int(palette.size());
        for (int i = 0; i < size; ++i) {
            r[i] = int(palette[std::size_t(i)] >> 16 & 255);
            g[i] = int(palette[std::size_t(i)] >> 8 & 255);
            b[i] = int(palette[std::size_t(i)] & 255);
        }
    }
    int nearest(int red, int green, int blue) const
    {
        if (size == 0)
            return 0;
        int distances[256];
        int smallest = std::numeric_limits<int>::max();
        for (int i = 0; i < size; ++i) {
            const int dr = r[i] - red, dg = g[i] - green, db = b[i] - blue;
            distances[i] = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            smallest = std::min(smallest, distances[i]);
        }
        int i = 0;
        while (distances[i] != smallest)
            ++i;
        return i;
    }
    int size = 0;
    int r[256] = {}, g[256] = {}, b[256] = {};
};

inline platform::QuantizedImage quantizePixelByPixel(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow,
                                               int maxColors = 256)
{
    platform::QuantizedImage out;
    if (pixels == nullptr || width < 1 || height < 1)
        return out;
    maxColors = std::clamp(maxColors, 2, 256);
    out.width = width;
    out.height = height;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Frames of an animation come one after another at one size: the scratch memory of the last
    // one is reused (every entry is written below), so each frame pays no fresh pages.
    std::vector<std::uint32_t> colors(count);
    bool hasTransparent = false;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + std::size_t(y) * bytesPerRow;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = straightColor(row + 4 * x);
            hasTransparent = hasTransparent || c == kTransparent;
            colors[std::size_t(y) * std::size_t(width) + std::size_t(x)] = c;
        }
    }
    const int limit = maxColors - (hasTransparent ? 1 : 0);
    std::vector<std::uint32_t> palette;
    out.indices.resize(count);
    ExactColors exact;
    if (collectExact(colors, limit, palette, exact)) {
        // Indices in the order of the sorted colours, found through the table.
        std::sort(palette.begin(), palette.end());
        for (std::size_t i = 0; i < palette.size(); ++i)
            exact.index[exact.find(palette[i])] = std::uint8_t(i);
        std::uint32_t last = kTransparent;
        std::uint8_t lastIndex = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t c = colors[i];
            if (c == kTransparent)
                continue;
            if (c != last) {
                last = c;
                lastIndex = exact.index[exact.find(c)];
            }
            out.indices[i] = lastIndex;
        }
    } else {
        std::vector<Bin> bins(kBins);
        // A run of one colour is added to its bin at once: flat artwork is mostly long runs, and
        // adding pixel by pixel would make every pixel wait for the previous one's sums.
        for (std::size_t i = 0; i < count;) {
            const std::uint32_t c = colors[i];
            std::size_t end = i + 1;
            while (end < count && colors[end] == c)
                ++end;
            const std::uint64_t run = end - i;
            i = end;
            if (c == kTransparent)
                continue;
            Bin& bin = bins[std::size_t(binOf(c))];
            bin.count += std::uint32_t(run);
            bin.r += run * (c >> 16 & 255), bin.g += run * (c >> 8 & 255), bin.b += run * (c & 255);
        }
        std::vector<int> members;
        for (int i = 0; i < kBins; ++i)
            if (bins[std::size_t(i)].count != 0)
                members.push_back(i);
        palette = medianCut(bins, members, limit);
        // Each used bin maps to the palette entry nearest to its mean colour.
        const PaletteChannels channels(palette);
        std::vector<std::int16_t> map(kBins, -1);
        for (int i : members) {
            const Bin& bin = bins[std::size_t(i)];
            const std::uint32_t n = bin.count;
            map[std::size_t(i)] = std::int16_t(channels.nearest(int((bin.r + n / 2) / n), int((bin.g + n / 2) / n),
                                                                int((bin.b + n / 2) / n)));
        }
        for (std::size_t i = 0; i < count; ++i)
            if (colors[i] != kTransparent)
                out.indices[i] = std::uint8_t(map[std::size_t(binOf(colors[i]))]);
    }
    if (palette.empty())
        palette.push_back(0);
    for (std::uint32_t c : palette) {
        out.palette.push_back(std::uint8_t(c >> 16));
        out.palette.push_back(std::uint8_t(c >> 8));
        out.palette.push_back(std::uint8_t(c));
    }
    if (hasTransparent) {
        out.transparentIndex = out.colorCount();
        out.palette.insert(out.palette.end(), {0, 0, 0});
        for (std::size_t i = 0; i < count; ++i)
            if (colors[i] == kTransparent)
                out.indices[i] = std::uint8_t(out.transparentIndex);
    }
    return out;
}

} // namespace imageiotest::perpixel
