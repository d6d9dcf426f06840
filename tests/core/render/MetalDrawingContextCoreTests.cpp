/*
 * Draws small scenes through the texture-backed Metal context and compares pixels, scissor
 * rectangles, statistics and cached pipelines with values worked out by hand. Points are scaled to
 * pixels by the contents scale, and at() counts pixels with y upwards and returns blue, green,
 * red, alpha. Drawing state and statistics are read while the context is still drawing; pixels are
 * read after finish(). The mask test instead ends its contexts by hand and waits for the mask's
 * command buffer. The freeform gradient class and its point helper at the end feed the context a
 * list of elements that a test can replace between fills.
 */
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNDrawableFreeformGradient.h"
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"
#include "core/render/MNTextureMetalDrawingContextRenderPass.h"

#include "MetalTestSupport.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Texture.h"
#include "platform/graphics/Path.h"

#include <cstring>

using metaltest::TextureTarget;
using platform::Color;
using platform::Rect;
using rendertest::BGRANear;

namespace {

std::shared_ptr<MNPathDescriptor> rectPath(const Rect& rect)
{
    return MNPathDescriptor::create(platform::Path::fromRect(rect));
}

// The field is given in points with y up, the expected rectangle in pixels with y down from the
// top edge, so each case checks both the scaling and the flip.
struct ScissorCase
{
    const char* name;
    Rect field;
    double scale;
    platform::gpu::ScissorRect expected; // framebuffer pixels of a 200 x 100 pixel target
};

TEST(MetalDrawingContextCore, ScissorFieldLimitsDrawsOnlyWithPositiveSize)
{
    // For the scaled case, x is 10 * 2 = 20 and the size 40 x 10; the field's top edge is at (10 +
    // 5) * 2 = 30 pixels up, so y from the top is 100 - 30 = 70. In the last case, 180 to 230 is
    // cut at 200 and 80 to 130 at 100, which leaves 20 x 20 pixels touching the top edge, y 0.
    const ScissorCase cases[] = {
        {"zero width does not limit", Rect(10, 10, 0, 5), 1.0, {0, 0, 200, 100}},
        {"zero rect does not limit", Rect(), 2.0, {0, 0, 200, 100}},
        {"scaled and flipped", Rect(10, 10, 20, 5), 2.0, {20, 70, 40, 10}},
        {"cut to the target", Rect(180, 80, 50, 50), 1.0, {180, 0, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureTarget target(200, 100, c.scale);
        target.context->setScissorRectForDrawCalls(c.field);
        const auto s = target.context->scissorRectForCurrentRenderPass();
        EXPECT_EQ(s.x, c.expected.x);
        EXPECT_EQ(s.y, c.expected.y);
        EXPECT_EQ(s.width, c.expected.width);
        EXPECT_EQ(s.height, c.expected.height);
        target.finish();
    }
}

// At scale 2 the scissor covers pixel columns 20 to 59 and rows 20 to 29, counted upwards. The
// probes sit on two opposite corners inside and one pixel beyond the left, right and top edges, so
// an error of a single pixel shows.
TEST(MetalDrawingContextCore, ScissoredFillPaintsOnlyTheScissorPixels)
{
    TextureTarget target(200, 100, 2.0);
    target.context->setScissorRectForDrawCalls(Rect(10, 10, 20, 5));
    target.context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 100, 50),
                                                                                        Color::rgb(1, 0, 0), 1, 0);
    target.finish();
    EXPECT_THAT(target.at(20, 20), BGRANear(0, 0, 255, 255));
    EXPECT_THAT(target.at(59, 29), BGRANear(0, 0, 255, 255));
    EXPECT_EQ(target.at(19, 20)[3], 0);
    EXPECT_EQ(target.at(60, 20)[3], 0);
    EXPECT_EQ(target.at(20, 30)[3], 0);
}

// The scissor covers 0 to 10 and the layer 50 to 90, so they share no pixel. An empty overlap has
// to stay empty: were it taken for "no limit", as a zero-sized field is, the fill would cover the
// layer and reach pixel (60, 60).
TEST(MetalDrawingContextCore, DrawInAPassThatMissesTheScissorDrawsNothing)
{
    TextureTarget target(100, 100);
    target.context->setScissorRectForDrawCalls(Rect(0, 0, 10, 10));
    target.context->beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, Rect(50, 50, 40, 40));
    const auto s = target.context->scissorRectForCurrentRenderPass();
    EXPECT_EQ(s.width, 0u);
    EXPECT_EQ(s.height, 0u);
    target.context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 100, 100),
                                                                                        Color::black(), 1, 0);
    target.context->endTransparencyLayer();
    target.context->setScissorRectForDrawCalls(Rect());
    target.finish();
    EXPECT_EQ(target.at(60, 60)[3], 0);
    EXPECT_EQ(target.at(5, 5)[3], 0);
}

// A translucent stroke goes through a layer over its extent. Under a scissor (a partial frame's
// redraw rectangle) the layer is cut to the scissor, and the pixels inside it are those of the
// same stroke drawn without one; outside it nothing is drawn.
TEST(MetalDrawingContextCore, ALayerUnderAScissorIsCutToItAndDrawsTheSamePixelsThere)
{
    struct Case {
        const char* name;
        double scale;
        Rect scissor; // points
        Rect layerInPixels; // context pixels, y up as the points are
    };
    const Case cases[] = {
        {"across the left edge", 1.0, Rect(0, 30, 40, 20), Rect(0, 30, 40, 20)},
        {"inside, scaled", 2.0, Rect(30.5, 3, 25, 12.5), Rect(61, 6, 50, 25)},
        {"a thin band along the top edge", 1.0, Rect(5, 88, 190, 3), Rect(5, 88, 190, 3)},
    };
    // With its 3 point width the stroke reaches from 8.75 to 182.25 across and from 7 to 90.75 up.
    // Each scissor therefore crosses a part of it, and the fractional coordinates give partly
    // covered edge pixels, where a shifted layer would show first.
    const auto outline = rectPath(Rect(10.25, 8.5, 170.5, 80.75));
    const Color color = Color::rgb(0.2, 0.5, 0.9, 0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = int(200 * c.scale), h = int(100 * c.scale); // 200 x 100 points
        TextureTarget whole(w, h, c.scale), cut(w, h, c.scale);
        whole.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(outline, 3, color,
                                                                                                            1, 0);
        cut.context->setScissorRectForDrawCalls(c.scissor);
        // This layer asks for the whole context only so that the rectangle it really gets can be
        // read. Nothing is drawn in it before it ends, so it must leave no trace in the pixels
        // compared below.
        cut.context->beginTransparencyLayerWithTransparencyWithBlendModeInRect(0.5, 0, Rect(0, 0, 200, 100));
        EXPECT_EQ(cut.context->subRectOfCurrentRenderPassOrFullRect(), c.layerInPixels);
        cut.context->endTransparencyLayer();
        cut.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(outline, 3, color, 1,
                                                                                                          0);
        cut.context->setScissorRectForDrawCalls(Rect());
        whole.finish();
        cut.finish();
        const Rect& p = c.layerInPixels;
        int differing = 0, outside = 0, drawn = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The upper bounds are exclusive: a rectangle from 61 that is 50 wide holds
                // columns 61 to 110.
                const bool in = x >= p.origin.x && x < p.origin.x + p.size.width && y >= p.origin.y &&
                                y < p.origin.y + p.size.height;
                if (in) {
                    differing += cut.at(x, y) != whole.at(x, y);
                    drawn += whole.at(x, y)[3] > 0;
                } else {
                    outside += cut.at(x, y)[3] != 0;
                }
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(outside, 0);
        // Two empty regions would also count as equal, so the uncut stroke must have painted
        // something inside the rectangle.
        EXPECT_GT(drawn, 0);
    }
}

// A translucent stroke lying wholly beside the scissor draws nothing there and costs no layer
// (no composite draw); one crossing it goes through its layer as before.
TEST(MetalDrawingContextCore, ATranslucentStrokeBesideTheScissorTakesNoLayer)
{
    // The stroke's outer edge runs from 8.75 to 72.25 across and 7 to 40.75 up, its hole from
    // 11.75 to 69.25 and 10 to 37.75. The second scissor, 20 to 40 by 20 to 30, lies within the
    // outer extent yet touches no painted pixel.
    const auto outline = rectPath(Rect(10.25, 8.5, 60.5, 30.75));
    struct Case {
        const char* name;
        Rect scissor;
        // Tells whether draw calls are made, not whether pixels change: the case inside the hole
        // draws but paints nothing.
        bool drawn;
    } cases[] = {
        {"far beside it", Rect(120, 50, 40, 30), false},
        {"inside its hole, clear of the stroke's margin", Rect(20, 20, 20, 10), true},
        {"across one side", Rect(0, 15, 30, 10), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextureTarget target(200, 100);
        target.context->setScissorRectForDrawCalls(c.scissor);
        target.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            outline, 3, Color::rgb(0.2, 0.5, 0.9, 0.5), 1, 0);
        EXPECT_EQ(target.context->drawStatistics().drawCalls > 0, c.drawn);
        target.context->setScissorRectForDrawCalls(Rect());
        target.finish();
        int painted = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                painted += target.at(x, y)[3] != 0;
        // Just the scissor across the left side meets the band itself, at x from 8.75 to 11.75.
        EXPECT_EQ(painted > 0, std::string(c.name) == "across one side");
    }
}

TEST(MetalDrawingContextCore, VertexMatrixComposesTransformScaleAndClipSpace)
{
    TextureTarget target(200, 100, 2.0);
    target.context->setTransform(platform::transformMakeTranslation(10, 0));
    const auto m = target.context->transformMatrix4x4ForVertexShader();
    // Applies one row of the column-major matrix to a point at z = 0: j is 0 for clip x and 1 for
    // clip y. The z column is left out because it would be multiplied by zero.
    auto clip = [&](double x, double y, int j) {
        return m.columns[j][0] * x + m.columns[j][1] * y + m.columns[j][3];
    };
    // (40, 25) points -> (80, 50) + (20, 0) pixels -> clip (0, 0).
    EXPECT_NEAR(clip(40, 25, 0), 0.0, 1e-6);
    EXPECT_NEAR(clip(40, 25, 1), 0.0, 1e-6);
    // The edges of the target must land on the edges of clip space: x = -10 gives -20 + 20 = 0
    // pixels, clip -1, and y = 50 gives 100 pixels, the full height, clip 1.
    EXPECT_NEAR(clip(-10, 0, 0), -1.0, 1e-6);
    EXPECT_NEAR(clip(90, 50, 1), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(m.columns[3][3], 1.f);
    target.finish();
}

// Mode 4 is the darken fill and mode 3 the overlay. The count is 1 after the darken fill, so the
// plain red fill before it took no custom layer, and each special mode adds exactly one.
TEST(MetalDrawingContextCore, DarkenAndOverlayEachUseABalancedCustomLayer)
{
    TextureTarget target(40, 40);
    auto& c = *target.context;
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 40, 40), Color::rgb(1, 0, 0), 1, 0);
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 20, 40), Color::rgb(0, 0, 1, 0.5), 1, 4);
    EXPECT_EQ(c.drawStatistics().customBlendingLayers, 1u);
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(20, 0, 20, 40), Color::rgb(0, 0, 1), 1, 3);
    EXPECT_EQ(c.drawStatistics().customBlendingLayers, 2u);
    // Just the base pass is left and no clip commands remain, so both layers were closed within
    // their own fill calls; a later draw would otherwise land in the wrong pass.
    EXPECT_EQ(c.renderPassStack().size(), 1u);
    EXPECT_FALSE(c.clipCommandsStack().has_value());
    target.finish();
    // Darken of a half-transparent blue over red: half the red stays, the blue darkens to black.
    EXPECT_THAT(target.at(5, 5), BGRANear(0, 0, 128, 255));
    // Overlay of blue over a red backdrop keeps the red: a full backdrop channel stays full.
    const auto overlay = target.at(30, 5);
    EXPECT_EQ(overlay[3], 255);
    EXPECT_GT(overlay[2], 200);
}

TEST(MetalDrawingContextCore, SourceInOnAMaskMultipliesCoverage)
{
    TextureTarget target(20, 10);
    // The context made with the target is given up for a new one, because pixel format, sample
    // count and clear colour are set here before drawing begins.
    target.context->teardown();
    target.context = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
        target.provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(20, 10, 1));
    target.context->setPixelFormatToUse(platform::gpu::PixelFormat::R8Unorm);
    target.context->setSampleCount(1);
    // A one-channel texture keeps red alone, so clearing to red 1 starts the mask at 255, covered
    // everywhere.
    target.context->setClearColor(Color::rgb(1, 0, 0, 1));
    target.context->beginDrawingToImageDescriptor();
    // A half-covering image (white at alpha 0.5) drawn with source-in over the left half.
    TextureTarget half(10, 10);
    half.context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 10, 10),
                                                                                      Color::rgb(1, 1, 1, 0.5), 1, 0);
    auto image = half.context->endDrawingToImageDescriptor();
    target.context->drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(image, Rect(0, 0, 10, 10), 18, 1.0f,
                                                                                  false);
    auto mask = target.context->endDrawingToImageDescriptor();
    ASSERT_NE(mask, nullptr);
    auto texture = mask->metalTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->pixelFormat(), platform::gpu::PixelFormat::R8Unorm);
    // The GPU writes the texture asynchronously, so its bytes may be read only once this command
    // buffer has completed.
    mask->metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes()->waitUntilCompleted();
    // One byte per pixel makes the index the column. At column 2 the source alpha 0.5 times the
    // full mask gives 128; column 15 lies outside the image and keeps its 255.
    EXPECT_NEAR(texture->row(5)[2], 128, 1);
    EXPECT_EQ(texture->row(5)[15], 255);
    image->teardown();
    mask->teardown();
}

// Source-in scales the source by the alpha already there. On the left that is 1, so blue replaces
// red; on the right it is 0, so the same opaque blue leaves nothing.
TEST(MetalDrawingContextCore, SourceInOnAColourTargetKeepsTheSourceWhereTheDestinationIs)
{
    TextureTarget target(20, 10);
    auto& c = *target.context;
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 10, 10), Color::rgb(1, 0, 0), 1, 0);
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 20, 10), Color::rgb(0, 0, 1), 1, 18);
    target.finish();
    EXPECT_THAT(target.at(5, 5), BGRANear(255, 0, 0, 255));
    EXPECT_THAT(target.at(15, 5), BGRANear(0, 0, 0, 0));
}

// The longer side is capped at 256 cells and the other follows by the same factor: 256 / 5000 =
// 0.0512, and 1000 * 0.0512 = 51.2 becomes 51. At or below the cap the scale stays 1 and
// fractional sides round up, 99.2 to 100 and 10.5 to 11.
TEST(MetalDrawingContextCore, FreeformGridIsCappedAndScalesThePoints)
{
    struct Case
    {
        Rect rect;
        std::uint32_t width, height;
        double scale;
    };
    const Case cases[] = {
        {Rect(0, 0, 5000, 1000), 256, 51, 256.0 / 5000.0},
        {Rect(0, 0, 1000, 5000), 51, 256, 256.0 / 5000.0},
        {Rect(0, 0, 256, 30), 256, 30, 1.0},
        {Rect(0, 0, 99.2, 10.5), 100, 11, 1.0},
    };
    for (const auto& c : cases) {
        const auto grid = MNBaseMetalDrawingContext::freeformGradientGridForRect(c.rect);
        EXPECT_EQ(grid.width, c.width);
        EXPECT_EQ(grid.height, c.height);
        EXPECT_NEAR(grid.pointsScale, c.scale, 1e-9);
    }
}

// A fixed list of elements, as the paint model hands it to the context.
class FixedFreeformGradient : public MNDrawableFreeformGradient
{
public:
    // Hands out the shared snapshot itself rather than a copy, so elements assigned to it show up
    // in the next fill.
    std::shared_ptr<const MNFreeformGradientDrawingSnapshot> freeformGradientDrawingSnapshot() const override
    {
        return snapshot;
    }
    std::shared_ptr<MNFreeformGradientDrawingSnapshot> snapshot = std::make_shared<MNFreeformGradientDrawingSnapshot>();
};

// The position is a fraction of the rect for points, not a coordinate: 2.0 / 32 means two points
// in from the left of a 32 point wide rect.
MNFreeformGradientDrawingElement pointElement(float r, float g, float b, double x, double y)
{
    MNFreeformGradientDrawingElement element;
    MNFreeformGradientDrawingPoint point;
    point.color[0] = r;
    point.color[1] = g;
    point.color[2] = b;
    point.color[3] = 1;
    point.position = platform::Point(x, y);
    element.points.push_back(point);
    return element;
}

TEST(MetalDrawingContextCore, FreeformFillWithoutGeometryIsBlackAndWithPointsTakesTheirColours)
{
    TextureTarget target(64, 32);
    auto gradient = std::make_shared<FixedFreeformGradient>();
    target.context->fillRectWithFreeformGradientWithRectForPointsWithAdditionalMultipliedAlphaWithAdditionalPointsTransformWithBlendModeAndColorModifiers(
        Rect(0, 0, 32, 32), gradient, Rect(0, 0, 32, 32), 1, platform::AffineTransform(), 0, {});
    // Positions are relative to the rect for points; the y axis is mirrored into the grid.
    gradient->snapshot->elements = {pointElement(1, 0, 0, 2.0 / 32, 0.5), pointElement(0, 0, 1, 30.0 / 32, 0.5)};
    // The rect for points stays at the origin while the filled rect moves to x = 32. The checks
    // expect red at column 33 and blue at column 62, so the points must move along with the filled
    // rect.
    target.context->fillRectWithFreeformGradientWithRectForPointsWithAdditionalMultipliedAlphaWithAdditionalPointsTransformWithBlendModeAndColorModifiers(
        Rect(32, 0, 32, 32), gradient, Rect(0, 0, 32, 32), 1, platform::AffineTransform(), 0, {});
    target.finish();
    EXPECT_THAT(target.at(10, 10), BGRANear(0, 0, 0, 255));
    const auto left = target.at(33, 16);
    const auto right = target.at(62, 16);
    EXPECT_GT(left[2], left[0]);
    EXPECT_GT(right[0], right[2]);
    EXPECT_EQ(left[3], 255);
}

TEST(MetalDrawingContextCore, PipelinesAreCachedPerProviderAndKey)
{
    TextureTarget target(10, 10);
    auto& c = *target.context;
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 5, 5), Color::black(), 1, 0);
    // One sample: the fill is drawn by coverage, through the outline pipeline.
    const auto key = MNBaseMetalDrawingContext::pipelineKey(MNBaseMetalDrawingContext::kPipelineKindOutlineWithColor,
                                                            1, 0, platform::gpu::PixelFormat::BGRA8Unorm, false);
    // The literal pins the key's layout: 13 from bit 8, 1 from bit 16, and from bit 32 the 80 that
    // is Metal's raw value for BGRA8Unorm. The blend mode 0 and the false flag set no bits.
    EXPECT_EQ(key, (13ull << 8) | (1ull << 16) | (80ull << 32));
    auto cached = target.provider->getCachedObjectForKey(key);
    ASSERT_NE(cached, nullptr);
    // A second fill of the same kind must find the first one's pipeline; an equal pointer shows
    // that it was not built again.
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(5, 5, 5, 5), Color::black(), 1, 0);
    EXPECT_EQ(target.provider->getCachedObjectForKey(key), cached);
    EXPECT_EQ(c.commandBufferToUseForImageFilterOperations(), c.metalCommandBuffer());
    target.finish();
    // The command buffer is on offer for image filters only while the context is drawing; after
    // finish() there is none.
    EXPECT_EQ(c.commandBufferToUseForImageFilterOperations(), nullptr);
}

} // namespace
