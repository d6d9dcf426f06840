#include "ImageIOTestSupport.h"

#include "platform/imageio/AnimatedGifWriter.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/imageio/ColorQuantizer.h"
#include "platform/imageio/ImageDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sys/stat.h>

using namespace platform;
using namespace imageiotest;

namespace {

Image frame(int index)
{
    // Flat shapes on a transparent ground, moving with the frame number.
    return makeImage(24, 16, [index](int x, int y) {
        if (x < 4 * index || x >= 4 * index + 8)
            return std::array<int, 4> {0, 0, 0, 0};
        return y < 8 ? std::array<int, 4> {255, 64 * index, 0, 255} : std::array<int, 4> {0, 0, 200, 255};
    });
}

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
    for (int i = 0; i < 3; ++i) {
        // Few flat colours are kept exactly, and transparency clears the previous frame.
        EXPECT_EQ(maxDifference(animation->frames[std::size_t(i)].image, frame(i)), 0) << i;
    }

    auto first = ImageDecoder::decodeFile(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frameCount, 3);
    EXPECT_EQ(maxDifference(first->image, frame(0)), 0);
}

TEST(AnimatedGif, FileModeAndLoopCountDefaults)
{
    TemporaryFolder folder;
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
    EXPECT_EQ(AnimatedGifWriter::delayInHundredths(1.0 / 30), 3);
    EXPECT_EQ(AnimatedGifWriter::delayInHundredths(-1), 0);
    EXPECT_EQ(AnimatedGifWriter::delayInHundredths(1e9), 65535);
}

TEST(AnimatedGif, CancelAndErrorsLeaveNothingHalfWritten)
{
    TemporaryFolder folder;
    const std::string path = folder.file("movie.gif");
    ASSERT_TRUE(AtomicFileWriter::writeFile(path, {1, 2, 3}));
    {
        AnimatedGifWriter writer;
        ASSERT_TRUE(writer.begin(path, 0));
        ASSERT_TRUE(writer.addFrame(frame(0), 0.1));
        writer.cancel();
    }
    {
        AnimatedGifWriter writer; // dropped without finish
        ASSERT_TRUE(writer.begin(path, 0));
        ASSERT_TRUE(writer.addFrame(frame(0), 0.1));
    }
    {
        AnimatedGifWriter writer;
        ASSERT_TRUE(writer.begin(path, 0));
        ASSERT_TRUE(writer.addFrame(frame(0), 0.1));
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
    EXPECT_EQ(folder.names(), std::vector<std::string> {"movie.gif"});
}

TEST(ColorQuantizerTest, ManyColoursStayCloseAndTransparencyGetsItsOwnEntry)
{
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
            const int index = q.indices[std::size_t(y) * 96 + std::size_t(x)];
            const int dr = std::abs(q.palette[std::size_t(3 * index)] - p.r);
            const int dg = std::abs(q.palette[std::size_t(3 * index + 1)] - p.g);
            const int db = std::abs(q.palette[std::size_t(3 * index + 2)] - p.b);
            total += dr + dg + db;
            worst = std::max({worst, dr, dg, db});
        }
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
    EXPECT_NEAR(t.palette[std::size_t(3 * t.indices[1])], 200, 2);
    EXPECT_EQ(t.colorCount(), 3); // two close but different colours + transparent
}
