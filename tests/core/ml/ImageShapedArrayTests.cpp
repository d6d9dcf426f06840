/*
 * Converts small made-up pictures to float planes and back, and compares single values and bytes.
 * The arrays are ordered batch, channel, row, column. planarRGBShapedArray and toRGBShapedArray
 * turn an image into such planes, and fromShapedArray turns planes into a 24-bit image. Test
 * images are built with straight alpha, and the converters work on premultiplied colour, so a
 * transparent pixel loses its colour and is either marked with a special value or read as black.
 * The last test chains both directions and expects the bytes unchanged.
 */
#include "core/ml/diffusion/ImageShapedArrays.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using platform::Image;
using platform::ml::FloatShapedArray;

namespace {

// Straight-alpha RGBA pixels of a width x height picture.
Image straightImage(int width, int height, const std::function<std::array<std::uint8_t, 4>(int x, int y)>& pixel)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = pixel(x, y);
            std::copy(p.begin(), p.end(), bytes.begin() + (y * width + x) * 4);
        }
    // Alpha is last and straight: a pixel with alpha 0 may still hold a colour here. The
    // transparency tests rely on that to show what the converters do with it.
    platform::ImageFormat format {8, 32, platform::AlphaInfo::Last, platform::ByteOrder::Default, platform::ColorSpace::GenericRGB};
    return Image::createByCopyingBytes(bytes.data(), width, height, static_cast<std::size_t>(width) * 4, format);
}

// The 64 x 64 pattern a person looks at: colour ramps, a white square, a black bar, a circle.
Image testPattern()
{
    // The shapes do not overlap: the circle ends at row 47, above the bar at 52, and the square
    // lies to the right of it.
    return straightImage(64, 64, [](int x, int y) -> std::array<std::uint8_t, 4> {
        if (x >= 40 && x < 56 && y >= 8 && y < 24)
            return {255, 255, 255, 255};
        if (y >= 52 && y < 58)
            return {0, 0, 0, 255};
        const double d = std::hypot(x - 20.0, y - 36.0);
        if (d < 12)
            return {30, 180, 60, 255};
        // The ramps stay within a byte up to x = 63: 252 for red and green, 129 at the low end of
        // blue.
        return {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(255 - x * 2), 255};
    });
}

std::array<std::uint8_t, 3> rgbAt(const Image& image, int x, int y)
{
    // Every image is brought to one layout first, so the 24-bit results and the 32-bit sources can
    // be compared. The bytes are BGRA, hence the reversed order, and rows are stepped by
    // bytesPerRow because they may be padded.
    const Image bgra = image.convertedToBGRA();
    const std::uint8_t* p = bgra.data() + static_cast<std::size_t>(y) * bgra.bytesPerRow() + static_cast<std::size_t>(x) * 4;
    return {p[2], p[1], p[0]};
}

TEST(ImageFromShapedArray, NeedsThreeChannels)
{
    // The channel count is read at index 1. {3, 8, 8} has no batch dimension and so holds 8 there,
    // and {3} has no index 1 at all; both have to end in the error, not in a read past the shape.
    for (const platform::ml::Shape& shape : std::vector<platform::ml::Shape> {{1, 4, 64, 64}, {1, 1, 8, 8}, {3, 8, 8}, {3}}) {
        SCOPED_TRACE(platform::ml::shapeDescription(shape));
        auto image = fromShapedArray(FloatShapedArray(shape));
        ASSERT_FALSE(image.ok());
        EXPECT_EQ(image.error(), shapedArrayError(ShapedArrayError::wrongNumberOfChannels));
        EXPECT_EQ(image.error().localizedDescription, "wrongNumberOfChannels");
    }
    // Three channels are not enough if the batch or a side is empty, as there is no pixel to
    // convert.
    EXPECT_FALSE(fromShapedArray(FloatShapedArray({0, 3, 8, 8})).ok());
    EXPECT_FALSE(fromShapedArray(FloatShapedArray({1, 3, 0, 8})).ok());
}

TEST(ImageFromShapedArray, UsesTheFirstBatchElementAndMapsMinusOneToOneOntoBytes)
{
    FloatShapedArray array({2, 3, 8, 8}, 0.0f);
    // One batch element holds 3 * 64 = 192 values, so index 192 starts the second. Reading the
    // wrong element would show up as white.
    for (std::size_t i = 3 * 64; i < array.count(); ++i)
        array[i] = 1.0f; // the second batch element is white
    // Values map as (v + 1) / 2 * 255, rounded: -1 gives 0, 0 gives 127.5 and so 128, 0.5 gives
    // 191.25 and so 191. The 3 is limited to 255 instead of wrapping round.
    array.at({0, 0, 0, 0}) = -1.0f;
    array.at({0, 1, 0, 0}) = 1.0f;
    array.at({0, 2, 0, 0}) = 3.0f;  // clamped
    array.at({0, 0, 7, 5}) = 0.5f; // row 7, column 5
    auto image = fromShapedArray(array);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image->width(), 8);
    EXPECT_EQ(image->height(), 8);
    EXPECT_EQ(image->alphaInfo(), platform::AlphaInfo::None);
    EXPECT_EQ(image->bitsPerPixel(), 24);
    EXPECT_EQ(rgbAt(*image, 0, 0), (std::array<std::uint8_t, 3> {0, 255, 255}));
    // The array index is row then column, {7, 5}, while rgbAt takes x then y. The uneven position
    // would reveal swapped axes.
    EXPECT_EQ(rgbAt(*image, 5, 7), (std::array<std::uint8_t, 3> {191, 128, 128}));
    EXPECT_EQ(rgbAt(*image, 3, 3), (std::array<std::uint8_t, 3> {128, 128, 128}));
}

TEST(PlanarRGBShapedArray, MapsBytesOntoTheBounds)
{
    const Image white = straightImage(3, 2, [](int, int) -> std::array<std::uint8_t, 4> { return {255, 255, 255, 255}; });
    // The comparison is exact, so byte 255 has to give the upper bound itself even for -0.3 to
    // 0.7, where a rounding error could creep in.
    for (const auto& [low, high] : std::vector<std::pair<float, float>> {{0.0f, 1.0f}, {-1.0f, 1.0f}, {-0.3f, 0.7f}}) {
        auto planes = planarRGBShapedArray(white, low, high);
        ASSERT_TRUE(planes.ok());
        // Rows come before columns: an image 3 wide and 2 high ends in {2, 3}.
        EXPECT_EQ(planes->shape(), (platform::ml::Shape {1, 3, 2, 3}));
        for (float value : planes->scalars())
            EXPECT_EQ(value, high);
    }
    const Image black = straightImage(2, 2, [](int, int) -> std::array<std::uint8_t, 4> { return {0, 0, 0, 255}; });
    const auto blackPlanes = *planarRGBShapedArray(black, -1.0f, 1.0f);
    for (float value : blackPlanes.scalars())
        EXPECT_EQ(value, -1.0f);
    // Red at (1, 0), in the red plane only, the rows top to bottom.
    const Image dot = straightImage(2, 2, [](int x, int y) -> std::array<std::uint8_t, 4> {
        return x == 1 && y == 0 ? std::array<std::uint8_t, 4> {255, 0, 0, 255} : std::array<std::uint8_t, 4> {0, 0, 0, 255};
    });
    const auto planes = *planarRGBShapedArray(dot, 0.0f, 1.0f);
    EXPECT_EQ(planes.at({0, 0, 0, 1}), 1.0f);
    EXPECT_EQ(planes.at({0, 0, 1, 1}), 0.0f);
    EXPECT_EQ(planes.at({0, 1, 0, 1}), 0.0f);
    EXPECT_FALSE(planarRGBShapedArray(Image(), 0.0f, 1.0f).ok());
}

TEST(PlanarRGBShapedArray, MarksTransparentPixelsOnlyWhenTheirAlphaMapsToZero)
{
    // Alpha 0 maps to the lower bound. With bounds 0 and 1 that is 0, which triggers the mark of
    // -1, a value no colour can have within those bounds.
    const Image clear = straightImage(4, 4, [](int, int) -> std::array<std::uint8_t, 4> { return {200, 100, 50, 0}; });
    const auto marked = *planarRGBShapedArray(clear, 0.0f, 1.0f);
    for (float value : marked.scalars())
        EXPECT_EQ(value, -1.0f);
    // With bounds -1 and 1 a transparent alpha maps to -1, not 0: nothing is marked, and the
    // colour it holds (none, once premultiplied) is what comes through.
    const auto unmarked = *planarRGBShapedArray(clear, -1.0f, 1.0f);
    for (float value : unmarked.scalars())
        EXPECT_EQ(value, -1.0f);
    const Image halfClear = straightImage(2, 1, [](int x, int) -> std::array<std::uint8_t, 4> {
        return x == 0 ? std::array<std::uint8_t, 4> {255, 255, 255, 0} : std::array<std::uint8_t, 4> {255, 255, 255, 255};
    });
    const auto planes = *planarRGBShapedArray(halfClear, 0.0f, 1.0f);
    // The clear pixel is marked while its opaque neighbour keeps its colour, so the mark is
    // decided pixel by pixel.
    EXPECT_EQ(planes.at({0, 0, 0, 0}), -1.0f);
    EXPECT_EQ(planes.at({0, 0, 0, 1}), 1.0f);
}

TEST(PlanarRGBShapedArray, GivesWidthTimesHeightValuesPerPlaneForAnOddWidth)
{
    // Width and height differ and both are odd, so padding taken for pixels would change the count
    // of 105 or shift the later rows.
    const Image odd = straightImage(7, 5, [](int x, int y) -> std::array<std::uint8_t, 4> {
        return {static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50), 9, 255};
    });
    // Bounds of 0 and 255 make each float equal to its byte, so values can be compared directly.
    const auto planes = *planarRGBShapedArray(odd, 0.0f, 255.0f);
    ASSERT_EQ(planes.count(), 3u * 7u * 5u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_FLOAT_EQ(planes.at({0, 0, y, x}), static_cast<float>(x * 30));
            EXPECT_FLOAT_EQ(planes.at({0, 1, y, x}), static_cast<float>(y * 50));
            EXPECT_FLOAT_EQ(planes.at({0, 2, y, x}), 9.0f);
        }
}

TEST(ToRGBShapedArray, ReadsPremultipliedBytesAndMarksTransparentPixelsWithTheMinimum)
{
    const Image image = straightImage(2, 1, [](int x, int) -> std::array<std::uint8_t, 4> {
        return x == 0 ? std::array<std::uint8_t, 4> {255, 0, 51, 255} : std::array<std::uint8_t, 4> {10, 20, 30, 0};
    });
    // The bounds are deliberately odd: opaque pixels still land between -1 and 1 by byte / 127.5 -
    // 1, where 51 gives -0.6. The lower bound serves as the mark for the transparent pixel, and 99
    // appears in none of the values read here.
    const FloatShapedArray planes = toRGBShapedArray(image, -7.0f, 99.0f);
    EXPECT_EQ(planes.shape(), (platform::ml::Shape {1, 3, 1, 2}));
    EXPECT_EQ(planes.at({0, 0, 0, 0}), 1.0f);
    EXPECT_EQ(planes.at({0, 1, 0, 0}), -1.0f);
    EXPECT_FLOAT_EQ(planes.at({0, 2, 0, 0}), 51.0f / 127.5f - 1.0f);
    EXPECT_EQ(planes.at({0, 0, 0, 1}), -7.0f);
    // A null image gives an empty array here, while planarRGBShapedArray reports an error.
    EXPECT_TRUE(toRGBShapedArray(Image(), 0.0f, 1.0f).isEmpty());
}

TEST(ShapedArrayError, ReadsBackFromItsRawValues)
{
    for (ShapedArrayError error : {ShapedArrayError::wrongNumberOfChannels, ShapedArrayError::incorrectFormatsConvertingToShapedArray,
             ShapedArrayError::vImageConverterNotInitialized})
        EXPECT_EQ(shapedArrayErrorFromRawValue(shapedArrayErrorRawValue(error)), error);
    // Only the exact spelling is accepted; a capital first letter gives no value.
    EXPECT_FALSE(shapedArrayErrorFromRawValue("WrongNumberOfChannels"));
}

// The test pattern through both conversions comes back as it was; beside the original in a
// picture when MONDREL_TEST_PICTURES names a folder.
TEST(ImageShapedArrayRoundTrip, GivesBackTheTestPattern)
{
    const Image original = testPattern();
    // The bounds have to be -1 and 1, the range fromShapedArray expects. Planes from 0 to 1 would
    // come back too bright, with black as 128. The pattern is fully opaque, so no pixel is marked.
    auto planes = planarRGBShapedArray(original, -1.0f, 1.0f);
    ASSERT_TRUE(planes.ok());
    auto back = fromShapedArray(*planes);
    ASSERT_TRUE(back.ok());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(rgbAt(*back, x, y), rgbAt(original, x, y)) << x << ", " << y;

    if (const char* folder = std::getenv("MONDREL_TEST_PICTURES")) {
        // Two pictures of 64 with a gap of 8 make the width of 136.
        auto sheet = platform::GraphicsContext::createBitmap(platform::Size(136, 64));
        ASSERT_TRUE(sheet);
        sheet->drawImage(platform::Rect(0, 0, 64, 64), original);
        sheet->drawImage(platform::Rect(72, 0, 64, 64), *back);
        std::filesystem::create_directories(folder);
        const std::string path = (std::filesystem::path(folder) / "ml-test-pattern-round-trip.png").string();
        EXPECT_TRUE(platform::ImageEncoder::writePNGFile(path, sheet->takeImage()).ok());
    }
}

} // namespace
