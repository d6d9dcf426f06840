// What every fill shares: when a fill is laid over the content instead of replacing it, how the
// planes the object brought in are replaced one by one or covered by one bitmap clipped by them,
// the pixel grid that bitmap is aligned to, and the X-ray view of filled planes.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/ClassBuilder.h"

#include <functional>

using namespace filltest;

namespace {

// Puts fills on small canvases and judges them by the answers of their own methods, by the planes
// a representation holds for them after a rebuild, and by rendered pixels. Path planes carry fills
// as draw modifiers, pictures get a bitmap plane, and TestBitmapFill drives the shared one-bitmap
// route while counting its paints. Pixels are read in BGRA order, so red and blue trade places
// against the arguments of this helper. The last tests use planes without a representation.
std::shared_ptr<MNFillWithColorFilter> colourFill(double r, double g, double b, double a)
{
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(platform::Color::rgb(r, g, b, a));
    return fill;
}

// A fill painted in pixels: one bitmap of its colour over all received planes, aligned to the
// pixel grid, clipped by them. Counts its paints.
class TestBitmapFill : public MNBaseFillFilter {
public:
    // The local static reference registers the class once, on first use, and later calls return
    // the same record.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TestBitmapFill>("MNTestBitmapFill", MNBaseFillFilter::classInfo()).registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Gathers the received planes, grows their joint area to the pixel grid and hands both to the
    // base class, which makes the planes and decides from the two dirty flags whether to call the
    // paint function.
    std::vector<std::shared_ptr<Plane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double contentsScale, MNCompositor& compositor,
        bool dirtyContent, bool dirtyGeometry, std::int32_t) override
    {
        // The two true arguments narrow the result to planes that are visible and used in this
        // pass, so leftovers from earlier passes do not enlarge the bitmap.
        const auto planes =
            representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                0x300007, true, true);
        // The area is aligned before the bitmap is made, so that its pixels fall on device pixels.
        const platform::Rect area =
            pixelAlignedRectForRectWithCompositor(Representation::unionRectOfAllPlanes(planes), &compositor);
        return fillPlanesWithOneBitmapPlaneInObjectRepresentation(
            representation, planes, area, contentsScale, dirtyContent, dirtyGeometry,
            [this](const BitmapPlanePointer& plane, std::int64_t width, std::int64_t height) {
                // Counting inside the callback records real paints. A count in the method itself
                // would also rise on passes that merely place the planes.
                ++paints;
                plane->setImageDescriptor(MNImageDescriptor::initWithCGImageRef(
                    solidImage(int(width), int(height), {0, 200, 0, 255})));
            });
    }
    int paints = 0;
};

} // namespace

// --- Source atop ----------------------------------------------------------------------------------

TEST(FillSourceAtop, FirstFillsReplaceLaterFillsAndFillsOverPicturesAreLaidOver)
{
    // One row for each situation. The builder is a function because the objects need the fresh
    // canvas that the loop makes for the row.
    struct Case {
        const char* name;
        // Makes the object and its style; returns the fill asked and the object.
        std::function<std::pair<std::shared_ptr<MNBaseFillFilter>, std::shared_ptr<MNBaseObject>>(Canvas&)> build;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"first fill of a rectangle",
         [](Canvas& c) {
             // Nothing but the object's own shape is there yet, so the fill may simply take its
             // place.
             auto rect = c.place<MNRectObject>({10, 10, 50, 50});
             auto fill = colourFill(1, 0, 0, 1);
             Canvas::addFilter(rect, fill);
             return std::make_pair(std::static_pointer_cast<MNBaseFillFilter>(fill), std::static_pointer_cast<MNBaseObject>(rect));
         },
         false},
        {"second fill of a rectangle",
         [](Canvas& c) {
             auto rect = c.place<MNRectObject>({10, 10, 50, 50});
             Canvas::addFilter(rect, colourFill(1, 0, 0, 1));
             // The first fill has already produced content. Replacing it would lose it, so the
             // second is laid over.
             auto second = colourFill(0, 0, 1, 1);
             Canvas::addFilter(rect, second);
             return std::make_pair(std::static_pointer_cast<MNBaseFillFilter>(second), std::static_pointer_cast<MNBaseObject>(rect));
         },
         true},
        {"fill on an image",
         [](Canvas& c) {
             // A picture brings pixels of its own, which makes even its first fill one that lies
             // over content.
             auto image = c.placeImage({10, 10, 50, 50}, solidImage(8, 8, {0, 0, 255, 255}));
             auto fill = colourFill(0, 0, 1, 1);
             Canvas::addFilter(image, fill);
             return std::make_pair(std::static_pointer_cast<MNBaseFillFilter>(fill), std::static_pointer_cast<MNBaseObject>(image));
         },
         true},
        {"a disabled first fill is skipped",
         [](Canvas& c) {
             auto rect = c.place<MNRectObject>({10, 10, 50, 50});
             auto disabled = colourFill(1, 0, 0, 1);
             Canvas::addFilter(rect, disabled);
             // The disabled fill keeps its place in the style but draws nothing, so the fill after
             // it counts as the first.
             disabled->setEnabled(false);
             auto next = colourFill(0, 0, 1, 1);
             Canvas::addFilter(rect, next);
             return std::make_pair(std::static_pointer_cast<MNBaseFillFilter>(next), std::static_pointer_cast<MNBaseObject>(rect));
         },
         false},
        {"a group holding an image",
         [](Canvas& c) {
             auto group = MNGroupObject::create(c.container);
             auto rect = c.place<MNRectObject>({10, 10, 50, 50}, false);
             auto image = c.place<MNImageObject>({40, 40, 50, 50}, false);
             image->setImageRef(solidImage(4, 4, {0, 0, 255, 255}));
             group->addSubObject(rect);
             // One picture among the members is enough to change the answer for the whole group; a
             // rectangle alone would give false, as in the first row.
             group->addSubObject(image);
             c.container->addObject(group);
             auto fill = colourFill(0, 1, 0, 1);
             Canvas::addFilter(group, fill);
             return std::make_pair(std::static_pointer_cast<MNBaseFillFilter>(fill), std::static_pointer_cast<MNBaseObject>(group));
         },
         true},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        auto [fill, object] = c.build(canvas);
        auto compositor = canvas.compositor();
        // The representation is made by hand and nothing is rendered, so the fill is asked about
        // exactly the planes listed below.
        auto representation = MNCompositorBaseObjectRepresentation::create(compositor, object);
        auto mask = Plane::create<PathPlane>(representation, "mask", nullptr);
        // The mask flag marks the plane as the object's bare shape. With that plane alone, the
        // answer depends on the style and the object, which is what the table varies.
        mask->setTypeFlags(Plane::kTypeFlagObjectMask);
        EXPECT_EQ(fill->shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation({mask}, representation),
                  c.expected)
            << c.name;
        // Content made by an earlier filter (no mask flag), an absent plane, and no
        // representation at all are always laid over.
        auto made = Plane::create<PathPlane>(representation, "made", nullptr);
        // One plane without the mask flag among those received is enough to make the answer true,
        // even for the rows that expect false above.
        made->setTypeFlags(Plane::kTypeFlagContentReplacingFill);
        EXPECT_TRUE(fill->shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation({mask, made},
                                                                                                           representation))
            << c.name;
        EXPECT_TRUE(fill->shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation({mask, nullptr},
                                                                                                           representation))
            << c.name;
        EXPECT_TRUE(fill->shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation({mask}, nullptr))
            << c.name;
        // The representation goes first, as it was created with the compositor.
        representation->teardown();
        compositor->teardown();
    }
}

// --- Per-plane replacement ------------------------------------------------------------------------

TEST(FillPlanes, TwoColourFillsStackOnOnePathPlaneInStyleOrder)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 100, 60});
    // The second fill is half transparent, so the final pixel shows whether the first was really
    // drawn beneath it.
    auto first = colourFill(1, 0, 0, 1);
    auto second = colourFill(0, 0, 1, 0.5);
    Canvas::addFilter(rect, first);
    Canvas::addFilter(rect, second);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);

    const auto firstPlanes = planesOfFilter(*representation, *first);
    const auto secondPlanes = planesOfFilter(*representation, *second);
    ASSERT_EQ(firstPlanes.size(), 1u);
    ASSERT_EQ(secondPlanes.size(), 1u);
    auto top = std::dynamic_pointer_cast<PathPlane>(secondPlanes.front());
    ASSERT_TRUE(top);
    // The second fill's plane carries both modifiers and draws red and then blue by itself. That
    // is why the first plane can be hidden without its colour being lost.
    ASSERT_EQ(top->pathDrawModifiers().size(), 2u);
    // The cast brings the fill to the protocol type before addresses are compared; with several
    // base classes, a base can sit at another address than the object itself.
    EXPECT_EQ(top->pathDrawModifiers()[0].get(), static_cast<MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol*>(first.get()));
    EXPECT_EQ(top->pathDrawModifiers()[1].get(), static_cast<MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol*>(second.get()));
    // The mask flag has to go and the replacing flag has to come: a later fill reads these flags
    // to learn that there is content to lie over.
    EXPECT_EQ(top->typeFlags() & Plane::kTypeFlagObjectMask, 0u);
    EXPECT_NE(top->typeFlags() & Plane::kTypeFlagContentReplacingFill, 0u);
    EXPECT_TRUE(top->isVisible());
    EXPECT_FALSE(firstPlanes.front()->isVisible()) << "the second fill's plane stands for the first's";
    EXPECT_EQ(firstPlanes.front()->alreadyRepresentedByPlane(), top);
    EXPECT_EQ(top->pathDescriptor() != nullptr, true);

    // Blue at half over red, on the canvas.
    const auto image = canvas.render();
    // Half of 255 from each colour gives about 128 blue and 127 red. The tolerance of 3 leaves
    // room for rounding in the blend.
    EXPECT_TRUE(near(bgraAt(image, 70, 50), {128, 0, 127, 255}, 3)) << bgraAt(image, 70, 50)[0];
    EXPECT_TRUE(near(bgraAt(image, 5, 5), {0, 0, 0, 0}));
    compositor->teardown();
}

TEST(FillPlanes, ABitmapPlaneKeepsItsImageUntilItsContentIsDirty)
{
    Canvas canvas;
    auto image = canvas.placeImage({20, 20, 60, 60}, solidImage(16, 16, {0, 0, 255, 255}));
    auto fill = colourFill(0, 0, 1, 1);
    Canvas::addFilter(image, fill);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, image);
    ASSERT_TRUE(representation);
    auto planes = planesOfFilter(*representation, *fill);
    ASSERT_EQ(planes.size(), 1u);
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(planes.front());
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(bitmap->imageDescriptor());
    EXPECT_EQ(bitmap->typeFlags() & Plane::kTypeFlagObjectMask, 0u);
    // The number stands for the painted content, so comparing it across rebuilds shows whether the
    // picture was painted again.
    const auto painted = bitmap->imageDescriptor()->contentMagicNumber();

    // A move changes geometry but not content, so the next rebuild must place the old picture
    // elsewhere without painting.
    image->moveByDelta(10, 5);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(bitmap->imageDescriptor());
    EXPECT_EQ(bitmap->imageDescriptor()->contentMagicNumber(), painted) << "a move repaints nothing";

    // A new colour makes the content dirty, and the same plane must receive a new picture. The
    // plane pointer from the first rebuild is still the one inspected.
    fill->setColor(platform::Color::rgb(0, 1, 0, 1));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(bitmap->imageDescriptor());
    EXPECT_NE(bitmap->imageDescriptor()->contentMagicNumber(), painted);
    const auto pixels = canvas.render();
    // After the move the picture starts at (30, 25) with sides of 60, so (60, 55) is its centre.
    EXPECT_TRUE(near(bgraAt(pixels, 60, 55), {0, 255, 0, 255})) << "the picture now shows the new colour";
    compositor->teardown();
}

TEST(FillPlanes, XRayShowsTheFillColourOnItsPlanesButNotOnBackgrounds)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({20, 20, 60, 40});
    auto image = canvas.placeImage({100, 100, 40, 40}, solidImage(8, 8, {0, 0, 255, 255}));
    auto background = MNBackgroundObject::create(canvas.container);
    canvas.container->addObject(background);
    auto rectFill = colourFill(1, 0.5, 0, 1);
    auto imageFill = colourFill(0, 0, 1, 1);
    auto backgroundFill = colourFill(0, 1, 0, 1);
    Canvas::addFilter(rect, rectFill);
    Canvas::addFilter(image, imageFill);
    Canvas::addFilter(background, backgroundFill);
    auto compositor = canvas.compositor(0, Plane::kRenderingModeWireframe);
    // Rendering of background objects is switched on before the rebuild, so that the background
    // can take part in the pass.
    compositor->setRenderBackgroundObjects(true);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();

    auto rectPlanes = planesOfFilter(*representationOf(*compositor, rect), *rectFill);
    ASSERT_EQ(rectPlanes.size(), 1u);
    // The colour is optional and is dereferenced on the next line, so its presence is asserted
    // first.
    ASSERT_TRUE(rectPlanes.front()->predominantFillColorForXRay());
    EXPECT_EQ(*rectPlanes.front()->predominantFillColorForXRay(), platform::Color::rgb(1, 0.5, 0, 1));

    auto imagePlanes = planesOfFilter(*representationOf(*compositor, image), *imageFill);
    ASSERT_EQ(imagePlanes.size(), 1u);
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(imagePlanes.front());
    ASSERT_TRUE(bitmap);
    // The missing picture and the colour checked next belong together: in X-ray the plane is shown
    // from its colour, so no pixels need painting.
    EXPECT_FALSE(bitmap->imageDescriptor()) << "bitmap planes get no picture in X-ray";
    EXPECT_TRUE(bitmap->predominantFillColorForXRay());

    // Planes are examined where the compositor made a representation for the background; with none
    // there are no planes that could carry a colour.
    if (auto backgroundRepresentation = representationOf(*compositor, background)) {
        for (const auto& plane : planesOfFilter(*backgroundRepresentation, *backgroundFill))
            EXPECT_FALSE(plane->predominantFillColorForXRay()) << "backgrounds keep their planes plain";
    }
    compositor->teardown();
}

TEST(FillPlanes, XRayDrawsAPictureAndItsTranslucentFillAsThinFramesInBothFamilies)
{
    // A small picture blown up fivefold: its outline is stroked under the image transform, where
    // a line that grows with the transform once covered twice the picture in black.
    for (const bool filled : {false, true}) {
        Canvas canvas({200, 200});
        auto image = canvas.placeImage({40, 40, 80, 80}, solidImage(16, 16, {0, 0, 255, 255}));
        if (filled)
            Canvas::addFilter(image, colourFill(0, 0.6, 0.2, 0.5));
        // The same canvas is rendered in both families, which must meet the same limits.
        for (const std::int32_t family : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (filled ? "filled" : "plain") << " picture, family " << family);
            // Scale 2 turns the 200-point canvas into 400 pixels, and the picture at 40 to 120
            // points into pixels 80 to 240.
            const platform::Image pixels = canvas.render(family, 2, Plane::kRenderingModeWireframe);
            ASSERT_EQ(pixels.width(), 400);
            // All five points lie outside 80 to 240 in at least one direction. The last, at x 250,
            // is ten pixels past the right side, where a line that is too thick would show.
            for (const auto& [x, y] : {std::pair{20, 20}, {60, 200}, {200, 60}, {300, 300}, {250, 160}})
                EXPECT_EQ(bgraAt(pixels, x, y)[3], 0) << "clear beside the picture at " << x << ", " << y;
            // The centre of the picture: (40 + 80 / 2) * 2 is 160 in both directions.
            const auto centre = bgraAt(pixels, 160, 160);
            if (filled) {
                EXPECT_GT(centre[3], 10) << "a faint tint of the fill colour inside";
                // The fill's own alpha of 0.5 would be about 128, so staying under 60 means a tint
                // fainter than the fill itself.
                EXPECT_LT(centre[3], 60);
                // Index 1 is green and index 2 red, so the tint has to come from the fill and not
                // from the red picture.
                EXPECT_GT(centre[1], centre[2]);
            } else {
                EXPECT_EQ(centre[3], 0) << "a picture alone shows only its frame";
            }
            int edge = 0;
            // The left side lies at pixel 80. The strongest of nine columns around it is taken, so
            // the check does not depend on the exact column in which a family draws the line.
            for (int x = 76; x <= 84; ++x)
                edge = std::max(edge, bgraAt(pixels, x, 160)[3]);
            EXPECT_GT(edge, 120) << "the frame on the picture's left side";
            // Ten pixels inside the edge the line must be over. The limit of 60 leaves room for
            // the faint tint of the filled case.
            EXPECT_LT(bgraAt(pixels, 90, 160)[3], 60) << "and a thin one";
        }
    }
}

// --- Bitmap fill planes and the pixel grid ----------------------------------------------------------

TEST(FillBitmapPlanes, OneBitmapIsClippedByTheReceivedPlanesAndPaintedOnlyOnDirtyContent)
{
    Canvas canvas;
    // The origin is fractional on purpose: at scale 2 it falls on pixels 40.6 and 61.2, so the
    // alignment has work to do.
    auto ellipse = canvas.place<MNEllipseObject>({20.3, 30.6, 80, 50});
    auto fill = std::make_shared<TestBitmapFill>();
    Canvas::addFilter(ellipse, fill);
    auto compositor = canvas.compositor();
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, ellipse);
    ASSERT_TRUE(representation);
    const auto planes = planesOfFilter(*representation, *fill);
    // The bitmap alone would be a rectangle, so a second plane, the combining one, gives it the
    // shape of the received planes.
    ASSERT_EQ(planes.size(), 2u);
    // Both planes belong to the same filter and differ by their index: 1 for the combining plane
    // and 0 for the bitmap. The class in the identifier is the bitmap plane's in both lookups,
    // although the first result is a combining plane.
    auto combine = std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlane>(
        representation->planeForIdentifier(Representation::planeIdentifierForFilter(fill.get(), 1, BitmapPlane::classInfo())));
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(
        representation->planeForIdentifier(Representation::planeIdentifierForFilter(fill.get(), 0, BitmapPlane::classInfo())));
    ASSERT_TRUE(combine);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(fill->paints, 1);
    ASSERT_EQ(combine->combinePlaneCommands().size(), 2u);
    // The bitmap is marked as represented by the combining plane, so it is not drawn a second time
    // without the clip.
    EXPECT_EQ(bitmap->alreadyRepresentedByPlane(), combine);
    EXPECT_NE(bitmap->typeFlags() & Plane::kTypeFlagContentReplacingFill, 0u);
    // The bitmap lies on whole device pixels and covers the ellipse's planes.
    const platform::Rect r = bitmap->rect();
    // Twice a coordinate is its pixel position at scale 2, so whole numbers here mean the edges
    // lie on device pixels.
    EXPECT_NEAR(r.origin.x * 2, std::round(r.origin.x * 2), 1e-6);
    EXPECT_NEAR(r.origin.y * 2, std::round(r.origin.y * 2), 1e-6);
    EXPECT_NEAR(r.size.width * 2, std::round(r.size.width * 2), 1e-4);
    EXPECT_EQ(bitmap->contentsScale(), 2);
    ASSERT_TRUE(bitmap->imageDescriptor());
    // The picture's width must equal the plane's width in pixels, or it would be stretched when
    // drawn.
    EXPECT_EQ(bitmap->imageDescriptor()->size().width, std::round(r.size.width * 2));

    ellipse->moveByDelta(7, 0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(fill->paints, 1) << "a move only places the planes";
    // The plane may be aligned afresh after the move, so its origin may differ from a plain shift
    // by up to one device pixel, half a point at scale 2.
    EXPECT_NEAR(bitmap->rect().origin.x, r.origin.x + 7, 0.51);

    const auto image = canvas.render(0, 1);
    // The ellipse's centre is now at 20.3 + 7 + 40 = 67.3 and 30.6 + 25 = 55.6, so this pixel is
    // in its middle.
    EXPECT_TRUE(near(bgraAt(image, 67, 55), {0, 200, 0, 255})) << "inside the ellipse";
    // The point is inside the bitmap's rectangle but outside the ellipse: (37.3 / 40)² + (20.6 /
    // 25)² is about 1.55, and inside the curve the sum stays below 1.
    EXPECT_EQ(bgraAt(image, 30, 35)[3], 0) << "the bitmap's corner is clipped away";
    compositor->teardown();
}

TEST(FillPixelAlignment, TheRectGrowsToWholeDevicePixels)
{
    Canvas canvas;
    auto compositor = canvas.compositor();
    struct Case {
        platform::Rect rect;
        double scale;
        platform::Rect expected;
    };
    // Edges move outwards, never in. In the first row, at scale 2, x 0.3 is pixel 0.6 and goes
    // down to 0, while y 0.6 is 1.2 and goes down to 1, or 0.5 points. The far edges 10.5 and 5.7
    // are pixels 21 and 11.4, which end at 21 and 12, so the size is 10.5 by 5.5. A rectangle
    // already on the grid stays, a negative origin goes down to -1, and a scale of 0 returns the
    // input unchanged.
    const std::vector<Case> cases = {
        {{0.3, 0.6, 10.2, 5.1}, 2, {0.0, 0.5, 10.5, 5.5}},
        {{1, 2, 3, 4}, 1, {1, 2, 3, 4}},
        {{-0.25, 0.25, 1, 1}, 1, {-1, 0, 2, 2}},
        {{0.3, 0.6, 10.2, 5.1}, 0, {0.3, 0.6, 10.2, 5.1}},
    };
    for (const auto& c : cases) {
        // The alignment reads the scale set for the current pass, so it has to be set anew before
        // each call.
        compositor->setContentsScaleToUseForCurrentRenderingPass(c.scale);
        const platform::Rect a = MNBaseFillFilter::pixelAlignedRectForRectWithCompositor(c.rect, compositor.get());
        EXPECT_NEAR(a.origin.x, c.expected.origin.x, 1e-6) << c.scale;
        EXPECT_NEAR(a.origin.y, c.expected.origin.y, 1e-6) << c.scale;
        EXPECT_NEAR(a.size.width, c.expected.size.width, 1e-5) << c.scale;
        EXPECT_NEAR(a.size.height, c.expected.size.height, 1e-5) << c.scale;
    }
    // Pixel-aligned rendering aligns to whole points whatever the pass scale.
    compositor->setRenderingMode(Plane::kRenderingModePixelAligned);
    compositor->setContentsScaleToUseForCurrentRenderingPass(3);
    // At the pass scale of 3, x would land on 1/3 and the width would be 4/3. Whole points give 0
    // and 2 instead, which shows that the scale is ignored in this mode.
    const platform::Rect a = MNBaseFillFilter::pixelAlignedRectForRectWithCompositor({0.5, 0.5, 1, 1}, compositor.get());
    EXPECT_NEAR(a.origin.x, 0, 1e-9);
    EXPECT_NEAR(a.size.width, 2, 1e-6);
    // Without a compositor there is no scale to read, and the result is an empty rectangle rather
    // than a failure.
    EXPECT_EQ(MNBaseFillFilter::pixelAlignedRectForRectWithCompositor({0.5, 0.5, 1, 1}, nullptr), platform::Rect(0, 0, 0, 0));
    // Partial pixels count as whole ones: 10.2 * 2 is 20.4 and becomes 21. A height of zero stays
    // zero and is not raised to one pixel.
    EXPECT_EQ(MNBaseFillFilter::bitmapPixelSizeForRectWithContentsScale({0, 0, 10.2, 0}, 2), platform::Size(21, 0));
    // A scale of 0 gives an empty size, not an error.
    EXPECT_EQ(MNBaseFillFilter::bitmapPixelSizeForRectWithContentsScale({0, 0, 5, 5}, 0), platform::Size(0, 0));
    compositor->teardown();
}

// --- Detached fills and the context record ----------------------------------------------------------

TEST(DetachedFill, DrawsAPathWithoutStyleCanvasOrContextRecord)
{
    auto fill = colourFill(0, 0.5, 1, 1);
    // States the condition the test rests on: the fill belongs to no style, so the drawing below
    // cannot look anything up there.
    EXPECT_FALSE(fill->filterCollection());
    // The plane has no representation behind it, and the draw call below gets neither a context
    // record nor a compositor. The colour and the path must be enough.
    auto plane = Plane::create<PathPlane>(nullptr, "detached", nullptr);
    auto provider = MNDrawingContextProvider::create();
    auto context = provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(20, 20, 1);
    // Drawing has to sit between this call and the matching end call, which releases the context
    // and returns the picture; the context is not used after that.
    MNCompositor::beginDrawingToDrawingContext(context);
    fill->drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        *context, *plane, MNPathDescriptor::create(platform::Path::fromRect({5, 5, 10, 10})), nullptr, false, 0, {}, nullptr, 1);
    // An absent or empty path draws nothing and does not fail.
    fill->drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        *context, *plane, nullptr, nullptr, false, 0, {}, nullptr, 1);
    auto image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    ASSERT_TRUE(image);
    const auto pixels = image->createCGImageRef();
    // The path covers 5 to 15 in both directions, so (10, 10) is filled and (2, 2) is not. A green
    // of 0.5 reads as 128.
    EXPECT_TRUE(near(bgraAt(pixels, 10, 10), {255, 128, 0, 255}));
    EXPECT_EQ(bgraAt(pixels, 2, 2)[3], 0);
    plane->teardown();
}

TEST(GradientContextRecord, ComparesByValueAndIsZeroWithoutAnObject)
{
    auto a = MNFillWithGradientFilterContextInfo::create({0, 0, 10, 10}, {1, 2, 3, 4}, {0, 0, 1, 1}, platform::AffineTransform());
    // The copy is a separate object with the same numbers, so equality cannot rest on identity.
    auto b = platform::copyAs<MNFillWithGradientFilterContextInfo>(a);
    EXPECT_TRUE(a->isEqual(*b));
    // One number differs, the height of 5 against 4, and that must be enough to make the records
    // unequal.
    b->setObjectMaskRect({1, 2, 3, 5});
    EXPECT_FALSE(a->isEqual(*b));

    auto plane = Plane::create<PathPlane>(nullptr, "p", nullptr);
    plane->setRect({5, 6, 7, 8});
    // Without a representation the planes still supply their joint area, but there is no object to
    // ask for a mask.
    const auto record = MNBaseFillFilter::gradientContextInfoForPlanesInObjectRepresentation({plane}, nullptr);
    EXPECT_EQ(record->rectOfAllPlanes(), platform::Rect(5, 6, 7, 8));
    EXPECT_EQ(record->objectMaskRect(), platform::Rect(0, 0, 0, 0));
    // The transform is zero in all six numbers, which is not the identity: that one would have 1
    // in its first and fourth places.
    EXPECT_EQ(record->objectMaskTransform(), platform::AffineTransform(0, 0, 0, 0, 0, 0));
    plane->teardown();
}
