// Planes of a canvas compositor make their intermediate images and clip masks with the
// accelerated family; what they draw must match the cairo family's drawing.

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/helpers/MNGPUDeviceSource.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/Device.h"
#include "platform/imageio/ImageEncoder.h"

#include "PlaneTestSupport.h"
#include "RenderTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace planetest;
using platform::Color;
using platform::Rect;
using rendertest::alphaAt;
using rendertest::bgraAt;
using rendertest::BGRANear;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

std::shared_ptr<MNPathDescriptor> polygon(const Rect& frame, int count)
{
    platform::MutablePath path;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * i / count;
        path.lineTo(platform::Point(platform::rectMidX(frame) + std::cos(angle) * frame.size.width / 2,
                                    platform::rectMidY(frame) + std::sin(angle) * frame.size.height / 2));
    }
    path.close();
    return MNPathDescriptor::create(path.path());
}

// A clip-in of three 400-point planes over a green fill, and a path plane with two
// non-replacing fills, drawn into a cairo bitmap by a compositor of the mode.
platform::Image drawScene(std::int32_t optimizationMode)
{
    Scene scene(optimizationMode);
    scene.compositor->setContentsScaleToUseForCurrentRenderingPass(2);
    scene.compositor->setSampleCountForIntermediateMetalContexts(4);
    auto a = scene.pathPlane("a", Rect(0, 0, 30, 30), polygon(Rect(0, 0, 30, 30), 134));
    auto b = scene.pathPlane("b", Rect(30, 0, 30, 30), polygon(Rect(0, 0, 30, 30), 133));
    auto c = scene.pathPlane("c", Rect(0, 30, 30, 30), polygon(Rect(0, 0, 30, 30), 133));
    auto fill = scene.pathPlane("fill", Rect(0, 0, 60, 60), nullptr, Color::rgb(0, 1, 0));
    auto combine = scene.plane<MNCompositorObjectRepresentationCombinePlane>("combine", Rect(0, 0, 60, 60));
    combine->setCommands({PlanesCommand::initWithPlanesAndCommandType({a, b, c}, PlanesCommand::kClipIn),
                          PlanesCommand::initWithPlanesAndCommandType({fill}, PlanesCommand::kDraw)});

    auto layered = scene.pathPlane("layered", Rect(30, 30, 30, 30));
    layered->addPathDrawModifierWithPathDrawModifierContextInfo(
        std::make_shared<FillModifier>(Color::rgb(1, 0, 0, 0.5), false), nullptr);
    layered->addPathDrawModifierWithPathDrawModifierContextInfo(
        std::make_shared<FillModifier>(Color::rgb(0, 0, 1), false), nullptr);

    Bitmap bitmap(120, 120, 2);
    combine->drawInDrawingContextIsVectorContextWithAlpha(*bitmap.context, false, 1);
    bitmap.context->setTransform(platform::transformMakeTranslation(30, 30));
    layered->drawInDrawingContextIsVectorContextWithAlpha(*bitmap.context, false, 1);
    return bitmap.finish();
}

} // namespace

TEST(PlanesOnDevice, CanvasCompositorsDrawIntermediatesAndMasksOnTheDeviceAlike)
{
    if (!MNDrawingContextProvider::metalDevice())
        GTEST_SKIP() << "no device";
    const auto onDevice = drawScene(1);
    const auto inMemory = drawScene(0);
    platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-planes-on-device.png"), onDevice);
    platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-planes-in-memory.png"), inMemory);
    ASSERT_FALSE(onDevice.isNull());
    for (const auto& image : {onDevice, inMemory}) {
        EXPECT_THAT(bgraAt(image, 30, 30), BGRANear(0, 255, 0, 255)); // inside the clip
        EXPECT_EQ(alphaAt(image, 1, 1), 0);                           // outside it
        EXPECT_THAT(bgraAt(image, 90, 90), BGRANear(128, 0, 0, 128)); // blue atop the half red
    }
    // Edges may differ by anti-aliasing; everywhere else the two families agree.
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const auto p = bgraAt(onDevice, x, y);
            const auto q = bgraAt(inMemory, x, y);
            for (int k = 0; k < 4; ++k)
                if (std::abs(p[k] - q[k]) > 40) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LT(differing, 120 * 120 / 50);
}

TEST(PlanesOnDevice, IntermediateContextsFollowTheCompositorsSampleCount)
{
    if (!MNDrawingContextProvider::metalDevice())
        GTEST_SKIP() << "no device";
    auto compositor = MNCompositor::create(1);
    compositor->setSampleCountForIntermediateMetalContexts(4);
    for (bool temporary : {true, false}) {
        auto context = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
            compositor
                ->newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
                    8, 8, 1, compositor->drawingContextProvider(), temporary, MNCompositor::kContextTypeAutomatic));
        ASSERT_TRUE(context);
        EXPECT_EQ(context->sampleCount(), 4); // no memory pressure here
        EXPECT_EQ(context->heapIdentifierToUse().has_value(), temporary);
        context->teardown();
    }
    // Pixel-aligned rendering and other compositors draw into memory.
    compositor->setRenderingMode(1);
    EXPECT_FALSE(std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
        compositor->newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
            8, 8, 1, compositor->drawingContextProvider(), true, MNCompositor::kContextTypeAutomatic)));
    EXPECT_EQ(compositor->newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
                  8, 8, 1, compositor->drawingContextProvider(), true, 5),
              nullptr);
    compositor->teardown();
}

// A canvas compositor prepares each path plane, on its workers, for the way its target fills it:
// with one sample by the outline's edges, at the compositor's flatness, which the draw then finds
// made (it allocates nothing more) and with no triangles made beside them; with several samples
// by its triangles. Other optimisation modes prepare nothing.
TEST(PlanesOnDevice, PathPlanesArePreparedForTheWayTheirTargetFillsThem)
{
    const auto device = MNGPUDeviceSource::device();
    ASSERT_TRUE(device);
    struct Case {
        std::int64_t samples;
        std::int32_t mode;
        bool edges, triangles;
    };
    for (const Case& k : {Case{1, 1, true, false}, Case{4, 1, false, true}, Case{2, 1, false, true},
                          Case{1, 0, false, false}, Case{1, 2, false, false}}) {
        SCOPED_TRACE(testing::Message() << k.samples << " samples, mode " << k.mode);
        Scene scene(1);
        scene.compositor->setSampleCountForIntermediateMetalContexts(k.samples);
        const double flatness = scene.compositor->flatnessToUseWhenFlatteningPaths();
        auto path = polygon(Rect(0, 0, 30, 20), 40);
        auto plane = scene.pathPlane("mask", Rect(3, 4, 30, 20), path);
        const std::uint64_t before = device->currentAllocatedSize();
        plane->prepareForOptimizationMode(k.mode);
        const std::uint64_t prepared = device->currentAllocatedSize() - before;
        EXPECT_EQ(path->hasCachedTrianglesData(), k.triangles);
        EXPECT_EQ(path->hasCachedMetalTrianglesBuffer(), k.triangles);
        const auto edges = path->metalBufferWithOutlineEdgesWithFlatness(flatness);
        ASSERT_TRUE(edges);
        const std::uint64_t afterDraw = device->currentAllocatedSize() - before;
        if (k.edges) {
            EXPECT_EQ(prepared, edges->length());
            EXPECT_EQ(afterDraw, prepared) << "the draw found the edges made";
        } else {
            EXPECT_EQ(afterDraw - prepared, edges->length()) << "the draw made the edges";
        }
        if (!k.edges && !k.triangles) {
            EXPECT_EQ(prepared, 0u);
        }
    }
}
