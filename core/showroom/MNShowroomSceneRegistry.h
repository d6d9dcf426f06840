#pragma once

// The scene classes by identifier: the showroom makes scenes only through this table. Scene
// classes register themselves; the thirteen scenes of the pack come in their fixed order,
// whenever they registered, and any other registered scene (tests) follows in registration order.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNShowroomBaseScene;
class MNShowroomController;

struct MNShowroomSceneClass {
    std::string className;
    std::string identifier; // empty: listed among the classes, never among the identifiers
    std::string nameLocalizationKey;
    std::function<std::shared_ptr<MNShowroomBaseScene>()> make;
};

class MNShowroomSceneRegistry {
public:
    static void registerSceneClass(MNShowroomSceneClass sceneClass);
    // Drops a registration (tests that register scenes of their own).
    static void unregisterSceneClass(const std::string& className);

    static std::vector<MNShowroomSceneClass> availableShowroomSceneClasses();
    static std::vector<std::string> availableShowroomSceneIdentifiers();
    static std::optional<MNShowroomSceneClass> showroomSceneClassForShowroomSceneIdentifier(const std::string& identifier);
    // A new scene of the class, initialised for the controller; none for an unknown identifier.
    static std::shared_ptr<MNShowroomBaseScene> createShowroomSceneWithItentifierForShowroomController(
        const std::string& identifier, const std::shared_ptr<MNShowroomController>& controller);
    static std::optional<std::string> localizedShowroomSceneNameForShowroomSceneWithItentifier(const std::string& identifier);
    // The thirteen scene classes, in the order the showroom lists them.
    static const std::vector<std::string>& packSceneClassNames();
};
