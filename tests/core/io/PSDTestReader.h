#pragma once

// A reader of the layered PSD files the export writes, for checking their structure byte by
// byte: header, layer records, channel data decoded (raw, PackBits, ZIP with or without
// prediction), the pad byte and the merged picture. It trusts nothing: every length is checked
// against the bytes that are there, and a zlib stream must end exactly where its block does.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace psdtest {

struct Layer {
    std::uint32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<std::pair<std::int16_t, std::uint32_t>> channelInfo; // id, data length
    std::string blendKey;
    int opacity = 0;
    std::string name;
    std::uint32_t extraDataLength = 0;
    // Decoded channels in record order, width x height bytes each, top row first.
    std::vector<std::vector<std::uint8_t>> channels;
    // Each channel's compression: 0 raw, 1 PackBits, 2 ZIP, 3 ZIP with prediction.
    std::vector<int> compressions;
};

struct File {
    std::uint16_t version = 0;
    std::uint16_t channelCount = 0;
    std::uint32_t width = 0, height = 0;
    std::uint16_t depth = 0, colorMode = 0;
    std::uint32_t sectionLength = 0;
    std::uint32_t layerInfoLength = 0;
    // Whether the records and channel data had an odd length (and a pad byte followed).
    bool padded = false;
    std::vector<Layer> layers;
    // Red, green, blue, transparency planes of the merged picture.
    std::vector<std::vector<std::uint8_t>> merged;
    bool mergedPacked = false;
};

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    std::size_t at() const { return m_at; }
    void seek(std::size_t at) { m_ok = m_ok && at <= m_bytes.size(); m_at = at; }
    // Reads a 32-bit length and skips that many bytes.
    void skipBlock()
    {
        const std::uint32_t length = u(4);
        seek(m_at + length);
    }
    std::uint32_t u(int size)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            if (m_at >= m_bytes.size()) {
                m_ok = false;
                return 0;
            }
            value = value << 8 | m_bytes[m_at++];
        }
        return value;
    }
    std::string text(std::size_t length)
    {
        if (m_at + length > m_bytes.size()) {
            m_ok = false;
            return {};
        }
        std::string out(m_bytes.begin() + std::ptrdiff_t(m_at), m_bytes.begin() + std::ptrdiff_t(m_at + length));
        m_at += length;
        return out;
    }
    const std::uint8_t* here(std::size_t length)
    {
        if (m_at + length > m_bytes.size()) {
            m_ok = false;
            return nullptr;
        }
        const std::uint8_t* p = m_bytes.data() + m_at;
        m_at += length;
        return p;
    }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// PackBits back to bytes; none when the data is broken.
inline std::optional<std::vector<std::uint8_t>> unpackBits(const std::uint8_t* p, std::size_t n)
{
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < n) {
        const auto header = std::int8_t(p[i++]);
        if (header >= 0) {
            const std::size_t count = std::size_t(header) + 1;
            if (i + count > n)
                return std::nullopt;
            out.insert(out.end(), p + i, p + i + count);
            i += count;
        } else if (header != -128) {
            if (i >= n)
                return std::nullopt;
            out.insert(out.end(), std::size_t(1 - header), p[i++]);
        }
    }
    return out;
}

// One whole zlib stream back to exactly `expected` bytes; none when the stream is broken, ends
// early or late, or is followed by anything.
inline std::optional<std::vector<std::uint8_t>> inflateExactly(const std::uint8_t* p, std::size_t n, std::size_t expected)
{
    std::vector<std::uint8_t> out(expected + 1);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = const_cast<std::uint8_t*>(p);
    z.avail_in = uInt(n);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = inflate(&z, Z_FINISH);
    const bool whole = result == Z_STREAM_END && z.avail_in == 0 && z.total_out == expected;
    inflateEnd(&z);
    if (!whole)
        return std::nullopt;
    out.resize(expected);
    return out;
}

// One channel block (compression word, then its data) back to its w x h bytes, top row
// first; none, with the reason, when the block is broken or not exactly that long.
inline std::optional<std::vector<std::uint8_t>> decodeChannel(const std::uint8_t* block, std::size_t length, std::size_t w,
                                                              std::size_t h, std::string* why = nullptr)
{
    auto fail = [why](const char* reason) -> std::optional<std::vector<std::uint8_t>> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (length < 2)
        return fail("a channel block without its compression");
    const int compression = int(block[0]) << 8 | block[1];
    std::vector<std::uint8_t> channel;
    if (compression == 0) {
        if (length != 2 + w * h)
            return fail("a raw channel that is not the layer's pixels");
        channel.assign(block + 2, block + length);
    } else if (compression == 1) {
        if (length < 2 + 2 * h)
            return fail("a PackBits channel without its row lengths");
        std::size_t at = 2 + 2 * h;
        for (std::size_t y = 0; y < h; ++y) {
            const std::size_t rowLength = std::size_t(block[2 + 2 * y]) << 8 | block[3 + 2 * y];
            auto unpacked = at + rowLength <= length ? unpackBits(block + at, rowLength) : std::nullopt;
            if (!unpacked || unpacked->size() != w)
                return fail("a row that does not unpack to the layer width");
            channel.insert(channel.end(), unpacked->begin(), unpacked->end());
            at += rowLength;
        }
        if (at != length)
            return fail("a channel length that is not its block");
    } else if (compression == 2 || compression == 3) {
        auto inflated = inflateExactly(block + 2, length - 2, w * h);
        if (!inflated)
            return fail("a ZIP channel that does not inflate to the layer's pixels");
        channel = std::move(*inflated);
        if (compression == 3)
            for (std::size_t y = 0; y < h; ++y)
                for (std::size_t x = 1; x < w; ++x)
                    channel[y * w + x] = std::uint8_t(channel[y * w + x] + channel[y * w + x - 1]);
    } else {
        return fail("a channel of a compression the format does not have");
    }
    return channel;
}

inline std::optional<File> read(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr)
{
    auto fail = [why](const char* reason) -> std::optional<File> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    File file;
    Reader r(bytes);
    if (r.text(4) != "8BPS")
        return fail("no 8BPS signature");
    file.version = std::uint16_t(r.u(2));
    r.here(6);
    file.channelCount = std::uint16_t(r.u(2));
    file.height = r.u(4);
    file.width = r.u(4);
    file.depth = std::uint16_t(r.u(2));
    file.colorMode = std::uint16_t(r.u(2));
    r.skipBlock(); // colour mode data
    r.skipBlock(); // image resources
    file.sectionLength = r.u(4);
    const std::size_t sectionEnd = r.at() + std::size_t(file.sectionLength);
    file.layerInfoLength = r.u(4);
    const std::size_t layerInfoStart = r.at();
    const auto count = std::int16_t(r.u(2));
    for (int i = 0; i < std::abs(count) && r.ok(); ++i) {
        Layer layer;
        layer.top = r.u(4);
        layer.left = r.u(4);
        layer.bottom = r.u(4);
        layer.right = r.u(4);
        const std::uint16_t channels = std::uint16_t(r.u(2));
        for (int c = 0; c < channels && r.ok(); ++c) {
            const auto id = std::int16_t(r.u(2));
            layer.channelInfo.emplace_back(id, r.u(4));
        }
        if (r.text(4) != "8BIM")
            return fail("no 8BIM in a layer record");
        layer.blendKey = r.text(4);
        layer.opacity = int(r.u(1));
        r.here(3);
        layer.extraDataLength = r.u(4);
        const std::size_t extraEnd = r.at() + std::size_t(layer.extraDataLength);
        r.skipBlock(); // mask
        r.skipBlock(); // blending ranges
        const std::uint32_t nameLength = r.u(1);
        layer.name = r.text(nameLength);
        r.seek(extraEnd);
        file.layers.push_back(std::move(layer));
    }
    for (auto& layer : file.layers) {
        const std::size_t w = layer.right - layer.left;
        const std::size_t h = layer.bottom - layer.top;
        for (const auto& [id, length] : layer.channelInfo) {
            const std::uint8_t* block = r.here(length);
            if (!block)
                return fail("a channel block too short");
            std::string problem;
            auto channel = decodeChannel(block, length, w, h, &problem);
            if (!channel)
                return fail(problem.c_str());
            const int compression = int(block[0]) << 8 | block[1];
            layer.channels.push_back(std::move(*channel));
            layer.compressions.push_back(compression);
        }
    }
    const std::size_t used = r.at() - layerInfoStart;
    file.padded = used % 2 == 1;
    if (file.padded && r.u(1) != 0)
        return fail("a pad byte that is not zero");
    if (r.at() - layerInfoStart != file.layerInfoLength)
        return fail("a layer info length that is not what it holds");
    if (r.u(4) != 0) // global layer mask
        return fail("a global layer mask");
    if (r.at() != sectionEnd)
        return fail("a section length that is not what it holds");
    const std::uint32_t mergedCompression = r.u(2);
    const std::size_t planeSize = std::size_t(file.width) * file.height;
    if (mergedCompression == 0) {
        for (int c = 0; c < 4; ++c) {
            const std::uint8_t* plane = r.here(planeSize);
            if (!plane)
                return fail("a merged picture too short");
            file.merged.emplace_back(plane, plane + planeSize);
        }
    } else if (mergedCompression == 1) {
        // Every row's packed length (all of red, then green, blue, transparency), then the rows.
        file.mergedPacked = true;
        std::vector<std::uint32_t> rowLengths;
        for (std::size_t i = 0; i < 4 * std::size_t(file.height) && r.ok(); ++i)
            rowLengths.push_back(r.u(2));
        if (!r.ok())
            return fail("a merged picture too short");
        for (int c = 0; c < 4; ++c) {
            std::vector<std::uint8_t> plane;
            for (std::size_t y = 0; y < file.height; ++y) {
                const std::uint32_t length = rowLengths[std::size_t(c) * file.height + y];
                const std::uint8_t* row = r.here(length);
                auto unpacked = row ? unpackBits(row, length) : std::nullopt;
                if (!unpacked || unpacked->size() != file.width)
                    return fail("a merged row that does not unpack to the width");
                plane.insert(plane.end(), unpacked->begin(), unpacked->end());
            }
            file.merged.push_back(std::move(plane));
        }
    } else {
        return fail("a merged picture neither raw nor PackBits");
    }
    if (!r.ok() || r.at() != bytes.size())
        return fail("bytes after the merged picture");
    return file;
}

} // namespace psdtest
