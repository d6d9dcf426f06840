/*
 * These tests draw small scenes through a Metal drawing context into a texture, then check pixels
 * read back in blue, green, red, alpha order, with colour premultiplied by alpha. They cover path
 * clips, image clips, image sampling and transparency layers. Most follow one order: push clips or
 * begin a layer, fill, undo the pushes, call finish on the target, then probe points. Draw
 * statistics are read between those steps, since they show which shader ran or whether a draw was
 * issued, which pixels alone can't.
 */
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "MetalTestSupport.h"

#include "platform/gpu/Device.h"
#include "platform/graphics/Path.h"

using metaltest::TextureTarget;
using platform::Color;
using platform::Rect;
using rendertest::BGRANear;

namespace {

std::shared_ptr<MNPathDescriptor> rectPath(const Rect& rect)
{
    return MNPathDescriptor::create(platform::Path::fromRect(rect));
}

// Mode comes before alpha here, while the context call takes alpha first, so the two are swapped
// on the way through.
void fill(MNBaseDrawingContext& c, const Rect& r, const Color& color, std::int32_t mode = 0, double alpha = 1)
{
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(r, color, alpha, mode);
}

struct ClipCase
{
    const char* name;
    bool withProvider; // without one the masks are built on the processor
};

class MetalClips : public testing::TestWithParam<ClipCase>
{
};

TEST_P(MetalClips, OverlappingPathClipsDrawOnlyTheOverlapAndDisjointOnesNothing)
{
    TextureTarget target(100, 100);
    auto& c = *target.context;
    // The context made by the target is torn down and initialised again with a null provider, at
    // the same 100 x 100 size and scale 1. Drawing has to be begun again before the first clip is
    // pushed.
    if (!GetParam().withProvider) {
        c.teardown();
        c.initWithContextProviderAndWidthAndHeightAndContentsScale(nullptr, 100, 100, 1);
        c.setSampleCount(1);
        c.beginDrawingToImageDescriptor();
    }
    // The two squares share only 40 to 60 on both axes, so the red fill may reach just that 20 x
    // 20 area.
    c.addClipToPath(rectPath(Rect(0, 0, 60, 60)));
    c.addClipToPath(rectPath(Rect(40, 40, 60, 60)));
    fill(c, Rect(0, 0, 100, 100), Color::rgb(1, 0, 0));
    // Two clips are on the stack, yet one mask is counted once the fill has been drawn.
    EXPECT_EQ(c.drawStatistics().clipMasksBuilt, 1u);
    c.removeLastClip();
    // This clip starts at x = 80 and the remaining one ends at x = 60, so their intersection is
    // empty and the blue fill must not add a draw call.
    c.addClipToPath(rectPath(Rect(80, 0, 20, 20)));
    const auto calls = c.drawStatistics().drawCalls;
    fill(c, Rect(0, 0, 100, 100), Color::rgb(0, 0, 1));
    EXPECT_EQ(c.drawStatistics().drawCalls, calls);
    c.removeLastClip();
    c.removeLastClip();
    // With the last clip popped the optional itself is empty, and the next fill goes back to the
    // shader without a stencil texture.
    EXPECT_FALSE(c.clipCommandsStack().has_value());
    fill(c, Rect(0, 90, 10, 10), Color::rgb(0, 1, 0));
    EXPECT_EQ(c.drawStatistics().lastFragmentFunction, "fragment_for_path_fill_with_color_without_stencil_texture");
    target.finish();
    EXPECT_THAT(target.at(50, 50), BGRANear(0, 0, 255, 255));
    // (30, 30) lies only in the first clip, (70, 70) only in the second and (90, 10) only in the
    // third, so each must stay transparent.
    EXPECT_EQ(target.at(30, 30)[3], 0);
    EXPECT_EQ(target.at(70, 70)[3], 0);
    EXPECT_EQ(target.at(90, 10)[3], 0);
    EXPECT_THAT(target.at(5, 95), BGRANear(0, 255, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(MaskBuilders, MetalClips,
                         testing::Values(ClipCase{"device", true}, ClipCase{"processor", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MetalClipsAndImages, MasksUseTwoChannelsOnDevicesWithoutSmallMultisampledOneChannelTextures)
{
    // The device is set through a static call and outlives this test. The inner block destroys the
    // target before the default device is put back, and a failed EXPECT doesn't return early, so
    // the restore still runs.
    MNDrawingContextProvider::setMetalDevice(platform::gpu::Device::create("AMD Radeon R9 M290"));
    {
        TextureTarget target(60, 60, 1.0, 4);
        auto& c = *target.context;
        c.addClipToPath(rectPath(Rect(10, 10, 20, 20)));
        fill(c, Rect(0, 0, 60, 60), Color::rgb(1, 0, 0));
        c.removeLastClip();
        target.finish();
        EXPECT_THAT(target.at(20, 20), BGRANear(0, 0, 255, 255));
        EXPECT_EQ(target.at(5, 5)[3], 0);
        EXPECT_EQ(target.at(40, 40)[3], 0);
    }
    MNDrawingContextProvider::setMetalDevice(platform::gpu::Device::systemDefault());
}

// The left half is opaque white and the right half black at alpha 0.5. The caller must call
// teardown on the returned image once drawing with it is done.
std::shared_ptr<MNImageDescriptor> leftHalfOpaqueMask(int w, int h)
{
    TextureTarget mask(w, h);
    fill(*mask.context, Rect(0, 0, w / 2.0, h), Color::rgb(1, 1, 1));
    fill(*mask.context, Rect(w / 2.0, 0, w / 2.0, h), Color::rgb(0, 0, 0, 0.5));
    return mask.context->endDrawingToImageDescriptor();
}

TEST(MetalClipsAndImages, ImageClipMultipliesCoverageAloneAndAfterAPathClip)
{
    TextureTarget target(100, 40);
    auto& c = *target.context;
    auto mask = leftHalfOpaqueMask(40, 40);
    c.addClipToImageWithRect(mask, Rect(0, 0, 40, 40));
    fill(c, Rect(0, 0, 100, 40), Color::rgb(1, 0, 0));
    c.removeLastClip();
    c.addClipToPath(rectPath(Rect(50, 0, 50, 20)));
    // The path clip covers x 50 to 100 and y 0 to 20, the image x 50 to 90 and y 0 to 40. So (60,
    // 30) fails on the path alone and (95, 10) on the image alone, while (80, 10) keeps half
    // coverage: blue 128 with alpha 128.
    c.addClipToImageWithRect(mask, Rect(50, 0, 40, 40));
    fill(c, Rect(0, 0, 100, 40), Color::rgb(0, 0, 1));
    c.removeLastClip();
    c.removeLastClip();
    target.finish();
    EXPECT_THAT(target.at(10, 20), BGRANear(0, 0, 255, 255));
    // The black half at alpha 0.5 masks by its alpha, not by its (black) colour.
    EXPECT_THAT(target.at(30, 20), BGRANear(0, 0, 128, 128));
    EXPECT_EQ(target.at(45, 20)[3], 0);
    EXPECT_THAT(target.at(60, 10), BGRANear(255, 0, 0, 255));
    EXPECT_THAT(target.at(80, 10), BGRANear(128, 0, 0, 128));
    EXPECT_EQ(target.at(60, 30)[3], 0);
    EXPECT_EQ(target.at(95, 10)[3], 0);
    mask->teardown();
}

TEST(MetalClipsAndImages, InterpolationChoosesTheSamplerAndItsOwnPipeline)
{
    // One black and one white texel are stretched to 20 points each time. Nearest sampling
    // switches sharply at x = 10, between the probes at 8 and 11. In the interpolated copy the
    // texel centres fall at x = 25 and 35, so x = 30 is a mix.
    TextureTarget source(2, 1);
    fill(*source.context, Rect(0, 0, 1, 1), Color::rgb(0, 0, 0));
    fill(*source.context, Rect(1, 0, 1, 1), Color::rgb(1, 1, 1));
    auto image = source.context->endDrawingToImageDescriptor();

    TextureTarget target(40, 10);
    auto& c = *target.context;
    c.drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(image, Rect(0, 0, 20, 10), 0, 1.0f, false);
    EXPECT_EQ(c.drawStatistics().lastFragmentFunction,
              "fragment_for_draw_image_without_stencil_texture_nearestneighbor");
    c.drawImageDescriptorInRectWithBlendModeWithAlphaAndInterpolate(image, Rect(20, 0, 20, 10), 0, 1.0f, true);
    EXPECT_EQ(c.drawStatistics().lastFragmentFunction, "fragment_for_draw_image_without_stencil_texture");
    // The two keys differ only in the interpolate flag, so unequal cached objects show that the
    // flag is part of the key.
    const auto key = [](bool interpolate) {
        return MNBaseMetalDrawingContext::pipelineKey(MNBaseMetalDrawingContext::kPipelineKindImage, 1, 0,
                                                      platform::gpu::PixelFormat::BGRA8Unorm, false, interpolate);
    };
    EXPECT_NE(target.provider->getCachedObjectForKey(key(false)), target.provider->getCachedObjectForKey(key(true)));
    target.finish();
    EXPECT_THAT(target.at(8, 5), BGRANear(0, 0, 0, 255));
    EXPECT_THAT(target.at(11, 5), BGRANear(255, 255, 255, 255));
    const auto blended = target.at(30, 5); // half way: a mix of the two texels
    EXPECT_GT(blended[0], 60);
    EXPECT_LT(blended[0], 200);
    image->teardown();
}

TEST(MetalLayers, HalfTransparentLayerOverWhiteIsHalfGrey)
{
    TextureTarget target(40, 40);
    auto& c = *target.context;
    fill(c, Rect(0, 0, 40, 40), Color::white());
    c.beginTransparencyLayerWithTransparencyWithBlendModeInRect(0.5, 0, Rect(0, 0, 40, 40));
    fill(c, Rect(10, 10, 20, 20), Color::black());
    c.endTransparencyLayer();
    // Ending the layer must pop its render pass, leaving just the base one.
    EXPECT_EQ(c.renderPassStack().size(), 1u);
    EXPECT_FALSE(c.clipCommandsStack().has_value());
    target.finish();
    // Black at layer alpha 0.5 over white gives about 128. At (5, 5) the layer holds nothing, so
    // the white stays.
    EXPECT_THAT(target.at(20, 20), BGRANear(128, 128, 128, 255));
    EXPECT_THAT(target.at(5, 5), BGRANear(255, 255, 255, 255));
}

TEST(MetalLayers, HueLayerCompositesThroughACustomBlendingLayer)
{
    TextureTarget target(20, 20);
    auto& c = *target.context;
    fill(c, Rect(0, 0, 20, 20), Color::rgb(0.5, 0.5, 0.5));
    // Mode 12 is applied when the layer is composited, not to the red fill inside it, which uses
    // the default mode 0.
    c.beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 12, Rect(0, 0, 20, 20));
    fill(c, Rect(0, 0, 20, 20), Color::rgb(1, 0, 0));
    c.endTransparencyLayer();
    EXPECT_EQ(c.drawStatistics().customBlendingLayers, 1u);
    target.finish();
    // The hue of red on a grey backdrop has no saturation to carry: grey stays.
    EXPECT_THAT(target.at(10, 10), BGRANear(128, 128, 128, 255));
}

TEST(MetalLayers, ClipBeforeALayerCutsTheCompositeNotTheDrawingInside)
{
    TextureTarget target(40, 20);
    auto& c = *target.context;
    c.addClipToPath(rectPath(Rect(0, 0, 20, 20)));
    c.beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, Rect(0, 0, 40, 20));
    fill(c, Rect(0, 0, 40, 20), Color::rgb(1, 0, 0));
    // The outer clip isn't applied to drawing inside the layer, hence no stencil texture here. It
    // takes effect when the layer is composited, so the clip must stay pushed until the layer has
    // ended.
    EXPECT_EQ(c.drawStatistics().lastFragmentFunction, "fragment_for_path_fill_with_color_without_stencil_texture");
    c.endTransparencyLayer();
    EXPECT_EQ(c.drawStatistics().lastFragmentFunction,
              "fragment_for_draw_image_with_stencil_texture_nearestneighbor");
    c.removeLastClip();
    target.finish();
    EXPECT_THAT(target.at(10, 10), BGRANear(0, 0, 255, 255));
    EXPECT_EQ(target.at(30, 10)[3], 0);
}

TEST(MetalLayers, LayerOutsideTheTargetCompositesNothing)
{
    TextureTarget target(20, 20);
    auto& c = *target.context;
    // The layer spans 50 to 60 on both axes, beyond the 20 x 20 target. The fill inside would
    // cover the whole target, so a transparent pixel shows that nothing leaked out, and begin and
    // end must still balance the pass stack.
    c.beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, Rect(50, 50, 10, 10));
    fill(c, Rect(0, 0, 100, 100), Color::black());
    c.endTransparencyLayer();
    EXPECT_EQ(c.renderPassStack().size(), 1u);
    target.finish();
    EXPECT_EQ(target.at(10, 10)[3], 0);
}

} // namespace
