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

// A stretch of pixels of one straight colour (or transparent), in the order of the indices: flat
// artwork is mostly long runs, so everything after the first pass works run by run.
struct Run {
    std::uint32_t color;
    std::uint32_t length;
};

// Exact colours when they fit in `limit`; false otherwise.
bool collectExact(const std::vector<Run>& runs, int limit, std::vector<std::uint32_t>& out, ExactColors& exact)
{
    exact.table.fill(kTransparent);
    std::uint32_t last = kTransparent;
    for (const Run& run : runs) {
        const std::uint32_t c = run.color;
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

// The occupied bins of the 32 x 32 x 32 cube: each bin's number leads to its sums kept side by
// side, so that the histogram's scattered additions touch 64 KB of slots and the few thousand
// sums in use, not a megabyte of mostly empty bins.
constexpr std::uint16_t kNoSlot = 0xffff;
struct OccupiedBins {
    const std::vector<Bin>& sums;
    const std::vector<std::uint16_t>& slotOfBin;
    const Bin& operator[](std::size_t bin) const { return sums[slotOfBin[bin]]; }
};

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
    // What splitting it is worth: its pixels times its longest side, green weighted highest as
    // the eye is most sensitive to it (0: nothing to split), and along which axis (the first of
    // equal ones).
    std::uint64_t score = 0;
    int axis = 0;
};

inline int channelOf(int bin, int axis) { return (bin >> (10 - 5 * axis)) & 31; }

void shrink(Box& box, const OccupiedBins& bins, const std::vector<int>& members)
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
    if (count != 0) {
        std::memcpy(box.lo, lo, sizeof lo);
        std::memcpy(box.hi, hi, sizeof hi);
    }
    static const int weight[3] = {3, 4, 2};
    box.score = 0;
    box.axis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int side = box.hi[axis] - box.lo[axis];
        const std::uint64_t score = box.count * std::uint64_t(side * weight[axis]);
        if (side > 0 && score > box.score)
            box.score = score, box.axis = axis;
    }
}

// `members`: the occupied bins, in any order. `entryOfMember`: the palette entry of the box each
// member ends in, in the members' final order.
std::vector<std::uint32_t> medianCut(const OccupiedBins& bins, std::vector<int>& members, int limit,
                                     std::vector<std::uint8_t>& entryOfMember)
{
    std::vector<Box> boxes;
    boxes.push_back(Box {{0, 0, 0}, {31, 31, 31}, 0, 0, members.size()});
    shrink(boxes.back(), bins, members);
    while (int(boxes.size()) < limit) {
        // Split the box worth most (the first of equal ones).
        int best = -1;
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].score > bestScore)
                bestScore = boxes[i].score, best = int(i);
        if (best < 0)
            break;
        Box& box = boxes[std::size_t(best)];
        const int bestAxis = box.axis;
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
    entryOfMember.assign(members.size(), 0);
    for (const Box& box : boxes) {
        std::uint64_t n = 0, r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const Bin& bin = bins[std::size_t(members[i])];
            n += bin.count, r += bin.r, g += bin.g, b += bin.b;
            entryOfMember[i] = std::uint8_t(palette.size());
        }
        if (n > 0)
            palette.push_back(std::uint32_t((r + n / 2) / n) << 16 | std::uint32_t((g + n / 2) / n) << 8 |
                              std::uint32_t((b + n / 2) / n));
    }
    return palette;
}

// The entry nearest to a colour (the first of the entries at the smallest distance), searched
// outwards from the colour's green in the entries sorted by green: once the green difference
// alone outweighs the best distance found, no entry further out on that side can match it.
struct NearestEntry {
    explicit NearestEntry(const std::vector<std::uint32_t>& palette)
    {
        size = int(palette.size());
        int order[256];
        for (int i = 0; i < size; ++i)
            order[i] = i;
        auto greenOf = [&](int i) { return int(palette[std::size_t(i)] >> 8 & 255); };
        std::sort(order, order + size, [&](int x, int y) { return greenOf(x) != greenOf(y) ? greenOf(x) < greenOf(y) : x < y; });
        for (int k = 0; k < size; ++k) {
            const std::uint32_t c = palette[std::size_t(order[k])];
            index[k] = order[k];
            positionOf[order[k]] = k;
            r[k] = int(c >> 16 & 255), g[k] = int(c >> 8 & 255), b[k] = int(c & 255);
        }
    }
    // `likely`: an entry that may well be the nearest (the one of the colour's own box): looked
    // at first, it narrows the search from the start.
    int nearest(int red, int green, int blue, int likely) const
    {
        if (size == 0)
            return 0;
        int best = std::numeric_limits<int>::max();
        int bestIndex = 0;
        auto consider = [&](int k) {
            const int dr = r[k] - red, dg = g[k] - green, db = b[k] - blue;
            const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (distance < best || (distance == best && index[k] < bestIndex))
                best = distance, bestIndex = index[k];
        };
        if (likely >= 0 && likely < size)
            consider(positionOf[likely]);
        int up = int(std::lower_bound(g, g + size, green) - g);
        int down = up - 1;
        while (up < size || down >= 0) {
            if (up < size) {
                const int dg = g[up] - green;
                if (4 * dg * dg > best)
                    up = size;
                else
                    consider(up++);
            }
            if (down >= 0) {
                const int dg = green - g[down];
                if (4 * dg * dg > best)
                    down = -1;
                else
                    consider(down--);
            }
        }
        return bestIndex;
    }
    int size = 0;
    int r[256] = {}, g[256] = {}, b[256] = {}, index[256] = {}, positionOf[256] = {};
};

} // namespace

QuantizedImage ColorQuantizer::quantize(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerRow,
                                        int maxColors)
{
    QuantizedImage out;
    quantizeInto(out, pixels, width, height, bytesPerRow, maxColors);
    return out;
}

void ColorQuantizer::quantizeInto(QuantizedImage& out, const std::uint8_t* pixels, int width, int height,
                                  std::size_t bytesPerRow, int maxColors)
{
    out.palette.clear();
    out.transparentIndex = -1;
    if (pixels == nullptr || width < 1 || height < 1) {
        out.width = out.height = 0;
        out.indices.clear();
        return;
    }
    maxColors = std::clamp(maxColors, 2, 256);
    out.width = width;
    out.height = height;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Frames of an animation come one after another at one size: the scratch memory of the last
    // one is reused, so each frame pays no fresh pages.
    struct RunsKept;
    auto& runs = platform::ThreadKept<std::vector<Run>, RunsKept>::mine();
    runs.clear();
    bool hasTransparent = false;
    {
        // The straight colour is worked out only where the stored pixel changes; neighbours
        // whose stored values differ but whose straight colours agree share a run.
        auto load = [](const std::uint8_t* p) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        };
        std::uint32_t lastStored = load(pixels);
        std::uint32_t color = straightColor(pixels);
        std::uint32_t length = 0;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* p = pixels + std::size_t(y) * bytesPerRow;
            const std::uint8_t* const rowEnd = p + 4 * std::size_t(width);
            while (p < rowEnd) {
                const std::uint32_t stored = load(p);
                if (stored != lastStored) {
                    lastStored = stored;
                    const std::uint32_t c = straightColor(p);
                    if (c != color) {
                        runs.push_back({color, length});
                        hasTransparent = hasTransparent || color == kTransparent;
                        color = c;
                        length = 0;
                    }
                }
                ++length;
                p += 4;
                while (p < rowEnd && load(p) == lastStored)
                    ++length, p += 4;
            }
        }
        runs.push_back({color, length});
        hasTransparent = hasTransparent || color == kTransparent;
    }
    const int limit = maxColors - (hasTransparent ? 1 : 0);
    std::vector<std::uint32_t> palette;
    // Every index is written below: storage of the same size, reused, needs no clearing.
    out.indices.resize(count);
    ExactColors exact;
    struct MapKept;
    auto& map = platform::ThreadKept<std::vector<std::uint8_t>, MapKept>::mine();
    const bool exactColors = collectExact(runs, limit, palette, exact);
    if (exactColors) {
        // Indices in the order of the sorted colours, found through the table.
        std::sort(palette.begin(), palette.end());
        for (std::size_t i = 0; i < palette.size(); ++i)
            exact.index[exact.find(palette[i])] = std::uint8_t(i);
    } else {
        // No bin has a slot between calls: each call frees the ones it gave.
        struct SlotsKept;
        auto& slotOfBin = platform::ThreadKept<std::vector<std::uint16_t>, SlotsKept>::mine();
        if (slotOfBin.size() != std::size_t(kBins))
            slotOfBin.assign(kBins, kNoSlot);
        struct SumsKept;
        auto& sums = platform::ThreadKept<std::vector<Bin>, SumsKept>::mine();
        sums.clear();
        struct MembersKept;
        auto& members = platform::ThreadKept<std::vector<int>, MembersKept>::mine();
        members.clear();
        for (const Run& run : runs) {
            const std::uint32_t c = run.color;
            if (c == kTransparent)
                continue;
            const int i = binOf(c);
            std::uint16_t& slot = slotOfBin[std::size_t(i)];
            if (slot == kNoSlot) {
                slot = std::uint16_t(sums.size());
                sums.emplace_back();
                members.push_back(i);
            }
            Bin& bin = sums[slot];
            const std::uint64_t n = run.length;
            bin.count += run.length;
            bin.r += n * (c >> 16 & 255), bin.g += n * (c >> 8 & 255), bin.b += n * (c & 255);
        }
        std::sort(members.begin(), members.end());
        struct EntriesKept;
        auto& entryOfMember = platform::ThreadKept<std::vector<std::uint8_t>, EntriesKept>::mine();
        const OccupiedBins bins {sums, slotOfBin};
        palette = medianCut(bins, members, limit, entryOfMember);
        // Each used bin maps to the palette entry nearest to its mean colour.
        const NearestEntry nearest(palette);
        map.resize(std::size_t(kBins));
        for (std::size_t k = 0; k < members.size(); ++k) {
            const int i = members[k];
            const Bin& bin = bins[std::size_t(i)];
            const std::uint32_t n = bin.count;
            map[std::size_t(i)] = std::uint8_t(nearest.nearest(int((bin.r + n / 2) / n), int((bin.g + n / 2) / n),
                                                                int((bin.b + n / 2) / n), entryOfMember[k]));
        }
        for (const int i : members)
            slotOfBin[std::size_t(i)] = kNoSlot;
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
    }
    std::uint8_t* at = out.indices.data();
    for (const Run& run : runs) {
        const std::uint32_t c = run.color;
        const std::uint8_t index = c == kTransparent ? std::uint8_t(out.transparentIndex)
                                   : exactColors    ? exact.index[exact.find(c)]
                                                    : map[std::size_t(binOf(c))];
        std::memset(at, index, run.length);
        at += run.length;
    }
}

} // namespace platform
