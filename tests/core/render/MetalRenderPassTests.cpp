#include "core/render/MNMTKViewMetalDrawingContext.h"
#include "core/render/MNTextureMetalDrawingContextRenderPass.h"

#include "MetalTestSupport.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

using metaltest::TextureTarget;
using platform::Color;
using platform::Rect;
using rendertest::BGRANear;

namespace {

void fill(MNBaseDrawingContext& c, const Rect& r, const Color& color, std::int32_t mode = 0)
{
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(r, color, 1, mode);
}

struct SampleCase
{
    platform::gpu::PixelFormat format;
    std::int64_t samples;
    bool multisampled;
};

TEST(MetalRenderPasses, TextureContextsMultisampleFormats80And10OnlyAndResolveToOneSample)
{
    const SampleCase cases[] = {
        {platform::gpu::PixelFormat::BGRA8Unorm, 4, true},
        {platform::gpu::PixelFormat::BGRA8Unorm, 2, true},
        {platform::gpu::PixelFormat::R8Unorm, 4, true},
        {platform::gpu::PixelFormat::RG8Unorm, 4, false},
        {platform::gpu::PixelFormat::BGRA8Unorm, 1, false},
    };
    for (const auto& c : cases) {
        TextureTarget target(16, 16, 1.0, c.samples, false);
        target.context->setPixelFormatToUse(c.format);
        target.context->beginDrawingToImageDescriptor();
        auto* pass = dynamic_cast<MNTextureMetalDrawingContextRenderPass*>(target.context->currentRenderPass());
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(pass->metalTextureToDrawTo() != nullptr, c.multisampled);
        EXPECT_EQ(pass->effectiveSampleCount(), c.multisampled ? c.samples : 1);
        fill(*target.context, Rect(0, 0, 8, 16), Color::white());
        auto image = target.context->endDrawingToImageDescriptor();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->metalTexture()->sampleCount(), 1u);
        EXPECT_EQ(image->metalTexture()->pixelFormat(), c.format);
        image->metalCommandBufferToWaitForBeforeAccessingMetalTextureBytes()->waitUntilCompleted();
        EXPECT_EQ(image->metalTexture()->row(3)[0], 255);
        image->teardown();
    }
}

TEST(MetalRenderPasses, SubRectPassGetsItsOwnTextureAndMapsOntoIt)
{
    TextureTarget target(400, 300);
    auto& c = *target.context;
    c.beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, Rect(100, 50, 20, 10));
    auto* pass = dynamic_cast<MNTextureMetalDrawingContextRenderPass*>(c.currentRenderPass());
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->subRectOfRenderPass() == Rect(100, 50, 20, 10));
    ASSERT_NE(pass->metalTexture(), nullptr);
    EXPECT_EQ(pass->metalTexture()->width(), 20u);
    EXPECT_EQ(pass->metalTexture()->height(), 10u);
    const auto t = pass->additionalTransformForRenderPass();
    const auto low = platform::pointApplyTransform(platform::Point(100, 50), t);
    const auto high = platform::pointApplyTransform(platform::Point(120, 60), t);
    EXPECT_NEAR(low.x, 0, 1e-9);
    EXPECT_NEAR(low.y, 0, 1e-9);
    EXPECT_NEAR(high.x, 400, 1e-9);
    EXPECT_NEAR(high.y, 300, 1e-9);
    EXPECT_TRUE(c.subRectOfCurrentRenderPassOrFullRect() == Rect(100, 50, 20, 10));
    fill(c, Rect(105, 50, 5, 10), Color::rgb(1, 0, 0));
    c.endTransparencyLayer();
    target.finish();
    EXPECT_THAT(target.at(107, 55), BGRANear(0, 0, 255, 255));
    EXPECT_EQ(target.at(103, 55)[3], 0);
    EXPECT_EQ(target.at(111, 55)[3], 0);
}

TEST(MetalRenderPasses, ResumedPassKeepsItsDrawing)
{
    for (std::int64_t samples : {1, 4}) {
        TextureTarget target(20, 10, 1.0, samples);
        auto& c = *target.context;
        fill(c, Rect(0, 0, 10, 10), Color::rgb(1, 0, 0));
        c.suspendCurrentRenderPass();
        EXPECT_EQ(c.currentRenderPass()->metalRenderEncoder(), nullptr);
        c.resumeCurrentRenderPass();
        fill(c, Rect(10, 0, 10, 10), Color::rgb(0, 0, 1));
        target.finish();
        EXPECT_THAT(target.at(5, 5), BGRANear(0, 0, 255, 255));
        EXPECT_THAT(target.at(15, 5), BGRANear(255, 0, 0, 255));
    }
}

TEST(MetalRenderPasses, CopyAndDirectTextureContexts)
{
    TextureTarget source(10, 10);
    fill(*source.context, Rect(0, 0, 5, 10), Color::rgb(0, 1, 0));
    auto image = source.context->endDrawingToImageDescriptor();

    auto copying = source.provider
                       ->newDrawingContextForMetalTextureBackedMNImageDescriptorWithExistingMNImageDescriptorToCopyFromAndContentsScale(
                           image, 1);
    auto* copy = dynamic_cast<MNTextureMetalDrawingContext*>(copying.get());
    ASSERT_NE(copy, nullptr);
    copy->setSampleCount(1);
    copy->beginDrawingToImageDescriptor();
    fill(*copy, Rect(5, 0, 5, 5), Color::rgb(0, 0, 1));
    auto copied = copy->endDrawingToImageDescriptor();
    const auto pixels = copied->createCGImageRef();
    EXPECT_THAT(rendertest::bgraAt(pixels, 2, 2), BGRANear(0, 255, 0, 255));
    EXPECT_THAT(rendertest::bgraAt(pixels, 7, 2), BGRANear(255, 0, 0, 255));
    EXPECT_EQ(rendertest::bgraAt(pixels, 7, 7)[3], 0);

    auto direct = source.provider->newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToTextureAndContentsScale(
        image, 1);
    auto* onto = dynamic_cast<MNTextureMetalDrawingContext*>(direct.get());
    ASSERT_NE(onto, nullptr);
    onto->setSampleCount(1);
    onto->setClearColor(std::nullopt);
    onto->beginDrawingToImageDescriptor();
    fill(*onto, Rect(5, 5, 5, 5), Color::rgb(1, 0, 0));
    auto drawn = onto->endDrawingToImageDescriptor();
    EXPECT_EQ(drawn->metalTexture(), image->metalTexture());
    const auto both = drawn->createCGImageRef();
    EXPECT_THAT(rendertest::bgraAt(both, 2, 2), BGRANear(0, 255, 0, 255));
    EXPECT_THAT(rendertest::bgraAt(both, 7, 7), BGRANear(0, 0, 255, 255));
    for (auto* d : {image.get(), copied.get(), drawn.get()})
        d->teardown();
    copying->teardown();
    direct->teardown();
}

TEST(MetalRenderPasses, OversizedTextureContextsAreReduced)
{
    auto provider = MNDrawingContextProvider::create();
    auto context = provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        20000, 100, 1);
    EXPECT_EQ(context->width(), 16368);
    EXPECT_EQ(context->height(), 100);
    context->teardown();
}

struct ViewFixture
{
    std::shared_ptr<MNDrawingContextProvider> provider = MNDrawingContextProvider::create();
    std::shared_ptr<MNMTKViewMetalDrawingContext> context =
        std::dynamic_pointer_cast<MNMTKViewMetalDrawingContext>(provider->newDrawingContextForMTKView());
    std::shared_ptr<platform::gpu::View> view =
        std::make_shared<platform::gpu::View>(MNDrawingContextProvider::metalDevice());
    int completions = 0;
    bool sawCommandBuffer = false;

    ~ViewFixture() { context->teardown(); }
    MNDrawingContextLiveMTKViewSupport::CompletionHandler handler()
    {
        return [this](platform::gpu::CommandBuffer* buffer) {
            ++completions;
            sawCommandBuffer = buffer != nullptr;
        };
    }
};

TEST(MetalViewContext, FrameIsDrawnIntoThePresentedDrawable)
{
    struct Case
    {
        std::uint32_t samples;
        bool postProcess;
    };
    for (const Case& k : {Case{1, false}, Case{4, false}, Case{1, true}, Case{4, true}}) {
        SCOPED_TRACE(testing::Message() << k.samples << " samples, post-process " << k.postProcess);
        ViewFixture f;
        f.view->setBoundsSize(30, 20);
        f.view->setContentsScale(2);
        f.view->setSampleCount(k.samples);
        f.context->setUsesFXAAPostProcess(k.postProcess);
        f.context->beginDrawingToMTKView(f.view);
        EXPECT_EQ(f.context->width(), 60);
        EXPECT_EQ(f.context->sampleCount(), k.samples);
        EXPECT_EQ(f.context->textureForRenderPassForFXAA() != nullptr, k.postProcess && k.samples == 1);
        fill(*f.context, Rect(0, 0, 30, 20), Color::white());
        fill(*f.context, Rect(0, 0, 15, 20), Color::rgb(1, 0, 0));
        f.context->endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(f.handler(), true);
        EXPECT_EQ(f.completions, 1);
        EXPECT_TRUE(f.sawCommandBuffer);
        ASSERT_NE(f.view->lastPresentedDrawable(), nullptr);
        const auto& texture = f.view->lastPresentedDrawable()->texture();
        // Top-left pixel is red (the left half), top-right white.
        EXPECT_EQ(texture->row(0)[2], 255);
        EXPECT_EQ(texture->row(0)[0], 0);
        EXPECT_EQ(texture->row(0)[59 * 4], 255);
        // The red-white edge between pixels 29 and 30: only the post-process pass softens it.
        const bool softened = texture->row(10)[29 * 4] > 0;
        EXPECT_EQ(softened, k.postProcess && k.samples == 1);
        EXPECT_EQ(f.context->renderPassStack().size(), 0u);
    }
}

TEST(MetalViewContext, CustomBlendingReadsTheResolvedDrawable)
{
    for (std::uint32_t samples : {1u, 4u}) {
        ViewFixture f;
        f.view->setBoundsSize(20, 10);
        f.view->setSampleCount(samples);
        f.context->beginDrawingToMTKView(f.view);
        fill(*f.context, Rect(0, 0, 20, 10), Color::rgb(1, 0, 0));
        fill(*f.context, Rect(0, 0, 10, 10), Color::rgb(0.5, 0.5, 0.5), 1); // multiply
        f.context->endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(nullptr, true);
        const auto& texture = f.view->lastPresentedDrawable()->texture();
        EXPECT_NEAR(texture->row(5)[5 * 4 + 2], 128, 1) << samples;
        EXPECT_EQ(texture->row(5)[5 * 4 + 0], 0) << samples;
        EXPECT_EQ(texture->row(5)[15 * 4 + 2], 255) << samples;
    }
}

TEST(MetalViewContext, WithoutADrawableTheCompletionStillRuns)
{
    ViewFixture f;
    f.view->setBoundsSize(30, 20);
    f.view->setDrawablesAvailable(false);
    f.context->beginDrawingToMTKView(f.view);
    fill(*f.context, Rect(0, 0, 30, 20), Color::white());
    f.context->endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(f.handler(), false);
    EXPECT_EQ(f.completions, 1);
    EXPECT_FALSE(f.sawCommandBuffer);
    EXPECT_EQ(f.view->lastPresentedDrawable(), nullptr);
    EXPECT_EQ(f.context->metalMTKView(), nullptr);
}

TEST(MetalViewContext, PresentingWithATransactionWaitsAndPresents)
{
    ViewFixture f;
    f.view->setBoundsSize(10, 10);
    f.view->setPresentsWithTransaction(true);
    f.context->beginDrawingToMTKView(f.view);
    fill(*f.context, Rect(0, 0, 10, 10), Color::black());
    f.context->endDrawingToMTKViewWithCompletionHandlerWaitUntilCommandBufferIsDone(nullptr, false);
    ASSERT_NE(f.view->lastPresentedDrawable(), nullptr);
    EXPECT_EQ(f.view->lastPresentedDrawable()->texture()->row(5)[3], 255);
}

} // namespace
