// Rotation snapping: candidate directions from static lines and multiples of 45 degrees, the
// tolerance, wrapping, and the lines shown.

#include "SnappingTestSupport.h"

#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace snaptest;

namespace {
double snap(MNObjectsContainer& canvas, double rotation, const MNSnappingGeometryList& fixed = {},
            std::optional<MNSnappingDisplayGeometryList>* display = nullptr)
{
    return canvas.snapDeltaForRotationToStaticGeometryAndDraggingGeometryWithReturnDisplayGeometry(rotation, fixed, {},
                                                                                                    display);
}

// A line of the given direction and length starting at (x, 0).
std::shared_ptr<MNLineSnappingGeometry> ray(double degrees, double length, double x = 0)
{
    const double r = degrees * M_PI / 180;
    return line(x, 0, x + length * std::cos(r), length * std::sin(r));
}
} // namespace

TEST(RotationSnapping, MultiplesOf45AndWrapping)
{
    struct Case {
        double rotation;
        double correction;
    };
    const Case cases[] = {
        {44, 1}, {43, 0}, {359.5, 0.5}, {0.5, -0.5}, {-44.5, -0.5}, {-10, 0}, {226, -1}, {720 + 91, -1},
    };
    auto canvas = MNObjectsContainer::create();
    canvas->setSnapToGrid(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        std::optional<MNSnappingDisplayGeometryList> display = MNSnappingDisplayGeometryList{};
        EXPECT_NEAR(snap(*canvas, c.rotation, {}, &display), c.correction, 1e-9);
        EXPECT_FALSE(display) << "multiples of 45 show no lines";
    }
}

TEST(RotationSnapping, LineDirectionsComeFirstAndAreShown)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSnapToGrid(false);
    // -10 is read as 350: a line at 351 degrees snaps it by +1.
    std::optional<MNSnappingDisplayGeometryList> display;
    EXPECT_NEAR(snap(*canvas, -10, {ray(351, 100)}, &display), 1, 1e-6);
    ASSERT_TRUE(display);
    ASSERT_EQ(display->size(), 1u);

    // A line at 30 degrees makes 30 and 210 candidates.
    EXPECT_NEAR(snap(*canvas, 211, {ray(30, 100)}), -1, 1e-6);

    // Three parallel lines: one entry, three lines shown, each the middle 60 %.
    const MNSnappingGeometryList parallel{ray(30, 100), ray(30, 50, 10), ray(30, 80, 20)};
    EXPECT_NEAR(snap(*canvas, 31, parallel, &display), -1, 1e-6);
    ASSERT_TRUE(display);
    ASSERT_EQ(display->size(), 3u);
    auto longest = std::dynamic_pointer_cast<MNLineSnappingDisplayGeometry>(display->front());
    ASSERT_TRUE(longest);
    EXPECT_NEAR(longest->startPoint().x, 20 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(longest->endPoint().x, 80 * std::cos(M_PI / 6), 1e-9);
    EXPECT_EQ(longest->uniqueIdentifier().rfind("Rotation Display ", 0), 0u);

    // A direction that coincides with a multiple of 45 wins as an entry: its line is shown.
    EXPECT_NEAR(snap(*canvas, 44, {ray(45, 10)}, &display), 1, 1e-6);
    EXPECT_TRUE(display && display->size() == 1);
}

TEST(RotationSnapping, AtMostSevenLinesLongestFirst)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSnapToGrid(false);
    MNSnappingGeometryList fixed;
    for (int i = 0; i < 10; ++i)
        fixed.push_back(ray(12, 10 + i, 1000.0 * i));
    std::optional<MNSnappingDisplayGeometryList> display;
    EXPECT_NEAR(snap(*canvas, 12.5, fixed, &display), -0.5, 1e-6);
    ASSERT_TRUE(display);
    ASSERT_EQ(display->size(), 7u);
    auto first = std::dynamic_pointer_cast<MNLineSnappingDisplayGeometry>(display->front());
    EXPECT_NEAR(std::hypot(first->endPoint().x - first->startPoint().x, first->endPoint().y - first->startPoint().y),
                0.6 * 19, 1e-6);
}

TEST(RotationSnapping, SwitchesAndGrid)
{
    auto canvas = MNObjectsContainer::create();
    std::optional<MNSnappingDisplayGeometryList> display = MNSnappingDisplayGeometryList{};
    canvas->setRotationSnappingEnabled(false);
    EXPECT_EQ(snap(*canvas, 44, {ray(44.5, 10)}, &display), 0);
    EXPECT_FALSE(display);
    canvas->setRotationSnappingEnabled(true);

    canvas->setRotationSnappingToOtherObjectsEnabled(false);
    EXPECT_NEAR(snap(*canvas, 12.5, {ray(12, 10)}), 0, 1e-9);
    EXPECT_NEAR(snap(*canvas, 44.5, {ray(12, 10)}), 0.5, 1e-9);
    canvas->setRotationSnappingToOtherObjectsEnabled(true);

    // Grid lines are candidate directions too (a grid of upright and level lines: 0, 90, ...).
    canvas->setGrid(MNGridSmartGrid::create());
    canvas->setSnapToGrid(true);
    EXPECT_NEAR(snap(*canvas, 91, {}, &display), -1, 1e-9);
    EXPECT_TRUE(display && !display->empty()) << "the grid lines behind the snap are shown";
    EXPECT_NEAR(snap(*canvas, std::nan(""), {}), 0, 0) << "a rotation that is not a number does not snap";
}
