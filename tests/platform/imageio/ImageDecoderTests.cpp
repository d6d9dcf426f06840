/*
 * Runs the image decoder on bytes built by hand, on images written by the encoder and on fixture
 * files, and checks both the pictures and the errors that come back. A decode gives either a
 * picture or an error, so the tests look at which one they hold before reading it. The helpers at
 * the top build raw bytes, among them a PNG that is nothing but a header, so that a claimed size
 * can be judged without pixel data. The orientation tests also call the EXIF parser and the pixel
 * mapping directly, apart from any file format.
 */
#include "ImageIOTestSupport.h"

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/ImageOrientation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

using namespace platform;
using namespace imageiotest;
namespace fs = std::filesystem;

namespace {

// The length is passed because the samples contain zero bytes, at which a plain string conversion
// would stop.
std::vector<std::uint8_t> bytesOf(const char* text, std::size_t length)
{
    return std::vector<std::uint8_t>(text, text + length);
}

// The checksum PNG uses, worked out bit by bit without a table: it starts from all ones, takes the
// low bit of each byte first and is inverted at the end. Empty input gives 0.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// PNG stores its numbers with the high byte first: 70000 becomes 00 01 11 70 in hex.
void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

// Signature and a well-formed IHDR claiming the given size, nothing else.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out = bytesOf("\x89PNG\r\n\x1a\n", 8);
    // The chunk length counts the data alone, two sizes of four bytes and five single bytes, and
    // not the type or the checksum.
    putBig32(out, 13);
    // The checksum covers type and data but not the length before them, so the type's position is
    // kept. It is an index because the vector may move its storage as it grows.
    const std::size_t chunk = out.size();
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    putBig32(out, width);
    putBig32(out, height);
    // Eight bits a channel, colour type 6 for RGB with alpha, then standard compression and
    // filtering and no interlacing.
    out.insert(out.end(), {8, 6, 0, 0, 0});
    putBig32(out, crc32(out.data() + chunk, out.size() - chunk));
    return out;
}

} // namespace

TEST(ImageDecoderSniffing, FormatComesFromTheBytes)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        ImageFileType expected;
    };
    // Some cases differ only past the first bytes: RIFF counts as WebP only with the WEBP tag, and
    // an ftyp box is judged by its brands, so mif1 with avif among the compatible ones is AVIF.
    // The ftyp strings are split after the size because the f would otherwise be read as another
    // digit of the hex escape.
    const Case cases[] = {
        {bytesOf("\x89PNG\r\n\x1a\n....", 12), ImageFileType::PNG},
        {bytesOf("\xff\xd8\xff\xe0", 4), ImageFileType::JPEG},
        {bytesOf("GIF89a", 6), ImageFileType::GIF},
        {bytesOf("GIF87a", 6), ImageFileType::GIF},
        {bytesOf("II*\0", 4), ImageFileType::TIFF},
        {bytesOf("MM\0*", 4), ImageFileType::TIFF},
        {bytesOf("RIFF\0\0\0\0WEBPVP8 ", 16), ImageFileType::WebP},
        {bytesOf("RIFF\0\0\0\0WAVEfmt ", 16), ImageFileType::Unknown},
        {bytesOf("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), ImageFileType::HEIF},
        {bytesOf("\0\0\0\x18" "ftypmif1\0\0\0\0mif1avif", 24), ImageFileType::AVIF},
        {bytesOf("\0\0\0\x14" "ftypisom\0\0\0\0mp41", 20), ImageFileType::Unknown},
        {bytesOf("%PDF-1.7", 8), ImageFileType::Unknown},
        {bytesOf("\x89PN", 3), ImageFileType::Unknown},
        {{}, ImageFileType::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageDecoder::sniffFileType(c.bytes.data(), c.bytes.size()), c.expected)
            << std::string(c.bytes.begin(), c.bytes.end());
}

TEST(ImageDecoderFiles, AFileNamedWronglyIsReadByItsContents)
{
    TemporaryFolder folder;
    // The values stay within a byte, at most 200 and 160, and each pixel is opaque, so
    // premultiplying changes nothing and the lossless round trip must match exactly.
    const Image image = makeImage(5, 3, [](int x, int y) { return std::array<int, 4> {x * 50, y * 80, 7, 255}; });
    ASSERT_TRUE(ImageEncoder::writePNGFile(folder.file("picture.jpg"), image, {}));
    auto decoded = ImageDecoder::decodeFile(folder.file("picture.jpg"));
    ASSERT_TRUE(decoded) << decoded.error().description();
    EXPECT_EQ(decoded->fileType, ImageFileType::PNG);
    EXPECT_EQ(maxDifference(decoded->image, image), 0);

    // A file that cannot be opened keeps the system's error domain, which lets a caller tell it
    // from a file with bad contents.
    auto missing = ImageDecoder::decodeFile(folder.file("nothing.png"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().domain, kPOSIXErrorDomain);
}

TEST(ImageDecoderBadInput, EveryTruncatedFixtureGivesAnError)
{
    const auto files = filesUnder(fixturesDir() + "/truncated");
    ASSERT_GE(files.size(), 12u);
    for (const auto& path : files) {
        const auto bytes = readBytes(path);
        auto decoded = ImageDecoder::decodeData(bytes);
        EXPECT_FALSE(decoded) << path;
        // The expectation above does not stop the test, so the error is read only if there is one.
        if (!decoded) {
            EXPECT_EQ(decoded.error().domain, kImageIOErrorDomain) << path;
            EXPECT_FALSE(decoded.error().localizedDescription.empty()) << path;
        }
        EXPECT_FALSE(ImageDecoder::decodeAllFrames(bytes)) << path;
    }
}

TEST(ImageDecoderBadInput, SeedsDecodeAndCrashInputsFailCleanly)
{
    // Seeds are valid pictures; crash inputs found by fuzzing must now give a result or a clean
    // error (run under the sanitizers, this is where a regression would show).
    const auto seeds = filesUnder(fixturesDir() + "/seeds");
    ASSERT_GE(seeds.size(), 14u);
    for (const auto& path : seeds) {
        const auto bytes = readBytes(path);
        // HEIC seeds are skipped where HEIF decoding is not available, since they would fail there
        // for that reason alone.
        if ((path.find(".heic") != std::string::npos) && !ImageDecoder::supportsHEIFImageDecode())
            continue;
        auto decoded = ImageDecoder::decodeData(bytes);
        ASSERT_TRUE(decoded) << path << ": " << decoded.error().description();
        EXPECT_TRUE(decoded->image.isBGRAPremultiplied()) << path;
        EXPECT_TRUE(ImageDecoder::decodeAllFrames(bytes)) << path;
    }
    for (const auto& path : filesUnder(fixturesDir() + "/crashes")) {
        const auto bytes = readBytes(path);
        ImageDecodeOptions options;
        // 64 MiB, so that an input claiming a huge picture cannot take much memory during the run.
        options.memoryBudget = std::size_t(64) << 20;
        auto decoded = ImageDecoder::decodeData(bytes, options);
        // Either outcome is accepted, but a result that reports success must hold a picture.
        if (decoded) {
            EXPECT_FALSE(decoded->image.isNull()) << path;
        }
        (void)ImageDecoder::decodeAllFrames(bytes, options);
    }
}

TEST(ImageDecoderBadInput, AbsurdSizesAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // A GIF screen of 65535 x 65535 needs 16 GiB; a PNG of 70000 pixels a side is over the limit.
    std::vector<std::uint8_t> gif = bytesOf("GIF89a\xff\xff\xff\xff\0\0\0;", 14);
    // JPEG: patch the frame header of a real file to 65500 x 65500.
    std::vector<std::uint8_t> jpeg = readBytes(fixturesDir() + "/seeds/jpeg/q50.jpg");
    // Looks for the baseline frame header, marker FF C0. The bound is written as a sum because
    // subtracting 9 from the size would wrap around for a very short file.
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            // After the marker come two bytes of length and one of precision, so the height is at
            // 5 and 6 and the width at 7 and 8. FF DC is 65500.
            jpeg[i + 5] = 0xff, jpeg[i + 6] = 0xdc, jpeg[i + 7] = 0xff, jpeg[i + 8] = 0xdc;
            break;
        }
    // A 10 x 10 GIF screen whose frame claims 60000 x 60000 pixels (the LZW work is bounded by
    // the frame size, so it counts against the budget even though the screen is small).
    std::vector<std::uint8_t> bigFrame = bytesOf("GIF89a\x0a\0\x0a\0\x80\0\0\0\0\0\xff\xff\xff"
                                                 ",\0\0\0\0\x60\xea\x60\xea\0\x02\x02\x44\x01\0;",
                                                 34);
    // The 70000 x 1 picture needs only 280000 bytes at four a pixel, so its side length must be
    // what refuses it; 60000 x 60000 would need 14.4 GB.
    const Case cases[] = {
        {"gif frame over the budget", bigFrame},
        {"png over the side limit", pngHeader(70000, 1)},
        {"png over the budget", pngHeader(60000, 60000)},
        {"gif over the budget", gif},
        {"jpeg over the budget", jpeg},
    };
    for (const Case& c : cases) {
        auto decoded = ImageDecoder::decodeData(c.bytes);
        // The trace text is built at once, unlike a message on an assertion, so the error may be
        // asked for only when the decode failed.
        SCOPED_TRACE(decoded ? "" : decoded.error().description());
        ASSERT_FALSE(decoded) << c.name;
        // The code matters as much as the failure: the PNG cases end after the header, so a
        // decoder that went on to look for pixels would report something else.
        EXPECT_EQ(decoded.error().code, std::int64_t(ImageIOErrorCode::TooLarge)) << c.name;
    }
    // A budget set by the caller applies the same way.
    const Image image = makeImage(64, 64, [](int, int) { return std::array<int, 4> {1, 2, 3, 255}; });
    auto png = ImageEncoder::pngData(image, {});
    ASSERT_TRUE(png);
    ImageDecodeOptions small;
    // The pixels need 16384 bytes, so this budget is one byte short.
    small.memoryBudget = 64 * 64 * 4 - 1;
    auto refused = ImageDecoder::decodeData(*png, small);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, std::int64_t(ImageIOErrorCode::TooLarge));
}

TEST(ImageDecoderBadInput, UnknownAndCorruptDataAreErrors)
{
    auto unknown = ImageDecoder::decodeData(bytesOf("just some text", 14));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().code, std::int64_t(ImageIOErrorCode::UnsupportedFormat));

    // A null pointer with length zero must come back as an error and not be read.
    auto empty = ImageDecoder::decodeData(nullptr, 0);
    ASSERT_FALSE(empty);

    // Flipped bytes in the middle of each seed's data: an error or a picture, never a crash.
    for (const auto& path : filesUnder(fixturesDir() + "/seeds")) {
        auto bytes = readBytes(path);
        // Starting a third of the way in leaves the beginning of the file intact, so the damage is
        // more likely to reach the format's own decoder. The changes are the same on each run, so
        // a failure can be repeated.
        for (std::size_t i = bytes.size() / 3; i < bytes.size(); i += 7)
            bytes[i] ^= 0x5a;
        auto decoded = ImageDecoder::decodeData(bytes);
        if (decoded) {
            EXPECT_FALSE(decoded->image.isNull()) << path;
        }
    }
}

TEST(ImageDecoderOrientation, JpegReportsExifOrientationAndCanTurnUpright)
{
    const auto bytes = readBytes(fixturesDir() + "/seeds/jpeg/orientation6.jpg");
    auto stored = ImageDecoder::decodeData(bytes);
    ASSERT_TRUE(stored) << stored.error().description();
    EXPECT_EQ(stored->orientation, 6);
    EXPECT_EQ(stored->image.width(), 6);
    EXPECT_EQ(stored->image.height(), 4);

    ImageDecodeOptions upright;
    upright.applyOrientation = true;
    auto turned = ImageDecoder::decodeData(bytes, upright);
    ASSERT_TRUE(turned);
    // Once the pixels are turned the reported orientation is 1, so a caller who applies it does
    // not turn the picture twice.
    EXPECT_EQ(turned->orientation, 1);
    EXPECT_EQ(turned->image.width(), 4);
    EXPECT_EQ(turned->image.height(), 6);
    // Orientation 6 turns clockwise: the stored bottom-left pixel becomes the top-left one.
    const Rgba a = pixelAt(stored->image, 0, 3), b = pixelAt(turned->image, 0, 0);
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
}

TEST(ImageDecoderOrientation, EveryOrientationMapsCornersLikeExif)
{
    // 3 x 2 picture with distinct corner colours; where the stored top-left corner ends up.
    const Image image = makeImage(3, 2, [](int x, int y) { return std::array<int, 4> {x * 100, y * 200, 0, 255}; });
    struct Case {
        int orientation, width, height, x, y;
    };
    // Each row gives the orientation, the turned size and where that corner lands. From 5 on the
    // sides swap: 6 turns 3 x 2 into 2 x 3 and puts the corner at the top right, x 1 and y 0.
    const Case cases[] = {{1, 3, 2, 0, 0}, {2, 3, 2, 2, 0}, {3, 3, 2, 2, 1}, {4, 3, 2, 0, 1},
                          {5, 2, 3, 0, 0}, {6, 2, 3, 1, 0}, {7, 2, 3, 1, 2}, {8, 2, 3, 0, 2}};
    for (const Case& c : cases) {
        const Image turned = ImageOrientation::applyOrientation(image, c.orientation);
        ASSERT_EQ(turned.width(), c.width) << c.orientation;
        ASSERT_EQ(turned.height(), c.height) << c.orientation;
        const Rgba corner = pixelAt(turned, c.x, c.y);
        EXPECT_EQ(corner.r, 0) << c.orientation;
        EXPECT_EQ(corner.g, 0) << c.orientation;
    }
    // Values run from 1 to 8; for 9 the same image comes back, sharing its storage and not copied.
    EXPECT_TRUE(ImageOrientation::applyOrientation(image, 9).isSameStorage(image));
}

TEST(ImageDecoderOrientation, MalformedExifBlocksGiveOrientationOne)
{
    // A minimal big-endian block: the directory is at offset 8 and has one entry, tag 0x0112 for
    // orientation, holding a single 16-bit value. That value, 8, fills bytes 18 and 19.
    const std::uint8_t good[] = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ImageOrientation::orientationFromExif(good, sizeof good), 8);
    // Twelve bytes end right after the tag, before the type, count and value.
    EXPECT_EQ(ImageOrientation::orientationFromExif(good, 12), 1); // entry cut off
    std::uint8_t badOffset[sizeof good];
    std::memcpy(badOffset, good, sizeof good);
    // The directory offset becomes 0xff000008, so large that adding a few more entries to it in 32
    // bits could wrap.
    badOffset[4] = 0xff; // IFD beyond the block
    EXPECT_EQ(ImageOrientation::orientationFromExif(badOffset, sizeof badOffset), 1);
    std::uint8_t badValue[sizeof good];
    std::memcpy(badValue, good, sizeof good);
    // The low byte of the value; 9 is the first number above the valid range.
    badValue[19] = 9;
    EXPECT_EQ(ImageOrientation::orientationFromExif(badValue, sizeof badValue), 1);
}

TEST(ImageDecoderFormats, TiffAndWebpDecodeIntoTheSystemLayout)
{
    auto tiff = ImageDecoder::decodeData(readBytes(fixturesDir() + "/seeds/tiff/rgba-lzw.tif"));
    ASSERT_TRUE(tiff) << tiff.error().description();
    EXPECT_EQ(tiff->fileType, ImageFileType::TIFF);
    EXPECT_EQ(tiff->image.width(), 9);
    EXPECT_NEAR(tiff->dpiX, 150, 0.01);
    // Right half has straight alpha 100 in the file: colour must come out premultiplied.
    const Rgba right = pixelAt(tiff->image, 8, 0);
    EXPECT_EQ(right.a, 100);
    // 90 x 100 / 255 is about 35. The shared helper gives the expected value, so the rounding has
    // to agree as well.
    EXPECT_EQ(right.b, premultiplyComponent(90, 100));

    auto still = ImageDecoder::decodeData(readBytes(fixturesDir() + "/seeds/webp/lossless.webp"));
    ASSERT_TRUE(still) << still.error().description();
    EXPECT_EQ(still->image.width(), 7);
    const Rgba first = pixelAt(still->image, 0, 0); // alpha 0 in the file
    // With alpha 0 the premultiplied colour must be 0 too, whatever colour the file stores.
    EXPECT_EQ(first.a, 0);
    EXPECT_EQ(first.r, 0);

    auto animated = ImageDecoder::decodeAllFrames(readBytes(fixturesDir() + "/seeds/webp/animated.webp"));
    ASSERT_TRUE(animated) << animated.error().description();
    // Stops the test on a wrong count, because the frames are indexed next.
    ASSERT_EQ(animated->frames.size(), 3u);
    // Delays are in seconds, while WebP stores milliseconds: 100 becomes 0.10.
    EXPECT_NEAR(animated->frames[0].delay, 0.10, 1e-9);
    EXPECT_NEAR(animated->frames[1].delay, 0.15, 1e-9);
    EXPECT_EQ(animated->loopCount, 2);
}
