/*
 * Holds the catalogue of product models as one constant table and gives two ways into it: a lookup
 * by identifier, and a registration pass that offers each row to the model registry with a
 * factory. The factories build the same class, MNShowroomCatalogueModel, and differ only in the
 * row they point to, so a new product is a new row and not a new class. Models and factories keep
 * pointers into the table, which therefore has to stay in place and unchanged while the program
 * runs.
 */
#include "core/showroom/models/MNShowroomModelCatalogue.h"

#include "core/showroom/MNShowroomModelRegistry.h"
#include "core/showroom/models/MNShowroomCatalogueModel.h"

#include <memory>

namespace MNShowroomModelCatalogue {

// Columns: class, identifier, name key, file, size group, colour read from, colour applied to;
// then the logo locations (identifier, key, materials, property, channel, target size) in the
// order the model makes them; then the second colour, if any. The files are our glTF files, so
// their names end in ".gltf".
const std::vector<MNShowroomModelRow>& rows()
{
    // Built on the first call and const from then on, so row addresses stay valid. In the car's
    // row, the body colour is read from CarPaint and applied to CarPaint and the bonnet and door
    // materials, followed by three logo locations. A null read material with an empty list, as for
    // the laptop, means no body colour. The material read from must also be in the applied list,
    // or a colour just set would not be the one read back. The last pair of a location is passed
    // on as its aspect ratio: {900, 450} and {6, 3} are both 2 to 1.
    static const std::vector<MNShowroomModelRow> table = {
        {"MNShowroomBaseballCapModel", "ShowroomBaseballCapModel", "_MNShowroom_BaseballCap_Model", "BaseballCap.gltf", MNShowroomModelRegistry::kSmall, "VisorMaterial", {"FABRIC_1", "VisorMaterial"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Main", {"VisorMaterial"}, 0, 1, {330, 220}}
        },
        std::nullopt},
        {"MNShowroomBaseballCap2Model", "ShowroomBaseballCap2Model", "_MNShowroom_BaseballCap2_Model", "BaseballCap2.gltf", MNShowroomModelRegistry::kSmall, "FabricLogo", {"FabricLogo", "Fabric"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Main", {"FabricLogo"}, 0, 1, {424, 224}}
        },
        std::nullopt},
        {"MNShowroomCupModel", "ShowroomCupModel", "_MNShowroom_Cup_Model", "Cup.gltf", MNShowroomModelRegistry::kSmall, "MaterialCup", {"MaterialCup", "MaterialSaucer"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Main", {"MaterialCup"}, 0, 0, {200, 130}}
        },
        std::nullopt},
        {"MNShowroomDrinkingBottleModel", "ShowroomDrinkingBottleModel", "_MNShowroom_DrinkingBottle_Model", "DrinkingBottle.gltf", MNShowroomModelRegistry::kSmall, "Acrylic_Opaque_Olive_Green", {"Acrylic_Opaque_Olive_Green"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Main", {"Acrylic_Opaque_Olive_Green"}, 1, 1, {190, 390}}
        },
        std::nullopt},
        {"MNShowroomPenModel", "ShowroomPenModel", "_MNShowroom_Pen_Model", "Pen.gltf", MNShowroomModelRegistry::kSmall, "Main_part_1", {"Main_part_1", "Main_part_2"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Main_part_1"}, 0, 0, {440, 50}}
        },
        std::nullopt},
        {"MNShowroomPen2Model", "ShowroomPen2Model", "_MNShowroom_Pen2_Model", "Pen2.gltf", MNShowroomModelRegistry::kSmall, "Material1", {"Material1"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Material2"}, 0, 0, {340, 120}}
        },
        std::nullopt},
        {"MNShowroomNotepadModel", "ShowroomNotepadModel", "_MNShowroom_Notepad_Model", "Notepad.gltf", MNShowroomModelRegistry::kSmall, "LogoMaterial", {"LogoMaterial"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"LogoMaterial"}, 0, 0, {420, 780}}
        },
        std::nullopt},
        {"MNShowroomLaptopModel", "ShowroomLaptopModel", "_MNShowroom_Laptop_Model", "Laptop.gltf", MNShowroomModelRegistry::kSmall, nullptr, {},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"screen"}, 0, 0, {920, 537}}
        },
        std::nullopt},
        {"MNShowroomMugModel", "ShowroomMugModel", "_MNShowroom_Mug_Model", "Mug.gltf", MNShowroomModelRegistry::kSmall, "Mug", {"Mug"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Main", {"Mug"}, 0, 1, {160, 200}}
        },
        std::nullopt},
        {"MNShowroomPlateModel", "ShowroomPlateModel", "_MNShowroom_Plate_Model", "Plate.gltf", MNShowroomModelRegistry::kSmall, nullptr, {},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Plate"}, 1, 1, {1, 1}}
        },
        std::nullopt},
        {"MNShowroomPaperCoffeeCupModel", "ShowroomPaperCoffeeCupModel", "_MNShowroom_PaperCoffeeCup_Model", "PaperCoffeeCup.gltf", MNShowroomModelRegistry::kSmall, nullptr, {},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Main", {"Paper006"}, 0, 1, {217, 253}}
        },
        std::nullopt},
        {"MNShowroomFlashDriveModel", "ShowroomFlashDriveModel", "_MNShowroom_FlashDrive_Model", "FlashDrive.gltf", MNShowroomModelRegistry::kSmall, "MaterialLogo", {"MaterialLogo"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"MaterialLogo"}, 0, 0, {510, 160}}
        },
        std::nullopt},
        {"MNShowroomBallModel", "ShowroomBallModel", "_MNShowroom_Ball_Model", "Ball.gltf", MNShowroomModelRegistry::kSmall, "white", {"white"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"white"}, 0, 0, {500, 500}}
        },
        std::nullopt},
        {"MNShowroomMousePadModel", "ShowroomMousePadModel", "_MNShowroom_MousePad_Model", "MousePad.gltf", MNShowroomModelRegistry::kSmall, "MaterialLogo", {"MaterialLogo"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"MaterialLogo"}, 1, 1, {510, 410}}
        },
        std::nullopt},
        {"MNShowroomNotebookModel", "ShowroomNotebookModel", "_MNShowroom_Notebook_Model", "Notebook.gltf", MNShowroomModelRegistry::kSmall, "MaterialLogo", {"MaterialLogo", "MaterialLogoBack"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"MaterialLogo"}, 0, 0, {400, 560}}
        },
        std::nullopt},
        {"MNShowroomKeychainModel", "ShowroomKeychainModel", "_MNShowroom_Keychain_Model", "Keychain.gltf", MNShowroomModelRegistry::kSmall, "leather", {"leather"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"leather"}, 0, 1, {250, 150}}
        },
        std::nullopt},
        {"MNShowroomFlashlightModel", "ShowroomFlashlightModel", "_MNShowroom_Flashlight_Model", "Flashlight.gltf", MNShowroomModelRegistry::kSmall, "MaterialLogo", {"MaterialLogo"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"MaterialLogo"}, 0, 0, {260, 120}}
        },
        std::nullopt},
        {"MNShowroomPowerbankModel", "ShowroomPowerbankModel", "_MNShowroom_Powerbank_Model", "Powerbank.gltf", MNShowroomModelRegistry::kSmall, nullptr, {},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"powerbank_base"}, 1, 1, {290, 430}}
        },
        std::nullopt},
        {"MNShowroomScrewdriverModel", "ShowroomScrewdriverModel", "_MNShowroom_Screwdriver_Model", "Screwdriver.gltf", MNShowroomModelRegistry::kSmall, "PlastikRot", {"PlastikRot"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"PlastikRot"}, 0, 0, {340, 140}}
        },
        std::nullopt},
        {"MNShowroomMeterModel", "ShowroomMeterModel", "_MNShowroom_Meter_Model", "Meter.gltf", MNShowroomModelRegistry::kSmall, nullptr, {},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Logo"}, 1, 1, {540, 100}}
        },
        std::nullopt},
        {"MNShowroomTShirtModel", "ShowroomTShirtModel", "_MNShowroom_TShirt_Model", "TShirt.gltf", MNShowroomModelRegistry::kMedium, "Material", {"Material", "MaterialWithoutFabric", "LogoFront", "LogoBack"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Front", {"LogoFront"}, 0, 1, {1, 1}},
         {"Back", "_MNShowroom_Model_Logo_Location_Back", {"LogoBack"}, 0, 1, {1, 1}}
        },
        std::nullopt},
        {"MNShowroomHoodieModel", "ShowroomHoodieModel", "_MNShowroom_Hoodie_Model", "Hoodie.gltf", MNShowroomModelRegistry::kMedium, "FleeceMaterial", {"FleeceMaterial", "FleeceMaterialBack"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Front", {"FleeceMaterial"}, 2, 1, {240, 330}},
         {"Back", "_MNShowroom_Model_Logo_Location_Back", {"FleeceMaterialBack"}, 2, 1, {240, 330}}
        },
        MNShowroomModelSecondColorRow{"ripColor", "RipMaterial", "_MNShowroom_Model_Color2", "ripColorString"}},
        {"MNShowroomPaperBagModel", "ShowroomPaperBagModel", "_MNShowroom_PaperBag_Model", "PaperBag.gltf", MNShowroomModelRegistry::kMedium, "Carta_Sporta", {"Carta_Sporta"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Carta_Sporta"}, 0, 0, {330, 420}}
        },
        std::nullopt},
        {"MNShowroomUmbrellaModel", "ShowroomUmbrellaModel", "_MNShowroom_Umbrella_Model", "Umbrella.gltf", MNShowroomModelRegistry::kMedium, "FabricMaterial", {"FabricMaterial"},
        {
         {"Fabric", "_MNShowroom_Model_Logo_Location_Main", {"FabricMaterial"}, 0, 0, {500, 480}}
        },
        std::nullopt},
        {"MNShowroomBackpackModel", "ShowroomBackpackModel", "_MNShowroom_Backpack_Model", "Backpack.gltf", MNShowroomModelRegistry::kMedium, "MaterialLogo", {"MaterialLogo"},
        {
         {"Front", "_MNShowroom_Model_Logo_Location_Main", {"MaterialLogo"}, 0, 1, {300, 270}}
        },
        std::nullopt},
        {"MNShowroomCarModel", "ShowroomCarModel", "_MNShowroom_Car_Model", "Car.gltf", MNShowroomModelRegistry::kLarge, "CarPaint", {"CarPaint", "BonnetMaterial", "DoorsLeftMaterial", "DoorsRightMaterial"},
        {
         {"DoorsLeft", "_MNShowroom_Model_Logo_Location_Left", {"DoorsLeftMaterial"}, 0, 0, {630, 222}},
         {"DoorRight", "_MNShowroom_Model_Logo_Location_Right", {"DoorsRightMaterial"}, 0, 0, {630, 222}},
         {"Bonnet", "_MNShowroom_Model_Logo_Location_Bonnet", {"BonnetMaterial"}, 0, 0, {424, 300}}
        },
        std::nullopt},
        {"MNShowroomPickupTruckModel", "ShowroomPickupTruckModel", "_MNShowroom_PickupTruck_Model", "PickupTruck.gltf", MNShowroomModelRegistry::kLarge, "carpaint", {"BonnetMaterial", "carpaint", "DoorsLeftMaterial", "DoorsRightMaterial"},
        {
         {"DoorLeft", "_MNShowroom_Model_Logo_Location_Left", {"DoorsLeftMaterial"}, 0, 0, {465, 200}},
         {"DoorRight", "_MNShowroom_Model_Logo_Location_Right", {"DoorsRightMaterial"}, 0, 0, {465, 200}},
         {"Bonnet", "_MNShowroom_Model_Logo_Location_Bonnet", {"BonnetMaterial"}, 0, 0, {146, 128}}
        },
        std::nullopt},
        {"MNShowroomPickupTruck2Model", "ShowroomPickupTruck2Model", "_MNShowroom_PickupTruck2_Model", "PickupTruck2.gltf", MNShowroomModelRegistry::kLarge, "Carpaint", {"Carpaint", "CarpaintLeftDoors", "CarpaintRightDoors", "CarpaintBonnet"},
        {
         {"DoorLeft", "_MNShowroom_Model_Logo_Location_Left", {"CarpaintLeftDoors"}, 0, 0, {750, 300}},
         {"DoorRight", "_MNShowroom_Model_Logo_Location_Right", {"CarpaintRightDoors"}, 0, 0, {750, 300}},
         {"Bonnet", "_MNShowroom_Model_Logo_Location_Bonnet", {"CarpaintBonnet"}, 0, 0, {670, 400}}
        },
        std::nullopt},
        {"MNShowroomSprinterModel", "ShowroomSprinterModel", "_MNShowroom_Sprinter_Model", "Sprinter.gltf", MNShowroomModelRegistry::kLarge, "Carrosserie_Main", {"Carrosserie_Main", "Carrosserie_Left_Door", "Carrosserie_Right_Door", "Carrosserie_Back_Door", "Carrosserie_Bonnet"},
        {
         {"Bonnet", "_MNShowroom_Sprinter_Model_Logo_Location_Bonnet", {"Carrosserie_Bonnet"}, 0, 1, {384, 149}},
         {"Door", "_MNShowroom_Sprinter_Model_Logo_Location_Doors", {"Carrosserie_Left_Door", "Carrosserie_Right_Door"}, 0, 1, {353, 176}},
         {"Carrosserie_Main", "_MNShowroom_Sprinter_Model_Logo_Location_Carrosserie_Main", {"Carrosserie_Main"}, 0, 1, {455, 229}},
         {"BackDoor", "_MNShowroom_Sprinter_Model_Logo_Location_BackDoor", {"Carrosserie_Back_Door"}, 0, 1, {212, 164}}
        },
        std::nullopt},
        {"MNShowroomVanModel", "ShowroomVanModel", "_MNShowroom_Van_Model", "Van.gltf", MNShowroomModelRegistry::kLarge, "Carpaint", {"Carpaint", "CarpaintLeft", "CarpaintRight"},
        {
         {"CarpaintLeft", "_MNShowroom_Model_Logo_Location_Left", {"CarpaintLeft"}, 0, 1, {588, 291}},
         {"CarpaintRight", "_MNShowroom_Model_Logo_Location_Right", {"CarpaintRight"}, 0, 1, {588, 291}}
        },
        std::nullopt},
        {"MNShowroomBusModel", "ShowroomBusModel", "_MNShowroom_Bus_Model", "Bus.gltf", MNShowroomModelRegistry::kLarge, "BODI", {"BODI", "BODILeft", "BODIRight"},
        {
         {"Left", "_MNShowroom_Model_Logo_Location_Left", {"BODILeft"}, 0, 0, {442, 82}},
         {"Right", "_MNShowroom_Model_Logo_Location_Right", {"BODIRight"}, 0, 0, {884, 164}}
        },
        std::nullopt},
        {"MNShowroomCargoContainerModel", "ShowroomCargoContainerModel", "_MNShowroom_CargoContainer_Model", "CargoContainer.gltf", MNShowroomModelRegistry::kLarge, "ColorMaterial", {"ColorMaterial", "ColorMaterialLogoLeft", "ColorMaterialLogoRight"},
        {
         {"ColorMaterialLogoLeft", "_MNShowroom_Model_Logo_Location_Left", {"ColorMaterialLogoLeft"}, 0, 0, {564, 218}},
         {"ColorMaterialLogoRight", "_MNShowroom_Model_Logo_Location_Right", {"ColorMaterialLogoRight"}, 0, 0, {564, 218}}
        },
        std::nullopt},
        {"MNShowroomCompanySignModel", "ShowroomCompanySignModel", "_MNShowroom_CompanySign_Model", "CompanySign.gltf", 0, "Material", {"Material"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Material"}, 0, 0, {600, 180}}
        },
        std::nullopt},
        {"MNShowroomExhibitionStandBigLogoModel", "ShowroomExhibitionStandBigLogoModel", "_MNShowroom_ExhibitionStandBigLogo_Model", "ExhibitionStandBigLogo.gltf", 0, "Material", {"Material"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Material"}, 0, 0, {600, 180}}
        },
        std::nullopt},
        {"MNShowroomExhibitionStandWallLogoModel", "ShowroomExhibitionStandWallLogoModel", "_MNShowroom_ExhibitionStandWallLogo_Model", "ExhibitionStandWallLogo.gltf", 0, "Material", {"Material"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Material"}, 0, 0, {616, 332}}
        },
        std::nullopt},
        {"MNShowroomFrameModel", "ShowroomFrameModel", "_MNShowroom_Frame_Model", "Frame.gltf", 0, "Material", {"Material"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Material"}, 0, 0, {900, 450}}
        },
        std::nullopt},
        {"MNShowroomFrameWithBorderModel", "ShowroomFrameWithBorderModel", "_MNShowroom_Frame_With_Border_Model", "FrameWithBorder.gltf", 0, "Material", {"Material"},
        {
         {"Center", "_MNShowroom_Model_Logo_Location_Main", {"Material"}, 0, 0, {6, 3}}
        },
        MNShowroomModelSecondColorRow{"borderColor", "MaterialBorder", "_MNShowroom_Border_Color", "borderColorString"}},
    };
    // Returned by reference, so callers share this one table. Take row addresses from it and not
    // from a copy of the vector: a model built on a copied row would be left with a dangling
    // pointer once the copy is destroyed. The second-colour entry of a row ties three places
    // together: its property name must be one that the model class registers, its material is the
    // one tinted, and its last string is the key in the save state. Changing that key,
    // "ripColorString" for example, means that colours stored under the old key are no longer
    // found.
    return table;
}

// Finds a row by its identifier column, not by the class name in front of it: "ShowroomCupModel"
// gives the cup's row, while "MNShowroomCupModel" gives null. The result points into the static
// table, so the caller must not delete it and may keep it for as long as the program runs. The
// same identifiers go to the registry, so a name registered by registerModelClasses() can be
// looked up here as well.
const MNShowroomModelRow* rowWithIdentifier(const std::string& identifier)
{
    // Goes through the table from the top and compares whole strings, upper and lower case
    // counting as different. The cup is the third row, so it is found on the third comparison. The
    // identifiers in the table are distinct; if two rows shared one, the lower row could never be
    // reached through this lookup. The loop variable has to be a reference, because the address
    // returned must be that of the table's element and not of a local copy.
    for (const auto& row : rows())
        if (identifier == row.identifier)
            return &row;
    // An unknown identifier is an ordinary result and not an error, and an empty string ends up
    // here too, since no row has an empty identifier. Callers have to check for null before they
    // pass the row to MNShowroomCatalogueModel::create(), which takes a reference.
    return nullptr;
}

// Makes the catalogue's models known to the registry and may be called any number of times, since
// only the first completed call does the work. It creates no models itself: it hands over an
// identifier, a name key and a factory for each row, and a model comes into being when its factory
// is called. The new model then knows nothing but its row; its location, starting colour and logo
// locations come from later calls such as initWithShowroomModelLocation() and
// setupLogoLocations().
void registerModelClasses()
{
    // The lambda runs as the initialiser of a function-local static, which gives the once-only
    // behaviour without a separate flag or lock: a second thread arriving meanwhile waits until
    // the first is done. If the lambda throws, the static counts as uninitialised and the next
    // call starts again from the first row. Nothing called from inside the loop may call
    // registerModelClasses() again, because entering the same initialisation recursively is
    // undefined behaviour.
    static const bool registered = [] {
        // Registers in table order. The factory captures the address of the table's element, which
        // outlives the loop, so it stays usable long after this function has returned; here too
        // the loop variable must be a reference, as the address of a per-iteration copy would
        // dangle at once. Each call of a factory makes a separate model, so two cups in a scene
        // share their constant row but no other state from it.
        for (const auto& row : rows())
            MNShowroomModelRegistry::registerModelClass(
                {row.identifier, row.nameKey, [row = &row] { return MNShowroomCatalogueModel::create(*row); }});
        // The value itself carries no information; it only gives the static something to be
        // initialised with. The cast to void after the lambda keeps compilers from warning about
        // an unused variable.
        return true;
    }();
    (void)registered;
}

} // namespace MNShowroomModelCatalogue
