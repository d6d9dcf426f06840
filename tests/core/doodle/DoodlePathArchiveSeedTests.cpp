// The stored doodle region archives (the fuzz target's seeds, and any input it found that once
// went wrong) read back and are used the way layers, tools and the brush use them, without
// harm. With MONDREL_WRITE_DOODLE_SEEDS set to a folder the seeds are written there first:
//
//   MONDREL_WRITE_DOODLE_SEEDS=tests/fixtures/doodle/seeds core_doodle_tests --gtest_filter='DoodlePathArchiveSeeds*'

#include "DoodlePathExercise.h"
#include "DoodleTestSupport.h"

#include "tests/support/SourceTree.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"

#include <cstdlib>
#include <filesystem>

using namespace doodletest;

namespace {

// Seeds come from two routes: regionOf makes regions from polygons, while asRuns puts points into
// runs exactly as given, with no rebuild, so runs of two, one or no points can be archived too.
// writeSeeds stores both kinds in the named folder. The test then reads the fixtures folder
// whatever the variable says, so new seeds are replayed at once only when both name the same
// folder.
MNDoodleControllerPathPointer asRuns(const std::vector<std::vector<Point>>& runs)
{
    auto path = MNDoodleControllerPath::create();
    MNDoodleControllerPath::RunList list;
    for (const auto& points : runs) {
        auto run = MNDoodleControllerPathRun::create();
        MNDoodleControllerPathRun::PointList list2;
        for (const Point& p : points)
            list2.push_back(MNDoodleControllerPathRunPoint::create(p));
        run->setPoints(std::move(list2));
        list.push_back(run);
    }
    path->setRunsFromCopy(list);
    return path;
}

void writeSeeds(const std::string& folder)
{
    // The last two entries go through asRuns because a rebuild drops degenerate runs, and the
    // reader should meet them as they stand.
    const std::vector<std::pair<std::string, MNDoodleControllerPathPointer>> seeds = {
        {"empty.archive", MNDoodleControllerPath::create()},
        {"square.archive", regionOf({square(0, 0, 10)})},
        {"hole-and-island.archive", regionOf({square(0, 0, 100), square(10, 10, 80, false), square(30, 30, 20)})},
        {"circles.archive", regionOf({circle({50, 50}, 40, 64), circle({150, 50}, 30, 48), circle({50, 50}, 10, 16, false)})},
        {"degenerate-runs.archive", asRuns({{{0, 0}, {5, 5}}, {{1, 1}}, {}, {{0, 0}, {0.5, 0}, {0.2, 0.3}}})},
        {"far-points.archive", asRuns({{{-1e12, 0}, {1e12, 0}, {0, 1e12}}, {{0, 0}, {10, 0}, {10, 10}}})},
    };
    std::filesystem::create_directories(folder);
    for (const auto& [name, path] : seeds) {
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(path)));
        ASSERT_TRUE(bytes) << name;
        ASSERT_TRUE(platform::FileSystem::writeFile(folder + "/" + name, *bytes)) << name;
    }
}

} // namespace

TEST(DoodlePathArchiveSeeds, EveryStoredArchiveReadsAndIsUsedWithoutHarm)
{
    if (const char* folder = std::getenv("MONDREL_WRITE_DOODLE_SEEDS"))
        writeSeeds(folder);
    const std::string folder = std::string(MONDREL_FIXTURES_DIR) + "/doodle/seeds";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto bytes = platform::FileSystem::readFile(entry.path().string());
        ASSERT_TRUE(bytes) << entry.path();
        // Bytes that do not decode to a region are only left uncounted, so a refused input can
        // stay in the folder.
        if (doodleexercise::exerciseArchivedPath(*bytes))
            ++read;
    }
    // Six is the number of seeds writeSeeds makes; further files can raise the count but not lower
    // it.
    EXPECT_GE(read, 6);
}
