// Freehand strokes drawn with the "Freehand" tool: closing on themselves, continuing and
// merging open runs, never joining closed ones, and strokes too short to keep.

#include "PathToolsTestSupport.h"

#include <cmath>
#include <numbers>

using namespace pathtest;

namespace {

// Draws strokes by sending press, drag and release events to the view, then reads the outcome from
// the path's element list. A test puts any existing points into the path, enters the editing mode,
// then calls stroke, which picks the tool itself. bulge makes strokes whose ends can be placed a
// few units from existing points, so nearness rather than equality decides what joins. The type
// numbers carry the result: 0 starts an open run, 10 or 11 a closed one, 1 is a line and 2 a
// cubic.
class PathFreehand : public PathToolsFixture
{
protected:
    void SetUp() override { PathToolsFixture::SetUp(); }
    // Presses at the first point, drags through the others, releases at the last.
    void stroke(const std::vector<Point>& points)
    {
        view->useTool("Freehand");
        view->move(points.front());
        view->down(points.front());
        // The last point is left out because the release delivers it; a stroke of two points has
        // no drag at all.
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            view->drag(points[i]);
        view->up(points.back());
    }
    // Points along a straight line with a bulge, every 2 units.
    static std::vector<Point> bulge(Point from, Point to, double height)
    {
        std::vector<Point> points;
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        // The ends must be at least 2 units apart, because n divides below. From (92, 100) to
        // (108, 100) n is 8, giving nine points; with height 60 the middle one is (100, 160).
        const int n = static_cast<int>(length / 2);
        const double nx = -(to.y - from.y) / length, ny = (to.x - from.x) / length;
        for (int i = 0; i <= n; ++i) {
            const double u = static_cast<double>(i) / n;
            const double h = height * std::sin(u * std::numbers::pi);
            points.emplace_back(from.x + u * (to.x - from.x) + h * nx, from.y + u * (to.y - from.y) + h * ny);
        }
        return points;
    }
    std::size_t runCount() const { return path->pathRunsToPathElementsArray().size(); }
};

TEST_F(PathFreehand, AStrokeEndingNearItsStartIsOneClosedCurvedRun)
{
    enter();
    std::vector<Point> circle;
    // Stopping at 355 leaves a gap of about 7 units to the start, so closing depends on nearness.
    for (int degrees = 0; degrees <= 355; degrees += 5) {
        const double a = degrees * std::numbers::pi / 180;
        circle.emplace_back(250 + 80 * std::cos(a), 250 + 80 * std::sin(a));
    }
    stroke(circle);
    ASSERT_GE(path->pathElements().size(), 2u);
    EXPECT_EQ(runCount(), 1u);
    EXPECT_EQ(at(0).type(), 11);
    for (std::size_t i = 1; i < path->pathElements().size(); ++i)
        EXPECT_EQ(at(i).type(), 2);
    EXPECT_TRUE(path->currentFreehandPointsToAddToPathElements.empty());
}

TEST_F(PathFreehand, AStrokeFromTheEndOfAnOpenRunContinuesIt)
{
    fill(path, {{0, {100, 100}}, {1, {200, 100}}});
    enter();
    // Starts about 4.5 units from the run's end, which keeps its exact place; the first fitted
    // curve follows as element 2.
    stroke(bulge(Point(204, 102), Point(350, 250), 30));
    EXPECT_EQ(runCount(), 1u);
    EXPECT_EQ(at(0).relativePosition(), Point(100, 100));
    EXPECT_EQ(at(1).relativePosition(), Point(200, 100));
    EXPECT_EQ(at(0).type(), 0);
    EXPECT_EQ(at(2).type(), 2);
}

TEST_F(PathFreehand, AStrokeEndingAtTheEndOfAnOpenRunTakesTheRunReversed)
{
    fill(path, {{0, {100, 300}}, {1, {100, 400}}});
    enter();
    // Ends 5 units from (100, 400), so the old run follows the stroke backwards and its former
    // start comes last.
    stroke(bulge(Point(300, 100), Point(104, 397), 30));
    EXPECT_EQ(runCount(), 1u);
    EXPECT_EQ(at(0).type(), 0);
    EXPECT_NEAR(at(0).relativePosition().x, 300, 2);
    const auto& last = path->pathElements().back();
    EXPECT_EQ(last->relativePosition(), Point(100, 300));
    EXPECT_EQ(last->type(), 1);
}

TEST_F(PathFreehand, AStrokeMeetingBothEndsOfAnOpenRunClosesIt)
{
    fill(path, {{0, {100, 100}}, {1, {100, 200}}, {1, {200, 200}}});
    enter();
    // Each end is about 4.2 units from an end of the run, and the old points keep their order.
    stroke(bulge(Point(203, 197), Point(103, 103), 40));
    EXPECT_EQ(runCount(), 1u);
    EXPECT_EQ(at(0).type(), 11);
    EXPECT_EQ(at(0).relativePosition(), Point(100, 100));
    EXPECT_EQ(at(1).relativePosition(), Point(100, 200));
    EXPECT_EQ(at(2).relativePosition(), Point(200, 200));
}

TEST_F(PathFreehand, ClosedRunsAndBothEndsAtOnePointAreNotJoined)
{
    struct Case
    {
        const char* name;
        std::int32_t startType;
        std::vector<Point> run;
        std::vector<Point> strokePoints;
    };
    // The first stroke starts 3.6 units from a closed run's last point. In the second, both ends
    // lie 8 units from one point, which cannot serve as both ends of a run.
    const Case cases[] = {
        {"closed run", 10, {{100, 100}, {100, 200}, {200, 200}}, bulge(Point(203, 202), Point(350, 350), 30)},
        {"one-point run", 0, {{100, 100}}, bulge(Point(92, 100), Point(108, 100), 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MNPathObject::ElementList list;
        for (const Point& p : c.run) {
            auto e = Element::create(nullptr);
            e->setType(list.empty() ? c.startType : 1);
            e->setRelativePosition(p);
            list.push_back(e);
        }
        path->setPathElements(list);
        // The mode stays on between cases, so it is entered once.
        if (!view->isInSingleObjectToolMode())
            enter();
        stroke(c.strokePoints);
        EXPECT_EQ(runCount(), 2u);
        EXPECT_EQ(at(0).type(), c.startType);
    }
}

TEST_F(PathFreehand, AStrokeTooShortToFitAddsNothing)
{
    fill(path, {{0, {100, 100}}, {1, {200, 100}}});
    enter();
    // The whole stroke spans about 0.42 units.
    stroke({Point(300, 300), Point(300.2, 300.1), Point(300.3, 300.3)});
    EXPECT_EQ(path->pathElements().size(), 2u);
    EXPECT_TRUE(path->currentFreehandPointsToAddToPathElements.empty());
    EXPECT_TRUE(MNPathObject::pathElementsFromCurveFittingPathsHelperFunction({}).empty());
}

} // namespace
