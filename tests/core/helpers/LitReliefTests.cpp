// The lit reliefs painted from heightmaps: a shaded material laid on a relief (which sphere-map
// pixel every pixel takes, how it is composited) and the bevel painter (which edges the light
// paints, the profiles, flat ground), with bad inputs and the same bytes for one worker and many.

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVImageHelperHeightmap.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

platform::Image maskOf(int width, int height, const std::function<int(int, int)>& alpha)
{
    Bytes bytes(std::size_t(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes[(std::size_t(y) * width + x) * 4 + 3] = std::uint8_t(alpha(x, y));
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

// An opaque square of `side` pixels from (first, first) on a clear picture.
platform::Image square(int picture, int first, int side)
{
    return maskOf(picture, picture, [=](int x, int y) {
        return x >= first && x < first + side && y >= first && y < first + side ? 255 : 0;
    });
}

// A sphere map whose pixels name themselves: blue its column, green its row, opaque.
platform::Image namedSphere(int side)
{
    Bytes bytes(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * side + x) * 4;
            p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = 0, p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), side, side);
}

std::array<int, 4> pixel(const Bytes& bytes, int width, int x, int y)
{
    const std::uint8_t* p = bytes.data() + (std::size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct Relief {
    platform::Image mask;
    HVImageHelper::Heightmap heights;
    float largest = 0;
};

Relief plainRelief(const platform::Image& mask)
{
    Relief relief{mask, {}, 0};
    relief.heights = *HVImageHelper::heightmapFromMaskImageAndLargestValue(mask, &relief.largest);
    return relief;
}

Bytes applyMaterial(const Relief& relief, const platform::Image& sphere, std::int32_t type, float radius, float rounding,
                    float distribution, Bytes bytes = {})
{
    if (bytes.empty())
        bytes.assign(std::size_t(relief.mask.width()) * relief.mask.height() * 4, 0);
    HVImageHelper::
        applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
            nullptr, bytes.data(), relief.heights, relief.largest, relief.mask, true, sphere, type, radius, 1.0f, rounding,
            distribution, platform::Rect(0, 0, relief.mask.width(), relief.mask.height()));
    return bytes;
}

Bytes applyBevel(const Relief& relief, float radius, float angle, float height, std::int32_t type, bool inner,
                 std::optional<platform::Color> light = platform::Color::rgb(1, 1, 1, 1),
                 std::optional<platform::Color> shadow = platform::Color::rgb(0, 0, 0, 1))
{
    Bytes bytes(std::size_t(relief.mask.width()) * relief.mask.height() * 4, 0);
    HVImageHelper::
        applyBevelInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndRadiusAndLightAngleAndZAngleAndBevelTypeAndLightColorAndShadowColorAndSmoothFactorAndIsInnerBevel(
            nullptr, bytes.data(), relief.heights, relief.largest, relief.mask, radius, angle, height, type, light, shadow,
            1.0f, inner);
    return bytes;
}

} // namespace

TEST(ShadedMaterialApplication, FlatReliefsTakeTheDomeCentreAndASpreadMapPutsItsTopRowOnTop)
{
    const Relief relief = plainRelief(square(64, 4, 56));
    const platform::Image sphere = namedSphere(128);
    // Radius 0 without spreading: every covered pixel is the dome's centre (64, 64).
    const Bytes flat = applyMaterial(relief, sphere, 0, 0, 0, 0);
    for (auto [x, y] : {std::pair{4, 4}, std::pair{31, 31}, std::pair{59, 40}})
        EXPECT_EQ(pixel(flat, 64, x, y), (std::array<int, 4>{64, 64, 0, 255})) << x << ", " << y;
    EXPECT_EQ(pixel(flat, 64, 1, 1), (std::array<int, 4>{0, 0, 0, 0})) << "uncovered pixels stay clear";

    // Fully spread: the relief does not matter, the map lies over the picture the right way up.
    const Bytes spread = applyMaterial(relief, sphere, 0, relief.largest, 0, 1);
    EXPECT_LT(pixel(spread, 64, 32, 4)[1], 16) << "the top rows take the map's top rows";
    EXPECT_GT(pixel(spread, 64, 32, 59)[1], 112) << "the bottom rows its bottom rows";
    EXPECT_LT(pixel(spread, 64, 4, 32)[0], 16) << "left to left";
    EXPECT_GT(pixel(spread, 64, 59, 32)[0], 112) << "right to right";
    EXPECT_NEAR(pixel(spread, 64, 32, 32)[0], 64, 2);
    EXPECT_NEAR(pixel(spread, 64, 32, 32)[1], 64, 2);
}

TEST(ShadedMaterialApplication, SlopesPickTheirOrientationAndFurtherRoundingKeepsTheSlopeInside)
{
    const Relief relief = plainRelief(square(64, 4, 56));
    const platform::Image sphere = namedSphere(128);
    const float radius = 8;
    const Bytes round = applyMaterial(relief, sphere, 0, radius, 0, 0);
    // The left edge faces left: an earlier column of the map; the top edge an earlier row.
    EXPECT_LT(pixel(round, 64, 6, 32)[0], 60);
    EXPECT_NEAR(pixel(round, 64, 6, 32)[1], 64, 2);
    EXPECT_LT(pixel(round, 64, 32, 6)[1], 60);
    EXPECT_GT(pixel(round, 64, 57, 32)[0], 68) << "the right edge a later column";
    // Beyond the radius the round profile is flat ground.
    EXPECT_EQ(pixel(round, 64, 20, 32)[0], 64);

    // Rounding 1 keeps the whole slope of the distance field, also beyond the radius.
    const Bytes rounded = applyMaterial(relief, sphere, 0, radius, 1, 0);
    EXPECT_LT(pixel(rounded, 64, 20, 32)[0], 60);
    EXPECT_LT(pixel(rounded, 64, 6, 32)[0], pixel(round, 64, 6, 32)[0]) << "a steeper edge than the profile gives";
}

TEST(ShadedMaterialApplication, CoverageCompositesOverTheDestination)
{
    // Column 0 clear, column 1 half covered, the rest covered; the destination a grey.
    const Relief relief = plainRelief(maskOf(16, 16, [](int x, int) { return x == 0 ? 0 : x == 1 ? 128 : 255; }));
    Bytes sphere(std::size_t(128) * 128 * 4);
    for (std::size_t i = 0; i < sphere.size(); i += 4)
        sphere[i] = 200, sphere[i + 1] = 100, sphere[i + 2] = 50, sphere[i + 3] = 255;
    const platform::Image map = platform::Image::createBGRAFromBytes(sphere.data(), 128, 128);

    const Bytes onClear = applyMaterial(relief, map, 0, 0, 0, 0);
    const float half = 128 * 0.003921569f;
    EXPECT_EQ(pixel(onClear, 16, 0, 8), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(onClear, 16, 1, 8),
              (std::array<int, 4>{int(200 * half), int(100 * half), int(50 * half), int(255 * half)}))
        << "half the sphere pixel's bytes";
    EXPECT_EQ(pixel(onClear, 16, 8, 8), (std::array<int, 4>{200, 100, 50, 255}));

    Bytes grey(std::size_t(16) * 16 * 4, 80);
    const Bytes onGrey = applyMaterial(relief, map, 0, 0, 0, 0, grey);
    EXPECT_EQ(pixel(onGrey, 16, 0, 8), (std::array<int, 4>{80, 80, 80, 80})) << "no coverage keeps the destination";
    EXPECT_EQ(pixel(onGrey, 16, 8, 8), (std::array<int, 4>{200, 100, 50, 255})) << "an opaque pixel replaces it";
}

TEST(ShadedMaterialApplication, InputsThatCannotBeRightPaintNothing)
{
    const Relief relief = plainRelief(square(32, 2, 28));
    const platform::Image sphere = namedSphere(64);
    const Bytes nothing(std::size_t(32) * 32 * 4, 0);
    Relief shortMap = relief;
    shortMap.heights.resize(10);
    EXPECT_EQ(applyMaterial(shortMap, sphere, 0, 4, 0, 0.5f), nothing) << "a heightmap of another size";
    EXPECT_EQ(applyMaterial(relief, platform::Image(), 0, 4, 0, 0.5f), nothing) << "no sphere map";
    Bytes bytes = nothing;
    HVImageHelper::
        applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
            nullptr, bytes.data(), relief.heights, relief.largest, relief.mask, true, sphere, 0, 4, 1, 0, 0.5f,
            platform::Rect(0, 0, 0, 32));
    EXPECT_EQ(bytes, nothing) << "a distribution rect without width";
    // Numbers that are not numbers stay inside the map.
    for (float odd : {NAN, INFINITY, -5.0f, 7.0f}) {
        const Bytes painted = applyMaterial(relief, sphere, 7, odd, odd, odd);
        EXPECT_EQ(pixel(painted, 32, 16, 16)[3], 255) << odd;
    }
}

TEST(BevelPainter, TheDefaultLightComesFromTheUpperLeftAndLightsThoseEdges)
{
    const auto light = HVImageHelper::bevelLightDirectionForLightAngleAndZAngle(225, 0.5f);
    EXPECT_NEAR(light[0], -0.7071, 1e-3);
    EXPECT_NEAR(light[1], -0.7071, 1e-3);
    EXPECT_NEAR(light[2], 0.00004, 1e-5);
    const auto overhead = HVImageHelper::bevelLightDirectionForLightAngleAndZAngle(225, 90);
    EXPECT_NEAR(overhead[0], 0, 1e-6);
    EXPECT_NEAR(overhead[1], 0, 1e-6);
    EXPECT_NEAR(overhead[2], 1, 1e-6);

    // Warm light, blue shadow, on a square 56 pixels wide with a 10-pixel bevel.
    const Relief relief = plainRelief(square(64, 4, 56));
    const Bytes inner = applyBevel(relief, 10, 225, 0.5f, 0, true, platform::Color::rgb(1, 0.8, 0, 1),
                                   platform::Color::rgb(0, 0, 1, 1));
    const auto left = pixel(inner, 64, 6, 32);
    const auto top = pixel(inner, 64, 32, 6);
    const auto right = pixel(inner, 64, 57, 32);
    const auto bottom = pixel(inner, 64, 32, 57);
    EXPECT_GT(left[2], 80) << "the left edge faces the light";
    EXPECT_GT(top[2], 80) << "so does the top edge";
    EXPECT_EQ(left[0], 0);
    EXPECT_GT(right[0], 80) << "the right edge is in shadow";
    EXPECT_GT(bottom[0], 80);
    EXPECT_EQ(right[2], 0);
    EXPECT_LT(pixel(inner, 64, 32, 32)[3], 2) << "the flat top stays essentially unpainted";
    EXPECT_EQ(pixel(inner, 64, 1, 1)[3], 0) << "outside the shape nothing";

    // Straight overhead every flat pixel gets the whole light.
    const Bytes lit = applyBevel(relief, 10, 225, 90, 0, true);
    EXPECT_EQ(pixel(lit, 64, 32, 32), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST(BevelPainter, ProfilesAndFlatGround)
{
    const Relief relief = plainRelief(square(96, 8, 80));
    const float radius = 20;
    // Along the left edge (x = 8 + c), how strongly the light from the left paints.
    const auto strengthAt = [&](const Bytes& bytes, int c) { return pixel(bytes, 96, 8 + c, 48)[3]; };
    const Bytes round = applyBevel(relief, radius, 180, 0, 0, true);
    const Bytes flat = applyBevel(relief, radius, 180, 0, 1, true);
    // Round: the slope shrinks linearly, about half of it left at R / 2.
    EXPECT_NEAR(double(strengthAt(round, 10)) / strengthAt(round, 1), 0.5, 0.12);
    EXPECT_EQ(strengthAt(round, 25), 0) << "flat beyond the radius";
    // Flat: the whole slope up to 0.8 R, fading out by R.
    EXPECT_NEAR(strengthAt(flat, 14), strengthAt(flat, 2), 3);
    EXPECT_LT(strengthAt(flat, 19), strengthAt(flat, 14));
    EXPECT_EQ(strengthAt(flat, 25), 0);

    // Radius 0 is flat ground everywhere: nothing from the side, everything from above.
    const Bytes none = applyBevel(relief, 0, 180, 0, 0, true);
    EXPECT_EQ(strengthAt(none, 1), 0);
    const Bytes above = applyBevel(relief, 0, 180, 90, 0, true);
    for (int c : {0, 1, 10, 30})
        EXPECT_EQ(strengthAt(above, c), 255) << c;
    // A missing colour paints nothing of its side.
    const Bytes noShadow = applyBevel(relief, radius, 180, 0, 0, true, platform::Color::rgb(1, 1, 1, 1), std::nullopt);
    EXPECT_EQ(pixel(noShadow, 96, 86, 48)[3], 0);
}

TEST(BevelPainter, AnOuterBevelLightsARingOutsideTheShape)
{
    const platform::Image mask = square(96, 28, 40);
    Relief relief{mask, {}, 0};
    relief.heights = *HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(mask, &relief.largest);
    const Bytes outer = applyBevel(relief, 12, 225, 0.5f, 0, false);
    EXPECT_GT(pixel(outer, 96, 24, 48)[3], 0) << "painted just outside";
    EXPECT_EQ(pixel(outer, 96, 4, 48)[3], 0) << "nothing beyond the radius";
    EXPECT_EQ(pixel(outer, 96, 48, 48)[3], 0) << "nothing inside the flat shape";
    // The ground rises away from the shape: left of it the slope faces away from the light at
    // the upper left (shadow), right of it towards the light.
    EXPECT_EQ(pixel(outer, 96, 24, 48)[2], 0);
    EXPECT_GT(pixel(outer, 96, 71, 48)[2], 60);
}

TEST(LitReliefs, OneWorkerAndManyPaintTheSameBytes)
{
    const platform::Image mask = maskOf(173, 91, [](int x, int y) {
        const double dx = (x - 86) / 80.0, dy = (y - 45) / 40.0;
        return int(std::clamp((1 - std::hypot(dx, dy)) * 40, 0.0, 1.0) * 255);
    });
    const Relief relief = plainRelief(mask);
    const platform::Image sphere = namedSphere(128);
    Bytes material[2], bevel[2];
    for (int run = 0; run < 2; ++run) {
        std::optional<tbb::global_control> one;
        if (run == 0)
            one.emplace(tbb::global_control::max_allowed_parallelism, 1);
        material[run] = applyMaterial(relief, sphere, 0, relief.largest * 0.7f, 0.1f, 0.35f);
        bevel[run] = applyBevel(relief, 9, 225, 30, 1, true);
    }
    EXPECT_EQ(material[0], material[1]);
    EXPECT_EQ(bevel[0], bevel[1]);
}
