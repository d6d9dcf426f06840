#include "platform/foundation/ThreadKept.h"
#include "platform/imageio/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr std::uint32_t kTransparent = 0xffffffffu;
constexpr int kBins = 32 * 32 * 32;

struct Bin {
    std::uint32_t count = 0;
    std::uint64_t r = 0, g = 0, b = 0;
};

struct Box {
    int lo[3];
    int hi[3]; // inclusive, 0..31
    std::uint64_t count;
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

// Exact colours when they fit in `limit`; false otherwise.
bool collectExact(const std::vector<std::uint32_t>& colors, int limit, std::vector<std::uint32_t>& out)
{
    // Open addressing over a small table; 1024 slots for at most 256 colours.
    std::array<std::uint32_t, 1024> table;
    table.fill(kTransparent);
    for (std::uint32_t c : colors) {
        if (c == kTransparent)
            continue;
        std::uint32_t slot = (c * 2654435761u) >> 22;
        while (table[slot] != kTransparent && table[slot] != c)
            slot = (slot + 1) & 1023;
        if (table[slot] == c)
            continue;
        if (int(out.size()) == limit)
            return false;
        table[slot] = c;
        out.push_back(c);
    }
    return true;
}

void shrink(Box& box, const std::vector<Bin>& bins)
{
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    std::uint64_t count = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const Bin& bin = bins[std::size_t(r << 10 | g << 5 | b)];
                if (bin.count == 0)
                    continue;
                count += bin.count;
                lo[0] = std::min(lo[0], r), hi[0] = std::max(hi[0], r);
                lo[1] = std::min(lo[1], g), hi[1] = std::max(hi[1], g);
                lo[2] = std::min(lo[2], b), hi[2] = std::max(hi[2], b);
            }
    box.count = count;
    if (count == 0)
        return;
    std::memcpy(box.lo, lo, sizeof lo);
    std::memcpy(box.hi, hi, sizeof hi);
}

std::vector<std::uint32_t> medianCut(const std::vector<Bin>& bins, int limit)
{
    std::vector<Box> boxes;
    boxes.push_back(Box {{0, 0, 0}, {31, 31, 31}, 0});
    shrink(boxes.back(), bins);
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
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const int at[3] = {r, g, b};
                    along[at[bestAxis]] += bins[std::size_t(r << 10 | g << 5 | b)].count;
                }
        std::uint64_t running = 0;
        int split = box.lo[bestAxis];
        for (int v = box.lo[bestAxis]; v < box.hi[bestAxis]; ++v) {
            running += along[v];
            split = v;
            if (running * 2 >= box.count)
                break;
        }
        Box upper = box;
        box.hi[bestAxis] = split;
        upper.lo[bestAxis] = split + 1;
        shrink(box, bins);
        shrink(upper, bins);
        if (upper.count > 0)
            boxes.push_back(upper);
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes) {
        std::uint64_t n = 0, r = 0, g = 0, b = 0;
        for (int ri = box.lo[0]; ri <= box.hi[0]; ++ri)
            for (int gi = box.lo[1]; gi <= box.hi[1]; ++gi)
                for (int bi = box.lo[2]; bi <= box.hi[2]; ++bi) {
                    const Bin& bin = bins[std::size_t(ri << 10 | gi << 5 | bi)];
                    n += bin.count, r += bin.r, g += bin.g, b += bin.b;
                }
        if (n > 0)
            palette.push_back(std::uint32_t((r + n / 2) / n) << 16 | std::uint32_t((g + n / 2) / n) << 8 |
                              std::uint32_t((b + n / 2) / n));
    }
    return palette;
}

int nearest(const std::vector<std::uint32_t>& palette, int r, int g, int b)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = int(palette[i] >> 16 & 255) - r, dg = int(palette[i] >> 8 & 255) - g, db = int(palette[i] & 255) - b;
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

} // namespace

QuantizedImage ColorQuantizer::quantize(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow,
                                        int maxColors)
{
    QuantizedImage out;
    if (pixels == nullptr || width < 1 || height < 1)
        return out;
    maxColors = std::clamp(maxColors, 2, 256);
    out.width = width;
    out.height = height;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Frames of an animation come one after another at one size: the scratch memory of the last
    // one is reused (every entry is written below), so each frame pays no fresh pages.
    struct ColorsKept;
    auto& colors = platform::ThreadKept<std::vector<std::uint32_t>, ColorsKept>::mine();
    colors.resize(count);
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
    if (collectExact(colors, limit, palette)) {
        std::sort(palette.begin(), palette.end());
        for (std::size_t i = 0; i < count; ++i) {
            if (colors[i] == kTransparent)
                continue;
            out.indices[i] = std::uint8_t(std::lower_bound(palette.begin(), palette.end(), colors[i]) - palette.begin());
        }
    } else {
        struct BinsKept;
        auto& bins = platform::ThreadKept<std::vector<Bin>, BinsKept>::mine();
        bins.assign(kBins, Bin {});
        for (std::uint32_t c : colors) {
            if (c == kTransparent)
                continue;
            Bin& bin = bins[std::size_t(binOf(c))];
            ++bin.count;
            bin.r += c >> 16 & 255, bin.g += c >> 8 & 255, bin.b += c & 255;
        }
        palette = medianCut(bins, limit);
        // Each used bin maps to the palette entry nearest to its mean colour.
        std::vector<std::int16_t> map(kBins, -1);
        for (int i = 0; i < kBins; ++i) {
            const Bin& bin = bins[std::size_t(i)];
            if (bin.count == 0)
                continue;
            const std::uint32_t n = bin.count;
            map[std::size_t(i)] = std::int16_t(nearest(palette, int((bin.r + n / 2) / n), int((bin.g + n / 2) / n),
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

} // namespace platform
