#pragma once

// The showroom of one document: the current scene and the view that shows it, scene switches,
// the delegates that hear the showroom's events, stills of the view, the save state kept in the
// document and the top of the showroom's editors. It also knows where the resource pack lies.
// Main thread only.

#include "core/showroom/MNShowroomControllerDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNDocument;
class MNObjectsContainer;
class MNShowroomBaseScene;
class MNShowroomModelLocation;
class MNShowroomView;

class MNShowroomController : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNShowroomController> initWithDocument(const std::shared_ptr<MNDocument>& document);
    // Also sets the view's back reference to the new controller.
    static std::shared_ptr<MNShowroomController> initWithDocumentAndShowroomView(const std::shared_ptr<MNDocument>& document,
                                                                                 const std::shared_ptr<MNShowroomView>& view);

    // --- Resource pack locations
    static std::string showroomResourcesVersionToUse() { return "1"; }
    static std::string showroomResourcesLocalBaseURL();
    static std::string showroomResourcesLocalURL();
    static std::string showroomScenesURL();
    static std::string showroomModelsURL();
    static std::string showroomTexturesURL();
    static std::string showroomEnvironmentMapsURL();
    static bool showroomResourcesArePresent();

    // --- Scenes
    std::optional<std::string> showroomSceneIdentifier() const;
    // Switches scenes (the rest runs on a later turn of the main queue); `completion` runs
    // afterwards in every case.
    void setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(
        const std::optional<std::string>& identifier, bool setDefaultModels, std::function<void()> completion);
    void setShowroomSceneIdentifier(const std::optional<std::string>& identifier);
    // Whether a scene switch waits for its later turn (the scene and its state are not in yet).
    bool isSwitchingScene() const { return m_pendingSceneSwitches > 0; }
    std::vector<std::shared_ptr<MNShowroomModelLocation>> modelLocationsForCurrentScene() const;
    std::shared_ptr<MNObjectsContainer> defaultObjectsContainer() const;

    static std::vector<std::string> availableShowroomSceneIdentifiers();
    // "SortedSceneIdentifiers" and "SortedLocalizedSceneNames", by name (plain comparison).
    static platform::ValueDictionary sortedAvailableShowroomSceneIdentifiersAndLocalizedSceneNames();
    static std::optional<std::string> localizedShowroomSceneNameForShowroomSceneWithItentifier(const std::string& identifier);

    // --- Delegates: each at most once, held until teardown.
    void addDelegate(const std::shared_ptr<MNShowroomControllerDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNShowroomControllerDelegate>& delegate);
    const std::vector<std::shared_ptr<MNShowroomControllerDelegate>>& delegates() const { return m_delegates; }
    // Sends an event to every delegate (a copy of the list, so a delegate may leave meanwhile).
    void sendToDelegates(const std::function<void(MNShowroomControllerDelegate&)>& event);
    void sendConfigurationChanged();

    std::shared_ptr<MNDocument> document() const { return m_document; }
    const std::shared_ptr<MNShowroomView>& showroomView() const { return m_showroomView; }
    const std::shared_ptr<MNShowroomBaseScene>& showroomScene() const { return m_showroomScene; }

    // --- Stills: the view drawn at its size in device pixels; none without device or scene.
    void platformImageFromCurrentSceneWithCompletionHandler(std::function<void(platform::Image)> handler);

    // --- Editors and save state
    platform::ValueArray propertyEditDictionaries();
    platform::ValueDictionary saveState() const;
    void restoreFromSaveState(const platform::ValueDictionary& state);

    void teardown() override;
    ~MNShowroomController() override;

private:
    void runSceneSwitch(const std::optional<std::string>& identifier, bool setDefaultModels);

    std::shared_ptr<MNShowroomBaseScene> m_showroomScene;
    std::shared_ptr<MNShowroomView> m_showroomView;
    std::shared_ptr<MNDocument> m_document;
    std::vector<std::shared_ptr<MNShowroomControllerDelegate>> m_delegates;
    int m_pendingSceneSwitches = 0;
};
