// Smart grids: the geometry of every kind, archives (also older and hostile ones), copies,
// change notices, descriptions, titles and the preview picture.

#include "ModelTestSupport.h"
#include "SnappingTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/model/MNBoxesSmartGrid.h"
#include "core/model/MNDocument.h"
#include "core/model/MNCenterCircleSmartGrid.h"
#include "core/model/MNGoldenRatioSmartGrid.h"
#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNRaysSmartGrid.h"
#include "core/model/MNThreeCirclesSmartGrid.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>

using namespace snaptest;

namespace {
// Keeps the list's order, so an index into the result counts among marks of that kind only, not
// among all marks of the grid.
template <class G>
std::vector<std::shared_ptr<G>> ofKind(const MNBaseSmartGrid::GeometryList& list)
{
    std::vector<std::shared_ptr<G>> out;
    for (const auto& g : list)
        if (auto typed = std::dynamic_pointer_cast<G>(g))
            out.push_back(typed);
    return out;
}

// Compares exactly, without a tolerance, and keeps the order in which the grid lists its lines, so
// callers check that order too. Slanted lines are passed over.
std::vector<double> uprightXs(const MNBaseSmartGrid::GeometryList& list)
{
    std::vector<double> xs;
    for (const auto& l : ofKind<MNLineSnappingGeometry>(list))
        if (l->startPoint().x == l->endPoint().x)
            xs.push_back(l->startPoint().x);
    return xs;
}

std::vector<double> levelYs(const MNBaseSmartGrid::GeometryList& list)
{
    std::vector<double> ys;
    for (const auto& l : ofKind<MNLineSnappingGeometry>(list))
        if (l->startPoint().y == l->endPoint().y)
            ys.push_back(l->startPoint().y);
    return ys;
}

// Only the base class is named as allowed, so this also needs the reader to accept its subclasses.
// A failed write or read gives null.
std::shared_ptr<MNBaseSmartGrid> roundTrip(const std::shared_ptr<MNBaseSmartGrid>& grid)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(grid)));
    if (!bytes.ok())
        return nullptr;
    auto root = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNBaseSmartGrid"});
    return root.ok() ? root->objectAs<MNBaseSmartGrid>() : nullptr;
}

// Writes exactly the keys it is given, under a class name of the same length as the grid
// class it stands for; the archive is then renamed to that class, as an older or hostile
// writer would have produced it.
class KeyWriter : public platform::Object {
public:
    // Has to be set before archiving, as `write` does. Held per object, so this one C++ class can
    // be archived under the name of any grid class.
    const platform::ClassInfo* cls = nullptr;
    std::function<void(platform::KeyedArchiver&)> write;
    const platform::ClassInfo& objectClass() const override { return *cls; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { write(coder); }
};

// Swaps the first letter, so "MNGridSmartGrid" is written as "ZNGridSmartGrid". The equal length
// is what lets the name be replaced later without moving any other byte of the archive.
const platform::ClassInfo& writerClassStandingFor(const std::string& target)
{
    static std::map<std::string, const platform::ClassInfo*> classes;
    auto& cls = classes[target];
    if (!cls) {
        std::string name = "Z" + target.substr(1);
        cls = &platform::ClassBuilder<KeyWriter>(name, platform::Object::classInfo()).supportsSecureCoding().registerClass();
    }
    return *cls;
}

platform::Result<platform::Value> readGridWrittenAs(const std::string& className,
                                                    std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<KeyWriter>();
    writer->cls = &writerClassStandingFor(className);
    writer->write = std::move(write);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(writer)));
    EXPECT_TRUE(bytes.ok());
    // A string is used for its find and replace. It is built from a range, so zero bytes in the
    // archive do not cut it short.
    std::string raw(bytes->begin(), bytes->end());
    const std::string from = writer->cls->name();
    // The name may stand in the archive more than once, so every occurrence is replaced.
    for (std::size_t at = raw.find(from); at != std::string::npos; at = raw.find(from, at + 1))
        raw.replace(at, from.size(), className);
    const platform::ValueData data(raw.begin(), raw.end());
    return platform::KeyedUnarchiver::unarchivedObject(data, {"MNBaseSmartGrid"});
}

// Gives null after a failed read, so callers assert the pointer before using it.
template <class G>
std::shared_ptr<G> readAs(const std::string& className, std::function<void(platform::KeyedArchiver&)> write)
{
    auto read = readGridWrittenAs(className, std::move(write));
    EXPECT_TRUE(read.ok());
    return read.ok() ? read->template objectAs<G>() : nullptr;
}
} // namespace

// Three by three boxes of four lines each make 36. Across 500 there are four gaps of 5, which
// leaves (500 - 20) / 3 = 160 for a box: the first runs from 5 to 165.
TEST(SmartGrid, BoxesOfTheDefaultLayout)
{
    auto grid = MNBoxesSmartGrid::create();
    const auto geometry = grid->snappingGeometryForObjectsContainerSize({500, 500});
    ASSERT_EQ(geometry.size(), 36u);
    const auto lines = ofKind<MNLineSnappingGeometry>(geometry);
    EXPECT_EQ(lines[0]->perObjectIdentifier(), "Box 0 0 Bottom");
    EXPECT_EQ(lines[0]->startPoint(), platform::Point(5, 5));
    EXPECT_EQ(lines[0]->endPoint(), platform::Point(165, 5));
    EXPECT_EQ(lines[1]->perObjectIdentifier(), "Box 0 0 Top");
    // The fifth line belongs to box 0 1, so all four lines of a box come together and the second
    // index moves on first.
    EXPECT_EQ(lines[4]->perObjectIdentifier(), "Box 0 1 Bottom");
    for (const auto& l : lines) {
        EXPECT_FALSE(l->supportsDistanceBasedSnapping());
        EXPECT_EQ(l->representedObject().get(), grid.get());
    }
    // No boxes along one axis means no boxes at all, whatever the other count is.
    grid->setXBoxCount(0);
    EXPECT_TRUE(grid->snappingGeometryForObjectsContainerSize({500, 500}).empty());
}

// Upright lines are counted from the left and level lines from the top, 20 apart. A height of 90
// tells the two apart: x gives 20, 40, 60, 80, but y gives 70, 50, 30, 10. A line that would fall
// on the canvas edge is left out, so 100 has four per axis and 20 has none.
TEST(SmartGrid, RegularGridLines)
{
    struct Case {
        platform::Size size;
        std::vector<double> xs;
        std::vector<double> ys;
    };
    const Case cases[] = {
        {{100, 100}, {20, 40, 60, 80}, {80, 60, 40, 20}},
        {{90, 90}, {20, 40, 60, 80}, {70, 50, 30, 10}},
        {{20, 20}, {}, {}},
    };
    auto grid = MNGridSmartGrid::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        const auto geometry = grid->snappingGeometryForObjectsContainerSize(c.size);
        EXPECT_EQ(uprightXs(geometry), c.xs);
        EXPECT_EQ(levelYs(geometry), c.ys);
    }
    EXPECT_EQ(ofKind<MNLineSnappingGeometry>(grid->snappingGeometryForObjectsContainerSize({100, 100}))[0]
                  ->perObjectIdentifier(),
              "XLine20");
    // Six lines per axis, 20 to 120, make the 12.
    EXPECT_EQ(grid->snappingGeometry().size(), 12u) << "without a canvas the grid is laid out on 128 x 128";
}

// The radii are 0.4, 0.325 and 0.25 of 100, the shorter side of the canvas, and the single circle
// takes 0.375 of it. The canvas is not square so that measuring by the width would show.
TEST(SmartGrid, CircleGrids)
{
    auto three = MNThreeCirclesSmartGrid::create();
    const auto geometry = three->snappingGeometryForObjectsContainerSize({200, 100});
    const auto circles = ofKind<MNCircleSnappingGeometry>(geometry);
    ASSERT_EQ(circles.size(), 3u);
    const float radii[] = {40, 32.5f, 25};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(circles[i]->radius(), radii[i]);
        EXPECT_EQ(circles[i]->center(), platform::Point(100, 50));
    }
    EXPECT_EQ(ofKind<MNLineSnappingGeometry>(geometry).size(), 4u);
    // The lines come before the circles in the mixed list, which is why the circles are picked out
    // by kind above.
    EXPECT_EQ(geometry[0]->perObjectIdentifier(), "Line1");

    auto one = MNCenterCircleSmartGrid::create();
    const auto single = ofKind<MNCircleSnappingGeometry>(one->snappingGeometryForObjectsContainerSize({200, 100}));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FLOAT_EQ(single[0]->radius(), 37.5f);
}

// Twelve rays stand 30 degrees apart, starting at 90 and going round counterclockwise with y
// pointing up. Each runs from the centre to the first edge it meets: ray 1, at 120 degrees,
// reaches the top near x = 92.3, while ray 2, at 150, reaches the left side near y = 186.6.
TEST(SmartGrid, TwelveRaysFromTheCentre)
{
    auto rays = MNRaysSmartGrid::create();
    const auto lines = ofKind<MNLineSnappingGeometry>(rays->snappingGeometryForObjectsContainerSize({300, 200}));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0]->perObjectIdentifier(), "Ray 0");
    EXPECT_NEAR(lines[0]->endPoint().x, 150, 1e-3);
    EXPECT_NEAR(lines[0]->endPoint().y, 200, 1e-9) << "the first ray points up and ends on the top edge";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->startPoint(), platform::Point(150, 100));
        const double angle = std::atan2(lines[i]->endPoint().y - 100, lines[i]->endPoint().x - 150) * 180 / M_PI;
        // Brought into the range of atan2: ray 11 at 420 degrees becomes 60. The difference is
        // wrapped once more below, because ray 3 may measure 180 or -180 depending on rounding.
        const double expected = std::remainder(90.0 + 30.0 * i, 360.0);
        EXPECT_NEAR(std::remainder(angle - expected, 360.0), 0, 1e-3) << i;
        const platform::Point end = lines[i]->endPoint();
        // One coordinate on an edge is enough, as most rays end somewhere along a side and not in
        // a corner.
        EXPECT_TRUE(std::fabs(end.x) < 1e-6 || std::fabs(end.x - 300) < 1e-6 || std::fabs(end.y) < 1e-6 ||
                    std::fabs(end.y - 200) < 1e-6)
            << "ends on the canvas edge";
    }
}

// The lines stand at two and three fifths of each side, 200 and 300 of 500, and not at the golden
// section the class is named for.
TEST(SmartGrid, FifthsLines)
{
    auto grid = MNGoldenRatioSmartGrid::create();
    const auto geometry = grid->snappingGeometryForObjectsContainerSize({500, 250});
    EXPECT_EQ(uprightXs(geometry), (std::vector<double>{200, 300}));
    EXPECT_EQ(levelYs(geometry), (std::vector<double>{100, 150}));
}

// Each grid gets settings of its own before it is archived and copied, so a value that is dropped
// on the way has something to differ from. The grids hang on a canvas while this happens, as they
// do in a document.
TEST(SmartGrid, EveryKindRoundTripsAndCopiesWithoutACanvas)
{
    auto canvas = MNObjectsContainer::create();
    auto boxes = MNBoxesSmartGrid::create();
    boxes->setXBoxCount(4);
    boxes->setYBoxSpacing(7.5f);
    boxes->setBoxColor(platform::Color::rgb(1, 0, 0, 1));
    auto grid = MNGridSmartGrid::create();
    grid->setGridXDistance(12.5);
    grid->setGridYColor(platform::Color::rgb(0, 1, 0, 1));
    auto center = MNCenterCircleSmartGrid::create();
    center->setRelativeCenterCircleSize(0.3f);
    auto three = MNThreeCirclesSmartGrid::create();
    three->setRelativeCenterCircleSize2(0.2f);
    three->setLinesColor(platform::Color::rgb(0, 0, 1, 1));
    auto rays = MNRaysSmartGrid::create();
    rays->setRaysCount(7);
    auto fifths = MNGoldenRatioSmartGrid::create();
    fifths->setLinesColor(platform::Color::rgb(0.25, 0.5, 0.75, 1));
    fifths->setFloatsAboveObjects(true);

    const std::vector<std::shared_ptr<MNBaseSmartGrid>> grids{boxes, grid, center, three, rays, fifths};
    for (const auto& original : grids) {
        SCOPED_TRACE(original->className());
        // Each grid takes the place of the one before it on the same canvas.
        canvas->setGrid(original);
        // The archive and the copy are separate ways of carrying the settings over, so both
        // results go through the same checks.
        for (const auto& result : {roundTrip(original), platform::copyAs<MNBaseSmartGrid>(*original)}) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->className(), original->className());
            EXPECT_EQ(result->floatsAboveObjects(), original->floatsAboveObjects());
            // A size is passed in because the results are not on the original's canvas and could
            // not take its size.
            const auto a = original->snappingGeometryForObjectsContainerSize({333, 222});
            const auto b = result->snappingGeometryForObjectsContainerSize({333, 222});
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                // Names and colours are compared here, not positions. A changed spacing or
                // distance could slip through, so some of those numbers are read back directly
                // after the loop.
                EXPECT_EQ(a[i]->perObjectIdentifier(), b[i]->perObjectIdentifier());
                EXPECT_EQ(a[i]->color(), b[i]->color());
            }
        }
        EXPECT_FALSE(platform::copyAs<MNBaseSmartGrid>(*original)->objectsContainer()) << "a copy has no canvas";
    }
    auto readBoxes = std::dynamic_pointer_cast<MNBoxesSmartGrid>(roundTrip(boxes));
    EXPECT_EQ(readBoxes->xBoxCount(), 4);
    EXPECT_FLOAT_EQ(readBoxes->yBoxSpacing(), 7.5f);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<MNGridSmartGrid>(roundTrip(grid))->gridXDistance(), 12.5);
    EXPECT_EQ(std::dynamic_pointer_cast<MNRaysSmartGrid>(roundTrip(rays))->raysCount(), 7);
}

// The grid is stored inside the canvas's archive. Reading must restore its concrete class and
// settings and also tie it to the canvas that was just read, or later changes to the grid would
// reach no canvas.
TEST(SmartGrid, TheCanvasKeepsItsGridThroughItsArchive)
{
    auto canvas = MNObjectsContainer::create();
    auto rays = MNRaysSmartGrid::create();
    rays->setRaysCount(5);
    canvas->setGrid(rays);
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(canvas)));
    ASSERT_TRUE(bytes.ok());
    auto root = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNObjectsContainer"});
    ASSERT_TRUE(root.ok());
    auto read = root->objectAs<MNObjectsContainer>();
    auto readRays = std::dynamic_pointer_cast<MNRaysSmartGrid>(read->grid());
    ASSERT_TRUE(readRays);
    EXPECT_EQ(readRays->raysCount(), 5);
    EXPECT_EQ(readRays->objectsContainer(), read);
}

TEST(SmartGrid, OlderAndIncompleteArchives)
{
    // Older files keep the distances as whole numbers under these keys; the keys ending in
    // DoubleValue, used in the next test, hold the newer form. With only the old ones present,
    // their values must be taken over.
    auto integers = readAs<MNGridSmartGrid>("MNGridSmartGrid", [](platform::KeyedArchiver& coder) {
        coder.encodeInt64(25, "gridXDistance");
        coder.encodeInt64(30, "gridYDistance");
    });
    ASSERT_TRUE(integers);
    EXPECT_DOUBLE_EQ(integers->gridXDistance(), 25.0);
    EXPECT_DOUBLE_EQ(integers->gridYDistance(), 30.0);
    EXPECT_FALSE(integers->gridXColor()) << "an absent colour reads as none";

    // With neither form of the distance the step is 0. That has to mean no lines, since walking
    // the canvas in steps of 0 would not end.
    auto empty = readAs<MNGridSmartGrid>("MNGridSmartGrid", [](platform::KeyedArchiver&) {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->gridXDistance(), 0);
    EXPECT_TRUE(empty->snappingGeometryForObjectsContainerSize({500, 500}).empty());

    // An absent count reads as no rays rather than as the twelve of a new grid.
    auto noRays = readAs<MNRaysSmartGrid>("MNRaysSmartGrid", [](platform::KeyedArchiver&) {});
    ASSERT_TRUE(noRays);
    EXPECT_TRUE(noRays->snappingGeometryForObjectsContainerSize({500, 500}).empty());

    // A colour missing from an old file still draws (in the geometries' grey).
    auto fifths = readAs<MNGoldenRatioSmartGrid>("MNGoldenRatioSmartGrid", [](platform::KeyedArchiver&) {});
    // The grid itself has no colour here; the grey comes from the mark, so whoever draws it still
    // has a colour to use.
    ASSERT_TRUE(fifths);
    EXPECT_EQ(fifths->snappingGeometryForObjectsContainerSize({10, 10})[0]->color(),
              platform::Color::rgb(0.5, 0.5, 0.5, 0.5));
}

TEST(SmartGrid, HostileNumbersAreClampedWhereTheyDriveLoops)
{
    // The tiny step is raised to the minimum when read, while not-a-number becomes 0 and gives no
    // level lines.
    auto tiny = readAs<MNGridSmartGrid>("MNGridSmartGrid", [](platform::KeyedArchiver& coder) {
        coder.encodeDouble(1e-6, "gridXDistanceDoubleValue");
        coder.encodeDouble(std::nan(""), "gridYDistanceDoubleValue");
    });
    ASSERT_TRUE(tiny);
    EXPECT_DOUBLE_EQ(tiny->gridXDistance(), MNGridSmartGrid::kMinimumDecodedDistance);
    EXPECT_EQ(tiny->gridYDistance(), 0);
    // All of these are upright lines: at the minimum step of 2 a width of 12800 has 6400 steps,
    // and the line on the far edge is left out.
    EXPECT_EQ(tiny->snappingGeometryForObjectsContainerSize({12800, 100}).size(), 6399u);

    // Set in code, a tiny step is still bounded per axis.
    auto code = MNGridSmartGrid::create();
    code->setGridXDistance(1e-6);
    code->setGridYDistance(-5);
    // The setters do not apply the minimum for reading, so the layout needs a limit of its own.
    // The total is held to the limit of a single axis, because the negative y step is to add no
    // lines.
    EXPECT_LE(code->snappingGeometryForObjectsContainerSize({12800, 12800}).size(),
              static_cast<std::size_t>(MNGridSmartGrid::kMaximumLinesPerAxis));

    auto rays = readAs<MNRaysSmartGrid>("MNRaysSmartGrid", [](platform::KeyedArchiver& coder) {
        // The low 32 bits of this number are all zero, so cutting it to a narrower type would give
        // 0 rays instead of the maximum. The box counts below have the same property.
        coder.encodeInt64(INT64_C(1) << 62, "raysCount");
    });
    ASSERT_TRUE(rays);
    EXPECT_EQ(rays->raysCount(), MNRaysSmartGrid::kMaximumDecodedRaysCount);

    auto boxes = readAs<MNBoxesSmartGrid>("MNBoxesSmartGrid", [](platform::KeyedArchiver& coder) {
        coder.encodeInt64(INT64_C(1) << 40, "xBoxCount");
        coder.encodeInt64(INT64_C(1) << 40, "yBoxCount");
        coder.encodeFloat(std::nanf(""), "xBoxSpacing");
    });
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->xBoxCount(), MNBoxesSmartGrid::kMaximumDecodedBoxCount);
    EXPECT_EQ(boxes->xBoxSpacing(), 0.0f);
    // The largest count on both axes gives 10 by 10 boxes of four lines each. The spacing that was
    // not a number reads as 0, so it cannot spread into the coordinates.
    EXPECT_EQ(boxes->snappingGeometryForObjectsContainerSize({500, 500}).size(), 400u);

    // Counts set in code have a separate limit from those read from an archive. It applies to each
    // axis, so the bound is four lines for each box of the largest square layout.
    auto huge = MNBoxesSmartGrid::create();
    huge->setXBoxCount(INT64_C(1) << 40);
    huge->setYBoxCount(INT64_C(1) << 40);
    EXPECT_EQ(huge->snappingGeometryForObjectsContainerSize({500, 500}).size(),
              static_cast<std::size_t>(4 * MNBoxesSmartGrid::kMaximumBoxCount * MNBoxesSmartGrid::kMaximumBoxCount));
}

// No grid class of this name is registered. The read has to report an error, not succeed with a
// missing grid, so that the caller can tell the two apart.
TEST(SmartGrid, AnUnknownGridClassFailsTheRead)
{
    auto read = readGridWrittenAs("MNSpiralSmartGrid", [](platform::KeyedArchiver& coder) {
        coder.encodeBool(true, "floatsAboveObjects");
    });
    EXPECT_FALSE(read.ok());
}

// A notice for a value that did not change would make the canvas's delegates work for nothing.
// Colours are the exception: the boxes notify on every colour set, the regular grid only on a
// different one.
TEST(SmartGrid, SettersTellTheCanvasOnlyAboutChanges)
{
    auto canvas = MNObjectsContainer::create();
    struct Counter : MNObjectsContainerDelegate {
        int changes = 0;
        void gridDidChangeInObjectsContainer(MNObjectsContainer&) override { ++changes; }
    };
    auto counter = std::make_shared<Counter>();
    auto boxes = MNBoxesSmartGrid::create();
    canvas->setGrid(boxes);
    canvas->addDelegate(counter);
    // Taken after the grid is on the canvas, so only the setters that follow are counted.
    const int before = counter->changes;
    // 3 boxes and a spacing of 5 are what a new grid already has, so neither call changes
    // anything. Not-a-number is turned away and the old spacing stays.
    boxes->setXBoxCount(3);
    boxes->setXBoxSpacing(5.0f);
    boxes->setXBoxSpacing(std::nanf(""));
    EXPECT_EQ(counter->changes, before) << "unchanged values and not-a-number are no change";
    boxes->setBoxColor(boxes->boxColor());
    EXPECT_EQ(counter->changes, before + 1) << "the same colour again still notifies";
    boxes->setYBoxCount(4);
    EXPECT_EQ(counter->changes, before + 2);

    auto grid = MNGridSmartGrid::create();
    canvas->setGrid(grid);
    // A fresh starting count, because the delegate is already listening when the second grid
    // replaces the first.
    const int then = counter->changes;
    grid->setGridXColor(grid->gridXColor());
    EXPECT_EQ(counter->changes, then) << "the regular grid's colours notify only for a different colour";
    grid->setGridXColor(platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(counter->changes, then + 1);
}

// What a list made from the grid shows: each mark's name, colour and place.
std::vector<std::string> fingerprint(const MNBaseSmartGrid& grid)
{
    std::vector<std::string> marks;
    // Called without a size, so the marks are laid out for the grid's own canvas, or on 128 x 128
    // if it has none. Two fingerprints compare only if that size stayed the same.
    for (const auto& mark : grid.snappingGeometry()) {
        char place[256];
        // The count is capped at the buffer's size below, so a mark that reports more than fits
        // does not make the string read past the buffer.
        const std::size_t n = mark->writeSimilarityHashInformation(place, sizeof place);
        const auto c = mark->color();
        marks.push_back(mark->perObjectIdentifier() + "|" + std::string(place, std::min(n, sizeof place)) + "|" +
                        std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) + "," +
                        std::to_string(c.alpha()));
    }
    return marks;
}

// Whatever keeps a grid's marks trusts its generation: every change of a setting that changes
// the marks must give a new one, and an unchanged setting may keep it.
TEST(SmartGrid, EveryChangeOfTheMarksComesWithANewGeneration)
{
    struct Case {
        // Also steers the test: a case with "colour" in its name skips the check that setting the
        // same value twice keeps the generation. New colour cases should keep that word, and other
        // cases should avoid it.
        const char* name;
        // Builds a new grid for each case, so no change carries over from one to the next.
        std::function<std::shared_ptr<MNBaseSmartGrid>()> make;
        std::function<void(MNBaseSmartGrid&)> change;
        // Whether the generation has to move. It may be true where the marks themselves stay
        // alike, since a new generation without new marks costs only a fresh layout.
        bool changes;
    };
    const auto gridOf = [] { return std::shared_ptr<MNBaseSmartGrid>(MNGridSmartGrid::create()); };
    const auto boxesOf = [] { return std::shared_ptr<MNBaseSmartGrid>(MNBoxesSmartGrid::create()); };
    const auto threeOf = [] { return std::shared_ptr<MNBaseSmartGrid>(MNThreeCirclesSmartGrid::create()); };
    const auto raysOf = [] { return std::shared_ptr<MNBaseSmartGrid>(MNRaysSmartGrid::create()); };
    const auto fifthsOf = [] { return std::shared_ptr<MNBaseSmartGrid>(MNGoldenRatioSmartGrid::create()); };
    const auto centerOf = [] { return std::shared_ptr<MNBaseSmartGrid>(MNCenterCircleSmartGrid::create()); };
    const platform::Color red = platform::Color::rgb(1, 0, 0, 1);
    const std::vector<Case> cases = {
        {"grid x distance", gridOf, [](MNBaseSmartGrid& g) { dynamic_cast<MNGridSmartGrid&>(g).setGridXDistance(13.25); }, true},
        {"grid y distance", gridOf, [](MNBaseSmartGrid& g) { dynamic_cast<MNGridSmartGrid&>(g).setGridYDistance(31); }, true},
        {"grid x colour", gridOf, [red](MNBaseSmartGrid& g) { dynamic_cast<MNGridSmartGrid&>(g).setGridXColor(red); }, true},
        {"grid y colour", gridOf, [red](MNBaseSmartGrid& g) { dynamic_cast<MNGridSmartGrid&>(g).setGridYColor(red); }, true},
        {"grid x distance unchanged", gridOf,
         [](MNBaseSmartGrid& g) {
             // Sets the value the grid already has, which must neither notify nor move the
             // generation on.
             auto& grid = dynamic_cast<MNGridSmartGrid&>(g);
             grid.setGridXDistance(grid.gridXDistance());
         },
         false},
        {"grid distance not a number", gridOf,
         [](MNBaseSmartGrid& g) { dynamic_cast<MNGridSmartGrid&>(g).setGridXDistance(std::nan("")); }, false},
        {"boxes x count", boxesOf, [](MNBaseSmartGrid& g) { dynamic_cast<MNBoxesSmartGrid&>(g).setXBoxCount(5); }, true},
        {"boxes y count", boxesOf, [](MNBaseSmartGrid& g) { dynamic_cast<MNBoxesSmartGrid&>(g).setYBoxCount(6); }, true},
        {"boxes x spacing", boxesOf, [](MNBaseSmartGrid& g) { dynamic_cast<MNBoxesSmartGrid&>(g).setXBoxSpacing(9.5f); }, true},
        {"boxes y spacing", boxesOf, [](MNBaseSmartGrid& g) { dynamic_cast<MNBoxesSmartGrid&>(g).setYBoxSpacing(3.5f); }, true},
        {"boxes colour", boxesOf, [red](MNBaseSmartGrid& g) { dynamic_cast<MNBoxesSmartGrid&>(g).setBoxColor(red); }, true},
        {"centre circle size", centerOf,
         [](MNBaseSmartGrid& g) { dynamic_cast<MNCenterCircleSmartGrid&>(g).setRelativeCenterCircleSize(0.35f); }, true},
        {"three circles, first", threeOf,
         [](MNBaseSmartGrid& g) { dynamic_cast<MNThreeCirclesSmartGrid&>(g).setRelativeCenterCircleSize1(0.15f); }, true},
        {"three circles, second", threeOf,
         [](MNBaseSmartGrid& g) { dynamic_cast<MNThreeCirclesSmartGrid&>(g).setRelativeCenterCircleSize2(0.25f); }, true},
        {"three circles, third", threeOf,
         [](MNBaseSmartGrid& g) { dynamic_cast<MNThreeCirclesSmartGrid&>(g).setRelativeCenterCircleSize3(0.45f); }, true},
        {"circle colour", threeOf, [red](MNBaseSmartGrid& g) { dynamic_cast<MNThreeCirclesSmartGrid&>(g).setCircleColor(red); }, true},
        {"circle lines colour", centerOf,
         [red](MNBaseSmartGrid& g) { dynamic_cast<MNCenterCircleSmartGrid&>(g).setLinesColor(red); }, true},
        {"rays count", raysOf, [](MNBaseSmartGrid& g) { dynamic_cast<MNRaysSmartGrid&>(g).setRaysCount(9); }, true},
        {"rays colour", raysOf, [red](MNBaseSmartGrid& g) { dynamic_cast<MNRaysSmartGrid&>(g).setRaysColor(red); }, true},
        {"fifths colour", fifthsOf, [red](MNBaseSmartGrid& g) { dynamic_cast<MNGoldenRatioSmartGrid&>(g).setLinesColor(red); }, true},
        {"floating", fifthsOf, [](MNBaseSmartGrid& g) { g.setFloatsAboveObjects(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = MNObjectsContainer::create();
        canvas->setSize({345, 267});
        const auto grid = c.make();
        canvas->setGrid(grid);
        // Taken after the grid is on its canvas, so that only the change under test lies between
        // the two readings.
        const auto generation = grid->generation();
        const auto marks = fingerprint(*grid);
        c.change(*grid);
        // Checked in both directions: a change must move the generation, and a case marked false
        // must leave it alone.
        EXPECT_EQ(grid->generation() != generation, c.changes);
        // Does not rely on the table. If a case were wrongly marked false, marks that changed
        // under an unmoved generation would still be caught here.
        if (fingerprint(*grid) != marks) {
            EXPECT_NE(grid->generation(), generation) << "the marks changed under the same generation";
        }
        // Most colour setters notify (and so move the generation on) even for the same colour.
        if (c.changes && std::string_view(c.name).find("colour") == std::string_view::npos) {
            const auto changed = grid->generation();
            c.change(*grid);
            EXPECT_EQ(grid->generation(), changed) << "the same value a second time is no change";
        }
    }
}

// A generation names one grid in one state: a second grid, a copy or a grid read from an
// archive (even where a freed grid lay) never shows one seen before.
TEST(SmartGrid, NoTwoGridsShareAGeneration)
{
    // Inserting answers false for a value already present, so each expectation compares with every
    // generation seen so far: the first grid's and three more per round, 151 in all.
    std::set<std::uint64_t> seen;
    auto grid = MNGridSmartGrid::create();
    grid->setGridXDistance(17);
    EXPECT_TRUE(seen.insert(grid->generation()).second);
    for (int i = 0; i < 50; ++i) {
        auto fresh = MNGridSmartGrid::create();
        EXPECT_TRUE(seen.insert(fresh->generation()).second) << "a new grid, round " << i;
        // Freed before the copy and the read grid are made, so that one of them may land at the
        // same address. A generation derived from the address would then repeat.
        fresh.reset();
        // The source is not changed in the loop, so every copy has equal settings and still needs
        // a generation of its own.
        auto copy = platform::copyAs<MNBaseSmartGrid>(*grid);
        EXPECT_TRUE(seen.insert(copy->generation()).second) << "a copy, round " << i;
        auto read = roundTrip(grid);
        ASSERT_TRUE(read);
        EXPECT_TRUE(seen.insert(read->generation()).second) << "a read grid, round " << i;
    }
}

TEST(SmartGrid, ClassListTitlesAndDescriptions)
{
    const auto classes = MNBaseSmartGrid::availableSmartGridClasses();
    // The order counts, since the list is compared place by place. A new grid class has to be
    // added here as well.
    const std::vector<std::string> expected{"MNGridSmartGrid",  "MNCenterCircleSmartGrid", "MNThreeCirclesSmartGrid",
                                            "MNBoxesSmartGrid", "MNRaysSmartGrid",         "MNGoldenRatioSmartGrid"};
    ASSERT_EQ(classes.size(), expected.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(classes[i]->name(), expected[i]);
        auto grid = MNBaseSmartGrid::createGridOfClassNamed(expected[i]);
        ASSERT_TRUE(grid);
        EXPECT_FALSE(grid->classTitle().empty());
        // A text that is missing from the table would show as its key, which starts with an
        // underscore; the descriptions below are checked the same way.
        EXPECT_NE(grid->classTitle()[0], '_') << "titles come from the strings table";
        const auto descriptions = grid->propertyEditorDictionaries();
        ASSERT_FALSE(descriptions.empty());
        for (const auto& d : descriptions) {
            const auto* dictionary = d.asDictionary();
            ASSERT_TRUE(dictionary);
            // The property editor reads and writes the grid through this key, so a misspelt one
            // would leave a control without a property behind it. Asking the grid itself catches
            // that for every class in the list.
            const auto key = dictionary->at(MNPropertyDescriptionKeys::kValueTargetKey).asString();
            ASSERT_TRUE(key);
            EXPECT_TRUE(grid->respondsToKey(*key)) << *key;
            const auto text = dictionary->at(MNPropertyDescriptionKeys::kTextDescription).asString();
            ASSERT_TRUE(text);
            EXPECT_NE((*text)[0], '_') << *key;
        }
    }
    EXPECT_EQ(MNBaseSmartGrid::title(), "NO TITLE SET");
    // A class that exists but is not a grid must be refused as well, not created and returned as
    // one.
    EXPECT_FALSE(MNBaseSmartGrid::createGridOfClassNamed("MNObjectsContainer"));
    EXPECT_FALSE(MNBaseSmartGrid::noGridImage().isNull());
}

TEST(SmartGrid, PreviewIsTheGridOfItsPixelSize)
{
    auto grid = MNGridSmartGrid::create();
    // The size is in points and is multiplied by the scale: 60 x 40 at 2 gives 120 x 80 pixels.
    const platform::Image image = grid->generatePreviewImageWithSizeWithContentsScale({60, 40}, 2);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 120);
    EXPECT_EQ(image.height(), 80);
    // Without a width there is nothing to draw, and the next size would need two billion pixels
    // across. Both must give a null image instead of trying to allocate one.
    EXPECT_TRUE(grid->generatePreviewImageWithSizeWithContentsScale({0, 40}, 2).isNull());
    EXPECT_TRUE(grid->generatePreviewImageWithSizeWithContentsScale({1e9, 40}, 2).isNull());
    const auto bytes = HVImageHelper::pngDataFromCGImageRef(image);
    ASSERT_FALSE(bytes.empty());
    // Leaves the picture on disk to be looked at; its contents are not compared here. Binary mode
    // keeps the PNG bytes unchanged on platforms that translate line ends.
    FILE* file = std::fopen(mondrel::test::picturePath("mondrel-grid-preview-120x80.png").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Writes documents carrying each grid kind as seeds of the document reader's fuzz target when
// MONDREL_WRITE_DOCUMENT_SEEDS names a folder (the replay test reads them back).
TEST(SmartGrid, WriteFuzzSeedsWhenAsked)
{
    const char* folder = std::getenv("MONDREL_WRITE_DOCUMENT_SEEDS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_DOCUMENT_SEEDS to write the seeds";
    // Goes by the class list, so a grid class added there gets a seed without a change here.
    for (const platform::ClassInfo* cls : MNBaseSmartGrid::availableSmartGridClasses()) {
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto grid = MNBaseSmartGrid::createGridOfClassNamed(cls->name());
        // Set to a value other than the default, so that the seed carries it.
        grid->setFloatsAboveObjects(true);
        document->primaryObjectsContainer()->setGrid(grid);
        const auto bytes = MNDocument::archiveDocument(document);
        ASSERT_TRUE(bytes);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the document is torn down. The folder has to exist already, as it is
        // not created here.
        std::ofstream(std::string(folder) + "/grid-" + cls->name() + ".mondrel", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        document->teardown();
    }
}
