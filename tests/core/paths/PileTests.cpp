// The snow and sand piles: which edges get planks (the tops, the floors of holes only for every
// plank, nothing under a ledge for the topmost), how the material settles and fades at walls, the
// outline with its ripples, curls and hanging lower boundary, the three planes, and the filters'
// parameters, defaults, copies and archives.

#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/paths/MNSandPathGeneratorFilter.h"
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include "tests/core/paths/CutAndPileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

using namespace filltest;
using namespace cuttest;

namespace {

using Pile = MNBaseSlotBasedPathGeneratorFilter;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

// With smoothness 0 the simulation runs no tick, so slot heights follow from height, walls and
// blocking alone. Values not set here keep the defaults of Pile::Values.
Pile::Settings settingsFor(std::int32_t plankMode, double smoothness = 0)
{
    Pile::Settings s;
    s.values.plankMode = plankMode;
    s.values.smoothness = smoothness;
    s.values.height = 10;
    // A fixed seed makes the ripples the same in each run. The call also sets up the sequence of
    // 1000 numbers between 0 and 1 that belongs to the seed it returns.
    s.values.pathRandomizeSeed = HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        4711, 1000, HVRandomRange{0, 1}, false);
    return s;
}

// Flattens the outline first, so planks are built from straight lines even when a test passes
// curves. The heights are not settled yet: that takes a call to simulateSlotPlanks.
Pile::PlankList planksOf(const Path& outline, Pile::Settings& settings)
{
    auto descriptor = MNPathDescriptor::create(outline);
    descriptor->flattenWithFlatness(1.0);
    return Pile::generateSlotPlanksFromPathDescriptor(descriptor, settings);
}

// The plank whose slots lie at this height (within half a point), or none.
Pile::PlankPointer plankAt(const Pile::PlankList& planks, double y)
{
    // Looks at the first slot of each plank only, which is enough for the level edges used here.
    // Planks without slots are passed over before that slot is read.
    for (const auto& plank : planks)
        if (plank->slotCount() > 0 && std::fabs(plank->slotRecords()[0].y - y) < 0.5)
            return plank;
    return nullptr;
}

// Copies the heights out of the slot records, so two runs can be compared as plain vectors.
std::vector<double> heightsOf(const Pile::Plank& plank)
{
    std::vector<double> heights;
    for (std::int64_t i = 0; i < plank.slotCount(); ++i)
        heights.push_back(plank.slotRecords()[i].height);
    return heights;
}

// Counts elements and not subpaths, so the result is the sum over all planks in the outline.
int countOf(const Path& path, platform::PathElementType type)
{
    int count = 0;
    for (const auto& e : path.elements())
        count += e.type == type;
    return count;
}

// Snow whose values are written as they are, as a damaged document may hold them.
class RawSnow : public MNSnowPathGeneratorFilter
{
public:
    // Makes the inherited storeParameters callable from a test. The edit works on the stored
    // values directly, so numbers outside the usual ranges can get into an archive.
    template <class Edit> void store(Edit&& edit) { storeParameters(std::forward<Edit>(edit)); }
};

// Share of the target height in the seven slots next to a wall, starting at the wall. The values
// fit (1 - cos(pi * i / 7)) / 2, so entries i and 7 - i add up to 1, and slot 7 would have the
// full height.
const std::vector<double> kFade{0, 0.0495, 0.1883, 0.3887, 0.6113, 0.8117, 0.9505};

} // namespace

// --- Planks and settling -------------------------------------------------------------------------

TEST(PilePlanks, ARectangleGetsOnePlankAlongItsTopWithOpenEnds)
{
    // The bottom and the two upright sides must give no plank, so exactly one is expected, at y
    // 50.
    auto settings = settingsFor(Pile::kPlankModeTopmost);
    const auto planks = planksOf(Path::fromRect(Rect(0, 0, 100, 50)), settings);
    ASSERT_EQ(planks.size(), 1u);
    const auto& plank = *planks.front();
    // Checked before the first and last slots are read as two different ends.
    ASSERT_GE(plank.slotCount(), 2);
    EXPECT_NEAR(plank.slotRecords()[0].x, 0, 1e-9);
    EXPECT_NEAR(plank.slotRecords()[plank.slotCount() - 1].x, 100, 1e-9);
    EXPECT_NEAR(plank.slotRecords()[0].y, 50, 1e-9);
    // 100 points at 2 points a step make 50 steps, and both ends have a slot, hence 51.
    EXPECT_EQ(plank.slotCount(), 51) << "one slot every 2 points";
    // A blocking height of 0 or less marks an open end. A positive one means that a wall stands
    // there.
    EXPECT_LE(plank.leftSideBlockingHeight, 0);
    EXPECT_LE(plank.rightSideBlockingHeight, 0);
}

TEST(PilePlanks, AUsWalledFloorFadesOverSevenSlotsAndItsArmsHavePlanksOfTheirOwn)
{
    // Contour planks: nothing is blocked, so the fade alone shapes the floor's ends.
    auto settings = settingsFor(Pile::kPlankModeContours, 0);
    // Three planks: the floor between the arms and the top of each arm.
    const auto planks = planksOf(uShape(Rect(0, 0, 200, 150), 50, 40), settings);
    ASSERT_EQ(planks.size(), 3u);
    auto floor = plankAt(planks, 40);
    ASSERT_TRUE(floor);
    // The arms rise from both ends of the floor, so both sides are walled.
    EXPECT_GT(floor->leftSideBlockingHeight, 0);
    EXPECT_GT(floor->rightSideBlockingHeight, 0);
    for (const auto& plank : planks)
        if (plank != floor) {
            EXPECT_NEAR(plank->slotRecords()[0].y, 150, 0.5) << "an arm top";
            EXPECT_LE(plank->leftSideBlockingHeight, 0);
            EXPECT_LE(plank->rightSideBlockingHeight, 0);
        }
    // Heights exist only after this call. With smoothness 0 it sets the target height and the fade
    // and runs no tick.
    Pile::simulateSlotPlanks(planks, settings);
    const auto heights = heightsOf(*floor);
    // The two fades take seven slots each. At least 15 slots leave one between them: with 15,
    // index 7 lies behind the left fade (0 to 6) and before the right one (8 to 14).
    ASSERT_GT(heights.size(), 14u);
    for (std::size_t i = 0; i < kFade.size(); ++i) {
        // Slot 0 touches the wall and stays empty, and slot 1 gets 10 * 0.0495 = 0.495. The loop
        // reads the same table from both ends, so the fade must be symmetric.
        EXPECT_NEAR(heights[i], 10 * kFade[i], 0.001) << "from the left wall, slot " << i;
        EXPECT_NEAR(heights[heights.size() - 1 - i], 10 * kFade[i], 0.001) << "from the right wall, slot " << i;
    }
    EXPECT_DOUBLE_EQ(heights[heights.size() / 2], 10) << "no tick: the target height between the walls";
}

// Runs one outline through all three modes, because the floor plank exists in each of them and
// only the blocked marks differ.
TEST(PilePlanks, UnderALedgeOnlyTheTopmostModeBlocksSlotBySlot)
{
    // A floor from x 30 to 100 at y 20, with a ledge over it from x 0 to 70 at y 80.
    const Path outline = polygon({{0, 0}, {100, 0}, {100, 20}, {30, 20}, {30, 70}, {70, 70}, {70, 80}, {0, 80}});
    for (std::int32_t mode : {Pile::kPlankModeEvery, Pile::kPlankModeContours, Pile::kPlankModeTopmost}) {
        SCOPED_TRACE(mode);
        auto settings = settingsFor(mode);
        const auto planks = planksOf(outline, settings);
        auto floor = plankAt(planks, 20);
        ASSERT_TRUE(floor);
        for (std::int64_t i = 0; i < floor->slotCount(); ++i) {
            const MNPileSlot& slot = floor->slotRecords()[i];
            // Outside the topmost mode no slot is blocked, even right below the ledge.
            if (mode != Pile::kPlankModeTopmost) {
                EXPECT_EQ(slot.blocked, 0);
            } else if (slot.x < 67) {
                // The ledge ends at x 70. The limits 67 and 73 leave out the slots around that
                // edge, where a slot 2 points wide may count either way.
                EXPECT_EQ(slot.blocked, 1) << "under the ledge at x " << slot.x;
            } else if (slot.x > 73) {
                EXPECT_EQ(slot.blocked, 0) << "in the open at x " << slot.x;
            }
        }
        Pile::simulateSlotPlanks(planks, settings);
        if (mode == Pile::kPlankModeTopmost) {
            // Slot 5 of a floor that starts at x 30 lies near x 40, well under the ledge. The fade
            // at a wall alone would leave about 8.1 there, so 0 must come from the blocking.
            EXPECT_EQ(floor->slotRecords()[5].height, 0) << "blocked slots start empty";
        }
    }
}

// Searches all planks for a slot on the floor of the hole, since the number and order of planks
// may differ between the modes.
TEST(PilePlanks, AHolesFloorGetsMaterialOnlyWhenEveryPlankCounts)
{
    // A ring 40 points thick, so the floor of the hole lies at y 40 and its middle at x 100.
    const Path outline = ring(Rect(0, 0, 200, 200), 40);
    for (std::int32_t mode : {Pile::kPlankModeEvery, Pile::kPlankModeContours, Pile::kPlankModeTopmost}) {
        SCOPED_TRACE(mode);
        auto settings = settingsFor(mode);
        const auto planks = planksOf(outline, settings);
        bool holeFloor = false;
        // The window of y 35 to 45 and x 95 to 105 holds the middle of the hole's floor. The outer
        // top at y 200 is far outside it.
        for (const auto& plank : planks)
            for (std::int64_t i = 0; i < plank->slotCount(); ++i)
                holeFloor = holeFloor || (plank->slotRecords()[i].y < 45 && plank->slotRecords()[i].y > 35 &&
                                          std::fabs(plank->slotRecords()[i].x - 100) < 5);
        // Tested in both directions: the floor must be found for every plank and must be missing
        // in the other two modes.
        EXPECT_EQ(holeFloor, mode == Pile::kPlankModeEvery);
    }
}

// Calls the resampling directly, because a plank this short would be hard to get out of a whole
// outline.
TEST(PilePlanks, APlankShorterThanTheSlotWidthGivesItsTwoEnds)
{
    // The three points make a line of about 0.81 + 0.73 = 1.53 points, less than the slot width of
    // 2.
    auto points = StructArray::create(sizeof(Point), 4);
    for (Point p : {Point(3, 4), Point(3.8, 4.1), Point(4.5, 4.3)})
        points->addItem(&p);
    const auto bottom = Pile::createFixedWidthPointsArrayFromPointsArrayWithDistance(*points, 2.0);
    // The middle point is dropped. Two points remain, so even a short plank keeps its start and
    // its end.
    ASSERT_EQ(bottom->count(), 2);
    EXPECT_EQ(bottom->itemsAs<Point>()[0], Point(3, 4));
    EXPECT_NEAR(bottom->itemsAs<Point>()[1].x, 4.5, 1e-12);
    EXPECT_NEAR(bottom->itemsAs<Point>()[1].y, 4.3, 1e-12);
}

// Heights from different smoothness values are compared with each other, so no exact settled shape
// has to be written down here.
TEST(PileSimulation, RunsAsManyTicksAsTheSmoothnessRoundedUpAndNeverBelowTheMinimumHeight)
{
    // Builds new planks for each call, because the simulation writes its heights into the slots
    // and a second run would start from settled material.
    const auto settled = [](double smoothness, double height) {
        auto settings = settingsFor(Pile::kPlankModeTopmost, smoothness);
        settings.values.height = height;
        const auto planks = planksOf(Path::fromRect(Rect(0, 0, 60, 20)), settings);
        Pile::simulateSlotPlanks(planks, settings);
        return heightsOf(*planks.front());
    };
    for (double h : settled(0, 10))
        EXPECT_EQ(h, 10) << "no tick: the target height";
    // The target 0.25 lies below the minimum of 1, so 1 is used in its place.
    for (double h : settled(0, 0.25))
        EXPECT_EQ(h, 1) << "a height below the minimum uses the minimum";
    // Exact equality is meant: 2.5 is rounded up to 3, and the same number of ticks from the same
    // start gives the same numbers.
    EXPECT_EQ(settled(2.5, 10), settled(3, 10)) << "2.5 runs three ticks";
    // Shows that a tick changes something. Without this the equality above could hold for a
    // simulation that does nothing.
    EXPECT_NE(settled(2, 10), settled(3, 10));
    const auto slid = settled(3, 10);
    // The ends of this plank have no walls, so the first slot loses material to the outside.
    EXPECT_LT(slid.front(), 10) << "material slides off an open end";
}

// Compares a huge smoothness with one of exactly 1000 on equal planks. Without the limit the loop
// would run 1e12 ticks and the test would not end in any useful time.
TEST(PileSimulation, ASmoothnessFromADocumentIsHeldToAThousandTicks)
{
    auto settings = settingsFor(Pile::kPlankModeTopmost, 1e12);
    const auto planks = planksOf(Path::fromRect(Rect(0, 0, 60, 20)), settings);
    Pile::simulateSlotPlanks(planks, settings);
    auto capped = settingsFor(Pile::kPlankModeTopmost, 1000);
    const auto reference = planksOf(Path::fromRect(Rect(0, 0, 60, 20)), capped);
    Pile::simulateSlotPlanks(reference, capped);
    EXPECT_EQ(heightsOf(*planks.front()), heightsOf(*reference.front()));
}

// --- The outline ---------------------------------------------------------------------------------

TEST(PileOutline, RipplesCurlsAndTheLowerBoundaryFollowTheirNumbers)
{
    struct Case
    {
        const char* name;
        // Holds only what a case changes. Names not listed keep the values set at the start of the
        // loop body.
        std::map<std::string, double> values;
        bool topRipple;
        bool bottomLowered;
        int curls;
    };
    // A ripple needs both a grain length and a random height, so setting either to 0 stops it. The
    // lower boundary also drops through bottomOverhangHeight alone, which is why the cases without
    // lowering set that to 0 as well. Curls need both an overhang width and an overhang height.
    const std::vector<Case> cases{
        {"defaults", {}, true, true, 2},
        {"random height 0", {{"randomHeight", 0}}, false, true, 2},
        {"grain length 0", {{"randomGrainLength", 0}}, false, true, 2},
        {"no bottom ripple, no overhang",
         {{"bottomOverhangHeight", 0}, {"bottomOverhangGrainLength", 0}}, true, false, 2},
        {"no bottom ripple by its height", {{"bottomOverhangHeight", 0}, {"bottomOverhangRandomHeight", 0}}, true, false, 2},
        {"overhang width 0", {{"overhangWidth", 0}}, true, true, 0},
        {"overhang height 0", {{"overhangHeight", 0}}, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Smoothness 0 keeps each slot at the full height of 10, so the unrippled top lies at 50 +
        // 10 = 60. The seed is the same for all cases.
        auto settings = settingsFor(Pile::kPlankModeTopmost, 0);
        Pile::Values& v = settings.values;
        v.overhangWidth = 0.5;
        v.overhangHeight = 0.3;
        v.randomGrainLength = 5;
        v.randomHeight = 2;
        v.bottomOverhangHeight = 0.5;
        v.bottomOverhangGrainLength = 3.5;
        v.bottomOverhangRandomHeight = 5;
        // Copies the overrides by name. A name missing from this list would be ignored without a
        // message, so a new key in the table needs a line here.
        for (const auto& [key, value] : c.values) {
            if (key == "randomHeight") v.randomHeight = value;
            if (key == "randomGrainLength") v.randomGrainLength = value;
            if (key == "bottomOverhangHeight") v.bottomOverhangHeight = value;
            if (key == "bottomOverhangGrainLength") v.bottomOverhangGrainLength = value;
            if (key == "bottomOverhangRandomHeight") v.bottomOverhangRandomHeight = value;
            if (key == "overhangWidth") v.overhangWidth = value;
            if (key == "overhangHeight") v.overhangHeight = value;
        }
        const auto planks = planksOf(Path::fromRect(Rect(0, 0, 100, 50)), settings);
        Pile::simulateSlotPlanks(planks, settings);
        // With the origin (0, 0) the path keeps the coordinates of the planks, so its points can
        // be compared with the slots directly.
        const auto path = Pile::generatePathDescriptorFromSlotPlanksWithRectForPlane(planks, settings, Point(0, 0));
        ASSERT_TRUE(path);
        const Path outline = *path->pathRef();
        const auto& plank = *planks.front();
        // The plank has 51 slots, so the top has 50 curves. Two curls of two curves each bring the
        // count to 54, and a case without curls stays at 50.
        const std::int64_t n = plank.slotCount();
        // Top: the move to the first slot top, then one curve per later slot.
        EXPECT_EQ(countOf(outline, platform::PathElementType::Cubic), int(n - 1) + 2 * c.curls) << "two curves a curl";
        bool raised = false;
        const auto& elements = outline.elements();
        // The outline begins with the top: element 0 is the move to slot 0 and element i the curve
        // that ends at slot i. Curls and the lower boundary come after these n elements.
        for (std::int64_t i = 0; i < n; ++i) {
            const Point top = elements[std::size_t(i)].endPoint();
            EXPECT_NEAR(top.x, plank.slotRecords()[i].x, 1e-9);
            EXPECT_GE(top.y, 60 - 1e-9) << "a ripple only raises the top";
            // One raised point is enough, since a random number may be 0 for some slots. The
            // margin keeps rounding errors from counting as a ripple.
            raised = raised || top.y > 60 + 1e-6;
        }
        EXPECT_EQ(raised, c.topRipple);
        // The lower boundary: lines back from the last bottom point to the first.
        bool lowered = false;
        int lines = 0;
        for (const auto& e : elements)
            if (e.type == platform::PathElementType::Line) {
                ++lines;
                // The overhang and the bottom ripple may only push the boundary down, never up
                // into the object above y 50.
                EXPECT_LE(e.points[0].y, 50 + 1e-9);
                lowered = lowered || e.points[0].y < 50 - 1e-6;
            }
        // One line for each bottom point, so no point of the lower boundary is skipped or drawn
        // twice.
        EXPECT_EQ(lines, int(plank.bottomPointCount()));
        EXPECT_EQ(lowered, c.bottomLowered) << "without overhang or ripple the boundary is the object's edge";
    }
}

// Checks curls by counting curves on three kinds of plank: walled, sunken at one end, and a single
// slot built by hand.
TEST(PileOutline, WalledEndsAndEndsBelowTheMinimumGetNoCurlAndASingleSlotCurlsStraightDown)
{
    auto settings = settingsFor(Pile::kPlankModeTopmost, 0);
    settings.values.overhangWidth = 0.5;
    settings.values.overhangHeight = 0.3;
    // The U: arm tops curl at both open ends, the walled floor does not.
    auto planks = planksOf(uShape(Rect(0, 0, 200, 150), 50, 40), settings);
    // Must run before the path is made, as an end whose height is below the minimum gets no curl.
    Pile::simulateSlotPlanks(planks, settings);
    int slots = 0;
    for (const auto& plank : planks)
        slots += int(plank->slotCount());
    auto path = Pile::generatePathDescriptorFromSlotPlanksWithRectForPlane(planks, settings, Point(0, 0));
    ASSERT_TRUE(path);
    // Each of the three planks has one top curve fewer than it has slots, hence slots - 3. The two
    // arm tops add two curls each with two curves a curl, which is 8. The floor adds none.
    EXPECT_EQ(countOf(*path->pathRef(), platform::PathElementType::Cubic), slots - 3 + 2 * 2 * 2);

    // An end slot that sank below the minimum gets no curl.
    planks = planksOf(Path::fromRect(Rect(0, 0, 100, 50)), settings);
    Pile::simulateSlotPlanks(planks, settings);
    auto& plank = *planks.front();
    // Set after the simulation, which would overwrite it. The value 0.5 is below the minimum
    // height of 1, while the other end keeps its full height.
    plank.slotRecords()[plank.slotCount() - 1].height = 0.5;
    path = Pile::generatePathDescriptorFromSlotPlanksWithRectForPlane(planks, settings, Point(0, 0));
    ASSERT_TRUE(path);
    // One curl is left, so 50 top curves and 2 curl curves make 52.
    EXPECT_EQ(countOf(*path->pathRef(), platform::PathElementType::Cubic), int(plank.slotCount() - 1) + 2);

    // A plank of one slot beside a normal one: its tangent is (0, 0), so its curls run straight
    // down at the end point.
    auto single = Pile::Plank::create();
    // A plank made by hand needs the raw bottom point first, because the points at slot width are
    // worked out from it on the next line.
    single->addUnalteredBottomPoint(Point(300, 10));
    single->setBottomPoints(Pile::createFixedWidthPointsArrayFromPointsArrayWithDistance(single->unalteredBottomPoints(), 2));
    MNPileSlot slot;
    // The slot refers to its plank by a plain pointer, so the plank must stay alive. The list
    // holds it too once it is added below.
    slot.plank = single.get();
    slot.x = 300;
    slot.y = 10;
    // The top of this slot is at 10 + 5 = 15, the lower limit for the start point checked below.
    slot.height = 5;
    single->slotsArray().addItem(&slot);
    planks.push_back(single);
    path = Pile::generatePathDescriptorFromSlotPlanksWithRectForPlane(planks, settings, Point(0, 0));
    ASSERT_TRUE(path);
    const auto& elements = path->pathRef()->elements();
    std::size_t start = 0;
    // Keeps the last move found. The single plank was added at the end of the list, so its subpath
    // is the last in the outline.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].type == platform::PathElementType::Move)
            start = i;
    // Makes sure the subpath found is the one at x 300 before its elements are judged.
    ASSERT_EQ(elements[start].points[0].x, 300);
    EXPECT_GE(elements[start].points[0].y, 15) << "the slot's top, raised only by the ripple";
    // Control points are checked along with end points. A tangent of (0, 0) gives the curl no
    // sideways part, so even the handles must stay at x 300.
    for (std::size_t i = start + 1; i < elements.size(); ++i)
        for (int p = 0; p < elements[i].pointCount(); ++p)
            EXPECT_DOUBLE_EQ(elements[i].points[p].x, 300) << "element " << i;

    // No planks at all: no path.
    EXPECT_FALSE(Pile::generatePathDescriptorFromSlotPlanksWithRectForPlane({}, settings, Point(0, 0)));
}

// --- Planes --------------------------------------------------------------------------------------

TEST(PilePlanes, ThreePlanesClipTheShadowToThePileAndXRayKeepsOnlyThePath)
{
    // Mode 0 is normal rendering and mode 2 the X-ray one. Planes and commands must be the same in
    // both, and only the shadow's image differs.
    for (std::int32_t renderingMode : {0, 2}) {
        SCOPED_TRACE(renderingMode);
        Canvas canvas({300, 200});
        auto rect = canvas.place<MNRectObject>(Rect(50, 40, 200, 80));
        auto snow = MNBaseFilter::createNewFilter<MNSnowPathGeneratorFilter>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(snow, rect);
        auto compositor = canvas.compositor(0, renderingMode);
        // Set before the rebuild, so the planes are made at this scale from the start.
        compositor->setContentsScale(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto representation = representationOf(*compositor, rect);
        ASSERT_TRUE(representation);
        // The planes are looked up by index and class: path 0, bitmap 1, combined plane 2. A plane
        // under another index or of another class would come back null and stop the test.
        auto path = asPathPlane(representation->planeForIdentifier(
            Representation::planeIdentifierForFilter(snow.get(), 0, MNCompositorObjectRepresentationPathPlane::classInfo())));
        auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(representation->planeForIdentifier(
            Representation::planeIdentifierForFilter(snow.get(), 1, BitmapPlane::classInfo())));
        auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->planeForIdentifier(
            Representation::planeIdentifierForFilter(snow.get(), 2, CombinePlane::classInfo())));
        ASSERT_TRUE(path && bitmap && combine);
        for (const auto& plane : std::vector<std::shared_ptr<Plane>>{path, bitmap, combine})
            EXPECT_TRUE(plane->typeFlags() & 0x40000);
        ASSERT_TRUE(path->pathDescriptor());
        // More than 20 elements can only be a real pile, since the placeholder used without a path
        // is a single square.
        EXPECT_GT(path->pathDescriptor()->pathRef()->elementCount(), 20u);
        ASSERT_FALSE(path->pathDrawModifiers().empty()) << "a colour fill paints the pile";
        // The order matters. The pile is drawn first, then its path becomes the clip, and the
        // shadow bitmap is drawn last, so it lies over the pile and cannot show outside it.
        const auto& commands = combine->combinePlaneCommands();
        ASSERT_EQ(commands.size(), 3u);
        const std::vector<std::pair<std::shared_ptr<Plane>, std::int32_t>> expected{
            {path, PlanesCommand::kDraw}, {path, PlanesCommand::kClipIn}, {bitmap, PlanesCommand::kDraw}};
        for (std::size_t i = 0; i < 3; ++i) {
            auto command = std::dynamic_pointer_cast<PlanesCommand>(commands[i]);
            // The list holds commands of a base type, so the cast also checks that each is a
            // command on planes.
            ASSERT_TRUE(command);
            EXPECT_EQ(command->commandType(), expected[i].second);
            ASSERT_EQ(command->planes().size(), 1u);
            EXPECT_EQ(command->planes().front(), expected[i].first);
        }
        // The y axis points up here, so a larger origin means higher.
        EXPECT_EQ(bitmap->rect().origin.y, combine->rect().origin.y + 2) << "the shadow sits 2 points higher";
        // The bitmap plane exists in both modes. In X-ray rendering it just has no image, so the
        // command that draws it can stay in the list.
        EXPECT_EQ(bool(bitmap->imageDescriptor()), renderingMode != 2) << "X-ray rendering makes no shadow";

        // No path: the placeholder square, nothing visible.
        snow->createPlanesForPathDescriptorWithRectForPlanesAndContentsScaleAndObjectRepresentation(
            nullptr, combine->rect(), 2, representation, true, true, renderingMode);
        // The path plane keeps a descriptor even without a pile. A square this tiny has a valid
        // bounding box but covers no pixel that could be noticed.
        EXPECT_EQ(path->pathDescriptor()->pathRef()->pathBoundingBox(), Rect(0, 0, 0.00001, 0.00001));
        compositor->teardown();
    }
}

TEST(PilePlanes, APileConvertsToAPathObject)
{
    Canvas canvas({300, 200});
    auto rect = canvas.place<MNRectObject>(Rect(50, 40, 200, 80));
    auto sand = MNBaseFilter::createNewFilter<MNSandPathGeneratorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(sand, rect);
    auto compositor = canvas.compositor();
    // The conversion is handed this compositor, so the planes are built first.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Read before the conversion, which adds to the same container.
    const auto before = canvas.container->objects().size();
    auto converted = sand->convertToPathObjectUsingCompositorInDocumentCanvasViewOfObject(*compositor, nullptr, rect);
    ASSERT_TRUE(converted);
    // The net count grows by one, so the new path object is not traded for the rectangle.
    EXPECT_EQ(canvas.container->objects().size(), before + 1);
    compositor->teardown();
}

// --- The filters ---------------------------------------------------------------------------------

TEST(PileFilters, SnowAndSandStartWithTheirDefaults)
{
    // One row for each filter. The numbers stand in the order of these members, so moving a member
    // means moving a column in both rows.
    struct Case
    {
        const char* name;
        std::shared_ptr<Pile> filter;
        std::int32_t plankMode;
        float smoothness, height, randomHeight, randomGrainLength, overhangWidth, overhangHeight;
        float bottomOverhangHeight, bottomOverhangGrainLength, bottomOverhangRandomHeight;
        // A double, unlike the parameters above, because it is compared exactly: 0.2f would not
        // equal 0.2.
        double minimum;
        // Written with many digits because the colours hold float values widened to double. The
        // float 0.9 becomes 0.8999999762, which differs from 0.9 by more than the 1e-9 allowed
        // below.
        std::array<double, 4> color, shadow;
    };
    const std::vector<Case> cases{
        {"snow", MNBaseFilter::createNewFilter<MNSnowPathGeneratorFilter>(), 2, 10, 10, 2, 5, 0.5f, 0.3f, 0.5f, 3.5f, 5, 1,
         {0.8999999762, 0.949999988079071, 1, 1}, {0.5, 0.60000002384185791, 0.69999998807907104, 1}},
        {"sand", MNBaseFilter::createNewFilter<MNSandPathGeneratorFilter>(), 0, 45, 12, 0.5f, 2, 0.15f, 0.05f, 0, 2, 0.75f, 0.2,
         {1, 0.8999999762, 0.40000000596046448, 1}, {1, 0.60000002384185791, 0.20000000298023224, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>(Rect(20, 20, 120, 80));
        // Adding the filter this way is what assigns the defaults, so the checks come after it.
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(c.filter, rect);
        const auto& f = *c.filter;
        EXPECT_EQ(f.plankMode(), c.plankMode);
        EXPECT_FLOAT_EQ(f.smoothness(), c.smoothness);
        EXPECT_FLOAT_EQ(f.height(), c.height);
        EXPECT_FLOAT_EQ(f.randomHeight(), c.randomHeight);
        EXPECT_FLOAT_EQ(f.randomGrainLength(), c.randomGrainLength);
        EXPECT_FLOAT_EQ(f.overhangWidth(), c.overhangWidth);
        EXPECT_FLOAT_EQ(f.overhangHeight(), c.overhangHeight);
        EXPECT_FLOAT_EQ(f.bottomOverhangHeight(), c.bottomOverhangHeight);
        EXPECT_FLOAT_EQ(f.bottomOverhangGrainLength(), c.bottomOverhangGrainLength);
        EXPECT_FLOAT_EQ(f.bottomOverhangRandomHeight(), c.bottomOverhangRandomHeight);
        EXPECT_EQ(f.simulateMinimumTargetHeight(), c.minimum);
        // A seed of 0 stands for none, so a new filter must have another one.
        EXPECT_NE(f.pathRandomizeSeed(), 0);
        // The seed alone is not enough. Its number sequence must exist too, because the ripples
        // are read from it.
        EXPECT_TRUE(HVRandomHelper::hasSequenceForSeed(f.pathRandomizeSeed()));
        // Handle and colour are both checked before the colour is read through them.
        ASSERT_TRUE(f.colorHandle() && f.colorHandle()->color());
        ASSERT_TRUE(f.shadowColorHandle() && f.shadowColorHandle()->color());
        const platform::Color pile = f.colorHandle()->color()->platformColor();
        const platform::Color shadow = f.shadowColorHandle()->color()->platformColor();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(pile.components[std::size_t(i)], c.color[std::size_t(i)], 1e-9) << i;
            EXPECT_NEAR(shadow.components[std::size_t(i)], c.shadow[std::size_t(i)], 1e-9) << i;
        }
        EXPECT_EQ(f.categoryNameKey(), "_Generator_Particles");
        EXPECT_EQ(f.filterType(), 3);
    }
}

// Goes through key-value access, so a single loop can cover the setters of different types.
TEST(PileFilters, EverySetterUndoesAndRedoes)
{
    // Each value differs from the snow default, for example height 22 against 10. An equal value
    // would not show whether undo and redo changed anything.
    const std::vector<std::pair<const char*, platform::Value>> changes{
        {"plankMode", platform::Value(std::int32_t(0))},  {"height", platform::Value(22.0f)},
        {"smoothness", platform::Value(120.0f)},          {"overhangWidth", platform::Value(0.8f)},
        {"overhangHeight", platform::Value(0.6f)},        {"randomGrainLength", platform::Value(7.0f)},
        {"randomHeight", platform::Value(4.0f)},          {"bottomOverhangHeight", platform::Value(0.25f)},
        {"bottomOverhangGrainLength", platform::Value(6.0f)}, {"bottomOverhangRandomHeight", platform::Value(1.5f)},
    };
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>(Rect(20, 20, 120, 80));
    auto snow = MNBaseFilter::createNewFilter<MNSnowPathGeneratorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(snow, rect);
    for (const auto& [key, value] : changes) {
        SCOPED_TRACE(key);
        // Clears the history, so the step undone below belongs to this setter and not to adding
        // the filter or to the previous key.
        canvas.undo->removeAllActions();
        const platform::Value before = snow->valueForKey(key);
        snow->setValueForKey(value, key);
        // Exact comparison works because both sides come from the same float or integer, widened
        // to double.
        EXPECT_EQ(snow->valueForKey(key).doubleValue(), value.doubleValue());
        // Checked before the undo. A setter that registers nothing is then reported here, and not
        // as a wrong value later.
        ASSERT_TRUE(canvas.undo->canUndo());
        canvas.undo->undo();
        EXPECT_EQ(snow->valueForKey(key).doubleValue(), before.doubleValue());
        canvas.undo->redo();
        EXPECT_EQ(snow->valueForKey(key).doubleValue(), value.doubleValue());
    }
    // The colours undo by swapping their handles back.
    canvas.undo->removeAllActions();
    // Kept for the identity checks below: undo must bring back this very handle and not an equal
    // one.
    const auto handle = snow->colorHandle();
    // One step, as one edit of a person (the palette records its own part of it).
    canvas.undo->beginUndoGrouping();
    // A copy has the same colour but is another object, so the pointer shows which of the two is
    // in place.
    snow->setColorHandle(platform::copyAs<MNColorHandle>(handle));
    canvas.undo->endUndoGrouping();
    EXPECT_NE(snow->colorHandle(), handle);
    canvas.undo->undo();
    EXPECT_EQ(snow->colorHandle(), handle);
}

// Two checks on stored parameters: a copy must draw the same outline, and an archive with numbers
// out of range must be read back within the limits.
TEST(PileFilters, ACopyRipplesLikeItsOriginalAndADocumentsNumbersAreHeldToTheirRanges)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>(Rect(20, 20, 120, 80));
    auto snow = MNBaseFilter::createNewFilter<MNSnowPathGeneratorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(snow, rect);
    auto copy = platform::copyAs<MNSnowPathGeneratorFilter>(std::static_pointer_cast<platform::Object>(snow));
    ASSERT_TRUE(copy);
    // The seed decides the ripple, so a copy with a new seed would look different from its
    // original.
    EXPECT_EQ(copy->pathRandomizeSeed(), snow->pathRandomizeSeed());
    // Uses the filter's own render settings on a fixed rectangle, so two outlines can differ only
    // through the parameters of the filters.
    const auto outlineOf = [](const Pile& filter) {
        auto settings = filter.renderSettings();
        const auto planks = planksOf(Path::fromRect(Rect(0, 0, 100, 50)), settings);
        Pile::simulateSlotPlanks(planks, settings);
        return *Pile::generatePathDescriptorFromSlotPlanksWithRectForPlane(planks, settings, Point(0, 0))->pathRef();
    };
    EXPECT_EQ(outlineOf(*copy), outlineOf(*snow)) << "the same seed, the same ripple";

    // Values a damaged document may hold.
    auto raw = std::make_shared<RawSnow>();
    // Covers the different kinds of bad number: too large, not a number, negative, and a seed of 0
    // that stands for none.
    raw->store([](Pile::Values& v) {
        v.smoothness = 1e9;
        v.height = std::numeric_limits<double>::quiet_NaN();
        v.overhangWidth = -4;
        v.randomGrainLength = 1e30;
        v.pathRandomizeSeed = 0;
    });
    // Writes and reads the filter through a real archive, because the limits are expected on
    // reading and not on storing.
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(raw)));
    ASSERT_TRUE(bytes);
    // The list names the class that may come out of the archive. RawSnow is not on it, and the
    // result is read as ordinary snow.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNSnowPathGeneratorFilter"});
    ASSERT_TRUE(read);
    auto snowRead = read->objectAs<MNSnowPathGeneratorFilter>();
    ASSERT_TRUE(snowRead);
    // 1e9 is held to 1000, the same limit the simulation uses for its ticks.
    EXPECT_EQ(snowRead->smoothness(), 1000.f);
    // NaN compares false with any limit, so plain comparisons would let it through. It has to come
    // back as 0.
    EXPECT_EQ(snowRead->height(), 0.f);
    // The range starts at 0, so -4 is raised to it.
    EXPECT_EQ(snowRead->overhangWidth(), 0.f);
    // 1e30 is held to the upper end of its range, 10.
    EXPECT_EQ(snowRead->randomGrainLength(), 10.f);
    EXPECT_NE(snowRead->pathRandomizeSeed(), 0) << "a missing seed reads as a new one";
    // The new seed must come with its sequence, so the filter can ripple as soon as it is read.
    EXPECT_TRUE(HVRandomHelper::hasSequenceForSeed(snowRead->pathRandomizeSeed()));
}
