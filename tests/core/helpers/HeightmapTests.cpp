// Heightmaps of masks (plain and inverted), their smoothing, normals, bevel profiles and
// surface irregularities, the ring masks of the borders, and the same bytes for one worker and
// many.

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVImageHelperHeightmap.h"

#include "platform/graphics/Image.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A mask of w x h pixels whose alpha is alpha(x, y) (x, y in memory order), colour black.
platform::Image mask(int width, int height, const std::function<int(int, int)>& alpha)
{
    // The buffer starts as zeros and the loop writes byte 3 of each pixel, so colour stays 0 and
    // cannot exceed alpha in premultiplied data. The cast to size_t comes before the
    // multiplication, which keeps wide masks from overflowing int.
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes[(std::size_t(y) * width + x) * 4 + 3] = std::uint8_t(alpha(x, y));
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

platform::Image opaque(int width, int height)
{
    return mask(width, height, [](int, int) { return 255; });
}

// An opaque square of `side` pixels from (first, first) on a clear picture.
platform::Image square(int picture, int first, int side)
{
    // The range is half-open: square(30, 10, 10) covers columns and rows 10 to 19, and 20 is clear
    // again.
    return mask(picture, picture, [=](int x, int y) {
        return x >= first && x < first + side && y >= first && y < first + side ? 255 : 0;
    });
}

// A soft star: every alpha value occurs along its edge.
platform::Image star(int side)
{
    // The edge radius swings between 0.16 and 0.40 of the side, so the five arms stay clear of the
    // picture's border. Coverage falls over one pixel: a centre half a pixel inside the edge gives
    // 255, one on the edge 127, one half a pixel outside 0.
    return mask(side, side, [side](int x, int y) {
        const double cx = x + 0.5 - side / 2.0, cy = y + 0.5 - side / 2.0;
        const double angle = std::atan2(cy, cx);
        const double edge = side * (0.28 + 0.12 * std::cos(5 * angle));
        return int(std::clamp(edge - std::hypot(cx, cy) + 0.5, 0.0, 1.0) * 255);
    });
}

// Heights are stored row after row without padding, so the caller has to pass the width the map
// was made with; a wrong one reads another pixel.
float at(const HVImageHelper::Heightmap& map, int width, int x, int y)
{
    return map[std::size_t(y) * width + x];
}

// Image rows may be longer than their pixels, hence bytesPerRow instead of width * 4. The + 3
// assumes four-byte pixels with alpha last.
int alphaAt(const platform::Image& image, int x, int y)
{
    return image.data()[std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4 + 3];
}

// Two null images count as different, so a helper that fails in both runs cannot pass for a match.
// The sizes are compared before memcmp, which keeps the read inside both buffers.
bool sameBytes(const platform::Image& a, const platform::Image& b)
{
    return !a.isNull() && !b.isNull() && a.dataSize() == b.dataSize() && std::memcmp(a.data(), b.data(), a.dataSize()) == 0;
}

// Runs `work` with one worker and with all of them.
template <class T> std::pair<T, T> onOneAndManyWorkers(const std::function<T()>& work)
{
    // Declared outside the inner block so that it outlives the limit; T therefore needs a default
    // constructor and assignment.
    T one;
    {
        // The limit holds as long as this object lives. The braces end it before the second run,
        // which would otherwise also have one worker and make the comparison worthless.
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
        one = work();
    }
    return {one, work()};
}

} // namespace

// Border pixels count as outside even in an opaque picture, so the outermost ring is 0. A ring k
// steps further in has the height k - 0.5, the distance to the border pixel less half a pixel:
// ring 2 gives 1.5.
TEST(Heightmap, OpaqueSquaresRiseByWholeAndHalfPixelsFromTheOutsideIn)
{
    struct Case {
        int side;
        std::vector<float> rings; // from the outermost ring to the centre
    };
    for (const Case& c : {Case{5, {0, 0.5f, 1.5f}}, Case{7, {0, 0.5f, 1.5f, 2.5f}}}) {
        // Starts at a value no height has, so the check below also proves that the call wrote it.
        float largest = -1;
        const auto map = HVImageHelper::heightmapFromMaskImageAndLargestValue(opaque(c.side, c.side), &largest);
        ASSERT_TRUE(map);
        ASSERT_EQ(map->size(), std::size_t(c.side * c.side));
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                // The ring number is the distance to the nearest side. With side 7, pixel (5, 2)
                // gives min(5, 2, 1, 4) = 1 and so the height 0.5.
                const int ring = std::min({x, y, c.side - 1 - x, c.side - 1 - y});
                EXPECT_NEAR(at(*map, c.side, x, y), c.rings[std::size_t(ring)], 1e-5) << c.side << " at " << x << "," << y;
            }
        // Heights grow towards the middle, so the last entry of the table is also the maximum.
        EXPECT_NEAR(largest, c.rings.back(), 1e-5);
    }
}

// The inverted map measures from clear pixels to the covered one. Straight neighbours follow
// distance minus one half (1 - 0.5 = 0.5, 2 - 0.5 = 1.5), but diagonal ones read 0.7071, half of
// the square root of 2, and not 1.414 - 0.5 = 0.914.
TEST(Heightmap, TheInvertedMapOfOnePixelGrowsAsTheDistanceToIt)
{
    float largest = 0;
    const auto map = HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(
        mask(5, 5, [](int x, int y) { return x == 2 && y == 2 ? 255 : 0; }), &largest);
    ASSERT_TRUE(map);
    EXPECT_EQ(at(*map, 5, 2, 2), 0.0f);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {2, 1}, {2, 3}})
        EXPECT_NEAR(at(*map, 5, x, y), 0.5f, 1e-6);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {3, 3}, {1, 3}, {3, 1}})
        EXPECT_NEAR(at(*map, 5, x, y), 0.7071f, 1e-3);
    EXPECT_NEAR(at(*map, 5, 0, 2), 1.5f, 1e-6);
    EXPECT_NEAR(at(*map, 5, 2, 4), 1.5f, 1e-6);
    // The corner is compared with the reported maximum and not with a number, so this checks where
    // the maximum lies and that it was taken from the map itself.
    EXPECT_NEAR(largest, at(*map, 5, 0, 0), 1e-6) << "the corners are farthest";
}

TEST(Heightmap, ClearTinyAndOversizedMasks)
{
    // Width and height differ, so a mix-up of the two would have a chance to show.
    const platform::Image clear = mask(6, 4, [](int, int) { return 0; });
    float largest = -1;
    const auto plain = HVImageHelper::heightmapFromMaskImageAndLargestValue(clear, &largest);
    ASSERT_TRUE(plain);
    EXPECT_EQ(largest, 0.0f);
    for (float v : *plain)
        EXPECT_EQ(v, 0.0f);
    const auto inverted = HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(clear, &largest);
    ASSERT_TRUE(inverted);
    // Without a covered pixel there is nothing to measure to, and each height as well as the
    // maximum is 1000000. Code that divides by the largest value or scales with it has to expect
    // this number for an empty mask.
    EXPECT_EQ(largest, 1000000.0f);
    for (float v : *inverted)
        EXPECT_EQ(v, 1000000.0f);

    // One pixel wide or high: zeros, largest 0, for both kinds.
    for (const platform::Image& thin : {opaque(1, 9), opaque(9, 1), opaque(1, 1)}) {
        // Reset for each mask, so a 0 left by the previous call cannot satisfy the check.
        largest = -1;
        const auto map = HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(thin, &largest);
        ASSERT_TRUE(map);
        EXPECT_EQ(largest, 0.0f);
        // Counting exact zeros and comparing with the size checks the whole map in one statement.
        EXPECT_EQ(std::count(map->begin(), map->end(), 0.0f), std::ptrdiff_t(map->size()));
    }

    // Offsets are 16-bit: a side beyond 32,767 is refused and the largest value stays as it was.
    largest = 7;
    // One call is too wide and the next too high, so both sides are tested against the limit, for
    // both kinds of map. The other side is 2 to keep the pictures small.
    EXPECT_FALSE(HVImageHelper::heightmapFromMaskImageAndLargestValue(opaque(32768, 2), &largest));
    EXPECT_FALSE(HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(opaque(2, 32768), &largest));
    EXPECT_EQ(largest, 7.0f);
    // 32,767 itself is still accepted; the limit is inclusive.
    EXPECT_TRUE(HVImageHelper::heightmapFromMaskImageAndLargestValue(opaque(32767, 2), &largest));
    EXPECT_FALSE(HVImageHelper::heightmapFromMaskImageAndLargestValue(platform::Image(), &largest));
    // The distances are filled with -3 so that any write by the call below would show; the return
    // value 0 reports that no map was made.
    std::vector<float> coverage(4, 0.0f), distance(4, -3.0f);
    std::vector<std::int16_t> xs(4), ys(4);
    EXPECT_EQ(heightmapfunc(coverage.data(), 4, 1, xs.data(), ys.data(), distance.data()), 0);
    EXPECT_EQ(distance, std::vector<float>(4, -3.0f)) << "a map one pixel high is not touched";
}

// An outline pixel starts from its coverage: 128 * 0.003921569 = 0.50196, and 0.5 - (1 - 0.50196)
// = 0.00196. The distance pass must not lift it above that start, nor may it drop to 0, which
// would make it look like outside.
TEST(Heightmap, AHalfCoveredOutlinePixelStartsJustAboveZeroAndStaysThere)
{
    // A 5 x 5 opaque square whose outermost ring is half covered, on a 9 x 9 picture.
    const platform::Image soft = mask(9, 9, [](int x, int y) {
        // Rings are counted from the picture's edge: 0 and 1 are clear, 2 is the half-covered
        // outline, 3 and 4 are opaque. The square therefore spans 2 to 6.
        const int ring = std::min({x, y, 8 - x, 8 - y});
        return ring == 2 ? 128 : ring > 2 ? 255 : 0;
    });
    // The largest value is optional; a null pointer leaves it out.
    const auto map = HVImageHelper::heightmapFromMaskImageAndLargestValue(soft, nullptr);
    ASSERT_TRUE(map);
    const float start = 0.5f - (1.0f - 128 * 0.003921569f);
    EXPECT_NEAR(start, 0.00196f, 1e-5);
    // Walks the top row and the left column of the outline, corners included.
    for (int i = 2; i <= 6; ++i) {
        EXPECT_LE(at(*map, 9, i, 2), start + 1e-7f);
        EXPECT_LE(at(*map, 9, 2, i), start + 1e-7f);
        EXPECT_GT(at(*map, 9, i, 2), 0.0f);
    }
    EXPECT_GT(at(*map, 9, 4, 4), 1.0f) << "the middle lies deeper";
}

// Compares the map with a brute-force search over the outside pixels. One pixel of tolerance is
// granted because the map takes soft coverage into account, while the reference cuts the mask at
// alpha 128.
TEST(Heightmap, StarDistancesAgreeWithTheExactEuclideanDistanceOfTheThresholdedMask)
{
    const int side = 96;
    const platform::Image shape = star(side);
    const auto map = HVImageHelper::heightmapFromMaskImageAndLargestValue(shape, nullptr);
    ASSERT_TRUE(map);
    // Pixels on the picture's border are listed as outside whatever their alpha, the same rule
    // that gives opaque squares a zero outer ring.
    std::vector<std::pair<int, int>> outside;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (alphaAt(shape, x, y) < 128 || x == 0 || y == 0 || x == side - 1 || y == side - 1)
                outside.emplace_back(x, y);
    int checked = 0;
    // Every third pixel both ways gives 32 * 32 = 1024 candidates instead of 9216, since each one
    // is measured against the full list of outside pixels.
    for (int y = 0; y < side; y += 3)
        for (int x = 0; x < side; x += 3) {
            // Partly covered pixels are left out because their height depends on coverage and not
            // just on distance.
            if (alphaAt(shape, x, y) != 255)
                continue;
            double best = 1e9;
            for (auto [ox, oy] : outside)
                best = std::min(best, std::hypot(double(x - ox), double(y - oy)));
            // The search measures from centre to centre; half a pixel less reaches the edge
            // between the two pixels.
            EXPECT_NEAR(at(*map, side, x, y), best - 0.5, 1.0) << x << "," << y;
            ++checked;
        }
    // Without this count the test would pass if no sample were opaque.
    EXPECT_GT(checked, 100);
}

TEST(Heightmap, SmoothingCopiesAtRadiusZeroAndWeighsNeighboursAtRadiusOne)
{
    // The peak of 6 in the middle and the 1 in the corner are too far apart to share a window at
    // radius 1, so each can be worked out alone.
    std::vector<float> map(7 * 7, 0.0f);
    map[3 * 7 + 3] = 6.0f;
    map[0] = 1.0f;
    // The factor becomes a whole radius by cutting off the fraction: 0.9 counts as 0. Radius 0 and
    // a negative factor both return the heights unchanged, bit for bit.
    EXPECT_EQ(smoothedHeightmap(map.data(), 7, 7, 0.0f), map);
    EXPECT_EQ(smoothedHeightmap(map.data(), 7, 7, 0.9f), map) << "the factor is truncated";
    EXPECT_EQ(smoothedHeightmap(map.data(), 7, 7, -2.0f), map);

    const auto smooth = smoothedHeightmap(map.data(), 7, 7, 1.0f);
    // A neighbour weighs 1 / (1 + |dx| / 2 + |dy| / 2): 1 for the pixel itself, 2/3 for the four
    // beside it, 1/2 for the four diagonal ones. The total is 5.667, so the peak falls from 6 to
    // 1.059.
    const float total = 1 + 4 * (2.0f / 3) + 4 * 0.5f;
    EXPECT_NEAR(smooth[3 * 7 + 3], 6.0f / total, 1e-6);
    EXPECT_NEAR(smooth[3 * 7 + 2], 6.0f * (2.0f / 3) / total, 1e-6);
    EXPECT_NEAR(smooth[2 * 7 + 2], 6.0f * 0.5f / total, 1e-6);
    // Two columns from the peak lies outside the window, so the result is exactly 0.
    EXPECT_EQ(smooth[3 * 7 + 5], 0.0f);
    // A corner averages over the four pixels inside the map.
    EXPECT_NEAR(smooth[0], 1.0f / (1 + 2 * (2.0f / 3) + 0.5f), 1e-6);
}

// An inside pixel takes its slope from the smoothed map alone. At the two corners tested here the
// pixel's own height comes from the raw map and the neighbours from the smoothed one.
TEST(Heightmap, NormalsLeanAgainstTheSlopeAndKeepOnlyTheQuadrantsInsideAtTheEdges)
{
    const int w = 4, h = 3;
    std::vector<float> raw = {1, 2, 3, 4, 2, 3, 5, 6, 3, 4, 6, 9};
    // Each smoothed height is the raw one minus 1, so an implementation that reads the wrong map
    // gets a different normal.
    std::vector<float> smooth = {0, 1, 2, 3, 1, 2, 4, 5, 2, 3, 5, 8};
    const auto normalised = [](float x, float y, float z) {
        const float l = std::sqrt(x * x + y * y + z * z);
        return HeightmapNormal{x / l, y / l, z / l};
    };
    // For (1, 1) the vector is (2 * (1 - 4), 2 * (1 - 3), 4) = (-6, -4, 4) before scaling; for (0,
    // 0) it is (2 * 1 - 1, 2 * 1 - 1, 1) = (1, 1, 1).
    struct Case {
        int x, y;
        HeightmapNormal expected;
    };
    const float c00 = raw[0];
    const float c32 = raw[2 * w + 3];
    for (const Case& c : {
             // Inside: (2(Sl - Sr), 2(Su - Sd), 4).
             Case{1, 1, normalised(2 * (smooth[4] - smooth[6]), 2 * (smooth[1] - smooth[9]), 4)},
             // The first pixel: only the right-lower quadrant.
             Case{0, 0, normalised(2 * c00 - smooth[1], 2 * c00 - smooth[4], 1)},
             // The last pixel: only the left-upper quadrant.
             Case{3, 2, normalised(smooth[2 * w + 2] - 2 * c32, smooth[1 * w + 3] - 2 * c32, 1)},
         }) {
        const HeightmapNormal n = heightmapSurfaceNormal(raw.data(), smooth.data(), w, h, c.x, c.y);
        EXPECT_NEAR(n.x, c.expected.x, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(n.y, c.expected.y, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(n.z, c.expected.z, 1e-6) << c.x << "," << c.y;
    }
    // A flat map points straight up.
    std::vector<float> flat(9, 2.0f);
    // Equal heights cancel in x and y, which leaves (0, 0, 4) and after scaling exactly 1 for z;
    // hence the exact comparison.
    const HeightmapNormal up = heightmapSurfaceNormal(flat.data(), flat.data(), 3, 3, 1, 1);
    EXPECT_EQ(up.z, 1.0f);
    EXPECT_EQ(up.x, 0.0f);
}

// Type 0 falls in a straight line from 1 at height 0 to 0 at the radius: 1 - 5 / 10 = 0.5. Type 1
// stays at 1 up to height 8 of 10, then drops to 0 at 10, passing 0.5 at 9, and stays 0 beyond.
TEST(Heightmap, BevelProfilesRoundAndFlat)
{
    struct Case {
        std::int32_t type;
        float radius, height;
        // An empty factor means the type has no profile, which is different from a factor of 0.
        std::optional<float> factor;
    };
    for (const Case& c : {
             Case{0, 10, 5, 0.5f}, Case{0, 10, 0, 1.0f}, Case{0, 10, 10, 0.0f},
             Case{1, 10, 5, 1.0f}, Case{1, 10, 8, 1.0f}, Case{1, 10, 9, 0.5f}, Case{1, 10, 10, 0.0f},
             Case{1, 10, 12, 0.0f}, Case{2, 10, 5, std::nullopt}, Case{-1, 10, 5, std::nullopt},
             // No radius, no bevel (instead of a division by zero).
             Case{0, 0, 3, 0.0f}, Case{1, -2, 3, 0.0f},
         }) {
        const auto factor = bevelProfileFactor(c.type, c.radius, c.height);
        // Has to be an assertion that stops the test: the code below reads c.factor as soon as
        // factor has a value, which is valid because both are known to agree.
        ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.type << " " << c.height;
        if (factor) {
            EXPECT_NEAR(*factor, *c.factor, 1e-6) << c.type << " " << c.radius << " " << c.height;
        }
    }
}

TEST(Heightmap, IrregularitiesModulateOnlyPositiveHeights)
{
    // Opaque 8 x 6 mask; its 48 pixels match the number of heights in the map.
    const platform::Image size = opaque(8, 6);
    const HVImageHelper::Heightmap original = [] {
        HVImageHelper::Heightmap map(48);
        // Heights repeat -2, -1, 0, 1, 2, 3, 4, so negative, zero and positive ones all occur.
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = float(int(i % 7) - 2);
        return map;
    }();
    using Add = void (*)(HVImageHelper::Heightmap&, const platform::Image&, float, float);
    // The three patterns have the same signature and keep the same contract, so one loop tests
    // them through function pointers.
    for (Add add : {&HVImageHelper::addBumpsToHeightInMaskWithStrengthAndSize,
                    &HVImageHelper::addWavesToHeightInMaskWithStrengthAndSize,
                    &HVImageHelper::addRasterToHeightInMaskWithStrengthAndSize}) {
        auto unchanged = original;
        // The functions edit the map in place. Strength 0 must leave it as it was, so the same
        // copy can serve for the size 0 case after it.
        add(unchanged, size, 0.0f, 3.0f);
        EXPECT_EQ(unchanged, original) << "strength 0";
        add(unchanged, size, 1.0f, 0.0f);
        EXPECT_EQ(unchanged, original) << "a pattern without size";
        auto modulated = original;
        add(modulated, size, 1.0f, 0.5f);
        bool changed = false;
        for (std::size_t i = 0; i < original.size(); ++i) {
            // Heights at or below 0 lie outside the shape and stay exact. Positive ones may only
            // be lowered, down to 0 at most, so a pattern can neither raise the surface nor push a
            // pixel out of the shape.
            if (original[i] <= 0) {
                EXPECT_EQ(modulated[i], original[i]);
            } else {
                EXPECT_GE(modulated[i], 0.0f);
                EXPECT_LE(modulated[i], original[i] + 1e-6f);
                // A single height may happen to stay the same, so one change anywhere is enough.
                changed = changed || modulated[i] != original[i];
            }
        }
        EXPECT_TRUE(changed);
        auto wrongSize = original;
        // A 5 x 5 mask has 25 pixels against 48 heights.
        add(wrongSize, opaque(5, 5), 1.0f, 0.5f);
        EXPECT_EQ(wrongSize, original) << "a map of another size is left alone";
    }
}

TEST(Heightmap, SmoothingIsTheWeightedWindowAverageAtEveryPixelOfEverySize)
{
    // The window average written out plainly, pixel by pixel in the same order of terms.
    const auto reference = [](const std::vector<float>& map, int w, int h, int r) {
        std::vector<float> out(map.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The sum is a float and the weights add up in a double, narrowed at the division.
                // The results are compared bit for bit, so another type or order of terms could
                // fail in the last digit.
                float sum = 0;
                double weights = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        // Neighbours beyond the map drop out together with their weight, so pixels
                        // at the edges are not pulled towards 0.
                        if (x + dx < 0 || x + dx >= w || y + dy < 0 || y + dy >= h)
                            continue;
                        // Two columns and one row away, for example, gives 1 / (1 + 1 + 0.5) =
                        // 0.4.
                        const float weight = float(1.0 / (1.0 + std::abs(dx) / 2.0 + std::abs(dy) / 2.0));
                        sum += weight * map[std::size_t(y + dy) * w + (x + dx)];
                        weights += double(weight);
                    }
                out[std::size_t(y) * w + x] = sum / float(weights);
            }
        return out;
    };
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same heights on
    // each run.
    std::uint32_t state = 12345;
    // The small sizes are narrower than the window of 5 pixels at radius 2, so a window can hang
    // over both edges at once; 37 x 23 has a real interior.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{3, 3}, std::pair{5, 2}, std::pair{6, 6}, std::pair{37, 23}}) {
        std::vector<float> map(std::size_t(w) * h);
        for (float& value : map) {
            state = state * 1664525u + 1013904223u;
            // The shift leaves 24 bits, which a float holds exactly; the division maps them to 0
            // up to just below 1, and the heights to the range up to 40.
            value = float(state >> 8) / float(1 << 24) * 40.0f;
        }
        // 2.7 is cut to 2 like any fraction, and the reference does the same with int(factor).
        for (float factor : {1.0f, 2.0f, 2.7f}) {
            const auto smooth = smoothedHeightmap(map.data(), w, h, factor);
            ASSERT_EQ(smooth.size(), map.size());
            EXPECT_EQ(smooth, reference(map, w, h, int(factor))) << w << " x " << h << " at " << factor;
        }
    }
}

TEST(Heightmap, BandsOfSmoothedRowsMatchTheWholeSmoothedMapAndEndAtItsEdges)
{
    const int w = 41, h = 29;
    std::vector<float> map(std::size_t(w) * h);
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = float((i * 7919) % 113) * 0.37f;
    for (float factor : {0.0f, 1.0f, 2.0f}) {
        const auto whole = smoothedHeightmap(map.data(), w, h, factor);
        // The smoother gets a bare pointer to the heights, so map is declared first and outlives
        // it here, as the smoother outlives the bands.
        const HeightmapSmoother smoother(map.data(), w, h, factor);
        // Bands at the top, inside, at the bottom and one as tall as the map.
        for (auto [y0, y1] : {std::pair{0, 5}, std::pair{5, 17}, std::pair{17, 29}, std::pair{0, 29}}) {
            SCOPED_TRACE(testing::Message() << "factor " << factor << ", rows " << y0 << " to " << y1);
            const SmoothedBand band(smoother, w, h, y0, y1);
            // A band of rows y0 up to but not including y1 also offers the row before and the row
            // after, as long as they lie in the map. For 0 to 5 that is row 5 but no row -1; for
            // 17 to 29 row 16 but no row 29.
            for (int y = y0 - 1; y <= y1; ++y) {
                const float* row = band.row(y);
                if (y < 0 || y >= h) {
                    EXPECT_EQ(row, nullptr) << "no row beyond the map: " << y;
                    continue;
                }
                ASSERT_NE(row, nullptr) << y;
                // Exact equality: rows made in bands must not differ from the whole map in any
                // bit.
                EXPECT_TRUE(std::equal(row, row + w, whole.begin() + std::ptrdiff_t(y) * w)) << "row " << y;
            }
            // For the band 5 to 17 these are rows 3 and 18, which exist in the map but are not
            // part of the band.
            EXPECT_EQ(band.row(y0 - 2), nullptr) << "only one row beyond the band";
            EXPECT_EQ(band.row(y1 + 1), nullptr);
        }
    }
}

TEST(Heightmap, TheSameBytesForOneWorkerAndMany)
{
    const platform::Image shape = star(300);
    const auto plain = onOneAndManyWorkers<HVImageHelper::Heightmap>(
        [&] { return *HVImageHelper::heightmapFromMaskImageAndLargestValue(shape, nullptr); });
    // A named variable rather than a structured binding: the lambdas below capture it.
    const HVImageHelper::Heightmap& onePlain = plain.first;
    EXPECT_EQ(onePlain, plain.second);
    const auto [oneSmooth, manySmooth] = onOneAndManyWorkers<std::vector<float>>(
        [&] { return smoothedHeightmap(onePlain.data(), 300, 300, 2.0f); });
    EXPECT_EQ(oneSmooth, manySmooth);
    // The bumps are added in place, so each run starts from its own copy; otherwise the second run
    // would work on heights that the first had already changed.
    const auto [oneBumps, manyBumps] = onOneAndManyWorkers<HVImageHelper::Heightmap>([&] {
        auto map = onePlain;
        HVImageHelper::addBumpsToHeightInMaskWithStrengthAndSize(map, shape, 0.7f, 4.0f);
        return map;
    });
    EXPECT_EQ(oneBumps, manyBumps);
    const auto [oneRing, manyRing] = onOneAndManyWorkers<platform::Image>(
        [&] { return HVImageHelper::borderMaskWithMaskWithRadiusAndInnerDistanceRadiusAndType(shape, 9.5f, 2.25f, 0); });
    // The rings are compared as raw bytes, so a difference of a single alpha step between the runs
    // would fail.
    EXPECT_TRUE(sameBytes(oneRing, manyRing));
}

// --- Ring masks ----------------------------------------------------------------------------------

TEST(BorderMask, NoRadiusGivesNoPixelAndOtherTypesNothing)
{
    const platform::Image shape = square(20, 5, 10);
    // The known types 0 to 2 get radius 0, and the unknown 3 and -1 a radius of 5 that would
    // otherwise draw. Both give a clear picture of the mask's size, not a null one; null is the
    // answer to a null mask.
    for (std::int32_t type : {0, 1, 2, 3, -1}) {
        const platform::Image ring = HVImageHelper::borderMaskWithMaskWithRadiusAndType(
            shape, type >= 0 && type <= 2 ? 0.0f : 5.0f, type);
        ASSERT_FALSE(ring.isNull()) << type;
        EXPECT_EQ(ring.width(), 20);
        int covered = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                covered += alphaAt(ring, x, y) != 0;
        EXPECT_EQ(covered, 0) << type;
    }
    EXPECT_TRUE(HVImageHelper::borderMaskWithMaskWithRadiusAndType(platform::Image(), 4, 0).isNull());
}

TEST(BorderMask, RampsBandsAndEdgesAlongARow)
{
    // A square of 10 pixels from (10, 10) on 30 x 30; row 15 runs from outside (x < 10) into it.
    const platform::Image shape = square(30, 10, 10);
    struct Case {
        const char* name;
        std::int32_t type;
        float radius, inner;
        std::vector<std::pair<int, int>> alphaAtColumn; // along row 15
    };
    // A column's centre lies half a pixel from the edge, so columns 9, 8, 7 are 0.5, 1.5 and 2.5
    // outside. The ring fades over its last pixel: with radius 3 column 7 is halfway down from 2
    // to 3, and 127.5 is cut to 127.
    const std::vector<Case> cases = {
        // Outside: 0.5, 1.5 full, 2.5 the outer ramp of half a pixel, 3.5 gone; inside clear.
        {"outer", 2, 3, 0, {{9, 255}, {8, 255}, {7, 127}, {6, 0}, {10, 0}, {12, 0}}},
        // The inner ramp from 1 to 2 and the outer ramp from 3 to 4; the band 0 ... 1 left out.
        {"outer with a gap", 2, 4, 1, {{9, 0}, {8, 127}, {7, 255}, {6, 127}, {5, 0}}},
        {"the same with the two swapped", 2, 1, 4, {{9, 0}, {8, 127}, {7, 255}, {6, 127}, {5, 0}}},
        // Inside: the mask's own coverage times the ring.
        {"inner", 1, 2, 0, {{10, 255}, {11, 127}, {12, 0}, {9, 0}}},
        // Centred: both sides.
        {"middle", 0, 2, 0, {{8, 127}, {9, 255}, {10, 255}, {11, 127}, {12, 0}, {7, 0}}},
    };
    // Row 15 is far enough from the square's corners that the nearest edge is the vertical one, so
    // the distances follow from the column alone.
    for (const Case& c : cases) {
        const platform::Image ring = HVImageHelper::borderMaskWithMaskWithRadiusAndInnerDistanceRadiusAndType(
            shape, c.radius, c.inner, c.type);
        ASSERT_FALSE(ring.isNull()) << c.name;
        for (auto [x, alpha] : c.alphaAtColumn)
            EXPECT_EQ(alphaAt(ring, x, 15), alpha) << c.name << " at column " << x;
        EXPECT_EQ(ring.data()[(15 * 30 + 9) * 4], 0) << "colour bytes stay 0";
    }
}

TEST(BorderMask, InnerRingsKeepTheSoftEdgeAndOuterRingsFadeIn)
{
    // A half-covered column at x = 10 between clear (x < 10) and opaque (x > 10).
    const platform::Image soft = mask(24, 24, [](int x, int y) {
        // Two clear rows above and below keep the shape off the picture's border.
        if (y < 2 || y > 21)
            return 0;
        return x < 10 || x > 21 ? 0 : x == 10 ? 128 : 255;
    });
    const platform::Image inner = HVImageHelper::borderMaskWithMaskWithRadiusAndType(soft, 3, 1);
    // Column 10 lies fully inside the ring, and its own coverage of 128 comes through unchanged.
    EXPECT_EQ(alphaAt(inner, 10, 12), 128) << "the object's own edge";
    EXPECT_EQ(alphaAt(inner, 11, 12), 255);
    const platform::Image outer = HVImageHelper::borderMaskWithMaskWithRadiusAndType(soft, 3, 2);
    // 128 * 128 / 255 = 64.25 is taken from 255, and 190.75 is cut to 190.
    EXPECT_EQ(alphaAt(outer, 10, 12), int(255 - 128.0f * 128.0f / 255.0f)) << "fades in where the object fades out";
    EXPECT_EQ(alphaAt(outer, 9, 12), 255);
    EXPECT_EQ(alphaAt(outer, 11, 12), 0);
}
