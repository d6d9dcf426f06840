// Growing and shrinking a filled path by moving its anchors along the outline's normals.

#include "PathTestSupport.h"

#include <cmath>

using namespace pathtest;
using objectstest::Canvas;

namespace {

class PathOffset : public Canvas {
protected:
    void SetUp() override
    {
        Canvas::SetUp();
        path = make<MNPathObject>();
        path->setPathMode(0);
        // Counter-clockwise with y up.
        fill(path, {{10, {0, 0}}, {1, {10, 0}}, {1, {10, 10}}, {1, {0, 10}}});
    }
    std::shared_ptr<MNPathObject> path;
};

struct OffsetCase {
    const char* name;
    bool reversed;
    double scale;
    double cornerMove; // local units along each diagonal, outwards positive
};

TEST_F(PathOffset, ASquareMovesItsCornersAlongTheDiagonals)
{
    const OffsetCase cases[] = {
        {"outwards", false, 1, 10},
        {"reversed inwards", true, 1, -10},
        {"scaled by 2: 10 on the canvas is 5 local", false, 2, 5},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        path->setMaskTransform(platform::transformMakeScale(c.scale, c.scale));
        path->offsetAllPathElementsByDeltaReversedDirection(10, c.reversed);
        const double m = c.cornerMove / std::sqrt(2.0);
        expectNear(path->pathElements()[0]->relativePosition(), Point(-m, -m), 1e-5);
        expectNear(path->pathElements()[1]->relativePosition(), Point(10 + m, -m), 1e-5);
        expectNear(path->pathElements()[2]->relativePosition(), Point(10 + m, 10 + m), 1e-5);
        expectNear(path->pathElements()[3]->relativePosition(), Point(-m, 10 + m), 1e-5);
        // So each side moved about 7.07 canvas units.
        EXPECT_NEAR(std::fabs(m) * c.scale, 10 / std::sqrt(2.0), 1e-5);
    }
}

TEST_F(PathOffset, AStrokedPathDoesNotMoveAndTheOffsetIsOneUndoableChangePerPoint)
{
    path->setPathMode(1);
    EXPECT_FALSE(path->elementToNewCoordinatesMapForOffsetDeltaReversedDirection(10, false));
    path->offsetAllPathElementsByDeltaReversedDirection(10, false);
    EXPECT_EQ(path->pathElements()[1]->relativePosition(), Point(10, 0));

    path->setPathMode(0);
    const std::size_t steps = undo->undoCount();
    path->offsetAllPathElementsByDeltaReversedDirection(10, false);
    EXPECT_EQ(undo->undoCount() - steps, 4u);
    for (int i = 0; i < 4; ++i)
        undo->undo();
    EXPECT_EQ(path->pathElements()[1]->relativePosition(), Point(10, 0));
}

TEST_F(PathOffset, CurvesCarryTheirSecondControlPointAndOpposedNormalsStay)
{
    fill(path, {{11, {0, 0}, {-5, 10}, {-5, -5}}, {2, {10, 0}, {5, -5}, {15, -5}}});
    auto map = path->elementToNewCoordinatesMapForOffsetDeltaReversedDirection(2, false);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 2u);
    EXPECT_TRUE((*map)[1].second.controlPoint2.has_value());
    // The first control point moves with the anchor it leaves, so the curve keeps its shape.
    ASSERT_TRUE((*map)[1].second.controlPoint1.has_value());
    EXPECT_NEAR((*map)[1].second.controlPoint1->x - 5, (*map)[0].second.relativePosition->x, 1e-9);
    EXPECT_NEAR((*map)[1].second.controlPoint1->y + 5, (*map)[0].second.relativePosition->y, 1e-9);

    // A spike turning back on itself: the tip's normals cancel and it keeps its point.
    fill(path, {{10, {0, 0}}, {1, {10, 0}}, {1, {0, 0.0}}});
    map = path->elementToNewCoordinatesMapForOffsetDeltaReversedDirection(2, false);
    for (const auto& [element, entry] : *map)
        EXPECT_NE(element, path->pathElements()[1]);
    path->setPathElements({});
    EXPECT_TRUE(path->elementToNewCoordinatesMapForOffsetDeltaReversedDirection(2, false)->empty());
}

} // namespace
