/*
 * Draws small shapes through a Core Graphics backed drawing context and checks single pixels of
 * the result, so blend modes, clips, layers, strokes, gradients and images are tested by what
 * reaches the bitmap. The Bitmap helper obtains a context from a provider and begins the drawing;
 * a test then fills or strokes in points, calls finish() for an image and reads it with bgraAt,
 * which takes device pixels. Drawing has to come before finish(), since that call ends the
 * drawing. The last test skips the helper and draws into a graphics context that the test itself
 * owns.
 */
#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNExternalCoreGraphicsContextDrawingContext.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "RenderTestSupport.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform::Color;
using platform::Path;
using platform::Rect;
using rendertest::bgraAt;
using rendertest::BGRANear;

namespace {

std::shared_ptr<MNPathDescriptor> rectPath(const Rect& rect)
{
    return MNPathDescriptor::create(Path::fromRect(rect));
}

// A bitmap context of the size in pixels, begun.
struct Bitmap
{
    // Declared before the context, so it is built first for the constructor to use and is
    // destroyed after the context.
    std::shared_ptr<MNDrawingContextProvider> provider = MNDrawingContextProvider::create();
    std::shared_ptr<MNImageDescriptorCoreGraphicsDrawingContext> context;

    Bitmap(std::int64_t width, std::int64_t height, double scale = 1.0)
    {
        // The cast reaches the calls that begin and end drawing to an image descriptor, which the
        // tests need besides the general drawing calls.
        context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
            provider
                ->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
                    width, height, scale));
        context->beginDrawingToImageDescriptor();
    }
    // Runs at scope end, so teardown also happens when an ASSERT leaves a test early or when the
    // drawing was never finished.
    ~Bitmap() { context->teardown(); }

    // The rect is in points and goes through the context's current transform. The helper takes the
    // mode before the alpha, while the context's method takes the alpha first, so the two are
    // swapped in the call.
    void fill(const Rect& rect, const Color& color, std::int32_t mode = 0, double alpha = 1.0)
    {
        context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(rectPath(rect), color,
                                                                                     alpha, mode);
    }
    platform::Image finish()
    {
        // Ending yields a null descriptor when the context has no bitmap, as with zero width; an
        // empty image is returned then instead of dereferencing null.
        auto descriptor = context->endDrawingToImageDescriptor();
        return descriptor ? descriptor->createCGImageRef() : platform::Image();
    }
};

} // namespace

TEST(CoreGraphicsDrawingContext, TransformThenContentsScaleMapToDevicePixels)
{
    // The size is in pixels, so at scale 2 the drawing area is 10 by 5 points.
    Bitmap bitmap(20, 10, 2.0);
    bitmap.context->setTransform(platform::transformMakeTranslation(3, 0));
    bitmap.fill(Rect(1, 1, 2, 2), Color::rgb(1, 0, 0));
    const auto image = bitmap.finish();
    // (1 + 3, 1) to (3 + 3, 3) points: pixels 8 ... 11 across, 2 ... 5 up.
    EXPECT_THAT(bgraAt(image, 8, 2), BGRANear(0, 0, 255, 255));
    EXPECT_THAT(bgraAt(image, 11, 5), BGRANear(0, 0, 255, 255));
    // These probes sit one pixel past the left, right and bottom edges of the square. Index 3 is
    // alpha, so 0 means nothing was drawn there.
    EXPECT_EQ(bgraAt(image, 7, 2)[3], 0);
    EXPECT_EQ(bgraAt(image, 12, 5)[3], 0);
    EXPECT_EQ(bgraAt(image, 8, 6)[3], 0);
}

TEST(CoreGraphicsDrawingContext, PrePassesFollowTheReplacedBlendMode)
{
    // A fill whose colour has no alpha leaves only what the pre-pass drew.
    const Color invisible = Color::rgb(1, 0, 0, 0);
    struct Case
    {
        const char* name;
        std::int32_t mode;
        bool vector;
        // With nullopt no mode is replaced; otherwise the map goes from requested mode to the mode
        // used.
        std::optional<MNBaseCoreGraphicsDrawingContext::BlendModeMap> map;
        // Both arrays are in blue, green, red, alpha order, with colours multiplied by alpha. That
        // is why hard light lowers all four values to 254 over white, while the black underlay
        // lowers the colours and leaves alpha at 255.
        std::array<int, 4> onWhite;       // over opaque white
        std::array<int, 4> onTransparent; // over a clear bitmap
    };
    const Case cases[] = {
        {"normal", 0, false, std::nullopt, {255, 255, 255, 255}, {0, 0, 0, 0}},
        // Colour: a black underlay of alpha 1/255 (one step darker over white).
        {"colour", 14, false, std::nullopt, {254, 254, 254, 255}, {0, 0, 0, 1}},
        {"colour in a vector context", 14, true, std::nullopt, {254, 254, 254, 255}, {0, 0, 0, 1}},
        // Hard light: the destination under the shape goes to 254/255 of itself.
        {"hard light", 9, false, std::nullopt, {254, 254, 254, 254}, {0, 0, 0, 0}},
        {"hard light in a vector context", 9, true, std::nullopt, {255, 255, 255, 255}, {0, 0, 0, 0}},
        // Plus lighter replaced by screen: no pre-pass.
        {"27 replaced by 2",
         27,
         false,
         MNBaseCoreGraphicsDrawingContext::BlendModeMap{{27, 2}},
         {255, 255, 255, 255},
         {0, 0, 0, 0}},
        // The decision is made on the replaced mode.
        {"0 replaced by 14",
         0,
         false,
         MNBaseCoreGraphicsDrawingContext::BlendModeMap{{0, 14}},
         {254, 254, 254, 255},
         {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool white : {true, false}) {
            // A fresh bitmap for each case and background, because a pre-pass changes the
            // destination and would carry over into the next check.
            Bitmap bitmap(4, 4);
            bitmap.context->setIsVectorContext(c.vector);
            // Set before the white fill, so where mode 0 is replaced by 14 the background fill is
            // drawn with the replacement as well.
            bitmap.context->setBlendModeToReplacementBlendModeMap(c.map);
            if (white)
                bitmap.fill(Rect(0, 0, 4, 4), Color::white());
            // Covers the left two columns only; column 3 stays as the untouched reference checked
            // at the end of the loop.
            bitmap.fill(Rect(0, 0, 2, 4), invisible, c.mode);
            const auto image = bitmap.finish();
            EXPECT_THAT(bgraAt(image, 0, 0), BGRANear((white ? c.onWhite : c.onTransparent)[0],
                                                      (white ? c.onWhite : c.onTransparent)[1],
                                                      (white ? c.onWhite : c.onTransparent)[2],
                                                      (white ? c.onWhite : c.onTransparent)[3]))
                << (white ? "over white" : "over clear");
            // Outside the shape nothing changes.
            EXPECT_EQ(bgraAt(image, 3, 0)[3], white ? 255 : 0);
        }
    }
}

TEST(CoreGraphicsDrawingContext, ReplacedPlusLighterDrawsAsScreen)
{
    Bitmap bitmap(2, 1);
    bitmap.context->setBlendModeToReplacementBlendModeMap(
        MNBaseCoreGraphicsDrawingContext::BlendModeMap{{27, 2}});
    EXPECT_EQ(bitmap.context->replacementBlendModeForBlendModeIfAvailable(27), 2);
    // A mode that the map lacks comes back unchanged.
    EXPECT_EQ(bitmap.context->replacementBlendModeForBlendModeIfAvailable(14), 14);
    bitmap.fill(Rect(0, 0, 2, 1), Color::rgb(0.5, 0.5, 0.5));
    bitmap.fill(Rect(0, 0, 1, 1), Color::rgb(0.25, 0.25, 0.25), 27);
    // Clearing the map between the two fills lets one bitmap show both results: the left pixel is
    // drawn with the replacement, the right one with mode 27 itself.
    bitmap.context->setBlendModeToReplacementBlendModeMap(std::nullopt);
    bitmap.fill(Rect(1, 0, 1, 1), Color::rgb(0.25, 0.25, 0.25), 27);
    const auto image = bitmap.finish();
    // 0.625 x 255 is about 159 and 0.75 x 255 about 191, so a tolerance of 2 cannot confuse the
    // two modes.
    EXPECT_NEAR(bgraAt(image, 0, 0)[0], 159, 2); // screen: 1 - 0.5 x 0.75
    EXPECT_NEAR(bgraAt(image, 1, 0)[0], 191, 2); // plus lighter: 0.5 + 0.25
}

// The contents scale widens a stroke once: a width of w points at contents scale 2 is 2w device
// pixels (never 4w, which scaling the width again in the already scaled space would give), and
// the context's transform scales it as it scales the path.
TEST(CoreGraphicsDrawingContext, StrokeWidthIsScaledOnceByTheContentsScaleAndByTheTransform)
{
    struct Case {
        double scale;
        double transformScale;
        double width;
        // Expected device width, the product of the three values above: scale 2, transform 2 and
        // width 1 give 4.
        int pixels;
    };
    for (const Case c : {Case{1, 1, 1, 1}, Case{2, 1, 1, 2}, Case{2, 1, 2, 4}, Case{1, 3, 1, 3}, Case{2, 2, 1, 4}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", transform x" << c.transformScale << ", width "
                                        << c.width);
        Bitmap bitmap(40, 10, c.scale);
        bitmap.context->setTransform(platform::transformMakeScale(c.transformScale, c.transformScale));
        // A vertical line placed so that its edges fall on device pixel boundaries.
        const double x = (c.pixels % 2 ? 10.5 : 10.0) / (c.scale * c.transformScale);
        // Dividing by both scales puts the line's centre at device x 10.5 for odd widths and 10
        // for even ones: 3 pixels span 9 to 12, 2 pixels span 9 to 11. A centre at 10 with an odd
        // width would leave half-covered pixels on both sides and blur the count. The end points
        // lie above and below the bitmap, so row 4 crosses the body of the stroke and not its
        // ends.
        bitmap.context
            ->strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                {x, -10}, {x, 30}, c.width, Color::black(), 1.0, 0);
        const auto image = bitmap.finish();
        int covered = 0;
        // Counts the pixels of row 4 that are more than half opaque, which tolerates slight
        // rounding at the edges.
        for (int x = 0; x < 40; ++x)
            covered += bgraAt(image, x, 4)[3] > 127 ? 1 : 0;
        EXPECT_EQ(covered, c.pixels);
    }
}

TEST(CoreGraphicsDrawingContext, OverdrawIsAQuarterDevicePixel)
{
    Bitmap bitmap(4, 4, 2.0);
    EXPECT_TRUE(bitmap.context->contextNeedsOverdrawForAdjacentPaths());
    // 0.25 device pixels divided by the contents scale of 2 gives 0.125 in the units of the path.
    EXPECT_DOUBLE_EQ(bitmap.context->overdrawSizeForCurrentTransform(), 0.125);
    bitmap.context->setTransform(platform::transformMakeScale(1, 3));
    // The stretched axis sets the divisor: transform 3 times contents scale 2 is 6.
    EXPECT_DOUBLE_EQ(bitmap.context->overdrawSizeForCurrentTransform(), 0.25 / 6);
    bitmap.context->setTransform(platform::transformMakeScale(0, 0));
    // A transform that collapses everything has no scale to divide by; the expected answer is 0,
    // not infinity.
    EXPECT_EQ(bitmap.context->overdrawSizeForCurrentTransform(), 0.0);
}

TEST(CoreGraphicsDrawingContext, ClipsIntersectAndLayersAndClipsCloseInReverseOrder)
{
    Bitmap bitmap(8, 2);
    // removeLastClip takes no argument and undoes the latest clip, so the order matters: the clip
    // added inside the layer is removed before the layer ends, and this outer one after it.
    bitmap.context->addClipToPath(rectPath(Rect(0, 0, 6, 2)));
    bitmap.context->beginTransparencyLayerWithTransparencyWithBlendModeInRect(0.5, 0, Rect(0, 0, 8, 2));
    bitmap.context->addClipToPath(rectPath(Rect(2, 0, 6, 2)));
    // Fills the full width, so only the clips limit it: columns 0 to 6 and 2 to 8 leave 2 to 6.
    bitmap.fill(Rect(0, 0, 8, 2), Color::rgb(0, 0, 1));
    bitmap.context->removeLastClip();
    bitmap.context->endTransparencyLayer();
    bitmap.context->removeLastClip();
    // Everything is open again.
    bitmap.fill(Rect(0, 1, 8, 1), Color::rgb(0, 1, 0));
    const auto image = bitmap.finish();

    // Row 0 still shows the clipped layer, as the green fill covered row 1 only.
    EXPECT_EQ(bgraAt(image, 1, 0)[3], 0);                       // outside the inner clip
    // Half of 255 rounds to 128, and blue has the same value as alpha because colours are stored
    // multiplied by alpha.
    EXPECT_THAT(bgraAt(image, 3, 0), BGRANear(128, 0, 0, 128)); // both clips, layer at 0.5
    EXPECT_EQ(bgraAt(image, 7, 0)[3], 0);                       // outside the outer clip
    EXPECT_THAT(bgraAt(image, 7, 1), BGRANear(0, 255, 0, 255)); // after every bracket closed
}

TEST(CoreGraphicsDrawingContext, ClipsThatCannotBeHadLetNothingThroughAndStayBalanced)
{
    Bitmap bitmap(4, 1);
    // A null image still counts as an added clip, so it needs its own removeLastClip like any
    // other. If it stayed open, the last fill of this test would be blocked too.
    bitmap.context->addClipToImageWithRect(nullptr, Rect(0, 0, 4, 1));
    bitmap.fill(Rect(0, 0, 4, 1), Color::black());
    bitmap.context->removeLastClip();
    // An empty path encloses no area, so this clip blocks everything, unlike the null descriptor
    // used below.
    bitmap.context->addClipToPath(MNPathDescriptor::create(Path()));
    bitmap.fill(Rect(0, 0, 4, 1), Color::black());
    bitmap.context->removeLastClip();
    // A missing path descriptor restricts nothing.
    bitmap.context->addClipToPath(nullptr);
    bitmap.fill(Rect(3, 0, 1, 1), Color::black());
    bitmap.context->removeLastClip();
    const auto image = bitmap.finish();
    // The two blocked fills spanned the whole width and the last one just pixel 3, so a clear
    // pixel 0 shows that neither of them drew.
    EXPECT_EQ(bgraAt(image, 0, 0)[3], 0);
    EXPECT_EQ(bgraAt(image, 3, 0)[3], 255);
}

TEST(CoreGraphicsDrawingContext, ImageClipMasksByAlphaOverTheRect)
{
    // A mask whose left half is opaque, stretched over the rect: coverage follows its alpha
    // and does not fade at the mask's border.
    Bitmap maskBitmap(4, 1);
    maskBitmap.fill(Rect(0, 0, 2, 1), Color::black());
    // Ends the drawing directly instead of through finish(), because the clip takes a descriptor
    // and not an image.
    auto mask = maskBitmap.context->endDrawingToImageDescriptor();
    // Stops here without a mask: a null one would block the whole fill, and the checks below would
    // fail for a misleading reason.
    ASSERT_TRUE(mask);

    // 8 by 2 pixels at scale 2 is 4 by 1 points, so each mask pixel covers two device pixels and
    // the opaque half ends at pixel 4. The probes avoid pixels 3 and 4, where smoothing of that
    // edge could show.
    Bitmap bitmap(8, 2, 2.0);
    bitmap.context->addClipToImageWithRect(mask, Rect(0, 0, 4, 1));
    bitmap.fill(Rect(0, 0, 4, 1), Color::rgb(1, 0, 0));
    bitmap.context->removeLastClip();
    const auto image = bitmap.finish();
    EXPECT_THAT(bgraAt(image, 0, 0), BGRANear(0, 0, 255, 255));
    EXPECT_THAT(bgraAt(image, 2, 1), BGRANear(0, 0, 255, 255));
    EXPECT_EQ(bgraAt(image, 5, 1)[3], 0);
    EXPECT_EQ(bgraAt(image, 7, 0)[3], 0);
}

TEST(CoreGraphicsDrawingContext, LayerRectIsMappedThroughTransformAndScale)
{
    Bitmap bitmap(8, 8, 2.0);
    bitmap.context->setTransform(platform::transformMakeTranslation(1, 1));
    // The layer covers (2, 2) to (6, 6) pixels; drawing outside it inside the layer is lost.
    bitmap.context->beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, Rect(0, 0, 2, 2));
    // After the translation this spans (0, 0) to (4, 4) points, the whole bitmap, so any pixel
    // left clear was cut off by the layer's rect.
    bitmap.fill(Rect(-1, -1, 4, 4), Color::black());
    bitmap.context->endTransparencyLayer();
    const auto image = bitmap.finish();
    EXPECT_EQ(bgraAt(image, 3, 3)[3], 255);
    EXPECT_EQ(bgraAt(image, 1, 1)[3], 0);
    EXPECT_EQ(bgraAt(image, 6, 6)[3], 0);
}

TEST(CoreGraphicsDrawingContext, GradientFillsStayInsideThePath)
{
    auto gradient = MNGradient::createWithStartAndEnd(1, 0, 0, 1, 0, 0, 1, 1);
    Bitmap bitmap(10, 2);
    // The gradient runs over the full 10 points while the path stops at 5, so pixel 6 can be clear
    // only because the path limits the fill.
    bitmap.context
        ->fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
            rectPath(Rect(0, 0, 5, 2)), gradient, Rect(0, 0, 10, 2), {0, 0}, {10, 0}, 1.0, 0, {});
    // The end radius of 20 reaches far beyond the bitmap; row 1 below the path stays clear because
    // of the path, not because the gradient ends.
    bitmap.context
        ->fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
            rectPath(Rect(8, 0, 2, 1)), gradient, Rect(0, 0, 10, 2), {9, 0}, {9, 0}, 0, 20, 0.5, 0, {});
    const auto image = bitmap.finish();
    const auto left = bgraAt(image, 0, 0);
    EXPECT_GT(left[2], 200); // red at the start
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(bgraAt(image, 6, 0)[3], 0);        // beyond the path
    EXPECT_NEAR(bgraAt(image, 8, 0)[3], 128, 2); // the radial one at half alpha
    EXPECT_EQ(bgraAt(image, 8, 1)[3], 0);
    // Comes after the last fill that uses the gradient, and is reached even if a check above
    // fails, since EXPECT does not leave the test.
    gradient->teardown(); // a gradient and its steps hold each other until then
}

TEST(CoreGraphicsDrawingContext, ImagesDrawWithOrWithoutInterpolation)
{
    Bitmap source(2, 1);
    // One white pixel beside a clear one: stretched to 20 pixels, each covers 10, which puts the
    // edge between pixels 9 and 10.
    source.fill(Rect(0, 0, 1, 1), Color::white());
    auto image = source.context->endDrawingToImageDescriptor();

    // Opened before the drawing calls so that it captures what they log.
    rendertest::LogCapture log;
    Bitmap bitmap(20, 2);
    bitmap.context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(image, Rect(0, 0, 20, 1), 0,
                                                                                  1.0f, false);
    bitmap.context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(image, Rect(0, 1, 20, 1), 0,
                                                                                  1.0f, true);
    // A null image must draw nothing; its rect covers both rows, so anything it painted could
    // upset the alpha checks below.
    bitmap.context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(nullptr, Rect(0, 0, 20, 2),
                                                                                  0, 1.0f, true);
    const auto result = bitmap.finish();
    // Without interpolation the edge is sharp; with it, there is a ramp.
    EXPECT_EQ(bgraAt(result, 9, 0)[3], 255);
    EXPECT_EQ(bgraAt(result, 10, 0)[3], 0);
    EXPECT_GT(bgraAt(result, 10, 1)[3], 0);
    EXPECT_LT(bgraAt(result, 10, 1)[3], 255);
    EXPECT_FALSE(log.contains("could not recover"));
}

TEST(CoreGraphicsDrawingContext, ContextsWithoutAreaHaveNoBitmapAndDrawNothing)
{
    rendertest::LogCapture log;
    for (auto size : {std::pair<std::int64_t, std::int64_t>{0, 10}, {10, 0}}) {
        Bitmap bitmap(size.first, size.second);
        EXPECT_EQ(bitmap.context->coreGraphicsContext(), nullptr);
        EXPECT_EQ(bitmap.context->coreGraphicsContextBytes(), nullptr);
        // The drawing calls and the layer pair are still made without a graphics context behind
        // them and have to return without effect.
        bitmap.fill(Rect(0, 0, 10, 10), Color::black());
        bitmap.context->beginTransparencyLayerWithTransparencyWithBlendModeInRect(1, 0, Rect(0, 0, 1, 1));
        bitmap.context->endTransparencyLayer();
        EXPECT_EQ(bitmap.context->endDrawingToImageDescriptor(), nullptr);
    }
    EXPECT_TRUE(log.contains("Drawing Context with Width/Height 0 requested"));

    // Beyond what a drawing may take: refused rather than allocated.
    Bitmap huge(70000, 70000);
    // 70000 x 70000 is 4.9 billion pixels, about 19.6 GB at four bytes each, and also more than a
    // 32-bit count can hold.
    EXPECT_EQ(huge.context->coreGraphicsContext(), nullptr);
    EXPECT_EQ(huge.context->endDrawingToImageDescriptor(), nullptr);
}

TEST(CoreGraphicsDrawingContext, ExternalContextDrawsIntoTheCallersContext)
{
    // The test owns this bitmap and passes a raw pointer to it, so it has to outlive the drawing
    // context.
    auto target = platform::GraphicsContext::createBitmap(platform::Size(4, 4));
    auto provider = MNDrawingContextProvider::create();
    auto context = provider->newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
        target.get(), 4, 4, 2.0);
    auto* external = dynamic_cast<MNExternalCoreGraphicsContextDrawingContext*>(context.get());
    ASSERT_TRUE(external);
    // Drawing is bracketed by this call and its matching end, which take the place of the image
    // descriptor calls used by the helper.
    external->beginDrawingToExternalCGContext();
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 1, 1),
                                                                                 Color::black(), 1, 0);
    external->endDrawingToExternalCGContext();
    context->teardown();
    // Read from the target itself, after teardown: the pixels belong to the caller's context and
    // remain there. One point at scale 2 covers pixels 0 and 1, so (1, 1) is painted and (2, 2) is
    // not.
    const auto image = target->makeImageCopy();
    EXPECT_EQ(bgraAt(image, 1, 1)[3], 255);
    EXPECT_EQ(bgraAt(image, 2, 2)[3], 0);
    // The caller's context is left as it was found.
    EXPECT_TRUE(target->ctm().isIdentity());
}
