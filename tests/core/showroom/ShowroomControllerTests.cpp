// The showroom controller and the sheet's controller: scene switches (the same scene, unknown
// ones, new documents and save states without a scene), the events and the progress requests
// they turn into, stills at the view's device pixels, delegates held once, the resource pack's
// place and the top of the editors.

#include "tests/core/showroom/ShowroomTestSupport.h"

#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "core/showroom/MNShowroomView.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

using namespace showroomtest;

namespace {

// The controller is taken through scene switches, restored states and image requests while
// recorders write down what the delegates hear, so whole sequences are compared and not just end
// results. Expectations placed before a drain of the main queue say what has to happen at once,
// those after it what may be deferred. Where a sheet takes part, its controller sits between the
// two sides and turns the showroom controller's events into requests to show or hide the progress
// indicator. The last test covers the static side: folders, names and the scene registry.
std::string firstScene()
{
    installTestShowroom();
    // The test scenes are registered behind those of the pack, so the front entry is a scene of
    // the pack.
    return MNShowroomController::availableShowroomSceneIdentifiers().front();
}

// An empty list counts as a failure. The loop would otherwise pass without having looked at a
// location, for instance when no scene is shown.
bool everyLocationHasItsDefaultModel(const MNShowroomController& controller)
{
    for (const auto& location : controller.modelLocationsForCurrentScene())
        if (location->modelIdentifier() != location->defaultModelIdentifier())
            return false;
    return !controller.modelLocationsForCurrentScene().empty();
}

} // namespace

TEST(ShowroomController, SceneSwitchesCompleteAsThePartsSay)
{
    struct Case {
        const char* name;
        // Read without a check when the scene is opened, so each case has to name a scene here.
        std::optional<std::string> first;  // shown before
        std::optional<std::string> switchTo;
        bool completesAtOnce;
        std::vector<std::string> events; // after the first scene is shown
        std::optional<std::string> shownAfter;
    };
    const std::vector<Case> cases = {
        {"the shown scene again", kRoomScene, kRoomScene, true, {}, kRoomScene},
        {"another scene", kRoomScene, kPlainScene, false,
         {"willSwitch", "configuration", "configuration", "configuration", "didSwitch"}, kPlainScene},
        {"an unknown scene", kRoomScene, std::string("NoSuchScene"), false, {"willSwitch"}, std::nullopt},
    };
    for (const auto& c : cases) {
        Showroom showroom;
        auto recorder = std::make_shared<EventRecorder>();
        showroom.open(*c.first);
        // Added after the opening, so the recorder hears nothing of the first scene's own switch.
        showroom.controller->addDelegate(recorder);
        bool completed = false;
        showroom.controller->setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(
            c.switchTo, true, [&] { completed = true; });
        // Checked before the queue is drained: asking for the shown scene again calls the handler
        // inside the call, while the other two cases wait for queued work.
        EXPECT_EQ(completed, c.completesAtOnce) << c.name;
        if (!c.completesAtOnce) {
            EXPECT_FALSE(showroom.controller->showroomScene()) << c.name << ": the old scene goes at once";
        }
        drainMainQueue();
        // The handler also runs for the unknown scene, which otherwise stops after its will-event.
        // A caller waiting for completion is therefore not left hanging, but has to check whether
        // a scene is there.
        EXPECT_TRUE(completed) << c.name;
        // The plain scene's lighting and then its first point of view become current (one
        // configuration event each) before the switch's own.
        EXPECT_EQ(recorder->events, c.events) << c.name;
        // After an unknown identifier there is no scene; the controller does not go back to the
        // room it showed before.
        EXPECT_EQ(showroom.controller->showroomSceneIdentifier(), c.shownAfter) << c.name;
    }
}

TEST(ShowroomController, ANewDocumentOrAStateWithoutSceneOpensTheFirstSceneWithDefaultModels)
{
    const std::string first = firstScene();
    // Four forms of having no scene: no state, an empty one, an empty identifier, and a scene
    // state without any identifier beside it.
    for (const auto& saved : std::vector<std::optional<platform::ValueDictionary>>{
             std::nullopt, platform::ValueDictionary{}, platform::ValueDictionary{{"sceneIdentifier", ""}},
             platform::ValueDictionary{{"sceneSaveState", platform::ValueDictionary{}}}}) {
        auto document = logoDocument();
        document->setShowroomSaveState(saved);
        // Made anew for each round so that the requests start empty. It is handed over as a plain
        // pointer, so it has to outlive the sheet's controller.
        SheetRecorder sheet;
        auto ui = MNShowroomUIController::initWithDocumentAndDelegate(
            document, &sheet, std::make_shared<platform::scene3d::HeadlessSceneRenderer>());
        drainMainQueue();
        EXPECT_EQ(ui->showroomController()->showroomSceneIdentifier(), first);
        EXPECT_TRUE(everyLocationHasItsDefaultModel(*ui->showroomController()));
        EXPECT_EQ(ui->showroomView()->showroomController(), ui->showroomController());
        ASSERT_FALSE(sheet.requests.empty());
        // Opening begins with a scene switch, whose will-event has to ask for the indicator before
        // anything else is requested.
        EXPECT_EQ(sheet.requests.front(), "show");
        ui->teardown();
        tearDownDocument(document);
    }
}

TEST(ShowroomController, AnUnknownSceneInAStateLeavesNoSceneAndStillCompletes)
{
    Showroom showroom;
    showroom.controller->restoreFromSaveState({{"sceneIdentifier", "ShowroomGoneScene"}, {"sceneSaveState", platform::ValueDictionary{}}});
    drainMainQueue();
    EXPECT_FALSE(showroom.controller->showroomScene());
    // With no scene the state is an empty dictionary, which the sheet treats like a new document
    // when it opens.
    EXPECT_TRUE(showroom.controller->saveState().empty());
    // A still of no scene is none, with no event.
    auto recorder = std::make_shared<EventRecorder>();
    showroom.controller->addDelegate(recorder);
    bool answered = false;
    showroom.controller->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) {
        answered = true;
        EXPECT_TRUE(image.isNull());
    });
    // Nothing was drained since the request, so the handler has run inside the call.
    EXPECT_TRUE(answered);
    EXPECT_TRUE(recorder->events.empty());
}

TEST(ShowroomController, ProgressIsShownOnceAndHiddenAfterTheFirstFrameOrTheImage)
{
    installTestShowroom();
    auto document = logoDocument();
    SheetRecorder sheet;
    auto renderer = std::make_shared<platform::scene3d::HeadlessSceneRenderer>();
    auto ui = MNShowroomUIController::initWithDocumentAndDelegate(document, &sheet, renderer);
    // The switch's will-event and, at once, a still's: one show request.
    ui->showroomController()->platformImageFromCurrentSceneWithCompletionHandler(nullptr);
    drainMainQueue();
    // Two will-events arrive, from the switch and from the image. The flag remembers that the
    // indicator was already asked for, so the second adds no request.
    EXPECT_EQ(std::count(sheet.requests.begin(), sheet.requests.end(), "show"), 1);
    EXPECT_TRUE(ui->delegateHasBeenToldToShowProgressIndicator());

    // The first frame clears the request at once and hides a tenth of a second later.
    renderer->renderFrame();
    // The flag falls with the frame itself, while the hide request follows later. Between the two
    // there is no outstanding request, although the sheet has not been told to hide yet.
    EXPECT_FALSE(ui->delegateHasBeenToldToShowProgressIndicator());
    EXPECT_EQ(std::count(sheet.requests.begin(), sheet.requests.end(), "hide"), 0);
    // Waits for the condition with an upper limit of five seconds, so a slow machine does not fail
    // a check on a delay of a tenth of a second.
    EXPECT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return std::count(sheet.requests.begin(), sheet.requests.end(), "hide") == 1; }, 5.0));
    renderer->renderFrame(); // no request outstanding: nothing
    drainMainQueue();
    EXPECT_EQ(std::count(sheet.requests.begin(), sheet.requests.end(), "hide"), 1);

    // A still shows and hides when the image is ready, before its handler runs.
    sheet.requests.clear();
    // A copy taken inside the handler. Looking at the requests afterwards could not tell whether
    // the hide came before or after the handler.
    std::vector<std::string> order;
    ui->showroomController()->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image) {
        order = sheet.requests;
    });
    drainMainQueue();
    EXPECT_EQ(order, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(ui->delegateHasBeenToldToShowProgressIndicator());
    ui->teardown();
    tearDownDocument(document);
}

TEST(ShowroomController, StillsHaveTheViewsDevicePixelsAndDelegatesAreHeldOnce)
{
    Showroom showroom;
    showroom.open(kRoomScene);
    // The size of the still is the frame times the scale factor: 400 x 300 at 2.0 gives 800 x 600
    // pixels.
    showroom.renderer->setFrameSize({400, 300});
    showroom.renderer->setBackingScaleFactor(2.0);
    auto recorder = std::make_shared<EventRecorder>();
    showroom.controller->addDelegate(recorder);
    // Were the recorder held twice, each event would appear twice in the sequence compared below.
    showroom.controller->addDelegate(recorder);
    EXPECT_EQ(showroom.controller->delegates().size(), 1u);
    platform::Image still;
    showroom.controller->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) {
        still = image;
        // Writing into the same list as the events fixes the handler's place among them: it comes
        // after didRenderImage.
        recorder->events.push_back("handler");
    });
    drainMainQueue();
    EXPECT_EQ(still.width(), 800);
    EXPECT_EQ(still.height(), 600);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"willRenderImage", "didRenderImage", "handler"}));
    // Without a device the still is none at once.
    showroom.renderer->setHasDevice(false);
    bool none = false;
    showroom.controller->platformImageFromCurrentSceneWithCompletionHandler([&](platform::Image image) { none = image.isNull(); });
    // Without a device no rendering is queued, so the empty image arrives before any drain.
    EXPECT_TRUE(none);
    showroom.controller->removeDelegate(recorder);
    // Removing a null delegate has to be accepted. One removal was enough for the recorder, since
    // it was held once although added twice.
    showroom.controller->removeDelegate(nullptr);
    EXPECT_TRUE(showroom.controller->delegates().empty());
    // Teardown twice is harmless.
    showroom.controller->teardown();
    showroom.controller->teardown();
    EXPECT_FALSE(showroom.controller->showroomScene());
}

TEST(ShowroomController, ThePackLiesInTheVersionedFolderAndTheScenePopUpListsScenesByName)
{
    installTestShowroom();
    const std::string base = MNShowroomController::showroomResourcesLocalBaseURL();
    EXPECT_EQ(base, platform::FileSystem::homeFolder() + "/Library/Application Support/Mondrel/ShowroomResources/");
    // The base ends in a slash, so the versioned folder can be appended directly. The version is
    // part of the folder's name, which lets packs of different versions be told apart.
    EXPECT_EQ(MNShowroomController::showroomScenesURL(), base + "ShowroomResources_1/Scenes");
    EXPECT_EQ(MNShowroomController::showroomEnvironmentMapsURL(), base + "ShowroomResources_1/EnvironmentMaps");
    EXPECT_TRUE(MNShowroomController::showroomResourcesArePresent());

    Showroom showroom;
    showroom.open(kRoomScene);
    const auto editors = showroom.controller->propertyEditDictionaries();
    ASSERT_GE(editors.size(), 2u);
    const auto& group = *editors.front().asDictionary();
    EXPECT_EQ(group.at("Order").int64Value(), 1000);
    EXPECT_EQ(group.at("Title").stringValue(), "Scene");
    const auto& popUp = *group.at("GroupValueDescriptionProperties").asArray()->front().asDictionary();
    EXPECT_EQ(popUp.at("ValueTargetKey").stringValue(), "showroomSceneIdentifier");
    // "A Plain Scene" sorts before "Test Room".
    const auto& titles = *popUp.at("PopUpMenuTitles").asArray();
    // Titles and identifiers are parallel lists: the identifier at an index is what the editor
    // sets when the title at that index is chosen.
    const auto& identifiers = *popUp.at("PopUpMenuRepresentedObjects").asArray();
    ASSERT_EQ(titles.size(), identifiers.size());
    const auto at = [&](const std::string& id) {
        for (std::size_t i = 0; i < identifiers.size(); ++i)
            if (identifiers[i].stringValue() == id)
                return int(i);
        return -1;
    };
    // The registry lists these two the other way round, so this order can only come from sorting
    // by title.
    EXPECT_LT(at(kPlainScene), at(kRoomScene));
    EXPECT_EQ(titles[std::size_t(at(kRoomScene))].stringValue(), "Test Room");
    // The editor sets the scene through its key.
    showroom.controller->setValueForKey(std::string(kPlainScene), "showroomSceneIdentifier");
    // Setting by key goes through the same queued switch as the setter, so the new identifier is
    // there after the drain.
    drainMainQueue();
    EXPECT_EQ(showroom.controller->showroomSceneIdentifier(), kPlainScene);
    // The registry: unknown identifiers give nothing.
    EXPECT_FALSE(MNShowroomSceneRegistry::showroomSceneClassForShowroomSceneIdentifier("NoSuchScene"));
    EXPECT_FALSE(MNShowroomController::localizedShowroomSceneNameForShowroomSceneWithItentifier("NoSuchScene"));
    // The count stays at the pack's own scenes although the test scenes are registered as well.
    EXPECT_EQ(MNShowroomSceneRegistry::packSceneClassNames().size(), 13u);
}
