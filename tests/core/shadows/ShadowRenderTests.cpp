// The blurred-plane pass of the shadows and glows, through a compositor as the canvas runs it:
// the path plane of a hard drop shadow, the blurred bitmap plane (rectangles, image scale, size
// limits, blur), plane identity across passes, geometry-only moves, wireframe mode, what switches
// the plane off, the see-through and glow colourings and the bottom-shadow band.

#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/filters/shadows/MNBottomShadowFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/filters/shadows/MNSeeThroughBottomShadowFilter.h"
#include "core/filters/shadows/MNSeeThroughShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNBackgroundObject.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

using namespace shadowtest;
using platform::Rect;

namespace {

// Tests that call this do so before adding a shadow or glow, so the fill is the first entry in the
// filter collection. Two of them later keep only filters().front() and rely on it being this fill.
std::shared_ptr<MNFillWithColorFilter> fillRed(const std::shared_ptr<MNBaseObject>& object)
{
    auto fill = added<MNFillWithColorFilter>(object);
    fill->setColor(platform::Color::rgb(1, 0, 0, 1));
    return fill;
}

// Moves the object by (dx, dy) without changing it.
void moveBy(const std::shared_ptr<MNRectObject>& object, double dx, double dy)
{
    // Works on a copy of the transform and writes it back with only the translation changed, so
    // any scale or rotation stays. A positive dy moves the object up, the opposite sense to a
    // shadow's y offset.
    auto t = object->maskTransform();
    t.tx += dx;
    t.ty += dy;
    object->setMaskTransform(t);
}

} // namespace

// --- Drop shadow -----------------------------------------------------------------------------------------

TEST(DropShadow, Radius0OnAShapeIsTheExactOutlineMovedAsAPathPlane)
{
    // The numbers used below: the outline (10, 10, 100, 50) moves by (5, -7) to x 15..115 and y
    // 3..53. The fill's alpha 0.5 times the plane's opacity 0.8 gives 0.4, so a covered pixel has
    // blue and alpha 0.4 x 255 = 102.
    Canvas canvas;
    // The mask plane is the object's rect grown by one point: (9, 9, 102, 52).
    auto rect = canvas.place<MNRectObject>({10, 10, 100, 50});
    auto shadow = added<MNShadowFilter>(rect);
    shadow->setRadius(0);
    shadow->setXOffset(5);
    shadow->setYOffset(7);
    shadow->setOpacity(0.8f);
    setColor(shadow->colorHandle(), 0, 0, 1, 0.5);
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        auto compositor = canvas.compositor(family);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = std::dynamic_pointer_cast<PathPlane>(planeOf(*compositor, rect, *shadow));
        ASSERT_TRUE(plane) << "a path plane, no image";
        EXPECT_EQ(plane->typeFlags(), 0x8000u);
        // The identifier is derived from the filter, an index and the plane class. The next pass
        // computes the same value again, which is how it can find the plane it made before.
        EXPECT_EQ(plane->identifier(),
                  Representation::planeIdentifierForFilter(shadow.get(), 0, PathPlane::classInfo()));
        // From the mask plane (9, 9): 9 + 5 = 14 and 9 - 7 = 2. The size stays 102 by 52 because
        // radius 0 adds no margin.
        EXPECT_EQ(plane->rect(), Rect(14, 2, 102, 52)) << "moved by (x offset, -y offset)";
        // Compared with the widened float, since double(0.8f) is not the same number as 0.8. If
        // the colour's alpha were in the opacity too, it would count twice in the picture.
        EXPECT_DOUBLE_EQ(plane->opacity(), double(0.8f)) << "the colour's alpha is in the fill";
        ASSERT_TRUE(plane->pathDescriptor());
        // The path is in the plane's own coordinates, so the outline starts at (1, 1), the one
        // point by which the mask plane is grown. The offset appears only in the plane's rect and
        // must not be added to the path as well.
        const Rect outline = plane->pathDescriptor()->boundsOfPath();
        EXPECT_NEAR(outline.origin.x, 1, 1e-9);
        EXPECT_NEAR(outline.origin.y, 1, 1e-9);
        EXPECT_NEAR(outline.size.width, 100, 1e-9);
        EXPECT_NEAR(outline.size.height, 50, 1e-9);
        ASSERT_EQ(plane->pathDrawModifiers().size(), 1u);
        auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(plane->pathDrawModifiers().front());
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->colorAfterModifiers({}), platform::Color::rgb(0, 0, 1, 0.5));
        // Behind the shape.
        for (const auto& other : representationOf(*compositor, rect)->planes()) {
            if (other != plane) {
                EXPECT_LT(plane->zOrder(), other->zOrder());
            }
        }

        // The next pass finds the same plane and keeps one fill.
        rect->markContentAsDirty();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_EQ(planeOf(*compositor, rect, *shadow), plane);
        EXPECT_EQ(plane->pathDrawModifiers().size(), 1u);

        // The picture: the blue shadow where the rectangle does not cover it.
        const platform::Image picture = canvas.render(family);
        // Right of the shape (its corners are rounded, so away from them).
        const auto inside = bgraAt(picture, 112, 30);
        EXPECT_TRUE(near(inside, {102, 0, 0, 102}, 2)) << inside[0] << " " << inside[1] << " " << inside[2] << " " << inside[3];
        EXPECT_EQ(bgraAt(picture, 115, 30)[3], 0) << "sharp: nothing beyond the moved outline";
        // The shadow's lower edge is at y = 3 and the shape starts at y = 10. Row 2 is therefore
        // empty and row 3 is already full shadow, which also proves that the positive y offset
        // moved it down.
        EXPECT_EQ(bgraAt(picture, 60, 2)[3], 0);
        EXPECT_TRUE(near(bgraAt(picture, 60, 3), {102, 0, 0, 102}, 2));
        compositor->teardown();
    }
}

TEST(DropShadow, Radius0WithoutAnOutlineIsASharpBitmapSilhouette)
{
    Canvas canvas;
    // An image object offers no outline to fill, so even radius 0 has to go through the bitmap
    // path. The green pixels make any of the object's own colour that leaks into the black
    // silhouette visible.
    auto photo = canvas.placeImage({20, 20, 60, 40}, solidImage(30, 20, {0, 200, 0, 255}));
    auto shadow = added<MNShadowFilter>(photo);
    shadow->setRadius(0);
    shadow->setXOffset(10);
    shadow->setYOffset(10);
    shadow->setOpacity(0.5f);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, photo, *shadow));
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->typeFlags(), 0x8000u);
    const platform::Image image = imageOf(plane);
    ASSERT_FALSE(image.isNull());
    // Every pixel is black at half the silhouette's coverage: sharp, no soft rim.
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const auto p = pixelAtRow(image, x, y);
            EXPECT_LE(std::max({p[0], p[1], p[2]}), 1);
            if (p[3] > 0) {
                ++covered;
                // Half of 255 is 127.5, rounded to 128. The check covers every pixel that is not
                // empty, so a single half-covered edge pixel would fail it.
                EXPECT_NEAR(p[3], 128, 2) << x << "," << y;
            }
        }
    // The tolerance is one extra row and column: 61 x 41 = 2501 is 101 more than 60 x 40 = 2400.
    // That allows for the silhouette landing on one more pixel each way when it is snapped.
    EXPECT_NEAR(covered, 60 * 40, 60 + 40 + 1);
    compositor->teardown();
}

TEST(DropShadow, Radius10AtScale2BlursTheGrownSilhouetteBySigma20)
{
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        // The canvas is made anew for each family, so neither run can reuse a plane or an image of
        // the other.
        Canvas canvas;
        // The planes' union is (0, 0, 100, 100).
        auto rect = canvas.place<MNRectObject>({1, 1, 98, 98});
        auto shadow = added<MNShadowFilter>(rect);
        shadow->setRadius(10);
        shadow->setXOffset(0);
        shadow->setYOffset(0);
        shadow->setOpacity(1);
        auto compositor = canvas.compositor(family);
        compositor->setContentsScale(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *shadow));
        ASSERT_TRUE(plane);
        // The margin is three radii on each side: 0 - 30 = -30 and 100 + 2 x 30 = 160. At scale 2
        // that is 320 pixels, and the radius of 10 points becomes a sigma of 20 pixels.
        EXPECT_EQ(plane->rect(), Rect(-30, -30, 160, 160));
        EXPECT_EQ(plane->contentsScale(), 2);
        const platform::Image image = imageOf(plane);
        ASSERT_EQ(image.width(), 320);
        ASSERT_EQ(image.height(), 320);
        // The shape's left edge lies at x = 1 pt, 62 pixels into the image; one sigma (20 pixels)
        // outside it the alpha is about 16 % of full, two sigmas inside about 98 %.
        const int row = 160;
        EXPECT_NEAR(pixelAtRow(image, 62 - 20, row)[3], 0.16 * 255, 8);
        EXPECT_NEAR(pixelAtRow(image, 62 + 40, row)[3], 0.98 * 255, 6);
        // Column 2 is 60 pixels, three sigmas, outside the edge, where about 0.1 % of the alpha is
        // left. A larger value here would mean the margin cuts the blur off visibly.
        EXPECT_LT(pixelAtRow(image, 2, row)[3], 3);
        for (int x = 0; x < 320; x += 7) {
            const auto p = pixelAtRow(image, x, row);
            EXPECT_LE(std::max({p[0], p[1], p[2]}), 1) << "black at every coverage";
        }
        compositor->teardown();
    }
}

TEST(DropShadow, OffsetsMoveThePlaneAndAPositiveYOffsetMovesItDown)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({1, 1, 98, 98});
    auto shadow = added<MNShadowFilter>(rect);
    shadow->setRadius(2);
    struct Row {
        float x, y;
        Rect expected;
    };
    // With radius 2 the union (0, 0, 100, 100) grows by 6 to (-6, -6, 112, 112). In the last row x
    // runs from -9.25 to 102.75 and y from -1.5 to 110.5. Snapping outward gives -10..103 and
    // -2..111, hence 113 both ways; rounding to the nearest pixel would cut off part of the blur.
    for (const auto& [x, y, expected] : {Row{0, 0, Rect(-6, -6, 112, 112)}, Row{10, 20, Rect(4, -26, 112, 112)},
                                         Row{-3.25f, -4.5f, Rect(-10, -2, 113, 113)}}) {
        shadow->setXOffset(x);
        shadow->setYOffset(y);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = planeOf(*compositor, rect, *shadow);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->rect(), expected) << x << ", " << y << ": snapped outward to whole pixels";
        compositor->teardown();
    }
}

TEST(DropShadow, PixelAlignedModeSnapsToWholePointsWhateverTheScale)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({1.3, 1.3, 50, 50});
    auto shadow = added<MNShadowFilter>(rect);
    shadow->setRadius(1.1f);
    shadow->setXOffset(2.2f);
    shadow->setYOffset(0);
    // The mask plane (0.3, 0.3, 52, 52) is first snapped to half points, (0, 0, 52.5, 52.5). With
    // a margin of 3.3 and an x offset of 2.2, x runs from -1.1 to just above 58, because the
    // floats 1.1f and 2.2f are slightly too large. Half points give -1.5..58.5, width 60; whole
    // points give -2..59, width 61. Vertically, -3.3..55.8 becomes -3.5..56 or -4..56.
    for (const auto& [mode, expected] : {std::pair{0, Rect(-1.5, -3.5, 60, 59.5)}, std::pair{1, Rect(-2, -4, 61, 60)}}) {
        auto compositor = canvas.compositor(0, mode);
        // Scale 2 is what tells the modes apart: at scale 1 a device pixel is a whole point, and
        // both would snap to the same grid.
        compositor->setContentsScale(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = planeOf(*compositor, rect, *shadow);
        ASSERT_TRUE(plane) << mode;
        EXPECT_EQ(plane->rect(), expected) << "rendering mode " << mode;
        compositor->teardown();
    }
}

TEST(DropShadow, NothingToSeeMakesNoPlaneAndAnEarlierPlaneGoes)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 50, 50});
    auto shadow = added<MNShadowFilter>(rect);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(planeOf(*compositor, rect, *shadow));
    // Each entry alone has to remove the plane: opacity 0, a colour with alpha 0 while the opacity
    // is still 0.6, and a negative opacity, which counts as nothing to see rather than being
    // drawn.
    const std::vector<std::function<void()>> switchOffs = {
        [&] { shadow->setOpacity(0); },
        [&] { setColor(shadow->colorHandle(), 0, 0, 0, 0); },
        [&] { shadow->setOpacity(-1); },
    };
    for (std::size_t i = 0; i < switchOffs.size(); ++i) {
        // Restores both values, since an entry changes only one of them. The plane must be back
        // before the next entry runs, or its absence afterwards would prove nothing.
        shadow->setOpacity(0.6f);
        setColor(shadow->colorHandle(), 0, 0, 0, 1);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        ASSERT_TRUE(planeOf(*compositor, rect, *shadow)) << i;
        switchOffs[i]();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_FALSE(planeOf(*compositor, rect, *shadow)) << i;
    }
    compositor->teardown();
}

TEST(DropShadow, AHugeObjectLowersTheScaleAndTheHugeRadiusNeverAllocatesPastTheLimit)
{
    // The canvas is wider than the bar, so that the size limit under test comes from the shadow's
    // image and not from the canvas.
    Canvas canvas(platform::Size{20000, 1000});
    auto bar = canvas.place<MNRectObject>({1, 1, 9998, 98});
    auto shadow = added<MNShadowFilter>(bar);
    shadow->setRadius(0.5f);
    shadow->setXOffset(0);
    shadow->setYOffset(0);
    auto compositor = canvas.compositor(1);
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, bar, *shadow));
    ASSERT_TRUE(plane);
    // R is (-1.5, -1.5, 10003, 103): 20,006 pixels wide at scale 2.
    EXPECT_EQ(plane->rect(), Rect(-1.5, -1.5, 10003, 103));
    // The width is held to 16368 pixels, so the scale falls from 2 to 16368 / 10003, about 1.636.
    // The rect keeps its size in points; the plane has to report the lowered scale, or the smaller
    // image would be taken for one at scale 2.
    EXPECT_NEAR(plane->contentsScale(), 16368.0 / 10003.0, 1e-9) << "lowered and reported";
    const platform::Image image = imageOf(plane);
    EXPECT_LE(image.width(), 16368);
    EXPECT_GT(image.width(), 16300);

    // A radius without end makes no plane at all.
    shadow->setRadius(INFINITY);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_FALSE(planeOf(*compositor, bar, *shadow));
    compositor->teardown();
}

TEST(DropShadow, AGeometryOnlyPassMovesThePlaneAndMakesNoImage)
{
    // The two radii cover both kinds of plane: 0 gives a path plane and 4 a bitmap plane. The
    // check on the cast below makes sure that each run really tests its own kind.
    for (float radius : {0.f, 4.f}) {
        SCOPED_TRACE(radius);
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({20, 20, 40, 40});
        auto shadow = added<MNShadowFilter>(rect);
        shadow->setRadius(radius);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = planeOf(*compositor, rect, *shadow);
        ASSERT_TRUE(plane);
        const Rect before = plane->rect();
        auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane);
        const auto image = bitmap ? bitmap->imageDescriptor() : nullptr;
        auto path = std::dynamic_pointer_cast<PathPlane>(plane);
        const auto outline = path ? path->pathDescriptor() : nullptr;
        EXPECT_EQ(radius == 0, bool(path));

        // The move is by whole points, so the object's position within a pixel stays the same. The
        // snapped size and the existing image therefore still fit; a fractional move could change
        // both.
        moveBy(rect, 30, -10);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Comparing pointers, here and for the image and the outline, tells a kept object from an
        // equal one that was made again.
        ASSERT_EQ(planeOf(*compositor, rect, *shadow), plane);
        EXPECT_EQ(plane->rect(), Rect(before.origin.x + 30, before.origin.y - 10, before.size.width, before.size.height));
        if (bitmap) {
            EXPECT_EQ(bitmap->imageDescriptor(), image) << "the image is kept";
        }
        if (path) {
            EXPECT_EQ(path->pathDescriptor(), outline) << "the outline is kept";
        }
        compositor->teardown();
    }
}

TEST(DropShadow, WireframeKeepsThePlaneWithoutMakingAnImage)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 40, 40});
    auto shadow = added<MNShadowFilter>(rect);
    // This compositor is in wireframe mode from its first pass, so there is no earlier image it
    // could keep. The second half of the test covers a compositor that switches to it later.
    auto wireframe = canvas.compositor(0, 2);
    wireframe->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*wireframe, rect, *shadow));
    ASSERT_TRUE(plane) << "the plane is there";
    EXPECT_FALSE(plane->imageDescriptor()) << "no image made";
    wireframe->teardown();

    // A plane with an image keeps it when the content changes in wireframe mode.
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto full = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *shadow));
    ASSERT_TRUE(full && full->imageDescriptor());
    const auto image = full->imageDescriptor();
    compositor->setRenderingMode(2);
    // The radius is a content change, which outside wireframe mode calls for a new blur. It makes
    // the unchanged descriptor below meaningful, because a pass without any change would keep the
    // image anyway.
    shadow->setRadius(shadow->radius() + 1);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_EQ(planeOf(*compositor, rect, *shadow), full);
    EXPECT_EQ(full->imageDescriptor(), image);
    compositor->teardown();
}

TEST(DropShadow, ABlendModeTheContextsDoNotKnowDrawsAsNormal)
{
    Canvas canvas;
    // The shadow needs something to blend with. Blue multiplied with the grey gives 0.5 blue while
    // normal gives 1; over an empty canvas the last comparison could not tell the two modes apart.
    auto grey = canvas.place<MNRectObject>({0, 0, 200, 200});
    added<MNFillWithColorFilter>(grey)->setColor(platform::Color::rgb(0.5, 0.5, 0.5, 1));
    auto rect = canvas.place<MNRectObject>({20, 20, 60, 60});
    fillRed(rect);
    auto shadow = added<MNShadowFilter>(rect);
    setColor(shadow->colorHandle(), 0, 0, 1, 1);
    const platform::Image normal = canvas.render();
    shadow->setBlendMode(999);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The unknown number is kept as it is on the plane. Falling back to normal happens only when
    // the plane is drawn, so the setting itself is not rewritten.
    EXPECT_EQ(planeOf(*compositor, rect, *shadow)->blendMode(), 999);
    compositor->teardown();
    const platform::Image unknown = canvas.render();
    ASSERT_EQ(unknown.width(), normal.width());
    EXPECT_EQ(0, std::memcmp(unknown.data(), normal.data(), std::size_t(normal.bytesPerRow()) * normal.height()));
    shadow->setBlendMode(1);
    // The control for the comparison above: a known mode must change the picture, or equal bytes
    // for 999 would show nothing. The temporary image lives until the whole expression has been
    // evaluated, so its data pointer stays valid for memcmp.
    EXPECT_NE(0, std::memcmp(canvas.render().data(), normal.data(), std::size_t(normal.bytesPerRow()) * normal.height()))
        << "multiply differs";
}

TEST(DropShadow, ShadowsNeverShowOtherShadowsOrGlows)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 40, 40});
    auto glow = added<MNGlowFilter>(rect);
    glow->setRadius(20);
    auto shadow = added<MNShadowFilter>(rect);
    shadow->setRadius(1);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = planeOf(*compositor, rect, *shadow);
    ASSERT_TRUE(plane);
    // The object's own plane is 40 + 2 = 42 points wide and radius 1 adds 3 on each side, 48 in
    // all. Were the glow of radius 20 counted in, the union and with it this width would be far
    // larger.
    EXPECT_EQ(plane->rect().size.width, 42 + 6) << "the glow's wide plane is not part of the silhouette";
    compositor->teardown();
}

// --- See-through shadow ---------------------------------------------------------------------------------------

TEST(SeeThroughShadow, Factor1ShowsTheObjectsColoursAndFactor0TheDropShadow)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 60, 60});
    fillRed(rect);
    auto seeThrough = added<MNSeeThroughShadowFilter>(rect);
    seeThrough->setRadius(3);
    seeThrough->setOpacity(0.5f);
    seeThrough->setSeeThroughFactor(1);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image tinted = imageOf(planeOf(*compositor, rect, *seeThrough));
    ASSERT_FALSE(tinted.isNull());
    // The middle is 30 points from the shape's edges, ten times the radius, so the blur leaves
    // full coverage there. Red at opacity 0.5 is premultiplied, hence 128 in both the red and the
    // alpha channel.
    const auto middle = pixelAtRow(tinted, tinted.width() / 2, tinted.height() / 2);
    EXPECT_TRUE(near(middle, {0, 0, 128, 128}, 2)) << "red, faded by opacity x alpha";

    // Factor 0 with opaque black: the drop shadow's pixels.
    seeThrough->setSeeThroughFactor(0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image dark = imageOf(planeOf(*compositor, rect, *seeThrough));
    // Keeps the fill, which was added first, and drops the see-through shadow, so that the drop
    // shadow is made from the same object alone. The braces copy the pointer before the old list
    // is replaced, and the test's own reference keeps the removed filter alive for its offsets
    // below.
    rect->filterCollection()->setFilters({rect->filterCollection()->filters().front()});
    auto shadow = added<MNShadowFilter>(rect);
    shadow->setRadius(3);
    shadow->setOpacity(0.5f);
    // Equal offsets put both planes on the same pixel grid. With different fractions the two
    // images could differ in size or along their edges, although the colours agree.
    shadow->setXOffset(seeThrough->xOffset());
    shadow->setYOffset(seeThrough->yOffset());
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image drop = imageOf(planeOf(*compositor, rect, *shadow));
    ASSERT_EQ(drop.width(), dark.width());
    ASSERT_EQ(drop.height(), dark.height());
    int worst = 0;
    for (int y = 0; y < drop.height(); ++y)
        for (int x = 0; x < drop.width(); ++x)
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(pixelAtRow(drop, x, y)[c] - pixelAtRow(dark, x, y)[c]));
    // One step per channel allows for rounding, as the two filters may reach the same colour
    // through different arithmetic. Taking the worst of all channels gives one failure instead of
    // thousands.
    EXPECT_LE(worst, 1);
    compositor->teardown();
}

TEST(SeeThroughShadow, Radius0IsASharpTintedBitmapAndATransparentColourNothing)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 60, 60});
    fillRed(rect);
    auto seeThrough = added<MNSeeThroughShadowFilter>(rect);
    // A drop shadow of radius 0 on this shape would be a path plane filled with one colour. A
    // see-through shadow has to carry the object's own colours, so it needs a bitmap even when
    // nothing is blurred.
    seeThrough->setRadius(0);
    seeThrough->setOpacity(1);
    setColor(seeThrough->colorHandle(), 0, 0, 1, 1);
    seeThrough->setSeeThroughFactor(0.5);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *seeThrough));
    ASSERT_TRUE(plane) << "no path plane for a see-through shadow";
    const platform::Image image = imageOf(plane);
    // Half blue over red, opaque, inside; nothing outside; no soft rim.
    EXPECT_TRUE(near(pixelAtRow(image, image.width() / 2, image.height() / 2), {128, 0, 128, 255}, 2));
    int rim = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int a = pixelAtRow(image, x, image.height() / 2)[3];
        // Counts the partly covered pixels along one row. A sharp copy may have one at each side
        // where the edge falls inside a pixel, hence the limit of 2; a blur would give many more.
        rim += a > 0 && a < 255;
    }
    EXPECT_LE(rim, 2);

    setColor(seeThrough->colorHandle(), 0, 0, 1, 0);
    // At factor 1 the colour's hue no longer shows, but its alpha still scales the whole shadow.
    // With alpha 0 the plane goes, although the object's red would otherwise be all that is seen.
    seeThrough->setSeeThroughFactor(1);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_FALSE(planeOf(*compositor, rect, *seeThrough)) << "a clear colour shows nothing, whatever the factor";
    compositor->teardown();
}

// --- Glows -------------------------------------------------------------------------------------------------------

TEST(Glows, AGlowOfOpacity0KeepsAClearPlaneAndBlurGlowsKeepTheObjectsColours)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 40, 40});
    fillRed(rect);
    auto glow = added<MNGlowFilter>(rect);
    // For a drop shadow this value removes the plane. A glow still makes one with an image that is
    // fully clear, so code that looks for a glow's plane cannot take its presence as a sign that
    // something is visible.
    glow->setOpacity(0);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = planeOf(*compositor, rect, *glow);
    ASSERT_TRUE(plane) << "no early exit for glows";
    EXPECT_EQ(plane->typeFlags(), 0x10000u);
    EXPECT_EQ(maximumAlpha(imageOf(plane)), 0);

    // An orange halo at opacity 1.
    glow->setOpacity(1);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image orange = imageOf(planeOf(*compositor, rect, *glow));
    // A sample in the left margin, where only the halo lies. Its alpha must be clearly above 0
    // before the ratios mean anything: premultiplied orange has red equal to alpha, green 0.4
    // times alpha and no blue.
    const auto halo = pixelAtRow(orange, 8, orange.height() / 2);
    ASSERT_GT(halo[3], 10);
    EXPECT_NEAR(halo[2], halo[3], 1);
    EXPECT_NEAR(halo[1], 0.4 * halo[3], 2);
    EXPECT_LE(halo[0], 1);

    rect->filterCollection()->setFilters({rect->filterCollection()->filters().front()});
    auto blurGlow = added<MNBlurGlowFilter>(rect);
    blurGlow->setRadius(5);
    blurGlow->setOpacity(0.5f);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto red = planeOf(*compositor, rect, *blurGlow);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->typeFlags(), 0x10000u);
    // The mask plane (39, 39, 42, 42) grows by 3 x 5 = 15 on each side: 39 - 15 = 24 and 42 + 30 =
    // 72.
    EXPECT_EQ(red->rect(), Rect(24, 24, 72, 72)) << "centred on the object, three radii around it";
    const platform::Image image = imageOf(red);
    // The middle is 20 points, four sigmas, from the shape's edges, so the blur alone leaves it
    // practically opaque and the maximum shows the opacity: 0.5 x 255 is about 128.
    EXPECT_NEAR(maximumAlpha(image), 128, 2) << "the opacity multiplies the halo";
    for (int x = 0; x < image.width(); x += 3) {
        const auto p = pixelAtRow(image, x, image.height() / 2);
        EXPECT_LE(std::max(p[0], p[1]), 1);
        EXPECT_NEAR(p[2], p[3], 1) << "red at every coverage";
    }
    compositor->teardown();
}

TEST(Glows, Radius0IsASharpCopyAtTheObjectsAlignedRect)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10.25, 10.25, 40, 40});
    fillRed(rect);
    auto glow = added<MNBlurGlowFilter>(rect);
    glow->setRadius(0);
    auto compositor = canvas.compositor();
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = planeOf(*compositor, rect, *glow);
    ASSERT_TRUE(plane);
    // The mask plane (9.25, 9.25, 42, 42) snapped outward to half points.
    EXPECT_EQ(plane->rect(), Rect(9, 9, 42.5, 42.5));
    const platform::Image image = imageOf(plane);
    // No tolerance here: without a blur or a tint the red has to arrive unchanged. The point lies
    // well inside the 85 pixel wide image, away from the rounded corners and the snapped edges.
    EXPECT_TRUE(near(pixelAtRow(image, 40, 40), {0, 0, 255, 255}, 0));
    compositor->teardown();
}

TEST(Glows, MovingTheObjectOnlyMovesTheGlow)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 40, 40});
    auto glow = added<MNGlowFilter>(rect);
    // A value other than normal, to show that the glow hands its blend mode on to the plane, just
    // as the drop shadow does.
    glow->setBlendMode(2);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *glow));
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->blendMode(), 2);
    const auto image = plane->imageDescriptor();
    const Rect before = plane->rect();
    moveBy(rect, -15, 25);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_EQ(planeOf(*compositor, rect, *glow), plane);
    EXPECT_EQ(plane->imageDescriptor(), image);
    EXPECT_EQ(plane->rect(), Rect(before.origin.x - 15, before.origin.y + 25, before.size.width, before.size.height));
    compositor->teardown();
}

// --- Bottom shadows ----------------------------------------------------------------------------------------------

TEST(BottomShadow, TheBandLiesOnTheLowerEdgeAndIsAtLeastFourPixelsTall)
{
    Canvas canvas(platform::Size{300, 400});
    // The planes' union is (100, 200, 50, 80).
    auto rect = canvas.place<MNRectObject>({101, 201, 48, 78});
    auto bottom = added<MNBottomShadowFilter>(rect);
    bottom->setXBlurRadius(2);
    bottom->setYBlurRadius(2);
    bottom->setXOffset(0);
    bottom->setYOffset(0);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *bottom));
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->typeFlags(), 0x8000u);
    // The band is centred on the union's lower edge, y = 200, and reaches three radii each way:
    // 200 - 6 = 194, height 12. Sideways it covers the full width plus the margins, 100 - 6 = 94
    // and 50 + 12 = 62.
    EXPECT_EQ(plane->rect(), Rect(94, 194, 62, 12));
    platform::Image image = imageOf(plane);
    EXPECT_EQ(image.width(), 62);
    EXPECT_EQ(image.height(), 12);

    // Offsets move it: a positive y offset down.
    bottom->setXOffset(5);
    bottom->setYOffset(10);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Read from the plane fetched before the change. This holds only because the pass updates that
    // plane in place; a newly made plane would leave the old rect here.
    EXPECT_EQ(plane->rect(), Rect(99, 184, 62, 12));

    // A tiny y radius at scale 2: four device pixels.
    bottom->setYBlurRadius(0.1);
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_EQ(planeOf(*compositor, rect, *bottom), plane);
    EXPECT_DOUBLE_EQ(plane->rect().size.height, 2);
    EXPECT_EQ(imageOf(plane).height(), 4);
    compositor->teardown();
}

TEST(BottomShadow, TheBandHasTheColourAndTheOpacityScalesItsAlpha)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 80, 80, 60});
    // The object is red and the band blue, so at see-through factor 0 any red in the band would be
    // the object's colour showing through.
    fillRed(rect);
    auto bottom = added<MNSeeThroughBottomShadowFilter>(rect);
    bottom->setSeeThroughFactor(0);
    bottom->setXBlurRadius(4);
    bottom->setYBlurRadius(4);
    setColor(bottom->colorHandle(), 0, 0, 1, 1);
    bottom->setOpacity(0.8);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    const platform::Image strong = imageOf(planeOf(*compositor, rect, *bottom));
    ASSERT_FALSE(strong.isNull());
    // The peak is measured instead of computed, since the blur keeps a band this thin from
    // reaching the full 0.8 x 255 = 204. The test needs only the ratio: half the opacity must give
    // half the peak.
    const int most = maximumAlpha(strong);
    EXPECT_GT(most, 100);
    for (int y = 0; y < strong.height(); ++y)
        for (int x = 0; x < strong.width(); ++x) {
            const auto p = pixelAtRow(strong, x, y);
            EXPECT_NEAR(p[0], p[3], 1) << "plain blue at see-through 0";
            EXPECT_LE(std::max(p[1], p[2]), 1);
        }
    bottom->setOpacity(0.4);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_NEAR(maximumAlpha(imageOf(planeOf(*compositor, rect, *bottom))), most / 2.0, 2);

    // An effective opacity of 0 leaves no band.
    setColor(bottom->colorHandle(), 0, 0, 1, 0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_FALSE(planeOf(*compositor, rect, *bottom));
    compositor->teardown();
}

TEST(BottomShadow, WithoutAStoredColourItDrawsNothing)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 80, 80, 60});
    // Made directly instead of through added, so the filter has no colour stored. Radii and
    // opacity are set to visible values, which leaves the missing colour as the one reason for the
    // missing plane.
    auto bottom = MNBaseFilter::createNewFilter<MNBottomShadowFilter>();
    bottom->setXBlurRadius(3);
    bottom->setYBlurRadius(3);
    bottom->setOpacity(1);
    Canvas::addFilter(rect, bottom);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_FALSE(planeOf(*compositor, rect, *bottom));
    compositor->teardown();
}

TEST(BottomShadow, RadiiOf0FromAnOldFileMakeNoBandImageAndNoFault)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 80, 80, 60});
    auto bottom = added<MNBottomShadowFilter>(rect);
    bottom->setXBlurRadius(0);
    bottom->setYBlurRadius(0);
    auto compositor = canvas.compositor();
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *bottom));
    ASSERT_TRUE(plane);
    // The band still has its four pixels' height; the device refuses blur radii of 0.
    EXPECT_DOUBLE_EQ(plane->rect().size.height, 2);
    const platform::Image image = imageOf(plane);
    // Both outcomes are accepted: no image at all, or one that is four pixels tall. What must hold
    // is that the plane exists with its minimum height and that the pass gets through.
    if (!image.isNull()) {
        EXPECT_EQ(image.height(), 4);
    }
    compositor->teardown();
}

TEST(BottomShadow, MovingTheObjectMovesTheBandWithoutANewOne)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 80, 80, 60});
    auto bottom = added<MNBottomShadowFilter>(rect);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, rect, *bottom));
    ASSERT_TRUE(plane && plane->imageDescriptor());
    const auto image = plane->imageDescriptor();
    const Rect before = plane->rect();
    moveBy(rect, 10, 20);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The same descriptor means that the band was not rendered again. The rect then shows that the
    // move did arrive, so the kept image is not just a pass that did nothing.
    EXPECT_EQ(plane->imageDescriptor(), image);
    EXPECT_EQ(plane->rect(), Rect(before.origin.x + 10, before.origin.y + 20, before.size.width, before.size.height));
    compositor->teardown();
}

// --- Threads ------------------------------------------------------------------------------------------------------

TEST(ShadowRender, TheRenderHooksReadWholeParameterSetsWhileTheMainThreadEditsThem)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 60, 60});
    auto shadow = added<MNShadowFilter>(rect);
    auto glow = added<MNGlowFilter>(rect);
    auto bottom = added<MNBottomShadowFilter>(rect);
    auto inner = added<MNInnerShadowFilter>(rect);
    auto gradient = added<MNInnerGradientGlowFilter>(rect);
    auto hdr = added<MNHDRGlowFilter>(rect);
    auto compositor = canvas.compositor();
    // One pass on this thread first, so that the representation exists and already holds the
    // object's own planes. The hooks called below take their silhouette from these.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);
    // The hooks run on a thread of their own, as on the compositor's rebuilding thread, while
    // this thread edits every parameter and colour they read.
    std::atomic<bool> done{false};
    std::atomic<int> planes{0};
    // No fatal assertion may stand between here and the join: it would return from the test and
    // destroy a thread that is still joinable, which ends the whole program.
    std::thread renderer([&] {
        for (int i = 0; i < 40; ++i) {
            // Each round is framed like a pass of the compositor, from updateWillBegin to
            // updateDidEnd. The object's own drawing is not run here, so its planes are marked as
            // used by hand before the filters add theirs.
            representation->updateWillBegin();
            // What the object drew itself in this pass.
            for (const auto& plane : representation->planes())
                if (plane->typeFlags() & Plane::kTypeFlagsOwnPlanes)
                    representation->markPlaneAsUsed(plane);
            // The list needs one element type, hence the casts to the base class. Every call
            // passes dirty content and dirty geometry with rendering mode 0, so a hook cannot
            // answer from what it kept and has to read its parameters again each time.
            for (const std::shared_ptr<MNBaseFilter>& filter :
                 {std::static_pointer_cast<MNBaseFilter>(shadow), std::static_pointer_cast<MNBaseFilter>(glow),
                  std::static_pointer_cast<MNBaseFilter>(bottom), std::static_pointer_cast<MNBaseFilter>(inner),
                  std::static_pointer_cast<MNBaseFilter>(gradient), std::static_pointer_cast<MNBaseFilter>(hdr)})
                planes += int(filter
                                  ->alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                                      representation, 1, *compositor, true, true, 0)
                                  .size());
            representation->updateDidEnd();
        }
        done = true;
    });
    // Runs until the renderer reports its 40 rounds done, so the edits last as long as the reads.
    // The different divisors keep the values from repeating in step, and a shadow radius that
    // returns to 0 makes the plane change between path and bitmap while rendering goes on.
    for (int i = 0; !done; ++i) {
        shadow->setRadius(float(i % 7));
        shadow->setXOffset(float(i % 11));
        glow->setOpacity(float(i % 3));
        bottom->setYBlurRadius(0.5 + i % 5);
        setColor(shadow->colorHandle(), (i % 2) ? 1 : 0, 0, 0, 1);
        inner->setXOffset(float(i % 13));
        setColor(inner->colorHandle(), 0, (i % 2) ? 1 : 0, 0, 1);
        gradient->setGradientRelativeStartPoint(platform::Point(0.1 * (i % 10), 1));
        gradient->setRadius(float(i % 9));
        hdr->setRadius(float(1 + i % 6));
        hdr->setStrength(float(i % 4));
    }
    // The join has to come before the teardown, because the thread uses the compositor and the
    // filters by reference. It also makes the count final; its exact value depends on the timing
    // of the edits, so the test only asks that some planes were made.
    renderer.join();
    EXPECT_GT(planes.load(), 0);
    compositor->teardown();
}
