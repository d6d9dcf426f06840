/*
 * Checks the GIF writer and the colour quantiser against small synthetic pictures computed from
 * pixel coordinates. The writer tests go through begin, addFrame and finish, then decode the file
 * again and compare pixels, delays and loop count, or break that sequence and check what is left
 * in the folder. The quantiser tests call ColorQuantizer directly and look each pixel up through
 * its index and palette. Expected values are recomputed from the functions that drew the picture,
 * so a change to a drawing function moves both sides of a comparison.
 */
#include "ImageIOTestSupport.h"

#include "platform/imageio/AnimatedGifWriter.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/imageio/ColorQuantizer.h"
#include "platform/imageio/ImageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sys/stat.h>

using namespace platform;
using namespace imageiotest;

namespace {

// A block 8 pixels wide starts at column 4 * index, so frame 1 covers columns 4 to 11.
// Neighbouring frames overlap by half, and each leaves transparent some columns the one before
// painted. Keep index at 3 or below: 64 * index is a channel value and would be 256 at 4.
Image frame(int index)
{
    // Flat shapes on a transparent ground, moving with the frame number.
    return makeImage(24, 16, [index](int x, int y) {
        if (x < 4 * index || x >= 4 * index + 8)
            return std::array<int, 4> {0, 0, 0, 0};
        return y < 8 ? std::array<int, 4> {255, 64 * index, 0, 255} : std::array<int, 4> {0, 0, 200, 255};
    });
}

// Opaque gradient with red rising along x and green along y. Both sides must be at least 2,
// because the divisors are w - 1 and h - 1.
Image photo(int w, int h)
{
    return makeImage(w, h, [w, h](int x, int y) {
        return std::array<int, 4> {x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h), 255};
    });
}

} // namespace

TEST(AnimatedGif, ThreeFramesReadBackWithDelaysAndLoopCount)
{
    TemporaryFolder folder;
    const std::string path = folder.file("movie.gif");
    AnimatedGifWriter writer;
    ASSERT_TRUE(writer.begin(path, 0));
    const double delays[] = {1.0f / 30.0f, 0.25, 1.0};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writer.addFrame(frame(i), delays[i]));
    EXPECT_EQ(folder.names().size(), 1u); // only the temporary file so far
    // The destination name must not appear before finish, so a reader of the folder never sees a
    // partial movie.
    EXPECT_NE(folder.names()[0], "movie.gif");
    ASSERT_TRUE(writer.finish());

    auto animation = ImageDecoder::decodeAllFramesFromFile(path);
    ASSERT_TRUE(animation) << animation.error().description();
    EXPECT_EQ(animation->fileType, ImageFileType::GIF);
    ASSERT_EQ(animation->frames.size(), 3u);
    EXPECT_NEAR(animation->frames[0].delay, 0.03, 1e-9); // 30 fps: 3 hundredths
    EXPECT_NEAR(animation->frames[1].delay, 0.25, 1e-9);
    EXPECT_NEAR(animation->frames[2].delay, 1.00, 1e-9);
    EXPECT_EQ(animation->loopCount, 0);
    // Frame 1 is transparent in columns 0 to 3, where frame 0 drew, so pixels left over from frame
    // 0 would show up as a difference here.
    for (int i = 0; i < 3; ++i) {
        // Few flat colours are kept exactly, and transparency clears the previous frame.
        EXPECT_EQ(maxDifference(animation->frames[std::size_t(i)].image, frame(i)), 0) << i;
    }

    // Decoding a single image gives the first frame, yet still reports how many frames the file
    // holds.
    auto first = ImageDecoder::decodeFile(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frameCount, 3);
    EXPECT_EQ(maxDifference(first->image, frame(0)), 0);
}

TEST(AnimatedGif, FileModeAndLoopCountDefaults)
{
    TemporaryFolder folder;
    // The umask belongs to the whole process, so it is pinned for a predictable mode and put back
    // after finish: 0666 without the bits of 022 is 0644.
    const mode_t old = ::umask(022);
    AnimatedGifWriter writer;
    ASSERT_TRUE(writer.begin(folder.file("a.gif"), 1));
    ASSERT_TRUE(writer.addFrame(frame(1), 0.1));
    ASSERT_TRUE(writer.finish());
    ::umask(old);
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("a.gif").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u); // giflib alone would leave 0600
    auto animation = ImageDecoder::decodeAllFramesFromFile(folder.file("a.gif"));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->loopCount, 1);
    // A thirtieth of a second is 3.33 hundredths and becomes 3. Negative delays clamp to 0 and
    // huge ones to 65535, the largest value the 16-bit delay field of a GIF can hold.
    EXPECT_EQ(AnimatedGifWriter::delayInHundredths(1.0 / 30), 3);
    EXPECT_EQ(AnimatedGifWriter::delayInHundredths(-1), 0);
    EXPECT_EQ(AnimatedGifWriter::delayInHundredths(1e9), 65535);
}

TEST(AnimatedGif, CancelAndErrorsLeaveNothingHalfWritten)
{
    TemporaryFolder folder;
    const std::string path = folder.file("movie.gif");
    // Three marker bytes stand in for an older file at the destination. Every block below aims at
    // this same path, and the checks at the end prove that none of them replaced it.
    ASSERT_TRUE(AtomicFileWriter::writeFile(path, {1, 2, 3}));
    {
        AnimatedGifWriter writer;
        ASSERT_TRUE(writer.begin(path, 0));
        ASSERT_TRUE(writer.addFrame(frame(0), 0.1));
        writer.cancel();
    }
    {
        // The closing brace runs the destructor, which must drop the temporary file just as cancel
        // does.
        AnimatedGifWriter writer; // dropped without finish
        ASSERT_TRUE(writer.begin(path, 0));
        ASSERT_TRUE(writer.addFrame(frame(0), 0.1));
    }
    {
        AnimatedGifWriter writer;
        ASSERT_TRUE(writer.begin(path, 0));
        ASSERT_TRUE(writer.addFrame(frame(0), 0.1));
        // The first frame was 24 x 16, so a 5 x 5 one is refused. The refusal also spoils the
        // whole movie: finish fails afterwards although one good frame was added.
        auto wrongSize = writer.addFrame(photo(5, 5), 0.1);
        ASSERT_FALSE(wrongSize);
        EXPECT_FALSE(writer.finish());
    }
    {
        AnimatedGifWriter writer;
        ASSERT_TRUE(writer.begin(path, 0));
        EXPECT_FALSE(writer.finish()); // no frames
        EXPECT_FALSE(writer.addFrame(frame(0), 0.1)); // not begun any more
    }
    EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t> {1, 2, 3}));
    // Comparing the whole listing also catches a temporary file left behind by any of the four
    // blocks.
    EXPECT_EQ(folder.names(), std::vector<std::string> {"movie.gif"});
}

TEST(ColorQuantizerTest, ManyColoursStayCloseAndTransparencyGetsItsOwnEntry)
{
    // All 6144 pixels differ in colour, since red takes 96 distinct values and green 64, so the
    // palette has to approximate.
    const Image image = photo(96, 64);
    const QuantizedImage q = ColorQuantizer::quantize(image.data(), 96, 64, image.bytesPerRow());
    ASSERT_EQ(q.indices.size(), 96u * 64u);
    EXPECT_LE(q.colorCount(), 256);
    EXPECT_GT(q.colorCount(), 128);
    EXPECT_EQ(q.transparentIndex, -1);
    double total = 0;
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            const Rgba p = pixelAt(image, x, y);
            // Indices are packed at one per pixel with no row padding, unlike the image with its
            // bytesPerRow. The palette holds three bytes per entry, so entry 5 starts at byte 15.
            const int index = q.indices[std::size_t(y) * 96 + std::size_t(x)];
            const int dr = std::abs(q.palette[std::size_t(3 * index)] - p.r);
            const int dg = std::abs(q.palette[std::size_t(3 * index + 1)] - p.g);
            const int db = std::abs(q.palette[std::size_t(3 * index + 2)] - p.b);
            total += dr + dg + db;
            worst = std::max({worst, dr, dg, db});
        }
    // Mean error per channel, hence the division by 3; `worst` below is the largest error of any
    // single channel.
    EXPECT_LT(total / (96 * 64 * 3), 4.0);
    EXPECT_LE(worst, 24);

    // Half-transparent pixels (alpha >= 128) keep their straight colour; fainter ones vanish.
    const Image translucent = makeImage(3, 1, [](int x, int) {
        return std::array<int, 4> {200, 100, 50, x == 0 ? 127 : x == 1 ? 128 : 255};
    });
    const QuantizedImage t = ColorQuantizer::quantize(translucent.data(), 3, 1, translucent.bytesPerRow());
    ASSERT_GE(t.transparentIndex, 0);
    EXPECT_EQ(t.indices[0], t.transparentIndex);
    EXPECT_NE(t.indices[1], t.transparentIndex);
    // Premultiplying loses precision: 200 at alpha 128 is stored as 100, which comes back as about
    // 199. That is why there is a tolerance, and why this pixel and the opaque one count as two
    // colours.
    EXPECT_NEAR(t.palette[std::size_t(3 * t.indices[1])], 200, 2);
    EXPECT_EQ(t.colorCount(), 3); // two close but different colours + transparent
}

// Pictures with at most as many colours as the palette holds come back exactly, whatever the
// order of the colours: long runs of one colour, runs broken by transparent pixels, a new
// colour at every pixel, and the palette filled to its last entry.
TEST(ColorQuantizerTest, FewColoursComeBackExactly)
{
    struct Case {
        const char* name;
        int colours;     // distinct opaque colours
        int run;         // pixels of one colour in a row
        bool holes;      // every fifth pixel transparent
        // The limit includes the transparent entry: 7 colours with holes fill a palette of 8.
        int maxColors;
    };
    const Case cases[] = {
        {"long runs", 12, 40, false, 256},      {"runs broken by transparent pixels", 12, 3, true, 256},
        {"a new colour at every pixel", 200, 1, false, 256}, {"every entry used", 256, 2, false, 256},
        {"every entry used with transparency", 255, 2, true, 256}, {"small palette", 7, 5, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 61, h = 23;
        auto colourAt = [&](int x, int y) {
            // With runs of 3 and 12 colours, pixel 40 gives 40 / 3 = 13, then 13 % 12 = 1, so
            // colour 1: {53, 108, 38}.
            const int i = (y * w + x) / c.run % c.colours;
            // 53 is odd, so i * 53 % 256 differs for every i below 256. Red alone keeps the
            // colours distinct, which the exact count below relies on.
            return std::array<int, 4> {(i * 53) % 256, (i * 97 + 11) % 256, (i * 31 + 7) % 256, 255};
        };
        auto transparentAt = [&](int x, int y) { return c.holes && (y * w + x) % 5 == 4; };
        const Image image = makeImage(w, h, [&](int x, int y) {
            return transparentAt(x, y) ? std::array<int, 4> {0, 0, 0, 0} : colourAt(x, y);
        });
        const QuantizedImage q = ColorQuantizer::quantize(image.data(), w, h, image.bytesPerRow(), c.maxColors);
        ASSERT_EQ(q.indices.size(), std::size_t(w * h));
        // An exact count: unused or duplicate entries would fail as surely as merged colours.
        EXPECT_EQ(q.colorCount(), c.colours + (c.holes ? 1 : 0));
        EXPECT_EQ(q.transparentIndex >= 0, c.holes);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int index = q.indices[std::size_t(y * w + x)];
                if (transparentAt(x, y)) {
                    ASSERT_EQ(index, q.transparentIndex) << x << "," << y;
                    continue;
                }
                // Checked apart from the colour, because an opaque pixel given the transparent
                // entry would vanish even if the palette bytes there matched.
                ASSERT_NE(index, q.transparentIndex) << x << "," << y;
                const auto want = colourAt(x, y);
                ASSERT_EQ(q.palette[std::size_t(3 * index)], want[0]) << x << "," << y;
                ASSERT_EQ(q.palette[std::size_t(3 * index + 1)], want[1]) << x << "," << y;
                ASSERT_EQ(q.palette[std::size_t(3 * index + 2)], want[2]) << x << "," << y;
            }
    }
}

// Many colours in a few tight clusters far apart in the colour cube (flat shapes with soft
// edges): every cluster gets entries of its own, each pixel goes to an entry of its own
// cluster, and no two entries are the same colour.
TEST(ColorQuantizerTest, ClustersFarApartEachKeepTheirOwnEntries)
{
    const std::array<std::array<int, 3>, 5> centres {{{20, 20, 20}, {230, 30, 40}, {30, 200, 60}, {40, 50, 220}, {240, 240, 235}}};
    const int w = 128, h = 80;
    auto at = [&](int x, int y) {
        // Squares of 16 x 16 pixels step through the five centres, so neighbouring squares belong
        // to different clusters.
        const auto& centre = centres[std::size_t((x / 16 + y / 16) % 5)];
        // Up to 31 steps around the centre on every channel: thousands of colours in all.
        return std::array<int, 4> {std::clamp(centre[0] + (x * 7 + y) % 32 - 16, 0, 255),
                                   std::clamp(centre[1] + (y * 5 + x * 3) % 32 - 16, 0, 255),
                                   std::clamp(centre[2] + (x * y) % 32 - 16, 0, 255), 255};
    };
    const Image image = makeImage(w, h, at);
    for (const int maxColors : {16, 64, 256}) {
        SCOPED_TRACE(maxColors);
        const QuantizedImage q = ColorQuantizer::quantize(image.data(), w, h, image.bytesPerRow(), maxColors);
        ASSERT_EQ(q.transparentIndex, -1);
        ASSERT_LE(q.colorCount(), maxColors);
        ASSERT_GE(q.colorCount(), 5);
        std::vector<std::uint32_t> seen;
        for (int i = 0; i < q.colorCount(); ++i)
            seen.push_back(std::uint32_t(q.palette[std::size_t(3 * i)]) << 16 | std::uint32_t(q.palette[std::size_t(3 * i + 1)]) << 8 |
                           q.palette[std::size_t(3 * i + 2)]);
        // adjacent_find compares only neighbours, so equal colours must be sorted next to each
        // other first.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto p = at(x, y);
                const int index = q.indices[std::size_t(y * w + x)];
                // Any two centres are at least 160 apart on some channel and offsets run from -16
                // to 15, so a colour from another cluster is at least 129 off there. A limit of 40
                // therefore tells the clusters apart while leaving room for averaging within one.
                for (int channel = 0; channel < 3; ++channel)
                    ASSERT_LE(std::abs(q.palette[std::size_t(3 * index + channel)] - p[std::size_t(channel)]), 40)
                        << x << "," << y << " channel " << channel;
            }
    }
}
