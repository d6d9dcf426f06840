// The solver: capture distance, priorities, groups, caps, the per-drag cache, the second axis,
// equal spacing and the feedback it hands to the canvas.

#include "SnappingTestSupport.h"

#include "core/model/MNDistanceSnappingDisplayGeometry.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/model/MNPointSnappingDisplayGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace snaptest;

namespace {
// A canvas whose borders and grid stay out of the way unless a test turns them on.
std::shared_ptr<MNObjectsContainer> quietCanvas()
{
    // Ruler guides stay at their default and must be added by a test to play a part. With borders
    // and grid off, the static list a test passes in is the one source of matches.
    auto canvas = MNObjectsContainer::create();
    canvas->setSnapToCanvasBorders(false);
    canvas->setSnapToGrid(false);
    return canvas;
}

// The weight the solver gave a geometry in the cached list; -1 when it was left out.
float weightOf(const MNObjectsContainer& canvas, const MNBaseSnappingGeometry* geometry)
{
    // Geometry and weights are two parallel lists joined by index. They are filled during a drag
    // and emptied at its end, so read a weight before endSnappingForDrag. The search compares
    // addresses, so pass the very pointer given to the solver. A weight of 0 is a real result and
    // differs from -1.
    const auto& list = canvas.cachedPrioritizedStaticGeometryForSnapping();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == geometry)
            return canvas.cachedPrioritizedStaticGeometryPrioritiesForSnapping()[i];
    return -1;
}

// An object that hands out `count` points far apart from each other.
class PointCloud : public MNBaseObject {
public:
    // Creation has two steps, since the object must be initialised with its canvas after it is
    // constructed. The cloud is not added to the canvas or to a group here; that is left to the
    // test.
    static std::shared_ptr<PointCloud> make(const std::shared_ptr<MNObjectsContainer>& canvas, int count, double y = 0)
    {
        auto cloud = std::make_shared<PointCloud>();
        cloud->count = count;
        cloud->y = y;
        cloud->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        return cloud;
    }
    int count = 0;
    double y = 0;
    bool objectIsValid(std::string*) const override { return true; }
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override
    {
        // Each call builds new points. A test that wants weights must keep one returned list and
        // use it both for solving and for the lookup.
        std::vector<std::shared_ptr<MNBaseSnappingGeometry>> g;
        // In a const method shared_from_this gives a pointer to const, while the point helper
        // takes a non-const owner. The call also requires the cloud to be held by a shared_ptr,
        // which make ensures.
        auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
        for (int i = 0; i < count; ++i)
            g.push_back(point(1000.0 + 100.0 * i, y, self, "P" + std::to_string(i)));
        return g;
    }
};

// Hands out the same geometry objects on every call, as an object with a geometry cache would.
class CachingObject : public MNBaseObject {
public:
    // The same pointer leaves on each call, so a caller that changed the geometry's priority would
    // change it for later calls too.
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> cached{point(1, 1)};
    bool objectIsValid(std::string*) const override { return true; }
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> snappingGeometry() const override { return cached; }
};

// Class records are compared by address, so an instance of a subclass would not be counted.
int countOf(const MNSnappingDisplayGeometryList& display, const platform::ClassInfo& cls)
{
    return static_cast<int>(std::count_if(display.begin(), display.end(),
                                          [&](const auto& g) { return &g->objectClass() == &cls; }));
}
} // namespace

TEST(SnappingSolver, CaptureDistanceIsTheThresholdOverTheZoom)
{
    struct Case {
        float zoom;
        double distance;
        bool snaps;
    };
    const Case cases[] = {
        {2, 2.4, true}, {2, 2.6, false}, {1, 4.9, true}, {1, 5.1, false},
        {0, 4.9, true}, {0, 5.1, false}, {-1, 4.9, true}, {-1, 5.1, false},
    };
    auto canvas = quietCanvas();
    const MNSnappingGeometryList fixed{point(100, 100)};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " distance " << c.distance);
        const platform::Point k = solve(*canvas, {point(100 + c.distance, 100)}, {0, 0}, &fixed, c.zoom);
        // The point stands to the right of its target, so the correction is the negative distance.
        EXPECT_NEAR(k.x, c.snaps ? -c.distance : 0, 1e-9);
    }
}

TEST(SnappingSolver, AggressivenessLowersTheMinimumWeight)
{
    struct Case {
        float aggressiveness;
        float staticPriority;
        bool snaps;
    };
    const Case cases[] = {
        {0.5f, 0.41f, true}, {0.5f, 0.39f, false}, {1.0f, 0.0f, true}, {0.0f, 0.79f, false}, {0.0f, 0.81f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aggressiveness << " / " << c.staticPriority);
        auto canvas = quietCanvas();
        canvas->setSnappingAggressiveness(c.aggressiveness);
        const MNSnappingGeometryList fixed{point(10, 10, nullptr, "P", c.staticPriority)};
        // At a distance of 2 the point is well within capture range, so the weight alone decides.
        const platform::Point k = solve(*canvas, {point(12, 10)}, {0, 0}, &fixed);
        EXPECT_EQ(k.x != 0, c.snaps);
    }
}

// Dragged by (7, 1) the point stands at (7, 1), and (10, 0) is (3, -1) away. A caller must add the
// result to its delta and not put it in the delta's place.
TEST(SnappingSolver, TheCorrectionIsRelativeToTheDragDelta)
{
    auto canvas = quietCanvas();
    const MNSnappingGeometryList fixed{point(10, 0)};
    const platform::Point k = solve(*canvas, {point(0, 0)}, {7, 1}, &fixed);
    EXPECT_EQ(k, platform::Point(3, -1));
}

TEST(SnappingSolver, NothingSnapsWhenSwitchedOffButTheDisplayListIsAlwaysNew)
{
    auto canvas = quietCanvas();
    const MNSnappingGeometryList fixed{point(10, 0)};
    // The list starts with an old record because the solver has to clear it even when it returns
    // early; otherwise the canvas would go on drawing feedback for a snap that is over.
    MNSnappingDisplayGeometryList display{MNLineSnappingDisplayGeometry::create("stale")};
    canvas->setSnappingEnabled(false);
    EXPECT_EQ(solve(*canvas, {point(9, 0)}, {0, 0}, &fixed, 1, &display), platform::Point(0, 0));
    EXPECT_TRUE(display.empty());
    canvas->setSnappingEnabled(true);
    display.push_back(MNLineSnappingDisplayGeometry::create("stale"));
    // Here snapping is on but the point is 80 away, so the list has to be emptied on the path that
    // searches and finds nothing.
    EXPECT_EQ(solve(*canvas, {point(90, 0)}, {0, 0}, &fixed, 1, &display), platform::Point(0, 0));
    EXPECT_TRUE(display.empty());
    EXPECT_EQ(solve(*canvas, {point(9, 0)}, {0, 0}, nullptr), platform::Point(0, 0)) << "no static set is empty";
}

// No group mode is set, so these are the weights of a new canvas. A bigger foreign group weighs
// less per geometry: 1.2 with 10 points, 0.3 with 100. Ungrouped objects are weighed down in a
// similar way once the dragged object sits in a group.
TEST(SnappingSolver, GroupModeOneWeighsOtherGroupsByTheirSize)
{
    struct Case {
        const char* name;
        int geometryInOtherGroup;
        bool draggedObjectInAGroup;
        float weight;
    };
    const Case cases[] = {
        {"a group of 10", 10, false, 1.2f},
        {"a group of 100", 100, false, 0.3f},
        {"50 ungrouped while the dragged object is grouped", 50, true, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = quietCanvas();
        auto cloud = PointCloud::make(canvas, c.geometryInOtherGroup);
        auto dragged = SnapBox::make(canvas, platform::Rect(0, 0, 10, 10));
        std::shared_ptr<MNGroupObject> draggedGroup;
        if (c.draggedObjectInAGroup) {
            draggedGroup = MNGroupObject::create(canvas);
            canvas->addObject(draggedGroup);
            draggedGroup->addSubObject(dragged);
            canvas->addObject(cloud);
        } else {
            auto other = MNGroupObject::create(canvas);
            canvas->addObject(other);
            other->addSubObject(cloud);
            canvas->addObject(dragged);
        }
        // Fetched once and kept, since the lookup below needs the same pointers that the solver
        // saw.
        const MNSnappingGeometryList fixed = cloud->snappingGeometry();
        // Without an open drag the solver keeps no list, and the lookup would give -1.
        canvas->beginSnappingForDrag();
        solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed);
        EXPECT_FLOAT_EQ(weightOf(*canvas, fixed.front().get()), c.weight);
        canvas->endSnappingForDrag();
    }
}

// The limit is inclusive: 300 geometries in a foreign group are kept and 301 are left out. The
// group that holds the dragged object is exempt, so 301 are kept there.
TEST(SnappingSolver, HeavyForeignGroupsAreLeftOut)
{
    struct Case {
        int geometry;
        bool containsDraggedObject;
        bool kept;
    };
    const Case cases[] = {{300, false, true}, {301, false, false}, {301, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.geometry << (c.containsDraggedObject ? " with" : " without"));
        auto canvas = quietCanvas();
        auto group = MNGroupObject::create(canvas);
        // The group joins the canvas first and receives its members afterwards, in both variants.
        canvas->addObject(group);
        auto cloud = PointCloud::make(canvas, c.geometry);
        group->addSubObject(cloud);
        auto dragged = SnapBox::make(canvas, platform::Rect(0, 0, 10, 10));
        if (c.containsDraggedObject)
            group->addSubObject(dragged);
        else
            canvas->addObject(dragged);
        const MNSnappingGeometryList fixed = cloud->snappingGeometry();
        canvas->beginSnappingForDrag();
        solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed);
        // Being left out shows as -1, so any weight from 0 up counts as kept.
        EXPECT_EQ(weightOf(*canvas, fixed.front().get()) >= 0, c.kept);
        canvas->endSnappingForDrag();
    }
}

TEST(SnappingSolver, GroupModeTwoOnlySnapsWithinTheDraggedObjectsGroups)
{
    auto canvas = quietCanvas();
    canvas->setSnappingGroupMode(2);
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    auto inside = PointCloud::make(canvas, 1, 0);
    // The half unit in y gives the two points different keys (0 and 50 hundredths), so they do not
    // share a bucket and similarity cannot affect the outcome.
    auto outside = PointCloud::make(canvas, 1, 0.5);
    auto dragged = SnapBox::make(canvas, platform::Rect(0, 0, 10, 10));
    group->addSubObject(inside);
    group->addSubObject(dragged);
    canvas->addObject(outside);
    MNSnappingGeometryList fixed = inside->snappingGeometry();
    const auto outsidePoint = outside->snappingGeometry();
    // The order fixes the indices used below: 0 is the point inside the dragged object's group, 1
    // the one outside.
    fixed.insert(fixed.end(), outsidePoint.begin(), outsidePoint.end());
    canvas->beginSnappingForDrag();
    solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed);
    EXPECT_GE(weightOf(*canvas, fixed[0].get()), 0);
    EXPECT_LT(weightOf(*canvas, fixed[1].get()), 0);
}

// Geometries with equal keys share a bucket, and the similarity test then settles their weight.
// Two that pass weigh 2 each; two that share a key but fail the test weigh 0. They stay in the
// list all the same, which the lookup's -1 would contradict.
TEST(SnappingSolver, CoincidingGeometryRaisesItsWeightAndDissimilarBucketsWeighNothing)
{
    auto canvas = quietCanvas();
    canvas->setSnappingGroupMode(0);
    // Two coinciding points: one bucket of two similar geometries.
    // Two lines with the same key whose starts lie apart: the key matches, the test does not.
    auto a = line(0, 0, 10, 0);
    // A height of 0.004 is written as 0.00 in the key, so both lines land in one bucket.
    auto b = line(0, 0.004, 10, 0.004);
    const MNSnappingGeometryList fixed{point(5, 5), point(5, 5), a, b};
    canvas->beginSnappingForDrag();
    solve(*canvas, {point(0, 0)}, {0, 0}, &fixed);
    EXPECT_FLOAT_EQ(weightOf(*canvas, fixed[0].get()), 2.0f);
    EXPECT_FLOAT_EQ(weightOf(*canvas, fixed[2].get()), 2.0f) << "0.004 apart is within 0.01: similar";
    // Slopes 1 and 1.004 share the key (slope in hundredths, crossing at 0) but the second
    // line's start lies 0.28 off the first line.
    auto d = line(0, 0, 10, 10);
    // The slope is 100.4 / 100 = 1.004. The start (100, 100.4) is 0.4 above the line y = x, which
    // is 0.4 / sqrt(2), about 0.28, measured at a right angle.
    auto e = line(100, 100.4, 0, 0);
    // The drag has to be closed before the next list, or the solver would go on using the first
    // one.
    canvas->endSnappingForDrag();
    const MNSnappingGeometryList apart{d, e};
    // This guards the premise: with different keys the lines would never meet in a bucket, and the
    // zero weights below would have another cause.
    ASSERT_EQ(d->similarityHashInformation(), e->similarityHashInformation());
    canvas->beginSnappingForDrag();
    solve(*canvas, {point(0, 0)}, {0, 0}, &apart);
    EXPECT_FLOAT_EQ(weightOf(*canvas, d.get()), 0.0f);
    EXPECT_FLOAT_EQ(weightOf(*canvas, e.get()), 0.0f);
}

// The cap is inclusive, and it drops the objects' geometry as a whole instead of cutting the list
// short: 5000 * 10 = 50000 are returned, 50001 give an empty list.
TEST(SnappingSolver, TheObjectPartOfTheStaticSetIsDroppedAboveTheCap)
{
    auto canvas = quietCanvas();
    for (int i = 0; i < 5000; ++i)
        canvas->addObject(PointCloud::make(canvas, 10));
    EXPECT_EQ(canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({}, std::nullopt).size(),
              50000u);
    auto extra = PointCloud::make(canvas, 1);
    canvas->addObject(extra);
    EXPECT_TRUE(canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({}, std::nullopt).empty());
    // Excluded objects are taken out before the count is compared with the cap, so excluding the
    // extra point brings the 50000 back.
    EXPECT_EQ(canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({extra}, std::nullopt).size(),
              50000u);
}

// The first argument takes objects away, and the second, when present, names the ones allowed.
// nullopt means no restriction: leaving out a gives the 3 points of b, allowing only a gives its
// 2.
TEST(SnappingSolver, TheUsualStaticSetSkipsExcludedAndHiddenObjects)
{
    auto canvas = quietCanvas();
    auto a = PointCloud::make(canvas, 2);
    auto b = PointCloud::make(canvas, 3);
    canvas->addObject(a);
    canvas->addObject(b);
    EXPECT_EQ(canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({a}, std::nullopt).size(), 3u);
    EXPECT_EQ(canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({}, MNBaseObjectList{a}).size(),
              2u);
}

TEST(SnappingSolver, SingleObjectModeScalesCopiesNotTheObjectsGeometry)
{
    auto canvas = quietCanvas();
    // The two creation steps are written out here because this class has no factory of its own.
    auto other = std::make_shared<CachingObject>();
    other->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    canvas->addObject(other);
    auto edited = SnapBox::make(canvas, platform::Rect(0, 0, 1, 1));
    canvas->addObject(edited);
    // Repetition brings out scaling in place: if the kept geometry itself were changed, the second
    // round would give 0.75 * 0.75 = 0.5625.
    for (int round = 0; round < 3; ++round) {
        const auto set =
            canvas->staticSnappingGeometryForSingleObjectsModeForObjectInCanvasForDraggingHandleOnlyAllowingObjectsAndSubObjects(
                edited, nullptr, nullptr, std::nullopt);
        ASSERT_EQ(set.size(), 1u) << "the edited object is excluded";
        EXPECT_FLOAT_EQ(set[0]->priority(), 0.75f);
        // Equal numbers are not enough; the address must differ, so that the object's own geometry
        // is left alone.
        EXPECT_NE(set[0].get(), other->cached[0].get());
    }
    EXPECT_FLOAT_EQ(other->cached[0]->priority(), 1.0f);
    // With snapping to objects switched off the set is empty, since objects are its one source in
    // this call.
    canvas->setSnapToObjects(false);
    EXPECT_TRUE(canvas
                    ->staticSnappingGeometryForSingleObjectsModeForObjectInCanvasForDraggingHandleOnlyAllowingObjectsAndSubObjects(
                        edited, nullptr, nullptr, std::nullopt)
                    .empty());
}

// The upright line at x = 1 is 1 away from the dragged line and the dot at x = 3 is farther. An
// unbounded factor for the dot would outweigh that distance and pull the line to the wrong place.
TEST(SnappingSolver, AZeroLengthStaticLineDoesNotBeatANearerMatch)
{
    auto canvas = quietCanvas();
    const MNSnappingGeometryList fixed{line(3, 5, 3, 5), line(1, -100, 1, 100)};
    EXPECT_EQ(solve(*canvas, {line(0, 0, 0, 10)}, {0, 0}, &fixed), platform::Point(1, 0));
}

// While a drag is open the list of the first solve is kept, and lists passed later are ignored.
// This spares weighing them on each mouse move but means that a caller must end the drag before
// new static geometry can take effect.
TEST(SnappingSolver, TheDragCacheKeepsTheFirstStaticList)
{
    auto canvas = quietCanvas();
    const MNSnappingGeometryList first{point(10, 0)};
    const MNSnappingGeometryList second{point(0, 10)};
    canvas->beginSnappingForDrag();
    EXPECT_EQ(solve(*canvas, {point(9, 0)}, {0, 0}, &first), platform::Point(1, 0));
    // The second list would have given (0, 1). The kept point (10, 0) is far from (0, 9), so
    // nothing snaps.
    EXPECT_EQ(solve(*canvas, {point(0, 9)}, {0, 0}, &second), platform::Point(0, 0)) << "still the first list";
    // A nested begin must not discard the kept list; (1, 0) is still the answer of the first one.
    canvas->beginSnappingForDrag();
    EXPECT_EQ(solve(*canvas, {point(9, 0)}, {0, 0}, &second), platform::Point(1, 0)) << "a second begin changes nothing";
    canvas->endSnappingForDrag();
    EXPECT_TRUE(canvas->cachedPrioritizedStaticGeometryForSnapping().empty());
    // Outside a drag each call weighs the list it is given, so the second list works at once.
    EXPECT_EQ(solve(*canvas, {point(0, 9)}, {0, 0}, &second), platform::Point(0, 1));
    EXPECT_TRUE(canvas->cachedPrioritizedStaticGeometryForSnapping().empty()) << "no cache outside a drag";
}

TEST(SnappingSolver, CanvasLinesAndRulerGuides)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize({400, 300});
    const auto lines = canvas->canvasBorderSnappingGeometry();
    const char* names[] = {"BorderLeft", "BorderBottom", "BorderRight", "BorderTop", "Mid X", "Mid Y"};
    // Stops the test before the loop, which would index past the end of a shorter list.
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[i]->perObjectIdentifier(), names[i]);
        // Canvas lines take part in alignment but not in equal spacing, which is meant for gaps
        // between objects.
        EXPECT_FALSE(lines[i]->supportsDistanceBasedSnapping());
        EXPECT_EQ(lines[i]->representedObject().get(), canvas.get());
    }
    // The static cast is not checked at run time; it relies on canvas lines being line geometry,
    // in the order of the name table above. Mid X is the upright line at half the width, 400 / 2 =
    // 200.
    const auto& midX = static_cast<const MNLineSnappingGeometry&>(*lines[4]);
    EXPECT_EQ(midX.startPoint(), platform::Point(200, 0));
    EXPECT_EQ(midX.endPoint(), platform::Point(200, 300));

    // The flag chooses the direction: true gives an upright guide at x = 120, false a level one at
    // y = 80. Each spans the whole canvas, so its other end follows the canvas size.
    canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(120, true));
    canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(80, false));
    const auto guides = canvas->rulerGuideSnappingGeometry();
    ASSERT_EQ(guides.size(), 2u);
    const auto& upright = static_cast<const MNLineSnappingGeometry&>(*guides[0]);
    const auto& level = static_cast<const MNLineSnappingGeometry&>(*guides[1]);
    EXPECT_EQ(upright.startPoint(), platform::Point(120, 0));
    EXPECT_EQ(upright.endPoint(), platform::Point(120, 300));
    EXPECT_EQ(level.startPoint(), platform::Point(0, 80));
    EXPECT_EQ(level.endPoint(), platform::Point(400, 80));
    // Two guides must be distinguishable although both names share a prefix. The rfind with
    // position 0 in the next check is a test for that prefix.
    EXPECT_NE(guides[0]->perObjectIdentifier(), guides[1]->perObjectIdentifier());
    EXPECT_EQ(guides[0]->perObjectIdentifier().rfind("Ruler Guide ", 0), 0u);

    // A point 3 from the guide snaps onto it; forcing guides off leaves it alone.
    canvas->setSnapToCanvasBorders(false);
    const platform::Point k = solve(*canvas, {point(123, 150)}, {0, 0}, nullptr);
    EXPECT_EQ(k, platform::Point(-3, 0));
    // The last three flags force off borders, guides and grid for this one call, while the canvas
    // settings stay as they are. The static list is null, so no source remains.
    const platform::Point off =
        canvas
            ->deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
                {point(123, 150)}, {0, 0}, nullptr, 1, nullptr, false, true, true, true);
    EXPECT_EQ(off, platform::Point(0, 0));
}

// The box covers 100 to 150 on both axes, so the point is 2 right of its left side and 1 above y =
// 150. Snapping to a line leaves movement along that line free, and the solver uses it to reach
// the other side as well: (-2, -1).
TEST(SnappingSolver, ALineSnapSlidesOntoASecondMatch)
{
    auto canvas = quietCanvas();
    auto box = SnapBox::make(canvas, platform::Rect(100, 100, 50, 50));
    const MNSnappingGeometryList fixed = box->snappingGeometry();
    MNSnappingDisplayGeometryList display;
    const platform::Point k = solve(*canvas, {point(102, 151)}, {0, 0}, &fixed, 1, &display);
    EXPECT_NEAR(k.x, -2, 1e-9);
    EXPECT_NEAR(k.y, -1, 1e-9);
    ASSERT_FALSE(display.empty());
    // The first record is the line of the best match, spanning the moved point and the edge.
    auto first = std::dynamic_pointer_cast<MNLineSnappingDisplayGeometry>(display.front());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->uniqueIdentifier().rfind("Line ", 0), 0u);
    // The number of coinciding points is left open; the corner that both snaps lead to makes at
    // least one likely to be shown.
    EXPECT_GE(countOf(display, MNPointSnappingDisplayGeometry::classInfo()), 1);
}

// The existing gaps are 60 - 40 = 20 and 110 - 80 = 30, and the dragged box stands 153 - 130 = 23
// after c. A gap of 20 needs a move of -3 and one of 30 a move of 7, which is beyond the capture
// distance of 5.
TEST(SnappingSolver, AFourthBoxSnapsToTheSpacingOfTheOthers)
{
    auto canvas = quietCanvas();
    auto a = SnapBox::make(canvas, platform::Rect(20, 100, 20, 20));
    auto b = SnapBox::make(canvas, platform::Rect(60, 100, 20, 20));  // 20 after a
    auto c = SnapBox::make(canvas, platform::Rect(110, 100, 20, 20)); // 30 after b
    auto dragged = SnapBox::make(canvas, platform::Rect(153, 100, 20, 20)); // 23 after c
    // The boxes must be on the canvas before the static set is collected from it; the dragged one
    // is then excluded by name.
    for (const auto& box : {a, b, c, dragged})
        canvas->addObject(box);
    const MNSnappingGeometryList fixed =
        canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({dragged}, std::nullopt);
    MNSnappingDisplayGeometryList display;
    const platform::Point k = solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed, 1, &display);
    EXPECT_NEAR(k.x, -3, 1e-6);
    EXPECT_NEAR(k.y, 0, 1e-9);

    std::vector<std::shared_ptr<MNDistanceSnappingDisplayGeometry>> markers;
    for (const auto& g : display)
        if (auto marker = std::dynamic_pointer_cast<MNDistanceSnappingDisplayGeometry>(g))
            markers.push_back(marker);
    // Two markers explain one spacing snap: the new gap beside the dragged box and the existing
    // gap it was matched to.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->uniqueIdentifier(), "DistanceNearFarPoint");
    EXPECT_NEAR(std::fabs(markers[0]->endPoint().x - markers[0]->startPoint().x), 20, 1e-6);
    // The identifier carries the serial number of a, whose gap to b is the one repeated.
    EXPECT_EQ(markers[1]->uniqueIdentifier(), "DistanceSnapping " + std::to_string(a->serialNumber()));
    // A marker may run in either direction, so the ends are sorted before comparing with the gap
    // from 40 to 60.
    EXPECT_NEAR(std::min(markers[1]->startPoint().x, markers[1]->endPoint().x), 40, 1e-6);
    EXPECT_NEAR(std::max(markers[1]->startPoint().x, markers[1]->endPoint().x), 60, 1e-6);
    EXPECT_FLOAT_EQ(markers[0]->zOrder(), 100.0f);
    EXPECT_EQ(display.front(), markers[0]) << "spacing markers come before the alignment lines";

    // This shows that the -3 came from spacing: the nearest box side is 23 away in x, and in y the
    // boxes are already aligned.
    canvas->setDistanceSnappingEnabled(false);
    EXPECT_EQ(solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed), platform::Point(0, 0));
}

// The dragged box is 217 - 200 = 17 after its neighbour. With four different gaps 15 is the
// nearest, hence -2. With a fifth the spacing snap is given up altogether, even though 15 is still
// among them and 14 would also be in range.
TEST(SnappingSolver, FiveDifferentGapsGiveNoSpacingSnap)
{
    struct Case {
        std::vector<double> gaps;
        double expected;
    };
    // Boxes 10 wide laid out leftwards from x = 200 with these gaps between them; the dragged
    // box starts 17 right of the last one, so a gap of 15 is 2 away.
    const Case cases[] = {
        {{11, 12, 13, 15}, -2},
        {{11, 12, 13, 14, 15}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gaps.size() << " gaps");
        auto canvas = quietCanvas();
        // Holds the right side of the box laid out last. For a gap of 11 it goes from 200 to 200 -
        // (10 + 11) = 179, and the new box covers 169 to 179, 11 short of the first box at 190.
        double right = 200;
        std::vector<std::shared_ptr<SnapBox>> boxes;
        boxes.push_back(SnapBox::make(canvas, platform::Rect(right - 10, 100, 10, 10)));
        for (double gap : c.gaps) {
            right -= 10 + gap;
            boxes.push_back(SnapBox::make(canvas, platform::Rect(right - 10, 100, 10, 10)));
        }
        MNSnappingGeometryList fixed;
        for (const auto& box : boxes) {
            canvas->addObject(box);
            const auto g = box->snappingGeometry();
            fixed.insert(fixed.end(), g.begin(), g.end());
        }
        auto dragged = SnapBox::make(canvas, platform::Rect(217, 100, 10, 10));
        const platform::Point k = solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed);
        EXPECT_NEAR(k.x, c.expected, 1e-6);
    }
}

// Without the frame this would snap: a and b are 20 apart and the dragged box stands 23 after b,
// so -3 would match. The frame surrounds them all, and its sides are much farther than 5 away, so
// it does not capture the box itself.
TEST(SnappingSolver, AnEnclosingFrameStopsSpacingSnaps)
{
    auto canvas = quietCanvas();
    auto a = SnapBox::make(canvas, platform::Rect(20, 100, 20, 20));
    auto b = SnapBox::make(canvas, platform::Rect(60, 100, 20, 20));
    auto frame = SnapBox::make(canvas, platform::Rect(0, 50, 400, 150));
    frame->edgesOnly = true;
    auto dragged = SnapBox::make(canvas, platform::Rect(103, 100, 20, 20));
    MNSnappingGeometryList fixed;
    for (const auto& box : {a, b, frame}) {
        const auto g = box->snappingGeometry();
        fixed.insert(fixed.end(), g.begin(), g.end());
    }
    EXPECT_EQ(solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed), platform::Point(0, 0));
}

TEST(SnappingSolver, ACanvasLeftInADragIsFreedAfterTeardown)
{
    // Declared outside the block so that it can be asked after the last local owner is gone.
    std::weak_ptr<MNObjectsContainer> weak;
    {
        auto canvas = MNObjectsContainer::create();
        weak = canvas;
        // The drag is left open on purpose, so the cache is still full when teardown runs. Should
        // anything in it keep the canvas alive, the weak pointer would not expire.
        canvas->beginSnappingForDrag();
        solve(*canvas, {point(3, 3)}, {0, 0}, nullptr);
        ASSERT_FALSE(canvas->cachedPrioritizedStaticGeometryForSnapping().empty()) << "canvas lines are cached";
        canvas->teardown();
    }
    EXPECT_TRUE(weak.expired());
}

// A point match settles x and y together, so there is no direction left to slide in. The point
// moves 10 - 9.2 = 0.8; the line at 10.5 was 1.3 away before and is still 0.5 off, so it gets no
// feedback.
TEST(SnappingSolver, ABestPointMatchClosesTheSecondAxis)
{
    auto canvas = quietCanvas();
    const MNSnappingGeometryList fixed{point(10, 10), line(10.5, 0, 10.5, 100)};
    MNSnappingDisplayGeometryList display;
    const platform::Point k = solve(*canvas, {point(9.2, 10)}, {0, 0}, &fixed, 1, &display);
    EXPECT_NEAR(k.x, 0.8, 1e-9);
    EXPECT_NEAR(k.y, 0, 1e-9);
    ASSERT_EQ(display.size(), 1u) << "the line does not coincide after the point snap: not shown";
    EXPECT_TRUE(std::dynamic_pointer_cast<MNPointSnappingDisplayGeometry>(display[0]));
}

TEST(SnappingSolver, ASpacingFartherThanTheThresholdIsDroppedWithItsMarkers)
{
    auto canvas = quietCanvas();
    // Gaps of 10 and 11 behind a box that stands 17 from its neighbour: the nearest spacing is
    // 6 away, beyond the capture distance of 5.
    MNSnappingGeometryList fixed;
    for (const platform::Rect& r : {platform::Rect(200, 100, 10, 10), platform::Rect(180, 100, 10, 10),
                                    platform::Rect(159, 100, 10, 10)}) {
        auto box = SnapBox::make(canvas, r);
        canvas->addObject(box);
        const auto g = box->snappingGeometry();
        fixed.insert(fixed.end(), g.begin(), g.end());
    }
    // The nearest spacing would be 11, reached by a move of 17 - 11 = 6. The markers must go
    // together with the rejected correction, or the canvas would show a spacing that the box does
    // not have.
    auto dragged = SnapBox::make(canvas, platform::Rect(227, 100, 10, 10));
    MNSnappingDisplayGeometryList display;
    EXPECT_EQ(solve(*canvas, dragged->snappingGeometry(), {0, 0}, &fixed, 1, &display), platform::Point(0, 0));
    EXPECT_EQ(countOf(display, MNDistanceSnappingDisplayGeometry::classInfo()), 0);
    // The boxes share y = 100 and the same height, so their level lines coincide without any move
    // and still give feedback.
    EXPECT_FALSE(display.empty()) << "the alignment itself is still shown";
}
