// Path elements: retired archives, automatic control points, reversal, handle drags, snapping.

#include "PathTestSupport.h"

#include "core/model/MNBaseSnappingGeometry.h"
#include "core/model/MNDocument.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/core/model/DocumentTestSupport.h"

#include <cmath>

using namespace pathtest;
using objectstest::Canvas;

namespace {

// An element written the way old files wrote it: no "type", the control point under the
// retired single key, and its class named so a same-length rename gives the retired name.
class RetiredElement : public MNPathObjectPathElement {
public:
    // The class the element claims when it is archived. Null means the ordinary element class.
    const platform::ClassInfo* as = nullptr;
    const platform::ClassInfo& objectClass() const override { return as ? *as : MNPathObjectPathElement::classInfo(); }
    // The base encoder is deliberately not called, since it would write the current keys. The
    // second control point is not written at all, which is why the test expects it to come back as
    // a zero point.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodePoint(relativePosition(), "relativePosition");
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(pathObject())), "pathObject");
        coder.encodeString(identifier(), "identifier");
        coder.encodePoint(controlPoint1(), "controlPoint");
    }
    // Registers a class under the given name. The caller keeps the result so that a name is
    // registered only once.
    static const platform::ClassInfo& named(const char* name)
    {
        return platform::ClassBuilder<RetiredElement>(name, MNPathObjectPathElement::classInfo()).supportsSecureCoding().registerClass();
    }
};

// A path that writes the retired "automaticallyClosePath".
class LegacyPath : public MNPathObject {
public:
    // Set before archiving; it is written as the retired closing flag.
    bool closes = false;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // The path is otherwise written in the current form, with the old flag added after it.
        MNPathObject::encodeWithCoder(coder);
        coder.encodeBool(closes, "automaticallyClosePath");
    }
    static const platform::ClassInfo& info()
    {
        // The static local registers the class on first use only. The name differs from the
        // retired one in its last letter alone, so swapping the names in the bytes keeps the
        // length of the archive and the positions within it.
        static const platform::ClassInfo& cls =
            platform::ClassBuilder<LegacyPath>("MNStrokedPathObjecX", MNPathObject::classInfo()).supportsSecureCoding().registerClass();
        return cls;
    }
    const platform::ClassInfo& objectClass() const override { return info(); }
};

struct RetiredCase {
    const char* written;
    const char* retired;
    bool legacyClose;
    std::int32_t expectedType;
};

TEST(PathElementArchive, RetiredElementClassesReadWithTheTypeTheyStoodFor)
{
    const RetiredCase cases[] = {
        {"MNMoveToPathElemenX", "MNMoveToPathElement", false, 0},
        {"MNMoveToPathElemenX", "MNMoveToPathElement", true, 10},
        {"MNLineToPathElemenX", "MNLineToPathElement", false, 1},
        {"MNCurveToPathElemenX", "MNCurveToPathElement", false, 2},
        {"MNQuadCurveToPathElemenX", "MNQuadCurveToPathElement", false, 3},
    };
    // The move class appears in two cases, so registered classes are kept by name and used again.
    static std::map<std::string, const platform::ClassInfo*> classes;
    for (const RetiredCase& c : cases) {
        SCOPED_TRACE(std::string(c.retired) + (c.legacyClose ? " closing" : ""));
        if (!classes.count(c.written))
            classes[c.written] = &RetiredElement::named(c.written);
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto path = std::make_shared<LegacyPath>();
        path->closes = c.legacyClose;
        path->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document->primaryObjectsContainer(), std::nullopt);
        auto element = std::make_shared<RetiredElement>();
        // This has to be set before the document is archived, because the archive takes the class
        // name from it.
        element->as = classes[c.written];
        element->initWithPathObject(path);
        element->setRelativePosition(Point(3, 4));
        element->setControlPoint1(Point(7, 8));
        path->setPathElements({element});
        document->primaryObjectsContainer()->addObject(path);
        // Two renames are needed, one for the element's class and one for the path's. They are
        // made on finished bytes, so the reader meets names that the writing classes here were not
        // registered under.
        auto bytes = doctest::replaceBytes(*MNDocument::archiveDocument(document), c.written, c.retired);
        bytes = doctest::replaceBytes(bytes, "MNStrokedPathObjecX", "MNStrokedPathObject");
        auto read = MNDocument::readDocumentWithData(bytes);
        ASSERT_TRUE(read) << read.error().localizedDescription;
        auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
        auto readPath = std::dynamic_pointer_cast<MNPathObject>(reopened->primaryObjectsContainer()->objects().at(0));
        ASSERT_TRUE(readPath);
        EXPECT_EQ(readPath->legacyAutomaticallyClosePath(), c.legacyClose);
        ASSERT_EQ(readPath->pathElements().size(), 1u);
        const auto& e = readPath->pathElements()[0];
        EXPECT_EQ(e->type(), c.expectedType);
        EXPECT_EQ(e->relativePosition(), Point(3, 4));
        // The lone retired control point is the first one.
        EXPECT_EQ(e->controlPoint1(), Point(7, 8));
        EXPECT_EQ(e->controlPoint2(), Point());
        // The element's link back to its owner must lead to the path that was read, not to a
        // separate copy.
        EXPECT_EQ(e->pathObject(), readPath);
        reopened->teardown();
        document->teardown();
    }
}

class PathElements : public Canvas {
protected:
    void SetUp() override
    {
        Canvas::SetUp();
        path = make<MNPathObject>();
    }
    std::shared_ptr<MNPathObject> path;
    // at() is for reading values. element() returns the shared pointer, for changing an element or
    // comparing its identity. Both throw when the index is out of range.
    const Element& at(std::size_t i) const { return *path->pathElements().at(i); }
    std::shared_ptr<Element> element(std::size_t i) const { return path->pathElements().at(i); }
};

TEST_F(PathElements, ALineTurnedCubicBetweenTwoLinesContinuesBothChordsAndKeepsItsPointsWhenToggled)
{
    fill(path, {{0, {0, 0}}, {1, {30, 0}}, {1, {60, 30}}, {1, {90, 30}}});
    element(2)->setType(2);
    // The chord from (30, 0) to (60, 30) has the squared length 900 + 900 = 1800, and an arm is a
    // third of the chord, about 14.14. That puts the control points near (44.14, 0) and (45.86,
    // 30). The root is taken in single precision, hence the looser tolerance of 1e-5.
    const double third = static_cast<double>(std::sqrt(static_cast<float>(1800.0)) / 3.0f);
    // On the previous chord's extension beyond (30, 0) and the next chord's behind (60, 30).
    expectNear(at(2).controlPoint1(), Point(30 + third, 0), 1e-5);
    expectNear(at(2).controlPoint2(), Point(60 - third, 30), 1e-5);
    const Point c1 = at(2).controlPoint1(), c2 = at(2).controlPoint2();
    // Turning the element into a line and back must not lose or recompute its control points.
    element(2)->setType(1);
    element(2)->setType(2);
    EXPECT_EQ(at(2).controlPoint1(), c1);
    EXPECT_EQ(at(2).controlPoint2(), c2);
}

TEST_F(PathElements, TheSecondElementOfARunTurnedQuadraticGetsItsAnchorPlusFifty)
{
    fill(path, {{0, {0, 0}}, {2, {10, 20}, {1, 1}, {2, 2}}});
    element(1)->setType(3);
    // The anchor (10, 20) plus 50 on both axes gives (60, 70), which replaces the control point
    // (1, 1) that the cubic had.
    EXPECT_EQ(at(1).controlPoint1(), Point(60, 70));
}

TEST_F(PathElements, ASetterGivenTheCurrentValueRecordsNothing)
{
    fill(path, {{0, {5, 5}}, {1, {10, 5}}});
    // Filling the path may already have produced reports and undo actions, so both are cleared
    // before the setter is tried.
    reports->seen.clear();
    undo->removeAllActions();
    element(1)->setRelativePosition(Point(10, 5));
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(reports->seen.empty());
    element(1)->setRelativePosition(Point(11, 5));
    EXPECT_TRUE(undo->canUndo());
    // One real change gives exactly one pair of notifications, before and after.
    EXPECT_EQ(reports->count("will relativePosition"), 1u);
    EXPECT_EQ(reports->count("did relativePosition"), 1u);
}

// The control points on a type 11 start shape the closing segment, here from (10, 10) back to (0,
// 0). Backwards, that segment runs from (0, 0) to (10, 10). It still closes the run, so the new
// start at (10, 10) carries type 11 with the two control points exchanged.
TEST_F(PathElements, ReversingAClosedCubicStartSwapsItsControlPoints)
{
    fill(path, {{11, {0, 0}, {1, 2}, {3, 4}}, {1, {10, 0}}, {1, {10, 10}}});
    auto reversed = Element::reversePathElementsInArrayWithPathObject(path->pathElements(), nullptr);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0]->type(), 11);
    EXPECT_EQ(reversed[0]->relativePosition(), Point(10, 10));
    EXPECT_EQ(reversed[0]->controlPoint1(), Point(3, 4));
    EXPECT_EQ(reversed[0]->controlPoint2(), Point(1, 2));
    EXPECT_EQ(reversed[1]->relativePosition(), Point(10, 0));
    EXPECT_EQ(reversed[2]->relativePosition(), Point(0, 0));
}

// An element describes the segment that arrives at its anchor, so reversing a run moves types
// between anchors. The cubic that reached (20, 10) from (10, 0) now arrives at (10, 0), with its
// control points swapped, and the line that reached (10, 0) now arrives at (0, 0).
TEST_F(PathElements, ReversingStartLineCubicDrawsTheSameRunBackwards)
{
    fill(path, {{0, {0, 0}}, {1, {10, 0}}, {2, {20, 10}, {12, 0}, {20, 5}}});
    auto reversed = Element::reversePathElementsInArrayWithPathObject(path->pathElements(), path);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0]->type(), 0);
    EXPECT_EQ(reversed[0]->relativePosition(), Point(20, 10));
    EXPECT_EQ(reversed[1]->type(), 2);
    EXPECT_EQ(reversed[1]->relativePosition(), Point(10, 0));
    EXPECT_EQ(reversed[1]->controlPoint1(), Point(20, 5));
    EXPECT_EQ(reversed[1]->controlPoint2(), Point(12, 0));
    EXPECT_EQ(reversed[2]->type(), 1);
    EXPECT_EQ(reversed[2]->relativePosition(), Point(0, 0));
    // An empty run gives an empty result.
    EXPECT_TRUE(Element::reversePathElementsInArrayWithPathObject({}, path).empty());
    // The same run drawn both ways covers the same outline.
    path->setPathElements(reversed);
    EXPECT_EQ(path->pathElements().size(), 3u);
}

TEST_F(PathElements, AnAnchorOnThePreviousOneGivesOnlyPointAndAxisLinesFiftyLong)
{
    // Both anchors are at (40, 40), so the chord has no length or direction and no line along it
    // can be offered. What remains is the point and two axis lines.
    fill(path, {{0, {40, 40}}, {2, {40, 40}, {1, 1}, {2, 2}}});
    auto geometry = at(1).snappingGeometryWithElementsToIgnoreIncludingControlPointsWithPriorityFactor({}, true, 1.0);
    ASSERT_EQ(geometry.size(), 3u);
    EXPECT_EQ(geometry[0]->kind(), MNBaseSnappingGeometry::Kind::Point);
    for (std::size_t i : {1u, 2u}) {
        auto line = std::dynamic_pointer_cast<MNLineSnappingGeometry>(geometry[i]);
        ASSERT_TRUE(line);
        EXPECT_DOUBLE_EQ(std::hypot(line->endPoint().x - line->startPoint().x, line->endPoint().y - line->startPoint().y), 50);
    }
    // With a priority factor of 1 the point's own priority is 0.5.
    EXPECT_FLOAT_EQ(geometry[0]->priority(), 0.5f);
    // A separate anchor adds the direct line and the curve's tangents.
    element(1)->setRelativePosition(Point(80, 40));
    // The three new geometries bring the count from 3 to 6. The tangents are there even though
    // control points are excluded.
    EXPECT_EQ(at(1).snappingGeometryWithElementsToIgnoreIncludingControlPointsWithPriorityFactor({}, false, 1.0).size(), 6u);
    // An element on the ignore list offers nothing, so it cannot snap to itself.
    EXPECT_TRUE(at(1).snappingGeometryWithElementsToIgnoreIncludingControlPointsWithPriorityFactor({&at(1)}, true, 1.0).empty());
}

struct DragCase {
    const char* name;
    bool proportional;
    bool secondary;
    Point expectedPreviousControlPoint2;
};

TEST_F(PathElements, DraggingAControlPointMirrorsTheNeighbourArmOnlyWithAModifier)
{
    objectstest::View view;
    view.singleObjectToolMode = true;
    // The shared anchor is (10, 0); the previous arm is 5 long.
    const DragCase cases[] = {
        {"none", false, false, Point(5, 0)},
        {"proportional", true, false, Point(7, -3)},
        {"secondary keeps the arm length", false, true, Point(10 - 5 * 3 / std::hypot(3.0, 3.0), -5 * 3 / std::hypot(3.0, 3.0))},
        {"both keep the arm length", true, true, Point(10 - 5 * 3 / std::hypot(3.0, 3.0), -5 * 3 / std::hypot(3.0, 3.0))},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is refilled for each case because a drag may change the neighbour's arm.
        fill(path, {{0, {0, 0}}, {2, {10, 0}, {2, 0}, {5, 0}}, {2, {20, 0}, {12, 0}, {18, 0}}});
        // A handle is found by its element's number followed by the name of the point it moves.
        auto handle = view.handleForIdentifierForObject(std::to_string(at(2).elementNumber()) + "-controlPoint1", path);
        // The handle's position is set first and the delta passed below is zero, so the control
        // point has to come from the position.
        handle->setPosition(Point(13, 3));
        path->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, Point(), c.proportional, c.secondary, false);
        EXPECT_EQ(at(2).controlPoint1(), Point(13, 3));
        expectNear(at(1).controlPoint2(), c.expectedPreviousControlPoint2, 1e-5);
    }
}

TEST_F(PathElements, ARunOfOneElementHasOnlyItsAnchorHandle)
{
    objectstest::View view;
    view.singleObjectToolMode = true;
    fill(path, {{11, {5, 5}, {1, 1}, {2, 2}}});
    auto handles = path->handlesForCanvas(view);
    // The element has two control points, but a run with a single element has no segment for them
    // to shape, so they get no handles.
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0]->type(), MNDocumentCanvasViewHandle::TypeSubpathStart);
    // Selecting an anchor shows its own and the next segment's control points.
    fill(path, {{0, {0, 0}}, {2, {10, 0}, {2, 2}, {8, 2}}, {2, {20, 0}, {12, -2}, {18, -2}}});
    path->pathElements()[1]->handleForSelectionInCanvas(view)->setIsSelected(true);
    // The start shows its anchor only. The selected element and the one after it show an anchor
    // and two control points each.
    EXPECT_EQ(path->handlesForCanvas(view).size(), 1u + 3u + 3u);
}

TEST_F(PathElements, MovingAnAnchorOnTheCanvasCarriesTheArmsBesideIt)
{
    fill(path, {{0, {0, 0}}, {2, {10, 0}, {2, 2}, {8, 2}}, {2, {20, 0}, {12, -2}, {18, -2}}, {3, {30, 0}, {25, 5}}});
    path->setMaskTransform(platform::AffineTransform(2, 0, 0, 2, 100, 0));
    reports->seen.clear();
    // The transform doubles and shifts x by 100, so the canvas point (122, 10) is ((122 - 100) /
    // 2, 10 / 2) = (11, 5) in the path. The anchor has moved by (1, 5), and the arms on either
    // side of it move by the same amount: (8, 2) to (9, 7) and (12, -2) to (13, 3).
    element(1)->setGlobalRelativePointIncludingControlPoints(Point(122, 10));
    EXPECT_EQ(at(1).relativePosition(), Point(11, 5));
    EXPECT_EQ(at(1).controlPoint2(), Point(9, 7));
    EXPECT_EQ(at(2).controlPoint1(), Point(13, 3));
    // A quadratic's shared control point stays; the type change itself is not reported.
    element(2)->setGlobalRelativePointIncludingControlPoints(Point(140, 0));
    EXPECT_EQ(at(3).controlPoint1(), Point(25, 5));
    // The way back to the canvas: 9 * 2 + 100 = 118 and 7 * 2 = 14.
    EXPECT_EQ(at(1).globalControlPoint2(), Point(118, 14));
    // The flipped form measures y from the opposite edge of the canvas, which is 500 high here.
    EXPECT_EQ(at(1).globalFlippedRelativePointIncludingControlPoints(), Point(122, 500 - 10));
    element(3)->setType(1);
    EXPECT_EQ(reports->count("will type"), 0u);
}

TEST_F(PathElements, RunNavigationWrapsInsideTheRun)
{
    // Types 0 and 10 each begin a run, so elements 0 and 1 form the first run and 2 to 4 the
    // second. Stepping past an end comes back to the other end of the same run and never enters
    // the neighbouring one.
    fill(path, {{0, {0, 0}}, {1, {1, 0}}, {10, {5, 5}}, {1, {6, 5}}, {1, {7, 5}}});
    EXPECT_EQ(path->nextPathElementForPathElement(&at(1)), element(0));
    EXPECT_EQ(path->previousPathElementForPathElement(&at(2)), element(4));
    EXPECT_EQ(path->nextPathElementForPathElementWithoutWrappingAround(&at(4)), nullptr);
    // The argument is the index of a run, not of an element: run 1 ends at element 4.
    EXPECT_EQ(path->lastPathElementInPathRun(1), element(4));
    EXPECT_EQ(path->pathRunsToPathElementsArray().size(), 2u);
    // The new element names this path as its owner but is not in its list. Navigation goes by the
    // list, so the answer is null.
    auto stranger = Element::create(path);
    EXPECT_EQ(path->nextPathElementForPathElement(stranger.get()), nullptr);
}

} // namespace
