#include "ImageIOTestSupport.h"

#include "platform/imageio/AnimatedGifWriter.h"
#include "platform/imageio/ColorQuantizer.h"
#include "platform/imageio/GifLzwEncoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace platform;
using namespace imageiotest;

namespace {

// giflib reading from memory.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* into, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(length), reader->bytes->size() - reader->at);
    std::memcpy(into, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return int(n);
}

// The whole file as giflib reads it, or null (with the reason in `error`).
struct Slurped {
    GifFileType* gif = nullptr;
    MemoryReader reader;
    ~Slurped()
    {
        int ignored = 0;
        if (gif)
            DGifCloseFile(gif, &ignored);
    }
};

bool slurp(const std::vector<std::uint8_t>& bytes, Slurped& out, std::string& error)
{
    out.reader.bytes = &bytes;
    int code = 0;
    out.gif = DGifOpen(&out.reader, readFromMemory, &code);
    if (!out.gif) {
        error = GifErrorString(code);
        return false;
    }
    if (DGifSlurp(out.gif) != GIF_OK) {
        error = GifErrorString(out.gif->Error);
        return false;
    }
    return true;
}

// One picture of `indices` with a global colour table of 2^minCodeSize grey entries.
std::vector<std::uint8_t> oneFrameGif(const std::vector<std::uint8_t>& indices, int width, int minCodeSize,
                                      std::size_t* imageDataBytes = nullptr)
{
    const int height = int(indices.size() / std::size_t(width));
    std::vector<std::uint8_t> gif {'G', 'I', 'F', '8', '9', 'a'};
    auto putShort = [&](int v) { gif.push_back(std::uint8_t(v & 255)), gif.push_back(std::uint8_t(v >> 8)); };
    putShort(width);
    putShort(height);
    gif.insert(gif.end(), {std::uint8_t(0xf0 | (minCodeSize - 1)), 0, 0});
    for (int i = 0; i < (1 << minCodeSize); ++i)
        gif.insert(gif.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    gif.push_back(0x2c);
    putShort(0), putShort(0), putShort(width), putShort(height);
    gif.push_back(0);
    const std::size_t before = gif.size();
    GifLzwEncoder::appendImageData(gif, indices.data(), indices.size(), minCodeSize);
    if (imageDataBytes)
        *imageDataBytes = gif.size() - before;
    gif.push_back(0x3b);
    return gif;
}

int appendToVector(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// giflib's own coding of the same picture (its file from the code size byte to the trailer).
std::vector<std::uint8_t> giflibImageData(const std::vector<std::uint8_t>& indices, int width, int minCodeSize)
{
    std::vector<std::uint8_t> file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, appendToVector, &error);
    if (!gif)
        return {};
    ColorMapObject* map = GifMakeMapObject(1 << minCodeSize, nullptr);
    const int height = int(indices.size() / std::size_t(width));
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    EGifPutLine(gif, const_cast<GifByteType*>(indices.data()), int(indices.size()));
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    const std::size_t header = 6 + 7 + 3 * (std::size_t(1) << minCodeSize) + 10;
    if (file.size() < header + 1)
        return {};
    return {file.begin() + std::ptrdiff_t(header), file.end() - 1};
}

} // namespace

// Random pictures at every code size, read back by giflib index for index, and coded byte for
// byte as giflib's own coder codes them (the same greedy strings, widths and clears, so files
// written before and after are the same). The patterns reach
// what a coder gets wrong: the width growing at every power of two, the code that names the
// string being added (a run of one index), strings thousands of indices long, and pictures long
// enough for the table to fill and be cleared many times over.
TEST(GifLzwEncoder, GiflibReadsBackEveryIndexAtEveryCodeSize)
{
    enum class Pattern { Uniform, Runs, OneIndex, Rising };
    struct Case {
        const char* name;
        Pattern pattern;
        std::size_t length;
        bool clearsTheTable; // more than 4096 codes: impossible without clearing
    };
    const Case cases[] = {
        {"one pixel", Pattern::Uniform, 1, false},
        {"two pixels", Pattern::Uniform, 2, false},
        {"a short random row", Pattern::Uniform, 97, false},
        {"random, the table cleared again and again", Pattern::Uniform, 200003, true},
        {"random runs", Pattern::Runs, 150000, false},
        {"one index throughout", Pattern::OneIndex, 300000, false},
        {"every index in turn", Pattern::Rising, 120001, false},
    };
    std::mt19937 random(20261230);
    for (int minCodeSize = 2; minCodeSize <= 8; ++minCodeSize) {
        const int values = 1 << minCodeSize;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", code size " + std::to_string(minCodeSize));
            std::vector<std::uint8_t> indices(c.length);
            std::uniform_int_distribution<int> index(0, values - 1), run(1, 300);
            for (std::size_t i = 0; i < c.length;) {
                switch (c.pattern) {
                case Pattern::Uniform:
                    indices[i++] = std::uint8_t(index(random));
                    break;
                case Pattern::Runs: {
                    const auto value = std::uint8_t(index(random));
                    for (int n = run(random); n > 0 && i < c.length; --n)
                        indices[i++] = value;
                    break;
                }
                case Pattern::OneIndex:
                    indices[i++] = std::uint8_t(values - 1);
                    break;
                case Pattern::Rising:
                    indices[i] = std::uint8_t((i * 7 + i / 1000) % std::size_t(values));
                    ++i;
                    break;
                }
            }
            // Rows of at most 1000 pixels; the last row is cut to what is left by the length.
            const int width = int(std::min<std::size_t>(1000, c.length));
            indices.resize(indices.size() / std::size_t(width) * std::size_t(width));
            std::size_t dataBytes = 0;
            const auto gif = oneFrameGif(indices, width, minCodeSize, &dataBytes);
            const std::size_t dataStart = gif.size() - 1 - dataBytes;
            EXPECT_EQ(std::vector<std::uint8_t>(gif.begin() + std::ptrdiff_t(dataStart), gif.end() - 1),
                      giflibImageData(indices, width, minCodeSize));
            // 4096 codes of 12 bits take 6,144 bytes, 6,170 with the block lengths.
            if (c.clearsTheTable) {
                EXPECT_GT(dataBytes, std::size_t(7000));
            }
            Slurped read;
            std::string error;
            ASSERT_TRUE(slurp(gif, read, error)) << error;
            ASSERT_EQ(read.gif->ImageCount, 1);
            const SavedImage& image = read.gif->SavedImages[0];
            ASSERT_EQ(std::size_t(image.ImageDesc.Width) * std::size_t(image.ImageDesc.Height), indices.size());
            ASSERT_EQ(std::memcmp(image.RasterBits, indices.data(), indices.size()), 0);
        }
    }
}

// Every length of one random row up to 1,500 indices: among them the pictures whose last code is
// the one after which the width grows, where the end code must be written wider too.
TEST(GifLzwEncoder, EveryLengthEndsAsGiflibEndsIt)
{
    std::mt19937 random(1500);
    for (const int minCodeSize : {2, 5, 8}) {
        std::uniform_int_distribution<int> index(0, (1 << minCodeSize) - 1);
        std::vector<std::uint8_t> row(1500);
        for (auto& value : row)
            value = std::uint8_t(index(random));
        for (std::size_t length = 1; length <= row.size(); ++length) {
            SCOPED_TRACE("code size " + std::to_string(minCodeSize) + ", " + std::to_string(length) + " indices");
            const std::vector<std::uint8_t> indices(row.begin(), row.begin() + std::ptrdiff_t(length));
            std::vector<std::uint8_t> ours;
            GifLzwEncoder::appendImageData(ours, indices.data(), indices.size(), minCodeSize);
            ASSERT_EQ(ours, giflibImageData(indices, int(length), minCodeSize));
        }
    }
}

// The writer's file, read by giflib frame by frame: each frame's indices, colour table,
// transparent entry, delay and disposal are those the quantiser gave for it, with the loop count
// in front. Frames of many colours (a gradient under moving soft-edged discs), of few, and with
// transparent pixels.
TEST(GifLzwEncoder, WrittenFramesReachGiflibAsQuantised)
{
    const int w = 150, h = 90;
    auto frameAt = [&](int k) {
        return makeImage(w, h, [&](int x, int y) {
            if (k == 2 && (x + y) % 7 == 0)
                return std::array<int, 4> {0, 0, 0, 0};
            const int dx = x - 30 - 20 * k, dy = y - 45;
            const int inside = std::clamp(600 - (dx * dx + dy * dy), 0, 255);
            if (k == 1)
                return std::array<int, 4> {inside > 128 ? 200 : 10, 40, 90, 255};
            return std::array<int, 4> {(x * 255 / w * (255 - inside) + 250 * inside) / 255, y * 255 / h, (inside + x) % 256, 255};
        });
    };
    TemporaryFolder folder;
    const std::string path = folder.file("movie.gif");
    AnimatedGifWriter writer;
    ASSERT_TRUE(writer.begin(path, 7));
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(writer.addFrame(frameAt(k), 0.04 * (k + 1)));
    ASSERT_TRUE(writer.finish());

    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Slurped read;
    std::string error;
    ASSERT_TRUE(slurp(bytes, read, error)) << error;
    ASSERT_EQ(read.gif->SWidth, w);
    ASSERT_EQ(read.gif->SHeight, h);
    ASSERT_EQ(read.gif->ImageCount, 4);
    EXPECT_EQ(read.gif->SColorMap, nullptr);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Image image = frameAt(k);
        const QuantizedImage q = ColorQuantizer::quantize(image.data(), w, h, image.bytesPerRow());
        const SavedImage& saved = read.gif->SavedImages[k];
        ASSERT_EQ(saved.ImageDesc.Left, 0);
        ASSERT_EQ(saved.ImageDesc.Width, w);
        ASSERT_EQ(saved.ImageDesc.Height, h);
        EXPECT_FALSE(saved.ImageDesc.Interlace);
        ASSERT_NE(saved.ImageDesc.ColorMap, nullptr);
        const ColorMapObject& map = *saved.ImageDesc.ColorMap;
        ASSERT_GE(map.ColorCount, q.colorCount());
        EXPECT_LT(map.ColorCount, 2 * std::max(q.colorCount(), 2));
        for (int i = 0; i < map.ColorCount; ++i) {
            const bool used = i < q.colorCount();
            EXPECT_EQ(map.Colors[i].Red, used ? q.palette[std::size_t(3 * i)] : 0) << i;
            EXPECT_EQ(map.Colors[i].Green, used ? q.palette[std::size_t(3 * i + 1)] : 0) << i;
            EXPECT_EQ(map.Colors[i].Blue, used ? q.palette[std::size_t(3 * i + 2)] : 0) << i;
        }
        ASSERT_EQ(std::memcmp(saved.RasterBits, q.indices.data(), q.indices.size()), 0);
        GraphicsControlBlock control {};
        ASSERT_EQ(DGifSavedExtensionToGCB(read.gif, k, &control), GIF_OK);
        EXPECT_EQ(control.DisposalMode, DISPOSE_BACKGROUND);
        EXPECT_EQ(control.DelayTime, 4 * (k + 1));
        EXPECT_EQ(control.TransparentColor, q.transparentIndex);
        EXPECT_EQ(q.transparentIndex >= 0, k == 2);
    }
    EXPECT_GT(ColorQuantizer::quantize(frameAt(0).data(), w, h, frameAt(0).bytesPerRow()).colorCount(), 200);
    // The loop count: the application block that follows NETSCAPE2.0 in front of the first frame.
    const SavedImage& first = read.gif->SavedImages[0];
    bool found = false;
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
            const ExtensionBlock& loop = first.ExtensionBlocks[i + 1];
            ASSERT_EQ(loop.ByteCount, 3);
            EXPECT_EQ(loop.Bytes[0], 1);
            EXPECT_EQ(loop.Bytes[1] | loop.Bytes[2] << 8, 7);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}
