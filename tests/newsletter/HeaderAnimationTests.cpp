// The sign-up header's scene as numbers: rings, shapes, flaps, back side and paper for the
// sheet's envelope rectangle, and the view's layers across layouts, starts and appearances.

#include "newsletter/HeaderAnimationGeometry.h"
#include "newsletter/HeaderAnimationView.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QPalette>

using namespace newsletter;

namespace {

// Its centre is (100, 100) and half its width is 50, which is the radius of the innermost ring.
// The expected numbers in these tests follow from this rectangle.
const Rect kSheetEnvelope {50, 50, 100, 100};

// Compares side by side with a tiny tolerance, as the frames come from floating-point arithmetic.
// The label tells which frame failed.
void expectRect(const Rect& actual, const Rect& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-9) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-9) << what;
}

class HeaderView : public ::testing::Test {
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplication();
        view = std::make_unique<HeaderAnimationView>();
        // Seed and clock are fixed before the layout, so random choices repeat from run to run and
        // animation times can be checked as exact numbers.
        view->setRandomSeedForTesting(7);
        view->setMediaTimeForTesting(100.0);
        view->resize(520, 200);
        // envelopeRect is a plain field, so setting it moves nothing by itself; layout() has to
        // follow.
        view->envelopeRect = kSheetEnvelope;
        view->layout();
    }
    std::unique_ptr<HeaderAnimationView> view;
};

} // namespace

TEST(HeaderGeometry, RingsShapesFlapsBackSideAndPaperForTheSheetsEnvelope)
{
    const HeaderAnimationGeometry geometry(kSheetEnvelope);
    // Radii grow by 30 from 50. The counts fit three shapes plus one for each full 60 of radius:
    // 50 gives 3, 80 gives 4, 260 gives 7. The alphas fall in equal steps of 0.0875, an eighth of
    // 0.7.
    const double radii[] = {50, 80, 110, 140, 170, 200, 230, 260};
    const int shapes[] = {3, 4, 4, 5, 5, 6, 6, 7};
    const double alphas[] = {0.7, 0.6125, 0.525, 0.4375, 0.35, 0.2625, 0.175, 0.0875};
    for (int i = 0; i < HeaderAnimationGeometry::kRingCount; ++i) {
        const auto ring = geometry.ring(i);
        EXPECT_EQ(ring.centre, (Point {100, 100}));
        EXPECT_DOUBLE_EQ(ring.radius, radii[i]) << i;
        EXPECT_EQ(HeaderAnimationGeometry::decorationShapeCount(ring.radius), shapes[i]) << i;
        EXPECT_NEAR(HeaderAnimationGeometry::baseAlpha(i), alphas[i], 1e-12) << i;
    }
    // The frames interlock. The body runs from y 83 to 149; the bottom flap ends at 149 and the
    // top flap at 121, so those two overlap between 104 and 121. The side flaps meet at x 100, and
    // both papers start at 145, just inside the body's lower edge.
    expectRect(geometry.flapFrame(Flap::Bottom), {50, 104, 100, 45}, "bottom flap");
    expectRect(geometry.flapFrame(Flap::Top), {50, 83, 100, 38}, "top flap");
    expectRect(geometry.flapFrame(Flap::Left), {50, 83, 50, 66}, "left flap");
    expectRect(geometry.flapFrame(Flap::Right), {100, 83, 50, 66}, "right flap");
    expectRect(geometry.backSideFrame(), {50, 83, 100, 66}, "back side");
    expectRect(geometry.largePaperFrame(), {60, 145, 80, 88}, "large paper");
    // Differs from the large paper in height alone, 46.5 against 88. These are the two heights
    // between which the paper grows in the opening animation.
    expectRect(geometry.smallPaperFrame(), {60, 145, 80, 46.5}, "small paper");

    // The flag is true for a light appearance: 0.7 times 0.2 is 0.14. For a dark one the factor is
    // 0.5, which gives 0.35.
    EXPECT_NEAR(HeaderAnimationGeometry::ringOpacity(HeaderAnimationGeometry::baseAlpha(0), true), 0.14, 1e-12);
    EXPECT_NEAR(HeaderAnimationGeometry::ringOpacity(HeaderAnimationGeometry::baseAlpha(0), false), 0.35, 1e-12);
    // The step sits exactly at 60: just below it there are still 3 shapes, at 60 there are 4.
    EXPECT_EQ(HeaderAnimationGeometry::decorationShapeCount(59.9), 3);
    EXPECT_EQ(HeaderAnimationGeometry::decorationShapeCount(60), 4);
}

TEST(HeaderGeometry, FlapOutlinesPointTheirTipsWhereTheEnvelopeNeedsThem)
{
    const HeaderAnimationGeometry geometry(kSheetEnvelope);
    // Gives the box around the path's points, control points of curves included. A curve stays
    // within its control points, so the box can be larger than the drawn outline but not smaller.
    // Close elements are left out, as they add no point.
    auto bounds = [](const Path& path) {
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const auto& element : path)
            if (element.kind != PathElement::Kind::Close)
                for (const Point& p : element.kind == PathElement::Kind::Curve ? std::vector<Point> {element.c1, element.c2, element.to}
                                                                               : std::vector<Point> {element.to}) {
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
        return Rect {minX, minY, maxX - minX, maxY - minY};
    };
    // Bottom: a triangle whose rounded tip points up, base along its frame's lower edge.
    const Path bottom = geometry.flapPath(Flap::Bottom);
    EXPECT_EQ(bottom.front().kind, PathElement::Kind::Move);
    EXPECT_EQ(bottom.back().kind, PathElement::Kind::Close);
    const Rect b = bounds(bottom);
    // Paths use the flap's own coordinates, with y growing downwards: 45 is the bottom flap's
    // frame height, so the base lies on the lower edge.
    EXPECT_NEAR(b.y + b.height, 45, 1e-9);
    EXPECT_LT(b.y, 10);
    // Top: turned half round, so its tip hangs down and its base is the body's top edge.
    const Rect t = bounds(geometry.flapPath(Flap::Top));
    EXPECT_NEAR(t.y, 0, 1e-9);
    EXPECT_GT(t.y + t.height, 30);
    // Side flaps: tips 2 points past the body's vertical middle line, rounded off: the curve's
    // control points lie 5 points back from the tip along the edges.
    const double back = 5 * 52 / std::hypot(33.0, 52.0);
    const Path left = geometry.flapPath(Flap::Left);
    const Rect l = bounds(left);
    EXPECT_NEAR(l.x, 0, 1e-9);
    EXPECT_NEAR(l.x + l.width, 52 - back, 1e-9);
    const Rect r = bounds(geometry.flapPath(Flap::Right));
    EXPECT_NEAR(r.x + r.width, 50, 1e-9);
    EXPECT_NEAR(r.x, -2 + back, 1e-9);
}

TEST_F(HeaderView, LayoutGivesEachRingItsShapesAndASmallerRectangleRemovesTheSurplus)
{
    const int shapes[] = {3, 4, 4, 5, 5, 6, 6, 7};
    ASSERT_EQ(view->ringLayers().size(), 8u);
    int total = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& ring = *view->ringLayers()[i];
        EXPECT_EQ(int(ring.decorationShapeLayers.size()), shapes[i]) << i;
        EXPECT_EQ(ring.decorationShapeContainerLayers.size(), ring.decorationShapeLayers.size());
        EXPECT_TRUE(ring.hidden) << "hidden until started";
        // The frame is a square around the ring, so its width is twice the radius: 100 for ring 0
        // and 520 for ring 7.
        EXPECT_DOUBLE_EQ(ring.frame.width(), 2 * (50 + 30 * double(i)));
        for (const auto& shape : ring.decorationShapeLayers) {
            EXPECT_GE(shape->opacity, 0.3);
            EXPECT_LT(shape->opacity, 1.0);
            // Amounts to 0: the shape sits at the top of the ring's frame, on the circle itself,
            // so turning its container carries it round the ring.
            EXPECT_DOUBLE_EQ(shape->position.y(), ring.frame.height() / 2 - ring.frame.height() / 2);
        }
        total += int(ring.decorationShapeLayers.size());
    }
    EXPECT_EQ(total, 40);
    // Remembers the address of a layer to compare after the second layout. It is not dereferenced,
    // so it would do no harm if the layer were gone.
    const auto* kept = view->ringLayers()[7]->decorationShapeLayers.front().get();

    // Half the width is now 10, so ring 7 has a radius of 220. That lies between 200 and 230,
    // which both give 6 shapes, so one of its seven has to go.
    view->envelopeRect = Rect {0, 0, 20, 20};
    view->layout();
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& ring = *view->ringLayers()[i];
        EXPECT_EQ(int(ring.decorationShapeLayers.size()), HeaderAnimationGeometry::decorationShapeCount(10 + 30 * double(i)));
        EXPECT_EQ(ring.decorationShapeContainerLayers.size(), ring.decorationShapeLayers.size());
    }
    EXPECT_EQ(view->ringLayers()[7]->decorationShapeLayers.front().get(), kept) << "layers are reused";
}

TEST_F(HeaderView, StartingTwiceAddsNoSecondEnvelopeAnimationOrFadeIn)
{
    view->startEnvelopeAnimation();
    EXPECT_TRUE(view->envelopeAnimationAdded());
    EXPECT_EQ(view->envelopeContainerLayer().animationCount(), 1u);
    EXPECT_EQ(view->envelopeTopLayer().animationCount(), 2u);
    EXPECT_EQ(view->paperLayer().animationCount(), 2u);
    const auto& ring = *view->ringLayers()[3];
    EXPECT_FALSE(ring.hidden);
    ASSERT_TRUE(ring.animation("opacityAnim"));
    // The delay counts rings from one: index 3 is the fourth ring, so its fade-in begins at 100 +
    // 2.5 + 0.8 = 103.3.
    EXPECT_DOUBLE_EQ(ring.animation("opacityAnim")->timing().begin, 100.0 + 2.5 + 0.2 * 4);
    EXPECT_DOUBLE_EQ(ring.lineWidth, 0.75);
    // The addresses are kept to show later that the second start left the same animations in
    // place; an equal count alone would not reveal a replacement.
    const auto* fadeIn = ring.animation("opacityAnim");
    const auto* rotation = ring.decorationShapeContainerLayers.front()->animation("RotateAnim");
    ASSERT_TRUE(rotation);
    // Duration and angles are random, so only their ranges can be checked: from 10 up to but not
    // including 30 seconds, and at most one full turn either way.
    EXPECT_GE(rotation->timing().duration, 10);
    EXPECT_LT(rotation->timing().duration, 30);
    for (double angle : rotation->keyValues()) {
        EXPECT_GE(angle, -2 * M_PI);
        EXPECT_LE(angle, 2 * M_PI);
    }

    // Moves the clock to 130, well past the opening, so the second start comes after the first has
    // played and not during it.
    view->setMediaTimeForTesting(130.0);
    view->startEnvelopeAnimation();
    EXPECT_EQ(view->envelopeContainerLayer().animationCount(), 1u);
    EXPECT_EQ(view->envelopeTopLayer().animationCount(), 2u);
    EXPECT_EQ(ring.animation("opacityAnim"), fadeIn);
    EXPECT_EQ(ring.decorationShapeContainerLayers.front()->animation("RotateAnim"), rotation);

    // A layout after the start keeps the rings shown and their rotations.
    view->layout();
    EXPECT_FALSE(ring.hidden);
    EXPECT_EQ(ring.decorationShapeContainerLayers.front()->animation("RotateAnim"), rotation);

    // The opening: the envelope is clear at its start, the flap folded and the paper risen at the end.
    EXPECT_DOUBLE_EQ(view->envelopeContainerLayer().value("opacity", 100.0, 0), 0);
    EXPECT_DOUBLE_EQ(view->envelopeContainerLayer().value("opacity", 101.0, 0), 1);
    // Just short of a half turn, 0.99 of pi, two seconds after the start.
    EXPECT_NEAR(view->envelopeTopLayer().value("transform", 102.0, 0), 0.99 * M_PI, 1e-9);
    // 150 is passed in and 50 comes back, so the answer is not simply the argument returned.
    EXPECT_DOUBLE_EQ(view->envelopeTopLayer().value("zPosition", 102.0, 150), 50);
    EXPECT_DOUBLE_EQ(view->paperLayer().value("bounds", 100.0, 0), 46.5);
    // Within four seconds the paper grows from the small paper's height to the large one's.
    EXPECT_DOUBLE_EQ(view->paperLayer().value("bounds", 104.0, 0), 88);
}

TEST_F(HeaderView, RingOpacityFollowsThePalettesLightness)
{
    QPalette light = view->palette();
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    view->setPalette(light);
    // Setting the palette is enough: neither layout() nor a start is called in between.
    EXPECT_NEAR(view->ringLayers()[0]->opacity, 0.14, 1e-12);
    const QColor colourBefore = view->ringLayers()[0]->baseColor;
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    view->setPalette(dark);
    EXPECT_NEAR(view->ringLayers()[0]->opacity, 0.35, 1e-12);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(view->ringLayers()[i]->opacity, HeaderAnimationGeometry::baseAlpha(int(i)) * 0.5, 1e-12);
    // Only the opacity depends on the appearance; the ring keeps its colour.
    EXPECT_EQ(view->ringLayers()[0]->baseColor, colourBefore);
}
