// The flat shadow: the sweep of an outline along the angle with the object cut out, the path
// plane it stays in every rendering mode, the gradient that fades it and follows the
// parameters on every pass, the fading switch observers see, and lengths and angles no drawing
// could show.

#include "tests/core/shadows/ShadowTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNGradient.h"

#include "platform/foundation/KeyValueObserving.h"
#include "platform/graphics/Path.h"

#include <cmath>

using namespace shadowtest;
using platform::Point;
using platform::Rect;

namespace {

std::shared_ptr<MNPathDescriptor> rectOutline(const Rect& rect)
{
    platform::MutablePath path;
    path.addRect(rect);
    return MNPathDescriptor::create(path.path());
}

// A missing path reads as a zero rectangle, so a test comparing bounds fails with readable numbers
// instead of crashing.
Rect boundsOf(const std::shared_ptr<MNPathDescriptor>& path)
{
    return path ? path->boundsOfPath() : Rect(0, 0, 0, 0);
}

// The default tolerance suits outlines computed directly; callers pass 1.0 for planes that may be
// rounded to whole points and 1e-9 for plain arithmetic.
void expectRectNear(const Rect& actual, const Rect& expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

// The usual scene of the tests that go through the compositor. The canvas is declared first
// because the constructor places the square on it, and members are built in the order of
// declaration. Colour, opacity and fading keep their defaults, and the expected alphas further
// down count on them.
struct Shadowed {
    Canvas canvas;
    std::shared_ptr<MNRectObject> rect;
    std::shared_ptr<MNFlatShadowFilter> shadow;

    // A red 40 x 40 square at (40, 100) whose shadow sweeps 60 points to the right.
    Shadowed()
    {
        rect = canvas.place<MNRectObject>({40, 100, 40, 40});
        added<MNFillWithColorFilter>(rect)->setColor(platform::Color::rgb(1, 0, 0, 1));
        shadow = added<MNFlatShadowFilter>(rect);
        shadow->setShadowLength(60);
        shadow->setShadowAngle(90);
    }
};

// Gives null both when the shadow has no plane and when its plane is of another kind, so a single
// ASSERT_TRUE on the result also proves that the shadow did not become an image.
std::shared_ptr<PathPlane> flatPlane(const MNCompositor& compositor, const Shadowed& s)
{
    return std::dynamic_pointer_cast<PathPlane>(planeOf(compositor, s.rect, *s.shadow));
}

// Insists on exactly one draw modifier. A pass that added a second gradient instead of reusing the
// first would therefore show up as null.
std::shared_ptr<MNFillWithGradientFilter> gradientOf(const std::shared_ptr<PathPlane>& plane)
{
    if (!plane || plane->pathDrawModifiers().size() != 1)
        return nullptr;
    return std::dynamic_pointer_cast<MNFillWithGradientFilter>(plane->pathDrawModifiers().front());
}

// Position 0 is the end far from the object and 1 the end beside it. A missing gradient or colour
// gives -1, which no real alpha can match within the tolerances used.
double stepAlpha(const MNFillWithGradientFilter& fill, float position)
{
    const auto color = fill.gradient() ? fill.gradient()->colorAtPosition(position) : std::nullopt;
    return color ? color->components[3] : -1;
}

} // namespace

// --- Geometry ------------------------------------------------------------------------------------------

TEST(FlatShadow, TheAngleSetsTheSweepAndTheGradientLineWhateverTurnItIsWrittenIn)
{
    // Angles are in degrees, clockwise from straight up with y pointing up, so the direction is
    // (sin, cos): 90 gives (1, 0) and 135 gives (0.707, -0.707). NaN is expected to act like 0.
    struct Row {
        double angle;
        Point direction;
    };
    const double h = std::sqrt(0.5);
    for (const Row& row : std::vector<Row>{{0, {0, 1}}, {90, {1, 0}}, {135, {h, -h}}, {180, {0, -1}}, {NAN, {0, 1}}}) {
        SCOPED_TRACE(row.angle);
        const Point d = MNFlatShadowFilter::directionForAngle(row.angle);
        EXPECT_NEAR(d.x, row.direction.x, 1e-12);
        EXPECT_NEAR(d.y, row.direction.y, 1e-12);
    }
    // Turns of 360 degrees draw the same gradient.
    const Rect q(10, 20, 120, 60);
    // The rectangle is not square and both offsets are set, so a turn handled wrongly in any part
    // of the calculation would move at least one of the four numbers.
    const auto points = [&](double angle) {
        Point start, end;
        MNFlatShadowFilter::gradientRelativePointsForRectWithAngleAndOffsets(q, angle, 0.3, 0.1, start, end);
        return std::array<double, 4>{start.x, start.y, end.x, end.y};
    };
    // Each pair differs by whole turns: -45 + 360 = 315, 400 - 360 = 40 and 1080 + 135 = 3 x 360 +
    // 135. The negative one matters because a plain remainder would keep its sign.
    const std::vector<std::pair<double, double>> sameLines = {{-45, 315}, {400, 40}, {360, 0}, {1080 + 135, 135}};
    for (const auto& [a, b] : sameLines) {
        SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
        const auto pa = points(a), pb = points(b);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(pa[i], pb[i], 1e-9);
    }
    // At 90 degrees the gradient runs from the far (right) end to the object; the offsets pull
    // each end towards the middle.
    Point start, end;
    MNFlatShadowFilter::gradientRelativePointsForRectWithAngleAndOffsets(q, 90, 0, 0, start, end);
    EXPECT_GT(start.x, end.x) << "starts far from the object";
    Point pulledStart, pulledEnd;
    MNFlatShadowFilter::gradientRelativePointsForRectWithAngleAndOffsets(q, 90, 0.5, 0.5, pulledStart, pulledEnd);
    // An offset is the share of the way from an end to the middle. If the ends were at 1 and 0,
    // the middle would be 0.5 and offsets of 0.5 would give 0.75 and 0.25.
    EXPECT_NEAR(pulledStart.x, start.x + ((start.x + end.x) / 2 - start.x) * 0.5, 1e-9);
    EXPECT_NEAR(pulledEnd.x, end.x + ((start.x + end.x) / 2 - end.x) * 0.5, 1e-9);
    // An empty rectangle has no line but never a number that is not one.
    MNFlatShadowFilter::gradientRelativePointsForRectWithAngleAndOffsets(Rect(0, 0, 0, 0), 30, 0.3, 0, start, end);
    // With no width or height to divide by, relative points could easily become NaN, so only
    // finiteness is asked for and not a particular line.
    EXPECT_TRUE(std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) && std::isfinite(end.y));
}

TEST(FlatShadow, OnASquareOnlyTheEdgesFacingTheSweepCastAndTheSquareIsCutOut)
{
    // The square runs from 0 to 50 on both axes, so its right and top edges lie at 50 and its
    // centre at (25, 25).
    const auto square = rectOutline({0, 0, 50, 50});
    // The bounds are those of the sweep after the cut. The unit behind the facing edge lies inside
    // the square and is cut away, so at 90 degrees the shadow starts at 50, not 49, and is 100 - 1
    // = 99 wide.
    struct Row {
        double angle;
        Rect bounds;
    };
    // Length 100: the facing edge swept from one unit behind it to 99 beyond; an edge facing
    // away would leave a sliver one unit wide on the far side of the square.
    const std::vector<Row> rows = {{90, {50, 0, 99, 50}}, {0, {0, 50, 50, 99}}, {270, {-99, 0, 99, 50}}, {180, {0, -99, 50, 99}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        auto shadow = MNFlatShadowFilter::shadowPathDescriptorForPathDescriptorWithLengthAndAngle(square, 100, row.angle);
        ASSERT_TRUE(shadow);
        expectRectNear(boundsOf(shadow), row.bounds);
        const auto path = shadow->pathRef();
        ASSERT_TRUE(path);
        EXPECT_FALSE(path->containsPoint({25, 25})) << "the object is cut out";
    }
    // Diagonally both facing edges cast and the band is the square swept corner to corner.
    auto diagonal = MNFlatShadowFilter::shadowPathDescriptorForPathDescriptorWithLengthAndAngle(square, 100, 45);
    // At 45 degrees the direction is (h, h) with h about 0.707. The right edge's lower corner (50,
    // 0) moves back to (49.29, -0.71), which lies below the square and survives the cut. The far
    // corner reaches 50 + 99h, about 120, so each side of the bounds is 50 + 100h, about 120.7.
    ASSERT_TRUE(diagonal);
    const Rect b = boundsOf(diagonal);
    // The quadrilaterals start one unit behind the edges: a corner of that overlap stays.
    const double h = std::sqrt(0.5);
    expectRectNear(b, {-h, -h, h + 50 + 99 * h, h + 50 + 99 * h});
    // The band holds the points whose x and y differ by at most 50. (60, 60) is on its middle
    // line, while (90, 10) differs by 80 and falls outside, although it is within the bounds.
    EXPECT_TRUE(diagonal->pathRef()->containsPoint({60, 60}));
    EXPECT_FALSE(diagonal->pathRef()->containsPoint({25, 25}));
    EXPECT_FALSE(diagonal->pathRef()->containsPoint({90, 10})) << "outside the swept band";
    // No outline gives no shadow, which differs from the empty descriptor allowed for an outline
    // that casts nothing.
    EXPECT_FALSE(MNFlatShadowFilter::shadowPathDescriptorForPathDescriptorWithLengthAndAngle(nullptr, 100, 45));
}

TEST(FlatShadow, LengthsAndAnglesNoDrawingCouldShowStayFiniteAndNeverFail)
{
    const auto square = rectOutline({0, 0, 50, 50});
    // 1.0e300 is finite itself but can overflow once multiplied, so testing the input for infinity
    // is not enough. Lengths of 0 and 0.5 are shorter than the one unit by which the sweep starts
    // behind the edge.
    for (double length : std::vector<double>{1.0e300, INFINITY, -INFINITY, NAN, 0.0, 0.5}) {
        // -720 is an ordinary direction after two whole turns, so that column tries the odd
        // lengths on their own.
        for (double angle : std::vector<double>{NAN, INFINITY, 1.0e300, -720.0}) {
            SCOPED_TRACE(std::to_string(length) + " at " + std::to_string(angle));
            auto shadow = MNFlatShadowFilter::shadowPathDescriptorForPathDescriptorWithLengthAndAngle(square, length, angle);
            ASSERT_TRUE(shadow) << "a result, perhaps empty";
            // An empty path is an accepted answer, and its bounds are not examined.
            if (shadow->isEmpty())
                continue;
            const Rect r = shadow->boundsOfPath();
            EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
                        std::isfinite(r.size.height));
        }
    }
    // Through the compositor: an endless length still gives one finite plane.
    Shadowed s;
    // The same input now goes through plane sizing as well, where an infinite width would leave no
    // rectangle to work with.
    s.shadow->setShadowLength(INFINITY);
    auto compositor = s.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = flatPlane(*compositor, s);
    ASSERT_TRUE(plane);
    EXPECT_TRUE(std::isfinite(plane->rect().size.width));
    compositor->teardown();
}

// --- Render ------------------------------------------------------------------------------------------

TEST(FlatShadow, OnePathPlaneFadingAwayFromTheObjectInEveryFamilyAndMode)
{
    Shadowed s;
    // Every combination gets a compositor of its own over the same model, so no plane or gradient
    // is carried from one to the next.
    for (std::int32_t family : {0, 1}) {
        for (std::int32_t mode : {0, 1, 2}) {
            SCOPED_TRACE("family " + std::to_string(family) + " mode " + std::to_string(mode));
            auto compositor = s.canvas.compositor(family, mode);
            compositor->rebuildAndRenderObjectRepresentationsSynchronously();
            auto plane = flatPlane(*compositor, s);
            ASSERT_TRUE(plane) << "a path plane, never an image";
            EXPECT_EQ(plane->typeFlags(), 0x8000u | 0x40000u);
            ASSERT_TRUE(plane->pathDescriptor());
            // The square's right side swept 59 beyond its edge at 80, from where its rounded
            // corners begin to face the sweep.
            expectRectNear(plane->rect(), {72, 100, 67, 40}, 1.0);
            // The path starts near 0 while the plane starts near 72, so the path has its place on
            // the canvas only together with the plane's origin.
            EXPECT_NEAR(plane->pathDescriptor()->boundsOfPath().origin.x, 0, 1.0) << "relative to the plane";
            auto fill = gradientOf(plane);
            ASSERT_TRUE(fill);
            EXPECT_TRUE(fill->enabled());
            // Strength 1: the far step is clear, the near one the colour at the opacity.
            EXPECT_NEAR(stepAlpha(*fill, 0), 0, 1e-6);
            // 0.6 is the default opacity times the default colour's alpha of 1.
            EXPECT_NEAR(stepAlpha(*fill, 1), 0.6, 1e-6);
            // The gradient's points are relative, so it needs a rectangle to be measured in. That
            // has to be the plane's own rectangle: with the square's instead, the fade would end
            // at the wrong distance.
            auto info = std::dynamic_pointer_cast<MNFillWithGradientFilterContextInfo>(plane->contextInfoForPathDrawModifier(fill));
            ASSERT_TRUE(info);
            EXPECT_EQ(info->objectMaskRect(), plane->rect());
            EXPECT_EQ(info->objectMaskTransform(), platform::AffineTransform());
            // Behind the square.
            for (const auto& other : representationOf(*compositor, s.rect)->planes())
                if (other != plane && mode == 0) {
                    // The order is compared in mode 0 only, and the shadow's plane is skipped
                    // because it cannot lie below itself.
                    EXPECT_LT(plane->zOrder(), other->zOrder());
                }
            compositor->teardown();
        }
        // The picture: dark beside the square, fading to nothing at the far end.
        const platform::Image picture = s.canvas.render(family);
        // All three samples lie at y 120, the middle of the square's 100 to 140. They are 4 points
        // past its right edge at 80, about halfway, and 2 points short of the end at 139. Index 3
        // is alpha, so the colour plays no part.
        const int nearAlpha = bgraAt(picture, 84, 120)[3];
        const int middleAlpha = bgraAt(picture, 110, 120)[3];
        const int farAlpha = bgraAt(picture, 137, 120)[3];
        EXPECT_GT(nearAlpha, middleAlpha);
        EXPECT_GT(middleAlpha, farAlpha);
        // 0.6 x 255 x 0.9 is about 138, so values from 113 to 162 pass. The width leaves room for
        // how far the fade has come at this point.
        EXPECT_NEAR(nearAlpha, 0.6 * 255 * 0.9, 25);
        // The three empty spots lie just outside the swept area: 145 is past 139, 150 is above the
        // top at 140, and 30 is left of the square's edge at 40.
        EXPECT_EQ(bgraAt(picture, 145, 120)[3], 0) << "nothing past the length";
        EXPECT_EQ(bgraAt(picture, 110, 150)[3], 0) << "nothing above the square's band";
        EXPECT_EQ(bgraAt(picture, 30, 120)[3], 0) << "nothing on the side facing away";
    }
}

TEST(FlatShadow, StrengthZeroIsSolidAndEveryPassRewritesThePaintFromTheParameters)
{
    Shadowed s;
    auto compositor = s.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = flatPlane(*compositor, s);
    ASSERT_TRUE(plane);
    // Taken after the first render, so it already holds the shadow's plane and the direct call
    // below has something to reuse.
    auto representation = representationOf(*compositor, s.rect);

    // A pass with neither flag: the colours and points follow the parameters all the same.
    s.shadow->setColorEndFadingStrength(0);
    s.shadow->setOpacity(0.5);
    // The colour's alpha and the opacity multiply: 0.8 x 0.5 gives the 0.4 expected at both steps.
    setColor(s.shadow->colorHandle(), 0, 0, 1, 0.8);
    s.shadow->setStartFadingOffset(0);
    // Asks the filter directly, bypassing the compositor, so both dirty flags can be held at false
    // after parameters have changed. If the paint were rewritten only for a dirty pass, the old
    // alphas of 0 and 0.6 would still be there.
    auto planes = s.shadow->
        alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            representation, 1, *compositor, false, false, 0);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(planes.front(), plane) << "the same plane";
    auto fill = gradientOf(plane);
    ASSERT_TRUE(fill) << "one paint, reused";
    EXPECT_NEAR(stepAlpha(*fill, 0), 0.4, 1e-6) << "solid: both steps alike";
    EXPECT_NEAR(stepAlpha(*fill, 1), 0.4, 1e-6);
    const auto blue = fill->gradient()->colorAtPosition(1);
    // Blue stays at 1 although alpha is 0.4, so the gradient's colours are not premultiplied.
    EXPECT_NEAR(blue->components[2], 1, 1e-6);
    Point start, end;
    // The start offset was set to 0 above and the end offset is 0 by default, hence the two zeros.
    // The filter should have used this same function on the same rectangle, so the points are
    // compared exactly.
    MNFlatShadowFilter::gradientRelativePointsForRectWithAngleAndOffsets(plane->rect(), 90, 0, 0, start, end);
    EXPECT_EQ(fill->gradientRelativeStartPoint(), start);
    EXPECT_EQ(fill->gradientRelativeEndPoint(), end);
    compositor->teardown();
}

TEST(FlatShadow, MovingTheObjectMovesThePlaneFoundAgain)
{
    Shadowed s;
    auto compositor = s.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = flatPlane(*compositor, s);
    ASSERT_TRUE(plane);
    // Copied before the move, because the same plane is expected back with its rectangle
    // overwritten.
    const Rect before = plane->rect();
    auto t = s.rect->maskTransform();
    // Changes the position alone, so the outline keeps its shape and only the plane has to follow.
    t.tx += 10;
    s.rect->setMaskTransform(t);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Compares pointers: an equal plane newly made would not do.
    EXPECT_EQ(flatPlane(*compositor, s), plane) << "found again";
    EXPECT_NEAR(plane->rect().origin.x, before.origin.x + 10, 1.0);

    compositor->teardown();
}

// --- Model ----------------------------------------------------------------------------------------------

TEST(FlatShadow, DefaultsSuitTheObjectAndTheFilterRectCoversTheSweep)
{
    // Large enough to hold the 2000 point object of the last row.
    Canvas canvas(platform::Size{3000, 3000});
    struct Row {
        Rect frame;
        double length;
    };
    // The length follows the object's size only in between: half the shorter side fits the first
    // row (200 gives 100), but would give 5 and 1000 for the others, which get 10 and 300.
    for (const Row& row : std::vector<Row>{{{0, 0, 200, 400}, 100}, {{0, 0, 10, 10}, 10}, {{0, 0, 2000, 2000}, 300}}) {
        auto object = canvas.place<MNRectObject>(row.frame);
        // The object has its frame before the filter is added, since the default length depends on
        // it.
        auto shadow = added<MNFlatShadowFilter>(object);
        SCOPED_TRACE(row.length);
        EXPECT_NEAR(shadow->shadowLength(), row.length, 1e-9);
        EXPECT_EQ(shadow->shadowAngle(), 135);
        EXPECT_EQ(shadow->opacity(), 0.6);
        EXPECT_EQ(shadow->blendMode(), 0);
        EXPECT_EQ(shadow->colorEndFadingStrength(), 1);
        EXPECT_EQ(shadow->startFadingOffset(), 0.3);
        EXPECT_EQ(shadow->endFadingOffset(), 0);
        ASSERT_TRUE(shadow->colorHandle());
        EXPECT_EQ(shadow->colorHandle()->color()->a(), 1);
        EXPECT_EQ(shadow->colorHandle()->color()->r(), 0);
        // The vector export tests use a filter that answers true here and is reported for it; a
        // flat shadow stays a path, so it must answer false.
        EXPECT_FALSE(shadow->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *object));
    }
    // This filter is made without an object, so its length and angle are set by hand and owe
    // nothing to a default.
    auto shadow = MNBaseFilter::createNewFilter<MNFlatShadowFilter>();
    shadow->setShadowLength(100);
    shadow->setShadowAngle(90);
    auto object = canvas.place<MNRectObject>({0, 0, 10, 10});
    // Both results start as zero rectangles, which lets the last line tell an untouched mask from
    // one that was filled in with the input.
    Rect mask(0, 0, 0, 0), filterRect(0, 0, 0, 0);
    shadow->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        Rect(0, 0, 50, 50), Rect(0, 0, 50, 50), mask, filterRect, *object);
    // At 90 degrees the rectangle grows to the right by the full length, 50 + 100 = 150, and not
    // at all in height. That is one unit more than the outline reaches, so the sweep is covered.
    expectRectNear(filterRect, {0, 0, 150, 50}, 1e-9);
    EXPECT_EQ(mask, Rect(0, 0, 0, 0)) << "the mask rect is left alone";
}

TEST(FlatShadow, TheFadingSwitchTellsObserversAndUndoes)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
    auto shadow = added<MNFlatShadowFilter>(rect);
    // Placing the square and adding the filter may have left actions of their own; without them
    // the undo below can only concern the fading strength.
    canvas.undo->removeAllActions();
    int told = 0;
    // The observed key is the switch, while the tests set the strength it is derived from, so a
    // change of the strength has to be announced under this second key too.
    auto token = shadow->addObserver({}, "hasEndFadingStrength", platform::ObservingOptions::None,
                                     [&](const platform::ObservedChange&) { ++told; });
    ASSERT_TRUE(shadow->hasEndFadingStrength());
    step(canvas, [&] { shadow->setColorEndFadingStrength(0); });
    EXPECT_FALSE(shadow->hasEndFadingStrength());
    // Reading by key must agree with the getter, as observers may use either.
    EXPECT_FALSE(*shadow->valueForKey("hasEndFadingStrength").asBool());
    EXPECT_EQ(told, 1);
    // The undo that follows has to bring back the strength of 1 in one go, so this equal value
    // must not leave an undo step that changes nothing.
    step(canvas, [&] { shadow->setColorEndFadingStrength(0); });
    EXPECT_EQ(told, 1) << "an equal value tells nobody";
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_TRUE(shadow->hasEndFadingStrength());
    // Undoing counts as a change like any other, so observers hear of it as well.
    EXPECT_EQ(told, 2);
    // The callback holds a reference to the local counter, so it must not stay registered after
    // the test ends.
    shadow->removeObserver(token);
}

TEST(FlatShadow, ArchivesKeep64BitNumbersAndAMissingColourReadsBlack)
{
    auto shadow = MNBaseFilter::createNewFilter<MNFlatShadowFilter>();
    // 0.1, -33.3 and 0.7 have no exact binary form. Stored in 32 bits, 0.1 would come back as
    // about 0.1000000015 and fail the exact comparison.
    shadow->setShadowLength(0.1);
    shadow->setShadowAngle(-33.3);
    shadow->setStartFadingOffset(0.7);
    auto read = archive_test::roundTrip(shadow);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->shadowLength(), 0.1) << "all 64 bits";
    EXPECT_EQ(read->shadowAngle(), -33.3);
    EXPECT_EQ(read->startFadingOffset(), 0.7);

    // An archive with just two of the filter's keys, one of them holding NaN, so that bad and
    // absent values are read in the same pass.
    auto older = archive_test::readRoot<MNFlatShadowFilter>(
        archive_test::archiveWithKeys<MNFlatShadowFilter>([](platform::KeyedArchiver& coder) {
            coder.encodeDouble(NAN, "shadowLength");
            coder.encodeDouble(45, "shadowAngle");
        }));
    ASSERT_TRUE(older);
    EXPECT_EQ(older->shadowLength(), 0) << "not a number reads 0";
    EXPECT_EQ(older->shadowAngle(), 45);
    // A new filter has an opacity of 0.6. Reading does not fall back on such defaults, so code
    // that adds a key must expect 0 from archives without it.
    EXPECT_EQ(older->opacity(), 0) << "absent numbers read 0";
    // The colour is the exception to reading absent values as nothing: the handle must exist, and
    // it holds opaque black.
    ASSERT_TRUE(older->colorHandle()) << "a black colour in place of the missing one";
    EXPECT_EQ(older->colorHandle()->color()->r(), 0);
    EXPECT_EQ(older->colorHandle()->color()->a(), 1);
    older->teardown();
}
