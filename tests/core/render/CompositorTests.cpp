// The compositor: mask planes, the render pass's sorting and wrapping, z ranges, currency, the
// plane hand-off, background requests and the union of outlines.

#include "CompositorTestSupport.h"
#include "PlaneTestSupport.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/paths/MNBasePathDistorterFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositorGroupObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/graphics/Path.h"
#include "tests/support/TestOutput.h"

#include <atomic>
#include <cmath>

using namespace compositortest;
using TestColorFillFilter = compositortest::TestColorFillFilter;
using TestShadowFilter = compositortest::TestShadowFilter;
// Puts a few shapes on a canvas, lets a compositor build a representation with planes for them,
// and compares the planes, the calls to the delegate or the drawn pixels with values worked out by
// hand. Most tests follow one path: change an object, call scene.rebuild(), look the
// representation up and read its planes, which are reused from one rebuild to the next. Plane
// changes reach the delegate in two steps, a prepare and a send, and scene.delegate->take()
// returns and empties the record, so it is called just before the step under test. Tests that need
// a delegate of their own build the compositor by hand and tear it down before its canvas.
MONDREL_REGISTER_CLASS_AT_LOAD(TestColorFillFilter)
MONDREL_REGISTER_CLASS_AT_LOAD(TestShadowFilter)
using platform::Rect;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

// Rebuilds the identifier that the compositor gives to its wrapping planes, so a test can look one
// up by name. The address ties the name to one representation: it fits only as long as the test
// keeps that same representation alive.
std::string withPointer(const char* prefix, const void* pointer)
{
    // The address is printed as a signed 64-bit decimal number, not in hexadecimal. The text must
    // match the compositor's own to the last character, or every lookup by it would find nothing.
    return prefix + std::to_string(std::int64_t(reinterpret_cast<std::intptr_t>(pointer)));
}

// Compares the four numbers one by one with non-fatal checks, so one run shows every number that
// is off. Callers pass a larger tolerance for bounds read back from a path and for snapped rects,
// where the arithmetic leaves small errors.
void expectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

} // namespace

// The plane is one point larger than the shape on each side, and everything inside the plane is
// measured from the plane's own corner. The test follows one rectangle through the three spaces:
// canvas points, device pixels and plane space.
TEST(CompositorMask, ARectangleGivesOneMaskPlaneGrownByOnePointWithItsClipRectInDevicePixels)
{
    Scene scene(platform::Size(400, 300), 2.0);
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 20, 30, 40));
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    ASSERT_TRUE(representation);
    // Has to be a fatal check, because the next line reads the first element.
    ASSERT_EQ(representation->planes().size(), 1u);
    auto mask = std::dynamic_pointer_cast<PathPlane>(representation->planes()[0]);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->identifier(), "mask");
    EXPECT_EQ(mask->sorting(), 0);
    EXPECT_EQ(mask->typeFlags(), 1u);
    // 10 - 1 = 9 and 20 - 1 = 19 for the corner, 30 + 2 = 32 and 40 + 2 = 42 for the size.
    expectRect(mask->rect(), Rect(9, 19, 32, 42));
    // At 2 pixels per point the 32 by 42 plane is 64 by 84 pixels. The rect starts at zero, not at
    // the plane's place on the canvas.
    expectRect(mask->pathClipRect(), Rect(0, 0, 2 * (30 + 2), 2 * (40 + 2)));
    ASSERT_TRUE(mask->pathDescriptor());
    // The path lies in plane space: the shape starts one point in.
    expectRect(mask->pathDescriptor()->pathRef()->pathBoundingBox(), Rect(1, 1, 30, 40), 1e-6);
    // A finished pass leaves both flags current. If one stayed out of date, the following pass
    // would take the object up again although nothing had changed.
    EXPECT_TRUE(representation->isContentCurrent());
    EXPECT_TRUE(representation->isGeometryCurrent());
}

// Walks one representation through the three ways of applying opacity. Fading several overlapping
// planes one by one would let the lower show through the upper: two opaque planes at 0.5 cover
// 0.75 where they overlap. So they are first drawn together in one plane, which is then faded
// once; a single plane needs only a faded copy.
TEST(CompositorRenderPass, OpacityWrapsOnePlaneInACopyAndSeveralInACollapsePlaneAndOpacityOneRemovesBoth)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    addFilter(rect, TestColorFillFilter::make(platform::Color::rgb(1, 0, 0)));
    rect->setOpacity(0.5f);
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    // Both names are made once and used after later rebuilds too, which relies on the compositor
    // keeping the same representation for the object.
    const std::string copyIdentifier = withPointer("Copy for opacity for ", representation.get());
    const std::string collapseIdentifier = withPointer("Collapse for ", representation.get());

    auto copy = representation->planeForIdentifier(copyIdentifier);
    ASSERT_TRUE(copy);
    // The mask and its copy. The colour fill adds no plane of its own, so there is still just one
    // visible plane to wrap.
    EXPECT_EQ(representation->planes().size(), 2u);
    EXPECT_DOUBLE_EQ(copy->opacity(), 0.5);
    // Just over the mask's 0 and far below the 1000 at which filter planes over the object begin.
    EXPECT_DOUBLE_EQ(copy->sorting(), 0.01);
    auto mask = representation->planeForIdentifier("mask");
    // The wrapped mask stays in the list of planes, but its link to the copy takes it out of the
    // visible ones. Without the link the shape would be drawn twice, once at full strength.
    EXPECT_EQ(mask->alreadyRepresentedByPlane(), copy);
    EXPECT_EQ(representation->allOrderedPlanesAndReturnOnlyVisible(true), (Representation::PlaneList{copy}));
    EXPECT_FALSE(representation->planeForIdentifier(collapseIdentifier));

    // A shadow makes two visible planes: one collapse plane replaces the copy.
    addFilter(rect, TestShadowFilter::make());
    scene.rebuild();
    // Looked up on the representation fetched before the shadow was added: the rebuild changed its
    // planes, not the representation itself.
    auto collapse = representation->planeForIdentifier(collapseIdentifier);
    ASSERT_TRUE(std::dynamic_pointer_cast<CombinePlane>(collapse));
    EXPECT_FALSE(representation->planeForIdentifier(copyIdentifier));
    EXPECT_EQ(collapse->sorting(), 500);
    // The same flag that the group tests below expect of their combine planes.
    EXPECT_EQ(collapse->typeFlags(), 0x200000u);
    EXPECT_DOUBLE_EQ(collapse->opacity(), 0.5);
    // The mask and the shadow plane. Both are represented by the collapse plane, which leaves it
    // as the only visible one.
    EXPECT_EQ(collapse->representingPlanes().size(), 2u);
    EXPECT_EQ(representation->allOrderedPlanesAndReturnOnlyVisible(true), (Representation::PlaneList{collapse}));

    rect->setOpacity(1.0f);
    scene.rebuild();
    EXPECT_FALSE(representation->planeForIdentifier(copyIdentifier));
    EXPECT_FALSE(representation->planeForIdentifier(collapseIdentifier));
    // With no wrapping plane left, the mask and the shadow are visible in their own right again.
    EXPECT_EQ(representation->allOrderedPlanesAndReturnOnlyVisible(true).size(), 2u);
}

// Each filter here makes two planes, one behind the mask and one over it by filter, so five planes
// come out of two filters and one shape. Sorting gives the order inside the representation, and
// the z order has to follow it strictly.
TEST(CompositorRenderPass, FilterPlanesAreSortedBehindOrOverTheMaskAndADisabledFilterLosesThem)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    // The first argument is the number of planes. The second decides the side: 0 puts them behind
    // the mask, 3 over it.
    auto shadow = TestShadowFilter::make(2, 0);
    auto glow = TestShadowFilter::make(2, 3);
    addFilter(rect, shadow);
    addFilter(rect, glow);
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    std::vector<double> sortings;
    for (const auto& plane : representation->planes())
        sortings.push_back(plane->sorting());
    // The mask keeps 0, the planes behind count down from -1000 and those over it count up from
    // 1000, which leaves room around the mask for wrapping planes such as the collapse plane at
    // 500.
    EXPECT_EQ(sortings, (std::vector<double>{-1001, -1000, 0, 1000, 1001}));
    // z order follows the sorting inside the representation's range.
    for (std::size_t i = 1; i < representation->planes().size(); ++i)
        EXPECT_LT(representation->planes()[i - 1]->zOrder(), representation->planes()[i]->zOrder());

    // Empties the record, so that the count of removals below covers only the rebuild after the
    // filter was disabled.
    scene.delegate->take();
    glow->setEnabled(false);
    // The object is marked by hand, so the test does not depend on setEnabled making the content
    // out of date.
    rect->markContentAsDirty();
    scene.rebuild();
    // 5 - 2 = 3: the two planes of the shadow and the mask stay.
    EXPECT_EQ(representation->planes().size(), 3u);
    EXPECT_EQ(scene.delegate->count("removed Filter"), 2u);
}

// Works without a canvas or an object: the range is set by hand and only the sharing of it is
// tested.
TEST(CompositorRepresentation, EightPlanesShareTheZRangeInTheOrderOfTheirSorting)
{
    auto compositor = MNCompositor::create(0);
    auto representation = Representation::create(compositor, nullptr);
    representation->setFromZRange(100);
    representation->setToZRange(180);
    // The planes are added from the highest sorting to the lowest, so the order found below can
    // only come from the sorting and not from the order of adding.
    for (int i = 7; i >= 0; --i) {
        auto plane = Plane::create<PathPlane>(representation, "p" + std::to_string(i), representation);
        plane->setSorting(i);
        representation->addPlane(plane);
    }
    representation->assignZOrderToPlanes();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(representation->planes()[i]->identifier(), "p" + std::to_string(i));
        // The range of 80 is split into 8 steps of 10, and a plane sits at the start of its step:
        // plane 0 at 100, plane 7 at 170. The end of the range, 180, is not given to a plane, so
        // the next range may begin there.
        EXPECT_DOUBLE_EQ(representation->planes()[i]->zOrder(), 100 + 10 * i);
    }
    representation->teardown();
    compositor->teardown();
}

// Checks the sharing of z space on two levels: objects on the canvas, then a group's parts and its
// members. Gaps between neighbouring ranges keep the planes of one object clear of those of the
// next.
TEST(CompositorRebuild, TopLevelObjectsAndGroupMembersGetTheirZRanges)
{
    Scene scene;
    std::vector<std::shared_ptr<MNRectObject>> shapes;
    for (int i = 0; i < 3; ++i)
        shapes.push_back(makeShape<MNRectObject>(scene.canvas, Rect(10 * i, 10, 5, 5)));
    scene.rebuild();
    // Three objects start 5000 / 3 = 1666.67 apart, counted from 1. Each range is 1250 long, three
    // quarters of that step, and the last quarter stays free: 1 to 1251, then 1667.67 to 2917.67.
    const double expected[3][2] = {{1, 1251}, {1667.6666666666667, 2917.6666666666667}, {3334.3333333333335, 4584.3333333333335}};
    for (int i = 0; i < 3; ++i) {
        auto representation = scene.representationOf(shapes[i]);
        EXPECT_NEAR(representation->fromZRange(), expected[i][0], 1e-9) << i;
        EXPECT_NEAR(representation->toZRange(), expected[i][1], 1e-9) << i;
    }

    // A group placed from 1 to 101 with two members.
    auto group = MNGroupObject::create(scene.canvas);
    // The last argument keeps the shape from becoming a top-level object of the canvas; it is
    // added to the group instead.
    auto a = makeShape<MNRectObject>(scene.canvas, Rect(0, 0, 5, 5), false);
    auto b = makeShape<MNRectObject>(scene.canvas, Rect(10, 0, 5, 5), false);
    group->addSubObject(a);
    group->addSubObject(b);
    MNCompositor::RepresentationSet used;
    // The rebuild is called directly here instead of through the scene, so the lock has to be
    // taken by hand around it. Calling it directly also allows a range of 100 for the group, which
    // keeps the expected numbers simple.
    scene.compositor->lockForExclusiveAccess();
    scene.compositor
        ->rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
            group, nullptr, used, 1, 101, {}, false, nullptr, nullptr);
    scene.compositor->unlockForExclusiveAccess();
    auto groupRepresentation = std::dynamic_pointer_cast<MNCompositorGroupObjectRepresentation>(scene.representationOf(group));
    ASSERT_TRUE(groupRepresentation);
    struct Range { double from, to, expectedFrom, expectedTo; };
    // Of the 100 units, 10 lie below the members, 70 are for the members and 10 lie above, with
    // gaps of 5 between: 1 to 11, 16 to 86, 91 to 101. Two members share the 70 in steps of 35 and
    // use nine tenths of a step, 31.5: 16 to 47.5 and 51 to 82.5.
    const Range ranges[] = {
        {groupRepresentation->belowFromZRange(), groupRepresentation->belowToZRange(), 1, 11},
        {groupRepresentation->fromZRange(), groupRepresentation->toZRange(), 16, 86},
        {groupRepresentation->aboveFromZRange(), groupRepresentation->aboveToZRange(), 91, 101},
        {scene.representationOf(a)->fromZRange(), scene.representationOf(a)->toZRange(), 16, 47.5},
        {scene.representationOf(b)->fromZRange(), scene.representationOf(b)->toZRange(), 51, 82.5},
    };
    for (const auto& range : ranges) {
        EXPECT_NEAR(range.from, range.expectedFrom, 1e-9);
        EXPECT_NEAR(range.to, range.expectedTo, 1e-9);
    }
    // A member's representation is linked to that of its group, not only placed inside its range.
    EXPECT_EQ(scene.representationOf(a)->superObjectRepresentation(), groupRepresentation);
}

// Separates the two phases of a rebuild. The first only brings the representations up to date with
// the objects, which shows what has become stale; the second renders and tells the delegate.
TEST(CompositorRebuild, AMoveMakesOnlyTheGeometryOutOfDateAndTheDelegateHearsGeometryUpdates)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    // The descriptor itself is kept and not a copy of its shape, so the comparison after the move
    // can tell a remade path from the old one even if both have the same outline.
    auto pathBefore = std::dynamic_pointer_cast<PathPlane>(representation->planeForIdentifier("mask"))->pathDescriptor();
    scene.delegate->take();

    rect->moveByDelta(5, 7);
    // Only the first phase runs, under the lock. A full rebuild would also render and set the
    // flags back to current before the test could read them.
    scene.compositor->lockForExclusiveAccess();
    scene.compositor->rebuildObjectRepresentations();
    scene.compositor->unlockForExclusiveAccess();
    EXPECT_TRUE(representation->isContentCurrent());
    EXPECT_FALSE(representation->isGeometryCurrent());

    scene.rebuild();
    auto mask = std::dynamic_pointer_cast<PathPlane>(representation->planeForIdentifier("mask"));
    // The shape now starts at 15, 17, and the plane one point before it: 14, 16. The size of 50 +
    // 2 is unchanged.
    expectRect(mask->rect(), Rect(14, 16, 52, 52));
    // The path stays relative to its plane: it is not remade for a move.
    EXPECT_EQ(mask->pathDescriptor(), pathBefore);
    const auto calls = scene.delegate->take();
    // The move must be heard as a geometry change and not as new contents, since a delegate that
    // draws planes into layers could then shift the layer instead of drawing it again.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "geometry mask"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "contents mask"), calls.end());
}

// Covers two rect helpers at their edges: the snapping to pixels with fractions, whole numbers and
// a zero scale, and the union with empty rects and an empty list.
TEST(CompositorGeometry, RectsSnapOutwardToDevicePixels)
{
    struct Case { Rect rect; double scale; Rect expected; };
    // The near edges round down and the far edges round up. At scale 2 the far edge 10.3 is pixel
    // 20.6, which becomes 21 and so 10.5 points. At scale 1, x runs from 10.3 to 15.3, which gives
    // 10 to 16 and a width of 6. A scale of 0 returns the rect as it is.
    const Case cases[] = {
        {Rect(0.3, 0.3, 10, 10), 2, Rect(0, 0, 10.5, 10.5)},
        {Rect(10.3, 20.6, 5, 5), 1, Rect(10, 20, 6, 6)},
        {Rect(1, 2, 3, 4), 1, Rect(1, 2, 3, 4)},
        {Rect(0.3, 0.3, 10, 10), 0, Rect(0.3, 0.3, 10, 10)},
    };
    for (const auto& c : cases)
        expectRect(Representation::snapRectOutwardToPixelsAtScale(c.rect, c.scale), c.expected, 1e-6);

    struct Union { std::vector<Rect> rects; Rect expected; };
    // An empty rect in first place is passed over, but one that comes later counts as a point: 0,
    // 0 joined with a unit rect at 1, 1 gives 0, 0, 2, 2. The order of the planes therefore
    // matters, and an empty list gives a zero rect.
    const Union unions[] = {
        {{Rect(0, 0, 0, 0), Rect(5, 5, 1, 1)}, Rect(5, 5, 1, 1)},
        {{Rect(1, 1, 1, 1), Rect(0, 0, 0, 0)}, Rect(0, 0, 2, 2)},
        {{}, Rect(0, 0, 0, 0)},
    };
    auto compositor = MNCompositor::create(0);
    auto representation = Representation::create(compositor, nullptr);
    for (const auto& u : unions) {
        Representation::PlaneList planes;
        for (const auto& r : u.rects) {
            // The planes need a representation to be created, but they are not added to it: the
            // union looks only at the list it is given.
            auto plane = Plane::create<PathPlane>(representation, "u", representation);
            plane->setRect(r);
            planes.push_back(plane);
        }
        expectRect(Representation::unionRectOfAllPlanes(planes), u.expected);
    }
    representation->teardown();
    compositor->teardown();
}

// Checks how the size of the output picture is derived, first from the canvas and then from a rect
// with a second, dividing scale. Only sizes are compared, not pixels.
TEST(CompositorOutputs, ACanvasOfFractionalSizeRendersIntoWholePixelsAtTheImageScale)
{
    Scene scene(platform::Size(100.7, 50.2));
    makeShape<MNRectObject>(scene.canvas, Rect(0, 0, 50, 25));
    auto image = scene.compositor->compositeImageFromObjectRepresentationsWithImageScale(2);
    ASSERT_TRUE(image);
    // The canvas is cut to whole points before scaling: 100.7 becomes 100 and then 200 pixels,
    // 50.2 becomes 50 and then 100. Scaling first would have given 201 across.
    EXPECT_EQ(image->size(), platform::Size(200, 100));
    // A back scale shrinks the rendered image.
    auto shrunk = scene.compositor->
        compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleAndImageBackScale(
            std::nullopt, Rect(0, 0, 200, 150), true, std::nullopt, 2, 2);
    ASSERT_TRUE(shrunk);
    // 200 by 150 points at scale 2 make 400 by 300 pixels, and the back scale of 2 halves them
    // again. The rect sets the size although it reaches beyond the canvas.
    EXPECT_EQ(shrunk->size(), platform::Size(200, 150));
}

// Joining many outlines one after another would make the intermediate path grow with each step.
// Here they are joined in groups of up to ten, and the results are joined again until one is left.
TEST(CompositorOutputs, TwentyFiveOutlinesMergeInBatchesOfTen)
{
    auto compositor = MNCompositor::create(0);
    auto representation = Representation::create(compositor, nullptr);
    Representation::PlaneList planes;
    for (int i = 0; i < 25; ++i) {
        auto plane = Plane::create<PathPlane>(representation, "o" + std::to_string(i), representation);
        // Each plane is 10 wide and starts 8 after the one before, so neighbours overlap by 2 and
        // the union is one unbroken strip.
        plane->setRect(Rect(i * 8, 0, 10, 10));
        // The path is given in plane space, from 0, 0, and the rect of the plane supplies its
        // place. The bounds checked below are right only if the merge shifts each path by its
        // plane's origin.
        plane->setPathDescriptor(MNPathDescriptor::create(platform::Path::fromRect(Rect(0, 0, 10, 10))));
        planes.push_back(plane);
    }
    Rect all;
    auto path = MNCompositor::
        combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
            planes, &all, false, false, false, 0.1);
    // 25 outlines make groups of 10, 10 and 5, so 3 remain, and those fit into one group. The list
    // is static and describes the last merge, so it has to be read before the empty merge further
    // down.
    EXPECT_EQ(MNCompositor::lastUnionMergeRounds(), (std::vector<std::size_t>{25, 3, 1}));
    ASSERT_TRUE(path);
    // The last plane starts at 24 * 8 = 192 and ends at 202.
    expectRect(path->pathRef()->pathBoundingBox(), Rect(0, 0, 24 * 8 + 10, 10), 1e-3);
    expectRect(all, Rect(0, 0, 24 * 8 + 10, 10));
    // Nothing to merge gives none.
    EXPECT_FALSE(MNCompositor::
        combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
            {}, nullptr, false, false, false, 0.1));
    // The representation is torn down while its compositor is still in working order, and the
    // compositor after it.
    representation->teardown();
    compositor->teardown();
}

// Fixes what happens when two changes to one plane fall into the same hand-off: the removal
// replaces the addition. A delegate must therefore accept the removal of a plane it was not told
// about before.
TEST(CompositorHandOff, APlaneAddedThenRemovedIsReportedOnlyAsRemoved)
{
    Scene scene;
    auto compositor = scene.compositor;
    auto representation = Representation::create(compositor, nullptr);
    auto plane = Plane::create<PathPlane>(representation, "passing", representation);
    representation->addPlane(plane);
    representation->removePlane(plane);
    // The prepare step collects the recorded changes and the send step delivers them. With only
    // the first, the delegate would have heard nothing by the time its record is read.
    compositor->prepareToSendObjectRepresentationPlaneChangesToDelegate();
    compositor->sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();
    EXPECT_EQ(scene.delegate->take(), (std::vector<std::string>{"removed passing"}));
    representation->teardown();
}

// The record of changes has to merge repeated changes before a hand-off and start afresh after it.
// Losing the second half would freeze a plane on screen after its first move.
TEST(CompositorHandOff, APlaneChangedSeveralTimesIsHandedOffOnceAndRecordedAgainAfterTheHandOff)
{
    Scene scene;
    auto compositor = scene.compositor;
    auto representation = Representation::create(compositor, nullptr);
    auto plane = Plane::create<PathPlane>(representation, "moving", representation);
    representation->addPlane(plane);
    // Does a whole hand-off and returns only what that one delivered, since take() empties the
    // record each time.
    const auto handOff = [&] {
        compositor->prepareToSendObjectRepresentationPlaneChangesToDelegate();
        compositor->sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();
        return scene.delegate->take();
    };
    EXPECT_EQ(handOff(), (std::vector<std::string>{"added moving"}));
    // Each pass hands the plane off once however often it changed, and a change after a
    // hand-off (or after the changes were forgotten) is recorded again.
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        // Rect, z order and opacity all count as geometry. The values depend on the pass (opacity
        // is 0.5, then a third, then a quarter), so each setter makes a real change every time
        // round.
        plane->setRect(Rect(pass, 0, 10, 10));
        plane->setZOrder(pass);
        plane->setOpacity(1.0 / (pass + 1));
        EXPECT_EQ(handOff(), (std::vector<std::string>{"geometry moving"}));
        // The second hand-off is empty: delivering the change has also cleared it.
        EXPECT_EQ(handOff(), (std::vector<std::string>{}));
    }
    plane->setRect(Rect(7, 0, 10, 10));
    // Drops the recorded change without delivering it. The plane keeps its new rect, but the
    // delegate is not told.
    compositor->forgetRecordedPlaneChanges();
    EXPECT_EQ(handOff(), (std::vector<std::string>{}));
    // Uses a new value, 8 instead of 7, so that the setter sees a change. It shows that forgetting
    // cleared the plane's mark as well, as otherwise this change would be taken for one already
    // recorded.
    plane->setRect(Rect(8, 0, 10, 10));
    EXPECT_EQ(handOff(), (std::vector<std::string>{"geometry moving"}));
    representation->teardown();
}

namespace {

// Keeps what each delivery handed over: the kind, the plane's identifier and where its copy sits.
class HandOffRecorder : public RecordingDelegate
{
public:
    // Reads the position from the plane that is handed over, at the moment of delivery. That shows
    // which state of the plane was delivered, which the strings of the base recorder do not.
    void compositorDidUpdateGeometryOfPlane(MNCompositor&, const PlanePointer& plane) override
    {
        delivered.push_back({"geometry", plane->identifier(), plane->rect().origin.x});
    }
    void compositorDidAddPlane(MNCompositor&, const PlanePointer& plane) override
    {
        delivered.push_back({"added", plane->identifier(), plane->rect().origin.x});
    }
    // One entry for a call. The comparison is exact on x too, which works because the tests use
    // whole numbers as positions.
    struct Delivery
    {
        std::string kind;
        std::string identifier;
        double x;
        bool operator==(const Delivery&) const = default;
    };
    std::vector<Delivery> delivered;
};

} // namespace

// Many planes added at once are handed over in the order of their unique identifiers, each once.
// Two hand-offs before one delivery (a second pass finishing before the first was delivered)
// merge: a plane moved in both is delivered once, as the second pass left it.
TEST(CompositorHandOff, CopiesComeInIdentifierOrderAndALaterHandOffReplacesAnEarlierOne)
{
    auto canvas = MNObjectsContainer::create();
    auto delegate = std::make_shared<HandOffRecorder>();
    auto compositor = MNCompositor::create(canvas, delegate, 0);
    // Without this, changes could start rebuilds and hand-offs of their own, and the test needs
    // full control over when each one happens.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    auto representation = Representation::create(compositor, nullptr);
    std::vector<Plane::PlanePointer> planes;
    for (int i = 0; i < 40; ++i) {
        auto plane = Plane::create<PathPlane>(representation, "p" + std::to_string(i), representation);
        // The position repeats the index, so a delivered entry shows by its x as well as by its
        // name which plane it belongs to.
        plane->setRect(Rect(i, 0, 1, 1));
        representation->addPlane(plane);
        planes.push_back(plane);
    }
    compositor->prepareToSendObjectRepresentationPlaneChangesToDelegate();
    compositor->sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();
    // A sorted copy, because the original list must keep its order: the planes are picked from it
    // by index further down. The expected order does not depend on the order of adding.
    auto byIdentifier = planes;
    std::sort(byIdentifier.begin(), byIdentifier.end(),
              [](const auto& a, const auto& b) { return a->globalUniqueIdentifier() < b->globalUniqueIdentifier(); });
    std::vector<HandOffRecorder::Delivery> expected;
    for (const auto& plane : byIdentifier)
        expected.push_back({"added", plane->identifier(), plane->rect().origin.x});
    EXPECT_EQ(delegate->delivered, expected);

    delegate->delivered.clear();
    // The first set moves to 103, 105 and 107. It is prepared but not sent, so it is still waiting
    // when the second set is prepared.
    for (int i : {3, 5, 7})
        planes[i]->setRect(Rect(100 + i, 0, 1, 1));
    compositor->prepareToSendObjectRepresentationPlaneChangesToDelegate();
    // Plane 5 moves again, to 205, and plane 9 for the first time, to 209. Plane 5 is now in both
    // sets.
    for (int i : {5, 9})
        planes[i]->setRect(Rect(200 + i, 0, 1, 1));
    compositor->prepareToSendObjectRepresentationPlaneChangesToDelegate();
    compositor->sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();
    std::vector<Plane::PlanePointer> moved{planes[3], planes[5], planes[7], planes[9]};
    std::sort(moved.begin(), moved.end(),
              [](const auto& a, const auto& b) { return a->globalUniqueIdentifier() < b->globalUniqueIdentifier(); });
    expected.clear();
    // The expected positions are read from the live planes, which hold the last values: 103, 205,
    // 107 and 209. Plane 5 appears once; a delivery of both sets would have listed it twice.
    for (const auto& plane : moved)
        expected.push_back({"geometry", plane->identifier(), plane->rect().origin.x});
    EXPECT_EQ(delegate->delivered, expected);
    // Makes sure that the live plane really holds the second value, since the comparison above
    // took its number from there.
    EXPECT_EQ(planes[5]->rect().origin.x, 205);
    // Torn down from the inside out: the representation, then its compositor, then the canvas the
    // compositor was made with.
    representation->teardown();
    compositor->teardown();
    canvas->teardown();
}

// A caller waiting for the completion must get it even when the delegate stops the pass. The
// changes found so far are kept back rather than lost.
TEST(CompositorRebuild, ACancelledRebuildStillCompletesButDeliversNoPlanes)
{
    Scene scene;
    makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    scene.delegate->cancelOnBegin = true;
    bool completed = false;
    // With false as the first argument the completion has run by the time the call returns, so no
    // run loop is needed here.
    scene.compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    // The begin and the end still come as a pair, with no plane call between them.
    EXPECT_EQ(scene.delegate->take(), (std::vector<std::string>{"willBeginRebuild", "didEndRebuild"}));
    EXPECT_FALSE(scene.compositor->isCurrentlyRebuilding());
    // The held-back changes go out with the next hand-off.
    scene.delegate->cancelOnBegin = false;
    scene.rebuild();
    // Exactly once: the addition held back by the cancelled pass and the new pass merge into one
    // call.
    EXPECT_EQ(scene.delegate->count("added mask"), 1u);
}

// Holding the lock makes the compositor look busy. The requests must neither block the main thread
// nor get lost, so they wait for a retry, and all three completions have to come from it.
TEST(CompositorRebuild, EveryBackgroundRequestOfABusyCompositorGetsItsCompletionFromTheRetryOnTheMainLoop)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    // Atomic because it is read here while a background pass may be under way.
    std::atomic<int> completions{0};
    scene.compositor->lockForExclusiveAccess();
    for (int i = 0; i < 3; ++i)
        scene.compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(true, [&] { ++completions; });
    EXPECT_TRUE(scene.compositor->hasPendingRetry());
    // Nothing can have been answered yet: the lock is still held and the main loop has not run.
    EXPECT_EQ(completions.load(), 0);
    // Has to come before the loop below. With the lock still held the retry would find the
    // compositor busy each time and the wait would run into its limit.
    scene.compositor->unlockForExclusiveAccess();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return completions.load() == 3; }, 30.0));
    scene.compositor->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
    // The main loop is run again rather than blocked, so that work which the background pass has
    // queued on it can still finish.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !scene.compositor->isCurrentlyRebuilding(); }, 30.0));
    EXPECT_TRUE(scene.representationOf(rect));
    EXPECT_FALSE(scene.compositor->hasPendingRetry());
    // Every rebuild has left the group of running drawing calls.
    EXPECT_TRUE(MNDrawingContextProvider::blockUntilAllDrawingCallsAreDoneExecuting(5.0));

    // A torn-down compositor answers at once instead of retrying.
    scene.compositor->teardown();
    bool answered = false;
    scene.compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(true, [&] { answered = true; });
    // Checked without running the main loop: the answer comes inside the call itself. A retry
    // would be pointless, as a torn-down compositor will not become free again.
    EXPECT_TRUE(answered);
    EXPECT_FALSE(scene.compositor->hasPendingRetry());
}

// A teardown that waited for a background pass must find the pass holding no reference: were
// the worker still to hold one, the owner's last release could leave the compositor, and the
// objects it still holds, to be destroyed on the worker while the main thread goes on. Only the
// hand-back queued on the main loop may still hold it. The worker lets go just before it opens
// the lock, so a late release shows only now and then; the rounds give it the chance.
TEST(CompositorRebuild, ATeardownThatWaitedForABackgroundPassLeavesTheWorkerHoldingNoReference)
{
    for (int round = 0; round < 200; ++round) {
        Scene scene;
        makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
        // Taken before the request, so it counts only the references that exist without a pass.
        // The later counts are compared with it and not with a fixed number.
        const long ownReferences = scene.compositor.use_count();
        std::atomic<bool> answered{false};
        scene.compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(true, [&] { answered = true; });
        // Called straight after the request, so it meets a pass that is waiting, running or just
        // finished, which differs from round to round.
        scene.compositor->teardown();
        // The one extra reference belongs to the hand-back on the main loop. It cannot have run
        // yet, since this thread has not gone back to its loop. A fatal check, so the first bad
        // round ends the test and its number is shown.
        ASSERT_EQ(scene.compositor.use_count(), ownReferences + 1) << "round " << round;
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return answered.load(); }, 30.0));
        // Running the hand-back has let go of the last extra reference, so the owner alone again
        // decides when the compositor is destroyed.
        EXPECT_EQ(scene.compositor.use_count(), ownReferences);
    }
}

// One unusable object must not stop the pass. The rectangle a billion points wide gets no
// representation, and the other one is rendered as usual.
TEST(CompositorRebuild, AnInvalidObjectGetsNoPlanesWhileTheRestRenders)
{
    Scene scene;
    auto good = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    auto huge = makeShape<MNRectObject>(scene.canvas, Rect(0, 0, 1e9, 10));
    scene.rebuild();
    EXPECT_TRUE(scene.representationOf(good));
    EXPECT_FALSE(scene.representationOf(huge));
    auto image = scene.compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    ASSERT_TRUE(image);
    // The size comes from the canvas, so the huge object has no influence on it.
    EXPECT_EQ(image->size(), platform::Size(400, 300));
}

// A group whose members are plain opaque shapes can be worked out on paths and stays a vector
// drawing. A shadow picture or a translucent member rules that out, and the result is then drawn
// by commands in one combine plane.
TEST(CompositorGroups, CombineModesMakeVectorPlanesWherePossibleAndCombinePlanesOtherwise)
{
    // One row gives the mode, what makes the members harder to combine, the planes expected of the
    // group and the first command of its combine plane. -1 stands for no combine plane.
    struct Case
    {
        std::int32_t mode;
        bool shadowOnFirst;
        bool translucentSecond;
        std::vector<std::string> ownPlanePrefixes;
        std::int32_t firstCommand;
    };
    // Subtracting and intersecting give one path each. Excluding gives two subtractions, since
    // each member keeps the part that the other does not cover. Modes 1 and 2 come back with a
    // shadow and with opacity, which turns them into a clip-out and a clip-in.
    const Case cases[] = {
        {1, false, false, {"Path Path Substract of "}, -1},
        {2, false, false, {"Path Path Intersect of "}, -1},
        {3, false, false, {"Path Path Substract of ", "Path Path Substract of "}, -1},
        {1, true, false, {"Combine Plane for Planes "}, PlanesCommand::kClipOut},
        {2, false, true, {"Combine Plane for Planes "}, PlanesCommand::kClipIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Scene scene;
        auto group = MNGroupObject::create(scene.canvas);
        auto a = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 100, 100), false);
        auto b = makeShape<MNEllipseObject>(scene.canvas, Rect(60, 60, 100, 100), false);
        group->addSubObject(a);
        group->addSubObject(b);
        // Set on the second member, the upper one: it says how that member acts on what lies below
        // it in the group.
        b->setEnclosingGroupObjectCombineMode(c.mode);
        if (c.shadowOnFirst)
            addFilter(a, TestShadowFilter::make(1, 0, 4, true));
        if (c.translucentSecond)
            b->setOpacity(0.5f);
        scene.canvas->addObject(group);
        scene.rebuild();
        auto representation = scene.representationOf(group);
        ASSERT_TRUE(representation);
        // Notes the matching prefix of each plane, in the order of the planes. A plane with
        // another name adds nothing here and is caught by the comparison of the number of planes.
        std::vector<std::string> prefixes;
        for (const auto& plane : representation->planes())
            for (const auto& prefix : c.ownPlanePrefixes)
                if (plane->identifier().rfind(prefix, 0) == 0) {
                    prefixes.push_back(prefix);
                    // A plane counts once, even though the row for mode 3 lists the same prefix
                    // twice.
                    break;
                }
        EXPECT_EQ(prefixes, c.ownPlanePrefixes);
        EXPECT_EQ(representation->planes().size(), c.ownPlanePrefixes.size());
        if (c.firstCommand >= 0) {
            auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->planes()[0]);
            ASSERT_TRUE(combine);
            EXPECT_EQ(combine->typeFlags(), 0x200000u);
            // The first command has to set up the clipping, because it can act only on what is
            // drawn after it.
            auto first = std::dynamic_pointer_cast<PlanesCommand>(combine->combinePlaneCommands().front());
            ASSERT_TRUE(first);
            EXPECT_EQ(first->commandType(), c.firstCommand);
        } else {
            // The members' masks are hidden behind the results.
            EXPECT_FALSE(scene.representationOf(a)->planeForIdentifier("mask")->isVisible());
            EXPECT_FALSE(scene.representationOf(b)->planeForIdentifier("mask")->isVisible());
        }
        // What is drawn: only the group's own planes (and the unhidden shadow, if any).
        const auto drawn = scene.compositor->visiblePlanesOfObjects(std::nullopt);
        for (const auto& plane : drawn)
            EXPECT_TRUE(plane->isVisible());
    }
}

namespace {

// A filter that reads what lies below its object.
class BackdropReader : public MNBaseFilter
{
public:
    // This answer alone makes the object wait: its picture depends on the ones below, which must
    // be finished first.
    bool dependsOnCompositorImages() const override { return true; }
    std::int32_t filterType() const override { return 3; }
};

class WaveRecorder : public RecordingDelegate
{
public:
    // Called after each wave with the number rendered so far and the number to render in the whole
    // pass. The first number is a running total: 2 of 3 and then 3 of 3 means waves of two and of
    // one.
    void compositorDidRenderNumberOfObjectRepresentationsOfTotalObjectRepresentationsToRender(
        MNCompositor&, std::int64_t completed, std::int64_t total) override
    {
        waves.emplace_back(completed, total);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> waves;
};

} // namespace

// Objects that do not depend on each other render in one wave, and a reader of the backdrop waits
// for those below it. The second half shows that it waits only for objects that are out of date.
TEST(CompositorRenderPass, AnObjectReadingTheCanvasBelowIsRenderedInALaterWave)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(200, 200));
    auto delegate = std::make_shared<WaveRecorder>();
    auto compositor = MNCompositor::create(canvas, delegate, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    makeShape<MNRectObject>(canvas, Rect(0, 0, 10, 10));
    makeShape<MNRectObject>(canvas, Rect(20, 0, 10, 10));
    // Added last, so it lies above the other two. It does not touch either of them, and it still
    // waits: the order counts here, not an overlap.
    auto reader = makeShape<MNRectObject>(canvas, Rect(40, 0, 10, 10));
    addFilter(reader, std::make_shared<BackdropReader>());
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(delegate->waves, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 3}, {3, 3}}));
    // Nothing out of date below: one wave.
    delegate->waves.clear();
    // Only the reader is out of date now, so the total falls to 1 as well: objects that are
    // current are not counted.
    reader->markContentAsDirty();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(delegate->waves, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}}));
    compositor->teardown();
    canvas->teardown();
}

// A group renders once every member is current, so nesting sets the waves: the shapes first,
// then the groups holding only shapes, then the group holding a group. A change inside the
// inner group renders the shape and both groups again, one wave each; everything ends current.
TEST(CompositorRenderPass, NestedGroupsRenderInWavesAfterTheirMembers)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(200, 200));
    auto delegate = std::make_shared<WaveRecorder>();
    auto compositor = MNCompositor::create(canvas, delegate, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    // Makes a group without putting it on the canvas, so that it can become either a top-level
    // object or a member of another group.
    const auto groupOf = [&](std::initializer_list<std::shared_ptr<MNBaseObject>> members) {
        auto group = MNGroupObject::create(canvas);
        for (const auto& member : members)
            group->addSubObject(member);
        return group;
    };
    const auto shape = [&](double x) { return makeShape<MNRectObject>(canvas, Rect(x, 0, 8, 8), false); };
    auto first = groupOf({shape(0), shape(10), shape(20)});
    auto innerShape = shape(50);
    auto inner = groupOf({innerShape});
    // The outer group holds a shape and a group. The shape is ready after the first wave, but the
    // inner group only after the second, which is why the outer one needs a third.
    auto outer = groupOf({shape(40), inner});
    canvas->addObject(first);
    canvas->addObject(outer);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // 8 representations: five shapes, then `first` and `inner`, then `outer`.
    EXPECT_EQ(delegate->waves, (std::vector<std::pair<std::int64_t, std::int64_t>>{{5, 8}, {7, 8}, {8, 8}}));

    delegate->waves.clear();
    // Marks only the innermost shape. The change still has to reach both groups around it, since
    // their results are made from it, while the group `first` and the other shapes stay out of the
    // count of 3.
    innerShape->markContentAsDirty();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(delegate->waves, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {2, 3}, {3, 3}}));
    // The group `first` is included although the second pass left it alone, so the check covers
    // both rendered and skipped representations.
    for (const auto& object : std::initializer_list<std::shared_ptr<MNBaseObject>>{first, inner, outer, innerShape}) {
        const auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(object, {});
        ASSERT_TRUE(representation);
        EXPECT_TRUE(representation->isContentCurrent());
        EXPECT_TRUE(representation->isGeometryCurrent());
    }
    compositor->teardown();
    canvas->teardown();
}

TEST(CompositorPixelAlignment, VisiblePlanesGetWholePixelCopiesThatGoAwayInFullRendering)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(11.3, 21.6, 5, 5));
    scene.compositor->setRenderingMode(1);
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    auto mask = representation->planeForIdentifier("mask");
    auto copy = representation->planeForIdentifier("PixelAlignCollapse mask");
    ASSERT_TRUE(copy);
    // The plane itself keeps its fractions: 11.3 - 1 = 10.3 and 21.6 - 1 = 20.6, with a size of 5
    // + 2 = 7.
    expectRect(mask->rect(), Rect(10.3, 20.6, 7, 7), 1e-6);
    // Snapped outwards at one pixel per point: x from 10.3 to 17.3 becomes 10 to 18, y from 20.6
    // to 27.6 becomes 20 to 28. Both sides are then 8.
    expectRect(copy->rect(), Rect(10, 20, 8, 8), 1e-6);
    EXPECT_EQ(copy->typeFlags(), 0x40000000u);
    // The copy takes over the mask's place in the stack; another z order could move the shape over
    // or under its neighbours.
    EXPECT_EQ(copy->zOrder(), mask->zOrder());
    EXPECT_EQ(mask->alreadyRepresentedByPlane(), copy);

    scene.compositor->setRenderingMode(0);
    scene.rebuild();
    EXPECT_FALSE(representation->planeForIdentifier("PixelAlignCollapse mask"));
    // Removing the copy must also end the mask's state of being represented, or the shape would
    // not be drawn at all.
    EXPECT_TRUE(mask->isVisible());
}

// The preview keeps the proportions of the canvas, and the box is given in points while the
// picture is measured in pixels.
TEST(CompositorOutputs, PreviewsFitTheirBoxAndRefuseEmptySizes)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(200, 100));
    makeShape<MNRectObject>(canvas, Rect(10, 10, 50, 50));
    auto preview = MNCompositor::
        imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            canvas, platform::Size(50, 50), 2, true, false, std::nullopt);
    ASSERT_TRUE(preview);
    // A canvas of 200 by 100 fits a box of 50 by 50 at min(50 / 200, 50 / 100) = 0.25. That makes
    // 50 by 25 points, or 100 by 50 pixels at scale 2.
    EXPECT_EQ(preview->size(), platform::Size(100, 50));
    // A box without width would lead to a scale of zero and an empty picture. The answer is no
    // picture, and the same goes for an image scale of 0 below.
    EXPECT_FALSE(MNCompositor::
        imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            canvas, platform::Size(0, 50), 2, true, false, std::nullopt));
    EXPECT_FALSE(MNCompositor::
        imageFromObjectsContainerWithImageScaleAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            canvas, 0, 2, true, false, std::nullopt));
    canvas->teardown();
}

// A zero rect stands for the whole page and not for an empty area. The canvas has no objects, so
// the pixels show the background alone.
TEST(CompositorOutputs, AZeroRectDrawsTheBackgroundOverTheWholePage)
{
    Scene scene(platform::Size(40, 30));
    scene.rebuild();
    auto provider = scene.compositor->drawingContextProvider();
    // 80 by 60 pixels are the 40 by 30 points of the canvas at the image scale of 2 given to the
    // drawing call.
    auto context = provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(80, 60, 1);
    // Drawing has to lie between this call and the matching end, which also gives up the context
    // and returns the picture. The context must not be used after that.
    MNCompositor::beginDrawingToDrawingContext(context);
    scene.compositor->
        drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
            std::nullopt, Rect(0, 0, 0, 0), false, platform::Color::rgb(0, 0, 1), *context, true, 2);
    auto image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context)->createCGImageRef();
    // The far corner is covered as well as the near one.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{79, 59}}) {
        // The address of a pixel of 4 bytes. Rows are stepped by bytesPerRow and not by width
        // times 4, because a row may carry padding at its end.
        const auto* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
        // Byte 0 holds blue and byte 3 alpha, so full values in both mean opaque background at
        // this corner.
        EXPECT_EQ(p[0], 255) << x << "," << y;
        EXPECT_EQ(p[3], 255) << x << "," << y;
    }
}

namespace {

// A distorter that leaves every point where it is.
class Distorter : public MNBasePathDistorterFilter
{
public:
    // Returning the path unchanged keeps the outline at the same bounds with or without this
    // filter. Whether it was left behind can therefore be seen only in the list of filters.
    PathPointer alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer&, const platform::Rect&, std::int32_t, const MNBaseObject*) const override
    {
        return path;
    }
};

} // namespace

// Conversion reads the planes of the last rebuild, so the scene is rebuilt first. The same object
// is turned into bare paths, into a path object with its style, and into a path object made from
// one of its filters.
TEST(CompositorOutputs, AnObjectBecomesAPathObjectWithItsStyleLessDistortersAndAFilterWithItsPlanes)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 20, 30, 40));
    auto shadow = TestShadowFilter::make(1, 0, 5);
    addFilter(rect, shadow);
    addFilter(rect, std::make_shared<Distorter>());
    rect->setOpacity(0.75f);
    rect->setUserName(std::string("box"));
    scene.rebuild();

    EXPECT_TRUE(scene.compositor->canConvertObjectToPathObject(rect));
    auto descriptors = scene.compositor->convertObjectToPathDescriptors(rect);
    ASSERT_TRUE(descriptors);
    ASSERT_EQ(descriptors->size(), 1u);
    // The paths come back in canvas space, at 10, 20, although the mask plane keeps its path in
    // plane space, at 1, 1.
    expectRect((*descriptors)[0]->pathRef()->pathBoundingBox(), Rect(10, 20, 30, 40), 1e-6);

    auto pathObject = scene.compositor->convertObjectToPathObject(rect);
    ASSERT_TRUE(pathObject);
    expectRect(pathObject->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect(10, 20, 30, 40), 1e-3);
    EXPECT_FLOAT_EQ(pathObject->opacity(), 0.75f);
    EXPECT_EQ(pathObject->userName(), std::optional<std::string>("box"));
    const auto& filters = pathObject->filterCollection()->filters();
    // Of the two filters only the shadow is carried over; the distorter stays behind.
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestShadowFilter>(filters[0]));

    auto fromFilter = scene.compositor->convertFilterToPathObjectOfObject(shadow, rect);
    ASSERT_TRUE(fromFilter);
    // The shadow is the shape moved by its offset of 5 both ways: 10 + 5 = 15 and 20 + 5 = 25, at
    // the same size.
    expectRect(fromFilter->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), Rect(15, 25, 30, 40), 1e-3);

    // Without a representation nothing converts.
    auto loose = makeShape<MNRectObject>(scene.canvas, Rect(0, 0, 5, 5), false);
    EXPECT_FALSE(scene.compositor->canConvertObjectToPathObject(loose));
    EXPECT_FALSE(scene.compositor->convertObjectToPathObject(loose));
    EXPECT_FALSE(scene.compositor->convertObjectToPathDescriptors(loose));
}

// The pixel counterpart of the exclude case above: it draws the group and looks at one point in
// each of the three areas. Different fills help whoever opens the picture that is written, while
// the checks need only the alpha.
TEST(CompositorGroups, ExcludeAtDrawingTimeLeavesTheOverlapEmpty)
{
    Scene scene(platform::Size(200, 120), 1.0);
    auto group = MNGroupObject::create(scene.canvas);
    auto a = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 100, 100), false);
    auto b = makeShape<MNRectObject>(scene.canvas, Rect(60, 10, 100, 100), false);
    addFilter(a, TestColorFillFilter::make(platform::Color::rgb(1, 0, 0)));
    addFilter(b, TestColorFillFilter::make(platform::Color::rgb(0, 0, 1)));
    group->addSubObject(a);
    group->addSubObject(b);
    b->setEnclosingGroupObjectCombineMode(3);
    // A shadow picture on the left: the exclusion is drawn, not computed on paths.
    addFilter(a, TestShadowFilter::make(1, 0, 4, true));
    scene.canvas->addObject(group);
    // There is no rebuild before this: making the picture rebuilds first, and this is why the
    // representation looked up next exists.
    auto image = scene.compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    ASSERT_TRUE(image);
    auto representation = scene.representationOf(group);
    ASSERT_EQ(representation->planes().size(), 1u);
    auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->planes()[0]);
    ASSERT_TRUE(combine);
    EXPECT_EQ(combine->combinePlaneCommands().size(), 4u);

    const auto pixels = image->createCGImageRef();
    // Leaves the picture on disk, so that it can be looked at when one of the alpha checks fails.
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-compositor-exclude.png"), pixels));
    const auto alphaAt = [&](int x, int y) {
        // Rows are counted from the other end in the picture: y = 60 of 120 rows is row 120 - 1 -
        // 60 = 59. The + 3 picks the alpha byte of the pixel.
        return pixels.data()[std::size_t(pixels.height() - 1 - y) * pixels.bytesPerRow() + std::size_t(x) * 4 + 3];
    };
    // The first shape covers x from 10 to 110 and the second from 60 to 160. So 30 lies in the
    // first only, 85 in the overlap from 60 to 110, and 140 in the second only.
    EXPECT_EQ(alphaAt(30, 60), 255);  // left only
    EXPECT_EQ(alphaAt(85, 60), 0);    // both: left out
    EXPECT_EQ(alphaAt(140, 60), 255); // right only
}

namespace {

// A rectangle drawn as a picture: it records the pixel size asked of it and answers a small
// picture, with a clip path when asked to.
class PictureRect : public MNRectObject
{
public:
    // Makes the compositor ask for a mask picture instead of a path, which is the way under test
    // here.
    bool supportsPathDescriptor() const override { return false; }
    // Notes the requested size and returns a tiny picture, so even the request for the largest
    // context costs next to no memory. The clip is an ellipse filling the requested size, and it
    // is handed back only if the caller gave a place for it.
    std::shared_ptr<MNImageDescriptor>
    untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
        platform::Size size, const OptionalTransform&, const std::string&, MNBaseCompositor*,
        std::shared_ptr<MNPathDescriptor>* clip) const override
    {
        requested.push_back(size);
        if (withClip && clip)
            *clip = MNPathDescriptor::create(platform::Path::fromEllipseInRect(Rect(0, 0, size.width, size.height)));
        // Small whatever the size: only the size asked for matters here.
        return MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(platform::Size(4, 4), std::nullopt);
    }
    // Mutable because the method that adds to it is const.
    mutable std::vector<platform::Size> requested;
    bool withClip = false;
};

} // namespace

// A drawing context has a largest side of 65536 pixels. The compositor has to lower the scale of a
// wide picture until it fits and note the lowered scale on the plane, as otherwise the picture
// would be shown at the wrong size.
TEST(CompositorMask, PicturesAreMadeAtTheContentsScaleReducedToFitOneDrawingContext)
{
    struct Case { Rect rect; double scale; bool withClip; double expectedScale; std::size_t planes; };
    // The second row is 12000 + 2 = 12002 points wide, which at scale 8 would need 96016 pixels.
    // The scale drops to 8 * 65536 / 96016, about 5.46. With a clip path there are three planes
    // instead of one: the mask, the clip and their combination.
    const Case cases[] = {
        {Rect(10, 10, 100, 50), 2, false, 2, 1},
        // 12,000 points at 8 pixels per point would exceed the largest context: reduced.
        {Rect(0, 0, 12000, 2), 8, false, 65536.0 / (8 * 12002) * 8, 1},
        {Rect(10, 10, 100, 50), 1, true, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // The canvas is wider than the widest picture, so the canvas does not cut into the row
        // with 12000 points.
        Scene scene(platform::Size(12100, 300), c.scale);
        auto picture = makeShape<PictureRect>(scene.canvas, c.rect);
        picture->withClip = c.withClip;
        scene.rebuild();
        auto representation = scene.representationOf(picture);
        ASSERT_TRUE(representation);
        EXPECT_EQ(representation->planes().size(), c.planes);
        auto mask = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(representation->planeForIdentifier("mask"));
        ASSERT_TRUE(mask);
        EXPECT_NEAR(mask->contentsScale(), c.expectedScale, 1e-9);
        ASSERT_FALSE(picture->requested.empty());
        // Checks the request itself as well: the reduced scale must already apply when the picture
        // is asked for, not only afterwards on the plane.
        EXPECT_LE(picture->requested.back().width, 65536);
        if (c.withClip) {
            auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->planeForIdentifier("combine"));
            ASSERT_TRUE(combine);
            // The mask and the clip are only ingredients; drawing them as well would show the
            // parts of the picture that the clip cuts away.
            EXPECT_EQ(representation->allOrderedPlanesAndReturnOnlyVisible(true), (Representation::PlaneList{combine}));
            ASSERT_EQ(combine->combinePlaneCommands().size(), 2u);
            // The clip has to come before the draw, since it limits only what is drawn after it.
            EXPECT_EQ(std::dynamic_pointer_cast<PlanesCommand>(combine->combinePlaneCommands()[0])->commandType(), PlanesCommand::kClipIn);
            EXPECT_EQ(std::dynamic_pointer_cast<PlanesCommand>(combine->combinePlaneCommands()[1])->commandType(), PlanesCommand::kDraw);
            // A picture that no longer comes with a clip loses both planes.
            picture->withClip = false;
            // Needed because withClip is a plain field: setting it tells the compositor nothing.
            picture->markContentAsDirty();
            scene.rebuild();
            EXPECT_EQ(representation->planes().size(), 1u);
        }
    }
}

// Each setter compares before it acts, so repeated equal values cost no rebuild. The same rule is
// then checked for the set of objects drawn with reduced transparency.
TEST(CompositorSettings, EqualValuesTriggerNothingAndReducedTransparencyHalvesTheOpacity)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 20, 20));
    addFilter(rect, TestColorFillFilter::make(platform::Color::rgb(0, 1, 0)));
    // Switched on here, since the counts below depend on a changed setting starting a rebuild by
    // itself.
    scene.compositor->setAutomaticallyRebuildForChangedRenderingProperties(true);
    scene.rebuild();
    scene.delegate->take();
    // These three are the values that the scene already has: scale 1, mode 0 and no colour space.
    scene.compositor->setContentsScale(1.0);
    scene.compositor->setRenderingMode(0);
    scene.compositor->setColorSpaceName(std::nullopt);
    EXPECT_EQ(scene.delegate->count("willBeginRebuild"), 0u);
    scene.compositor->setContentsScale(2.0);
    EXPECT_EQ(scene.delegate->count("willBeginRebuild"), 1u);

    // Drawn with reduced transparency, the object's planes take half its opacity.
    const auto magic = rect->contentIsDirtyMagicNumber();
    scene.compositor->setObjectsToDrawWithReducedTransparency(MNCompositor::ObjectSet{rect});
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic);
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    auto copy = representation->planeForIdentifier(withPointer("Copy for opacity for ", representation.get()));
    ASSERT_TRUE(copy);
    // The object's own opacity is 1, and half of it is 0.5. The reduction takes the same way as a
    // set opacity, through the copy plane.
    EXPECT_DOUBLE_EQ(copy->opacity(), 0.5);
    const auto again = rect->contentIsDirtyMagicNumber();
    // A new set with the same member counts as equal, so the object is not marked again.
    scene.compositor->setObjectsToDrawWithReducedTransparency(MNCompositor::ObjectSet{rect});
    EXPECT_EQ(rect->contentIsDirtyMagicNumber(), again);

    // Filter plane names are whole, and differ by plane class.
    const auto a = Representation::planeIdentifierForFilter(rect.get(), -7, PathPlane::classInfo());
    const auto b = Representation::planeIdentifierForFilter(rect.get(), -7, CombinePlane::classInfo());
    EXPECT_NE(a, b);
    // The space after the number matters: it shows that the whole index, with its sign, is in the
    // name.
    EXPECT_NE(a.find("Index -7 "), std::string::npos);
}

// A group has separate z ranges below and above its members for its own filters. The combined path
// must not go into either of them: it stands where the member's mask stood.
TEST(CompositorGroups, TheGroupsOwnFilterPlanesGoBelowAndAboveItsMembersAndResultsTakeTheirPlace)
{
    Scene scene;
    auto group = MNGroupObject::create(scene.canvas);
    auto a = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 100, 100), false);
    auto b = makeShape<MNEllipseObject>(scene.canvas, Rect(60, 60, 100, 100), false);
    group->addSubObject(a);
    group->addSubObject(b);
    b->setEnclosingGroupObjectCombineMode(1);
    scene.canvas->addObject(group);
    // The second argument picks the side again, 0 for below and 3 for above, now for the group as
    // a whole.
    addFilter(group, TestShadowFilter::make(1, 0));
    addFilter(group, TestShadowFilter::make(1, 3));
    scene.rebuild();
    auto representation = std::dynamic_pointer_cast<MNCompositorGroupObjectRepresentation>(scene.representationOf(group));
    ASSERT_TRUE(representation);
    // One shadow plane below, one result and one shadow plane above. The masks of the members
    // belong to their own representations and are not counted here.
    ASSERT_EQ(representation->planes().size(), 3u);
    const auto& below = representation->planes()[0];
    const auto& result = representation->planes()[1];
    const auto& above = representation->planes()[2];
    EXPECT_EQ(below->sorting(), -1000);
    EXPECT_EQ(above->sorting(), 1000);
    // With one plane in each range, the plane sits at the start of that range.
    EXPECT_DOUBLE_EQ(below->zOrder(), representation->belowFromZRange());
    EXPECT_DOUBLE_EQ(above->zOrder(), representation->aboveFromZRange());
    EXPECT_EQ(result->identifier().rfind("Path Path Substract of ", 0), 0u);
    EXPECT_EQ(result->sorting(), 0);
    // Taking over the z order of the first member's mask puts the result where the replaced shape
    // was drawn, between the group's two filter planes.
    EXPECT_DOUBLE_EQ(result->zOrder(), scene.representationOf(a)->planeForIdentifier("mask")->zOrder());
    EXPECT_LT(below->zOrder(), result->zOrder());
    EXPECT_GT(above->zOrder(), result->zOrder());
}

// The preview is cut to the object and not to the canvas, and making it must leave the object in
// its place.
TEST(CompositorOutputs, AnObjectPreviewsAloneWithinItsBox)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(100, 100, 80, 40));
    addFilter(rect, TestColorFillFilter::make(platform::Color::rgb(1, 0, 0)));
    auto preview = MNCompositor::
        imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            rect, platform::Size(64, 64), 1, false, false, std::nullopt);
    ASSERT_TRUE(preview);
    EXPECT_LE(preview->size().width, 64);
    EXPECT_LE(preview->size().height, 64);
    // The width decides the scale: 64 / 80 = 0.8 is smaller than 64 / 40 = 1.6. The picture has to
    // come near to the 64, and the range from 60 leaves room for rounding and for what surrounds
    // the shape.
    EXPECT_GE(preview->size().width, 60);
    // The object itself stays where it was.
    EXPECT_EQ(rect->objectsContainer(), scene.canvas);
    EXPECT_FALSE(MNCompositor::
        imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            rect, platform::Size(0, 64), 1, false, false, std::nullopt));
}

// Planes carry the identifiers of the objects whose outline they belong to. The mark has to follow
// the plane that shows the shape, and a shadow must not carry it, or it would enlarge the outline.
TEST(CompositorRepresentation, TheOutlineIsMarkedOnThePlanesThatShowTheObject)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 40, 40));
    addFilter(rect, TestShadowFilter::make());
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    // The set of identifiers can be absent, which counts as not marked, so it is tested before it
    // is searched.
    const auto marked = [&](const std::shared_ptr<Plane>& plane) {
        const auto& ids = plane->shouldBeUsedInOutlineForObjectIdentifiers();
        return ids && ids->count(rect->uniqueIdentifier()) != 0;
    };
    auto mask = representation->planeForIdentifier("mask");
    EXPECT_TRUE(marked(mask));
    for (const auto& plane : representation->planes())
        if (plane != mask) {
            EXPECT_FALSE(marked(plane)) << plane->identifier();
        }

    // Wrapped for opacity, the copy shows the object and the hidden mask does not.
    rect->setOpacity(0.5f);
    scene.rebuild();
    auto collapse = representation->planeForIdentifier(withPointer("Collapse for ", representation.get()));
    ASSERT_TRUE(collapse);
    // The mark has moved on with the visibility: the mask is represented by the collapse plane
    // now, and keeping both marks would count the outline twice.
    EXPECT_TRUE(marked(collapse));
    EXPECT_FALSE(marked(mask));
}

// A representation shown through instances adds up the magic numbers of the instances it comes
// from, in order to notice a change in one of them. The sum has to wrap around in a defined way,
// because new objects start at the largest value.
TEST(CompositorRepresentation, MagicNumberSumsOverAnInstanceChainWrapAround)
{
    Scene scene;
    // New objects carry the largest magic number: two of them overflow a signed sum.
    auto first = std::make_shared<MNRectObject>();
    // The objects are set up directly, without the helper for shapes, so that nothing marks them
    // in between and changes their first number.
    first->initWithObjectsContainerAndUniqueIdentifierIfAvailable(scene.canvas, std::nullopt);
    auto second = std::make_shared<MNRectObject>();
    second->initWithObjectsContainerAndUniqueIdentifierIfAvailable(scene.canvas, std::nullopt);
    // A precondition: with another starting number the sums below would not overflow and the test
    // would prove nothing.
    ASSERT_EQ(first->contentIsDirtyMagicNumber(), MNBaseObject::kInitialMagicNumber);
    auto outer = Representation::create(scene.compositor, first);
    auto inner = Representation::create(scene.compositor, second);
    auto shown = Representation::create(scene.compositor, first);
    shown->setInstantiatedFromInstanceObjectRepresentations({outer, inner});
    // Twice the largest signed value wraps to -2; in 8 bits, 127 + 127 = 254 is read as -2. Only
    // the two instances are added: with the number of `first` itself included the sum would be
    // different.
    EXPECT_EQ(shown->combinedContentMagicNumberForInstances(), -2);
    EXPECT_EQ(shown->combinedGeometryMagicNumberForInstances(), -2);
    // Without instances the sum is empty and gives 0.
    EXPECT_EQ(Representation::create(scene.compositor, first)->combinedContentMagicNumberForInstances(), 0);
    for (const auto& r : {outer, inner, shown})
        r->teardown();
}

// Checks which objects are drawn more coarsely while a gesture goes on and passes get slow, and
// that the end of the gesture brings a rebuild. The last part checks when a change of the tint
// leads to a rebuild.
TEST(CompositorUserChanges, SlowGesturesLowerTheScaleOfChangedObjectsAndTheirEndRebuilds)
{
    Scene scene(platform::Size(400, 300), 6.0);
    auto group = MNGroupObject::create(scene.canvas);
    auto member = makeShape<MNRectObject>(scene.canvas, Rect(0, 0, 5, 5), false);
    group->addSubObject(member);
    scene.canvas->addObject(group);
    auto other = makeShape<MNRectObject>(scene.canvas, Rect(20, 0, 5, 5));
    // Has to be on for the scale to fall at all, and the gesture must be under way as well.
    scene.compositor->setReduceQualityDuringUserChanges(true);
    scene.rebuild();
    scene.compositor->beginUserChanges();
    // Names only the group. The lower scale still reaches its member, which the expected values
    // show.
    scene.compositor->setObjectsChangedDuringUserChanges({group});
    struct Case { double longest; std::int32_t mode; double memberScale; double otherScale; };
    // In mode 0 only the changed objects are lowered: from 6 to 2 at 0.3 and to 1 at 0.5, while
    // 0.1 changes nothing. Mode 1 lowers the unchanged shape too, and mode 2 leaves both at 6
    // however long a pass takes.
    const Case cases[] = {
        {0.1, 0, 6, 6},
        {0.3, 0, 2, 6},
        {0.5, 0, 1, 6},
        {0.5, 1, 1, 1},
        {0.5, 2, 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longest);
        scene.compositor->setLongestRenderingPassDuringUserChanges(c.longest);
        scene.compositor->setRenderingMode(c.mode);
        // Read without a rebuild in between: the scale is worked out from the current settings
        // when it is asked for.
        EXPECT_NEAR(scene.representationOf(member)->effectiveContentsScale(), c.memberScale, 1e-12);
        EXPECT_NEAR(scene.representationOf(other)->effectiveContentsScale(), c.otherScale, 1e-12);
    }
    // Back to mode 0 before the record is emptied, so that only the end of the gesture is counted.
    scene.compositor->setRenderingMode(0);
    scene.delegate->take();
    scene.compositor->endUserChanges();
    EXPECT_FALSE(scene.compositor->userIsChanging());
    EXPECT_EQ(scene.delegate->count("willBeginRebuild"), 1u);

    // A tint change rebuilds only wireframe drawings of a compositor that follows its settings.
    scene.compositor->setAutomaticallyRebuildForChangedRenderingProperties(true);
    // The tint follows the stored setting: forcing the other look changes it.
    auto appearance = MNAppearanceHelper::sharedAppearanceHelper();
    auto& defaults = platform::UserDefaults::standard();
    // Stores the opposite of the tint in force, so each call is a real change whatever look the
    // machine is set to.
    const auto switchTint = [&] {
        defaults.setIntegerForKey(appearance->generalTint() == MNAppearanceHelper::kGeneralTintDark
                                      ? MNAppearanceHelper::kGeneralTintLight
                                      : MNAppearanceHelper::kGeneralTintDark,
                                  MNAppearanceHelper_UserDefaults_GeneralTintKey);
    };
    switchTint();
    // Still 1, from the end of the gesture: in mode 0 the tint does not appear in the drawing.
    EXPECT_EQ(scene.delegate->count("willBeginRebuild"), 1u);
    scene.compositor->setRenderingMode(2);
    // This one comes from the change of the mode itself. The tint adds the third only after it,
    // now that the mode is 2.
    EXPECT_EQ(scene.delegate->count("willBeginRebuild"), 2u);
    switchTint();
    EXPECT_EQ(scene.delegate->count("willBeginRebuild"), 3u);
    // The stored settings are shared by the whole process, so the key is removed to keep the
    // forced look out of later tests.
    defaults.removeObjectForKey(MNAppearanceHelper_UserDefaults_GeneralTintKey);
}

// The copies tell the drawing code which planes belong together. It can then put one common
// underlay beneath them instead of one for each plane, and so hide the seams between touching
// edges.
TEST(CompositorGroups, AnAntiAliasingGroupCopiesItsPlanesAndDrawsOneUnderlayBeforeThem)
{
    Scene scene;
    // Needed for the underlay picture; the group flag set below only asks for the copies.
    scene.compositor->setRenderAntiAliasingBitmapUnderlays(true);
    auto group = MNGroupObject::create(scene.canvas);
    auto a = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 40, 40), false);
    auto b = makeShape<MNRectObject>(scene.canvas, Rect(30, 30, 40, 40), false);
    group->addSubObject(a);
    group->addSubObject(b);
    group->setIsAntiAliasingGroup(true);
    scene.canvas->addObject(group);
    scene.rebuild();
    auto representation = scene.representationOf(group);
    ASSERT_EQ(representation->planes().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const auto& copy = representation->planes()[i];
        // The index makes the names differ, as both copied planes are called "mask" in their own
        // representation.
        EXPECT_EQ(copy->identifier(), "mask FromAntiAliasingGroup Plane " + std::to_string(i));
        EXPECT_EQ(copy->antiAliasingGroupIdentifier(), std::optional<std::string>(group->uniqueIdentifier()));
        EXPECT_EQ(copy->representingPlanes().size(), 1u);
    }
    // The copy stands for the mask of the member, which must not be drawn a second time.
    EXPECT_FALSE(scene.representationOf(a)->planeForIdentifier("mask")->isVisible());
    // Drawn: both copies, with one underlay picture for their group drawn before the first.
    planetest::RecordingContext context(200, 200);
    scene.compositor->
        drawObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawInDrawingContextIsVectorContextAndImageScale(
            std::nullopt, Rect(0, 0, 0, 0), false, std::nullopt, context, false, 1);
    using Kind = planetest::RecordingContext::Kind;
    // The underlay is one picture drawn inside a clip. The clip is removed before the two fills,
    // so it does not limit the copies themselves.
    EXPECT_EQ(context.kinds(), (std::vector<Kind>{Kind::ClipPath, Kind::Image, Kind::RemoveClip, Kind::Fill, Kind::Fill}));
}

namespace {

// Stands for an edit made on the main thread while a background pass renders the object: during
// its first render it changes its object's content and geometry.
class EditDuringRenderFilter : public MNBaseFilter {
public:
    // The static reference makes the registration happen once, at the first call, however often
    // the class is asked for.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<EditDuringRenderFilter>("EditDuringRenderFilter", MNBaseFilter::classInfo())
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Adds no planes and only notes how stale the object was said to be. The two flags are what
    // the test reads afterwards.
    std::vector<std::shared_ptr<Plane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double, MNCompositor&, bool dirtyContent,
        bool dirtyGeometry, std::int32_t) override
    {
        calls.push_back({dirtyContent, dirtyGeometry});
        // Only the first render makes the edit. Doing it each time would leave the object out of
        // date after every pass, and the third pass could not show that things settle. The object
        // may be missing, so it is tested first.
        if (calls.size() == 1 && representation->object()) {
            representation->object()->markContentAsDirty();
            representation->object()->markGeometryAsDirty();
        }
        return {};
    }
    std::vector<std::pair<bool, bool>> calls;
};

} // namespace

// A pass may mark as current only what it has read. If it took the object's numbers at its end, it
// would take in the edit made meanwhile as already rendered, and the edit would not be shown until
// something else changed.
TEST(CompositorRenderPass, AnEditMadeWhileThePassRendersTheObjectIsRenderedByTheNextPass)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    auto filter = std::make_shared<EditDuringRenderFilter>();
    addFilter(rect, filter);
    scene.rebuild();
    ASSERT_EQ(filter->calls.size(), 1u);
    scene.rebuild();
    // The second pass has to call the filter although nothing was marked between the two rebuilds:
    // the only marks are those set during the first.
    ASSERT_EQ(filter->calls.size(), 2u);
    EXPECT_TRUE(filter->calls[1].first) << "the content changed after the first pass read it";
    EXPECT_TRUE(filter->calls[1].second) << "the geometry changed after the first pass read it";
    scene.rebuild();
    ASSERT_GE(filter->calls.size(), 2u);
    // The third pass may skip the object altogether or call the filter with nothing out of date.
    // Both are accepted, so the flags are read only if there was a call.
    if (filter->calls.size() == 3) {
        EXPECT_FALSE(filter->calls[2].first) << "nothing changed since the second pass";
        EXPECT_FALSE(filter->calls[2].second);
    }
}

// A drag moves styled shapes step by step: each step must hand the delegate every plane of the
// moved shapes once, as a geometry change of the plane it already has, and never take planes
// away or make new ones (the delegate would drop and remake its plane layers at every step).
TEST(CompositorHandOff, MovesOfStyledShapesHandOverOnlyGeometryChangesOfTheSamePlanes)
{
    Scene scene(platform::Size(600, 400));
    std::vector<std::shared_ptr<MNBaseObject>> shapes{makeShape<MNRectObject>(scene.canvas, Rect(20, 20, 60, 40)),
                                                      makeShape<MNEllipseObject>(scene.canvas, Rect(150, 60, 50, 50)),
                                                      makeShape<MNRectObject>(scene.canvas, Rect(300, 200, 40, 40))};
    // Uses the real fill, border and shadow filters and not the test ones, because the claim is
    // about the planes that these make.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        shapes[i]->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shapes[i]);
        // Set after the filter was added, since adding it assigns default values. The green part
        // differs from shape to shape: 0.3, 0.5 and 0.7.
        fill->setColor(platform::Color::rgb(0.2, 0.3 + 0.2 * double(i), 0.7, 1));
        auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
        shapes[i]->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, shapes[i]);
        auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
        shapes[i]->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, shapes[i]);
        shadow->setRadius(4);
        shadow->setXOffset(3);
        shadow->setYOffset(3);
    }
    scene.rebuild();
    // Returns a copy of the list. A shape that has lost its representation gives an empty one,
    // which then fails the comparison with the planes kept from the start.
    const auto planesOf = [&](const std::shared_ptr<MNBaseObject>& shape) {
        const auto representation = scene.representationOf(shape);
        return representation ? representation->planes() : Representation::PlaneList{};
    };
    std::vector<Representation::PlaneList> planes;
    std::size_t planeCount = 0;
    for (const auto& shape : shapes) {
        planes.push_back(planesOf(shape));
        planeCount += planes.back().size();
        // Guards the test itself: with too few planes the steps below could pass without showing
        // much.
        ASSERT_GE(planes.back().size(), 3u) << "a fill, a border and a shadow";
    }
    scene.delegate->take();

    // A step names the shapes it moves by index; the planes of the others must stay out of the
    // delegate's calls.
    struct Step {
        const char* name;
        double dx, dy;
        std::vector<std::size_t> moved;
    };
    // Whole, half and odd distances are mixed because a fractional move could tempt the code to
    // draw afresh. The far step takes the first shape off the canvas, to x = 20 + 5 + 0.5 - 120 =
    // -94.5 at a width of 60, and its planes must be kept even there.
    const Step steps[] = {
        {"one shape by whole points", 5, 7, {0}},
        {"all by a half point", 0.5, -0.5, {0, 1, 2}},
        {"two by an odd fraction", 11.25, 5.625, {1, 2}},
        {"all far", -120, 90, {0, 1, 2}},
        {"all back", 115, -97, {0, 1, 2}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::size_t movedPlanes = 0;
        for (const std::size_t i : step.moved) {
            shapes[i]->moveByDelta(step.dx, step.dy);
            // Counted from the planes kept at the start, which works because the set of planes is
            // not allowed to change.
            movedPlanes += planes[i].size();
        }
        scene.rebuild();
        const auto calls = scene.delegate->take();
        std::size_t geometry = 0;
        for (const auto& call : calls) {
            // rfind with position 0 tests whether the text begins with the prefix. Removals,
            // additions and new contents are all ruled out for each call.
            EXPECT_NE(call.rfind("removed ", 0), 0u) << call;
            EXPECT_NE(call.rfind("added ", 0), 0u) << call;
            EXPECT_NE(call.rfind("contents ", 0), 0u) << call;
            // The comparison adds 1 for a geometry call and 0 for another, so calls such as the
            // begin and end of the rebuild are not counted.
            geometry += call.rfind("geometry ", 0) == 0;
        }
        // Too many calls would mean a plane reported twice or a resting shape reported, and too
        // few a plane left behind at its old place.
        EXPECT_EQ(geometry, movedPlanes) << "each moved plane once, and no other";
        std::size_t count = 0;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            // Compares the pointers and not the contents, so a plane replaced by an equal one
            // fails too. The shapes that did not move are checked as well.
            EXPECT_EQ(planesOf(shapes[i]), planes[i]) << "shape " << i << " keeps its very planes";
            count += planesOf(shapes[i]).size();
        }
        EXPECT_EQ(count, planeCount);
    }
}
