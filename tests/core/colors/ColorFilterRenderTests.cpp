// What the colour, mask and stylise filters make of an object's planes: the colour family keeps
// paths as paths carrying its modification and recolours bitmap and combine planes only when the
// content changed; posterize and the stylise filters leave one whole-image plane with the inputs
// their image filters need; the rubber stamp cuts noise out through a mask and a combine plane.

#include "tests/core/colors/ColorFilterTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"

#include "platform/imaging/Filter.h"

#include <cstring>
#include <set>

using namespace colortest;
using platform::Rect;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using TransparencyCommand = MNCompositorObjectRepresentationCombinePlaneTransparencyCommand;

namespace {

// Keeps the planes that are of kind P, in their given order. A plane of another kind, like a null
// one, casts to null and is left out, so the result may be empty.
template <class P> std::vector<std::shared_ptr<P>> planesOfKind(const std::vector<std::shared_ptr<Plane>>& planes)
{
    std::vector<std::shared_ptr<P>> kind;
    for (const auto& plane : planes)
        if (auto p = std::dynamic_pointer_cast<P>(plane))
            kind.push_back(p);
    return kind;
}

// Gives the path-drawing object most of these tests start from. The colour is set after added()
// has assigned the fill's defaults, so red is what stays; the tests rely on pure red because its
// hue-shifted and inverted results are easy to name.
std::shared_ptr<MNRectObject> redSquare(Canvas& canvas, const Rect& frame)
{
    auto rect = canvas.place<MNRectObject>(frame);
    added<MNFillWithColorFilter>(rect)->setColor(platform::Color::rgb(1, 0, 0, 1));
    return rect;
}

// Returns the plane's pixels in BGRA order, or a null image when there is no plane or no
// descriptor. The picture is drawn from a copy of the descriptor, so reading pixels does not go
// through the object the plane itself holds and whose identity some tests compare.
platform::Image imageOf(const std::shared_ptr<BitmapPlane>& plane)
{
    if (!plane || !plane->imageDescriptor())
        return {};
    auto copy = platform::copyAs<MNImageDescriptor>(plane->imageDescriptor());
    return copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
}

// An input that is absent or not a double reads as NAN. NAN equals nothing, itself included, so an
// EXPECT_EQ on the result fails instead of matching by chance.
double numberOf(const platform::imaging::Filter& filter, const char* key)
{
    const auto value = filter.valueForKey(key);
    const double* number = std::get_if<double>(&value);
    return number ? *number : NAN;
}

// Reads a vector input the same way; an input of another type gives a default vector in place of
// NAN.
platform::imaging::FilterVector vectorOf(const platform::imaging::Filter& filter, const char* key)
{
    const auto value = filter.valueForKey(key);
    const auto* vector = std::get_if<platform::imaging::FilterVector>(&value);
    return vector ? *vector : platform::imaging::FilterVector{};
}

// Makes an image without supplying pixel bytes or a colour space. The tests mostly need it for its
// size, from which the filter inputs are worked out; fractions of a pixel are cut off by the
// casts.
std::shared_ptr<MNImageDescriptor> blankImage(double width, double height)
{
    return MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
        std::int64_t(width), std::int64_t(height), nullptr, std::nullopt, false);
}

} // namespace

// --- The colour family ---------------------------------------------------------------------------

TEST(ColorModifyingRender, PathPlanesStayPathsCarryingTheModificationAndDrawRecoloured)
{
    // Runs the same expectations for family 0 and 1. The value goes both to the compositor, whose
    // planes are examined, and to the canvas render, whose pixels are read.
    for (std::int32_t family : {0, 1}) {
        Canvas canvas;
        auto rect = redSquare(canvas, {10, 10, 60, 60});
        auto hue = added<MNHueAdjustFilter>(rect);
        hue->setAngle(120);
        auto compositor = canvas.compositor(family);
        // Planes exist only after a pass has run, so this has to come before representationOf and
        // planesOfFilter are asked for anything.
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto representation = representationOf(*compositor, rect);
        ASSERT_TRUE(representation);
        const auto made = planesOfFilter(*representation, *hue);
        ASSERT_EQ(made.size(), 1u) << family;
        auto path = std::dynamic_pointer_cast<PathPlane>(made.front());
        ASSERT_TRUE(path) << "the square stays a path";
        ASSERT_EQ(path->pathDrawModifiersColorModifiers().size(), 1u);
        const auto& modifier = path->pathDrawModifiersColorModifiers().front();
        EXPECT_EQ(modifier->changeMagicNumberForCaches(), hue->changeMagicNumber());
        // Compares the objects and not just their values: the plane holds the very state the
        // filter currently hands out. A later edit gives the filter a new state and leaves this
        // one as it was.
        EXPECT_EQ(modifier, hue->colorModifierState());
        EXPECT_EQ(path->representingPlanes().size(), 1u);
        EXPECT_TRUE(rect->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(false, {})) << "no picture is forced";
        compositor->teardown();

        const platform::Image picture = canvas.render(family, 2);
        // At scale 2 pixel (80, 80) is point (40, 40), the middle of a square that runs from 10 to
        // 70. Pixels are BGRA, so {0, 255, 0, 255} is opaque green, and the tolerance of 3 allows
        // for rounding.
        EXPECT_TRUE(near(bgraAt(picture, 80, 80), {0, 255, 0, 255}, 3)) << family << ": red turned green";
        // The outline stays sharp at scale 2: one pixel inside is full green, one outside clear.
        EXPECT_EQ(bgraAt(picture, 21, 80)[3], 255) << family;
        // The left edge at point 10 falls on pixel 20. Column 21 covers points 10.5 to 11, inside
        // the square; column 18 covers 9 to 9.5, outside it. A path turned into a scale 1 picture
        // and enlarged could smear across both.
        EXPECT_EQ(bgraAt(picture, 18, 80)[3], 0) << family;
    }
}

// Follows one bitmap plane through two passes of the same compositor: the first has to recolour,
// the second only moves the object and has to reuse the picture made before.
TEST(ColorModifyingRender, BitmapPlanesAreRecolouredOnlyWhenTheContentChanged)
{
    Canvas canvas;
    // The colour is given as BGRA, so this is opaque red, 8 by 8 pixels stretched over 40 by 40
    // points.
    auto image = canvas.placeImage({10, 10, 40, 40}, solidImage(8, 8, {0, 0, 255, 255}));
    auto invert = added<MNInvertFilter>(image);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, image);
    auto source = planesOfKind<BitmapPlane>(representation->planes());
    const auto made = planesOfFilter(*representation, *invert);
    ASSERT_EQ(made.size(), 1u);
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(made.front());
    ASSERT_TRUE(plane);
    // The filter's plane names the plane it was made from as its represented plane. That link is
    // how the test reaches the source to compare scale, transform and pixels.
    const auto represented = plane->representingPlanes();
    ASSERT_EQ(represented.size(), 1u);
    auto original = std::dynamic_pointer_cast<BitmapPlane>(represented.front());
    ASSERT_TRUE(original);
    EXPECT_EQ(plane->contentsScale(), original->contentsScale());
    // Recolouring works pixel for pixel, so the copy keeps the source's scale and image transform;
    // with either changed the picture would no longer lie where the source's did.
    EXPECT_EQ(plane->imageTransform(), original->imageTransform());
    EXPECT_NE(plane->imageDescriptor(), original->imageDescriptor()) << "a recoloured copy";
    // BGRA {0, 0, 255} inverts to {255, 255, 0}, with alpha left at 255.
    EXPECT_TRUE(near(bgraAt(imageOf(plane), 4, 4), {255, 255, 0, 255})) << "red inverted is cyan";
    EXPECT_TRUE(near(bgraAt(imageOf(original), 4, 4), {0, 0, 255, 255})) << "the source keeps its pixels";

    // Moving the object moves the plane and keeps its picture.
    const auto picture = plane->imageDescriptor();
    // The scale parts stay at 40 and only the x offset goes from 10 to 30, so the object moves by
    // 20 points without changing its content.
    image->setMaskTransform(platform::AffineTransform(40, 0, 0, 40, 30, 10));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The same descriptor object must still be there, not merely an equal picture. The local
    // variable keeps the first descriptor alive, so a new one cannot turn up at the same address
    // and pass for it.
    EXPECT_EQ(plane->imageDescriptor(), picture);
    EXPECT_EQ(plane->rect().origin.x, original->rect().origin.x);
    compositor->teardown();
}

// The source pixel is premultiplied: green 64 at alpha 128 is half-strength green, half covered.
// Replaced at full strength by opaque red it becomes red 1.0 times alpha 128, hence {0, 0, 128,
// 128}; the replacement colour's own alpha of 1 does not make the pixel opaque.
TEST(ColorModifyingRender, ReplaceColourAtFullStrengthKeepsEachPixelsAlpha)
{
    Canvas canvas;
    auto image = canvas.placeImage({0, 0, 40, 40}, solidImage(8, 8, {0, 64, 0, 128}));
    auto replace = added<MNReplaceColorFilter>(image);
    // A new filter starts at strength 0.5, which would leave half of the green in the result.
    replace->setStrength(1);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planesOfFilter(*representationOf(*compositor, image), *replace).front());
    ASSERT_TRUE(plane);
    EXPECT_TRUE(near(bgraAt(imageOf(plane), 2, 2), {0, 0, 128, 128})) << "half-covered red";
    compositor->teardown();
}

// The stamp yields a combine plane, which has no picture of its own to recolour. The invert filter
// therefore has to draw it into a bitmap first, and the test checks the scale and transform of
// that bitmap.
TEST(ColorModifyingRender, ACombinePlaneBecomesABitmapAtThePassScaleWithoutTransform)
{
    Canvas canvas;
    auto rect = redSquare(canvas, {10, 10, 60, 60});
    added<MNRubberStampMaskFilter>(rect);
    auto invert = added<MNInvertFilter>(rect);
    auto compositor = canvas.compositor();
    // Has to be set before the pass, since the bitmap is made at the scale in force while
    // rendering.
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    const auto made = planesOfFilter(*representation, *invert);
    ASSERT_FALSE(made.empty());
    bool sawCombine = false;
    for (const auto& p : made) {
        auto plane = std::dynamic_pointer_cast<BitmapPlane>(p);
        ASSERT_TRUE(plane);
        ASSERT_EQ(plane->representingPlanes().size(), 1u);
        // Planes made from the stamp's mask or from other bitmaps are passed over here; the scale
        // and identity transform checked below are asked only of pictures drawn from a combine
        // plane.
        if (!std::dynamic_pointer_cast<CombinePlane>(plane->representingPlanes().front()))
            continue;
        sawCombine = true;
        EXPECT_EQ(plane->contentsScale(), representation->effectiveContentsScale());
        EXPECT_EQ(plane->contentsScale(), 2.0);
        // A plane recoloured from a bitmap takes over its source's transform. A combine plane is
        // drawn afresh for this plane, so there is nothing to carry over and the transform is the
        // identity.
        EXPECT_TRUE(plane->imageTransform().isIdentity());
        EXPECT_TRUE(plane->imageDescriptor());
    }
    // Without this flag the loop would pass even if no combine plane had reached the filter.
    EXPECT_TRUE(sawCombine) << "the stamp's combine plane is recoloured";
    compositor->teardown();
}

TEST(ColorModifyingRender, WireframeGivesPathsTheirXRayColourAndBitmapsNoImage)
{
    Canvas canvas;
    auto rect = redSquare(canvas, {10, 10, 60, 60});
    auto hue = added<MNHueAdjustFilter>(rect);
    auto image = canvas.placeImage({100, 10, 40, 40}, solidImage(8, 8, {0, 0, 255, 255}));
    auto invert = added<MNInvertFilter>(image);
    // The second argument of 2 puts the compositor in wireframe mode, where outlines stand in for
    // pictures.
    auto compositor = canvas.compositor(0, 2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto path = std::dynamic_pointer_cast<PathPlane>(planesOfFilter(*representationOf(*compositor, rect), *hue).front());
    ASSERT_TRUE(path);
    ASSERT_TRUE(path->predominantFillColorForXRay());
    const auto source = path->representingPlanes().front();
    // The colour is taken over from the source plane as it is; the hue turn of the filter does not
    // enter it.
    EXPECT_EQ(path->predominantFillColorForXRay(), source->predominantFillColorForXRay());
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(planesOfFilter(*representationOf(*compositor, image), *invert).front());
    ASSERT_TRUE(bitmap);
    // The plane itself is still made, so the object keeps its place in the representation; only
    // the picture is left out.
    EXPECT_FALSE(bitmap->imageDescriptor());
    compositor->teardown();
}

// --- Posterize and the stylise filters ------------------------------------------------------------

TEST(ImageEffectRender, PosterizeLeavesOneWholeImagePlaneWithFewLevels)
{
    Canvas canvas;
    auto image = canvas.placeImage({0, 0, 40, 40}, solidImage(8, 8, {30, 100, 170, 255}));
    auto rect = redSquare(canvas, {50, 0, 40, 40});
    auto posterize = added<MNPosterizeFilter>(image);
    auto onRect = added<MNPosterizeFilter>(rect);
    // Levels of 0 lie below what can be posterized. The value is kept in the filter and raised to
    // 2 only when the image filter is built, so this object too ends up with a picture.
    onRect->setLevels(0);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The casts to the base object give both pairs one type, which a braced list in a range-based
    // for needs. One object starts from a bitmap, the other from a path, and both must end in one
    // bitmap plane.
    for (const auto& [object, filter] : {std::pair{std::static_pointer_cast<MNBaseObject>(image), posterize},
                                         std::pair{std::static_pointer_cast<MNBaseObject>(rect), onRect}}) {
        const auto made = planesOfFilter(*representationOf(*compositor, object), *filter);
        ASSERT_EQ(made.size(), 1u);
        auto plane = std::dynamic_pointer_cast<BitmapPlane>(made.front());
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->typeFlags(), 0x100000u);
        EXPECT_FALSE(plane->representingPlanes().empty());
        EXPECT_TRUE(plane->imageDescriptor()) << "levels below 2 still make a picture";
    }
    // Three levels: every channel is 0, 128 or 255.
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planesOfFilter(*representationOf(*compositor, image), *posterize).front());
    const auto pixel = bgraAt(imageOf(plane), 10, 10);
    // Only the three colour channels are looked at. Three levels over 0 to 255 lie at 0, 127.5 and
    // 255; the check accepts whichever of them a channel lands on, within 1 for rounding.
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(std::abs(pixel[c] - 0) <= 1 || std::abs(pixel[c] - 128) <= 1 || std::abs(pixel[c] - 255) <= 1) << c << ": " << pixel[c];
    compositor->teardown();

    // The levels handed on: never fewer than 2, a number that is none reads 3.
    const std::vector<std::pair<float, double>> levels = {{5, 5}, {1, 2}, {-3, 2}, {NAN, 3}};
    for (const auto& [given, used] : levels) {
        MNPosterizeFilter::Values values;
        values.levels = given;
        // Called without an image and with an empty rectangle, since the number of levels depends
        // on neither. NAN needs a case of its own because it compares false with any bound: 1 and
        // -3 are raised to 2, while NAN gives the initial 3.
        auto filter = MNPosterizeFilter::imageFilter(values, nullptr, 1, 1, {});
        ASSERT_TRUE(filter);
        EXPECT_EQ(numberOf(*filter, "inputLevels"), used) << given;
    }
}

// Calls the static builders directly with plain values, so no canvas or compositor is involved.
// The arguments after the image are the image scale, the effects scaling and the effect rectangle;
// lengths in points are multiplied by both factors, while angles and ratios are handed on
// unscaled.
TEST(ImageEffectRender, StyliseInputsFollowScaleEffectsScalingAndImageScale)
{
    // Pixellation of scale 10 at effects scaling 1 and image scale 2: 20-pixel cells centred on
    // the image; the same for the hexagonal cells.
    MNPixellateFilter::Values cells;
    cells.scale = 10;
    const auto image = blankImage(300, 140);
    for (auto filter : {MNPixellateFilter::imageFilter(cells, image, 2, 1, {}),
                        MNHexagonalPixellateFilter::imageFilter(cells, image, 2, 1, {})}) {
        ASSERT_TRUE(filter);
        EXPECT_EQ(numberOf(*filter, "inputScale"), 20);
        // The centre is half the image's size in pixels, 300 / 2 and 140 / 2, and is not
        // multiplied by the scale again.
        EXPECT_EQ(vectorOf(*filter, "inputCenter"), (platform::imaging::FilterVector{150, 70}));
    }
    // 10 points times image scale 2 times effects scaling 1.5 gives 30 pixels.
    EXPECT_EQ(numberOf(*MNPixellateFilter::imageFilter(cells, image, 2, 1.5f, {}), "inputScale"), 30);
    EXPECT_EQ(MNPixellateFilter::imageFilter(cells, image, 1, 1, {})->name(), "CIPixellate");
    EXPECT_EQ(MNHexagonalPixellateFilter::imageFilter(cells, image, 1, 1, {})->name(), "CIHexagonalPixellate");

    // Screens: width x e x k, the sharpness as it is, centred at the origin; a width of 0 too.
    MNHalftoneFilter::Values screen;
    screen.width = 6;
    screen.sharpness = 0.66f;
    auto halftone = MNHalftoneFilter::imageFilter(screen, image, 2, 2, {});
    EXPECT_EQ(halftone->name(), "CICMYKHalftone");
    // 6 x 2 x 2 = 24.
    EXPECT_EQ(numberOf(*halftone, "inputWidth"), 24);
    // The value is stored as a float, so the expectation is the float widened to double; the
    // double literal 0.66 is a different number and would not compare equal.
    EXPECT_EQ(numberOf(*halftone, "inputSharpness"), double(0.66f));
    EXPECT_EQ(vectorOf(*halftone, "inputCenter"), (platform::imaging::FilterVector{0, 0}));
    screen.width = 0;
    // The dot screen takes the halftone's Values, so both filters share one set of parameters and
    // differ in the image filter they name.
    auto dots = MNDotScreenFilter::imageFilter(screen, image, 2, 2, {});
    EXPECT_EQ(dots->name(), "CIDotScreen");
    EXPECT_EQ(numberOf(*dots, "inputWidth"), 0);
    EXPECT_EQ(numberOf(*dots, "inputAngle"), 0) << "the dot screen keeps its angle";

    // The page curl over an effect rectangle 200 points wide at image scale 2: radius 0.1 curls
    // with 40 pixels; 225 degrees are 3.9269907 radians.
    MNPageCurlFilter::Values curl;
    auto page = MNPageCurlFilter::imageFilter(curl, blankImage(400, 200), 2, 1, Rect(10, 20, 200, 100));
    ASSERT_TRUE(page);
    EXPECT_EQ(numberOf(*page, "inputRadius"), 40);
    EXPECT_EQ(numberOf(*page, "inputAngle"), double(3.9269907f));
    EXPECT_EQ(numberOf(*page, "inputTime"), 0.25);
    // The extent is in pixels of the image and begins at its corner: 200 x 100 points at scale 2
    // are 400 x 200 pixels. The rectangle's own origin of (10, 20) must not show up here.
    EXPECT_EQ(vectorOf(*page, "inputExtent"), (platform::imaging::FilterVector{0, 0, 400, 200}));
}

TEST(ImageEffectRender, GuardsMarginsAndApproximateRectangles)
{
    Canvas canvas;
    // The mask plane is the object's rect grown by one point: (0, 0, 100, 50).
    auto rect = redSquare(canvas, {1, 1, 98, 48});
    auto hexagonal = added<MNHexagonalPixellateFilter>(rect);
    // Set after adding, because adding chooses a scale to suit the object's size.
    hexagonal->setScale(5);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = planesOfFilter(*representationOf(*compositor, rect), *hexagonal);
    ASSERT_EQ(plane.size(), 1u);
    // The mask (0, 0, 100, 50) grows by 5 on each side: the origin moves to -5 and the sizes gain
    // 10, giving 110 by 60.
    EXPECT_EQ(plane.front()->rect(), Rect(-5, -5, 110, 60)) << "one cell around the shape";
    EXPECT_EQ(plane.front()->typeFlags(), 0x100000u);
    compositor->teardown();

    // At effects scaling 2 the margin doubles; the approximate filter rectangle always grows by the
    // scale itself.
    const auto wide = MNHexagonalPixellateFilter::effectVariation(MNHexagonalPixellateFilter::Values{5}, 2);
    // The margin is 5 x 2 = 10 on each side, so (0, 0, 100, 50) becomes (-10, -10, 120, 70).
    EXPECT_EQ(wide.margin(Rect(0, 0, 100, 50)), Rect(-10, -10, 120, 70));
    // The mask rectangle starts with odd values that no calculation here would give, so finding
    // them unchanged afterwards shows that the method did not write to it.
    Rect newMask(1, 2, 3, 4), newFilter;
    hexagonal->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        Rect(0, 0, 100, 50), Rect(0, 0, 100, 50), newMask, newFilter, *rect);
    EXPECT_EQ(newFilter, Rect(-5, -5, 110, 60));
    EXPECT_EQ(newMask, Rect(1, 2, 3, 4)) << "the mask rectangle stays";

    // A scale not above 0 makes no plane (an earlier one goes); a halftone of width 0 still makes
    // one.
    auto halftone = added<MNHalftoneFilter>(rect);
    halftone->setWidth(0);
    // The test for a usable scale has to be "above 0" and not "not below or equal 0": NAN fails
    // the first and would slip through the second.
    for (float scale : {0.f, -2.f, float(NAN)}) {
        hexagonal->setScale(scale);
        auto again = canvas.compositor();
        again->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_TRUE(planesOfFilter(*representationOf(*again, rect), *hexagonal).empty()) << scale;
        // The halftone on the same object still gets its plane, so a filter that makes none does
        // not stop the others.
        EXPECT_EQ(planesOfFilter(*representationOf(*again, rect), *halftone).size(), 1u) << scale;
        again->teardown();
    }
}

// Checks the drawn pixels of the curl first, then builds the image filter by hand to take its
// shading image away.
TEST(ImageEffectRender, ThePageCurlRendersWithAndWithoutItsShading)
{
    Canvas canvas;
    auto rect = redSquare(canvas, {0, 0, 100, 100});
    auto curl = added<MNPageCurlFilter>(rect);
    curl->setTime(0.3f);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<BitmapPlane>(planesOfFilter(*representationOf(*compositor, rect), *curl).front());
    ASSERT_TRUE(plane);
    const platform::Image picture = imageOf(plane);
    ASSERT_FALSE(picture.isNull());
    // The curl lifts the lower left (225 degrees) and leaves it clear; the upper right still shows
    // the page.
    const int w = picture.width(), h = picture.height();
    EXPECT_EQ(bgraAt(picture, w * 3 / 4, h * 3 / 4)[3], 255);
    EXPECT_EQ(bgraAt(picture, 8, 8)[3], 0);
    compositor->teardown();

    // Without the shading resource the curl still makes a picture.
    auto image = blankImage(100, 100);
    // The descriptor needs its image in the form the image filters read before ciImage() is used
    // as their input below.
    image->convertToInternalCIImage();
    auto filter = MNPageCurlFilter::imageFilter(MNPageCurlFilter::Values{}, image, 1, 1, Rect(0, 0, 100, 100));
    ASSERT_TRUE(filter);
    // Index 0 of the value variant stands for no value, so any other index shows that the builder
    // has filled in a shading image.
    EXPECT_NE(filter->valueForKey("inputShadingImage").index(), 0u) << "the resource is there";
    filter->setValueForKey(platform::imaging::FilterImage(), "inputShadingImage");
    // The input is set again by hand, so that the result depends only on the shading having been
    // taken out.
    filter->setValueForKey(image->ciImage(), "inputImage");
    EXPECT_FALSE(filter->outputImage().isNull());
}

// --- The rubber stamp ----------------------------------------------------------------------------------

TEST(RubberStampRender, AMaskPlaneAndACombinePlaneThatClipsTheObjectInOneLayer)
{
    Canvas canvas;
    auto rect = redSquare(canvas, {10, 10, 80, 80});
    auto stamp = added<MNRubberStampMaskFilter>(rect);
    stamp->setPressure(0.75f);
    auto compositor = canvas.compositor();
    // The pass runs at scale 2 so that the mask's pixel size can be told from its size in points
    // further down.
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    const auto made = planesOfFilter(*representation, *stamp);
    // The order is fixed: first the mask, then the combine plane that uses it. The checks below
    // and other stamp tests index the list by position.
    ASSERT_EQ(made.size(), 2u);
    auto mask = std::dynamic_pointer_cast<BitmapPlane>(made[0]);
    auto combine = std::dynamic_pointer_cast<CombinePlane>(made[1]);
    ASSERT_TRUE(mask && combine);
    EXPECT_EQ(mask->typeFlags(), 0x40000u);
    EXPECT_EQ(combine->typeFlags(), 2u);
    // The square (10, 10, 80, 80) grown by one point on each side is (9, 9, 82, 82).
    EXPECT_EQ(mask->rect(), Rect(9, 9, 82, 82));
    EXPECT_EQ(combine->rect(), mask->rect());
    EXPECT_EQ(mask->contentsScale(), 2.0);
    const auto& commands = combine->combinePlaneCommands();
    // The order of the commands carries the effect: clip to the mask, open a group, draw the
    // object's planes, close the group. The clip comes before the group, so the planes are first
    // put together and the result is cut once; cutting overlapping planes one by one would let
    // lower ones show through.
    ASSERT_EQ(commands.size(), 4u);
    auto clip = std::dynamic_pointer_cast<PlanesCommand>(commands[0]);
    auto begin = std::dynamic_pointer_cast<TransparencyCommand>(commands[1]);
    auto draw = std::dynamic_pointer_cast<PlanesCommand>(commands[2]);
    auto end = std::dynamic_pointer_cast<TransparencyCommand>(commands[3]);
    ASSERT_TRUE(clip && begin && draw && end);
    EXPECT_EQ(clip->commandType(), PlanesCommand::kClipIn);
    EXPECT_EQ(clip->planes(), Plane::PlaneList{mask});
    EXPECT_EQ(begin->commandType(), TransparencyCommand::kBeginTransparencyGroup);
    EXPECT_EQ(draw->commandType(), PlanesCommand::kDraw);
    EXPECT_EQ(draw->planes().size(), 1u);
    EXPECT_EQ(end->commandType(), TransparencyCommand::kEndTransparencyGroup);
    const auto represented = combine->representingPlanes();
    ASSERT_EQ(represented.size(), 2u);
    // The combine plane represents the object's plane as well as the mask, with the mask last.
    EXPECT_EQ(represented.back(), mask);

    // The mask: the object's size at the scale; alpha only between 1 - pressure and 1.
    const platform::Image noise = imageOf(mask);
    // 82 points at scale 2 are 164 pixels.
    ASSERT_EQ(noise.width(), 164);
    ASSERT_EQ(noise.height(), 164);
    std::set<int> alphas;
    for (int y = 0; y < noise.height(); y += 3)
        for (int x = 0; x < noise.width(); x += 3)
            alphas.insert(bgraAt(noise, x, y)[3]);
    // The set is sorted, so its first entry is the lowest alpha. With pressure 0.75 the floor is
    // 0.25 x 255 = 63.75; the bound of 62 leaves room for rounding.
    EXPECT_GE(*alphas.begin(), 62);
    EXPECT_EQ(*alphas.rbegin(), 255);
    EXPECT_GT(alphas.size(), 20u) << "a worn, varied mask";

    // The canvas shows the square worn: full red in places, fainter in others.
    const platform::Image picture = canvas.render(0, 1);
    std::set<int> reds;
    // Samples run from 15 to 83, well inside the square's 10 to 90, so softened edge pixels cannot
    // add values to the count.
    for (int y = 15; y < 85; y += 2)
        for (int x = 15; x < 85; x += 2)
            reds.insert(bgraAt(picture, x, y)[2]);
    EXPECT_GT(reds.size(), 10u);
    compositor->teardown();
}

TEST(RubberStampRender, WireframeShadowsAndHugeObjects)
{
    // In wireframe mode the mask plane has no image.
    {
        Canvas canvas;
        auto rect = redSquare(canvas, {10, 10, 80, 80});
        auto stamp = added<MNRubberStampMaskFilter>(rect);
        auto compositor = canvas.compositor(0, 2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        ASSERT_TRUE(representationOf(*compositor, rect)) << "wireframe";
        const auto made = planesOfFilter(*representationOf(*compositor, rect), *stamp);
        ASSERT_EQ(made.size(), 2u);
        // Both planes are still made and in the same order; only the mask's picture is left out.
        EXPECT_FALSE(std::dynamic_pointer_cast<BitmapPlane>(made[0])->imageDescriptor());
        compositor->teardown();
    }
    // A shadow is not cut: the stamp's planes draw only the object's own planes.
    {
        Canvas canvas;
        auto rect = redSquare(canvas, {10, 10, 80, 80});
        added<MNShadowFilter>(rect);
        auto stamp = added<MNRubberStampMaskFilter>(rect);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto made = planesOfFilter(*representationOf(*compositor, rect), *stamp);
        ASSERT_EQ(made.size(), 2u);
        // Position 2 is the draw command, after the clip and the start of the group.
        auto draw = std::dynamic_pointer_cast<PlanesCommand>(std::dynamic_pointer_cast<CombinePlane>(made[1])->combinePlaneCommands()[2]);
        for (const auto& plane : draw->planes())
            EXPECT_FALSE(plane->typeFlags() & 0x8000u);
        compositor->teardown();
    }
    // A huge mask is made at a lower scale, within 16 megapixels.
    {
        Canvas canvas(platform::Size(4000, 4000));
        auto rect = redSquare(canvas, {0, 0, 3000, 3000});
        auto stamp = added<MNRubberStampMaskFilter>(rect);
        auto compositor = canvas.compositor();
        // At this scale the mask would be 3002 x 4 = 12008 pixels a side, about 144 million in
        // all, so the limit has to take effect.
        compositor->setContentsScale(4);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        ASSERT_TRUE(representationOf(*compositor, rect)) << "huge";
        auto mask = std::dynamic_pointer_cast<BitmapPlane>(planesOfFilter(*representationOf(*compositor, rect), *stamp).front());
        ASSERT_TRUE(mask);
        // 16 million pixels are about 4000 a side, and 4000 / 3002 is roughly 1.33, hence a bound
        // of 1.4 in place of the requested 4.
        EXPECT_LT(mask->contentsScale(), 1.4);
        ASSERT_TRUE(mask->imageDescriptor());
        const platform::Size size = mask->imageDescriptor()->size();
        // The one percent allows for sides rounded to whole pixels.
        EXPECT_LE(size.width * size.height, MNRubberStampMaskFilter::kMaximumMaskPixels * 1.01);
        // 3000 points and one more on each side make 3002; the plane's scale must be the one its
        // picture was really made at, or the mask would be stretched when drawn.
        EXPECT_NEAR(size.width, 3002 * mask->contentsScale(), 1);
        compositor->teardown();
    }
    // Octaves, whatever a document says, stay a whole number within 1 ... 4.
    MNRubberStampMaskFilter::Values values{0.05f, 1e9f, 2.5f, 1, 4};
    // One thousand million octaves must give the same noise as the upper limit of 4, compared byte
    // by byte below.
    const auto many = MNRubberStampMaskFilter::noiseImageForValuesWithFrequencyPerPixelOfSize(values, 0.05f, {32, 32});
    values.octaves = 4;
    const auto four = MNRubberStampMaskFilter::noiseImageForValuesWithFrequencyPerPixelOfSize(values, 0.05f, {32, 32});
    ASSERT_FALSE(many.isNull());
    EXPECT_EQ(0, std::memcmp(many.data(), four.data(), std::size_t(four.bytesPerRow()) * 32));
}
