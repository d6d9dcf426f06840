// Scenes and their lightings: editors by the number of lightings and points of view, points of
// view made once and reset only when they become current, what a scene's state leaves out, the
// scene file's load, and what a lighting does to the scene it lights (fog, background,
// environment) and keeps of itself (file names only, looked up in the pack again).

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomSceneBaseLighting.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "platform/scene3d/SceneChange.h"

#include <gtest/gtest.h>

using namespace showroomtest;
using platform::ValueDictionary;

namespace {

// Scenes are opened through the Showroom helper and looked at from three sides: the editor
// dictionaries they offer, the state dictionaries they save and the scene graph they change. Two
// small helpers read the editor dictionaries, one finding a group by its title, the other listing
// the keys that a group's editors write to. Lightings and points of view are switched both by
// setter and by key, and the checks follow the change into the graph and the camera. The last test
// makes lightings without opening a scene, which separates saving and restoring from applying.
const ValueDictionary* groupTitled(const platform::ValueArray& list, const std::string& title)
{
    // Entries that are no dictionaries or carry no title are passed over. The result points into
    // the list given, so the list has to outlive it.
    for (const auto& entry : list)
        if (auto d = entry.asDictionary(); d && d->count("Title") && d->at("Title").stringValue() == title)
            return d;
    return nullptr;
}

// Needs a group that has a property list whose entries all name a target key. The keys come back
// in the order of the editors, which lets a caller compare order and completeness at once.
std::vector<std::string> editorKeys(const ValueDictionary& group)
{
    std::vector<std::string> keys;
    for (const auto& editor : *group.at("GroupValueDescriptionProperties").asArray())
        keys.push_back(editor.asDictionary()->at("ValueTargetKey").stringValue());
    return keys;
}

} // namespace

TEST(ShowroomScene, OneLightingShowsNoLightingPopUpButOnePointOfViewStillShowsItsOwn)
{
    struct Case {
        const char* scene;
        std::vector<std::string> lightingKeys;
        std::size_t pointsOfView;
    };
    for (const Case& c : {Case{kPlainScene, {"lightingEnvironmentFilePath", "lightingEnvironmentIntensity"}, 1},
                          Case{kRoomScene,
                               {"currentSceneLightingIdentifier", "lightingEnvironmentFilePath", "lightingEnvironmentIntensity"},
                               2}}) {
        Showroom showroom;
        showroom.open(c.scene);
        // Kept in a local because the groups found below are pointers into this list.
        const auto editors = showroom.controller->showroomScene()->propertyEditDictionaries();
        const auto* lighting = groupTitled(editors, "Lighting");
        ASSERT_TRUE(lighting) << c.scene;
        EXPECT_EQ(editorKeys(*lighting), c.lightingKeys) << c.scene;
        // 950 lies below the 1000 that the controller gives its own scene group.
        EXPECT_EQ(lighting->at("Order").int64Value(), 950);
        const auto* camera = groupTitled(editors, "Camera");
        ASSERT_TRUE(camera);
        EXPECT_EQ(editorKeys(*camera), (std::vector<std::string>{"currentCameraPointOfView"}));
        const auto& popUp = *camera->at("GroupValueDescriptionProperties").asArray()->front().asDictionary();
        // The camera group has its pop-up even for the plain scene, where the menu has a single
        // entry. The lighting pop-up, in contrast, appears for the room and its two lightings but
        // not for the plain scene.
        EXPECT_EQ(popUp.at("PopUpMenuRepresentedObjects").asArray()->size(), c.pointsOfView);
    }
}

TEST(ShowroomScene, PointsOfViewAreMadeOnceAndResetOnlyWhenAnotherBecomesCurrent)
{
    Showroom showroom;
    showroom.open(kRoomScene);
    auto scene = showroom.controller->showroomScene();
    ASSERT_EQ(scene->cameraPointOfViews().size(), 2u);
    // Opening the scene has already made both points of view. An update that made them again would
    // raise the count from 2 to 4 and then to 6.
    scene->updateCameraPointOfViewsAnimated(true);
    scene->updateCameraPointOfViewsAnimated(false);
    EXPECT_EQ(scene->cameraPointOfViews().size(), 2u);

    auto front = scene->cameraPointOfViews()[0];
    auto above = scene->cameraPointOfViews()[1];
    EXPECT_EQ(scene->currentCameraPointOfView(), front); // the controller made the first current
    EXPECT_EQ(showroom.renderer->pointOfView(), scene->cameraNode());
    auto moved = front->orbit();
    moved.azimuth = 1.0;
    front->setOrbit(moved);
    // Front has been current since the opening, so its count may already be above zero; what
    // matters is that it does not rise.
    const int resets = front->resetCount();
    // Choosing the point of view that is already current has to leave its orbit alone, otherwise
    // the azimuth of 1.0 set above, standing for a camera the user has turned, would be lost.
    scene->setCurrentCameraPointOfView(front);
    EXPECT_EQ(front->resetCount(), resets);
    EXPECT_EQ(front->orbit().azimuth, 1.0);
    // The editor's way in: the point of view travels as a general object inside a Value, hence the
    // cast to the base class.
    scene->setValueForKey(platform::Value(std::static_pointer_cast<platform::Object>(above)), "currentCameraPointOfView");
    EXPECT_EQ(scene->currentCameraPointOfView(), above);
    // Above has not been current before, so this one switch accounts for its single reset.
    EXPECT_EQ(above->resetCount(), 1);
    // The camera moves to the new point of view over 1.5 s, from where it was.
    EXPECT_EQ(scene->cameraNode()->position(), MNShowroomCameraPointOfView::cameraPosition(above->orbit()));
    // The node's position already reads as the target while the animation is still running, so the
    // position alone does not tell whether the move has ended.
    EXPECT_TRUE(scene->cameraNode()->hasRunningAnimations(platform::scene3d::sceneClockNow()));
}

TEST(ShowroomScene, AStateLeavesOutCameraKeysWithoutIdentifierAndAnEmptyLocationMap)
{
    Showroom showroom;
    showroom.open(kPlainScene);
    auto scene = showroom.controller->showroomScene();
    // The file is missing: logged, no scene graph, nothing reported.
    EXPECT_FALSE(scene->scene());
    EXPECT_FALSE(scene->cameraNode());
    // Saving has to work without a scene graph: the identifiers come from the scene's own lists
    // and not from nodes.
    ValueDictionary state = scene->saveState();
    EXPECT_EQ(state.at("currentCameraPointOfViewIdentifier").stringValue(), "Only");
    EXPECT_EQ(state.at("currentSceneLightingIdentifier").stringValue(), "DefaultLighting");
    EXPECT_FALSE(state.count("modelLocationSaveStates"));
    auto nameless = scene->getOrCreateShowroomCameraPointOfViewWithIdentifierAndShowroomScene("");
    scene->cameraPointOfViews().push_back(nameless);
    scene->setCurrentCameraPointOfView(nameless);
    state = scene->saveState();
    // A point of view with an empty identifier could not be found again on restoring, so both of
    // its keys are left out instead of being written with an empty name.
    EXPECT_FALSE(state.count("currentCameraPointOfViewIdentifier"));
    EXPECT_FALSE(state.count("currentCameraPointOfViewSaveState"));
    // Unknown identifiers in a state change nothing.
    scene->restoreFromSaveState({{"currentCameraPointOfViewIdentifier", "Gone"}, {"currentSceneLightingIdentifier", 7}});
    EXPECT_EQ(scene->currentCameraPointOfView(), nameless);
    // The lighting entry was the number 7 and not a string, so this covers a value of the wrong
    // kind as well as an unknown name.
    EXPECT_EQ(scene->currentSceneLightingIdentifier(), "DefaultLighting");
    // Teardown twice tears the current lighting down harmlessly.
    scene->teardown();
    scene->teardown();
    EXPECT_FALSE(scene->currentSceneLighting());
}

TEST(ShowroomScene, TheRegistryListsScenesInItsOrderAndAFileLoadsItsNodes)
{
    installTestShowroom();
    const auto identifiers = MNShowroomController::availableShowroomSceneIdentifiers();
    // The identifiers are compared by position, not by name: the room was registered ahead of the
    // plain scene, although its title sorts behind.
    const auto room = std::find(identifiers.begin(), identifiers.end(), kRoomScene);
    const auto plain = std::find(identifiers.begin(), identifiers.end(), kPlainScene);
    ASSERT_NE(room, identifiers.end());
    EXPECT_LT(room, plain); // registration order after the pack's thirteen
    Showroom showroom;
    showroom.open(kRoomScene);
    auto scene = showroom.controller->showroomScene();
    ASSERT_TRUE(scene->scene());
    EXPECT_TRUE(scene->scene()->rootNode()->childNodeWithName("CupAnchor"));
    // The camera node hangs directly under the root. The parent is a plain pointer, which is why
    // the root's shared pointer is unwrapped for the comparison.
    EXPECT_EQ(scene->cameraNode()->parent(), scene->scene()->rootNode().get());
    EXPECT_DOUBLE_EQ(scene->cameraNode()->camera()->zNear, 0.01);
    int materials = 0;
    scene->performBlockOnAllMaterials([&](platform::scene3d::SceneMaterial&) { ++materials; });
    EXPECT_GE(materials, 4); // floor, wall, cup body and band, box
    // No expectation follows, because returning normally is the result: a missing block has to be
    // skipped and not called.
    scene->performBlockOnAllMaterials(nullptr);
}

TEST(ShowroomLighting, ApplyingSetsFogAndEnvironmentAndLeavesAnUnsetBackground)
{
    Showroom showroom;
    showroom.open(kRoomScene);
    auto scene = showroom.controller->showroomScene();
    const auto& graph = scene->scene();
    // This handle keeps the default lighting within reach after the scene has moved on to another
    // one; the checks on its lights and its intensity below depend on that.
    auto lighting = scene->currentSceneLighting();
    ASSERT_TRUE(lighting);
    // The test lighting has no fog: white, 0, 0, 0.
    EXPECT_EQ(graph->fog(), platform::scene3d::SceneFog{});
    // Its lights hang under the root while it is current.
    ASSERT_EQ(lighting->lightNodes().size(), 2u);
    EXPECT_EQ(lighting->lightNodes()[0]->parent(), graph->rootNode().get());
    // Without background the scene keeps what the last removal left (no contents).
    graph->setBackground({platform::Color::rgb(1, 0, 0), {}});
    // Two things happen in this switch: the default lighting takes its lights out of the graph,
    // and the evening lighting writes its own background over the red.
    scene->setCurrentSceneLightingIdentifier("EveningLighting");
    EXPECT_EQ(lighting->lightNodes()[0]->parent(), nullptr);
    EXPECT_EQ(graph->background().color, platform::Color::rgb(0.2, 0.2, 0.3)); // the evening's colour
    scene->setValueForKey(std::string("DefaultLighting"), "currentSceneLightingIdentifier");
    // Neither the red nor the evening's colour is left: the evening lighting clears the background
    // when it is removed, and the default lighting has none to put in its place.
    EXPECT_TRUE(graph->background().isEmpty());

    // The same intensity again touches nothing.
    lighting->setLightingEnvironmentIntensity(1.2);
    // The value reaches the graph because this lighting has just become current again.
    EXPECT_DOUBLE_EQ(graph->lightingEnvironmentIntensity(), 1.2);
    // Read after the first 1.2 has arrived, so the second 1.2, set by key, has to add nothing to
    // the count.
    const int changes = graph->changeCount();
    lighting->setValueForKey(1.2, "lightingEnvironmentIntensity");
    EXPECT_EQ(graph->changeCount(), changes);
}

TEST(ShowroomLighting, StatesKeepFileNamesAndFindThemInThePackAgain)
{
    auto fresh = MNShowroomSceneBaseLighting::make("DefaultLighting");
    // A state is present but empty: a lighting on which nothing was chosen still answers with a
    // dictionary, and keys for unset values are left out.
    ASSERT_TRUE(fresh->saveState());
    EXPECT_TRUE(fresh->saveState()->empty());
    EXPECT_EQ(fresh->localizedDisplayName(), "Default");

    // The pop-up offers full paths; choosing one stores the file name.
    const auto editors = fresh->propertyEditorDictionaries();
    // With no scene around it, the lighting's first editor is the pop-up for the environment file.
    const auto& popUp = *editors.front().asDictionary();
    const auto& paths = *popUp.at("PopUpMenuRepresentedObjects").asArray();
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(popUp.at("PopUpMenuTitles").asArray()->at(1).stringValue(), "City");
    // Paths and titles run parallel, so index 1 is the entry titled City. The full path goes in
    // and the getter gives a full path back, while the saved state further down holds just
    // canary_wharf_1k.hdr.
    fresh->setValueForKey(paths[1], "lightingEnvironmentFilePath");
    EXPECT_EQ(fresh->lightingEnvironmentFilePath(),
              MNShowroomSceneBaseLighting::lightingEnvironmentFileURLForFileName("canary_wharf_1k.hdr"));
    const ValueDictionary state = *fresh->saveState();
    EXPECT_EQ(state.at("lightingEnvironmentFilePath").stringValue(), "canary_wharf_1k.hdr");

    struct Case {
        const char* stored;
        std::optional<std::string> restored;
    };
    // A bare file name is resolved against the pack's folder. A stored text with folders in it,
    // whether absolute or climbing upwards, restores to no file at all, and so does an empty one.
    for (const Case& c : {Case{"metro_noord_1k.hdr", MNShowroomSceneBaseLighting::lightingEnvironmentFileURLForFileName("metro_noord_1k.hdr")},
                          Case{"/home/someone/.ssh/id_rsa", std::nullopt}, Case{"../../secret.hdr", std::nullopt},
                          Case{"", std::nullopt}}) {
        auto lighting = MNShowroomSceneBaseLighting::make("DefaultLighting");
        // The same stored text goes into both file keys, so the environment and the background
        // have to agree on what they accept.
        lighting->restoreFromSaveState({{"lightingEnvironmentFilePath", c.stored},
                                        {"sceneBackgroundImageFilePath", c.stored},
                                        {"lightingEnvironmentIntensity", std::nan("")}});
        EXPECT_EQ(lighting->lightingEnvironmentFilePath(), c.restored) << c.stored;
        EXPECT_EQ(lighting->sceneBackgroundImageFilePath().has_value(), c.restored.has_value()) << c.stored;
        // Not a number is unequal even to itself, so if it were kept, a check for an unchanged
        // intensity would not hold for it.
        EXPECT_EQ(lighting->lightingEnvironmentIntensity(), 0.0); // not a number reads 0
        lighting->teardown();
        // This lighting was not applied to a scene, so both teardowns have to manage without a
        // graph.
        lighting->teardown();
    }
}
