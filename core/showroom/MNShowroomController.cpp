/*
 * Keeps one showroom scene at a time for a document and ties it to a view and a set of delegates.
 * Changing the scene happens in two steps: the old scene is torn down and detached from the view
 * at once, and the new one is made and shown in a later block on the main queue. Until that block
 * has run there is no current scene, so the identifier reads as unset and the saved state is
 * empty. Restoring a state uses the same path and fills the new scene from the completion handler.
 * Stills also go through the main queue, with delegates told before and after.
 */
#include "core/showroom/MNShowroomController.h"

#include "core/model/MNDocument.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomSceneRegistry.h"
#include "core/showroom/MNShowroomSupport.h"
#include "core/showroom/MNShowroomView.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileSystem.h"

#include <algorithm>

using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using MNShowroomSupport::localized;

const platform::ClassInfo& MNShowroomController::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNShowroomController>("MNShowroomController", Object::classInfo())
            .property(
                "showroomSceneIdentifier",
                [](const MNShowroomController& c) {
                    auto id = c.showroomSceneIdentifier();
                    return id ? Value(*id) : Value();
                },
                [](MNShowroomController& c, Value v) {
                    // A value that is not a string becomes an unset identifier, which closes the
                    // current scene and opens no other.
                    c.setShowroomSceneIdentifier(v.asString() ? std::optional<std::string>(*v.asString()) : std::nullopt);
                })
            .registerClass();
    return info;
}

// Controllers have to be owned by a shared pointer, as they are here: scene switches, stills and
// the editor list call `shared_from_this()`.
std::shared_ptr<MNShowroomController> MNShowroomController::initWithDocument(const std::shared_ptr<MNDocument>& document)
{
    auto made = std::make_shared<MNShowroomController>();
    made->m_document = document;
    return made;
}

std::shared_ptr<MNShowroomController> MNShowroomController::initWithDocumentAndShowroomView(
    const std::shared_ptr<MNDocument>& document, const std::shared_ptr<MNShowroomView>& view)
{
    auto made = initWithDocument(document);
    made->m_showroomView = view;
    // Done after construction because the view is handed a shared pointer to the controller, which
    // does not exist inside a constructor.
    if (view)
        view->setShowroomController(made);
    return made;
}

// Covers a controller released without an explicit teardown. After an earlier one the members are
// already empty, so the null checks in `teardown()` skip the view and the scene.
MNShowroomController::~MNShowroomController()
{
    teardown();
}

// --- Pack locations

std::string MNShowroomController::showroomResourcesLocalBaseURL()
{
    // With the home folder /Users/me and the bundle name App this gives
    // /Users/me/Library/Application Support/App/ShowroomResources/, ending in a slash.
    std::string folder = platform::FileSystem::appendingPathComponent(platform::FileSystem::homeFolder(), "Library");
    for (const std::string& component :
         {std::string("Application Support"), MNPreferenceController::applicationBundleName(), std::string("ShowroomResources")})
        folder = platform::FileSystem::appendingPathComponent(folder, component);
    return folder + "/";
}

std::string MNShowroomController::showroomResourcesLocalURL()
{
    // Scenes, models, textures and environment maps all hang below this versioned folder, so a
    // change of the version to use moves the four together. Version 3 would give
    // ShowroomResources_3.
    return platform::FileSystem::appendingPathComponent(showroomResourcesLocalBaseURL(),
                                                        "ShowroomResources_" + showroomResourcesVersionToUse());
}

std::string MNShowroomController::showroomScenesURL()
{
    return platform::FileSystem::appendingPathComponent(showroomResourcesLocalURL(), "Scenes");
}

std::string MNShowroomController::showroomModelsURL()
{
    return platform::FileSystem::appendingPathComponent(showroomResourcesLocalURL(), "Models");
}

std::string MNShowroomController::showroomTexturesURL()
{
    return platform::FileSystem::appendingPathComponent(showroomResourcesLocalURL(), "Textures");
}

std::string MNShowroomController::showroomEnvironmentMapsURL()
{
    return platform::FileSystem::appendingPathComponent(showroomResourcesLocalURL(), "EnvironmentMaps");
}

bool MNShowroomController::showroomResourcesArePresent()
{
    // Tests only that the versioned folder exists; a folder that is empty or partly filled also
    // counts as present.
    return platform::FileSystem::isDirectory(showroomResourcesLocalURL());
}

// --- Scenes

std::optional<std::string> MNShowroomController::showroomSceneIdentifier() const
{
    if (!m_showroomScene)
        return std::nullopt;
    return m_showroomScene->showroomSceneIdentifier();
}

// With a new identifier this returns before the new scene exists, so work that needs the scene
// belongs in the completion. The completion runs exactly once, even if no scene could be made or
// the controller has gone in the meantime.
void MNShowroomController::setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(
    const std::optional<std::string>& identifier, bool setDefaultModels, std::function<void()> completion)
{
    // An unchanged identifier keeps the scene as it is: no teardown, no delegate message, no
    // default models, and the completion runs before this call returns.
    if (identifier == showroomSceneIdentifier()) {
        if (completion)
            completion();
        return;
    }
    if (m_showroomScene) {
        m_showroomScene->teardown();
        m_showroomScene.reset();
    }
    // The view drops its camera and scene here, so it does not go on holding the torn-down scene
    // while the switch waits in the queue.
    if (m_showroomView && m_showroomView->sceneView()) {
        m_showroomView->sceneView()->setPointOfView(nullptr);
        m_showroomView->sceneView()->setScene(nullptr);
    }
    // By now the old scene is gone: a delegate that asks the controller for its scene identifier
    // or model locations gets nothing.
    sendToDelegates([this](MNShowroomControllerDelegate& d) { d.showroomControllerWillSwitchScene(*this); });
    // Held weakly so that a waiting switch does not keep the controller alive.
    std::weak_ptr<MNShowroomController> weak = std::static_pointer_cast<MNShowroomController>(shared_from_this());
    ++m_pendingSceneSwitches;
    platform::DispatchQueue::main().async([weak, identifier, setDefaultModels, completion = std::move(completion)] {
        if (auto self = weak.lock(); self && !self->isTornDown())
            self->runSceneSwitch(identifier, setDefaultModels);
        if (completion)
            completion();
        // Only now is the scene's kept state (restored by the completion) in.
        if (auto self = weak.lock())
            self->m_pendingSceneSwitches = std::max(0, self->m_pendingSceneSwitches - 1);
    });
}

// The second half of a switch, run from the main queue. With no identifier, or one the registry
// makes no scene for, the controller stays without a scene and delegates get no did-switch
// message.
void MNShowroomController::runSceneSwitch(const std::optional<std::string>& identifier, bool setDefaultModels)
{
    if (!identifier)
        return;
    auto scene = MNShowroomSceneRegistry::createShowroomSceneWithItentifierForShowroomController(
        *identifier, std::static_pointer_cast<MNShowroomController>(shared_from_this()));
    if (!scene)
        return;
    // Stored before the models load, so calls back into the controller during loading already find
    // the new scene.
    m_showroomScene = scene;
    if (setDefaultModels)
        scene->loadDefaultModelsForModelLocations();
    if (m_showroomView && m_showroomView->sceneView()) {
        const auto& renderer = m_showroomView->sceneView();
        renderer->setScene(scene->scene());
        renderer->setPointOfView(scene->cameraNode());
        // Becoming current resets a point of view to its defaults. Saved camera values therefore
        // have to be restored after this, which the completion handler does.
        if (!scene->cameraPointOfViews().empty())
            scene->setCurrentCameraPointOfView(scene->cameraPointOfViews().front());
    }
    sendToDelegates([this](MNShowroomControllerDelegate& d) {
        d.configurationChangedForShowroomController(*this);
        d.showroomControllerDidSwitchScene(*this);
    });
}

void MNShowroomController::setShowroomSceneIdentifier(const std::optional<std::string>& identifier)
{
    setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(identifier, true, nullptr);
}

std::vector<std::shared_ptr<MNShowroomModelLocation>> MNShowroomController::modelLocationsForCurrentScene() const
{
    return m_showroomScene ? m_showroomScene->modelLocations() : std::vector<std::shared_ptr<MNShowroomModelLocation>>{};
}

std::shared_ptr<MNObjectsContainer> MNShowroomController::defaultObjectsContainer() const
{
    return m_document ? m_document->primaryObjectsContainer() : nullptr;
}

std::vector<std::string> MNShowroomController::availableShowroomSceneIdentifiers()
{
    return MNShowroomSceneRegistry::availableShowroomSceneIdentifiers();
}

// Returns two parallel arrays: the name at an index belongs to the identifier at the same index,
// and the scene pop-up relies on that pairing.
ValueDictionary MNShowroomController::sortedAvailableShowroomSceneIdentifiersAndLocalizedSceneNames()
{
    std::vector<std::pair<std::string, std::string>> named;
    // A scene without a localized name is listed, and sorted, under its identifier.
    for (const auto& identifier : availableShowroomSceneIdentifiers())
        named.emplace_back(MNShowroomSceneRegistry::localizedShowroomSceneNameForShowroomSceneWithItentifier(identifier)
                               .value_or(identifier),
                           identifier);
    // Plain string comparison, not a language-aware one: "Zoo" comes before "alpha" because
    // capitals have lower codes. Equal names keep the registry's order.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ValueArray identifiers, names;
    for (const auto& [name, identifier] : named) {
        identifiers.push_back(identifier);
        names.push_back(name);
    }
    return {{"SortedSceneIdentifiers", identifiers}, {"SortedLocalizedSceneNames", names}};
}

std::optional<std::string> MNShowroomController::localizedShowroomSceneNameForShowroomSceneWithItentifier(
    const std::string& identifier)
{
    return MNShowroomSceneRegistry::localizedShowroomSceneNameForShowroomSceneWithItentifier(identifier);
}

// --- Delegates

void MNShowroomController::addDelegate(const std::shared_ptr<MNShowroomControllerDelegate>& delegate)
{
    // Null and repeated delegates are ignored, so each gets an event once. The list owns its
    // delegates until they are removed or the controller is torn down.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void MNShowroomController::removeDelegate(const std::shared_ptr<MNShowroomControllerDelegate>& delegate)
{
    if (!delegate)
        return;
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void MNShowroomController::sendToDelegates(const std::function<void(MNShowroomControllerDelegate&)>& event)
{
    // Iterates over a copy because a delegate may add or remove delegates while handling the
    // event. One removed midway still receives the current event, and the copy keeps it alive
    // until then.
    const auto list = m_delegates;
    for (const auto& delegate : list)
        event(*delegate);
}

void MNShowroomController::sendConfigurationChanged()
{
    sendToDelegates([this](MNShowroomControllerDelegate& d) { d.configurationChangedForShowroomController(*this); });
}

// --- Stills

void MNShowroomController::platformImageFromCurrentSceneWithCompletionHandler(std::function<void(platform::Image)> handler)
{
    const auto renderer = m_showroomView ? m_showroomView->sceneView() : nullptr;
    // Without a renderer, a device or a scene the handler gets an empty image immediately, and
    // delegates hear nothing.
    if (!renderer || !renderer->hasDevice() || !renderer->scene()) {
        if (handler)
            handler(platform::Image());
        return;
    }
    sendToDelegates([this](MNShowroomControllerDelegate& d) { d.showroomControllerWillRenderSceneToImage(*this); });
    std::weak_ptr<MNShowroomController> weak = std::static_pointer_cast<MNShowroomController>(shared_from_this());
    // The snapshot waits for a later turn of the main queue, so blocks that delegates queued there
    // while handling the will-render message run first.
    platform::DispatchQueue::main().async([weak, renderer, handler = std::move(handler)] {
        const platform::Size frame = renderer->frameSize();
        const float scale = float(renderer->backingScaleFactor());
        // The snapshot size is in pixels: a frame of 800 by 600 points at a scale of 2 gives 1600
        // by 1200.
        platform::Image image = renderer->snapshot(platform::Size(frame.width * scale, frame.height * scale));
        // Delegates hear that rendering is over before the handler gets the image. If the
        // controller has gone, only the handler is called.
        platform::DispatchQueue::main().async([weak, image, handler] {
            if (auto self = weak.lock())
                self->sendToDelegates([&](MNShowroomControllerDelegate& d) { d.showroomControllerDidRenderSceneToImage(*self); });
            if (handler)
                handler(image);
        });
    });
}

// --- Editors and state

ValueArray MNShowroomController::propertyEditDictionaries()
{
    const ValueDictionary sorted = sortedAvailableShowroomSceneIdentifiersAndLocalizedSceneNames();
    const Value self = std::static_pointer_cast<platform::Object>(shared_from_this());
    // The target key has to match the property registered in `classInfo()`; choosing an entry then
    // goes through the setter and starts a scene switch with default models.
    ValueDictionary popUp{{Keys::kPropertyEditorClassName, Editors::kPopUpValueEditor},
                          {Keys::kValueTargetKey, "showroomSceneIdentifier"},
                          {Keys::kValueTarget, self},
                          {Keys::kTextDescription, localized("_MNShowroomUIController_Scene")},
                          {Keys::kPopUpMenuTitles, sorted.at("SortedLocalizedSceneNames")},
                          {Keys::kPopUpMenuRepresentedObjects, sorted.at("SortedSceneIdentifiers")},
                          {Keys::kEmphasizedTextDescription, true}};
    ValueArray list{ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                                    {Keys::kTitle, localized("_MNShowroomUIController_SceneGroup")},
                                    {Keys::kOrder, 1000},
                                    {Keys::kGroupValueDescriptionProperties, ValueArray{popUp}}}};
    if (m_showroomScene)
        for (const auto& entry : m_showroomScene->propertyEditDictionaries())
            list.push_back(entry);
    return list;
}

// Gives an empty dictionary when there is no scene or its identifier is empty.
// `restoreFromSaveState` reads that as a request for the first available scene.
ValueDictionary MNShowroomController::saveState() const
{
    ValueDictionary state;
    auto identifier = showroomSceneIdentifier();
    if (!m_showroomScene || !identifier || identifier->empty())
        return state;
    state["sceneIdentifier"] = *identifier;
    state["sceneSaveState"] = m_showroomScene->saveState();
    return state;
}

void MNShowroomController::restoreFromSaveState(const ValueDictionary& state)
{
    const auto identifier = MNShowroomSupport::string(state, "sceneIdentifier");
    if (!identifier || identifier->empty()) {
        const auto identifiers = availableShowroomSceneIdentifiers();
        // With no scenes available the identifier is unset, which just closes the current scene.
        setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(
            identifiers.empty() ? std::nullopt : std::optional<std::string>(identifiers.front()), true, nullptr);
        return;
    }
    // A state without the scene's part still gives every location its default model.
    ValueDictionary sceneState;
    if (auto s = MNShowroomSupport::dictionary(state, "sceneSaveState"))
        sceneState = *s;
    std::weak_ptr<MNShowroomController> weak = std::static_pointer_cast<MNShowroomController>(shared_from_this());
    // Default models are not loaded by the switch, since the scene's own restore fills the
    // locations. If the saved scene is already current, the completion runs at once and the state
    // goes into the existing scene.
    setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(*identifier, false, [weak, sceneState] {
        auto self = weak.lock();
        if (self && self->m_showroomScene)
            self->m_showroomScene->restoreFromSaveState(sceneState);
    });
}

void MNShowroomController::teardown()
{
    // Cleared first, so nothing the view or scene does while being torn down reaches a delegate
    // through this controller. The view goes before the scene it shows.
    m_delegates.clear();
    m_document.reset();
    if (m_showroomView) {
        m_showroomView->teardown();
        m_showroomView.reset();
    }
    if (m_showroomScene) {
        m_showroomScene->teardown();
        m_showroomScene.reset();
    }
    Object::teardown();
}
