#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HelperLog.h"
#include "PathKernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace pathkernel_test;

namespace {

// The covered area of a path as the non-zero fill sees it (union with nothing).
double coveredArea(const Path& path)
{
    return signedArea(HVPathsHelper::pathRefByAddingPathToPath(path, Path()));
}

platform::Rect box(const Path& path)
{
    return path.pathBoundingBox();
}

} // namespace

TEST(PathConversion, ScalesWithFloorAndCollapsesRepeatedPoints)
{
    MutablePath p;
    p.moveTo({-0.00001, 0.00009});
    p.lineTo({0.00002, 0.00001}); // the same integer point (0, 0)? no: x 0.2 -> 0, y 0.1 -> 0
    p.lineTo({0.00004, 0.00003});
    p.lineTo({1, 1});
    ClipperLib::Paths paths;
    ASSERT_TRUE(HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, p.path()));
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].size(), 3u);
    EXPECT_EQ(paths[0][0], ClipperLib::IntPoint(-1, 0));
    EXPECT_EQ(paths[0][1], ClipperLib::IntPoint(0, 0));
    EXPECT_EQ(paths[0][2], ClipperLib::IntPoint(10000, 10000));
}

TEST(PathConversion, LineAfterCloseStartsNewContourAndCurvesLoseTheirEnd)
{
    HelperLog::Sink previous;
    std::vector<std::string> lines;
    previous = HelperLog::setSink(
        [&](HelperLog::Channel, std::string_view, int, std::string_view message) { lines.emplace_back(message); });
    MutablePath p;
    p.moveTo({0, 0});
    p.lineTo({1, 0});
    p.cubicTo({2, 0}, {3, 0}, {4, 4});
    p.lineTo({1, 1});
    p.close();
    p.lineTo({5, 5});
    p.lineTo({6, 5});
    ClipperLib::Paths paths;
    HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, p.path());
    HelperLog::setSink(previous);
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].size(), 3u);
    EXPECT_EQ(paths[0][2], ClipperLib::IntPoint(10000, 10000)); // (4, 4) is missing
    EXPECT_EQ(paths[1][0], ClipperLib::IntPoint(50000, 50000));
    EXPECT_EQ(lines, std::vector<std::string>{"UNHANDLED PATH POINT TYPE IN addClipperPathPointsApplyFunc"});
}

TEST(PathConversion, IntegerPathsBackToPlatformPaths)
{
    ClipperLib::Paths paths{{}, {{10000, 20000}}, {{0, 0}, {10000, 0}}};
    const Path path = HVPathsHelper::cgPathRefFromClipper2Path(paths);
    ASSERT_EQ(path.elementCount(), 4u);
    EXPECT_EQ(path.element(0).type, PathElementType::Move);
    EXPECT_EQ(path.element(0).points[0], Point(1, 2));
    EXPECT_EQ(path.element(1).type, PathElementType::Move);
    EXPECT_EQ(path.element(2).type, PathElementType::Line);
    EXPECT_EQ(path.element(3).type, PathElementType::Close);
}

TEST(PathBooleans, AreasOfTheFourOperations)
{
    const Path a = square(0, 0, 10);
    const Path b = square(5, 5, 10);
    struct Case {
        const char* name;
        Path result;
        double area;
    };
    const Case cases[] = {
        {"union", HVPathsHelper::pathRefByAddingPathToPath(a, b), 175},
        {"difference", HVPathsHelper::pathRefBySubstractingPathFromPath(a, b), 75},
        {"intersection", HVPathsHelper::pathRefByIntersectingPathWithPath(a, b), 25},
        {"xor", HVPathsHelper::pathRefByXORPathWithPath(a, b), 150},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(signedArea(c.result), c.area, 1e-6) << c.name;
}

TEST(PathBooleans, SubtractingKeepsTheUncoveredPartOfTheFirstPath)
{
    const Path a = square(0, 0, 10);
    const Path rightHalf = square(5, -1, 12);
    const Path kept = HVPathsHelper::pathRefBySubstractingPathFromPath(a, rightHalf);
    EXPECT_NEAR(signedArea(kept), 50, 1e-6);
    EXPECT_EQ(box(kept), platform::Rect(0, 0, 5, 10));

    // Covered entirely: nothing is left. Disjoint: the first path's contour, re-built closed.
    EXPECT_TRUE(HVPathsHelper::pathRefBySubstractingPathFromPath(square(2, 2, 2), a).isEmpty());
    const Path disjoint = HVPathsHelper::pathRefBySubstractingPathFromPath(a, square(50, 50, 1));
    EXPECT_NEAR(signedArea(disjoint), 100, 1e-6);
    EXPECT_EQ(countOf(disjoint, PathElementType::Close), 1u);
}

TEST(PathBooleans, NonZeroRuleForSubjectsAndClips)
{
    // Two overlapping squares of the same orientation in one path: non-zero covers the union.
    MutablePath both(square(0, 0, 10));
    both.addPath(square(5, 0, 10));
    EXPECT_NEAR(coveredArea(both.path()), 150, 1e-6);
    // An inner square of opposite orientation makes a hole.
    MutablePath frame(square(0, 0, 10));
    frame.addPath(square(2, 2, 6, true));
    EXPECT_NEAR(coveredArea(frame.path()), 64, 1e-6);
}

TEST(PathBooleans, CollinearVerticesAreKept)
{
    const Path withMidpoint = polygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Path result = HVPathsHelper::pathRefByAddingPathToPath(withMidpoint, square(50, 50, 1));
    // 5 + 4 vertices: the midpoint (5, 0) survives.
    EXPECT_EQ(countOf(result, PathElementType::Line) + countOf(result, PathElementType::Move), 9u);
}

TEST(PathBooleans, BadInputGivesEmptyOrUnchangedResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Path a = square(0, 0, 10);

    // Empty and single-point paths.
    EXPECT_TRUE(HVPathsHelper::pathRefByAddingPathToPath(Path(), Path()).isEmpty());
    MutablePath single;
    single.moveTo({1, 1});
    EXPECT_TRUE(HVPathsHelper::pathRefByIntersectingPathWithPath(single.path(), a).isEmpty());
    EXPECT_NEAR(signedArea(HVPathsHelper::pathRefByAddingPathToPath(single.path(), a)), 100, 1e-6);

    // Non-finite points are dropped; the rest of the contour stays.
    MutablePath withNaN;
    withNaN.moveTo({0, 0});
    withNaN.lineTo({10, 0});
    withNaN.lineTo({nan, 5});
    withNaN.lineTo({inf, -inf});
    withNaN.lineTo({10, 10});
    withNaN.lineTo({0, 10});
    withNaN.close();
    EXPECT_NEAR(coveredArea(withNaN.path()), 100, 1e-6);

    // Coordinates beyond the integer grid refuse the whole run.
    for (double huge : {1e15, 1e19, 1e300, -1e300}) {
        MutablePath big(a);
        big.moveTo({huge, 0});
        big.lineTo({huge, huge});
        big.lineTo({0, huge});
        big.close();
        EXPECT_TRUE(HVPathsHelper::pathRefByAddingPathToPath(big.path(), a).isEmpty()) << huge;
        EXPECT_TRUE(HVPathsHelper::offsetPathByDeltaWithPathJoinMode(big.path(), 1, 1).isEmpty()) << huge;
    }
    // Large but representable coordinates still work (the clipper's 128-bit range).
    const Path large = square(1e12, 1e12, 1e6);
    EXPECT_EQ(box(HVPathsHelper::pathRefByAddingPathToPath(large, Path())), platform::Rect(1e12, 1e12, 1e6, 1e6));
}

TEST(PathOffsets, JoinsAndDirection)
{
    const Path a = square(0, 0, 10);
    struct Case {
        const char* name;
        double delta;
        std::int32_t join;
        double area;
        double tolerance;
    };
    const Case cases[] = {
        {"miter grows to a 12 square", 1, 2, 144, 1e-6},
        {"round corners are quarter circles", 1, 1, 140 + M_PI, 0.01},
        {"an unknown join is round", 1, 7, 140 + M_PI, 0.01},
        {"square cuts the corners", 1, 0, 142, 2.0},
        {"negative delta shrinks", -1, 2, 64, 1e-6},
        {"zero delta keeps the square", 0, 2, 100, 1e-6},
    };
    for (const Case& c : cases) {
        const Path result = HVPathsHelper::offsetPathByDeltaWithPathJoinMode(a, c.delta, c.join);
        EXPECT_NEAR(signedArea(result), c.area, c.tolerance) << c.name;
    }
    // Every point of a round offset lies within delta of the square, none farther.
    const Path round = HVPathsHelper::offsetPathByDeltaWithPathJoinMode(a, 2, 1);
    for (const auto& e : round.elements()) {
        if (e.type == PathElementType::Close)
            continue;
        const double dx = std::fmax(0.0, std::fmax(-e.points[0].x, e.points[0].x - 10));
        const double dy = std::fmax(0.0, std::fmax(-e.points[0].y, e.points[0].y - 10));
        EXPECT_NEAR(std::hypot(dx, dy), 2.0, 0.01);
    }
    // A shrink beyond the half width leaves nothing; non-finite deltas give nothing.
    EXPECT_TRUE(HVPathsHelper::offsetPathByDeltaWithPathJoinMode(a, -6, 2).isEmpty());
    EXPECT_TRUE(HVPathsHelper::offsetPathByDeltaWithPathJoinMode(a, std::numeric_limits<double>::quiet_NaN(), 1).isEmpty());
    EXPECT_TRUE(HVPathsHelper::offsetPathByDeltaWithPathJoinMode(a, 1e300, 1).isEmpty());
}

TEST(PathPolyTree, NestsOuterContoursHolesAndIslands)
{
    ClipperLib::Paths paths;
    HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, square(0, 0, 30));
    HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, square(5, 5, 20, true));
    HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, square(10, 10, 10));
    HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, square(100, 100, 5));
    const PolyTreePointer tree = HVPathsHelper::polyTree2FromPaths(paths);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->ChildCount(), 2);
    auto touchesOrigin = [](const ClipperLib::PolyNode* node) {
        for (const auto& point : node->Contour) {
            if (point.X == 0)
                return true;
        }
        return false;
    };
    const ClipperLib::PolyNode* outer = touchesOrigin(tree->Childs[0]) ? tree->Childs[0] : tree->Childs[1];
    ASSERT_EQ(outer->ChildCount(), 1);
    EXPECT_TRUE(outer->Childs[0]->IsHole());
    ASSERT_EQ(outer->Childs[0]->ChildCount(), 1);
    EXPECT_FALSE(outer->Childs[0]->Childs[0]->IsHole());

    EXPECT_EQ(HVPathsHelper::polyTree2FromPaths({})->ChildCount(), 0);
}
