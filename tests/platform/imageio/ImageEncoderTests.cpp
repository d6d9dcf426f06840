/*
 * Encodes generated pictures to PNG, JPEG and HEIF in memory, decodes the bytes again and compares
 * pixels, alpha and resolution with what went in. Exact equality is asked where the path loses
 * nothing, and small tolerances where premultiplying or lossy compression moves values. The strip
 * test also has Pillow decode the PNG files, as a reader independent of ImageDecoder. The last two
 * tests write to a temporary folder and check permissions, leftovers and what a failed write does
 * to an existing file. The pixel helpers read four premultiplied bytes a pixel in B, G, R, A
 * order, so images passed to them need that layout.
 */
#include "ImageIOTestSupport.h"

#include "platform/imageio/HeifCodec.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/JpegCodec.h"
#include "platform/imageio/PngStripWriter.h"
#include "tests/support/ExternalTools.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

using namespace platform;
using namespace imageiotest;

namespace {

// Smooth gradients with a transparent corner and half-transparent band.
Image artwork(int w, int h)
{
    // Integer division sets the regions: at 33 x 21 the clear corner is x < 8, y < 5 and the band
    // starts at y = 11. Tests pick their probe pixels from these bounds, so changing the fractions
    // means moving the probes.
    return makeImage(w, h, [w, h](int x, int y) {
        const int a = x < w / 4 && y < h / 4 ? 0 : y > h / 2 ? 160 : 255;
        return std::array<int, 4> {x * 255 / w, y * 255 / h, (x + y) * 127 / (w + h), a};
    });
}

// Busy pixels so that JPEG quality has something to spend bits on.
Image noise(int w, int h)
{
    return makeImage(w, h, [](int x, int y) {
        // The unsigned product wraps modulo 2^32 and its top three bytes become the colour. The
        // value depends on x and y alone, so two calls with one size give the same picture.
        const unsigned v = unsigned(x * 7919 + y * 104729) * 2654435761u;
        return std::array<int, 4> {int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), 255};
    });
}

// The mask drops the file type bits and keeps the permissions. The struct starts zeroed, so a path
// that cannot be read gives 0, which matches none of the modes expected below.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

} // namespace

TEST(ImageEncoderPNG, RoundTripKeepsPixelsAndDpi)
{
    const Image image = artwork(33, 21);
    struct Case {
        std::optional<double> dpi;
        double expected; // 0: no resolution stored
    };
    // 72 dpi is stored as 2835 px/m (rounded), which reads back as 72.009.
    const Case cases[] = {{72.0, 72.009}, {300.0, 299.999}, {std::nullopt, 0}};
    // 300 dpi is 11811.02 px/m, stored as 11811, and 11811 * 0.0254 reads back as 299.9994.
    // Without a dpi the decoder is expected to report 0 for both axes.
    for (const Case& c : cases) {
        auto png = ImageEncoder::pngData(image, {.dpi = c.dpi});
        ASSERT_TRUE(png) << png.error().description();
        auto decoded = ImageDecoder::decodeData(*png);
        ASSERT_TRUE(decoded) << decoded.error().description();
        EXPECT_NEAR(decoded->dpiX, c.expected, 0.01);
        EXPECT_NEAR(decoded->dpiY, c.expected, 0.01);
        // Straight alpha in the file: un-premultiplying and premultiplying again moves a
        // component by at most one step.
        EXPECT_LE(maxDifference(decoded->image, image), 1);
        // Alpha itself is not scaled on the way out or back, so it is compared exactly while the
        // colours get one step of slack.
        EXPECT_EQ(pixelAt(decoded->image, 0, 0).a, 0);
        EXPECT_EQ(pixelAt(decoded->image, 32, 20).a, 160);
    }
}

TEST(ImageEncoderPNG, OpaqueAndGreyImagesRoundTripExactly)
{
    // The crop takes columns 4 to 15 and rows 4 to 7, which miss both the clear corner (x < 4, y <
    // 4) and the band (y > 8). Every alpha is therefore 255, premultiplying changes nothing and
    // the round trip can be exact.
    const Image opaque = artwork(16, 16).croppedToRect(Rect(4, 4, 12, 4)).convertedToBGRA();
    ASSERT_FALSE(opaque.isNull());
    auto png = ImageEncoder::pngData(opaque, {});
    ASSERT_TRUE(png);
    auto decoded = ImageDecoder::decodeData(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(maxDifference(decoded->image, opaque), 0);

    // The largest value is 35 * 7 = 245, so no entry wraps and all 36 greys differ.
    std::vector<std::uint8_t> grey(12 * 3);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = std::uint8_t(i * 7);
    const Image mask = Image::createGrayFromBytes(grey.data(), 12, 3);
    auto greyPng = ImageEncoder::pngData(mask, {});
    ASSERT_TRUE(greyPng);
    auto greyDecoded = ImageDecoder::decodeData(*greyPng);
    ASSERT_TRUE(greyDecoded);
    // Row 1 starts at index 12, so pixel (5, 1) is entry 17, with the value 119. The decoded
    // picture has four channels again, with full alpha.
    EXPECT_EQ(pixelAt(greyDecoded->image, 5, 1).g, grey[12 + 5]);
    EXPECT_EQ(pixelAt(greyDecoded->image, 5, 1).a, 255);

    // A null image has no pixels to encode, and the result must be an error rather than an empty
    // file.
    EXPECT_FALSE(ImageEncoder::pngData(Image(), {}));
}

TEST(ImageEncoderJPEG, QualityChangesTheSizeAndDpiReadsBack)
{
    const Image image = noise(64, 48);
    // The qualities must stay in ascending order, because each file is compared with the one
    // before it. Starting from 0 only asks the first file not to be empty.
    std::size_t previous = 0;
    for (float quality : {0.1f, 0.5f, 0.8f, 1.0f}) {
        auto jpeg = ImageEncoder::jpegData(image, {.quality = quality, .dpi = 300});
        ASSERT_TRUE(jpeg) << jpeg.error().description();
        EXPECT_GT(jpeg->size(), previous) << quality;
        previous = jpeg->size();
        auto decoded = ImageDecoder::decodeData(*jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->fileType, ImageFileType::JPEG);
        EXPECT_EQ(decoded->dpiX, 300);
        EXPECT_EQ(decoded->dpiY, 300);
        EXPECT_EQ(decoded->image.width(), 64);
    }
    // The resolution is the dpi truncated to a whole number.
    auto truncated = ImageEncoder::jpegData(image, {.quality = 0.8f, .dpi = 72.9});
    ASSERT_TRUE(truncated);
    EXPECT_EQ(ImageDecoder::decodeData(*truncated)->dpiX, 72);
}

TEST(ImageEncoderJPEG, QualityMappingAndFlatteningOntoWhite)
{
    // Results stay in 1 to 100: 0.005 would be half a step and still gives 1, while 7.0 is held at
    // 100.
    EXPECT_EQ(JpegCodec::libjpegQuality(0.0f), 1);
    EXPECT_EQ(JpegCodec::libjpegQuality(0.005f), 1);
    EXPECT_EQ(JpegCodec::libjpegQuality(0.8f), 80);
    EXPECT_EQ(JpegCodec::libjpegQuality(1.0f), 100);
    EXPECT_EQ(JpegCodec::libjpegQuality(7.0f), 100);

    // Premultiplying at alpha 0 turns the red into four zero bytes. JPEG stores no alpha, so
    // dropping it without blending would give black; over white the centre must be near 255, with
    // a few steps left for lossy coding.
    const Image clear = makeImage(16, 16, [](int, int) { return std::array<int, 4> {255, 0, 0, 0}; });
    auto jpeg = ImageEncoder::jpegData(clear, {.quality = 1.0f, .dpi = 72});
    ASSERT_TRUE(jpeg);
    auto decoded = ImageDecoder::decodeData(*jpeg);
    ASSERT_TRUE(decoded);
    const Rgba p = pixelAt(decoded->image, 8, 8);
    EXPECT_GE(p.r, 250);
    EXPECT_GE(p.g, 250);
    EXPECT_GE(p.b, 250);
    EXPECT_EQ(p.a, 255);
}

// A picture with transparency is written as the same picture put over white beforehand: the
// files are the same bytes, at widths that end on and between groups of four pixels, and for
// bytes from outside whose colour exceeds their alpha (clamped to white, never wrapped).
TEST(ImageEncoderJPEG, TransparencyIsTheSameFileAsThePictureOverWhite)
{
    // 4, 8 and 64 end on a group of four pixels; the other widths leave one or three over, and 1
    // and 3 never fill a group.
    for (const int width : {1, 3, 4, 5, 8, 13, 64, 67}) {
        SCOPED_TRACE(width);
        const int height = 9;
        std::vector<std::uint8_t> raw(std::size_t(width) * height * 4), flat(raw.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &raw[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                // The steps of 37 and 91 modulo 256 spread the alphas. Pixel (1, 0) gets alpha 37
                // and a first colour byte of 37 * 13 / 255 = 1, which over white becomes 1 + 218 =
                // 219.
                const int a = (x * 37 + y * 91) % 256;
                // At (0, 3) alpha is 17 and the first colour byte 57. Over white that is 57 + 238
                // = 295, held at 255; stored unclamped in a byte it would wrap to 39.
                const bool overflowing = (x + y) % 7 == 3; // colour above alpha
                for (int c = 0; c < 3; ++c)
                    p[c] = std::uint8_t(overflowing ? std::min(255, a + 40 + 20 * c) : a * ((x * 13 + y * 5 + 70 * c) % 256) / 255);
                p[3] = std::uint8_t(a);
                std::uint8_t* o = &flat[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
                // Source-over on white for premultiplied colour: the colour is already scaled by
                // alpha, so only the white showing through, 255 - a, is added.
                for (int c = 0; c < 3; ++c)
                    o[c] = std::uint8_t(std::min(255, p[c] + 255 - a));
                o[3] = 255;
            }
        const Image translucent = Image::createBGRAFromBytes(raw.data(), width, height);
        const Image overWhite = Image::createBGRAFromBytes(flat.data(), width, height);
        for (const float quality : {0.8f, 0.95f}) {
            auto a = ImageEncoder::jpegData(translucent, {.quality = quality, .dpi = 150});
            auto b = ImageEncoder::jpegData(overWhite, {.quality = quality, .dpi = 150});
            ASSERT_TRUE(a && b);
            // Comparing the encoded bytes leaves no tolerance: one blended component off by a step
            // can change the file.
            EXPECT_EQ(*a, *b) << "quality " << quality;
        }
    }
}

TEST(ImageEncoderHEIF, RoundTripKeepsAlpha)
{
    // The three values fit a line from 1 to 100: 1 + 99 * 0.5 = 50.5, rounded to 51. JPEG differs
    // here, as its 0.8 gives exactly 80.
    EXPECT_EQ(HeifCodec::libheifQuality(0.0f), 1);
    EXPECT_EQ(HeifCodec::libheifQuality(0.5f), 51);
    EXPECT_EQ(HeifCodec::libheifQuality(1.0f), 100);
    // Without an HEVC encoder the call must fail with UnsupportedFormat instead of returning data.
    // That is checked before the macro reports the missing tool.
    if (!ImageEncoder::supportsHEIFImageEncode()) {
        auto refused = ImageEncoder::heifData(artwork(8, 8), 0.5f);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code, std::int64_t(ImageIOErrorCode::UnsupportedFormat));
        MONDREL_REQUIRE_TOOL(false, "libheif's HEVC encoder (libheif1)");
    }
    const Image image = artwork(40, 32);
    auto heif = ImageEncoder::heifData(image, 0.9f);
    ASSERT_TRUE(heif) << heif.error().description();
    EXPECT_EQ(ImageDecoder::sniffFileType(heif->data(), heif->size()), ImageFileType::HEIF);
    ASSERT_TRUE(ImageDecoder::supportsHEIFImageDecode());
    auto decoded = ImageDecoder::decodeData(*heif);
    ASSERT_TRUE(decoded) << decoded.error().description();
    EXPECT_EQ(decoded->fileType, ImageFileType::HEIF);
    // The sizes are asserted first because maxDifference takes its loop bounds from its first
    // argument and expects the second to match.
    ASSERT_EQ(decoded->image.width(), 40);
    ASSERT_EQ(decoded->image.height(), 32);
    // Lossy, but the alpha plane keeps the transparent corner and the translucent band.
    EXPECT_LE(pixelAt(decoded->image, 1, 1).a, 4);
    // At 40 x 32 the corner is x < 10, y < 8 and the band starts at y = 17, so the three probes
    // sit inside the clear, translucent and opaque regions, away from their edges.
    EXPECT_NEAR(pixelAt(decoded->image, 20, 28).a, 160, 6);
    EXPECT_GE(pixelAt(decoded->image, 30, 10).a, 250);
    EXPECT_LE(maxDifference(decoded->image, image), 40);

    // Lower quality gives a smaller file.
    auto small = ImageEncoder::heifData(noise(64, 64), 0.0f);
    // Both calls encode identical pixels, so quality alone accounts for the difference in size.
    auto large = ImageEncoder::heifData(noise(64, 64), 1.0f);
    ASSERT_TRUE(small);
    ASSERT_TRUE(large);
    EXPECT_LT(small->size(), large->size());
}

// Rows deflate in strips on many threads: pictures of several strips (tall, wide, opaque, with
// transparency) read back as the same pixels as the single-stream file libpng writes at level
// 9, libpng's checksum checks pass, Pillow reads the file, and the bytes do not depend on the
// number of threads.
TEST(ImageEncoderPNG, PicturesDeflatedInStripsReadBackExactly)
{
    struct Case {
        const char* name;
        Image image;
        int level;
    };
    // Each row is a flat run of 1500 pixels followed by 1500 noisy ones, so every strip holds data
    // that compresses very well and data that hardly does.
    const Image flatAndNoisy = makeImage(3000, 120, [](int x, int y) {
        const unsigned v = unsigned(x * 7919 + y * 104729) * 2654435761u;
        return x < 1500 ? std::array<int, 4>{200, 40, 90, 255} : std::array<int, 4>{int(v >> 24), int(v >> 16 & 255), 30, 255};
    });
    const Case cases[] = {
        {"artwork with transparency, level 5", artwork(700, 900), 5},
        {"artwork with transparency, level 1", artwork(700, 900), 1},
        {"artwork with transparency, level 6", artwork(700, 900), 6},
        {"stored, level 0", artwork(300, 1200), 0},
        {"opaque noise", noise(400, 1000), 5},
        {"wide rows, flat then noisy", flatAndNoisy, 5},
        {"one row", artwork(50, 1), 5},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A PNG row is one filter byte plus its pixels, here counted at four bytes each: 2801
        // bytes for a width of 700.
        const std::size_t rowBytes = 1 + 4 * std::size_t(c.image.width());
        // Division rounded up, so a partly filled last strip counts. With 100 rows a strip, 120
        // rows would give (120 + 99) / 100 = 2.
        const std::size_t strips = (std::size_t(c.image.height()) + PngStripWriter::rowsPerStrip(rowBytes) - 1) /
                                   PngStripWriter::rowsPerStrip(rowBytes);
        // The one-row case cannot be divided and is there for the smallest height; the others must
        // cross a strip boundary or they would not test the joins.
        if (c.image.height() > 1) {
            EXPECT_GE(strips, 2u) << "the case crosses strips";
        }
        auto png = ImageEncoder::pngData(c.image, {.dpi = std::nullopt, .compressionLevel = c.level});
        ASSERT_TRUE(png) << png.error().description();
        auto reference = ImageEncoder::pngData(c.image, {.dpi = std::nullopt, .compressionLevel = 9});
        ASSERT_TRUE(reference);
        auto decoded = ImageDecoder::decodeData(*png);
        ASSERT_TRUE(decoded) << decoded.error().description();
        auto referenceDecoded = ImageDecoder::decodeData(*reference);
        ASSERT_TRUE(referenceDecoded);
        // Both files hold the same straight pixels, so they must decode identically. The source is
        // allowed one step, lost in un-premultiplying before either file is written.
        EXPECT_EQ(maxDifference(decoded->image, referenceDecoded->image), 0);
        EXPECT_LE(maxDifference(decoded->image, c.image), 1);
        {
            // The limit lasts as long as this object lives, so the block confines it to one
            // encode; the file it is compared with was made before the limit existed.
            tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
            auto alone = ImageEncoder::pngData(c.image, {.dpi = std::nullopt, .compressionLevel = c.level});
            ASSERT_TRUE(alone);
            EXPECT_TRUE(*alone == *png) << "the same bytes on one thread";
        }
        // Pillow's own zlib reads the stream to its end; its pixels are libpng's.
        const std::string path = folder.file("strips.png");
        {
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_TRUE(file);
            std::fwrite(png->data(), 1, png->size(), file);
            // Closing flushes the buffered bytes, so it has to happen before Python opens the
            // path.
            std::fclose(file);
        }
        const std::string raw = folder.file("strips.rgba");
        // Image.open reads only the header, and load() forces the whole stream through the
        // decoder. Converting to RGBA gives four bytes a pixel even for a file without alpha,
        // which the size check below relies on.
        const std::string command = std::string(mondrel::test::kPython3) +
                                    " -c 'import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.load(); "
                                    "open(sys.argv[2], \"wb\").write(i.convert(\"RGBA\").tobytes())' '" +
                                    path + "' '" + raw + "'";
        // An exception in the script makes Python exit with a non-zero status, so a file Pillow
        // rejects stops the test here.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto pillow = readBytes(raw);
        ASSERT_EQ(pillow.size(), 4 * std::size_t(c.image.width()) * std::size_t(c.image.height()));
        // Mismatches are counted and checked once, as a 700 x 900 case has 630,000 pixels. A pixel
        // wrong in both colour and alpha counts twice, which does not matter when the only
        // accepted total is 0.
        int different = 0;
        for (int y = 0; y < c.image.height(); ++y)
            for (int x = 0; x < c.image.width(); ++x) {
                // A straight red of 200 at alpha 160 is about 125 in this pixel but 200 in
                // Pillow's bytes, so colours are compared at full alpha only, and alpha
                // everywhere.
                const Rgba p = pixelAt(decoded->image, x, y);
                const std::uint8_t* q = pillow.data() + 4 * (std::size_t(y) * std::size_t(c.image.width()) + std::size_t(x));
                // Ours is premultiplied again; compare where that loses nothing.
                if (q[3] == 255 && (p.r != q[0] || p.g != q[1] || p.b != q[2]))
                    ++different;
                if (p.a != q[3])
                    ++different;
            }
        EXPECT_EQ(different, 0);
    }
}

TEST(ImageEncoderFiles, FilesGetNormalPermissionsAndNoTemporaryIsLeft)
{
    TemporaryFolder folder;
    const Image image = artwork(10, 10);
    // The masks should give modes 0644, 0664 and 0600. Each one gets its own file name, so every
    // write creates a new file instead of replacing one with a mode already set.
    for (mode_t mask : {mode_t(022), mode_t(002), mode_t(077)}) {
        // umask belongs to the whole process, so the old value is put back right after the write,
        // before an assertion can leave the test.
        const mode_t old = ::umask(mask);
        const std::string path = folder.file("out-" + std::to_string(mask) + ".png");
        auto written = ImageEncoder::writePNGFile(path, image, {.dpi = 72.0});
        ::umask(old);
        ASSERT_TRUE(written) << written.error().description();
        EXPECT_EQ(modeOf(path), 0666 & ~mask);
    }
    ASSERT_TRUE(ImageEncoder::writeJPEGFile(folder.file("out.jpg"), image, {}));
    // Three PNG files and one JPEG. names() lists hidden entries too, so a leftover temporary
    // would raise the count even with a leading dot.
    EXPECT_EQ(folder.names().size(), 4u);
    EXPECT_TRUE(ImageDecoder::decodeFile(folder.file("out.jpg")));
}

TEST(ImageEncoderFiles, FailedWritesLeaveTheDestinationAlone)
{
    TemporaryFolder folder;
    const std::string path = folder.file("keep.png");
    ASSERT_TRUE(ImageEncoder::writePNGFile(path, artwork(6, 6), {}));
    // readBytes returns an empty vector for a missing file, so the comparison below notices a
    // deleted destination as well as a changed one.
    const auto before = readBytes(path);

    // Encoding fails: nothing is touched.
    EXPECT_FALSE(ImageEncoder::writePNGFile(path, Image(), {}));
    EXPECT_EQ(readBytes(path), before);
    // The folder does not exist: a POSIX error.
    auto missing = ImageEncoder::writeJPEGFile(folder.file("no/such/folder.jpg"), artwork(6, 6), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().domain, kPOSIXErrorDomain);
    // A single remaining name shows that neither failure left a temporary behind and that the
    // missing parent folder was not created.
    EXPECT_EQ(folder.names(), std::vector<std::string> {"keep.png"});
}
