// Camera points of view: the orbit's clamping (wrap, then limits, unset markers), what reaches
// the scene's camera node (position, focus, effects; never from a point of view that is not
// current), what a return to a point of view resets, re-targeting on a model, the editors'
// switches, the saved state and hostile saved values, and the view's mouse and wheel handling.

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomView.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/scene3d/SceneChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace showroomtest;
using platform::Point;
using platform::ValueDictionary;
using platform::scene3d::Vec3;
using P = MNShowroomCameraPointOfView;

namespace {

// Opens the room scene afresh for each instance, so limits and effects changed in one case can't
// leak into the next. The front point of view is the current one after opening, which the tests
// rely on.
struct Opened {
    Showroom showroom;
    std::shared_ptr<MNShowroomBaseScene> scene;
    std::shared_ptr<P> front, above;
    Opened()
    {
        showroom.open(kRoomScene);
        scene = showroom.controller->showroomScene();
        front = scene->showroomCameraPointOfViewWithIdentifier("Front");
        above = scene->showroomCameraPointOfViewWithIdentifier("Above");
    }
    // Goes through the node on each call, so a test reads the camera the node has at that moment
    // and not one that has since been replaced.
    const platform::scene3d::SceneCameraEffects& effects() const { return scene->cameraNode()->camera()->effects; }
};

} // namespace

TEST(ShowroomCameraPointOfView, ClampingWrapsAnglesThenAppliesOnlyTheLimitsThatAreSet)
{
    struct Case {
        const char* what;
        Point minimum, maximum;
        double minDistance, maxDistance;
        Point rotation;
        double distance;
        Point wantRotation;
        double wantDistance;
    };
    // These markers mean that no limit is set on that component. They are not to be taken as
    // angles to clamp to.
    constexpr double unsetMin = P::kUnsetMinimumRotation, unsetMax = P::kUnsetMaximumRotation;
    // Wrapping brings an angle to within 180 degrees of zero: 190 - 360 = -170, and -725 + 720 =
    // -5. The order shows in the fifth case: 300 wraps to -60, which lies between -150 and -10 and
    // stays, while clamping first would have given -10.
    const Case cases[] = {
        {"azimuth 190 wraps to -170", {unsetMin, unsetMin}, {unsetMax, unsetMax}, 0, 10, {190, 0}, 2, {-170, 0}, 2},
        {"far turns wrap in one step", {unsetMin, unsetMin}, {unsetMax, unsetMax}, 0, 10, {1e12 + 90, -725}, 2,
         {std::remainder(1e12 + 90, 360.0), -5}, 2},
        {"an unset minimum does not stop negative turns", {unsetMin, unsetMin}, {unsetMax, unsetMax}, 0, 10,
         {-120, -60}, 2, {-120, -60}, 2},
        {"set limits hold each component", {-26, -8}, {26, 20}, 4, 10, {40, -30}, 12, {26, -8}, 10},
        {"the wrap comes before the limits", {-150, unsetMin}, {-10, unsetMax}, 0, 10, {300, 0}, 2, {-60, 0}, 2},
        {"a short distance becomes the minimum", {unsetMin, unsetMin}, {unsetMax, unsetMax}, 1.5, 3.6, {0, 0}, 0.2,
         {0, 0}, 1.5},
    };
    for (const Case& c : cases) {
        Opened o;
        // The limits go in before the values, so it is the clamping in the value setters that gets
        // measured.
        o.front->setMinCameraRotationAroundCenter(c.minimum);
        o.front->setMaxCameraRotationAroundCenter(c.maximum);
        o.front->setMinCameraDistanceToCenter(c.minDistance);
        o.front->setMaxCameraDistanceToCenter(c.maxDistance);
        o.front->setCameraDistanceToCenter(c.distance);
        o.front->setCameraRotationAroundCenter(c.rotation);
        // The azimuth gets the looser tolerance because doubles near 1e12 lie about 0.0001 apart,
        // so a little can be lost before the wrap.
        EXPECT_NEAR(o.front->cameraRotationAroundCenter().x, c.wantRotation.x, 1e-3) << c.what;
        EXPECT_NEAR(o.front->cameraRotationAroundCenter().y, c.wantRotation.y, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(o.front->cameraDistanceToCenter(), c.wantDistance) << c.what;
    }
}

TEST(ShowroomCameraPointOfView, TheCurrentOneMovesTheCameraAndFocusesAtTheOrbitWhenFocusIsZero)
{
    Opened o;
    ASSERT_EQ(o.scene->currentCameraPointOfView(), o.front);
    // Lifts the scene's own minimum so that it can't push the distance of 2.5 outwards.
    o.front->setMinCameraDistanceToCenter(0);
    o.front->setCenterLocationToRotateAround({1, 2, 3});
    o.front->setCameraRotationAroundCenter({90, 0});
    o.front->setCameraDistanceToCenter(2.5);
    o.front->setDofEnabled(true);
    const Vec3 at = o.scene->cameraNode()->position();
    // At azimuth 90 the camera sits along positive x from the centre: 1 + 2.5 = 3.5, with y and z
    // equal to the centre's. Its yaw is the same angle in radians.
    EXPECT_NEAR(at.x, 3.5, 1e-9);
    EXPECT_NEAR(at.y, 2, 1e-9);
    EXPECT_NEAR(at.z, 3, 1e-9);
    EXPECT_NEAR(o.scene->cameraNode()->eulerAngles().y, M_PI / 2, 1e-12);
    EXPECT_TRUE(o.effects().wantsDepthOfField);
    EXPECT_DOUBLE_EQ(o.effects().focusDistance, 2.5) << "focus distance 0 focuses at the orbit";
    EXPECT_TRUE(o.effects().wantsHDR);
    EXPECT_FALSE(o.effects().wantsExposureAdaptation);
    o.front->setFocusDistance(4);
    EXPECT_DOUBLE_EQ(o.effects().focusDistance, 4);

    // Effects off reach the camera as zero strengths; on, with their values.
    o.front->setBloomIntensity(0.3);
    EXPECT_EQ(o.effects().bloomIntensity, 0);
    // The 0.3 set while bloom was off has been kept, so the switch alone is enough to bring it to
    // the camera.
    o.front->setBloomEnabled(true);
    EXPECT_DOUBLE_EQ(o.effects().bloomIntensity, 0.3);
    o.front->setVignetteEnabled(true);
    // The test sets neither this strength nor the occlusion's below. Both are values the point of
    // view starts with, so changing those starting values means changing these checks.
    EXPECT_DOUBLE_EQ(o.effects().vignettingPower, 0.5);
    o.front->setScreenSpaceAmbientOcclusionEnabled(true);
    EXPECT_DOUBLE_EQ(o.effects().screenSpaceAmbientOcclusionIntensity, 1.0);
    o.front->setScreenSpaceReflectionsEnabled(true);
    // Reflections are a setting of the scene and not of the camera's effects, so they are read
    // from there.
    EXPECT_TRUE(o.scene->scene()->wantsScreenSpaceReflection());
}

TEST(ShowroomCameraPointOfView, OneThatIsNotCurrentNeverMovesTheCamera)
{
    Opened o;
    ASSERT_NE(o.scene->currentCameraPointOfView(), o.above);
    const auto node = o.scene->cameraNode();
    // Two witnesses are needed: the revision shows a change to the node, and the pointer shows
    // that its camera was swapped for another.
    const auto revision = node->revision();
    const auto camera = node->camera();
    // Goes through plain setters, animated ones, panning, zooming, a restore and an explicit
    // update, since a single path without the check for being current would disturb the camera. A
    // new setter that reaches the camera belongs in this list.
    o.above->setCenterLocationToRotateAroundAnimated({5, 5, 5}, true);
    o.above->setCameraRotationAroundCenter({33, 44});
    o.above->setCameraDistanceToCenter(9);
    o.above->setFieldOfView(90);
    o.above->setDofEnabled(true);
    o.above->setBloomEnabled(true);
    o.above->setVignetteEnabled(true);
    o.above->setScreenSpaceAmbientOcclusionEnabled(true);
    o.above->setScreenSpaceReflectionsEnabled(true);
    o.above->setMinCameraDistanceToCenterAnimated(20, true);
    o.above->panByDelta(10, 10);
    o.above->zoomByDelta(1);
    o.above->restoreFromSaveState({{"dofEnabled", false}});
    o.above->updateSCNCameraInSceneAnimated(true);
    EXPECT_EQ(node->revision(), revision);
    EXPECT_EQ(node->camera(), camera);
    // Neither the revision nor the camera pointer would reveal this, because the switch is on the
    // scene.
    EXPECT_FALSE(o.scene->scene()->wantsScreenSpaceReflection());
}

TEST(ShowroomCameraPointOfView, ReturningResetsBloomAndOcclusionButKeepsVignetteAndReflections)
{
    Opened o;
    // Each default differs from the value the user picks below, for instance intensity 0.3 against
    // 2, so the result shows which of the two won.
    o.front->setDefaultBloomEnabled(false);
    o.front->setDefaultBloomIntensity(0.3);
    o.front->setDefaultScreenSpaceAmbientOcclusionEnabled(true);
    o.front->setDefaultVignetteEnabled(true);
    // The user's choices.
    o.front->setBloomEnabled(true);
    o.front->setBloomIntensity(2);
    o.front->setScreenSpaceAmbientOcclusionEnabled(false);
    o.front->setVignetteEnabled(false);
    o.front->setScreenSpaceReflectionsEnabled(true);
    o.front->setCameraRotationAroundCenter({100, 20});
    o.front->setCenterLocationToRotateAround({7, 7, 7});

    // The front one has to stop being current first, so that the second call is a real return to
    // it.
    o.scene->setCurrentCameraPointOfView(o.above);
    o.scene->setCurrentCameraPointOfView(o.front);
    EXPECT_FALSE(o.front->bloomEnabled());
    EXPECT_DOUBLE_EQ(o.front->bloomIntensity(), 0.3);
    EXPECT_TRUE(o.front->screenSpaceAmbientOcclusionEnabled());
    // The rotation goes back to its default although the centre, checked further down, stays at
    // (7, 7, 7).
    EXPECT_EQ(o.front->cameraRotationAroundCenter(), o.front->defaults().cameraRotationAroundCenter);
    EXPECT_FALSE(o.front->vignetteEnabled()) << "the vignette is the user's";
    EXPECT_TRUE(o.front->screenSpaceReflectionsEnabled());
    EXPECT_EQ(o.front->centerLocationToRotateAround(), (Vec3{7, 7, 7}));
    // The camera has to follow the reset too. Bloom is off by default, so it gets 0 and neither
    // 0.3 nor 2.
    EXPECT_EQ(o.effects().bloomIntensity, 0);
    EXPECT_GT(o.effects().screenSpaceAmbientOcclusionIntensity, 0);
    EXPECT_EQ(o.effects().vignettingPower, 0);
}

TEST(ShowroomCameraPointOfView, FollowingAModelTakesItsCentreAndMinimalDistanceUpToTheMaximum)
{
    Opened o;
    auto cup = o.scene->modelLocationWithIdentifier("CupAnchor");
    ASSERT_TRUE(cup && cup->model());
    float minimal = 0;
    // The distance comes back through the reference argument and the centre as the result.
    const Vec3 centre = cup->modelCenterPositionAndMinimalDistance(minimal);
    ASSERT_GT(minimal, 0);
    // A wide maximum and no minimum let the camera start at 0.01, much too close, so that
    // following the model has to move it.
    o.front->setMaxCameraDistanceToCenter(10);
    o.front->setMinCameraDistanceToCenter(0);
    o.front->setCenterLocationToRotateAround({0, 0, 0});
    o.front->setCameraDistanceToCenter(0.01);
    o.front->updatePropertiesForModelLocation(cup);
    EXPECT_EQ(o.front->centerLocationToRotateAround(), centre);
    EXPECT_FLOAT_EQ(float(o.front->minCameraDistanceToCenter()), minimal);
    EXPECT_FLOAT_EQ(float(o.front->cameraDistanceToCenter()), minimal) << "the camera backs off";
    // Asked against the scene clock, since the glide is an animation on the node and not a jump.
    EXPECT_TRUE(o.scene->cameraNode()->hasRunningAnimations(platform::scene3d::sceneClockNow())) << "it glides";

    // Puts the maximum below what the model asks for. If the model wanted 0.4, the maximum would
    // be 0.2 and the minimum would have to settle at 0.2, so that the two limits never cross.
    o.front->setMaxCameraDistanceToCenter(minimal / 2);
    o.front->setMinCameraDistanceToCenter(0);
    o.front->updatePropertiesForModelLocation(cup);
    EXPECT_FLOAT_EQ(float(o.front->minCameraDistanceToCenter()), minimal / 2) << "never more than the maximum";

    // Without a model to follow, the orbit goes back to the origin and the minimum distance is
    // dropped.
    o.front->updatePropertiesForModelLocation(nullptr);
    EXPECT_EQ(o.front->centerLocationToRotateAround(), (Vec3{}));
    EXPECT_EQ(o.front->minCameraDistanceToCenter(), 0);
}

TEST(ShowroomCameraPointOfView, EditorsOfferOnlyTheSupportedSwitchesInTheirOrder)
{
    Opened o;
    EXPECT_TRUE(o.front->propertyEditorDictionaries().empty());
    // Switched on in another order than the one expected below, so the list can't simply follow
    // the order of the calls.
    o.front->setScreenSpaceAmbientOcclusionSupported(true);
    o.front->setDofSupported(true);
    o.front->setVignetteSupported(true);
    const auto list = o.front->propertyEditorDictionaries();
    ASSERT_EQ(list.size(), 3u);
    // Rows run from the highest order number to the lowest.
    const std::pair<const char*, int> want[] = {
        {"dofEnabled", -5000}, {"vignetteEnabled", -9000}, {"screenSpaceAmbientOcclusionEnabled", -9600}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = *list[i].asDictionary();
        EXPECT_EQ(row.at("ValueTargetKey").stringValue(), want[i].first);
        // An order that is missing its integer value reads as 0, which matches none of the wanted
        // numbers.
        EXPECT_EQ(row.at("Order").toInt64().value_or(0), want[i].second);
        EXPECT_EQ(row.at("PropertyEditorClassName").stringValue(), "BoolValueEditor");
        EXPECT_TRUE(row.at("HasAdditionalSpacingToPrevious").boolValue());
        EXPECT_EQ(row.at("ValueTarget").asObject(), o.front);
    }
    // The switch goes through key-value coding, as the editor sets it, and reaches the camera.
    ASSERT_TRUE(o.front->setValueForKey(true, "dofEnabled"));
    EXPECT_TRUE(o.effects().wantsDepthOfField);
}

TEST(ShowroomCameraPointOfView, ObserversOfOneComponentHearWhenTheWholeChanges)
{
    Opened o;
    int heardX = 0, heardRotationY = 0;
    auto owner = std::make_shared<int>(0);
    o.front->addObserver(owner, "centerLocationToRotateAroundX", platform::ObservingOptions::None, [&](const auto&) { ++heardX; });
    o.front->addObserver(owner, "cameraRotationAroundCenterY", platform::ObservingOptions::None, [&](const auto&) { ++heardRotationY; });
    o.front->setCenterLocationToRotateAround({3, 0, 0});
    // A purely vertical pan changes the elevation alone, and it is the only step here that does.
    o.front->panByDelta(0, 8);
    // Exactly one notice is expected: setting the whole vector must reach the observer of its x
    // component, and not twice.
    EXPECT_EQ(heardX, 1);
    EXPECT_EQ(heardRotationY, 1);
    o.front->setCenterLocationToRotateAround({3, 0, 0});
    EXPECT_EQ(heardX, 1) << "an unchanged value announces nothing";
}

TEST(ShowroomCameraPointOfView, SavedStateHoldsTheEffectsAndHostileValuesAreKeptInRange)
{
    Opened o;
    o.front->setFStop(2.5);
    o.front->setBloomEnabled(true);
    o.front->setVignetteEnabled(true);
    const ValueDictionary saved = *o.front->saveState();
    // An exact count, so a property added to or dropped from the saved state shows up here and has
    // to be a deliberate change.
    EXPECT_EQ(saved.size(), 20u);
    for (const char* absent : {"cameraDistanceToCenter", "fieldOfView", "focalBlurSampleCount"})
        EXPECT_FALSE(saved.count(absent)) << absent;

    Opened again;
    again.front->restoreFromSaveState(saved);
    // Saving again after the restore has to give an equal dictionary, so no entry may be lost or
    // altered on the way.
    EXPECT_EQ(*again.front->saveState(), saved);
    EXPECT_GT(again.effects().bloomIntensity, 0) << "the camera was updated once";

    // The reader is a plain function pointer, so the lambdas given to it can't capture anything.
    struct Hostile {
        const char* key;
        platform::Value value;
        double want;
        double (*read)(const P&);
    };
    const auto fStop = [](const P& p) { return p.fStop(); };
    const auto blades = [](const P& p) { return double(p.apertureBladeCount()); };
    const auto intensity = [](const P& p) { return p.bloomIntensity(); };
    // Numbers out of range go to the nearer bound: 1000 becomes 32 and -1 becomes 0.1. NaN needs
    // its own care, as ordinary comparisons would let it through, and text falls back to 0.4,
    // which is neither bound. For the blades, 2^40 has to be limited before it is narrowed: its
    // low 32 bits are zero, which would end up as 3 and not 16.
    const Hostile cases[] = {
        {"fStop", 1000.0, 32, fStop},
        {"fStop", -1.0, 0.1, fStop},
        {"fStop", std::numeric_limits<double>::quiet_NaN(), 0.1, fStop},
        {"fStop", "wide open", 0.4, fStop},
        {"apertureBladeCount", 1, 3, blades},
        {"apertureBladeCount", int64_t(1) << 40, 16, blades},
        {"bloomIntensity", -5.0, 0, intensity},
    };
    for (const Hostile& c : cases) {
        Opened h;
        h.front->restoreFromSaveState({{c.key, c.value}});
        EXPECT_DOUBLE_EQ(c.read(*h.front), c.want) << c.key;
    }
    // Angles and distance a point of view holds stay inside its limits after a restore.
    Opened limited;
    limited.front->setMaxCameraDistanceToCenter(1);
    limited.front->setMaxCameraRotationAroundCenter({10, 10});
    // An empty state brings no values of its own, so this shows that the limits are applied to
    // what is already held.
    limited.front->restoreFromSaveState({});
    EXPECT_LE(limited.front->cameraDistanceToCenter(), 1);
    EXPECT_LE(limited.front->cameraRotationAroundCenter().x, 10);
}

TEST(ShowroomView, DragsOrbitAndWheelsZoomTheCurrentPointOfView)
{
    Opened o;
    auto view = o.showroom.controller->showroomView();
    ASSERT_TRUE(view);
    EXPECT_EQ(o.showroom.renderer->antialiasingMode(), platform::scene3d::AntialiasingMode::Multisampling4X);
    // Removes the minimum so that the wheel steps at the end aren't cut short.
    o.front->setMinCameraDistanceToCenter(0);
    o.front->setCameraDistanceToCenter(2);
    o.front->setCameraRotationAroundCenter({0, 0});

    view->mouseDragged({50, 50}); // no press: nothing turns
    EXPECT_EQ(o.front->cameraRotationAroundCenter(), (Point{0, 0}));
    view->mouseDown({10, 10});
    view->mouseDown({99, 99}); // ignored while pressed
    EXPECT_EQ(view->mouseDownPoint(), (Point{10, 10}));
    view->mouseDragged({14, 18}); // from the press point
    // The drag of (4, 8) turns by half a degree per point across and a quarter per point down,
    // both with the sign reversed.
    EXPECT_EQ(o.front->cameraRotationAroundCenter(), (Point{-2, -2}));
    view->mouseDragged({16, 18});
    // From the press the drag is now (6, 8), which makes -3 and -2. Adding the whole drag again on
    // each event would have given -5 across.
    EXPECT_EQ(o.front->cameraRotationAroundCenter(), (Point{-3, -2}));
    view->mouseUp({16, 18});
    EXPECT_FALSE(view->mouseIsDown());
    EXPECT_FALSE(view->mouseIsDragging());
    EXPECT_EQ(view->mouseDownPoint(), (Point{0, 0}));

    view->scrollWheel(3, false);
    // Each unit of the wheel moves the camera 0.05 closer, so 3 make 0.15. With the flag set a
    // unit counts a tenth of that, which adds 0.015.
    EXPECT_NEAR(o.front->cameraDistanceToCenter(), 2 - 0.15, 1e-12);
    view->scrollWheel(3, true);
    EXPECT_NEAR(o.front->cameraDistanceToCenter(), 2 - 0.165, 1e-12);
}

TEST(ShowroomView, ADragLeavesTheCameraWhereAWholeUpdatePutsIt)
{
    // A drag step moves only the camera's place; whatever the step changes besides must still
    // reach the camera (the focus follows a distance the limits moved), and a point of view that
    // stopped being current during the drag moves nothing.
    struct Case {
        const char* what;
        double plainMinimumBeforeTheDrag; // stored without backing the camera off
        bool switchPointOfViewAfterThePress;
        double wantDistance;
    };
    const Case cases[] = {
        {"a plain drag", 0, false, 2},
        {"a drag that the raised minimum pushes back", 3, false, 3},
        {"a drag after another point of view became current", 0, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opened o;
        auto view = o.showroom.controller->showroomView();
        o.front->setMinCameraDistanceToCenter(0);
        o.front->setCameraDistanceToCenter(2);
        o.front->setCameraRotationAroundCenter({0, 0});
        o.front->setDofEnabled(true);
        // Zero makes the focus follow the orbit distance, so a distance moved by the limits has to
        // show up in the focus as well.
        o.front->setFocusDistance(0);
        // The distance is still 2 after this, even with a minimum of 3. It is the drag that
        // applies the limit and moves the camera out.
        o.front->setMinCameraDistanceToCenter(c.plainMinimumBeforeTheDrag);
        const auto node = o.scene->cameraNode();
        view->mouseDown({10, 10});
        if (c.switchPointOfViewAfterThePress)
            o.scene->setCurrentCameraPointOfView(o.above);
        // Taken after the switch, because making another point of view current changes the camera
        // by itself.
        const auto revision = node->revision();
        const auto camera = node->camera();
        // The last step reaches (30, 20), a drag of (20, 10) from the press, which gives the
        // rotation of -10 and -2.5 below.
        for (int i = 1; i <= 5; ++i)
            view->mouseDragged({10.0 + 4 * i, 10.0 + 2 * i});
        view->mouseUp({30, 20});
        if (c.switchPointOfViewAfterThePress) {
            EXPECT_EQ(node->revision(), revision);
            EXPECT_EQ(node->camera(), camera);
            continue;
        }
        EXPECT_EQ(o.front->cameraRotationAroundCenter(), (Point{-10, -2.5}));
        EXPECT_DOUBLE_EQ(o.front->cameraDistanceToCenter(), c.wantDistance);
        const Vec3 position = node->position(), angles = node->eulerAngles();
        const auto afterDrag = node->camera();
        EXPECT_DOUBLE_EQ(afterDrag->effects.focusDistance, c.wantDistance);
        // A whole update straight after the drag must find nothing left to change, down to keeping
        // the same camera object.
        o.front->updateSCNCameraInSceneAnimated(false);
        EXPECT_EQ(node->position(), position);
        EXPECT_EQ(node->eulerAngles(), angles);
        EXPECT_EQ(node->camera(), afterDrag);
    }
}
