// The layer channels as ZIP with prediction: each row is stored as the differences of
// neighbouring bytes, and the whole channel is one zlib stream. Straight colours next to soft
// shadows and glows are the bytes PackBits can only copy as literals; their differences are
// small and repeat, which deflate keeps at a fraction of the size.
//
// A channel deflates in strips of rows, every strip on a task of its own, primed with the last
// 32 KiB of the predicted rows before it so matches still reach back across the boundary. The
// strips end on a sync flush and follow each other in the one stream; its checksum is
// combined from theirs. The strip height depends only on the layer width, so the bytes are the
// same whatever the number of threads. Rows are made from the plane's picture as each strip
// needs them: no second copy of the layer is ever held.

#include "core/io/MNPSDExportControllerJob.h"

#include "platform/foundation/Dispatch.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kWindow = 32768;

// The W x H area of the picture whose top-left pixel is (left, top); pixels outside the picture
// are clear.
struct ChannelSource {
    const platform::Image* bgra;
    std::int64_t left, top;
    std::size_t width, height;
    std::size_t firstColumn, endColumn; // of the area, the columns the picture has
    const std::uint8_t* table;

    // Row y of channel c (0 red, 1 green, 2 blue, 3 transparency), predicted, into `out`.
    void predictedRow(int c, std::size_t y, std::uint8_t* out) const
    {
        const std::int64_t sourceRow = top + std::int64_t(y);
        const bool inside = !bgra->isNull() && sourceRow >= 0 && sourceRow < std::int64_t(bgra->height()) && endColumn > firstColumn;
        if (!inside) {
            std::fill(out, out + width, std::uint8_t(0));
            return;
        }
        std::fill(out, out + firstColumn, std::uint8_t(0));
        std::fill(out + endColumn, out + width, std::uint8_t(0));
        const std::uint8_t* p =
            bgra->data() + std::size_t(sourceRow) * bgra->bytesPerRow() + 4 * std::size_t(left + std::int64_t(firstColumn));
        if (c == 3) {
            for (std::size_t x = firstColumn; x < endColumn; ++x, p += 4)
                out[x] = p[3];
        } else {
            const std::size_t at = std::size_t(2 - c);
            for (std::size_t x = firstColumn; x < endColumn; ++x, p += 4)
                out[x] = table[std::size_t(p[3]) * 256 + p[at]];
        }
        // Backwards, so every byte still sees its left neighbour's own value.
        for (std::size_t x = width; x-- > 1;)
            out[x] = std::uint8_t(out[x] - out[x - 1]);
    }

    void predictedRows(int c, std::size_t first, std::size_t end, std::uint8_t* out) const
    {
        for (std::size_t y = first; y < end; ++y, out += width)
            predictedRow(c, y, out);
    }
};

struct Strip {
    std::vector<std::uint8_t> bytes;
    uLong adler = 1;
    std::size_t rawLength = 0;
    bool failed = false;
};

bool deflateStrip(const ChannelSource& source, int c, std::size_t first, std::size_t end, bool last, Strip& strip)
{
    std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[std::max<std::size_t>(1, (end - first) * source.width)]);
    source.predictedRows(c, first, end, raw.get());
    strip.rawLength = (end - first) * source.width;
    strip.adler = adler32(1, raw.get(), uInt(strip.rawLength));
    z_stream z{};
    if (deflateInit2(&z, MNPSDExportControllerJob::kZipChannelLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    if (first > 0) {
        const std::size_t back = std::min(first, (kWindow + source.width - 1) / source.width);
        std::unique_ptr<std::uint8_t[]> before(new std::uint8_t[back * source.width]);
        source.predictedRows(c, first - back, first, before.get());
        const std::size_t keep = std::min(back * source.width, kWindow);
        deflateSetDictionary(&z, before.get() + back * source.width - keep, uInt(keep));
    }
    strip.bytes.resize(deflateBound(&z, uLong(strip.rawLength)) + 16);
    z.next_in = raw.get();
    z.avail_in = uInt(strip.rawLength);
    z.next_out = strip.bytes.data();
    z.avail_out = uInt(strip.bytes.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool ok = last ? result == Z_STREAM_END : (result == Z_OK && z.avail_in == 0 && z.avail_out > 0);
    strip.bytes.resize(z.total_out);
    deflateEnd(&z);
    return ok;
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
    // PackBits first: it costs a fraction of deflate and is kept wherever it already packs a
    // channel to a tenth of its bytes (flat fills, clear margins). Only the channels it cannot
    // pack (soft edges, shadows, glows, gradients) are deflated.
    auto blocks = rleChannelBlocksForImageArea(image, left, top, width, height);
    const std::size_t bytes = std::size_t(std::max<std::int64_t>(width, 0)) * std::size_t(std::max<std::int64_t>(height, 0));
    std::array<bool, 4> deflated{};
    bool any = false;
    for (std::size_t c = 0; c < 4; ++c) {
        deflated[c] = blocks[c].size() * kPackBitsEnough > bytes;
        any = any || deflated[c];
    }
    if (!any)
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
    const platform::Image bgra = image.isNull() ? platform::Image() : image.convertedToBGRA();
    ChannelSource source{&bgra, left, top, std::size_t(std::max<std::int64_t>(width, 0)), std::size_t(std::max<std::int64_t>(height, 0)),
                         0, 0, MNPSDExportControllerJob::straightColourTable()};
    const std::int64_t pictureWidth = bgra.isNull() ? 0 : std::int64_t(bgra.width());
    source.firstColumn = std::size_t(std::clamp<std::int64_t>(-left, 0, std::int64_t(source.width)));
    source.endColumn =
        std::max(source.firstColumn, std::size_t(std::clamp<std::int64_t>(pictureWidth - left, 0, std::int64_t(source.width))));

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
            strip.failed = !deflateStrip(source, c, first, end, s + 1 == stripCount, strip);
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
        // The zlib header: deflate with a 32 KiB window, the level's class, no dictionary.
        const int level = kZipChannelLevel;
        const int levelFlag = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
        const std::uint8_t cmf = 0x78;
        std::uint8_t flags = std::uint8_t(levelFlag << 6);
        flags = std::uint8_t(flags + (31 - (cmf * 256 + flags) % 31) % 31);
        block.push_back(cmf);
        block.push_back(flags);
        for (Strip& strip : strips[std::size_t(c)]) {
            block.insert(block.end(), strip.bytes.begin(), strip.bytes.end());
            std::vector<std::uint8_t>().swap(strip.bytes);
        }
        append4Bytes(std::uint32_t(adler), block);
    }
    return blocks;
}
