#pragma once

// Shared pieces of the doodle geometry tests: point lists, regions made of squares, a disc as
// the shape of a tool, and where pictures go.

#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNDoodleControllerShapeLineTest.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/graphics/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace doodletest {

using platform::Point;

inline MNGeometryAnalysisStatePointer state(std::vector<Point> points, bool closed = false)
{
    return MNGeometryAnalysisState::createWithPoints(points, closed);
}

inline void expectPointsNear(const std::vector<Point>& actual, const std::vector<Point>& expected,
                             double tolerance = 0.01)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

// A closed polygon as a path (move, lines, close).
inline void addPolygon(platform::MutablePath& path, const std::vector<Point>& points)
{
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.close();
}

// The square's corners counter-clockwise (y up) or clockwise.
inline std::vector<Point> square(double x, double y, double side, bool counterClockwise = true)
{
    std::vector<Point> corners{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (!counterClockwise)
        std::reverse(corners.begin(), corners.end());
    return corners;
}

inline std::shared_ptr<MNPathDescriptor> polygonDescriptor(const std::vector<std::vector<Point>>& polygons)
{
    platform::MutablePath path;
    for (const auto& polygon : polygons)
        addPolygon(path, polygon);
    return MNPathDescriptor::create(path.path());
}

// A region built from polygons filled under the non-zero rule.
inline MNDoodleControllerPathPointer regionOf(const std::vector<std::vector<Point>>& polygons)
{
    auto region = MNDoodleControllerPath::create();
    platform::MutablePath path;
    for (const auto& polygon : polygons)
        addPolygon(path, polygon);
    region->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(path.path());
    return region;
}

// A circle of `count` points.
inline std::vector<Point> circle(Point center, double radius, int count, bool counterClockwise = true)
{
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * M_PI * i / count * (counterClockwise ? 1 : -1);
        points.emplace_back(center.x + radius * std::cos(t), center.y + radius * std::sin(t));
    }
    return points;
}

// A tool shape: a disc of the radius; a segment touches it when its nearest point lies within.
class DiscShape : public MNDoodleControllerShapeLineTest {
public:
    explicit DiscShape(double radius) : m_radius(radius) {}
    bool isLineFromPointToPointInsideShapeAtPoint(Point from, Point to, Point center) const override
    {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double squared = dx * dx + dy * dy;
        double t = squared > 0 ? ((center.x - from.x) * dx + (center.y - from.y) * dy) / squared : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double px = from.x + t * dx - center.x, py = from.y + t * dy - center.y;
        return px * px + py * py <= m_radius * m_radius;
    }

private:
    double m_radius;
};

// Where pictures for a person go: $MONDREL_TEST_PICTURES when set, else a fresh folder of this
// run under the temporary folder (never a fixed path other runs share). The path is printed.
inline std::string picturePath(const std::string& fileName)
{
    std::filesystem::path folder;
    if (const char* set = std::getenv("MONDREL_TEST_PICTURES")) {
        folder = set;
    } else {
        static const std::string fresh = [] {
            std::string pattern = (std::filesystem::path(testing::TempDir()) / "mondrel-doodle-pictures-XXXXXX").string();
            const char* made = ::mkdtemp(pattern.data());
            return std::string(made ? made : testing::TempDir());
        }();
        folder = fresh;
    }
    std::filesystem::create_directories(folder);
    const std::string path = (folder / fileName).string();
    std::printf("picture: %s\n", path.c_str());
    return path;
}

} // namespace doodletest
