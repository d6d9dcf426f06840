// The layer channels as ZIP with prediction: each row is stored as the differences of
// neighbouring bytes, and the whole channel is one zlib stream. Straight colours next to soft
// shadows and glows are the bytes PackBits can only copy as literals; their differences are
// small and repeat, which deflate keeps at a fraction of the size.
//
// A channel deflates in strips of rows, every strip on a task of its own, with the last 32 KiB
// of the predicted rows before it as history so matches still reach back across the boundary.
// The strips end on an empty stored block and follow each other in the one stream; its
// checksum is combined from theirs. The strip height depends only on the layer width, so the
// bytes are the same whatever the number of threads. Rows are made from the plane's picture as
// each strip needs them: no second copy of the layer is ever held.

#include "core/io/MNPSDExportControllerJob.h"

#include "platform/foundation/Dispatch.h"
#include "platform/imageio/DeflateEncoder.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kWindow = 32768;

using ChannelRows = MNPSDExportControllerJob::ChannelRows;

// Row y of channel c, predicted, into `out`.
void predictedRow(const ChannelRows& source, int c, std::size_t y, std::uint8_t* out)
{
    source.straightChannelRow(c, y, out);
    // Backwards, so every byte still sees its left neighbour's own value; sixteen at a time
    // where SSE2 is there.
    std::size_t x = source.width;
#if defined(__SSE2__)
    for (; x >= 17; x -= 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x - 16));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x - 17));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x - 16), _mm_sub_epi8(here, left));
    }
#endif
    for (; x-- > 1;)
        out[x] = std::uint8_t(out[x] - out[x - 1]);
}

void predictedRows(const ChannelRows& source, int c, std::size_t first, std::size_t end, std::uint8_t* out)
{
    for (std::size_t y = first; y < end; ++y, out += source.width)
        predictedRow(source, c, y, out);
}

constexpr std::uint32_t kAdlerBase = 65521;
// The most bytes after which the sums, taken from below the base, still fit 32 bits.
constexpr std::size_t kAdlerRun = 5552;

} // namespace

std::uint32_t MNPSDExportControllerJob::adler32OfBytes(std::uint32_t adler, const std::uint8_t* bytes, std::size_t length)
{
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
#if defined(__SSE2__)
    // Sixteen bytes at a time: after them the first sum has grown by their total, the second
    // by 16 times the first sum before them plus each byte weighted by 16 down to 1.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    auto total = [](__m128i v) {
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
        return std::uint64_t(std::uint32_t(_mm_cvtsi128_si32(v)));
    };
    while (length >= 16) {
        const std::size_t run = std::min(length, kAdlerRun) / 16 * 16;
        __m128i sums = zero, earlier = zero, weighted = zero;
        for (std::size_t i = 0; i < run; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), firstWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), lastWeights));
        }
        const std::uint64_t second = std::uint64_t(b) + std::uint64_t(a) * run + 16 * total(earlier) + total(weighted);
        a = std::uint32_t((std::uint64_t(a) + total(sums)) % kAdlerBase);
        b = std::uint32_t(second % kAdlerBase);
        bytes += run;
        length -= run;
    }
#endif
    while (length > 0) {
        const std::size_t run = std::min(length, kAdlerRun);
        for (std::size_t i = 0; i < run; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kAdlerBase;
        b %= kAdlerBase;
        bytes += run;
        length -= run;
    }
    return b << 16 | a;
}

namespace {

struct Strip {
    std::vector<std::uint8_t> bytes;
    uLong adler = 1;
    std::size_t rawLength = 0;
    bool failed = false;
};

void deflateStrip(const ChannelRows& source, int c, std::size_t first, std::size_t end, bool last, Strip& strip)
{
    const std::size_t back = first > 0 ? std::min(first, (kWindow + source.width - 1) / source.width) : 0;
    const std::size_t beforeLength = back * source.width;
    strip.rawLength = (end - first) * source.width;
    std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[std::max<std::size_t>(1, beforeLength + strip.rawLength)]);
    predictedRows(source, c, first - back, end, rows.get());
    strip.adler = MNPSDExportControllerJob::adler32OfBytes(1, rows.get() + beforeLength, strip.rawLength);
    static const platform::deflate::Settings settings = platform::deflate::settingsForFastChannels();
    platform::deflate::compressPiece(rows.get(), beforeLength, beforeLength + strip.rawLength, last, settings, strip.bytes);
}

} // namespace

std::size_t MNPSDExportControllerJob::zipChannelRowsPerStrip(std::size_t width)
{
    return std::max<std::size_t>(1, kZipChannelStripBytes / std::max<std::size_t>(width, 1));
}

std::optional<std::array<std::vector<std::uint8_t>, 4>> MNPSDExportControllerJob::zipChannelBlocksForImageArea(
    const platform::Image& image, std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    return zipChannelBlocksForImageArea(image, left, top, width, height, {true, true, true, true});
}

std::optional<std::array<std::vector<std::uint8_t>, 4>> MNPSDExportControllerJob::channelBlocksForImageArea(
    const platform::Image& image, std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    // PackBits costs a fraction of deflate and is kept wherever it packs a channel to a tenth
    // of its bytes (flat fills, clear margins); only the channels it cannot pack (soft edges,
    // shadows, glows, gradients) are deflated. Which is which is judged from sampled rows, so
    // no channel is compressed both ways.
    const ChannelRows source = ChannelRows::of(image, left, top, width, height);
    const std::size_t bytes = source.width * source.height;
    const std::array<std::size_t, 4> estimate = estimatedPackBitsLengths(source);
    std::array<bool, 4> deflated{}, packed{};
    for (std::size_t c = 0; c < 4; ++c) {
        deflated[c] = estimate[c] * kPackBitsEnough > bytes;
        packed[c] = !deflated[c];
    }
    auto blocks = rleChannelBlocksForImageArea(image, left, top, width, height, packed);
    if (std::none_of(deflated.begin(), deflated.end(), [](bool d) { return d; }))
        return blocks;
    auto zipped = zipChannelBlocksForImageArea(image, left, top, width, height, deflated);
    if (!zipped)
        return std::nullopt;
    for (std::size_t c = 0; c < 4; ++c)
        if (deflated[c])
            blocks[c] = std::move((*zipped)[c]);
    return blocks;
}

std::optional<std::array<std::vector<std::uint8_t>, 4>> MNPSDExportControllerJob::zipChannelBlocksForImageArea(
    const platform::Image& image, std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
    const std::array<bool, 4>& channels)
{
    const ChannelRows source = ChannelRows::of(image, left, top, width, height);
    const std::size_t rows = zipChannelRowsPerStrip(source.width);
    const std::size_t stripCount = std::max<std::size_t>(1, (source.height + rows - 1) / rows);
    std::vector<int> chosen;
    for (int c = 0; c < 4; ++c)
        if (channels[std::size_t(c)])
            chosen.push_back(c);
    std::array<std::vector<Strip>, 4> strips;
    for (int c : chosen)
        strips[std::size_t(c)].resize(stripCount);
    platform::Dispatch::apply(chosen.size() * stripCount, [&](std::size_t task) {
        const int c = chosen[task / stripCount];
        const std::size_t s = task % stripCount;
        const std::size_t first = std::min(source.height, s * rows), end = std::min(source.height, (s + 1) * rows);
        Strip& strip = strips[std::size_t(c)][s];
        try {
            deflateStrip(source, c, first, end, s + 1 == stripCount, strip);
        } catch (const std::bad_alloc&) {
            strip.failed = true;
        }
    });

    std::array<std::vector<std::uint8_t>, 4> blocks;
    for (int c : chosen) {
        std::size_t total = 2 + 2 + 4;
        uLong adler = 1;
        for (const Strip& strip : strips[std::size_t(c)]) {
            if (strip.failed)
                return std::nullopt;
            total += strip.bytes.size();
            adler = adler32_combine(adler, strip.adler, z_off_t(strip.rawLength));
        }
        std::vector<std::uint8_t>& block = blocks[std::size_t(c)];
        block.reserve(total);
        append2Bytes(3, block); // ZIP with prediction
        append2Bytes(platform::deflate::zlibHeader(kZipChannelLevel), block);
        for (Strip& strip : strips[std::size_t(c)]) {
            block.insert(block.end(), strip.bytes.begin(), strip.bytes.end());
            std::vector<std::uint8_t>().swap(strip.bytes);
        }
        append4Bytes(std::uint32_t(adler), block);
    }
    return blocks;
}
