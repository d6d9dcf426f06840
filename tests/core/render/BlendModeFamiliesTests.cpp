// Every drawing blend mode gives the same picture through the accelerated context (what the
// canvas shows) and the cairo context (what export writes), at one and at four samples.

#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "MetalTestSupport.h"

#include "platform/graphics/Path.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <cmath>
#include <string>

using platform::Color;
using platform::Rect;

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

// Three backdrop columns (opaque, half transparent, empty), then a half-transparent rectangle
// over the lower three quarters and a more opaque disc, both in `mode`. The rectangle's pixel
// edges make its area exact in both families; the disc brings anti-aliased edges through the
// mode's own path.
void drawBlendScene(MNBaseDrawingContext& c, std::int32_t mode)
{
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 20, 40),
                                                                          Color::rgb(0.2, 0.6, 0.9), 1, 0);
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(20, 0, 20, 40),
                                                                          Color::rgb(0.9, 0.3, 0.1, 0.5), 1, 0);
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 10, 60, 30),
                                                                          Color::rgb(0.7, 0.4, 0.2, 0.6), 1, mode);
    c.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        MNPathDescriptor::create(platform::Path::fromEllipseInRect(Rect(6, 14, 46, 22))), Color::rgb(0.1, 0.8, 0.5, 0.9),
        1, mode);
}

platform::Image drawAccelerated(std::int32_t mode, std::int64_t samples)
{
    metaltest::TextureTarget target(kWidth, kHeight, 1.0, samples);
    drawBlendScene(*target.context, mode);
    return target.finish();
}

platform::Image drawCairo(std::int32_t mode)
{
    auto provider = MNDrawingContextProvider::create();
    auto cairo = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(kWidth, kHeight,
                                                                                                           1.0));
    cairo->beginDrawingToImageDescriptor();
    drawBlendScene(*cairo, mode);
    auto descriptor = cairo->endDrawingToImageDescriptor();
    platform::Image image = descriptor->createCGImageRef();
    descriptor->teardown();
    cairo->teardown();
    return image;
}

const char* const kModeNames[] = {"normal",     "multiply",    "screen",     "overlay",     "darken",
                                  "lighten",    "colour dodge", "colour burn", "soft light",  "hard light",
                                  "difference", "exclusion",   "hue",        "saturation",  "colour",
                                  "luminosity"};

TEST(BlendModeFamilies, EveryBlendModeDrawsTheSamePictureInBothFamilies)
{
    for (std::int64_t samples : {1, 4}) {
        for (std::int32_t mode = 0; mode <= 15; ++mode) {
            SCOPED_TRACE(std::string(kModeNames[mode]) + " at " + std::to_string(samples) + " samples");
            const platform::Image a = drawAccelerated(mode, samples);
            const platform::Image b = drawCairo(mode);
            ASSERT_FALSE(a.isNull());
            ASSERT_FALSE(b.isNull());
            if (samples == 4) {
                const std::string name = mondrel::test::picturePath("mondrel-blend-") + std::to_string(mode);
                platform::ImageEncoder::writePNGFile(name + "-accelerated.png", a);
                platform::ImageEncoder::writePNGFile(name + "-cairo.png", b);
            }
            int worst = 0;
            int worstOnRim = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const auto p = rendertest::bgraAt(a, x, y);
                    const auto q = rendertest::bgraAt(b, x, y);
                    int d = 0;
                    for (int k = 0; k < 4; ++k)
                        d = std::max(d, std::abs(p[k] - q[k]));
                    // Only the disc's rim may differ more than rounding: the families
                    // anti-alias differently.
                    const double ex = (x + 0.5 - 29) / 23, ey = (y + 0.5 - 25) / 11;
                    const double r = std::sqrt(ex * ex + ey * ey);
                    const bool rim = std::fabs(r - 1) < 0.15;
                    if (rim)
                        worstOnRim = std::max(worstOnRim, d);
                    else
                        worst = std::max(worst, d);
                }
            EXPECT_LE(worst, 3);
            // On the rim the accelerated coverage comes in steps of a sample (a hard edge at one
            // sample) where cairo's is exact; the hue modes then magnify the step a little.
            EXPECT_LE(worstOnRim, samples == 1 ? 128 : 96);
        }
    }
}

} // namespace
