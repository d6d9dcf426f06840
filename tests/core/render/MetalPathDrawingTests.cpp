/*
 * Fills and strokes paths through the Metal context and checks the pixels, the gradient and angle
 * arithmetic, the splitting of large draws and the caches kept on path descriptors. Two helpers
 * build the paths, and most tests draw into a texture target, call finish() and then read pixels
 * with y upwards as blue, green, red, alpha. Draw counts and cached buffers are read while the
 * context is still drawing. One test changes the Metal device shared by the whole process and puts
 * it back at its end. The last draws the same paths from four threads through one provider.
 */
#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"

#include "MetalTestSupport.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/graphics/Path.h"

#include <cmath>
#include <thread>
#include <vector>

using metaltest::TextureTarget;
using platform::Color;
using platform::Point;
using platform::Rect;
using rendertest::BGRANear;

namespace {

// Strokes that need loose ends pass false for close; otherwise a line back to the first point is
// added and would be stroked as well.
std::shared_ptr<MNPathDescriptor> pathOf(std::initializer_list<Point> points, bool close = true)
{
    platform::MutablePath path;
    bool first = true;
    // The first point has to open the subpath with a move, since each line starts from the current
    // point.
    for (const Point& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    if (close)
        path.close();
    return MNPathDescriptor::create(path.path());
}

// A five-pointed star drawn in one stroke, centred on (cx, cy).
std::shared_ptr<MNPathDescriptor> pentagram(double cx, double cy, double r)
{
    platform::MutablePath path;
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and steps 144 degrees, to 90, 234, 378, 522 and 666, so each line
        // skips a corner. The five steps add up to 720 degrees: the outline goes round the centre
        // twice.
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

TEST(MetalPathDrawing, ZeroAlphaEncodesNothingUnlessCopy)
{
    TextureTarget target(20, 10);
    auto& c = *target.context;
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 20, 10), Color::rgb(0, 1, 0), 1, 0);
    // Taken after the green fill, so the two fills below are counted on their own.
    const auto before = c.drawStatistics().drawCalls;
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 10, 10), Color::rgb(1, 0, 0), 0, 0);
    EXPECT_EQ(c.drawStatistics().drawCalls, before);
    // Mode 17 is a copy: it replaces what is there, so even at alpha 0 it has to be drawn, and it
    // turns the green on the right transparent.
    c.fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(10, 0, 10, 10), Color::rgb(1, 0, 0), 0, 17);
    EXPECT_EQ(c.drawStatistics().drawCalls, before + 1);
    target.finish();
    EXPECT_THAT(target.at(5, 5), BGRANear(0, 255, 0, 255));
    EXPECT_THAT(target.at(15, 5), BGRANear(0, 0, 0, 0));
}

TEST(MetalPathDrawing, SelfIntersectingStarFillsItsCentre)
{
    TextureTarget target(100, 100);
    target.context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(pentagram(50, 50, 45),
                                                                                        Color::black(), 1, 0);
    target.finish();
    EXPECT_EQ(target.at(50, 50)[3], 255);
    // A point, 1.6 pixels wide there: most of the pixel under its middle (by coverage, 0.81).
    EXPECT_NEAR(target.at(50, 92)[3], 207, 2);
    EXPECT_EQ(target.at(5, 5)[3], 0);
}

struct RadialCase
{
    const char* name;
    Point startCenter, endCenter;
    double startRadius, endRadius;
    double expectedR0, expectedR1;
    double expectedStartX;
};

// A start radius that is not below the end radius ends up 1 below it: 10 and 5 become 4 and 5, and
// 0.5 and 0.5 become 0 and 1. A start centre outside the end circle moves in by 1.01 times its
// excess over the radius less 0.01: (100 - 49.99) * 1.01 = 50.51, which puts it at 49.49, inside
// the circle of 50.
TEST(MetalPathDrawing, RadialRadiiAndStartCentreAreAdjusted)
{
    const RadialCase cases[] = {
        {"start above end", Point(0, 0), Point(0, 0), 10, 5, 4, 5, 0},
        {"equal radii below 1", Point(0, 0), Point(0, 0), 0.5, 0.5, 0, 1, 0},
        {"inside stays", Point(10, 0), Point(0, 0), 0, 50, 0, 50, 10},
        {"outside start moves in", Point(100, 0), Point(0, 0), 0, 50, 0, 50, 100 - (100 - 49.99) * 1.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto in =
            MNBaseMetalDrawingContext::radialGradientInputs(c.startCenter, c.endCenter, c.startRadius, c.endRadius);
        // The results are single precision, so the expected doubles are narrowed first; the
        // centres keep a tolerance instead.
        EXPECT_FLOAT_EQ(in.startRadius, static_cast<float>(c.expectedR0));
        EXPECT_FLOAT_EQ(in.endRadius, static_cast<float>(c.expectedR1));
        EXPECT_NEAR(in.startCenter.x, c.expectedStartX, 1e-3);
        EXPECT_NEAR(in.startCenter.y, 0, 1e-9);
    }
    EXPECT_NEAR(100 - MNBaseMetalDrawingContext::radialGradientInputs(Point(100, 0), Point(0, 0), 0, 50).startCenter.x,
                50.51, 0.01);
}

TEST(MetalPathDrawing, GradientsColourAlongTheirGeometry)
{
    TextureTarget target(100, 40);
    auto& c = *target.context;
    auto gradient = MNGradient::createWithStartAndEnd(1, 0, 0, 1, 0, 0, 1, 1);
    auto square = MNPathDescriptor::create(platform::Path::fromRect(Rect(0, 0, 100, 20)));
    // The axis runs from x = 0 to 100, so column 50, with its middle at 50.5, is about half red
    // and half blue.
    c.fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        square, gradient, Rect(), Point(0, 0), Point(100, 0), 1, 0, {});
    // Coinciding points still draw (the end moves a little in x).
    auto top = MNPathDescriptor::create(platform::Path::fromRect(Rect(0, 20, 50, 20)));
    c.fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        top, gradient, Rect(), Point(25, 30), Point(25, 30), 0, 0, {});
    auto right = MNPathDescriptor::create(platform::Path::fromRect(Rect(50, 20, 50, 20)));
    c.fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
        right, gradient, Rect(), Point(75, 30), Point(75, 30), 0, 20, 1, 0, {});
    target.finish();
    EXPECT_THAT(target.at(0, 10), BGRANear(0, 0, 255, 255));
    EXPECT_THAT(target.at(99, 10), BGRANear(255, 0, 0, 255));
    const auto middle = target.at(50, 10);
    EXPECT_NEAR(middle[0], 128, 4);
    EXPECT_NEAR(middle[2], 128, 4);
    EXPECT_EQ(target.at(10, 30)[3], 0); // alpha 0 still draws, transparently
    // This pixel's middle is 0.7 from the centre, 3.5 percent of the radius 20, so red is still
    // about 246. The corner (99, 39) is some 26 away, past the end radius, where the end colour
    // carries on.
    EXPECT_GT(target.at(75, 30)[2], 240);
    EXPECT_GT(target.at(99, 39)[0], 240);
}

TEST(MetalPathDrawing, LineAnglesRoundToTenthsAndFlipIntoTheUpperHalf)
{
    // 44.96 degrees is 449.6 tenths, which rounds to 450. Straight down stays at -90 and is not
    // turned into 90.
    EXPECT_DOUBLE_EQ(MNBaseMetalDrawingContext::lineAngleInDegrees(
                         Point(std::cos(44.96 * M_PI / 180), std::sin(44.96 * M_PI / 180))),
                     45.0);
    EXPECT_DOUBLE_EQ(MNBaseMetalDrawingContext::lineAngleInDegrees(Point(0, 5)), 90.0);
    EXPECT_DOUBLE_EQ(MNBaseMetalDrawingContext::lineAngleInDegrees(Point(0, -5)), -90.0);

    TextureTarget target(20, 20);
    auto& c = *target.context;
    c.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        Point(10, 10), Point(0, 10), 2, Color::black(), 1, 0);
    // The line runs leftwards, a direction of 180 degrees, but is recorded as 0: with its ends
    // swapped it covers the same pixels.
    EXPECT_DOUBLE_EQ(c.drawStatistics().lastLineAngleDegrees, 0.0);
    // Stroking a line must leave the caller's transform as it was, here the identity, or later
    // draws would be turned with it.
    EXPECT_TRUE(c.transform() == platform::AffineTransform());
    target.finish();
    // Two wide around y = 10, the line fills rows 9 and 10 for columns 0 to 9; column 11 lies past
    // its start and row 12 above it.
    EXPECT_EQ(target.at(1, 9)[3], 255);
    EXPECT_EQ(target.at(9, 10)[3], 255);
    EXPECT_EQ(target.at(11, 10)[3], 0);
    EXPECT_EQ(target.at(5, 12)[3], 0);
}

// Counts the column's pixels with alpha above 127, whether or not they touch, so a caller must
// pick a column that crosses one band alone.
int opaqueRunInColumn(const TextureTarget& target, int x, int height)
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        if (target.at(x, y)[3] > 127)
            ++count;
    return count;
}

// With scale 3 and contents scale 4 the line lies at 5 * 3 * 4 = 60 pixels up, from column 12 to
// 180. Its width is 1 * 4 = 4 pixels; were it to follow the transform it would be 12.
TEST(MetalPathDrawing, StrokeWidthFollowsContentsScaleButNotTheTransform)
{
    TextureTarget target(200, 200, 4.0);
    auto& c = *target.context;
    c.setTransform(platform::transformMakeScale(3, 3));
    c.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        pathOf({Point(1, 5), Point(15, 5)}, false), 1, Color::black(), 1, 0);
    // Under a 90-degree rotation the band stays perpendicular to its (now vertical) segment.
    c.setTransform(platform::transformRotate(platform::transformMakeTranslation(40, 0), M_PI / 2));
    // The rotation applies before the move: (5, 0) turns to (0, 5) and then lands on (40, 5). In
    // pixels the line stands at x = 160 from 20 to 180, so row 100 meets it and not the first
    // line, and column 100 meets the first line alone.
    c.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        pathOf({Point(5, 0), Point(45, 0)}, false), 1, Color::black(), 1, 0);
    target.finish();
    EXPECT_EQ(opaqueRunInColumn(target, 100, 200), 4);
    int horizontal = 0;
    for (int x = 140; x < 180; ++x)
        if (target.at(x, 100)[3] > 127)
            ++horizontal;
    EXPECT_EQ(horizontal, 4);
}

TEST(MetalPathDrawing, TranslucentStrokeJoinsAreNotDarker)
{
    TextureTarget target(40, 40, 1.0, 4);
    // The bands overlap where x is 27 to 30 and y 17 to 20. Blended twice, alpha 0.5 would build
    // up to 0.75, about 191 instead of 128.
    target.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        pathOf({Point(5, 20), Point(30, 20), Point(30, 5)}, false), 6, Color::rgb(0, 0, 1, 0.5), 1, 0);
    EXPECT_EQ(target.context->renderPassStack().size(), 1u);
    target.finish();
    const auto straight = target.at(15, 20);
    EXPECT_THAT(straight, BGRANear(128, 0, 0, 128));
    // (28, 18) lies in both bands.
    EXPECT_THAT(target.at(28, 18), BGRANear(straight[0], 0, 0, straight[3]));
}

// The layer's pass covers 80 x 40 pixels against the context's 200 x 100, and clip space spans
// either one. The stroke's width has to be worked out for the pass in use, or the same 6 points
// would differ in thickness between the two.
TEST(MetalPathDrawing, StrokeInsideASubRectLayerKeepsItsWidth)
{
    TextureTarget target(200, 100);
    auto& c = *target.context;
    c.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        pathOf({Point(10, 50), Point(90, 50)}, false), 6, Color::black(), 1, 0);
    c.beginTransparencyLayerWithTransparencyWithBlendModeInRect(1.0, 0, Rect(100, 30, 80, 40));
    c.strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        pathOf({Point(110, 50), Point(170, 50)}, false), 6, Color::black(), 1, 0);
    c.endTransparencyLayer();
    target.finish();
    EXPECT_EQ(opaqueRunInColumn(target, 50, 100), 6);
    EXPECT_EQ(opaqueRunInColumn(target, 140, 100), 6);
}

// Exposes the chunked draw for a buffer of an exact vertex count.
class ChunkingContext : public MNTextureMetalDrawingContext
{
public:
    using MNBaseMetalDrawingContext::drawVerticesInChunks;
};

TEST(MetalPathDrawing, VertexBufferLimitSplitsDrawCalls)
{
    // The chunk limit depends on the device, which is set for the whole process, so it is replaced
    // before the counts are asked for.
    auto device = platform::gpu::Device::create("NVIDIA Test Device");
    MNDrawingContextProvider::setMetalDevice(device);
    EXPECT_EQ(MNBaseMetalDrawingContext::vertexChunkCountForPrimitiveBytes(48), 3840u);
    EXPECT_EQ(MNBaseMetalDrawingContext::vertexChunkCountForPrimitiveBytes(96), 1536u);

    auto provider = MNDrawingContextProvider::create();
    auto context = std::make_shared<ChunkingContext>();
    context->initWithContextProviderAndWidthAndHeightAndContentsScale(provider, 10, 10, 1);
    context->setSampleCount(1);
    context->beginDrawingToImageDescriptor();
    // Room for 10000 vertices of 16 bytes. A triangle takes 3 * 16 = 48 bytes, and 3840 is a
    // multiple of 3, so no triangle is split between two draws; the last draw takes the rest,
    // 10000 - 2 * 3840 = 2320.
    auto buffer = device->newBufferWithLength(10000 * 16);
    auto* encoder = context->currentRenderPass()->metalRenderEncoder().get();
    ASSERT_NE(encoder, nullptr);
    context->drawVerticesInChunks(*encoder, buffer, 16, MNBaseMetalDrawingContext::vertexChunkCountForPrimitiveBytes(48));
    EXPECT_THAT(context->drawStatistics().lastChunkSizes, testing::ElementsAre(3840u, 3840u, 2320u));
    auto image = context->endDrawingToImageDescriptor();
    image->teardown();
    context->teardown();
    // Puts the system's device back for the tests that follow; the count of 0 then confirms that
    // the limit went with the test device.
    MNDrawingContextProvider::setMetalDevice(platform::gpu::Device::systemDefault());
    EXPECT_EQ(MNBaseMetalDrawingContext::vertexChunkCountForPrimitiveBytes(48), 0u);
}

TEST(MetalPathDrawing, StrokeVerticesAreCachedPerFlatness)
{
    TextureTarget target(20, 20);
    auto path = pathOf({Point(2, 2), Point(18, 2), Point(18, 18)});
    target.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        path, 1, Color::black(), 1, 0);
    auto first = path->cachedMetalStrokeVerticesBuffer();
    ASSERT_NE(first, nullptr);
    // The closed triangle has three segments, the closing one included, at 192 bytes each.
    EXPECT_EQ(first->length(), 3u * 192u);
    target.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        path, 1, Color::black(), 1, 0);
    EXPECT_EQ(path->cachedMetalStrokeVerticesBuffer(), first);
    target.context->setFlatnessForPathTriangulation(0.5);
    target.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        path, 1, Color::black(), 1, 0);
    // These straight lines look the same at either flatness, yet the cached buffer is replaced:
    // the flatness value decides, not the shape.
    EXPECT_NE(path->cachedMetalStrokeVerticesBuffer(), first);
    EXPECT_DOUBLE_EQ(path->flatnessOfCachedMetalStrokeVertices(), 0.5);
    // Strokes with alpha 0 draw nothing, even as copies.
    const auto calls = target.context->drawStatistics().drawCalls;
    target.context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        path, 1, Color::black(), 0, 17);
    // Strokes differ from fills here: a fill in copy mode at alpha 0 is still drawn.
    EXPECT_EQ(target.context->drawStatistics().drawCalls, calls);
    target.finish();
}

} // namespace

namespace {

// Compositors on several threads draw the same objects through one provider: the path
// descriptors' caches and the provider's pipeline cache are shared between them.
TEST(MetalPathDrawing, ContextsOnSeveralThreadsShareProviderAndPaths)
{
    auto provider = MNDrawingContextProvider::create();
    auto starPath = pentagram(32, 32, 28);
    auto outline = pathOf({Point(4, 4), Point(60, 4), Point(60, 12)});
    // Sized before the threads start, so each thread writes its own element and the vector never
    // moves; no lock is needed.
    std::vector<std::array<int, 4>> centres(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                auto context = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(
                    provider->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
                        64, 64, 1));
                // Alternating between two flatness values makes the threads keep replacing the
                // cached vertices of paths that other threads are drawing at the same moment.
                context->setFlatnessForPathTriangulation(round % 2 ? 0.1 : 0.2);
                context->beginDrawingToImageDescriptor();
                context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(starPath, Color::black(), 1, 0);
                context->strokePathWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                    outline, 2, Color::rgb(1, 0, 0), 0.5, 0);
                auto image = context->endDrawingToImageDescriptor();
                // Read before the image is torn down. Each round overwrites the last, so the final
                // check sees the result of round 20.
                centres[t] = rendertest::bgraAt(image->createCGImageRef(), 32, 32);
                image->teardown();
                context->teardown();
            }
        });
    // The results may be read only after every thread has been joined.
    for (auto& thread : threads)
        thread.join();
    // The stroke stays in the lower part and along the right, clear of (32, 32), so opaque black
    // there shows that the star was filled whole.
    for (const auto& centre : centres)
        EXPECT_THAT(centre, BGRANear(0, 0, 0, 255));
}

} // namespace
