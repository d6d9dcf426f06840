// Element searches, the tool actions, the arrow and delete keys, and the tool lists.

#include "PathToolsTestSupport.h"

#include "core/model/MNPreferenceController.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <numbers>

using namespace pathtest;

namespace {

// Calls the path's searches, tool actions, key handling and tool lists directly, without pointer
// events, and compares the elements afterwards. The fixture supplies the path, the undo manager
// and a view whose zoom and exit count the tests can reach. Tests about handles, tools or modes
// call enter() first, while searches and plain actions work on a filled path alone. The last group
// changes user defaults, which outlive a test, and therefore cleans up after itself.
class PathSearches : public PathToolsFixture
{
};

TEST_F(PathSearches, AnchorsWithinTheRadiusComeBackInListOrderAndTheRadiusFollowsTheObjectScale)
{
    // The anchors are not sorted by distance, so the result shows list order. 4.9 and 5.1 lie on
    // either side of 5, the local radius once the scale is 2.
    fill(path, {{0, {0, 0}}, {1, {9, 0}}, {1, {4.9, 0}}, {1, {20, 0}}, {1, {5.1, 0}}});
    auto found = path->elementsAtPointWithRadius(Point(0, 0), 10);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], element(0));
    EXPECT_EQ(found[1], element(1));
    EXPECT_EQ(found[2], element(2));
    EXPECT_EQ(found[3], element(4));
    // A radius of 10 on the canvas is 10 / 2 = 5 local units, so 4.9 stays and 5.1 and 9 drop out.
    // The translation by 50 has no effect, because the search point is given in local coordinates.
    path->setMaskTransform(platform::AffineTransform(2, 0, 0, 2, 50, 50));
    found = path->elementsAtPointWithRadius(Point(0, 0), 10);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], element(0));
    EXPECT_EQ(found[1], element(2));
}

TEST_F(PathSearches, TheNearestSegmentSkipsOpenStartsAndMeasuresClosingSegments)
{
    fill(path, {{0, {0, 0}}, {1, {100, 0}}});
    const platform::AffineTransform moved(1, 0, 0, 1, 100, 50);
    Point nearest;
    // Starts outside the range 0 to 1, so a parameter that was never written would be noticed.
    float t = -1;
    // The transform moves the line to run from (100, 50) to (200, 50). The search point and the
    // returned point are both in that moved space: (150, 60) drops to (150, 50), halfway along.
    auto e = path->nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
        Point(150, 60), &nearest, moved, &t);
    EXPECT_EQ(e, element(1));
    expectNear(nearest, Point(150, 50));
    EXPECT_FLOAT_EQ(t, 0.5f);
    // The closing line of a run closed by a line, from the last anchor back to the start.
    fill(path, {{10, {0, 0}}, {1, {100, 0}}, {1, {100, 100}}});
    e = path->nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
        Point(40, 60), &nearest, platform::AffineTransform(), &t);
    // (40, 60) is about 14 from the closing diagonal and 60 from each of the other two sides. The
    // closing segment is reported as the start element.
    EXPECT_EQ(e, element(0));
    expectNear(nearest, Point(50, 50));
    // Only an open start: no segment, nothing written to the parameter.
    fill(path, {{0, {0, 0}}});
    t = 7;
    EXPECT_EQ(path->nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
                  Point(1, 1), &nearest, platform::AffineTransform(), &t),
              nullptr);
    // The point still held (50, 50) from the call before, so it is reset when nothing is found,
    // while the parameter keeps its 7.
    EXPECT_EQ(nearest, Point());
    EXPECT_EQ(t, 7);
}

TEST_F(PathSearches, TheNearestSegmentIsNotTheNearestBoxAndTiesGoToTheEarlierElement)
{
    // The diagonal's box holds the point, yet the vertical segment beside it is nearer.
    fill(path, {{0, {0, 0}}, {1, {100, 100}}, {0, {120, 10}}, {1, {120, 50}}});
    Point nearest;
    // The vertical line is 30 away and the diagonal about 56.6, although the point lies inside the
    // diagonal's box. The parameter pointer may be null when the caller does not need it.
    EXPECT_EQ(path->nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
                  Point(90, 10), &nearest, platform::AffineTransform(), nullptr),
              element(3));
    expectNear(nearest, Point(120, 10));
    // Two runs drawing the same line: the first one found in the list wins.
    fill(path, {{0, {0, 0}}, {1, {100, 0}}, {0, {0, 0}}, {1, {100, 0}}});
    // Both lines are exactly 10 away, so an equal distance must not replace the segment found
    // earlier.
    EXPECT_EQ(path->nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
                  Point(50, 10), &nearest, platform::AffineTransform(), nullptr),
              element(1));
}

class PathToolActions : public PathToolsFixture
{
};

TEST_F(PathToolActions, RotatingThereAndBackRestoresAnchorsAndLeavesUnsetControlPoints)
{
    fill(path, {{0, {0, 0}}, {2, {100, 0}, {30, 40}, {70, 40}}, {1, {100, 100}}});
    const auto before = anchors();
    // Clears the steps recorded by filling the path, so the stack holds nothing but the action
    // under test.
    undo->removeAllActions();
    path->performAction("rotate90CW", platform::Value());
    // Clockwise with y up: (100, 100) about the centre (66.7, 33.3) goes to (133.3, 0).
    expectNear(at(2).relativePosition(), Point(200.0 / 3 + 200.0 / 3, 100.0 / 3 - 100.0 / 3), 1e-9);
    // Unset control points stay at (0, 0). Turned about the centre like the anchors, this one
    // would land at (33.3, 100) and look like a real control point.
    EXPECT_EQ(at(0).controlPoint1(), Point());
    EXPECT_EQ(at(2).controlPoint2(), Point());
    // One action, one undo step.
    EXPECT_TRUE(undoIsOneStep());
    // The one-step check above has also performed the undo, so the anchors are back at their
    // starting values here.
    for (std::size_t i = 0; i < before.size(); ++i)
        expectNear(anchors()[i], before[i], 1e-9);
    path->rotateByDegrees(90);
    path->rotateByDegrees(-90);
    for (std::size_t i = 0; i < before.size(); ++i)
        expectNear(anchors()[i], before[i], 1e-9);
    EXPECT_EQ(at(0).controlPoint1(), Point());
}

TEST_F(PathToolActions, FlipsMirrorAcrossTheCentreOfTheAnchors)
{
    fill(path, {{0, {0, 0}}, {2, {100, 0}, {30, 40}, {70, 40}}, {1, {50, 60}}});
    path->flipPathHorizontal();
    // The centre is the mean of the anchors, (50, 20), not the middle of their box, (50, 30).
    // Horizontally x becomes 100 - x, so 0 and 100 swap and 50 stays.
    EXPECT_EQ(anchors(), (std::vector<Point>{{100, 0}, {0, 0}, {50, 60}}));
    EXPECT_EQ(at(1).controlPoint1(), Point(70, 40));
    path->flipPathVertical();
    // Vertically y becomes 40 - y: 0 goes to 40 and 60 goes to -20. The middle of the box would
    // have given 60 and 0.
    EXPECT_EQ(anchors(), (std::vector<Point>{{100, 40}, {0, 40}, {50, -20}}));
}

TEST_F(PathToolActions, SimplifyRefitsTheOutlineWithFewerCubics)
{
    MNPathObject::ElementList list;
    // 72 anchors, 5 degrees apart, on a circle of radius 100 around (150, 150), in a run closed by
    // a line.
    for (int i = 0; i < 72; ++i) {
        auto e = Element::create(nullptr);
        e->setType(i == 0 ? 10 : 1);
        const double a = i * 5 * std::numbers::pi / 180;
        e->setRelativePosition(Point(150 + 100 * std::cos(a), 150 + 100 * std::sin(a)));
        list.push_back(e);
    }
    path->setPathElements(list);
    undo->removeAllActions();
    path->simplifyPath();
    ASSERT_GE(path->pathElements().size(), 2u);
    EXPECT_LT(path->pathElements().size(), 20u);
    // The refitted run begins with a type 0 start even though the source began with type 10, and
    // everything after it is a cubic.
    EXPECT_EQ(at(0).type(), 0);
    for (std::size_t i = 1; i < path->pathElements().size(); ++i) {
        EXPECT_EQ(at(i).type(), 2);
        const Point p = at(i).relativePosition();
        // The anchors may leave the circle by at most 1 unit; the curve between them is not
        // measured.
        EXPECT_NEAR(std::hypot(p.x - 150, p.y - 150), 100, 1.0);
    }
    EXPECT_TRUE(undoIsOneStep());
    EXPECT_EQ(path->pathElements().size(), 72u);
}

TEST_F(PathToolActions, MakeSymmetricalLeavesPointEditingForTheMirrorMode)
{
    fill(path, {{0, {0, 0}}, {1, {100, 0}}});
    enter();
    path->makeSymetrical();
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    // Point editing must be left exactly once before the mirror mode takes over the view.
    EXPECT_EQ(view->exitCount, 1);
    auto adaptor = std::dynamic_pointer_cast<MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor>(
        view->objectForSingleObjectToolMode());
    ASSERT_TRUE(adaptor);
    EXPECT_EQ(adaptor->singleObjectToolsMode(), 1);
    EXPECT_EQ(adaptor->pathObject(), path);
    // -1 means that no run has been chosen yet.
    EXPECT_EQ(adaptor->selectedRunIndexToMirror(), -1);
}

TEST_F(PathToolActions, ToolsAndActionsAreListedInTheirOrder)
{
    enter();
    std::vector<std::string> tools;
    const auto offered = path->availableTools();
    ASSERT_TRUE(offered);
    for (const auto& tool : *offered) {
        tools.push_back(tool->identifier());
        // The tool holds its object as the protocol type, so the path is cast to that base before
        // the addresses are compared.
        EXPECT_EQ(tool->object().get(),
                  static_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol*>(path.get()));
        EXPECT_FALSE(tool->label().empty());
    }
    EXPECT_EQ(tools, (std::vector<std::string>{"SmartEdit", "Append", "Prepend", "Insert", "Move",
                                               "NewSubPath", "Select", "Deselect", "Remove", "Freehand"}));
    std::vector<std::string> actions;
    const auto actionList = path->availableToolActions();
    ASSERT_TRUE(actionList);
    for (const auto& action : *actionList) {
        const auto& d = *action.asDictionary();
        actions.push_back(*d.at("actionString").asString());
        EXPECT_TRUE(path->respondsToAction(actions.back()));
        EXPECT_EQ(d.at("target").asObject(), path);
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"makeSymetrical", "simplifyPath", "flipPathHorizontal",
                                                 "flipPathVertical", "rotate90CW", "rotate90CCW",
                                                 "rotate45CW", "rotate45CCW"}));
    // The first tool depends on the elements: SmartEdit before the path is filled, Move once there
    // are points to move.
    EXPECT_EQ(*path->toolIdentifierToSelectFirst(), "SmartEdit");
    fill(path, {{0, {0, 0}}, {1, {100, 0}}});
    EXPECT_EQ(*path->toolIdentifierToSelectFirst(), "Move");
    EXPECT_EQ(path->shouldAutomaticallyEnterSingleObjectToolMode(), false);
}

class PathKeys : public PathToolsFixture
{
};

TEST_F(PathKeys, ShiftArrowAtZoomTwoMovesSelectedAnchorsFifteen)
{
    fill(path, {{0, {0, 0}}, {2, {100, 0}, {30, 40}, {70, 40}}, {1, {100, 100}}});
    enter();
    view->zoom = 2;
    path->handlesForCanvas(*view);
    view->setSelectedHandles({pointHandle(1)});
    EXPECT_EQ(path->arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(
                  view->currentTool(), Point(1, 0), kShift, *view),
              true);
    // Shift moves by 15 at this zoom, thirty times the plain step checked below.
    EXPECT_EQ(at(1).relativePosition(), Point(115, 0));
    EXPECT_EQ(at(1).controlPoint2(), Point(85, 40)); // the arm moves with its anchor
    EXPECT_EQ(path->arrowKeyPressedWithToolWithNormalizedDirectionWithModifiersInCanvas(
                  view->currentTool(), Point(0, 1), 0, *view),
              true);
    // The plain step is 1 divided by the zoom, so 1 / 2 = 0.5, and x keeps the 115 from the first
    // key press.
    EXPECT_EQ(at(1).relativePosition(), Point(115, 0.5));
}

TEST_F(PathKeys, DeleteRemovesOnlyAnchorsOfSelectedHandles)
{
    fill(path, {{0, {0, 0}}, {2, {100, 0}, {30, 40}, {70, 40}}, {1, {100, 100}}});
    enter();
    // With nothing selected the key is reported as not handled.
    EXPECT_EQ(path->deleteKeyPressedWithToolInCanvas(view->currentTool(), *view), false);
    // An anchor is selected first so that control point handles are listed and can be collected
    // below.
    view->setSelectedHandles({pointHandle(1)});
    HandleList controls;
    for (const auto& h : path->handlesForCanvas(*view))
        if (h->type() == MNDocumentCanvasViewHandle::TypeControlPoint)
            controls.push_back(h);
    ASSERT_FALSE(controls.empty());
    view->setSelectedHandles(controls);
    // A selection of control handles alone still counts as handled, yet all three elements remain.
    EXPECT_EQ(path->deleteKeyPressedWithToolInCanvas(view->currentTool(), *view), true);
    EXPECT_EQ(path->pathElements().size(), 3u);
    view->setSelectedHandles({pointHandle(2)});
    EXPECT_EQ(path->deleteKeyPressedWithToolInCanvas(view->currentTool(), *view), true);
    EXPECT_EQ(anchors(), (std::vector<Point>{{0, 0}, {100, 0}}));
}

} // namespace

namespace {

// Counts what an overlay background fills.
class FillCountingContext : public MNBaseDrawingContext
{
public:
    int fills = 0;
    // Replaces the real fill: nothing is painted, just the call and its alpha are recorded.
    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        const std::shared_ptr<MNPathDescriptor>&, const platform::Color&, double alpha, std::int32_t) override
    {
        ++fills;
        lastAlpha = alpha;
    }
    double lastAlpha = 0;
};

class PathFadeSettings : public PathToolsFixture
{
protected:
    // Removes both keys, or the false values stored by the second pass would still be there for
    // later tests.
    void TearDown() override
    {
        auto& defaults = MNPreferenceController::userDefaults();
        defaults.removeObjectForKey(MondrelCorePreference_FadeOutPathWhenEditingPaths);
        defaults.removeObjectForKey(MondrelCorePreference_FadeOutBackgroundWhenEditingPaths);
        PathToolsFixture::TearDown();
    }
};

TEST_F(PathFadeSettings, BothFadesAreOnByDefaultAndFollowTheSettings)
{
    MNPreferenceController::setStandardUserDefaults(false);
    auto& defaults = MNPreferenceController::userDefaults();
    auto adaptor = MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::create(path);
    // The order matters: the first pass reads the settings before anything is stored, which is
    // what tests the defaults.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        if (!on) {
            defaults.setBoolForKey(false, MondrelCorePreference_FadeOutPathWhenEditingPaths);
            defaults.setBoolForKey(false, MondrelCorePreference_FadeOutBackgroundWhenEditingPaths);
        }
        const auto transparent = path->objectsToDisplayTransparentDuringSingleObjectsToolsMode();
        EXPECT_EQ(transparent.has_value(), on);
        if (transparent) {
            EXPECT_EQ(*transparent, MNBaseObjectSet{path});
        }
        // A new context for each pass starts the count at zero.
        FillCountingContext context;
        path->drawOverlayBackgroundInContext(context, *view, platform::Rect(0, 0, 500, 500));
        adaptor->drawOverlayBackgroundInContext(context, *view, platform::Rect(0, 0, 500, 500));
        // The path and the mirror adaptor each fill the background once when the fade is on, hence
        // 2, and neither fills when it is off.
        EXPECT_EQ(context.fills, on ? 2 : 0);
        if (on) {
            EXPECT_DOUBLE_EQ(context.lastAlpha, 0.6);
        }
    }
}

} // namespace
