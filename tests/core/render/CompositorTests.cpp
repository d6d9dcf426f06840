// The compositor: mask planes, the render pass's sorting and wrapping, z ranges, currency, the
// plane hand-off, background requests and the union of outlines.

#include "CompositorTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNCompositorGroupObjectRepresentation.h"
#include "core/render/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/render/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Path.h"

#include <atomic>
#include <cmath>

using namespace compositortest;
using TestColorFillFilter = compositortest::TestColorFillFilter;
using TestShadowFilter = compositortest::TestShadowFilter;
MONDREL_REGISTER_CLASS_AT_LOAD(TestColorFillFilter)
MONDREL_REGISTER_CLASS_AT_LOAD(TestShadowFilter)
using platform::Rect;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

std::string withPointer(const char* prefix, const void* pointer)
{
    return prefix + std::to_string(std::int64_t(reinterpret_cast<std::intptr_t>(pointer)));
}

void expectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

} // namespace

TEST(CompositorMask, ARectangleGivesOneMaskPlaneGrownByOnePointWithItsClipRectInDevicePixels)
{
    Scene scene(platform::Size(400, 300), 2.0);
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 20, 30, 40));
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    ASSERT_TRUE(representation);
    ASSERT_EQ(representation->planes().size(), 1u);
    auto mask = std::dynamic_pointer_cast<PathPlane>(representation->planes()[0]);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->identifier(), "mask");
    EXPECT_EQ(mask->sorting(), 0);
    EXPECT_EQ(mask->typeFlags(), 1u);
    expectRect(mask->rect(), Rect(9, 19, 32, 42));
    expectRect(mask->pathClipRect(), Rect(0, 0, 2 * (30 + 2), 2 * (40 + 2)));
    ASSERT_TRUE(mask->pathDescriptor());
    // The path lies in plane space: the shape starts one point in.
    expectRect(mask->pathDescriptor()->pathRef()->pathBoundingBox(), Rect(1, 1, 30, 40), 1e-6);
    EXPECT_TRUE(representation->isContentCurrent());
    EXPECT_TRUE(representation->isGeometryCurrent());
}

TEST(CompositorRenderPass, OpacityWrapsOnePlaneInACopyAndSeveralInACollapsePlaneAndOpacityOneRemovesBoth)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    addFilter(rect, TestColorFillFilter::make(platform::Color::rgb(1, 0, 0)));
    rect->setOpacity(0.5f);
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    const std::string copyIdentifier = withPointer("Copy for opacity for ", representation.get());
    const std::string collapseIdentifier = withPointer("Collapse for ", representation.get());

    auto copy = representation->planeForIdentifier(copyIdentifier);
    ASSERT_TRUE(copy);
    EXPECT_EQ(representation->planes().size(), 2u);
    EXPECT_DOUBLE_EQ(copy->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(copy->sorting(), 0.01);
    auto mask = representation->planeForIdentifier("mask");
    EXPECT_EQ(mask->alreadyRepresentedByPlane(), copy);
    EXPECT_EQ(representation->allOrderedPlanesAndReturnOnlyVisible(true), (Representation::PlaneList{copy}));
    EXPECT_FALSE(representation->planeForIdentifier(collapseIdentifier));

    // A shadow makes two visible planes: one collapse plane replaces the copy.
    addFilter(rect, TestShadowFilter::make());
    scene.rebuild();
    auto collapse = representation->planeForIdentifier(collapseIdentifier);
    ASSERT_TRUE(std::dynamic_pointer_cast<CombinePlane>(collapse));
    EXPECT_FALSE(representation->planeForIdentifier(copyIdentifier));
    EXPECT_EQ(collapse->sorting(), 500);
    EXPECT_EQ(collapse->typeFlags(), 0x200000u);
    EXPECT_DOUBLE_EQ(collapse->opacity(), 0.5);
    EXPECT_EQ(collapse->representingPlanes().size(), 2u);
    EXPECT_EQ(representation->allOrderedPlanesAndReturnOnlyVisible(true), (Representation::PlaneList{collapse}));

    rect->setOpacity(1.0f);
    scene.rebuild();
    EXPECT_FALSE(representation->planeForIdentifier(copyIdentifier));
    EXPECT_FALSE(representation->planeForIdentifier(collapseIdentifier));
    EXPECT_EQ(representation->allOrderedPlanesAndReturnOnlyVisible(true).size(), 2u);
}

TEST(CompositorRenderPass, FilterPlanesAreSortedBehindOrOverTheMaskAndADisabledFilterLosesThem)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    auto shadow = TestShadowFilter::make(2, 0);
    auto glow = TestShadowFilter::make(2, 3);
    addFilter(rect, shadow);
    addFilter(rect, glow);
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    std::vector<double> sortings;
    for (const auto& plane : representation->planes())
        sortings.push_back(plane->sorting());
    EXPECT_EQ(sortings, (std::vector<double>{-1001, -1000, 0, 1000, 1001}));
    // z order follows the sorting inside the representation's range.
    for (std::size_t i = 1; i < representation->planes().size(); ++i)
        EXPECT_LT(representation->planes()[i - 1]->zOrder(), representation->planes()[i]->zOrder());

    scene.delegate->take();
    glow->setEnabled(false);
    rect->markContentAsDirty();
    scene.rebuild();
    EXPECT_EQ(representation->planes().size(), 3u);
    EXPECT_EQ(scene.delegate->count("removed Filter"), 2u);
}

TEST(CompositorRepresentation, EightPlanesShareTheZRangeInTheOrderOfTheirSorting)
{
    auto compositor = MNCompositor::create(0);
    auto representation = Representation::create(compositor, nullptr);
    representation->setFromZRange(100);
    representation->setToZRange(180);
    for (int i = 7; i >= 0; --i) {
        auto plane = Plane::create<PathPlane>(representation, "p" + std::to_string(i), representation);
        plane->setSorting(i);
        representation->addPlane(plane);
    }
    representation->assignZOrderToPlanes();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(representation->planes()[i]->identifier(), "p" + std::to_string(i));
        EXPECT_DOUBLE_EQ(representation->planes()[i]->zOrder(), 100 + 10 * i);
    }
    representation->teardown();
    compositor->teardown();
}

TEST(CompositorRebuild, TopLevelObjectsAndGroupMembersGetTheirZRanges)
{
    Scene scene;
    std::vector<std::shared_ptr<MNRectObject>> shapes;
    for (int i = 0; i < 3; ++i)
        shapes.push_back(makeShape<MNRectObject>(scene.canvas, Rect(10 * i, 10, 5, 5)));
    scene.rebuild();
    const double expected[3][2] = {{1, 1251}, {1667.6666666666667, 2917.6666666666667}, {3334.3333333333335, 4584.3333333333335}};
    for (int i = 0; i < 3; ++i) {
        auto representation = scene.representationOf(shapes[i]);
        EXPECT_NEAR(representation->fromZRange(), expected[i][0], 1e-9) << i;
        EXPECT_NEAR(representation->toZRange(), expected[i][1], 1e-9) << i;
    }

    // A group placed from 1 to 101 with two members.
    auto group = MNGroupObject::create(scene.canvas);
    auto a = makeShape<MNRectObject>(scene.canvas, Rect(0, 0, 5, 5), false);
    auto b = makeShape<MNRectObject>(scene.canvas, Rect(10, 0, 5, 5), false);
    group->addSubObject(a);
    group->addSubObject(b);
    MNCompositor::RepresentationSet used;
    scene.compositor->lockForExclusiveAccess();
    scene.compositor
        ->rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
            group, nullptr, used, 1, 101, {}, false, nullptr, nullptr);
    scene.compositor->unlockForExclusiveAccess();
    auto groupRepresentation = std::dynamic_pointer_cast<MNCompositorGroupObjectRepresentation>(scene.representationOf(group));
    ASSERT_TRUE(groupRepresentation);
    struct Range { double from, to, expectedFrom, expectedTo; };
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
    EXPECT_EQ(scene.representationOf(a)->superObjectRepresentation(), groupRepresentation);
}

TEST(CompositorRebuild, AMoveMakesOnlyTheGeometryOutOfDateAndTheDelegateHearsGeometryUpdates)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    scene.rebuild();
    auto representation = scene.representationOf(rect);
    auto pathBefore = std::dynamic_pointer_cast<PathPlane>(representation->planeForIdentifier("mask"))->pathDescriptor();
    scene.delegate->take();

    rect->moveByDelta(5, 7);
    scene.compositor->lockForExclusiveAccess();
    scene.compositor->rebuildObjectRepresentations();
    scene.compositor->unlockForExclusiveAccess();
    EXPECT_TRUE(representation->isContentCurrent());
    EXPECT_FALSE(representation->isGeometryCurrent());

    scene.rebuild();
    auto mask = std::dynamic_pointer_cast<PathPlane>(representation->planeForIdentifier("mask"));
    expectRect(mask->rect(), Rect(14, 16, 52, 52));
    // The path stays relative to its plane: it is not remade for a move.
    EXPECT_EQ(mask->pathDescriptor(), pathBefore);
    const auto calls = scene.delegate->take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "geometry mask"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "contents mask"), calls.end());
}

TEST(CompositorGeometry, RectsSnapOutwardToDevicePixels)
{
    struct Case { Rect rect; double scale; Rect expected; };
    const Case cases[] = {
        {Rect(0.3, 0.3, 10, 10), 2, Rect(0, 0, 10.5, 10.5)},
        {Rect(10.3, 20.6, 5, 5), 1, Rect(10, 20, 6, 6)},
        {Rect(1, 2, 3, 4), 1, Rect(1, 2, 3, 4)},
        {Rect(0.3, 0.3, 10, 10), 0, Rect(0.3, 0.3, 10, 10)},
    };
    for (const auto& c : cases)
        expectRect(Representation::snapRectOutwardToPixelsAtScale(c.rect, c.scale), c.expected, 1e-6);

    struct Union { std::vector<Rect> rects; Rect expected; };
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
            auto plane = Plane::create<PathPlane>(representation, "u", representation);
            plane->setRect(r);
            planes.push_back(plane);
        }
        expectRect(Representation::unionRectOfAllPlanes(planes), u.expected);
    }
    representation->teardown();
    compositor->teardown();
}

TEST(CompositorOutputs, ACanvasOfFractionalSizeRendersIntoWholePixelsAtTheImageScale)
{
    Scene scene(platform::Size(100.7, 50.2));
    makeShape<MNRectObject>(scene.canvas, Rect(0, 0, 50, 25));
    auto image = scene.compositor->compositeImageFromObjectRepresentationsWithImageScale(2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), platform::Size(200, 100));
    // A back scale shrinks the rendered image.
    auto shrunk = scene.compositor->
        compositeImageFromObjectRepresentationsOnlyIncludingObjectsWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleAndImageBackScale(
            std::nullopt, Rect(0, 0, 200, 150), true, std::nullopt, 2, 2);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->size(), platform::Size(200, 150));
}

TEST(CompositorOutputs, TwentyFiveOutlinesMergeInBatchesOfTen)
{
    auto compositor = MNCompositor::create(0);
    auto representation = Representation::create(compositor, nullptr);
    Representation::PlaneList planes;
    for (int i = 0; i < 25; ++i) {
        auto plane = Plane::create<PathPlane>(representation, "o" + std::to_string(i), representation);
        plane->setRect(Rect(i * 8, 0, 10, 10));
        plane->setPathDescriptor(MNPathDescriptor::create(platform::Path::fromRect(Rect(0, 0, 10, 10))));
        planes.push_back(plane);
    }
    Rect all;
    auto path = MNCompositor::
        combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
            planes, &all, false, false, false, 0.1);
    EXPECT_EQ(MNCompositor::lastUnionMergeRounds(), (std::vector<std::size_t>{25, 3, 1}));
    ASSERT_TRUE(path);
    expectRect(path->pathRef()->pathBoundingBox(), Rect(0, 0, 24 * 8 + 10, 10), 1e-3);
    expectRect(all, Rect(0, 0, 24 * 8 + 10, 10));
    // Nothing to merge gives none.
    EXPECT_FALSE(MNCompositor::
        combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
            {}, nullptr, false, false, false, 0.1));
    representation->teardown();
    compositor->teardown();
}

TEST(CompositorHandOff, APlaneAddedThenRemovedIsReportedOnlyAsRemoved)
{
    Scene scene;
    auto compositor = scene.compositor;
    auto representation = Representation::create(compositor, nullptr);
    auto plane = Plane::create<PathPlane>(representation, "passing", representation);
    representation->addPlane(plane);
    representation->removePlane(plane);
    compositor->prepareToSendObjectRepresentationPlaneChangesToDelegate();
    compositor->sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();
    EXPECT_EQ(scene.delegate->take(), (std::vector<std::string>{"removed passing"}));
    representation->teardown();
}

TEST(CompositorRebuild, ACancelledRebuildStillCompletesButDeliversNoPlanes)
{
    Scene scene;
    makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    scene.delegate->cancelOnBegin = true;
    bool completed = false;
    scene.compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(scene.delegate->take(), (std::vector<std::string>{"willBeginRebuild", "didEndRebuild"}));
    EXPECT_FALSE(scene.compositor->isCurrentlyRebuilding());
    // The held-back changes go out with the next hand-off.
    scene.delegate->cancelOnBegin = false;
    scene.rebuild();
    EXPECT_EQ(scene.delegate->count("added mask"), 1u);
}

TEST(CompositorRebuild, EveryBackgroundRequestOfABusyCompositorGetsItsCompletionFromTheRetryOnTheMainLoop)
{
    Scene scene;
    auto rect = makeShape<MNRectObject>(scene.canvas, Rect(10, 10, 50, 50));
    std::atomic<int> completions{0};
    scene.compositor->lockForExclusiveAccess();
    for (int i = 0; i < 3; ++i)
        scene.compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(true, [&] { ++completions; });
    EXPECT_TRUE(scene.compositor->hasPendingRetry());
    EXPECT_EQ(completions.load(), 0);
    scene.compositor->unlockForExclusiveAccess();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return completions.load() == 3; }, 30.0));
    scene.compositor->synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !scene.compositor->isCurrentlyRebuilding(); }, 30.0));
    EXPECT_TRUE(scene.representationOf(rect));
    EXPECT_FALSE(scene.compositor->hasPendingRetry());

    // A torn-down compositor answers at once instead of retrying.
    scene.compositor->teardown();
    bool answered = false;
    scene.compositor->rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(true, [&] { answered = true; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(scene.compositor->hasPendingRetry());
}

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
    EXPECT_EQ(image->size(), platform::Size(400, 300));
}

TEST(CompositorGroups, CombineModesMakeVectorPlanesWherePossibleAndCombinePlanesOtherwise)
{
    struct Case
    {
        std::int32_t mode;
        bool shadowOnFirst;
        bool translucentSecond;
        std::vector<std::string> ownPlanePrefixes;
        std::int32_t firstCommand;
    };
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
        b->setEnclosingGroupObjectCombineMode(c.mode);
        if (c.shadowOnFirst)
            addFilter(a, TestShadowFilter::make(1, 0, 4, true));
        if (c.translucentSecond)
            b->setOpacity(0.5f);
        scene.canvas->addObject(group);
        scene.rebuild();
        auto representation = scene.representationOf(group);
        ASSERT_TRUE(representation);
        std::vector<std::string> prefixes;
        for (const auto& plane : representation->planes())
            for (const auto& prefix : c.ownPlanePrefixes)
                if (plane->identifier().rfind(prefix, 0) == 0) {
                    prefixes.push_back(prefix);
                    break;
                }
        EXPECT_EQ(prefixes, c.ownPlanePrefixes);
        EXPECT_EQ(representation->planes().size(), c.ownPlanePrefixes.size());
        if (c.firstCommand >= 0) {
            auto combine = std::dynamic_pointer_cast<CombinePlane>(representation->planes()[0]);
            ASSERT_TRUE(combine);
            EXPECT_EQ(combine->typeFlags(), 0x200000u);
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
