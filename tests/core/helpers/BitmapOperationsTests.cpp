#include "ImageHelpersTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/Perlin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using imagetests::makeImage;
using imagetests::pixel;
using imagetests::solid;
using Pixel = std::array<int, 4>;

TEST(BitmapOperations, PremultiplyRoundTripAndRounding)
{
    // A R G B pixels: alpha first.
    const std::vector<std::uint8_t> straight = {255, 10, 200, 255, //
                                                128, 255, 128, 1,  //
                                                0, 90, 80, 70,     //
                                                64, 255, 0, 100,   //
                                                1, 255, 255, 255};
    const std::uint32_t width = 5;
    std::vector<std::uint8_t> premultiplied(straight.size()), back(straight.size());
    HVImageHelper::premultiplyARGBImageWidthHeightInto(straight.data(), width, 1, premultiplied.data());
    const std::vector<std::uint8_t> expected = {255, 10, 200, 255, //
                                                128, 128, 64, 1,   // 255*128/255, 128*128/255 = 64.25
                                                0, 0, 0, 0,        //
                                                64, 64, 0, 25,     // 100*64/255 = 25.1
                                                1, 1, 1, 1};
    EXPECT_EQ(premultiplied, expected);
    HVImageHelper::unpremultiplyARGBImageWidthHeightInto(premultiplied.data(), width, 1, back.data());
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        EXPECT_EQ(back[i], straight[i]);
        if (straight[i] == 0)
            continue;
        // Back to within the precision the alpha leaves.
        const int tolerance = 255 / straight[i] + 1;
        for (int c = 1; c < 4; ++c)
            EXPECT_NEAR(back[i + c], straight[i + c], tolerance) << "pixel " << i / 4;
    }
    // A clear pixel un-premultiplies to zeros; a damaged one clamps to 255.
    const std::uint8_t damaged[] = {100, 200, 50, 0};
    std::uint8_t out[4];
    HVImageHelper::unpremultiplyARGBImageWidthHeightInto(damaged, 1, 1, out);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 127);
    // In place, over many rows (parallel), equals the row-by-row result.
    std::vector<std::uint8_t> big(64 * 37 * 4);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 37 + i / 3);
    std::vector<std::uint8_t> rowWise(big.size());
    for (int y = 0; y < 37; ++y)
        HVImageHelper::premultiplyARGBImageWidthHeightInto(big.data() + y * 256, 64, 1, rowWise.data() + y * 256);
    HVImageHelper::premultiplyARGBImageWidthHeightInto(big.data(), 64, 37, big.data());
    EXPECT_EQ(big, rowWise);
}

namespace {

// Left half covered (white, opaque).
platform::Image leftHalf()
{
    return makeImage(4, 2, [](int x, int) -> Pixel { return x < 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0}; });
}

// Columns 1 and 2 covered.
platform::Image middle()
{
    return makeImage(4, 2, [](int x, int) -> Pixel {
        return x == 1 || x == 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
    });
}

std::vector<int> coverage(const platform::Image& image)
{
    std::vector<int> alphas;
    for (int x = 0; x < image.width(); ++x)
        alphas.push_back(pixel(image, x, 0)[3]);
    return alphas;
}

} // namespace

TEST(BitmapOperations, MaskCombineModes)
{
    const platform::AffineTransform identity;
    // A = middle, B = left half.
    struct Case {
        const char* name;
        platform::Image result;
        std::vector<int> expected;
    } cases[] = {
        {"add", HVImageHelper::addMaskToMaskWithAddMaskTransform(middle(), leftHalf(), identity), {255, 255, 255, 0}},
        {"subtract", HVImageHelper::substractMaskFromMaskWithSubstractMaskTransform(middle(), leftHalf(), identity),
         {255, 0, 0, 0}},
        {"intersect", HVImageHelper::intersectMaskWithMaskWithIntersectMaskTransform(middle(), leftHalf(), identity),
         {0, 255, 0, 0}},
        {"xor", HVImageHelper::xorMaskWithMaskWithxorMaskTransform(middle(), leftHalf(), identity), {255, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.result.isNull()) << c.name;
        EXPECT_EQ(c.result.width(), 4);
        EXPECT_EQ(coverage(c.result), c.expected) << c.name;
    }
    // The transform moves A: shifted right by 2, A covers columns 3 (and 4, outside).
    const platform::Image shifted = HVImageHelper::addMaskToMaskWithAddMaskTransform(
        middle(), leftHalf(), platform::AffineTransform(1, 0, 0, 1, 2, 0));
    EXPECT_EQ(coverage(shifted), (std::vector<int>{255, 255, 0, 255}));
    // The result takes B's size.
    EXPECT_EQ(HVImageHelper::addMaskToMaskWithAddMaskTransform(middle(), solid(7, 3, {0, 0, 0, 0}), identity).width(), 7);
    EXPECT_TRUE(HVImageHelper::addMaskToMaskWithAddMaskTransform(middle(), platform::Image(), identity).isNull());
}

TEST(BitmapOperations, InvertAndDeantialiasUseTheAlphaByteOfColouredPixels)
{
    const platform::Image mask = makeImage(4, 1, [](int x, int) -> Pixel {
        switch (x) {
        case 0: return {0, 0, 0, 0};
        case 1: return {10, 10, 10, 10};    // faint white
        case 2: return {200, 0, 0, 255};    // opaque blue: blue is not coverage
        default: return {0, 0, 0, 1};       // barely covered black
        }
    });
    const platform::Image inverted = HVImageHelper::invertMask(mask);
    EXPECT_EQ(pixel(inverted, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixel(inverted, 1, 0), (Pixel{245, 245, 245, 245}));
    EXPECT_EQ(pixel(inverted, 2, 0), (Pixel{55, 255, 255, 0}));

    const platform::Image hard = HVImageHelper::deantialiasMask(mask);
    EXPECT_EQ(pixel(hard, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixel(hard, 1, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixel(hard, 2, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixel(hard, 3, 0), (Pixel{0, 0, 0, 255}));
    // Blue without coverage stays clear.
    const platform::Image blueOnly = HVImageHelper::deantialiasMask(solid(1, 1, {200, 0, 0, 0}));
    EXPECT_EQ(pixel(blueOnly, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(HVImageHelper::invertMask(platform::Image()).isNull());
    EXPECT_TRUE(HVImageHelper::deantialiasMask(platform::Image()).isNull());
}

TEST(BitmapOperations, OutsetAddsTransparentMargins)
{
    const platform::Image image = solid(10, 10, {1, 2, 3, 255});
    const platform::Image outset = HVImageHelper::outsetImageRefByXByY(image, 2, 3);
    ASSERT_EQ(outset.width(), 14);
    ASSERT_EQ(outset.height(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 14; ++x) {
            const bool inside = x >= 2 && x < 12 && y >= 3 && y < 13;
            EXPECT_EQ(pixel(outset, x, y), inside ? (Pixel{1, 2, 3, 255}) : (Pixel{0, 0, 0, 0})) << x << "," << y;
        }
    EXPECT_TRUE(HVImageHelper::outsetImageRefByXByY(platform::Image(), 1, 1).isNull());
    EXPECT_TRUE(HVImageHelper::outsetImageRefByXByY(image, -1, 1).isNull());
    EXPECT_TRUE(HVImageHelper::outsetImageRefByXByY(image, 1, std::int64_t(1) << 40).isNull());
}

TEST(BitmapOperations, PinchPullsRightColumnsTowardTheEdges)
{
    // Each row a different grey level so the source row is visible.
    const platform::Image image = makeImage(4, 8, [](int, int y) -> Pixel { return {y * 10, y * 10, y * 10, 255}; });
    const platform::Image pinched = HVImageHelper::pinchSideOfImageWithStrength(0, image, 1.0f);
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(pixel(pinched, 0, y)[0], y * 10);  // x = 0 stays
    // x = 3: row y takes y + (e - y) * 0.75, e = 7 below the middle, 0 above.
    EXPECT_EQ(pixel(pinched, 3, 2)[0], 0);           // 2 - 1.5 = 0.5 -> 0
    EXPECT_EQ(pixel(pinched, 3, 5)[0], 60);          // 5 + 1.5 = 6.5 -> 6
}

TEST(BitmapOperations, ColorizeFillsThroughTheMask)
{
    const platform::Image colored = HVImageHelper::colorizeMaskWithPlattformColor(leftHalf(), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(pixel(colored, 0, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixel(colored, 3, 1), (Pixel{0, 0, 0, 0}));
}

TEST(BitmapOperations, PhotoshopBlendModeKeys)
{
    auto key = [](const char* text) {
        return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
               (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
    };
    const char* keys[] = {"norm", "mul ", "scrn", "over", "dark", "lite", "div ", "idiv",
                          "sLit", "hLit", "diff", "smud", "hue ", "sat ", "colr", "lum "};
    for (int mode = 0; mode < 16; ++mode)
        EXPECT_EQ(HVImageHelper::photoshopPSDBlendModeForBlendingMode(mode), key(keys[mode])) << mode;
    for (std::int64_t mode : {16, 27, -1, 1000})
        EXPECT_EQ(HVImageHelper::photoshopPSDBlendModeForBlendingMode(mode), key("norm"));
}

TEST(BitmapOperations, RepairPremultipliedUsesTheAlphaByte)
{
    const platform::Image damaged = makeImage(4, 1, [](int x, int) -> Pixel {
        switch (x) {
        case 0: return {90, 80, 70, 0};     // clear with colour: becomes zeros
        case 1: return {200, 10, 100, 100}; // blue above alpha
        case 2: return {50, 60, 70, 100};   // sound: left alone
        default: return {99, 100, 0, 100};  // 0.99 stays, 1.0 is capped
        }
    });
    const platform::Image repaired = HVImageHelper::repairPremultiplied(damaged);
    EXPECT_EQ(pixel(repaired, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixel(repaired, 1, 0), (Pixel{99, 10, 99, 100}));
    EXPECT_EQ(pixel(repaired, 2, 0), (Pixel{50, 60, 70, 100}));
    EXPECT_EQ(pixel(repaired, 3, 0), (Pixel{99, 99, 0, 100}));
    // Every pixel with colours at most its alpha is kept exactly.
    const platform::Image sound = makeImage(16, 16, [](int x, int y) -> Pixel {
        const int a = x * 16 + y;
        return {a * 3 / 4, a / 2, a * 999 / 1000, a};
    });
    const platform::Image same = HVImageHelper::repairPremultiplied(sound);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(pixel(same, x, y), pixel(sound, x, y)) << x << "," << y;
}

TEST(BitmapOperations, GlossyDistanceMapsAndOverlay)
{
    // A run of 5 inside pixels in a 7-wide row; inside is coverage above 128 (the alpha byte).
    const platform::Image mask = makeImage(7, 1, [](int x, int) -> Pixel {
        return x >= 1 && x <= 5 ? Pixel{0, 0, 0, 200} : Pixel{255, 255, 255, 0};
    });
    const platform::Image bgra = mask.convertedToBGRA();
    std::vector<float> map(7, -1.0f);
    float maxValue = 0;
    HVImageHelper::leftRightDistanceMapForMaskAndMaskBytesAndMaxValue(map.data(), bgra, bgra.data(), &maxValue);
    EXPECT_EQ(map, (std::vector<float>{0, 1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(maxValue, 3.0f);

    // A 5 x 9 block. In its middle column the left-right distance is the largest (3), so the
    // top-down map counts 1 per row: 1 2 3 4 5 4 3 2 1 with a column maximum of 5. The highlight
    // rises from the top edge to its peak just above the middle, is clear at the middle and
    // comes back toward the bottom edge.
    const platform::Image block = makeImage(5, 9, [](int, int) -> Pixel { return {255, 255, 255, 255}; });
    const platform::Image glossy = HVImageHelper::glossyOverlayForMask(block);
    ASSERT_EQ(glossy.width(), 5);
    const struct {
        int y;
        int value;
    } expected[] = {{0, 54}, {3, 217}, {4, 0}, {8, 100}};
    for (const auto& e : expected) {
        const Pixel p = pixel(glossy, 2, e.y);
        EXPECT_NEAR(p[3], e.value, 1) << "row " << e.y;
        EXPECT_EQ(p[0], p[3]); // white, premultiplied
    }
    EXPECT_EQ(pixel(HVImageHelper::glossyOverlayForMask(solid(3, 3, {0, 0, 0, 0})), 1, 1), (Pixel{0, 0, 0, 0}));
}

TEST(BitmapOperations, PerlinNoiseImagesRepeatAndFollowTheirColours)
{
    const platform::Color a = platform::Color::rgb(1, 0, 0, 1), b = platform::Color::rgb(0, 0, 1, 1);
    const platform::Image first =
        HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
            4, 4, a, b, platform::Size(64, 48), 1);
    const platform::Image second =
        HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
            4, 4, a, b, platform::Size(64, 48), 1);
    ASSERT_EQ(first.dataSize(), second.dataSize());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.dataSize()), 0);
    // Not flat: the noise varies.
    bool varies = false;
    for (int x = 1; x < 64 && !varies; ++x)
        varies = pixel(first, x, 10) != pixel(first, 0, 10);
    EXPECT_TRUE(varies);
    // Every pixel is a blend of the two colours: green 0, opaque.
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 5) {
            EXPECT_EQ(pixel(first, x, y)[1], 0);
            EXPECT_GE(pixel(first, x, y)[3], 254);
        }
    // The size rounds up; clear colours give clear pixels.
    const platform::Image clear =
        HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
            2, 1, platform::Color::clear(), platform::Color::rgb(1, 1, 1, 0), platform::Size(10.2, 3), 1);
    EXPECT_EQ(clear.width(), 11);
    EXPECT_EQ(clear.height(), 3);
    for (int x = 0; x < 11; ++x)
        EXPECT_EQ(pixel(clear, x, 1), (Pixel{0, 0, 0, 0}));
    // Offsets shift the same noise field.
    const platform::Image shifted =
        HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScalingRatioXRatioYOffsetXOffsetY(
            4, 4, a, b, platform::Size(64, 48), 1, 1, 1, 5, 0);
    EXPECT_EQ(pixel(shifted, 0, 20), pixel(first, 5, 20));
    // Absurd sizes are refused.
    EXPECT_TRUE(HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
                    1, 1, a, b, platform::Size(1e9, 1e9), 1)
                    .isNull());
}

TEST(Perlin, NoiseIsZeroOnLatticePointsAndTheSameForTheSameSeed)
{
    Perlin generator(1, 1.0f, 1.0f, 7);
    for (float x : {0.0f, 3.0f, -12.0f})
        for (float y : {0.0f, 5.0f, 100.0f}) {
            float point[2] = {x, y};
            EXPECT_EQ(generator.perlin_noise_2D(point), 0.0f);
        }
    Perlin again(1, 1.0f, 1.0f, 7), other(1, 1.0f, 1.0f, 8);
    const float p[2] = {3.3f, 7.7f};
    EXPECT_EQ(generator.noise2(p), again.noise2(p));
    EXPECT_NE(generator.noise2(p), other.noise2(p));
    const float q[3] = {0.25f, 1.5f, 2.75f};
    EXPECT_EQ(generator.noise3(q), again.noise3(q));
    EXPECT_LE(std::fabs(generator.noise1(0.5f)), 1.0f);
    // Hostile coordinates stay defined.
    const float far[2] = {1e30f, -1e30f};
    const float nan[2] = {NAN, 1.0f};
    EXPECT_TRUE(std::isfinite(generator.noise2(far)));
    EXPECT_TRUE(std::isfinite(generator.noise2(nan)));
    float v[2] = {3, 4};
    Perlin::normalize2(v);
    // One refinement step of the fast reciprocal square root: within 0.2 %.
    EXPECT_NEAR(v[0], 0.6f, 2e-3f);
    EXPECT_NEAR(v[1], 0.8f, 2e-3f);
}
