// The perspective and inverted perspective shadows: the image rect and the warp's corners from
// the parameters, the plane each makes through a compositor (its flags, rect, fade, density),
// wireframe and geometry-only passes, and their model side (defaults, archive, the fading a file
// without it reads).

#include "tests/core/shadows/ShadowTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNInvertedPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowPass.h"

#include <cmath>

using namespace shadowtest;
using platform::Point;
using platform::Rect;
using Values = MNPerspectiveShadowPass::Values;

namespace {

Values valuesWith(float xOffset, float inset, float expand, bool inverted)
{
    Values v;
    v.xOffset = xOffset;
    v.inset = inset;
    v.expand = expand;
    v.height = 1;
    v.inverted = inverted;
    return v;
}

// A green 60 x 60 square at (70, 100) with the filter.
template <class Filter> struct Scene {
    Canvas canvas{platform::Size{300, 300}};
    std::shared_ptr<MNRectObject> square;
    std::shared_ptr<Filter> shadow;
    Scene()
    {
        square = canvas.place<MNRectObject>({70, 100, 60, 60});
        added<MNFillWithColorFilter>(square)->setColor(platform::Color::rgb(0, 0.6, 0, 1));
        shadow = added<Filter>(square);
        shadow->setRadius(0);
        shadow->setXOffset(0);
        shadow->setYOffset(0);
        shadow->setHeight(0.5f);
        shadow->setOpacity(1);
        shadow->setFading(1);
    }
    std::shared_ptr<BitmapPlane> plane(const MNCompositor& compositor) const
    {
        return std::dynamic_pointer_cast<BitmapPlane>(planeOf(compositor, square, *shadow));
    }
};

// The mean alpha of the image's rows [from, to) counted from the bottom.
double meanAlphaOfRows(const platform::Image& image, int from, int to)
{
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, from); y < std::min(image.height(), to); ++y)
        for (int x = 0; x < image.width(); ++x) {
            sum += bgraAt(image, x, y)[3];
            ++count;
        }
    return count ? sum / count : 0;
}

} // namespace

TEST(PerspectiveShadow, TheImageRectGrowsForSlantInsetAndExpansion)
{
    const Rect u(10, 20, 100, 50);
    struct Row {
        const char* what;
        Values values;
        Rect r;
    };
    const std::vector<Row> rows = {
        {"plain", valuesWith(0, 0, 0, false), u},
        {"slant right", valuesWith(30, 0, 0, false), {10, 20, 130, 50}},
        {"slant left grows left", valuesWith(-30, 0, 0, false), {-20, 20, 130, 50}},
        {"a positive inset narrows only the far edge", valuesWith(0, 0.5f, 0, false), u},
        {"a negative inset widens by inset x width each side", valuesWith(0, -0.5f, 0, false), {-40, 20, 200, 50}},
        {"expansion rounds up, each side", valuesWith(0, 0, 10.2f, true), {-1, 20, 122, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(MNPerspectiveShadowPass::imageRectForUnionRect(u, row.values, 1), row.r);
    }
    // Effects scaling scales the slant.
    EXPECT_EQ(MNPerspectiveShadowPass::imageRectForUnionRect(u, valuesWith(30, 0, 0, false), 2), Rect(10, 20, 160, 50));
    // A tiny silhouette still has a pixel.
    EXPECT_EQ(MNPerspectiveShadowPass::imageRectForUnionRect(Rect(0, 0, 0.2, 0.3), valuesWith(0, 0, 0, false), 1),
              Rect(0, 0, 1, 1));
}

TEST(PerspectiveShadow, TheWarpKeepsTheBaseAndMovesTheFarCorners)
{
    const Rect r(0, 0, 100, 50);
    struct Row {
        const char* what;
        Values values;
        Point topLeft, topRight;
    };
    const std::vector<Row> rows = {
        {"height 1, no inset, no slant: the image corners", valuesWith(0, 0, 0, false), {0, 100}, {200, 100}},
        {"inset 0.5 halves the far edge", valuesWith(0, 0.5f, 0, false), {50, 100}, {150, 100}},
        {"a slant moves both far corners", valuesWith(10, 0, 0, false), {20, 100}, {220, 100}},
        {"inverted: expansion widens the far edge", valuesWith(0, 0, 5, true), {-10, 100}, {210, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto top = MNPerspectiveShadowPass::topCornersForImageRect(r, row.values, 1, 2);
        EXPECT_EQ(top[0], row.topLeft);
        EXPECT_EQ(top[1], row.topRight);
    }
    Values half = valuesWith(0, 0, 0, false);
    half.height = 0.4f;
    EXPECT_NEAR(MNPerspectiveShadowPass::topCornersForImageRect(r, half, 1, 2)[0].y, 40, 1e-4) << "c x R.h x height";
}

TEST(PerspectiveShadow, APlaneBehindTheObjectThatAReflectionWouldMirror)
{
    Scene<MNPerspectiveShadowFilter> scene;
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        auto compositor = scene.canvas.compositor(family);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = scene.plane(*compositor);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->typeFlags(), 0x10000u) << "counts as a glow";
        // Radius 0: the plane is R itself, standing on the bottom edge of the object's planes
        // (its mask plane reaches one point beyond the square).
        EXPECT_EQ(plane->rect(), Rect(69, 99, 62, 62));
        const platform::Image image = imageOf(plane);
        ASSERT_FALSE(image.isNull());
        // Height 0.5: the lower half holds the silhouette, the upper half is clear; fading 1 is
        // one flat colour.
        EXPECT_GT(meanAlphaOfRows(image, 2, 28), 240);
        EXPECT_LT(meanAlphaOfRows(image, 33, 60), 3);
        EXPECT_NEAR(meanAlphaOfRows(image, 2, 6), meanAlphaOfRows(image, 22, 26), 4) << "no fade";
        for (const auto& other : representationOf(*compositor, scene.square)->planes())
            if (other != plane) {
                EXPECT_LT(plane->zOrder(), other->zOrder());
            }
        compositor->teardown();
    }
}

TEST(PerspectiveShadow, FadingOpacityAndBlurShapeTheImage)
{
    Scene<MNPerspectiveShadowFilter> scene;
    const auto imageNow = [&] {
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto image = imageOf(scene.plane(*compositor));
        compositor->teardown();
        return image;
    };
    scene.shadow->setFading(0);
    const platform::Image faded = imageNow();
    ASSERT_FALSE(faded.isNull());
    EXPECT_GT(meanAlphaOfRows(faded, 1, 4), 180) << "full at the base";
    EXPECT_LT(meanAlphaOfRows(faded, 26, 30), 30) << "almost clear at the far edge";

    scene.shadow->setFading(1);
    scene.shadow->setOpacity(0.3f);
    const double light = meanAlphaOfRows(imageNow(), 2, 28);
    scene.shadow->setOpacity(0.9f);
    const double denser = meanAlphaOfRows(imageNow(), 2, 28);
    EXPECT_NEAR(light, 0.3 * 255, 6);
    EXPECT_GT(denser, light * 2.5);

    scene.shadow->setOpacity(1);
    scene.shadow->setRadius(4);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = scene.plane(*compositor);
    ASSERT_TRUE(plane);
    // The blur's room: 2.4 radii each side, rounded up to whole points.
    const double q = 2.4 * 4;
    EXPECT_NEAR(plane->rect().origin.x, 69 - q, 1e-4);
    EXPECT_NEAR(plane->rect().size.width, 62 + 2 * std::ceil(q), 1e-4);
    const platform::Image blurred = imageOf(plane);
    ASSERT_FALSE(blurred.isNull());
    EXPECT_GT(bgraAt(blurred, 3, 20)[3], 0) << "soft beyond the silhouette's side";
    compositor->teardown();
}

// A file can hold any radius; the slider stops at 30. Blurring over 1e30 points asked every pass for
// pictures as large as the size limits allow (gigabytes), so a render uses the slider's largest.
TEST(PerspectiveShadow, ARadiusBeyondTheSliderBlursAsItsLargest)
{
    Scene<MNPerspectiveShadowFilter> scene;
    const auto planeRectWithRadius = [&](float radius) {
        scene.shadow->setRadius(radius);
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = scene.plane(*compositor);
        const Rect rect = plane ? plane->rect() : Rect();
        EXPECT_TRUE(plane && !imageOf(plane).isNull()) << radius;
        compositor->teardown();
        return rect;
    };
    const Rect largest = planeRectWithRadius(30);
    EXPECT_NEAR(largest.size.width, 62 + 2 * std::ceil(2.4 * 30), 1e-4);
    EXPECT_EQ(planeRectWithRadius(1e30f), largest);
    EXPECT_EQ(planeRectWithRadius(INFINITY), planeRectWithRadius(0)) << "an endless radius blurs nothing";
    EXPECT_EQ(scene.shadow->radius(), INFINITY) << "the file's number is kept as it was";
}

TEST(PerspectiveShadow, TheInvertedShadowHangsBelowAndIsAShadow)
{
    Scene<MNInvertedPerspectiveShadowFilter> scene;
    scene.shadow->setExpand(0);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = scene.plane(*compositor);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->typeFlags(), 0x8000u) << "a shadow: reflections leave it out";
    EXPECT_EQ(plane->rect(), Rect(69, 37, 62, 62)) << "below the object";
    const platform::Image image = imageOf(plane);
    ASSERT_FALSE(image.isNull());
    // Upside down: the silhouette fills the top half of the plane, under the object's base.
    EXPECT_GT(meanAlphaOfRows(image, 32, 58), 240);
    EXPECT_LT(meanAlphaOfRows(image, 0, 27), 3);
    compositor->teardown();
}

// At two pixels a point a blurred shadow is made at a coarser scale and drawn enlarged: the
// canvas it gives stays within a few levels of the shadow made at full scale (6 of 255 at most
// where the blurred edge is steepest, a small fraction of a level on average), and a blur too
// small to gain from it leaves the canvas byte for byte as it was.
TEST(PerspectiveShadow, AShadowMadeAtTheBlurredScaleDrawsAsOneMadeAtFullScale)
{
    struct Case {
        const char* name;
        bool inverted;
        float radius, xOffset, inset;
        double workingScale; // at canvas scale 2
        int largest;         // largest difference of a byte, in levels
    };
    const Case cases[] = {
        {"a blur of one point keeps the full scale", false, 1, 0, 0, 2, 0},
        {"radius 1.2 works at 2.5 pixels a point, no more than asked", false, 1.2f, 0, 0, 2, 0},
        {"radius 2 works at 1.5 pixels a point", false, 2, 0, 0, 1.5, 2},
        {"radius 4, slanted and narrowed", false, 4, 12, 0.3f, 1, 6},
        {"radius 12 stops at one pixel a point", false, 12, -8, -0.2f, 1, 2},
        {"the inverted shadow, radius 6", true, 6, 5, 0, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(MNPerspectiveShadowPass::workingScaleForBlur(2, c.radius), c.workingScale);
        // The canvas drawn at two pixels a point, and the scale the shadow's pixels were made at.
        const auto canvasAtScale2 = [&](bool blurredScale, double& madeAt) {
            MNPerspectiveShadowPass::setWorksAtBlurredScale(blurredScale);
            const auto draw = [&](auto& scene) {
                auto compositor = scene.canvas.compositor();
                compositor->setContentsScale(2);
                compositor->rebuildAndRenderObjectRepresentationsSynchronously();
                const auto plane = scene.plane(*compositor);
                madeAt = plane ? plane->contentsScale() : 0;
                auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(2);
                compositor->teardown();
                return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
            };
            platform::Image image;
            if (c.inverted) {
                Scene<MNInvertedPerspectiveShadowFilter> scene;
                scene.shadow->setRadius(c.radius);
                scene.shadow->setXOffset(c.xOffset);
                image = draw(scene);
            } else {
                Scene<MNPerspectiveShadowFilter> scene;
                scene.shadow->setRadius(c.radius);
                scene.shadow->setXOffset(c.xOffset);
                scene.shadow->setInset(c.inset);
                image = draw(scene);
            }
            MNPerspectiveShadowPass::setWorksAtBlurredScale(true);
            return image;
        };
        double fullScale = 0, workingScale = 0;
        const platform::Image full = canvasAtScale2(false, fullScale);
        const platform::Image coarse = canvasAtScale2(true, workingScale);
        EXPECT_DOUBLE_EQ(fullScale, 2);
        EXPECT_DOUBLE_EQ(workingScale, c.workingScale);
        ASSERT_FALSE(full.isNull());
        ASSERT_EQ(coarse.width(), full.width());
        ASSERT_EQ(coarse.height(), full.height());
        int largest = 0;
        double shadowAlpha = 0, differences = 0, covered = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x) {
                const auto a = bgraAt(full, x, y), b = bgraAt(coarse, x, y);
                for (int k = 0; k < 4; ++k) {
                    largest = std::max(largest, std::abs(a[k] - b[k]));
                    differences += std::abs(a[k] - b[k]);
                }
                shadowAlpha += a[3];
                covered += a[3] > 0 || b[3] > 0 ? 4 : 0;
            }
        EXPECT_LE(largest, c.largest);
        EXPECT_LE(differences, 0.25 * covered) << "a quarter of a level on average where anything is drawn";
        EXPECT_GT(shadowAlpha, 255.0 * 60 * 60 * 4) << "the square and its shadow are drawn";
    }
    EXPECT_DOUBLE_EQ(MNPerspectiveShadowPass::workingScaleForBlur(1, 10), 1) << "never below the scale asked for";
    EXPECT_DOUBLE_EQ(MNPerspectiveShadowPass::workingScaleForBlur(0.5, 10), 0.5);
    EXPECT_DOUBLE_EQ(MNPerspectiveShadowPass::workingScaleForBlur(3, 0), 3) << "no blur, no coarser pixels";
    EXPECT_DOUBLE_EQ(MNPerspectiveShadowPass::workingScaleForBlur(3, INFINITY), 3);
}

TEST(PerspectiveShadow, WireframeKeepsAPlaneWithoutImageAndMovingOnlyMovesIt)
{
    Scene<MNPerspectiveShadowFilter> scene;
    {
        auto compositor = scene.canvas.compositor(0, 2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = scene.plane(*compositor);
        ASSERT_TRUE(plane);
        EXPECT_FALSE(plane->imageDescriptor());
        compositor->teardown();
    }
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = scene.plane(*compositor);
    ASSERT_TRUE(plane);
    const auto image = plane->imageDescriptor();
    ASSERT_TRUE(image);
    auto representation = representationOf(*compositor, scene.square);
    // A geometry-only pass after the object moved: the same image at a new place.
    auto t = scene.square->maskTransform();
    t.tx += 15;
    scene.square->setMaskTransform(t);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(scene.plane(*compositor), plane);
    EXPECT_EQ(plane->rect().origin.x, 84);
    EXPECT_EQ(plane->imageDescriptor(), image) << "no new image";
    // A pass with no flag leaves it as it is; an opacity of nothing drops it.
    scene.shadow->setOpacity(0);
    EXPECT_TRUE(scene.shadow->
        alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            representation, 1, *compositor, true, true, 0).empty());
    compositor->teardown();
}

TEST(PerspectiveShadow, DefaultsArchivesAndAMissingFading)
{
    Canvas canvas;
    auto square = canvas.place<MNRectObject>({0, 0, 100, 100});
    auto perspective = added<MNPerspectiveShadowFilter>(square);
    EXPECT_NEAR(perspective->radius(), 1, 1e-6) << "2 at 200 points";
    EXPECT_NEAR(perspective->xOffset(), 20, 1e-5);
    EXPECT_EQ(perspective->height(), 0.4f);
    EXPECT_EQ(perspective->opacity(), 0.6f);
    EXPECT_EQ(perspective->fading(), 0.4f);
    EXPECT_EQ(perspective->defaultFilterPlacement(), 6);
    ASSERT_TRUE(perspective->colorHandle());
    auto inverted = added<MNInvertedPerspectiveShadowFilter>(square);
    EXPECT_NEAR(inverted->expand(), 10, 1e-5);

    perspective->setInset(-0.25f);
    perspective->setYOffset(7);
    auto read = archive_test::roundTrip(perspective);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->inset(), -0.25f);
    EXPECT_EQ(read->yOffset(), 7);
    EXPECT_EQ(read->fading(), 0.4f);
    inverted->setYOffset(-3);
    auto readInverted = archive_test::roundTrip(inverted);
    ASSERT_TRUE(readInverted);
    EXPECT_EQ(readInverted->yOffset(), -3);
    EXPECT_NEAR(readInverted->expand(), 10, 1e-5);

    // A file without "fading" shows no fade; one with a fading that is not a number neither.
    for (bool nan : {false, true}) {
        auto older = archive_test::readRoot<MNPerspectiveShadowFilter>(
            archive_test::archiveWithKeys<MNPerspectiveShadowFilter>([nan](platform::KeyedArchiver& coder) {
                coder.encodeFloat(2, "radius");
                if (nan)
                    coder.encodeFloat(NAN, "fading");
            }));
        ASSERT_TRUE(older);
        EXPECT_EQ(older->fading(), 1);
        EXPECT_EQ(older->radius(), 2);
        EXPECT_EQ(older->opacity(), 0);
        ASSERT_TRUE(older->colorHandle()) << "black in place of the missing colour";
        older->teardown();
    }
}
