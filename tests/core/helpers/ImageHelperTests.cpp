/*
 * Builds small pictures, sends them through the image helper's constructors, encoders, decoders
 * and conversions, and compares single pixels with values worked out by hand. Pixels are four
 * numbers in the order blue, green, red, alpha, with the colour already multiplied by alpha.
 * Failure shows as a null image or empty data, in many cases with an error whose code is checked
 * too. The test of named images registers a search bundle and writes a temporary folder, and
 * clears both at its end.
 */
#include "ImageHelpersTestSupport.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVFilesHelper.h"
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/Bundle.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageIOError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using imagetests::LogCapture;
using imagetests::makeImage;
using imagetests::pixel;
using imagetests::solid;
using Pixel = std::array<int, 4>;

namespace {

// Four different pixels, so a flip, a turn or swapped channels changes at least one expected
// value, and one pixel is translucent to exercise the premultiplied colour.
platform::Image quadrants()
{
    // Top row red, green; bottom row blue, half-transparent white.
    return makeImage(2, 2, [](int x, int y) -> Pixel {
        if (y == 0)
            return x == 0 ? Pixel{0, 0, 255, 255} : Pixel{0, 255, 0, 255};
        // White at alpha 128 is stored as 128 in each colour channel because the colour is
        // premultiplied.
        return x == 0 ? Pixel{255, 0, 0, 255} : Pixel{128, 128, 128, 128};
    });
}

} // namespace

TEST(ImageHelper, ByteConstructorsReadEachLayoutIntoTheSameColours)
{
    // The three arrays spell the same colour, red 10, green 20, blue 30, opaque, so one expected
    // pixel serves for all of them.
    const std::uint8_t argb[] = {255, 10, 20, 30};
    const std::uint8_t rgba[] = {10, 20, 30, 255};
    const std::uint8_t bgra[] = {30, 20, 10, 255};
    const platform::Size one(1, 1);
    for (const platform::Image& image : {HVImageHelper::createARGBImageRefFromBytesWithSize(argb, one),
                                         HVImageHelper::createRGBAImageRefFromBytesWithSize(rgba, one),
                                         HVImageHelper::createBGRAImageRefFromBytesWithSize(bgra, one)}) {
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(pixel(image, 0, 0), (Pixel{30, 20, 10, 255}));
    }
    const std::uint8_t grey[] = {0, 100, 200, 255};
    const platform::Image greyImage = HVImageHelper::createGrayscaleImageRefFromBytesWithSize(grey, platform::Size(2, 2));
    ASSERT_FALSE(greyImage.isNull());
    // One byte per pixel and no padding: two pixels make a row of two bytes.
    EXPECT_EQ(greyImage.bytesPerRow(), 2u);
    EXPECT_EQ(greyImage.alphaInfo(), platform::AlphaInfo::None);
}

TEST(ImageHelper, ByteConstructorsRefuseBadInputWithAnError)
{
    // Enough for 2 x 2 pixels of four bytes. The oversized cases must be refused before any pixel
    // is read, since the buffer ends far earlier.
    const std::uint8_t bytes[16] = {};
    // Each case breaks one thing: the pointer, an empty side, the size or the alpha layout. 40000
    // x 40000 pixels take 6.4 billion bytes, more than 32 bits can count.
    struct Case {
        const void* bytes;
        platform::Size size;
        std::uint32_t alphaInfo;
        platform::ImageIOErrorCode code;
    } cases[] = {
        {nullptr, {2, 2}, 2, platform::ImageIOErrorCode::InvalidArgument},
        {bytes, {0, 2}, 2, platform::ImageIOErrorCode::InvalidArgument},
        {bytes, {100000, 100000}, 2, platform::ImageIOErrorCode::TooLarge},
        {bytes, {40000, 40000}, 2, platform::ImageIOErrorCode::TooLarge},
        {bytes, {2, 2}, 5, platform::ImageIOErrorCode::UnsupportedFormat},
        {bytes, {2, 2}, 3, platform::ImageIOErrorCode::UnsupportedFormat},
    };
    for (const Case& c : cases) {
        // A fresh error per case, so a code left by the previous one cannot satisfy the check.
        platform::Error error;
        EXPECT_TRUE(HVImageHelper::createImageRefFromBytesWithSizeAndAlphaInfo(c.bytes, c.size, c.alphaInfo, &error).isNull());
        EXPECT_EQ(error.domain, platform::kImageIOErrorDomain);
        EXPECT_EQ(error.code, static_cast<int>(c.code)) << c.size.width << " " << c.alphaInfo;
    }
    EXPECT_TRUE(HVImageHelper::createGrayscaleImageRefFromBytesWithSize(bytes, platform::Size(1e9, 1)).isNull());
}

TEST(ImageHelper, CorruptTruncatedAndForeignDataGiveAnErrorNotACrash)
{
    const HVImageHelper::Bytes png = HVImageHelper::pngDataFromCGImageRef(quadrants());
    ASSERT_GT(png.size(), 8u);
    HVImageHelper::Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    HVImageHelper::Bytes garbage(300, 0xA5);
    // Changes every seventh byte from offset 40 on. The PNG signature in the first 8 bytes
    // survives, so the data is still recognised as a PNG and has to fail during decoding.
    HVImageHelper::Bytes corrupt = png;
    for (std::size_t i = 40; i < corrupt.size(); i += 7)
        corrupt[i] ^= 0x5A;
    // Empty data is among the inputs and must give an error with a text like the others.
    for (const HVImageHelper::Bytes& data : {HVImageHelper::Bytes(), truncated, garbage, corrupt}) {
        platform::Error error;
        EXPECT_TRUE(HVImageHelper::createImageRefFromData(data, &error).isNull());
        EXPECT_FALSE(error.localizedDescription.empty());
        EXPECT_TRUE(HVImageHelper::platformImageFromPNGData(data).isNull());
    }
    // Each format reader reads only its own format.
    platform::Error error;
    // The bytes are a valid PNG, as the PNG reader confirms below, so the refusal is about the
    // format and not about damage.
    EXPECT_TRUE(HVImageHelper::createImageRefFromJPEGData(png, &error).isNull());
    EXPECT_EQ(error.code, static_cast<int>(platform::ImageIOErrorCode::UnsupportedFormat));
    EXPECT_FALSE(HVImageHelper::createImageRefFromPNGData(png).isNull());
    // Files: missing and not an image.
    EXPECT_TRUE(HVImageHelper::createImageRefFromFile("/nonexistent/picture.png", &error).isNull());
    EXPECT_FALSE(error.localizedDescription.empty());
    EXPECT_TRUE(HVImageHelper::createImageRefFromFile("").isNull());
}

TEST(ImageHelper, PNGRoundTripKeepsPixelsAnd72DPI)
{
    const platform::Image source = quadrants();
    const HVImageHelper::Bytes png = HVImageHelper::pngDataFromCGImageRef(source);
    auto decoded = platform::ImageDecoder::decodeData(png);
    ASSERT_TRUE(decoded.ok());
    // PNG stores whole pixels per metre: 72 dpi is 2834.6, rounded to 2835, which reads back as
    // 72.009. Hence the tolerance.
    EXPECT_NEAR(decoded->dpiX, 72, 0.1);
    EXPECT_NEAR(decoded->dpiY, 72, 0.1);
    // PNG keeps colour without the alpha factor, so the translucent pixel is divided and
    // multiplied again and may differ by 1 from rounding.
    const platform::Image back = HVImageHelper::createImageRefFromData(png);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(pixel(back, x, y)[i], pixel(source, x, y)[i], 1);
    // The two encoders report a missing picture differently: empty bytes here, an empty optional
    // for the PlatformImage version.
    EXPECT_TRUE(HVImageHelper::pngDataFromCGImageRef(platform::Image()).empty());
    EXPECT_FALSE(HVImageHelper::pngDataFromPlatformImage(PlatformImage()).has_value());
}

TEST(ImageHelper, JPEGAndPDFEncodings)
{
    const platform::Image source = solid(16, 16, {40, 80, 160, 255});
    const HVImageHelper::Bytes jpeg = HVImageHelper::jpegDataFromCGImageRef(source);
    const platform::Image back = HVImageHelper::createImageRefFromJPEGData(jpeg);
    ASSERT_FALSE(back.isNull());
    // Index 2 is red. JPEG is lossy, so even a flat picture gets a tolerance.
    EXPECT_NEAR(pixel(back, 8, 8)[2], 160, 4);
    const HVImageHelper::Bytes pdf = HVImageHelper::pdfDataFromCGImageRef(source);
    ASSERT_GT(pdf.size(), 5u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    // Encoding the same picture twice must give the same bytes, which rules out anything that
    // changes between calls, such as a creation time.
    EXPECT_EQ(pdf, HVImageHelper::pdfDataFromCGImageRef(source));
}

TEST(ImageHelper, HEIFEncodingIsAnsweredHonestly)
{
    // The left half is clear and the right half opaque; the samples below are taken well away from
    // the boundary, where a lossy codec blurs.
    const platform::Image source = makeImage(16, 16, [](int x, int) -> Pixel {
        return x < 8 ? Pixel{0, 0, 0, 0} : Pixel{60, 120, 200, 255};
    });
    platform::Error error;
    const HVImageHelper::Bytes heif = HVImageHelper::heifDataFromCGImageRefAndCompressionQuality(source, 1.0f, &error);
    // HEIF support depends on the platform's codecs. Without an encoder the right answer is empty
    // data and an error, and the test ends there.
    if (!HVImageHelper::supportsHEIFImageEncode()) {
        EXPECT_TRUE(heif.empty());
        EXPECT_EQ(error.code, static_cast<int>(platform::ImageIOErrorCode::UnsupportedFormat));
        return;
    }
    ASSERT_FALSE(heif.empty()) << error.description();
    // Quality 0 still writes a picture.
    EXPECT_FALSE(HVImageHelper::heifDataFromCGImageRefAndCompressionQuality(source, 0.0f).empty());
    EXPECT_TRUE(HVImageHelper::heifDataFromCGImageRefAndCompressionQuality(platform::Image(), 1.0f, &error).empty());
    // An encoder may be present without a decoder, so reading back is tested separately.
    if (!HVImageHelper::supportsHEIFImageDecode())
        return;
    const platform::Image back = HVImageHelper::createImageRefFromHEIFData(heif);
    ASSERT_FALSE(back.isNull());
    // Clear stays (nearly, the codec is lossy) clear; the colour never exceeds its alpha.
    const Pixel clear = pixel(back, 1, 1);
    EXPECT_LE(clear[3], 8);
    // Premultiplied colour above its alpha would be an invalid pixel, and lossy decoding could
    // easily produce one.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(clear[i], clear[3]);
    EXPECT_GE(pixel(back, 14, 8)[3], 245);
}

// 200 * 255 / 100 = 510 would wrap to 254 in a byte and is held at 255 instead. 50 * 255 / 100 =
// 127.5 is cut to 127. Alpha 0 gives 0, with no division by it.
TEST(ImageHelper, UnpremultiplyingClampsInsteadOfWrapping)
{
    // A damaged premultiplied pixel (colour above alpha) must not wrap past 255.
    EXPECT_EQ(platform::unpremultiplyComponent(200, 100), 255);
    EXPECT_EQ(platform::unpremultiplyComponent(50, 100), 127);
    EXPECT_EQ(platform::unpremultiplyComponent(50, 0), 0);
}

TEST(ImageHelper, EXIFOrientationTurnsPixelsUpright)
{
    // A 40 x 30 image whose stored top-left pixel is red.
    const platform::Image source = makeImage(40, 30, [](int x, int y) -> Pixel {
        return x == 0 && y == 0 ? Pixel{0, 0, 255, 255} : Pixel{255, 255, 255, 255};
    });
    // 1 means upright, and values outside 1 to 8 are treated the same way: the result shares the
    // source's pixels instead of copying them.
    for (int orientation : {1, 9, 0, -3}) {
        const platform::Image same = HVImageHelper::applyEXIFOrientationToCGImageRef(orientation, source);
        EXPECT_TRUE(same.isSameStorage(source)) << orientation;
    }
    // Following one corner identifies each of the eight orientations together with the size.
    // Values 5 to 8 swap width and height; 6 is a quarter turn clockwise, so the top-left pixel
    // lands at the top right, (29, 0).
    struct Case {
        int orientation;
        int width, height;
        int redX, redY; // where the stored top-left pixel ends up (y from the top)
    } cases[] = {
        {2, 40, 30, 39, 0}, {3, 40, 30, 39, 29}, {4, 40, 30, 0, 29},
        {5, 30, 40, 0, 0},  {6, 30, 40, 29, 0},  {7, 30, 40, 29, 39}, {8, 30, 40, 0, 39},
    };
    for (const Case& c : cases) {
        const platform::Image turned = HVImageHelper::applyEXIFOrientationToCGImageRef(c.orientation, source);
        // The size is asserted first, because the pixel read below relies on it.
        ASSERT_EQ(turned.width(), c.width) << c.orientation;
        ASSERT_EQ(turned.height(), c.height) << c.orientation;
        EXPECT_EQ(pixel(turned, c.redX, c.redY), (Pixel{0, 0, 255, 255})) << "orientation " << c.orientation;
    }
}

TEST(ImageHelper, OpacityTestReadsTheAlphaOfTheActualLayout)
{
    // No alpha: opaque whatever the bytes.
    const std::uint8_t grey[] = {0, 3, 7, 9};
    // Grey pictures have no alpha, so low byte values must not be mistaken for transparency.
    EXPECT_TRUE(HVImageHelper::isCGImageOpaque(HVImageHelper::createGrayscaleImageRefFromBytesWithSize(grey, {2, 2})));
    EXPECT_TRUE(HVImageHelper::isCGImageOpaque(solid(3, 3, {1, 2, 3, 255})));
    // The last pixel has alpha 254, so the scan has to reach the end and treat anything below 255
    // as not opaque.
    EXPECT_FALSE(HVImageHelper::isCGImageOpaque(makeImage(3, 3, [](int x, int y) -> Pixel {
        return x == 2 && y == 2 ? Pixel{0, 0, 0, 254} : Pixel{0, 0, 0, 255};
    })));
    // Blue 0 in an opaque pixel is not alpha.
    EXPECT_TRUE(HVImageHelper::isCGImageOpaque(solid(2, 2, {0, 10, 20, 255})));
    // Padded rows: the padding (zeros) is not read as pixels.
    std::vector<std::uint8_t> padded(3 * 32, 0);
    // Two pixels fill 8 of the 32 bytes in a row, and the other 24 stay 0. A scan that ran on
    // through the row would find alpha 0 there and answer wrongly.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            padded[y * 32 + x * 4 + 3] = 255;
    const platform::Image paddedImage = platform::Image::createByCopyingBytes(padded.data(), 2, 3, 32,
                                                                              platform::ImageFormat::bgraPremultiplied());
    ASSERT_FALSE(paddedImage.isNull());
    EXPECT_TRUE(HVImageHelper::isCGImageOpaque(paddedImage));
    // R G B A with alpha last.
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 0, 0};
    // The second pixel is clear; its alpha is the last byte of the array.
    EXPECT_FALSE(HVImageHelper::isCGImageOpaque(HVImageHelper::createRGBAImageRefFromBytesWithSize(rgba, {2, 1})));
}

TEST(ImageHelper, ScalingMakesRetinaRepresentationsFirst)
{
    PlatformImage source = PlatformImage::withImage(quadrants());
    // Set on the source so that the copy of the flag to the scaled picture can be checked.
    source.setTemplate(true);
    const PlatformImage scaled =
        HVImageHelper::scalePlatformImageToSizeIncludingRetinaRepresentation(source, platform::Size(10.2, 5), true);
    ASSERT_EQ(scaled.representations().size(), 2u);
    // Sizes are rounded up after doubling: 10.2 * 2 = 20.4 gives 21, while 10.2 alone gives 11.
    // Doubling the rounded 11 would make 22.
    EXPECT_EQ(scaled.representations()[0].width(), 21);
    EXPECT_EQ(scaled.representations()[0].height(), 10);
    EXPECT_EQ(scaled.representations()[1].width(), 11);
    EXPECT_EQ(scaled.representations()[1].height(), 5);
    // The size in points stays the fraction that was asked for, although the pixels are whole.
    EXPECT_EQ(scaled.size(), platform::Size(10.2, 5));
    EXPECT_TRUE(scaled.isTemplate());
    EXPECT_EQ(HVImageHelper::scalePlatformImageToSizeIncludingRetinaRepresentation(source, {4, 4}, false)
                  .representations()
                  .size(),
              1u);
}

TEST(ImageHelper, ResizeAndColourSpaceConversion)
{
    const platform::Image source = quadrants();
    // A side shorter than one pixel gives no picture, and neither does a null source.
    EXPECT_TRUE(HVImageHelper::resizeCGImageRefToSize(source, {0.5, 3}).isNull());
    EXPECT_TRUE(HVImageHelper::resizeCGImageRefToSize(platform::Image(), {3, 3}).isNull());
    const platform::Image resized = HVImageHelper::resizeCGImageRefToSize(source, {8, 2});
    EXPECT_EQ(resized.width(), 8);
    EXPECT_EQ(resized.height(), 2);

    EXPECT_TRUE(HVImageHelper::convertBytesOfImageToColorSpace(source, std::nullopt).isNull());
    // The source is already in this colour space, so the call returns the same storage without a
    // conversion.
    EXPECT_TRUE(HVImageHelper::convertBytesOfImageToColorSpace(source, platform::ColorSpace::GenericRGB).isSameStorage(source));
    const platform::Image device = HVImageHelper::convertBytesOfImageToColorSpace(source, platform::ColorSpace::DeviceRGB);
    EXPECT_EQ(device.colorSpace(), platform::ColorSpace::DeviceRGB);
    const std::uint8_t grey[] = {0, 100, 200, 255};
    const platform::Image greyImage = HVImageHelper::createGrayscaleImageRefFromBytesWithSize(grey, {2, 2});
    const platform::Image rgb = HVImageHelper::convertBytesOfImagetoRGBColorModelIfNecessary(greyImage);
    EXPECT_EQ(rgb.colorSpace(), platform::ColorSpace::GenericRGB);
    // Column 0 of row 1 is the third grey byte, 200, which is repeated in the three colours with
    // full alpha.
    EXPECT_EQ(pixel(rgb, 0, 1), (Pixel{200, 200, 200, 255}));
    EXPECT_TRUE(HVImageHelper::convertBytesOfImagetoRGBColorModelIfNecessary(source).isSameStorage(source));
}

TEST(ImageHelper, PreferencesDataRoundTripsAndRejectsGarbage)
{
    // Two representations, 6 x 4 and 3 x 2 pixels, and the template flag give the stored form
    // something to lose.
    PlatformImage source =
        HVImageHelper::scalePlatformImageToSizeIncludingRetinaRepresentation(PlatformImage::withImage(quadrants()), {3, 2}, true);
    source.setTemplate(true);
    const HVImageHelper::Bytes data = HVImageHelper::dataForPreferencesFromPlatformImage(source);
    const PlatformImage back = HVImageHelper::platformImageFromDataFromPreferences(data);
    ASSERT_EQ(back.representations().size(), 2u);
    EXPECT_EQ(back.size(), platform::Size(3, 2));
    EXPECT_TRUE(back.isTemplate());
    // The order of the representations survives as well: the doubled one is still first.
    EXPECT_EQ(back.representations()[0].width(), 6);
    EXPECT_TRUE(HVImageHelper::platformImageFromDataFromPreferences(HVImageHelper::Bytes(64, 7)).isNull());
    HVImageHelper::Bytes damaged = data;
    // Half of valid data starts correctly and then breaks off; the reader must return a null
    // picture and not a partly filled one.
    damaged.resize(damaged.size() / 2);
    EXPECT_TRUE(HVImageHelper::platformImageFromDataFromPreferences(damaged).isNull());
}

TEST(ImageHelper, DrawingAPlatformImageIsUpsideDownForFlippedContexts)
{
    // Top row red, bottom row blue.
    const platform::Image source = makeImage(1, 2, [](int, int y) -> Pixel {
        return y == 0 ? Pixel{0, 0, 255, 255} : Pixel{255, 0, 0, 255};
    });
    // The drawing call takes no context and works on the one begun here, so it has to stand
    // between begin and release.
    auto context = HVContextHelper::beginCGContextWithSize(platform::Size(1, 2));
    HVImageHelper::drawPlattformImageInRectWithCompositeMode(PlatformImage::withImage(source), {0, 0, 1, 2}, 1);
    // The context is moved in, so it is used up and cannot be drawn into afterwards.
    const platform::Image drawn = HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
    // Blue, the source's bottom row, comes out on top: the picture is drawn upside down.
    EXPECT_EQ(pixel(drawn, 0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel(drawn, 0, 1), (Pixel{0, 0, 255, 255}));
}

TEST(ImageHelper, NamedImagesSearchTheBundlesAndLogMisses)
{
    // The process id in the name keeps test runs at the same time from sharing a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("mondrel_named_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        const HVImageHelper::Bytes png = HVImageHelper::pngDataFromCGImageRef(quadrants());
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before anything searches for it.
        std::ofstream(folder / "Swatch.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                      static_cast<std::streamsize>(png.size()));
    }
    HVFilesHelper::addBundleToSearchBundles(std::make_shared<platform::Bundle>("named-test", folder.string()));
    // The same name is loaded plain, as a template and plain again. The third load, checked below,
    // shows that the template flag of one result does not stick to later ones.
    const PlatformImage plain = HVImageHelper::platformImageFromPNGNamed("Swatch");
    const PlatformImage templated = HVImageHelper::platformImageFromPNGNamedConfiguredAsTemplate("Swatch", true);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(templated.isNull());
    EXPECT_FALSE(plain.isTemplate());
    EXPECT_TRUE(templated.isTemplate());
    EXPECT_FALSE(HVImageHelper::platformImageFromPNGNamed("Swatch").isTemplate());
    EXPECT_EQ(HVImageHelper::createImageRefFromPNGNamed("Swatch").width(), 2);
    {
        // The capture lives in its own block, so it holds just the messages of this one lookup.
        LogCapture log;
        EXPECT_TRUE(HVImageHelper::platformImageFromPNGNamed("NoSuchImageAnywhere").isNull());
        EXPECT_TRUE(log.contains("Image not found: NoSuchImageAnywhere"));
    }
    EXPECT_TRUE(HVImageHelper::platformImageFromPNGNamed("../Swatch").isNull());
    // The bundle list is shared by the helpers, so it is reset before its folder is deleted; later
    // lookups would otherwise search a folder that no longer exists.
    HVFilesHelper::resetSearchBundles();
    std::filesystem::remove_all(folder);
}
