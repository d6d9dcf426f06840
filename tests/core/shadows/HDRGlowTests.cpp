// The HDR glow through the compositor: one plane in front of or behind the object, what the
// strength and the opacity do, how far it reaches and how large its image may grow, and what
// the radius setter records.

#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageKernels.h"

using namespace shadowtest;
using platform::Rect;

namespace {

// A bright yellow square at (70, 70, 60, 60) on a dark 200 x 200 canvas with an HDR glow.
struct Scene {
    // Declared first, so it is built before the constructor places shapes in its container and
    // destroyed after the pointers below have been released.
    Canvas canvas;
    std::shared_ptr<MNRectObject> dark;
    std::shared_ptr<MNRectObject> square;
    std::shared_ptr<MNHDRGlowFilter> glow;

    Scene()
    {
        // Placed before the square so that it lies beneath it. Its red is only 0.05, which leaves
        // room to measure the glow's light in that channel.
        dark = placeFilled<MNRectObject>(canvas.container, Rect(0, 0, 200, 200), platform::Color::rgb(0.05, 0.05, 0.1, 1));
        square = placeFilled<MNRectObject>(canvas.container, Rect(70, 70, 60, 60), platform::Color::rgb(1, 0.9, 0.2, 1));
        glow = added<MNHDRGlowFilter>(square);
        // The expected rectangles below rest on this radius: the glow reaches two radii, 16
        // points, past each edge of the square's plane.
        glow->setRadius(8);
    }
    // Gives null both when the glow has no plane and when its plane is not a BitmapPlane, so
    // callers check the result before reading from it. The answer reflects the compositor's last
    // rebuild, so a changed setting needs another rebuild first.
    std::shared_ptr<BitmapPlane> plane(const MNCompositor& compositor) const
    {
        return std::dynamic_pointer_cast<BitmapPlane>(planeOf(compositor, square, *glow));
    }
};

} // namespace

// Checks each placement twice: first the plane's geometry and sorting in a compositor, then the
// pixels drawn by both context families, compared with the same scene without its glow.
TEST(HDRGlow, AGlowPlaneInFrontOrBehindThatLightsUpTheSurroundings)
{
    Scene scene;
    // The reference is drawn with the glow switched off, which is then switched on again because
    // the loop below uses the same scene.
    const platform::Image plain = [&] {
        scene.glow->setEnabled(false);
        auto image = scene.canvas.render(0, 1);
        scene.glow->setEnabled(true);
        return image;
    }();
    for (std::int32_t placement : {MNHDRGlowFilter::kPlacementFront, MNHDRGlowFilter::kPlacementBack}) {
        SCOPED_TRACE(placement);
        scene.glow->setPlacement(placement);
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = scene.plane(*compositor);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->typeFlags(), Plane::kTypeFlagInnerOverContent);
        // The square's plane is one point larger than the square on each side, 69 to 131. Going 16
        // points further gives 53 to 147, a width of 62 + 32 = 94.
        EXPECT_EQ(plane->rect(), Rect(53, 53, 94, 94)) << "two radii on every side of the square's plane";
        ASSERT_TRUE(plane->imageDescriptor());
        EXPECT_EQ(plane->sorting() < 0, placement == MNHDRGlowFilter::kPlacementBack) << "behind the object's planes";
        compositor->teardown();
        for (std::int32_t family : {0, 1}) {
            const platform::Image image = scene.canvas.render(family, 1);
            // Index 2 is red in BGRA order. At scale 1, x = 66 lies 4 points left of the square's
            // edge at 70 and inside the glow's reach, while x = 20 below lies well outside the
            // reach, which ends at 53. One reference serves both families, so the limits leave
            // some tolerance.
            EXPECT_GT(bgraAt(image, 66, 100)[2], bgraAt(plain, 66, 100)[2] + 30) << "the dark around the square lights up";
            EXPECT_LT(bgraAt(image, 20, 100)[2], bgraAt(plain, 20, 100)[2] + 3) << "far away nothing changes";
        }
    }
}

// Opacity and strength act differently at zero: an opacity of 0 stays on the plane as its own
// value, while a strength of 0 or less takes the plane away. One compositor is kept throughout, so
// every change also tests the update of existing planes.
TEST(HDRGlow, StrengthSwitchesItOffAndOpacityIsThePlanes)
{
    Scene scene;
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(scene.plane(*compositor));
    scene.glow->setOpacity(0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = scene.plane(*compositor);
    ASSERT_TRUE(plane) << "opacity 0 keeps the plane";
    EXPECT_EQ(plane->opacity(), 0);
    scene.glow->setOpacity(0.25f);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // 0.25 has an exact binary form, so the float setting can be compared with a double without a
    // tolerance.
    EXPECT_EQ(scene.plane(*compositor)->opacity(), 0.25);
    for (float strength : {0.f, -1.f}) {
        scene.glow->setStrength(strength);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_FALSE(scene.plane(*compositor)) << strength << ": no plane, the earlier one goes";
        // Brings the plane back, so that the next strength again has one to remove and the
        // wireframe part starts with a glow that is switched on.
        scene.glow->setStrength(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_TRUE(scene.plane(*compositor));
    }
    compositor->teardown();

    // Wireframe: the plane without an image, with its opacity and blend mode.
    scene.glow->setBlendMode(2);
    auto wireframe = scene.canvas.compositor(0, Plane::kRenderingModeWireframe);
    wireframe->rebuildAndRenderObjectRepresentationsSynchronously();
    auto bare = scene.plane(*wireframe);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->imageDescriptor());
    EXPECT_EQ(bare->opacity(), 0.25);
    EXPECT_EQ(bare->blendMode(), 2);
    wireframe->teardown();
}

TEST(HDRGlow, MovingTheObjectMovesThePlaneWithoutANewImage)
{
    Scene scene;
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = scene.plane(*compositor);
    ASSERT_TRUE(plane && plane->imageDescriptor());
    // Keeps the descriptor from before the move; comparing it afterwards shows that the image was
    // reused and not drawn again.
    const auto image = plane->imageDescriptor();
    // The size stays 60 x 60 while the origin goes from (70, 70) to (90, 60). The plane must
    // follow by the same +20 and -10, from (53, 53) to (73, 43).
    scene.square->setMaskTransform(platform::AffineTransform(60, 0, 0, 60, 90, 60));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_EQ(scene.plane(*compositor), plane);
    EXPECT_EQ(plane->imageDescriptor(), image);
    EXPECT_EQ(plane->rect(), Rect(73, 43, 94, 94));
    compositor->teardown();
}

TEST(HDRGlow, HugeRadiiLowerTheScaleAndUseAtMost1024Taps)
{
    // The weight table: 2 ceil(r) taps, at most 1,024; none for a radius not above 0.
    EXPECT_EQ(MNImageKernels::hdrGlowWeightsForRadius(600).size(), 1024u);
    // 7.2 rounds up to 8, which gives 2 x 8 = 16 taps. The radius of 600 above would need 1,200
    // and is cut to the limit.
    EXPECT_EQ(MNImageKernels::hdrGlowWeightsForRadius(7.2f).size(), 16u);
    EXPECT_TRUE(MNImageKernels::hdrGlowWeightsForRadius(0).empty());
    // NaN fails every ordered comparison, so a plain test for radii of 0 or less would let it
    // through.
    EXPECT_TRUE(MNImageKernels::hdrGlowWeightsForRadius(NAN).empty());

    // The image never grows past the largest context, a quarter of it a side when the
    // compositor lowers the quality of such filters.
    const platform::Size largest = MNDrawingContextProvider::maximumDrawingContextSizeForType(1);
    // Far wider than it is high, so the width alone decides the scale. At the requested scale of 2
    // it would need 80,000 pixels.
    const Rect wide(0, 0, 40000, 100);
    const double full = MNHDRGlowFilter::contentsScaleForImageRectWithContentsScaleReducedQuality(wide, 2, false);
    const double reduced = MNHDRGlowFilter::contentsScaleForImageRectWithContentsScaleReducedQuality(wide, 2, true);
    EXPECT_DOUBLE_EQ(wide.size.width * full, largest.width);
    EXPECT_DOUBLE_EQ(wide.size.width * reduced, largest.width / 4);
    // Needs only 200 x 200 pixels at scale 2, so even reduced quality leaves the scale alone.
    EXPECT_DOUBLE_EQ(MNHDRGlowFilter::contentsScaleForImageRectWithContentsScaleReducedQuality(Rect(0, 0, 100, 100), 2, true), 2)
        << "small images keep their scale";

    // Through the compositor: an x radius of 600 points (beyond the editor's largest, 100) reaches
    // as far as the largest and makes a plane within the limits; a radius without end reaches
    // nowhere.
    Scene scene;
    scene.glow->setXRadius(600);
    scene.glow->setYRadius(0);
    auto compositor = scene.canvas.compositor();
    compositor->setReduceQualityOfFiltersNotRequiringFullResolution(true);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = scene.plane(*compositor);
    ASSERT_TRUE(plane);
    // The square's plane is 62 points wide, and two radii of 100 on both sides add 400, giving
    // 462. An uncapped radius of 600 would give 2,462.
    EXPECT_EQ(plane->rect().size.width, 62 + 2 * 2 * 100);
    EXPECT_EQ(plane->rect().size.height, 62) << "no vertical reach: no taps, no division";
    ASSERT_TRUE(plane->imageDescriptor());
    EXPECT_LE(plane->imageDescriptor()->size().width, largest.width / 4);
    // An infinite radius is not cut to 100 like the finite one: the plane remains, but at the bare
    // 62 points.
    scene.glow->setXRadius(INFINITY);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    plane = scene.plane(*compositor);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->rect().size.width, 62);
    compositor->teardown();
}

TEST(HDRGlow, TheRadiusSetsBothDirectionsInTwoStepsAndTheFilterRectGrowsByTwoRadii)
{
    Canvas canvas;
    auto reports = std::make_shared<ChangeReports>();
    canvas.container->changeManager()->addDelegate(reports);
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto glow = added<MNHDRGlowFilter>(rect);
    glow->setXRadius(3);
    glow->setYRadius(5);
    // Clears what the set-up recorded, so that the undo count and the reported keys below come
    // from the one radius change alone.
    canvas.undo->removeAllActions();
    reports->keys.clear();
    // The key "radius" writes through to both directions, x before y. Each direction reports its
    // key twice and records its own undo action; "radius" itself is never reported.
    glow->setValueForKey(platform::Value(12.f), "radius");
    EXPECT_EQ(glow->xRadius(), 12);
    EXPECT_EQ(glow->yRadius(), 12);
    EXPECT_EQ(floatOf(glow->valueForKey("radius")), 12);
    EXPECT_EQ(reports->keys, (std::vector<std::string>{"xRadius", "xRadius", "yRadius", "yRadius"}));
    EXPECT_EQ(canvas.undo->undoCount(), 2u) << "two undo actions";
    canvas.container->changeManager()->removeDelegate(reports);

    Rect mask(1, 2, 3, 4);
    Rect grown = Rect(0, 0, 100, 100);
    // Makes the two radii differ, 12 and 2, so that a mix-up of the directions would show: 24
    // points are added left and right, 4 above and below.
    glow->setYRadius(2);
    glow->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        Rect(0, 0, 100, 100), Rect(0, 0, 100, 100), mask, grown, *rect);
    EXPECT_EQ(grown, Rect(-24, -4, 148, 108));
    EXPECT_EQ(mask, Rect(1, 2, 3, 4)) << "the mask rectangle stays";
}

TEST(HDRGlow, ItGlowsWhatEarlierGlowsDrewButNotShadows)
{
    Scene scene;
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const Rect alone = scene.plane(*compositor)->rect();
    compositor->teardown();

    // A glow before it widens what it glows; a drop shadow does not.
    auto filters = scene.square->filterCollection()->filters();
    // The list taken above is a copy, so the insertions change nothing in the object until
    // setFilters hands the list back.
    auto outer = MNBaseFilter::createNewFilter<MNGlowFilter>();
    outer->assignDefaultValuesForNewlyCreatedFilterForObject(scene.square);
    outer->setRadius(5);
    auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
    shadow->assignDefaultValuesForNewlyCreatedFilterForObject(scene.square);
    shadow->setXOffset(40);
    // Inserting before the last entry keeps the HDR glow at the end, so the new filter counts as
    // an earlier one. The list ends as shadow, outer glow, HDR glow.
    filters.insert(filters.end() - 1, shadow);
    scene.square->filterCollection()->setFilters(filters);
    auto withShadow = scene.canvas.compositor();
    withShadow->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(scene.plane(*withShadow)->rect(), alone) << "shadows are not glowed";
    withShadow->teardown();
    filters.insert(filters.end() - 1, outer);
    scene.square->filterCollection()->setFilters(filters);
    auto withGlow = scene.canvas.compositor();
    withGlow->rebuildAndRenderObjectRepresentationsSynchronously();
    // The outer glow of radius 5 widens the result by 15 points on each side, from (53, 53, 94,
    // 94) to (38, 38, 124, 124). The shadow is still in the list and adds nothing.
    EXPECT_EQ(scene.plane(*withGlow)->rect(), platform::rectInset(alone, -15, -15)) << "the glow's reach is glowed too";
    withGlow->teardown();
}
