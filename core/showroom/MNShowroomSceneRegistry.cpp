/*
 * Keeps the registered scene classes in one list, in registration order, and makes scenes from it.
 * Reading goes through availableShowroomSceneClasses, which returns a sorted copy; identifiers,
 * lookup, creation and localized names all build on that copy, so they agree on the order.
 */
#include "core/showroom/MNShowroomSceneRegistry.h"

#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomSupport.h"

#include <algorithm>

namespace {

std::vector<MNShowroomSceneClass>& registered()
{
    static std::vector<MNShowroomSceneClass> list;
    return list;
}

} // namespace

// The position in this list is the sort rank. Names are compared exactly with className, so an
// entry has to be spelled as its class registers itself.
const std::vector<std::string>& MNShowroomSceneRegistry::packSceneClassNames()
{
    static const std::vector<std::string> names = {
        "MNShowroomLivingRoomScene",     "MNShowroomDiningRoomScene",  "MNShowroomDiningRoom2Scene",
        "MNShowroomGarageScene",         "MNShowroomArtGalleryModel",  "MNShowroomFloorScene",
        "MNShowroomPodiumOnPlaneScene",  "MNShowroomPlaneScene",       "MNShowroomStageScene",
        "MNShowroomStudioScene",         "MNShowroomStudioWithPodiumScene", "MNShowroomBuildingScene",
        "MNShowroomExhibitionStandScene"};
    return names;
}

void MNShowroomSceneRegistry::registerSceneClass(MNShowroomSceneClass sceneClass)
{
    // Dropping an earlier entry first keeps className unique. A class registered again moves to
    // the end: A, B, then A gives B, A.
    unregisterSceneClass(sceneClass.className);
    registered().push_back(std::move(sceneClass));
}

void MNShowroomSceneRegistry::unregisterSceneClass(const std::string& className)
{
    auto& list = registered();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.className == className; }), list.end());
}

std::vector<MNShowroomSceneClass> MNShowroomSceneRegistry::availableShowroomSceneClasses()
{
    const auto& order = packSceneClassNames();
    // A class outside the pack gets the rank 13, one past the last pack position, so it sorts
    // behind the pack.
    const auto rank = [&](const MNShowroomSceneClass& c) {
        auto at = std::find(order.begin(), order.end(), c.className);
        return at == order.end() ? order.size() : std::size_t(at - order.begin());
    };
    std::vector<MNShowroomSceneClass> list = registered();
    // The sort has to be stable, because classes outside the pack share one rank and must keep
    // their registration order. Registered as Test, Garage (3), LivingRoom (0), the list comes out
    // as LivingRoom, Garage, Test.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return list;
}

std::vector<std::string> MNShowroomSceneRegistry::availableShowroomSceneIdentifiers()
{
    std::vector<std::string> identifiers;
    for (const auto& c : availableShowroomSceneClasses())
        if (!c.identifier.empty())
            identifiers.push_back(c.identifier);
    return identifiers;
}

std::optional<MNShowroomSceneClass> MNShowroomSceneRegistry::showroomSceneClassForShowroomSceneIdentifier(
    const std::string& identifier)
{
    // An empty identifier finds nothing, even if a class has an empty one. Only className is kept
    // unique, so of two classes with the same identifier the first in sorted order is taken.
    for (const auto& c : availableShowroomSceneClasses())
        if (!c.identifier.empty() && c.identifier == identifier)
            return c;
    return std::nullopt;
}

std::shared_ptr<MNShowroomBaseScene> MNShowroomSceneRegistry::createShowroomSceneWithItentifierForShowroomController(
    const std::string& identifier, const std::shared_ptr<MNShowroomController>& controller)
{
    auto sceneClass = showroomSceneClassForShowroomSceneIdentifier(identifier);
    // An entry with an empty make counts as unknown, since calling an empty std::function throws.
    if (!sceneClass || !sceneClass->make)
        return nullptr;
    auto scene = sceneClass->make();
    if (scene)
        scene->initWithShowroomController(controller);
    return scene;
}

std::optional<std::string> MNShowroomSceneRegistry::localizedShowroomSceneNameForShowroomSceneWithItentifier(
    const std::string& identifier)
{
    auto sceneClass = showroomSceneClassForShowroomSceneIdentifier(identifier);
    if (!sceneClass)
        return std::nullopt;
    return MNShowroomSupport::localized(sceneClass->nameLocalizationKey);
}
