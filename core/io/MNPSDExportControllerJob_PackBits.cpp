// The byte level of the PSD writer: big-endian numbers, PackBits and the channel blocks of a
// layer, packed one row per task.

#include "core/io/MNPSDExportControllerJob.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ThreadKept.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t kLongestPiece = 128;
// About the bytes of one channel's rows that one task packs.
constexpr std::size_t kPackedGroupBytes = 8192;

std::size_t worstPackedLength(std::size_t length) { return length + (length + kLongestPiece - 1) / kLongestPiece; }

using Rows = std::vector<std::vector<std::uint8_t>>;

// Compression 1, the row lengths, then the rows.
std::vector<std::uint8_t> channelBlockOfRows(const Rows& rows)
{
    std::size_t total = 2 + 2 * rows.size();
    for (const auto& row : rows)
        total += row.size();
    std::vector<std::uint8_t> block;
    block.reserve(total);
    MNPSDExportControllerJob::append2Bytes(1, block);
    for (const auto& row : rows)
        MNPSDExportControllerJob::append2Bytes(std::uint16_t(row.size()), block);
    for (const auto& row : rows)
        block.insert(block.end(), row.begin(), row.end());
    return block;
}


#if defined(__SSE2__)
// Sixteen premultiplied B G R A pixels split into their four channels.
struct SixteenPixels {
    __m128i blue, green, red, alpha;
};

SixteenPixels sixteenPixelsAt(const std::uint8_t* p)
{
    const __m128i* q = reinterpret_cast<const __m128i*>(p);
    const __m128i v0 = _mm_loadu_si128(q), v1 = _mm_loadu_si128(q + 1), v2 = _mm_loadu_si128(q + 2), v3 = _mm_loadu_si128(q + 3);
    const __m128i t0 = _mm_unpacklo_epi8(v0, v1), t1 = _mm_unpackhi_epi8(v0, v1);
    const __m128i t2 = _mm_unpacklo_epi8(v2, v3), t3 = _mm_unpackhi_epi8(v2, v3);
    const __m128i u0 = _mm_unpacklo_epi8(t0, t1), u1 = _mm_unpackhi_epi8(t0, t1);
    const __m128i u2 = _mm_unpacklo_epi8(t2, t3), u3 = _mm_unpackhi_epi8(t2, t3);
    const __m128i w0 = _mm_unpacklo_epi8(u0, u1), w1 = _mm_unpackhi_epi8(u0, u1); // b0-7 g0-7, r0-7 a0-7
    const __m128i w2 = _mm_unpacklo_epi8(u2, u3), w3 = _mm_unpackhi_epi8(u2, u3); // the same for 8-15
    return {_mm_unpacklo_epi64(w0, w2), _mm_unpackhi_epi64(w0, w2), _mm_unpacklo_epi64(w1, w3), _mm_unpackhi_epi64(w1, w3)};
}

// trunc(c x 255 / a), at most 255, 0 where a is 0, for sixteen bytes at once: exactly the
// table's bytes. c x 255 is exact in a float and the division is correctly rounded, so the
// quotient is off by at most a 2^-24th of itself; below 256 that is far less than the 1/255 by
// which a quotient that is not whole stays below the next whole number, so truncating gives
// the whole part. Quotients of 256 and more (damaged colours above their transparency) saturate
// to 255 when packed. A transparency of 0 divides by 1 and is cleared afterwards.
__m128i straightened(__m128i c, __m128i a)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one16 = _mm_set1_epi16(1);
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128i c16[2] = {_mm_unpacklo_epi8(c, zero), _mm_unpackhi_epi8(c, zero)};
    const __m128i a16[2] = {_mm_max_epi16(_mm_unpacklo_epi8(a, zero), one16), _mm_max_epi16(_mm_unpackhi_epi8(a, zero), one16)};
    __m128i words[2];
    for (int half = 0; half < 2; ++half) {
        const __m128 clo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(c16[half], zero));
        const __m128 chi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(c16[half], zero));
        const __m128 alo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(a16[half], zero));
        const __m128 ahi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(a16[half], zero));
        words[half] = _mm_packs_epi32(_mm_cvttps_epi32(_mm_div_ps(_mm_mul_ps(clo, scale), alo)),
                                      _mm_cvttps_epi32(_mm_div_ps(_mm_mul_ps(chi, scale), ahi)));
    }
    return _mm_andnot_si128(_mm_cmpeq_epi8(a, zero), _mm_packus_epi16(words[0], words[1]));
}
#endif

// Premultiplied B G R A pixels as four straight channel rows. Sixteen pixels at a time where
// SSE2 is there: split into channels with byte unpacking, stored as they are where all
// sixteen are opaque, as zeros where all are clear, and divided in floats otherwise; the last
// few, one by one, through the table.
void straightenPixels(const std::uint8_t* p, std::size_t n, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                      std::uint8_t* alpha)
{
    const std::uint8_t* table = MNPSDExportControllerJob::straightColourTable();
    auto one = [&](std::size_t x) {
        const std::uint8_t* q = p + 4 * x;
        const std::uint8_t a = q[3];
        if (a == 255) {
            red[x] = q[2];
            green[x] = q[1];
            blue[x] = q[0];
        } else {
            const std::uint8_t* scale = table + std::size_t(a) * 256;
            red[x] = scale[q[2]];
            green[x] = scale[q[1]];
            blue[x] = scale[q[0]];
        }
        alpha[x] = a;
    };
    std::size_t x = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi8(char(0xFF)), zero = _mm_setzero_si128();
    for (; x + 16 <= n; x += 16) {
        const SixteenPixels v = sixteenPixelsAt(p + 4 * x);
        const __m128i& a = v.alpha;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + x), v.blue);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(green + x), v.green);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(red + x), v.red);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + x), a);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero)) == 0xFFFF) {
            for (std::uint8_t* channel : {red, green, blue, alpha})
                _mm_storeu_si128(reinterpret_cast<__m128i*>(channel + x), zero);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + x), straightened(v.blue, a));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(green + x), straightened(v.green, a));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(red + x), straightened(v.red, a));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + x), a);
        }
    }
#endif
    for (; x < n; ++x)
        one(x);
}

// One straight channel (0 red, 1 green, 2 blue, 3 transparency) of premultiplied B G R A
// pixels, the same way.
void straightenChannel(int c, const std::uint8_t* p, std::size_t n, std::uint8_t* out)
{
    std::size_t x = 0;
    if (c == 3) {
#if defined(__SSE2__)
        for (; x + 16 <= n; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), sixteenPixelsAt(p + 4 * x).alpha);
#endif
        for (; x < n; ++x)
            out[x] = p[4 * x + 3];
        return;
    }
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi8(char(0xFF)), zero = _mm_setzero_si128();
    for (; x + 16 <= n; x += 16) {
        const SixteenPixels v = sixteenPixelsAt(p + 4 * x);
        const __m128i colour = c == 0 ? v.red : c == 1 ? v.green : v.blue;
        __m128i straight;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v.alpha, opaque)) == 0xFFFF)
            straight = colour;
        else if (_mm_movemask_epi8(_mm_cmpeq_epi8(v.alpha, zero)) == 0xFFFF)
            straight = zero;
        else
            straight = straightened(colour, v.alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), straight);
    }
#endif
    const std::size_t at = std::size_t(2 - c);
    const std::uint8_t* table = MNPSDExportControllerJob::straightColourTable();
    // Opaque and clear pixels, most of a layer, need no division.
    for (; x < n; ++x) {
        const std::uint8_t* q = p + 4 * x;
        const std::uint8_t a = q[3];
        out[x] = a == 255 ? q[at] : a == 0 ? std::uint8_t(0) : table[std::size_t(a) * 256 + q[at]];
    }
}

} // namespace

void MNPSDExportControllerJob::append1Byte(std::uint8_t value, std::vector<std::uint8_t>& data)
{
    data.push_back(value);
}

void MNPSDExportControllerJob::append2Bytes(std::uint16_t value, std::vector<std::uint8_t>& data)
{
    data.push_back(std::uint8_t(value >> 8));
    data.push_back(std::uint8_t(value));
}

void MNPSDExportControllerJob::append4Bytes(std::uint32_t value, std::vector<std::uint8_t>& data)
{
    data.push_back(std::uint8_t(value >> 24));
    data.push_back(std::uint8_t(value >> 16));
    data.push_back(std::uint8_t(value >> 8));
    data.push_back(std::uint8_t(value));
}

std::size_t MNPSDExportControllerJob::rlePackBitsInDataIntoBuffer(const std::uint8_t* bytes, std::size_t n, std::uint8_t* out)
{
    std::uint8_t* to = out;
    std::size_t p = 0;
    auto runOfThreeAt = [&](std::size_t at) { return n - at >= 3 && bytes[at] == bytes[at + 1] && bytes[at] == bytes[at + 2]; };
    auto load = [&](std::size_t at) {
        std::uint64_t v;
        std::memcpy(&v, bytes + at, 8);
        return v;
    };
    // Words are read little-endian: the lowest byte is the first.
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    // The lowest zero byte of v is the lowest flagged one (flags above it may be false).
    auto firstZeroByte = [](std::uint64_t v) -> unsigned {
        const std::uint64_t flags = (v - ones) & ~v & highs;
        return flags ? unsigned(__builtin_ctzll(flags)) / 8 : 8u;
    };
    // How far the run of bytes[p] goes from `end`, up to `limit`: eight bytes at a time.
    auto runEnd = [&](std::size_t from, std::size_t end, std::size_t limit) {
        const std::uint64_t run = ones * bytes[from];
        for (; end + 8 <= limit; end += 8)
            if (const std::uint64_t differ = load(end) ^ run)
                return end + unsigned(__builtin_ctzll(differ)) / 8;
        while (end < limit && bytes[end] == bytes[from])
            ++end;
        return end;
    };
    // Where the next run of three starts after p, up to `limit`. Byte k of
    // (w ^ w >> 8) | (w >> 8 ^ w >> 16) is zero where one starts at k: eight starts at a time
    // while ten bytes can be read.
    auto literalEnd = [&](std::size_t end, std::size_t limit) {
#if defined(__SSE2__)
        // Sixteen starts at a time while eighteen bytes can be read.
        for (; end + 18 <= n && end < limit; end += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + end));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + end + 1));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + end + 2));
            if (const int starts = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, b), _mm_cmpeq_epi8(b, c))))
                return std::min(limit, end + unsigned(__builtin_ctz(unsigned(starts))));
        }
#endif
        for (; end + 10 <= n && end < limit; end += 8) {
            const std::uint64_t a = load(end), b = load(end + 1), c = load(end + 2);
            const unsigned k = firstZeroByte((a ^ b) | (b ^ c));
            if (k < 8)
                return std::min(limit, end + k);
        }
        end = std::min(end, limit);
        while (end < limit && !runOfThreeAt(end))
            ++end;
        return end;
    };
    while (p < n) {
        const std::size_t limit = p + std::min(n - p, kLongestPiece);
        if (runOfThreeAt(p)) {
            const std::size_t end = runEnd(p, p + 3, limit);
            *to++ = std::uint8_t(std::int8_t(1 - std::int64_t(end - p)));
            *to++ = bytes[p];
            p = end;
            continue;
        }
        const std::size_t end = literalEnd(p + 1, limit);
        *to++ = std::uint8_t(end - p - 1);
        to = std::copy(bytes + p, bytes + end, to);
        p = end;
    }
    return std::size_t(to - out);
}

std::vector<std::uint8_t> MNPSDExportControllerJob::rlePackBitsInData(const std::uint8_t* bytes, std::size_t length)
{
    std::vector<std::uint8_t> packed(worstPackedLength(length));
    packed.resize(bytes ? rlePackBitsInDataIntoBuffer(bytes, length, packed.data()) : 0);
    return packed;
}

std::array<std::vector<std::uint8_t>, 4> MNPSDExportControllerJob::rleChannelBlocksForImage(const platform::Image& image,
                                                                                           std::int64_t width,
                                                                                           std::int64_t height)
{
    // The layer is the bottom-left W x H of the picture: the canvas origin lies at its bottom
    // left, and a picture drawn a fraction of a pixel larger is taller at the top.
    const std::int64_t top = image.isNull() ? 0 : std::int64_t(image.height()) - height;
    return rleChannelBlocksForImageArea(image, 0, top, width, height);
}

std::array<std::vector<std::uint8_t>, 4> MNPSDExportControllerJob::rleChannelBlocksForImageArea(const platform::Image& image,
                                                                                               std::int64_t left,
                                                                                               std::int64_t top,
                                                                                               std::int64_t width,
                                                                                               std::int64_t height)
{
    return rleChannelBlocksForImageArea(image, left, top, width, height, {true, true, true, true});
}

void MNPSDExportControllerJob::ChannelRows::straightChannelRow(int c, std::size_t y, std::uint8_t* out) const
{
    const std::int64_t sourceRow = top + std::int64_t(y);
    const bool inside = !bgra.isNull() && sourceRow >= 0 && sourceRow < std::int64_t(bgra.height()) && endColumn > firstColumn;
    if (!inside) {
        std::fill(out, out + width, std::uint8_t(0));
        return;
    }
    std::fill(out, out + firstColumn, std::uint8_t(0));
    std::fill(out + endColumn, out + width, std::uint8_t(0));
    const std::uint8_t* p = bgra.data() + std::size_t(sourceRow) * bgra.bytesPerRow() + 4 * std::size_t(left + std::int64_t(firstColumn));
    straightenChannel(c, p, endColumn - firstColumn, out + firstColumn);
}

void MNPSDExportControllerJob::ChannelRows::straightRow(std::size_t y, std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                                                        std::uint8_t* alpha) const
{
    const std::int64_t sourceRow = top + std::int64_t(y);
    const bool inside = !bgra.isNull() && sourceRow >= 0 && sourceRow < std::int64_t(bgra.height()) && endColumn > firstColumn;
    // Only what the picture does not cover is cleared: clearing whole rows cost as much as
    // packing them.
    for (std::uint8_t* channel : {red, green, blue, alpha}) {
        if (inside) {
            std::fill(channel, channel + firstColumn, std::uint8_t(0));
            std::fill(channel + endColumn, channel + width, std::uint8_t(0));
        } else {
            std::fill(channel, channel + width, std::uint8_t(0));
        }
    }
    if (!inside)
        return;
    const std::uint8_t* p = bgra.data() + std::size_t(sourceRow) * bgra.bytesPerRow() + 4 * std::size_t(left + std::int64_t(firstColumn));
    straightenPixels(p, endColumn - firstColumn, red + firstColumn, green + firstColumn, blue + firstColumn, alpha + firstColumn);
}

MNPSDExportControllerJob::ChannelRows MNPSDExportControllerJob::ChannelRows::of(const platform::Image& image, std::int64_t left,
                                                                                std::int64_t top, std::int64_t width, std::int64_t height)
{
    ChannelRows rows;
    rows.bgra = image.isNull() ? platform::Image() : image.convertedToBGRA();
    rows.left = left;
    rows.top = top;
    rows.width = std::size_t(std::max<std::int64_t>(width, 0));
    rows.height = std::size_t(std::max<std::int64_t>(height, 0));
    // The columns of the area that the picture has: [firstColumn, endColumn) of the area.
    const std::int64_t pictureWidth = rows.bgra.isNull() ? 0 : std::int64_t(rows.bgra.width());
    rows.firstColumn = std::size_t(std::clamp<std::int64_t>(-left, 0, std::int64_t(rows.width)));
    rows.endColumn =
        std::max(rows.firstColumn, std::size_t(std::clamp<std::int64_t>(pictureWidth - left, 0, std::int64_t(rows.width))));
    return rows;
}

std::array<std::size_t, 4> MNPSDExportControllerJob::estimatedPackBitsLengths(const ChannelRows& source)
{
    std::array<std::size_t, 4> estimate{};
    if (source.width == 0 || source.height == 0)
        return estimate;
    // Rows spread evenly over the area, about kSampledRows of them.
    const std::size_t step = std::max<std::size_t>(1, source.height / kSampledRows);
    std::vector<std::uint8_t> channelRow(4 * source.width), packed(worstPackedLength(source.width));
    std::array<std::size_t, 4> sampled{};
    std::size_t rows = 0;
    for (std::size_t y = step / 2; y < source.height; y += step, ++rows) {
        std::uint8_t* red = channelRow.data();
        source.straightRow(y, red, red + source.width, red + 2 * source.width, red + 3 * source.width);
        for (std::size_t c = 0; c < 4; ++c)
            sampled[c] += rlePackBitsInDataIntoBuffer(red + c * source.width, source.width, packed.data());
    }
    for (std::size_t c = 0; c < 4; ++c)
        estimate[c] = 2 + 2 * source.height + (sampled[c] * source.height + rows / 2) / rows;
    return estimate;
}

std::array<std::vector<std::uint8_t>, 4> MNPSDExportControllerJob::rleChannelBlocksForImageArea(const platform::Image& image,
                                                                                               std::int64_t left,
                                                                                               std::int64_t top,
                                                                                               std::int64_t width,
                                                                                               std::int64_t height,
                                                                                               const std::array<bool, 4>& channels)
{
    const ChannelRows source = ChannelRows::of(image, left, top, width, height);
    const std::size_t w = source.width, h = source.height;
    // Rows are packed a group at a time, each group's rows of a channel one after the other in
    // one buffer: a buffer per row cost as much in allocating and freeing as the packing.
    const std::size_t rowsPerGroup = std::max<std::size_t>(1, kPackedGroupBytes / std::max<std::size_t>(w, 1));
    const std::size_t groupCount = (h + rowsPerGroup - 1) / rowsPerGroup;
    std::array<std::vector<std::uint16_t>, 4> lengths;
    std::array<std::vector<std::vector<std::uint8_t>>, 4> groups;
    for (std::size_t c = 0; c < 4; ++c)
        if (channels[c]) {
            lengths[c].resize(h);
            groups[c].resize(groupCount);
        }
    platform::Dispatch::apply(groupCount, [&](std::size_t g) {
        // Kept by the thread and only grown: clearing room for the worst case on every group
        // cost more than packing it.
        struct ChannelRowKept;
        auto& channelRow = platform::ThreadKept<std::vector<std::uint8_t>, ChannelRowKept>::mine();
        struct PackedKept;
        auto& packed = platform::ThreadKept<std::vector<std::uint8_t>, PackedKept>::mine();
        const std::size_t first = g * rowsPerGroup, end = std::min(h, first + rowsPerGroup);
        const std::size_t room = worstPackedLength(w) * (end - first);
        if (channelRow.size() < 4 * w)
            channelRow.resize(4 * w);
        if (packed.size() < 4 * room)
            packed.resize(4 * room);
        std::array<std::size_t, 4> used{};
        for (std::size_t y = first; y < end; ++y) {
            std::uint8_t* red = channelRow.data();
            source.straightRow(y, red, red + w, red + 2 * w, red + 3 * w);
            for (std::size_t c = 0; c < 4; ++c) {
                if (!channels[c])
                    continue;
                const std::size_t length = rlePackBitsInDataIntoBuffer(red + c * w, w, packed.data() + c * room + used[c]);
                lengths[c][y] = std::uint16_t(length);
                used[c] += length;
            }
        }
        for (std::size_t c = 0; c < 4; ++c)
            if (channels[c])
                groups[c][g].assign(packed.data() + c * room, packed.data() + c * room + used[c]);
    });
    std::array<std::vector<std::uint8_t>, 4> blocks;
    for (std::size_t c = 0; c < 4; ++c) {
        if (!channels[c])
            continue;
        std::size_t total = 2 + 2 * h;
        for (const auto& group : groups[c])
            total += group.size();
        std::vector<std::uint8_t>& block = blocks[c];
        block.reserve(total);
        append2Bytes(1, block);
        for (const std::uint16_t length : lengths[c])
            append2Bytes(length, block);
        for (auto& group : groups[c]) {
            block.insert(block.end(), group.begin(), group.end());
            std::vector<std::uint8_t>().swap(group);
        }
    }
    return blocks;
}

MNPSDExportControllerJob::PixelArea MNPSDExportControllerJob::visibleAreaOfImageWithinArea(const platform::Image& image,
                                                                                          const PixelArea& area)
{
    const platform::Image bgra = image.isNull() ? platform::Image() : image.convertedToBGRA();
    if (bgra.isNull())
        return {};
    const std::int64_t left = std::max<std::int64_t>(area.left, 0);
    const std::int64_t right = std::min<std::int64_t>(area.right, bgra.width());
    const std::int64_t top = std::max<std::int64_t>(area.top, 0);
    const std::int64_t bottom = std::min<std::int64_t>(area.bottom, bgra.height());
    if (right <= left || bottom <= top)
        return {};
    // Per row: the first and last column with any transparency other than none.
    const std::size_t rowCount = std::size_t(bottom - top);
    std::vector<std::int64_t> first(rowCount, right), last(rowCount, left - 1);
    platform::Dispatch::apply(rowCount, [&](std::size_t r) {
        const std::uint8_t* row = bgra.data() + std::size_t(top + std::int64_t(r)) * bgra.bytesPerRow();
        std::int64_t x = left;
#if defined(__SSE2__)
        // Four clear pixels at a time: most of a plane's picture around it is clear.
        const __m128i alphas = _mm_set1_epi32(std::int32_t(0xFF000000u));
        auto fourClear = [&](std::int64_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * at));
            return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alphas), _mm_setzero_si128())) == 0xFFFF;
        };
        while (x + 4 <= right && fourClear(x))
            x += 4;
#endif
        while (x < right && row[4 * x + 3] == 0)
            ++x;
        if (x == right)
            return;
        first[r] = x;
        std::int64_t end = right - 1;
#if defined(__SSE2__)
        while (end - 3 > x && fourClear(end - 3))
            end -= 4;
#endif
        while (row[4 * end + 3] == 0)
            --end;
        last[r] = end;
    });
    PixelArea found{right, bottom, left, top};
    for (std::size_t r = 0; r < rowCount; ++r) {
        if (last[r] < first[r])
            continue;
        found.left = std::min(found.left, first[r]);
        found.right = std::max(found.right, last[r] + 1);
        found.top = std::min(found.top, top + std::int64_t(r));
        found.bottom = std::max(found.bottom, top + std::int64_t(r) + 1);
    }
    return found.isEmpty() ? PixelArea{} : found;
}

std::array<std::vector<std::uint8_t>, 4> MNPSDExportControllerJob::rleChannelBlocksForColor(const platform::Color& color,
                                                                                           std::int64_t width,
                                                                                           std::int64_t height)
{
    const platform::Color rgb = color.toGenericRGB();
    const std::size_t w = std::size_t(std::max<std::int64_t>(width, 0));
    const std::size_t h = std::size_t(std::max<std::int64_t>(height, 0));
    std::array<std::vector<std::uint8_t>, 4> blocks;
    for (int c = 0; c < 4; ++c) {
        const double component = std::clamp(rgb.components[std::size_t(c)], 0.0, 1.0);
        const std::vector<std::uint8_t> row(w, std::uint8_t(component * 255.0));
        blocks[c] = channelBlockOfRows(Rows(h, rlePackBitsInData(row.data(), row.size())));
    }
    return blocks;
}

const std::uint8_t* MNPSDExportControllerJob::straightColourTable()
{
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> t(256 * 256, 0);
        for (int a = 1; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[std::size_t(a) * 256 + std::size_t(c)] = std::uint8_t(std::min(255, c * 255 / a));
        return t;
    }();
    return table.data();
}
