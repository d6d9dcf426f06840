// The make-symmetrical mode: reflecting across the ray, the first guess of the ray, the join
// option, the handles and inspector, and adding the mirror image to the path.

#include "PathToolsTestSupport.h"

#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/UndoManager.h"

using namespace pathtest;

namespace {

using Adaptor = MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor;

class MakeSymmetrical : public PathToolsFixture
{
protected:
    std::shared_ptr<Adaptor> adaptor;
    // Call this once the path holds its elements. Each call makes a new adaptor, so no ray or run
    // choice carries over from an earlier one.
    void start()
    {
        adaptor = Adaptor::create(path);
        view->enterSingleObjectToolModeForObject(adaptor);
    }
};

TEST(MirrorPoint, ReflectsAcrossTheLineAndThroughAZeroLengthRay)
{
    struct Case
    {
        Point p, a, b, expected;
    };
    // The third case swaps the coordinates, because its line is the diagonal: (2, 0) becomes (0,
    // 2). In the last case both ray points are (1, 1), which leaves no line to reflect across, so
    // the point is turned through that spot instead: 2 * 1 - 3 = -1 and 2 * 1 - 4 = -2.
    const Case cases[] = {
        {{3, 4}, {0, 0}, {10, 0}, {3, -4}},
        {{5, 0}, {0, 0}, {10, 0}, {5, 0}},
        {{2, 0}, {0, 0}, {1, 1}, {0, 2}},
        {{3, 4}, {1, 1}, {1, 1}, {-1, -2}},
    };
    for (const Case& c : cases)
        expectNear(Adaptor::mirrorPointOnRayStartAndRayEnd(c.p, c.a, c.b), c.expected, 1e-12);
}

TEST_F(MakeSymmetrical, TheGuessedRayFitsTheRun)
{
    struct Case
    {
        const char* name;
        std::vector<ElementPlan> run;
        Point ray1, ray2;
        bool connect;
    };
    // An open run of two elements takes its own anchors as the ray. With three elements the ray is
    // the right edge of the anchors' bounds, x = 150 from y = 100 to 200. Starting the same shape
    // with type 10 instead of 0 makes it closed, which leaves the ray alone but turns joining off.
    // A single point has no extent to fit, so the ray falls back to the vertical x = 250 from 0 to
    // 500.
    const std::vector<Case> cases = {
        {"open two-element run", {{0, {100, 100}}, {1, {150, 200}}}, {100, 100}, {150, 200}, true},
        {"larger half-shape",
         {{0, {100, 100}}, {1, {150, 150}}, {1, {100, 200}}},
         {150, 100},
         {150, 200},
         true},
        {"closed run", {{10, {100, 100}}, {1, {150, 150}}, {1, {100, 200}}}, {150, 100}, {150, 200}, false},
        {"one element", {{0, {100, 100}}}, {250, 0}, {250, 500}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MNPathObject::ElementList list;
        for (const ElementPlan& s : c.run) {
            // The element has no owning path while its type and position are set; it joins the
            // path through setPathElements below.
            auto e = Element::create(nullptr);
            e->setType(s.type);
            e->setRelativePosition(s.anchor);
            list.push_back(e);
        }
        path->setPathElements(list);
        // A new adaptor is needed for each case, since choosing run 0 a second time on the same
        // one would keep the earlier ray.
        start();
        adaptor->setSelectedRunIndexToMirror(0);
        EXPECT_EQ(adaptor->mirrorRayPoint1(), c.ray1);
        EXPECT_EQ(adaptor->mirrorRayPoint2(), c.ray2);
        EXPECT_EQ(adaptor->connectWithMirroredPathSegment(), c.connect);
        view->exitSingleObjectToolMode();
    }
}

// The guessed ray passes through both anchors, so reflection leaves them where they are. What
// changes is the direction: the copy runs backwards and starts at (150, 200).
TEST_F(MakeSymmetrical, AnOpenTwoElementRunMirrorsOntoItself)
{
    fill(path, {{0, {100, 100}}, {1, {150, 200}}});
    start();
    adaptor->setSelectedRunIndexToMirror(0);
    const auto& mirrored = adaptor->currentMirroredPathElements();
    ASSERT_TRUE(mirrored && mirrored->size() == 2u);
    expectNear((*mirrored)[0]->relativePosition(), Point(150, 200));
    expectNear((*mirrored)[1]->relativePosition(), Point(100, 100));
    // The mirror image is only a preview here, and its elements belong to no path.
    EXPECT_EQ((*mirrored)[0]->pathObject(), nullptr);
}

TEST_F(MakeSymmetrical, IncorporatingAHalfShapeJoinsItIntoOneClosedRunInOneUndoStep)
{
    fill(path, {{0, {100, 100}}, {2, {150, 150}, {110, 130}, {140, 140}}, {1, {100, 200}}, {0, {400, 400}}});
    // The shift by 10 separates canvas space from path space, so a ray used without conversion
    // would put the copy in the wrong place.
    path->setMaskTransform(platform::AffineTransform(1, 0, 0, 1, 10, 0));
    start();
    adaptor->setSelectedRunIndexToMirror(0);
    // Filling the path and setting its transform may have left undo actions; clearing them leaves
    // only the incorporation to be counted.
    undo->removeAllActions();
    ASSERT_TRUE(adaptor->incorporateMirroredPathElements());
    // The start changes from 0 to 10, which closes the joined run. The element at index 3 is the
    // line joining the two halves, 4 and 5 are the mirrored line and cubic in reverse order, and
    // the final 0 is the second run, left as it was.
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{10, 2, 1, 1, 1, 2, 0}));
    // The copy runs back from the mirror of the last anchor to the mirror of the first; the
    // ray (x = 160 on the canvas) is x = 150 in the path's own space.
    expectNear(at(3).relativePosition(), Point(100 + 100, 200));
    expectNear(at(4).relativePosition(), Point(150, 150));
    expectNear(at(5).relativePosition(), Point(200, 100));
    // Reversing the cubic swaps its control points. The old second one, (140, 140), reflects to
    // (160, 140) and becomes the first; the old first one, (110, 130), becomes the second at (190,
    // 130).
    expectNear(at(5).controlPoint1(), Point(160, 140));
    expectNear(at(5).controlPoint2(), Point(190, 130));
    EXPECT_EQ(path->pathRunsToPathElementsArray().size(), 2u);
    // Applying again adds nothing: the same elements never enter the path twice.
    EXPECT_FALSE(adaptor->incorporateMirroredPathElements());
    EXPECT_EQ(path->pathElements().size(), 7u);
    EXPECT_TRUE(undoIsOneStep());
    // The path is back at its four elements, so the undo has already taken place inside the helper
    // above.
    EXPECT_EQ(path->pathElements().size(), 4u);
}

// Joining is off for a closed run, so the copy becomes a run of its own. It also starts with type
// 11, because the cubic that closes the original has to close the copy too.
TEST_F(MakeSymmetrical, AClosedRunGetsASeparateClosedCopy)
{
    fill(path, {{11, {100, 100}, {90, 150}, {90, 160}}, {1, {150, 150}}, {1, {100, 200}}});
    start();
    adaptor->setSelectedRunIndexToMirror(0);
    ASSERT_TRUE(adaptor->incorporateMirroredPathElements());
    EXPECT_EQ(types(*path), (std::vector<std::int32_t>{11, 1, 1, 11, 1, 1}));
    EXPECT_EQ(path->pathRunsToPathElementsArray().size(), 2u);
}

TEST_F(MakeSymmetrical, EqualRayPointsGiveNoMirrorAndNothingToIncorporate)
{
    fill(path, {{0, {100, 100}}, {1, {150, 150}}, {1, {100, 200}}});
    start();
    EXPECT_FALSE(adaptor->incorporateMirroredPathElements()); // no run chosen yet
    adaptor->setSelectedRunIndexToMirror(0);
    // Reflecting a single point would still work with a zero-length ray, but the adaptor treats
    // such a ray as no mirror at all and leaves the path's three elements alone.
    adaptor->setMirrorRayPoint2(adaptor->mirrorRayPoint1());
    EXPECT_FALSE(adaptor->currentMirroredPathElements().has_value());
    EXPECT_FALSE(adaptor->incorporateMirroredPathElements());
    EXPECT_EQ(path->pathElements().size(), 3u);
}

TEST_F(MakeSymmetrical, TheSameRunTwiceKeepsAMovedRayAndHandleDragsMoveIt)
{
    fill(path, {{0, {100, 100}}, {1, {150, 150}}, {1, {100, 200}}});
    start();
    adaptor->setSelectedRunIndexToMirror(0);
    auto handles = adaptor->handlesForCanvas(*view);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0]->identifier(), "MirrorPoint1");
    EXPECT_EQ(handles[0]->position(), Point(150, 100));
    undo->removeAllActions();
    // The handle is placed first and the adaptor told afterwards. Position and delta agree: 150 +
    // 20 = 170.
    handles[0]->setPosition(Point(170, 100));
    adaptor
        ->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handles[0], Point(20, 0), false, false, false);
    EXPECT_EQ(adaptor->mirrorRayPoint1(), Point(170, 100));
    // Choosing the run that is already chosen must not guess the ray again, or the user's drag
    // would be lost.
    adaptor->setSelectedRunIndexToMirror(0);
    EXPECT_EQ(adaptor->mirrorRayPoint1(), Point(170, 100));
    // The mirror follows the moved ray.
    const auto& mirrored = *adaptor->currentMirroredPathElements();
    // The copy is reversed, so its last element mirrors the first anchor. Across the old ray x =
    // 150 that was (200, 100); across the tilted ray it is about (235, 127).
    EXPECT_NE(mirrored.back()->relativePosition(), Point(200, 100));
    // Moving the ray is not undoable.
    EXPECT_FALSE(undo->canUndo());
    // Starting from false shows that the call itself sets the flag.
    bool outside = false;
    EXPECT_TRUE(adaptor->showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(*view, &outside));
    EXPECT_TRUE(outside);
}

TEST_F(MakeSymmetrical, TheInspectorEditsTheRayAndTheJoinOption)
{
    fill(path, {{0, {100, 100}}, {1, {150, 150}}});
    start();
    const platform::ValueArray groups =
        *adaptor->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(*groups[0].asDictionary()->at("Identifier").asString(), "MirrorRayGroup");
    EXPECT_EQ(*groups[1].asDictionary()->at("Identifier").asString(), "PathPropertiesGroup");
    for (const auto& group : groups)
        for (const auto& row : *group.asDictionary()->at("GroupValueDescriptionProperties").asArray()) {
            // A row names an object and a key on it. An edit reaches the adaptor only if the
            // target is this adaptor and the key is one it answers to.
            const auto& d = *row.asDictionary();
            EXPECT_EQ(d.at("ValueTarget").asObject(), adaptor);
            EXPECT_TRUE(adaptor->respondsToKey(*d.at("ValueTargetKey").asString()));
        }
    // Setting the option by key takes the same route as an inspector row.
    adaptor->setValueForKey(platform::Value(true), "connectWithMirroredPathSegment");
    EXPECT_TRUE(adaptor->connectWithMirroredPathSegment());
}

} // namespace
