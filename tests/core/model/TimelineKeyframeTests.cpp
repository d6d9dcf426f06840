// Keyframes and the values between them: easing curves, steps, splines, transforms taken
// apart, the threshold search and undo of keyframe edits.

#include "TimelineTestSupport.h"

#include "core/model/MNObjectsTimelineProperty.h"
#include "core/model/MNObjectsTimelinePropertyChange.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

using timelinetest::Canvas;

namespace {
using Change = MNObjectsTimelinePropertyChange;

// Gives the tests a property of its own, with null for both pointers passed to create, so the
// curves can be checked without a canvas. Keyframes are added in the order of the list and not by
// time, which lets a test choose the stored order. An empty list gives a property without
// keyframes. The name "amount" puts no limit on the kind of the values.
std::shared_ptr<MNObjectsTimelineProperty> propertyWith(const std::vector<std::pair<float, platform::Value>>& keyframes,
                                                        std::int32_t interpolation = Change::Linear,
                                                        std::int32_t valueInterpolation = Change::ComponentWise,
                                                        float tension = 0)
{
    auto property = MNObjectsTimelineProperty::create(nullptr, "amount", nullptr);
    for (const auto& [time, value] : keyframes) {
        // Each keyframe gets its time, value and curve settings before it is added, so the
        // property never holds one that is half filled in. All keyframes of one call share the
        // same curve, value interpolation and tension.
        auto change = Change::create(property);
        change->setTime(time);
        change->setValue(value);
        change->setInterpolation(interpolation);
        change->setValueInterpolation(valueInterpolation);
        change->setValueInterpolationTension(tension);
        property->addChange(change);
    }
    return property;
}

TEST(TimelineKeyframes, FloatValuesAlongTheCurves)
{
    // Ease in and out at progress p is 0.5 - 0.5 * cos(pi * p). Time 0.5 between keyframes at 0
    // and 2 is p = 0.25, where sine and cosine are equal, so this is about 0.1464 and the value
    // expected on the way from 0 to 10 is about 1.464.
    const double quarterTurn = 0.5 - 0.5 * std::sin(0.25 * std::numbers::pi);
    // A tolerance of 0 asks for the exact value. It is used where a keyframe's own value must come
    // back untouched, and a small one where the curve is calculated.
    struct Case {
        const char* name;
        std::vector<std::pair<float, platform::Value>> keyframes;
        std::int32_t interpolation;
        float time;
        double expected;
        double tolerance;
    };
    // Progress is the time since the earlier keyframe divided by the gap. At time 1 of 2 it is
    // 0.5, which gives 5 for linear, about 2.93 for ease in and about 7.07 for ease out. Outside
    // the keyframes the nearest one's value holds. Curve number 7 is none of the known ones and
    // keeps the earlier value, 0, even at 1.5.
    const Case cases[] = {
        {"linear halfway", {{0, 0.0f}, {2, 10.0f}}, Change::Linear, 1, 5, 1e-6},
        {"before the first keyframe", {{0, 0.0f}, {2, 10.0f}}, Change::Linear, -1, 0, 0},
        {"after the last keyframe", {{0, 0.0f}, {2, 10.0f}}, Change::Linear, 3, 10, 0},
        {"at a keyframe", {{0, 0.0f}, {2, 10.0f}}, Change::EaseInOut, 2, 10, 0},
        {"ease in and out at a quarter", {{0, 0.0f}, {2, 10.0f}}, Change::EaseInOut, 0.5f, 10 * quarterTurn, 0.001},
        {"ease in and out is 1.464 there", {{0, 0.0f}, {2, 10.0f}}, Change::EaseInOut, 0.5f, 1.464, 0.001},
        {"ease in starts slowly", {{0, 0.0f}, {2, 10.0f}}, Change::EaseIn, 1, 10 * (1 - std::cos(std::numbers::pi / 4)), 1e-5},
        {"ease out starts quickly", {{0, 0.0f}, {2, 10.0f}}, Change::EaseOut, 1, 10 * std::sin(std::numbers::pi / 4), 1e-5},
        {"an unknown curve holds", {{0, 0.0f}, {2, 10.0f}}, 7, 1.5f, 0, 0},
        {"one keyframe, before", {{1, 4.0f}}, Change::Linear, 0, 4, 0},
        {"one keyframe, after", {{1, 4.0f}}, Change::Linear, 9, 4, 0},
        {"stored out of order", {{2, 10.0f}, {0, 0.0f}}, Change::Linear, 0.5f, 2.5, 1e-6},
        {"doubles ease too", {{0, 0.0}, {2, 10.0}}, Change::Linear, 1, 5, 1e-6},
    };
    for (const Case& c : cases) {
        auto property = propertyWith(c.keyframes, c.interpolation);
        const platform::Value value = property->valueForTime(c.time);
        ASSERT_TRUE(value.isNumber()) << c.name;
        // The comparison below goes through doubleValue, which would hide a float that came back
        // as a double, so the kind is checked on its own against the first stored keyframe.
        EXPECT_EQ(value.kind(), c.keyframes.front().second.kind()) << c.name << ": the kind is kept";
        EXPECT_NEAR(value.doubleValue(), c.expected, c.tolerance) << c.name;
    }
}

TEST(TimelineKeyframes, BooleansStepAndOtherKindsHoldOrGiveNothing)
{
    // A boolean has nothing in between: it keeps the earlier value up to the next keyframe, so
    // 1.99 is still false and the change comes at exactly 2.
    auto flags = propertyWith({{0, false}, {2, true}}, Change::Linear);
    for (float t : {-1.0f, 0.0f, 1.0f, 1.99f})
        EXPECT_EQ(flags->valueForTime(t), platform::Value(false)) << t;
    for (float t : {2.0f, 5.0f})
        EXPECT_EQ(flags->valueForTime(t), platform::Value(true)) << t;

    // Integers are not blended. Between two keyframes the result is null and not a rounded 3,
    // while past the last keyframe its stored value comes back as usual.
    auto integers = propertyWith({{0, std::int32_t(1)}, {2, std::int32_t(5)}});
    EXPECT_TRUE(integers->valueForTime(1).isNull()) << "integers between keyframes leave the object alone";
    EXPECT_EQ(integers->valueForTime(3), platform::Value(std::int32_t(5)));
}

TEST(TimelineKeyframes, GeometryColoursAndVectorsFollowTheCurve)
{
    // Origin and size are blended number by number: halfway, x is (0 + 10) / 2 = 5 and the height
    // is (10 + 40) / 2 = 25.
    auto rects = propertyWith({{0, platform::Rect(0, 0, 10, 10)}, {1, platform::Rect(10, 20, 30, 40)}});
    EXPECT_EQ(rects->valueForTime(0.5f), platform::Value(platform::Rect(5, 10, 20, 25)));
    auto points = propertyWith({{0, platform::Point(0, 0)}, {1, platform::Point(10, -10)}});
    EXPECT_EQ(points->valueForTime(0.5f), platform::Value(platform::Point(5, -5)));
    // Alpha is blended along with the colour parts, here from 1 to 0, so halfway it is 0.5 while
    // green has gone from 0 to 0.25.
    auto colours = propertyWith({{0, platform::Color::rgb(0, 0, 0, 1)}, {1, platform::Color::rgb(1, 0.5, 0, 0)}});
    const platform::Color mid = *colours->valueForTime(0.5f).asColor();
    EXPECT_NEAR(mid.red(), 0.5, 1e-6);
    EXPECT_NEAR(mid.green(), 0.25, 1e-6);
    EXPECT_NEAR(mid.alpha(), 0.5, 1e-6);
    // Averaging the two vectors part by part gives (0.5, 0.5, 0), which is only about 0.707 long.
    // Brought back to length 1, x and y become about 0.707 each, so a result without that step
    // would fail here.
    auto vectors = propertyWith({{0, HVNormalValue::create(1, 0, 0)}, {1, HVNormalValue::create(0, 1, 0)}});
    auto half = vectors->valueForTime(0.5f).objectAs<HVNormalValue>();
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->x(), std::sqrt(0.5), 1e-3) << "the vector between stays a unit vector";
    EXPECT_NEAR(half->y(), std::sqrt(0.5), 1e-3);

    // A rectangle's value interpolation other than 0 and 1 gives the zero rectangle.
    auto odd = propertyWith({{0, platform::Rect(1, 1, 1, 1)}, {1, platform::Rect(3, 3, 3, 3)}}, Change::Linear, 5);
    EXPECT_EQ(odd->valueForTime(0.5f), platform::Value(platform::Rect()));
}

TEST(TimelineKeyframes, TransformsAreTakenApartAndTurnTheShortWay)
{
    // Builds a turn by the given degrees with the same scale on both axes and a move along x, so
    // the start, end and expected middle of a case can be written as angle, scale and distance.
    auto turned = [](double degrees, double scale, double tx) {
        const double r = degrees * std::numbers::pi / 180;
        return platform::AffineTransform(scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r),
                                         scale * std::cos(r), tx, 0);
    };
    struct Case {
        const char* name;
        platform::AffineTransform from, to, expected;
    };
    // Blending the matrix numbers directly would fail here: halfway through the quarter turn it
    // gives a = 0.5, while a true turn of 45 degrees has a = 0.707. From 170 to -170 degrees the
    // short way is 20 degrees through 180, whereas the mean of the two angles would be 0 and point
    // the opposite way.
    const Case cases[] = {
        {"a move", turned(0, 1, 0), turned(0, 1, 100), turned(0, 1, 50)},
        {"a quarter turn", turned(0, 1, 0), turned(90, 1, 0), turned(45, 1, 0)},
        {"across the half turn", turned(170, 1, 0), turned(-170, 1, 0), turned(180, 1, 0)},
        {"a growth", turned(30, 10, 0), turned(30, 30, 0), turned(30, 20, 0)},
    };
    for (const Case& c : cases) {
        auto property = propertyWith({{0, c.from}, {1, c.to}});
        const platform::Value value = property->valueForTime(0.5f); // the pointer below points into it
        const platform::AffineTransform* mid = value.asAffineTransform();
        ASSERT_TRUE(mid) << c.name;
        EXPECT_NEAR(mid->a, c.expected.a, 1e-4) << c.name;
        EXPECT_NEAR(mid->b, c.expected.b, 1e-4) << c.name;
        EXPECT_NEAR(mid->c, c.expected.c, 1e-4) << c.name;
        EXPECT_NEAR(mid->d, c.expected.d, 1e-4) << c.name;
        EXPECT_NEAR(mid->tx, c.expected.tx, 1e-4) << c.name;
    }
    // A sheared end comes back whole at its keyframe's strength.
    const platform::AffineTransform sheared(2, 0, 1.5, 3, 4, 5);
    auto property = propertyWith({{0, turned(0, 1, 0)}, {1, sheared}});
    // Both ends are the same sheared transform, so the value between must equal it. This shows
    // that taking it apart and putting it together again loses neither the shear nor the unequal
    // scales. The value has a name because the reference below points into it.
    const platform::Value nearEnd = propertyWith({{0, sheared}, {1, sheared}})->valueForTime(0.5f);
    const platform::AffineTransform& same = *nearEnd.asAffineTransform();
    EXPECT_NEAR(same.a, 2, 1e-5);
    EXPECT_NEAR(same.c, 1.5, 1e-5);
    EXPECT_NEAR(same.d, 3, 1e-5);
    // A singular end gives nothing rather than a broken transform.
    EXPECT_TRUE(propertyWith({{0, sheared}, {1, platform::AffineTransform(0, 0, 0, 0, 0, 0)}})->valueForTime(0.5f).isNull());
}

TEST(TimelineKeyframes, SplinesPassThroughTheMiddlePointAndTensionFlattensThem)
{
    // The middle point is a peak: y goes from 0 to 10 and back to 0 while x moves on evenly. Three
    // keyframes are needed for the spline to have a neighbour beyond the segment being blended.
    const std::vector<std::pair<float, platform::Value>> three{
        {0, platform::Point(0, 0)}, {1, platform::Point(10, 10)}, {2, platform::Point(20, 0)}};
    auto catmullRom = propertyWith(three, Change::Linear, Change::Spline, 0);
    EXPECT_EQ(catmullRom->valueForTime(1), platform::Value(platform::Point(10, 10)));
    // With tension 0 the curve overshoots the straight line on its way up to the peak.
    const platform::Point early = *catmullRom->valueForTime(0.5f).asPoint();
    // The straight line from (0, 0) to (10, 10) has y = 5 at this time, so anything above 5 comes
    // from the tangents.
    EXPECT_GT(early.y, 5.0);

    // Tension 1: no tangents, so the curve is the Hermite blend of the ends alone.
    auto flat = propertyWith(three, Change::Linear, Change::Spline, 1);
    // At progress 0.5 the blend weight is -2 / 8 + 3 / 4 = 0.5, so the point falls on the middle
    // of the straight line and cannot tell the two apart. The check at a quarter does.
    EXPECT_EQ(*flat->valueForTime(0.5f).asPoint(), platform::Point(5, 5));
    const platform::Point quarter = *flat->valueForTime(0.25f).asPoint();
    // The Hermite weight of the end point at progress 0.25 is 0.15625, so both coordinates are
    // 1.5625, where a straight line would give 2.5.
    const double h01 = -2 * 0.25 * 0.25 * 0.25 + 3 * 0.25 * 0.25;
    EXPECT_NEAR(quarter.x, 10 * h01, 1e-5);
    EXPECT_NEAR(quarter.y, 10 * h01, 1e-5);
}

TEST(TimelineKeyframes, ThresholdSearchUsesStrictBoundsAndTheFirstStoredWinsATie)
{
    // 1.9 and 2.1 are not equally far from 2 in single precision (2.1f is nearer by about
    // 1e-7), so the tie rule is pinned with times that are exact.
    auto tie = propertyWith({{1.875f, 1.0f}, {2.125f, 2.0f}});
    // Both keyframes are exactly 0.125 from 2, so only the stored order can decide. The list is
    // then turned round to show that the winner is the first stored and not the earlier in time.
    EXPECT_EQ(tie->findClosestTimelinePropertyChangeForTimeWithThreshold(2, 0.25f), tie->changes()[0]);
    auto reversed = propertyWith({{2.125f, 2.0f}, {1.875f, 1.0f}});
    EXPECT_EQ(reversed->findClosestTimelinePropertyChangeForTimeWithThreshold(2, 0.25f), reversed->changes()[0]);

    auto property = propertyWith({{1.9f, 1.0f}, {2.1f, 2.0f}});
    EXPECT_TRUE(property->findClosestTimelinePropertyChangeForTimeWithThreshold(2, 0.25f));
    // A threshold of 0.1 puts the two keyframes on the edges of the window, 1.9 and 2.1, and the
    // edges themselves do not count.
    EXPECT_FALSE(property->findClosestTimelinePropertyChangeForTimeWithThreshold(2, 0.1f));
    // With a threshold of 0 the window is empty, so even a keyframe at precisely the asked time is
    // not found.
    EXPECT_FALSE(property->findClosestTimelinePropertyChangeForTimeWithThreshold(1.9f, 0));
    EXPECT_EQ(property->findTimelinePropertyChangesForTimeWithTimeThreshold(2, 0.25f).size(), 2u);
    EXPECT_EQ(property->earliestPropertyChangeTime(), 1.9f);
    EXPECT_EQ(property->latestPropertyChangeTime(), 2.1f);
    // A property without keyframes answers -1, which no keyframe can have as its time because
    // setTime stores nothing below 0.
    EXPECT_EQ(propertyWith({})->latestPropertyChangeTime(), -1.0f);
}

TEST(TimelineKeyframes, TimesBelowZeroOrNotNumbersStoreZero)
{
    auto change = Change::create(nullptr);
    // The time is set to 3 before each bad value, so the 0 read afterwards must come from the bad
    // call and not from the starting state. NaN needs its own check because every ordered
    // comparison with it is false, so a test for "below 0" alone would let it through.
    change->setTime(3);
    change->setTime(-2);
    EXPECT_EQ(change->time(), 0.0f);
    change->setTime(3);
    change->setTime(std::nanf(""));
    EXPECT_EQ(change->time(), 0.0f);
}

TEST(TimelineKeyframes, KeyframeEditsUndoOnTheCanvasUndoManager)
{
    Canvas f;
    auto probe = f.probe();
    auto property = f.timeline->findOrCreatePropertyForObjectAndPropertyName(probe, "amount");
    auto change = property->findOrCreateTimelinePropertyChangeForTimeWithTimeThreshold(1, 0);
    // Making the property and its keyframe may leave steps of its own. They are cleared so that
    // the undo below can only take back the tension.
    f.undo->removeAllActions();

    change->setValueInterpolationTension(0.7f);
    EXPECT_EQ(change->valueInterpolationTension(), 0.7f);
    ASSERT_TRUE(f.undo->undo());
    EXPECT_EQ(change->valueInterpolationTension(), 0.0f);

    f.undo->removeAllActions();
    change->setValueInterpolation(Change::Spline);
    change->setInterpolation(Change::EaseIn);
    change->setTime(4);
    EXPECT_TRUE(change->isSplineBasedValueInterpolation());
    // Each setter made one step, and they come back newest first: the time, then the curve, then
    // the value interpolation. The values read afterwards are those the keyframe was made with.
    f.undo->undo();
    f.undo->undo();
    f.undo->undo();
    EXPECT_EQ(change->time(), 1.0f);
    EXPECT_EQ(change->interpolation(), Change::EaseInOut);
    EXPECT_FALSE(change->isSplineBasedValueInterpolation());

    // The copy keeps everything but the property.
    auto copy = platform::copyAs<Change>(change);
    EXPECT_EQ(copy->time(), change->time());
    EXPECT_EQ(copy->interpolation(), change->interpolation());
    EXPECT_FALSE(copy->timelineProperty());
}

} // namespace
