// The parametric shapes: creation defaults, the outlines their parameters describe, the
// stroke settings and how new shapes take them over, undo, inspector rows, archives (with
// retired keys and hostile values), and a document holding every shape and a background.

#include "ObjectsTestSupport.h"

#include "../model/PropertyDescriptionChecks.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNCogwheelObject.h"
#include "core/objects/MNCrownObject.h"
#include "core/objects/MNSnowFlakeObject.h"
#include "core/objects/MNCloudObject.h"
#include "core/objects/MNWhirlObject.h"
#include "core/objects/MNShineObject.h"
#include "core/objects/MNAtomObject.h"
#include "core/objects/MNArcObject.h"
#include "core/objects/MNLoopedRectObject.h"
#include "core/objects/MNWaveObject.h"
#include "core/objects/MNSpiderWebObject.h"
#include "core/objects/MNDotCircleObject.h"
#include "core/objects/MNRadioactiveObject.h"
#include "core/objects/MNArrowObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNFlowerObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNRegularConvexObject.h"
#include "core/objects/MNStarObject.h"
#include "core/objects/MNStrokedEllipseObject.h"
#include "core/objects/MNStrokedRectObject.h"
#include "core/objects/MNStrokedTriangleObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/model/MNPathBrush.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>

namespace {

using objectstest::Canvas;
using platform::AffineTransform;
using platform::Point;
using platform::Rect;
using platform::Size;

// Adds a way to make shapes with a known frame to the canvas fixture. The tests use its undo
// manager, its recorded reports and its `make` directly.
class Shapes : public Canvas {
protected:
    // Places the shape by mapping the unit square onto `frame`: the width and height become the
    // scale and the origin becomes the translation. Each call also empties the shared undo stack
    // and the reports, so a test that counts either must create all its shapes before it changes
    // the first one.
    template <class T>
    std::shared_ptr<T> shape(const Rect& frame = Rect(0, 0, 100, 100))
    {
        auto object = make<T>();
        object->setMaskTransform(AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
        // Setting the frame above may itself register undo and send reports. Clearing both leaves
        // what the test does next.
        undo->removeAllActions();
        reports->seen.clear();
        return object;
    }
};

// Asks for the outline with no additional transform, so the coordinates run from 0 to `size`
// wherever the shape stands on its canvas. The result may be null, or a descriptor without a path,
// and the tests below tell these two cases apart.
std::shared_ptr<MNPathDescriptor> outlineOf(const MNBaseObject& object, Size size)
{
    return object.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(size, std::nullopt);
}

// The end points of every element, in order.
std::vector<Point> pointsOf(const platform::Path& path)
{
    // The starting point of a subpath counts as a point, a curve adds its end but not its control
    // points, and a close adds nothing. A closed quadrilateral made of lines therefore gives 4
    // points.
    std::vector<Point> points;
    for (const auto& element : path.elements())
        if (element.type != platform::PathElementType::Close)
            points.push_back(element.endPoint());
    return points;
}

// Counts the move elements, as each one opens a new subpath.
std::size_t subpathsOf(const platform::Path& path)
{
    std::size_t count = 0;
    for (const auto& element : path.elements())
        count += element.type == platform::PathElementType::Move;
    return count;
}

// A shape whose archive holds only the transform and the keys `write` puts there: what an older
// or a hostile file holds. It reads back through the shape's own decoder.
template <class Shape>
class KeysWriter : public Shape {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The name includes the shape's, so that each instantiation of the template registers
        // under a name of its own.
        static const std::string name = "MNTestKeysWriter_" + Shape::classInfo().name();
        // Being a function-local static, it registers the class once, on the first call, however
        // often the class info is asked for.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<KeysWriter>(name, Shape::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Must be set before the object is archived, as calling an empty std::function throws.
    std::function<void(platform::KeyedArchiver&)> write;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Calls the encoder of the transform base class directly and so passes over the one Shape
        // would use. Calling Shape's encoder here would write the regular keys and defeat tests
        // about absent ones.
        MNBaseAffineTransformObject::encodeWithCoder(coder);
        write(coder);
    }
};

// Builds a writer, gives it a frame of 100 by 100, archives it with the keys from `write` and
// returns what is read back. The result may be null, so the callers assert it first.
template <class Shape>
std::shared_ptr<Shape> readFromKeys(std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<KeysWriter<Shape>>();
    writer->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    writer->setMaskTransform(AffineTransform(100, 0, 0, 100, 0, 0));
    writer->write = std::move(write);
    return objectstest::roundTrip<Shape>(writer);
}

} // namespace

// --- Rectangle ------------------------------------------------------------------------------------

TEST_F(Shapes, RectangleRadiiAreLimitedByTheSmallerSide)
{
    auto rect = shape<MNRectObject>(Rect(0, 0, 100, 40));
    // Half of the smaller side is 20, so a radius of 30 can't fit. It is drawn as 19.95, just
    // below that half.
    rect->setEdgeRadius_leftTop(30);
    auto filled = outlineOf(*rect, Size(100, 40));
    ASSERT_TRUE(filled && filled->pathRef());
    // The outline starts where the bottom-left corner's arc ends: x0 + radius.
    EXPECT_NEAR(pointsOf(*filled->pathRef()).front().x, 19.95, 1e-5);
    EXPECT_EQ(filled->pathMode(), 0);

    rect->setPathMode(1);
    // The width is limited in the same way: 30 becomes 20, half of the smaller side. The path is
    // then inset by half of that, 10 points, which leaves a box of 80 by 20. Half of its height
    // less 0.05 gives the radius of 9.95 expected below.
    rect->setStrokeLineWidth(30);
    auto stroked = outlineOf(*rect, Size(100, 40));
    ASSERT_TRUE(stroked && stroked->pathRef());
    EXPECT_EQ(stroked->strokeLineWidth(), 20.0f);
    const Rect box = stroked->pathRef()->pathBoundingBox();
    EXPECT_NEAR(box.origin.x, 10, 1e-9);
    EXPECT_NEAR(box.origin.y, 10, 1e-9);
    EXPECT_NEAR(box.size.width, 80, 1e-9);
    EXPECT_NEAR(box.size.height, 20, 1e-9);
    EXPECT_NEAR(pointsOf(*stroked->pathRef()).front().x, 10 + 9.95, 1e-5);
    // The stroke's outer edge lies on the mask rectangle.
    const Rect outer = stroked->boundsOfPath();
    EXPECT_NEAR(outer.origin.y, 0, 1e-6);
    EXPECT_NEAR(outer.size.height, 40, 1e-6);
}

// The number of end points tells the corner styles apart without comparing coordinates, and the
// width check shows that each style still spans the full frame.
TEST_F(Shapes, RectangleCornerStylesAndUnknownStyles)
{
    struct Style {
        std::int32_t mode;
        std::size_t points; // end points of the closed outline
    } styles[] = {{2, 8}, {3, 12}, {4, 4}, {1, 9}};
    for (const Style& style : styles) {
        SCOPED_TRACE(style.mode);
        auto rect = shape<MNRectObject>();
        rect->setEdgeMode(style.mode);
        auto outline = outlineOf(*rect, Size(100, 100));
        ASSERT_TRUE(outline->pathRef());
        EXPECT_EQ(pointsOf(*outline->pathRef()).size(), style.points);
        EXPECT_NEAR(outline->pathRef()->pathBoundingBox().size.width, 100, 1e-9);
    }
    auto rect = shape<MNRectObject>();
    rect->setEdgeMode(4);
    EXPECT_FALSE(rect->canAdjustEdgesInCurrentEdgeMode());
    // A style without a drawing gives a descriptor with no path in it. The descriptor itself is
    // still there, since the next line dereferences it.
    rect->setEdgeMode(9);
    EXPECT_FALSE(outlineOf(*rect, Size(100, 100))->pathRef());
}

TEST_F(Shapes, RadiusLockCouplesTheFourCorners)
{
    auto rect = shape<MNRectObject>();
    // The lock is on in a new rectangle, so setting one corner sets all four.
    rect->setEdgeRadius_rightTop(12);
    for (double r : {rect->edgeRadius_leftTop(), rect->edgeRadius_leftBottom(), rect->edgeRadius_rightTop(),
                     rect->edgeRadius_rightBottom()})
        EXPECT_EQ(r, 12);
    // Unlocking changes no radius, it just lets the corners go their own way: the right top
    // becomes 3 while the left top stays at 12.
    rect->setLockEdgesToSameValue(false);
    rect->setEdgeRadius_rightTop(3);
    EXPECT_EQ(rect->edgeRadius_rightTop(), 3);
    EXPECT_EQ(rect->edgeRadius_leftTop(), 12);
    rect->setEdgeRadius_leftTop(7);
    // Locking again takes the left top radius for the others. Before this line the corners hold 7,
    // 3 and 12, and afterwards all of them are 7.
    rect->setLockEdgesToSameValue(true);
    EXPECT_EQ(rect->edgeRadius_rightTop(), 7);
    EXPECT_EQ(rect->edgeRadius_rightBottom(), 7);
    // The radius reports box the double as a float.
    bool sawFloat = false;
    // The flag is overwritten on each match, so the last report of this key decides the result.
    for (const auto& [name, value] : reports->seen)
        if (name == "did edgeRadius_leftTop")
            sawFloat = value.kind() == platform::Value::Kind::Float;
    EXPECT_TRUE(sawFloat);
}

// --- Stroke settings ------------------------------------------------------------------------------

TEST_F(Shapes, StrokedVariantsStartInStrokeMode)
{
    // Each variant is made through the plain `make`, so the values seen here are the creation
    // defaults with nothing set by the test.
    EXPECT_EQ(make<MNStrokedRectObject>()->pathMode(), 1);
    EXPECT_EQ(make<MNStrokedRectObject>()->strokeLineWidth(), 12.0f);
    EXPECT_EQ(make<MNStrokedEllipseObject>()->pathMode(), 1);
    EXPECT_EQ(make<MNStrokedEllipseObject>()->strokeLineWidth(), 5.0f);
    EXPECT_EQ(make<MNStrokedTriangleObject>()->pathMode(), 1);
    EXPECT_EQ(make<MNRectObject>()->pathMode(), 0);
    // The width has a default even in a shape that starts filled. It takes effect once the shape
    // is switched to stroke mode.
    EXPECT_EQ(make<MNStarObject>()->strokeLineWidth(), 5.0f);
}

TEST_F(Shapes, NewShapeTakesWidthJoinAndADashCopyButKeepsItsMode)
{
    // The source differs from a new rectangle in mode, width, join and dash, so each setting shows
    // whether it was taken over.
    auto stroked = shape<MNStrokedRectObject>();
    stroked->setStrokeLineWidth(8);
    stroked->setLineJoin(1);
    stroked->setLineDashDescriptor(MNLineDashDescriptor::create({4, 2}, 0));
    auto added = make<MNRectObject>();
    added->copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(stroked);
    EXPECT_EQ(added->pathMode(), 0);
    EXPECT_EQ(added->strokeLineWidth(), 8.0f);
    EXPECT_EQ(added->lineJoin(), 1);
    ASSERT_TRUE(added->lineDashDescriptor());
    // Two different objects with equal content: a later change to one shape's dash must not reach
    // the other.
    EXPECT_NE(added->lineDashDescriptor(), stroked->lineDashDescriptor());
    EXPECT_TRUE(added->lineDashDescriptor()->isEqual(*stroked->lineDashDescriptor()));

    // Stars take the path mode over with the rest.
    auto star = shape<MNStarObject>();
    // Together with the rectangle above this pins that the rule depends on the kind: a rectangle
    // stays filled after copying from a stroked one, a star becomes stroked.
    star->setPathMode(1);
    auto next = make<MNStarObject>();
    next->copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(star);
    EXPECT_EQ(next->pathMode(), 1);
}

TEST_F(Shapes, DashIsTheObjectsOwnCopyAndUnchangedSettingsRegisterNoUndo)
{
    auto rect = shape<MNRectObject>();
    auto dash = MNLineDashDescriptor::create({5, 5}, 0);
    rect->setLineDashDescriptor(dash);
    // Changes the caller's descriptor after it was handed over. The shape still reports phase 0,
    // so the setter must have made a copy.
    dash->setPhase(3);
    EXPECT_EQ(rect->lineDashDescriptor()->phase(), 0);
    // Setting the dash was a real change and may have registered undo, so the stack is emptied
    // before counting.
    undo->removeAllActions();
    // Three calls that must leave no trace: the mode is already 0, the width is already 5, and NaN
    // is refused. NaN needs a check of its own, because it compares unequal to any value and would
    // pass a plain test for a change.
    rect->setPathMode(0);
    rect->setStrokeLineWidth(5);
    rect->setStrokeLineWidth(std::nanf(""));
    EXPECT_EQ(undo->undoCount(), 0u);
    // The contrast to the calls above: a new width is reported once, and a single undo brings back
    // 5.
    rect->setStrokeLineWidth(9);
    EXPECT_EQ(reports->count("did strokeLineWidth"), 1u);
    undo->undo();
    EXPECT_EQ(rect->strokeLineWidth(), 5.0f);
}

TEST_F(Shapes, BrushModeKeepsTheOutlineFilled)
{
    auto star = shape<MNStarObject>();
    star->setPathMode(1);
    EXPECT_TRUE(star->isInStrokePathMode());
    star->setBrush(MNPathBrush::defaultPresetBrush());
    // The stored path mode remains 1, but with a brush switched on the shape no longer counts as
    // stroked. The brush then follows an outline whose mode is fill.
    star->setBrushEnabled(true);
    EXPECT_FALSE(star->isInStrokePathMode());
    // The width is still the default 5 and the inset comes out as 6. That is the same factor of
    // 1.2 as in the stroked star test, where a width of 10 gives 12.
    auto outline = outlineOf(*star, Size(100, 100));
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->pathMode(), 0);
    // The stroke inset still applies: the brush follows the inset outline.
    EXPECT_NEAR(outline->pathRef()->pathBoundingBox().origin.y, 6, 1e-9);
}

// --- Ellipse and triangle -------------------------------------------------------------------------

TEST_F(Shapes, StrokedEllipseIsInsetByHalfTheLimitedAllowance)
{
    auto ellipse = shape<MNStrokedEllipseObject>(Rect(0, 0, 10, 10));
    // Half of the width would be an inset of 4 and leave a box just 2 points wide. The allowance
    // is limited to 5, half of the frame, so the inset is 2.5 and the box is 5 points wide. The
    // descriptor still carries the full width of 8.
    ellipse->setStrokeLineWidth(8);
    auto outline = outlineOf(*ellipse, Size(10, 10));
    const Rect box = outline->pathRef()->pathBoundingBox();
    EXPECT_NEAR(box.origin.x, 2.5, 1e-9);
    EXPECT_NEAR(box.size.width, 5, 1e-9);
    EXPECT_EQ(outline->strokeLineWidth(), 8.0f);
}

TEST_F(Shapes, TriangleApexAndStretchToTheFrame)
{
    // The offset runs from -1 at the left edge to 1 at the right one, so x = (offset + 1) / 2 *
    // 100. An offset of 0 gives 50.
    struct Apex {
        double offset;
        double x;
    } apexes[] = {{-1, 0}, {0, 50}, {1, 100}};
    for (const Apex& apex : apexes) {
        auto triangle = shape<MNTriangleObject>();
        triangle->setTopPointOffset(apex.offset);
        // The size differs from the frame's, which shows that the outline follows the size passed
        // in. It starts at the apex, so the first point has y = 80.
        auto outline = outlineOf(*triangle, Size(100, 80));
        EXPECT_NEAR(pointsOf(*outline->pathRef()).front().x, apex.x, 1e-9);
        EXPECT_NEAR(pointsOf(*outline->pathRef()).front().y, 80, 1e-9);
    }
    // Rounded and stroked, the outline (stroke included) still fills the frame exactly.
    auto triangle = shape<MNStrokedTriangleObject>();
    triangle->setTopRounding(20);
    triangle->setLeftRounding(10);
    triangle->setRightRounding(10);
    auto outline = outlineOf(*triangle, Size(100, 80));
    // A rounded, stroked triangle returns an outline that already contains the stroke, to be
    // filled. Its path box can therefore be compared with the frame directly, without adding a
    // line width.
    EXPECT_EQ(outline->pathMode(), 0);
    const Rect box = outline->pathRef()->pathBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-6);
    EXPECT_NEAR(box.origin.y, 0, 1e-6);
    EXPECT_NEAR(box.size.width, 100, 1e-6);
    EXPECT_NEAR(box.size.height, 80, 1e-6);
}

// --- Star, polygon, flower ------------------------------------------------------------------------

TEST_F(Shapes, FivePointStarHasTenCornersFirstInnerAtTheTop)
{
    // The path has three end points per side, 15 in all, and some of them coincide. Rounding to
    // thousandths and collecting them in a set leaves the 5 tips and 5 inner corners.
    auto star = shape<MNStarObject>();
    star->setNumberOfSides(5);
    star->setInnerWidthFactor(0.5f);
    auto points = pointsOf(*outlineOf(*star, Size(100, 100))->pathRef());
    std::set<std::pair<long, long>> corners;
    for (const Point& p : points)
        corners.insert({std::lround(p.x * 1000), std::lround(p.y * 1000)});
    EXPECT_EQ(corners.size(), 10u);
    // The inner radius is half of 50, so the first inner corner lies 25 above the centre, at (50,
    // 75).
    EXPECT_NEAR(points.front().x, 50, 1e-9);
    EXPECT_NEAR(points.front().y, 75, 1e-9);
    // The first tip lies half a step clockwise, on the frame's ellipse.
    EXPECT_NEAR(points[1].x, 50 + 50 * std::sin(36 * M_PI / 180), 1e-4);
    // Half a step is 360 / 5 / 2 = 36 degrees from the top, which puts the tip at about (79.39,
    // 90.45).
    EXPECT_NEAR(points[1].y, 50 + 50 * std::cos(36 * M_PI / 180), 1e-4);

    // A fractional number of sides is cut, not rounded: 6.7 draws 6 sides with three end points
    // each, 18 in all.
    star->setNumberOfSides(6.7f);
    EXPECT_EQ(pointsOf(*outlineOf(*star, Size(100, 100))->pathRef()).size(), 6u * 3u);
    // Flattened tips and spaced inner corners turn single corners into short edges, which raises
    // the count from three to five end points per side.
    star->setOuterSideWidth(0.5f);
    star->setInnerSideSpacing(0.5f);
    EXPECT_EQ(pointsOf(*outlineOf(*star, Size(100, 100))->pathRef()).size(), 6u * 5u);
}

TEST_F(Shapes, StrokedStarIsBuiltInsideAnInsetFrame)
{
    auto star = shape<MNStarObject>();
    star->setPathMode(1);
    // The inset is 1.2 times the width: 10 gives 12 on each side, and 100 - 24 leaves 76.
    star->setStrokeLineWidth(10);
    star->setNumberOfSides(4);
    star->setInnerWidthFactor(1);
    // With an inner radius of 1 every corner lies on the frame's ellipse: the frame is (12, 12, 76, 76).
    const Rect box = outlineOf(*star, Size(100, 100))->pathRef()->pathBoundingBox();
    EXPECT_NEAR(box.origin.x, 12, 1e-6);
    EXPECT_NEAR(box.origin.y, 12, 1e-6);
    EXPECT_NEAR(box.size.width, 76, 1e-6);
    EXPECT_NEAR(box.size.height, 76, 1e-6);
    // At that factor a width of 50 needs 60 points on each side, more than the frame of 100 has.
    // The shape then returns no descriptor at all, not one with an empty path.
    star->setStrokeLineWidth(50);
    EXPECT_FALSE(outlineOf(*star, Size(100, 100)));
}

TEST_F(Shapes, FourSidedPolygonAtFortyFiveDegreesStandsOnAnEdge)
{
    // The frame is twice as wide as it is high. The polygon is built on a circle of radius 50 and
    // then stretched, so the expected x values are doubled.
    auto polygon = shape<MNRegularConvexObject>(Rect(0, 0, 200, 100));
    polygon->setNumberOfSides(4);
    polygon->setStartRotation(45);
    auto corners = pointsOf(*outlineOf(*polygon, Size(200, 100))->pathRef());
    ASSERT_EQ(corners.size(), 4u);
    // The distance from the centre along each axis at 45 degrees, about 35.36. The first corner is
    // then at (170.71, 85.36) after stretching.
    const double r = 50 * std::sqrt(0.5);
    EXPECT_NEAR(corners[0].x, (50 + r) * 2, 1e-4);
    EXPECT_NEAR(corners[0].y, 50 + r, 1e-4);
    // The corners run counterclockwise from 45 degrees, so the third and fourth are at 225 and 315
    // degrees and form the bottom edge.
    EXPECT_NEAR(corners[2].y, corners[3].y, 1e-4);
    // Without rotation the first corner points to the right, at the middle of the frame's right
    // edge.
    polygon->setStartRotation(0);
    corners = pointsOf(*outlineOf(*polygon, Size(200, 100))->pathRef());
    EXPECT_NEAR(corners[0].x, 200, 1e-9);
    EXPECT_NEAR(corners[0].y, 50, 1e-9);
}

TEST_F(Shapes, FlowerLeavesAndInnerCircle)
{
    auto flower = shape<MNFlowerObject>();
    // The path is copied out of the descriptor, which is a temporary and is gone after this
    // statement.
    auto path = *outlineOf(*flower, Size(100, 100))->pathRef();
    // A new flower has ten leaves, one subpath each, and its inner circle is the eleventh.
    EXPECT_EQ(subpathsOf(path), 11u);
    // A circle of width 0 is left out and adds no empty subpath, so the ten leaves remain.
    flower->setInnerCircleWidth(0);
    flower->setLeafsSpacing(1);
    path = *outlineOf(*flower, Size(100, 100))->pathRef();
    EXPECT_EQ(subpathsOf(path), 10u);
    // Zero opening: the first leaf's control points lie on its axis (y = 50).
    EXPECT_NEAR(path.element(1).points[0].y, 50, 1e-9);
    // Element 0 is the move, so element 1 is the first curve, and its third point is its end: the
    // leaf's tip on the right edge of the frame.
    EXPECT_NEAR(path.element(1).points[2].x, 100, 1e-9);
    EXPECT_EQ(flower->innerCircleWidth(), static_cast<double>(0.0));
}

// --- Older and hostile files ---------------------------------------------------------------------

TEST_F(Shapes, RetiredAndAbsentKeysReadAsTheFileFormatSays)
{
    // The single radius is spread over all four corners and the lock is switched on with it. The
    // old line width is read as today's stroke width.
    auto single = readFromKeys<MNRectObject>([](platform::KeyedArchiver& c) {
        c.encodeFloat(5, "edgeRadius");
        c.encodeFloat(3, "lineWidth");
    });
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->lockEdgesToSameValue());
    EXPECT_EQ(single->edgeRadius_rightBottom(), 5);
    EXPECT_EQ(single->strokeLineWidth(), 3.0f);

    // A file without a lock key reads as unlocked with radii of 0, unlike a newly created
    // rectangle, whose lock is on. Absent keys therefore don't fall back to the creation defaults
    // here.
    auto bare = readFromKeys<MNRectObject>([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->lockEdgesToSameValue());
    EXPECT_EQ(bare->edgeRadius_leftTop(), 0);

    // The stroked variant keeps its creation mode when the file has no "pathMode".
    auto stroked = readFromKeys<MNStrokedRectObject>([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(stroked);
    EXPECT_EQ(stroked->pathMode(), 1);

    // Zero leaves are read, not the ten of a new flower. The drawing must cope with that count and
    // gives a path without subpaths.
    auto flower = readFromKeys<MNFlowerObject>([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(flower);
    EXPECT_EQ(flower->leafs(), 0);
    EXPECT_EQ(subpathsOf(*outlineOf(*flower, Size(100, 100))->pathRef()), 0u);

    // With no side count in the file the outline shrinks to a single point, which must not crash
    // or divide by zero.
    auto polygon = readFromKeys<MNRegularConvexObject>([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(polygon);
    EXPECT_EQ(pointsOf(*outlineOf(*polygon, Size(100, 100))->pathRef()).size(), 1u);
}

TEST_F(Shapes, HostileNumbersAreClampedAtReading)
{
    // Each key breaks a different rule. The side count is cut to 64, NaN becomes 0, an infinite
    // width gives way to the default of 5, and a path mode or line join outside the known values
    // falls back to 0.
    auto star = readFromKeys<MNStarObject>([](platform::KeyedArchiver& c) {
        c.encodeFloat(1e9f, "numberOfSides");
        c.encodeFloat(std::nanf(""), "innerWidthFactor");
        c.encodeFloat(std::numeric_limits<float>::infinity(), "strokeLineWidth");
        c.encodeInt32(77, "pathMode");
        c.encodeInt32(-3, "lineJoin");
    });
    ASSERT_TRUE(star);
    EXPECT_EQ(star->numberOfSides(), 64.0f);
    EXPECT_EQ(star->innerWidthFactor(), 0.0f);
    EXPECT_EQ(star->strokeLineWidth(), 5.0f);
    EXPECT_EQ(star->pathMode(), 0);
    EXPECT_EQ(star->lineJoin(), 0);

    // The shifted 1 has to be a 64-bit value, as shifting a plain int by 62 is undefined. The
    // result lies far above the limit, and even beyond a 32-bit count.
    auto flower = readFromKeys<MNFlowerObject>([](platform::KeyedArchiver& c) { c.encodeInt64(std::int64_t(1) << 62, "leafs"); });
    ASSERT_TRUE(flower);
    EXPECT_EQ(flower->leafs(), MNFlowerObject::kMaximumLeafs);

    // 3e38 is close to the largest float. Converting it to an integer without limiting it first
    // would be undefined behaviour, and the outline must stop at 64 corners.
    auto polygon =
        readFromKeys<MNRegularConvexObject>([](platform::KeyedArchiver& c) { c.encodeFloat(3e38f, "numberOfSides"); });
    ASSERT_TRUE(polygon);
    EXPECT_EQ(pointsOf(*outlineOf(*polygon, Size(100, 100))->pathRef()).size(), 64u);

    auto rect = readFromKeys<MNRectObject>([](platform::KeyedArchiver& c) { c.encodeFloat(std::nanf(""), "edgeRadius_leftTop"); });
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->edgeRadius_leftTop(), 0);

    // Set from code, counts beyond the editor's range are kept but drawn at most to the limit.
    auto big = shape<MNStarObject>();
    // This path bypasses the decoder, so the limit has to hold in the drawing as well: 64 sides
    // with three end points each.
    big->setNumberOfSides(5000);
    EXPECT_EQ(pointsOf(*outlineOf(*big, Size(100, 100))->pathRef()).size(), 64u * 3u);
}

// --- Inspector, copies and archives ---------------------------------------------------------------

namespace {
// Pairs a class name with a function that makes the shape on a given canvas. The name serves as
// the failure trace and as the expected class name.
struct ShapeKind {
    const char* name;
    std::function<std::shared_ptr<MNBaseConfigureablePathBasedRectObject>(const std::shared_ptr<MNObjectsContainer>&)> make;
};

// T is fixed inside the lambda, so shapes of different classes share one list. Each gets a frame
// of 120 by 80 at (10, 20), whose unequal sides and offset would reveal swapped or lost transform
// values.
template <class T>
ShapeKind kind(const char* name)
{
    return {name, [](const std::shared_ptr<MNObjectsContainer>& canvas) {
                auto object = std::make_shared<T>();
                object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
                object->setMaskTransform(AffineTransform(120, 0, 0, 80, 10, 20));
                return std::static_pointer_cast<MNBaseConfigureablePathBasedRectObject>(object);
            }};
}

// Feeds the test of single shapes and the document with all of them, so a kind added here is
// covered by both. The number of objects expected in the document follows from its size.
std::vector<ShapeKind> allShapeKinds()
{
    return {kind<MNRectObject>("MNRectObject"),
            kind<MNStrokedRectObject>("MNStrokedRectObject"),
            kind<MNEllipseObject>("MNEllipseObject"),
            kind<MNStrokedEllipseObject>("MNStrokedEllipseObject"),
            kind<MNTriangleObject>("MNTriangleObject"),
            kind<MNStrokedTriangleObject>("MNStrokedTriangleObject"),
            kind<MNStarObject>("MNStarObject"),
            kind<MNRegularConvexObject>("MNRegularConvexObject"),
            kind<MNFlowerObject>("MNFlowerObject"),
            kind<MNCogwheelObject>("MNCogwheelObject"),
            kind<MNCrownObject>("MNCrownObject"),
            kind<MNSnowFlakeObject>("MNSnowFlakeObject"),
            kind<MNCloudObject>("MNCloudObject"),
            kind<MNWhirlObject>("MNWhirlObject"),
            kind<MNShineObject>("MNShineObject"),
            kind<MNAtomObject>("MNAtomObject"),
            kind<MNArcObject>("MNArcObject"),
            kind<MNLoopedRectObject>("MNLoopedRectObject"),
            kind<MNWaveObject>("MNWaveObject"),
            kind<MNSpiderWebObject>("MNSpiderWebObject"),
            kind<MNDotCircleObject>("MNDotCircleObject"),
            kind<MNRadioactiveObject>("MNRadioactiveObject")};
}

// On failure the expectation marks the test as failed and empty data is returned. Two failed
// archives would compare equal, so without that expectation the comparison could pass unnoticed.
platform::ValueData archived(const std::shared_ptr<platform::Object>& object)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
    EXPECT_TRUE(bytes.ok());
    return bytes ? *bytes : platform::ValueData();
}
} // namespace

TEST_F(Shapes, EveryShapeDescribesResolvableRowsCopiesAndRoundTrips)
{
    for (const ShapeKind& shapeKind : allShapeKinds()) {
        SCOPED_TRACE(shapeKind.name);
        auto object = shapeKind.make(canvas);
        EXPECT_EQ(object->className(), shapeKind.name);
        // Returns the keys of the described rows, which are then searched for those the shape must
        // offer.
        auto keys = modeltest::expectEveryDescribedKeyResolves(*object);
        // The list grows with what the shape supports: the stroke rows need stroking, and the
        // choice of mode appears when there are two modes to choose from.
        std::vector<const char*> expected = {"flippedPosition"};
        if (object->supportsStrokedPathMode())
            expected.insert(expected.end(), {"strokeLineWidth", "lineJoin", "isInStrokePathMode"});
        if (object->supportsStrokedPathMode() && object->supportsFillPathMode())
            expected.push_back("pathMode");
        for (const char* key : expected)
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        // A display name equal to the class name would mean that no readable text was found.
        EXPECT_NE(object->displayName(), object->className());
        EXPECT_FALSE(object->displayName().empty());
        objectstest::expectEveryTextIsLocalized(object->propertyEditDictionaries(), shapeKind.name);

        // Set on each kind, whether or not it supports strokes, since the stored value has to
        // survive either way. The width of 7 differs from the default widths of 5 and 12 checked
        // above, so a value lost on the way would show.
        object->setPathMode(1);
        object->setStrokeLineWidth(7);
        auto read = objectstest::roundTrip(object);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->className(), shapeKind.name);
        // Out of any canvas, the read object writes what it read; a copy draws the same outline.
        auto again = objectstest::roundTrip(read);
        ASSERT_TRUE(again);
        // Compares the archives of two objects that were both read back, not that of the original,
        // which still belongs to the canvas.
        EXPECT_EQ(archived(again), archived(read));
        auto copied = platform::copyAs<MNBaseConfigureablePathBasedRectObject>(read);
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->maskTransform(), read->maskTransform());
        EXPECT_EQ(copied->pathMode(), 1);
        EXPECT_EQ(copied->strokeLineWidth(), 7.0f);
        // The compared bounds include the stroke, so a copy that lost its width would show up here
        // as well.
        EXPECT_EQ(outlineOf(*copied, Size(120, 80))->boundsOfPath(), outlineOf(*read, Size(120, 80))->boundsOfPath());
    }
}

namespace {
// The background goes in first and the arrow last, an order the reopening test relies on. The
// caller has to call teardown on the returned document.
std::shared_ptr<MNDocument> documentWithEveryShape()
{
    auto document = MNDocument::create();
    auto page = MNObjectsContainer::create();
    // The page joins the document before it gets its objects, and each object is created for the
    // same page that it is then added to.
    document->addObjectsContainerAndFindFreeSpaceForObjectContainer(page, true);
    page->addObject(MNBackgroundObject::create(page));
    for (const ShapeKind& shapeKind : allShapeKinds())
        page->addObject(shapeKind.make(page));
    auto line = std::make_shared<MNLineObject>();
    line->initWithObjectsContainerAndUniqueIdentifierIfAvailable(page, std::nullopt);
    line->setFromPoint(Point(10, 20));
    line->setToPoint(Point(200, 90));
    // The dash puts a nested object into the archive, with a phase of 1 so that it differs from
    // the descriptors made with phase 0.
    line->setLineDashDescriptor(MNLineDashDescriptor::create({6, 3}, 1));
    page->addObject(line);
    auto arrow = std::make_shared<MNArrowObject>();
    arrow->initWithObjectsContainerAndUniqueIdentifierIfAvailable(page, std::nullopt);
    arrow->setFromPoint(Point(30, 300));
    arrow->setToPoint(Point(250, 320));
    arrow->setArrowAtStart(true);
    page->addObject(arrow);
    return document;
}
} // namespace

// Writes a document of every shape as a seed of the document reader's fuzz target when
// MONDREL_WRITE_SHAPE_SEED names a folder (tests/fixtures/documents/seeds).
TEST(ShapeSeeds, WriteSeedWhenAsked)
{
    // Skips unless the variable is set, so an ordinary run doesn't touch the seed files.
    const char* folder = std::getenv("MONDREL_WRITE_SHAPE_SEED");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_SHAPE_SEED to write the seed";
    auto document = documentWithEveryShape();
    auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(platform::FileSystem::writeFile(std::string(folder) + "/shapes-and-background.mondrel", *bytes));
    document->teardown();
}

TEST_F(Shapes, DocumentWithEveryShapeAndABackgroundReopensEqual)
{
    auto document = documentWithEveryShape();

    auto first = MNDocument::archiveDocument(document);
    ASSERT_TRUE(first);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(*first));
    ASSERT_TRUE(reopened);
    auto objects = reopened->objectsContainers().at(0)->objects();
    // The background, 22 shapes, the line and the arrow: 1 + 22 + 2 = 25.
    ASSERT_EQ(objects.size(), 1u + allShapeKinds().size() + 2u);
    // First and last position show that the order survived, which the count alone wouldn't.
    EXPECT_TRUE(objects.back()->isKindOfClass("MNArrowObject"));
    EXPECT_TRUE(objects[0]->isKindOfClass("MNBackgroundObject"));
    auto second = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(second);
    // Byte equality is stricter than comparing objects: nothing may be lost in reading, and
    // writing the same content must give the same bytes.
    EXPECT_EQ(*second, *first);
    document->teardown();
    reopened->teardown();
}

TEST_F(Shapes, ParameterChangesAreReportedBoxedAsTheFileFormatBoxesThem)
{
    // All three shapes are made before the first change, because each call to `shape` empties the
    // undo stack and the reports. Creating one later would wipe out what the checks below look
    // for.
    auto flower = shape<MNFlowerObject>();
    auto star = shape<MNStarObject>();
    auto triangle = shape<MNTriangleObject>();
    flower->setLeafs(12);
    flower->setInnerSpacing(0.3);
    star->setNumberOfSides(9);
    triangle->setTopRounding(4);
    // Pairs a report with the type its value must be boxed as. The leaf count is a 64-bit integer,
    // while the star's side count is a float although it also counts something.
    struct Expected {
        const char* report;
        platform::Value::Kind kind;
    } expected[] = {{"did leafs", platform::Value::Kind::Int64},
                    {"did innerSpacing", platform::Value::Kind::Float},
                    {"did numberOfSides", platform::Value::Kind::Float},
                    {"did topRounding", platform::Value::Kind::Float}};
    for (const Expected& e : expected) {
        // Guards against an empty match: without it a report that was never sent would pass, since
        // the inner check wouldn't run.
        bool seen = false;
        for (const auto& [name, value] : reports->seen)
            if (name == e.report) {
                seen = true;
                EXPECT_EQ(value.kind(), e.kind) << e.report;
            }
        EXPECT_TRUE(seen) << e.report;
    }
    // Every parameter change undoes on its own.
    EXPECT_EQ(undo->undoCount(), 4u);
    // Takes back the last of the four changes, the triangle's rounding, which returns from 4 to
    // its default of 0.
    undo->undo();
    EXPECT_EQ(triangle->topRounding(), 0);
}
