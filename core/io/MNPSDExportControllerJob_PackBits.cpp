// The byte level of the PSD writer: big-endian numbers, PackBits and the channel blocks of a
// layer, packed one row per task.

#include "core/io/MNPSDExportControllerJob.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ThreadKept.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kLongestPiece = 128;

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
    while (p < n) {
        const std::size_t limit = p + std::min(n - p, kLongestPiece);
        if (runOfThreeAt(p)) {
            std::size_t end = p + 3;
            while (end < limit && bytes[end] == bytes[p])
                ++end;
            *to++ = std::uint8_t(std::int8_t(1 - std::int64_t(end - p)));
            *to++ = bytes[p];
            p = end;
            continue;
        }
        std::size_t end = p + 1;
        while (end < limit && !runOfThreeAt(end))
            ++end;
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
    const std::uint8_t* table = MNPSDExportControllerJob::straightColourTable();
    // Most pixels of a layer are opaque or clear, whose straight colours need no division.
    for (std::size_t x = firstColumn; x < endColumn; ++x, p += 4) {
        const std::uint8_t a = p[3];
        if (a == 255) {
            red[x] = p[2];
            green[x] = p[1];
            blue[x] = p[0];
        } else if (a == 0) {
            red[x] = green[x] = blue[x] = 0;
        } else {
            const std::uint8_t* scale = table + std::size_t(a) * 256;
            red[x] = scale[p[2]];
            green[x] = scale[p[1]];
            blue[x] = scale[p[0]];
        }
        alpha[x] = a;
    }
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
    std::array<Rows, 4> rows;
    for (std::size_t c = 0; c < 4; ++c)
        if (channels[c])
            rows[c].resize(h);
    platform::Dispatch::apply(h, [&](std::size_t y) {
        struct ChannelRowKept;
        auto& channelRow = platform::ThreadKept<std::vector<std::uint8_t>, ChannelRowKept>::mine();
        struct PackedKept;
        auto& packed = platform::ThreadKept<std::vector<std::uint8_t>, PackedKept>::mine();
        channelRow.resize(4 * w);
        packed.resize(worstPackedLength(w));
        std::uint8_t* red = channelRow.data();
        source.straightRow(y, red, red + w, red + 2 * w, red + 3 * w);
        for (std::size_t c = 0; c < 4; ++c) {
            if (!channels[c])
                continue;
            const std::size_t length = rlePackBitsInDataIntoBuffer(channelRow.data() + c * w, w, packed.data());
            rows[c][y].assign(packed.data(), packed.data() + length);
        }
    });
    std::array<std::vector<std::uint8_t>, 4> blocks;
    for (std::size_t c = 0; c < 4; ++c) {
        if (!channels[c])
            continue;
        blocks[c] = channelBlockOfRows(rows[c]);
        Rows().swap(rows[c]);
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
        while (x < right && row[4 * x + 3] == 0)
            ++x;
        if (x == right)
            return;
        first[r] = x;
        std::int64_t end = right - 1;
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
