// The accelerated context at one sample per pixel draws by coverage: smooth edges as the exact
// share of each pixel, a translucent stroke laid once where its segments overlap, the same
// pixels whatever smaller layer pass a shape is drawn through, texel-aligned images copied as
// they are, and all-or-nothing pixels when smoothing is off.

#include "MetalTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <vector>

using metaltest::TextureTarget;
using platform::Color;
using platform::Point;
using platform::Rect;

namespace {

std::shared_ptr<MNPathDescriptor> polyline(const std::vector<Point>& points, bool close)
{
    platform::MutablePath path;
    for (std::size_t i = 0; i < points.size(); ++i)
        i ? path.lineTo(points[i]) : path.moveTo(points[i]);
    if (close)
        path.close();
    return MNPathDescriptor::create(path.path());
}

std::shared_ptr<MNImageDescriptor> gradientImage(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t(y) * width + x) * 4;
            const std::uint8_t a = std::uint8_t(55 + 200 * x / std::max(1, width - 1));
            p[0] = std::uint8_t(a * y / std::max(1, height - 1)); // premultiplied: at most alpha
            p[1] = std::uint8_t(a / 2);
            p[2] = std::uint8_t(a * (width - 1 - x) / std::max(1, width - 1));
            p[3] = a;
        }
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(pixels.data(), width, height));
}

} // namespace

// A shape on fractional corners: its edge pixels hold the share of the pixel inside, not 0 or 255.
TEST(MetalCoverageDrawing, EdgePixelsTakeTheShareOfTheirAreaInside)
{
    TextureTarget target(40, 20);
    ASSERT_TRUE(target.context->drawsByCoverage());
    target.context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(5.25, 4.5, 20.5, 10),
                                                                                       Color::black(), 1, 0);
    target.finish();
    EXPECT_EQ(target.at(10, 8)[3], 255);
    EXPECT_NEAR(target.at(5, 8)[3], 191, 1); // three quarters of the left column
    EXPECT_NEAR(target.at(25, 8)[3], 191, 1); // 25.75: three quarters of the right one
    EXPECT_NEAR(target.at(10, 4)[3], 128, 1); // half of the bottom row (y up)
    EXPECT_NEAR(target.at(5, 4)[3], 96, 1); // the corner: 3/4 x 1/2
    EXPECT_EQ(target.at(2, 8)[3], 0);
}

// Translucent, a join of two overlapping bands drawn twice would be darker; by coverage the
// stroke is one outline, laid once.
TEST(MetalCoverageDrawing, ATranslucentStrokeIsLaidOnceWhereItsSegmentsOverlap)
{
    TextureTarget target(60, 60);
    target.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        polyline({Point(10, 10), Point(50, 10), Point(50, 50), Point(12, 14)}, false), 4, Color::rgb(0, 0, 1, 0.5), 1, 0);
    EXPECT_EQ(target.context->drawStatistics().customBlendingLayers, 0u);
    target.finish();
    int largest = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            largest = std::max(largest, target.at(x, y)[3]);
    EXPECT_EQ(largest, 128);
    // The corners (50, 10) and (50, 50) lie inside two bands: still the plain alpha there.
    EXPECT_EQ(target.at(50, 10)[3], 128);
    EXPECT_EQ(target.at(49, 49)[3], 128);
}

// A layer over a sub-rectangle draws a shape with the pixels the whole context gives it.
TEST(MetalCoverageDrawing, ALayerOverPartOfTheContextGivesTheSamePixels)
{
    const auto star = polyline({Point(30.3, 5.7), Point(37.1, 24.2), Point(55.6, 24.9), Point(40.2, 35.8),
                                Point(46.7, 54.1), Point(30.3, 42.9), Point(13.9, 54.1), Point(20.4, 35.8),
                                Point(5.1, 24.9), Point(23.5, 24.2)},
                               true);
    TextureTarget whole(64, 64), layered(64, 64);
    whole.context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(star, Color::rgb(0.8, 0.2, 0.1, 1),
                                                                                       1, 0);
    layered.context->beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, Rect(9, 13, 37, 29));
    layered.context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(star, Color::rgb(0.8, 0.2, 0.1, 1),
                                                                                         1, 0);
    layered.context->endTransparencyLayer();
    whole.finish();
    layered.finish();
    for (int y = 13; y < 42; ++y)
        for (int x = 9; x < 46; ++x)
            ASSERT_EQ(whole.at(x, y), layered.at(x, y)) << x << ", " << y;
}

// At the context's own scale and on whole pixels, an image's texels come through as they are,
// with or without interpolation; moved by a fraction of a pixel it is sampled as before.
TEST(MetalCoverageDrawing, AnImageOnWholePixelsAtItsOwnScaleIsCopiedAsItIs)
{
    const auto image = gradientImage(23, 17);
    const auto original = image->createCGImageRef();
    for (bool interpolate : {true, false}) {
        SCOPED_TRACE(interpolate);
        TextureTarget target(40, 30);
        target.context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(image, Rect(7, 5, 23, 17), 17, 1.0f,
                                                                                      interpolate);
        target.finish();
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x)
                ASSERT_EQ(target.at(7 + x, 5 + y), rendertest::bgraAt(original, x, y)) << x << ", " << y;
        EXPECT_EQ(target.at(6, 10)[3], 0);
    }
    // Half a pixel to the right: interpolated, the first column takes half of the first texel.
    TextureTarget shifted(40, 30);
    shifted.context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(image, Rect(7.5, 5, 23, 17), 17, 1.0f,
                                                                                   true);
    shifted.finish();
    EXPECT_NEAR(shifted.at(7, 10)[3], (rendertest::bgraAt(original, 0, 10)[3] + 1) / 2, 2);
}

// Without smoothing every pixel is all in or all out: at least half of it covered is in.
TEST(MetalCoverageDrawing, WithoutSmoothingPixelsAreAllInOrAllOut)
{
    TextureTarget target(40, 20);
    target.context->setSmoothsEdgesByCoverage(false);
    target.context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        polyline({Point(3.2, 2.7), Point(36.4, 4.1), Point(20.3, 17.8)}, true), Color::black(), 1, 0);
    target.finish();
    int in = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const int a = target.at(x, y)[3];
            ASSERT_TRUE(a == 0 || a == 255) << x << ", " << y;
            in += a == 255;
        }
    // The triangle's area is about 229 pixels.
    EXPECT_NEAR(in, 229, 12);
}
