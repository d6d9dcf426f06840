// Layered PSD export: PackBits, the file's structure read back byte by byte (layers, names,
// blend keys, pixels, the pad byte, sizes), the size refusals, and the file opened by programs
// we did not write (ImageMagick's identify, Pillow).

#include "ExportTestSupport.h"
#include "PSDTestReader.h"

#include "core/compositor/MNCompositor.h"
#include "core/helpers/HVImageHelper.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/io/MNPNGExportControllerJob.h"
#include "core/io/MNPNGLayersExportControllerJob.h"
#include "core/model/MNFilterCollection.h"
#include "core/io/MNPSDExportControllerJob.h"
#include "core/objects/MNImageObject.h"
#include "core/render/MNImageDescriptor.h"
#include "tests/support/TestOutput.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <optional>
#include <random>
#include <sstream>

#include <zlib.h>

using namespace exporttest;

namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

std::vector<std::int8_t> signedHeaders(const std::vector<std::uint8_t>& packed)
{
    std::vector<std::int8_t> out;
    for (auto b : packed)
        out.push_back(std::int8_t(b));
    return out;
}

std::shared_ptr<MNDocument> documentOfSize(platform::Size size)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->primaryObjectsContainer()->setSize(size);
    return document;
}

// Runs the job and reads its file back; the file is removed.
std::optional<psdtest::File> exportAndRead(const std::shared_ptr<MNDocument>& document,
                                           const std::shared_ptr<MNPSDExportControllerJob>& job,
                                           std::vector<std::uint8_t>* raw = nullptr)
{
    const RunResult result = exportJob(document, job);
    EXPECT_FALSE(result.error) << (result.error ? result.error->description() : "");
    auto data = readBytes(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    fs::remove(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    if (raw)
        *raw = data;
    std::string why;
    auto file = psdtest::read(data, &why);
    EXPECT_TRUE(file) << "the file does not read back: " << why;
    return file;
}

// R, G, B, A of the layer at a pixel of the document (x from the left, y from the top): clear
// outside the layer's rectangle.
std::array<int, 4> layerPixel(const psdtest::Layer& layer, std::size_t x, std::size_t y)
{
    if (x < layer.left || x >= layer.right || y < layer.top || y >= layer.bottom)
        return {0, 0, 0, 0};
    const std::size_t w = layer.right - layer.left;
    const std::size_t i = (y - layer.top) * w + (x - layer.left);
    return {layer.channels[0][i], layer.channels[1][i], layer.channels[2][i], layer.channels[3][i]};
}

// A layer is cut to what it shows: some pixel on each of its four edges is not clear (or it is
// the single clear pixel of a plane that shows nothing), and it lies within the document.
void expectCutToItsPixels(const psdtest::Layer& layer, const psdtest::File& file)
{
    ASSERT_LT(layer.left, layer.right);
    ASSERT_LT(layer.top, layer.bottom);
    EXPECT_LE(layer.right, file.width);
    EXPECT_LE(layer.bottom, file.height);
    const std::size_t w = layer.right - layer.left, h = layer.bottom - layer.top;
    const auto& alpha = layer.channels[3];
    if (w == 1 && h == 1 && alpha[0] == 0)
        return;
    bool top = false, bottom = false, left = false, right = false;
    for (std::size_t x = 0; x < w; ++x) {
        top = top || alpha[x] != 0;
        bottom = bottom || alpha[(h - 1) * w + x] != 0;
    }
    for (std::size_t y = 0; y < h; ++y) {
        left = left || alpha[y * w] != 0;
        right = right || alpha[y * w + w - 1] != 0;
    }
    EXPECT_TRUE(top && bottom && left && right) << layer.name << ": " << layer.left << " " << layer.top << " " << layer.right << " "
                                                << layer.bottom;
}

// A picture object showing the pixels (straight R G B A, rows top first) one point per pixel at
// the canvas origin.
std::shared_ptr<MNImageObject> pictureOf(const std::shared_ptr<MNObjectsContainer>& canvas, int width, int height,
                                         const std::vector<std::array<int, 4>>& pixels)
{
    std::vector<std::uint8_t> bgra;
    for (const auto& p : pixels) {
        bgra.push_back(platform::premultiplyComponent(std::uint8_t(p[2]), std::uint8_t(p[3])));
        bgra.push_back(platform::premultiplyComponent(std::uint8_t(p[1]), std::uint8_t(p[3])));
        bgra.push_back(platform::premultiplyComponent(std::uint8_t(p[0]), std::uint8_t(p[3])));
        bgra.push_back(std::uint8_t(p[3]));
    }
    auto image = std::make_shared<MNImageObject>();
    image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    image->setImageRef(platform::Image::createBGRAFromBytes(bgra.data(), width, height));
    image->setMaskTransform(platform::transformMakeScale(width, height));
    canvas->addObject(image);
    return image;
}

// What Pillow (Debian's python3-pil) says of a file: its size, mode, layer names, and the merged
// picture saved as a PNG.
std::string pillowReport(const std::string& psd, const std::string& png)
{
    const std::string script = R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1])
image.load()
print("size", image.size[0], image.size[1], image.mode)
image.save(sys.argv[2])
for layer in image.layers:
    print("layer", layer[0])
)";
    TemporaryFolder scripts;
    writeBytes(scripts.file("report.py"), script);
    return commandOutput(std::string(mondrel::test::kPython3) + " " + quoted(scripts.file("report.py")) + " " + quoted(psd) + " " + quoted(png) +
                         " 2>&1");
}

template <class F>
std::shared_ptr<F> addStyle(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<F>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// Shapes whose styles draw beyond their outline (shadows, a glow, a blur), one hanging over
// the canvas's left and bottom edges, one over its top right, one wholly outside it, and one
// at half opacity. y is up.
std::shared_ptr<MNDocument> styledDocument()
{
    auto document = documentOfSize({160, 110});
    auto canvas = document->primaryObjectsContainer();
    auto shadowed = shape<MNRectObject>(canvas, platform::Rect(20.5, 15.25, 50, 40), platform::Color::rgb(0.86, 0.2, 0.2));
    auto shadow = addStyle<MNShadowFilter>(shadowed);
    shadow->setRadius(4);
    shadow->setXOffset(6);
    shadow->setYOffset(-5);
    auto glowing = shape<MNEllipseObject>(canvas, platform::Rect(80, 40, 45, 35), platform::Color::rgb(0.2, 0.45, 0.95));
    addStyle<MNGlowFilter>(glowing)->setRadius(8);
    auto blurred = shape<MNStarObject>(canvas, platform::Rect(-15, -12, 40, 40), platform::Color::rgb(0.1, 0.65, 0.25));
    addStyle<MNGaussianBlurFilter>(blurred)->setRadius(3);
    auto corner = shape<MNRectObject>(canvas, platform::Rect(140, 95, 40, 40), platform::Color::rgb(0.95, 0.75, 0.1));
    addStyle<MNShadowFilter>(corner)->setRadius(2);
    shape<MNEllipseObject>(canvas, platform::Rect(300, 300, 20, 20), platform::Color::rgb(0.5, 0.5, 0.5));
    shape<MNRectObject>(canvas, platform::Rect(60, 60, 30, 30), platform::Color::rgb(0.3, 0.3, 0.3))->setOpacity(0.5f);
    return document;
}

} // namespace

TEST(PSDExport, PackBitsRunsAndLiteralsAsTheFormatWantsThem)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> input;
        std::vector<std::int8_t> headers; // the packed bytes read as signed
    };
    const std::vector<std::uint8_t> equal300(300, 7);
    const Case cases[] = {
        {"empty row", {}, {}},
        {"one byte", bytes({9}), {0, 9}},
        {"two equal bytes stay a literal", bytes({4, 4}), {1, 4, 4}},
        {"1 2 2 3 is one literal", bytes({1, 2, 2, 3}), {3, 1, 2, 2, 3}},
        {"1 2 2 2 3", bytes({1, 2, 2, 2, 3}), {0, 1, -2, 2, 0, 3}},
        {"300 equal bytes", equal300, {-127, 7, -127, 7, -43, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packed = MNPSDExportControllerJob::rlePackBitsInData(c.input.data(), c.input.size());
        EXPECT_EQ(signedHeaders(packed), c.headers);
        const auto unpacked = psdtest::unpackBits(packed.data(), packed.size());
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(*unpacked, c.input);
    }
    // Long literals are cut at 128 bytes, and nothing is ever larger than the worst case.
    std::mt19937 random(7);
    for (std::size_t length : {1u, 127u, 128u, 129u, 1000u, 30000u}) {
        std::vector<std::uint8_t> row(length);
        for (auto& b : row)
            b = std::uint8_t(random() % 3 == 0 ? 0 : random());
        const auto packed = MNPSDExportControllerJob::rlePackBitsInData(row.data(), row.size());
        EXPECT_LE(packed.size(), length + (length + 127) / 128);
        EXPECT_EQ(psdtest::unpackBits(packed.data(), packed.size()), row) << length;
        for (std::size_t i = 0; i < packed.size();) {
            const auto header = std::int8_t(packed[i]);
            ASSERT_NE(header, -128);
            i += header >= 0 ? std::size_t(header) + 2 : 2;
        }
    }
}

// The packer reads sixteen or eight bytes at a time; its pieces must be exactly those of the
// rule taken byte by byte (a run of three or more starts a run piece, everything else is
// literal, pieces of at most 128), wherever the runs fall against the words and the 128-byte
// limit.
TEST(PSDExport, PackBitsReadingWordsCutsThePiecesOfTheByteRule)
{
    auto byteRule = [](const std::vector<std::uint8_t>& in) {
        std::vector<std::uint8_t> out;
        const std::size_t n = in.size();
        auto runOfThreeAt = [&](std::size_t at) { return n - at >= 3 && in[at] == in[at + 1] && in[at] == in[at + 2]; };
        for (std::size_t p = 0; p < n;) {
            const std::size_t limit = p + std::min<std::size_t>(n - p, 128);
            std::size_t end = p + 1;
            if (runOfThreeAt(p)) {
                end = p + 3;
                while (end < limit && in[end] == in[p])
                    ++end;
                out.push_back(std::uint8_t(std::int8_t(1 - std::int64_t(end - p))));
                out.push_back(in[p]);
            } else {
                while (end < limit && !runOfThreeAt(end))
                    ++end;
                out.push_back(std::uint8_t(end - p - 1));
                out.insert(out.end(), in.begin() + std::ptrdiff_t(p), in.begin() + std::ptrdiff_t(end));
            }
            p = end;
        }
        return out;
    };
    std::vector<std::vector<std::uint8_t>> inputs;
    // A run of every length from 1 to 140 at every offset in sixteen bytes and past them,
    // between distinct bytes.
    for (std::size_t offset = 0; offset < 19; ++offset)
        for (std::size_t run = 1; run <= 140; ++run) {
            std::vector<std::uint8_t> row;
            for (std::size_t i = 0; i < offset; ++i)
                row.push_back(std::uint8_t(100 + i));
            row.insert(row.end(), run, 7);
            for (std::size_t i = 0; i < 12; ++i)
                row.push_back(std::uint8_t(200 + i));
            inputs.push_back(row);
        }
    // Literals of 120 to 140 bytes ending in a run, so the 128-byte cut meets the run's start.
    for (std::size_t literal = 120; literal <= 140; ++literal)
        for (std::size_t run : {2u, 3u, 4u, 9u}) {
            std::vector<std::uint8_t> row;
            for (std::size_t i = 0; i < literal; ++i)
                row.push_back(std::uint8_t(i % 2 ? i : 255 - i));
            row.insert(row.end(), run, 1);
            inputs.push_back(row);
        }
    // Two-valued noise is full of runs of every length; short rows meet the end early.
    std::mt19937 random(11);
    for (std::size_t length = 0; length < 64; ++length)
        for (int repeat = 0; repeat < 20; ++repeat) {
            std::vector<std::uint8_t> row(length);
            for (auto& b : row)
                b = std::uint8_t(random() % 2);
            inputs.push_back(row);
        }
    for (std::size_t length : {1000u, 5000u}) {
        std::vector<std::uint8_t> row(length);
        for (auto& b : row)
            b = std::uint8_t(random() % 5 == 0 ? random() % 3 : 0);
        inputs.push_back(row);
    }
    for (const auto& input : inputs) {
        const auto packed = MNPSDExportControllerJob::rlePackBitsInData(input.data(), input.size());
        ASSERT_EQ(packed, byteRule(input)) << input.size() << " bytes";
    }
}

// The channels are made sixteen pixels at a time (as they are where all are opaque, zeros
// where all are clear, divided in floats otherwise) and the last few pixel by pixel: whatever
// the mix, for every pair of transparency and colour, each byte is trunc(c x 255 / a) at most
// 255, 0 where a is 0, at every start of the area within the picture.
TEST(PSDExport, StraightChannelsAreExactForEveryMixOfOpaqueClearAndTranslucent)
{
    // Rows 6 on hold every pair of transparency and colour value: row 6 + a is all of
    // transparency a, with colours 0 to 255 along it in each channel (above a too).
    constexpr int width = 259, height = 6 + 256;
    std::mt19937 random(5);
    std::vector<std::uint8_t> bgra;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row 0 opaque, row 1 clear, row 2 opaque with one translucent pixel in each group
            // of sixteen, row 3 clear with one opaque, row 4 anything (colour above alpha too),
            // row 5 opaque and clear by halves of a group.
            int a = 255;
            switch (y) {
            case 0: a = 255; break;
            case 1: a = 0; break;
            case 2: a = x % 16 == 5 ? 128 : 255; break;
            case 3: a = x % 16 == 9 ? 255 : 0; break;
            case 4: a = int(random() % 256); break;
            case 5: a = x % 16 < 8 ? 255 : 0; break;
            default: a = y - 6; break;
            }
            if (y >= 6) {
                const int value = x % 256;
                for (const int c : {value, 255 - value, value * 7 % 256})
                    bgra.push_back(std::uint8_t(c));
                bgra.push_back(std::uint8_t(a));
                continue;
            }
            const bool damaged = y == 4 && x % 7 == 0;
            for (int c = 0; c < 3; ++c)
                bgra.push_back(std::uint8_t(damaged ? random() % 256 : a == 0 ? 0 : random() % (a + 1)));
            bgra.push_back(std::uint8_t(a));
        }
    const platform::Image image = platform::Image::createBGRAFromBytes(bgra.data(), width, height);
    for (std::int64_t left : {std::int64_t(0), std::int64_t(3), std::int64_t(-5)}) {
        SCOPED_TRACE(left);
        const auto rows = MNPSDExportControllerJob::ChannelRows::of(image, left, 0, width, height);
        std::vector<std::uint8_t> channels(4 * std::size_t(width)), alone(4 * std::size_t(width));
        for (int y = 0; y < height; ++y) {
            std::uint8_t* red = channels.data();
            rows.straightRow(std::size_t(y), red, red + width, red + 2 * width, red + 3 * width);
            for (int c = 0; c < 4; ++c)
                rows.straightChannelRow(c, std::size_t(y), alone.data() + c * width);
            for (int x = 0; x < width; ++x) {
                const std::int64_t sx = left + x;
                std::array<int, 4> expected{0, 0, 0, 0};
                if (sx >= 0 && sx < width) {
                    const std::uint8_t* p = bgra.data() + 4 * (std::size_t(y) * width + std::size_t(sx));
                    for (int c = 0; c < 3; ++c)
                        expected[std::size_t(c)] = p[3] == 0 ? 0 : std::min(255, p[2 - c] * 255 / p[3]);
                    expected[3] = p[3];
                }
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(int(channels[std::size_t(c * width + x)]), expected[std::size_t(c)]) << "row " << y << " column " << x;
                    ASSERT_EQ(int(alone[std::size_t(c * width + x)]), expected[std::size_t(c)]) << "channel " << c << " alone, row " << y;
                }
            }
        }
    }
}

TEST(PSDExport, ChannelsAreUnpremultipliedClampedAndZeroWhereTransparent)
{
    // B G R A, premultiplied; the second pixel's colour exceeds its alpha (damaged bytes).
    const std::uint8_t pixels[] = {30, 20, 10, 255, 200, 100, 50, 40, 9, 9, 9, 0, 0, 0, 64, 128};
    const platform::Image image = platform::Image::createBGRAFromBytes(pixels, 4, 1);
    const auto blocks = MNPSDExportControllerJob::rleChannelBlocksForImage(image, 4, 1);
    std::vector<std::vector<std::uint8_t>> channels;
    for (const auto& block : blocks) {
        ASSERT_GE(block.size(), 4u);
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[1], 1) << "PackBits";
        const std::size_t length = std::size_t(block[2]) << 8 | block[3];
        ASSERT_EQ(block.size(), 4 + length);
        channels.push_back(*psdtest::unpackBits(block.data() + 4, length));
    }
    EXPECT_EQ(channels[0], bytes({10, 255, 0, 127}));
    EXPECT_EQ(channels[1], bytes({20, 255, 0, 0}));
    EXPECT_EQ(channels[2], bytes({30, 255, 0, 0}));
    EXPECT_EQ(channels[3], bytes({255, 40, 0, 128}));
    // A picture a fraction of a pixel larger than the layer gives its bottom-left part.
    const std::uint8_t tall[] = {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255};
    const auto cropped = MNPSDExportControllerJob::rleChannelBlocksForImage(platform::Image::createBGRAFromBytes(tall, 2, 2), 1, 1);
    EXPECT_EQ(*psdtest::unpackBits(cropped[0].data() + 4, cropped[0].size() - 4), bytes({3}));
}

// ZIP channels with prediction hold exactly the pixels of the PackBits blocks (straight
// colours, clear outside the picture) for areas of one strip and of many, inside the picture
// and hanging over its edges; each is one zlib stream that ends where its block ends, and the
// bytes are the same on one thread as on all of them.
TEST(PSDExport, ZipChannelsHoldThePackBitsPixelsInOneStreamOnAnyNumberOfThreads)
{
    std::mt19937 random(7);
    auto picture = [&](int width, int height) {
        std::vector<std::uint8_t> bgra(std::size_t(width) * std::size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = bgra.data() + 4 * (std::size_t(y) * std::size_t(width) + std::size_t(x));
                // Flat regions, a soft edge and noise, premultiplied.
                const int a = x < width / 3 ? 255 : x < 2 * width / 3 ? (x * 255 / width + y) % 256 : int(random() % 256);
                for (int c = 0; c < 3; ++c)
                    p[c] = platform::premultiplyComponent(std::uint8_t(x < width / 3 ? 40 * c + 20 : random() % 256), std::uint8_t(a));
                p[3] = std::uint8_t(a);
            }
        return platform::Image::createBGRAFromBytes(bgra.data(), width, height);
    };
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight;
        std::int64_t left, top, width, height;
        bool severalStrips;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, 0, 0, 1, 1, false},
        {"a small area inside", 60, 40, 5, 7, 30, 20, false},
        {"many strips", 900, 400, 0, 0, 900, 400, true},
        {"over every edge", 300, 500, -20, -30, 360, 600, true},
        {"wholly outside", 50, 50, 80, 80, 10, 10, false},
        {"one wide row", 5000, 3, 0, 1, 5000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Image image = picture(c.pictureWidth, c.pictureHeight);
        const auto zipped = MNPSDExportControllerJob::zipChannelBlocksForImageArea(image, c.left, c.top, c.width, c.height);
        ASSERT_TRUE(zipped);
        const auto packed = MNPSDExportControllerJob::rleChannelBlocksForImageArea(image, c.left, c.top, c.width, c.height);
        const std::size_t w = std::size_t(c.width), h = std::size_t(c.height);
        EXPECT_EQ(h > MNPSDExportControllerJob::zipChannelRowsPerStrip(w), c.severalStrips);
        for (int channel = 0; channel < 4; ++channel) {
            const auto& block = (*zipped)[std::size_t(channel)];
            ASSERT_GE(block.size(), 8u);
            EXPECT_EQ(block[0], 0);
            EXPECT_EQ(block[1], 3) << "ZIP with prediction";
            std::string why;
            // One whole zlib stream of exactly the area's bytes.
            const auto inflated = psdtest::decodeChannel(block.data(), block.size(), w, h, &why);
            ASSERT_TRUE(inflated) << why;
            const auto& rle = packed[std::size_t(channel)];
            const auto expected = psdtest::decodeChannel(rle.data(), rle.size(), w, h, &why);
            ASSERT_TRUE(expected) << why;
            EXPECT_TRUE(*inflated == *expected) << "channel " << channel;
        }
        tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
        const auto alone = MNPSDExportControllerJob::zipChannelBlocksForImageArea(image, c.left, c.top, c.width, c.height);
        ASSERT_TRUE(alone);
        EXPECT_TRUE(*alone == *zipped) << "the same bytes on one thread";
    }
}

// A plane's layer keeps PackBits for the channels it packs to a tenth (a flat fill, a clear
// margin) and deflates the others (noise, a gradient); every channel holds the same pixels
// either way.
TEST(PSDExport, EachChannelIsPackBitsWhereThatPacksItWellElseZip)
{
    constexpr int width = 200, height = 60;
    std::mt19937 random(3);
    std::vector<std::uint8_t> bgra;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool margin = x >= 150;
            bgra.push_back(margin ? 0 : 40);                                   // blue: flat, clear margin
            bgra.push_back(margin ? 0 : std::uint8_t(x));                      // green: a gradient
            bgra.push_back(margin ? 0 : std::uint8_t(random() % 256));         // red: noise
            bgra.push_back(margin ? 0 : 255);                                  // transparency: flat
        }
    const platform::Image image = platform::Image::createBGRAFromBytes(bgra.data(), width, height);
    const auto blocks = MNPSDExportControllerJob::channelBlocksForImageArea(image, 0, 0, width, height);
    ASSERT_TRUE(blocks);
    const auto packed = MNPSDExportControllerJob::rleChannelBlocksForImageArea(image, 0, 0, width, height);
    const int expected[4] = {3, 3, 1, 1}; // red, green, blue, transparency
    for (std::size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const auto& block = (*blocks)[c];
        ASSERT_GE(block.size(), 2u);
        EXPECT_EQ(int(block[0]) << 8 | block[1], expected[c]);
        std::string why;
        const auto ours = psdtest::decodeChannel(block.data(), block.size(), width, height, &why);
        ASSERT_TRUE(ours) << why;
        const auto reference = psdtest::decodeChannel(packed[c].data(), packed[c].size(), width, height, &why);
        ASSERT_TRUE(reference) << why;
        EXPECT_TRUE(*ours == *reference);
        if (expected[c] == 3) {
            EXPECT_LT(block.size(), packed[c].size()) << "deflated where PackBits packs badly, and smaller";
        }
    }
}

TEST(PSDExport, OneLayerPerVisiblePlaneOverAnOptionalBackgroundLayer)
{
    auto document = sceneDocument(platform::Size(200, 125));
    auto canvas = document->primaryObjectsContainer();
    canvas->setBackgroundColor(platform::Color::rgb(0.2, 0.4, 0.6));
    // The scene: background object, rectangle, ellipse (multiply), group at half opacity, a square,
    // a square drawn plus-lighter: six visible planes.
    struct Case {
        std::int32_t backgroundMode;
        bool backgroundObjects;
        std::vector<std::string> names;
        std::vector<std::string> blendKeys;
    };
    const Case cases[] = {
        {0, true, {"Background", "Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"}, {"norm", "norm", "mul ", "norm", "norm", "norm"}},
        {1, true, {"", "Background", "Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"},
         {"norm", "norm", "norm", "mul ", "norm", "norm", "norm"}},
        {0, false, {"Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"}, {"norm", "mul ", "norm", "norm", "norm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.backgroundMode << " " << c.backgroundObjects);
        auto job = MNPSDExportControllerJob::create();
        job->setBackgroundColorMode(c.backgroundMode);
        job->setShowBackgroundObjects(c.backgroundObjects);
        const auto file = exportAndRead(document, job);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->version, 1);
        EXPECT_EQ(file->channelCount, 4);
        EXPECT_EQ(file->depth, 8);
        EXPECT_EQ(file->colorMode, 3);
        EXPECT_EQ(file->width, 200u);
        EXPECT_EQ(file->height, 125u);
        std::vector<std::string> names, keys;
        for (const auto& layer : file->layers) {
            names.push_back(layer.name);
            keys.push_back(layer.blendKey);
            EXPECT_EQ(layer.opacity, 255);
            if (c.backgroundMode == 1 && &layer == &file->layers.front()) {
                EXPECT_EQ(layer.top, 0u);
                EXPECT_EQ(layer.left, 0u);
                EXPECT_EQ(layer.bottom, 125u) << "the background colour covers the canvas";
                EXPECT_EQ(layer.right, 200u);
            } else {
                expectCutToItsPixels(layer, *file);
            }
            ASSERT_EQ(layer.channelInfo.size(), 4u);
            EXPECT_EQ(layer.channelInfo[0].first, 0);
            EXPECT_EQ(layer.channelInfo[1].first, 1);
            EXPECT_EQ(layer.channelInfo[2].first, 2);
            EXPECT_EQ(layer.channelInfo[3].first, -1);
            const std::size_t nameBlock = (1 + layer.name.size() + 3) / 4 * 4;
            EXPECT_EQ(layer.extraDataLength, nameBlock + 32);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(keys, c.blendKeys) << "plus-lighter has no key of its own: normal";
        if (c.backgroundMode == 1) {
            EXPECT_EQ(layerPixel(file->layers[0], 3, 3), (std::array<int, 4>{51, 102, 153, 255}));
            EXPECT_EQ(layerPixel(file->layers[1], 100, 60)[3], 255) << "the background object covers the canvas";
        }
        // The red rectangle's layer: its colour where it is, nothing at all elsewhere.
        const auto at = std::find(names.begin(), names.end(), "Rectangle") - names.begin();
        const auto& rectangle = file->layers[std::size_t(at)];
        const auto inside = layerPixel(rectangle, 40, 85);
        EXPECT_NEAR(inside[0], 219, 2);
        EXPECT_NEAR(inside[1], 51, 2);
        EXPECT_EQ(inside[3], 255);
        EXPECT_EQ(layerPixel(rectangle, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    }
    document->teardown();
}

TEST(PSDExport, LayerPixelsAreStraightColoursWithTheirOwnTransparency)
{
    auto document = documentOfSize({4, 2});
    auto canvas = document->primaryObjectsContainer();
    pictureOf(canvas, 4, 2,
              {{10, 20, 30, 255}, {200, 100, 50, 255}, {90, 90, 90, 0}, {255, 0, 0, 128},
               {40, 40, 40, 255}, {40, 40, 40, 255}, {40, 40, 40, 255}, {40, 40, 40, 255}});
    auto job = MNPSDExportControllerJob::create();
    job->setBackgroundColorMode(0);
    const auto file = exportAndRead(document, job);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->layers.size(), 1u);
    const auto& layer = file->layers[0];
    EXPECT_EQ(layerPixel(layer, 0, 0), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ(layerPixel(layer, 1, 0), (std::array<int, 4>{200, 100, 50, 255}));
    EXPECT_EQ(layerPixel(layer, 2, 0), (std::array<int, 4>{0, 0, 0, 0})) << "clear pixels are zero in every channel";
    EXPECT_EQ(layerPixel(layer, 3, 0), (std::array<int, 4>{255, 0, 0, 128}));
    EXPECT_EQ(layerPixel(layer, 2, 1), (std::array<int, 4>{40, 40, 40, 255}));
    // The merged picture holds the same straight colours.
    ASSERT_EQ(file->merged.size(), 4u);
    EXPECT_EQ(file->merged[0][1], 200);
    EXPECT_EQ(file->merged[3][2], 0);
    EXPECT_EQ(file->merged[3][3], 128);
    EXPECT_EQ(file->merged[0][3], 255);
    document->teardown();
}

TEST(PSDExport, AnOddLengthOfRecordsAndChannelsIsPaddedAndCounted)
{
    // One layer of a row of 1 to 12 pixels whose reds all differ: the compressed channels come
    // out odd for some widths and even for others. The pad byte follows exactly when the layer
    // count, the records and the channel blocks (as the records give their lengths) add up to
    // an odd length.
    bool sawOdd = false, sawEven = false;
    for (int width = 1; width <= 12; ++width) {
        SCOPED_TRACE(width);
        auto document = documentOfSize({double(width), 1});
        std::vector<std::array<int, 4>> row;
        for (int x = 0; x < width; ++x)
            row.push_back({(10 + x * x * 37) % 256, 0, 0, 255});
        pictureOf(document->primaryObjectsContainer(), width, 1, row);
        auto job = MNPSDExportControllerJob::create();
        job->setBackgroundColorMode(0);
        const auto file = exportAndRead(document, job);
        ASSERT_TRUE(file);
        std::size_t used = 2;
        for (const auto& layer : file->layers) {
            used += 16 + 2 + 6 * layer.channelInfo.size() + 12 + 4 + layer.extraDataLength;
            for (const auto& channel : layer.channelInfo)
                used += channel.second;
        }
        const bool odd = used % 2 == 1;
        (odd ? sawOdd : sawEven) = true;
        EXPECT_EQ(file->padded, odd);
        EXPECT_EQ(file->layerInfoLength, used + (odd ? 1 : 0));
        EXPECT_EQ(file->layerInfoLength % 2, 0u);
        EXPECT_EQ(file->sectionLength, file->layerInfoLength + 8);
        document->teardown();
    }
    EXPECT_TRUE(sawOdd && sawEven) << "the pictures give both an odd and an even length";
}

TEST(PSDExport, LayerNamesFollowTheGroupsAndAreCutToASCII)
{
    auto document = documentOfSize({60, 60});
    auto canvas = document->primaryObjectsContainer();
    auto outer = MNGroupObject::create(canvas);
    auto inner = MNGroupObject::create(canvas);
    inner->setUserName(std::string("Logo"));
    auto star = shape<MNStarObject>(canvas, platform::Rect(5, 5, 40, 40), platform::Color::rgb(1, 0, 0), false);
    star->setUserName(std::string("Star"));
    inner->addSubObject(star);
    outer->addSubObject(inner);
    canvas->addObject(outer);
    EXPECT_EQ(MNPSDExportControllerJob::layerNameForObject(star), "Star <- Logo <- Group");
    star->setUserName(std::nullopt);
    EXPECT_EQ(MNPSDExportControllerJob::layerNameForObject(star), "Star <- Logo <- Group") << "the kind when there is no name";

    const auto stored = [](const std::string& name) {
        const auto block = MNPSDExportControllerJob::pascalLayerNameBytes(name);
        EXPECT_EQ(block.size() % 4, 0u);
        return std::string(block.begin() + 1, block.begin() + 1 + block[0]);
    };
    EXPECT_EQ(stored(""), "");
    EXPECT_EQ(MNPSDExportControllerJob::pascalLayerNameBytes("").size(), 4u);
    EXPECT_EQ(MNPSDExportControllerJob::pascalLayerNameBytes("abc").size(), 4u);
    EXPECT_EQ(MNPSDExportControllerJob::pascalLayerNameBytes("abcd").size(), 8u);
    EXPECT_EQ(stored("Caf\xC3\xA9 \xE2\x98\x95"), "Caf? ?") << "one ? per character";
    EXPECT_EQ(stored("tab\there"), "tab?here");
    EXPECT_EQ(stored(std::string(300, 'x')), std::string(240, 'x'));

    auto job = MNPSDExportControllerJob::create();
    job->setBackgroundColorMode(0);
    star->setUserName(std::string("St\xC3\xA4r"));
    const auto file = exportAndRead(document, job);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->layers.size(), 1u) << "a group without combine mode adds no plane of its own";
    EXPECT_EQ(file->layers[0].name, "St?r <- Logo <- Group");
    document->teardown();
}

TEST(PSDExport, SizesFollowTheZoomAndVersionOneRefusesMoreThan30000Pixels)
{
    // 101 x 101 points at zoom 1.5: 151 x 151 pixels (151.5 rounded down) in the header, every
    // layer and the merged picture.
    auto document = documentOfSize({101, 101});
    shape<MNRectObject>(document->primaryObjectsContainer(), platform::Rect(0, 0, 50, 50), platform::Color::rgb(1, 0, 0));
    auto job = MNPSDExportControllerJob::create();
    job->setZoomFactor(1.5);
    const auto file = exportAndRead(document, job);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, 151u);
    EXPECT_EQ(file->height, 151u);
    EXPECT_EQ(file->merged[0].size(), 151u * 151u);
    // The rectangle lies at the bottom left: its layer is red there (its middle, 25 points from
    // the corner, is pixel 37 from the left and the bottom) and clear at the top right. Its 50
    // points are 75 pixels: the layer is exactly those.
    const auto& rectangle = file->layers.back();
    EXPECT_EQ(rectangle.left, 0u);
    EXPECT_EQ(rectangle.right, 75u);
    EXPECT_EQ(rectangle.top, 151u - 75u);
    EXPECT_EQ(rectangle.bottom, 151u);
    EXPECT_EQ(layerPixel(rectangle, 37, 150 - 37), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(layerPixel(rectangle, 150, 0)[3], 0);
    document->teardown();

    // The format's own limit: 30000 pixels a side ("Export" 1501, no file); exactly 30000 is fine.
    struct Case {
        platform::Size canvas;
        double zoom;
        bool refused;
    };
    for (const Case& c : {Case{{30001, 10}, 1, true}, Case{{10, 15001}, 2, true}, Case{{30000, 10}, 1, false},
                          Case{{40000, 10}, 1, true}}) {
        SCOPED_TRACE(c.canvas.width);
        auto large = documentOfSize(c.canvas);
        auto sized = MNPSDExportControllerJob::create();
        sized->setZoomFactor(c.zoom);
        const RunResult result = exportJob(large, sized);
        const std::string path = sized->temporaryURLToSaveExecuteWithDocumentResultTo();
        EXPECT_EQ(bool(result.error), c.refused);
        if (c.refused) {
            EXPECT_EQ(result.error->domain, "Export");
            EXPECT_EQ(result.error->code, MNExportController::kExportSizeTooLargeError);
            EXPECT_FALSE(fs::exists(path));
        } else {
            EXPECT_TRUE(fs::exists(path));
        }
        fs::remove(path);
        large->teardown();
    }
}

TEST(PSDExport, AFileThatCannotBeWrittenIsAnError)
{
    auto document = sceneDocument(platform::Size(60, 40));
    auto job = MNPSDExportControllerJob::create();
    fs::create_directories(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    const RunResult result = exportJob(document, job);
    fs::remove_all(job->temporaryURLToSaveExecuteWithDocumentResultTo());
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, MNExportController::kWriteError);
    document->teardown();
}

// ImageMagick lists the merged picture and every layer with its size; Pillow opens the file,
// names the layers and gives a merged picture equal to our PNG export.
TEST(PSDExport, ProgramsWeDidNotWriteReadTheFile)
{
    TemporaryFolder folder;
    auto document = sceneDocument(platform::Size(240, 150));
    document->primaryObjectsContainer()->setBackgroundColor(platform::Color::rgb(0.9, 0.95, 1.0));
    auto job = MNPSDExportControllerJob::create();
    const RunResult result = exportJob(document, job);
    ASSERT_FALSE(result.error);
    const std::string psd = folder.file("scene.psd");
    fs::rename(job->temporaryURLToSaveExecuteWithDocumentResultTo(), psd);

    std::istringstream lines(commandOutput(std::string(mondrel::test::kIdentify) + " -format '%w %h\\n' " + quoted(psd) + " 2>/dev/null"));
    std::vector<std::string> sizes;
    for (std::string line; std::getline(lines, line);)
        sizes.push_back(line);
    // The merged picture, then the background colour layer and the six plane layers, each cut
    // to its pixels.
    ASSERT_EQ(sizes.size(), 8u) << commandOutput(std::string(mondrel::test::kIdentify) + " " + quoted(psd) + " 2>&1");
    EXPECT_EQ(sizes[0], "240 150");
    EXPECT_EQ(sizes[1], "240 150");
    std::string why;
    const auto file = psdtest::read(readBytes(psd), &why);
    ASSERT_TRUE(file) << why;
    ASSERT_EQ(file->layers.size(), 7u);
    for (std::size_t i = 1; i < file->layers.size(); ++i) {
        const auto& layer = file->layers[i];
        EXPECT_EQ(sizes[i + 1], std::to_string(layer.right - layer.left) + " " + std::to_string(layer.bottom - layer.top));
    }

    const std::string merged = folder.file("merged.png");
    const std::string report = pillowReport(psd, merged);
    EXPECT_NE(report.find("size 240 150 RGBA"), std::string::npos) << report;
    std::vector<std::string> names;
    std::istringstream reportLines(report);
    for (std::string line; std::getline(reportLines, line);)
        if (line.rfind("layer ", 0) == 0)
            names.push_back(line.substr(6));
    EXPECT_EQ(names, (std::vector<std::string>{"", "Background", "Rectangle", "Ellipse", "Group", "Rectangle", "Rectangle"}))
        << report;

    auto png = MNPNGExportControllerJob::create();
    ASSERT_FALSE(exportJob(document, png).error);
    const platform::Image ours = HVImageHelper::createImageRefFromFile(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    fs::remove(png->temporaryURLToSaveExecuteWithDocumentResultTo());
    const platform::Image theirs = HVImageHelper::createImageRefFromFile(merged);
    ASSERT_FALSE(theirs.isNull()) << report;
    ASSERT_EQ(theirs.width(), ours.width());
    ASSERT_EQ(theirs.height(), ours.height());
    int far = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const Pixel p = pixelAt(ours, x, y);
            const Pixel q = pixelAt(theirs, x, y);
            if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)}) > 3)
                ++far;
        }
    EXPECT_LT(far, ours.width() * ours.height() / 200);
    if (const char* pictures = mondrel::test::keptPicturesFolder()) {
        fs::create_directories(pictures);
        fs::copy_file(merged, fs::path(pictures) / "scene-psd-merged-by-pillow.png", fs::copy_options::overwrite_existing);
        fs::copy_file(psd, fs::path(pictures) / "scene.psd", fs::copy_options::overwrite_existing);
    }
    document->teardown();
}

// Each layer, drawn only over the pixels its plane covers, is exactly that plane drawn alone
// over the whole canvas (the layers written as PNG files, one per plane, over the whole
// canvas): the same pixels where the layer is, nothing where it is not.
TEST(PSDExport, LayersCutToTheirPixelsHoldThePlanesDrawnOverTheWholeCanvas)
{
    for (double zoom : {1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        auto document = styledDocument();
        auto psd = MNPSDExportControllerJob::create();
        psd->setBackgroundColorMode(0);
        psd->setZoomFactor(zoom);
        const auto file = exportAndRead(document, psd);
        ASSERT_TRUE(file);

        auto pngs = MNPNGLayersExportControllerJob::create();
        pngs->setBackgroundColorMode(0);
        pngs->setZoomFactor(zoom);
        ASSERT_FALSE(exportJob(document, pngs).error);
        const std::string folder = pngs->temporaryURLToSaveExecuteWithDocumentResultTo();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        ASSERT_EQ(names.size(), file->layers.size());
        bool someLayerIsSmaller = false;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto& layer = file->layers[i];
            SCOPED_TRACE(layer.name);
            expectCutToItsPixels(layer, *file);
            someLayerIsSmaller = someLayerIsSmaller || (layer.right - layer.left) * (layer.bottom - layer.top) <
                                                           std::size_t(file->width) * file->height / 2;
            const platform::Image whole = HVImageHelper::createImageRefFromFile(names[i]).convertedToBGRA();
            ASSERT_FALSE(whole.isNull());
            ASSERT_GE(std::size_t(whole.height()), file->height);
            const std::size_t top = std::size_t(whole.height()) - file->height;
            int different = 0;
            for (std::size_t y = 0; y < file->height; ++y)
                for (std::size_t x = 0; x < file->width; ++x) {
                    const std::uint8_t* p = whole.data() + (y + top) * whole.bytesPerRow() + 4 * x;
                    const auto q = layerPixel(layer, x, y);
                    const auto a = std::uint8_t(q[3]);
                    const std::array<int, 4> premultiplied{platform::premultiplyComponent(std::uint8_t(q[2]), a),
                                                           platform::premultiplyComponent(std::uint8_t(q[1]), a),
                                                           platform::premultiplyComponent(std::uint8_t(q[0]), a), a};
                    if (premultiplied != std::array<int, 4>{p[0], p[1], p[2], p[3]}) {
                        if (different++ < 3)
                            ADD_FAILURE() << "pixel " << x << " " << y << ": layer " << q[0] << " " << q[1] << " " << q[2] << " "
                                          << q[3] << ", whole canvas " << int(p[2]) << " " << int(p[1]) << " " << int(p[0]) << " "
                                          << int(p[3]);
                    }
                }
            EXPECT_EQ(different, 0);
        }
        EXPECT_TRUE(someLayerIsSmaller) << "layers are cut to their pixels";
        fs::remove_all(folder);
        document->teardown();
    }
}

// psd-tools (Debian's python3-psd-tools), which decodes every compression of the format, reads
// each layer at its place with exactly the pixels our reader finds, and the merged picture.
TEST(PSDExport, PsdToolsReadsEveryLayerAndTheMergedPicture)
{
    TemporaryFolder folder;
    auto document = styledDocument();
    auto job = MNPSDExportControllerJob::create();
    job->setBackgroundColorMode(1);
    std::vector<std::uint8_t> raw;
    const auto file = exportAndRead(document, job, &raw);
    ASSERT_TRUE(file);
    const std::string psd = folder.file("styled.psd");
    writeBytes(psd, std::string(raw.begin(), raw.end()));
    const std::string script = R"(
import sys, os
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
out = sys.argv[2]
for i, layer in enumerate(psd):
    picture = layer.topil()
    print("layer", i, *layer.bbox, picture.mode)
    open(os.path.join(out, "%d.rgba" % i), "wb").write(picture.convert("RGBA").tobytes())
merged = psd.topil()
print("merged", merged.size[0], merged.size[1], merged.mode)
open(os.path.join(out, "merged.rgba"), "wb").write(merged.tobytes())
)";
    writeBytes(folder.file("read.py"), script);
    const std::string report = commandOutput(std::string(mondrel::test::kPython3) + " " + quoted(folder.file("read.py")) + " " +
                                             quoted(psd) + " " + quoted(folder.path().string()) + " 2>&1");
    std::istringstream lines(report);
    std::size_t layers = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind != "layer")
            continue;
        std::size_t i = 0, left = 0, top = 0, right = 0, bottom = 0;
        std::string mode;
        words >> i >> left >> top >> right >> bottom >> mode;
        ASSERT_LT(i, file->layers.size()) << report;
        const auto& layer = file->layers[i];
        SCOPED_TRACE(layer.name);
        EXPECT_EQ(mode, "RGBA");
        ASSERT_EQ(left, layer.left);
        ASSERT_EQ(top, layer.top);
        ASSERT_EQ(right, layer.right);
        ASSERT_EQ(bottom, layer.bottom);
        const auto pixels = readBytes(folder.file(std::to_string(i) + ".rgba"));
        ASSERT_EQ(pixels.size(), 4 * (right - left) * (bottom - top));
        int different = 0;
        for (std::size_t y = top; y < bottom; ++y)
            for (std::size_t x = left; x < right; ++x) {
                const std::uint8_t* q = pixels.data() + 4 * ((y - top) * (right - left) + (x - left));
                if (layerPixel(layer, x, y) != std::array<int, 4>{q[0], q[1], q[2], q[3]})
                    ++different;
            }
        EXPECT_EQ(different, 0);
        ++layers;
    }
    EXPECT_EQ(layers, file->layers.size()) << report;
    EXPECT_NE(report.find("merged " + std::to_string(file->width) + " " + std::to_string(file->height) + " RGBA"), std::string::npos)
        << report;
    const auto merged = readBytes(folder.file("merged.rgba"));
    ASSERT_EQ(merged.size(), 4 * std::size_t(file->width) * file->height);
    // psd-tools takes a translucent merged pixel to be matted with white and takes the white
    // out again; the transparency, and every opaque pixel, it reads as they are.
    int different = 0, opaque = 0;
    for (std::size_t i = 0; i < std::size_t(file->width) * file->height; ++i) {
        different += merged[4 * i + 3] != file->merged[3][i];
        if (file->merged[3][i] != 255)
            continue;
        ++opaque;
        for (int c = 0; c < 3; ++c)
            different += merged[4 * i + std::size_t(c)] != file->merged[std::size_t(c)][i];
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(opaque, int(file->width * file->height / 10)) << "the shapes cover some of the canvas";
    document->teardown();
}

// Every plane is drawn and compressed on a worker of its own while the merged picture is drawn
// beside them. The file must not depend on how that work fell on the threads: the same bytes
// on one thread as on several, run after run, and the merged picture exactly the composite a
// compositor of its own draws of the canvas.
TEST(PSDExport, TheSameBytesOnAnyNumberOfThreadsAndTheMergedPictureIsTheComposite)
{
    auto document = styledDocument();
    auto canvas = document->primaryObjectsContainer();
    // More planes than threads, of every kind the styles make, so that workers draw different
    // planes at the same time.
    for (int i = 0; i < 12; ++i) {
        auto more = shape<MNEllipseObject>(canvas, platform::Rect(5 + 11 * i, 8 + 7 * (i % 5), 18, 14),
                                           platform::Color::rgb(0.1 + 0.07 * i, 0.8 - 0.05 * i, 0.4, 1));
        addStyle<MNShadowFilter>(more)->setRadius(2 + i % 3);
        if (i % 4 == 0)
            addStyle<MNGlowFilter>(more)->setRadius(3);
        if (i % 5 == 2)
            more->setOpacity(0.6f);
    }
    for (double zoom : {1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        std::vector<std::uint8_t> first;
        for (const int threads : {1, 2, 4, 0, 0}) {
            SCOPED_TRACE(threads);
            std::optional<tbb::global_control> limit;
            if (threads > 0)
                limit.emplace(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            auto job = MNPSDExportControllerJob::create();
            job->setBackgroundColorMode(0);
            job->setZoomFactor(zoom);
            std::vector<std::uint8_t> raw;
            const auto file = exportAndRead(document, job, &raw);
            ASSERT_TRUE(file);
            ASSERT_GT(file->layers.size(), 24u);
            if (first.empty()) {
                first = raw;
                // The composite of the whole canvas, drawn by a compositor set up as the job's.
                auto compositor = MNCompositor::create(canvas, nullptr, 2);
                compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
                compositor->setAutomaticallyRebuildForChangedRenderingProperties(false);
                compositor->setFlatnessToUseWhenFlatteningPaths(MNBaseExportControllerJob::kExportFlatness);
                compositor->setContentsScale(zoom);
                compositor->rebuildAndRenderObjectRepresentationsSynchronously();
                auto composite =
                    compositor
                        ->compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScale(
                            std::nullopt, platform::Rect(0, 0, 160, 110), false, std::nullopt, zoom);
                ASSERT_TRUE(composite);
                const platform::Image pixels = composite->createCGImageRef().convertedToBGRA();
                composite->teardown();
                compositor->teardown();
                ASSERT_EQ(std::size_t(pixels.width()), file->width);
                ASSERT_GE(std::size_t(pixels.height()), file->height);
                const std::size_t top = std::size_t(pixels.height()) - file->height;
                int different = 0, shown = 0;
                for (std::size_t y = 0; y < file->height; ++y)
                    for (std::size_t x = 0; x < file->width; ++x) {
                        const std::uint8_t* p = pixels.data() + (y + top) * pixels.bytesPerRow() + 4 * x;
                        const std::size_t i = y * file->width + x;
                        shown += p[3] != 0;
                        different += file->merged[3][i] != p[3] || file->merged[0][i] != platform::unpremultiplyComponent(p[2], p[3]) ||
                                     file->merged[1][i] != platform::unpremultiplyComponent(p[1], p[3]) ||
                                     file->merged[2][i] != platform::unpremultiplyComponent(p[0], p[3]);
                    }
                EXPECT_EQ(different, 0);
                EXPECT_GT(shown, int(file->width * file->height / 4));
            } else {
                EXPECT_TRUE(raw == first) << "the file differs from the one written on one thread";
            }
        }
    }
    document->teardown();
}

// A layer is cut to the pixels of its picture that are not fully clear, found row by row (four
// pixels at a time where it can): for one or two pixels anywhere in a row, a faint one among
// them, within the whole picture and within a part of it, the area is exactly the smallest
// one holding them, and empty when none lies within.
TEST(PSDExport, TheVisibleAreaIsTheSmallestHoldingEveryPixelThatIsNotClear)
{
    constexpr int width = 37, height = 5;
    using Area = MNPSDExportControllerJob::PixelArea;
    const Area areas[] = {{0, 0, width, height}, {3, 1, 30, 4}, {-4, -2, width + 6, height + 3}, {8, 0, 9, height}};
    struct Marks {
        std::vector<std::pair<int, int>> pixels; // x, y
        int alpha;
    };
    std::vector<Marks> cases;
    for (int x = 0; x < width; ++x) {
        cases.push_back({{{x, x % height}}, 255});
        cases.push_back({{{x, 2}, {width - 1 - x, 2}}, 1});
        cases.push_back({{{x, 0}, {(x * 7) % width, height - 1}}, 128});
    }
    cases.push_back({{}, 0});
    for (const Marks& marks : cases) {
        std::vector<std::uint8_t> bgra(4 * std::size_t(width) * height, 0);
        for (const auto& [x, y] : marks.pixels)
            bgra[4 * (std::size_t(y) * width + std::size_t(x)) + 3] = std::uint8_t(marks.alpha);
        const platform::Image image = platform::Image::createBGRAFromBytes(bgra.data(), width, height);
        for (const Area& area : areas) {
            Area expected{width, height, 0, 0};
            bool any = false;
            for (const auto& [x, y] : marks.pixels) {
                if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
                    continue;
                any = true;
                expected = Area{std::min<std::int64_t>(expected.left, x), std::min<std::int64_t>(expected.top, y),
                                std::max<std::int64_t>(expected.right, x + 1), std::max<std::int64_t>(expected.bottom, y + 1)};
            }
            const Area found = MNPSDExportControllerJob::visibleAreaOfImageWithinArea(image, area);
            if (!any) {
                EXPECT_TRUE(found.isEmpty());
                continue;
            }
            EXPECT_EQ(found, expected) << marks.pixels.size() << " pixels, the first at " << marks.pixels[0].first << " "
                                       << marks.pixels[0].second << ", area " << area.left << " " << area.top << " " << area.right
                                       << " " << area.bottom << ": found " << found.left << " " << found.top << " " << found.right
                                       << " " << found.bottom;
        }
    }
}

// The ZIP channels' checksum, sixteen bytes at a time: zlib's Adler-32 of the same bytes, for
// lengths about the sixteen-byte steps and the runs after which the sums are reduced, for bytes
// that make the sums as large as they get, and carried on from a checksum taken before.
TEST(PSDExport, TheChannelChecksumIsAdler32)
{
    std::mt19937 random(3);
    std::vector<std::uint8_t> noise(40000);
    for (auto& b : noise)
        b = std::uint8_t(random());
    std::vector<std::uint8_t> full(40000, 255), none(40000, 0);
    for (const auto* bytes : {&noise, &full, &none})
        for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 5551u, 5552u, 5553u, 5567u, 5568u, 11111u, 39990u}) {
            for (const std::size_t offset : {0u, 3u}) {
                const std::uint8_t* data = bytes->data() + offset;
                const auto theirs = std::uint32_t(adler32(1, data, uInt(length)));
                EXPECT_EQ(MNPSDExportControllerJob::adler32OfBytes(1, data, length), theirs)
                    << length << " bytes at " << offset << ", the first " << int(data[0]);
                // Carried on: the first part's checksum, then the rest.
                const std::size_t part = length / 3;
                const std::uint32_t carried = MNPSDExportControllerJob::adler32OfBytes(
                    MNPSDExportControllerJob::adler32OfBytes(1, data, part), data + part, length - part);
                EXPECT_EQ(carried, theirs) << length << " bytes in two parts";
            }
        }
}
