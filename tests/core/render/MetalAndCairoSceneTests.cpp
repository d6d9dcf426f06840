// The same scene drawn through both context families: they must agree except along edges
// (different anti-aliasing) and at stroke joins (bands end flush instead of a mitred outline).
// Both families widen strokes by the contents scale once. The images are written to the pictures folder for
// looking at.

#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "MetalTestSupport.h"

#include "platform/graphics/Path.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <cmath>
#include <iostream>

using platform::Color;
using platform::Point;
using platform::Rect;

namespace {

std::shared_ptr<MNPathDescriptor> star(double cx, double cy, double r)
{
    platform::MutablePath path;
    for (int i = 0; i < 5; ++i) {
        const double angle = M_PI / 2 + i * 4 * M_PI / 5;
        const Point p(cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.close();
    return MNPathDescriptor::create(path.path());
}

// 200 x 150 points: a gradient panel, a star, a clipped set of stripes, a stroked outline and a
// half-transparent layer across them.
void drawScene(MNBaseDrawingContext& c)
{
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 200, 150), Color::white(), 1, 0);
    auto gradient = MNGradient::createWithStartAndEnd(0.1f, 0.3f, 0.9f, 1, 0.9f, 0.9f, 0.2f, 1);
    auto panel = MNPathDescriptor::create(platform::Path::fromRoundedRect(Rect(10, 80, 120, 60), 12, 12));
    c.fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        panel, gradient, Rect(10, 80, 120, 60), Point(10, 80), Point(130, 140), 1, 0, {});
    auto disc = MNPathDescriptor::create(platform::Path::fromEllipseInRect(Rect(140, 90, 50, 50)));
    c.fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        disc, gradient, Rect(140, 90, 50, 50), Point(158, 122), Point(165, 115), 0, 25, 1, 0, {});
    c.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(star(60, 45, 38), Color::rgb(0.95, 0.7, 0.1), 1,
                                                                          0);
    c.addClipToPath(MNPathDescriptor::create(platform::Path::fromEllipseInRect(Rect(110, 10, 70, 70))));
    for (int i = 0; i < 8; ++i)
        c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            Rect(100 + i * 10, 0, 5, 100), Color::rgb(0.8, 0.1, 0.2), 1, 0);
    c.removeLastClip();
    c.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(star(60, 45, 38), 2,
                                                                                         Color::rgb(0.2, 0.2, 0.2), 1, 0);
    // A translucent zigzag (no darker joins) and a multiply-mode disc over the gradient panel.
    platform::MutablePath zigzag;
    zigzag.moveTo(Point(20, 8));
    for (int i = 1; i <= 8; ++i)
        zigzag.lineTo(Point(20 + i * 20, i % 2 ? 28 : 8));
    c.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(zigzag.path()), 3, Color::rgb(0.1, 0.4, 0.9, 0.5), 1, 0);
    c.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(platform::Path::fromEllipseInRect(Rect(90, 95, 40, 40))), Color::rgb(0.3, 0.9, 0.3), 1,
        1);
    c.beginTransparencyLayerWithTransparencyWithBlendModeInRect(0.5, 0, Rect(0, 0, 200, 150));
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(40, 20, 120, 50), Color::black(), 1, 0);
    c.endTransparencyLayer();
}

TEST(MetalAndCairoScene, BothFamiliesDrawTheSameScene)
{
    metaltest::TextureTarget accelerated(400, 300, 2.0, 4);
    drawScene(*accelerated.context);
    const platform::Image a = accelerated.finish();

    auto provider = MNDrawingContextProvider::create();
    auto cairo = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(400, 300, 2.0));
    cairo->beginDrawingToImageDescriptor();
    drawScene(*cairo);
    auto cairoImage = cairo->endDrawingToImageDescriptor();
    const platform::Image b = cairoImage->createCGImageRef();
    cairoImage->teardown();
    cairo->teardown();

    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel_scene_accelerated.png"), a));
    EXPECT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel_scene_cairo.png"), b));

    int differing = 0;
    int largest = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const auto p = rendertest::bgraAt(a, x, y);
            const auto q = rendertest::bgraAt(b, x, y);
            int d = 0;
            for (int k = 0; k < 4; ++k)
                d = std::max(d, std::abs(p[k] - q[k]));
            largest = std::max(largest, d);
            if (d > 24)
                ++differing;
        }
    // Edges and stroke joins only: under 3 % of the pixels.
    EXPECT_LT(differing, 400 * 300 * 3 / 100) << "largest difference " << largest;
    std::cout << "pixels differing by more than 24: " << differing << " of " << 400 * 300 << "\n";
    // Inside areas agree closely: the star's centre under the layer, the panel, a stripe.
    for (const auto& [x, y] :
         {std::pair{120, 90}, std::pair{60, 250}, std::pair{290, 60}, std::pair{330, 230}, std::pair{220, 230}}) {
        const auto p = rendertest::bgraAt(a, x, y);
        const auto q = rendertest::bgraAt(b, x, y);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(p[k], q[k], 6) << "at " << x << ", " << y;
    }
}

} // namespace
