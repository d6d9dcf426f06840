// The thirteen later parametric shapes: the numbers their outlines must reach (teeth, spikes,
// beams, blobs, rays, orbits, loops, nodes, rings, dots, blades), counts from hostile files,
// and the guards against the divisions by zero in their constructions.

#include "ObjectsTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNArcObject.h"
#include "core/objects/MNAtomObject.h"
#include "core/objects/MNCloudObject.h"
#include "core/objects/MNCogwheelObject.h"
#include "core/objects/MNCrownObject.h"
#include "core/objects/MNDotCircleObject.h"
#include "core/objects/MNLoopedRectObject.h"
#include "core/objects/MNRadioactiveObject.h"
#include "core/objects/MNShineObject.h"
#include "core/objects/MNSnowFlakeObject.h"
#include "core/objects/MNSpiderWebObject.h"
#include "core/objects/MNWaveObject.h"
#include "core/objects/MNWhirlObject.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

using objectstest::Canvas;
using platform::Point;
using platform::Size;

// Radians in one degree: an angle in degrees is multiplied by it before a sine or cosine, and an
// atan2 result is divided by it to get degrees.
constexpr double kDegree = std::numbers::pi / 180;

// Adds to Canvas a way to get a shape whose setup has left no trace in the undo stack or the
// reports, so that a test may count both from zero.
class MoreShapes : public Canvas
{
protected:
    // The undo stack and the reports belong to the fixture and are shared by all shapes of a test.
    // Making a further shape therefore also wipes what earlier shapes recorded, so check undo
    // counts before calling this again.
    template <class T> std::shared_ptr<T> shape()
    {
        auto object = make<T>();
        object->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, 0, 0));
        undo->removeAllActions();
        reports->seen.clear();
        return object;
    }
};

// Asks the object for its outline at `size` with no additional transform. A missing descriptor
// fails the test yet still yields an empty path, so the caller runs on; a descriptor without a
// path yields an empty path and no failure. The path comes back by value, so keep it in a variable
// while looking at its elements.
platform::Path outline(const MNBaseObject& object, Size size)
{
    auto descriptor =
        object.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(size, std::nullopt);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns one.
    EXPECT_TRUE(descriptor);
    return descriptor && descriptor->pathRef() ? *descriptor->pathRef() : platform::Path();
}

// One point per element, moves included, with Close left out. The control points of curves are
// dropped, so a curve counts only through the point where it ends.
std::vector<Point> endPoints(const platform::Path& path)
{
    std::vector<Point> points;
    for (const auto& element : path.elements())
        if (element.type != platform::PathElementType::Close)
            points.push_back(element.endPoint());
    return points;
}

// One point per subpath, in drawing order, which makes the size of the result the number of
// subpaths.
std::vector<Point> moves(const platform::Path& path)
{
    std::vector<Point> points;
    for (const auto& element : path.elements())
        if (element.type == platform::PathElementType::Move)
            points.push_back(element.points[0]);
    return points;
}

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The comparison is strict and false for NaN, so a point with a NaN coordinate never counts as
// near.
bool hasPointNear(const std::vector<Point>& points, Point wanted, double tolerance = 1e-6)
{
    for (const Point& p : points)
        if (distance(p, wanted) < tolerance)
            return true;
    return false;
}

// Degrees in [0, 360) of the points that lie `radius` from `centre`.
std::vector<double> anglesAtRadius(const std::vector<Point>& points, Point centre, double radius)
{
    std::vector<double> angles;
    for (const Point& p : points)
        if (std::fabs(distance(p, centre) - radius) < 1e-6) {
            // atan2 gives -180 to 180 degrees; negative results are moved up by a turn, so -90
            // becomes 270. Rounding noise down to -1e-9 is left alone, so that a point at 0
            // degrees does not turn into one just below 360.
            double a = std::atan2(p.y - centre.y, p.x - centre.x) / kDegree;
            if (a < -1e-9)
                a += 360;
            angles.push_back(a);
        }
    return angles;
}

// Compares modulo one turn, so the seam at 0 does not matter: wanted 360 matches a stored 0, since
// 0 - 360 + 360 = 0.
bool hasAngle(const std::vector<double>& angles, double wanted)
{
    for (double a : angles)
        if (std::fabs(a - wanted) < 1e-6 || std::fabs(a - wanted - 360) < 1e-6 ||
            std::fabs(a - wanted + 360) < 1e-6)
            return true;
    return false;
}

// The reverse of anglesAtRadius, with the same sense of rotation. Degrees may be negative or above
// 360.
Point polar(Point centre, double radius, double degrees)
{
    return Point(centre.x + radius * std::cos(degrees * kDegree),
                 centre.y + radius * std::sin(degrees * kDegree));
}

// A shape whose archive holds only the transform and what `write` puts there.
template <class Shape> class KeysWriter : public Shape
{
public:
    static const platform::ClassInfo& classInfo()
    {
        // The name includes that of the shape, so each instantiation registers a class of its own.
        // Both statics are set up on the first call only, so the registration runs once per shape.
        static const std::string name = "MNTestMoreKeysWriter_" + Shape::classInfo().name();
        static const platform::ClassInfo& info = platform::ClassBuilder<KeysWriter>(name, Shape::classInfo())
                                                     .supportsSecureCoding()
                                                     .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Must be set before the object is encoded: calling an empty std::function throws.
    std::function<void(platform::KeyedArchiver&)> write;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // The qualified call skips the encoders of Shape and of the classes between it and this
        // base. Their keys are thus missing from the archive unless `write` adds them.
        MNBaseAffineTransformObject::encodeWithCoder(coder);
        write(coder);
    }
};

// Archives a KeysWriter and reads the archive back as a plain Shape, so the shape's own decoder
// meets just the chosen keys. `write` runs within this call, which lets callers capture their
// locals by reference. Callers check the result for null.
template <class Shape>
std::shared_ptr<Shape> readFromKeys(std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<KeysWriter<Shape>>();
    writer->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    writer->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, 0, 0));
    writer->write = std::move(write);
    return objectstest::roundTrip<Shape>(writer);
}

} // namespace

TEST_F(MoreShapes, NewCogwheelTeethRootAndHole)
{
    auto wheel = shape<MNCogwheelObject>();
    EXPECT_EQ(wheel->tooths(), 8);
    const auto points = endPoints(outline(*wheel, Size(100, 100)));
    const Point c(50, 50);
    // The corners are sorted by their circle: radius 50 is the top of the teeth and radius 40 the
    // root between them.
    const auto top = anglesAtRadius(points, c, 50);
    const auto root = anglesAtRadius(points, c, 40);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // 22.5 degrees at the root, 22.5 - 2 * 4.5 = 13.5 at the top.
        EXPECT_TRUE(hasAngle(top, 45.0 * k + 4.5));
        EXPECT_TRUE(hasAngle(top, 45.0 * k + 18));
        // Eight teeth repeat every 360 / 8 = 45 degrees. For k = 0 the top runs from 4.5 to 18 and
        // the root from 22.5 to 45. For k = 7 the root ends at 360, which hasAngle also finds as
        // 0.
        EXPECT_TRUE(hasAngle(root, 45.0 * k + 22.5));
        EXPECT_TRUE(hasAngle(root, 45.0 * k + 45));
    }
    EXPECT_FALSE(anglesAtRadius(points, c, 24).empty()); // the hole
    // An inner ratio of zero leaves the hole out, so no point remains at radius 24.
    wheel->setInnerRatio(0);
    EXPECT_TRUE(anglesAtRadius(endPoints(outline(*wheel, Size(100, 100))), c, 24).empty());
}

TEST_F(MoreShapes, CrownSpikes)
{
    auto crown = shape<MNCrownObject>();
    // One crown serves all cases, so each sets both the spike count and the path mode. With an odd
    // count the spikes alternate between full height and a lower one, as the tips at 136 and 102
    // show.
    struct Case
    {
        float spikes;
        std::int32_t mode;
        std::vector<Point> tips;
    } cases[] = {
        {5, 0, {{185, 136}, {134, 102}, {100, 136}, {66, 102}, {15, 136}}},
        {4, 0, {{185, 136}, {121.25, 136}, {78.75, 136}, {15, 136}}},
        // Stroked with width 5: the crown rectangle starts at (20, 5) and is 160 x 126.
        {5, 1, {{180, 131}, {20, 131}, {100, 131}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spikes);
        crown->setNumberOfSpikes(c.spikes);
        crown->setPathMode(c.mode);
        const auto points = endPoints(outline(*crown, Size(200, 150)));
        for (const Point& tip : c.tips)
            EXPECT_TRUE(hasPointNear(points, tip, 1e-4)) << tip.x << ", " << tip.y;
        std::size_t tipsAtTop = 0;
        // Adds one for each point at full height, which is 136 when filled and 5 + 126 = 131 when
        // stroked.
        for (const Point& p : points)
            tipsAtTop += std::fabs(p.y - (c.mode ? 131 : 136)) < 1e-4;
        if (c.spikes == 4) {
            EXPECT_EQ(tipsAtTop, 4u); // an even count has every spike at full height
        }
        if (c.mode == 1) {
            EXPECT_TRUE(hasPointNear(points, Point(100, 5), 1e-4)); // the band's middle
        }
    }
    // Below one spike the construction would divide by zero: no outline at all.
    for (float spikes : {0.0f, 0.5f, -3.0f, std::nanf("")}) {
        crown->setNumberOfSpikes(spikes);
        EXPECT_TRUE(outline(*crown, Size(200, 150)).isEmpty()) << spikes;
    }
}

TEST_F(MoreShapes, SnowflakeBeamsEndNearFiftyUnits)
{
    auto flake = shape<MNSnowFlakeObject>();
    // Builds the outline anew on each call, so it follows the changes made to the flake in
    // between. An empty outline would give 0.
    auto farthest = [&] {
        double most = 0;
        for (const Point& p : endPoints(outline(*flake, Size(100, 100))))
            most = std::max(most, distance(p, Point(50, 50)));
        return most;
    };
    EXPECT_NEAR(farthest(), 49.66, 0.01);
    flake->setLengthOfMain(0);
    EXPECT_NEAR(farthest(), 44, 1e-6); // the twigs on the radius-44 circle reach beyond the beam
    flake->setNumberOfElements(0);
    EXPECT_TRUE(outline(*flake, Size(100, 100)).isEmpty());
}

TEST_F(MoreShapes, CloudsOfOneSeedAgreeAndSizesFallLinearly)
{
    auto one = shape<MNCloudObject>();
    auto two = shape<MNCloudObject>();
    one->setInitialRandomNumberSeed(77);
    two->setInitialRandomNumberSeed(77);
    for (Size size : {Size(100, 100), Size(300, 100), Size(40, 250)}) {
        const platform::Path a = outline(*one, size);
        // Exact equality without a tolerance: the same seed must lead to the very same numbers,
        // not merely to a similar cloud.
        EXPECT_EQ(a, outline(*two, size));
        EXPECT_EQ(a, outline(*one, size)); // the running seed starts over every time
        // Fitted: touching two opposite sides and centred in the other direction.
        const platform::Rect box = a.boundingBox();
        // The cloud keeps its proportions when fitted, so in general only the tighter direction is
        // filled and either one will do.
        const bool fillsWidth = std::fabs(box.size.width - size.width) < 1e-6;
        const bool fillsHeight = std::fabs(box.size.height - size.height) < 1e-6;
        EXPECT_TRUE(fillsWidth || fillsHeight);
        EXPECT_NEAR(box.origin.x + box.size.width / 2, size.width / 2, 1e-6);
        EXPECT_NEAR(box.origin.y + box.size.height / 2, size.height / 2, 1e-6);
    }

    one->setSizeVariation(0);
    const platform::Path blobs = outline(*one, Size(100, 100));
    // Collects the width of each blob, taking every subpath as one blob. Control points count
    // towards the extent too; only the ratios to the first blob are compared afterwards.
    std::vector<double> widths;
    double minX = 0, maxX = 0;
    bool open = false;
    for (const auto& element : blobs.elements()) {
        // A move ends the blob before it, so its width is stored here and the extent starts over
        // at the new point. `open` keeps the first move from storing a width for no blob.
        if (element.type == platform::PathElementType::Move) {
            if (open)
                widths.push_back(maxX - minX);
            minX = maxX = element.points[0].x;
            open = true;
        }
        for (int i = 0; i < element.pointCount(); ++i) {
            minX = std::min(minX, element.points[static_cast<std::size_t>(i)].x);
            maxX = std::max(maxX, element.points[static_cast<std::size_t>(i)].x);
        }
    }
    // No move follows the last blob, so its width has to be stored after the loop.
    if (open)
        widths.push_back(maxX - minX);
    // Fatal, since the loop below divides by widths[0]. The expected ratios fall from 45/45 for j
    // = 0 through 20/45 for j = 5 to 0 for j = 9, so the tenth blob has no width at all.
    ASSERT_EQ(widths.size(), 10u);
    for (std::size_t j = 0; j < widths.size(); ++j)
        EXPECT_NEAR(widths[j] / widths[0], (45.0 - 5.0 * static_cast<double>(j)) / 45.0, 1e-9) << j;

    // The seed button draws a new layout and is not undoable; the blob count is.
    const platform::Path before = outline(*one, Size(100, 100));
    EXPECT_TRUE(one->performAction("newRandomSeed:"));
    // The two seed setters at the top of the test have added no undo action either, or the count
    // would be higher.
    EXPECT_EQ(undo->undoCount(), 1u); // only the size variation above
    one->setCloudBlobs(12);
    EXPECT_EQ(undo->undoCount(), 2u);
    EXPECT_NE(outline(*one, Size(100, 100)), before);
    EXPECT_FALSE(one->supportsStrokedPathMode());
}

TEST_F(MoreShapes, WhirlTipsLieOnTheInsetEllipse)
{
    auto whirl = shape<MNWhirlObject>();
    for (std::int32_t mode : {0, 1}) {
        whirl->setPathMode(mode);
        // Half the side of the square the tips touch: 100 / 2 = 50 when filled, 90 / 2 = 45 when
        // stroked.
        const double radius = mode ? 45 : 50; // stroked: the rectangle (5, 5, 90, 90)
        const auto tips = anglesAtRadius(endPoints(outline(*whirl, Size(100, 100))), Point(50, 50), radius);
        // Exactly one point per blade may lie on this circle. The first is expected at 90 - 28.65
        // = 61.35 degrees, as 0.5 radians are about 28.65 degrees.
        EXPECT_EQ(tips.size(), 5u) << mode;
        // The first tip lags 0.5 radians behind its blade's base at 90 degrees.
        EXPECT_TRUE(hasAngle(tips, 90 - 0.5 / kDegree)) << mode;
    }
}

TEST_F(MoreShapes, ShineRaysAtomOrbitsAndArcHalves)
{
    auto shine = shape<MNShineObject>();
    EXPECT_EQ(shine->strokeLineWidth(), 2.0f);
    EXPECT_FALSE(shine->supportsBrush());
    const platform::Path rays = outline(*shine, Size(100, 100));
    // One subpath per ray. With 20 rays each has 360 / 20 = 18 degrees, split evenly into ray and
    // gap.
    EXPECT_EQ(moves(rays).size(), 20u);
    const auto edges = anglesAtRadius(endPoints(rays), Point(50, 50), 50);
    for (double a : {9.0, 27.0, 351.0}) // each ray of 9 degrees ends 9 after it starts, gaps of 9
        EXPECT_TRUE(hasAngle(edges, a)) << a;

    auto atom = shape<MNAtomObject>();
    EXPECT_EQ(atom->pathMode(), 1);
    const platform::Path orbits = outline(*atom, Size(100, 100));
    ASSERT_EQ(moves(orbits).size(), 10u);
    // No orbit crosses itself: walking along it, the angle about the centre only grows, by
    // one full turn.
    const auto& elements = orbits.elements();
    std::size_t i = 0;
    // An orbit is taken to be one move followed by cubics alone. Any other element would be read
    // as the start of a new orbit and fail the check for a full turn.
    while (i < elements.size()) {
        Point last = elements[i].points[0];
        double previous = std::atan2(last.y - 50, last.x - 50);
        double turned = 0;
        for (++i; i < elements.size() && elements[i].type == platform::PathElementType::Cubic; ++i) {
            const auto& p = elements[i].points;
            // Samples the cubic at 50 points. Step 0 is left out because it is the end of the
            // previous piece, already held in `previous`.
            for (int step = 1; step <= 50; ++step) {
                const double t = step / 50.0, u = 1 - t;
                // The cubic Bézier formula, with `last` as the start, p[0] and p[1] as control
                // points and p[2] as the end.
                const Point q(u * u * u * last.x + 3 * u * u * t * p[0].x + 3 * u * t * t * p[1].x +
                                  t * t * t * p[2].x,
                              u * u * u * last.y + 3 * u * u * t * p[0].y + 3 * u * t * t * p[1].y +
                                  t * t * t * p[2].y);
                const double angle = std::atan2(q.y - 50, q.x - 50);
                // The raw difference jumps where atan2 wraps. Going from 179 to -179 degrees gives
                // -358, and adding a turn makes it the true step of 2.
                double change = angle - previous;
                if (change > std::numbers::pi)
                    change -= 2 * std::numbers::pi;
                if (change < -std::numbers::pi)
                    change += 2 * std::numbers::pi;
                // A step backwards would mean that the orbit turns back as seen from the centre;
                // the small allowance is for rounding.
                EXPECT_GE(change, -1e-9);
                turned += change;
                previous = angle;
            }
            // A cubic does not store its own start, so the end of this one is carried over to the
            // next.
            last = p[2];
        }
        // The sum tells one turn from several: an orbit running round twice would pass the check
        // on each step but reach 4 pi here.
        EXPECT_NEAR(turned, 2 * std::numbers::pi, 1e-6);
    }

    auto arc = shape<MNArcObject>();
    // The angles bound the piece that is cut away. With the end at 180 and the start left at its
    // default, the half with y from 0 to 50 remains.
    arc->setEndAngle(180);
    platform::Rect lower = outline(*arc, Size(100, 100)).boundingBox();
    EXPECT_NEAR(lower.origin.y, 0, 1e-9);
    EXPECT_NEAR(lower.size.height, 50, 1e-9);
    EXPECT_NEAR(lower.size.width, 100, 1e-9);
    // Swapping the angles cuts away the other half, so y from 50 to 100 remains. This shows that
    // the order of start and end matters.
    arc->setStartAngle(180);
    arc->setEndAngle(0);
    platform::Rect upper = outline(*arc, Size(100, 100)).boundingBox();
    EXPECT_NEAR(upper.origin.y, 50, 1e-9);
    // Equal angles cut nothing out: the whole disc.
    arc->setEndAngle(180);
    EXPECT_NEAR(outline(*arc, Size(100, 100)).boundingBox().size.height, 100, 1e-9);
}

TEST_F(MoreShapes, LoopedRectangleLoopsAndWaveNodes)
{
    auto looped = shape<MNLoopedRectObject>();
    EXPECT_EQ(looped->pathMode(), 1);
    const auto points = endPoints(outline(*looped, Size(200, 100)));
    // Stroke width 5: 190 x 90, loop radius 0.0025 * 35 * 90, centres on the ellipse of half
    // axes 87.125 and 37.125 at 45, 135, 225 and 315 degrees.
    const double r = 7.875;
    for (double degrees : {45.0, 135.0, 225.0, 315.0}) {
        // The degrees are the parameter of the ellipse, not the direction seen from the centre. At
        // 45 this gives about (161.6, 76.25), which lies only some 23 degrees above the horizontal
        // axis in angle.
        const Point centre(100 + 87.125 * std::cos(degrees * kDegree),
                           50 + 37.125 * std::sin(degrees * kDegree));
        std::size_t onLoop = 0;
        for (const Point& p : points)
            onLoop += std::fabs(distance(p, centre) - r) < 1e-6;
        EXPECT_GE(onLoop, 2u) << degrees;
    }
    for (float sides : {0.0f, std::nanf("")}) {
        looped->setNumberOfSides(sides);
        EXPECT_TRUE(outline(*looped, Size(200, 100)).isEmpty()) << sides;
    }

    auto wave = shape<MNWaveObject>();
    EXPECT_EQ(wave->pathMode(), 1);
    const auto nodes = endPoints(outline(*wave, Size(400, 100)));
    // Nodes lie 20 apart over a width of 400, which makes 20 steps and 21 nodes. Fatal, because
    // fixed indices up to 11 are read below.
    ASSERT_EQ(nodes.size(), 21u);
    for (std::size_t k = 0; k < nodes.size(); ++k)
        EXPECT_NEAR(nodes[k].x, 20.0 * static_cast<double>(k), 1e-9);
    // The middle node reaches the full height. Its neighbours lie 20 to each side, 0.1 of the half
    // width of 200, and 0.1 squared is the 0.01 in the exponent below.
    EXPECT_EQ(nodes[10], Point(200, 100));
    EXPECT_NEAR(nodes[9].y, 50 - 50 * std::exp(-2.5 * 0.01), 1e-9);
    // The same value as a plain number, 50 - 48.77, so the test does not rest on the formula
    // alone.
    EXPECT_NEAR(nodes[9].y, 1.23, 0.01);
    EXPECT_NEAR(nodes[11].y, nodes[9].y, 1e-9);
    wave->setNumberOfWaves(0);
    EXPECT_TRUE(outline(*wave, Size(400, 100)).isEmpty());
}

TEST_F(MoreShapes, SpiderWebDotCircleAndRadioactiveBlades)
{
    auto web = shape<MNSpiderWebObject>();
    const platform::Path threads = outline(*web, Size(100, 100));
    const auto starts = moves(threads);
    // The order matters for the indices below: the threads come first and start at the centre, the
    // rings follow from index 6.
    ASSERT_EQ(starts.size(), 10u); // 6 threads, 4 rings
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(starts[i], Point(50, 50));
    // Rings grow outwards in equal steps of 50 / 4 = 12.5 and start at their right end, at x =
    // 62.5, 75, 87.5 and 100.
    for (std::size_t o = 0; o < 4; ++o)
        EXPECT_NEAR(starts[6 + o].x, 50 + 12.5 * static_cast<double>(o + 1), 1e-9);
    const auto tips = anglesAtRadius(endPoints(threads), Point(50, 50), 50);
    for (double a : {60.0, 120.0, 180.0, 240.0, 300.0, 0.0})
        EXPECT_TRUE(hasAngle(tips, a)) << a;

    auto dots = shape<MNDotCircleObject>();
    const platform::Path eight = outline(*dots, Size(100, 100));
    const auto dotStarts = moves(eight);
    ASSERT_EQ(dotStarts.size(), 8u);
    // An ellipse subpath starts at its right end: centre + (10.5, 0).
    EXPECT_NEAR(dotStarts[0].x, 89.5 + 10.5, 1e-9);
    EXPECT_NEAR(dotStarts[0].y, 50, 1e-9);
    for (std::size_t k = 0; k < 8; ++k) {
        // Moves the start point back by the dot's radius to get its centre. As 39.5 + 10.5 = 50,
        // the dots just touch the edge of the square.
        const Point centre(dotStarts[k].x - 10.5, dotStarts[k].y);
        EXPECT_NEAR(distance(centre, Point(50, 50)), 39.5, 1e-9);
    }
    // The count may be fractional. The spacing is 360 / 2.5 = 144 degrees, and dots start at 0,
    // 144 and 288, so three are drawn.
    dots->setNumberOfCircles(2.5f);
    const auto three = moves(outline(*dots, Size(100, 100)));
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[1].x - 10.5, 50 + 39.5 * std::cos(144 * kDegree), 1e-5);
    EXPECT_NEAR(three[1].y, 50 + 39.5 * std::sin(144 * kDegree), 1e-5);

    auto sign = shape<MNRadioactiveObject>();
    EXPECT_FALSE(sign->supportsBrush());
    const auto blades = endPoints(outline(*sign, Size(100, 100)));
    for (double a : {51.1, -51.1, 72 + 51.1, 72 - 51.1})
        EXPECT_TRUE(hasPointNear(blades, polar(Point(50, 50), 50, a), 1e-9)) << a;
    // Hiding the two branches removes the edge at -51.1 degrees, one of the four found above.
    sign->setShowTwoBranches(false);
    EXPECT_FALSE(
        hasPointNear(endPoints(outline(*sign, Size(100, 100))), polar(Point(50, 50), 50, -51.1), 1e-9));
    // Takes back the setter above, since shape() emptied the stack when the sign was made.
    undo->undo();
    EXPECT_TRUE(sign->showTwoBranches());
    EXPECT_NEAR(sign->branchesDistance(), 0.73, 1e-12);
}

TEST_F(MoreShapes, HostileCountsAreClampedAndAbsentKeysReadAsZero)
{
    // Two to the power of 62 has only zeros in its low 32 bits. Cutting it down to 32 bits before
    // clamping would give 0 and not the maximum.
    const std::int64_t huge = std::int64_t(1) << 62;
    auto wheel =
        readFromKeys<MNCogwheelObject>([&](platform::KeyedArchiver& c) { c.encodeInt64(huge, "tooths"); });
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->tooths(), MNCogwheelObject::kMaximumTooths);
    EXPECT_EQ(wheel->innerRatio(), 0); // absent
    auto cloud =
        readFromKeys<MNCloudObject>([&](platform::KeyedArchiver& c) { c.encodeInt64(huge, "cloudBlobs"); });
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->cloudBlobs(), MNCloudObject::kMaximumCloudBlobs);
    auto web = readFromKeys<MNSpiderWebObject>([&](platform::KeyedArchiver& c) {
        c.encodeInt64(huge, "numberOfFrames");
        // Negative counts are raised to zero, so the limits apply at both ends.
        c.encodeInt64(-5, "numberOfSpokes");
    });
    ASSERT_TRUE(web);
    EXPECT_EQ(web->numberOfFrames(), MNSpiderWebObject::kMaximumNumberOfFrames);
    EXPECT_EQ(web->numberOfSpokes(), 0);
    auto dots = readFromKeys<MNDotCircleObject>([&](platform::KeyedArchiver& c) {
        // Finite but far beyond any integer type, so it has to be clamped before a conversion to a
        // count. NaN, in the next key, is read as 0.
        c.encodeFloat(3e38f, "numberOfCircles");
        c.encodeFloat(std::nanf(""), "radiusOfCircles");
    });
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->numberOfCircles(), MNDotCircleObject::kMaximumNumberOfCircles);
    EXPECT_EQ(dots->radiusOfCircles(), 0.0f);
    // Nothing is written at all. The missing side count reads as 0, and the outline must then come
    // out empty and not divide by it.
    auto looped = readFromKeys<MNLoopedRectObject>([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(looped);
    EXPECT_EQ(looped->numberOfSides(), 0.0f);
    EXPECT_TRUE(outline(*looped, Size(100, 100)).isEmpty());
    auto sign = readFromKeys<MNRadioactiveObject>([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(sign);
    // Missing keys do not fall back to the values of a new shape: a newly made sign shows the two
    // branches, this one does not.
    EXPECT_FALSE(sign->showTwoBranches());

    // Counts set from code beyond the editor's range are kept but drawn at most to the limit.
    auto shine = shape<MNShineObject>();
    shine->setRays(1000000);
    // The getter returns the number as it was set; the limit applies only when the rays are drawn.
    EXPECT_EQ(shine->rays(), 1000000);
    EXPECT_EQ(moves(outline(*shine, Size(100, 100))).size(),
              static_cast<std::size_t>(MNShineObject::kMaximumRays));
}

namespace {
// Every count and number key of a shape written with one hostile value.
template <class Shape>
std::shared_ptr<MNBaseObject> hostile(std::vector<const char*> integerKeys,
                                      std::vector<const char*> floatKeys, std::int64_t integer, float number)
{
    return readFromKeys<Shape>([=](platform::KeyedArchiver& c) {
        for (const char* key : integerKeys)
            c.encodeInt64(integer, key);
        for (const char* key : floatKeys)
            c.encodeFloat(number, key);
        // The stroked mode brings the line width into the construction, so the hostile width on
        // the next line has an effect.
        c.encodeInt32(1, "pathMode");
        c.encodeFloat(number, "strokeLineWidth");
    });
}

using HostileReader = std::function<std::shared_ptr<MNBaseObject>(std::int64_t, float)>;

// Hides the shape type behind one function signature, so that all the shapes fit into a single
// table. The key lists are copied into the closure; the pointers in them stay valid because they
// point to string literals.
template <class Shape>
HostileReader reader(std::vector<const char*> integerKeys, std::vector<const char*> floatKeys)
{
    return [=](std::int64_t integer, float number) {
        return hostile<Shape>(integerKeys, floatKeys, integer, number);
    };
}
} // namespace

// A document may hold any number in any key: reading it and asking for the outline at any size
// finishes quickly with a bounded outline.
TEST_F(MoreShapes, HostileDocumentsNeverHangOrExhaustMemory)
{
    // The keys must be spelled as the shapes read them. A key that no shape knows changes nothing,
    // and the value it was meant to test would silently read as absent.
    const std::vector<std::pair<const char*, HostileReader>> kinds = {
        {"cogwheel", reader<MNCogwheelObject>(
                         {"tooths"}, {"toothLengthRatio", "toothInset", "chordalThickness", "innerRatio"})},
        {"crown", reader<MNCrownObject>({}, {"numberOfSpikes", "radiusOfCircles", "positionOfCircles"})},
        {"snowflake", reader<MNSnowFlakeObject>({"numberOfElements"}, {"thickness", "lengthOfMain"})},
        {"cloud", reader<MNCloudObject>({"cloudBlobs"}, {"sizeVariation"})},
        {"whirl", reader<MNWhirlObject>({"numberOfElements"}, {"spikePosition"})},
        {"shine", reader<MNShineObject>({"rays"}, {"rayToEmptyRatio", "innerSpacing"})},
        {"atom", reader<MNAtomObject>({"numberOfElements"}, {"innerRadius"})},
        {"arc", reader<MNArcObject>({}, {"startAngle", "endAngle", "innerSpacing"})},
        {"looped rectangle", reader<MNLoopedRectObject>({}, {"numberOfSides", "radiusOfLoop"})},
        {"wave", reader<MNWaveObject>({"numberOfWaves"}, {"heightChange"})},
        {"spider web", reader<MNSpiderWebObject>({"numberOfFrames", "numberOfSpokes"}, {})},
        {"dot circle", reader<MNDotCircleObject>({}, {"numberOfCircles", "radiusOfCircles"})},
        {"radioactive", reader<MNRadioactiveObject>({"branches"}, {"branchWidth", "branchXRounding",
                                                                   "branchYRounding", "branchesDistance"})},
    };
    // The minimum is special because it has no positive counterpart: negating it overflows.
    const std::int64_t integers[] = {0, -1, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
    // 1e-30 is positive and so passes a check against zero, yet dividing by it explodes: 360 /
    // 1e-30 is 3.6e32, far too large for a count.
    const float numbers[] = {
        0.0f, -1.0f, 1e-30f, 3e38f, -3e38f, std::nanf(""), std::numeric_limits<float>::infinity()};
    for (const auto& [name, read] : kinds)
        for (std::int64_t integer : integers)
            for (float number : numbers) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(integer) + " " +
                             std::to_string(number));
                auto object = read(integer, number);
                // Hostile numbers must not make the reading fail, and a null object ends the whole
                // test here.
                ASSERT_TRUE(object);
                // A square, a width of almost nothing and a very long strip, the last two for
                // constructions that depend on the aspect ratio. outline() also fails if no
                // descriptor comes back, so even a shape with nothing to draw must return one.
                for (Size size : {Size(100, 100), Size(1e-9, 5), Size(12800, 3)})
                    EXPECT_LT(outline(*object, size).elements().size(), 20000u);
            }
}

TEST_F(MoreShapes, ClosingCopyingAndUndo)
{
    // A stroked cogwheel closes its outline; a filled one ends where it began without a close.
    auto wheel = shape<MNCogwheelObject>();
    // Without the hole only the toothed contour is left, so a Close found below cannot come from
    // another subpath.
    wheel->setInnerRatio(0);
    auto closes = [&] {
        // The outline is kept: a loop over the elements of a temporary would read freed memory.
        const platform::Path path = outline(*wheel, Size(100, 100));
        for (const auto& element : path.elements())
            if (element.type == platform::PathElementType::Close)
                return true;
        return false;
    };
    EXPECT_FALSE(closes());
    wheel->setPathMode(1);
    EXPECT_TRUE(closes());

    // A cloud added after another takes its seed and so its layout.
    auto first = shape<MNCloudObject>();
    first->setInitialRandomNumberSeed(4242);
    first->setCloudBlobs(20);
    auto second = shape<MNCloudObject>();
    second->copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(first);
    // Exact equality covers the copied blob count of 20 as well as the seed, since either one
    // changes the layout.
    EXPECT_EQ(outline(*second, Size(80, 60)), outline(*first, Size(80, 60)));
    auto copied = platform::copyAs<MNCloudObject>(first);
    EXPECT_EQ(copied->initialRandomNumberSeed(), 4242u);

    // Undo restores one parameter and leaves the others.
    auto crown = shape<MNCrownObject>();
    crown->setRadiusOfCircles(9);
    crown->setPositionOfCircles(3);
    // Takes back only the latest setter. The position returns to its initial -16, while the radius
    // of 9 set before it stays.
    undo->undo();
    EXPECT_EQ(crown->positionOfCircles(), -16.0f);
    EXPECT_EQ(crown->radiusOfCircles(), 9.0f);
    // The count starts at zero because shape() cleared the reports. The second entry shows that
    // undoing is reported in the same way as setting.
    EXPECT_EQ(reports->count("did positionOfCircles"), 2u); // the change and its undo

    // The wave and the spider web are stroked only; their rows offer no path mode.
    for (std::shared_ptr<MNBaseConfigureablePathBasedRectObject> object :
         {std::static_pointer_cast<MNBaseConfigureablePathBasedRectObject>(shape<MNWaveObject>()),
          std::static_pointer_cast<MNBaseConfigureablePathBasedRectObject>(shape<MNSpiderWebObject>())}) {
        EXPECT_EQ(object->pathMode(), 1);
        const auto rows = object->propertyDescriptionsForPathSection();
        // Rows that are no dictionary or name no target are passed over here, but they still count
        // towards the number of rows below.
        for (const auto& row : rows)
            if (auto d = row.asDictionary(); d && d->count("ValueTargetKey")) {
                EXPECT_NE(*d->at("ValueTargetKey").asString(), "pathMode");
            }
        EXPECT_EQ(rows.size(), 3u); // width, join, dash
    }
    // A cloud does not support the stroked mode, so it offers no rows for the path at all.
    EXPECT_TRUE(shape<MNCloudObject>()->propertyDescriptionsForPathSection().empty());
}
