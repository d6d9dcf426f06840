/*
 * Keeps one program-wide map from identifier to model class and makes product models from it.
 * Registration fills the map; creation and the localized name both go through the same lookup, so
 * an identifier that is not registered gives an empty result in either. The size groups are fixed
 * sets, separate from the map: a group can name an identifier that has no entry, and creating that
 * one gives no model.
 */
#include "core/showroom/MNShowroomModelRegistry.h"

#include "core/showroom/MNShowroomBaseModel.h"
#include "core/showroom/MNShowroomSupport.h"

#include <map>

namespace {

// A function-local static is built on the first call, so a registration that runs during the
// static initialisation of another source file still finds a constructed map.
std::map<std::string, MNShowroomModelClass>& table()
{
    static std::map<std::string, MNShowroomModelClass> classes;
    return classes;
}

} // namespace

void MNShowroomModelRegistry::registerModelClass(MNShowroomModelClass modelClass)
{
    // The key is a copy of its own, because modelClass is moved from in the next statement.
    // Registering an identifier again replaces the earlier entry.
    const std::string identifier = modelClass.identifier;
    table()[identifier] = std::move(modelClass);
}

void MNShowroomModelRegistry::unregisterModelClass(const std::string& identifier)
{
    table().erase(identifier);
}

std::optional<MNShowroomModelClass> MNShowroomModelRegistry::showroomModelClassForShowroomModelIdentifier(
    const std::string& identifier)
{
    auto found = table().find(identifier);
    if (found == table().end())
        return std::nullopt;
    // Returns a copy, so the result stays usable after the entry is replaced or unregistered.
    return found->second;
}

std::shared_ptr<MNShowroomBaseModel> MNShowroomModelRegistry::createShowroomModelWithItentifierForShowroomModelLocation(
    const std::string& identifier, const std::shared_ptr<MNShowroomModelLocation>& location)
{
    auto modelClass = showroomModelClassForShowroomModelIdentifier(identifier);
    // An entry may hold an empty make. Calling an empty std::function throws, so such an entry is
    // treated like an unknown identifier.
    if (!modelClass || !modelClass->make)
        return nullptr;
    auto model = modelClass->make();
    if (model)
        model->initWithShowroomModelLocation(location);
    return model;
}

std::optional<std::string> MNShowroomModelRegistry::localizedShowroomModelNameForShowroomModelWithItentifier(
    const std::string& identifier)
{
    auto modelClass = showroomModelClassForShowroomModelIdentifier(identifier);
    if (!modelClass)
        return std::nullopt;
    return MNShowroomSupport::localized(modelClass->nameLocalizationKey);
}

// sizes is a bit mask of the Sizes values and the chosen groups are merged: kSmall | kLarge is 5,
// which joins 20 small and 7 large identifiers into 27. With 0 the result is empty.
std::set<std::string> MNShowroomModelRegistry::showroomModelIdentifiersForSizes(int sizes)
{
    std::set<std::string> identifiers;
    if (sizes & kSmall)
        identifiers.insert(smallShowroomModelIdentifiers().begin(), smallShowroomModelIdentifiers().end());
    if (sizes & kMedium)
        identifiers.insert(mediumShowroomModelIdentifiers().begin(), mediumShowroomModelIdentifiers().end());
    if (sizes & kLarge)
        identifiers.insert(largeShowroomModelIdentifiers().begin(), largeShowroomModelIdentifiers().end());
    return identifiers;
}

const std::set<std::string>& MNShowroomModelRegistry::smallShowroomModelIdentifiers()
{
    static const std::set<std::string> set = {
        "ShowroomBaseballCapModel", "ShowroomBaseballCap2Model", "ShowroomCupModel",       "ShowroomDrinkingBottleModel",
        "ShowroomPenModel",         "ShowroomPen2Model",         "ShowroomNotepadModel",   "ShowroomLaptopModel",
        "ShowroomMugModel",         "ShowroomPlateModel",        "ShowroomPaperCoffeeCupModel", "ShowroomFlashDriveModel",
        "ShowroomBallModel",        "ShowroomMousePadModel",     "ShowroomNotebookModel",  "ShowroomKeychainModel",
        "ShowroomFlashlightModel",  "ShowroomPowerbankModel",    "ShowroomScrewdriverModel", "ShowroomMeterModel"};
    return set;
}

const std::set<std::string>& MNShowroomModelRegistry::mediumShowroomModelIdentifiers()
{
    static const std::set<std::string> set = {"ShowroomTShirtModel", "ShowroomHoodieModel", "ShowroomPaperBagModel",
                                              "ShowroomUmbrellaModel", "ShowroomBackpackModel"};
    return set;
}

const std::set<std::string>& MNShowroomModelRegistry::largeShowroomModelIdentifiers()
{
    static const std::set<std::string> set = {"ShowroomCarModel",     "ShowroomPickupTruckModel", "ShowroomPickupTruck2Model",
                                              "ShowroomSprinterModel", "ShowroomVanModel",        "ShowroomBusModel",
                                              "ShowroomCargoContainerModel"};
    return set;
}
